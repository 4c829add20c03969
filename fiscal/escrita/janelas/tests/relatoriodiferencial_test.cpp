// O relatório do diferencial de alíquotas (montado em fiscal/escrita; aqui porque as
// fontes das páginas pedem a aplicação gráfica): título, empresa, período, uma linha
// por documento com o valor calculado e os totais, e o agrupamento por estado; cada
// relatório em folha carta retrato com os valores com milhar.
#include "fiscal/escrita/relatoriodiferencial.h"

#include "common/relatorios/tests/conferenciarelatorio.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace fiscal::escrita;

// Reduces the printed pages to text, one line per printed line, so the tests can look for passages
// without depending on positions on the page.
QString textoRelatorioDif(const platform::report::Document &doc)
{
    QStringList linhas;
    for (const auto &p : doc.pages)
        linhas << platform::report::pageTextLines(p);
    return linhas.join(u'\n');
}

// Two notes from the same state at 5%: 1,000.00 gives 50.00 and 50,000.00 gives 2,500.00, which
// add up to 51,000.00 and 2,550.00. The totals are written by hand, as the report receives them
// ready and this test does no calculation.
CalculoDiferencial calculoDeExemplo()
{
    CalculoDiferencial c;
    LinhaDiferencial a;
    a.data = QDate(2010, 3, 10);
    a.especie = QStringLiteral("NF");
    a.serie = QStringLiteral("01");
    a.nota = QStringLiteral("000001");
    a.uf = QStringLiteral("RJ");
    a.cfop = QStringLiteral("2102");
    a.base = *Moeda::parse("1000,00");
    a.aliquota = QStringLiteral("5");
    a.valor = *Moeda::parse("50,00");
    // Copied from the first, so only the number, the base and the value differ; date, state and
    // rate stay the same.
    LinhaDiferencial b = a;
    b.nota = QStringLiteral("000002");
    b.base = *Moeda::parse("50000,00");
    b.valor = *Moeda::parse("2500,00");
    c.linhas = {a, b};
    c.totalBase = *Moeda::parse("51000,00");
    c.totalValor = *Moeda::parse("2550,00");
    return c;
}

