// Bloco C, vendas a consumidor final: o resumo diário de notas de venda a consumidor
// (C300, com C310, C320 e C321), a nota de venda a consumidor avulsa (C350, com C370
// e C390), o equipamento emissor de cupom fiscal (C400) com suas reduções Z (C405) e,
// debaixo delas, PIS e COFINS do dia (C410), totalizadores parciais (C420, C425),
// documentos emitidos (C460, C470) e o analítico do dia (C490); e o resumo mensal
// dos itens vendidos pelos ECF (C495).
//
// A série da nota de venda a consumidor é alfanumérica: passa pelo formatador de
// texto. A data do documento do ECF (C460) não é convertida nem conferida: é gravada
// com os dígitos recebidos.
#include "sped/src/literal1252.h"
#include "sped/src/registro.h"

using sped::Campo;
using sped::Registro;

// Ten strings become Campo values, then the record's place in the sequence and its date are
// checked, and grava receives the whole set; its result goes back to the caller. The other methods
// here that build a Registro follow the same path. The parameters are all const char*, so two
// arguments swapped by a caller still compile and end up in each other's field.
int RegistroC300(const char *COD_MOD, const char *SER, const char *SUB, const char *NUM_DOC_INI,
                 const char *NUM_DOC_FIN, const char *DT_DOC, const char *VL_DOC, const char *VL_PIS,
                 const char *VL_COFINS, const char *COD_CTA)
{
    Registro r("C300", " REGISTRO C300", 64);
    // A Registro that tests false ends the call with -1 before any field is formatted or checked,
    // so this call hands no line to grava. The caller has to look at the result to know that the
    // record is absent.
    if (!r)
        return -1;
    // Labels with accented letters carry the _cp user-defined literal, while plain ASCII ones such
    // as "Valor total do PIS" go without it. Keep to this when adding or rewording a label.
    const Campo codMod = r.texto(COD_MOD, 2, "Código do modelo do documento fiscal, conforme a Tabela 4.1.1"_cp);
    const Campo ser = r.texto(SER, 4, "Série do documento fiscal"_cp);
    const Campo sub = r.texto(SUB, 3, "Subsérie do documento fiscal"_cp);
    // The first and last numbers describe an inclusive range: 101 and 150 stand for fifty notes.
    // The two are formatted separately and not compared with each other, so the caller must pass
    // them in ascending order.
    const Campo numDocIni = r.numero(NUM_DOC_INI, 6, "Número do documento fiscal inicial"_cp);
    const Campo numDocFin = r.numero(NUM_DOC_FIN, 6, "Número do documento fiscal final"_cp);
    const Campo dtDoc = r.data(DT_DOC, "Data da emissão dos documentos fiscais"_cp);
    const Campo vlDoc = r.numero(VL_DOC, 255, "Valor total dos documentos");
    const Campo vlPis = r.numero(VL_PIS, 255, "Valor total do PIS");
    const Campo vlCofins = r.numero(VL_COFINS, 255, "Valor total da COFINS");
    const Campo codCta = r.texto(COD_CTA, 255, "Código   da   conta   analítica   contábil debitada/creditada"_cp);
    // The order check sits after the formatting and before grava. A break in the sequence is then
    // reported with the trace of this call, as Registro9900 also arranges; moved below grava, it
    // would come after the line had been handed over.
    r.verificaOrdem();
    // The test reads the formatted Campo and not the raw DT_DOC, so it judges the same value that
    // goes into the line. A rejected date calls erro but does not return, and control still
    // reaches grava.
    if (!sped::IsSPEDDate(dtDoc))
        r.erro(1, "Data Inválida (DDMMAAAA) :: "_cp, dtDoc);
    // List order is column order. With the record code as field 01, codMod becomes field 02 and
    // codCta field 11. The elements share one type, so the compiler cannot notice a swap, and
    // leaving one out would move the later fields one position to the left.
    return r.grava({codMod, ser, sub, numDocIni, numDocFin, dtDoc, vlDoc, vlPis, vlCofins, codCta});
}

