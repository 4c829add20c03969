// Bloco D, abertura e documentos de transporte: D001 e o conhecimento ou nota
// fiscal de serviço de transporte (D100) com seus filhos: itens (D110, D120), os
// complementos rodoviário, aquaviário, aéreo e multimodal (D130, D140, D150, D170,
// D180), a carga transportada (D160, D161, D162) e o registro analítico (D190).
#include "sped/src/literal1252.h"
#include "sped/src/registro.h"

using sped::Campo;
using sped::Registro;

namespace {

// Sobra algum dígito ou vírgula do campo: só então o identificador é conferido.
bool temNumero(const Campo &campo)
{
    // The raw value can't be tested for emptiness, since it may hold characters that are not part
    // of the number; what counts is what RemoveNumInvalid leaves. D161 uses this for the
    // collection place and D180 for the issuer, so that an identifier left blank skips the
    // validation.
    return !sped::RemoveNumInvalid(campo.valor()).empty();
}

// CNPJ (14 dígitos) ou CPF (só os seus 11 dígitos) do local de coleta ou de entrega.
// O campo da coleta é de texto: um CPF com pontos e traço sairia assim no arquivo,
// por isso só vale como CPF o campo que tem apenas os 11 dígitos.
bool cnpjOuCpfValido(const Campo &campo)
{
    // The same value is measured twice below, raw and filtered, and the comparison of the two
    // lengths is what decides which validator runs.
    const std::string_view valor = campo.valor();
    // Both lengths are needed. 12 characters of which 11 are kept means exactly one character
    // outside the number. A CPF written as ddd.ddd.ddd-dd has 14 characters, so it fails the first
    // test even though it also has 11 digits. The size is compared first, so the filter runs only
    // for values of length 12.
    const bool soCpf = valor.size() == 12 && sped::RemoveNumInvalid(valor).size() == 11;
    // Exactly one validator is called. Whatever is not a bare CPF, including an empty value, is
    // judged as a CNPJ, so a caller that accepts blanks must test temNumero first.
    return soCpf ? sped::vCPF(campo) : sped::vCNPJ(campo);
}

} // namespace

int RegistroD001(const char *IND_MOV)
{
    // The opening record has no field handling of its own: the movement indicator goes straight to
    // AbreBloco, with the width of 41, and its result is returned.
    return sped::AbreBloco("D001", " REGISTRO D001", 41, IND_MOV);
}

