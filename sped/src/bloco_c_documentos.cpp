// Bloco C, documentos de mercadorias: a abertura do bloco (C001), a nota fiscal
// (C100) e os complementos que vêm entre ela e seus itens: informação complementar
// (C110) com os documentos referenciados (C111 a C115), importação (C120), ISSQN e
// retenções (C130), fatura e parcelas (C140, C141), volumes transportados (C160) e
// operações com combustíveis (C165).
//
// Placas de veículo, códigos de participante, de autorização e de passe fiscal são
// alfanuméricos: passam pelo formatador de texto, para que as letras não se percam
// no arquivo.
#include "sped/src/literal1252.h"
#include "sped/src/registro.h"

using sped::Campo;
using sped::Registro;

// AbreBloco does all the work and its result is returned unchanged. Registro9001 uses the same
// helper but leaves out the last argument and gets its default, so the format has to be named
// here; dropping it would quietly change how the indicator is formatted.
int RegistroC001(const char *IND_MOV)
{
    // Diferente das outras aberturas, o indicador passa pelo formatador de texto.
    return sped::AbreBloco("C001", " REGISTRO C001", 24, IND_MOV, sped::FormatoMovimento::Texto);
}

// The invoice is the parent of the records that follow in this file. Those take no invoice key as
// a parameter, so each belongs to the last C100 written, and the caller must finish one invoice
// before starting another. Twenty-eight strings of the same type make the argument order the main
// thing to check at each call site.
int RegistroC100(const char *IND_OPER, const char *IND_EMIT, const char *COD_PART, const char *COD_MOD,
                 const char *COD_SIT, const char *SER, const char *NUM_DOC, const char *CHV_NFE, const char *DT_DOC,
                 const char *DT_E_S, const char *VL_DOC, const char *IND_PGTO, const char *VL_DESC,
                 const char *VL_ABAT_NT, const char *VL_MERC, const char *IND_FRT, const char *VL_FRT,
                 const char *VL_SEG, const char *VL_OUT_DA, const char *VL_BC_ICMS, const char *VL_ICMS,
                 const char *VL_BC_ICMS_ST, const char *VL_ICMS_ST, const char *VL_IPI, const char *VL_PIS,
                 const char *VL_COFINS, const char *VL_PIS_ST, const char *VL_COFINS_ST)
{
    Registro r("C100", " REGISTRO C100", 81);
    // When the Registro cannot be used, -1 is returned before any formatting. A caller that goes
    // on to write the complements of this invoice should test the result first, or they would
    // follow a different parent.
    if (!r)
        return -1;
    const Campo indOper = r.texto(IND_OPER, 1, "Indicador do tipo de operação:"_cp);
    const Campo indEmit = r.texto(IND_EMIT, 1, "Indicador do emitente do documento fiscal:");
    const Campo codPart = r.texto(COD_PART, 255, "Código do participante (campo 02 do Registro 0150):"_cp);
    const Campo codMod = r.texto(COD_MOD, 2, "Código do modelo do documento fiscal, conforme a Tabela 4.1.1"_cp);
    const Campo codSit = r.numero(COD_SIT, 2, "Código da situação do documento fiscal, conforme a Tabela 4.1.2"_cp);
    const Campo ser = r.texto(SER, 3, "Série do documento fiscal"_cp);
    const Campo numDoc = r.numero(NUM_DOC, 9, "Número do documento fiscal"_cp);
    // The access key has 44 digits and must remain text from end to end. An unsigned 64-bit
    // integer holds 20 digits at most, so converting it to a number on the way would destroy it.
    const Campo chvNfe = r.numero(CHV_NFE, 44, "Chave da Nota Fiscal Eletrônica"_cp);
    const Campo dtDoc = r.data(DT_DOC, "Data da emissão do documento fiscal"_cp);
    const Campo dtES = r.data(DT_E_S, "Data da entrada ou da saída"_cp);
    const Campo vlDoc = r.numero(VL_DOC, 255, "Valor total do documento fiscal");
    const Campo indPgto = r.texto(IND_PGTO, 1, "Indicador do tipo de pagamento:");
    const Campo vlDesc = r.numero(VL_DESC, 255, "Valor total do desconto");
    // This amount is separate from the discount above it: the two occupy different fields, and
    // neither is subtracted from the document total here.
    const Campo vlAbatNt =
        r.numero(VL_ABAT_NT, 255, "Abatimento não tributado e não comercial Ex. desconto ICMS nas remessas para ZFM:"_cp);
    const Campo vlMerc = r.numero(VL_MERC, 255, "Valor das mercadorias constantes no documento fiscal");
    const Campo indFrt = r.texto(IND_FRT, 1, "Indicador do tipo do frete:");
    const Campo vlFrt = r.numero(VL_FRT, 255, "Valor do frete indicado no documento fiscal");
    const Campo vlSeg = r.numero(VL_SEG, 255, "Valor do seguro indicado no documento fiscal");
    const Campo vlOutDa = r.numero(VL_OUT_DA, 255, "Valor de outras despesas acessórias"_cp);
    const Campo vlBcIcms = r.numero(VL_BC_ICMS, 255, "Valor da base de cálculo do ICMS"_cp);
    const Campo vlIcms = r.numero(VL_ICMS, 255, "Valor do ICMS");
    const Campo vlBcIcmsSt = r.numero(VL_BC_ICMS_ST, 255, "Valor da base de cálculo do ICMS substituição tributária"_cp);
    const Campo vlIcmsSt = r.numero(VL_ICMS_ST, 255, "Valor do ICMS retido por substituição tributária"_cp);
    const Campo vlIpi = r.numero(VL_IPI, 255, "Valor total do IPI");
    const Campo vlPis = r.numero(VL_PIS, 255, "Valor total do PIS");
    const Campo vlCofins = r.numero(VL_COFINS, 255, "Valor total da COFINS");
    const Campo vlPisSt = r.numero(VL_PIS_ST, 255, "Valor total do PIS retido por substituição tributária"_cp);
    const Campo vlCofinsSt = r.numero(VL_COFINS_ST, 255, "Valor total da COFINS retido por substituição tributária"_cp);
    r.verificaOrdem();
    // The three tests from here on are separate ifs and not an else chain, so one call can report
    // a bad issue date, a bad movement date and a bad issuer indicator together. None of them
    // returns, and the invoice still goes on to grava.
    if (!sped::IsSPEDDate(dtDoc))
        r.erro(1, "Data da emissão do documento fiscal Inválida (DDMMAAAA) : "_cp, dtDoc);
    // There is no test for an empty value before this call, so a blank entry or exit date is
    // judged by IsSPEDDate like any other content.
    if (!sped::IsSPEDDate(dtES))
        r.erro(2, "Data da entrada ou da saída Inválida (DDMMAAAA) : "_cp, dtES);
    // Of the four one-character indicators, only the issuer is validated here. The caller answers
    // for the codes of operation, payment and freight, which are just formatted.
    if (!sped::vInd_emitente_documento_fiscal(indEmit))
        r.erro(3, "Indicador do emitente do documento fiscal : ", indEmit);
    // The positions follow the parameter order: indOper is field 02, chvNfe field 09 and
    // vlCofinsSt field 29. A new field must be inserted at its place in the layout, since every
    // value after it moves one position to the right.
    return r.grava({indOper, indEmit, codPart, codMod, codSit, ser, numDoc, chvNfe, dtDoc, dtES, vlDoc, indPgto, vlDesc,
                    vlAbatNt, vlMerc, indFrt, vlFrt, vlSeg, vlOutDa, vlBcIcms, vlIcms, vlBcIcmsSt, vlIcmsSt, vlIpi,
                    vlPis, vlCofins, vlPisSt, vlCofinsSt});
}

