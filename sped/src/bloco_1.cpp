// Bloco 1 do arquivo: outras informações. Exportação (1100, 1105, 1110), controle
// de créditos de ICMS (1200, 1210), movimentação de combustíveis com tanques,
// bicos e bombas (1300-1370), valores agregados por município (1400), energia
// elétrica interestadual (1500, 1510) e operações com cartões (1600), entre a
// abertura (1001) e o encerramento do bloco (1990).
#include "sped/src/literal1252.h"
#include "sped/src/registro.h"

using sped::Campo;
using sped::Registro;

// Opens the block without building a Registro. There is therefore no local test for -1, and the
// caller gets whatever sped::AbreBloco returns. The record functions that follow belong between
// this call and Registro1990.
int Registro1001(const char *IND_MOV)
{
    // Diferente do C001, o indicador passa pelo formatador numérico; rótulo sem preenchimento.
    return sped::AbreBloco("1001", " REGISTRO 1001", 0, IND_MOV);
}

// Sets the path that the record functions down to Registro1600 share: build a Registro, leave with
// -1 if it is unusable, turn each argument into a Campo, call verificaOrdem, run the record's own
// checks if it has them, and return what grava gives. The parameters are all const char pointers,
// so two swapped arguments at a call site compile without complaint. Their order is the order of
// the fields in the record.
int Registro1100(const char *IND_DOC, const char *NRO_DE, const char *DT_DE, const char *NAT_EXP,
                 const char *NRO_RE, const char *DT_RE, const char *CHC_EMB, const char *DT_CHC, const char *DT_AVB,
                 const char *TP_CHC, const char *PAIS)
{
    Registro r("1100", " REGISTRO 1100", 120);
    // This leaves before an argument is formatted or a check is run, so -1 from here means that
    // grava was not reached. Keep the test directly after the constructor, because everything
    // below works through r.
    if (!r)
        return -1;
    const Campo tipo = r.numero(IND_DOC, 1, "Informe o tipo de documento:");
    const Campo declaracao = r.numero(NRO_DE, 11, "Número da declaração"_cp);
    // Dates go through r.data, which takes no size. The label gives the form as day, month and
    // four-digit year, so 31 December 2009 is 31122009.
    const Campo dataDeclaracao = r.data(DT_DE, "Data da declaração (DDMMAAAA)"_cp);
    const Campo natureza = r.numero(NAT_EXP, 1, "Preencher com:");
    const Campo registro = r.numero(NRO_RE, 12, "Nº do registro de Exportação"_cp);
    const Campo dataRegistro = r.data(DT_RE, "Data do Registro de Exportação (DDMMAAAA)"_cp);
    // O conhecimento de embarque traz letras e separadores ("BL-2009/0001"): vai pelo
    // formatador de texto, senão o número sairia mutilado no arquivo.
    const Campo conhecimento = r.texto(CHC_EMB, 16, "Nº do conhecimento de embarque"_cp);
    const Campo dataConhecimento = r.data(DT_CHC, "Data do conhecimento de embarque (DDMMAAAA)");
    const Campo dataAverbacao = r.data(DT_AVB, "Data da averbação da Declaração de exportação (ddmmaaaa)"_cp);
    // Only the first piece of this label carries _cp, but adjacent literals are joined before the
    // suffix is applied, so it covers the whole text. The suffix may be left off a later piece,
    // but not off all of them when the label has accented letters.
    const Campo tipoConhecimento = r.numero(TP_CHC, 2,
                                            "Informação do tipo de conhecimento de transporte (Preencher conforme "_cp
                                            "tabela de tipo de documento de carga do SISCOMEX)");
    const Campo pais =
        r.numero(PAIS, 3, "Código do país de destino da mercadoria (Preencher conforme tabela do SISCOMEX)"_cp);
    // Called once the last field has been formatted and before the record's own checks. It takes
    // no arguments, so it can work only on what r or the library already holds. The other record
    // functions keep it in this same place.
    r.verificaOrdem();
    // The checks read the formatted Campo and not the raw argument, so what is judged is the same
    // object that goes to grava. A failed check does not return: if the first and last dates are
    // both bad, r.erro is called with 1 and then with 4, and grava still runs. Each number belongs
    // to its check and does not shift when earlier checks pass.
    if (!sped::IsSPEDDate(dataDeclaracao))
        r.erro(1, "Data da declaração Inválida (DDMMAAAA) : "_cp, dataDeclaracao);
    if (!sped::IsSPEDDate(dataRegistro))
        r.erro(2, "Data do Registro de Exportação Inválida (DDMMAAAA) : "_cp, dataRegistro);
    if (!sped::IsSPEDDate(dataConhecimento))
        r.erro(3, "Data do conhecimento de embarque Inválida (DDMMAAAA) : "_cp, dataConhecimento);
    if (!sped::IsSPEDDate(dataAverbacao))
        r.erro(4, "Data da averbação da Declaração de exportação Inválida (DDMMAAAA) : "_cp, dataAverbacao);
    // The list repeats the parameter order. Its elements all have the type Campo, so the compiler
    // cannot notice two that trade places; a new field has to be added here as well as formatted
    // above.
    return r.grava({tipo, declaracao, dataDeclaracao, natureza, registro, dataRegistro, conhecimento,
                    dataConhecimento, dataAverbacao, tipoConhecimento, pais});
}

