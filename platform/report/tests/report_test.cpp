// The band engine: page breaks, headers and footers, groups, totals, hooks,
// stretching memos, sub-details, overlays, composite reports and units.
#include "platform/report/exports.h"
#include "platform/report/report.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>

using namespace platform::report;

namespace {

// Rows "Grupo" (A for the first half, B for the second), "Nome", "Valor" = i + 0.5.
MemoryDataSource makeRows(int count)
{
    MemoryDataSource rows({QStringLiteral("Grupo"), QStringLiteral("Nome"), QStringLiteral("Valor")});
    for (int i = 0; i < count; ++i)
        rows.append({i < count / 2 ? QStringLiteral("A") : QStringLiteral("B"),
                     QStringLiteral("Linha %1").arg(i, 3, 10, QLatin1Char('0')), i + 0.5});
    return rows;
}

QStringList pageLines(const Document &doc, int page) { return pageTextLines(doc.pages.at(size_t(page))); }

std::vector<BandKind> bandKinds(const Page &page)
{
    std::vector<BandKind> kinds;
    for (const auto &b : page.bands)
        kinds.push_back(b.kind);
    return kinds;
}

int countLinesContaining(const Document &doc, const QString &text)
{
    int n = 0;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const QString &line : pageLines(doc, p))
            n += line.contains(text) ? 1 : 0;
    return n;
}

// A4, 10 mm margins: 785.2 points of body, 20 for the page header and 15
// for the page footer leave 750.2, room for 62 bands of 12 points.
class GroupedReport : public testing::Test {
protected:
    void SetUp() override
    {
        report.title = QStringLiteral("Listagem");
        report.data = &rows;
        report.setNow(QDateTime(QDate(2010, 5, 4), QTime(9, 8, 7)));
        Band &header = report.pageHeader();
        header.height = 20;
        header.addLabel(QRectF(0, 0, 200, 12), QStringLiteral("CABEÇALHO"));
        header.addSystem(QRectF(300, 0, 200, 12), SystemField::PageNumber, QStringLiteral("Página: "), Align::Right);
        Group &group = report.addGroup(QStringLiteral("Grupo"));
        group.header.height = 12;
        group.header.addLabel(QRectF(0, 0, 60, 12), QStringLiteral("Grupo:"));
        group.header.addField(QRectF(60, 0, 60, 12), QStringLiteral("Grupo"));
        group.footer.height = 12;
        group.footer.addLabel(QRectF(0, 0, 100, 12), QStringLiteral("Total do grupo"));
        group.footer.addField(QRectF(100, 0, 40, 12), QStringLiteral("Grupo"));
        groupSum = &group.footer.addSum(QRectF(300, 0, 200, 12), QStringLiteral("Valor"), QStringLiteral("#,##0.00"));
        Band &detail = report.detail();
        detail.height = 12;
        detail.addField(QRectF(0, 0, 200, 12), QStringLiteral("Nome"));
        detail.addField(QRectF(300, 0, 200, 12), QStringLiteral("Valor"), QStringLiteral("#,##0.00"), Align::Right);
        Band &summary = report.summary();
        summary.height = 12;
        summary.addLabel(QRectF(0, 0, 100, 12), QStringLiteral("Total geral"));
        summary.addCount(QRectF(100, 0, 60, 12));
        summary.addSum(QRectF(300, 0, 200, 12), QStringLiteral("Valor"), QStringLiteral("#,##0.00"));
        Band &footer = report.pageFooter();
        footer.height = 15;
        footer.addSystem(QRectF(0, 0, 100, 12), SystemField::Date, QStringLiteral("Emitido em "));
        Element &pages = footer.addSystem(QRectF(300, 0, 200, 12), SystemField::PageCount,
                                          QStringLiteral("de "), Align::Right);
        pages.onPrint = [](QString &s) { s = QStringLiteral("Folha ") + s; };
    }

    MemoryDataSource rows = makeRows(120);
    Report report;
    Element *groupSum = nullptr;
};

TEST_F(GroupedReport, BreaksPagesWithHeaderAndFooterOnEach)
{
    const Document doc = report.run();
    ASSERT_EQ(doc.pageCount(), 3);  // 125 bands of 12 points: 62 + 62 + 1
    for (int p = 0; p < 3; ++p) {
        const QStringList lines = pageLines(doc, p);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.first().trimmed().startsWith(QStringLiteral("CABEÇALHO"))) << lines.first().toStdString();
        EXPECT_TRUE(lines.first().endsWith(QStringLiteral("Página: %1").arg(p + 1))) << lines.first().toStdString();
        EXPECT_TRUE(lines.last().trimmed().startsWith(QStringLiteral("Emitido em 04/05/2010"))) << lines.last().toStdString();
        EXPECT_TRUE(lines.last().endsWith(QStringLiteral("Folha de 3"))) << lines.last().toStdString();
        EXPECT_EQ(doc.pages[size_t(p)].bands.back().kind, BandKind::PageFooter);
    }
    // The footer sits on the bottom margin: 297 mm less 10 mm less its height.
    EXPECT_NEAR(doc.pages[0].bands.back().rect.top(), mm(287) - 15, 0.01);
    EXPECT_EQ(bandKinds(doc.pages[2]),
              (std::vector<BandKind>{BandKind::PageHeader, BandKind::Summary, BandKind::PageFooter}));
}