// The code refers to a text declared in field 02 of a record 0450, and the second value adds what
// is specific to this invoice. The records C111 to C115 detail it by position, so they have to be
// written before the next C110.
int RegistroC110(const char *COD_INF, const char *TXT_COMPL)
{
    Registro r("C110", " REGISTRO C110", 91);
    if (!r)
        return -1;
    const Campo codInf =
        r.texto(COD_INF, 6, "Código   da   informação   complementar   do documento fiscal (campo 02 do Registro 0450)"_cp);
    const Campo txtCompl = r.texto(TXT_COMPL, 255, "Descrição complementar do código de referência."_cp);
    r.verificaOrdem();
    return r.grava({codInf, txtCompl});
}

int RegistroC111(const char *NUM_PROC, const char *IND_PROC)
{
    Registro r("C111", " REGISTRO C111", 46);
    if (!r)
        return -1;
    const Campo numProc = r.texto(NUM_PROC, 15, "Identificação do processo ou ato concessório"_cp);
    const Campo indProc = r.texto(IND_PROC, 1, "Indicador da origem do processo:");
    r.verificaOrdem();
    // The predicate receives the formatted indicator. A refused code is reported through erro, and
    // the process reference is still passed to grava with the value that was refused.
    if (!sped::vInd_origem(indProc))
        r.erro(1, "IIndicador de origem inválido: "_cp, indProc);
    return r.grava({numProc, indProc});
}

