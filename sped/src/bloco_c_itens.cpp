// Bloco C, itens da nota fiscal (C170) e seus complementos: tanque de combustível
// (C171), ISSQN (C172), medicamentos (C173), armas (C174), veículos novos (C175),
// ressarcimento de ICMS-ST (C176), selo e classe de enquadramento do IPI (C177,
// C178) e complemento de ICMS-ST (C179); depois o registro analítico da nota (C190),
// as observações do lançamento (C195) e seus ajustes (C197).
#include "sped/src/literal1252.h"
#include "sped/src/registro.h"

using sped::Campo;
using sped::Registro;

// Formats and writes the invoice item, the records that complement it, the analytic totals of the
// invoice and its fiscal notes and adjustments. Each function follows one path: open a Registro,
// return -1 if it tests false, build one Campo per argument, call verificaOrdem, run its checks if
// it has them, and return the result of grava. The complements from RegistroC171 to RegistroC179
// take no item number, so what ties them to an item is being called after its RegistroC170. In the
// same way RegistroC197 follows its RegistroC195. Taxes and totals are taken as given, never
// calculated.
int RegistroC170(const char *NUM_ITEM, const char *COD_ITEM, const char *DESCR_COMPL, const char *QTD, const char *UNID,
                 const char *VL_ITEM, const char *VL_DESC, const char *IND_MOV, const char *CST_ICMS, const char *CFOP,
                 const char *COD_NAT, const char *VL_BC_ICMS, const char *ALIQ_ICMS, const char *VL_ICMS,
                 const char *VL_BC_ICMS_ST, const char *ALIQ_ST, const char *VL_ICMS_ST, const char *IND_APUR,
                 const char *CST_IPI, const char *COD_ENQ, const char *VL_BC_IPI, const char *ALIQ_IPI,
                 const char *VL_IPI, const char *CST_PIS, const char *VL_BC_PIS, const char *ALIQ_PIS_PERC,
                 const char *QUANT_BC_PIS, const char *ALIQ_PIS_REAIS, const char *VL_PIS, const char *CST_COFINS,
                 const char *VL_BC_COFINS, const char *ALIQ_COFINS_PERC, const char *QUANT_BC_COFINS,
                 const char *ALIQ_COFINS_REAIS, const char *VL_COFINS, const char *COD_CTA)
{
    Registro r("C170", " REGISTRO C170", 89);
    if (!r)
        return -1;
    const Campo numItem = r.numero(NUM_ITEM, 3, "Número seqüencial do item no documento fiscal"_cp);
    const Campo codItem = r.texto(COD_ITEM, 60, "Código do item (campo 02 do Registro 0200)"_cp);
    const Campo descrCompl =
        r.texto(DESCR_COMPL, 255, "Descrição complementar do item como adotado no documento fiscal"_cp);
    const Campo qtd = r.numero(QTD, 255, "Quantidade do item");
    const Campo unid = r.texto(UNID, 6, "Unidade do item(Campo 02 do registro 0190)");
    const Campo vlItem = r.numero(VL_ITEM, 255, "Valor total do item");
    const Campo vlDesc = r.numero(VL_DESC, 255, "Valor do desconto comercial");
    const Campo indMov = r.texto(IND_MOV, 1, "Movimentação física do ITEM/PRODUTO:"_cp);
    // The ICMS situation code goes through numero, while the IPI one further down goes through
    // texto, although both are CST codes. Keep the formatter of each field when moving or copying
    // these lines.
    const Campo cstIcms =
        r.numero(CST_ICMS, 3, "Código da Situação Tributária referente ao ICMS, conforme a Tabela indicada no item 4.3.1"_cp);
    const Campo cfop = r.numero(CFOP, 4, "Código Fiscal de Operação e Prestação"_cp);
    const Campo codNat = r.texto(COD_NAT, 10, "Código da natureza da operação (campo 02 do Registro 0400)"_cp);
    const Campo vlBcIcms = r.numero(VL_BC_ICMS, 255, "Valor da base de cálculo do ICMS"_cp);
    const Campo aliqIcms = r.numero(ALIQ_ICMS, 6, "Alíquota do ICMS"_cp);
    const Campo vlIcms = r.numero(VL_ICMS, 255, "Valor do ICMS creditado/debitado");
    // The three ST fields are kept in the order base, rate, value. The rate is that of the
    // destination state, so it can differ from ALIQ_ICMS above.
    const Campo vlBcIcmsSt =
        r.numero(VL_BC_ICMS_ST, 255, "Valor da base de cálculo referente à substituição tributária"_cp);
    const Campo aliqSt =
        r.numero(ALIQ_ST, 255, "Alíquota do ICMS da substituição tributária na unidade da federação de destino"_cp);
    const Campo vlIcmsSt = r.numero(VL_ICMS_ST, 255, "Valor do ICMS referente à substituição tributária"_cp);
    const Campo indApur = r.texto(IND_APUR, 1, "Indicador de período de apuração do IPI:"_cp);
    const Campo cstIpi =
        r.texto(CST_IPI, 2, "Código da Situação Tributária referente ao IPI, conforme a Tabela indicada no item 4.3.2."_cp);
    const Campo codEnq =
        r.texto(COD_ENQ, 3, "Código de enquadramento legal do IPI, conforme tabela indicada no item 4.5.3."_cp);
    const Campo vlBcIpi = r.numero(VL_BC_IPI, 255, "Valor da base de cálculo do IPI"_cp);
    const Campo aliqIpi = r.numero(ALIQ_IPI, 6, "Alíquota do IPI"_cp);
    const Campo vlIpi = r.numero(VL_IPI, 255, "Valor do IPI creditado/debitado");
    const Campo cstPis = r.numero(CST_PIS, 255, "Código da Situação Tributária referente ao PIS."_cp);
    const Campo vlBcPis = r.numero(VL_BC_PIS, 255, "Valor da base de cálculo do PIS"_cp);
    // PIS can be stated in two ways, and the record has fields for both. By percentage, a base of
    // 1000 at 1.65 gives 16.50; by quantity, 500 units at 0.03 reais each give 15.00. The function
    // fills in neither from the other: it passes on both sets and VL_PIS just as the caller gave
    // them.
    const Campo aliqPisPerc = r.numero(ALIQ_PIS_PERC, 255, "Alíquota do PIS (em percentual)"_cp);
    const Campo quantBcPis = r.numero(QUANT_BC_PIS, 255, "Quantidade - Base de cálculo PIS"_cp);
    const Campo aliqPisReais = r.numero(ALIQ_PIS_REAIS, 255, "Alíquota do PIS (em reais)"_cp);
    const Campo vlPis = r.numero(VL_PIS, 255, "Valor do PIS");
    const Campo cstCofins = r.numero(CST_COFINS, 255, "Código da Situação Tributária referente ao COFINS."_cp);
    // COFINS repeats the PIS layout field by field: situation code, base, percentage, quantity,
    // rate in reais, value. The two groups are neighbours and alike, which makes it easy to give
    // one the values of the other.
    const Campo vlBcCofins = r.numero(VL_BC_COFINS, 255, "Valor da base de cálculo da COFINS"_cp);
    const Campo aliqCofinsPerc = r.numero(ALIQ_COFINS_PERC, 6, "Alíquota do COFINS (em percentual)"_cp);
    const Campo quantBcCofins = r.numero(QUANT_BC_COFINS, 255, "Quantidade - Base de cálculo COFINS"_cp);
    const Campo aliqCofinsReais = r.numero(ALIQ_COFINS_REAIS, 255, "Alíquota da COFINS (em reais)"_cp);
    const Campo vlCofins = r.numero(VL_COFINS, 255, "Valor da COFINS");
    const Campo codCta = r.texto(COD_CTA, 255, "Código da conta analítica contábil debitada/creditada"_cp);
    r.verificaOrdem();
    // The only check this function makes itself, and it runs on the formatted CFOP, after
    // verificaOrdem and before the record is handed to grava.
    r.confereCfop(1, cfop);
    // All 36 fields go in here in parameter order. When you add one, put it at the same place in
    // the parameter list, in the block of Campo lines and in this list.
    return r.grava({numItem, codItem, descrCompl, qtd, unid, vlItem, vlDesc, indMov, cstIcms, cfop, codNat, vlBcIcms,
                    aliqIcms, vlIcms, vlBcIcmsSt, aliqSt, vlIcmsSt, indApur, cstIpi, codEnq, vlBcIpi, aliqIpi, vlIpi,
                    cstPis, vlBcPis, aliqPisPerc, quantBcPis, aliqPisReais, vlPis, cstCofins, vlBcCofins,
                    aliqCofinsPerc, quantBcCofins, aliqCofinsReais, vlCofins, codCta});
}