// No Registro is built here. DocumentoCancelado receives the record code, the trace label and the
// number, and its result is returned unchanged. The helper takes the code as a parameter, so a
// change made inside it may reach other records as well.
int RegistroC310(const char *NUM_DOC_CANC)
{
    return sped::DocumentoCancelado("C310", " REGISTRO C310", 38, 255, NUM_DOC_CANC);
}

// One call gives the totals for one combination of CST, CFOP and rate. The amounts are formatted
// as they come and nothing is added up here, so the caller groups the sales first: the same CST
// and CFOP at 18 and at 12 percent take two calls.
int RegistroC320(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS, const char *VL_OPR,
                 const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_RED_BC, const char *COD_OBS)
{
    Registro r("C320", " REGISTRO C320", 167);
    if (!r)
        return -1;
    const Campo cstIcms =
        r.numero(CST_ICMS, 3, "Código   da   Situação   Tributária,   conforme   a Tabela indicada no item 4.3.1"_cp);
    const Campo cfop = r.numero(CFOP, 4, "Código Fiscal de Operação e Prestação"_cp);
    const Campo aliqIcms = r.numero(ALIQ_ICMS, 6, "Alíquota do ICMS"_cp);
    const Campo vlOpr =
        r.numero(VL_OPR, 255, "Valor   total   acumulado   das   operações correspondentes   à   combinação   de  CST_ICMS, CFOP e alíquota do ICMS, incluídas as despesas acessórias e acréscimos."_cp);
    const Campo vlBcIcms =
        r.numero(VL_BC_ICMS, 255, "Valor  acumulado da base de cálculo do  ICMS, referente à combinação de CST_ICMS, CFOP, e alíquota do ICMS."_cp);
    const Campo vlIcms =
        r.numero(VL_ICMS, 255, "Valor   acumulado   do   ICMS,   referente   à combinação de CST_ICMS, CFOP e alíquota do ICMS."_cp);
    const Campo vlRedBc =
        r.numero(VL_RED_BC, 255, "Valor   não   tributado   em  função   da   redução   da base de cálculo do ICMS, referente à combinação de CST_ICMS, CFOP, e alíquota do ICMS."_cp);
    // This code points to field 02 of a record 0460. It is not looked up here, so the caller has
    // to make sure that the observation exists under exactly this code.
    const Campo codObs =
        r.texto(COD_OBS, 6, "Código   da   observação   do   lançamento   fiscal (campo 02 do Registro 0460)"_cp);
    r.verificaOrdem();
    return r.grava({cstIcms, cfop, aliqIcms, vlOpr, vlBcIcms, vlIcms, vlRedBc, codObs});
}

// Quantities and amounts must arrive already accumulated per item. If an item was sold three
// times, two units each time, the caller makes one call with a quantity of 6, because this method
// keeps no running total between calls.
int RegistroC321(const char *COD_ITEM, const char *QTD, const char *UNID, const char *VL_ITEM, const char *VL_DESC,
                 const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_PIS, const char *VL_COFINS)
{
    Registro r("C321", " REGISTRO C321", 94);
    if (!r)
        return -1;
    const Campo codItem = r.texto(COD_ITEM, 60, "Código do item (campo 02 do Registro 0200)"_cp);
    const Campo qtd = r.numero(QTD, 255, "Quantidade acumulada do item");
    // Like the item code above, which refers to record 0200, the unit refers to another record,
    // here 0190. Both are passed on without a lookup, so the caller must use the same spelling in
    // both places.
    const Campo unid = r.texto(UNID, 6, "Unidade do item (Campo 02 do registro 0190)");
    const Campo vlItem = r.numero(VL_ITEM, 255, "Valor acumulado do item");
    const Campo vlDesc = r.numero(VL_DESC, 255, "Valor do desconto acumulado");
    const Campo vlBcIcms = r.numero(VL_BC_ICMS, 255, "Valor acumulado da base de cálculo do ICMS"_cp);
    const Campo vlIcms = r.numero(VL_ICMS, 255, "Valor acumulado do ICMS debitado");
    const Campo vlPis = r.numero(VL_PIS, 255, "Valor acumulado do PIS");
    const Campo vlCofins = r.numero(VL_COFINS, 255, "Valor acumulado da COFINS");
    r.verificaOrdem();
    return r.grava({codItem, qtd, unid, vlItem, vlDesc, vlBcIcms, vlIcms, vlPis, vlCofins});
}

