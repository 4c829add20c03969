#include "folha/sefip/camposarquivo.h"

#include <gtest/gtest.h>

namespace folha::sefip {
namespace {

Moeda m(const char *texto) { return *Moeda::parse(texto); }

struct CasoConv {
    const char *nome;
    QString texto;
    TipoCampo tipo;
    int largura;
    Moeda valor;
    QString sefip, rais;
};

TEST(ConvTest, ConverteComoOsLeiautes)
{
    const CasoConv casos[] = {
        {"texto completa com brancos", u"ABC"_qs, TipoCampo::AN, 5, {}, u"ABC  "_qs, u"ABC  "_qs},
        {"texto longo volta como veio", u"ABCDEF"_qs, TipoCampo::A, 3, {}, u"ABCDEF"_qs, u"ABCDEF"_qs},
        {"CEI de 12 algarismos", u"123456789012"_qs, TipoCampo::N, 14, {}, u"  123456789012"_qs, u"00123456789012"_qs},
        {"valor zero", {}, TipoCampo::V, 15, {}, QString(15, u'0'), QString(15, u'0')},
        {"valor em centavos", {}, TipoCampo::V, 15, m("1234.56"), u"000000000123456"_qs, u"000000000123456"_qs},
        {"valor de oito", {}, TipoCampo::V, 8, m("1.50"), u"00000150"_qs, u"00000150"_qs},
        {"negativo", {}, TipoCampo::V, 14, m("-10"), u"0000000000-1000"_qs.right(14), u"0000000000-1000"_qs.right(14)},
    };
    for (const CasoConv &c : casos) {
        EXPECT_EQ(Conv(c.texto, c.tipo, c.largura, c.valor), c.sefip) << c.nome;
        EXPECT_EQ(ConvRais(c.texto, c.tipo, c.largura, c.valor), c.rais) << c.nome;
    }
}

TEST(LinhasWindows1252Test, GravaCrLfERecusaOQueNaoCabe)
{
    auto b = LinhasWindows1252({u"Ação"_qs, u"x"_qs});
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(*b, QByteArray("A\xe7\xe3o\r\nx\r\n"));
    auto r = LinhasWindows1252({u"ok"_qs, u"a\u0394b"_qs});
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().message.contains(u"linha 2, posição 2"_qs)) << r.error().message.toStdString();
}

} // namespace
} // namespace folha::sefip