// Parent record of the transport document: the item, modal, cargo and D190 records that follow
// refer to the last D100, so it has to be called before them. The 22 arguments are read and
// written in the same order, and being all const char * they can be swapped without a compile
// error.
int RegistroD100(const char *IND_OPER, const char *IND_EMIT, const char *COD_PART, const char *COD_MOD,
                 const char *COD_SIT, const char *SER, const char *SUB, const char *NUM_DOC, const char *CHV_CTE,
                 const char *DT_DOC, const char *DT_A_P, const char *TP_CTE, const char *CHV_CTE_REF,
                 const char *VL_DOC, const char *VL_DESC, const char *IND_FRT, const char *VL_SERV,
                 const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_NT, const char *COD_INF,
                 const char *COD_CTA)
{
    Registro r("D100", " REGISTRO D100", 218);
    if (!r)
        return -1;
    const Campo operacao = r.texto(IND_OPER, 1, "Indicador do tipo de operação: 0- Aquisição; 1- Prestação"_cp);
    const Campo emitente =
        r.texto(IND_EMIT, 1, "Indicador do emitente do documento fiscal: 0- Emissão própria; 1- Terceiros"_cp);
    // Who the participant is depends on IND_OPER: with 0, an acquisition, it is the service
    // provider; with 1, a service rendered, it is the taker. The method does not relate the two
    // fields, so the caller must pick the right code.
    const Campo participante = r.texto(COD_PART, 60,
                                       "Código do participante (campo 02 do Registro 0150): - do prestador de "_cp
                                       "serviço, no caso de aquisição de serviço; - do tomador do serviço, no caso "_cp
                                       "de prestação de serviços."_cp);
    const Campo modelo = r.texto(COD_MOD, 2, "Código do modelo do documento fiscal, conforme a Tabela 4.1.1"_cp);
    const Campo situacao = r.numero(COD_SIT, 2, "Código da situação do documento fiscal, conforme a Tabela 4.1.2"_cp);
    const Campo serie = r.texto(SER, 4, "Série do documento fiscal"_cp);
    const Campo subserie = r.numero(SUB, 3, "Subsérie do documento fiscal"_cp);
    const Campo numero = r.numero(NUM_DOC, 9, "Número do documento fiscal"_cp);
    // A key of 44 digits is far beyond a 64-bit integer, which holds at most 20, so it must stay
    // text from the caller to the file even though it is read as a number.
    const Campo chave = r.numero(CHV_CTE, 44, "Chave do Conhecimento de Transporte Eletrônico"_cp);
    const Campo emissao = r.data(DT_DOC, "Data da emissão do documento fiscal"_cp);
    const Campo prestacao = r.data(DT_A_P, "Data da aquisição ou da prestação do serviço"_cp);
    const Campo tipoCte = r.numero(TP_CTE, 1,
                                   "Tipo de Conhecimento de Transporte Eletrônico conforme definido no Manual de "_cp
                                   "Integração do CT-e"_cp);
    // Goes together with TP_CTE: the label expects it when that field is 1 (complemented values)
    // or 2 (annulled debit). The curly quotes in the label exist in Windows-1252 but not in
    // ISO-8859-1, so they depend on the _cp encoding.
    const Campo chaveReferencia =
        r.numero(CHV_CTE_REF, 44,
                 "Chave do CT-e de referência cujos valores foram complementados (opção “1” do campo anterior) ou "_cp
                 "cujo débito foi anulado(opção “2” do campo anterior)."_cp);
    const Campo valorDocumento = r.numero(VL_DOC, 255, "Valor total do documento fiscal");
    const Campo desconto = r.numero(VL_DESC, 255, "Valor total do desconto");
    // Only the second piece has _cp, and that is enough: when adjacent literals are joined, the
    // suffix applies to the whole string. The first piece must therefore not get a different
    // suffix.
    const Campo frete = r.texto(IND_FRT, 1,
                                "Indicador do tipo do frete: 0- Por conta de terceiros; 1- Por conta do emitente; "
                                "2- Por conta do destinatário; 9- Sem frete"_cp);
    const Campo servico = r.numero(VL_SERV, 255, "Valor total da prestação de serviço"_cp);
    const Campo baseIcms = r.numero(VL_BC_ICMS, 255, "Valor da base de cálculo do ICMS"_cp);
    const Campo icms = r.numero(VL_ICMS, 255, "Valor do ICMS");
    const Campo naoTributado = r.numero(VL_NT, 255, "Valor não-tributado"_cp);
    // Refers to a record 0450, not to the 0460 used for the observation code in D190; both have a
    // limit of 6.
    const Campo informacao = r.texto(
        COD_INF, 6, "Código da informação complementar do documento fiscal (campo 02 do Registro 0450)"_cp);
    const Campo conta = r.texto(COD_CTA, 255, "Código da conta analítica contábil debitada/creditada"_cp);
    r.verificaOrdem();
    // The error numbers in this method are 2 and 3; 1 is not used. Keep them as they are when
    // adding a check, so that a number goes on meaning the same message.
    if (!sped::IsSPEDDate(emissao))
        r.erro(2, "Data da emissão do documento fiscal Inválida (DDMMAAAA) : "_cp, emissao);
    // Tested apart from the issue date, so one call can report both. Neither failure returns
    // early, and grava still receives the two dates as read.
    if (!sped::IsSPEDDate(prestacao))
        r.erro(3, "Data da aquisição ou da prestação do serviço Inválida (DDMMAAAA) : "_cp, prestacao);
    return r.grava({operacao, emitente, participante, modelo, situacao, serie, subserie, numero, chave, emissao,
                    prestacao, tipoCte, chaveReferencia, valorDocumento, desconto, frete, servico, baseIcms, icms,
                    naoTributado, informacao, conta});
}

