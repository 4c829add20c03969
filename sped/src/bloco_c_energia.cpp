// Bloco C, contas de energia elétrica, água canalizada e gás: a nota fiscal (C500)
// com itens (C510) e analítico (C590); a consolidação diária dessas notas (C600) com
// os cancelados (C601), itens (C610) e analítico (C690); a consolidação das notas em
// via única do arquivo mestre (C700) com analítico (C790) e ST por UF (C791); e o
// encerramento do bloco (C990), que conta as linhas do bloco gravadas.
//
// No item consolidado (C610) códigos de item e de conta são alfanuméricos e
// quantidade, descontos e base da ST são valores: cada um passa pelo formatador do
// seu tipo.
#include "sped/src/literal1252.h"
#include "sped/src/registro.h"

using sped::Campo;
using sped::Registro;

// Turns plain C strings into block C records for electricity, water and gas bills, one function
// per record. The usual path opens a Registro, returns -1 if it tests false, turns each argument
// into a Campo with texto, numero or data, calls verificaOrdem, runs the record's own checks if it
// has them, and returns what grava gives back. RegistroC601 and RegistroC990 hand the whole job to
// a sped helper instead. No state is kept here between calls. Child records take no key of their
// parent, so call them right after the record they detail, and RegistroC990 last.
int RegistroC500(const char *IND_OPER, const char *IND_EMIT, const char *COD_PART, const char *COD_MOD,
                 const char *COD_SIT, const char *SER, const char *SUB, const char *COD_CONS, const char *NUM_DOC,
                 const char *DT_DOC, const char *DT_E_S, const char *VL_DOC)
{
    // The record code goes in here and nowhere else: the list given to grava starts with indOper,
    // not with "C500". The last number varies by record (156 here, 218 in RegistroC600), so don't
    // carry it over when you use one function as the pattern for another.
    Registro r("C500", " REGISTRO C500", 156);
    // The test comes before the first argument is formatted, so when Registro is not usable none
    // of the pointers is read. The caller gets -1 in that case, and otherwise the result of grava.
    if (!r)
        return -1;
    // Each value travels with its description. The _cp suffix is a user-defined literal put on
    // texts with characters outside ASCII, such as ó and ç here; a pure ASCII text such as "Valor
    // total do documento fiscal" goes without it. Keep to this when you change a description.
    const Campo indOper = r.texto(IND_OPER, 1, "Indicador do tipo de operação: 0- Entrada; 1- Saída"_cp);
    const Campo indEmit =
        r.texto(IND_EMIT, 1, "Indicador do emitente do documento fiscal: 0- Emissão própria; 1- Terceiros"_cp);
    const Campo codPart =
        r.texto(COD_PART, 60, "Código do participante (campo 02 do Registro 0150): - do adquirente, no caso das saídas; - do fornecedor no caso de entradas"_cp);
    const Campo codMod = r.texto(COD_MOD, 2, "Código do modelo do documento fiscal, conforme a Tabela 4.1.1"_cp);
    const Campo codSit =
        r.numero(COD_SIT, 2, "Código   da   situação   do   documento   fiscal, conforme a Tabela 4.1.2"_cp);
    // Series and subseries sit side by side but use different formatters: the series is text, the
    // subseries a number. Both are const char pointers, so the compiler does not notice if they
    // are swapped.
    const Campo ser = r.texto(SER, 4, "Série do documento fiscal"_cp);
    const Campo sub = r.numero(SUB, 3, "Subsérie do documento fiscal"_cp);
    const Campo codCons =
        r.numero(COD_CONS, 2, "Código de classe de consumo de energia elétrica, conforme a Tabela 4.4.5 ou Código da classe de consumo   de   gás   canalizado   conforme   Tabela 4.4.3."_cp);
    const Campo numDoc = r.numero(NUM_DOC, 9, "Número do documento fiscal"_cp);
    // Dates have a formatter of their own, which takes just the value and the description; there
    // is no number to pass as with texto and numero.
    const Campo dtDoc = r.data(DT_DOC, "Data da emissão do documento fiscal"_cp);
    const Campo dtES = r.data(DT_E_S, "Data da entrada ou da saída"_cp);
    const Campo vlDoc = r.numero(VL_DOC, 255, "Valor total do documento fiscal");
    // Comes after the last Campo and before the checks and grava, the same place in each function
    // here that owns a Registro. Build a new field above this line, so that it exists when the
    // call is made.
    r.verificaOrdem();
    // The check looks at the Campo that data returned, not at the raw DT_DOC, and the message
    // shows that same value. The expected form is day, month, year: 5 March 2020 is 05032020,
    // while 20200305 would read as day 20 of month 20. The first argument of erro tells the checks
    // of one record apart, 1 for the issue date and 2 for the entry or exit date. Neither branch
    // returns, so once erro comes back the code goes on to the next check and to grava.
    if (!sped::IsSPEDDate(dtDoc))
        r.erro(1, "Data Inválida (DDMMAAAA) :: "_cp, dtDoc);
    if (!sped::IsSPEDDate(dtES))
        r.erro(2, "Data Inválida (DDMMAAAA) :: "_cp, dtES);
    // The order inside the braces is the order in which the fields are handed over, and it repeats
    // the parameter list. A Campo that is built above but left out of this list is never passed to
    // grava.
    return r.grava({indOper, indEmit, codPart, codMod, codSit, ser, sub, codCons, numDoc, dtDoc, dtES, vlDoc});
}

