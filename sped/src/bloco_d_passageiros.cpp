// Bloco D, transporte de passageiros: bilhetes consolidados (D300, com os
// cancelados D301 e os valores por município D310), os equipamentos emissores de
// cupom fiscal (D350) com suas reduções Z (D355) e os filhos delas (D360, D365,
// D370, D390), e o resumo diário de agência, filial ou posto (D400, D410, D411, D420).
#include "sped/src/literal1252.h"
#include "sped/src/registro.h"

using sped::Campo;
using sped::Registro;

namespace {

// Os valores por município de origem, do D310 e do D420: os mesmos campos; só o
// D420 confere o município.
enum class MunicipioDeOrigem { NaoConferido, Conferido };

// D310 and D420 share this path because they have the same four fields in the same order; the
// code, header, width and municipality mode are what the two callers vary. A field added here goes
// into both records. The result is -1 when the Registro can't be used, otherwise whatever grava
// returns.
int gravaPorMunicipioDeOrigem(std::string_view codigo, std::string_view cabecalho, int larguraRotulo,
                              MunicipioDeOrigem municipio, const char *COD_MUN_ORIG, const char *VL_SERV,
                              const char *VL_BC_ICMS, const char *VL_ICMS)
{
    // larguraRotulo is only handed on to Registro: D310 passes 218 and D420 passes 66, so neither
    // value can be fixed here.
    Registro r(codigo, cabecalho, larguraRotulo);
    // This test comes before the first field is read, so on -1 no argument has been looked at, no
    // check has run and grava has not been called.
    if (!r)
        return -1;
    const Campo origem =
        r.numero(COD_MUN_ORIG, 7, "Código do município de origem do serviço, conforme a tabela IBGE"_cp);
    const Campo servico = r.numero(VL_SERV, 255, "Valor total da prestação de serviço"_cp);
    const Campo baseIcms = r.numero(VL_BC_ICMS, 255, "Valor total da base de cálculo do ICMS"_cp);
    // This label is plain ASCII, whose bytes are the same in UTF-8 and Windows-1252, so it carries
    // no _cp. The labels above have accented letters and need the suffix.
    const Campo icms = r.numero(VL_ICMS, 255, "Valor total do ICMS");
    // The position matters: after the last field is read and before any content check or grava.
    // The other methods that build a Registro themselves keep the same sequence.
    r.verificaOrdem();
    // The mode is tested first, so for D310 the && stops there: vCod_Municipio is not called and
    // erro 1 can't occur. For D420 a code that vCod_Municipio rejects is reported with the field
    // itself.
    if (municipio == MunicipioDeOrigem::Conferido && !sped::vCod_Municipio(origem))
        r.erro(1, "Código do município de origem do serviço, conforme a tabela IBGE : "_cp, origem);
    // The list sets the order of the fields in the record. A failed municipality check does not
    // return early, so grava is called in that case too and its result is what the caller gets.
    return r.grava({origem, servico, baseIcms, icms});
}

} // namespace

