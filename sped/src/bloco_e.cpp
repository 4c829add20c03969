// Bloco E do arquivo: apuração do ICMS das operações próprias (E100-E116), as
// apurações do ICMS por substituição tributária de cada UF (E200-E250), a apuração
// do IPI (E500-E530), a abertura (E001) e o encerramento do bloco (E990). Quase
// todos só formatam; alguns conferem datas, o indicador de origem do processo, o
// modelo do documento ou o CFOP.
#include "sped/src/literal1252.h"
#include "sped/src/registro.h"

using sped::Campo;
using sped::Registro;

namespace {

// Documento fiscal de um ajuste, do E113 e do E240: os nove campos, formatados na
// ordem do leiaute. Cada registro confere o que é seu.
struct DocumentoDoAjuste {
    // All nine members have the same type, and the struct is filled by position from the brace
    // list in formataDocumentoDoAjuste. Moving a member here without moving its line there still
    // compiles, but it puts, say, the series where the subseries should be.
    Campo participante, modelo, serie, subserie, numero, emissao, chave, item, valor;
};

// Formats through the caller's Registro and returns the fields without checking or writing them,
// so E113 and E240 can each run their own checks before grava. The caller must already have tested
// that r is usable. The series goes through texto while the subseries goes through numero. Labels
// with accented characters carry the _cp suffix and plain ASCII ones go without; keep to that when
// editing a label.
DocumentoDoAjuste formataDocumentoDoAjuste(Registro &r, const char *COD_PART, const char *COD_MOD, const char *SER,
                                           const char *SUB, const char *NUM_DOC, const char *DT_DOC,
                                           const char *CHV_NFE, const char *COD_ITEM, const char *VL_AJ_ITEM)
{
    // A lista entre chaves formata os campos da esquerda para a direita.
    return {r.texto(COD_PART, 255, "Código do participante (campo 02 do Registro 0150):"_cp),
            r.texto(COD_MOD, 2, "Código do modelo do documento fiscal, conforme a Tabela 4.1.1"_cp),
            r.texto(SER, 255, "Série do documento fiscal"_cp),
            r.numero(SUB, 255, "Subserie do documento fiscal"),
            r.numero(NUM_DOC, 255, "Número do documento fiscal"_cp),
            r.data(DT_DOC, "Data da emissão do documento fiscal"_cp),
            r.numero(CHV_NFE, 44, "Chave da Nota Fiscal Eletrônica"_cp),
            r.texto(COD_ITEM, 255, "Código do item (campo 02 do Registro 0200)"_cp),
            r.numero(VL_AJ_ITEM, 255, "Valor do ajuste para a operação/item"_cp)};
}

// Processo de um ajuste, do E112 e do E230: os mesmos campos e a mesma verificação
// do indicador de origem; muda só o formatador por que o indicador passa.
enum class FormatoDaOrigem { Texto, Numero };

// Does the whole job for its two callers: opens the record, formats five fields, checks the origin
// and writes. The callers supply the record code, the header, the label width and the formatter
// choice. The two string_view parameters are adjacent and of one type, so swapping them compiles;
// both callers pass string literals, which outlive the views.
int gravaProcessoDoAjuste(std::string_view codigo, std::string_view cabecalho, int larguraRotulo,
                          FormatoDaOrigem formato, const char *NUM_DA, const char *NUM_PROC, const char *IND_PROC,
                          const char *PROC, const char *TXT_COMPL)
{
    Registro r(codigo, cabecalho, larguraRotulo);
    // A Registro that tests false ends the call with -1 before a field is formatted or grava is
    // reached. The other functions here that build a Registro open in the same way, so a caller
    // can get -1 without any field having been looked at.
    if (!r)
        return -1;
    const Campo arrecadacao = r.texto(NUM_DA, 255, "Número do documento de arrecadação estadual, se houver"_cp);
    const Campo processo = r.texto(NUM_PROC, 255, "Número do processo ao qual o ajuste está vinculado, se houver"_cp);
    // Both branches pass the same value, size and label and give a Campo, so the steps below don't
    // depend on which formatter ran. E112 asks for Texto and E230 for Numero.
    const Campo origem = formato == FormatoDaOrigem::Numero
        ? r.numero(IND_PROC, 1, "Indicador da origem do processo:")
        : r.texto(IND_PROC, 1, "Indicador da origem do processo:");
    const Campo resumo = r.texto(PROC, 255, "Descrição resumida do processo que embasou o lançamento"_cp);
    const Campo complemento = r.texto(TXT_COMPL, 255, "Descrição complementar"_cp);
    // The sequence is the same in each record function that builds a Registro: format all the
    // fields, call verificaOrdem, run the checks if there are any, then grava. Put a new check
    // between verificaOrdem and grava, where the formatted fields already exist and the record has
    // not yet been written.
    r.verificaOrdem();
    // The check receives the formatted Campo, not the raw IND_PROC pointer, so it judges the same
    // object that goes to grava. There is no return after erro: the function's result still comes
    // from the grava line below.
    if (!sped::vInd_origem_processo(origem))
        r.erro(1, "Indicador da origem do processo : ", origem);
    return r.grava({arrecadacao, processo, origem, resumo, complemento});
}

} // namespace