// Details the export documents of a Registro1100. It receives no declaration or registration
// number, so the link to its parent rests on call order alone: write the 1100 first, then its 1105
// records.
int Registro1105(const char *COD_MOD, const char *SERIE, const char *NUM_DOC, const char *CHV_NFE,
                 const char *DT_DOC, const char *COD_ITEM)
{
    Registro r("1105", " REGISTRO 1105", 120);
    if (!r)
        return -1;
    // The model goes through the text formatter because codes in this table can hold a letter, as
    // in 1B. The document number and the key below consist of digits and use the numeric one.
    const Campo modelo = r.texto(COD_MOD, 2, "Código do modelo da NF, conforme tabela 4.1.1"_cp);
    const Campo serie = r.texto(SERIE, 3, "Série da Nota Fiscal"_cp);
    const Campo numero = r.numero(NUM_DOC, 6, "Número de Nota Fiscal de Exportação emitida pelo Exportador"_cp);
    // The size of 44 is the full length of an NF-e access key. The key stays a string of
    // characters throughout, since a number of 44 digits would not fit a built-in integer type.
    const Campo chave = r.numero(CHV_NFE, 44, "Chave da Nota Fiscal Eletrônica"_cp);
    const Campo emissao = r.data(DT_DOC, "Data da emissão da NF de exportação"_cp);
    const Campo item = r.texto(COD_ITEM, 255, "Código do item (campo 02 do Registro 0200)"_cp);
    r.verificaOrdem();
    if (!sped::IsSPEDDate(emissao))
        r.erro(1, "Data da emissão da NF de exportação Inválida (DDMMAAAA) : "_cp, emissao);
    return r.grava({modelo, serie, numero, chave, emissao, item});
}

// Describes a document received from a supplier for the item of the Registro1105 written before
// it. That item is not among the arguments, so calling this after a different 1105 would attach
// the supplier's document to the wrong item.
int Registro1110(const char *COD_PART, const char *COD_MOD, const char *SER, const char *NUM_DOC,
                 const char *DT_DOC, const char *CHV_NFE, const char *NR_MEMO, const char *QTD, const char *UNID)
{
    Registro r("1110", " REGISTRO 1110", 120);
    if (!r)
        return -1;
    const Campo participante = r.texto(COD_PART, 255,
                                       "Código do participante-Fornecedor da Mercadoria destinada à exportação "_cp
                                       "(campo 02 do Registro 0150)");
    const Campo modelo = r.texto(COD_MOD, 2, "Código do documento fiscal, conforme a Tabela 4.1.1"_cp);
    const Campo serie =
        r.texto(SER, 255, "Série do documento fiscal recebido com fins específicos de exportação."_cp);
    const Campo numero =
        r.numero(NUM_DOC, 255, "Número do documento fiscal recebido com fins específicos de exportação."_cp);
    const Campo emissao =
        r.data(DT_DOC, "Data da emissão do documento fiscal recebido com fins específicos de exportação"_cp);
    const Campo chave = r.numero(CHV_NFE, 44, "Chave da Nota Fiscal Eletrônica"_cp);
    const Campo memorando = r.numero(NR_MEMO, 255, "Número do Memorando de Exportação"_cp);
    const Campo quantidade = r.numero(QTD, 255, "Quantidade do item efetivamente exportado.");
    const Campo unidade = r.texto(UNID, 255, "Unidade do item  (Campo 02 do registro 0190)");
    r.verificaOrdem();
    // The offending value is passed as a separate third argument, which is why the message ends in
    // a colon. The suffix on the first literal also covers the second.
    if (!sped::IsSPEDDate(emissao))
        r.erro(1,
               "Data da emissão do documento fiscal recebido com fins específicos de exportação Inválida "_cp
               "(DDMMAAAA) : ",
               emissao);
    return r.grava({participante, modelo, serie, numero, emissao, chave, memorando, quantidade, unidade});
}

