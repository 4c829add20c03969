// Rótulos, máscaras, formatos e campos só de leitura das tabelas dos módulos de
// dados, como as janelas de cadastro, as grades e os relatórios os mostram.
#include "fiscal/dados/tdm1.h"
#include "fiscal/tabelas/campos.h"

#include "platform/db/dataset.h"

#include <iterator>

namespace fiscal::dados {

namespace {

// Each row ties one field of one dataset to its label, edit mask, read-only flag and number
// format. The rows here stop at the flag, so formato takes its default "". The dataset name is
// part of the key because fields repeat: Cep has one row under Empresas and another under
// Contador. A mistyped fiscal::campos constant fails to compile, but a mistyped dataset name
// compiles and simply matches nothing. Label and mask are neighbouring strings, so swapping them
// also compiles. Keep one row per dataset and field pair, since AplicarAjustesCampos lets the last
// one win and AjusteDoCampo returns the first.
constexpr AjusteCampo kAjustes[] = {
    {"Empresas", fiscal::campos::Cod_da_natureza_juridica, "", "999-9;1;_", false},
    {"Empresas", fiscal::campos::UF, "", ">a>a;0;_", false},
    {"Empresas", fiscal::campos::Cep, "", "99.999-999;0;_", false},
    {"Empresas", fiscal::campos::CGC_MF, "", "99.999.999/9999-99;0;_", false},
    {"Empresas", fiscal::campos::Data_de_reg_na_Junta, "", "!99/99/0000;1;_", false},
    {"Empresas", fiscal::campos::CAE, "", "99.999;1;_", false},
    {"Empresas", fiscal::campos::Classe_Simples_Estadual, "", ">a;1;_", false},
    {"Empresas", fiscal::campos::NovoCNAE, "CNAE", "99.99-9/99;1;_", false},
    {"Empresas", fiscal::campos::AliqISS, "Alíquota ISS", "", false},
    {"Empresas", fiscal::campos::CodEmprMatriz, "Cód. Empresa Matriz", "", false},
    {"Contador", fiscal::campos::Cep, "", "99.999-999;0;_", false},
    {"Contador", fiscal::campos::CPF, "", "999.999.999-99;1;_", false},
    {"Fornecedores", fiscal::campos::CGC, "Cnpj/MF", "", false},
    {"Fornecedores", fiscal::campos::Estado, "", ">a>a;0;_", false},
    {"Fornecedores", fiscal::campos::CodCtaForn, "Conta Contábil Fornecedor", "", false},
    {"Fornecedores", fiscal::campos::CodCtaClie, "Conta Contábil Cliente", "", false},
    {"Fornecedores", fiscal::campos::FornMEouEPP, "Forn. ME ou EPP", "", false},
    {"Fornecedores", fiscal::campos::Edrc, "Endereço", "", false},
    {"Fornecedores", fiscal::campos::Numr, "Número", "", false},
    {"Fornecedores", fiscal::campos::Cmpl, "Complemento", "", false},
    {"Fornecedores", fiscal::campos::Brro, "Bairro", "", false},
    {"Fornecedores", fiscal::campos::Munp, "Município", "", false},
    {"Fornecedores", fiscal::campos::Pais, "País", "", false},
    {"Fornecedores", fiscal::campos::Tlfn, "Telefone", "", false},
    {"Fornecedores", fiscal::campos::Cod_Pais, "Cód. País", "", false},
    {"Fornecedores", fiscal::campos::Cod_Mun, "Cód. Município", "", false},
    {"NovoCFOP", fiscal::campos::CfTotFat, "", ">a;1;_", false},
    {"NovoCFOP", fiscal::campos::CfTotCmpr, "", ">a;1;_", false},
    {"NovoCFOP", fiscal::campos::CfTotDevFat, "", ">a;1;_", false},
    {"NovoCFOP", fiscal::campos::CfTotDevCmpr, "", ">a;1;_", false},
    {"Historic", fiscal::campos::NumSeq, "", "", true},
    {"Historic", fiscal::campos::CodHist, "Código", "", false},
    {"Historic", fiscal::campos::Descricao_SemAcento, "Descrição", "", false},
    {"Historic", fiscal::campos::CodConta, "Cód. Conta", "", false},
    {"ContasCx", fiscal::campos::NumSeq, "", "", true},
    {"ContasCx", fiscal::campos::CodConta, "Código", "", false},
    {"ContasCx", fiscal::campos::Descricao_SemAcento, "Descrição", "", false},
    {"ContasCx", fiscal::campos::EntradaSaida, "E/S", "", false},
    {"ContasCx", fiscal::campos::CentroCusto, "Centro de Custo", "", false},
    {"TbIE_ST_UF", fiscal::campos::CodgEmpr, "Cód. Empresa", "", false},
    {"TbIE_ST_UF", fiscal::campos::UF_ST, "UF", "", false},
    {"TbIE_ST_UF", fiscal::campos::IE_ST, "Insc. Estadual ST", "", false},
    {"TbNatZ", fiscal::campos::Cod_Nat, "Código", "", false},
    {"TbNatZ", fiscal::campos::Descr_Nat, "Descrição da natureza", "", false},
    {"TbInfC", fiscal::campos::Cod_Inf, "Código", "", false},
    {"TbInfC", fiscal::campos::Txt1, "Linha 1", "", false},
    {"TbInfC", fiscal::campos::Txt2, "Linha 2", "", false},
    {"TbInfC", fiscal::campos::Txt3, "Linha 3", "", false},
    {"TbObsv", fiscal::campos::Cod_Obsv, "Código", "", false},
    {"TbObsv", fiscal::campos::Txt1, "Linha 1", "", false},
    {"TbObsv", fiscal::campos::Txt2, "Linha 2", "", false},
    {"TbObsv", fiscal::campos::Txt3, "Linha 3", "", false},
    {"TbMailing", fiscal::campos::ID, "", "", true},
    {"TbEmail", fiscal::campos::ID, "", "", true},
    {"TbSpedPrmt", fiscal::campos::ID, "", "", true},
};

// Shared by the date rows of the second and third tables, so it has to be declared above both. In
// the usual edit-mask notation 9 is an optional digit and 0 a required one: the year needs all
// four digits, while the day and month digits may be left blank. The 1 in the second part keeps
// the slashes in the edited text.
constexpr const char *kData = "!99/99/0000;1;_";
// Account code in groups of three, three and one digits, for example "123.456-7". The 1 in the
// second part keeps the dot and the hyphen, so the edited text has nine characters, not seven.
// Changing it to 0 would yield "1234567", which no longer compares equal to codes kept with
// punctuation.
constexpr const char *kConta = "999.999-9;1;_";
// Same 3-3-1 shape and the same kept punctuation as kConta, so both kinds of code are nine
// characters long. The a positions take letters as well as digits, and the leading > turns them
// into capitals: typing "fffffff" gives "FFF.FFF-F". With kConta in its place those letters could
// not be typed.
constexpr const char *kContaOuParceiro = ">aaa.aaa-a;1;_";
// Display format only, with no effect on what is typed or stored. The # positions appear only when
// there is a digit for them and the 0 positions appear in any case, so 1234.5 is shown with its
// thousands grouped and two decimals, and 0.5 still gets a zero before the decimal separator.
constexpr const char *kDinheiro = "#,##0.00";

// Rows are found by name, not by position, so one dataset may have rows far apart: DCCA has CodCta
// after the chart of accounts and DebCred after the batches, and Itens has its ID before the PB88
// group and Tipo_Item at the very end. Look through the whole table before adding a field, so that
// no pair appears twice. Only the PB88 rows give the sixth value, and they leave label and mask
// empty. The TbECFM date has its own mask, "!90/90/0000;1;_", where the second digit of day and
// month is required, unlike in kData.
constexpr AjusteCampo kAjustesTDM2[] = {
    // Livros e caixa.
    {"Caixa", fiscal::campos::ID, "", "", true},
    {"Caixa", fiscal::campos::Data, "", kData, false},
    {"Caixa", fiscal::campos::Diario_Conta_Debitada, "Cód. Conta", "", false},
    {"Caixa", fiscal::campos::Diario_Conta_Creditada, "Cód. Hist.", "", false},
    {"Entradas", fiscal::campos::ID, "", "", true},
    {"EntradasAliq", fiscal::campos::ID, "", "", true},
    {"Saidas", fiscal::campos::ID, "", "", true},
    {"SaidasAliq", fiscal::campos::ID, "", "", true},
    {"Servicos", fiscal::campos::ID, "", "", true},
    {"Inventario", fiscal::campos::ID, "", "", true},
    // Plano de contas.
    {"PlanCont", fiscal::campos::UsoVorn, "", "", true},
    {"PlanCont", fiscal::campos::CodCtaRef, "Cód. Conta Referencial", "", false},
    {"PlanCont", fiscal::campos::CodCta, "", kConta, false},
    {"PlanCont", fiscal::campos::CodCtaGrupo, "", kConta, false},
    {"PlanCont", fiscal::campos::ContaContraPartidaPagto, "", kConta, false},
    {"PlanCont", fiscal::campos::NatCta, "", ">A;1;_", false},
    {"PlanCont", fiscal::campos::CorrCta, "", ">a", false},
    {"PlanCont", fiscal::campos::EncerraParaBalanco, "", ">a", false},
    {"PlanCont", fiscal::campos::ParteBLalurCta, "", ">a", false},
    {"PlanCont", fiscal::campos::BaseParaIR, "", ">a", false},
    {"PlanCont", fiscal::campos::BaseParaCSL, "", ">a", false},
    {"PlanCont", fiscal::campos::ContabPagtoAutom, "", ">a", false},
    {"PlanCont", fiscal::campos::Orcamento01, "Orçamento Janeiro", "", false},
    {"PlanCont", fiscal::campos::Orcamento02, "Orçamento Fevereiro", "", false},
    {"PlanCont", fiscal::campos::Orcamento03, "Orçamento Março", "", false},
    {"PlanCont", fiscal::campos::Orcamento04, "Orçamento Abril", "", false},
    {"PlanCont", fiscal::campos::Orcamento05, "Orçamento Maio", "", false},
    {"PlanCont", fiscal::campos::Orcamento06, "Orçamento Junho", "", false},
    {"PlanCont", fiscal::campos::Orcamento07, "Orçamento Julho", "", false},
    {"PlanCont", fiscal::campos::Orcamento08, "Orçamento Agosto", "", false},
    {"PlanCont", fiscal::campos::Orcamento09, "Orçamento Setembro", "", false},
    {"PlanCont", fiscal::campos::Orcamento10, "Orçamento Outubro", "", false},
    {"PlanCont", fiscal::campos::Orcamento11, "Orçamento Novembro", "", false},
    {"PlanCont", fiscal::campos::Orcamento12, "Orçamento Dezembro", "", false},
    // As contas das linhas dos códigos de contabilização, na forma do plano; letras
    // também, para as contas do parceiro ("FFF.FFF-F" fornecedor, "CCC.CCC-C" cliente).
    {"DCCA", fiscal::campos::CodCta, "", kContaOuParceiro, false},
    // Diário e lotes.
    {"Diario", fiscal::campos::Data, "", kData, false},
    {"Diario", fiscal::campos::CodCta, "", kConta, false},
    {"Diario", fiscal::campos::DebCred, "D/C", ">a", false},
    {"Diario", fiscal::campos::ValorDeb, "Débito", "", false},
    {"Diario", fiscal::campos::ValorCred, "Crédito", "", false},
    {"Diario", fiscal::campos::Hist1, "Histórico - linha 1", "", false},
    {"Diario", fiscal::campos::Hist2, "Histórico - linha 2", "", false},
    {"Diario", fiscal::campos::Hist3, "Histórico - linha 3", "", false},
    {"Diario", fiscal::campos::Hist4, "Histórico - linha 4", "", false},
    {"Diario", fiscal::campos::Hist5, "Histórico - linha 5", "", false},
    {"LotD", fiscal::campos::Lote, "", "", true},
    {"LotD", fiscal::campos::Data, "", kData, false},
    {"LotD", fiscal::campos::TotalDebitos, "Total Débitos", "", false},
    {"LotD", fiscal::campos::TotalCreditos, "Total Créditos", "", false},
    {"LotD", fiscal::campos::Situacao_SemAcento, "Situação", "", false},
    {"DCCA", fiscal::campos::DebCred, "", ">a;1;_", false},
    {"Demo", fiscal::campos::VlrConta, "", ">a", false},
    {"Demo", fiscal::campos::TipoValor, "", ">a", false},
    // Emissor de cupom.
    {"TbECFM", fiscal::campos::DtEmissao, "Emissão", "!90/90/0000;1;_", false},
    {"TbECFM", fiscal::campos::NumrMaqn, "Nº Máq.", "", false},
    {"TbECFM", fiscal::campos::NumrSerieFabric, "Nº Série Fabric.", "", false},
    {"TbECFM", fiscal::campos::ModDocmFiscal, "Modelo", "", false},
    {"TbECFM", fiscal::campos::NCOOID, "Início do dia", "", false},
    {"TbECFM", fiscal::campos::NCOOFD, "Final do dia", "", false},
    {"TbECFM", fiscal::campos::VlrGrndTotalInicDia, "Início do dia", "", false},
    {"TbECFM", fiscal::campos::VlrGrndTotalFinDia, "Final do dia", "", false},
    {"TbECFM", fiscal::campos::NumrContadorRedZ, "Nº Contador Red. Z", "", false},
    {"TbECFM", fiscal::campos::CnpjCpf, "CNPJ/CPF", "", false},
    {"TbECFM", fiscal::campos::VlrPis, "Valor Pis", "", false},
    {"TbECFM", fiscal::campos::VlrCofins, "Valor Cofins", "", false},
    {"TbECFM", fiscal::campos::CodECF, "Cód. ECF", "", false},
    {"TbECFA", fiscal::campos::DtEmissao, "Emissão", "", false},
    {"TbECFA", fiscal::campos::NumrMaqn, "Nº Máq.", "", false},
    {"TbECFA", fiscal::campos::StucTrib, "Sit. tributária", "", false},
    {"TbECFA", fiscal::campos::AliqSubsTrib, "Alíq.", "", false},
    {"TbECFA", fiscal::campos::VlrAcumTotalizParcial, "Vlr. Acum. Tot. Parcial", "", false},
    {"TbECFA", fiscal::campos::VlrIcms, "Vlr. Icms", "", false},
    {"TbECFA", fiscal::campos::Trib, "Trib.", "", false},
    // Duplicatas.
    {"Duplicatas", fiscal::campos::NumrSqnc, "Núm. seq.", "", true},
    {"Duplicatas", fiscal::campos::NumrOrdmFtur, "Núm. Ord. Fatura", "", false},
    {"Duplicatas", fiscal::campos::DtEmss, "Data de emissão", "", false},
    {"Duplicatas", fiscal::campos::DtExpd, "Data de expedição", "", false},
    {"Duplicatas", fiscal::campos::VlrDupl, "Valor duplicata", "", false},
    {"Duplicatas", fiscal::campos::ImpsPago, "Imposto pago", "", false},
    {"Duplicatas", fiscal::campos::CnpjCpdr, "Cnpj comprador", "", false},
    {"Duplicatas", fiscal::campos::NomeCpdr, "Comprador", "", false},
    {"Duplicatas", fiscal::campos::EdrcCpdr, "Endereço", "", false},
    {"Duplicatas", fiscal::campos::Prca, "Praça", "", false},
    {"Duplicatas", fiscal::campos::FlioCpdr, "Fólio Comprador", "", false},
    {"Duplicatas", fiscal::campos::DtAssn, "Data assinatura", "", false},
    {"Duplicatas", fiscal::campos::DtDvlc, "Data devolução", "", false},
    {"Duplicatas", fiscal::campos::DtPrtt, "Data protesto", "", false},
    {"Duplicatas", fiscal::campos::OfciPrtt, "Ofício Protesto", "", false},
    {"Duplicatas", fiscal::campos::AOrdm, "À ordem", "", false},
    {"Duplicatas", fiscal::campos::Przo, "Prazo", "", false},
    {"Duplicatas", fiscal::campos::DtVcto, "Vencimento", "", false},
    {"Duplicatas", fiscal::campos::DtPgto, "Data Pagto.", "", false},
    {"Duplicatas", fiscal::campos::Obsv, "Observações", "", false},
    // Itens.
    {"Itens", fiscal::campos::ID, "", "", true},
    // Registros 88 dos postos da Paraíba: os valores em dinheiro com duas casas (as
    // leituras, quantidades, percentuais, alíquotas e o número de empregados ficam como
    // números).
    {"PB8801", fiscal::campos::CreditoEntradas, "", "", false, kDinheiro},
    {"PB8801", fiscal::campos::CreditoAtivoImob, "", "", false, kDinheiro},
    {"PB8801", fiscal::campos::CreditoTransf, "", "", false, kDinheiro},
    {"PB8801", fiscal::campos::ICMSAntecJR, "", "", false, kDinheiro},
    {"PB8801", fiscal::campos::ICMSAntecAR, "", "", false, kDinheiro},
    {"PB8801", fiscal::campos::OutrosCreditos, "", "", false, kDinheiro},
    {"PB8801", fiscal::campos::EstornoDebitos, "", "", false, kDinheiro},
    {"PB8801", fiscal::campos::SaldoCredor, "", "", false, kDinheiro},
    {"PB8802", fiscal::campos::DebitoSaidas, "", "", false, kDinheiro},
    {"PB8802", fiscal::campos::DebitoTransf, "", "", false, kDinheiro},
    {"PB8802", fiscal::campos::OutrosDebitos, "", "", false, kDinheiro},
    {"PB8802", fiscal::campos::EstornoCreditos, "", "", false, kDinheiro},
    {"PB8802", fiscal::campos::SubstEntradasJR, "", "", false, kDinheiro},
    {"PB8802", fiscal::campos::SubstEntradasAR, "", "", false, kDinheiro},
    {"PB8802", fiscal::campos::ICMSSubstSaidas, "", "", false, kDinheiro},
    {"PB8802", fiscal::campos::ICMSRetidoFonte, "", "", false, kDinheiro},
    {"PB8804", fiscal::campos::DifAliqAR, "", "", false, kDinheiro},
    {"PB8804", fiscal::campos::ImpRetidoOutrUF, "", "", false, kDinheiro},
    {"PB8806", fiscal::campos::EstoqueTributavel, "", "", false, kDinheiro},
    {"PB8806", fiscal::campos::EstoqueNaoTrib, "", "", false, kDinheiro},
    {"PB8806", fiscal::campos::EstoqueST, "", "", false, kDinheiro},
    {"PB8806", fiscal::campos::SaldoCaixa, "", "", false, kDinheiro},
    {"PB8806", fiscal::campos::SaldoBancos, "", "", false, kDinheiro},
    {"PB8806", fiscal::campos::DespesaPessoal, "", "", false, kDinheiro},
    {"PB8806", fiscal::campos::OutrosImpostos, "", "", false, kDinheiro},
    {"PB8806", fiscal::campos::DespesasGerais, "", "", false, kDinheiro},
    {"PB8814", fiscal::campos::BaseRecApur, "", "", false, kDinheiro},
    {"PB8814", fiscal::campos::MediaMensalEtrd, "", "", false, kDinheiro},
    {"PB8814", fiscal::campos::BaseRecEfetiva, "", "", false, kDinheiro},
    {"PB8814", fiscal::campos::ImpostoDevido, "", "", false, kDinheiro},
    {"PB8814", fiscal::campos::CreditoEmpregados, "", "", false, kDinheiro},
    {"PB8814", fiscal::campos::TotalAquisicoes, "", "", false, kDinheiro},
    {"PB8814", fiscal::campos::AquisicoesInternas, "", "", false, kDinheiro},
    {"PB8814", fiscal::campos::CredAquisInternas, "", "", false, kDinheiro},
    {"PB8814", fiscal::campos::VlrCredPresumido, "", "", false, kDinheiro},
    {"PB8814", fiscal::campos::ImpostoRecolher, "", "", false, kDinheiro},
    {"PB8814", fiscal::campos::SubstEntradasJR, "", "", false, kDinheiro},
    {"PB8814", fiscal::campos::SubstEntradasAR, "", "", false, kDinheiro},
    {"PB8814", fiscal::campos::ICMSSubstSaidas, "", "", false, kDinheiro},
    {"PB8814", fiscal::campos::ICMSRetidoFonte, "", "", false, kDinheiro},
    {"PB8815", fiscal::campos::OutrosRegEsp, "", "", false, kDinheiro},
    {"PB8815", fiscal::campos::Tare, "", "", false, kDinheiro},
    {"PB8815", fiscal::campos::PrevisaoRICMS, "", "", false, kDinheiro},
    {"PB8815", fiscal::campos::FAIN, "", "", false, kDinheiro},
    {"PB8815", fiscal::campos::ChequeHabit, "", "", false, kDinheiro},
    {"PB8815", fiscal::campos::ChequeEduca, "", "", false, kDinheiro},
    {"PB8815", fiscal::campos::GolPlaca, "", "", false, kDinheiro},
    {"PB8815", fiscal::campos::FIC, "", "", false, kDinheiro},
    {"PB8816", fiscal::campos::FuncepIcmsNormal, "", "", false, kDinheiro},
    {"PB8816", fiscal::campos::FuncepSubstSaidas, "", "", false, kDinheiro},
    {"PB8816", fiscal::campos::FuncepSubstEntradas, "", "", false, kDinheiro},
    {"PB8816", fiscal::campos::FuncepRegFonte, "", "", false, kDinheiro},
    {"PB8816", fiscal::campos::FuncepDifAliq, "", "", false, kDinheiro},
    {"PB8817", fiscal::campos::BaseRecApurada, "", "", false, kDinheiro},
    {"PB8817", fiscal::campos::MediaMensalEntradas, "", "", false, kDinheiro},
    {"PB8817", fiscal::campos::BaseRecEfetiva, "", "", false, kDinheiro},
    {"PB8817", fiscal::campos::ImpostoDevido, "", "", false, kDinheiro},
    {"PB8817", fiscal::campos::CredTEFECF, "", "", false, kDinheiro},
    {"PB8817", fiscal::campos::CredChequeMoradia, "", "", false, kDinheiro},
    {"PB8817", fiscal::campos::CredChequeEduca, "", "", false, kDinheiro},
    {"PB8817", fiscal::campos::VlrTotalCredOutorgado, "", "", false, kDinheiro},
    {"PB8817", fiscal::campos::ImpostoRecolher, "", "", false, kDinheiro},
    {"PB8817", fiscal::campos::SubstEntradasJR, "", "", false, kDinheiro},
    {"PB8817", fiscal::campos::SubstEntradasAR, "", "", false, kDinheiro},
    {"PB8817", fiscal::campos::ICMSSubstSaidas, "", "", false, kDinheiro},
    {"PB8817", fiscal::campos::ICMSRetidoFonte, "", "", false, kDinheiro},
    {"PB8818", fiscal::campos::DifAliq, "", "", false, kDinheiro},
    {"PB8818", fiscal::campos::DifAliqCompl, "", "", false, kDinheiro},
    {"PB8818", fiscal::campos::ImpostoAntecipado, "", "", false, kDinheiro},
    {"PB8818", fiscal::campos::SubstSaida, "", "", false, kDinheiro},
    {"PB8818", fiscal::campos::SubstEntrada, "", "", false, kDinheiro},
    {"PB8818", fiscal::campos::ICMSRetFonte, "", "", false, kDinheiro},
    {"PB8818", fiscal::campos::Faturamento, "", "", false, kDinheiro},
    {"PB8818", fiscal::campos::TotalEntradas, "", "", false, kDinheiro},
    {"Itens", fiscal::campos::Tipo_Item, "Tipo Material", "", false},
};

// O livro de movimentação de combustíveis: chaves só de leitura, quantidades em
// litros com três casas, a data da nota recebida digitada pela máscara de data.
constexpr const char *kLitros = "0.000";
// The rows take three forms: an ID that is read-only, a quantity shown with kLitros, and DtNota,
// the one field here with a mask. With kLitros, 12.5 is shown with three decimals, as 12.500.
// EstoqueFechamento appears under both TbLMC1 and TbLMC5, so a change to how it is displayed has
// to be made in both rows. A new quantity column without a row here keeps whatever display its
// dataset already gives it.
constexpr AjusteCampo kAjustesTDM3[] = {
    {"TbLMC1", fiscal::campos::ID, "", "", true},
    {"TbLMC1", fiscal::campos::TotalEstoqueAbertura, "", "", false, kLitros},
    {"TbLMC1", fiscal::campos::TotalVolumeRecebido, "", "", false, kLitros},
    {"TbLMC1", fiscal::campos::TotalVolumeDisponivel, "", "", false, kLitros},
    {"TbLMC1", fiscal::campos::TotalVendasNoDia, "", "", false, kLitros},
    {"TbLMC1", fiscal::campos::EstoqueEscritural, "", "", false, kLitros},
    {"TbLMC1", fiscal::campos::AjustePerdas, "", "", false, kLitros},
    {"TbLMC1", fiscal::campos::AjusteGanhos, "", "", false, kLitros},
    {"TbLMC1", fiscal::campos::EstoqueFechamento, "", "", false, kLitros},
    {"TbLMC2", fiscal::campos::ID, "", "", true},
    {"TbLMC2", fiscal::campos::EstoqueAbertura, "", "", false, kLitros},
    {"TbLMC3", fiscal::campos::ID, "", "", true},
    {"TbLMC3", fiscal::campos::DtNota, "", kData, false},
    {"TbLMC3", fiscal::campos::VolumeRecebido, "", "", false, kLitros},
    {"TbLMC4", fiscal::campos::ID, "", "", true},
    {"TbLMC4", fiscal::campos::Val_Fecha, "", "", false, kLitros},
    {"TbLMC4", fiscal::campos::Val_Abert, "", "", false, kLitros},
    {"TbLMC4", fiscal::campos::Vol_Aferi, "", "", false, kLitros},
    {"TbLMC4", fiscal::campos::Vol_Vendas, "", "", false, kLitros},
    {"TbLMC4", fiscal::campos::Perdas, "", "", false, kLitros},
    {"TbLMC4", fiscal::campos::Ganhos, "", "", false, kLitros},
    {"TbLMC5", fiscal::campos::ID, "", "", true},
    {"TbLMC5", fiscal::campos::EstoqueFechamento, "", "", false, kLitros},
};

} // namespace

// The span takes its length from the array, so a new row in kAjustes is seen by callers with no
// count to update. The array has static storage, so the view stays valid for the whole run and may
// be kept; nothing is copied, and the rows cannot be changed through it.
std::span<const AjusteCampo> AjustesCampos() { return kAjustes; }
// Kept apart from the first table so that a caller can pair these rows with the datasets of their
// own module. Handing them to AplicarAjustesCampos with the wrong datasets raises no error: names
// such as "Caixa" just find no match.
std::span<const AjusteCampo> AjustesCamposTDM2() { return kAjustesTDM2; }
// Same kind of static view as the two above, here over the TbLMC rows. Reading it during the
// start-up of another global object is also fine, because the array is a compile-time constant and
// is ready before any constructor runs.
std::span<const AjusteCampo> AjustesCamposTDM3() { return kAjustesTDM3; }

// Joins the two lists by dataset name and writes each matching row into that dataset's display
// settings. Nothing is reported back: a row whose dataset is not in conjuntos is skipped, a
// dataset without rows is left alone, and an empty list on either side makes the call do nothing.
// Running it again with the same arguments writes the same values. Every pointer in conjuntos must
// be non-null, because name() is called on it without a check.
void AplicarAjustesCampos(std::span<const AjusteCampo> ajustes, const std::vector<platform::db::Dataset *> &conjuntos)
{
    // Datasets are the outer loop, so two entries with the same name both receive the full set of
    // rows.
    for (platform::db::Dataset *d : conjuntos) {
        // The scan runs to the end of the table for every dataset and does not stop at a match,
        // because one dataset usually owns several rows and they need not be adjacent. If a pair
        // were repeated, the later row would overwrite the earlier one.
        for (const AjusteCampo &a : ajustes) {
            // The comparison is exact and case-sensitive: "TbLMC1" matches neither "tblmc1" nor
            // "TbLMC2". A dataset renamed in its module without the same change in the tables
            // would lose its labels and masks with no message.
            if (d->name() != QString::fromUtf8(a.conjunto))
                continue;
            // Must stay a reference. The four assignments below write into the settings held by
            // the dataset; with a copy they would be lost at the end of the iteration.
            platform::db::FieldDisplay &exibicao = d->fieldDisplay(QString::fromUtf8(a.campo));
            // All four settings are assigned, empty ones included, so a row replaces the field's
            // earlier display as a whole and does not merge with it. For Caixa.Data the result is
            // an empty label, the kData mask, read-only false and an empty format. The accented
            // labels are decoded as UTF-8, so this source has to be saved in that encoding.
            exibicao.label = QString::fromUtf8(a.rotulo);
            // The three parts of the mask are passed on as one string; nothing here splits or
            // checks them, so a malformed mask goes through unnoticed. Some rows, such as CorrCta
            // with ">a", give only the first part.
            exibicao.editMask = QString::fromUtf8(a.mascara);
            // False is written too, so a row that only meant to add a label also clears a
            // read-only flag set on that field before this call.
            exibicao.readOnly = a.somenteLeitura;
            // Empty for every row that omits the sixth value, which also removes a format set
            // earlier. The rows with kDinheiro or kLitros are the ones that put a pattern here.
            exibicao.displayFormat = QString::fromUtf8(a.formato);
        }
    }
}

// Linear search by dataset and field, both compared exactly. It reads kAjustes, the rows behind
// AjustesCampos, and not the settings held by a dataset, so it works with no dataset at hand and
// does not see a label or mask changed at run time. The result points into the static table: it
// stays valid for the whole run and must not be deleted.
const AjusteCampo *AjusteDoCampo(const QString &conjunto, const QString &campo)
{
    // The loop variable has to be a reference, since its address is what the function returns; the
    // address of a by-value copy would dangle as soon as the loop ended. Both names must match:
    // asking for Cep under "Contador" passes over the Empresas row of the same field and stops at
    // Contador's own.
    for (const AjusteCampo &a : kAjustes)
        if (conjunto == QString::fromUtf8(a.conjunto) && campo == QString::fromUtf8(a.campo))
            return &a;
    // An ordinary outcome, not an error: many fields have no special display. Callers must test
    // for it before reading the label or mask. A name in different case, such as "empresas", ends
    // here as well.
    return nullptr;
}

} // namespace fiscal::dados
