// As guias pelo texto das folhas: o DARF no formulário inteiro (duas vias por
// folha) e no pré-impresso (multa e juros só quando não são zero), a GARE-ICMS e a
// GARE-DR, o DAE e o DARJ de uma empresa pequena.
#include "fiscal/guias/gare.h"
#include "fiscal/guias/guiasestaduais.h"
#include "fiscal/guias/impressaodarf.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"
#include "platform/report/tests/layoutcheck.h"

#include <gtest/gtest.h>

// A biblioteca de fontes do sistema guarda os seus caches até o fim do programa.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace fiscal::guias {
namespace {

using platform::report::pageTextLines;

Currency reaisFolha(const char *t)
{
    return *Currency::parse(t);
}

// Quantas vezes o texto aparece na folha.
int vezesNaFolha(const platform::report::Page &p, const QString &texto)
{
    int n = 0;
    for (const QString &l : pageTextLines(p))
        n += int(l.count(texto));
    return n;
}

// Quantas vezes o valor aparece inteiro (entre brancos) na folha.
int valorNaFolha(const platform::report::Page &p, const QString &valor)
{
    int n = 0;
    for (const QString &l : pageTextLines(p))
        n += int(l.split(u' ', Qt::SkipEmptyParts).count(valor));
    return n;
}

LinhaDarf linhaDarfTeste(const char *nome, const char *principal, const char *multa, const char *juros)
{
    LinhaDarf l;
    l.nome = QString::fromLatin1(nome);
    l.telefone = QStringLiteral("(11) 5555-1234");
    l.cgc = QStringLiteral("12.345.678/0001-90");
    l.periodo = QDate(2010, 6, 30);
    l.vencimento = QDate(2010, 7, 31);
    l.codigoReceita = QStringLiteral("2089");
    l.referencia = QStringLiteral("REF1");
    l.principal = reaisFolha(principal);
    l.multa = reaisFolha(multa);
    l.juros = reaisFolha(juros);
    l.total = l.principal + l.multa + l.juros;
    return l;
}

TEST(ImpressaoGuias, DarfNormalInteiroDuasViasPorFolha)
{
    const std::vector<LinhaDarf> lote = {linhaDarfTeste("ALFA COMERCIO LTDA", "1000", "20", "15"),
                                         linhaDarfTeste("BETA SERVICOS", "9,99", "0", "0")};
    const auto doc = ImpressaoDarf(lote, false, false);
    ASSERT_EQ(doc.pageCount(), 2);
    {
        const QStringList falhasDaFolha = platform::report::checks::documentFaults(doc, QStringLiteral("darf"));
        EXPECT_TRUE(falhasDaFolha.isEmpty()) << falhasDaFolha.join(u'\n').toStdString();
    }
    EXPECT_EQ(doc.title, QStringLiteral("Impressão de Darf Normal"));
    const auto &p = doc.pages[0];
    EXPECT_EQ(vezesNaFolha(p, QStringLiteral("MINISTÉRIO DA FAZENDA")), 2);
    EXPECT_EQ(vezesNaFolha(p, QStringLiteral("ALFA COMERCIO LTDA")), 2);
    EXPECT_EQ(vezesNaFolha(p, QStringLiteral("12.345.678/0001-90")), 2);
    EXPECT_EQ(vezesNaFolha(p, QStringLiteral("30/06/2010")), 2);
    EXPECT_EQ(vezesNaFolha(p, QStringLiteral("31/07/2010")), 2);
    EXPECT_EQ(vezesNaFolha(p, QStringLiteral("2089")), 2);
    // Principal, multa, juros e o total, somados à parte.
    const Currency total = lote[0].principal + lote[0].multa + lote[0].juros;
    EXPECT_EQ(total, reaisFolha("1035"));
    for (const char *v : {"1.000,00", "20,00", "15,00", "1.035,00"})
        EXPECT_EQ(vezesNaFolha(p, QString::fromLatin1(v)), 2) << v;
    EXPECT_EQ(vezesNaFolha(p, QStringLiteral("07 VALOR DO PRINCIPAL")), 2);
    EXPECT_EQ(vezesNaFolha(p, QStringLiteral("R$ 10,00")), 4);  // o aviso, duas linhas por via
    // Um valor abaixo de R$ 10,00 sai como qualquer outro.
    EXPECT_EQ(vezesNaFolha(doc.pages[1], QStringLiteral("9,99")), 4);  // principal e total, duas vias
}

TEST(ImpressaoGuias, DarfPreImpressoMultaEJurosSoQuandoNaoSaoZero)
{
    const std::vector<LinhaDarf> lote = {linhaDarfTeste("UM", "100", "7,77", "3,33"),
                                         linhaDarfTeste("DOIS", "100", "0", "3,33"),
                                         linhaDarfTeste("TRES", "100", "7,77", "0")};
    const auto doc = ImpressaoDarf(lote, false, true);
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.title, QStringLiteral("Darf Normal - Pré-Impresso"));
    EXPECT_NEAR(doc.pages[0].size.width(), platform::report::mm(215.9), 0.5);
    EXPECT_NEAR(doc.pages[0].size.height(), platform::report::mm(102.0), 0.5);
    EXPECT_EQ(valorNaFolha(doc.pages[0], QStringLiteral("7,77")), 1);
    EXPECT_EQ(valorNaFolha(doc.pages[0], QStringLiteral("3,33")), 1);
    EXPECT_EQ(valorNaFolha(doc.pages[1], QStringLiteral("7,77")), 0);
    EXPECT_EQ(valorNaFolha(doc.pages[1], QStringLiteral("0,00")), 0);
    EXPECT_EQ(valorNaFolha(doc.pages[1], QStringLiteral("3,33")), 1);
    EXPECT_EQ(valorNaFolha(doc.pages[2], QStringLiteral("7,77")), 1);
    EXPECT_EQ(valorNaFolha(doc.pages[2], QStringLiteral("3,33")), 0);
    EXPECT_EQ(valorNaFolha(doc.pages[1], QStringLiteral("103,33")), 1);
    EXPECT_EQ(valorNaFolha(doc.pages[2], QStringLiteral("107,77")), 1);
    // Sem rótulos no pré-impresso.
    EXPECT_EQ(vezesNaFolha(doc.pages[0], QStringLiteral("VALOR")), 0);
}

