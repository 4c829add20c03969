// Os recibos completos de uma empresa de 50 funcionários em PDF, em partes: a
// montagem do documento (as duas vias de cada recibo nas faixas), a gravação do PDF
// e as duas juntas, como a janela faz a cada empresa. Os funcionários têm as linhas
// de uma folha mensal comum (salário, INSS, IRRF, salário-família, FGTS e os totais).
#include "bench/tamanhobench.h"
#include "folha/holerites/holerites.h"
#include "folha/holerites/impressaoholerites.h"
#include "platform/report/render.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace folha::holerites;

const int kFuncionarios = vorn::bench::Tamanho(50, 5);

Moeda rs(double v) { return Moeda::fromDouble(v); }

ItemHolerite item(const char *verba, const QString &descricao, const char *pd, const char *rotina, double valor,
                  double base = 0, const QString &referencia = {})
{
    return {QString::fromLatin1(verba), descricao, referencia, QString::fromLatin1(pd), QString::fromLatin1(rotina),
            rs(valor), rs(base)};
}

std::vector<Holerite> recibos()
{
    const EmpresaHolerite empresa{QStringLiteral("0001"), QStringLiteral("12345001000195"), QString(),
                                  QStringLiteral("EMPRESA 1 LTDA"), QStringLiteral("RUA DAS FLORES"),
                                  QStringLiteral("100"), QStringLiteral("CENTRO")};
    std::vector<FuncionarioHolerite> funcionarios;
    for (int f = 1; f <= kFuncionarios; ++f) {
        FuncionarioHolerite h;
        h.codigo = QStringLiteral("%1").arg(f, 4, 10, QLatin1Char('0'));
        h.nome = QStringLiteral("FUNCIONARIO %1 DA SILVA").arg(f);
        h.novoCbo = QStringLiteral("848305");
        h.carteira = QStringLiteral("%1").arg(1000 + f);
        h.serieCtps = QStringLiteral("00012");
        h.ufCtps = QStringLiteral("SP");
        h.cargo = QStringLiteral("AUXILIAR");
        h.nascimento = QDate(1980, 1 + f % 12, 1 + f % 28);
        const double salario = 1000.0 + (f % 17) * 97.35;
        h.salarioBase = rs(salario);
        const double inss = salario * 0.08, irrf = f % 4 ? 0.0 : salario * 0.015;
        h.itens = {item("0001", QStringLiteral("SALARIO"), "P", "00", salario, 0, QStringLiteral("30,00")),
                   item("0011", QStringLiteral("INSS"), "D", "11", inss, salario, QStringLiteral("8,00")),
                   item("0012", QStringLiteral("IRRF"), "D", "12", irrf, salario - inss),
                   item("0013", QStringLiteral("SALARIO FAMILIA"), "P", "13", f % 3 ? 27.24 : 0.0),
                   item("0014", QStringLiteral("FGTS"), "P", "14", salario * 0.08, salario),
                   item("9997", QStringLiteral("BASE INSS"), "P", "90", salario + 27.24),
                   item("9998", QStringLiteral("BASE IRRF"), "D", "91", inss + irrf),
                   item("9999", QStringLiteral("LIQUIDO"), "P", "93", salario - inss - irrf)};
        funcionarios.push_back(std::move(h));
    }
    OpcoesHolerite o;
    o.preImpresso = false;
    return PreparaHollerith(funcionarios, empresa, QStringLiteral("03/10"), o);
}

QString caminho()
{
    static QTemporaryDir pasta;
    return QDir(pasta.path()).filePath(QStringLiteral("Hollerith.pdf"));
}

void BM_MontarRecibos(benchmark::State &state)
{
    const auto hs = recibos();
    for (auto _ : state) {
        const auto doc = FormHolRecibo(hs);
        benchmark::DoNotOptimize(doc.pages.size());
    }
}

void BM_GravarPdf(benchmark::State &state)
{
    const auto doc = FormHolRecibo(recibos());
    for (auto _ : state)
        if (!platform::report::writePdf(doc, caminho()))
            state.SkipWithError("pdf");
}

void BM_RecibosEmPdf(benchmark::State &state)
{
    const auto hs = recibos();
    for (auto _ : state)
        if (!platform::report::writePdf(FormHolRecibo(hs), caminho()))
            state.SkipWithError("pdf");
}

} // namespace

int main(int argc, char **argv)
{
    vorn::bench::PlataformaSemTela();
    QGuiApplication app(argc, argv);  // as fontes dos recibos
    // VORN_ITERACOES=n: n voltas exatas (para contar instruções com o callgrind).
    const int voltas = qEnvironmentVariableIntValue("VORN_ITERACOES");
    for (auto [nome, funcao] : {std::pair{"BM_MontarRecibos", &BM_MontarRecibos}, std::pair{"BM_GravarPdf", &BM_GravarPdf},
                                std::pair{"BM_RecibosEmPdf", &BM_RecibosEmPdf}}) {
        auto *b = benchmark::RegisterBenchmark(nome, funcao)->Unit(benchmark::kMillisecond);
        if (voltas > 0)
            b->Iterations(voltas);
        b->Apply(vorn::bench::UmaVezNoPequeno);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