// Three fields are validated one after the other: the state, the due date and the payment date.
// The numbers given to erro run from 2 to 4 and differ for each test, so keep them distinct if
// another check is added.
int RegistroC112(const char *COD_DA, const char *UF, const char *NUM_DA, const char *COD_AUT, const char *VL_DA,
                 const char *DT_VCTO, const char *DT_PGTO)
{
    Registro r("C112", " REGISTRO C112", 110);
    if (!r)
        return -1;
    const Campo codDa = r.texto(COD_DA, 1, "Código do modelo do documento de arrecadação :"_cp);
    const Campo uf = r.texto(UF, 2, "Unidade federada beneficiária do recolhimento"_cp);
    const Campo numDa = r.texto(NUM_DA, 255, "Número do documento de arrecadação"_cp);
    const Campo codAut = r.texto(COD_AUT, 255, "Código completo da autenticação bancária"_cp);
    const Campo vlDa =
        r.numero(VL_DA, 255, "Valor do total do documento de arrecadação (principal, atualização monetária, juros e multa)"_cp);
    const Campo dtVcto = r.data(DT_VCTO, "Data de vencimento do documento de arrecadação"_cp);
    // For ICMS paid in advance and still open, the due date goes here in place of a payment date.
    // In that case the caller passes the same date twice, in DT_VCTO and in DT_PGTO, because
    // nothing in this method copies one to the other.
    const Campo dtPgto =
        r.data(DT_PGTO, "Data de pagamento do documento de arrecadação, ou data do vencimento, no caso de ICMS antecipado a recolher."_cp);
    r.verificaOrdem();
    if (!sped::vUF(uf))
        r.erro(2, "Unidade da Federação Inválida : "_cp, uf);
    if (!sped::IsSPEDDate(dtVcto))
        r.erro(3, "Data de vencimento do documento de arrecadação Inválida (DDMMAAAA) : "_cp, dtVcto);
    if (!sped::IsSPEDDate(dtPgto))
        r.erro(4, "Data de pagamento do documento de arrecadação Inválida (DDMMAAAA) : "_cp, dtPgto);
    return r.grava({codDa, uf, numDa, codAut, vlDa, dtVcto, dtPgto});
}