TEST(ImpressaoGuias, DarfSimplesInteiroEPreImpresso)
{
    LinhaDarf l = linhaDarfTeste("GAMA ME", "45,60", "0", "0");
    l.receitaAcumulada = reaisFolha("25000");
    l.percentual = QStringLiteral("6 %");
    l.observacoes = QStringLiteral("Fat.: 760  Vencto.: 18/06/2010");
    auto doc = ImpressaoDarf({l}, true, false);
    ASSERT_EQ(doc.pageCount(), 1);
    const auto &p = doc.pages[0];
    EXPECT_EQ(vezesNaFolha(p, QStringLiteral("DARF - SIMPLES")), 2);
    EXPECT_EQ(vezesNaFolha(p, QStringLiteral("6106")), 2);
    EXPECT_EQ(vezesNaFolha(p, QStringLiteral("25.000,00")), 2);
    EXPECT_EQ(vezesNaFolha(p, QStringLiteral("6 %")), 2);
    EXPECT_EQ(vezesNaFolha(p, QStringLiteral("Fat.: 760  Vencto.: 18/06/2010")), 2);
    doc = ImpressaoDarf({l}, true, true);
    EXPECT_NEAR(doc.pages[0].size.width(), platform::report::mm(210.0), 0.5);
    EXPECT_EQ(vezesNaFolha(doc.pages[0], QStringLiteral("6106")), 0);
    EXPECT_EQ(vezesNaFolha(doc.pages[0], QStringLiteral("45,60")), 2);
}