// No Registro is built here, so there is no -1 test of its own: the movement indicator is handed
// on as received, and whatever AbreBloco returns is the result.
int RegistroE001(const char *IND_MOV)
{
    return sped::AbreBloco("E001", " REGISTRO E001", 23, IND_MOV);
}

// The two dates are checked independently, and the number given to erro tells them apart: 1 for
// the start, 2 for the end. The number follows the order of the checks within the record, not the
// position of the field. In E116, for example, the due date is the third value but its error is
// number 1.
int RegistroE100(const char *DT_INI, const char *DT_FIN)
{
    Registro r("E100", " REGISTRO E100", 41);
    if (!r)
        return -1;
    const Campo inicio = r.data(DT_INI, "Data inicial a que a apuração se refere:"_cp);
    const Campo fim = r.data(DT_FIN, "Data final a que a apuração se refere:"_cp);
    r.verificaOrdem();
    if (!sped::IsSPEDDate(inicio))
        r.erro(1, "Data Inicial Inválida (DDMMAAAA) : "_cp, inicio);
    if (!sped::IsSPEDDate(fim))
        r.erro(2, "Data Final Inválida (DDMMAAAA) : "_cp, fim);
    return r.grava({inicio, fim});
}

// The totals and balances arrive already worked out by the caller; this function formats them and
// does no arithmetic. The fourteen parameters share one type, so the compiler can't catch two
// swapped amounts. The order is debits first, then credits, then balances, whereas E210 puts its
// credits before its debits.
int RegistroE110(const char *VL_TOT_DEBITOS, const char *VL_AJ_DEBITOS, const char *VL_TOT_AJ_DEBITOS,
                 const char *VL_ESTORNOS_CRED, const char *VL_TOT_CREDITOS, const char *VL_AJ_CREDITOS,
                 const char *VL_TOT_AJ_CREDITOS, const char *VL_ESTORNOS_DEB, const char *VL_SLD_CREDOR_ANT,
                 const char *VL_SLD_APURADO, const char *VL_TOT_DED, const char *VL_ICMS_RECOLHER,
                 const char *VL_SLD_CREDOR_TRANSPORTAR, const char *DEB_ESP)
{
    Registro r("E110", " REGISTRO E110", 80);
    if (!r)
        return -1;
    const Campo debitos =
        r.numero(VL_TOT_DEBITOS, 255, "Valor total dos débitos por \"Saídas e prestações com débito do imposto\""_cp);
    const Campo ajustesDebitoDocumento =
        r.numero(VL_AJ_DEBITOS, 255, "Valor total dos ajustes a débito decorrentes do documento fiscal."_cp);
    const Campo ajustesDebito = r.numero(VL_TOT_AJ_DEBITOS, 255, "Valor total de \"Ajustes a débito\""_cp);
    const Campo estornosCredito = r.numero(VL_ESTORNOS_CRED, 255, "Valor total de Ajustes “Estornos de créditos”"_cp);
    const Campo creditos = r.numero(VL_TOT_CREDITOS, 255,
                                    "Valor total dos créditos por \"Entradas e aquisições com crédito do imposto\""_cp);
    const Campo ajustesCreditoDocumento =
        r.numero(VL_AJ_CREDITOS, 255, "Valor total dos ajustes a crédito decorrentes do documento fiscal."_cp);
    const Campo ajustesCredito = r.numero(VL_TOT_AJ_CREDITOS, 255, "Valor total de \"Ajustes a crédito\""_cp);
    const Campo estornosDebito = r.numero(VL_ESTORNOS_DEB, 255, "Valor total de Ajustes “Estornos de Débitos”"_cp);
    const Campo credorAnterior =
        r.numero(VL_SLD_CREDOR_ANT, 255, "Valor total de \"Saldo credor do período anterior\""_cp);
    // The numbers in the label are field positions, with the record code as 01 and VL_TOT_DEBITOS
    // as 02. If 02 is 1000, 03 is 50, 06 is 600, 10 is 100 and the other terms are zero, the
    // balance is 1000 + 50 - 600 - 100 = 350. The caller must pass that 350 as VL_SLD_APURADO.
    const Campo saldoApurado = r.numero(
        VL_SLD_APURADO, 255, "Valor total de \"Saldo devedor (02+03+04+05-06-07-08-09-10) antes das deduções\""_cp);
    const Campo deducoes = r.numero(VL_TOT_DED, 255, "Valor total de \"Deduções\""_cp);
    // Field 13, which the label defines as 11 minus 12. Going on from a balance of 350, deductions
    // of 50 leave 300 for the caller to pass here.
    const Campo recolher = r.numero(VL_ICMS_RECOLHER, 255, "Valor total de \"ICMS a recolher (11-12)");
    const Campo credorTransportar = r.numero(VL_SLD_CREDOR_TRANSPORTAR, 255,
                                             "Valor total de \"Saldo credor a transportar para o período seguinte”"_cp);
    const Campo extraApuracao = r.numero(DEB_ESP, 255, "Valores recolhidos ou a recolher, extra-apuração."_cp);
    r.verificaOrdem();
    // The list repeats the parameter order, and that order is what ties each amount to its field
    // number. Take care with the similar names: the adjustments that come from the fiscal document
    // (03 and 07) go before the general ones (04 and 08).
    return r.grava({debitos, ajustesDebitoDocumento, ajustesDebito, estornosCredito, creditos,
                    ajustesCreditoDocumento, ajustesCredito, estornosDebito, credorAnterior, saldoApurado, deducoes,
                    recolher, credorTransportar, extraApuracao});
}