// One call per tank. If the fuel of one item was split between two tanks, say 3000 in one and 2000
// in the other, two calls follow the same RegistroC170. The tank is an identifier and goes as
// text; just the volume is numeric.
int RegistroC171(const char *NUM_TANQUE, const char *QTDE)
{
    Registro r("C171", " REGISTRO C171", 42);
    if (!r)
        return -1;
    const Campo numTanque = r.texto(NUM_TANQUE, 3, "Tanque onde foi armazenado o combustível"_cp);
    const Campo qtde = r.numero(QTDE, 255, "Quantidade ou volume armazenado");
    r.verificaOrdem();
    return r.grava({numTanque, qtde});
}

// Base, rate and tax are formatted separately. For a base of 200 and a rate of 5 the caller must
// itself supply 10 as the tax.
int RegistroC172(const char *VL_BC_ISSQN, const char *ALIQ_ISSQN, const char *VL_ISSQN)
{
    Registro r("C172", " REGISTRO C172", 42);
    if (!r)
        return -1;
    const Campo vlBcIssqn = r.numero(VL_BC_ISSQN, 255, "Valor da base de cálculo do ISSQN"_cp);
    const Campo aliqIssqn = r.numero(ALIQ_ISSQN, 6, "Alíquota do ISSQN"_cp);
    const Campo vlIssqn = r.numero(VL_ISSQN, 255, "Valor do ISSQN");
    r.verificaOrdem();
    return r.grava({vlBcIssqn, aliqIssqn, vlIssqn});
}