TEST_F(GroupedReport, FootersTotalTheirGroupAndShowItsLastRow)
{
    const Document doc = report.run();
    const QString text = exportText(doc);
    // Group A: 0.5 + 1.5 + ... + 59.5 = 1800; group B: 60.5 + ... + 119.5 = 5400.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total do grupo +A +1\\.800,00\n"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total do grupo +B +5\\.400,00\n"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total geral +120 +7\\.200,00\n"))));
    const QRegularExpression footerA(QStringLiteral("Total do grupo +A")), headerB(QStringLiteral("Grupo: +B"));
    EXPECT_LT(text.indexOf(footerA), text.indexOf(headerB));
    EXPECT_LT(text.indexOf(QStringLiteral("Linha 059")), text.indexOf(footerA));
    EXPECT_LT(text.indexOf(headerB), text.indexOf(QStringLiteral("Linha 060")));
    EXPECT_EQ(countLinesContaining(doc, QStringLiteral("Grupo:")), 2);
}

TEST_F(GroupedReport, RunningTwiceGivesTheSameTotals)
{
    const QString first = exportText(report.run());
    EXPECT_EQ(exportText(report.run()), first);
}

TEST_F(GroupedReport, PageNumbersStartAtTheChosenFirstPage)
{
    report.firstPageNumber = 2;
    report.pageHeader().elements()[1]->onPrint = [](QString &s) {
        const QString n = s.mid(s.indexOf(u' ') + 1);
        s = QStringLiteral("Folha nº ") + n.rightJustified(4, u'0');
    };
    const Document doc = report.run();
    EXPECT_TRUE(pageLines(doc, 0).first().endsWith(QStringLiteral("Folha nº 0002")));
    EXPECT_TRUE(pageLines(doc, 1).first().endsWith(QStringLiteral("Folha nº 0003")));
}

TEST(ReportGroupTest, GroupOnNewPageAndRepeatedHeader)
{
    Report other;
    MemoryDataSource data = makeRows(120);
    other.data = &data;
    other.detail().height = 12;
    other.detail().addField(QRectF(0, 0, 100, 12), QStringLiteral("Nome"));
    Group &g = other.addGroup(QStringLiteral("Grupo"));
    g.newPage = true;
    g.repeatHeader = true;
    g.header.height = 12;
    g.header.addField(QRectF(0, 0, 100, 12), QStringLiteral("Grupo"));
    const Document doc = other.run();
    // 785.2 points hold 65 bands: group A needs 61 (one page), group B starts a new page.
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(pageLines(doc, 0).first().trimmed(), QStringLiteral("A"));
    EXPECT_EQ(pageLines(doc, 1).first().trimmed(), QStringLiteral("B"));
    EXPECT_EQ(pageLines(doc, 1).at(1).trimmed(), QStringLiteral("Linha 060"));

    MemoryDataSource longGroup = makeRows(300);
    other.data = &longGroup;
    const Document repeated = other.run();
    // Each group has 150 rows: the header comes back on every page of the group.
    for (int p = 0; p < repeated.pageCount(); ++p) {
        const QString first = pageLines(repeated, p).first().trimmed();
        EXPECT_TRUE(first == QStringLiteral("A") || first == QStringLiteral("B")) << p << first.toStdString();
    }
    EXPECT_EQ(countLinesContaining(repeated, QStringLiteral("Linha")), 300);
}

TEST_F(GroupedReport, BeforePrintHidesBandsAndSetsTexts)
{
    Element &running = report.detail().addLabel(QRectF(520, 0, 60, 12), QString());
    int printed = 0;
    report.detail().beforePrint = [&](PrintContext &ctx) {
        const int row = ctx.data->value(QStringLiteral("Nome")).toString().right(3).toInt();
        ctx.print = row % 2 == 0;
        if (ctx.print)
            running.text = QString::number(++printed);
    };
    const Document doc = report.run();
    EXPECT_EQ(countLinesContaining(doc, QStringLiteral("Linha")), 60);
    EXPECT_EQ(countLinesContaining(doc, QStringLiteral("Linha 001")), 0);
    const QString text = exportText(doc);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Linha 118 +118,50 +60\n"))));
    // Only printed rows add up: 0.5 + 2.5 + ... + 58.5 = 885.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total do grupo +A +885,00\n"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total geral +60 "))));
}

