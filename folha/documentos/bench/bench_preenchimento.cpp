// O preenchimento do texto de um documento cujo parágrafo tem milhares de coringas,
// cada um partido pelo editor em três trechos de formatação. O tempo deve crescer na
// mesma proporção do número de trechos (compare os argumentos).
#include "bench/tamanhobench.h"
#include "folha/documentos/modelodocumento.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray paragrafo(int coringas)
{
    QByteArray xml = "<w:document><w:body><w:p>";
    for (int i = 0; i < coringas; ++i)
        xml += "<w:r><w:t>***F_</w:t></w:r><w:r><w:t>NO</w:t></w:r><w:r><w:t>ME***</w:t></w:r>";
    xml += "</w:p></w:body></w:document>";
    return xml;
}

void BM_paragrafo_com_coringas(benchmark::State &state)
{
    const QByteArray xml = paragrafo(static_cast<int>(state.range(0)));
    const QList<folha::documentos::Substituicao> subs = {{QStringLiteral("***F_NOME***"), QStringLiteral("MARIA")},
                                                         {QStringLiteral("***F_CPF***"), QStringLiteral("1")}};
    for (auto _ : state)
        benchmark::DoNotOptimize(folha::documentos::SubstituirNoXml(xml, subs));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_paragrafo_com_coringas)->RangeMultiplier(2)->Range(vorn::bench::Tamanho(5000, 50), vorn::bench::Tamanho(40000, 100))->Unit(benchmark::kMillisecond)->Complexity()->Apply(vorn::bench::UmaVezNoPequeno);

} // namespace

BENCHMARK_MAIN();