// Unlike C300, which covers a range of numbers, this record describes a single note, with one
// number, a buyer and a discount. The buyer and the date are checked by two separate tests, so a
// single call can report both.
int RegistroC350(const char *SER, const char *SUB_SER, const char *NUM_DOC, const char *DT_DOC, const char *CNPJ_CPF,
                 const char *VL_MERC, const char *VL_DOC, const char *VL_DESC, const char *VL_PIS,
                 const char *VL_COFINS, const char *COD_CTA)
{
    Registro r("C350", " REGISTRO C350", 94);
    if (!r)
        return -1;
    const Campo ser = r.texto(SER, 2, "Série do documento fiscal"_cp);
    const Campo subSer = r.texto(SUB_SER, 255, "Subsérie do documento fiscal"_cp);
    const Campo numDoc = r.texto(NUM_DOC, 255, "Número do documento fiscal"_cp);
    const Campo dtDoc = r.data(DT_DOC, "Data da emissão do documento fiscal"_cp);
    // A CNPJ has 14 digits and a CPF has 11, so this one field can hold either. Nothing in the
    // parameters says which kind was given; the test further down finds out by trying both.
    const Campo cnpjCpf = r.numero(CNPJ_CPF, 14, "CNPJ ou CPF do destinatário"_cp);
    const Campo vlMerc = r.numero(VL_MERC, 255, "Valor das mercadorias constantes no documento fiscal");
    const Campo vlDoc = r.numero(VL_DOC, 255, "Valor total do documento fiscal");
    const Campo vlDesc = r.numero(VL_DESC, 255, "Valor total do desconto");
    const Campo vlPis = r.numero(VL_PIS, 255, "Valor total do PIS");
    const Campo vlCofins = r.numero(VL_COFINS, 255, "Valor total da COFINS");
    const Campo codCta = r.texto(COD_CTA, 255, "Código da conta analítica contábil debitada/creditada"_cp);
    r.verificaOrdem();
    // A buyer field without digits skips the validation, so a sale with no identified buyer raises
    // no error. Otherwise vCNPJ is tried first and vCPF only when that fails, and erro is reached
    // only if both refuse. For a valid CPF the chain runs true, true, false, and nothing is
    // reported.
    if (cnpjCpf.temDigito() && !sped::vCNPJ(cnpjCpf) && !sped::vCPF(cnpjCpf))
        r.erro(1, "CNPJ ou CPF Inválido : "_cp, cnpjCpf);
    if (!sped::IsSPEDDate(dtDoc))
        r.erro(2, "Data da emissão do documento fiscal Inválida (DDMMAAAA) : "_cp, dtDoc);
    return r.grava({ser, subSer, numDoc, dtDoc, cnpjCpf, vlMerc, vlDoc, vlDesc, vlPis, vlCofins, codCta});
}

// The item carries no key of its note. It belongs to the C350 before it by position alone, so the
// caller writes a note's items before starting the next note. The item number also comes from the
// caller, as no counter is kept here.
int RegistroC370(const char *NUM_ITEM, const char *COD_ITEM, const char *QTD, const char *UNID, const char *VL_ITEM,
                 const char *VL_DESC)
{
    Registro r("C370", " REGISTRO C370", 94);
    if (!r)
        return -1;
    const Campo numItem = r.numero(NUM_ITEM, 3, "Número seqüencial do item no documento fiscal"_cp);
    const Campo codItem = r.texto(COD_ITEM, 60, "Código do Item (campo 02 do registro 0200)"_cp);
    const Campo qtd = r.numero(QTD, 255, "Quantidade do item");
    const Campo unid = r.texto(UNID, 6, "Unidade do item (campo 02 do registro 0190)");
    const Campo vlItem = r.numero(VL_ITEM, 255, "Valor total do item");
    const Campo vlDesc = r.numero(VL_DESC, 255, "Valor total do desconto no item");
    r.verificaOrdem();
    return r.grava({numItem, codItem, qtd, unid, vlItem, vlDesc});
}