// One call per item of the D100 document. The item number has a limit of 3, enough for 999 items,
// and the item code points to a record 0200.
int RegistroD110(const char *NUM_ITEM, const char *COD_ITEM, const char *VL_SERV, const char *VL_OUT)
{
    Registro r("D110", " REGISTRO D110", 218);
    if (!r)
        return -1;
    const Campo item = r.numero(NUM_ITEM, 3, "Número seqüencial do item no documento fiscal"_cp);
    const Campo codigo = r.texto(COD_ITEM, 60, "Código do item (campo 02 do Registro 0200)"_cp);
    const Campo servico = r.numero(VL_SERV, 255, "Valor do serviço"_cp);
    const Campo outros = r.numero(VL_OUT, 255, "Outros valores");
    r.verificaOrdem();
    return r.grava({item, codigo, servico, outros});
}

// Route and vehicle of the item described in the preceding D110. Both municipality codes are read
// with a limit of 7 and written without a call to vCod_Municipio, which in this file only D161
// uses.
int RegistroD120(const char *COD_MUN_ORIG, const char *COD_MUN_DEST, const char *VEIC_ID, const char *UF_ID)
{
    Registro r("D120", " REGISTRO D120", 218);
    if (!r)
        return -1;
    const Campo origem =
        r.numero(COD_MUN_ORIG, 7, "Código do município de origem do serviço, conforme a tabela IBGE"_cp);
    const Campo destino = r.numero(COD_MUN_DEST, 7, "Código do município de destino, conforme a tabela IBGE"_cp);
    // A Brazilian plate has 7 characters, as in ABC1234, so the limit leaves no room for a hyphen:
    // ABC-1234 would be 8. D130 reads its plate with 255.
    const Campo placa = r.texto(VEIC_ID, 7, "Placa de identificação do veículo"_cp);
    // A UF da placa não é conferida aqui (no D130 é).
    const Campo uf = r.texto(UF_ID, 2, "Sigla da UF da placa do veículo"_cp);
    r.verificaOrdem();
    return r.grava({origem, destino, placa, uf});
}

// Road transport complement. The 13 fields keep the record order, in which the state of the plate
// is the last one, far from the plate itself; in D120 the two are side by side.
int RegistroD130(const char *COD_PART_CONSG, const char *COD_PART_RED, const char *IND_FRT_RED,
                 const char *COD_MUN_ORIG, const char *COD_MUN_DEST, const char *VEIC_ID, const char *VL_LIQ_FRT,
                 const char *VL_SEC_CAT, const char *VL_DESP, const char *VL_PEDG, const char *VL_OUT,
                 const char *VL_FRT, const char *UF_ID)
{
    Registro r("D130", " REGISTRO D130", 151);
    if (!r)
        return -1;
    // Consignatário e redespachante têm o mesmo rótulo no rastro.
    const Campo consignatario = r.texto(COD_PART_CONSG, 255, "Código do participante (campo 02 do Registro 0150):"_cp);
    const Campo redespachante = r.texto(COD_PART_RED, 255, "Código do participante (campo 02 do Registro 0150):"_cp);
    const Campo freteRedespacho = r.texto(IND_FRT_RED, 1, "Indicador do tipo do frete da operação de redespacho:"_cp);
    const Campo origem =
        r.numero(COD_MUN_ORIG, 7, "Código do município de origem do serviço, conforme a tabela IBGE"_cp);
    const Campo destino = r.numero(COD_MUN_DEST, 7, "Código do município de destino, conforme a tabela IBGE"_cp);
    const Campo placa = r.texto(VEIC_ID, 255, "Placa de identificação do veículo"_cp);
    const Campo liquido = r.numero(VL_LIQ_FRT, 255, "Valor líquido do frete"_cp);
    const Campo secCat =
        r.numero(VL_SEC_CAT, 255, "Soma de valores de Sec/Cat (serviços de coleta/custo adicional de transporte)"_cp);
    const Campo despacho = r.numero(VL_DESP, 255, "Soma de valores de despacho");
    const Campo pedagio = r.numero(VL_PEDG, 255, "Soma dos valores de pedágio"_cp);
    const Campo outros = r.numero(VL_OUT, 255, "Outros valores");
    // The total is the caller's own figure. It is not derived from the net freight, Sec/Cat,
    // dispatch, toll and other values read above, so they have to be consistent on arrival.
    const Campo total = r.numero(VL_FRT, 255, "Valor total do frete");
    const Campo uf = r.texto(UF_ID, 2, "Sigla da UF da placa do veículo"_cp);
    r.verificaOrdem();
    // There is no test for a blank field before this one, so an empty UF is also handed to vUF and
    // judged by it.
    if (!sped::vUF(uf))
        r.erro(1, "Unidade da Federação Inválida : "_cp, uf);
    return r.grava({consignatario, redespachante, freteRedespacho, origem, destino, placa, liquido, secCat, despacho,
                    pedagio, outros, total, uf});
}