// One call per item of the bill written by RegistroC500. The order differs from the consolidated
// item in RegistroC610: here the item code comes before the class and the ICMS base before the
// rate, there it is the other way round. An argument list copied from one to the other would put
// values in the wrong fields.
int RegistroC510(const char *NUM_ITEM, const char *COD_ITEM, const char *COD_CLASS, const char *QTD, const char *UNID,
                 const char *VL_ITEM, const char *VL_DESC, const char *CST_ICMS, const char *CFOP,
                 const char *VL_BC_ICMS, const char *ALIQ_ICMS, const char *VL_ICMS, const char *VL_BC_ICMS_ST,
                 const char *ALIQ_ST, const char *VL_ICMS_ST, const char *IND_REC, const char *COD_PART,
                 const char *VL_PIS, const char *VL_COFINS, const char *COD_CTA)
{
    Registro r("C510", " REGISTRO C510", 156);
    if (!r)
        return -1;
    const Campo numItem = r.numero(NUM_ITEM, 3, "Número seqüencial do item no documento fiscal"_cp);
    // Item, participant and account codes go through texto because they can hold letters, while
    // the class, CST and CFOP codes of this record go through numero. Choose the formatter by what
    // the code may contain, not by the COD_ prefix.
    const Campo codItem = r.texto(COD_ITEM, 60, "Código do item (campo 02 do Registro 0200)"_cp);
    const Campo codClass =
        r.numero(COD_CLASS, 4, "Código   de   classificação   do   item   de   energia elétrica, conforme a Tabela 4.4.1"_cp);
    const Campo qtd = r.numero(QTD, 255, "Quantidade do item");
    const Campo unid = r.texto(UNID, 6, "Unidade do item (Campo 02 do registro 0190)");
    const Campo vlItem = r.numero(VL_ITEM, 255, "Valor do item");
    const Campo vlDesc = r.numero(VL_DESC, 255, "Valor total do desconto");
    const Campo cstIcms =
        r.numero(CST_ICMS, 3, "Código   da   Situação   Tributária,   conforme   a Tabela indicada no item 4.3.1"_cp);
    const Campo cfop = r.numero(CFOP, 4, "Código Fiscal de Operação e Prestação"_cp);
    const Campo vlBcIcms = r.numero(VL_BC_ICMS, 255, "Valor da base de cálculo do ICMS"_cp);
    // Both rates of this record pass 6, while the amounts around them pass 255. RegistroC610,
    // RegistroC690 and RegistroC790 pass 255 for ALIQ_ICMS, so the number goes with the record and
    // not with the kind of value.
    const Campo aliqIcms = r.numero(ALIQ_ICMS, 6, "Alíquota do ICMS"_cp);
    const Campo vlIcms = r.numero(VL_ICMS, 255, "Valor do ICMS creditado/debitado");
    const Campo vlBcIcmsSt =
        r.numero(VL_BC_ICMS_ST, 255, "Valor da base de cálculo referente à substituição tributária"_cp);
    const Campo aliqSt =
        r.numero(ALIQ_ST, 6, "Alíquota do  ICMS da substituição  tributária na unidade da federação de destino"_cp);
    const Campo vlIcmsSt = r.numero(VL_ICMS_ST, 255, "Valor do ICMS referente à substituição tributária"_cp);
    const Campo indRec = r.texto(IND_REC, 1, "Indicador do tipo de receita:0- Receita própria;1- Receita de terceiros"_cp);
    // This participant is the one who receives the revenue, so it goes together with IND_REC just
    // above. It is not the buyer or supplier that RegistroC500 takes under the same parameter
    // name.
    const Campo codPart =
        r.texto(COD_PART, 60, "Código   do   participante   receptor   da   receita, terceiro   da   operação   (campo   02   do   Registro 0150)"_cp);
    const Campo vlPis = r.numero(VL_PIS, 255, "Valor do PIS");
    const Campo vlCofins = r.numero(VL_COFINS, 255, "Valor da COFINS");
    const Campo codCta = r.texto(COD_CTA, 255, "Código   da   conta   analítica   contábil debitada/creditada"_cp);
    r.verificaOrdem();
    return r.grava({numItem, codItem, codClass, qtd, unid, vlItem, vlDesc, cstIcms, cfop, vlBcIcms, aliqIcms, vlIcms,
                    vlBcIcmsSt, aliqSt, vlIcmsSt, indRec, codPart, vlPis, vlCofins, codCta});
}

