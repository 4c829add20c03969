// A medida aos pares: a ordem em que os passos rodam e as razões impressas.
#include "common/desempenho/medidapareada.h"

#include <gtest/gtest.h>

namespace common::desempenho {
namespace {

// Cada passo do maior roda no meio do bloco do menor, e os passos na ordem; as razões
// de cada passo e do total são as medianas das repetições guardadas.
TEST(MedidaPareadaTest, MaiorNoMeioDoBlocoERazoesPelaMediana)
{
    MedidaPareada medida({QStringLiteral("a"), QStringLiteral("b")}, 4);
    QStringList ordem;
    double fator = 1;
    const auto menor = [&](int passo) {
        ordem << QStringLiteral("m%1").arg(passo);
        return 10.0 * (passo + 1);
    };
    const auto maior = [&](int passo) {
        ordem << QStringLiteral("M%1").arg(passo);
        return 40.0 * (passo + 1) * fator;
    };
    for (const double f : {1.0, 1.2, 1.1}) {
        fator = f;
        ordem.clear();
        const MedidaPareada::Repeticao r = medida.medir(menor, maior);
        EXPECT_EQ(ordem.join(u' '), QStringLiteral("m0 m0 M0 m0 m0 m1 m1 M1 m1 m1"));
        EXPECT_DOUBLE_EQ(r.totalBloco(), 120);
        EXPECT_DOUBLE_EQ(r.totalMaior(), 120 * f);
        medida.guardar(r);
    }
    EXPECT_EQ(medida.linhasRazoes(QStringLiteral("custo")),
              (QStringList{QStringLiteral("ratio custo_a 1.10"), QStringLiteral("repeticoes custo_a 1.00 1.20 1.10"),
                           QStringLiteral("ratio custo_b 1.10"), QStringLiteral("repeticoes custo_b 1.00 1.20 1.10"),
                           QStringLiteral("ratio custo 1.10"), QStringLiteral("repeticoes custo 1.00 1.20 1.10")}));
    EXPECT_DOUBLE_EQ(Mediana({3, 1, 4, 2}), 2.5);
    EXPECT_DOUBLE_EQ(Mediana({}), 0);
}

} // namespace
} // namespace common::desempenho