// Waterway complement. It has the consignee but no redispatcher, unlike D130 and D170, so the
// municipalities are already the second and third fields.
int RegistroD140(const char *COD_PART_CONSG, const char *COD_MUN_ORIG, const char *COD_MUN_DEST,
                 const char *IND_VEIC, const char *VEIC_ID, const char *IND_NAV, const char *VIAGEM,
                 const char *VL_FRT_LIQ, const char *VL_DESP_PORT, const char *VL_DESP_CAR_DESC, const char *VL_OUT,
                 const char *VL_FRT_BRT, const char *VL_FRT_MM)
{
    Registro r("D140", " REGISTRO D140", 151);
    if (!r)
        return -1;
    const Campo consignatario = r.texto(COD_PART_CONSG, 255, "Código do participante (campo 02 do Registro 0150):"_cp);
    const Campo origem =
        r.numero(COD_MUN_ORIG, 7, "Código do município de origem do serviço, conforme a tabela IBGE"_cp);
    const Campo destino = r.numero(COD_MUN_DEST, 7, "Código do município de destino, conforme a tabela IBGE"_cp);
    const Campo veiculo = r.texto(IND_VEIC, 1, "Indicador do tipo do veículo transportador:"_cp);
    // VEIC_ID is the vessel here, while the same parameter is a plate in D120 and D130 and an
    // aircraft in D150. The limit of 255 fits identifiers that do not have the length of a plate.
    const Campo embarcacao = r.texto(VEIC_ID, 255, "Identificação da embarcação (IRIM ou Registro CPP)"_cp);
    const Campo navegacao = r.texto(IND_NAV, 1, "Indicador do tipo da navegação:"_cp);
    const Campo viagem = r.numero(VIAGEM, 255, "Número da viagem"_cp);
    const Campo liquido = r.numero(VL_FRT_LIQ, 255, "Valor líquido do frete"_cp);
    const Campo portuarias = r.numero(VL_DESP_PORT, 255, "Valor das despesas portuárias"_cp);
    const Campo cargaDescarga = r.numero(VL_DESP_CAR_DESC, 255, "Valor das despesas com carga e descarga");
    const Campo outros = r.numero(VL_OUT, 255, "Outros valores");
    // Gross freight comes after its components and the net value before them. Both are taken from
    // the arguments, with no sum made here.
    const Campo bruto = r.numero(VL_FRT_BRT, 255, "Valor bruto do frete");
    const Campo marinha =
        r.numero(VL_FRT_MM, 255, "Valor adicional do frete para renovação da Marinha Mercante"_cp);
    r.verificaOrdem();
    // Of the two indicators in this record only the vehicle type is checked; the navigation type
    // goes to grava as read.
    if (!sped::vInd_tipo_veiculo_transportador(veiculo))
        r.erro(1, "Indicador do tipo do veículo transportador : "_cp, veiculo);
    return r.grava({consignatario, origem, destino, veiculo, embarcacao, navegacao, viagem, liquido, portuarias,
                    cargaDescarga, outros, bruto, marinha});
}

