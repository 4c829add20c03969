// A carga dos municípios entregues com os programas numa tabela vazia, como a
// primeira partida de um escritório a faz (três vezes no programa fiscal, duas na
// folha), ao lado das mesmas linhas gravadas por um post de conjunto por linha numa
// só transação, para comparar.
#include "common/tabelas/cargareferencia.h"

#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/db/transaction.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

using namespace common::tabelas;

namespace {

platform::db::TableDef Municipios()
{
    platform::db::TableDef def;
    def.fields = {{QStringLiteral("CoMunicipio"), platform::db::FieldKind::Text, 7},
                  {QStringLiteral("NoMunicipio"), platform::db::FieldKind::Text, 60},
                  {QStringLiteral("UF"), platform::db::FieldKind::Text, 2}};
    platform::db::IndexDef chave;
    chave.fields = {QStringLiteral("CoMunicipio")};
    chave.primary = chave.unique = true;
    platform::db::IndexDef nome;
    nome.name = QStringLiteral("NOMUNICIPIO");
    nome.fields = {QStringLiteral("NoMunicipio")};
    nome.caseInsensitive = true;
    def.indexes = {chave, nome};
    return def;
}

// Uma tabela de municípios nova e vazia, fora da medida.
QString NovaTabela(benchmark::State &state, const QTemporaryDir &pasta, int n)
{
    state.PauseTiming();
    const QString caminho = QDir(pasta.path()).filePath(QStringLiteral("MUNIC%1.DB").arg(n));
    if (!platform::db::TableFile(caminho).create(Municipios()))
        state.SkipWithError("a tabela não foi criada");
    state.ResumeTiming();
    return caminho;
}

void BM_CargaMunicipios(benchmark::State &state)
{
    QTemporaryDir pasta;
    const auto linhas = ReferenciaComum(QStringLiteral("municipios.tsv"));
    if (!linhas) {
        state.SkipWithError("municipios.tsv não se leu");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        const QString caminho = NovaTabela(state, pasta, ++n);
        platform::db::Session sessao;
        auto carga = CarregarReferencia(sessao, caminho, *linhas);
        if (!carga || *carga != int(linhas->linhas.size()))
            state.SkipWithError("a carga falhou");
    }
    state.SetItemsProcessed(state.iterations() * qint64(linhas->linhas.size()));
}
BENCHMARK(BM_CargaMunicipios)->Unit(benchmark::kMillisecond);

void BM_PostPorLinha(benchmark::State &state)
{
    QTemporaryDir pasta;
    const auto linhas = ReferenciaComum(QStringLiteral("municipios.tsv"));
    if (!linhas) {
        state.SkipWithError("municipios.tsv não se leu");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        const QString caminho = NovaTabela(state, pasta, ++n);
        platform::db::Session sessao;
        platform::db::Table tabela(&sessao);
        tabela.setDatabaseName(pasta.path());
        tabela.setTableName(QFileInfo(caminho).fileName());
        if (!tabela.open()) {
            state.SkipWithError("a tabela não abriu");
            return;
        }
        platform::db::Transaction transacao(tabela);
        for (const auto &linha : linhas->linhas) {
            (void)tabela.append();
            for (int i = 0; i < linhas->colunas.size(); ++i)
                tabela.field(linhas->colunas.at(i)).setAsString(linha.valores.at(i));
            if (!tabela.post()) {
                state.SkipWithError("um post falhou");
                return;
            }
        }
        if (!transacao.commit())
            state.SkipWithError("a transação falhou");
    }
    state.SetItemsProcessed(state.iterations() * qint64(linhas->linhas.size()));
}
BENCHMARK(BM_PostPorLinha)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