// The eight fields are the same, and in the same order, as in RegistroC320, but here they
// summarise the single note of C350 instead of the daily summary of C300. A change to the layout
// of one is a reason to look at the other.
int RegistroC390(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS, const char *VL_OPR,
                 const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_RED_BC, const char *COD_OBS)
{
    Registro r("C390", " REGISTRO C390", 151);
    if (!r)
        return -1;
    const Campo cstIcms =
        r.numero(CST_ICMS, 3, "Código da Situação Tributária, conforme a Tabela indicada no item 4.3.1"_cp);
    const Campo cfop = r.numero(CFOP, 4, "Código Fiscal de Operação e Prestação"_cp);
    const Campo aliqIcms = r.numero(ALIQ_ICMS, 6, "Alíquota do ICMS"_cp);
    const Campo vlOpr =
        r.numero(VL_OPR, 255, "Valor total acumulado das operações correspondentes à combinação de CST_ICMS, CFOP e alíquota do ICMS, incluídas as despesas acessórias e acréscimos."_cp);
    const Campo vlBcIcms =
        r.numero(VL_BC_ICMS, 255, "Valor acumulado da base de cálculo do ICMS, referente à combinação de CST_ICMS, CFOP, e alíquota do ICMS."_cp);
    const Campo vlIcms =
        r.numero(VL_ICMS, 255, "Valor acumulado do ICMS, referente à combinação de CST_ICMS, CFOP e alíquota do ICMS."_cp);
    const Campo vlRedBc =
        r.numero(VL_RED_BC, 255, "Valor não tributado em função da redução da base de cálculo do ICMS, referente à combinação de CST_ICMS, CFOP, e alíquota do ICMS."_cp);
    const Campo codObs = r.texto(COD_OBS, 6, "Código da observação do lançamento fiscal (campo 02 do Registro 0460)"_cp);
    r.verificaOrdem();
    // The CFOP rule itself lives in Registro and is used by RegistroC490 too. It receives the
    // formatted Campo, and this method does not act on any outcome: the next statement is grava in
    // either case.
    r.confereCfop(1, cfop);
    return r.grava({cstIcms, cfop, aliqIcms, vlOpr, vlBcIcms, vlIcms, vlRedBc, codObs});
}

// This is the only record of the ECF group that identifies the machine. The reductions and
// receipts below it have no parameter for the equipment, so with two machines all records of the
// first must be written before the C400 of the second.
int RegistroC400(const char *COD_MOD, const char *ECF_MOD, const char *ECF_FAB, const char *ECF_CX)
{
    Registro r("C400", " REGISTRO C400", 73);
    if (!r)
        return -1;
    const Campo codMod = r.texto(COD_MOD, 2, "Código   do   modelo   do   documento   fiscal, conforme a Tabela 4.1.1"_cp);
    const Campo ecfMod = r.texto(ECF_MOD, 20, "Modelo do equipamento");
    // The serial number goes through the text formatter because it may contain letters, which the
    // numeric one would lose. The cash register number on the next line is purely numeric.
    const Campo ecfFab = r.texto(ECF_FAB, 20, "Número de série de fabricação do ECF"_cp);
    const Campo ecfCx = r.numero(ECF_CX, 3, "Número do caixa atribuído ao ECF"_cp);
    r.verificaOrdem();
    return r.grava({codMod, ecfMod, ecfFab, ecfCx});
}