// The 19 arguments are read in record order and passed to grava in that same order. All are const
// char *, so two swapped arguments still compile and would simply land in each other's field; a
// new field needs the same position in the signature, the reads and the final list.
int RegistroD300(const char *COD_MOD, const char *SER, const char *SUB, const char *NUM_DOC_INI,
                 const char *NUM_DOC_FIN, const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS,
                 const char *DT_DOC, const char *VL_OPR, const char *VL_DESC, const char *VL_SERV, const char *VL_SEG,
                 const char *VL_OUT_DESP, const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_RED_BC,
                 const char *COD_OBS, const char *COD_CTA)
{
    Registro r("D300", " REGISTRO D300", 218);
    if (!r)
        return -1;
    const Campo modelo = r.texto(COD_MOD, 2, "Código do modelo do documento fiscal, conforme a Tabela 4.1.1"_cp);
    const Campo serie = r.texto(SER, 4, "Série do documento fiscal"_cp);
    // The series above is read as text and the subseries as a number, so the two calls can't be
    // merged or swapped.
    const Campo subserie = r.numero(SUB, 3, "Subsérie do documento fiscal"_cp);
    // O primeiro número tem limite de 6; o último, nenhum.
    const Campo primeiro =
        r.numero(NUM_DOC_INI, 6, "Número do primeiro documento fiscal emitido (mesmo modelo, série e subsérie)"_cp);
    const Campo ultimo =
        r.numero(NUM_DOC_FIN, 255, "Número do último documento fiscal emitido (mesmo modelo, série e subsérie)"_cp);
    const Campo cst = r.numero(CST_ICMS, 3, "Código da Situação Tributária, conforme a Tabela indicada no item 4.3.1"_cp);
    // O CFOP do D300 não é conferido com cfop.res.
    const Campo cfop =
        r.numero(CFOP, 4, "Código Fiscal de Operação e Prestação conforme tabela indicada no item 4.2.2"_cp);
    // The limit is 6 here and in D190, but 255 in D390 and D410, so the rate line can't be copied
    // between these records unchanged.
    const Campo aliquota = r.numero(ALIQ_ICMS, 6, "Alíquota do ICMS"_cp);
    const Campo emissao = r.data(DT_DOC, "Data da emissão dos documentos fiscais"_cp);
    // The amount covers one combination of CST_ICMS, CFOP and rate. Documents with two different
    // rates, for example, need two D300 calls, each with its own total. Adjacent literals are
    // joined by the compiler into a single label.
    const Campo operacao = r.numero(VL_OPR, 255,
                                    "Valor total acumulado das operações correspondentes à combinação de CST_ICMS, "_cp
                                    "CFOP e alíquota do ICMS, incluídas as despesas acessórias e acréscimos."_cp);
    const Campo descontos = r.numero(VL_DESC, 255, "Valor total dos descontos");
    const Campo servico = r.numero(VL_SERV, 255, "Valor total da prestação de serviço"_cp);
    const Campo seguro = r.numero(VL_SEG, 255, "Valor de seguro");
    const Campo outras = r.numero(VL_OUT_DESP, 255, "Valor de outras despesas");
    const Campo baseIcms = r.numero(VL_BC_ICMS, 255, "Valor total da base de cálculo do ICMS"_cp);
    const Campo icms = r.numero(VL_ICMS, 255, "Valor total do ICMS");
    const Campo reducao = r.numero(VL_RED_BC, 255,
                                   "Valor não tributado em função da redução da base de cálculo do ICMS, referente "_cp
                                   "à combinação de CST_ICMS, CFOP e alíquota do ICMS."_cp);
    // The code points to a record 0460 and is limited to 6 characters here, while the D390 reads
    // the same kind of code with 255.
    const Campo observacao =
        r.texto(COD_OBS, 6, "Código da observação do lançamento fiscal (campo 02 do Registro 0460)"_cp);
    const Campo conta = r.texto(COD_CTA, 255, "Código da conta analítica contábil debitada/creditada"_cp);
    r.verificaOrdem();
    // The date is the one content check in this method. A rejected date is reported through erro
    // and the record still goes on to grava.
    if (!sped::IsSPEDDate(emissao))
        r.erro(1, "Data da emissão dos documentos fiscais Inválida (DDMMAAAA) : "_cp, emissao);
    return r.grava({modelo, serie, subserie, primeiro, ultimo, cst, cfop, aliquota, emissao, operacao, descontos,
                    servico, seguro, outras, baseIcms, icms, reducao, observacao, conta});
}

int RegistroD301(const char *NUM_DOC_CANC)
{
    // D301 and D411 both go through DocumentoCancelado with the same 151 and 255; only the record
    // code and the header differ. The result is returned unchanged.
    return sped::DocumentoCancelado("D301", " REGISTRO D301", 151, 255, NUM_DOC_CANC);
}

int RegistroD310(const char *COD_MUN_ORIG, const char *VL_SERV, const char *VL_BC_ICMS, const char *VL_ICMS)
{
    // O município não é conferido aqui (no D420 é).
    return gravaPorMunicipioDeOrigem("D310", " REGISTRO D310", 218, MunicipioDeOrigem::NaoConferido, COD_MUN_ORIG,
                                     VL_SERV, VL_BC_ICMS, VL_ICMS);
}