// Formats the credit balance for one adjustment code. It does no arithmetic and has no checks of
// its own, so the caller must bring figures that agree. With 1000 brought forward, 200
// appropriated, 50 received and 300 used, the closing balance to pass is 950.
int Registro1200(const char *COD_AJ_APUR, const char *SLD_CRED, const char *CRED_APR, const char *CRED_RECEB,
                 const char *CRED_UTIL, const char *SLD_CRED_FIM)
{
    Registro r("1200", " REGISTRO 1200", 120);
    if (!r)
        return -1;
    const Campo codigo =
        r.texto(COD_AJ_APUR, 8, "Código de ajuste, conforme informado na Tabela indicada no item 5.1.1."_cp);
    const Campo saldoAnterior = r.numero(SLD_CRED, 255, "Saldo de créditos fiscais de períodos anteriores"_cp);
    const Campo apropriado = r.numero(CRED_APR, 255, "Total de crédito apropriado no mês"_cp);
    const Campo recebido = r.numero(CRED_RECEB, 255, "Total de créditos recebidos por transferência"_cp);
    const Campo utilizado = r.numero(CRED_UTIL, 255, "Total de créditos utilizados no período"_cp);
    const Campo saldoFinal = r.numero(SLD_CRED_FIM, 255,
                                      "Saldo de crédito fiscal acumulado a transportar para o período seguinte"_cp);
    r.verificaOrdem();
    return r.grava({codigo, saldoAnterior, apropriado, recebido, utilizado, saldoFinal});
}

// Gives one use of the credit reported by the preceding Registro1200. The adjustment code is not
// repeated here, so these calls must follow their own 1200. This function does not compare the
// amount with the CRED_UTIL given there.
int Registro1210(const char *TIPO_UTIL, const char *NR_DOC, const char *VL_CRED_UTIL)
{
    Registro r("1210", " REGISTRO 1210", 120);
    if (!r)
        return -1;
    const Campo tipo = r.numero(TIPO_UTIL, 1, "Tipo de utilização do crédito:"_cp);
    // Formatted as text, unlike the document numbers in 1105 and 1110, so an identifier with
    // letters or separators does not pass through the numeric formatter.
    const Campo documento = r.texto(NR_DOC, 255, "Número do documento utilizado na baixa de créditos"_cp);
    const Campo valor = r.numero(VL_CRED_UTIL, 255, "Total de crédito utilizado"_cp);
    r.verificaOrdem();
    return r.grava({tipo, documento, valor});
}