// The value comes last here, after the description, while E115 takes the value before the
// description. All three arguments are strings, so a call copied from one record to the other
// compiles with the two exchanged.
int RegistroE111(const char *COD_AJ_APUR, const char *DESCR_COMPL_AJ, const char *VL_AJ_APUR)
{
    Registro r("E111", " REGISTRO E111", 114);
    if (!r)
        return -1;
    const Campo codigo = r.texto(COD_AJ_APUR, 8,
                                 "Código do ajuste da apuração e dedução, conforme a Tabela indicada no item 5.1.1."_cp);
    const Campo descricao = r.texto(DESCR_COMPL_AJ, 255, "Descrição complementar do ajuste da apuração."_cp);
    const Campo valor = r.numero(VL_AJ_APUR, 255, "Valor do ajuste da apuração"_cp);
    r.verificaOrdem();
    return r.grava({codigo, descricao, valor});
}

// Only the choices particular to E112 are made here: its code, header, label width and the text
// formatter for the origin indicator. A change to the fields or to the check belongs in
// gravaProcessoDoAjuste and will also affect E230.
int RegistroE112(const char *NUM_DA, const char *NUM_PROC, const char *IND_PROC, const char *PROC,
                 const char *TXT_COMPL)
{
    return gravaProcessoDoAjuste("E112", " REGISTRO E112", 114, FormatoDaOrigem::Texto, NUM_DA, NUM_PROC, IND_PROC,
                                 PROC, TXT_COMPL);
}

