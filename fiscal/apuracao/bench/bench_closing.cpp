// O fechamento mensal de uma empresa com 100.000 notas no mês (60.000 saídas, 30.000
// entradas e 10.000 serviços, com CFOP e anexos variados), das tabelas abertas aos
// doze meses de cada controle gravados. Imprime "ms closing_100k VALUE" (o melhor de
// três fechamentos, em milissegundos).
#include "bench/tamanhobench.h"
#include "fiscal/apuracao/fechamento.h"
#include "fiscal/dados/tdm2.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/db/transaction.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace fiscal;
namespace c = fiscal::campos;

// An ordinary function rather than assert, so the open, post or commit passed as its argument runs
// in every build, and a failure stops the run with its label on stderr.
void exigir(bool ok, const char *oque)
{
    if (!ok) {
        std::fprintf(stderr, "falhou: %s\n", oque);
        std::abort();
    }
}

// Declaration order matters, since members are destroyed in reverse: dm2 goes first, then the two
// tables, then the session they point to, and the temporary folder last.
struct Empresa {
    QTemporaryDir pasta;
    platform::db::Session sessao;
    platform::db::Table empresas{&sessao}, novoCfop{&sessao};
    std::unique_ptr<dados::TDM2> dm2;

    // A company-scoped table gets a file name built from its prefix and the code 0001; other
    // tables keep the catalogue name.
    void criar(const char *catalogo)
    {
        const auto *def = tabelas::CarregarEstrutura(catalogo);
        exigir(def != nullptr, catalogo);
        QString nome = QString::fromUtf8(def->nome);
        if (def->escopo == tabelas::EscopoTabela::Empresa)
            nome = *tabelas::NomeArquivoEmpresa(tabelas::PrefixoTabela(*def), QStringLiteral("0001"));
        exigir(platform::db::TableFile(pasta.path(), nome).create(tabelas::DefinicaoTabela(*def)).ok(), catalogo);
    }

    // Opens under the catalogue name unchanged, so it suits only tables that criar does not rename
    // for a company.
    void abrir(platform::db::Table &t, const char *catalogo)
    {
        criar(catalogo);
        t.setDatabaseName(pasta.path());
        t.setTableName(QString::fromUtf8(catalogo));
        exigir(t.open().ok(), catalogo);
    }