TEST_F(GroupedReport, EmptyDataFollowsPrintIfEmpty)
{
    MemoryDataSource empty({QStringLiteral("Grupo"), QStringLiteral("Nome"), QStringLiteral("Valor")});
    report.data = &empty;
    report.printIfEmpty = false;
    EXPECT_EQ(report.run().pageCount(), 0);
    report.printIfEmpty = true;
    const Document doc = report.run();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(bandKinds(doc.pages[0]),
              (std::vector<BandKind>{BandKind::PageHeader, BandKind::Summary, BandKind::PageFooter}));
    EXPECT_TRUE(exportText(doc).contains(QRegularExpression(QStringLiteral("Total geral +0 +0,00\n"))));
}

class MemoReport : public testing::Test {
protected:
    void SetUp() override
    {
        report.data = &rows;
        Band &detail = report.detail();
        detail.height = 12;
        detail.addField(QRectF(0, 0, 60, 12), QStringLiteral("Codigo"));
        memo = &detail.addField(QRectF(60, 0, width, 12), QStringLiteral("Texto"));
        memo->wordWrap = true;
        memo->stretch = true;
        memo->align = Align::Justify;
    }

    // Words that fill a line of `width` points, about a third of each.
    QString threeLines() const
    {
        const QString word = QStringLiteral("palavra");
        QString text;
        while (TextMetrics::width(memo->font, text + u' ' + word) < width * 2.5)
            text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        return text;
    }

    const double width = 150;
    MemoryDataSource rows{{QStringLiteral("Codigo"), QStringLiteral("Texto")}};
    Report report;
    Element *memo = nullptr;
};

TEST_F(MemoReport, WrappedMemoPushesTheNextBandDown)
{
    const QString text = threeLines();
    rows.append({QStringLiteral("1"), text});
    rows.append({QStringLiteral("2"), QStringLiteral("curto")});
    const Document doc = report.run();
    ASSERT_EQ(doc.pageCount(), 1);
    const Page &page = doc.pages[0];
    ASSERT_EQ(page.bands.size(), 2u);
    const double spacing = TextMetrics::lineSpacing(memo->font);
    EXPECT_NEAR(page.bands[0].rect.height(), 3 * spacing, 0.001);
    EXPECT_NEAR(page.bands[1].rect.top(), page.bands[0].rect.top() + 3 * spacing, 0.001);
    EXPECT_NEAR(page.bands[1].rect.height(), 12, 0.001);

    const QStringList lines = pageTextLines(page);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(QStringList(lines.mid(0, 3)).join(u' ').simplified(), QString(QStringLiteral("1 ") + text).simplified());
    EXPECT_TRUE(lines[3].trimmed().startsWith(QStringLiteral("2")));

    // Every line but a paragraph's last is justified to the box; no line overflows it.
    std::vector<const TextItem *> memoLines;
    for (const auto &item : page.items)
        if (const auto *t = std::get_if<TextItem>(&item); t && t->box.left() > mm(10) + 59)
            memoLines.push_back(t);
    ASSERT_EQ(memoLines.size(), 4u);
    EXPECT_EQ(memoLines[0]->align, Align::Justify);
    EXPECT_EQ(memoLines[1]->align, Align::Justify);
    EXPECT_EQ(memoLines[2]->align, Align::Left);
    for (const TextItem *t : memoLines)
        EXPECT_LE(TextMetrics::width(t->font, t->text), width + 0.001);
}

TEST_F(MemoReport, LongWordIsBrokenAndNewlinesStartLines)
{
    rows.append({QStringLiteral("1"), QString(QString(60, u'W') + QStringLiteral("\nfim"))});
    memo->align = Align::Left;
    const Document doc = report.run();
    const QStringList lines = pageTextLines(doc.pages[0]);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.last().trimmed(), QStringLiteral("fim"));
    EXPECT_EQ(QStringList(lines.mid(0, lines.size() - 1)).join(QString()).count(u'W'), 60);
}

