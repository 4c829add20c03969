// Auxílios de digitação dos campos de data: a barra completada, a barra dobrada
// de um texto colado e o texto que já está completo.
#include "common/regras/facilitadigitacao.h"
#include "common/regras/tests/impressaoqt.h"

#include <gtest/gtest.h>

using namespace comum;
using namespace Qt::StringLiterals;

namespace {

using Regra = TextoDigitado (*)(TextoDigitado);

// Passes a text and a cursor position to one of the three date-field rules, which each row holds
// as a function pointer, and checks both values that come back, since a rule that adds or drops a
// slash must also move the cursor. Another test replays the typing of a whole date, feeding each
// result into the next key. The last one covers the decimal dot that turns into a comma.
struct CasoFacilitadigitacao {
    const char *nome;
    Regra regra;
    std::u16string_view texto;
    qsizetype cursor;
    std::u16string_view esperado;
    qsizetype cursorEsperado;
};

void PrintTo(const CasoFacilitadigitacao &caso, std::ostream *saida) { *saida << caso.nome; }

class FacilitaDigitacaoTest : public ::testing::TestWithParam<CasoFacilitadigitacao> {};

TEST_P(FacilitaDigitacaoTest, AjustaTextoECursor)
{
    const CasoFacilitadigitacao &c = GetParam();
    const TextoDigitado resultado = c.regra({QString::fromUtf16(c.texto.data(), c.texto.size()), c.cursor});
    EXPECT_EQ(resultado.texto, QString::fromUtf16(c.esperado.data(), c.esperado.size()));
    EXPECT_EQ(resultado.cursor, c.cursorEsperado);
}

constexpr Regra kData = &FacilitaDigitacaoCampoData;
constexpr Regra kDiaMes = &FacilitaDigitacaoCampoDiaMes;
constexpr Regra kMesAno = &FacilitaDigitacaoCampoMesAno;

// The number of slashes decides the outcome. A field that already has its full count, two for a
// date and one for the shorter forms, comes back untouched with its cursor, even as 1//2. Below
// that, a slash is added after two characters, and in a full date also after five; the cursor goes
// to the end, so 1203 with cursor 1 returns cursor 4. Above it, doubled slashes are joined in a
// single pass: 12//03/2010 becomes 12/03/2010, but 1/// still keeps two.
INSTANTIATE_TEST_SUITE_P(
    Casos, FacilitaDigitacaoTest,
    ::testing::Values(
        CasoFacilitadigitacao{"DataUmAlgarismo", kData, u"1", 1, u"1", 1},
        CasoFacilitadigitacao{"DataDiaCompletoGanhaBarra", kData, u"12", 2, u"12/", 3},
        CasoFacilitadigitacao{"DataMesPelaMetade", kData, u"12/3", 4, u"12/3", 4},
        CasoFacilitadigitacao{"DataMesCompletoGanhaBarra", kData, u"12/03", 5, u"12/03/", 6},
        CasoFacilitadigitacao{"DataColadaComBarraDobrada", kData, u"12//03/2010", 11, u"12/03/2010", 10},
        CasoFacilitadigitacao{"DataComDuasBarrasNaoMuda", kData, u"12/03/2010", 3, u"12/03/2010", 3},
        CasoFacilitadigitacao{"DataComDuasBarrasEDobradaNaoMuda", kData, u"1//2", 1, u"1//2", 1},
        CasoFacilitadigitacao{"DataCursorNoMeioVaiAoFim", kData, u"1203", 1, u"1203", 4},
        CasoFacilitadigitacao{"DataBarraApagadaVolta", kData, u"12", 1, u"12/", 3},
        CasoFacilitadigitacao{"DataTresBarrasUmaPassada", kData, u"1///", 4, u"1//", 3},
        CasoFacilitadigitacao{"DataVazia", kData, u"", 0, u"", 0},
        CasoFacilitadigitacao{"DiaMesDiaCompletoGanhaBarra", kDiaMes, u"05", 2, u"05/", 3},
        CasoFacilitadigitacao{"DiaMesCincoCaracteresSemBarra", kDiaMes, u"05061", 5, u"05061", 5},
        CasoFacilitadigitacao{"DiaMesComUmaBarraNaoMuda", kDiaMes, u"05/0", 2, u"05/0", 2},
        CasoFacilitadigitacao{"DiaMesColadoComBarraDobrada", kDiaMes, u"05//06", 6, u"05/06", 5},
        CasoFacilitadigitacao{"MesAnoMesCompletoGanhaBarra", kMesAno, u"03", 2, u"03/", 3},
        CasoFacilitadigitacao{"MesAnoCompletoNaoMuda", kMesAno, u"03/2010", 0, u"03/2010", 0},
        CasoFacilitadigitacao{"MesAnoColadoComBarraDobrada", kMesAno, u"03//2010", 8, u"03/2010", 7}),
    [](const ::testing::TestParamInfo<CasoFacilitadigitacao> &info) { return std::string(info.param.nome); });

// Digitação tecla a tecla num campo de data vazio, como o usuário faz.
TEST(FacilitaDigitacaoCampoData, DigitacaoCompletaDeUmaData)
{
    // The loop relies on a default TextoDigitado starting empty with the cursor at 0, where the
    // first key is inserted.
    TextoDigitado campo;
    QStringList passos;
    for (const QChar tecla : QStringView(u"12032010")) {
        campo.texto.insert(campo.cursor, tecla);
        ++campo.cursor;
        // The adjusted cursor must be carried over: after 1 and 2 the field is 12/ with cursor 3,
        // so the next 0 lands behind the slash instead of before it.
        campo = FacilitaDigitacaoCampoData(campo);
        passos << campo.texto;
    }
    EXPECT_EQ(passos, (QStringList{u"1"_s, u"12/"_s, u"12/0"_s, u"12/03/"_s, u"12/03/2"_s,
                                   u"12/03/20"_s, u"12/03/201"_s, u"12/03/2010"_s}));
}

// O ponto de um valor: só o que acabou de ser digitado vira a vírgula do fim.
TEST(PontoViraVirgula, SoOPontoAntesDoCursorViraVirgulaNoFim)
{
    struct Caso {
        const char16_t *texto;
        int cursor;
        const char16_t *esperado;
        int cursorEsperado;
    };
    // In 1.234 with cursor 2 the dot just before the cursor is removed and a comma goes to the
    // end, giving 1234, with cursor 5. A cursor at 0, or past the end as in the last row, changes
    // nothing.
    for (const Caso &c : {Caso{u"12.", 3, u"12,", 3}, Caso{u"1.234", 2, u"1234,", 5}, Caso{u"12", 2, u"12", 2},
                          Caso{u".", 0, u".", 0}, Caso{u"", 0, u"", 0}, Caso{u"1.", 5, u"1.", 5}}) {
        const auto [texto, cursor] = PontoViraVirgulaNoCampo(QString::fromUtf16(c.texto), c.cursor);
        EXPECT_EQ(texto, QString::fromUtf16(c.esperado)) << QString::fromUtf16(c.texto).toStdString();
        EXPECT_EQ(cursor, c.cursorEsperado) << QString::fromUtf16(c.texto).toStdString();
    }
}

} // namespace
