// Conferência dos dígitos verificadores de CPF e CNPJ.
#include "common/regras/verificacnpjcpf.h"
#include "common/regras/tests/impressaoqt.h"

#include <gtest/gtest.h>

using namespace comum;
using namespace Qt::StringLiterals;

namespace {

// Checks TVerificaCnpjCpf with whole documents: the constructor gets the typed text, Verifica
// compares the check digits, and TipoDocumento is read afterwards. The tables are split by digit
// count into CPF, CNPJ and other lengths. Two separate tests cover the state of the object, namely
// the type before any check and the independence of two instances.
struct CasoVerificacnpjcpf {
    const char *nome;
    std::u16string_view texto;
    bool valido;
    std::u16string_view tipo;  ///< TipoDocumento depois de Verifica
};

void PrintTo(const CasoVerificacnpjcpf &caso, std::ostream *saida) { *saida << caso.nome; }

class TVerificaCnpjCpfTest : public ::testing::TestWithParam<CasoVerificacnpjcpf> {};

TEST_P(TVerificaCnpjCpfTest, Verifica)
{
    const auto &c = GetParam();
    TVerificaCnpjCpf verificador(QString::fromUtf16(c.texto.data(), static_cast<qsizetype>(c.texto.size())));
    // Verifica must run first because it sets the type. The type is compared even when the answer
    // is false, since a wrong digit still leaves Cpf or Cnpj.
    EXPECT_EQ(verificador.Verifica(), c.valido);
    EXPECT_EQ(verificador.TipoDocumento(), QString::fromUtf16(c.tipo.data(), static_cast<qsizetype>(c.tipo.size())));
}

// For 123456789 the first sum is 210, remainder 1, so 11 - 1 = 10 becomes 0; the second is 255,
// remainder 2, giving 9. With 17 typed, the second sum uses the typed 1 and reaches 257, remainder
// 4, giving 7: only the first digit differs, and that must be enough to fail.
INSTANTIATE_TEST_SUITE_P(
    Cpf, TVerificaCnpjCpfTest,
    ::testing::Values(CasoVerificacnpjcpf{"ValidoPontuado", u"123.456.789-09", true, u"Cpf"},
                    CasoVerificacnpjcpf{"ValidoSoAlgarismos", u"12345678909", true, u"Cpf"},
                    CasoVerificacnpjcpf{"UltimoDigitoTrocado", u"123.456.789-08", false, u"Cpf"},
                    CasoVerificacnpjcpf{"PrimeiroDigitoErradoSegundoConfereComODigitado", u"123.456.789-17", false, u"Cpf"},
                    CasoVerificacnpjcpf{"DigitosRestoZeroOuUm", u"100.000.037-00", true, u"Cpf"},
                    CasoVerificacnpjcpf{"UmsRepetidos", u"111.111.111-11", true, u"Cpf"},
                    CasoVerificacnpjcpf{"ZerosRepetidos", u"000.000.000-00", true, u"Cpf"},
                    CasoVerificacnpjcpf{"LetraNoFimIgnorada", u"123.456.789-09x", true, u"Cpf"},
                    CasoVerificacnpjcpf{"LetrasNoMeioIgnoradas", u"123a456b789c09", true, u"Cpf"}),
    [](const ::testing::TestParamInfo<CasoVerificacnpjcpf> &info) { return std::string(info.param.nome); });

// In 10.000.017/0001-00 the sums are 56 and 66, with remainders 1 and 0, so 10 and 11 both turn
// into 0.
INSTANTIATE_TEST_SUITE_P(
    Cnpj, TVerificaCnpjCpfTest,
    ::testing::Values(CasoVerificacnpjcpf{"ValidoPontuado", u"11.222.333/0001-81", true, u"Cnpj"},
                    CasoVerificacnpjcpf{"UltimoDigitoTrocado", u"11.222.333/0001-82", false, u"Cnpj"},
                    CasoVerificacnpjcpf{"DigitosRestoZeroOuUm", u"10.000.017/0001-00", true, u"Cnpj"},
                    CasoVerificacnpjcpf{"SegundoDigitoZero", u"10.000.001/0001-90", true, u"Cnpj"},
                    CasoVerificacnpjcpf{"PrimeiroDigitoZero", u"10.000.008/0001-01", true, u"Cnpj"},
                    CasoVerificacnpjcpf{"DigitosInvertidos", u"11.222.333/0001-18", false, u"Cnpj"}),
    [](const ::testing::TestParamInfo<CasoVerificacnpjcpf> &info) { return std::string(info.param.nome); });

// Other lengths return before a type is chosen, so it stays empty. The fifteen digits are a valid
// CNPJ plus a 0, which shows that extra digits are not cut off.
INSTANTIATE_TEST_SUITE_P(
    OutrosTamanhos, TVerificaCnpjCpfTest,
    ::testing::Values(CasoVerificacnpjcpf{"DozeAlgarismos", u"123456789012", false, u""},
                    CasoVerificacnpjcpf{"TrezeAlgarismos", u"1234567890123", false, u""},
                    CasoVerificacnpjcpf{"DezAlgarismos", u"1234567890", false, u""},
                    CasoVerificacnpjcpf{"QuinzeAlgarismos", u"112223330001810", false, u""},
                    CasoVerificacnpjcpf{"SemAlgarismos", u"abc.-/", false, u""},
                    CasoVerificacnpjcpf{"Vazio", u"", false, u""}),
    [](const ::testing::TestParamInfo<CasoVerificacnpjcpf> &info) { return std::string(info.param.nome); });

TEST(TVerificaCnpjCpf, TipoVazioAntesDeVerificar)
{
    const TVerificaCnpjCpf verificador(u"123.456.789-09"_s);
    EXPECT_TRUE(verificador.TipoDocumento().isEmpty());
}

// Cada verificador guarda os próprios algarismos: criar outro não muda o primeiro.
TEST(TVerificaCnpjCpf, DoisVerificadoresIndependentes)
{
    TVerificaCnpjCpf cpf(u"123.456.789-09"_s);
    TVerificaCnpjCpf cnpj(u"11.222.333/0001-82"_s);
    EXPECT_TRUE(cpf.Verifica());
    EXPECT_FALSE(cnpj.Verifica());
    // Read after the other object has run its check, so a type shared between them would show up
    // here as Cnpj.
    EXPECT_EQ(cpf.TipoDocumento(), u"Cpf"_s);
}

} // namespace