// The date given here also holds for the daily records under it: C410, C420, C425 and C490 take no
// date of their own. Two days of movement therefore need two calls, each followed by the records
// of its own day.
int RegistroC405(const char *DT_DOC, const char *CRO, const char *CRZ, const char *NUM_COO_FIN)
{
    Registro r("C405", " REGISTRO C405", 106);
    if (!r)
        return -1;
    const Campo dtDoc = r.data(DT_DOC, "Data do movimento a que se refere a Redução Z"_cp);
    const Campo cro = r.numero(CRO, 3, "Posição do Contador de Reinício de Operação"_cp);
    const Campo crz = r.numero(CRZ, 6, "Posição do Contador de Redução Z"_cp);
    const Campo numCooFin =
        r.numero(NUM_COO_FIN, 6, "Número do Contador de Ordem de Operação do último documento emitido no dia. (Número do COO na Redução Z)"_cp);
    r.verificaOrdem();
    if (!sped::IsSPEDDate(dtDoc))
        r.erro(1, "Data Inválida (DDMMAAAA) :: "_cp, dtDoc);
    return r.grava({dtDoc, cro, crz, numCooFin});
}

// Both amounts are the totals of the day whose C405 came before. They are not derived from the
// receipts written through RegistroC460, so the caller must keep the two in agreement.
int RegistroC410(const char *VL_PIS, const char *VL_COFINS)
{
    Registro r("C410", " REGISTRO C410", 151);
    if (!r)
        return -1;
    const Campo vlPis = r.numero(VL_PIS, 255, "Valor total do PIS");
    const Campo vlCofins = r.numero(VL_COFINS, 255, "Valor total da COFINS");
    r.verificaOrdem();
    return r.grava({vlPis, vlCofins});
}

// Number and description of the totalizer matter when several share the same effective tax load,
// for example two at 18 percent told apart as 1 and 2. They are handed to grava even when unused,
// so the record keeps its four values in fixed positions.
int RegistroC420(const char *COD_TOT_PAR, const char *VLR_ACUM_TOT, const char *NR_TOT, const char *DESCR_NR_TOT)
{
    Registro r("C420", " REGISTRO C420", 130);
    if (!r)
        return -1;
    const Campo codTotPar = r.texto(COD_TOT_PAR, 7, "Código do totalizador, conforme Tabela 4.4.6"_cp);
    const Campo vlrAcumTot =
        r.numero(VLR_ACUM_TOT, 255, "Valor acumulado no totalizador, relativo à respectiva Redução Z."_cp);
    const Campo nrTot =
        r.numero(NR_TOT, 2, "Número do totalizador quando ocorrer mais de uma situação com a mesma carga tributária efetiva."_cp);
    const Campo descrNrTot =
        r.texto(DESCR_NR_TOT, 255, "Descrição da situação tributária relativa ao totalizador parcial, quando houver mais de um com a mesma carga tributária efetiva."_cp);
    r.verificaOrdem();
    return r.grava({codTotPar, vlrAcumTot, nrTot, descrNrTot});
}

// No totalizer code is among the parameters, so the items belong to the C420 written just before.
// All items of one totalizer have to be written before the next C420 begins.
int RegistroC425(const char *COD_ITEM, const char *QTD, const char *UNID, const char *VL_ITEM, const char *VL_BC_ICMS,
                 const char *VL_ICMS)
{
    Registro r("C425", " REGISTRO C425", 43);
    if (!r)
        return -1;
    const Campo codItem = r.texto(COD_ITEM, 60, "Código do item (campo 02 do Registro 0200):"_cp);
    const Campo qtd = r.numero(QTD, 255, "Quantidade acumulada do item:");
    const Campo unid = r.texto(UNID, 6, "Unidade do item:");
    const Campo vlItem = r.numero(VL_ITEM, 255, "Valor acumulado do item:");
    const Campo vlBcIcms = r.numero(VL_BC_ICMS, 255, "Valor acumulado da base de cálculo do ICMS:"_cp);
    const Campo vlIcms = r.numero(VL_ICMS, 255, "Valor acumulado do ICMS:");
    r.verificaOrdem();
    return r.grava({codItem, qtd, unid, vlItem, vlBcIcms, vlIcms});
}