// Daily movement of one fuel product. The volumes are linked by the formulas in the labels, but
// the code only formats them; the caller computes the derived ones.
int Registro1300(const char *COD_ITEM, const char *DT_FECH, const char *ESTQ_ABERT, const char *VOL_ENTR,
                 const char *VOL_DISP, const char *VOL_SAIDAS, const char *ESTQ_ESCR, const char *VAL_AJ_PERDA,
                 const char *VAL_AJ_GANHO, const char *FECH_FISICO)
{
    Registro r("1300", " REGISTRO 1300", 218);
    if (!r)
        return -1;
    const Campo produto = r.texto(COD_ITEM, 60, "Código do Produto, constante do registro 0200"_cp);
    const Campo fechamento = r.data(DT_FECH, "Data do fechamento da movimentação"_cp);
    const Campo abertura = r.numero(ESTQ_ABERT, 255, "Estoque no inicio do dia, em litros");
    const Campo recebido = r.numero(VOL_ENTR, 255, "Volume Recebido no dia (em litros)");
    // The numbers in the label are field positions in the record, where 01 is the record code
    // itself. Field 04 is thus the opening stock and 05 the volume received: 1000 and 500 litres
    // make 1500 available.
    const Campo disponivel = r.numero(VOL_DISP, 255, "Volume Disponível (04 + 05), em litros"_cp);
    const Campo saidas = r.numero(VOL_SAIDAS, 255, "Volume Total das Saídas, em litros"_cp);
    // Field 06 is the available volume and 07 the total sold or otherwise taken out. Continuing
    // the example, 1500 less 300 gives a book stock of 1200 litres, before the loss or gain in the
    // next two fields.
    const Campo escritural = r.numero(ESTQ_ESCR, 255, "Estoque Escritural (06 - 07), litros");
    const Campo perda = r.numero(VAL_AJ_PERDA, 255, "Valor da Perda, em litros");
    const Campo ganho = r.numero(VAL_AJ_GANHO, 255, "Valor do ganho, em litros");
    const Campo fisico = r.numero(FECH_FISICO, 255, "Estoque de Fechamento, em litros");
    r.verificaOrdem();
    if (!sped::IsSPEDDate(fechamento))
        r.erro(1, "Data do fechamento da movimentação Inválida (DDMMAAAA) : "_cp, fechamento);
    return r.grava({produto, fechamento, abertura, recebido, disponivel, saidas, escritural, perda, ganho, fisico});
}

// Splits the movement of the preceding Registro1300 by tank. Neither the product nor the date is
// an argument, so both are known only from that earlier record, and the tanks must be written
// before the next 1300.
int Registro1310(const char *NUM_TANQUE, const char *ESTQ_ABERT, const char *VOL_ENTR, const char *VOL_DISP,
                 const char *VOL_SAIDAS, const char *ESTQ_ESCR, const char *VAL_AJ_PERDA, const char *VAL_AJ_GANHO,
                 const char *FECH_FISICO)
{
    Registro r("1310", " REGISTRO 1310", 218);
    if (!r)
        return -1;
    const Campo tanque = r.numero(NUM_TANQUE, 255, "Tanque que armazena o combustível."_cp);
    const Campo abertura = r.numero(ESTQ_ABERT, 255, "Estoque no inicio do dia, em litros");
    const Campo recebido = r.numero(VOL_ENTR, 255, "Volume Recebido no dia (em litros)");
    // The positions are one lower than in Registro1300 because this record has no date field: 03
    // is the opening stock and 04 the volume received. Adding or removing a field means
    // renumbering these labels.
    const Campo disponivel = r.numero(VOL_DISP, 255, "Volume Disponível (03 + 04), em litros"_cp);
    const Campo saidas = r.numero(VOL_SAIDAS, 255, "Volume Total das Saídas, em litros"_cp);
    const Campo escritural = r.numero(ESTQ_ESCR, 255, "Estoque Escritural(05 - 06), litros");
    const Campo perda = r.numero(VAL_AJ_PERDA, 255, "Valor da Perda, em litros");
    const Campo ganho = r.numero(VAL_AJ_GANHO, 255, "Valor do ganho, em litros");
    const Campo aferido = r.numero(FECH_FISICO, 255,
                                   "Volume aferido no tanque, em litros. Estoque de fechamento físico do tanque."_cp);
    r.verificaOrdem();
    return r.grava({tanque, abertura, recebido, disponivel, saidas, escritural, perda, ganho, aferido});
}

