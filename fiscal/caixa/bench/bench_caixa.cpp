// O livro caixa de um ano com 50.000 lançamentos (entradas e saídas em todos os
// dias, com histórico e conta): o recálculo total, que regrava todos os saldos, e
// as folhas do livro analítico do ano inteiro. Imprime "ms livro_caixa_50k VALUE"
// (o melhor de três, em milissegundos).
#include "bench/tamanhobench.h"
#include "fiscal/caixa/impressaocaixa.h"
#include "fiscal/caixa/livrocaixa.h"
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
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace fiscal;
namespace c = fiscal::campos;
using platform::text::Currency;

const int kLinhas = vorn::bench::Tamanho(50000, 200);

void exigir(bool ok, const char *oque)
{
    if (!ok) {
        std::fprintf(stderr, "falhou: %s\n", oque);
        std::abort();
    }
}

struct Livro {
    QTemporaryDir pasta;
    platform::db::Session sessao;
    platform::db::Table empresas{&sessao}, historicos{&sessao}, contas{&sessao};
    std::unique_ptr<dados::TDM2> dm2;
    int rodada = 0;

    void criar(const char *catalogo)
    {
        const auto *def = tabelas::CarregarEstrutura(catalogo);
        exigir(def != nullptr, catalogo);
        QString nome = QString::fromUtf8(def->nome);
        if (def->escopo == tabelas::EscopoTabela::Empresa)
            nome = *tabelas::NomeArquivoEmpresa(tabelas::PrefixoTabela(*def), QStringLiteral("0001"));
        exigir(platform::db::TableFile(pasta.path(), nome).create(tabelas::DefinicaoTabela(*def)).ok(), catalogo);
    }

    void abrir(platform::db::Table &t, const char *catalogo)
    {
        criar(catalogo);
        t.setDatabaseName(pasta.path());
        t.setTableName(QString::fromUtf8(catalogo));
        exigir(t.open().ok(), catalogo);
    }

    Livro()
    {
        exigir(pasta.isValid(), "pasta");
        abrir(empresas, "EMPRESA2.DB");
        abrir(historicos, "HISTORIC.DB");
        abrir(contas, "CONTACX.DB");
        for (int i = 0; i < 20; ++i) {
            const QString cod = QString::number(i + 10).rightJustified(4, u'0');
            exigir(historicos.append().ok() && historicos.field(c::CodHist).setAsString(cod)
                       && historicos.field(c::Descricao_SemAcento).setAsString(QStringLiteral("HISTORICO ") + cod)
                       && historicos.field(c::CodConta).setAsString(cod) && historicos.post().ok(),
                   "historico");
            exigir(contas.append().ok() && contas.field(c::CodConta).setAsString(cod)
                       && contas.field(c::Descricao_SemAcento).setAsString(QStringLiteral("CONTA ") + cod)
                       && contas.post().ok(),
                   "conta");
        }
        regras::AmbienteRegras ambiente;
        ambiente.exercicioAtual = [] { return QStringLiteral("2010"); };
        ambiente.empresas = &empresas;
        dm2 = std::make_unique<dados::TDM2>(ambiente, &sessao);
        for (const auto &r : dm2->Tabelas())
            criar(r.catalogo.toUtf8().constData());
        exigir(dm2->ApontarEmpresa(pasta.path(), pasta.path(), QStringLiteral("0001")).ok(), "apontar");
        // Os lançamentos entram por uma tabela sem as regras de gravação, numa transação.
        {
            platform::db::Table t(&sessao);
            t.setDatabaseName(pasta.path());
            t.setTableName(*tabelas::NomeArquivoEmpresa(QStringLiteral("Caix"), QStringLiteral("0001")));
            exigir(t.open().ok(), "caixa");
            platform::db::Transaction transacao(t);
            for (int i = 0; i < kLinhas; ++i) {
                const bool entrada = i % 3 != 0;
                const QString cod = QString::number(i % 20 + 10).rightJustified(4, u'0');
                exigir(t.append().ok(), "append");
                t.field(c::Data).setAsDate(QDate(2010, 1, 1).addDays(i % 365));
                t.field(c::Descricao).setAsString(QStringLiteral("NF %1 CLIENTE DE TESTE DO LIVRO").arg(i));
                t.field(c::Entrada_Saida).setAsString(entrada ? QStringLiteral("E") : QStringLiteral("S"));
                t.field(c::Entrada).setAsFloat(entrada ? 10.0 + (i % 500) * 0.37 : 0.0);
                t.field(c::Saida).setAsFloat(entrada ? 0.0 : 12.0 + (i % 300) * 0.41);
                t.field(c::Saldo).setAsFloat(0);
                t.field(c::Diario_Conta_Debitada).setAsString(cod);
                t.field(c::Diario_Conta_Creditada).setAsString(cod);
                exigir(t.post().ok(), "post");
            }
            exigir(transacao.commit().ok(), "commit");
        }
        exigir(dm2->Caixa.open().ok(), "abrir caixa");
    }

    /// Muda a primeira entrada, para que o recálculo regrave todos os saldos.
    void mudarPrimeira()
    {
        auto &cx = dm2->Caixa;
        exigir(cx.first().ok() && cx.edit().ok(), "editar");
        cx.field(c::Entrada).setAsCurrency(Currency::fromUnits(1000 + ++rodada));
        exigir(cx.post().ok(), "gravar");
    }

    int livro()
    {
        exigir(static_cast<bool>(caixa::RecalculaSaldoDeTudo(dm2->Caixa)), "recalculo");
        caixa::PedidoLivroCaixa p{caixa::LeiauteCaixa::Analitico, QDate(2010, 1, 1), QDate(2010, 12, 31)};
        auto lido = caixa::LerLivroCaixa(dm2->Caixa, &historicos, &contas, p);
        exigir(static_cast<bool>(lido), "leitura");
        return caixa::ImprimirLivroCaixa(*lido, {QStringLiteral("EMPRESA DO BENCH LTDA")}, p).pageCount();
    }
};

Livro &livro()
{
    static Livro l;
    return l;
}

void BM_livro_caixa_50k(benchmark::State &state)
{
    Livro &l = livro();
    for (auto _ : state) {
        state.PauseTiming();
        l.mudarPrimeira();
        state.ResumeTiming();
        benchmark::DoNotOptimize(l.livro());
    }
}

BENCHMARK(BM_livro_caixa_50k)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(vorn::bench::UmaVezNoPequeno);

double melhorMs()
{
    Livro &l = livro();
    double melhor = 1e18;
    for (int i = 0; i < 3; ++i) {
        l.mudarPrimeira();
        QElapsedTimer timer;
        timer.start();
        exigir(l.livro() > 1, "folhas");
        melhor = std::min(melhor, double(timer.nsecsElapsed()) / 1e6);
    }
    return melhor;
}

} // namespace

int main(int argc, char **argv)
{
    vorn::bench::PlataformaSemTela();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("ms livro_caixa_50k %.3f\n", melhorMs());
    benchmark::Shutdown();
    return 0;
}
