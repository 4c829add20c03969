// Bloco D, serviços de comunicação e telecomunicação: a nota fiscal de serviço
// (D500, com itens D510, terminais faturados D530 e analítico D590), a consolidação
// por modelo, município, série e classe de consumo (D600, D610, D690), a
// consolidação por volume do arquivo mestre (D695, D696, D697) e o encerramento
// do bloco (D990).
#include "sped/src/literal1252.h"
#include "sped/src/registro.h"

using sped::Campo;
using sped::Registro;

namespace {

// Os analíticos D590, D690 e D696: os mesmos campos, com os mesmos tamanhos, e o
// CFOP conferido. Cada registro tem a largura dos seus rótulos e os quatro rótulos
// em que difere dos outros.
struct RotulosDoAnalitico {
    // Filled by position in the braced lists of D590, D690 and D696: base of ICMS, base of ST,
    // ICMS ST, observation. The four have the same type, so two labels swapped in a list still
    // compile and would just appear beside the wrong field. The views own no text, so they must
    // point to text that outlives the call; string literals do.
    std::string_view baseIcms, baseSt, icmsSt, observacao;
};

// Converts the ten values in layout order, has the order and the CFOP checked, and returns what
// grava returns, or -1 if the record did not open. RegistroD590, RegistroD690 and RegistroD696
// just forward to it, so a change here reaches the three records. The values are all const char *
// side by side, and the compiler will not notice two of them exchanged.
int gravaAnalitico(std::string_view codigo, std::string_view cabecalho, int larguraRotulo,
                   const RotulosDoAnalitico &rotulos, const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS,
                   const char *VL_OPR, const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_BC_ICMS_ST,
                   const char *VL_ICMS_ST, const char *VL_RED_BC, const char *COD_OBS)
{
    // The width belongs to the label column and not to the data. In D590 the longest labels have
    // 148 characters and the width is 150; in D690 a second blank before CFOP makes the longest
    // 149 and the width is 151. A longer label calls for a new look at this number.
    Registro r(codigo, cabecalho, larguraRotulo);
    if (!r)
        return -1;
    // Each conversion is a statement of its own, so the calls on r run from top to bottom in the
    // order of the layout. Moving a line changes the order in which r sees the fields, even when
    // the list given to grava stays the same.
    const Campo cst = r.numero(CST_ICMS, 3, "Código da Situação Tributária, conforme a tabela indicada no item 4.3.1"_cp);
    // Kept in a variable because it is used twice: by confereCfop below and by grava.
    const Campo cfop =
        r.numero(CFOP, 4, "Código Fiscal de Operação e Prestação, conforme a tabela indicada no item 4.2.2"_cp);
    const Campo aliquota = r.numero(ALIQ_ICMS, 255, "Alíquota do ICMS"_cp);
    const Campo operacao = r.numero(VL_OPR, 255,
                                    "Valor da operação correspondente à combinação de CST_ICMS, CFOP, e alíquota do "_cp
                                    "ICMS, incluídas as despesas acessórias e acréscimos"_cp);
    // One of the four labels that come from the caller: D690 and D696 write two blanks before CFOP
    // here, D590 writes one.
    const Campo baseIcms = r.numero(VL_BC_ICMS, 255, rotulos.baseIcms);
    // The two blanks before CFOP are part of this label in the three records, D590 included.
    const Campo icms = r.numero(VL_ICMS, 255,
                                "Parcela correspondente ao \"Valor do ICMS\" referente à combinação CST_ICMS,  CFOP, "_cp
                                "e alíquota do ICMS"_cp);
    const Campo baseSt = r.numero(VL_BC_ICMS_ST, 255, rotulos.baseSt);
    const Campo icmsSt = r.numero(VL_ICMS_ST, 255, rotulos.icmsSt);
    const Campo reducao = r.numero(VL_RED_BC, 255,
                                   "Valor não tributado em função da redução da base de cálculo do ICMS, referente "_cp
                                   "à combinação de CST_ICMS, CFOP e alíquota do ICMS."_cp);
    const Campo observacao = r.texto(COD_OBS, 255, rotulos.observacao);
    // Comes after the last conversion, when r has received the ten fields, and before the check of
    // the content. A new field must be converted above this line.
    r.verificaOrdem();
    // The 1 is the number of this check within the record, the same numbering that the other
    // records pass to erro as its first argument.
    r.confereCfop(1, cfop);
    // The list repeats the order of the conversions. The Campo objects share one type, so an
    // exchange such as base and ICMS would compile and write the values in each other's place.
    return r.grava({cst, cfop, aliquota, operacao, baseIcms, icms, baseSt, icmsSt, reducao, observacao});
}

// Rótulos comuns ao D690 e ao D696.
constexpr std::string_view RotuloBaseIcmsConsolidado =
    "Parcela correspondente ao \"Valor da base de cálculo do ICMS\" referente à combinação CST_ICMS,  CFOP, e "_cp
    "alíquota do ICMS"_cp;
// D590 does not use this text: its label leaves out "do lançamento fiscal" and has its own double
// blanks. Changing it here alters D690 and D696 together.
constexpr std::string_view RotuloObservacaoConsolidado =
    "Código da observação do lançamento fiscal (campo 02 do Registro 0460)"_cp;

} // namespace