    // As notas entram por uma tabela sem as regras de gravação, numa transação.
    void notas(const char *prefixo, int quantidade, bool comCfop)
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta.path());
        t.setTableName(*tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), QStringLiteral("0001")));
        exigir(t.open().ok(), prefixo);
        platform::db::Transaction transacao(t);
        // Both books cycle through the same eight codes, incoming and outgoing mixed. 5949 is the
        // one the constructor leaves out of NOVOCFOP.DB.
        const char *const cfops[] = {"5102", "6102", "5405", "1102", "1202", "5202", "5949", "2102"};
        for (int i = 0; i < quantidade; ++i) {
            exigir(t.append().ok(), "append");
            // Days run from 01 to 28 and start over: i = 0 gives 01/03, i = 27 gives 28/03 and i =
            // 28 gives 01/03 again. The month has to match p.mes in fechar.
            t.field(c::Dia_Mes).setAsString(QStringLiteral("%1/03").arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
            t.field(c::Nota).setAsString(QString::number(i + 1));
            // The services book is filled with comCfop false, so its rows carry neither CFOP nor
            // ICMS.
            if (comCfop) {
                t.field(c::CFOP).setAsString(QString::fromLatin1(cfops[i % 8]));
                t.field(c::ICMS).setAsFloat(double(i % 97) * 1.25);
            }
            // Values go from 100.00 to 469.63 (i % 1000 = 999) and then repeat, so every run has
            // the same totals.
            t.field(c::Valor_Contabil).setAsFloat(100.0 + double(i % 1000) * 0.37);
            t.field(c::SN_CodAnexo).setAsString(QStringLiteral("0%1").arg(i % 5 + 1));
            t.field(c::Perc_de_Fat_p_DARF).setAsString(QStringLiteral("8"));
            exigir(t.post().ok(), "post");
        }
        exigir(transacao.commit().ok(), "commit");
    }

    // The steps depend on each other: dm2 supplies the list of tables whose files are created, and
    // notas can open the three books only once those files exist.
    Empresa()
    {
        exigir(pasta.isValid(), "pasta");
        abrir(empresas, "EMPRESA2.DB");
        abrir(novoCfop, "NOVOCFOP.DB");
        exigir(empresas.insert().ok(), "empresa");
        empresas.field(c::Codigo).setAsString(QStringLiteral("0001"));
        empresas.field(c::Razao_Social).setAsString(QStringLiteral("COMERCIO DE MEDICAO LTDA"));
        empresas.field(c::Aliq_do_Lucro_Presumido).setAsString(QStringLiteral("8"));
        exigir(empresas.post().ok(), "empresa");
        for (auto [cfop, marca] : {std::pair{"5102", c::CfTotFat}, std::pair{"6102", c::CfTotFat},
                                   std::pair{"5405", c::CfTotFat}, std::pair{"1202", c::CfTotDevFat},
                                   std::pair{"1102", c::CfTotCmpr}, std::pair{"2102", c::CfTotCmpr},
                                   std::pair{"5202", c::CfTotDevCmpr}}) {
            exigir(novoCfop.insert().ok(), "cfop");
            novoCfop.field(c::CFOP).setAsString(QString::fromLatin1(cfop));
            novoCfop.field(marca).setAsString(QStringLiteral("S"));
            exigir(novoCfop.post().ok(), "cfop");
        }
        // The rules get a fixed year, so the result does not depend on the clock, and a pointer to
        // the empresas member, which ties dm2 to this object's address.
        regras::AmbienteRegras ambiente;
        ambiente.exercicioAtual = [] { return QStringLiteral("2010"); };
        ambiente.empresas = &empresas;
        dm2 = std::make_unique<dados::TDM2>(ambiente, &sessao);
        for (const auto &r : dm2->Tabelas())
            criar(r.catalogo.toUtf8().constData());
        exigir(dm2->ApontarEmpresa(pasta.path(), pasta.path(), QStringLiteral("0001")).ok(), "apontar");
        notas("Said", vorn::bench::Tamanho(60000, 60), true);
        notas("Entr", vorn::bench::Tamanho(30000, 30), true);
        notas("Serv", vorn::bench::Tamanho(10000, 10), false);
    }

    // Builds a new FechamentoMensal on each call but reuses the same tables and files, so a
    // repeated closing works on what the previous one left behind.
    apuracao::Status fechar()
    {
        apuracao::ConjuntosFechamento conjuntos;
        conjuntos.empresas = &empresas;
        conjuntos.novoCfop = &novoCfop;
        conjuntos.dm2 = dm2.get();
        conjuntos.sessao = &sessao;
        apuracao::ParametrosFechamento p;
        p.mes = 3;
        p.exercicio = QStringLiteral("2010");
        p.pastaExercicio = pasta.path();
        apuracao::FechamentoMensal fechamento(conjuntos, p);
        return fechamento.FecharEmpresa();
    }
};

Empresa &empresa()
{
    // Built on the first call and then shared, so the costly filling of the books happens once for
    // both the benchmark and melhorFechamentoMs.
    static Empresa e;
    return e;
}

void BM_closing_100k(benchmark::State &state)
{
    // Fetched before the loop to keep the creation of the company out of the measured time.
    Empresa &e = empresa();
    for (auto _ : state)
        exigir(e.fechar().ok(), "fechamento");
}

BENCHMARK(BM_closing_100k)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(vorn::bench::UmaVezNoPequeno);

// Times its own three closings, apart from the library's. Taking the minimum drops runs slowed by
// other activity: 900, 850 and 870 ms give 850.
double melhorFechamentoMs()
{
    Empresa &e = empresa();
    double melhor = 1e18;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        exigir(e.fechar().ok(), "fechamento");
        // Nanoseconds become milliseconds with the fraction kept: 2,500,000 ns is 2.5 ms.
        melhor = std::min(melhor, double(timer.nsecsElapsed()) / 1e6);
    }
    return melhor;
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Does not use the benchmark's results, so the line is printed even when a filter on the
    // command line skips BM_closing_100k.
    std::printf("ms closing_100k %.3f\n", melhorFechamentoMs());
    benchmark::Shutdown();
    return 0;
}