// Air transport complement, without participants: it starts directly with the municipalities.
// After verificaOrdem the ten fields go to grava with no content check, so the tariff indicator is
// not compared with the values named in its label.
int RegistroD150(const char *COD_MUN_ORIG, const char *COD_MUN_DEST, const char *VEIC_ID, const char *VIAGEM,
                 const char *IND_TFA, const char *VL_PESO_TX, const char *VL_TX_TERR, const char *VL_TX_RED,
                 const char *VL_OUT, const char *VL_TX_ADV)
{
    Registro r("D150", " REGISTRO D150", 218);
    if (!r)
        return -1;
    const Campo origem =
        r.numero(COD_MUN_ORIG, 7, "Código do município de origem do serviço, conforme a tabela IBGE"_cp);
    const Campo destino = r.numero(COD_MUN_DEST, 7, "Código do município de destino, conforme a tabela IBGE"_cp);
    const Campo aeronave = r.texto(VEIC_ID, 255, "Identificação da aeronave (DAC)"_cp);
    // The parameter is called VIAGEM as in D140, but here it holds the flight number, and it is
    // read as a number.
    const Campo voo = r.numero(VIAGEM, 255, "Número do vôo."_cp);
    const Campo tarifa =
        r.texto(IND_TFA, 1, "Indicador do tipo de tarifa aplicada: 0- Exp.; 1- Enc.; 2- C.I.; 9- Outra");
    const Campo peso = r.numero(VL_PESO_TX, 255, "Peso taxado");
    const Campo terrestre = r.numero(VL_TX_TERR, 255, "Valor da taxa terrestre");
    const Campo redespacho = r.numero(VL_TX_RED, 255, "Valor da taxa de redespacho");
    const Campo outros = r.numero(VL_OUT, 255, "Outros valores");
    const Campo adValorem = r.numero(VL_TX_ADV, 255, "Valor da taxa \"ad valorem\"");
    r.verificaOrdem();
    return r.grava({origem, destino, aeronave, voo, tarifa, peso, terrestre, redespacho, outros, adValorem});
}

// Sender and recipient form two parallel groups of identifier, state registration and
// municipality, in that order. The D161 and D162 calls for this cargo come after it.
int RegistroD160(const char *DESPACHO, const char *CNPJ_CPF_REM, const char *IE_REM, const char *COD_MUN_ORI,
                 const char *CNPJ_CPF_DEST, const char *IE_DEST, const char *COD_MUN_DEST)
{
    Registro r("D160", " REGISTRO D160", 218);
    if (!r)
        return -1;
    const Campo despacho = r.texto(DESPACHO, 255, "Identificação do número do despacho"_cp);
    // The limit of 14 is the length of a CNPJ in digits, and a CPF takes 11 of them. Unlike D161
    // and D180, this record sends neither identifier to a validator.
    const Campo remetente =
        r.numero(CNPJ_CPF_REM, 14, "CNPJ ou CPF do remetente das mercadorias que constam na nota fiscal.");
    // State registrations are read as text with a limit of 14 here and in D180, but as numbers
    // with 255 in D161, so the reads are not interchangeable.
    const Campo ieRemetente =
        r.texto(IE_REM, 14, "Inscrição Estadual do remetente das mercadorias que constam na nota fiscal."_cp);
    const Campo origem = r.numero(COD_MUN_ORI, 7, "Código do Município de origem, conforme tabela IBGE"_cp);
    const Campo destinatario =
        r.numero(CNPJ_CPF_DEST, 14, "CNPJ ou CPF do destinatário das mercadorias que constam na nota fiscal."_cp);
    const Campo ieDestinatario =
        r.texto(IE_DEST, 14, "Inscrição Estadual do destinatário das mercadorias que constam na nota fiscal."_cp);
    const Campo destino = r.numero(COD_MUN_DEST, 7, "Código do Município de destino, conforme tabela IBGE"_cp);
    r.verificaOrdem();
    return r.grava({despacho, remetente, ieRemetente, origem, destinatario, ieDestinatario, destino});
}