// One call per combination of CST_ICMS, CFOP and ICMS rate. Nothing is summed here, so the caller
// groups the items first: two items of 100 and 50 with the same CST, CFOP and a rate of 25 make
// one call with VL_OPR 150, while a third item with a rate of 18 needs a call of its own.
int RegistroC590(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS, const char *VL_OPR,
                 const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_BC_ICMS_ST, const char *VL_ICMS_ST,
                 const char *VL_RED_BC, const char *COD_OBS)
{
    Registro r("C590", " REGISTRO C590", 173);
    if (!r)
        return -1;
    const Campo cstIcms =
        r.numero(CST_ICMS, 3, "Código da Situação Tributária, conforme a Tabela indicada no item 4.3.1."_cp);
    const Campo cfop = r.numero(CFOP, 4, "Código   Fiscal   de   Operação   e   Prestação   do agrupamento de itens"_cp);
    const Campo aliqIcms = r.numero(ALIQ_ICMS, 6, "Alíquota do ICMS"_cp);
    const Campo vlOpr =
        r.numero(VL_OPR, 255, "Valor  da operação correspondente à combinação de CST_ICMS, CFOP, e alíquota do ICMS."_cp);
    const Campo vlBcIcms =
        r.numero(VL_BC_ICMS, 255, "Parcela   correspondente   ao   \"Valor   da   base   de cálculo   do   ICMS\"   referente   à   combinação   de CST_ICMS, CFOP e alíquota do ICMS."_cp);
    const Campo vlIcms =
        r.numero(VL_ICMS, 255, "Parcela   correspondente   ao   \"Valor   do   ICMS\" referente à combinação de CST_ICMS,  CFOP e alíquota do ICMS."_cp);
    const Campo vlBcIcmsSt =
        r.numero(VL_BC_ICMS_ST, 255, "Parcela   correspondente   ao   \"Valor   da   base   de cálculo   do   ICMS\"   da   substituição   tributária referente à combinação de CST_ICMS,  CFOP e alíquota do ICMS."_cp);
    const Campo vlIcmsSt =
        r.numero(VL_ICMS_ST, 255, "Parcela   correspondente   ao   valor creditado/debitado   do   ICMS   da   substituição tributária, referente à combinação de CST_ICMS, CFOP, e alíquota do ICMS."_cp);
    // The part of the operation left untaxed by a reduced base. For an operation of 100 whose base
    // is reduced to 60, VL_BC_ICMS is 60 and this field is 40. The function does not work it out;
    // it formats what the caller gives.
    const Campo vlRedBc =
        r.numero(VL_RED_BC, 255, "Valor não tributado em função da redução da base de cálculo do  ICMS,   referente à combinação de CST_ICMS, CFOP e alíquota do ICMS."_cp);
    const Campo codObs = r.texto(COD_OBS, 6, "Código da observação do lançamento fiscal (campo 02 do Registro 0460)"_cp);
    r.verificaOrdem();
    return r.grava({cstIcms, cfop, aliqIcms, vlOpr, vlBcIcms, vlIcms, vlBcIcmsSt, vlIcmsSt, vlRedBc, codObs});
}