// One call per batch: batch number, quantity and both dates belong together, so an item made up of
// two batches needs two calls.
int RegistroC173(const char *LOTE_MED, const char *QTD_ITEM, const char *DT_FAB, const char *DT_VAL,
                 const char *IND_MED, const char *TP_PROD, const char *VL_TAB_MED)
{
    Registro r("C173", " REGISTRO C173", 90);
    if (!r)
        return -1;
    const Campo loteMed = r.texto(LOTE_MED, 255, "Número do lote de fabricação do medicamento"_cp);
    const Campo qtdItem = r.numero(QTD_ITEM, 255, "Quantidade de item por lote");
    const Campo dtFab = r.data(DT_FAB, "Data de fabricação do medicamento"_cp);
    const Campo dtVal = r.data(DT_VAL, "Data de expiração da validade do medicamento"_cp);
    const Campo indMed =
        r.texto(IND_MED, 1, "Indicador de tipo de referência da base de cálculo do ICMS (ST) do produto farmacêutico:"_cp);
    const Campo tpProd = r.texto(TP_PROD, 1, "Tipo de produto:");
    const Campo vlTabMed = r.numero(VL_TAB_MED, 255, "Valor do preço tabelado ou valor do preço máximo"_cp);
    r.verificaOrdem();
    // The numbers given to erro follow the order of the checks, not that of the fields: the
    // reference type is number 1 although it comes after both dates in the record, and the dates
    // are 2 and 3. All three conditions are tested on the formatted values, and no branch returns
    // early.
    if (!sped::vInd_tipo_referencia_base(indMed))
        r.erro(1, "Indicador do tipo de referencia de base inválido : "_cp, indMed);
    if (!sped::IsSPEDDate(dtFab))
        r.erro(2, "Data de fabricação do medicamento Inválida (DDMMAAAA) : "_cp, dtFab);
    if (!sped::IsSPEDDate(dtVal))
        r.erro(3, "Data de expiração da validade do medicamento Inválida (DDMMAAAA) : "_cp, dtVal);
    return r.grava({loteMed, qtdItem, dtFab, dtVal, indMed, tpProd, vlTabMed});
}

// One call per weapon, since there is a single serial number field. That number goes through texto
// because serial numbers may contain letters.
int RegistroC174(const char *IND_ARM, const char *NUM_ARM, const char *DESCR_COMPL)
{
    Registro r("C174", " REGISTRO C174", 253);
    if (!r)
        return -1;
    const Campo indArm = r.texto(IND_ARM, 1, "Indicador do tipo da arma de fogo:");
    const Campo numArm = r.texto(NUM_ARM, 255, "Numeração de série de fabricação da arma"_cp);
    // The long literal describes what the field must contain; the value written comes from
    // DESCR_COMPL. The parameter has the same name in RegistroC170, where it is the general
    // complement of the item description.
    const Campo descrCompl =
        r.texto(DESCR_COMPL, 255, "Descrição da arma, compreendendo: número do cano, calibre, marca, capacidade de cartuchos, tipo de funcionamento, quantidade de canos, comprimento, tipo de alma, quantidade e sentido das raias e demais elementos que permitam sua perfeita identificação"_cp);
    r.verificaOrdem();
    return r.grava({indArm, numArm, descrCompl});
}