// Shows the course that the records written directly in these functions follow: open the Registro,
// convert the parameters in order, call verificaOrdem, test selected values, and hand the list to
// grava. The result is -1 when the record did not open and otherwise the value from grava. The 22
// parameters are plain text pointers, so the caller must keep their order with care.
int RegistroD500(const char *IND_OPER, const char *IND_EMIT, const char *COD_PART, const char *COD_MOD,
                 const char *COD_SIT, const char *SER, const char *SUB, const char *NUM_DOC, const char *DT_DOC,
                 const char *DT_A_P, const char *VL_DOC, const char *VL_DESC, const char *VL_SERV,
                 const char *VL_SERV_NT, const char *VL_TERC, const char *VL_DA, const char *VL_BC_ICMS,
                 const char *VL_ICMS, const char *COD_INF, const char *VL_PIS, const char *VL_COFINS,
                 const char *COD_CTA)
{
    Registro r("D500", " REGISTRO D500", 66);
    // Leaves before any field is converted or written; a caller tells this case by the -1.
    if (!r)
        return -1;
    const Campo operacao = r.texto(IND_OPER, 1, "Indicador do tipo de operação:"_cp);
    // Without _cp because the label has no accented letter: ASCII has the same bytes in UTF-8 and
    // in Windows-1252. A label that gains an accent needs the suffix as well.
    const Campo emitente = r.texto(IND_EMIT, 1, "Indicador do emitente do documento fiscal:");
    const Campo participante = r.texto(COD_PART, 255, "Código do participante (campo 02 do Registro 0150):"_cp);
    const Campo modelo = r.texto(COD_MOD, 2, "Código do modelo do documento fiscal, conforme a Tabela 4.1.1"_cp);
    // O rótulo começa mesmo por "Çódigo".
    const Campo situacao = r.numero(COD_SIT, 2, "Çódigo da situação do documento fiscal, conforme a Tabela 4.1.2"_cp);
    // The series goes through texto and the subseries, just below, through numero; D600 makes the
    // same distinction.
    const Campo serie = r.texto(SER, 255, "Série do documento fiscal"_cp);
    const Campo subserie = r.numero(SUB, 255, "Subsérie do documento fiscal"_cp);
    const Campo numero = r.numero(NUM_DOC, 9, "Número do documento fiscal"_cp);
    // Dates have their own conversion, without a size argument. The resulting Campo is what
    // IsSPEDDate examines further down, not the pointer received.
    const Campo emissao = r.data(DT_DOC, "Data da emissão do documento fiscal"_cp);
    const Campo entradaSaida = r.data(DT_A_P, "Data da entrada (aquisição) ou da saída (prestação do serviço)"_cp);
    const Campo valorDocumento = r.numero(VL_DOC, 255, "Valor total do documento fiscal");
    const Campo desconto = r.numero(VL_DESC, 255, "Valor total do desconto");
    const Campo servico = r.numero(VL_SERV, 255, "Valor da prestação de serviços"_cp);
    const Campo naoTributados = r.numero(VL_SERV_NT, 255, "Valor total dos serviços não-tributados pelo ICMS"_cp);
    const Campo terceiros = r.numero(VL_TERC, 255, "Valores cobrados em nome de terceiros");
    const Campo despesas = r.numero(VL_DA, 255, "Valor de outras despesas indicadas no documento fiscal");
    const Campo baseIcms = r.numero(VL_BC_ICMS, 255, "Valor da base de cálculo do ICMS"_cp);
    const Campo icms = r.numero(VL_ICMS, 255, "Valor do ICMS");
    const Campo informacao = r.texto(COD_INF, 255, "Código da informação complementar (campo 02 do Registro 0450)"_cp);
    const Campo pis = r.numero(VL_PIS, 255, "Valor do PIS");
    const Campo cofins = r.numero(VL_COFINS, 255, "Valor da COFINS");
    const Campo conta = r.texto(COD_CTA, 255, "Código da conta analítica contábil debitada/creditada"_cp);
    r.verificaOrdem();
    // The tests run on the converted fields and are independent of each other: the result of erro
    // is not consulted, so there is no early return here and one record can report several of the
    // problems 1 to 4. A failed test does not by itself skip the call to grava.
    if (!sped::vInd_tipo_operacao(operacao))
        r.erro(1, "Indicador do tipo de operação : "_cp, operacao);
    if (!sped::vInd_emitente_documento_fiscal(emitente))
        r.erro(2, "Indicador do emitente do documento fiscal : ", emitente);
    // The expected form is DDMMAAAA, day first and without separators: 5 March 2010 is 05032010.
    if (!sped::IsSPEDDate(emissao))
        r.erro(3, "Data da emissão do documento fiscal Inválida (DDMMAAAA) : "_cp, emissao);
    if (!sped::IsSPEDDate(entradaSaida))
        r.erro(4, "Data da entrada ou da saída Inválida (DDMMAAAA) : "_cp, entradaSaida);
    return r.grava({operacao, emitente, participante, modelo, situacao, serie, subserie, numero, emissao,
                    entradaSaida, valorDocumento, desconto, servico, naoTributados, terceiros, despesas, baseIcms,
                    icms, informacao, pis, cofins, conta});
}

