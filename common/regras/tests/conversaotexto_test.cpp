// Conversão de maiúsculas e minúsculas dos campos de descrição nas quatro opções.
#include "common/regras/conversaotexto.h"
#include "common/regras/tests/impressaoqt.h"

#include <gtest/gtest.h>

using namespace comum;
using namespace Qt::StringLiterals;

namespace {

QString texto(std::u16string_view v) { return QString::fromUtf16(v.data(), static_cast<qsizetype>(v.size())); }

struct Caso {
    const char *nome;
    std::u16string_view entrada;
    OpcaoConversao opcao;
    std::u16string_view esperado;
};

void PrintTo(const Caso &caso, std::ostream *saida) { *saida << caso.nome; }

class ConverteTextoTest : public testing::TestWithParam<Caso> {};

TEST_P(ConverteTextoTest, Converte)
{
    EXPECT_EQ(ConverteTexto(texto(GetParam().entrada), GetParam().opcao), texto(GetParam().esperado));
}

constexpr auto kMaiusculo = OpcaoConversao::TudoMaiusculo;
constexpr auto kMinusculo = OpcaoConversao::TudoMinusculo;
constexpr auto kPrimeira = OpcaoConversao::PrimeiraLetraMaiuscula;
constexpr auto kIniciais = OpcaoConversao::IniciaisMaiusculas;

INSTANTIATE_TEST_SUITE_P(
    Casos, ConverteTextoTest,
    testing::Values(
        Caso{"MaiusculoComAcentos", u"ação de graças à vista", kMaiusculo, u"AÇÃO DE GRAÇAS À VISTA"},
        Caso{"MaiusculoTodasAsAcentuadas", u"àáâãäèéêëìíîïòóôõöùúûüç", kMaiusculo, u"ÀÁÂÃÄÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜÇ"},
        Caso{"MaiusculoLetraForaDaTabelaFica", u"ñandu", kMaiusculo, u"ñANDU"},
        Caso{"MinusculoComAcentos", u"JOÃO ÇÃO ÀS ÖRE", kMinusculo, u"joão ção às öre"},
        Caso{"MinusculoLetraForaDaTabelaFica", u"ÑANDU", kMinusculo, u"Ñandu"},
        Caso{"PrimeiraLetra", u"CASA DE PEDRA", kPrimeira, u"Casa de pedra"},
        Caso{"PrimeiraLetraAcentuada", u"ÉDSON ARANTES", kPrimeira, u"Édson arantes"},
        Caso{"PrimeiraLetraCedilha", u"ÇAPATEIRO", kPrimeira, u"Çapateiro"},
        Caso{"PrimeiraLetraNaoLetra", u"1A LOJA", kPrimeira, u"1a loja"},
        Caso{"IniciaisRazaoSocial", u"JOSÉ DA SILVA E FILHOS S/A", kIniciais, u"José da Silva e Filhos S/A"},
        Caso{"IniciaisDepoisDeHifen", u"água-marinha", kIniciais, u"Água-Marinha"},
        Caso{"IniciaisAcentuadaDepoisDeHifenFica", u"ÁGUA-ÉLAN", kIniciais, u"Água-élan"},
        Caso{"IniciaisTodasAsPalavrasPequenas",
             u"X DE DA DAS DO DOS PARA PELO PELOS E/OU POR A O E OU COM SEM ENTRE FORA APÓS ANTES NA NO NAS NOS EM X",
             kIniciais,
             u"X de da das do dos para pelo pelos e/ou por a o e ou com sem entre fora após antes na no nas nos em X"},
        Caso{"IniciaisPalavraPequenaNoFimSobe", u"MARIA DA", kIniciais, u"Maria Da"},
        Caso{"IniciaisPalavraPequenaNoComecoSobe", u"DA SILVA", kIniciais, u"Da Silva"},
        Caso{"IniciaisPalavraQueComecaComPalavraPequena", u"DONA DEDE", kIniciais, u"Dona Dede"},
        Caso{"IniciaisBrancoNoComeco", u" INÍCIO COM BRANCO", kIniciais, u" Início com Branco"},
        Caso{"IniciaisAcentuadaDepoisDeBranco", u"ÚNICA ÓTICA", kIniciais, u"Única Ótica"},
        Caso{"IniciaisDuasSiglasSA", u"ALFA S/A E BETA S/A", kIniciais, u"Alfa S/A e Beta S/A"},
        Caso{"IniciaisSAColadaNaoMuda", u"ALFAS/A", kIniciais, u"Alfas/a"},
        Caso{"Vazio", u"", kIniciais, u""}),
    [](const testing::TestParamInfo<Caso> &info) { return std::string(info.param.nome); });

// A sigla " S/A" é recomposta e o texto depois dela fica com até 100 caracteres,
// como sempre foi gravado.
TEST(ConverteTexto, TextoDepoisDaSiglaFicaComCemCaracteres)
{
    const QString cauda = QString(150, u'x');
    const QString convertido = ConverteTexto(u"ALFA S/A"_s + cauda, OpcaoConversao::IniciaisMaiusculas);
    EXPECT_EQ(convertido, u"Alfa S/A"_s + QString(100, u'x'));
}

} // namespace
