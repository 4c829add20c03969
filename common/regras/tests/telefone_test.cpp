// Telefones digitados de várias formas separados em DDD e número.
#include "common/regras/telefone.h"
#include "common/regras/tests/impressaoqt.h"

#include <gtest/gtest.h>

using namespace comum;

namespace {

// Checks how typed phones are split into area code and number, which phones a record accepts and
// how the warning quotes a refused one. Rows with both expected parts empty are refusals.
struct CasoTelefone {
    const char *nome;
    const char16_t *digitado;
    const char16_t *ddd;
    const char16_t *numero;
};

void PrintTo(const CasoTelefone &caso, std::ostream *saida) { *saida << caso.nome; }

class SepararTelefoneTest : public ::testing::TestWithParam<CasoTelefone> {};
TEST_P(SepararTelefoneTest, SeparaPelosAlgarismos)
{
    const Telefone t = SepararTelefone(QString::fromUtf16(GetParam().digitado));
    EXPECT_EQ(t.ddd, QString::fromUtf16(GetParam().ddd));
    EXPECT_EQ(t.numero, QString::fromUtf16(GetParam().numero));
    EXPECT_EQ(t.valido(), !t.ddd.isEmpty());
    // Empty text is left out because the two functions disagree on it by design: SepararTelefone
    // finds no phone, while TelefoneAceito lets a blank field through.
    if (!QString::fromUtf16(GetParam().digitado).isEmpty())
        EXPECT_EQ(TelefoneAceito(QString::fromUtf16(GetParam().digitado)), t.valido());
}
// Leading zeros go before the length is tested: 0 (21) 9 8765 4321 has twelve digits and is left
// with eleven. 0800 123 4567 shrinks to ten digits, 8001234567, and is refused for the zero in
// second place, whereas 0300 123 456 shrinks to nine and fails on length. +55 11 3333-4444 keeps
// its twelve digits and is too long.
INSTANTIATE_TEST_SUITE_P(
    Casos, SepararTelefoneTest,
    ::testing::Values(CasoTelefone{"ParentesesEHifen", u"(11) 3333-4444", u"11", u"33334444"},
                      CasoTelefone{"ZeroDeLongaDistancia", u"011 3333-4444", u"11", u"33334444"},
                      CasoTelefone{"ZeroEntreParenteses", u"(016) 3625-1234", u"16", u"36251234"},
                      CasoTelefone{"SoAlgarismos", u"1636251234", u"16", u"36251234"},
                      CasoTelefone{"CelularNoveAlgarismos", u"11 98765-4321", u"11", u"987654321"},
                      CasoTelefone{"CelularComZero", u"0 (21) 9 8765 4321", u"21", u"987654321"},
                      CasoTelefone{"PontosEBrancos", u"11.3333.4444", u"11", u"33334444"},
                      CasoTelefone{"SemDDD", u"3333-4444", u"", u""},
                      CasoTelefone{"Curto", u"(11) 333-444", u"", u""},
                      CasoTelefone{"Longo", u"+55 11 3333-4444", u"", u""},
                      CasoTelefone{"Vazio", u"", u"", u""},
                      CasoTelefone{"ZeroOitocentos", u"0800 123 4567", u"", u""},
                      CasoTelefone{"ZeroTrezentosDezAlgarismos", u"0300 123 456", u"", u""},
                      CasoTelefone{"DDDTerminadoEmZero", u"(20) 3333-4444", u"", u""},
                      CasoTelefone{"DDDNoventaENove", u"(99) 3333-4444", u"99", u"33334444"}),
    [](const ::testing::TestParamInfo<CasoTelefone> &info) { return std::string(info.param.nome); });

TEST(TelefoneAceito, VazioEhAceitoNoCadastro)
{
    EXPECT_TRUE(TelefoneAceito(QStringLiteral("   ")));
    EXPECT_FALSE(TelefoneAceito(QStringLiteral("3333-4444")));
}

TEST(AvisoTelefoneInvalido, NomeOTelefoneEODono)
{
    const QString aviso = AvisoTelefoneInvalido(QStringLiteral(" 3333-4444 "), QStringLiteral("no cadastro da empresa 0001"));
    // The quotes sit tight around the number, which shows that the outer blanks were trimmed; the
    // rest of the wording is left free.
    EXPECT_TRUE(aviso.contains(QStringLiteral("\"3333-4444\" no cadastro da empresa 0001")));
}

} // namespace