// Item line with 19 fields. The item code comes before the classification and the ICMS base before
// the rate; D610 has both pairs the other way round, so a list of arguments cannot be copied from
// one to the other.
int RegistroD510(const char *NUM_ITEM, const char *COD_ITEM, const char *COD_CLASS, const char *QTD,
                 const char *UNID, const char *VL_ITEM, const char *VL_DESC, const char *CST_ICMS, const char *CFOP,
                 const char *VL_BC_ICMS, const char *ALIQ_ICMS, const char *VL_ICMS, const char *VL_BC_ICMS_ST,
                 const char *VL_ICMS_ST, const char *IND_REC, const char *COD_PART, const char *VL_PIS,
                 const char *VL_COFINS, const char *COD_CTA)
{
    // The longest labels, those of the classification and of the participant, have 104 characters
    // each, which fit in the width of 106.
    Registro r("D510", " REGISTRO D510", 106);
    if (!r)
        return -1;
    const Campo item = r.numero(NUM_ITEM, 255, "Número seqüencial do item no documento fiscal"_cp);
    const Campo codigo = r.texto(COD_ITEM, 255, "Código do item (campo 02 do Registro 0200)"_cp);
    // Classificação e indicador de receita não são conferidos no D510.
    const Campo classificacao = r.numero(COD_CLASS, 4,
                                         "Código de classificação do item do serviço de comunicação ou de "_cp
                                         "telecomunicação, conforme a Tabela 4.4.1"_cp);
    const Campo quantidade = r.numero(QTD, 255, "Quantidade do item");
    // The two blanks after "item" belong to this label; the one in D610 has a single blank.
    const Campo unidade = r.texto(UNID, 255, "Unidade do item  (Campo 02 do registro 0190)");
    const Campo valorItem = r.numero(VL_ITEM, 255, "Valor do item");
    const Campo desconto = r.numero(VL_DESC, 255, "Valor total do desconto");
    const Campo cst = r.numero(CST_ICMS, 3, "Código da Situação Tributária, conforme a Tabela indicada no item 4.3.1"_cp);
    const Campo cfop = r.numero(CFOP, 4, "Código Fiscal de Operação e Prestação"_cp);
    const Campo baseIcms = r.numero(VL_BC_ICMS, 255, "Valor da base de cálculo do ICMS"_cp);
    // Size 255 here, while D610 passes 6 for the same rate.
    const Campo aliquota = r.numero(ALIQ_ICMS, 255, "Alíquota do ICMS"_cp);
    const Campo icms = r.numero(VL_ICMS, 255, "Valor do ICMS creditado/debitado");
    const Campo baseSt = r.numero(VL_BC_ICMS_ST, 255, "Valor da base de cálculo do ICMS substituição tributária"_cp);
    const Campo icmsSt = r.numero(VL_ICMS_ST, 255, "Valor do ICMS retido por substituição tributária"_cp);
    const Campo receita = r.texto(IND_REC, 1, "Indicador do tipo de receita:");
    const Campo participante = r.texto(COD_PART, 255,
                                       "Código do participante (campo 02 do Registro 0150) receptor da receita, "_cp
                                       "terceiro da operação, se houver."_cp);
    const Campo pis = r.numero(VL_PIS, 255, "Valor do PIS");
    const Campo cofins = r.numero(VL_COFINS, 255, "Valor da COFINS");
    const Campo conta = r.texto(COD_CTA, 255, "Código da conta analítica contábil debitada/creditada"_cp);
    r.verificaOrdem();
    // The CFOP is the one value whose content is tested in this function, so it takes number 1.
    r.confereCfop(1, cfop);
    return r.grava({item, codigo, classificacao, quantidade, unidade, valorItem, desconto, cst, cfop, baseIcms,
                    aliquota, icms, baseSt, icmsSt, receita, participante, pis, cofins, conta});
}

