// A venda a consumidor final: os padrões da primeira vez e os valores guardados, o
// próximo número, a gravação com o valor inteiro nas isentas ou outras e a nota
// seguinte com os dados repetidos (ou não).
#include "fiscal/escrita/vendaconsumidor.h"

#include "fiscal/escrita/tests/escrita_fixture.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

using namespace fiscal::escrita;
namespace cp = fiscal::campos;

TEST(VendaConsumidorRegrasTest, PadroesENumero)
{
    const DadosMantidosConsumidor d = LerDadosConsumidor({}, QStringLiteral("PB"));
    EXPECT_EQ(d.especie, QStringLiteral("NFC"));
    EXPECT_EQ(d.serie, QStringLiteral("02"));
    EXPECT_EQ(d.cfop, QStringLiteral("5102"));
    EXPECT_EQ(d.uf, QStringLiteral("PB"));
    EXPECT_TRUE(d.vendaVista);
    EXPECT_TRUE(d.repete);
    EXPECT_EQ(ProximoNumeroConsumidor(QStringLiteral("000045"), {}), QStringLiteral("000046"));
    EXPECT_EQ(ProximoNumeroConsumidor(QStringLiteral("45"), {}), QStringLiteral("000046"));
    EXPECT_EQ(ProximoNumeroConsumidor(QStringLiteral("0000099"), {}), QStringLiteral("0000100"));
    EXPECT_EQ(ProximoNumeroConsumidor(QStringLiteral("000010"), QStringLiteral("000020")), QStringLiteral("000021"));
    EXPECT_FALSE(ProximoNumeroConsumidor(QStringLiteral("A12"), {}));
}

TEST(VendaConsumidorRegrasTest, GuardadosVoltamComoForamGravados)
{
    QMap<QString, QString> config;
    DadosMantidosConsumidor d;
    d.cfop = QStringLiteral("5405");
    d.repete = false;
    d.vendaVista = false;
    GravarDadosConsumidor([&](const QString &s, const QString &c, const QString &v) { config.insert(s + u'/' + c, v); }, d);
    EXPECT_EQ(config.value(QStringLiteral("NFConsumidor/RepeteDadosUltimaNF")), QStringLiteral("N"));
    const DadosMantidosConsumidor lido =
        LerDadosConsumidor([&](const QString &s, const QString &c) { return config.value(s + u'/' + c); }, {});
    EXPECT_EQ(lido.cfop, QStringLiteral("5405"));
    EXPECT_FALSE(lido.repete);
    EXPECT_FALSE(lido.vendaVista);
}

class VendaConsumidorTest : public testing::Test {
protected:
    void SetUp() override { ex.iniciar(); }
    testes::ExercicioEscrita ex;
};

TEST_F(VendaConsumidorTest, GravaNasIsentasEComecaAProxima)
{
    ex.preferencia(cp::ColunaIsentas, true);
    VendaConsumidor v(ex.conjuntos(Livro::Saidas), LerDadosConsumidor({}, QStringLiteral("SP")));
    auto &s = ex.dm2->Saidas;
    ASSERT_TRUE(s.append().ok());
    EXPECT_TRUE(v.PreencherAoEntrar(cp::Especie));
    EXPECT_TRUE(v.PreencherAoEntrar(cp::Serie));
    EXPECT_TRUE(v.PreencherAoEntrar(cp::CFOP));
    EXPECT_EQ(s.field(cp::CFOP).asString(), QStringLiteral("5102"));
    s.field(cp::Dia_Mes).setAsString(QStringLiteral("05/06"));
    ASSERT_TRUE(v.SairDiaMes().aceita());
    EXPECT_EQ(s.field(cp::Emissao).asString(), QStringLiteral("05/06"));
    s.field(cp::Nota).setAsString(QStringLiteral("000045"));
    EXPECT_TRUE(v.valorVazio());
    s.field(cp::Valor_Contabil).setAsString(QStringLiteral("100"));
    const auto g = v.Gravar();
    ASSERT_TRUE(g.ok());
    EXPECT_EQ(s.field(cp::Nota).asString(), QStringLiteral("000046"));
    EXPECT_EQ(s.field(cp::Dia_Mes).asString(), QStringLiteral("05/06"));
    EXPECT_EQ(s.field(cp::Especie).asString(), QStringLiteral("NFC"));
    EXPECT_EQ(s.field(cp::CFOP).asString(), QStringLiteral("5102"));
    ASSERT_TRUE(s.cancel().ok());
    ASSERT_TRUE(s.first().ok());
    EXPECT_EQ(s.field(cp::Isento_de_ICMS).asCurrency(), *Moeda::parse("100"));
    EXPECT_EQ(s.field(cp::Outras_ICMS).asCurrency(), Moeda());
    EXPECT_EQ(s.field(cp::Data).asDate(), QDate(2010, 6, 5));

    // Sem repetir, a nota seguinte começa sem CFOP, CCA e CNPJ.
    v.mantidos().repete = false;
    ASSERT_TRUE(s.append().ok());
    s.field(cp::Dia_Mes).setAsString(QStringLiteral("06/06"));
    s.field(cp::Nota).setAsString(QStringLiteral("000047"));
    s.field(cp::CFOP).setAsString(QStringLiteral("5102"));
    ASSERT_TRUE(v.Gravar().ok());
    EXPECT_TRUE(s.field(cp::CFOP).asString().isEmpty());
}

} // namespace