// Takes totals that are already accumulated: the 21 arguments hold the grouping codes, one date,
// two counts and the sums, and no addition is done here. With a single DT_DOC per call, bills of
// two different days need two calls.
int RegistroC600(const char *COD_MOD, const char *COD_MUN, const char *SER, const char *SUB, const char *COD_CONS,
                 const char *QTD_CONS, const char *QTD_CANC, const char *DT_DOC, const char *VL_DOC,
                 const char *VL_DESC, const char *CONS, const char *VL_FORN, const char *VL_SERV_NT,
                 const char *VL_TERC, const char *VL_DA, const char *VL_BC_ICMS, const char *VL_ICMS,
                 const char *VL_BC_ICMS_ST, const char *VL_ICMS_ST, const char *VL_PIS, const char *VL_COFINS)
{
    Registro r("C600", " REGISTRO C600", 218);
    if (!r)
        return -1;
    const Campo codMod = r.texto(COD_MOD, 2, "Código   do   modelo   do   documento   fiscal, conforme a Tabela 4.1.1"_cp);
    // The municipality is that of the consumption points and there is room for one per call, so
    // bills for two municipalities cannot share a record.
    const Campo codMun =
        r.numero(COD_MUN, 7, "Código   do município  dos  pontos   de   consumo, conforme a tabela IBGE"_cp);
    const Campo ser = r.texto(SER, 4, "Série do documento fiscal"_cp);
    const Campo sub = r.numero(SUB, 3, "Subsérie do documento fiscal"_cp);
    const Campo codCons =
        r.numero(COD_CONS, 2, "Código de classe de consumo de energia elétrica, conforme a Tabela 4.4.5, ou Código de Consumo de   Fornecimento   D´água   -   Tabela   4.4.2   ou Código da classe de consumo de gás canalizado conforme Tabela 4.4.3."_cp);
    const Campo qtdCons = r.numero(QTD_CONS, 255, "Quantidade   de   documentos   consolidados   neste registro");
    // Just the count of cancelled documents. Their numbers go out one at a time through
    // RegistroC601, and the caller keeps the count and the number of those calls in step.
    const Campo qtdCanc = r.numero(QTD_CANC, 255, "Quantidade de documentos cancelados");
    const Campo dtDoc = r.data(DT_DOC, "Data dos documentos consolidados");
    const Campo vlDoc = r.numero(VL_DOC, 255, "Valor total dos documentos");
    const Campo vlDesc = r.numero(VL_DESC, 255, "Valor acumulado dos descontos");
    // A consumption in kWh placed among amounts of money. It uses the same formatter and number as
    // VL_DESC before it and VL_FORN after it, so only the position tells them apart.
    const Campo cons = r.numero(CONS, 255, "Consumo total acumulado, em kWh (Código 06)"_cp);
    const Campo vlForn = r.numero(VL_FORN, 255, "Valor acumulado do fornecimento");
    const Campo vlServNt = r.numero(VL_SERV_NT, 255, "Valor   acumulado   dos   serviços   não-tributados pelo ICMS"_cp);
    const Campo vlTerc = r.numero(VL_TERC, 255, "Valores cobrados em nome de terceiros");
    const Campo vlDa = r.numero(VL_DA, 255, "Valor acumulado das despesas acessórias"_cp);
    const Campo vlBcIcms = r.numero(VL_BC_ICMS, 255, "Valor acumulado da base de cálculo do ICMS"_cp);
    const Campo vlIcms = r.numero(VL_ICMS, 255, "Valor acumulado do ICMS");
    const Campo vlBcIcmsSt =
        r.numero(VL_BC_ICMS_ST, 255, "Valor   acumulado da base de  cálculo do  ICMS substituição tributária"_cp);
    const Campo vlIcmsSt =
        r.numero(VL_ICMS_ST, 255, "Valor   acumulado   do   ICMS   retido   por substituição tributária"_cp);
    const Campo vlPis = r.numero(VL_PIS, 255, "Valor acumulado do PIS");
    const Campo vlCofins = r.numero(VL_COFINS, 255, "Valor acumulado COFINS");
    r.verificaOrdem();
    if (!sped::IsSPEDDate(dtDoc))
        r.erro(1, "Data dos documentos consolidados Inválida (DDMMAAAA) : "_cp, dtDoc);
    return r.grava({codMod, codMun, ser, sub, codCons, qtdCons, qtdCanc, dtDoc, vlDoc, vlDesc, cons, vlForn, vlServNt,
                    vlTerc, vlDa, vlBcIcms, vlIcms, vlBcIcmsSt, vlIcmsSt, vlPis, vlCofins});
}

