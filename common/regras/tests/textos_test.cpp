// Limpeza de textos: contagem de caractere, só algarismos e CNPJ/CPF sem pontuação.
#include "common/regras/textos.h"
#include "common/regras/tests/impressaoqt.h"

#include <gtest/gtest.h>

using namespace comum;
using namespace Qt::StringLiterals;

namespace {

// Covers the text cleaning helpers: counting a character, keeping only digits, stripping CNPJ/CPF
// separators and removing accents with or without punctuation. The counting and CNPJ/CPF tables
// hold UTF-16 views that textoTextos converts, while the remaining tests call the functions
// directly. The CNPJ/CPF function returns a result that may hold an error, so the tests ask ok()
// before reading the value.
QString textoTextos(std::u16string_view v) { return QString::fromUtf16(v.data(), static_cast<qsizetype>(v.size())); }

struct CasoContagem {
    const char *nome;
    std::u16string_view texto;
    std::u16string_view caractere;
    int esperado;
};

void PrintTo(const CasoContagem &caso, std::ostream *saida) { *saida << caso.nome; }

class QtdeRepeticoesCaractereTest : public ::testing::TestWithParam<CasoContagem> {};
TEST_P(QtdeRepeticoesCaractereTest, Conta)
{
    EXPECT_EQ(QtdeRepeticoesCaractere(textoTextos(GetParam().texto), textoTextos(GetParam().caractere)), GetParam().esperado);
}
// The second argument is compared whole with one character at a time, so // finds nothing even in
// ////, and an empty one counts 0. Case matters: aAa has two a.
INSTANTIATE_TEST_SUITE_P(
    Casos, QtdeRepeticoesCaractereTest,
    ::testing::Values(CasoContagem{"BarrasDeUmaData", u"12/03/2010", u"/", 2},
                    CasoContagem{"ContaOUltimoCaractere", u"12/03/", u"/", 2},
                    CasoContagem{"Ausente", u"12032010", u"/", 0},
                    CasoContagem{"CaractereAcentuado", u"ação ção", u"ç", 2},
                    CasoContagem{"DiferenciaMaiuscula", u"aAa", u"a", 2},
                    CasoContagem{"DoisCaracteresNuncaCasam", u"////", u"//", 0},
                    CasoContagem{"CaractereVazio", u"abc", u"", 0},
                    CasoContagem{"TextoVazio", u"", u"/", 0}),
    [](const ::testing::TestParamInfo<CasoContagem> &info) { return std::string(info.param.nome); });

TEST(SomenteNumeros, GuardaSoOsAlgarismosNaOrdem)
{
    EXPECT_EQ(SomenteNumeros(u"12.345.678/0001-90"_s), u"12345678000190"_s);
    // The superscript ² is dropped and the 3 after it kept; a test with QChar::isNumber would let
    // both in.
    EXPECT_EQ(SomenteNumeros(u"(11) 3456-7890 ramal ²3"_s), u"11345678903"_s);
    EXPECT_EQ(SomenteNumeros(u"sem números"_s), QString());
}

struct CasoCnpj {
    const char *nome;
    std::u16string_view entrada;
    std::u16string_view esperado;
};

void PrintTo(const CasoCnpj &caso, std::ostream *saida) { *saida << caso.nome; }

class TiraCaracteresEspeciaisTest : public ::testing::TestWithParam<CasoCnpj> {};
TEST_P(TiraCaracteresEspeciaisTest, TiraOsSeparadores)
{
    // The flag matters only for empty text, so the rows must give the same result with it on and
    // off.
    for (const bool avisar : {false, true}) {
        const auto resultado = TiraCaracteresEspeciaisCNPJCPF(textoTextos(GetParam().entrada), u"000123"_s, avisar);
        ASSERT_TRUE(resultado.ok());
        EXPECT_EQ(*resultado, textoTextos(GetParam().esperado));
    }
}
// Blanks and letters are not separators and stay. Three blanks therefore come back unchanged and
// do not count as empty input.
INSTANTIATE_TEST_SUITE_P(
    Casos, TiraCaracteresEspeciaisTest,
    ::testing::Values(CasoCnpj{"Cnpj", u"12.345.678/0001-90", u"12345678000190"},
                    CasoCnpj{"Cpf", u"123.456.789-09", u"12345678909"},
                    CasoCnpj{"TodosOsSeparadores", u"1.2-3/4;5,6|7\\8=9_0", u"1234567890"},
                    CasoCnpj{"BrancosELetrasFicam", u"12 345 abc", u"12 345 abc"},
                    CasoCnpj{"SoBrancos", u"   ", u"   "}),
    [](const ::testing::TestParamInfo<CasoCnpj> &info) { return std::string(info.param.nome); });

TEST(TiraCaracteresEspeciaisCNPJCPF, VazioSemAvisoDaCatorzeZeros)
{
    const auto resultado = TiraCaracteresEspeciaisCNPJCPF(QString(), u"000123"_s, false);
    ASSERT_TRUE(resultado.ok());
    // The filler has the fourteen digits of a CNPJ, although the field may also hold an
    // eleven-digit CPF.
    EXPECT_EQ(*resultado, u"00000000000000"_s);
}

TEST(TiraCaracteresEspeciaisCNPJCPF, VazioComAvisoDaErroComANota)
{
    const auto resultado = TiraCaracteresEspeciaisCNPJCPF(QString(), u"000123"_s, true);
    ASSERT_FALSE(resultado.ok());
    // With the flag on, empty input becomes an error whose message quotes the note number passed
    // as second argument, after a lone carriage return.
    EXPECT_EQ(resultado.error().message, u"Cnpj/Cpf em branco!\rNF: 000123"_s);
}

} // namespace

// Os arquivos da folha (SEFIP, RAIS) guardam a pontuação e só perdem os acentos e os
// brancos repetidos; os das declarações fiscais perdem também a pontuação.
TEST(TirarCaracteresEspeciais, ManterPontuacaoSoTiraAcentosEBrancos)
{
    EXPECT_EQ(TirarCaracteresEspeciais(u"ÉLAN  DA  SERRA  LTDA"_s, Pontuacao::Manter), u"ELAN DA SERRA LTDA"_s);
    // Ñ, º and ª are outside the replaced letters and stay, while accented vowels and both forms
    // of ç lose their marks.
    EXPECT_EQ(TirarCaracteresEspeciais(u"Ñandu Última Ação çÇ ºª"_s, Pontuacao::Manter), u"Ñandu Ultima Acao cC ºª"_s);
    // A run of blanks shrinks to one but is not trimmed away, so a blank text does not become
    // empty.
    EXPECT_EQ(TirarCaracteresEspeciais(u"    "_s, Pontuacao::Manter), u" "_s);
    EXPECT_EQ(TirarCaracteresEspeciais(u"Pão & Cia., Ltda. (SP) - D'Oeste"_s, Pontuacao::Manter),
              u"Pao & Cia., Ltda. (SP) - D'Oeste"_s);
    // Without the second argument punctuation goes too: & becomes e, the apostrophe leaves a blank
    // (D Oeste), and the blanks around the removed hyphen merge into one.
    EXPECT_EQ(TirarCaracteresEspeciais(u"Pão & Cia., Ltda. (SP) - D'Oeste"_s), u"Pao e Cia Ltda SP D Oeste"_s);
}
