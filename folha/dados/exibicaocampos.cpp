// Rótulos, máscaras e campos só de leitura dos conjuntos dos módulos de dados da folha.
#include "folha/dados/exibicaocampos.h"

#include "common/tabelas/camposfolha.h"

namespace folha::dados {

namespace {

namespace cf = folha::campos;

constexpr const char *kMascaraData = "!99/99/0000;1;_";
constexpr const char *kMascaraCpfGravado = "999.999.999-99;1;_";
constexpr const char *kMascaraCepGravado = "99.999-999;1;_";
constexpr const char *kMascaraUf = ">a>a;0;_";

const ExibicaoCampo kExibicoes[] = {
    // Primeiro módulo.
    {"GRFC", cf::NumrSqnc, "", "", true},
    {"TbMailing", cf::ID, "", "", true},
    {"TbEmail", cf::ID, "", "", true},
    {"Afastam", cf::ID, "", "", true},
    {"SalAltr", cf::ID, "", "", true},
    // Históricos e contas do livro caixa do programa fiscal.
    {"Historic", cf::NumSeq, "", "", true},
    {"Historic", cf::CodHist, "Código", "", false},
    {"Historic", cf::Descricao_SemAcento, "Descrição", "", false},
    {"Historic", cf::CodConta, "Cód. Conta", "", false},
    {"ContasCx", cf::NumSeq, "", "", true},
    {"ContasCx", cf::CodConta, "Código", "", false},
    {"ContasCx", cf::Descricao_SemAcento, "Descrição", "", false},
    {"ContasCx", cf::EntradaSaida, "E/S", "", false},
    {"ContasCx", cf::CentroCusto, "Centro de Custo", "", false},

    // Funcionários e cadastros da empresa.
    {"Func", cf::CPF, "", "999.999.999-99;0;_", false},
    {"Func", cf::UF_da_CTPS, "", kMascaraUf, false},
    {"Func", cf::UF, "", kMascaraUf, false},
    {"Func", cf::Cep, "", "99.999-999;0;_", false},
    {"Func", cf::NomeCompleto, "Nome Completo", "", false},
    {"Func", cf::CodgCntrCust, "Cód. Centro de Custo", "", false},
    {"Func", cf::CodTomador, "Cód. Tomador", "", false},
    {"Socios", cf::CPF, "", kMascaraCpfGravado, false},
    {"Socios", cf::Cep, "", kMascaraCepGravado, false},
    {"Socios", cf::UF, "", kMascaraUf, false},
    {"Autonomos", cf::CPF, "", kMascaraCpfGravado, false},
    {"Autonomos", cf::Cep, "", kMascaraCepGravado, false},
    {"Autonomos", cf::UF, "", kMascaraUf, false},
    {"ProLabore", cf::Data, "", kMascaraData, false},
    {"ProLabore", cf::CPF, "", kMascaraCpfGravado, false},
    {"ServAuton", cf::Data, "", kMascaraData, false},
    {"ServAuton", cf::CPF, "", kMascaraCpfGravado, false},
    {"ServAuton", cf::Data_de_pagamento, "", kMascaraData, false},
    {"Dependentes", cf::Data_de_Nascimento, "", kMascaraData, false},

    // Tabelas de alíquotas.
    {"TabINSS", cf::ID, "", "", true},
    {"TabIRRF", cf::ID, "", "", true},
    {"TabSalFam", cf::ID, "", "", true},
    {"TabSalMin", cf::ID, "", "", true},
    {"ClasseINSS", cf::ID, "", "", true},

    // Férias, rescisão, itens e documentos da empresa.
    {"CFerias", cf::ID, "", "", true},
    {"Rescisao", cf::ID, "", "", true},
    {"Rescisao", cf::Obsv, "Observações", "", false},
    {"Adiantamento", cf::ID, "", "", true},
    {"Toma", cf::ID, "", "", true},
    {"Aloc", cf::ID, "", "", true},
    {"SefipAdic", cf::ID, "", "", true},
    {"SefipAdic", cf::Competencia_SemAcento, "", "00/00;1;_", false},
    {"SefipAdic", cf::DataCompetencia, "", kMascaraData, false},
    {"PSAC", cf::Data, "", kMascaraData, false},
    {"PSAC", cf::Competencia_SemAcento, "", "00/00;1;_", false},
    {"Retencao11", cf::NumOrd, "", "", true},
    {"Retencao11", cf::DataEmissaoNF, "", "99/99/9999;1;_", false},
    {"ContrCede", cf::NumOrd, "", "", true},
    {"CRPIRRF", cf::CodgEmpresa, "Cód. Empresa", "", false},
    {"CRPIRRF", cf::CodgFunc, "Cód. Func.", "", false},
    {"CRPIRRF", cf::NomeFunc, "Beneficiário", "", false},
    {"CRPIRRF", cf::CPFFunc, "CPF", "", false},
    {"CRPIRRF", cf::AnoCalendario, "Ano-Calendário", "", false},
    {"CRPIRRF", cf::NaturezaRendimento, "Nat. do Rendimento", "", false},
    {"CRPIRRF", cf::TotalRendimentos, "Total Rendimentos", "", false},
    {"CRPIRRF", cf::PrevidenciaOficial, "Prev. Oficial", "", false},
    {"CRPIRRF", cf::PrevidenciaPrivada, "Prev. Privada", "", false},
    {"CRPIRRF", cf::Pensao, "Pensão Alimentícia", "", false},
    {"CRPIRRF", cf::SalarioFamilia, "Salário Família", "", false},
    {"CRPIRRF", cf::NumrSqnc, "", "", true},

    // Lotes e lançamentos da integração contábil, contas e históricos do fiscal, caixa.
    {"LotD", cf::Lote, "", "", true},
    {"LotD", cf::Data, "", kMascaraData, false},
    {"LotD", cf::CodHist, "Cód. Hist.", "", false},
    {"LotD", cf::Hist1, "Histórico 1", "", false},
    {"LotD", cf::Hist2, "Histórico 2", "", false},
    {"LotD", cf::Hist3, "Histórico 3", "", false},
    {"LotD", cf::Hist4, "Histórico 4", "", false},
    {"LotD", cf::Hist5, "Histórico 5", "", false},
    {"LotD", cf::TotalDebitos, "Total Débitos", "", false},
    {"LotD", cf::TotalCreditos, "Total Créditos", "", false},
    {"LotD", cf::Situacao_SemAcento, "Situação", "", false},
    {"Diario", cf::UsoVorn, "", "", true},
    {"Diario", cf::Data, "", kMascaraData, false},
    {"Diario", cf::CodCta, "Cód. Cta.", "999.999-9;1;_", false},
    {"Diario", cf::DebCred, "D/C", ">a", false},
    {"Diario", cf::ValorDeb, "Débito", "", false},
    {"Diario", cf::ValorCred, "Crédito", "", false},
    {"Diario", cf::CodHist, "Cód. Hist.", "", false},
    {"Diario", cf::Hist1, "Histórico - linha 1", "", false},
    {"Diario", cf::Hist2, "Histórico - linha 2", "", false},
    {"Diario", cf::Hist3, "Histórico - linha 3", "", false},
    {"Diario", cf::Hist4, "Histórico - linha 4", "", false},
    {"Diario", cf::Hist5, "Histórico - linha 5", "", false},
    {"PesqPlanCont", cf::UsoVorn, "", "", true},
    {"HistCont", cf::UsoVorn, "", "", true},
    {"Caixa", cf::ID, "", "", true},
    {"Caixa", cf::Data, "", kMascaraData, false},
    // No livro caixa as duas colunas do diário guardam a conta e o histórico do caixa.
    {"Caixa", cf::Diario_Conta_Debitada, "Cód. Conta", "", false},
    {"Caixa", cf::Diario_Conta_Creditada, "Cód. Hist.", "", false},
};

} // namespace

std::span<const ExibicaoCampo> ExibicoesCamposFolha() { return kExibicoes; }

void AplicarExibicoesCampos(const std::vector<platform::db::Dataset *> &conjuntos)
{
    for (platform::db::Dataset *d : conjuntos) {
        for (const ExibicaoCampo &e : kExibicoes) {
            if (d->name() != QLatin1String(e.conjunto))
                continue;
            platform::db::FieldDisplay &exibicao = d->fieldDisplay(e.campo);
            if (*e.rotulo)
                exibicao.label = QString::fromUtf8(e.rotulo);
            if (*e.mascara)
                exibicao.editMask = QString::fromUtf8(e.mascara);
            if (e.somenteLeitura)
                exibicao.readOnly = true;
        }
    }
}

} // namespace folha::dados