// Every kind of text element given a value far wider (or longer) than its box.
class OverflowReport : public testing::Test {
protected:
    void SetUp() override
    {
        rows.append({address, 12345678.9, QDate(2010, 5, 4), note});
        report.data = &rows;
        report.title = QStringLiteral("Relação de empresas para controle do processamento mensal");
        report.page.leftMm = 0;
        report.page.topMm = 0;
        Band &d = report.detail();
        d.height = 24;
        add(d.addLabel(QRectF(0, 0, 40, 12), QStringLiteral("Endereço do estabelecimento")), "Label");
        add(d.addField(QRectF(40, 0, 80, 12), QStringLiteral("Endereco")), "Field");
        add(d.addField(QRectF(120, 0, 40, 12), QStringLiteral("Data")), "Date");
        add(d.addExpression(QRectF(160, 0, 40, 12), [] { return QStringLiteral("CNPJ 12.345.678/0001-90 IE 123"); }),
            "Expression");
        add(d.addSystem(QRectF(200, 0, 40, 12), SystemField::Title, QStringLiteral("Relatório: ")), "System");
        add(d.addField(QRectF(240, 0, 30, 12), QStringLiteral("Valor"), QStringLiteral("#,##0.00"), Align::Right),
            "Number");
        Band &totals = report.summary();
        totals.height = 12;
        add(totals.addSum(QRectF(270, 0, 30, 12), QStringLiteral("Valor"), QStringLiteral("#,##0.00")), "Sum");
        add(d.addField(QRectF(300, 0, 6, 12), QStringLiteral("Valor"), QStringLiteral("#,##0.00"), Align::Right),
            "Tiny");
        add(d.addLabel(QRectF(306, 0, 40, 12), QStringLiteral("primeira\nsegunda\nterceira linha")), "Lines");
        Element &wrapped = d.addField(QRectF(346, 0, 60, 20), QStringLiteral("Nota"));
        wrapped.wordWrap = true;
        add(wrapped, "Wrapped");
        Element &memo = d.addField(QRectF(406, 0, 80, 12), QStringLiteral("Nota"));
        memo.wordWrap = true;
        memo.stretch = true;
        add(memo, "Memo");
        add(d.addSystem(QRectF(486, 0, 20, 12), SystemField::PageCount, QStringLiteral("Folhas do livro: ")),
            "PageCount");
    }

    Element &add(Element &e, const char *name)
    {
        names.emplace_back(&e, name);
        return e;
    }
    Element &memo() { return element("Memo"); }
    Element &element(const char *name)
    {
        for (auto &[e, n] : names)
            if (std::string(n) == name)
                return *e;
        throw std::runtime_error(name);
    }
    // The texts printed by an element (matched by its box).
    std::vector<const TextItem *> printed(const Page &page, const Element &e) const
    {
        std::vector<const TextItem *> out;
        for (const auto &item : page.items)
            if (const auto *t = std::get_if<TextItem>(&item);
                t && std::abs(t->box.left() - e.rect.left()) < 1e-6 && std::abs(t->box.width() - e.rect.width()) < 1e-6)
                out.push_back(t);
        return out;
    }

    const QString address = QStringLiteral("Rua Desembargador Doutor Fulano de Tal Sobrinho, 12345, Conjunto 1201, "
                                           "Bloco B, Jardim das Flores");
    const QString note = QStringLiteral("Observação longa que não cabe numa linha só e precisa quebrar em várias "
                                        "linhas dentro da sua caixa");
    MemoryDataSource rows{{QStringLiteral("Endereco"), QStringLiteral("Valor"), QStringLiteral("Data"),
                           QStringLiteral("Nota")}};
    Report report;
    std::vector<std::pair<Element *, const char *>> names;
};

TEST_F(OverflowReport, TextStaysInsideItsBox)
{
    const Document doc = report.run();
    ASSERT_EQ(doc.pageCount(), 1);
    const Page &page = doc.pages[0];
    for (const auto &[e, name] : names) {
        const auto texts = printed(page, *e);
        ASSERT_FALSE(texts.empty()) << name;
        for (const TextItem *t : texts) {
            const double w = TextMetrics::width(t->font, t->text);
            EXPECT_GE(t->origin.x(), e->rect.left() - 1e-6) << name << ": " << t->text.toStdString();
            EXPECT_LE(t->origin.x() + w, e->rect.right() + 1e-6) << name << ": " << t->text.toStdString();
            const double top = page.bands.at(size_t(t->band)).rect.top();
            if (!e->stretch)
                EXPECT_LE(t->box.bottom(), top + e->rect.bottom() + 1e-6) << name << ": " << t->text.toStdString();
        }
    }
    // Nothing overprints: texts on one baseline never share a point.
    std::vector<const TextItem *> all;
    for (const auto &item : page.items)
        if (const auto *t = std::get_if<TextItem>(&item))
            all.push_back(t);
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            if (std::abs(all[i]->origin.y() - all[j]->origin.y()) > 1.0)
                continue;
            const double ai = all[i]->origin.x(), bi = ai + TextMetrics::width(all[i]->font, all[i]->text);
            const double aj = all[j]->origin.x(), bj = aj + TextMetrics::width(all[j]->font, all[j]->text);
            EXPECT_TRUE(bi <= aj + 1e-6 || bj <= ai + 1e-6)
                << all[i]->text.toStdString() << " | " << all[j]->text.toStdString();
        }
}