DadosGare gareTeste(bool icms)
{
    DadosGare g;
    g.nome = QStringLiteral("ALFA COMERCIO LTDA");
    g.endereco = QStringLiteral("RUA DAS FLORES, 100 -  CENTRO");
    g.municipio = QStringLiteral("SAO PAULO");
    g.uf = QStringLiteral("SP");
    g.telefone = QStringLiteral("(11) 5555-1234");
    g.tributoReceita = QStringLiteral("TAXA XYZ");
    g.placaVeiculo = QStringLiteral("ABC1234");
    g.cae = QStringLiteral("4731-8/00");
    g.vencimento = QDate(2010, 5, 20);
    g.codReceita = QStringLiteral("046-2");
    g.cnpj = QStringLiteral("123.456.789-01");
    g.referencia = QStringLiteral("04/2010");
    g.receita = reaisFolha("1234,56");
    g.total = reaisFolha("1234,56");
    g.icms = icms;
    return g;
}

TEST(ImpressaoGuias, GareIcmsEGareDr)
{
    auto doc = ImpressaoGare(gareTeste(true), false);
    {
        const QStringList falhasDaFolha = platform::report::checks::documentFaults(doc, QStringLiteral("gare"));
        EXPECT_TRUE(falhasDaFolha.isEmpty()) << falhasDaFolha.join(u'\n').toStdString();
    }
    ASSERT_EQ(doc.pageCount(), 1);
    const auto &p = doc.pages[0];
    EXPECT_EQ(vezesNaFolha(p, QStringLiteral("GUIA DE ARRECADAÇÃO ESTADUAL")), 2);
    EXPECT_EQ(vezesNaFolha(p, QStringLiteral("ICMS")), 2);
    EXPECT_EQ(vezesNaFolha(p, QStringLiteral("20 | 05 | 2010")), 2);
    EXPECT_EQ(vezesNaFolha(p, QStringLiteral("1.234,56")), 4);   // receita e total
    EXPECT_EQ(vezesNaFolha(p, QStringLiteral("123.456.789-01")), 2);
    EXPECT_EQ(vezesNaFolha(p, QStringLiteral("04/2010")), 2);
    EXPECT_EQ(vezesNaFolha(p, QStringLiteral("TAXA XYZ")), 0);
    doc = ImpressaoGare(gareTeste(false), false);
    const auto &dr = doc.pages[0];
    EXPECT_EQ(vezesNaFolha(dr, QStringLiteral("- DEMAIS RECEITAS -")), 2);
    EXPECT_EQ(vezesNaFolha(dr, QStringLiteral("TAXA XYZ")), 2);
    EXPECT_EQ(vezesNaFolha(dr, QStringLiteral("ABC1234")), 2);
    EXPECT_EQ(vezesNaFolha(dr, QStringLiteral("04/2010")), 0);  // sem referência na DR
    EXPECT_EQ(vezesNaFolha(dr, QStringLiteral("22 AUTENTICAÇÃO MECÂNICA")), 2);
}