// Each receipt opens a group of its own: the items written by RegistroC470 have no receipt number
// and attach to the C460 before them. Unlike the other records under C405, this one also has a
// date field.
int RegistroC460(const char *COD_MOD, const char *COD_SIT, const char *NUM_DOC, const char *DT_DOC, const char *VL_DOC,
                 const char *VL_PIS, const char *VL_COFINS, const char *CPF_CNPJ, const char *NOM_ADQ)
{
    Registro r("C460", " REGISTRO C460", 130);
    if (!r)
        return -1;
    const Campo codMod = r.texto(COD_MOD, 2, "Código   do   modelo   do   documento   fiscal, conforme a Tabela 4.1.1"_cp);
    const Campo codSit =
        r.numero(COD_SIT, 2, "Código   da   situação   do   documento   fiscal, conforme a Tabela 4.1.2"_cp);
    const Campo numDoc = r.numero(NUM_DOC, 6, "Número do documento fiscal (COO)"_cp);
    // The numeric formatter is used here, not r.data, and IsSPEDDate is not called. The caller
    // must supply the eight digits already in day, month, year order.
    const Campo dtDoc = r.numero(DT_DOC, 8, "Data da emissão do documento fiscal"_cp);
    const Campo vlDoc = r.numero(VL_DOC, 255, "Valor total do documento fiscal");
    const Campo vlPis = r.numero(VL_PIS, 255, "Valor do PIS");
    const Campo vlCofins = r.numero(VL_COFINS, 255, "Valor da COFINS");
    const Campo cpfCnpj = r.numero(CPF_CNPJ, 14, "CPF ou CNPJ do adquirente");
    const Campo nomAdq = r.texto(NOM_ADQ, 60, "Nome do adquirente");
    r.verificaOrdem();
    return r.grava({codMod, codSit, numDoc, dtDoc, vlDoc, vlPis, vlCofins, cpfCnpj, nomAdq});
}

// The quantity sold and the quantity cancelled are two separate fields, and no subtraction takes
// place. Five units with one cancelled are passed as 5 and 1; whether the item value already
// reflects the cancellation is up to the caller.
int RegistroC470(const char *COD_ITEM, const char *QTD, const char *QTD_CANC, const char *UNID, const char *VL_ITEM,
                 const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS, const char *VL_PIS,
                 const char *VL_COFINS)
{
    Registro r("C470", " REGISTRO C470", 130);
    if (!r)
        return -1;
    const Campo codItem = r.texto(COD_ITEM, 60, "Código do item (campo 02 do Registro 0200)"_cp);
    const Campo qtd = r.numero(QTD, 255, "Quantidade do item");
    const Campo qtdCanc = r.numero(QTD_CANC, 255, "Quantidade cancelada,  no caso de cancelamento parcial de item");
    const Campo unid = r.texto(UNID, 6, "Unidade do item (Campo 02 do registro 0190)");
    const Campo vlItem = r.numero(VL_ITEM, 255, "Valor total do item");
    const Campo cstIcms =
        r.numero(CST_ICMS, 3, "Código da Situação Tributária, conforme a Tabela indicada no item 4.3.1."_cp);
    const Campo cfop = r.numero(CFOP, 4, "Código Fiscal de Operação e Prestação"_cp);
    // The rate is a percentage, so 18 means eighteen percent and 0.18 would be read as less than
    // one percent.
    const Campo aliqIcms = r.numero(ALIQ_ICMS, 6, "Alíquota do ICMS - Carga tributária efetiva em percentual"_cp);
    const Campo vlPis = r.numero(VL_PIS, 255, "Valor do PIS");
    const Campo vlCofins = r.numero(VL_COFINS, 255, "Valor da COFINS");
    r.verificaOrdem();
    return r.grava({codItem, qtd, qtdCanc, unid, vlItem, cstIcms, cfop, aliqIcms, vlPis, vlCofins});
}