TEST_F(OverflowReport, TextsAreCutNumbersNever)
{
    const Document doc = report.run();
    const Page &page = doc.pages[0];
    const auto single = [&](const char *name) {
        const auto texts = printed(page, element(name));
        return texts.size() == 1 ? texts.front() : nullptr;
    };
    // A text keeps its start, cut at the last whole character that fits.
    const TextItem *field = single("Field");
    ASSERT_NE(field, nullptr);
    qsizetype fits = 0;
    while (TextMetrics::width(field->font, address.left(fits + 1)) <= 80)
        ++fits;
    ASSERT_GT(fits, 10);
    ASSERT_LT(fits, address.size());
    EXPECT_EQ(field->text, address.left(fits).trimmed());
    // A number is never cut: it prints whole in a smaller face, or as a mark
    // that cannot be read as a value.
    for (const char *name : {"Number", "Sum"}) {
        const TextItem *t = single(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->text, QStringLiteral("12.345.678,90")) << name;
        EXPECT_LT(t->font.pointSizeF(), element(name).font.pointSizeF()) << name;
    }
    const TextItem *tiny = single("Tiny");
    ASSERT_NE(tiny, nullptr);
    EXPECT_FALSE(tiny->text.isEmpty());
    EXPECT_EQ(tiny->text, QString(tiny->text.size(), u'#'));
    const TextItem *date = single("Date");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->text, QStringLiteral("04/05/2010"));
    // Lines beyond the box are left out unless the box stretches.
    EXPECT_EQ(printed(page, element("Lines")).size(), 1u);
    const double spacing = TextMetrics::lineSpacing(memo().font);
    EXPECT_EQ(printed(page, element("Wrapped")).size(), size_t(20 / spacing));
    // The memo wraps and its band grows to hold it all.
    const auto memoLines = printed(page, memo());
    ASSERT_GT(memoLines.size(), 2u);
    QStringList words;
    for (const TextItem *t : memoLines)
        words << t->text;
    EXPECT_EQ(words.join(u' '), note);
    EXPECT_NEAR(page.bands.at(0).rect.height(), double(memoLines.size()) * spacing, 1e-6);
}

// Random layouts and data (seeded, so every run is the same): a group header
// never ends a page without its first row, a group footer never opens a page
// without its group's last row, and every row, page total and carried total
// still comes out once, in order and right.
TEST(ReportKeepTogetherTest, NoOrphanHeaderNorLoneFooterInRandomLayouts)
{
    std::mt19937 rng(20100504);
    const auto pick = [&](int lo, int hi) { return lo + int(rng() % unsigned(hi - lo + 1)); };
    int orphanHeaders = 0, loneFooters = 0, pagesSeen = 0;
    for (int run = 0; run < 120; ++run) {
        SCOPED_TRACE(run);
        MemoryDataSource rows({QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("N"), QStringLiteral("V")});
        const int count = pick(3, 90);
        int g1 = 0, g2 = 0;
        for (int i = 0; i < count; ++i) {
            if (pick(0, 7) == 0) {
                ++g1;
                g2 = 0;
            } else if (pick(0, 2) == 0) {
                ++g2;
            }
            rows.append({g1, g2, i, 1 + i % 7});
        }
        Report report;
        report.page.paper = Paper::Custom;
        report.page.customMm = QSizeF(210, pick(90, 220));
        report.data = &rows;
        // The page header carries the total of the pages before; the footer totals its page.
        Band &header = report.pageHeader();
        header.height = pick(12, 30);
        Element &carried = header.addSum(QRectF(0, 0, 100, 12), QStringLiteral("V"), QStringLiteral("0"));
        carried.resetAfterPrint = false;
        Band &footer = report.pageFooter();
        footer.height = pick(12, 20);
        footer.addSum(QRectF(0, 0, 100, 12), QStringLiteral("V"), QStringLiteral("0"));
        const int groups = pick(1, 2);
        for (int g = 0; g < groups; ++g) {
            const QString key = g == 0 ? QStringLiteral("G1") : QStringLiteral("G2");
            Group &group = report.addGroup(key);
            group.header.height = pick(8, 24);
            group.header.addField(QRectF(0, 0, 60, 8), key);
            group.footer.height = pick(8, 24);
            group.footer.addSum(QRectF(0, 0, 60, 8), QStringLiteral("V"), QStringLiteral("0"));
        }
        Band &detail = report.detail();
        detail.height = pick(8, 30);
        detail.addField(QRectF(0, 0, 60, 8), QStringLiteral("N"));
        detail.addField(QRectF(100, 0, 60, 8), QStringLiteral("V"));
        const Document doc = report.run();

        int expectedRow = 0, carriedTotal = 0;
        for (int p = 0; p < doc.pageCount(); ++p) {
            const Page &page = doc.pages[size_t(p)];
            ++pagesSeen;
            // The texts of each printed band, by band.
            std::vector<QStringList> texts(page.bands.size());
            for (const auto &item : page.items)
                if (const auto *t = std::get_if<TextItem>(&item); t && t->band >= 0)
                    texts[size_t(t->band)] << t->text;
            std::vector<size_t> body;
            int pageTotal = 0, printedPageTotal = -1, printedCarried = -1;
            for (size_t b = 0; b < page.bands.size(); ++b) {
                switch (page.bands[b].kind) {
                case BandKind::PageHeader:
                    printedCarried = texts[b].value(0).toInt();
                    break;
                case BandKind::PageFooter:
                    printedPageTotal = texts[b].value(0).toInt();
                    break;
                case BandKind::Detail:
                    ASSERT_EQ(texts[b].size(), 2);
                    EXPECT_EQ(texts[b][0].toInt(), expectedRow);
                    pageTotal += texts[b][1].toInt();
                    ++expectedRow;
                    body.push_back(b);
                    break;
                default:
                    body.push_back(b);
                }
            }
            EXPECT_EQ(printedCarried, carriedTotal) << "page " << p;
            EXPECT_EQ(printedPageTotal, pageTotal) << "page " << p;
            carriedTotal += pageTotal;
            ASSERT_FALSE(body.empty()) << "page " << p;
            if (p + 1 < doc.pageCount() && page.bands[body.back()].kind == BandKind::GroupHeader) {
                ++orphanHeaders;
                ADD_FAILURE() << "page " << p << " ends with a group header";
            }
            if (p > 0 && page.bands[body.front()].kind == BandKind::GroupFooter) {
                ++loneFooters;
                ADD_FAILURE() << "page " << p << " opens with a group footer";
            }
        }
        EXPECT_EQ(expectedRow, count);
    }
    EXPECT_EQ(orphanHeaders, 0);
    EXPECT_EQ(loneFooters, 0);
    EXPECT_GT(pagesSeen, 300);  // the runs do break pages
}

