// Conversão de maiúsculas e minúsculas dos campos de descrição nas quatro opções.
#include "common/regras/conversaotexto.h"
#include "common/regras/tests/impressaoqt.h"

#include <gtest/gtest.h>

using namespace comum;
using namespace Qt::StringLiterals;

namespace {

// Runs ConverteTexto over rows of source text, option and expected text, converting the UTF-16
// views to QString on both sides of the comparison. The rows fix the rules of the four options:
// all upper, all lower, first letter only, and word initials with small connecting words kept in
// lower case. A separate test covers the length limit on what follows the S/A mark.
QString textoConversaotexto(std::u16string_view v) { return QString::fromUtf16(v.data(), static_cast<qsizetype>(v.size())); }

struct CasoConversaotexto {
    const char *nome;
    std::u16string_view entrada;
    OpcaoConversao opcao;
    std::u16string_view esperado;
};

void PrintTo(const CasoConversaotexto &caso, std::ostream *saida) { *saida << caso.nome; }

class ConverteTextoTest : public ::testing::TestWithParam<CasoConversaotexto> {};

TEST_P(ConverteTextoTest, Converte)
{
    EXPECT_EQ(ConverteTexto(textoConversaotexto(GetParam().entrada), GetParam().opcao), textoConversaotexto(GetParam().esperado));
}

constexpr auto kMaiusculo = OpcaoConversao::TudoMaiusculo;
constexpr auto kMinusculo = OpcaoConversao::TudoMinusculo;
constexpr auto kPrimeira = OpcaoConversao::PrimeiraLetraMaiuscula;
constexpr auto kIniciais = OpcaoConversao::IniciaisMaiusculas;

// Only letters in the conversion table change, so ñ stays as typed: ñandu gives ñANDU. With
// initials, a small word is lowered only between blanks, hence "Maria Da" and "Da Silva"; the long
// row puts such words side by side, where one blank serves both neighbours and a search that
// consumed it would skip every second word. A plain letter after a hyphen is raised
// (Água-Marinha), an accented one is not (Água-élan). S/A keeps its capitals only after a blank,
// so ALFAS/A ends as Alfas/a.
INSTANTIATE_TEST_SUITE_P(
    Casos, ConverteTextoTest,
    ::testing::Values(
        CasoConversaotexto{"MaiusculoComAcentos", u"ação de graças à vista", kMaiusculo, u"AÇÃO DE GRAÇAS À VISTA"},
        CasoConversaotexto{"MaiusculoTodasAsAcentuadas", u"àáâãäèéêëìíîïòóôõöùúûüç", kMaiusculo, u"ÀÁÂÃÄÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜÇ"},
        CasoConversaotexto{"MaiusculoLetraForaDaTabelaFica", u"ñandu", kMaiusculo, u"ñANDU"},
        CasoConversaotexto{"MinusculoComAcentos", u"JOÃO ÇÃO ÀS ÖRE", kMinusculo, u"joão ção às öre"},
        CasoConversaotexto{"MinusculoLetraForaDaTabelaFica", u"ÑANDU", kMinusculo, u"Ñandu"},
        CasoConversaotexto{"PrimeiraLetra", u"CASA DE PEDRA", kPrimeira, u"Casa de pedra"},
        CasoConversaotexto{"PrimeiraLetraAcentuada", u"ÉDSON ARANTES", kPrimeira, u"Édson arantes"},
        CasoConversaotexto{"PrimeiraLetraCedilha", u"ÇAPATEIRO", kPrimeira, u"Çapateiro"},
        CasoConversaotexto{"PrimeiraLetraNaoLetra", u"1A LOJA", kPrimeira, u"1a loja"},
        CasoConversaotexto{"IniciaisRazaoSocial", u"JOSÉ DA SILVA E FILHOS S/A", kIniciais, u"José da Silva e Filhos S/A"},
        CasoConversaotexto{"IniciaisDepoisDeHifen", u"água-marinha", kIniciais, u"Água-Marinha"},
        CasoConversaotexto{"IniciaisAcentuadaDepoisDeHifenFica", u"ÁGUA-ÉLAN", kIniciais, u"Água-élan"},
        CasoConversaotexto{"IniciaisTodasAsPalavrasPequenas",
             u"X DE DA DAS DO DOS PARA PELO PELOS E/OU POR A O E OU COM SEM ENTRE FORA APÓS ANTES NA NO NAS NOS EM X",
             kIniciais,
             u"X de da das do dos para pelo pelos e/ou por a o e ou com sem entre fora após antes na no nas nos em X"},
        CasoConversaotexto{"IniciaisPalavraPequenaNoFimSobe", u"MARIA DA", kIniciais, u"Maria Da"},
        CasoConversaotexto{"IniciaisPalavraPequenaNoComecoSobe", u"DA SILVA", kIniciais, u"Da Silva"},
        CasoConversaotexto{"IniciaisPalavraQueComecaComPalavraPequena", u"DONA DEDE", kIniciais, u"Dona Dede"},
        CasoConversaotexto{"IniciaisBrancoNoComeco", u" INÍCIO COM BRANCO", kIniciais, u" Início com Branco"},
        CasoConversaotexto{"IniciaisAcentuadaDepoisDeBranco", u"ÚNICA ÓTICA", kIniciais, u"Única Ótica"},
        CasoConversaotexto{"IniciaisDuasSiglasSA", u"ALFA S/A E BETA S/A", kIniciais, u"Alfa S/A e Beta S/A"},
        CasoConversaotexto{"IniciaisSAColadaNaoMuda", u"ALFAS/A", kIniciais, u"Alfas/a"},
        CasoConversaotexto{"Vazio", u"", kIniciais, u""}),
    [](const ::testing::TestParamInfo<CasoConversaotexto> &info) { return std::string(info.param.nome); });

// A sigla " S/A" é recomposta e o textoConversaotexto depois dela fica com até 100 caracteres,
// como sempre foi gravado.
TEST(ConverteTexto, TextoDepoisDaSiglaFicaComCemCaracteres)
{
    // The tail is longer than the limit and already in lower case, so the cut is the only change
    // it can show.
    const QString cauda = QString(150, u'x');
    const QString convertido = ConverteTexto(u"ALFA S/A"_s + cauda, OpcaoConversao::IniciaisMaiusculas);
    // The input has 8 + 150 characters and the result 8 + 100. The mark is recognized although x
    // follows it directly: it needs a blank before it, not after.
    EXPECT_EQ(convertido, u"Alfa S/A"_s + QString(100, u'x'));
}

} // namespace