// Describes a billed terminal: kind of service, start, end, fiscal period, area and terminal. The
// width of 106 is the same as in D510, although the labels here are much shorter.
int RegistroD530(const char *IND_SERV, const char *DT_INI_SERV, const char *DT_FIN_SERV, const char *PER_FISCAL,
                 const char *COD_AREA, const char *TERMINAL)
{
    Registro r("D530", " REGISTRO D530", 106);
    if (!r)
        return -1;
    const Campo servico = r.texto(IND_SERV, 1, "Indicador do tipo de serviço prestado:"_cp);
    const Campo inicio = r.data(DT_INI_SERV, "Data em que se iniciou a prestação do serviço"_cp);
    const Campo fim = r.data(DT_FIN_SERV, "Data em que se encerrou a prestação do serviço"_cp);
    // O período (MMAAAA) não é conferido.
    const Campo periodo = r.numero(PER_FISCAL, 6, "Período fiscal da prestação do serviço (MMAAAA)"_cp);
    // The area goes through texto and the terminal, on the next line, through numero, so the two
    // cannot be treated alike.
    const Campo area = r.texto(COD_AREA, 255, "Código de área do terminal faturado, próprio da prestadora"_cp);
    const Campo terminal = r.numero(TERMINAL, 255, "Identificação do terminal faturado"_cp);
    r.verificaOrdem();
    // The numbers used here are 1, 3 and 4. Start and end are tested separately, so two bad dates
    // produce two calls to erro.
    if (!sped::vInd_tipo_servico_prestado(servico))
        r.erro(1, "Indicador do tipo de serviço prestado : "_cp, servico);
    if (!sped::IsSPEDDate(inicio))
        r.erro(3, "Data Inicial Inválida (DDMMAAAA) : "_cp, inicio);
    if (!sped::IsSPEDDate(fim))
        r.erro(4, "Data Final Inválida (DDMMAAAA) : "_cp, fim);
    return r.grava({servico, inicio, fim, periodo, area, terminal});
}

