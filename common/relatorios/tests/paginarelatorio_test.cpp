// A página comum dos relatórios: A4 retrato, "Processado por:" só com o escritório,
// os valores com milhar e os documentos da empresa com as máscaras de cada um.
#include "common/relatorios/paginarelatorio.h"

#include "common/relatorios/tests/conferenciarelatorio.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

namespace {

using namespace comum;
using platform::text::Currency;

struct CasoTexto {
    const char16_t *entrada;
    const char16_t *uf;
    const char16_t *impresso;
};

TEST(PaginaRelatorioTest, CnpjECpfComMascara)
{
    const CasoTexto casos[] = {
        {u"11222333000181", u"", u"11.222.333/0001-81"}, {u"11.222.333/0001-81", u"", u"11.222.333/0001-81"},
        {u"12345678909", u"", u"123.456.789-09"},        {u" 123 ", u"", u"123"},
        {u"", u"", u""},
    };
    for (const CasoTexto &c : casos)
        EXPECT_EQ(CnpjCpfImpresso(QString::fromUtf16(c.entrada)), QString::fromUtf16(c.impresso))
            << QString::fromUtf16(c.entrada).toStdString();
}

TEST(PaginaRelatorioTest, InscricaoEstadualComAMascaraDoEstado)
{
    const CasoTexto casos[] = {
        {u"110042490114", u"SP", u"110.042.490.114"},   {u"0623079040081", u"MG", u"062.307.904/0081"},
        {u"0623079040081", u"mg", u"062.307.904/0081"}, {u"2243658792", u"RS", u"224/3658792"},
        {u"12345678", u"RJ", u"12.345.67-8"},           {u"1234567850", u"PR", u"12345678-50"},
        {u"251040852", u"SC", u"251.040.852"},          {u"12345663", u"BA", u"123456-63"},
        {u"100000306", u"BA", u"1000003-06"},           {u"110.042.490.114", u"SP", u"110.042.490.114"},
        {u"ISENTO", u"SP", u"ISENTO"},                  {u"11004249011", u"SP", u"11004249011"},
        {u"240000048", u"AL", u"240000048"},            {u" 110042490114 ", u"", u"110042490114"},
    };
    for (const CasoTexto &c : casos)
        EXPECT_EQ(InscricaoEstadualImpressa(QString::fromUtf16(c.entrada), QString::fromUtf16(c.uf)),
                  QString::fromUtf16(c.impresso))
            << QString::fromUtf16(c.entrada).toStdString() << " " << QString::fromUtf16(c.uf).toStdString();
}

TEST(PaginaRelatorioTest, ValoresComMilhar)
{
    EXPECT_EQ(ValorImpresso(Currency::fromDouble(15000)), QStringLiteral("15.000,00"));
    EXPECT_EQ(ValorImpresso(Currency::fromDouble(-30)), QStringLiteral("-30,00"));
    EXPECT_EQ(ValorImpresso(Currency()), QStringLiteral("0,00"));
}

TEST(PaginaRelatorioTest, A4ComProcessadoPorSoComEscritorio)
{
    for (const QString &escritorio : {QString(), QStringLiteral("  "), QStringLiteral("ESCRITORIO MODELO")}) {
        platform::report::Report r;
        r.page.paper = platform::report::Paper::Letter;
        PaginaRelatorio(r, QStringLiteral("Teste"), escritorio);
        r.detail().height = platform::report::mm(5);
        r.detail().addLabel(platform::report::mmRect(0, 0, 50, 4), QStringLiteral("LINHA"));
        const platform::report::Document doc = r.run();
        EXPECT_TRUE(testes::FalhasDoRelatorio(doc, QStringLiteral("teste")).isEmpty())
            << testes::FalhasDoRelatorio(doc, QStringLiteral("teste")).join(u'\n').toStdString();
        EXPECT_EQ(r.title, QStringLiteral("Teste"));
        const QString texto = testes::TextoDoRelatorio(doc);
        if (escritorio.trimmed().isEmpty())
            EXPECT_FALSE(texto.contains(QStringLiteral("Processado por"))) << texto.toStdString();
        else
            EXPECT_TRUE(texto.contains(QStringLiteral("Processado por: ESCRITORIO MODELO"))) << texto.toStdString();
    }
}

} // namespace
