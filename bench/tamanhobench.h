// O tamanho com que um benchmark roda: o completo, medido à mão no build Release, e
// o pequeno (VORN_BENCH_PEQUENO=1), com que a corrida dos testes roda cada benchmark
// uma vez, para que um benchmark que para (um "falhou: ..." e abort) falhe na CI.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace vorn::bench {

/// True when the test run asks for the small size (VORN_BENCH_PEQUENO set and not "0").
inline bool Pequeno()
{
    const char *v = std::getenv("VORN_BENCH_PEQUENO");
    return v && *v && !(v[0] == '0' && v[1] == '\0');
}

/// `completo` normally, `pequeno` in the test run.
inline int Tamanho(int completo, int pequeno) { return Pequeno() ? pequeno : completo; }

/// For a registration chain (`->Apply(vorn::bench::UmaVezNoPequeno)`, last): one
/// iteration in the test run, whatever the chain asked before.
inline void UmaVezNoPequeno(benchmark::internal::Benchmark *b)
{
    if (Pequeno())
        b->Iterations(1);
}

/// Benchmarks that draw pages or open windows run without a display unless the
/// caller chose a platform (call before the application object is made).
inline void PlataformaSemTela() { ::setenv("QT_QPA_PLATFORM", "offscreen", 0); }

} // namespace vorn::bench