// Describes one receipt-issuing machine, under which the D355 reductions are placed. The four
// fields go from the reads to grava with no content check between verificaOrdem and the write.
int RegistroD350(const char *COD_MOD, const char *ECF_MOD, const char *ECF_FAB, const char *ECF_CX)
{
    Registro r("D350", " REGISTRO D350", 218);
    if (!r)
        return -1;
    const Campo modelo = r.texto(COD_MOD, 2, "Código do modelo do documento fiscal, conforme a Tabela 4.1.1"_cp);
    const Campo equipamento = r.texto(ECF_MOD, 20, "Modelo do equipamento");
    // Read as text although the label calls it a number: a serial number may contain letters. The
    // cash register number below is numeric, with a limit of 3.
    const Campo serie = r.texto(ECF_FAB, 20, "Número de série de fabricação do ECF"_cp);
    const Campo caixa = r.numero(ECF_CX, 3, "Número do caixa atribuído ao ECF"_cp);
    r.verificaOrdem();
    return r.grava({modelo, equipamento, serie, caixa});
}

// One call describes one Z reduction of the machine given in D350, and the D360, D365, D370 and
// D390 calls for that reduction belong after it. The counters and totals are taken as given;
// nothing is computed from earlier calls.
int RegistroD355(const char *DT_DOC, const char *CRO, const char *CRZ, const char *NUM_COO_FIN, const char *GT_FIN,
                 const char *VL_BRT)
{
    Registro r("D355", " REGISTRO D355", 151);
    if (!r)
        return -1;
    const Campo movimento = r.data(DT_DOC, "Data do movimento a que se refere a Redução Z"_cp);
    const Campo reinicio = r.numero(CRO, 255, "Posição do Contador de Reinício de Operação"_cp);
    const Campo reducao = r.numero(CRZ, 255, "Posição do Contador de Redução Z"_cp);
    // This is the order number of the last document issued on the day, not a count of documents.
    // Both pieces of the label carry _cp and form one literal.
    const Campo coo = r.numero(NUM_COO_FIN, 255,
                               "Número do Contador de Ordem de Operação do último documento emitido no dia. "_cp
                               "(Número do COO na Redução Z)"_cp);
    const Campo grandeTotal = r.numero(GT_FIN, 255, "Valor do Grande Total final");
    const Campo vendaBruta = r.numero(VL_BRT, 255, "Valor da venda bruta");
    r.verificaOrdem();
    // The test runs on the field already read, not on the raw DT_DOC, so the message shows the
    // same value that grava receives.
    if (!sped::IsSPEDDate(movimento))
        r.erro(1, "Data do movimento da Redução Z Inválida (DDMMAAAA) : "_cp, movimento);
    return r.grava({movimento, reinicio, reducao, coo, grandeTotal, vendaBruta});
}

// Both totals refer to the Z reduction of the preceding D355. PIS comes before COFINS in the
// record, and since both are plain amounts a swap would not be noticed by the compiler.
int RegistroD360(const char *VL_PIS, const char *VL_COFINS)
{
    Registro r("D360", " REGISTRO D360", 218);
    if (!r)
        return -1;
    const Campo pis = r.numero(VL_PIS, 255, "Valor total do PIS");
    const Campo cofins = r.numero(VL_COFINS, 255, "Valor total da COFINS");
    r.verificaOrdem();
    return r.grava({pis, cofins});
}