// The CNPJ and the UF are both those of the dealer, not of the issuer or the buyer of the invoice.
// One chassis per call, so each vehicle has its own record.
int RegistroC175(const char *IND_VEIC_OPER, const char *CNPJ, const char *UF, const char *CHASSI_VEIC)
{
    Registro r("C175", " REGISTRO C175", 253);
    if (!r)
        return -1;
    const Campo indVeicOper = r.texto(IND_VEIC_OPER, 1, "Indicador do tipo de operação com veículo:"_cp);
    const Campo cnpj = r.numero(CNPJ, 14, "CNPJ da Concessionária"_cp);
    const Campo uf = r.texto(UF, 2, "Sigla da unidade da federação da Concessionária"_cp);
    const Campo chassiVeic = r.texto(CHASSI_VEIC, 17, "Chassi do veículo"_cp);
    r.verificaOrdem();
    // vCNPJ is called only when the formatted field holds a digit. With an empty CNPJ temDigito is
    // false, the && stops there and nothing is reported; a field with digits in it goes on to
    // vCNPJ. Without the first half, leaving the CNPJ out would be put to that check as well.
    if (cnpj.temDigito() && !sped::vCNPJ(cnpj))
        r.erro(1, "CNPJ ou CPF Inválido : "_cp, cnpj);
    // Unlike the CNPJ, the UF has no test for content first, so an empty one is also put to vUF.
    if (!sped::vUF(uf))
        r.erro(2, "Sigla da unidade da federação da Concessionária incorreta : "_cp, uf);
    return r.grava({indVeicOper, cnpj, uf, chassiVeic});
}

// Every argument refers to the last entry of the goods, not to the invoice now being written:
// model, number, series, date and participant are those of the earlier purchase document.
int RegistroC176(const char *COD_MOD_ULT_E, const char *NUM_DOC_ULT_E, const char *SER_ULT_E, const char *DT_ULT_E,
                 const char *COD_PART_ULT_E, const char *QUANT_ULT_E, const char *VL_UNIT_ULT_E,
                 const char *VL_UNIT_BC_ST)
{
    Registro r("C176", " REGISTRO C176", 253);
    if (!r)
        return -1;
    const Campo codModUltE =
        r.texto(COD_MOD_ULT_E, 2, "Código do modelo do documento fiscal relativa a última entrada"_cp);
    const Campo numDocUltE = r.numero(NUM_DOC_ULT_E, 9, "Número do documento fiscal relativa a última entrada"_cp);
    const Campo serUltE = r.texto(SER_ULT_E, 3, "Série do documento fiscal relativa a última entrada"_cp);
    const Campo dtUltE = r.data(DT_ULT_E, "Data relativa a última entrada da mercadoria"_cp);
    const Campo codPartUltE =
        r.texto(COD_PART_ULT_E, 60, "Código do participante (do emitente do documento relativa a última entrada)"_cp);
    const Campo quantUltE = r.numero(QUANT_ULT_E, 255, "Quantidade do item relativa a última entrada"_cp);
    // A value per unit, not a total: if the last entry was 10 units for 250 with expenses
    // included, the caller passes 25. The ST base in the next field is per unit as well.
    const Campo vlUnitUltE =
        r.numero(VL_UNIT_ULT_E, 255, "Valor unitário da mercadoria constante na NF relativa a última entrada inclusive despesas acessórias."_cp);
    const Campo vlUnitBcSt =
        r.numero(VL_UNIT_BC_ST, 255, "Valor unitário da base de cálculo do imposto pago por substituição."_cp);
    r.verificaOrdem();
    // The model is checked against its table on the formatted Campo and has number 1; the date of
    // the last entry has number 2. Both are tested in the same call as long as erro returns.
    if (!sped::vCod_modelo_documento_fiscal_4_1_1(codModUltE))
        r.erro(1, "Código do modelo do documento fiscal 4.1.1 inválido : "_cp, codModUltE);
    if (!sped::IsSPEDDate(dtUltE))
        r.erro(2, "Data relativa a última entrada da mercadoria Inválida (DDMMAAAA) : "_cp, dtUltE);
    return r.grava({codModUltE, numDocUltE, serUltE, dtUltE, codPartUltE, quantUltE, vlUnitUltE, vlUnitBcSt});
}