int RegistroD590(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS, const char *VL_OPR,
                 const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_BC_ICMS_ST, const char *VL_ICMS_ST,
                 const char *VL_RED_BC, const char *COD_OBS)
{
    // static constexpr builds the table at compile time and keeps it for the whole run, so the
    // reference passed to gravaAnalitico stays valid. The order is that of RotulosDoAnalitico, not
    // that of the record's fields.
    static constexpr RotulosDoAnalitico Rotulos = {
        "Parcela correspondente ao \"Valor da base de cálculo do ICMS\" referente à combinação CST_ICMS, CFOP, e "_cp
        "alíquota do ICMS"_cp,
        "Parcela correspondente ao \"Valor da base de cálculo do ICMS\" da substituição tributária referente à "_cp
        "combinação de CST_ICMS, CFOP e alíquota do ICMS."_cp,
        "Parcela correspondente ao valor creditado/debitado do ICMS da substituição tributária, referente à "_cp
        "combinação de CST_ICMS, CFOP, e alíquota do ICMS."_cp,
        // Os brancos duplos fazem parte do rótulo.
        "Código  da observação  (campo 02 do Registro 0460)"_cp,
    };
    // The ten values follow in the same order in which they were received. Code, header, width and
    // labels are all that sets this record apart from D690 and D696.
    return gravaAnalitico("D590", " REGISTRO D590", 150, Rotulos, CST_ICMS, CFOP, ALIQ_ICMS, VL_OPR, VL_BC_ICMS,
                          VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_RED_BC, COD_OBS);
}

