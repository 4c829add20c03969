#include "fiscal/caixa/listascadastro.h"

#include "fiscal/relatorios/tabelaimpressa.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"

namespace fiscal::caixa {

namespace c = fiscal::campos;
using platform::report::Align;
using relatorios::ColunaTabela;
using relatorios::LinhaCabecalho;

namespace {

/// Os campos de cada coluna, na ordem das colunas.
QStringList camposDaRelacao(CadastroCaixa cadastro)
{
    if (cadastro == CadastroCaixa::Contas)
        return {c::CodConta.texto(), c::Descricao_SemAcento.texto(), c::EntradaSaida.texto(), c::CentroCusto.texto()};
    return {c::CodHist.texto(), c::Descricao_SemAcento.texto(), c::CodConta.texto()};
}

} // namespace

QString TituloRelacaoCaixa(CadastroCaixa cadastro)
{
    return cadastro == CadastroCaixa::Contas ? QStringLiteral("Relação de Contas p/ Livro Caixa")
                                             : QStringLiteral("Relação de Históricos p/ Livro Caixa");
}

platform::Result<std::vector<QStringList>> LerRelacaoCaixa(platform::db::Dataset &tabela, CadastroCaixa cadastro)
{
    if (tabela.isEditing())
        if (platform::Status s = tabela.post(); !s)
            return s.error();
    const QStringList campos = camposDaRelacao(cadastro);
    std::vector<QStringList> linhas;
    const auto marca = tabela.bookmark();
    if (platform::Status s = tabela.first(); !s)
        return s.error();
    while (!tabela.eof() && !tabela.isEmpty()) {
        QStringList l;
        for (const QString &campo : campos)
            l << tabela.field(campo).asString();
        linhas.push_back(std::move(l));
        if (platform::Status s = tabela.next(); !s)
            return s.error();
    }
    if (marca.isValid())
        if (platform::Status s = tabela.gotoBookmark(marca); !s)
            return s.error();
    return linhas;
}

platform::report::Document ImprimirRelacaoCaixa(CadastroCaixa cadastro, const std::vector<QStringList> &linhas,
                                                const QDateTime &agora, const QString &escritorio)
{
    relatorios::TabelaImpressa t;
    t.titulo = TituloRelacaoCaixa(cadastro);
    t.papel = platform::report::Paper::Letter;
    t.orientacao = platform::report::Orientation::Portrait;
    t.agora = agora;
    t.escritorio = escritorio;
    t.cabecalho = {LinhaCabecalho(QStringLiteral("Relatório: ") + t.titulo, Align::Left, true,
                                  platform::report::SystemField::DateTime, QString()),
                   LinhaCabecalho(QString(), Align::Left, false, platform::report::SystemField::PageNumber,
                                  QStringLiteral("Página: "))};
    if (cadastro == CadastroCaixa::Contas)
        t.colunas = {ColunaTabela(QStringLiteral("Código"), 20), ColunaTabela(QStringLiteral("Descrição da Conta"), 110),
                     ColunaTabela(QStringLiteral("E/S"), 15, Align::Center), ColunaTabela(QStringLiteral("Grupo"), 20)};
    else
        t.colunas = {ColunaTabela(QStringLiteral("Código"), 20),
                     ColunaTabela(QStringLiteral("Descrição do Histórico"), 120),
                     ColunaTabela(QStringLiteral("Cód. Conta"), 25, Align::Center)};
    t.linhas = linhas;
    return relatorios::ImprimirTabela(t);
}

} // namespace fiscal::caixa