// The seal code is an identifier and goes as text, the number of seals applied as a number. With
// one code per call, seals of two kinds mean two records.
int RegistroC177(const char *COD_SELO_IPI, const char *QT_SELO_IPI)
{
    Registro r("C177", " REGISTRO C177", 253);
    if (!r)
        return -1;
    const Campo codSeloIpi = r.texto(COD_SELO_IPI, 6, "Código do selo de controle do IPI, conforme Tabela 4.5.2"_cp);
    const Campo qtSeloIpi = r.numero(QT_SELO_IPI, 12, "Quantidade de selo de controle do IPI aplicada");
    r.verificaOrdem();
    return r.grava({codSeloIpi, qtSeloIpi});
}

// Serves IPI charged by the unit instead of by a percentage: 3.00 per standard unit and 40 units
// correspond to 120.00. Only the two factors are fields here; the product is neither calculated
// nor written by this function.
int RegistroC178(const char *CL_ENQ, const char *VL_UNID, const char *QUANT_PAD)
{
    Registro r("C178", " REGISTRO C178", 253);
    if (!r)
        return -1;
    const Campo clEnq = r.texto(CL_ENQ, 5, "Código da classe de enquadramento do IPI, conforme Tabela 4.5.1."_cp);
    const Campo vlUnid = r.numero(VL_UNID, 255, "Valor por unidade padrão de tributação"_cp);
    const Campo quantPad = r.numero(QUANT_PAD, 255, "Quantidade total de produtos na unidade padrão de tributação"_cp);
    r.verificaOrdem();
    return r.grava({clEnq, vlUnid, quantPad});
}

// All five fields are amounts with the same formatter and number, so nothing but the position
// tells them apart. Check the order of a call with care: base at origin or destination, ICMS-ST to
// pass on, ICMS-ST to complement, retention base, retained tax.
int RegistroC179(const char *BC_ST_ORIG_DEST, const char *ICMS_ST_REP, const char *ICMS_ST_COMPL, const char *BC_RET,
                 const char *ICMS_RET)
{
    Registro r("C179", " REGISTRO C179", 86);
    if (!r)
        return -1;
    const Campo bcStOrigDest = r.numero(BC_ST_ORIG_DEST, 255, "Valor da base de cálculo ST na origem/destino e"_cp);
    const Campo icmsStRep = r.numero(ICMS_ST_REP, 255, "Valor do ICMS-ST a repassar/deduzir em operaçõe"_cp);
    const Campo icmsStCompl = r.numero(ICMS_ST_COMPL, 255, "Valor do ICMS-ST a complementar à UF de destino"_cp);
    const Campo bcRet =
        r.numero(BC_RET, 255, "Valor da BC de retenção em remessa promovida por Substituído intermediário"_cp);
    const Campo icmsRet =
        r.numero(ICMS_RET, 255, "Valor da parcela do imposto retido em remessa promovida por substituído intermediário"_cp);
    r.verificaOrdem();
    return r.grava({bcStOrigDest, icmsStRep, icmsStCompl, bcRet, icmsRet});
}