// Consolidates documents by model, municipality, series and consumption class, so most amounts are
// accumulated totals and a single date stands for the group. There are 17 fields and, unlike D500,
// no participant, situation or ledger account.
int RegistroD600(const char *COD_MOD, const char *COD_MUN, const char *SER, const char *SUB, const char *COD_CONS,
                 const char *QTD_CONS, const char *DT_DOC, const char *VL_DOC, const char *VL_DESC,
                 const char *VL_SERV, const char *VL_SERV_NT, const char *VL_TERC, const char *VL_DA,
                 const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_PIS, const char *VL_COFINS)
{
    Registro r("D600", " REGISTRO D600", 150);
    if (!r)
        return -1;
    const Campo modelo = r.texto(COD_MOD, 2, "Código do modelo do documento fiscal, conforme a Tabela 4.1.1"_cp);
    const Campo municipio =
        r.numero(COD_MUN, 7, "Código do município dos terminais faturados, conforme a tabela IBGE"_cp);
    const Campo serie = r.texto(SER, 255, "Série do documento fiscal"_cp);
    const Campo subserie = r.numero(SUB, 255, "Subsérie do documento fiscal"_cp);
    // The second piece has no _cp, yet it is covered: when adjacent literals are joined and one
    // has a suffix, the suffix applies to the whole text.
    const Campo consumo = r.numero(COD_CONS, 2,
                                   "Código de classe de consumo dos serviços de comunicação ou de telecomunicação, "_cp
                                   "conforme a Tabela 4.4.4");
    const Campo quantidade = r.numero(QTD_CONS, 255, "Quantidade de documentos consolidados neste registro");
    const Campo data = r.data(DT_DOC, "Data dos documentos consolidados");
    const Campo valorDocumentos = r.numero(VL_DOC, 255, "Valor total acumulado dos documentos fiscais");
    const Campo descontos = r.numero(VL_DESC, 255, "Valor acumulado dos descontos");
    const Campo servicos = r.numero(VL_SERV, 255, "Valor acumulado das prestações de serviços tributados pelo ICMS"_cp);
    const Campo naoTributados = r.numero(VL_SERV_NT, 255, "Valor acumulado dos serviços não-tributados pelo ICMS"_cp);
    const Campo terceiros = r.numero(VL_TERC, 255, "Valores cobrados em nome de terceiros");
    const Campo despesas = r.numero(VL_DA, 255, "Valor acumulado das despesas acessórias"_cp);
    const Campo baseIcms = r.numero(VL_BC_ICMS, 255, "Valor acumulado da base de cálculo do ICMS"_cp);
    const Campo icms = r.numero(VL_ICMS, 255, "Valor acumulado do ICMS");
    const Campo pis = r.numero(VL_PIS, 255, "Valor do PIS");
    const Campo cofins = r.numero(VL_COFINS, 255, "Valor da COFINS");
    r.verificaOrdem();
    // The first of three independent tests, in the order model, municipality, date. The text given
    // to erro is the field's label plus a colon, so a change of wording has to be made in both
    // places.
    if (!sped::vCod_modelo_documento_fiscal_4_1_1(modelo))
        r.erro(1, "Código do modelo do documento fiscal, conforme a Tabela 4.1.1 : "_cp, modelo);
    if (!sped::vCod_Municipio(municipio))
        r.erro(2, "Código do município dos terminais faturados, conforme a tabela IBGE : "_cp, municipio);
    if (!sped::IsSPEDDate(data))
        r.erro(3, "Data dos documentos consolidados Inválida (DDMMAAAA) : "_cp, data);
    return r.grava({modelo, municipio, serie, subserie, consumo, quantidade, data, valorDocumentos, descontos,
                    servicos, naoTributados, terceiros, despesas, baseIcms, icms, pis, cofins});
}