// Opens no Registro itself: code, label and the single value go to DocumentoCancelado, whose
// result is returned as it is. The 9 is the same number that RegistroC500 passes for its NUM_DOC.
// Call it once for each cancelled document of the preceding RegistroC600.
int RegistroC601(const char *NUM_DOC_CANC)
{
    return sped::DocumentoCancelado("C601", " REGISTRO C601", 46, 9, NUM_DOC_CANC);
}

// The class comes first here and the item code second, and ALIQ_ICMS stands before VL_BC_ICMS,
// unlike in RegistroC510. The values are totals for the item over the consolidated bills, summed
// by the caller.
int RegistroC610(const char *COD_CLASS, const char *COD_ITEM, const char *QTD, const char *UNID, const char *VL_ITEM,
                 const char *VL_DESC, const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS,
                 const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_BC_ICMS_ST, const char *VL_ICMS_ST,
                 const char *VL_PIS, const char *VL_COFINS, const char *COD_CTA)
{
    Registro r("C610", " REGISTRO C610", 80);
    if (!r)
        return -1;
    const Campo codClass =
        r.numero(COD_CLASS, 4, "Código de classificação do item de energia elétrica, conforme Tabela 4.4.1"_cp);
    const Campo codItem = r.texto(COD_ITEM, 255, "Código do item (campo 02 do Registro 0200)"_cp);
    const Campo qtd = r.numero(QTD, 255, "Quantidade acumulada do item");
    const Campo unid = r.texto(UNID, 255, "Unidade do item  (Campo 02 do registro 0190)");
    const Campo vlItem = r.numero(VL_ITEM, 255, "Valor acumulado do item");
    const Campo vlDesc = r.numero(VL_DESC, 255, "Valor acumulado dos descontos");
    const Campo cstIcms =
        r.numero(CST_ICMS, 3, "Código da Situação Tributária, conforme a Tabela indicada no item 4.3.1"_cp);
    const Campo cfop =
        r.numero(CFOP, 4, "Código Fiscal de Operação e Prestação conforme tabela indicada no item 4.2.2"_cp);
    const Campo aliqIcms = r.numero(ALIQ_ICMS, 255, "Alíquota do ICMS"_cp);
    const Campo vlBcIcms = r.numero(VL_BC_ICMS, 255, "Valor acumulado da base de cálculo do ICMS"_cp);
    const Campo vlIcms = r.numero(VL_ICMS, 255, "Valor acumulado do ICMS debitado");
    const Campo vlBcIcmsSt = r.numero(VL_BC_ICMS_ST, 255, "Valor da base de cálculo do ICMS substituição tributária"_cp);
    const Campo vlIcmsSt = r.numero(VL_ICMS_ST, 255, "Valor do ICMS retido por substituição tributária"_cp);
    const Campo vlPis = r.numero(VL_PIS, 255, "Valor do PIS");
    const Campo vlCofins = r.numero(VL_COFINS, 255, "Valor da COFINS");
    const Campo codCta = r.texto(COD_CTA, 255, "Código da conta analítica contábil debitada/creditada"_cp);
    r.verificaOrdem();
    // confereCfop takes the check number as its first argument, just as erro does. It uses up
    // number 1 here, which is why the next check of this record is number 2.
    r.confereCfop(1, cfop);
    if (!sped::vCod_classific_item_4_4_2(codClass))
        r.erro(2, "Código de classificação do item, conforme Tabela 4.4.2 "_cp, codClass);
    return r.grava({codClass, codItem, qtd, unid, vlItem, vlDesc, cstIcms, cfop, aliqIcms, vlBcIcms, vlIcms, vlBcIcmsSt,
                    vlIcmsSt, vlPis, vlCofins, codCta});
}