// Collection and delivery places have the same three fields each, but their identifiers are
// treated differently: the collection one is text and may be blank, the delivery one is numeric
// and always validated. A change to one side should not be copied blindly to the other.
int RegistroD161(const char *IND_CARGA, const char *CNPJ_COL, const char *IE_COL, const char *COD_MUN_COL,
                 const char *CNPJ_ENTG, const char *IE_ENTG, const char *COD_MUN_ENTG)
{
    Registro r("D161", " REGISTRO D161", 70);
    if (!r)
        return -1;
    const Campo carga = r.texto(IND_CARGA, 1, "Indicador do tipo de transporte da carga coletada:");
    const Campo cnpjColeta = r.texto(CNPJ_COL, 14, "Número do CNPJ do contribuinte do local de coleta"_cp);
    const Campo ieColeta = r.numero(IE_COL, 255, "Inscrição Estadual do contribuinte do local de coleta"_cp);
    const Campo municipioColeta =
        r.numero(COD_MUN_COL, 7, "Código do Município do local de coleta, conforme tabela IBGE"_cp);
    const Campo cnpjEntrega = r.numero(CNPJ_ENTG, 14, "Número do CNPJ do contribuinte do local de entrega"_cp);
    const Campo ieEntrega = r.numero(IE_ENTG, 255, "Inscrição Estadual do contribuinte do local de entrega"_cp);
    const Campo municipioEntrega =
        r.numero(COD_MUN_ENTG, 7, "Código do Município do local de entrega, conforme tabela IBGE"_cp);
    r.verificaOrdem();
    // Five independent checks start here, numbered 1, 3, 4, 5 and 6, with no 2. They follow the
    // field order, and since none returns early a single call can report all five.
    if (!sped::vInd_tipo_transporte_carga_coletada(carga))
        r.erro(1, "Indicador do tipo de transporte da carga coletada : ", carga);
    // O local de coleta pode vir sem CNPJ; o de entrega, não.
    // Cada local é identificado pelo CNPJ ou, pessoa física, pelo CPF.
    if (temNumero(cnpjColeta) && !cnpjOuCpfValido(cnpjColeta))
        r.erro(3, "CNPJ ou CPF Inválido : "_cp, cnpjColeta);
    // The municipality is checked even when the collection identifier is blank: only the CNPJ or
    // CPF test depends on temNumero.
    if (!sped::vCod_Municipio(municipioColeta))
        r.erro(4, "Código do Município do local de coleta, conforme tabela IBGE : "_cp, municipioColeta);
    // Without a temNumero guard, an empty delivery identifier reaches cnpjOuCpfValido, where its
    // length is not 12 and it is therefore tested as a CNPJ.
    if (!cnpjOuCpfValido(cnpjEntrega))
        r.erro(5, "Número do CNPJ do contribuinte do local de entrega: "_cp, cnpjEntrega);
    if (!sped::vCod_Municipio(municipioEntrega))
        r.erro(6, "Código do Município do local de entrega, conforme tabela IBGE : "_cp, municipioEntrega);
    return r.grava({carga, cnpjColeta, ieColeta, municipioColeta, cnpjEntrega, ieEntrega, municipioEntrega});
}

