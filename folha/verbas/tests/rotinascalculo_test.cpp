// As rotinas de cálculo: a lista do cadastro, a linha escolhida e a lista impressa.
#include "folha/verbas/rotinascalculo.h"

#include <gtest/gtest.h>

using namespace folha::verbas;

// Pins down the two routine lists, the full one with 58 entries and the printed one with 46, along
// with the conversions between a routine, its display line and its code. The position of a line in
// LinhasRotinas has to match the position of the routine in RotinasCalculoMensal.
TEST(RotinasCalculoTest, ListaDoCadastroTemAs58NaOrdem)
{
    const auto &lista = RotinasCalculoMensal();
    // ASSERT stops the test on a wrong size, before the fixed indexes below could read past the
    // end.
    ASSERT_EQ(lista.size(), 58u);
    EXPECT_EQ(LinhaRotina(lista.front()), QStringLiteral("00  -  Salário Base"));
    EXPECT_EQ(lista[2].codigo, QStringLiteral("0A"));
    EXPECT_EQ(lista[8].codigo, QStringLiteral("A6"));
    EXPECT_EQ(lista.back().codigo, QStringLiteral("93"));
    EXPECT_EQ(LinhasRotinas().size(), 58);
}

TEST(RotinasCalculoTest, EscolherUmaLinhaGravaOCodigoExato)
{
    const QStringList linhas = LinhasRotinas();
    EXPECT_EQ(CodigoDaLinhaRotina(linhas.at(8)), QStringLiteral("A6"));
    // The lookup is case sensitive, and an unknown code gives a null pointer, so callers must test
    // it before use.
    EXPECT_EQ(RotinaDeCodigo(QStringLiteral("0a")), nullptr);
    ASSERT_NE(RotinaDeCodigo(QStringLiteral("0A")), nullptr);
    EXPECT_EQ(RotinaDeCodigo(QStringLiteral("0A"))->descricao, QStringLiteral("Valor fixo para todos funcionários"));
}

TEST(RotinasCalculoTest, ListaImpressaTem46ComOsTextosAntigos)
{
    const auto &impressas = RotinasCalculoImpressas();
    // The twelve codes below are the ones left out: 58 - 12 = 46.
    ASSERT_EQ(impressas.size(), 46u);
    for (const auto &r : impressas)
        for (const char *fora : {"0A", "A6", "9A", "9B", "1A", "2A", "22", "23", "7B", "85", "86", "87"})
            EXPECT_NE(r.codigo, QString::fromLatin1(fora));
    // A code that is not in the list gives an empty string, which fails against the expected texts
    // below.
    const auto texto = [&](const char *codigo) {
        for (const auto &r : impressas)
            if (r.codigo == QString::fromLatin1(codigo))
                return r.descricao;
        return QString();
    };
    EXPECT_EQ(texto("12"), QStringLiteral("I.R.R.F."));
    EXPECT_EQ(texto("18"), QStringLiteral("Prêmios  (Anuênio, Triênio)"));
    EXPECT_EQ(texto("79"), QStringLiteral("Rescisão: Multa de 40% s/ Saldo de Fgts - CEF"));
    EXPECT_EQ(texto("81"), QStringLiteral("Rescisão: Multa de 40% s/ Fgts da Rescisão"));
    EXPECT_EQ(texto("11"), QStringLiteral("I.N.S.S.  (Exceto Inss s/ 13º Salário na Rescisão)"));
}
