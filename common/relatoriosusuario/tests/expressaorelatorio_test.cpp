#include "common/relatoriosusuario/expressaorelatorio.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

QVariant campos(const QString &fonte, const QString &campo)
{
    if (fonte == u"Empresas" && campo == u"Razão Social")
        return u"PADARIA O'BRIEN LTDA"_s;
    if (fonte == u"Empresas" && campo == u"Codigo")
        return u"0001"_s;
    if (fonte == u"Contador" && campo == u"Honorarios")
        return 1234.5;
    return {};
}

TEST(FuncoesRelatorio, DigitosParaCaixinhas)
{
    EXPECT_EQ(comum::DIGITOVLR(u"1234,5"_s, 1), u"0");
    EXPECT_EQ(comum::DIGITOVLR(u"1234,5"_s, 3), u",");
    EXPECT_EQ(comum::DIGITOVLR(u"1234,5"_s, 4), u"4");
    EXPECT_EQ(comum::DIGITOVLR(1234.5, 7), u"1");
    EXPECT_EQ(comum::DIGITOVLR(1234.5, 8), u"");
    EXPECT_EQ(comum::DIGITOTXT(u"ABC"_s, 1), u"C");
    EXPECT_EQ(comum::DIGITOTXT(u"ABC"_s, 4), u"");
}

TEST(FuncoesRelatorio, PedacoDoExtensoComecaNoApostrofo)
{
    EXPECT_EQ(*comum::VLREXTENSO(u"21"_s, 1, 6), u"'VINTE");
    EXPECT_EQ(*comum::VLREXTENSO(u"21"_s, 2, 5), u"VINTE");
    EXPECT_EQ(*comum::VLREXTENSO(u"21"_s, 10, 50), u"UM REAIS'");
    // Valor vazio conta como zero: só os apóstrofos e o branco do sufixo somem.
    EXPECT_EQ(*comum::VLREXTENSO(QString(), 1, 10), u"''");
    EXPECT_FALSE(comum::VLREXTENSO(u"1000000000"_s, 1, 10).ok());
}

TEST(ExpressaoRelatorio, TextoComCamposEFuncoes)
{
    struct Caso { QString texto; QString esperado; };
    const Caso casos[] = {
        {u"Empresa: [Empresas.\"Razão Social\"]"_s, u"Empresa: PADARIA O'BRIEN LTDA"_s},
        {u"[Empresas.Codigo]-[digitotxt(Empresas.Codigo, 1)]"_s, u"0001-1"_s},
        {u"[DIGITOVLR(Contador.Honorarios, 4)]"_s, u"4"_s},
        {u"[VLREXTENSO(Contador.Honorarios, 2, 200)]"_s,
         u"UM MIL DUZENTOS E TRINTA E  QUATRO REAIS  E CINQUENTA CENTAVOS'"_s},
        {u"[DIGITOTXT('a]b', 2)]"_s, u"]"_s},
        {u"sem expressão"_s, u"sem expressão"_s},
        // Os argumentos são expressões: contas, parênteses, textos juntados.
        {u"[VLREXTENSO(10+5, 1+1, 150)]"_s, *comum::VLREXTENSO(u"15"_s, 2, 150)},
        {u"[2*(3+4)] [10/4] [7-10]"_s, u"14 2,50 -3"_s},
        {u"[DIGITOTXT('ab' + Empresas.Codigo, 3)]"_s, u"0"_s},
        {u"[DIGITOVLR(Contador.Honorarios * 2, 4)]"_s, *comum::ExpandirTexto(u"[DIGITOVLR(2469.00, 4)]"_s, campos)},
        // Um campo com os seus colchetes dentro de um argumento.
        {u"[DIGITOTXT([Empresas.\"Razão Social\"] + '!', 1)]"_s, u"!"_s},
        {u"[DIGITOTXT([Empresas.Codigo], 2)]"_s, u"0"_s},
    };
    for (const auto &c : casos) {
        const auto r = comum::ExpandirTexto(c.texto, campos);
        ASSERT_TRUE(r.ok()) << c.texto.toStdString() << ": " << r.error().text().toStdString();
        EXPECT_EQ(*r, c.esperado) << c.texto.toStdString();
    }
}

TEST(ExpressaoRelatorio, ErrosComMensagemClara)
{
    const auto semCampo = comum::ExpandirTexto(u"[Empresas.Inexistente]"_s, campos);
    ASSERT_FALSE(semCampo.ok());
    EXPECT_EQ(semCampo.error().message, u"Campo inexistente: Empresas.Inexistente");
    EXPECT_FALSE(comum::ExpandirTexto(u"[DIGITOTXT('x')]"_s, campos).ok());
    EXPECT_FALSE(comum::ExpandirTexto(u"[Empresas.Codigo"_s, campos).ok());
    EXPECT_FALSE(comum::ExpandirTexto(u"[1 2]"_s, campos).ok());
    EXPECT_FALSE(comum::ExpandirTexto(u"[1/0]"_s, campos).ok());
    EXPECT_FALSE(comum::ExpandirTexto(u"[(1+2]"_s, campos).ok());
    EXPECT_FALSE(comum::ExpandirTexto(u"['a' - 1]"_s, campos).ok());
}

} // namespace