struct AlignCase {
    const char *name;
    Align align;
    double expectedLeft;  // of a 50-point text in a 200-point box at 100
};
void PrintTo(const AlignCase &c, std::ostream *os) { *os << c.name; }


class AlignmentTest : public testing::TestWithParam<AlignCase> {};

TEST_P(AlignmentTest, PlacesTextInItsBox)
{
    Report report;
    report.page.leftMm = 0;
    report.page.topMm = 0;
    Element &e = report.detail().addLabel(QRectF(100, 0, 200, 12), QStringLiteral("x"), GetParam().align);
    // Find a text about 50 points wide.
    QString s;
    while (TextMetrics::width(e.font, s + u'x') <= 50)
        s += u'x';
    e.text = s;
    const double w = TextMetrics::width(e.font, s);
    const Document doc = report.run();
    const auto &t = std::get<TextItem>(doc.pages[0].items.at(0));
    const double expected = GetParam().align == Align::Right    ? 300 - w
                            : GetParam().align == Align::Center ? 200 - w / 2
                                                                : 100;
    EXPECT_NEAR(t.origin.x(), expected, 0.001);
}

INSTANTIATE_TEST_SUITE_P(Alignments, AlignmentTest,
                         testing::Values(AlignCase{"Left", Align::Left, 0}, AlignCase{"Center", Align::Center, 0},
                                         AlignCase{"Right", Align::Right, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

struct PaperCase {
    const char *name;
    Paper paper;
    Orientation orientation;
    double widthMm, heightMm;
};
void PrintTo(const PaperCase &c, std::ostream *os) { *os << c.name; }


class PaperTest : public testing::TestWithParam<PaperCase> {};

TEST_P(PaperTest, SizesPagesInPoints)
{
    const PaperCase &c = GetParam();
    PageSetup setup;
    setup.paper = c.paper;
    setup.orientation = c.orientation;
    setup.customMm = QSizeF(240, 140);
    const QSizeF size = setup.sizePoints();
    EXPECT_NEAR(toMm(size.width()), c.widthMm, 0.001);
    EXPECT_NEAR(toMm(size.height()), c.heightMm, 0.001);
}

INSTANTIATE_TEST_SUITE_P(
    Papers, PaperTest,
    testing::Values(PaperCase{"A4", Paper::A4, Orientation::Portrait, 210, 297},
                    PaperCase{"A4Landscape", Paper::A4, Orientation::Landscape, 297, 210},
                    PaperCase{"Letter", Paper::Letter, Orientation::Portrait, 215.9, 279.4},
                    PaperCase{"LetterLandscape", Paper::Letter, Orientation::Landscape, 279.4, 215.9},
                    PaperCase{"Legal", Paper::Legal, Orientation::Portrait, 215.9, 355.6},
                    PaperCase{"Custom", Paper::Custom, Orientation::Portrait, 240, 140}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ReportUnitsTest, PixelAndMillimetrePlacementFromBandCornerAndMargins)
{
    Report report;
    report.page.leftMm = 8;
    report.page.topMm = 5;
    Band &title = report.titleBand();
    title.height = px(1040);
    title.addLabel(pxRect(96, 48, 100, 16), QStringLiteral("px"));
    title.addLabel(mmRect(25.4, 0, 30, 4), QStringLiteral("mm"));
    const Document doc = report.run();
    ASSERT_EQ(doc.pageCount(), 1);
    const auto &a = std::get<TextItem>(doc.pages[0].items.at(0));
    const auto &b = std::get<TextItem>(doc.pages[0].items.at(1));
    EXPECT_NEAR(a.box.left(), mm(8) + 72, 1e-9);  // 96 pixels = one inch
    EXPECT_NEAR(a.box.top(), mm(5) + 36, 1e-9);
    EXPECT_NEAR(b.box.left(), mm(8) + 72, 1e-9);
    EXPECT_NEAR(b.box.top(), mm(5), 1e-9);
}

TEST(ReportFormTest, WithoutDataTheDetailPrintsOnce)
{
    Report report;
    report.detail().height = 20;
    report.detail().addLabel(QRectF(0, 0, 100, 12), QStringLiteral("Formulário"));
    report.detail().addBox(QRectF(0, 0, 100, 20));
    report.detail().addLine(QRectF(0, 20, 100, 0));
    const Document doc = report.run();
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList lines = pageTextLines(doc.pages[0]);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().trimmed(), QStringLiteral("Formulário"));
    int rects = 0, rules = 0;
    for (const auto &item : doc.pages[0].items) {
        rects += std::holds_alternative<RectItem>(item);
        rules += std::holds_alternative<LineItem>(item);
    }
    EXPECT_EQ(rects, 1);
    EXPECT_EQ(rules, 1);
}

TEST(ReportBandTest, BandTallerThanAPageEndsTheRun)
{
    MemoryDataSource rows({QStringLiteral("N")});
    rows.append({1});
    rows.append({2});
    Report report;
    report.data = &rows;
    report.detail().height = mm(400);
    report.detail().addField(QRectF(0, 0, 50, 12), QStringLiteral("N"));
    const Document doc = report.run();
    EXPECT_EQ(doc.pageCount(), 2);
}

TEST(ReportBandTest, ChildBandFollowsItsParentAndHooksChangeHeight)
{
    MemoryDataSource rows({QStringLiteral("N")});
    for (int i = 1; i <= 3; ++i)
        rows.append({i});
    Report report;
    report.data = &rows;
    Band &detail = report.detail();
    detail.height = 10;
    detail.addField(QRectF(0, 0, 50, 10), QStringLiteral("N"));
    detail.beforePrint = [](PrintContext &ctx) { ctx.band.height = 10.0 * ctx.data->value(QStringLiteral("N")).toInt(); };
    Band &child = detail.addChild(5);
    child.addLabel(QRectF(0, 0, 50, 5), QStringLiteral("filho"));
    const Document doc = report.run();
    const auto &bands = doc.pages[0].bands;
    ASSERT_EQ(bands.size(), 6u);
    EXPECT_EQ(bands[1].kind, BandKind::Child);
    EXPECT_NEAR(bands[1].rect.top(), bands[0].rect.top() + 10, 1e-9);
    EXPECT_NEAR(bands[3].rect.top(), bands[2].rect.top() + 20, 1e-9);
    EXPECT_NEAR(bands[5].rect.top(), bands[4].rect.top() + 30, 1e-9);
}

TEST(ReportSubDetailTest, ChildRowsPrintUnderEachMaster)
{
    MemoryDataSource masters({QStringLiteral("Conta")});
    masters.append({QStringLiteral("100")});
    masters.append({QStringLiteral("200")});
    masters.append({QStringLiteral("300")});
    MemoryDataSource children({QStringLiteral("Conta"), QStringLiteral("Lanc")});
    MemoryDataSource all({QStringLiteral("Conta"), QStringLiteral("Lanc")});
    all.append({QStringLiteral("100"), QStringLiteral("a")});
    all.append({QStringLiteral("100"), QStringLiteral("b")});
    all.append({QStringLiteral("300"), QStringLiteral("c")});

    Report report;
    report.data = &masters;
    report.detail().height = 12;
    report.detail().addField(QRectF(0, 0, 50, 12), QStringLiteral("Conta"));
    SubDetail &sd = report.addSubDetail(&children);
    sd.prepare = [&] {
        children.clear();
        const QString conta = masters.value(QStringLiteral("Conta")).toString();
        for (bool ok = all.first(); ok; ok = all.next())
            if (all.value(QStringLiteral("Conta")).toString() == conta)
                children.append({conta, all.value(QStringLiteral("Lanc"))});
    };
    sd.header.height = 12;
    sd.header.addLabel(QRectF(20, 0, 50, 12), QStringLiteral("Lançamentos"));
    sd.detail.height = 12;
    sd.detail.addField(QRectF(20, 0, 50, 12), QStringLiteral("Lanc"));
    Element &childCount = sd.footer.addCount(QRectF(20, 0, 50, 12), {}, Align::Left);
    childCount.accumulateOn = &sd.detail;
    sd.footer.height = 12;
    const Document doc = report.run();
    const QStringList lines = pageTextLines(doc.pages[0]);
    const QStringList expected{QStringLiteral("100"), QStringLiteral("   Lançamentos"), QStringLiteral("   a"),
                               QStringLiteral("   b"), QStringLiteral("   2"), QStringLiteral("200"),
                               QStringLiteral("300"), QStringLiteral("   Lançamentos"), QStringLiteral("   c"),
                               QStringLiteral("   1")};
    // Columns depend on the 10 mm margin: compare trimmed texts.
    ASSERT_EQ(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].trimmed(), expected[i].trimmed()) << i;
}

TEST(ReportOverlayTest, OverlayPrintsOnEveryPageAtPagePosition)
{
    MemoryDataSource rows = makeRows(200);
    Report report;
    report.data = &rows;
    report.overlay().addLabel(QRectF(mm(10), mm(3), 200, 10), QStringLiteral("Processado por: Escritório"));
    report.detail().height = 12;
    report.detail().addField(QRectF(0, 0, 100, 12), QStringLiteral("Nome"));
    const Document doc = report.run();
    ASSERT_GT(doc.pageCount(), 2);
    for (const Page &page : doc.pages) {
        const auto &t = std::get<TextItem>(page.items.at(0));
        EXPECT_EQ(t.text, QStringLiteral("Processado por: Escritório"));
        EXPECT_NEAR(t.box.top(), mm(3), 1e-9);
        // The overlay takes no room: the first detail starts on the top margin.
        EXPECT_NEAR(page.bands.at(1).rect.top(), mm(10), 1e-9);
    }
}

TEST(ReportCompositeTest, ReportsFollowEachOtherWithTheirOwnNumbering)
{
    MemoryDataSource a = makeRows(100), b = makeRows(10);
    Report first, second;
    for (auto [report, data] : {std::pair{&first, &a}, std::pair{&second, &b}}) {
        report->data = data;
        report->pageHeader().height = 12;
        report->pageHeader().addSystem(QRectF(0, 0, 100, 12), SystemField::PageNumber, QStringLiteral("Pág. "));
        report->pageHeader().addSystem(QRectF(200, 0, 100, 12), SystemField::PageCount, QStringLiteral("de "));
        report->detail().height = 12;
        report->detail().addField(QRectF(0, 0, 100, 12), QStringLiteral("Nome"));
    }
    first.title = QStringLiteral("Primeiro");
    const Document doc = runComposite({&first, &second});
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.title, QStringLiteral("Primeiro"));
    EXPECT_TRUE(pageLines(doc, 0).first().trimmed().startsWith(QStringLiteral("Pág. 1")));
    EXPECT_TRUE(pageLines(doc, 0).first().endsWith(QStringLiteral("de 2")));
    EXPECT_TRUE(pageLines(doc, 1).first().trimmed().startsWith(QStringLiteral("Pág. 2")));
    EXPECT_TRUE(pageLines(doc, 2).first().trimmed().startsWith(QStringLiteral("Pág. 1")));
    EXPECT_TRUE(pageLines(doc, 2).first().endsWith(QStringLiteral("de 1")));
}

TEST(ReportSubstringTest, PrintHookCutsTheText)
{
    // A label printing part of a text, counted from the left or from the right.
    struct Case { int position, width; bool fromLeft; const char16_t *expected; };
    const Case cases[] = {{2, 3, true, u"BCD"}, {3, 2, false, u"FG"}, {9, 1, false, u""}, {0, 0, false, u"ABCDEFGH"}};
    for (const Case &c : cases) {
        Report report;
        Element &e = report.detail().addLabel(QRectF(0, 0, 100, 12), QStringLiteral("ABCDEFGH"));
        e.onPrint = [c](QString &s) {
            if (c.position == 0 && c.width == 0)
                return;
            if (c.fromLeft)
                s = s.mid(c.position - 1, c.width);
            else
                s = s.size() < c.position ? QString() : s.mid(s.size() - c.position, c.width);
        };
        const Document doc = report.run();
        const QStringList lines = pageTextLines(doc.pages[0]);
        EXPECT_EQ(lines.isEmpty() ? QString() : lines.first().trimmed(), QString::fromUtf16(c.expected));
    }
}

} // namespace