int RegistroE113(const char *COD_PART, const char *COD_MOD, const char *SER, const char *SUB, const char *NUM_DOC,
                 const char *DT_DOC, const char *CHV_NFE, const char *COD_ITEM, const char *VL_AJ_ITEM)
{
    Registro r("E113", " REGISTRO E113", 114);
    if (!r)
        return -1;
    // Only the formatting is shared with E240. The -1 test has to come before this call because
    // the helper uses r straight away.
    const DocumentoDoAjuste d =
        formataDocumentoDoAjuste(r, COD_PART, COD_MOD, SER, SUB, NUM_DOC, DT_DOC, CHV_NFE, COD_ITEM, VL_AJ_ITEM);
    r.verificaOrdem();
    // Document model and issue date are checked separately, the model as error 1 and the date as
    // error 2. In E240 the same date error is number 1, because there it is the first check.
    if (!sped::vCod_modelo_documento_fiscal_4_1_1(d.modelo))
        r.erro(1, "Código do modelo do documento fiscal, conforme a Tabela 4.1.1 : "_cp, d.modelo);
    if (!sped::IsSPEDDate(d.emissao))
        r.erro(2, "Data da emissão do documento fiscal Inválida (DDMMAAAA) : "_cp, d.emissao);
    return r.grava({d.participante, d.modelo, d.serie, d.subserie, d.numero, d.emissao, d.chave, d.item, d.valor});
}

int RegistroE115(const char *COD_INF_ADIC, const char *VL_INF_ADIC, const char *DESCR_COMPL_AJ)
{
    Registro r("E115", " REGISTRO E115", 114);
    if (!r)
        return -1;
    // The two adjacent literals are joined into one before the suffix applies, so _cp covers the
    // whole label although only the first piece carries it. The comma and space at the end of the
    // first piece keep the words apart.
    const Campo codigo = r.numero(COD_INF_ADIC, 255,
                                  "Código da informação adicional conforme tabela a ser definida pelas SEFAZ, "_cp
                                  "conforme tabela definida no item 5.2.");
    const Campo valor = r.numero(VL_INF_ADIC, 255, "Valor referente à informação adicional"_cp);
    const Campo descricao = r.texto(DESCR_COMPL_AJ, 255, "Descrição complementar do ajuste"_cp);
    r.verificaOrdem();
    return r.grava({codigo, valor, descricao});
}

int RegistroE116(const char *COD_OR, const char *VL_OR, const char *DT_VCTO, const char *COD_REC,
                 const char *NUM_PROC, const char *IND_PROC, const char *PROC, const char *TXT_COMPL)
{
    Registro r("E116", " REGISTRO E116", 105);
    if (!r)
        return -1;
    const Campo obrigacao = r.texto(COD_OR, 3, "Código da obrigação a recolher, conforme a Tabela 5.4"_cp);
    const Campo valor = r.numero(VL_OR, 255, "Valor da obrigação a recolher"_cp);
    // This call passes its own last argument, 106, which the other data calls leave out. It is
    // independent of the 105 given to the constructor, so changing one does not change the other;
    // the same goes for the 103 in the revenue code call below.
    const Campo vencimento = r.data(DT_VCTO, "Data de vencimento da obrigação"_cp, 106);
    const Campo receita = r.texto(COD_REC, 255,
                                  "Código de receita referente à obrigação, próprio da unidade da federação, "_cp
                                  "conforme legislação estadual,"_cp,
                                  103);
    const Campo processo = r.texto(
        NUM_PROC, 255, "Número do processo ou auto de infração ao qual a obrigação está vinculada, se houver."_cp);
    const Campo origem = r.texto(IND_PROC, 1, "Indicador da origem do processo:");
    const Campo resumo = r.texto(PROC, 255, "Descrição resumida do processo que embasou o lançamento"_cp);
    const Campo complemento = r.texto(TXT_COMPL, 255, "Descrição complementar das obrigações a recolher."_cp);
    r.verificaOrdem();
    // The due date is the only field tested in this record. The origin indicator is formatted as
    // text and goes to grava without passing through vInd_origem_processo, which in this block is
    // called only for E112 and E230.
    if (!sped::IsSPEDDate(vencimento))
        r.erro(1, "Data de vencimento da obrigação Inválida (DDMMAAAA) : "_cp, vencimento);
    return r.grava({obrigacao, valor, vencimento, receita, processo, origem, resumo, complemento});
}

