// O arquivo SEFIP de uma empresa com 10.000 funcionários na competência (cada um com
// o fechamento de doze meses, um em cada dez demitido no mês com o seu afastamento),
// das tabelas da folha ao arquivo gravado. Imprime "ms sefip_10k VALUE" (o melhor de
// três arquivos, em milissegundos).
#include "bench/tamanhobench.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "folha/sefip/camposarquivo.h"
#include "folha/sefip/leiturasefip.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/db/transaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

using namespace folha::sefip;
namespace cf = folha::campos;

void exigir(bool ok, const char *oque)
{
    if (!ok) {
        std::fprintf(stderr, "falhou: %s\n", oque);
        std::abort();
    }
}

const int kFuncionarios = vorn::bench::Tamanho(10000, 20);

struct Cenario {
    QTemporaryDir pasta;
    platform::db::Session sessao;

    void criar(const QString &dir, const char *estrutura, const QString &nome)
    {
        exigir(platform::db::TableFile(QDir(dir).filePath(nome))
                   .create(common::tabelas::DefinicaoTabela(*folha::tabelas::CarregarEstruturaFolha(estrutura)))
                   .ok(),
               estrutura);
    }

    void preencher(const QString &dir, const QString &nome, int quantidade,
                   const std::function<void(platform::db::Table &, int)> &campos)
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(dir);
        t.setTableName(nome);
        exigir(t.open().ok(), "abrir");
        platform::db::Transaction transacao(t);
        for (int i = 0; i < quantidade; ++i) {
            exigir(t.append().ok(), "append");
            campos(t, i);
            exigir(t.post().ok(), "post");
        }
        exigir(transacao.commit().ok(), "commit");
    }

    Cenario()
    {
        const QString p = pasta.path();
        const QString pe = QDir(p).filePath(QStringLiteral("0001"));
        QDir().mkpath(pe);
        for (const char *t : {"CONTADOR.DB", "EMPRESAS.DB", "FUNC.DB", "AFASTAM.DB"})
            criar(p, t, QString::fromLatin1(t));
        criar(pe, "FECH.DB", QStringLiteral("Fech0001.DB"));
        preencher(p, QStringLiteral("EMPRESAS.DB"), 1, [](platform::db::Table &t, int) {
            t.field(cf::Codigo).setAsString(QStringLiteral("0001"));
            t.field(cf::Razao_Social).setAsString(QStringLiteral("Indústria Grande S/A"));
            t.field(cf::TipodeInscricaoResp).setAsString(QStringLiteral("1"));
            t.field(cf::CGC_MF).setAsString(QStringLiteral("11444777000161"));
            t.field(cf::Codigo_FPAS).setAsString(QStringLiteral("507"));
        });
        const auto codigo = [](int i) { return QStringLiteral("%1").arg(i, 4, 36, QLatin1Char('0')).toUpper(); };
        preencher(p, QStringLiteral("FUNC.DB"), kFuncionarios, [&](platform::db::Table &t, int i) {
            t.field(cf::Codigo_da_empresa).setAsString(QStringLiteral("0001"));
            t.field(cf::Codigo_do_funcionario).setAsString(codigo(i));
            t.field(cf::NomeCompleto).setAsString(QStringLiteral("Funcionário José da Conceição %1").arg(i));
            t.field(cf::PIS_PASEP).setAsString(QStringLiteral("1%1").arg(i, 10, 10, QLatin1Char('0')));
            t.field(cf::Data_de_admissao).setValue(QDate(2015, 1, 1).addDays(i % 2000));
            if (i % 10 == 0)
                t.field(cf::Data_de_demissao).setValue(QDate(2024, 3, 15));
            t.field(cf::Situacao).setAsString(QStringLiteral("01"));
            t.field(cf::Tipo_FGTS).setAsString(QStringLiteral("01"));
            t.field(cf::NovoCBO).setAsString(QStringLiteral("848305"));
        });
        preencher(p, QStringLiteral("AFASTAM.DB"), kFuncionarios / 10, [&](platform::db::Table &t, int i) {
            t.field(cf::CodgEmpr).setAsString(QStringLiteral("0001"));
            t.field(cf::CodgFunc).setAsString(codigo(i * 10));
            t.field(cf::CodMovFgts).setAsString(QStringLiteral("I1"));
        });
        preencher(pe, QStringLiteral("Fech0001.DB"), kFuncionarios * 12, [&](platform::db::Table &t, int i) {
            t.field(cf::Competencia_SemAcento).setAsString(QStringLiteral("%1/24").arg(i % 12 + 1, 2, 10, QLatin1Char('0')));
            t.field(cf::Codigo_do_funcionario_SemAcento).setAsString(codigo(i / 12));
            t.field(cf::BC_FGTS).setAsCurrency(Moeda::fromUnits(2000 + i % 997));
            t.field(cf::BC_INSS).setAsCurrency(Moeda::fromUnits(2000 + i % 997));
            t.field(cf::Valor_Salario_Familia).setAsCurrency(Moeda());
        });
    }

    void exportar()
    {
        OpcoesSefip op;
        op.competencia = QStringLiteral("03/24");
        op.codigoRecolhimento = QStringLiteral("115");
        // O escritório do cenário não tem cadastro: o CNPJ do fornecedor vem das
        // preferências, como no escritório sem contador.
        op.cnpjFornecedor = QStringLiteral("11444777000161");
        auto contador = LerContadorSefip(sessao, pasta.path());
        exigir(contador.ok(), "contador");
        const ResultadoSefip r = MontarArquivoSefip(
            *contador, {LerEmpresaSefip(sessao, pasta.path(), QStringLiteral("0001"), op.competencia)}, op);
        if (!r.erro.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(r.erro));
        exigir(r.erro.isEmpty() && r.recusadas.empty() && r.linhas.size() == 2 + kFuncionarios + kFuncionarios / 10 + 1,
               "linhas");
        auto bytes = LinhasWindows1252(r.linhas);
        exigir(bytes.ok(), "codificação");
        exigir(GravarArquivo(QDir(pasta.path()).filePath(QStringLiteral("SEFIP.RE")), *bytes).ok(), "gravação");
    }
};

Cenario &cenario()
{
    static Cenario c;
    return c;
}

void BM_sefip_10k(benchmark::State &state)
{
    Cenario &c = cenario();
    for (auto _ : state)
        c.exportar();
}
BENCHMARK(BM_sefip_10k)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(vorn::bench::UmaVezNoPequeno);

double melhorMs()
{
    double melhor = 1e18;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        cenario().exportar();
        melhor = std::min(melhor, double(timer.nsecsElapsed()) / 1e6);
    }
    return melhor;
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("ms sefip_10k %.3f\n", melhorMs());
    benchmark::Shutdown();
    return 0;
}
