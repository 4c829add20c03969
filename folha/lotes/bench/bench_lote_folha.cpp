// O lote da folha de pró-labore em 200 empresas de cinco sócios cada, na competência
// 01/10, com os módulos de dados e a abertura de tabelas de verdade. Imprime
// "ms prolabore_lote_200 VALUE" (o melhor de três lotes, em milissegundos).
#include "bench/tamanhobench.h"
#include "folha/lotes/lotefolha.h"
#include "folha/movimento/tests/empresamovimento.h"
#include "platform/db/transaction.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using folha::movimento::FolhaPessoas;
using folha::movimento::ModulosCorrida;
using folha::movimento::testes::EmpresaMovimento;
namespace cf = folha::campos;

const int kEmpresas = vorn::bench::Tamanho(200, 3);
constexpr int kSocios = 5;

void exigir(bool ok, const char *oque)
{
    if (!ok) {
        std::fprintf(stderr, "falhou: %s\n", oque);
        std::abort();
    }
}

struct Cenario {
    EmpresaMovimento e;
    ModulosCorrida modulos{*e.dm1, *e.dm2, *e.abertura, &e.setup, e.ambiente.pastas.dados};
    QStringList linhas;

    Cenario()
    {
        e.taxas2010(QStringLiteral("01/10"));
        EmpresaMovimento::gravar(e.dm2->TabSalMin,
                                 {{cf::Competencia, QStringLiteral("01/10")}, {cf::Salario_Minimo, 510.0}});
        e.abrir(folha::movimento::AberturaFolha::ProLabore);
        auto &empresas = e.dm1->Empresas;
        for (int i = 2; i <= kEmpresas; ++i)
            EmpresaMovimento::gravar(empresas, {{cf::Codigo, QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'))},
                                                {cf::Razao_Social, QStringLiteral("EMPRESA %1 LTDA").arg(i)}});
        auto &socios = e.dm2->Socios;
        if (!socios.isActive())
            exigir(socios.open().ok(), "sócios");
        for (int i = 1; i <= kEmpresas; ++i) {
            const QString codigo = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
            linhas << folha::lotes::LinhaDaEmpresa(codigo, QStringLiteral("EMPRESA %1 LTDA").arg(i));
            for (int s = 0; s < kSocios; ++s) {
                exigir(socios.append().ok(), "append");
                socios.field(cf::Codigo_da_empresa).setAsString(codigo);
                socios.field(cf::Nome_Socio).setAsString(QStringLiteral("SOCIO %1 DA %2").arg(s).arg(codigo));
                socios.field(cf::Valor_Retirada).setValue(1000.0 + 500.0 * s);
                socios.field(cf::CalcInss).setValue(true);
                exigir(socios.post().ok(), "post");
            }
        }
    }

    void rodar()
    {
        const auto r = folha::lotes::LoteFolhaPessoas(modulos, linhas, QStringLiteral("01/10"), FolhaPessoas::ProLabore,
                                                      true, e.ui);
        exigir(r.feitas.size() == std::size_t(kEmpresas), "todas as empresas feitas");
    }
};

Cenario &cenario()
{
    static Cenario c;
    return c;
}

void BM_prolabore_lote_200(benchmark::State &state)
{
    Cenario &c = cenario();
    for (auto _ : state)
        c.rodar();
}
BENCHMARK(BM_prolabore_lote_200)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(vorn::bench::UmaVezNoPequeno);

double melhorMs()
{
    double melhor = 1e18;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        cenario().rodar();
        melhor = std::min(melhor, double(timer.nsecsElapsed()) / 1e6);
    }
    return melhor;
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("ms prolabore_lote_200 %.3f\n", melhorMs());
    benchmark::Shutdown();
    return 0;
}
