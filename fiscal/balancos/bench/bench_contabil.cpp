// Os saldos e o razão de um ano de uma empresa com um plano de 2.000 contas e 200.000
// linhas no diário (100.000 lotes de um débito e um crédito). Imprime
// "ms balancete_200k VALUE" (o balancete do ano, com a soma pelos graus) e
// "ms razao_200k VALUE" (o razão do ano: os lotes desdobrados e as páginas), o melhor
// de três execuções, em milissegundos.
#include "bench/tamanhobench.h"
#include "fiscal/balancos/balancete.h"
#include "fiscal/balancos/razao.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/db/transaction.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

using namespace fiscal;
using namespace fiscal::balancos;

void exigir(bool ok, const char *oque)
{
    if (!ok) {
        std::fprintf(stderr, "falhou: %s\n", oque);
        std::abort();
    }
}

struct Empresa {
    QTemporaryDir pasta;
    platform::db::Session sessao;
    platform::db::Table plano{&sessao}, lotes{&sessao}, diario{&sessao};
    std::vector<QString> analiticas;

    void abrir(platform::db::Table &t, const char *catalogo)
    {
        const auto *def = tabelas::CarregarEstrutura(catalogo);
        exigir(def != nullptr, catalogo);
        const QString nome = *tabelas::NomeArquivoEmpresa(tabelas::PrefixoTabela(*def), QStringLiteral("0001"));
        exigir(platform::db::TableFile(pasta.path(), nome).create(tabelas::DefinicaoTabela(*def)).ok(), catalogo);
        t.setDatabaseName(pasta.path());
        t.setTableName(nome);
        exigir(t.open().ok(), catalogo);
    }

    void conta(const QString &codigo, int grau, const QString &grupo, const QString &natureza)
    {
        exigir(plano.append().ok(), "conta");
        plano.field(QStringLiteral("CodCta")).setValue(codigo);
        plano.field(QStringLiteral("DescrCta")).setValue(QString(QStringLiteral("CONTA ") + codigo));
        plano.field(QStringLiteral("GrauCta")).setValue(grau);
        plano.field(QStringLiteral("NatCta")).setValue(natureza);
        plano.field(QStringLiteral("CodCtaGrupo")).setAsString(grupo);
        if (grau == 5)
            plano.field(QStringLiteral("SaldoInicial")).setValue(100.0 * (analiticas.size() % 7));
        exigir(plano.post().ok(), "conta");
        if (grau == 5)
            analiticas.push_back(codigo);
    }