// Os rótulos dos quadros das duas GAREs de formulário inteiro saem inteiros (nenhum
// cortado pela largura do quadro), uma vez em cada via.
TEST(ImpressaoGuias, GareRotulosDosQuadrosInteirosNasDuasVias)
{
    const char16_t *comuns[] = {u"01 MICROFILME (NÃO PREENCHER)", u"02 DATA DE VENCIMENTO", u"03 CÓDIGO DE RECEITA",
                                u"05 CNPJ ou CPF", u"06 INSCRIÇÃO NA DÍVIDA ATIVA ou N. DA ETIQUETA",
                                u"09 VALOR DA RECEITA (Nominal ou Corrigida)", u"10 JUROS DE MORA",
                                u"11 MULTA DE MORA ou MULTA POR INFRAÇÃO", u"13 HONORÁRIOS ADVOCATÍCIOS",
                                u"14 VALOR TOTAL", u"15 CONTRIBUINTE", u"16 ENDEREÇO", u"17 TELEFONE"};
    const struct {
        bool icms;
        std::vector<const char16_t *> proprios;
    } formularios[] = {
        {true,
         {u"04 INSCRIÇÃO ESTADUAL", u"07 REFERÊNCIA (mês/ano)", u"08 N. AIIM ou N. DECIMPORT ou N. PARCELAMENTO",
          u"12 ACRÉSCIMO FINANCEIRO", u"18 CAE", u"19 OBSERVAÇÕES", u"20 AUTENTICAÇÃO MECÂNICA"}},
        {false,
         {u"04 INSCRIÇÃO ESTADUAL ou CÓDIGO DO MUNICÍPIO", u"08 N. AIIM", u"18 TRIBUTO / RECEITA", u"19 CNAE",
          u"20 PLACA DO VEÍCULO", u"21 OBSERVAÇÕES", u"22 AUTENTICAÇÃO MECÂNICA"}},
    };
    for (const auto &f : formularios) {
        const auto doc = ImpressaoGare(gareTeste(f.icms), false);
        ASSERT_EQ(doc.pageCount(), 1);
        std::vector<const char16_t *> rotulos(std::begin(comuns), std::end(comuns));
        rotulos.insert(rotulos.end(), f.proprios.begin(), f.proprios.end());
        for (const char16_t *r : rotulos)
            EXPECT_EQ(vezesNaFolha(doc.pages[0], QString::fromUtf16(r)), 2)
                << (f.icms ? "GARE-ICMS: " : "GARE-DR: ") << QString::fromUtf16(r).toStdString() << "\n"
                << pageTextLines(doc.pages[0]).join(u'\n').toStdString();
    }
}

TEST(ImpressaoGuias, GarePreImpressaMostraTributoEPlacaSoNaDr)
{
    auto icms = ImpressaoGare(gareTeste(true), true);
    EXPECT_NEAR(icms.pages[0].size.height(), platform::report::mm(102.0), 0.5);
    EXPECT_EQ(vezesNaFolha(icms.pages[0], QStringLiteral("TAXA XYZ")), 0);
    EXPECT_EQ(vezesNaFolha(icms.pages[0], QStringLiteral("ABC1234")), 0);
    EXPECT_EQ(vezesNaFolha(icms.pages[0], QStringLiteral("4731-8/00")), 1);
    auto dr = ImpressaoGare(gareTeste(false), true);
    EXPECT_EQ(vezesNaFolha(dr.pages[0], QStringLiteral("TAXA XYZ")), 1);
    EXPECT_EQ(vezesNaFolha(dr.pages[0], QStringLiteral("ABC1234")), 1);
    EXPECT_EQ(vezesNaFolha(dr.pages[0], QStringLiteral("1.234,56")), 2);
}

TEST(ImpressaoGuias, DaeEDarjDuasVias)
{
    std::vector<QString> dae(CamposGuia(GuiaEstadual::DAE).size());
    dae[0] = QStringLiteral("ALFA COMERCIO LTDA");
    dae[7] = QStringLiteral("04/2010");
    dae[12] = QStringLiteral("1.500,00");
    dae[15] = QStringLiteral("1.500,00");
    auto doc = ImpressaoGuiaEstadual(GuiaEstadual::DAE, dae);
    {
        const QStringList falhasDaFolha = platform::report::checks::documentFaults(doc, QStringLiteral("dae"));
        EXPECT_TRUE(falhasDaFolha.isEmpty()) << falhasDaFolha.join(u'\n').toStdString();
    }
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_NEAR(doc.pages[0].size.width(), platform::report::mm(210.0), 0.5);  // A4
    EXPECT_EQ(vezesNaFolha(doc.pages[0], QStringLiteral("DOCUMENTO DE ARRECADAÇÃO ESTADUAL - DAE")), 2);
    EXPECT_EQ(vezesNaFolha(doc.pages[0], QStringLiteral("ALFA COMERCIO LTDA")), 2);
    EXPECT_EQ(vezesNaFolha(doc.pages[0], QStringLiteral("1.500,00")), 4);
    EXPECT_EQ(vezesNaFolha(doc.pages[0], QStringLiteral("18- AUTENTICAÇÃO")), 2);

    std::vector<QString> darj(CamposGuia(GuiaEstadual::DARJ).size());
    darj[10] = QStringLiteral("123.456.789-01");
    darj[12] = QStringLiteral("980,00");
    darj[16] = QStringLiteral("980,00");
    doc = ImpressaoGuiaEstadual(GuiaEstadual::DARJ, darj);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(vezesNaFolha(doc.pages[0], QStringLiteral("DOCUMENTO DE ARRECADAÇÃO - DARJ")), 2);
    EXPECT_EQ(vezesNaFolha(doc.pages[0], QStringLiteral("1ªVIA - BANCO")), 1);
    EXPECT_EQ(vezesNaFolha(doc.pages[0], QStringLiteral("980,00")), 4);
    EXPECT_EQ(vezesNaFolha(doc.pages[0], QStringLiteral("123.456.789-01")), 2);
}