int RegistroE200(const char *UF, const char *DT_INI, const char *DT_FIN)
{
    Registro r("E200", " REGISTRO E200", 218);
    if (!r)
        return -1;
    // A UF da apuração não é conferida.
    const Campo uf = r.texto(UF, 2, "Sigla da unidade da federação a que se refere a apuração do ICMS ST"_cp);
    const Campo inicio = r.data(DT_INI, "Data inicial a que a apuração se refere"_cp);
    const Campo fim = r.data(DT_FIN, "Data final a que a apuração se refere"_cp);
    r.verificaOrdem();
    // The dates are the second and third values of this record, after the state, yet their errors
    // are numbers 1 and 2, because the numbering counts checks and not fields.
    if (!sped::IsSPEDDate(inicio))
        r.erro(1, "Data Inicial Inválida (DDMMAAAA) :: "_cp, inicio);
    if (!sped::IsSPEDDate(fim))
        r.erro(2, "Data Final Inválida (DDMMAAAA) :: "_cp, fim);
    return r.grava({uf, inicio, fim});
}

// Parallel to E110 but with another order: after the movement indicator come the credits (03 to
// 07), then the debits (08 to 10), then the balances. Amounts can't be carried over from an E110
// call by position. Here too the caller does the arithmetic and this function only formats and
// writes.
int RegistroE210(const char *IND_MOV_ST, const char *VL_SLD_CRED_ANT_ST, const char *VL_DEVOL_ST,
                 const char *VL_RESSARC_ST, const char *VL_OUT_CRED_ST, const char *VL_AJ_CREDITOS_ST,
                 const char *VL_RETENCAO_ST, const char *VL_OUT_DEB_ST, const char *VL_AJ_DEBITOS_ST,
                 const char *VL_SLD_DEV_ANT_ST, const char *VL_DEDUCOES_ST, const char *VL_ICMS_RECOL_ST,
                 const char *VL_SLD_CRED_ST_TRANSPORTAR, const char *DEB_ESP_ST)
{
    Registro r("E210", " REGISTRO E210", 218);
    if (!r)
        return -1;
    const Campo movimento =
        r.texto(IND_MOV_ST, 1, "Indicador de movimento: 0 - Sem operações com ST; 1 - Com operações de ST"_cp);
    const Campo credorAnterior = r.numero(
        VL_SLD_CRED_ANT_ST, 255, "Valor do \"Saldo credor de período anterior - Substituição Tributária\""_cp);
    const Campo devolucao = r.numero(VL_DEVOL_ST, 255, "Valor total do ICMS ST de devolução de mercadorias"_cp);
    const Campo ressarcimento = r.numero(VL_RESSARC_ST, 255, "Valor total do ICMS ST de ressarcimentos");
    const Campo outrosCreditos = r.numero(
        VL_OUT_CRED_ST, 255, "Valor total de Ajustes \"Outros créditos ST\" e \"Estorno de débitos ST\""_cp);
    const Campo ajustesCredito = r.numero(
        VL_AJ_CREDITOS_ST, 255,
        "Valor total dos ajustes a crédito de ICMS ST, provenientes de ajustes do documento fiscal."_cp);
    const Campo retido = r.numero(VL_RETENCAO_ST, 255, "Valor Total do ICMS retido por Substituição Tributária"_cp);
    const Campo outrosDebitos = r.numero(
        VL_OUT_DEB_ST, 255, "Valor Total dos ajustes \"Outros débitos ST\" e \"Estorno de créditos ST\""_cp);
    const Campo ajustesDebito = r.numero(
        VL_AJ_DEBITOS_ST, 255,
        "Valor total dos ajustes a débito de ICMS ST, provenientes de ajustes do documento fiscal."_cp);
    // With the record code as field 01 and the movement indicator as 02, the label's formula takes
    // debits minus credits. For example, 08 at 500, 10 at 20, 03 at 100, 04 at 50 and the rest
    // zero give 520 - 150 = 370, which the caller passes here. Deductions of 70 then leave 300 for
    // field 13.
    const Campo devedor = r.numero(
        VL_SLD_DEV_ANT_ST, 255,
        "Valor total de \"Saldo devedor antes das deduções\" = (08+09+10)-(03+04+05+06+07)]"_cp);
    const Campo deducoes = r.numero(VL_DEDUCOES_ST, 255, "Valor total dos ajustes \"Deduções ST\""_cp);
    const Campo recolher = r.numero(VL_ICMS_RECOL_ST, 255, "Imposto a recolher ST (11-12)");
    // The reverse of the formula for field 11: credits minus debits. Credits of 600 in 03 to 07
    // against debits of 520 in 08 to 10 give 80 to carry forward.
    const Campo credorTransportar = r.numero(
        VL_SLD_CRED_ST_TRANSPORTAR, 255,
        "Saldo credor de ST a transportar para o período seguinte [(03+04+05+06+07)– (08+09+10)]."_cp);
    const Campo extraApuracao =
        r.numero(DEB_ESP_ST, 255, "Valores   recolhidos   ou   a   recolher,   extra-apuração."_cp);
    r.verificaOrdem();
    return r.grava({movimento, credorAnterior, devolucao, ressarcimento, outrosCreditos, ajustesCredito, retido,
                    outrosDebitos, ajustesDebito, devedor, deducoes, recolher, credorTransportar, extraApuracao});
}