// Accumulated items, with 17 fields. Classification comes before the item code and the rate before
// the ICMS base, the reverse of D510 in both cases; there is also a field for the base reduction,
// which D510 does not have.
int RegistroD610(const char *COD_CLASS, const char *COD_ITEM, const char *QTD, const char *UNID, const char *VL_ITEM,
                 const char *VL_DESC, const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS,
                 const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_BC_ICMS_ST, const char *VL_ICMS_ST,
                 const char *VL_RED_BC, const char *VL_PIS, const char *VL_COFINS, const char *COD_CTA)
{
    Registro r("D610", " REGISTRO D610", 151);
    if (!r)
        return -1;
    const Campo classificacao = r.numero(COD_CLASS, 4,
                                         "Código de classificação do item do serviço de comunicação ou de "_cp
                                         "telecomunicação, conforme a Tabela 4.4.1"_cp);
    const Campo codigo = r.texto(COD_ITEM, 255, "Código do item (campo 02 do Registro 0200)"_cp);
    const Campo quantidade = r.numero(QTD, 255, "Quantidade acumulada do item");
    const Campo unidade = r.texto(UNID, 255, "Unidade do item (Campo 02 do registro 0190)");
    const Campo valorItem = r.numero(VL_ITEM, 255, "Valor acumulado do item");
    const Campo descontos = r.numero(VL_DESC, 255, "Valor acumulado dos descontos");
    const Campo cst = r.numero(CST_ICMS, 3, "Código da Situação Tributária, conforme a Tabela indicada no item 4.3.1"_cp);
    const Campo cfop = r.numero(CFOP, 4, "Código Fiscal de Operação e Prestação preponderante"_cp);
    // The size is 6, against 255 for the rate in D510 and in the analytic records.
    const Campo aliquota = r.numero(ALIQ_ICMS, 6, "Alíquota do ICMS"_cp);
    const Campo baseIcms = r.numero(VL_BC_ICMS, 255, "Valor acumulado da base de cálculo do ICMS"_cp);
    const Campo icms = r.numero(VL_ICMS, 255, "Valor acumulado do ICMS debitado");
    const Campo baseSt = r.numero(VL_BC_ICMS_ST, 255, "Valor da base de cálculo do ICMS substituição tributária"_cp);
    const Campo icmsSt = r.numero(VL_ICMS_ST, 255, "Valor do ICMS retido por substituição tributária"_cp);
    const Campo reducao = r.numero(VL_RED_BC, 255,
                                   "Valor não tributado em função da redução da base de cálculo do ICMS, referente "_cp
                                   "à combinação de CST_ICMS, CFOP e alíquota do ICMS."_cp);
    const Campo pis = r.numero(VL_PIS, 255, "Valor acumulado do PIS");
    const Campo cofins = r.numero(VL_COFINS, 255, "Valor acumulado da COFINS");
    const Campo conta = r.texto(COD_CTA, 255, "Código da conta analítica contábil debitada/creditada"_cp);
    r.verificaOrdem();
    // Ordem das verificações: CFOP, classificação.
    r.confereCfop(1, cfop);
    if (!sped::vCod_classific_item_4_4_2(classificacao))
        r.erro(2,
               "Código de classificação do item do serviço de comunicação ou de telecomunicação, conforme a Tabela "_cp
               "4.4.1: ",
               classificacao);
    return r.grava({classificacao, codigo, quantidade, unidade, valorItem, descontos, cst, cfop, aliquota, baseIcms,
                    icms, baseSt, icmsSt, reducao, pis, cofins, conta});
}

int RegistroD690(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS, const char *VL_OPR,
                 const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_BC_ICMS_ST, const char *VL_ICMS_ST,
                 const char *VL_RED_BC, const char *COD_OBS)
{
    // Mixes the two shared labels with two of its own. The ICMS ST label differs from that of D590
    // by one extra blank before CFOP, which is why the D590 table cannot be reused.
    static constexpr RotulosDoAnalitico Rotulos = {
        RotuloBaseIcmsConsolidado,
        "Parcela correspondente ao \"Valor da base de cálculo do ICMS\" da substituição tributária referente à "_cp
        "combinação de CST_ICMS, CFOP e alíquota do ICMS."_cp,
        "Parcela correspondente ao valor creditado/debitado do ICMS da substituição tributária, referente à "_cp
        "combinação de CST_ICMS,  CFOP, e alíquota do ICMS."_cp,
        RotuloObservacaoConsolidado,
    };
    return gravaAnalitico("D690", " REGISTRO D690", 151, Rotulos, CST_ICMS, CFOP, ALIQ_ICMS, VL_OPR, VL_BC_ICMS,
                          VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_RED_BC, COD_OBS);
}