// One call per combination of CST_ICMS, CFOP and rate found among the items of the invoice, with
// sums the caller has already made. The first nine arguments are in the order of RegistroC590, but
// the tenth is the IPI value here and an observation code there.
int RegistroC190(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS, const char *VL_OPR,
                 const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_BC_ICMS_ST, const char *VL_ICMS_ST,
                 const char *VL_RED_BC, const char *VL_IPI)
{
    Registro r("C190", " REGISTRO C190", 130);
    if (!r)
        return -1;
    const Campo cstIcms =
        r.numero(CST_ICMS, 3, "Código da Situação Tributária, conforme a Tabela indicada no item 4.3.1"_cp);
    const Campo cfop = r.numero(CFOP, 4, "Código Fiscal de Operação e Prestação do agrupamento de itens"_cp);
    const Campo aliqIcms = r.numero(ALIQ_ICMS, 6, "Alíquota do ICMS"_cp);
    // The operation value covers more than the goods: with 100 of goods, 10 of freight and 5 of
    // IPI it is 115. The IPI part is then given again by itself in VL_IPI.
    const Campo vlOpr =
        r.numero(VL_OPR, 255, "Valor operação correspondente combinação de CST_ICMS, CFOP, e alíquota do ICMS, + despesas acessórias (frete, seguros etc) e IPI"_cp);
    const Campo vlBcIcms =
        r.numero(VL_BC_ICMS, 255, "Parcela \"Valor da base de cálculo do ICMS\" referente à combinação de CST_ICMS, CFOP e alíquota do ICMS."_cp);
    const Campo vlIcms =
        r.numero(VL_ICMS, 255, "Parcela \"Valor do ICMS\" referente à combinação de CST_ICMS, CFOP e alíquota do ICMS."_cp);
    const Campo vlBcIcmsSt =
        r.numero(VL_BC_ICMS_ST, 255, "Parcela \"Valor da base de cálculo do ICMS\" da substituição tributária referente à combinação de CST_ICMS, CFOP e alíquota do ICMS."_cp);
    const Campo vlIcmsSt =
        r.numero(VL_ICMS_ST, 255, "Parcela valor creditado/debitado do ICMS da substituição tributária, referente à combinação de CST_ICMS, CFOP, e alíquota do ICMS."_cp);
    const Campo vlRedBc =
        r.numero(VL_RED_BC, 255, "Valor não tributado em função da redução da base de cálculo do ICMS, referente à combinação de CST_ICMS, CFOP e alíquota do ICMS."_cp);
    const Campo vlIpi =
        r.numero(VL_IPI, 255, "Parcela correspondente ao \"Valor do IPI\" referente à combinação CST_ICMS, CFOP e alíquota do ICMS."_cp);
    r.verificaOrdem();
    r.confereCfop(1, cfop);
    return r.grava({cstIcms, cfop, aliqIcms, vlOpr, vlBcIcms, vlIcms, vlBcIcmsSt, vlIcmsSt, vlRedBc, vlIpi});
}

// Links the invoice to an observation by its code, which must be one declared in Registro 0460;
// the text only adds to that entry. The adjustments that depend on this observation are written
// next, with RegistroC197.
int RegistroC195(const char *COD_OBS, const char *TXT_COMPL)
{
    Registro r("C195", " REGISTRO C195", 71);
    if (!r)
        return -1;
    const Campo codObs = r.texto(COD_OBS, 6, "Código da observação do lançamento fiscal (campo 02 do Registro 0460)"_cp);
    const Campo txtCompl = r.texto(TXT_COMPL, 255, "Descrição complementar do código de observação."_cp);
    r.verificaOrdem();
    return r.grava({codObs, txtCompl});
}

int RegistroC197(const char *COD_AJ, const char *DESCR_COMPL_AJ, const char *COD_ITEM, const char *VL_BC_ICMS,
                 const char *ALIQ_ICMS, const char *VL_ICMS, const char *VL_OUTROS)
{
    Registro r("C197", " REGISTRO C197", 94);
    if (!r)
        return -1;
    const Campo codAj =
        r.texto(COD_AJ, 10, "Código do ajustes/benefício/incentivo, conforme tabela indicada no item 5.3."_cp);
    // The text matters when the adjustment code is the generic 9999; the function does not look at
    // COD_AJ and passes on whatever description it is given. The curly quotes in the literal are
    // outside ASCII too, so they also need the _cp suffix.
    const Campo descrComplAj =
        r.texto(DESCR_COMPL_AJ, 60, "Descrição complementar do ajuste da apuração, nos casos em que o código da tabela for “9999”"_cp);
    const Campo codItem = r.texto(COD_ITEM, 255, "Código do item (campo 02 do Registro 0200)"_cp);
    // This base and VL_ICMS below serve either for ICMS or for ICMS ST. No field of the record is
    // set here to say which of the two is meant, so the adjustment code is what the reader has to
    // go by.
    const Campo vlBcIcms = r.numero(VL_BC_ICMS, 255, "Base de cálculo do ICMS ou do ICMS ST"_cp);
    const Campo aliqIcms = r.numero(ALIQ_ICMS, 6, "Alíquota do ICMS"_cp);
    const Campo vlIcms = r.numero(VL_ICMS, 255, "Valor do ICMS ou do ICMS ST");
    const Campo vlOutros = r.numero(VL_OUTROS, 255, "Outros valores");
    r.verificaOrdem();
    return r.grava({codAj, descrComplAj, codItem, vlBcIcms, aliqIcms, vlIcms, vlOutros});
}