// Takes the same three values in the same order as E111; what changes is the record code, the
// header and the label width, 82 instead of 114. No check function runs on them, so after
// verificaOrdem they go straight to grava.
int RegistroE220(const char *COD_AJ_APUR, const char *DESCR_COMPL_AJ, const char *VL_AJ_APUR)
{
    Registro r("E220", " REGISTRO E220", 82);
    if (!r)
        return -1;
    const Campo codigo = r.texto(COD_AJ_APUR, 8,
                                 "Código do ajuste da apuração e dedução, conforme a Tabela indicada no item 5.1.1"_cp);
    const Campo descricao = r.texto(DESCR_COMPL_AJ, 255, "Descrição complementar do ajuste da apuração"_cp);
    const Campo valor = r.numero(VL_AJ_APUR, 255, "Valor do ajuste da apuração"_cp);
    r.verificaOrdem();
    return r.grava({codigo, descricao, valor});
}

int RegistroE230(const char *NUM_DA, const char *NUM_PROC, const char *IND_PROC, const char *PROC,
                 const char *TXT_COMPL)
{
    // Diferente do E112, o indicador passa pelo formatador numérico.
    return gravaProcessoDoAjuste("E230", " REGISTRO E230", 82, FormatoDaOrigem::Numero, NUM_DA, NUM_PROC, IND_PROC,
                                 PROC, TXT_COMPL);
}

int RegistroE240(const char *COD_PART, const char *COD_MOD, const char *SER, const char *SUB, const char *NUM_DOC,
                 const char *DT_DOC, const char *CHV_NFE, const char *COD_ITEM, const char *VL_AJ_ITEM)
{
    Registro r("E240", " REGISTRO E240", 82);
    if (!r)
        return -1;
    // Diferente do E113, o modelo do documento não é conferido.
    const DocumentoDoAjuste d =
        formataDocumentoDoAjuste(r, COD_PART, COD_MOD, SER, SUB, NUM_DOC, DT_DOC, CHV_NFE, COD_ITEM, VL_AJ_ITEM);
    // From here on the record goes its own way from E113: the issue date is its only check, so its
    // error is number 1.
    r.verificaOrdem();
    if (!sped::IsSPEDDate(d.emissao))
        r.erro(1, "Data da emissão do documento fiscal Inválida (DDMMAAAA) : "_cp, d.emissao);
    return r.grava({d.participante, d.modelo, d.serie, d.subserie, d.numero, d.emissao, d.chave, d.item, d.valor});
}