// Identifies a volume of the master file by model, series, range of order numbers, range of issue
// dates, file name and key. The name has size 15 and the key size 32.
int RegistroD695(const char *COD_MOD, const char *SER, const char *NRO_ORD_INI, const char *NRO_ORD_FIN,
                 const char *DT_DOC_INI, const char *DT_DOC_FIN, const char *NOM_MEST, const char *CHV_COD_DIG)
{
    Registro r("D695", " REGISTRO D695", 151);
    if (!r)
        return -1;
    const Campo modelo = r.texto(COD_MOD, 2, "Código do modelo do documento fiscal, conforme a Tabela 4.1.1"_cp);
    const Campo serie = r.texto(SER, 255, "Série do documento fiscal"_cp);
    const Campo ordemInicial = r.numero(NRO_ORD_INI, 255, "Número de ordem inicial"_cp);
    const Campo ordemFinal = r.numero(NRO_ORD_FIN, 255, "Número de ordem final"_cp);
    const Campo inicio = r.data(DT_DOC_INI, "Data de emissão inicial dos documentos"_cp);
    const Campo fim = r.data(DT_DOC_FIN, "Data de emissão final dos documentos"_cp);
    const Campo volume = r.texto(NOM_MEST, 15, "Nome do Volume do arquivo Mestre de Documento Fiscal");
    const Campo chave = r.texto(CHV_COD_DIG, 32, "Chave de codificação digital do arquivo Mestre de Documento Fiscal"_cp);
    r.verificaOrdem();
    // Ordem das verificações: data inicial, data final, modelo; as datas valem cada uma por si.
    if (!sped::IsSPEDDate(inicio))
        r.erro(1, "Data Inicial Inválida (DDMMAAAA) : "_cp, inicio);
    if (!sped::IsSPEDDate(fim))
        r.erro(2, "Data Final Inválida (DDMMAAAA) : "_cp, fim);
    // The model is the first field of the record but the last one tested, hence number 3. The
    // numbers follow the order of the tests and not the position of the field.
    if (!sped::vCod_modelo_documento_fiscal_4_1_1(modelo))
        r.erro(3, "Código do modelo do documento fiscal, conforme a Tabela 4.1.1 : "_cp, modelo);
    return r.grava({modelo, serie, ordemInicial, ordemFinal, inicio, fim, volume, chave});
}

int RegistroD696(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS, const char *VL_OPR,
                 const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_BC_ICMS_ST, const char *VL_ICMS_ST,
                 const char *VL_RED_BC, const char *COD_OBS)
{
    // The two ST labels are short here, with no mention of the CST, CFOP and rate combination. The
    // base of ICMS and the observation keep the shared texts, and the width is still the 151 of
    // D690.
    static constexpr RotulosDoAnalitico Rotulos = {
        RotuloBaseIcmsConsolidado,
        "Valor da base de cálculo do ICMS substituição tributária"_cp,
        "Valor do ICMS retido por substituição tributária"_cp,
        RotuloObservacaoConsolidado,
    };
    return gravaAnalitico("D696", " REGISTRO D696", 151, Rotulos, CST_ICMS, CFOP, ALIQ_ICMS, VL_OPR, VL_BC_ICMS,
                          VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_RED_BC, COD_OBS);
}

// Totals of ST withheld for one state. The parameters are named VL_BC_ICMS and VL_ICMS, but the
// labels and the local variables treat them as the base and the amount of tax substitution, so the
// ordinary ICMS values do not belong here.
int RegistroD697(const char *UF, const char *VL_BC_ICMS, const char *VL_ICMS)
{
    Registro r("D697", " REGISTRO D697", 151);
    if (!r)
        return -1;
    const Campo uf = r.texto(UF, 2, "Sigla da unidade da federação a que se refere a retenção ST"_cp);
    const Campo baseSt = r.numero(VL_BC_ICMS, 255, "Valor da base de cálculo do ICMS substituição tributária"_cp);
    const Campo icmsSt = r.numero(VL_ICMS, 255, "Valor do ICMS retido por substituição tributária"_cp);
    r.verificaOrdem();
    // The state is the only value tested; the two amounts go from numero to grava without a test
    // in this function.
    if (!sped::vUF(uf))
        r.erro(1, "Sigla da unidade da federação a que se refere a retenção ST : "_cp, uf);
    return r.grava({uf, baseSt, icmsSt});
}

// Takes no values from the caller: FechaBloco receives just the code, the header and the width 0,
// and its result is returned unchanged.
int RegistroD990(void)
{
    // Sem o branco inicial no cabeçalho do rastro e sem preenchimento do rótulo.
    return sped::FechaBloco("D990", "REGISTRO D990", 0);
}
