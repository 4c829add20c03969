#include "fiscal/pesquisas/pesquisaincremental.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"

namespace fiscal::pesquisas {

const DefinicaoPesquisaIncremental &Definicao(TipoPesquisaIncremental tipo)
{
    static const DefinicaoPesquisaIncremental planoContas{
        QStringLiteral("Vorn - Pesquisa no Plano de Contas Contábil"),
        {{QStringLiteral("Conta"), fiscal::campos::CodCta, 9},
         {QStringLiteral("Descrição da Conta Contábil"), fiscal::campos::DescrCta, 0},
         {QStringLiteral("Cód. Red."), fiscal::campos::CodContaReduzido, 9}},
        {{fiscal::campos::CodCta, QStringLiteral("Conta")},
         {fiscal::campos::CodContaReduzido, QStringLiteral("Cód. Red.")},
         {fiscal::campos::DescrCta, QStringLiteral("Descrição da Conta Contábil")},
         {fiscal::campos::NatCta, QStringLiteral("D/C")},
         {fiscal::campos::GrauCta, QStringLiteral("Grau")}},
        QStringLiteral("Selecione uma Conta dando um clique duplo sobre sua descrição"),
        true,
        false};
    static const DefinicaoPesquisaIncremental centroCusto{
        QStringLiteral("Pesquisa de Centro Custo"),
        {{QStringLiteral("Código"), fiscal::campos::CodCentCust, 0}, {QStringLiteral("Descrição do Centro de Custo"), fiscal::campos::DescrCentCust, 0}},
        {{fiscal::campos::CodCentCust, QStringLiteral("Código")}, {fiscal::campos::DescrCentCust, QStringLiteral("Descrição")}},
        QStringLiteral("Selecione um centro de custo dando um clique duplo sobre sua descrição"),
        false,
        true};
    static const DefinicaoPesquisaIncremental cca{
        QStringLiteral("Pesquisa de Código de Contabilização Automática"),
        {{fiscal::campos::CCA, fiscal::campos::CCA, 0}, {QStringLiteral("Descrição do CCA"), fiscal::campos::DescrCCA, 0}},
        {{fiscal::campos::CCA, QStringLiteral("Código")}, {fiscal::campos::DescrCCA, QStringLiteral("Descrição")}},
        QStringLiteral("Selecione um CCA dando um clique duplo sobre sua descrição"),
        false,
        true};
    static const DefinicaoPesquisaIncremental modeloNF{
        QStringLiteral("Vorn - Pesquisa de Modelo de NF"),
        {{QStringLiteral("Espécie"), fiscal::campos::Especie_SemAcento, 0}, {QStringLiteral("Descrição "), fiscal::campos::Descricao_SemAcento, 0}},
        {{fiscal::campos::Especie_SemAcento, fiscal::campos::Especie_SemAcento}, {fiscal::campos::Modelo, fiscal::campos::Modelo}, {fiscal::campos::Descricao_SemAcento, fiscal::campos::Descricao_SemAcento}},
        QStringLiteral("Selecione um modelo de NF dando um clique duplo sobre sua descrição"),
        false,
        true};
    static const DefinicaoPesquisaIncremental historico{
        QStringLiteral("Pesquisa de Históricos Padrões p/ Livro Caixa"),
        {{QStringLiteral("Código"), fiscal::campos::CodHist, 4},
         {QStringLiteral("Descrição do Histórico"), fiscal::campos::Descricao_SemAcento, 0}},
        {{fiscal::campos::CodHist, QStringLiteral("Código")},
         {fiscal::campos::Descricao_SemAcento, QStringLiteral("Descrição do Histórico")},
         {fiscal::campos::CodConta, QStringLiteral("Cód. Conta")}},
        QStringLiteral("Selecione um histórico dando um clique duplo sobre sua descrição"),
        false,
        true,
        1};
    static const DefinicaoPesquisaIncremental contaCaixa{
        QStringLiteral("Vorn - Pesquisa de Conta"),
        {{QStringLiteral("Código"), fiscal::campos::CodConta, 4, QStringLiteral("Digite o código da conta para pesquisa")},
         {QStringLiteral("Descrição da Conta"), fiscal::campos::Descricao_SemAcento, 0,
          QStringLiteral("Digite a descrição da conta")}},
        {{fiscal::campos::CodConta, QStringLiteral("Código")},
         {fiscal::campos::Descricao_SemAcento, QStringLiteral("Descrição")},
         {fiscal::campos::EntradaSaida, QStringLiteral("E/S")}},
        QStringLiteral("Selecione uma conta dando um clique duplo sobre sua descrição"),
        false,
        true,
        0,
        true};
    switch (tipo) {
    case TipoPesquisaIncremental::PlanoContas: return planoContas;
    case TipoPesquisaIncremental::CentroCusto: return centroCusto;
    case TipoPesquisaIncremental::CCA: return cca;
    case TipoPesquisaIncremental::ModeloNF: return modeloNF;
    case TipoPesquisaIncremental::Historico: return historico;
    case TipoPesquisaIncremental::ContaCaixa: return contaCaixa;
    }
    return planoContas;
}

platform::Result<bool> LocalizarInicio(platform::db::Dataset &conjunto, const QString &campo, const QString &texto,
                                       bool vazioLocaliza)
{
    if (texto.isEmpty()) {
        if (!vazioLocaliza || conjunto.isEmpty())
            return false;
        // Toda linha começa com o texto vazio: a primeira é a achada.
        const platform::Status primeira = conjunto.first();
        if (!primeira)
            return primeira.error();
        return true;
    }
    platform::db::LocateOptions opcoes;
    opcoes.caseInsensitive = true;
    opcoes.partialKey = true;
    return conjunto.locate(campo, {texto}, opcoes);
}

} // namespace fiscal::pesquisas