// Same eight values and same single check as E116, but not an exact copy. The process number is
// formatted with 15 instead of 255, and the date and revenue code calls have no extra last
// argument. Compare the calls one by one before merging the two functions.
int RegistroE250(const char *COD_OR, const char *VL_OR, const char *DT_VCTO, const char *COD_REC,
                 const char *NUM_PROC, const char *IND_PROC, const char *PROC, const char *TXT_COMPL)
{
    Registro r("E250", " REGISTRO E250", 218);
    if (!r)
        return -1;
    const Campo obrigacao = r.texto(COD_OR, 3, "Código da obrigação a recolher, conforme a Tabela 5.4"_cp);
    const Campo valor = r.numero(VL_OR, 255, "Valor da obrigação ICMS ST a recolher"_cp);
    const Campo vencimento = r.data(DT_VCTO, "Data de vencimento da obrigação"_cp);
    const Campo receita = r.texto(
        COD_REC, 255, "Código   de   receita   referente   à   obrigação,   próprio da unidade da federação"_cp);
    const Campo processo = r.texto(
        NUM_PROC, 15, "Número do processo ou auto de infração ao qual a obrigação está vinculada, se houver"_cp);
    const Campo origem = r.texto(
        IND_PROC, 1,
        "Indicador da origem do processo: 0- Sefaz; 1- Justiça Federal; 2- Justiça Estadual; 9- Outros"_cp);
    const Campo resumo = r.texto(PROC, 255, "Descrição resumida do processo que embasou o lançamento"_cp);
    const Campo complemento = r.texto(TXT_COMPL, 255, "Descrição complementar das obrigações a recolher"_cp);
    r.verificaOrdem();
    if (!sped::IsSPEDDate(vencimento))
        r.erro(1, "Data de vencimento da obrigação Inválida (DDMMAAAA) : "_cp, vencimento);
    return r.grava({obrigacao, valor, vencimento, receita, processo, origem, resumo, complemento});
}

// Same shape as E200: one descriptive field followed by the start and end dates, with errors 1 and
// 2 kept for the dates.
int RegistroE500(const char *IND_APUR, const char *DT_INI, const char *DT_FIN)
{
    Registro r("E500", " REGISTRO E500", 43);
    if (!r)
        return -1;
    // O indicador de período não é conferido.
    const Campo periodo = r.texto(IND_APUR, 1, "Indicador de período de apuração do IPI:"_cp);
    const Campo inicio = r.data(DT_INI, "Data inicial a que a apuração se refere"_cp);
    const Campo fim = r.data(DT_FIN, "Data final a que a apuração se refere"_cp);
    r.verificaOrdem();
    if (!sped::IsSPEDDate(inicio))
        r.erro(1, "Data Inicial Inválida (DDMMAAAA) : "_cp, inicio);
    if (!sped::IsSPEDDate(fim))
        r.erro(2, "Data Final Inválida (DDMMAAAA) : "_cp, fim);
    return r.grava({periodo, inicio, fim});
}

int RegistroE510(const char *CFOP, const char *CST_IPI, const char *VL_CONT_IPI, const char *VL_BC_IPI,
                 const char *VL_IPI)
{
    Registro r("E510", " REGISTRO E510", 62);
    if (!r)
        return -1;
    // The CFOP goes through texto and the tax code after it through numero, although both are
    // short codes. The check further down receives this formatted Campo, so changing the formatter
    // would also change what vCOD_CFOP sees.
    const Campo cfop = r.texto(CFOP, 4, "Código Fiscal de Operação e Prestação do agrupamento de itens:"_cp);
    const Campo tributacao = r.numero(CST_IPI, 2, "Código de Tributação do IPI creditado/debitado:"_cp);
    const Campo contabil = r.numero(VL_CONT_IPI, 255, "Parcela correspondente ao \"Valor Contábil\":"_cp);
    const Campo base =
        r.numero(VL_BC_IPI, 255, "Parcela correspondente ao \"Valor da base de cálculo do IPI\":"_cp);
    const Campo ipi = r.numero(VL_IPI, 255, "Parcela correspondente ao \"Valor do IPI\":");
    r.verificaOrdem();
    if (!sped::vCOD_CFOP(cfop))
        r.erro(1, "Numero de CFOP inválido : "_cp, cfop);
    return r.grava({cfop, tributacao, contabil, base, ipi});
}