// These values identify another document, not the invoice being written. They are not compared
// with any C100, so the caller has to repeat the participant, series, number and date just as that
// document has them.
int RegistroC113(const char *IND_OPER, const char *IND_EMIT, const char *COD_PART, const char *COD_MOD, const char *SER,
                 const char *SUB, const char *NUM_DOC, const char *DT_DOC)
{
    Registro r("C113", " REGISTRO C113", 91);
    if (!r)
        return -1;
    const Campo indOper =
        r.texto(IND_OPER, 1, "Indicador do tipo de operação: 0- Entrada/aquisição; 1- Saída/prestação;"_cp);
    const Campo indEmit = r.texto(IND_EMIT, 1, "Indicador do emitente do título: 0- Emissão própria; 1- Terceiros"_cp);
    const Campo codPart =
        r.texto(COD_PART, 60, "Código do participante emitente (campo 02 do Registro 0150)  do documento referenciado."_cp);
    const Campo codMod = r.texto(COD_MOD, 2, "Código do documento fiscal, conforme a Tabela 4.1.1"_cp);
    const Campo ser = r.texto(SER, 4, "Série do documento fiscal"_cp);
    const Campo sub = r.numero(SUB, 3, "Subsérie do documento fiscal"_cp);
    const Campo numDoc = r.numero(NUM_DOC, 9, "Número do documento fiscal"_cp);
    const Campo dtDoc = r.data(DT_DOC, "Data da emissão do documento fiscal."_cp);
    r.verificaOrdem();
    if (!sped::IsSPEDDate(dtDoc))
        r.erro(1, "Data da emissão do documento fiscal referenciado Inválida (DDMMAAAA) : "_cp, dtDoc);
    return r.grava({indOper, indEmit, codPart, codMod, ser, sub, numDoc, dtDoc});
}

// This is the counterpart of RegistroC113 for a receipt issued by an ECF: the machine's serial
// number and the cash register number take the place of participant and series. The model code and
// the date are then tested separately, so both can be reported by one call.
int RegistroC114(const char *COD_MOD, const char *ECF_FAB, const char *ECF_CX, const char *NUM_DOC, const char *DT_DOC)
{
    Registro r("C114", " REGISTRO C114", 83);
    if (!r)
        return -1;
    const Campo codMod =
        r.texto(COD_MOD, 2, "Código do modelo do documento fiscal, conforme a tabela indicada no item 4.1.1"_cp);
    const Campo ecfFab = r.texto(ECF_FAB, 20, "Número de série de fabricação do ECF"_cp);
    const Campo ecfCx = r.numero(ECF_CX, 3, "Número do caixa atribuído ao ECF"_cp);
    const Campo numDoc = r.numero(NUM_DOC, 6, "Número do documento fiscal"_cp);
    const Campo dtDoc = r.data(DT_DOC, "Data da emissão do documento fiscal"_cp);
    r.verificaOrdem();
    if (!sped::vCod_modelo_documento_fiscal_4_1_1(codMod))
        r.erro(1, "Codigo do domodelo do documento fiscal 4.1.1 inválido: "_cp, codMod);
    if (!sped::IsSPEDDate(dtDoc))
        r.erro(2, "Data da emissão do cupom fiscal Inválida (DDMMAAAA) : "_cp, dtDoc);
    return r.grava({codMod, ecfFab, ecfCx, numDoc, dtDoc});
}