// Sales of one nozzle fed by the tank of the preceding Registro1310. The tank number is not
// passed, so call order makes the link. The fields about the intervention and the meter readings
// share the one record.
int Registro1320(const char *NUM_BICO, const char *NR_INTERV, const char *MOT_INTERV, const char *NOM_INTERV,
                 const char *CNPJ_INTERV, const char *CPF_INTERV, const char *VAL_FECHA, const char *VAL_ABERT,
                 const char *VOL_AFERI, const char *VOL_VENDAS)
{
    Registro r("1320", " REGISTRO 1320", 218);
    if (!r)
        return -1;
    const Campo bico = r.numero(NUM_BICO, 255, "Bico Ligado à Bomba"_cp);
    const Campo intervencao = r.numero(NR_INTERV, 255, "Número da intervenção"_cp);
    const Campo motivo = r.texto(MOT_INTERV, 50, "Motivo da Intervenção"_cp);
    const Campo interventor = r.texto(NOM_INTERV, 30, "Nome do Interventor");
    const Campo cnpj = r.numero(CNPJ_INTERV, 14, "CNPJ da empresa responsável pela intervenção"_cp);
    const Campo cpf = r.numero(CPF_INTERV, 11, "CPF do técnico responsável pela intervenção"_cp);
    const Campo fechamento = r.numero(VAL_FECHA, 255, "Valor da leitura final do contador, no fechamento do bico.");
    const Campo abertura = r.numero(VAL_ABERT, 255, "Valor da leitura inicial do contador, na abertura do bico.");
    const Campo afericoes = r.numero(VOL_AFERI, 255, "Aferições da Bomba, em litros"_cp);
    // Closing reading less opening reading less the litres used for calibration. Readings of 5200
    // and 5000 with 20 litres of calibration give 180 litres sold, which the caller works out
    // beforehand.
    const Campo vendas = r.numero(VOL_VENDAS, 255, "Vendas (08 - 09 - 10 ) do bico , em litros");
    r.verificaOrdem();
    // CNPJ e CPF do interventor podem ficar vazios: só se conferem quando têm dígitos.
    if (cnpj.temDigito() && !sped::vCNPJ(cnpj))
        r.erro(1, "CNPJ Inválido :: "_cp, cnpj);
    // The digit test must stay on the left: && stops there for a field without digits, so vCPF is
    // not called. The two documents are judged independently, and one record can report both
    // errors.
    if (cpf.temDigito() && !sped::vCPF(cpf))
        r.erro(2, "CPF Inválido :: "_cp, cpf);
    return r.grava({bico, intervencao, motivo, interventor, cnpj, cpf, fechamento, abertura, afericoes, vendas});
}

// Starts the description of one pump. The seal and nozzle records that follow do not carry its
// serial number, so finish the 1360 and 1370 calls for this pump before calling this function
// again.
int Registro1350(const char *SERIE, const char *FABRICANTE, const char *MODELO, const char *TIPO_MEDICAO)
{
    Registro r("1350", " REGISTRO 1350", 54);
    if (!r)
        return -1;
    const Campo serie = r.texto(SERIE, 255, "Número de Série da Bomba"_cp);
    const Campo fabricante = r.texto(FABRICANTE, 60, "Nome do Fabricante da Bomba");
    const Campo modelo = r.texto(MODELO, 255, "Modelo da Bomba");
    const Campo medicao = r.texto(TIPO_MEDICAO, 1, "Identificador de medição: 0 - analógico; 1 - digital"_cp);
    r.verificaOrdem();
    return r.grava({serie, fabricante, modelo, medicao});
}

// Records one seal of the pump in the preceding Registro1350. A pump with three seals takes three
// calls, each with its own application date.
int Registro1360(const char *NUM_LACRE, const char *DT_APLICACAO)
{
    Registro r("1360", " REGISTRO 1360", 54);
    if (!r)
        return -1;
    const Campo lacre = r.texto(NUM_LACRE, 20, "Número do Lacre associado na Bomba"_cp);
    const Campo aplicacao = r.data(DT_APLICACAO, "Data de aplicação do Lacre"_cp);
    r.verificaOrdem();
    if (!sped::IsSPEDDate(aplicacao))
        r.erro(1, "Data de aplicação do Lacre Inválida (DDMMAAAA) : "_cp, aplicacao);
    return r.grava({lacre, aplicacao});
}

// Ties a nozzle of the preceding pump to a product and a tank. These are the identifiers also used
// by the movement records, so pass the same codes as in 1300, 1310 and 1320.
int Registro1370(const char *NUM_BICO, const char *COD_ITEM, const char *NUM_TANQUE)
{
    Registro r("1370", " REGISTRO 1370", 54);
    if (!r)
        return -1;
    const Campo bico = r.numero(NUM_BICO, 3, "Número seqüencial do bico ligado a bomba"_cp);
    // Uses the same formatter and size, text and 60, as COD_ITEM in Registro1300. Change both
    // together, otherwise one product code could be formatted differently in the two records.
    const Campo produto = r.texto(COD_ITEM, 60, "Código do Produto, constante do registro 0200"_cp);
    const Campo tanque = r.numero(NUM_TANQUE, 255, "Tanque que armazena o combustível."_cp);
    r.verificaOrdem();
    return r.grava({bico, produto, tanque});
}