// VL_RED_BC is the seventh argument here, ahead of the two ST values, while in RegistroC590 and
// RegistroC790 it is the ninth, after them. All three functions take ten const char pointers, so a
// call copied between them compiles and shifts three values.
int RegistroC690(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS, const char *VL_OPR,
                 const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_RED_BC, const char *VL_BC_ICMS_ST,
                 const char *VL_ICMS_ST, const char *COD_OBS)
{
    Registro r("C690", " REGISTRO C690", 151);
    if (!r)
        return -1;
    const Campo cstIcms =
        r.numero(CST_ICMS, 3, "Código da Situação Tributária, conforme a tabela indicada no item 4.3.1"_cp);
    const Campo cfop =
        r.numero(CFOP, 4, "Código Fiscal de Operação e Prestação, conforme a tabela indicada no item 4.2.2"_cp);
    const Campo aliqIcms = r.numero(ALIQ_ICMS, 255, "Alíquota do ICMS"_cp);
    const Campo vlOpr =
        r.numero(VL_OPR, 255, "Valor da operação correspondente à combinação de CST_ICMS, CFOP, e alíquota do ICMS."_cp);
    const Campo vlBcIcms =
        r.numero(VL_BC_ICMS, 255, "Parcela correspondente ao \"Valor da base de cálculo do ICMS\" referente à combinação CST_ICMS, CFOP  e alíquota do ICMS"_cp);
    const Campo vlIcms =
        r.numero(VL_ICMS, 255, "Parcela correspondente ao \"Valor do ICMS\" referente à combinação CST_ICMS, CFOP e alíquota do ICMS"_cp);
    const Campo vlRedBc =
        r.numero(VL_RED_BC, 255, "Valor não tributado em função da redução da base de cálculo do ICMS, referente à combinação de CST_ICMS, CFOP e alíquota do ICMS."_cp);
    const Campo vlBcIcmsSt = r.numero(VL_BC_ICMS_ST, 255, "Valor da base de cálculo do ICMS substituição tributária"_cp);
    const Campo vlIcmsSt = r.numero(VL_ICMS_ST, 255, "Valor do ICMS retido por substituição tributária"_cp);
    const Campo codObs = r.texto(COD_OBS, 255, "Código da observação do lançamento fiscal (campo 02 do Registro 0460)"_cp);
    r.verificaOrdem();
    r.confereCfop(1, cfop);
    return r.grava({cstIcms, cfop, aliqIcms, vlOpr, vlBcIcms, vlIcms, vlRedBc, vlBcIcmsSt, vlIcmsSt, codObs});
}

// Describes a master file by its range of order numbers and issue dates, its name and its digital
// key, and carries no amounts. Those follow in RegistroC790 and RegistroC791.
int RegistroC700(const char *COD_MOD, const char *SER, const char *NRO_ORD_INI, const char *NRO_ORD_FIN,
                 const char *DT_DOC_INI, const char *DT_DOC_FIN, const char *NOM_MEST, const char *CHV_COD_DIG)
{
    Registro r("C700", " REGISTRO C700", 218);
    if (!r)
        return -1;
    const Campo codMod = r.texto(COD_MOD, 2, "Código do modelo do documento fiscal, conforme a Tabela 4.1.1"_cp);
    const Campo ser = r.texto(SER, 4, "Série do documento fiscal"_cp);
    // Each end of the range is formatted on its own, for the numbers as for the dates below. The
    // caller supplies them in the right order, first and then last.
    const Campo nroOrdIni = r.numero(NRO_ORD_INI, 9, "Número de ordem inicial"_cp);
    const Campo nroOrdFin = r.numero(NRO_ORD_FIN, 9, "Número de ordem final"_cp);
    const Campo dtDocIni = r.data(DT_DOC_INI, "Data de emissão inicial dos documentos"_cp);
    const Campo dtDocFin = r.data(DT_DOC_FIN, "Data de emissão final dos documentos"_cp);
    const Campo nomMest = r.texto(NOM_MEST, 15, "Nome do arquivo Mestre de Documento Fiscal");
    const Campo chvCodDig =
        r.texto(CHV_COD_DIG, 32, "Chave de codificação digital  do arquivo Mestre de Documento Fiscal"_cp);
    r.verificaOrdem();
    // The two dates have separate numbers and messages, so a report tells which end of the period
    // is wrong. If both are wrong, the second check still runs once the first erro has returned.
    if (!sped::IsSPEDDate(dtDocIni))
        r.erro(1, "Data Inicial Inválida (DDMMAAAA) :: "_cp, dtDocIni);
    if (!sped::IsSPEDDate(dtDocFin))
        r.erro(2, "Data Final Inválida (DDMMAAAA) :: "_cp, dtDocFin);
    return r.grava({codMod, ser, nroOrdIni, nroOrdFin, dtDocIni, dtDocFin, nomMest, chvCodDig});
}