// Holds one totalizer of a Z reduction, so a reduction with five totalizers takes five calls.
int RegistroD365(const char *COD_TOT_PAR, const char *VLR_ACUM_TOT, const char *NR_TOT, const char *DESCR_NR_TOT)
{
    Registro r("D365", " REGISTRO D365", 151);
    if (!r)
        return -1;
    const Campo totalizador = r.texto(COD_TOT_PAR, 255, "Código do totalizador, conforme Tabela 4.4.6"_cp);
    const Campo acumulado =
        r.numero(VLR_ACUM_TOT, 255, "Valor acumulado no totalizador, relativo à respectiva Redução Z."_cp);
    // The number and the description below serve to tell apart totalizers with the same effective
    // rate. Two totalizers at the same rate could go out as 1 and 2, each with its own
    // description. The caller decides when to fill them in; the method passes on what it gets.
    const Campo numero = r.numero(NR_TOT, 2,
                                  "Número do totalizador quando ocorrer mais de uma situação com a mesma carga "_cp
                                  "tributária efetiva."_cp);
    const Campo descricao = r.texto(DESCR_NR_TOT, 255,
                                    "Descrição da situação tributária relativa ao totalizador parcial, quando "_cp
                                    "houver mais de um com a mesma carga tributária efetiva."_cp);
    r.verificaOrdem();
    return r.grava({totalizador, acumulado, numero, descricao});
}

// Close to the D310 layout, but the ticket count sits between the service value and the ICMS base.
// That fifth field is why this record does not use gravaPorMunicipioDeOrigem. The municipality is
// written without being passed to vCod_Municipio, as in D310.
int RegistroD370(const char *COD_MUN_ORIG, const char *VL_SERV, const char *QTD_BILH, const char *VL_BC_ICMS,
                 const char *VL_ICMS)
{
    Registro r("D370", " REGISTRO D370", 218);
    if (!r)
        return -1;
    // Os brancos repetidos fazem parte do rótulo.
    const Campo origem =
        r.numero(COD_MUN_ORIG, 7, "Código   do  município   de   origem  do   serviço, conforme a tabela IBGE"_cp);
    const Campo servico = r.numero(VL_SERV, 255, "Valor total da prestação de serviço"_cp);
    const Campo bilhetes = r.numero(QTD_BILH, 255, "Quantidade de bilhetes emitidos");
    const Campo baseIcms = r.numero(VL_BC_ICMS, 255, "Valor total da base de cálculo do ICMS"_cp);
    const Campo icms = r.numero(VL_ICMS, 255, "Valor total do ICMS");
    r.verificaOrdem();
    return r.grava({origem, servico, bilhetes, baseIcms, icms});
}

// Carries both taxes in one record: the three ISSQN fields come right after the operation value,
// and the ICMS base and amount follow them. The ICMS rate, however, stays up front with CST_ICMS
// and CFOP, because these three form the combination being totalled.
int RegistroD390(const char *CST_ICMS, const char *CFOP, const char *ALIQ_ICMS, const char *VL_OPR,
                 const char *VL_BC_ISSQN, const char *ALIQ_ISSQN, const char *VL_ISSQN, const char *VL_BC_ICMS,
                 const char *VL_ICMS, const char *COD_OBS)
{
    Registro r("D390", " REGISTRO D390", 151);
    if (!r)
        return -1;
    const Campo cst =
        r.numero(CST_ICMS, 3, "Código da Situação Tributária, conforme a Tabela indicada no item 4.3.1."_cp);
    const Campo cfop = r.numero(CFOP, 4, "Código Fiscal de Operação e Prestação"_cp);
    const Campo aliquota = r.numero(ALIQ_ICMS, 255, "Alíquota do ICMS"_cp);
    const Campo operacao = r.numero(VL_OPR, 255,
                                    "Valor da operação correspondente à combinação de CST_ICMS, CFOP, e alíquota do "_cp
                                    "ICMS, incluídas as despesas acessórias e acréscimos"_cp);
    const Campo baseIssqn = r.numero(VL_BC_ISSQN, 255, "Valor da base de cálculo do ISSQN"_cp);
    const Campo aliquotaIssqn = r.numero(ALIQ_ISSQN, 255, "Alíquota do ISSQN"_cp);
    const Campo issqn = r.numero(VL_ISSQN, 255, "Valor do ISSQN");
    // This base and the amount below are accumulated for the rate in ALIQ_ICMS, so the three
    // values have to come from the same grouping in the caller.
    const Campo baseIcms = r.numero(VL_BC_ICMS, 255, "Base de cálculo do ICMS acumulada relativa à alíquota informada"_cp);
    const Campo icms = r.numero(VL_ICMS, 255, "Valor do ICMS acumulado relativo à alíquota informada"_cp);
    const Campo observacao =
        r.texto(COD_OBS, 255, "Código da observação do lançamento fiscal (campo 02 do Registro 0460)"_cp);
    r.verificaOrdem();
    // D390 and D410 check the CFOP, while D300 does not. The call comes after verificaOrdem, and
    // its outcome does not change the path: grava follows in either case.
    r.confereCfop(1, cfop);
    return r.grava({cst, cfop, aliquota, operacao, baseIssqn, aliquotaIssqn, issqn, baseIcms, icms, observacao});
}