// Collection and delivery each have a CNPJ, a state registration, a CPF and a municipality. Each
// place is identified by either CNPJ or CPF, and the checks choose which of the two to test, apply
// the same rule to both places and then validate the two municipalities and the type of transport.
int RegistroC115(const char *IND_CARGA, const char *CNPJ_COL, const char *IE_COL, const char *CPF_COL,
                 const char *COD_MUN_COL, const char *CNPJ_ENTG, const char *IE_ENTG, const char *CPF_ENTG,
                 const char *COD_MUN_ENTG)
{
    Registro r("C115", " REGISTRO C115", 60);
    if (!r)
        return -1;
    const Campo indCarga = r.numero(IND_CARGA, 1, "Indicador do tipo de transporte da carga coletada:");
    const Campo cnpjCol = r.numero(CNPJ_COL, 14, "Número do CNPJ do contribuinte do local de coleta"_cp);
    const Campo ieCol = r.texto(IE_COL, 14, "Inscrição Estadual do contribuinte do local de coleta"_cp);
    const Campo cpfCol = r.numero(CPF_COL, 11, "CPF do contribuinte do local de coleta das mercadorias.");
    const Campo codMunCol = r.numero(COD_MUN_COL, 7, "Código do Município do local de coleta"_cp);
    const Campo cnpjEntg = r.numero(CNPJ_ENTG, 14, "Número do CNPJ do contribuinte do local de entrega"_cp);
    const Campo ieEntg = r.texto(IE_ENTG, 14, "Inscrição Estadual do contribuinte do local de entrega"_cp);
    const Campo cpfEntg = r.numero(CPF_ENTG, 11, "Cpf do contribuinte do local de entrega");
    const Campo codMunEntg = r.numero(COD_MUN_ENTG, 7, "Código do Município do local de entrega"_cp);
    r.verificaOrdem();
    // Um local de pessoa física vem só pelo CPF, com o CNPJ vazio: confere-se o CPF.
    if (cnpjCol.vazio() && cpfCol.temDigito()) {
        // This test has to stay nested. If it were joined to the outer condition with &&, a valid
        // CPF would make the whole condition false, control would fall into the else branch, and
        // the empty CNPJ would be tested in its place.
        if (!sped::vCPF(cpfCol))
            r.erro(1, "CPF Inválido : "_cp, cpfCol);
    } else if (!sped::vCNPJ(cnpjCol)) {
        // This branch also takes the case where both identifiers are blank, which leaves the
        // verdict to vCNPJ on an empty value. With both filled in, the CNPJ is the one tested.
        r.erro(1, "CNPJ Inválido : "_cp, cnpjCol);
    }
    if (!sped::vCod_Municipio(codMunCol))
        r.erro(3, "Código do Município do local de coleta Inválido : "_cp, codMunCol);
    // The collection rule is written here as one expression. Since && binds tighter than ?:, the
    // pair of tests selects vCPF or vCNPJ, and the outer negation applies to the chosen result. An
    // empty CNPJ with digits in the CPF leads to vCPF. The same selection is repeated in the error
    // call so that the value reported is the one that was tested.
    if (!(cnpjEntg.vazio() && cpfEntg.temDigito() ? sped::vCPF(cpfEntg) : sped::vCNPJ(cnpjEntg)))
        r.erro(4, "CNPJ ou CPF Inválido : "_cp, cnpjEntg.vazio() && cpfEntg.temDigito() ? cpfEntg : cnpjEntg);
    if (!sped::vCod_Municipio(codMunEntg))
        r.erro(6, "Código do Município do local de entrega Inválido : "_cp, codMunEntg);
    if (!sped::vInd_tipo_transporte_carga_coletada(indCarga))
        r.erro(7, "Indicador do tipo de transporte da carga coletada : ", indCarga);
    return r.grava({indCarga, cnpjCol, ieCol, cpfCol, codMunCol, cnpjEntg, ieEntg, cpfEntg, codMunEntg});
}

// Both contributions are amounts already paid on the import. They are passed as given and are not
// compared with the PIS and COFINS totals of the C100 above.
int RegistroC120(const char *COD_DOC_IMP, const char *NUM_DOC_IMP, const char *PIS_IMP, const char *COFINS_IMP)
{
    Registro r("C120", " REGISTRO C120", 44);
    if (!r)
        return -1;
    const Campo codDocImp = r.texto(COD_DOC_IMP, 1, "Documento de importação:"_cp);
    const Campo numDocImp = r.texto(NUM_DOC_IMP, 255, "Número do documento de Importação."_cp);
    const Campo pisImp = r.numero(PIS_IMP, 255, "Valor pago de PIS na importação"_cp);
    const Campo cofinsImp = r.numero(COFINS_IMP, 255, "Valor pago de COFINS na importação"_cp);
    r.verificaOrdem();
    return r.grava({codDocImp, numDocImp, pisImp, cofinsImp});
}

