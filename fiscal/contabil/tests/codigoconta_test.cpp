// O código da conta com o dígito verificador.
#include "fiscal/contabil/codigoconta.h"

#include <gtest/gtest.h>

namespace fiscal::contabil {
namespace {

struct CasoCodigoConta {
    const char *nome;
    const char16_t *digitado;
    const char16_t *gravado;  // vazio: recusado
};

class CodigoContaTest : public testing::TestWithParam<CasoCodigoConta> {};

TEST_P(CodigoContaTest, ReescreveComODigitoOuRecusa)
{
    const auto r = CodigoComDigito(QString::fromUtf16(GetParam().digitado));
    const QString esperado = QString::fromUtf16(GetParam().gravado);
    if (esperado.isEmpty()) {
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().message, QStringLiteral("Use somente caracteres númericos."));
        return;
    }
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, esperado);
    EXPECT_TRUE(CodigoContaConfere(*r));
}

INSTANTIATE_TEST_SUITE_P(Contas, CodigoContaTest,
                         testing::Values(CasoCodigoConta{"grupo_passivo", u"200.000-7", u"200.000-7"},
                                         CasoCodigoConta{"resultado", u"595.000-0", u"595.000-7"},
                                         CasoCodigoConta{"digito_errado", u"123.456-0", u"123.456-1"},
                                         CasoCodigoConta{"sem_digito", u"123.456", u"123.456-1"},
                                         CasoCodigoConta{"letra", u"12A.456-0", u""},
                                         CasoCodigoConta{"curto", u"12.45", u""}),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST(CodigoContaConfereTest, ExigeMascaraEDigito)
{
    EXPECT_TRUE(CodigoContaConfere(QStringLiteral("200.000-7")));
    EXPECT_FALSE(CodigoContaConfere(QStringLiteral("123.456-0")));
    EXPECT_FALSE(CodigoContaConfere(QStringLiteral("1234567")));
    EXPECT_FALSE(CodigoContaConfere(QString()));
}

} // namespace
} // namespace fiscal::contabil
