// Rótulos, máscaras, formatos e campos só de leitura das tabelas dos módulos de
// dados, como as janelas de cadastro, as grades e os relatórios os mostram.
#include "fiscal/dados/tdm1.h"

#include "platform/db/dataset.h"

#include <iterator>

namespace fiscal::dados {

namespace {

constexpr AjusteCampo kAjustes[] = {
    {"Empresas", "Cód. da natureza jurídica", "", "999-9;1;_", false},
    {"Empresas", "UF", "", ">a>a;0;_", false},
    {"Empresas", "Cep", "", "99.999-999;0;_", false},
    {"Empresas", "CGC/MF", "", "99.999.999/9999-99;0;_", false},
    {"Empresas", "Data de reg. na Junta", "", "!99/99/0000;1;_", false},
    {"Empresas", "CAE", "", "99.999;1;_", false},
    {"Empresas", "Classe Simples Estadual", "", ">a;1;_", false},
    {"Empresas", "NovoCNAE", "CNAE", "99.99-9/99;1;_", false},
    {"Empresas", "AliqISS", "Alíquota ISS", "", false},
    {"Empresas", "CodEmprMatriz", "Cód. Empresa Matriz", "", false},
    {"Contador", "Cep", "", "99.999-999;0;_", false},
    {"Contador", "CPF", "", "999.999.999-99;1;_", false},
    {"Fornecedores", "CGC", "Cnpj/MF", "", false},
    {"Fornecedores", "Estado", "", ">a>a;0;_", false},
    {"Fornecedores", "CodCtaForn", "Conta Contábil Fornecedor", "", false},
    {"Fornecedores", "CodCtaClie", "Conta Contábil Cliente", "", false},
    {"Fornecedores", "FornMEouEPP", "Forn. ME ou EPP", "", false},
    {"Fornecedores", "Edrc", "Endereço", "", false},
    {"Fornecedores", "Numr", "Número", "", false},
    {"Fornecedores", "Cmpl", "Complemento", "", false},
    {"Fornecedores", "Brro", "Bairro", "", false},
    {"Fornecedores", "Munp", "Município", "", false},
    {"Fornecedores", "Pais", "País", "", false},
    {"Fornecedores", "Tlfn", "Telefone", "", false},
    {"Fornecedores", "Cod_Pais", "Cód. País", "", false},
    {"Fornecedores", "Cod_Mun", "Cód. Município", "", false},
    {"NovoCFOP", "CfTotFat", "", ">a;1;_", false},
    {"NovoCFOP", "CfTotCmpr", "", ">a;1;_", false},
    {"NovoCFOP", "CfTotDevFat", "", ">a;1;_", false},
    {"NovoCFOP", "CfTotDevCmpr", "", ">a;1;_", false},
    {"Historic", "NumSeq", "", "", true},
    {"Historic", "CodHist", "Código", "", false},
    {"Historic", "Descricao", "Descrição", "", false},
    {"Historic", "CodConta", "Cód. Conta", "", false},
    {"ContasCx", "NumSeq", "", "", true},
    {"ContasCx", "CodConta", "Código", "", false},
    {"ContasCx", "Descricao", "Descrição", "", false},
    {"ContasCx", "EntradaSaida", "E/S", "", false},
    {"ContasCx", "CentroCusto", "Centro de Custo", "", false},
    {"TbIE_ST_UF", "CodgEmpr", "Cód. Empresa", "", false},
    {"TbIE_ST_UF", "UF_ST", "UF", "", false},
    {"TbIE_ST_UF", "IE_ST", "Insc. Estadual ST", "", false},
    {"TbNatZ", "Cod_Nat", "Código", "", false},
    {"TbNatZ", "Descr_Nat", "Descrição da natureza", "", false},
    {"TbInfC", "Cod_Inf", "Código", "", false},
    {"TbInfC", "Txt1", "Linha 1", "", false},
    {"TbInfC", "Txt2", "Linha 2", "", false},
    {"TbInfC", "Txt3", "Linha 3", "", false},
    {"TbObsv", "Cod_Obsv", "Código", "", false},
    {"TbObsv", "Txt1", "Linha 1", "", false},
    {"TbObsv", "Txt2", "Linha 2", "", false},
    {"TbObsv", "Txt3", "Linha 3", "", false},
    {"TbMailing", "ID", "", "", true},
    {"TbEmail", "ID", "", "", true},
    {"TbSpedPrmt", "ID", "", "", true},
};

constexpr const char *kData = "!99/99/0000;1;_";
constexpr const char *kConta = "999.999-9;1;_";

constexpr AjusteCampo kAjustesTDM2[] = {
    // Livros e caixa.
    {"Caixa", "ID", "", "", true},
    {"Caixa", "Data", "", kData, false},
    {"Caixa", "Diário: Conta Debitada", "Cód. Conta", "", false},
    {"Caixa", "Diário: Conta Creditada", "Cód. Hist.", "", false},
    {"Entradas", "ID", "", "", true},
    {"EntradasAliq", "ID", "", "", true},
    {"Saidas", "ID", "", "", true},
    {"SaidasAliq", "ID", "", "", true},
    {"Servicos", "ID", "", "", true},
    {"Inventario", "ID", "", "", true},
    // Plano de contas.
    {"PlanCont", "UsoVorn", "", "", true},
    {"PlanCont", "CodCta", "", kConta, false},
    {"PlanCont", "CodCtaGrupo", "", kConta, false},
    {"PlanCont", "NatCta", "", ">A;1;_", false},
    {"PlanCont", "CorrCta", "", ">a", false},
    {"PlanCont", "EncerraParaBalanco", "", ">a", false},
    {"PlanCont", "ParteBLalurCta", "", ">a", false},
    {"PlanCont", "BaseParaIR", "", ">a", false},
    {"PlanCont", "BaseParaCSL", "", ">a", false},
    {"PlanCont", "ContabPagtoAutom", "", ">a", false},
    {"PlanCont", "Orcamento01", "Orçamento Janeiro", "", false},
    {"PlanCont", "Orcamento02", "Orçamento Fevereiro", "", false},
    {"PlanCont", "Orcamento03", "Orçamento Março", "", false},
    {"PlanCont", "Orcamento04", "Orçamento Abril", "", false},
    {"PlanCont", "Orcamento05", "Orçamento Maio", "", false},
    {"PlanCont", "Orcamento06", "Orçamento Junho", "", false},
    {"PlanCont", "Orcamento07", "Orçamento Julho", "", false},
    {"PlanCont", "Orcamento08", "Orçamento Agosto", "", false},
    {"PlanCont", "Orcamento09", "Orçamento Setembro", "", false},
    {"PlanCont", "Orcamento10", "Orçamento Outubro", "", false},
    {"PlanCont", "Orcamento11", "Orçamento Novembro", "", false},
    {"PlanCont", "Orcamento12", "Orçamento Dezembro", "", false},
    // Diário e lotes.
    {"Diario", "Data", "", kData, false},
    {"Diario", "CodCta", "", kConta, false},
    {"Diario", "DebCred", "D/C", ">a", false},
    {"Diario", "ValorDeb", "Débito", "", false},
    {"Diario", "ValorCred", "Crédito", "", false},
    {"Diario", "Hist1", "Histórico - linha 1", "", false},
    {"Diario", "Hist2", "Histórico - linha 2", "", false},
    {"Diario", "Hist3", "Histórico - linha 3", "", false},
    {"Diario", "Hist4", "Histórico - linha 4", "", false},
    {"Diario", "Hist5", "Histórico - linha 5", "", false},
    {"LotD", "Lote", "", "", true},
    {"LotD", "Data", "", kData, false},
    {"LotD", "TotalDebitos", "Total Débitos", "", false},
    {"LotD", "TotalCreditos", "Total Créditos", "", false},
    {"LotD", "Situacao", "Situação", "", false},
    {"DCCA", "DebCred", "", ">a;1;_", false},
    {"Demo", "VlrConta", "", ">a", false},
    {"Demo", "TipoValor", "", ">a", false},
    // Emissor de cupom.
    {"TbECFM", "DtEmissao", "Emissão", "!90/90/0000;1;_", false},
    {"TbECFM", "NumrMaqn", "Nº Máq.", "", false},
    {"TbECFM", "NumrSerieFabric", "Nº Série Fabric.", "", false},
    {"TbECFM", "ModDocmFiscal", "Modelo", "", false},
    {"TbECFM", "NCOOID", "Início do dia", "", false},
    {"TbECFM", "NCOOFD", "Final do dia", "", false},
    {"TbECFM", "VlrGrndTotalInicDia", "Início do dia", "", false},
    {"TbECFM", "VlrGrndTotalFinDia", "Final do dia", "", false},
    {"TbECFM", "NumrContadorRedZ", "Nº Contador Red. Z", "", false},
    {"TbECFM", "CnpjCpf", "CNPJ/CPF", "", false},
    {"TbECFM", "VlrPis", "Valor Pis", "", false},
    {"TbECFM", "VlrCofins", "Valor Cofins", "", false},
    {"TbECFM", "CodECF", "Cód. ECF", "", false},
    {"TbECFA", "DtEmissao", "Emissão", "", false},
    {"TbECFA", "NumrMaqn", "Nº Máq.", "", false},
    {"TbECFA", "StucTrib", "Sit. tributária", "", false},
    {"TbECFA", "AliqSubsTrib", "Alíq.", "", false},
    {"TbECFA", "VlrAcumTotalizParcial", "Vlr. Acum. Tot. Parcial", "", false},
    {"TbECFA", "VlrIcms", "Vlr. Icms", "", false},
    {"TbECFA", "Trib", "Trib.", "", false},
    // Duplicatas.
    {"Duplicatas", "NumrSqnc", "Núm. seq.", "", true},
    {"Duplicatas", "NumrOrdmFtur", "Núm. Ord. Fatura", "", false},
    {"Duplicatas", "DtEmss", "Data de emissão", "", false},
    {"Duplicatas", "DtExpd", "Data de expedição", "", false},
    {"Duplicatas", "VlrDupl", "Valor duplicata", "", false},
    {"Duplicatas", "ImpsPago", "Imposto pago", "", false},
    {"Duplicatas", "CnpjCpdr", "Cnpj comprador", "", false},
    {"Duplicatas", "NomeCpdr", "Comprador", "", false},
    {"Duplicatas", "EdrcCpdr", "Endereço", "", false},
    {"Duplicatas", "Prca", "Praça", "", false},
    {"Duplicatas", "FlioCpdr", "Fólio Comprador", "", false},
    {"Duplicatas", "DtAssn", "Data assinatura", "", false},
    {"Duplicatas", "DtDvlc", "Data devolução", "", false},
    {"Duplicatas", "DtPrtt", "Data protesto", "", false},
    {"Duplicatas", "OfciPrtt", "Ofício Protesto", "", false},
    {"Duplicatas", "AOrdm", "À ordem", "", false},
    {"Duplicatas", "Przo", "Prazo", "", false},
    {"Duplicatas", "DtVcto", "Vencimento", "", false},
    {"Duplicatas", "DtPgto", "Data Pagto.", "", false},
    {"Duplicatas", "Obsv", "Observações", "", false},
    // Itens.
    {"Itens", "ID", "", "", true},
    {"Itens", "Tipo_Item", "Tipo Material", "", false},
};

// O livro de movimentação de combustíveis: chaves só de leitura, quantidades em
// litros com três casas.
constexpr const char *kLitros = "0.000";
constexpr AjusteCampo kAjustesTDM3[] = {
    {"TbLMC1", "ID", "", "", true},
    {"TbLMC1", "TotalEstoqueAbertura", "", "", false, kLitros},
    {"TbLMC1", "TotalVolumeRecebido", "", "", false, kLitros},
    {"TbLMC1", "TotalVolumeDisponivel", "", "", false, kLitros},
    {"TbLMC1", "TotalVendasNoDia", "", "", false, kLitros},
    {"TbLMC1", "EstoqueEscritural", "", "", false, kLitros},
    {"TbLMC1", "AjustePerdas", "", "", false, kLitros},
    {"TbLMC1", "AjusteGanhos", "", "", false, kLitros},
    {"TbLMC1", "EstoqueFechamento", "", "", false, kLitros},
    {"TbLMC2", "ID", "", "", true},
    {"TbLMC2", "EstoqueAbertura", "", "", false, kLitros},
    {"TbLMC3", "ID", "", "", true},
    {"TbLMC3", "VolumeRecebido", "", "", false, kLitros},
    {"TbLMC4", "ID", "", "", true},
    {"TbLMC4", "Val_Fecha", "", "", false, kLitros},
    {"TbLMC4", "Val_Abert", "", "", false, kLitros},
    {"TbLMC4", "Vol_Aferi", "", "", false, kLitros},
    {"TbLMC4", "Vol_Vendas", "", "", false, kLitros},
    {"TbLMC4", "Perdas", "", "", false, kLitros},
    {"TbLMC4", "Ganhos", "", "", false, kLitros},
    {"TbLMC5", "ID", "", "", true},
    {"TbLMC5", "EstoqueFechamento", "", "", false, kLitros},
};

} // namespace

std::span<const AjusteCampo> AjustesCampos() { return kAjustes; }
std::span<const AjusteCampo> AjustesCamposTDM2() { return kAjustesTDM2; }
std::span<const AjusteCampo> AjustesCamposTDM3() { return kAjustesTDM3; }

void AplicarAjustesCampos(std::span<const AjusteCampo> ajustes, const std::vector<platform::db::Dataset *> &conjuntos)
{
    for (platform::db::Dataset *d : conjuntos) {
        for (const AjusteCampo &a : ajustes) {
            if (d->name() != QString::fromUtf8(a.conjunto))
                continue;
            platform::db::FieldDisplay &exibicao = d->fieldDisplay(QString::fromUtf8(a.campo));
            exibicao.label = QString::fromUtf8(a.rotulo);
            exibicao.editMask = QString::fromUtf8(a.mascara);
            exibicao.readOnly = a.somenteLeitura;
            exibicao.displayFormat = QString::fromUtf8(a.formato);
        }
    }
}

const AjusteCampo *AjusteDoCampo(const QString &conjunto, const QString &campo)
{
    for (const AjusteCampo &a : kAjustes)
        if (conjunto == QString::fromUtf8(a.conjunto) && campo == QString::fromUtf8(a.campo))
            return &a;
    return nullptr;
}

} // namespace fiscal::dados