// Daily summary of an agency, branch or post: the participant comes first and identifies which
// one. D410, D411 and D420 detail this summary, so they are called after it. The 15 arguments
// follow the record order.
int RegistroD400(const char *COD_PART, const char *COD_MOD, const char *COD_SIT, const char *SER, const char *SUB,
                 const char *NUM_DOC, const char *DT_DOC, const char *VL_DOC, const char *VL_DESC,
                 const char *VL_SERV, const char *VL_BC_ICMS, const char *VL_ICMS, const char *VL_PIS,
                 const char *VL_COFINS, const char *COD_CTA)
{
    Registro r("D400", " REGISTRO D400", 218);
    if (!r)
        return -1;
    const Campo participante =
        r.texto(COD_PART, 60, "Código do participante (campo 02 do Registro 0150): - agência, filial ou posto"_cp);
    const Campo modelo = r.texto(COD_MOD, 2, "Código do modelo do documento fiscal, conforme a Tabela 4.1.1"_cp);
    const Campo situacao = r.numero(COD_SIT, 2, "Código da situação do documento fiscal, conforme a Tabela 4.1.2"_cp);
    const Campo serie = r.texto(SER, 4, "Série do documento fiscal"_cp);
    const Campo subserie = r.numero(SUB, 3, "Subsérie do documento fiscal"_cp);
    // A single summary number with a limit of 6, whereas D410 reads an initial and a final number,
    // both with 255.
    const Campo numero = r.numero(NUM_DOC, 6, "Número do documento fiscal resumo."_cp);
    const Campo emissao = r.data(DT_DOC, "Data da emissão do documento fiscal"_cp);
    const Campo valorDocumento = r.numero(VL_DOC, 255, "Valor total do documento fiscal");
    const Campo descontos = r.numero(VL_DESC, 255, "Valor acumulado dos descontos");
    const Campo servico = r.numero(VL_SERV, 255, "Valor acumulado da prestação de serviço"_cp);
    const Campo baseIcms = r.numero(VL_BC_ICMS, 255, "Valor total da base de cálculo do ICMS"_cp);
    const Campo icms = r.numero(VL_ICMS, 255, "Valor total do ICMS");
    const Campo pis = r.numero(VL_PIS, 255, "Valor do PIS");
    const Campo cofins = r.numero(VL_COFINS, 255, "Valor da COFINS");
    const Campo conta = r.texto(COD_CTA, 255, "Código da conta analítica contábil debitada/creditada"_cp);
    r.verificaOrdem();
    // Only the date is tested. The model and situation codes go out as read, though D410 does pass
    // its model to vCod_modelo_documento_fiscal_4_1_1.
    if (!sped::IsSPEDDate(emissao))
        r.erro(1, "Data da emissão do documento fiscal Inválida (DDMMAAAA) : "_cp, emissao);
    return r.grava({participante, modelo, situacao, serie, subserie, numero, emissao, valorDocumento, descontos,
                    servico, baseIcms, icms, pis, cofins, conta});
}