// Reports the value of one item for one municipality, so an item spread over two municipalities
// takes two calls.
int Registro1400(const char *COD_ITEM_IPM, const char *MUN, const char *VALOR)
{
    Registro r("1400", " REGISTRO 1400", 120);
    if (!r)
        return -1;
    const Campo item = r.texto(COD_ITEM_IPM, 255, "Código do item (campo 02 do Registro 0200)"_cp);
    const Campo municipio = r.numero(MUN, 7, "Código do Município de origem"_cp);
    const Campo valor = r.numero(VALOR, 255, "Valor mensal correspondente ao município"_cp);
    r.verificaOrdem();
    // The check is given the formatted code. Municipality codes have seven digits, as in 3550308
    // for São Paulo, which is the size used when the field is formatted above.
    if (!sped::vCod_Municipio(municipio))
        r.erro(1, "Código do Município de origem : "_cp, municipio);
    return r.grava({item, municipio, valor});
}

// Header of an interstate energy document. Its items follow through Registro1510, which does not
// receive the document number, so each header must be followed by its own items before the next
// one is written.
int Registro1500(const char *IND_OPER, const char *IND_EMIT, const char *COD_PART, const char *COD_MOD,
                 const char *COD_SIT, const char *SER, const char *SUB, const char *COD_CONS, const char *NUM_DOC,
                 const char *DT_DOC, const char *DT_E_S, const char *VL_DOC, const char *VL_DESC,
                 const char *VL_FORN, const char *VL_SERV_NT, const char *VL_TERC, const char *VL_DA,
                 const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_BC_ICMS_ST, const char *VL_ICMS_ST,
                 const char *COD_INF, const char *VL_PIS, const char *VL_COFINS)
{
    Registro r("1500", " REGISTRO 1500", 146);
    if (!r)
        return -1;
    const Campo operacao = r.texto(IND_OPER, 1, "Indicador do tipo de operação:"_cp);
    const Campo emitente = r.texto(IND_EMIT, 1, "Indicador do emitente do documento fiscal:");
    const Campo participante = r.texto(COD_PART, 255, "Código do participante (campo 02 do Registro 0150):"_cp);
    const Campo modelo = r.texto(COD_MOD, 2, "Código do modelo do documento fiscal, conforme a Tabela 4.1.1"_cp);
    const Campo situacao =
        r.numero(COD_SIT, 2, "Código da situação do documento fiscal, conforme a Tabela 4.1.2"_cp);
    const Campo serie = r.texto(SER, 255, "Série do documento fiscal"_cp);
    const Campo subserie = r.numero(SUB, 255, "Subsérie do documento fiscal"_cp);
    // Both pieces carry _cp here. That is allowed because the suffixes are the same; joining
    // literals with two different suffixes would not compile.
    const Campo classe = r.numero(COD_CONS, 2,
                                  "Código de classe de consumo de energia elétrica, conforme a Tabela 4.4.5 ou "_cp
                                  "Código da classe de consumo de gás canalizado conforme Tabela 4.4.3."_cp);
    const Campo numero = r.numero(NUM_DOC, 255, "Número do documento fiscal"_cp);
    const Campo emissao = r.data(DT_DOC, "Data da emissão do documento fiscal"_cp);
    const Campo entradaSaida = r.data(DT_E_S, "Data da entrada ou da saída"_cp);
    const Campo documento = r.numero(VL_DOC, 255, "Valor total do documento fiscal");
    const Campo desconto = r.numero(VL_DESC, 255, "Valor total do desconto");
    const Campo fornecido = r.numero(VL_FORN, 255, "Valor total fornecido/consumido");
    const Campo naoTributados = r.numero(VL_SERV_NT, 255, "Valor total dos serviços não-tributados pelo ICMS"_cp);
    const Campo terceiros = r.numero(VL_TERC, 255, "Valor total cobrado em nome de terceiros");
    const Campo acessorias =
        r.numero(VL_DA, 255, "Valor total de despesas acessórias indicadas no documento fiscal"_cp);
    const Campo baseIcms = r.numero(VL_BC_ICMS, 255, "Valor acumulado da base de cálculo do ICMS"_cp);
    const Campo icms = r.numero(VL_ICMS, 255, "Valor acumulado do ICMS");
    const Campo baseSt =
        r.numero(VL_BC_ICMS_ST, 255, "Valor acumulado da base de cálculo do ICMS substituição tributária"_cp);
    const Campo icmsSt = r.numero(VL_ICMS_ST, 255, "Valor acumulado do ICMS retido por substituição tributária"_cp);
    const Campo informacao = r.texto(
        COD_INF, 255, "Código da informação complementar do documento fiscal (campo 02 do Registro 0450)"_cp);
    const Campo pis = r.numero(VL_PIS, 255, "Valor do PIS");
    const Campo cofins = r.numero(VL_COFINS, 255, "Valor da COFINS");
    r.verificaOrdem();
    // The six checks go from the indicators and codes to the dates, numbered 1 to 6 in that order.
    // Each is a separate if, so one call can report several problems. A new check needs a number
    // of its own.
    if (!sped::vInd_tipo_operacao(operacao))
        r.erro(1, "Indicador do tipo de operação : "_cp, operacao);
    if (!sped::vInd_emitente_documento_fiscal(emitente))
        r.erro(2, "Indicador do emitente do documento fiscal: : ", emitente);
    if (!sped::vCod_modelo_documento_fiscal_4_1_1(modelo))
        r.erro(3, "Código do modelo do documento fiscal, conforme a Tabela 4.1.1 : "_cp, modelo);
    if (!sped::vCod_situacao_documento_fiscal(situacao))
        r.erro(4, "Código da situação do documento fiscal, conforme a Tabela 4.1.2 : "_cp, situacao);
    if (!sped::IsSPEDDate(emissao))
        r.erro(5, "Data da emissão do documento fiscal Inválida (DDMMAAAA) : "_cp, emissao);
    // There is no temDigito test in front, unlike the CNPJ and CPF in Registro1320, so an empty
    // entry or exit date is also handed to IsSPEDDate.
    if (!sped::IsSPEDDate(entradaSaida))
        r.erro(6, "Data da entrada ou da saída Inválida (DDMMAAAA) : "_cp, entradaSaida);
    // All 24 values must stay in parameter order. The record code takes position 01, so the nth
    // element is field n + 1: icms is the 19th here and field 20 in the record.
    return r.grava({operacao, emitente, participante, modelo, situacao, serie, subserie, classe, numero, emissao,
                    entradaSaida, documento, desconto, fornecido, naoTributados, terceiros, acessorias, baseIcms,
                    icms, baseSt, icmsSt, informacao, pis, cofins});
}