// One call per fiscal document carried in the cargo of D160, so a load covered by four invoices
// takes four calls.
int RegistroD162(const char *COD_MOD, const char *SER, const char *NUM_DOC, const char *DT_DOC, const char *VL_DOC,
                 const char *VL_MERC, const char *QTD_VOL, const char *PESO_BRT, const char *PESO_LIQ)
{
    Registro r("D162", " REGISTRO D162", 218);
    if (!r)
        return -1;
    const Campo modelo = r.texto(COD_MOD, 2, "Código do modelo do documento fiscal, conforme a Tabela 4.1.1"_cp);
    const Campo serie = r.texto(SER, 4, "Série do documento fiscal"_cp);
    const Campo numero = r.numero(NUM_DOC, 9, "Número do documento fiscal"_cp);
    const Campo emissao = r.data(DT_DOC, "Data da emissão do documento fiscal"_cp);
    const Campo valorDocumento = r.numero(VL_DOC, 255, "Valor total do documento fiscal");
    const Campo mercadorias = r.numero(VL_MERC, 255, "Valor das mercadorias constantes no documento fiscal");
    const Campo volumes = r.numero(QTD_VOL, 255, "Quantidade de volumes transportados");
    // Gross weight comes before net weight in the record. Both are plain numbers in kilograms and
    // are not compared, so swapped arguments would go out unnoticed.
    const Campo pesoBruto = r.numero(PESO_BRT, 255, "Peso bruto dos volumes transportados (em Kg)");
    const Campo pesoLiquido = r.numero(PESO_LIQ, 255, "Peso líquido dos volumes transportados (em Kg)"_cp);
    r.verificaOrdem();
    // The issue date of the carried document is the only content checked; the amounts, volumes and
    // weights go on as read.
    if (!sped::IsSPEDDate(emissao))
        r.erro(1, "Data da emissão do documento fiscal Inválida (DDMMAAAA) : "_cp, emissao);
    return r.grava({modelo, serie, numero, emissao, valorDocumento, mercadorias, volumes, pesoBruto, pesoLiquido});
}

// Multimodal complement: the two participants and the route, with the individual legs left to the
// D180 calls that follow.
int RegistroD170(const char *COD_PART_CONSG, const char *COD_PART_RED, const char *COD_MUN_ORIG,
                 const char *COD_MUN_DEST)
{
    Registro r("D170", " REGISTRO D170", 218);
    if (!r)
        return -1;
    // Both participants are optional according to their labels, and no check demands them. Here
    // the labels tell consignee and redispatcher apart, which the shared label in D130 does not.
    const Campo consignatario =
        r.texto(COD_PART_CONSG, 60, "Código do participante (campo 02 do Registro 0150): - consignatário, se houver"_cp);
    const Campo redespachante =
        r.texto(COD_PART_RED, 60, "Código do participante (campo 02 do Registro 0150): - redespachante, se houver"_cp);
    const Campo origem =
        r.numero(COD_MUN_ORIG, 7, "Código do município de origem do serviço, conforme a tabela IBGE"_cp);
    const Campo destino = r.numero(COD_MUN_DEST, 7, "Código do município de destino, conforme a tabela IBGE"_cp);
    r.verificaOrdem();
    return r.grava({consignatario, redespachante, origem, destino});
}

