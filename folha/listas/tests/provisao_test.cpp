// A provisão de 13º e férias: 1/12 e 1/9 do salário com duas casas, o INSS pela
// alíquota da empresa com quatro casas, o FGTS de 8 % no Simples e 8,5 % fora dele,
// o empregado demitido fora da lista e dos totais, que somam o que foi impresso.
#include "folha/listas/provisao.h"

#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

using namespace folha::listas;

namespace {

TEST(CalcularProvisao, UmDozeAvosEUmNonoComOsEncargos)
{
    const double aliquota = AliquotaInssProvisao(20, 5.8, 2);
    EXPECT_DOUBLE_EQ(aliquota, 0.278);
    const ValoresProvisao v = CalcularProvisao(1200, aliquota, false);
    EXPECT_DOUBLE_EQ(v.decimo, 100.00);
    EXPECT_DOUBLE_EQ(v.inssDecimo, 27.80);
    EXPECT_DOUBLE_EQ(v.fgtsDecimo, 8.50);
    EXPECT_DOUBLE_EQ(v.ferias, 133.33);
    EXPECT_DOUBLE_EQ(v.inssFerias, 37.07);
    EXPECT_DOUBLE_EQ(v.fgtsFerias, 11.33);
    EXPECT_DOUBLE_EQ(CalcularProvisao(1200, aliquota, true).fgtsDecimo, 8.00);
    const ValoresProvisao zero = CalcularProvisao(0, aliquota, false);
    EXPECT_DOUBLE_EQ(zero.inssDecimo, 0);
    EXPECT_DOUBLE_EQ(zero.fgtsFerias, 0);
}

TEST(RelatorioProvisao, DemitidoForaETotaisDoImpresso)
{
    const double aliquota = AliquotaInssProvisao(20, 5.8, 2);
    const std::vector<LinhaProvisao> linhas = {{QStringLiteral("ANA"), true, CalcularProvisao(1200, aliquota, false)},
                                               {QStringLiteral("DEMITIDO"), false, CalcularProvisao(5000, aliquota, false)},
                                               {QStringLiteral("JOSE"), true, CalcularProvisao(1000, aliquota, false)}};
    const auto doc = RelatorioProvisao(QStringLiteral("PADARIA MODELO LTDA"), QStringLiteral("03/24"), linhas,
                                       QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    ASSERT_EQ(doc.pageCount(), 1);
    QStringList l;
    for (const QString &s : platform::report::pageTextLines(doc.pages[0]))
        l << s.simplified();
    EXPECT_TRUE(l.contains(QStringLiteral("ANA 1200,00 100,00 27,80 8,50 133,33 37,07 11,33"))) << l.join(u'\n').toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("JOSE 1000,00 83,33 23,17 7,08 111,11 30,89 9,44")));
    EXPECT_FALSE(l.join(u' ').contains(QStringLiteral("DEMITIDO")));
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAIS: 2200,00 183,33 50,97 15,58 244,44 67,96 20,77")));
}

} // namespace