// One item of the document in the preceding Registro1500. The amounts and rates arrive already
// computed; this function does not multiply base by rate, nor compare the items with the totals of
// the header.
int Registro1510(const char *NUM_ITEM, const char *COD_ITEM, const char *COD_CLASS, const char *QTD,
                 const char *UNID, const char *VL_ITEM, const char *VL_DESC, const char *CST_ICMS, const char *CFOP,
                 const char *VL_BC_ICMS, const char *ALIQ_ICMS, const char *VL_ICMS, const char *VL_BC_ICMS_ST,
                 const char *ALIQ_ST, const char *VL_ICMS_ST, const char *IND_REC, const char *COD_PART,
                 const char *VL_PIS, const char *VL_COFINS, const char *COD_CTA)
{
    Registro r("1510", " REGISTRO 1510", 146);
    if (!r)
        return -1;
    const Campo sequencia = r.numero(NUM_ITEM, 255, "Número seqüencial do item no documento fiscal"_cp);
    const Campo item = r.texto(COD_ITEM, 255, "Código do item (campo 02 do Registro 0200)"_cp);
    const Campo classificacao = r.numero(
        COD_CLASS, 4, "Código de classificação do item de energia elétrica, conforme a Tabela 4.4.1"_cp);
    const Campo quantidade = r.numero(QTD, 255, "Quantidade do item");
    const Campo unidade = r.texto(UNID, 255, "Unidade do item (Campo 02 do registro 0190)");
    const Campo valor = r.numero(VL_ITEM, 255, "Valor do item");
    const Campo desconto = r.numero(VL_DESC, 255, "Valor total do desconto");
    // Three digits: the first gives the origin of the goods and the other two the tax treatment,
    // so 060 reads as origin 0 and treatment 60.
    const Campo cst =
        r.numero(CST_ICMS, 3, "Código da Situação Tributária, conforme a Tabela indicada no item 4.3.1"_cp);
    const Campo cfop = r.numero(CFOP, 4, "Código Fiscal de Operação e Prestação"_cp);
    const Campo baseIcms = r.numero(VL_BC_ICMS, 255, "Valor da base de cálculo do ICMS"_cp);
    const Campo aliquota = r.numero(ALIQ_ICMS, 255, "Alíquota do ICMS"_cp);
    const Campo icms = r.numero(VL_ICMS, 255, "Valor do ICMS creditado/debitado");
    const Campo baseSt =
        r.numero(VL_BC_ICMS_ST, 255, "Valor da base de cálculo referente à substituição tributária"_cp);
    const Campo aliquotaSt = r.numero(
        ALIQ_ST, 255, "Alíquota do ICMS da substituição tributária na unidade da federação de destino"_cp);
    const Campo icmsSt = r.numero(VL_ICMS_ST, 255, "Valor do ICMS referente à substituição tributária"_cp);
    const Campo receita = r.texto(IND_REC, 1, "Indicador do tipo de receita:");
    const Campo participante = r.texto(
        COD_PART, 255,
        "Código do participante receptor da receita, terceiro da operação (campo 02 do Registro 0150)"_cp);
    const Campo pis = r.numero(VL_PIS, 255, "Valor do PIS");
    const Campo cofins = r.numero(VL_COFINS, 255, "Valor da COFINS");
    const Campo conta = r.texto(COD_CTA, 255, "Código da conta analítica contábil debitada/creditada"_cp);
    r.verificaOrdem();
    // Unlike the check below, this call takes the error number and the field directly, with no
    // surrounding if. It holds number 1, so the revenue indicator uses 2.
    r.confereCfop(1, cfop);
    if (!sped::vInd_tipo_receita(receita))
        r.erro(2, "Indicador do tipo de receita: ", receita);
    // The 20 values follow the parameters one by one. The ordinary and the substitution amounts
    // come as similar groups of base, rate and tax, which makes them easy to swap unnoticed.
    return r.grava({sequencia, item, classificacao, quantidade, unidade, valor, desconto, cst, cfop, baseIcms,
                    aliquota, icms, baseSt, aliquotaSt, icmsSt, receita, participante, pis, cofins, conta});
}

