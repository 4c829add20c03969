#include "fiscal/pesquisas/pesquisaincremental.h"

#include "platform/db/dataset.h"

namespace fiscal::pesquisas {

const DefinicaoPesquisaIncremental &Definicao(TipoPesquisaIncremental tipo)
{
    static const DefinicaoPesquisaIncremental planoContas{
        QStringLiteral("Vorn - Pesquisa no Plano de Contas Contábil"),
        {{QStringLiteral("Conta"), QStringLiteral("CodCta"), 9},
         {QStringLiteral("Descrição da Conta Contábil"), QStringLiteral("DescrCta"), 0},
         {QStringLiteral("Cód. Red."), QStringLiteral("CodContaReduzido"), 9}},
        {{QStringLiteral("CodCta"), QStringLiteral("Conta")},
         {QStringLiteral("CodContaReduzido"), QStringLiteral("Cód. Red.")},
         {QStringLiteral("DescrCta"), QStringLiteral("Descrição da Conta Contábil")},
         {QStringLiteral("NatCta"), QStringLiteral("D/C")},
         {QStringLiteral("GrauCta"), QStringLiteral("Grau")}},
        QStringLiteral("Selecione uma Conta dando um clique duplo sobre sua descrição"),
        true,
        false};
    static const DefinicaoPesquisaIncremental centroCusto{
        QStringLiteral("Pesquisa de Centro Custo"),
        {{QStringLiteral("Código"), QStringLiteral("CodCentCust"), 0}, {QStringLiteral("Descrição do Centro de Custo"), QStringLiteral("DescrCentCust"), 0}},
        {{QStringLiteral("CodCentCust"), QStringLiteral("Código")}, {QStringLiteral("DescrCentCust"), QStringLiteral("Descrição")}},
        QStringLiteral("Selecione um centro de custo dando um clique duplo sobre sua descrição"),
        false,
        true};
    static const DefinicaoPesquisaIncremental cca{
        QStringLiteral("Pesquisa de Código de Contabilização Automática"),
        {{QStringLiteral("CCA"), QStringLiteral("CCA"), 0}, {QStringLiteral("Descrição do CCA"), QStringLiteral("DescrCCA"), 0}},
        {{QStringLiteral("CCA"), QStringLiteral("Código")}, {QStringLiteral("DescrCCA"), QStringLiteral("Descrição")}},
        QStringLiteral("Selecione um CCA dando um clique duplo sobre sua descrição"),
        false,
        true};
    static const DefinicaoPesquisaIncremental modeloNF{
        QStringLiteral("Vorn - Pesquisa de Modelo de NF"),
        {{QStringLiteral("Espécie"), QStringLiteral("Especie"), 0}, {QStringLiteral("Descrição "), QStringLiteral("Descricao"), 0}},
        {{QStringLiteral("Especie"), QStringLiteral("Especie")}, {QStringLiteral("Modelo"), QStringLiteral("Modelo")}, {QStringLiteral("Descricao"), QStringLiteral("Descricao")}},
        QStringLiteral("Selecione um modelo de NF dando um clique duplo sobre sua descrição"),
        false,
        true};
    static const DefinicaoPesquisaIncremental historico{
        QStringLiteral("Pesquisa de Históricos Padrões p/ Livro Caixa"),
        {{QStringLiteral("Código"), QStringLiteral("CodHist"), 4},
         {QStringLiteral("Descrição do Histórico"), QStringLiteral("Descricao"), 0}},
        {{QStringLiteral("CodHist"), QStringLiteral("Código")},
         {QStringLiteral("Descricao"), QStringLiteral("Descrição do Histórico")},
         {QStringLiteral("CodConta"), QStringLiteral("Conta")}},
        QStringLiteral("Selecione um histórico dando um clique duplo sobre sua descrição"),
        false,
        true};
    switch (tipo) {
    case TipoPesquisaIncremental::PlanoContas: return planoContas;
    case TipoPesquisaIncremental::CentroCusto: return centroCusto;
    case TipoPesquisaIncremental::CCA: return cca;
    case TipoPesquisaIncremental::ModeloNF: return modeloNF;
    case TipoPesquisaIncremental::Historico: return historico;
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
