#include "fiscal/pesquisas/pesquisaincremental.h"

#include "platform/db/dataset.h"

namespace fiscal::pesquisas {

namespace {
QString s(const char *texto) { return QString::fromUtf8(texto); }
} // namespace

const DefinicaoPesquisaIncremental &Definicao(TipoPesquisaIncremental tipo)
{
    static const DefinicaoPesquisaIncremental planoContas{
        s("Vorn - Pesquisa no Plano de Contas Contábil"),
        {{s("Conta"), s("CodCta"), 9},
         {s("Descrição da Conta Contábil"), s("DescrCta"), 0},
         {s("Cód. Red."), s("CodContaReduzido"), 9}},
        {{s("CodCta"), s("Conta")},
         {s("CodContaReduzido"), s("Cód. Red.")},
         {s("DescrCta"), s("Descrição da Conta Contábil")},
         {s("NatCta"), s("D/C")},
         {s("GrauCta"), s("Grau")}},
        s("Selecione uma Conta dando um clique duplo sobre sua descrição"),
        true,
        false};
    static const DefinicaoPesquisaIncremental centroCusto{
        s("Pesquisa de Centro Custo"),
        {{s("Código"), s("CodCentCust"), 0}, {s("Descrição do Centro de Custo"), s("DescrCentCust"), 0}},
        {{s("CodCentCust"), s("Código")}, {s("DescrCentCust"), s("Descrição")}},
        s("Selecione um centro de custo dando um clique duplo sobre sua descrição"),
        false,
        true};
    static const DefinicaoPesquisaIncremental cca{
        s("Pesquisa de Código de Contabilização Automática"),
        {{s("CCA"), s("CCA"), 0}, {s("Descrição do CCA"), s("DescrCCA"), 0}},
        {{s("CCA"), s("Código")}, {s("DescrCCA"), s("Descrição")}},
        s("Selecione um CCA dando um clique duplo sobre sua descrição"),
        false,
        true};
    static const DefinicaoPesquisaIncremental modeloNF{
        s("Vorn - Pesquisa de Modelo de NF"),
        {{s("Espécie"), s("Especie"), 0}, {s("Descrição "), s("Descricao"), 0}},
        {{s("Especie"), s("Especie")}, {s("Modelo"), s("Modelo")}, {s("Descricao"), s("Descricao")}},
        s("Selecione um modelo de NF dando um clique duplo sobre sua descrição"),
        false,
        true};
    switch (tipo) {
    case TipoPesquisaIncremental::PlanoContas: return planoContas;
    case TipoPesquisaIncremental::CentroCusto: return centroCusto;
    case TipoPesquisaIncremental::CCA: return cca;
    case TipoPesquisaIncremental::ModeloNF: return modeloNF;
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