// The layout differs from D300 in ways that are easy to miss: the date comes before CST_ICMS
// instead of after the rate, the insurance and other-expense fields do not exist, and series and
// subseries have a limit of 255 instead of 4 and 3. Reads copied from D300 would shift the fields.
int RegistroD410(const char *COD_MOD, const char *SER, const char *SUB, const char *NUM_DOC_INI,
                 const char *NUM_DOC_FIN, const char *DT_DOC, const char *CST_ICMS, const char *CFOP,
                 const char *ALIQ_ICMS, const char *VL_OPR, const char *VL_DESC, const char *VL_SERV,
                 const char *VL_BC_ICMS, const char *VL_ICMS)
{
    Registro r("D410", " REGISTRO D410", 151);
    if (!r)
        return -1;
    const Campo modelo = r.texto(COD_MOD, 2, "Código do modelo do documento fiscal , conforme a Tabela 4.1.1"_cp);
    const Campo serie = r.texto(SER, 255, "Série do documento fiscal"_cp);
    const Campo subserie = r.numero(SUB, 255, "Subsérie do documento fiscal"_cp);
    const Campo inicial =
        r.numero(NUM_DOC_INI, 255, "Número do documento fiscal inicial (mesmo modelo, série e subsérie)"_cp);
    const Campo ultimo = r.numero(NUM_DOC_FIN, 255, "Número do documento fiscal final(mesmo modelo, série e subsérie)"_cp);
    const Campo emissao = r.data(DT_DOC, "Data da emissão dos documentos fiscais"_cp);
    const Campo cst = r.numero(CST_ICMS, 3, "Código da Situação Tributária, conforme a Tabela indicada no item 4.3.1"_cp);
    const Campo cfop = r.numero(CFOP, 4, "Código Fiscal de Operação e Prestação"_cp);
    const Campo aliquota = r.numero(ALIQ_ICMS, 255, "Alíquota do ICMS"_cp);
    const Campo operacao = r.numero(VL_OPR, 255,
                                    "Valor total acumulado das operações correspondentes à combinação de CST_ICMS, "_cp
                                    "CFOP e alíquota do ICMS, incluídas as despesas acessórias e acréscimos."_cp);
    const Campo descontos = r.numero(VL_DESC, 255, "Valor acumulado dos descontos");
    const Campo servico = r.numero(VL_SERV, 255, "Valor acumulado da prestação de serviço"_cp);
    const Campo baseIcms = r.numero(VL_BC_ICMS, 255, "Valor acumulado da base de cálculo do ICMS"_cp);
    const Campo icms = r.numero(VL_ICMS, 255, "Valor acumulado do ICMS");
    r.verificaOrdem();
    // Ordem das verificações: CFOP, modelo, data.
    r.confereCfop(1, cfop);
    // The three checks are independent, with no else between them. A call with a bad model and a
    // bad date reports 2 and 3, and the record is still passed to grava.
    if (!sped::vCod_modelo_documento_fiscal_4_1_1(modelo))
        r.erro(2, "Código do modelo do documento fiscal , conforme a Tabela 4.1.1 "_cp, modelo);
    if (!sped::IsSPEDDate(emissao))
        r.erro(3, "Data da emissão dos documentos fiscais Inválida (DDMMAAAA) : "_cp, emissao);
    return r.grava({modelo, serie, subserie, inicial, ultimo, emissao, cst, cfop, aliquota, operacao, descontos,
                    servico, baseIcms, icms});
}

// Takes one cancelled number per call, so three cancelled documents in a D410 range need three
// calls.
int RegistroD411(const char *NUM_DOC_CANC)
{
    return sped::DocumentoCancelado("D411", " REGISTRO D411", 151, 255, NUM_DOC_CANC);
}

int RegistroD420(const char *COD_MUN_ORIG, const char *VL_SERV, const char *VL_BC_ICMS, const char *VL_ICMS)
{
    // Conferido turns on the municipality check in the shared method, so this record can report
    // erro 1 where D310 can't.
    return gravaPorMunicipioDeOrigem("D420", " REGISTRO D420", 66, MunicipioDeOrigem::Conferido, COD_MUN_ORIG, VL_SERV,
                                     VL_BC_ICMS, VL_ICMS);
}
