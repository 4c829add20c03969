#include "common/relatoriosusuario/extensomoeda.h"

#include <gtest/gtest.h>

using platform::text::Currency;

namespace {

struct Caso {
    const char *valor;
    const char16_t *esperado;
};

class ExtensoMoedaTest : public testing::TestWithParam<Caso> {};

// Uma linha de 150 caracteres, sem preenchimento, prefixo nem sufixo: o texto
// guarda os brancos das palavras gravadas (" TRES ", o " E " dos centavos).
TEST_P(ExtensoMoedaTest, EscreveComoOsFormularios)
{
    const auto r = comum::ExtensoMoeda(*Currency::parse(GetParam().valor));
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    ASSERT_EQ(r->size(), 1);
    EXPECT_EQ(r->at(0).toStdString(), QString::fromUtf16(GetParam().esperado).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Valores, ExtensoMoedaTest,
    testing::Values(Caso{"1,00", u"UM REAL"}, Caso{"21,00", u"VINTE E UM REAIS"},
                    Caso{"1.000,00", u"UM MIL REAIS"}, Caso{"0,50", u"CINQUENTA CENTAVOS"},
                    Caso{"2.000.000,00", u"DOIS MILHOES REAIS"},
                    Caso{"1,50", u"UM REAL  E CINQUENTA CENTAVOS"}, Caso{"100,00", u"CEM REAIS"},
                    Caso{"101,00", u"CENTO E UM REAIS"}, Caso{"23,00", u"VINTE E  TRES REAIS"},
                    Caso{"0,01", u"UM CENTAVO"}, Caso{"1.001,00", u"UM MIL E UM REAIS"},
                    Caso{"1.234.567,89", u"UM MILHAO DUZENTOS E TRINTA E  QUATRO MIL QUINHENTOS E SESSENTA "
                                         u"E  SETE REAIS  E OITENTA E  NOVE CENTAVOS"},
                    // 131 caracteres: faltam menos de 20, os intervalos se alargam da direita até 150.
                    Caso{"999.999.999,99", u"NOVECENTOS E NOVENTA E  NOVE MILHOES  NOVECENTOS  E  NOVENTA  E   "
                                           u"NOVE  MIL  NOVECENTOS  E  NOVENTA  E   NOVE  REAIS   E  NOVENTA  E   "
                                           u"NOVE  CENTAVOS"}));

// Um bilhão ou mais perdia o primeiro dígito no texto impresso; negativo saía
// embaralhado. Agora os dois são recusados com uma mensagem.
TEST(ExtensoMoeda, RecusaValorForaDoIntervalo)
{
    for (const char *valor : {"1.000.000.000,00", "-1,00", "5.000.000.000,00"}) {
        const auto r = comum::ExtensoMoeda(*Currency::parse(valor));
        ASSERT_FALSE(r.ok()) << valor;
        EXPECT_TRUE(r.error().message.contains(QStringLiteral("999.999.999,99")));
    }
}

TEST(ExtensoMoeda, JustificaEmLinhasEPreenche)
{
    comum::OpcoesExtenso o;
    o.largura = 20;
    o.linhas = 2;
    o.preenchimento = u'*';
    const auto r = comum::ExtensoMoeda(*Currency::parse("21,00"), o);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r->size(), 2);
    // " VINTE E UM REAIS" tem 17: faltam 3 (até 20), então os intervalos se alargam.
    EXPECT_EQ(r->at(0), QStringLiteral("VINTE  E  UM  REAIS"));
    EXPECT_EQ(r->at(1), QString(20, u'*'));
}

} // namespace