// Card totals for one administrator over the period, one call for each administrator. Credit comes
// before debit in both the parameters and the record; both are plain strings, so a reversed call
// would compile and report each total under the other kind of card.
int Registro1600(const char *COD_PART, const char *TOT_CREDITO, const char *TOT_DEBITO)
{
    Registro r("1600", " REGISTRO 1600", 113);
    if (!r)
        return -1;
    // The size here is 60, while the participant codes in 1110, 1500 and 1510 use 255. Do not
    // assume one common limit when changing how these codes are formatted.
    const Campo administradora = r.texto(COD_PART, 60,
                                         "Código do participante (campo 02 do Registro 0150): identificação da "_cp
                                         "administradora do cartão de débito/crédito"_cp);
    const Campo credito = r.numero(
        TOT_CREDITO, 255, "Valor total das operações realizadas no período referente a  Cartão de Crédito"_cp);
    const Campo debito = r.numero(
        TOT_DEBITO, 255, "Valor total das operações realizadas no período referente a Cartão de Débito"_cp);
    r.verificaOrdem();
    return r.grava({administradora, credito, debito});
}

// Takes no figures from the caller, so whatever the closing record needs must come from state kept
// behind sped::FechaBloco. Call it after the last record of the block; one written later would
// fall outside it.
int Registro1990(void)
{
    return sped::FechaBloco("1990", " REGISTRO 1990", 0);
}