TEST(RelatorioDiferencialTest, PorDocumentoComTotais)
{
    // The report receives the source by reference, so it is declared first and lives until run()
    // has finished.
    platform::report::MemoryDataSource fonte;
    auto r = RelatorioDiferencial(calculoDeExemplo(), false,
                                  {QStringLiteral("COMERCIO TESTE LTDA"), QStringLiteral("Período: De 01/03/2010 a 31/03/2010")},
                                  fonte);
    const QString texto = textoRelatorioDif(r->run());
    EXPECT_TRUE(texto.contains(QStringLiteral("CÁLCULO DO DIFERENCIAL DE ALÍQUOTAS DO ICMS"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("COMERCIO TESTE LTDA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Período: De 01/03/2010 a 31/03/2010")));
    EXPECT_TRUE(texto.contains(QStringLiteral("NF 01 000002")));
    // "2500,00" is not contained in "2.500,00", so this only passes when the document's value is
    // printed without the separator. The total, 2,550.00, is a different number and cannot be
    // taken for it.
    EXPECT_TRUE(texto.contains(QStringLiteral("2500,00"))) << "por documento, sem o milhar";
    EXPECT_TRUE(texto.contains(QStringLiteral("2.550,00"))) << "o total com milhar";
    EXPECT_TRUE(texto.contains(QStringLiteral("51.000,00")));
}

TEST(RelatorioDiferencialTest, PorEstadoComMilhar)
{
    // Covers a single separator, two separators with the decimals completed from one digit to two,
    // a negative value and zero.
    EXPECT_EQ(FormatarMilhares(*Moeda::parse("2500")), QStringLiteral("2.500,00"));
    EXPECT_EQ(FormatarMilhares(*Moeda::parse("1234567,8")), QStringLiteral("1.234.567,80"));
    EXPECT_EQ(FormatarMilhares(*Moeda::parse("-1000")), QStringLiteral("-1.000,00"));
    EXPECT_EQ(FormatarMilhares(Moeda()), QStringLiteral("0,00"));
    platform::report::MemoryDataSource fonte;
    // Grouped by state and with an empty header, as company and period are already checked in the
    // previous test.
    auto r = RelatorioDiferencial(calculoDeExemplo(), true, {}, fonte);
    const QString texto = textoRelatorioDif(r->run());
    EXPECT_TRUE(texto.contains(QStringLiteral("AGRUPADO POR ESTADO")));
    // This is the second document's value; both notes are from RJ, so the sum of the state is
    // 2,550.00 and does not satisfy this check.
    EXPECT_TRUE(texto.contains(QStringLiteral("2.500,00")));
}

// O controle do ICMS antecipado: o título com o livro, o período, as colunas como
// gravadas e as somas.
TEST(RelatorioDiferencialTest, ControleDoIcmsAntecipado)
{
    // One note only, with 18% of 1,200.00 as its value; the totals repeat the line, so the text
    // has each amount in both places.
    ControleSubstituicao c;
    LinhaSubstituicao l;
    l.data = QDate(2010, 6, 15);
    l.especie = QStringLiteral("NF");
    l.serie = QStringLiteral("01");
    l.nota = QStringLiteral("000101");
    l.cgcCpf = QStringLiteral("11.222.333/0001-81");
    l.cfop = QStringLiteral("2102");
    l.base = *Moeda::parse("1200,00");
    l.valor = *Moeda::parse("216,00");
    c.linhas = {l};
    c.totalBase = l.base;
    c.totalValor = l.valor;
    platform::report::MemoryDataSource fonte;
    auto r = RelatorioSubstituicao(
        c, QStringLiteral("CONTROLE DE ICMS ANTECIPADO POR SUBSTITUIÇÃO TRIBUTÁRIA - LIVRO REG. ENTRADAS"),
        {QStringLiteral("COMERCIO TESTE LTDA"), QStringLiteral("Período: De 01/06/2010 a 30/06/2010")}, fonte);
    const QString texto = textoRelatorioDif(r->run());
    EXPECT_TRUE(texto.contains(QStringLiteral("CONTROLE DE ICMS ANTECIPADO POR SUBSTITUIÇÃO TRIBUTÁRIA - LIVRO REG. ENTRADAS")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Período: De 01/06/2010 a 30/06/2010")));
    EXPECT_TRUE(texto.contains(QStringLiteral("15/06/2010")));
    // Kind, series, number, CNPJ and CFOP must come out side by side on the same line, in this
    // order of columns.
    EXPECT_TRUE(texto.contains(QStringLiteral("NF 01 000101 11.222.333/0001-81 2102")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1.200,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("216,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Totais:")));
}

// Um período sem notas imprime a página com o título e os totais zerados.
TEST(RelatorioDiferencialTest, ControleSemNotasSaiComTotaisZerados)
{
    platform::report::MemoryDataSource fonte;
    auto r = RelatorioSubstituicao(
        ControleSubstituicao{}, QStringLiteral("CONTROLE DE ICMS RETIDO POR SUBSTITUIÇÃO TRIBUTÁRIA - LIVRO REG. SAÍDAS"),
        {QStringLiteral("COMERCIO TESTE LTDA"), QStringLiteral("Período: De 01/03/2010 a 31/03/2010")}, fonte);
    // Even without lines there must be exactly one page; the totals of a default-built control
    // print as 0,00.
    const auto doc = r->run();
    EXPECT_EQ(doc.pageCount(), 1);
    const QString texto = textoRelatorioDif(doc);
    EXPECT_TRUE(texto.contains(QStringLiteral("CONTROLE DE ICMS RETIDO POR SUBSTITUIÇÃO TRIBUTÁRIA - LIVRO REG. SAÍDAS")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Totais:")));
    EXPECT_TRUE(texto.contains(QStringLiteral("0,00")));
}

// Shortens the amounts in the tables below; the numbers have at most two decimals.
Moeda reaisCarta(double v) { return Moeda::fromDouble(v); }

// Cada relatório de uma empresa pequena em folha carta retrato, sem nada cortado, e
// os valores com milhar, menos o valor de cada documento do diferencial.
TEST(RelatorioDiferencialTest, CadaRelatorioEmCartaComValoresComMilhar)
{
    const CabecalhoRelatorioEscrita cab{QStringLiteral("COMERCIO TESTE LTDA"),
                                        QStringLiteral("Período: De 01/03/2010 a 31/03/2010")};
    CalculoDiferencial calculo;
    // Filled by position, so the values follow the order of the fields: date, kind, series,
    // number, CNPJ, state, CFOP, base, rate and value. The value is 6% of 1,234,567.89, rounded to
    // 74,074.07.
    calculo.linhas.push_back({QDate(2010, 3, 2), QStringLiteral("NF"), QStringLiteral("1"), QStringLiteral("123456"),
                              QStringLiteral("11.222.333/0001-81"), QStringLiteral("MG"), QStringLiteral("2551"),
                              reaisCarta(1234567.89), QStringLiteral("6"), reaisCarta(74074.07)});
    calculo.totalBase = reaisCarta(1234567.89);
    calculo.totalValor = reaisCarta(74074.07);
    ControleSubstituicao st;
    // The line of this control has neither state nor rate, so the CFOP comes right after the CNPJ
    // and the base right after the CFOP.
    st.linhas.push_back({QDate(2010, 3, 2), QStringLiteral("NF"), QStringLiteral("1"), QStringLiteral("123456"),
                         QStringLiteral("11.222.333/0001-81"), QStringLiteral("1403"), reaisCarta(1234567.89),
                         reaisCarta(15000)});
    st.totalBase = reaisCarta(1234567.89);
    st.totalValor = reaisCarta(15000);
    // montar receives the data source instead of creating it, so that each case has its own and no
    // rows pass from one report to the next.
    struct Caso {
        const char *nome;
        std::function<std::unique_ptr<platform::report::Report>(platform::report::MemoryDataSource &)> montar;
        std::vector<std::pair<const char16_t *, int>> esperados;  // o texto e quantas vezes sai
    };
    const Caso casos[] = {
        {"diferencial por documento",
         [&](platform::report::MemoryDataSource &f) { return RelatorioDiferencial(calculo, false, cab, f); },
         // O valor de cada documento sem o milhar; o total com ele.
         {{u"1.234.567,89", 2}, {u"74074,07", 1}, {u"74.074,07", 1}}},
        {"diferencial por estado",
         [&](platform::report::MemoryDataSource &f) { return RelatorioDiferencial(calculo, true, cab, f); },
         {{u"1.234.567,89", 2}, {u"74.074,07", 2}}},
        {"icms retido",
         [&](platform::report::MemoryDataSource &f) {
             return RelatorioSubstituicao(st, QStringLiteral("CONTROLE DO ICMS RETIDO"), cab, f);
         },
         {{u"1.234.567,89", 2}, {u"15.000,00", 2}}},
    };
    // With one document, each amount is expected twice, on its line and in the total. The report
    // by document is the exception: 74074,07 and 74.074,07 are different texts and each must
    // appear once.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        platform::report::MemoryDataSource fonte;
        const auto doc = c.montar(fonte)->run();
        const QStringList falhas = comum::testes::FalhasDoRelatorio(doc, QString::fromUtf8(c.nome));
        EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
        // Fatal, because the next lines read the first page.
        ASSERT_GT(doc.pageCount(), 0);
        // Letter paper measures 215.9 by 279.4 mm; the width being the smaller side is what proves
        // the portrait position. The tolerance absorbs rounding in the conversion to page units.
        EXPECT_NEAR(doc.pages[0].size.width(), platform::report::mm(215.9), 0.5);
        EXPECT_NEAR(doc.pages[0].size.height(), platform::report::mm(279.4), 0.5);
        const QString texto = comum::testes::TextoDoRelatorio(doc);
        // Counts exact occurrences, so an amount missing from the total or printed once too often
        // fails as well.
        for (const auto &[e, vezes] : c.esperados)
            EXPECT_EQ(texto.count(QString::fromUtf16(e)), vezes) << QString::fromUtf16(e).toStdString() << "\n"
                                                                 << texto.toStdString();
    }
}

} // namespace