// Apart from the first amount, the values come in pairs of base and tax: ISSQN, income tax
// withheld and social security. No rate is passed and nothing is multiplied, so a base of 1000
// with a tax of 50 must arrive as both numbers.
int RegistroC130(const char *VL_SERV_NT, const char *VL_BC_ISSQN, const char *VL_ISSQN, const char *VL_BC_IRRF,
                 const char *VL_IRRF, const char *VL_BC_PREV, const char *VL_PREV)
{
    Registro r("C130", " REGISTRO C130", 70);
    if (!r)
        return -1;
    const Campo vlServNt =
        r.numero(VL_SERV_NT, 255, "Valor dos serviços sob não-incidência ou não-tributados pelo ICMS"_cp);
    const Campo vlBcIssqn = r.numero(VL_BC_ISSQN, 255, "Valor da base de cálculo do ISSQN"_cp);
    const Campo vlIssqn = r.numero(VL_ISSQN, 255, "Valor do ISSQN");
    const Campo vlBcIrrf = r.numero(VL_BC_IRRF, 255, "Valor da base de cálculo do Imposto de Renda Retido na Fonte"_cp);
    const Campo vlIrrf = r.numero(VL_IRRF, 255, "Valor do Imposto de Renda - Retido na Fonte");
    const Campo vlBcPrev = r.numero(VL_BC_PREV, 255, "Valor da base de cálculo de retenção da Previdência Social"_cp);
    const Campo vlPrev = r.numero(VL_PREV, 255, "Valor destacado para retenção da Previdência Social"_cp);
    r.verificaOrdem();
    return r.grava({vlServNt, vlBcIssqn, vlIssqn, vlBcIrrf, vlIrrf, vlBcPrev, vlPrev});
}

// The header of a bill, whose instalments follow as calls to RegistroC141. A bill of 300 in three
// parts takes one call here with a quantity of 3 and then three calls of 100. Neither the number
// of instalments nor their sum is checked here, so the caller keeps them consistent.
int RegistroC140(const char *IND_EMIT, const char *IND_TIT, const char *DESC_TIT, const char *NUM_TIT,
                 const char *QTD_PARC, const char *VL_TIT)
{
    Registro r("C140", " REGISTRO C140", 63);
    if (!r)
        return -1;
    const Campo indEmit = r.texto(IND_EMIT, 1, "Indicador do emitente do título"_cp);
    const Campo indTit = r.texto(IND_TIT, 2, "Indicador do tipo de título de crédito:"_cp);
    const Campo descTit = r.texto(DESC_TIT, 255, "Descrição complementar do título de crédito"_cp);
    const Campo numTit = r.texto(NUM_TIT, 255, "Número ou código identificador do título de crédito"_cp);
    const Campo qtdParc = r.numero(QTD_PARC, 2, "Quantidade de parcelas a receber/pagar");
    const Campo vlTit = r.numero(VL_TIT, 255, "Valor original do título de crédito"_cp);
    r.verificaOrdem();
    // Issuer and type of the bill are tested separately, each on its formatted value, and one call
    // may report both. The line goes on to grava afterwards either way.
    if (!sped::vInd_emitente_titulo(indEmit))
        r.erro(2, "Indicador do emitente do título Inválido : "_cp, indEmit);
    if (!sped::vInd_tipo_titulo_credito(indTit))
        r.erro(3, "Indicador do tipo de título de crédito : "_cp, indTit);
    return r.grava({indEmit, indTit, descTit, numTit, qtdParc, vlTit});
}

// The instalment number comes from the caller, and no reference to the bill is passed: the record
// belongs to the C140 before it. Only the due date has its content checked here.
int RegistroC141(const char *NUM_PARC, const char *DT_VCTO, const char *VL_PARC)
{
    Registro r("C141", " REGISTRO C141", 38);
    if (!r)
        return -1;
    const Campo numParc = r.numero(NUM_PARC, 2, "Número da parcela a receber/pagar"_cp);
    const Campo dtVcto = r.data(DT_VCTO, "Data de vencimento da parcela");
    const Campo vlParc = r.numero(VL_PARC, 255, "Valor da parcela a receber/pagar");
    r.verificaOrdem();
    if (!sped::IsSPEDDate(dtVcto))
        r.erro(1, "Data de vencimento da parcela Inválida (DDMMAAAA) : "_cp, dtVcto);
    return r.grava({numParc, dtVcto, vlParc});
}