// One call per leg of the multimodal transport, with NUM_SEQ giving its order. The caller supplies
// the sequence: nothing here counts the calls or detects a repeated number.
int RegistroD180(const char *NUM_SEQ, const char *IND_EMIT, const char *CNPJ_CPF_EMIT, const char *UF_EMIT,
                 const char *IE_EMIT)
{
    Registro r("D180", " REGISTRO D180", 218);
    if (!r)
        return -1;
    const Campo sequencia = r.numero(NUM_SEQ, 255, "Número de ordem seqüencial do modal"_cp);
    const Campo emitente =
        r.texto(IND_EMIT, 1, "Indicador do emitente do documento fiscal: 0- Emissão própria; 1- Terceiros"_cp);
    // Read as a number, unlike the collection identifier of D161, which is text. This record can
    // therefore try both validators one after the other instead of choosing by length with
    // cnpjOuCpfValido.
    const Campo identificador = r.numero(CNPJ_CPF_EMIT, 14, "CNPJ ou CPF do participante emitente do modal");
    const Campo uf = r.texto(UF_EMIT, 2, "Sigla da unidade da federação do participante emitente do modal"_cp);
    const Campo ie = r.texto(IE_EMIT, 14, "Inscrição Estadual do participante emitente do modal"_cp);
    r.verificaOrdem();
    // Vale um CNPJ ou um CPF; vazio passa.
    if (temNumero(identificador) && !sped::vCNPJ(identificador) && !sped::vCPF(identificador))
        r.erro(1, "CNPJ ou CPF Inválido :: "_cp, identificador);
    // The state has no exception for blanks: even when the identifier is empty and skips its
    // check, the UF still goes to vUF. Both errors can come out of the same call.
    if (!sped::vUF(uf))
        r.erro(2, "Unidade da Federação Inválida :: "_cp, uf);
    return r.grava({sequencia, emitente, identificador, uf, ie});
}

// Analytic totals of the document, one record for each combination of CST_ICMS, CFOP and rate. A
// document with rates of 12 and 18 under the same CST_ICMS and CFOP takes two calls, and the
// amounts in each must cover only that combination.
int RegistroD190(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS, const char *VL_OPR,
                 const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_RED_BC, const char *COD_OBS)
{
    Registro r("D190", " REGISTRO D190", 218);
    if (!r)
        return -1;
    const Campo cst = r.numero(CST_ICMS, 3, "Código da Situação Tributária, conforme a tabela indicada no item 4.3.1"_cp);
    // O CFOP do D190 não é conferido com cfop.res.
    const Campo cfop =
        r.numero(CFOP, 4, "Código Fiscal de Operação e Prestação, conforme a tabela indicada no item 4.2.2"_cp);
    const Campo aliquota = r.numero(ALIQ_ICMS, 6, "Alíquota do ICMS"_cp);
    const Campo operacao = r.numero(
        VL_OPR, 255, "Valor da operação correspondente à combinação de CST_ICMS, CFOP, e alíquota do ICMS."_cp);
    // The escaped quotes are part of the label, which cites the name of the field in D100: this
    // base is the share of the D100 total that belongs to the combination. The grouping is done by
    // the caller.
    const Campo baseIcms = r.numero(VL_BC_ICMS, 255,
                                    "Parcela correspondente ao \"Valor da base de cálculo do ICMS\" referente à "_cp
                                    "combinação CST_ICMS, CFOP, e alíquota do ICMS"_cp);
    // The two blanks before CFOP are inside the label, so reformatting the literal would change
    // the text.
    const Campo icms = r.numero(VL_ICMS, 255,
                                "Parcela correspondente ao \"Valor do ICMS\" referente à combinação CST_ICMS,  CFOP "_cp
                                "e alíquota do ICMS"_cp);
    // This is the part left untaxed by a base reduction, not the reduced base. With an operation
    // of 1000 and a base reduced to 800, the base field holds 800 and this one 200.
    const Campo reducao = r.numero(VL_RED_BC, 255,
                                   "Valor não tributado em função da redução da base de cálculo do ICMS, referente "_cp
                                   "à combinação de CST_ICMS, CFOP e alíquota do ICMS."_cp);
    const Campo observacao =
        r.texto(COD_OBS, 6, "Código da observação do lançamento fiscal (campo 02 do Registro 0460)"_cp);
    r.verificaOrdem();
    // The eight fields go to grava right after verificaOrdem, with no content check in between, so
    // this method never calls erro itself.
    return r.grava({cst, cfop, aliquota, operacao, baseIcms, icms, reducao, observacao});
}