// As guias de formulário inteiro saem em folhas A4 retrato com o desenho inteiro
// dentro da área impressa: nada cortado, nada sobre a margem.
// Os formulários inteiros: o DARF, a GARE e o DARJ numa folha Carta, o DAE numa A4.
TEST(ImpressaoGuias, FormulariosInteirosNaFolhaDeCada)
{
    LinhaDarf simples = linhaDarfTeste("GAMA ME", "45,60", "0", "0");
    simples.receitaAcumulada = reaisFolha("25000");
    std::vector<QString> darj(CamposGuia(GuiaEstadual::DARJ).size(), QStringLiteral("980,00"));
    std::vector<QString> dae(CamposGuia(GuiaEstadual::DAE).size(), QStringLiteral("1.500,00"));
    const QSizeF carta(215.9, 279.4), a4(210.0, 297.0);
    const struct {
        const char *nome;
        platform::report::Document doc;
        QSizeF folhaMm;
    } guias[] = {
        {"darf", ImpressaoDarf({linhaDarfTeste("ALFA COMERCIO LTDA", "1000", "20", "15")}, false, false), carta},
        {"darf simples", ImpressaoDarf({simples}, true, false), carta},
        {"gare-icms", ImpressaoGare(gareTeste(true), false), carta},
        {"gare-dr", ImpressaoGare(gareTeste(false), false), carta},
        {"darj", ImpressaoGuiaEstadual(GuiaEstadual::DARJ, darj), carta},
        {"dae", ImpressaoGuiaEstadual(GuiaEstadual::DAE, dae), a4},
    };
    for (const auto &[nome, doc, folhaMm] : guias) {
        ASSERT_EQ(doc.pageCount(), 1) << nome;
        EXPECT_NEAR(doc.pages[0].size.width(), platform::report::mm(folhaMm.width()), 0.5) << nome;
        EXPECT_NEAR(doc.pages[0].size.height(), platform::report::mm(folhaMm.height()), 0.5) << nome;
        const QStringList falhas = platform::report::checks::documentFaults(doc, QString::fromLatin1(nome));
        EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
        // O desenho inteiro na folha, a mais de 1,5 mm das bordas.
        const QRectF folha = QRectF(QPointF(), doc.pages[0].size)
                                 .adjusted(platform::report::mm(1.5), platform::report::mm(1.5),
                                           -platform::report::mm(1.5), -platform::report::mm(1.5));
        for (const platform::report::PageItem &item : doc.pages[0].items) {
            const QRectF r = std::visit(
                [](const auto &i) -> QRectF {
                    using T = std::decay_t<decltype(i)>;
                    if constexpr (std::is_same_v<T, platform::report::TextItem>)
                        return i.box;
                    else if constexpr (std::is_same_v<T, platform::report::LineItem>)
                        return QRectF(i.line.p1(), i.line.p2()).normalized();
                    else
                        return i.rect;
                },
                item);
            EXPECT_TRUE(folha.contains(r.topLeft()) && folha.contains(r.bottomRight()))
                << nome << ": fora da folha em " << r.left() << "," << r.top() << " - " << r.right() << ","
                << r.bottom();
        }
    }
}

} // namespace
} // namespace fiscal::guias
