// Datas e competências: último dia do mês, competência seguinte e anterior com a
// janela do ano de dois dígitos, nomes dos meses, dia anterior e leitura de datas.
#include "common/regras/calendario.h"
#include "common/regras/tests/impressaoqt.h"

#include <gtest/gtest.h>

using namespace comum;
using namespace Qt::StringLiterals;

namespace {

// Drives the month and date helpers from tables: the text rows travel as UTF-16 views, texto turns
// them into QString, and each parameterized suite compares one function's answer with the expected
// text. An empty expected text stands for refused input, so a bad month or year must give an empty
// string. The rows also fix the two-digit year window, in which 49 reads as 2049 and 50 as 1950.
// LerData differs in shape: it returns an optional, and its rows carry a QDate that is invalid
// when no date should be read.
QString texto(std::u16string_view v) { return QString::fromUtf16(v.data(), static_cast<qsizetype>(v.size())); }

struct CasoTexto {
    const char *nome;
    std::u16string_view entrada;
    std::u16string_view esperado;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of CasoTexto; without it a failure would print the raw bytes of the row.
void PrintTo(const CasoTexto &caso, std::ostream *saida) { *saida << caso.nome; }

// GoogleTest requires these names to be unique within a suite and made of letters, digits and
// underscores, which is why the rows use joined words without accents.
std::string nomeDoCaso(const ::testing::TestParamInfo<CasoTexto> &info) { return info.param.nome; }

class UltimoDiaMesTest : public ::testing::TestWithParam<CasoTexto> {};
TEST_P(UltimoDiaMesTest, DiaPeloMes)
{
    EXPECT_EQ(UltimoDiaMes(texto(GetParam().entrada)), texto(GetParam().esperado));
}
// February depends on the two-digit year: 02/12 gives 29 and 02/10 gives 28. A year that is not
// numeric leaves February without an answer.
INSTANTIATE_TEST_SUITE_P(
    Casos, UltimoDiaMesTest,
    ::testing::Values(CasoTexto{"Janeiro", u"01/10", u"31"}, CasoTexto{"Dezembro", u"12/10", u"31"},
                    CasoTexto{"Novembro", u"11/09", u"30"}, CasoTexto{"Abril", u"04/10", u"30"},
                    CasoTexto{"FevereiroAno00", u"02/00", u"29"}, CasoTexto{"FevereiroAno01", u"02/01", u"28"},
                    CasoTexto{"FevereiroAno12", u"02/12", u"29"}, CasoTexto{"FevereiroAno10", u"02/10", u"28"},
                    CasoTexto{"MesTreze", u"13/10", u""}, CasoTexto{"MesZero", u"00/10", u""},
                    CasoTexto{"FevereiroAnoNaoNumerico", u"02/ab", u""}, CasoTexto{"Vazio", u"", u""}),
    nomeDoCaso);

class ProximaCompetenciaTest : public ::testing::TestWithParam<CasoTexto> {};
TEST_P(ProximaCompetenciaTest, MesSeguinteComAnoDeQuatroDigitos)
{
    EXPECT_EQ(ProximaCompetencia(texto(GetParam().entrada)), texto(GetParam().esperado));
}
// The year advances on its two digits before the century is chosen: 12/49 becomes 01/50 and so
// reads as 1950, while 12/99 wraps to 00 and reads as 2000.
INSTANTIATE_TEST_SUITE_P(
    Casos, ProximaCompetenciaTest,
    ::testing::Values(CasoTexto{"ViradaDoSeculo", u"12/99", u"01/2000"}, CasoTexto{"Ano49", u"05/49", u"06/2049"},
                    CasoTexto{"Ano50", u"05/50", u"06/1950"}, CasoTexto{"DezembroDe49VaiA1950", u"12/49", u"01/1950"},
                    CasoTexto{"DezembroDe10", u"12/10", u"01/2011"}, CasoTexto{"Setembro", u"09/10", u"10/2010"},
                    CasoTexto{"MesTreze", u"13/10", u""}, CasoTexto{"MesDeUmAlgarismo", u"1/10", u""},
                    CasoTexto{"AnoNaoNumerico", u"05/ab", u""}),
    nomeDoCaso);

class CompetenciaAnteriorTest : public ::testing::TestWithParam<CasoTexto> {};
TEST_P(CompetenciaAnteriorTest, MesAnteriorComAnoDeQuatroDigitos)
{
    EXPECT_EQ(CompetenciaAnterior(texto(GetParam().entrada)), texto(GetParam().esperado));
}
// The same window applies going back: 01/50 steps to year 49 and gives 12/2049, and 01/00 wraps to
// 99 and gives 12/1999.
INSTANTIATE_TEST_SUITE_P(
    Casos, CompetenciaAnteriorTest,
    ::testing::Values(CasoTexto{"ViradaDoSeculo", u"01/00", u"12/1999"}, CasoTexto{"JaneiroDe10", u"01/10", u"12/2009"},
                    CasoTexto{"JaneiroDe50VaiA2049", u"01/50", u"12/2049"}, CasoTexto{"Outubro", u"10/10", u"09/2010"},
                    CasoTexto{"Ano50", u"05/50", u"04/1950"}, CasoTexto{"MesZero", u"00/10", u""},
                    CasoTexto{"Vazio", u"", u""}),
    nomeDoCaso);

class DataPrimeiroDiaMesTest : public ::testing::TestWithParam<CasoTexto> {};
TEST_P(DataPrimeiroDiaMesTest, DiaUmDoMes)
{
    EXPECT_EQ(DataPrimeiroDiaMes(texto(GetParam().entrada)), texto(GetParam().esperado));
}
INSTANTIATE_TEST_SUITE_P(Casos, DataPrimeiroDiaMesTest,
                         ::testing::Values(CasoTexto{"Ano49", u"05/49", u"01/05/2049"},
                                         CasoTexto{"Ano50", u"05/50", u"01/05/1950"},
                                         CasoTexto{"MesTreze", u"13/10", u""}),
                         nomeDoCaso);

class MesPorExtensoTest : public ::testing::TestWithParam<CasoTexto> {};
TEST_P(MesPorExtensoTest, NomeDoMes)
{
    EXPECT_EQ(MesPorExtenso(texto(GetParam().entrada)), texto(GetParam().esperado));
}
INSTANTIATE_TEST_SUITE_P(
    Casos, MesPorExtensoTest,
    ::testing::Values(CasoTexto{"UmAlgarismo", u"3", u"Março"}, CasoTexto{"DoisAlgarismos", u"03", u"Março"},
                    CasoTexto{"Janeiro", u"01", u"Janeiro"}, CasoTexto{"Dezembro", u"12", u"Dezembro"},
                    CasoTexto{"Treze", u"13", u""}, CasoTexto{"Zero", u"0", u""}, CasoTexto{"Vazio", u"", u""}),
    nomeDoCaso);

TEST(DataDiaAnterior, AtravessaMesEAno)
{
    EXPECT_EQ(DataDiaAnterior(QDate(2000, 3, 1)), u"29/02/2000"_s);
    EXPECT_EQ(DataDiaAnterior(QDate(2010, 1, 1)), u"31/12/2009"_s);
    EXPECT_EQ(DataDiaAnterior(QDate(2010, 3, 15)), u"14/03/2010"_s);
    EXPECT_EQ(DataDiaAnterior(QDate()), QString());
}

TEST(AnoBissexto, DivisivelPorQuatroSemExcecaoDosSeculos)
{
    EXPECT_TRUE(AnoBissexto(2012));
    EXPECT_TRUE(AnoBissexto(2000));
    // The rule is divisibility by four alone, so 1900 counts as leap although the Gregorian
    // calendar excludes it. Between 1950 and 2049 the two rules agree, since 2000 is leap in both.
    EXPECT_TRUE(AnoBissexto(1900));
    EXPECT_FALSE(AnoBissexto(2010));
}

struct CasoData {
    const char *nome;
    std::u16string_view entrada;
    QDate esperada;  ///< inválida: o texto não é data
};

void PrintTo(const CasoData &caso, std::ostream *saida) { *saida << caso.nome; }

class LerDataTest : public ::testing::TestWithParam<CasoData> {};
TEST_P(LerDataTest, LeDiaMesAno)
{
    const auto data = LerData(texto(GetParam().entrada));
    if (GetParam().esperada.isValid()) {
        // The assertion must stop the test here, because dereferencing an empty optional on the
        // next line is undefined behaviour.
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(*data, GetParam().esperada);
    } else {
        EXPECT_FALSE(data.has_value());
    }
}
// Day and month may have one digit, but the year needs four, the separator must be a slash and
// outer blanks are refused. The day is checked against the calendar: 29/02 is read in 2012 and
// refused in 2011.
INSTANTIATE_TEST_SUITE_P(
    Casos, LerDataTest,
    ::testing::Values(CasoData{"Completa", u"12/03/2010", QDate(2010, 3, 12)},
                    CasoData{"SemZeros", u"1/2/2010", QDate(2010, 2, 1)},
                    CasoData{"VinteENoveDeFevereiroBissexto", u"29/02/2012", QDate(2012, 2, 29)},
                    CasoData{"VinteENoveDeFevereiroComum", u"29/02/2011", QDate()},
                    CasoData{"TrintaEUmDeAbril", u"31/04/2010", QDate()},
                    CasoData{"AnoComDoisAlgarismos", u"01/01/10", QDate()},
                    CasoData{"Hifens", u"01-01-2010", QDate()},
                    CasoData{"BrancosEmVolta", u" 01/01/2010 ", QDate()},
                    CasoData{"MascaraVazia", u"  /  /    ", QDate()},
                    CasoData{"Vazio", u"", QDate()}),
    [](const ::testing::TestParamInfo<CasoData> &info) { return std::string(info.param.nome); });

TEST(FormatarData, SempreDiaMesAnoComZeros)
{
    EXPECT_EQ(FormatarData(QDate(2010, 3, 5)), u"05/03/2010"_s);
    EXPECT_EQ(FormatarData(QDate()), QString());
}

} // namespace