// Carrier, plate and weights describe the transport of the invoice above. Gross and net weight are
// both in kilograms and are not compared with each other. The state at the end qualifies the
// plate, although the two are far apart: plate in field 03, state in field 07.
int RegistroC160(const char *COD_PART, const char *VEIC_ID, const char *QTD_VOL, const char *PESO_BRT,
                 const char *PESO_LIQ, const char *UF_ID)
{
    Registro r("C160", " REGISTRO C160", 56);
    if (!r)
        return -1;
    const Campo codPart = r.texto(COD_PART, 255, "Código do participante (campo 02 do Registro 0150):"_cp);
    const Campo veicId = r.texto(VEIC_ID, 255, "Placa de identificação do veículo"_cp);
    const Campo qtdVol = r.numero(QTD_VOL, 255, "Quantidade de volumes transportados");
    const Campo pesoBrt = r.numero(PESO_BRT, 255, "Peso bruto dos volumes transportados (em Kg)");
    const Campo pesoLiq = r.numero(PESO_LIQ, 255, "Peso líquido dos volumes transportados (em Kg)"_cp);
    const Campo ufId = r.texto(UF_ID, 2, "Sigla da UF da placa do veículo"_cp);
    r.verificaOrdem();
    if (!sped::vUF(ufId))
        r.erro(1, "Sigla da UF da placa do veículo incorreta : "_cp, ufId);
    return r.grava({codPart, veicId, qtdVol, pesoBrt, pesoLiq, ufId});
}

// This is the fuel counterpart of RegistroC160. It has the same participant, plate, volume and
// weight fields, and adds the authorisation, the fiscal pass, the time, the temperature and the
// driver.
int RegistroC165(const char *COD_PART, const char *VEIC_ID, const char *COD_AUT, const char *NR_PASSE, const char *HORA,
                 const char *TEMPER, const char *QTD_VOL, const char *PESO_BRT, const char *PESO_LIQ,
                 const char *NOM_MOT, const char *CPF, const char *UF_ID)
{
    Registro r("C165", " REGISTRO C165", 86);
    if (!r)
        return -1;
    const Campo codPart = r.texto(COD_PART, 60, "Código do participante (campo 02 do Registro 0150):"_cp);
    const Campo veicId = r.texto(VEIC_ID, 7, "Placa de identificação do veículo"_cp);
    const Campo codAut = r.texto(COD_AUT, 255, "Código da autorização fornecido pela SEFAZ (combustíveis)"_cp);
    const Campo nrPasse = r.texto(NR_PASSE, 255, "Número do Passe Fiscal"_cp);
    const Campo hora = r.numero(HORA, 6, "Hora da saída das mercadorias"_cp);
    const Campo temper =
        r.numero(TEMPER, 255, "Temperatura em graus Celsius utilizada para quantificação do volume de combustível"_cp);
    const Campo qtdVol = r.numero(QTD_VOL, 255, "Quantidade de volumes transportados");
    const Campo pesoBrt = r.numero(PESO_BRT, 255, "Peso bruto dos volumes transportados (em Kg)");
    const Campo pesoLiq = r.numero(PESO_LIQ, 255, "Peso líquido dos volumes transportados (em Kg)"_cp);
    const Campo nomMot = r.texto(NOM_MOT, 60, "Nome do motorista");
    const Campo cpf = r.numero(CPF, 11, "CPF do motorista");
    const Campo ufId = r.texto(UF_ID, 2, "Sigla da UF da placa do veículo"_cp);
    r.verificaOrdem();
    // The driver's CPF is tested without first asking whether it has digits, unlike the buyer in
    // RegistroC350. A blank value is therefore handed to vCPF as well, and its answer decides
    // whether an error is reported.
    if (!sped::vCPF(cpf))
        r.erro(1, "CPF do motorista incorreto : ", cpf);
    if (!sped::vUF(ufId))
        r.erro(2, "Sigla da UF da placa do veículo incorreta : "_cp, ufId);
    // Twelve values fill fields 02 to 13. The state of the plate comes last, after the driver's
    // CPF, and not next to veicId, so keep it at the end when editing the list.
    return r.grava({codPart, veicId, codAut, nrPasse, hora, temper, qtdVol, pesoBrt, pesoLiq, nomMot, cpf, ufId});
}