// Same argument order as RegistroC590, with one call per combination of CST_ICMS, CFOP and rate,
// but the CFOP is also put through confereCfop before writing.
int RegistroC790(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS, const char *VL_OPR,
                 const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_BC_ICMS_ST, const char *VL_ICMS_ST,
                 const char *VL_RED_BC, const char *COD_OBS)
{
    Registro r("C790", " REGISTRO C790", 151);
    if (!r)
        return -1;
    const Campo cstIcms =
        r.numero(CST_ICMS, 3, "Código da Situação Tributária, conforme a tabela indicada no item 4.3.1"_cp);
    const Campo cfop =
        r.numero(CFOP, 4, "Código Fiscal de Operação e Prestação, conforme a tabela indicada no item 4.2.2"_cp);
    const Campo aliqIcms = r.numero(ALIQ_ICMS, 255, "Alíquota do ICMS"_cp);
    const Campo vlOpr =
        r.numero(VL_OPR, 255, "Valor da operação correspondente à combinação de CST_ICMS, CFOP, e alíquota do ICMS."_cp);
    const Campo vlBcIcms =
        r.numero(VL_BC_ICMS, 255, "Parcela correspondente ao \"Valor da base de cálculo do ICMS\" referente à combinação CST_ICMS, CFOP, e alíquota do ICMS"_cp);
    const Campo vlIcms =
        r.numero(VL_ICMS, 255, "Parcela correspondente ao \"Valor do ICMS\" referente à combinação CST_ICMS,  CFOP e alíquota do ICMS"_cp);
    const Campo vlBcIcmsSt = r.numero(VL_BC_ICMS_ST, 255, "Valor da base de cálculo do ICMS substituição tributária"_cp);
    const Campo vlIcmsSt = r.numero(VL_ICMS_ST, 255, "Valor do ICMS retido por substituição tributária"_cp);
    const Campo vlRedBc =
        r.numero(VL_RED_BC, 255, "Valor não tributado em função da redução da base de cálculo do ICMS, referente à combinação de CST_ICMS, CFOP e alíquota do ICMS."_cp);
    const Campo codObs = r.texto(COD_OBS, 255, "Código da observação do lançamento fiscal (campo 02 do Registro 0460)"_cp);
    r.verificaOrdem();
    r.confereCfop(1, cfop);
    return r.grava({cstIcms, cfop, aliqIcms, vlOpr, vlBcIcms, vlIcms, vlBcIcmsSt, vlIcmsSt, vlRedBc, codObs});
}

// One call per state: the base and the retained ST are the totals for that UF alone, added up by
// the caller beforehand.
int RegistroC791(const char *UF, const char *VL_BC_ICMS_ST, const char *VL_ICMS_ST)
{
    Registro r("C791", " REGISTRO C791", 151);
    if (!r)
        return -1;
    const Campo uf = r.texto(UF, 2, "Sigla da unidade da federação a que se refere a retenção ST"_cp);
    const Campo vlBcIcmsSt = r.numero(VL_BC_ICMS_ST, 255, "Valor da base de cálculo do ICMS substituição tributária"_cp);
    const Campo vlIcmsSt = r.numero(VL_ICMS_ST, 255, "Valor do ICMS retido por substituição tributária"_cp);
    r.verificaOrdem();
    // No test for an empty value comes first, so a blank UF is put to vUF like any other content.
    if (!sped::vUF(uf))
        r.erro(1, "Unidade da Federação Inválida : "_cp, uf);
    return r.grava({uf, vlBcIcmsSt, vlIcmsSt});
}

// Takes no arguments: the line count is not the caller's to give, it comes from behind FechaBloco.
// Call it after the last block C record, including those of the other block C functions, or later
// lines would be missing from the total.
int RegistroC990(void)
{
    return sped::FechaBloco("C990", "REGISTRO C990", 0);
}