    Empresa()
    {
        exigir(pasta.isValid(), "pasta");
        abrir(plano, "CONT.DB");
        abrir(lotes, "LOTD.DB");
        abrir(diario, "DIAR.DB");
        // 4 grupos de grau 1, 4 de grau 2 em cada, 5 de grau 3, 5 de grau 4 e 4
        // analíticas em cada: 4 + 16 + 80 + 400 + 1.600 = 2.100 contas.
        {
            platform::db::Transaction t(plano);
            for (int a = 1; a <= 4; ++a) {
                const QString natureza = a % 2 ? QStringLiteral("D") : QStringLiteral("C");
                const QString g1 = QStringLiteral("%100.000-0").arg(a);
                conta(g1, 1, {}, natureza);
                for (int b = 1; b <= 4; ++b) {
                    const QString g2 = QStringLiteral("%1%20.000-0").arg(a).arg(b);
                    conta(g2, 2, g1, natureza);
                    for (int c = 1; c <= 5; ++c) {
                        const QString g3 = QStringLiteral("%1%2%3.000-0").arg(a).arg(b).arg(c);
                        conta(g3, 3, g2, natureza);
                        for (int d = 1; d <= 5; ++d) {
                            const QString g4 = QStringLiteral("%1%2%3.%400-0").arg(a).arg(b).arg(c).arg(d);
                            conta(g4, 4, g3, natureza);
                            for (int e = 1; e <= 4; ++e)
                                conta(QStringLiteral("%1%2%3.%4%5-0").arg(a).arg(b).arg(c).arg(d).arg(e, 2, 10, QChar(u'0')),
                                      5, g4, natureza);
                        }
                    }
                }
            }
            exigir(t.commit().ok(), "plano");
        }
        platform::db::Transaction tl(lotes);
        platform::db::Transaction td(diario);
        const size_t contas = analiticas.size();
        // O pequeno tem mais lotes que contas analíticas: o índice da conta de cada
        // linha dá a volta no plano também na corrida dos testes, e um índice fora do
        // plano para a corrida (at) em vez de ler além do fim.
        const int quantosLotes = vorn::bench::Tamanho(100000, 2000);
        for (int i = 0; i < quantosLotes; ++i) {
            const QDate data = QDate(2010, 1, 1).addDays(i % 365);
            exigir(lotes.append().ok(), "lote");
            lotes.field(QStringLiteral("Data")).setAsDate(data);
            lotes.field(QStringLiteral("Formula")).setValue(1);
            lotes.field(QStringLiteral("CodigoRelatorioGerencial")).setValue(i + 1);
            lotes.field(QStringLiteral("Hist1")).setValue(QStringLiteral("HISTORICO DO LOTE"));
            exigir(lotes.post().ok(), "lote");
            const qint64 numero = lotes.field(QStringLiteral("Lote")).asInteger();
            const double valor = 10.0 + (i % 1000) / 100.0;
            for (int lado = 0; lado < 2; ++lado) {
                exigir(diario.append().ok(), "linha");
                diario.field(QStringLiteral("Data")).setAsDate(data);
                diario.field(QStringLiteral("Lote")).setValue(numero);
                diario.field(QStringLiteral("CodCta")).setValue(analiticas.at((size_t(i) * 7 + size_t(lado) * 13) % contas));
                diario.field(QStringLiteral("DebCred")).setValue(lado ? QStringLiteral("C") : QStringLiteral("D"));
                diario.field(lado ? QStringLiteral("ValorCred") : QStringLiteral("ValorDeb")).setValue(valor);
                diario.field(QStringLiteral("CodOperacao")).setValue(QStringLiteral("01"));
                diario.field(QStringLiteral("Hist1")).setValue(QStringLiteral("HISTORICO DA LINHA"));
                exigir(diario.post().ok(), "linha");
            }
        }
        exigir(td.commit().ok(), "diario");
        exigir(tl.commit().ok(), "lotes");
    }

    PedidoSaldos pedido() const
    {
        PedidoSaldos p;
        p.pastaExercicio = pasta.path();
        p.codigoEmpresa = QStringLiteral("0001");
        p.exercicio = 2010;
        return p;
    }

    void balancete()
    {
        auto s = FechamentoBalanco(&sessao).BalanceteVerificacao(pedido(), QDate(2010, 1, 1), QDate(2010, 12, 31));
        exigir(s.ok(), "balancete");
        benchmark::DoNotOptimize(LinhasBalancete(*s).size());
    }

    void razao()
    {
        PedidoRazao p;
        p.dataInicial = QDate(2010, 1, 1);
        p.dataFinal = QDate(2010, 12, 31);
        auto r = MontarRazao(&sessao, pedido(), p);
        exigir(r.ok(), "razao");
        benchmark::DoNotOptimize(ImprimirRazao(*r, EmpresaContabil{}, p).pageCount());
    }
};

Empresa &empresa()
{
    static Empresa e;
    return e;
}

void BM_balancete_200k(benchmark::State &state)
{
    for (auto _ : state)
        empresa().balancete();
}
BENCHMARK(BM_balancete_200k)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(vorn::bench::UmaVezNoPequeno);

void BM_razao_200k(benchmark::State &state)
{
    for (auto _ : state)
        empresa().razao();
}
BENCHMARK(BM_razao_200k)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(vorn::bench::UmaVezNoPequeno);

double melhorMs(const std::function<void()> &f)
{
    double melhor = 1e18;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        melhor = std::min(melhor, double(timer.nsecsElapsed()) / 1e6);
    }
    return melhor;
}

} // namespace

int main(int argc, char **argv)
{
    vorn::bench::PlataformaSemTela();
    QGuiApplication app(argc, argv);  // as páginas medem os textos pelas fontes
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("ms balancete_200k %.3f\n", melhorMs([] { empresa().balancete(); }));
    std::printf("ms razao_200k %.3f\n", melhorMs([] { empresa().razao(); }));
    benchmark::Shutdown();
    return 0;
}
