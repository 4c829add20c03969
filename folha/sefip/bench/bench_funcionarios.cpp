// Os funcionários de uma empresa lidos da tabela de funcionários da pasta de dados,
// uma só para as 200 empresas do escritório, com 50 funcionários cada, gravados
// intercalados como o cadastro os grava: a consulta do fechamento (na ordem gravada)
// e a dos arquivos do governo (pelo código do funcionário).
#include "bench/tamanhobench.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "folha/sefip/percursotabela.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/db/transaction.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>

namespace {

namespace cf = folha::campos;

const int kEmpresas = vorn::bench::Tamanho(200, 3);
const int kPorEmpresa = vorn::bench::Tamanho(50, 5);
// A empresa lida: uma do meio do escritório.
const QString kEmpresaLida = QStringLiteral("%1").arg(std::min(137, kEmpresas), 4, 10, QLatin1Char('0'));

void exigir(bool ok, const char *oque)
{
    if (!ok) {
        std::fprintf(stderr, "falhou: %s\n", oque);
        std::abort();
    }
}

struct Cenario {
    QTemporaryDir pasta;
    platform::db::Session sessao;

    Cenario()
    {
        exigir(platform::db::TableFile(QDir(pasta.path()).filePath(QStringLiteral("FUNC.DB")))
                   .create(common::tabelas::DefinicaoTabela(*folha::tabelas::CarregarEstruturaFolha("FUNC.DB")))
                   .ok(),
               "criar");
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta.path());
        t.setTableName(QStringLiteral("FUNC.DB"));
        exigir(t.open().ok(), "abrir");
        platform::db::Transaction transacao(t);
        for (int i = 0; i < kEmpresas * kPorEmpresa; ++i) {
            exigir(t.append().ok(), "append");
            t.field(cf::Codigo_da_empresa).setAsString(QStringLiteral("%1").arg(i % kEmpresas + 1, 4, 10, QLatin1Char('0')));
            t.field(cf::Codigo_do_funcionario).setAsString(QStringLiteral("%1").arg(i / kEmpresas + 1, 4, 10, QLatin1Char('0')));
            t.field(cf::Nome).setAsString(QStringLiteral("Funcionário %1").arg((i * 7919) % 10000));
            t.field(cf::Data_de_admissao).setValue(QDate(2015, 1, 1).addDays(i % 2000));
            exigir(t.post().ok(), "post");
        }
        exigir(transacao.commit().ok(), "commit");
    }
};

Cenario &cenario()
{
    static Cenario c;
    return c;
}

// A leitura do fechamento do mês e dos holerites.
void BM_funcionarios_da_empresa(benchmark::State &state)
{
    Cenario &c = cenario();
    for (auto _ : state) {
        platform::db::Query q(&c.sessao);
        q.setDatabaseName(c.pasta.path());
        q.setSql(QStringLiteral(R"(SELECT * FROM "FUNC.DB" T WHERE T."Código da empresa" = :CodEmpresa ORDER BY T."ID")"));
        q.setParam(QStringLiteral("CodEmpresa"), kEmpresaLida);
        exigir(q.open().ok(), "consulta");
        int n = 0;
        for (auto s = q.first(); s && !q.eof() && !q.isEmpty(); s = q.next())
            ++n;
        exigir(n == kPorEmpresa, "linhas");
    }
}
BENCHMARK(BM_funcionarios_da_empresa)->Unit(benchmark::kMillisecond)->Apply(vorn::bench::UmaVezNoPequeno);

// A leitura da SEFIP e da RAIS: pelo código do funcionário.
void BM_funcionarios_da_empresa_sefip(benchmark::State &state)
{
    Cenario &c = cenario();
    for (auto _ : state) {
        int n = 0;
        exigir(folha::sefip::PercorrerArquivo(c.sessao, c.pasta.path(), QStringLiteral("FUNC.DB"), cf::Codigo_da_empresa,
                                              kEmpresaLida, folha::sefip::CampoT(cf::Codigo_do_funcionario),
                                              [&](platform::db::Dataset &) { ++n; })
                   .ok(),
               "consulta");
        exigir(n == kPorEmpresa, "linhas");
    }
}
BENCHMARK(BM_funcionarios_da_empresa_sefip)->Unit(benchmark::kMillisecond)->Apply(vorn::bench::UmaVezNoPequeno);

} // namespace

BENCHMARK_MAIN();