// Debits and credits alternate here instead of being grouped as in E110: previous credit balance,
// debits, credits, other debits, other credits. The two closing balances follow, the credit to
// carry forward before the debit to pay. All of them are supplied by the caller; nothing is added
// up here.
int RegistroE520(const char *VL_SD_ANT_IPI, const char *VL_DEB_IPI, const char *VL_CRED_IPI, const char *VL_OD_IPI,
                 const char *VL_OC_IPI, const char *VL_SC_IPI, const char *VL_SD_IPI)
{
    Registro r("E520", " REGISTRO E520", 76);
    if (!r)
        return -1;
    const Campo credorAnterior =
        r.numero(VL_SD_ANT_IPI, 255, "Saldo credor do IPI transferido do per íodo anterior:"_cp);
    const Campo debitos =
        r.numero(VL_DEB_IPI, 255, "Valor total dos débitos por \"Saídas com débito do imposto\":"_cp);
    const Campo creditos = r.numero(
        VL_CRED_IPI, 255, "Valor total dos créditos por \"Entradas e aquisições com crédito do imposto\":"_cp);
    const Campo outrosDebitos =
        r.numero(VL_OD_IPI, 255, "Valor de \"Outros débitos\" do IPI (inclusive estornos de crédito):"_cp);
    const Campo outrosCreditos =
        r.numero(VL_OC_IPI, 255, "Valor de \"Outros cr éditos\" do IPI (inclusive estornos de crédito):"_cp);
    const Campo credorTransportar =
        r.numero(VL_SC_IPI, 255, "Valor do saldo credor do IPI a transportar para o per íodo seguinte:"_cp);
    const Campo devedor = r.numero(VL_SD_IPI, 255, "Valor do saldo devedor do IPI a recolher:");
    r.verificaOrdem();
    return r.grava({credorAnterior, debitos, creditos, outrosDebitos, outrosCreditos, credorTransportar, devedor});
}

// The direction of the adjustment travels in IND_AJ, apart from the amount: by the label, "0" with
// a value of 150 is a debit of 150 and "1" with the same value a credit of 150. The codes listed
// in the labels are descriptive text; no check function compares the fields with them.
int RegistroE530(const char *IND_AJ, const char *VL_AJ, const char *COD_AJ, const char *IND_DOC,
                 const char *NUM_DOC, const char *DESCR_AJ)
{
    Registro r("E530", " REGISTRO E530", 218);
    if (!r)
        return -1;
    const Campo tipo = r.texto(IND_AJ, 1, "Indicador do tipo de ajuste: 0- Ajuste a débito; 1- Ajuste a crédito"_cp);
    const Campo valor = r.numero(VL_AJ, 255, "Valor do ajuste");
    const Campo codigo =
        r.texto(COD_AJ, 3, "Código do ajuste da apuração, conforme a Tabela indicada no item 4.5.4."_cp);
    const Campo origem = r.texto(IND_DOC, 1,
                                 "Indicador da origem do documento vinculado ao ajuste: 0 - Processo Judicial; "
                                 "1 - Processo Administrativo; 2 - PER/DCOMP; 9 - Outros.");
    const Campo documento = r.texto(
        NUM_DOC, 255, "Número do documento / processo / declaração ao qual o ajuste está vinculado, se houver"_cp);
    const Campo descricao = r.texto(DESCR_AJ, 255, "Descrição resumida do ajuste."_cp);
    r.verificaOrdem();
    return r.grava({tipo, valor, codigo, origem, documento, descricao});
}

// Receives nothing from the other records, so any data about the block that the closing line needs
// has to come from FechaBloco itself. Its result is returned unchanged, as E001 does with
// AbreBloco.
int RegistroE990(void)
{
    return sped::FechaBloco("E990", " REGISTRO E990", 0);
}
