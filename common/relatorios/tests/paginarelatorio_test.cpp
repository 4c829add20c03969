// A página comum dos relatórios: A4 retrato, ou a folha que o relatório pedir,
// "Processado por:" só com o escritório, os valores com milhar e os documentos da
// empresa com as máscaras de cada um.
#include "common/relatorios/paginarelatorio.h"

#include "common/relatorios/tests/conferenciarelatorio.h"
#include "platform/ui/tests/testapplication.h"

#include <QRegularExpression>
#include <QSet>

#include <optional>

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
        {u"12345678", u"RJ", u"12.345.67-8"},           {u"1234567850", u"PR", u"123.45678-50"},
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

// Uma inscrição de cada UF, escrita como o roteiro de crítica do SINTEGRA da UF a
// escreve, sai assim dos algarismos; com outro número de algarismos, como digitada.
TEST(PaginaRelatorioTest, InscricaoEstadualDeCadaUf)
{
    const std::pair<const char16_t *, const char16_t *> exemplos[] = {
        {u"AC", u"01.004.823/001-12"}, {u"AL", u"240000048"},          {u"AM", u"04.900.976-1"},
        {u"AP", u"030123459"},         {u"BA", u"123456-63"},          {u"BA", u"1000003-06"},
        {u"CE", u"06000001-5"},        {u"DF", u"07300001001-09"},     {u"ES", u"999999990"},
        {u"GO", u"10.987.654-7"},      {u"MA", u"120000385"},          {u"MG", u"062.307.904/0081"},
        {u"MS", u"282909575"},         {u"MT", u"0013000001-9"},       {u"PA", u"15999999-5"},
        {u"PB", u"06000001-5"},        {u"PE", u"0321418-40"},         {u"PE", u"18.1.001.0000004-9"},
        {u"PI", u"012345679"},         {u"PR", u"123.45678-50"},       {u"RJ", u"91.018.03-9"},
        {u"RN", u"20.040.040-1"},      {u"RN", u"20.0.040.040-0"},     {u"RO", u"0000000062521-3"},
        {u"RR", u"24006628-1"},        {u"RS", u"224/3658792"},        {u"SC", u"251.040.852"},
        {u"SE", u"27123456-3"},        {u"SP", u"110.042.490.114"},    {u"TO", u"290887780"},
    };
    QSet<QString> ufs;
    for (const auto &[uf, escrita] : exemplos) {
        const QString impressa = QString::fromUtf16(escrita);
        QString digitos = impressa;
        digitos.remove(QRegularExpression(QStringLiteral("\\D")));
        const QString estado = QString::fromUtf16(uf);
        ufs << estado;
        EXPECT_EQ(InscricaoEstadualImpressa(digitos, estado), impressa) << estado.toStdString();
        // Um algarismo a mais ou a menos: nenhuma máscara do estado serve (os estados
        // de dois tamanhos ficam de fora: o outro tamanho tem a sua máscara).
        if (estado == u"BA" || estado == u"PE" || estado == u"RN")
            continue;
        EXPECT_EQ(InscricaoEstadualImpressa(digitos + u'1', estado), digitos + u'1') << estado.toStdString();
        EXPECT_EQ(InscricaoEstadualImpressa(digitos.chopped(1), estado), digitos.chopped(1)) << estado.toStdString();
    }
    EXPECT_EQ(ufs.size(), 27);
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

// Sem folha pedida a página é A4, mesmo num relatório que antes estava em carta; a
// folha pedida vale, sempre em retrato.
TEST(PaginaRelatorioTest, FolhaPedidaPeloRelatorio)
{
    const struct {
        const char *nome;
        std::optional<platform::report::Paper> papel;
        double larguraMm, alturaMm;
    } casos[] = {{"sem folha pedida", std::nullopt, 210, 297},
                 {"carta", platform::report::Paper::Letter, 215.9, 279.4},
                 {"A4", platform::report::Paper::A4, 210, 297}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        platform::report::Report r;
        r.page.paper = platform::report::Paper::Letter;
        r.page.orientation = platform::report::Orientation::Landscape;
        if (c.papel)
            PaginaRelatorio(r, QStringLiteral("Teste"), QString(), nullptr, *c.papel);
        else
            PaginaRelatorio(r, QStringLiteral("Teste"), QString());
        r.detail().height = platform::report::mm(5);
        const platform::report::Document doc = r.run();
        ASSERT_GT(doc.pageCount(), 0);
        EXPECT_NEAR(doc.pages[0].size.width(), platform::report::mm(c.larguraMm), 0.5);
        EXPECT_NEAR(doc.pages[0].size.height(), platform::report::mm(c.alturaMm), 0.5);
    }
}

} // namespace