// This layout is close to C320 and C390 but lacks the base reduction amount. The observation code
// is therefore field 08 here and field 09 in the other two, which matters when code is copied
// between these methods.
int RegistroC490(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS, const char *VL_OPR,
                 const char *VL_BC_ICMS, const char *VL_ICMS, const char *COD_OBS)
{
    Registro r("C490", " REGISTRO C490", 151);
    if (!r)
        return -1;
    const Campo cstIcms =
        r.numero(CST_ICMS, 3, "Código da Situação Tributária, conforme a Tabela indicada no item 4.3.1"_cp);
    const Campo cfop = r.numero(CFOP, 4, "Código Fiscal de Operação e Prestação"_cp);
    const Campo aliqIcms = r.numero(ALIQ_ICMS, 6, "Alíquota do ICMS"_cp);
    const Campo vlOpr =
        r.numero(VL_OPR, 255, "Valor da operação correspondente à combinação de CST_ICMS, CFOP, e alíquota do ICMS, incluídas as despesas acessórias e acréscimos"_cp);
    const Campo vlBcIcms =
        r.numero(VL_BC_ICMS, 255, "Valor acumulado da base de cálculo do ICMS, referente à combinação de CST_ICMS, CFOP, e alíquota do ICMS."_cp);
    const Campo vlIcms =
        r.numero(VL_ICMS, 255, "Valor acumulado do ICMS, referente à combinação de CST_ICMS, CFOP e alíquota do ICMS."_cp);
    const Campo codObs = r.texto(COD_OBS, 6, "Código da observação do lançamento fiscal (campo 02 do Registro 0460)"_cp);
    r.verificaOrdem();
    r.confereCfop(1, cfop);
    return r.grava({cstIcms, cfop, aliqIcms, vlOpr, vlBcIcms, vlIcms, codObs});
}

// The rate comes first because the monthly totals are kept per rate and item: an item sold at two
// rates takes two calls. The taxed base, exempt, non-taxed and substitution amounts are
// independent inputs, and none is computed from another or compared with the item total.
int RegistroC495(const char *ALIQ_ICMS, const char *COD_ITEM, const char *QTD, const char *QTD_CANC, const char *UNID,
                 const char *VL_ITEM, const char *VL_DESC, const char *VL_CANC, const char *VL_ACMO,
                 const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_ISEN, const char *VL_NT,
                 const char *VL_ICMS_ST)
{
    Registro r("C495", " REGISTRO C495", 151);
    if (!r)
        return -1;
    const Campo aliqIcms = r.numero(ALIQ_ICMS, 255, "Alíquota do ICMS"_cp);
    const Campo codItem = r.texto(COD_ITEM, 60, "Código do item (campo 02 do Registro 0200)"_cp);
    const Campo qtd = r.numero(QTD, 255, "Quantidade acumulada do item");
    const Campo qtdCanc =
        r.numero(QTD_CANC, 255, "Quantidade cancelada acumulada, no caso de cancelamento parcial de item");
    const Campo unid = r.texto(UNID, 6, "Unidade do item  (Campo 02 do registro 0190)");
    const Campo vlItem = r.numero(VL_ITEM, 255, "Valor acumulado do item");
    const Campo vlDesc = r.numero(VL_DESC, 255, "Valor acumulado dos descontos");
    const Campo vlCanc = r.numero(VL_CANC, 255, "Valor acumulado dos cancelamentos");
    const Campo vlAcmo = r.numero(VL_ACMO, 255, "Valor acumulado dos acréscimos"_cp);
    const Campo vlBcIcms = r.numero(VL_BC_ICMS, 255, "Valor acumulado da base de cálculo do ICMS"_cp);
    const Campo vlIcms = r.numero(VL_ICMS, 255, "Valor acumulado do ICMS");
    const Campo vlIsen = r.numero(VL_ISEN, 255, "Valor das saídas isentas do ICMS"_cp);
    const Campo vlNt = r.numero(VL_NT, 255, "Valor das saídas sob não-incidência ou não-tributadas pelo ICMS"_cp);
    const Campo vlIcmsSt =
        r.numero(VL_ICMS_ST, 255, "Valor das saídas de mercadorias adquiridas com substituição tributária do ICMS"_cp);
    r.verificaOrdem();
    // Fourteen values take fields 02 to 15, from aliqIcms to vlIcmsSt. Several neighbours are
    // amounts of the same kind, so a swap would still give a well-formed line with wrong meanings.
    return r.grava({aliqIcms, codItem, qtd, qtdCanc, unid, vlItem, vlDesc, vlCanc, vlAcmo, vlBcIcms, vlIcms, vlIsen,
                    vlNt, vlIcmsSt});
}
