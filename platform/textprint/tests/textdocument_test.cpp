// Fixed-pitch text pages: placement on the grid, printer bytes, preview pages,
// and jobs sent to a print queue or a file.
#include "platform/textprint/textdocument.h"

#include "platform/report/render.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

using namespace platform::textprint;
using platform::report::TextItem;
using platform::report::TextMetrics;

namespace {

struct PlaceCase {
    const char *name;
    int column;
    TextAlign align;
    const char16_t *text;
    const char16_t *expectedLine;
};

void PrintTo(const PlaceCase &c, std::ostream *os) { *os << c.name; }

class PlacementTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlacementTest, PlacesOnTheGridColumn)
{
    const PlaceCase &c = GetParam();
    TextDocument doc;
    ASSERT_TRUE(doc.print(1, c.column, QString::fromUtf16(c.text), c.align));
    EXPECT_EQ(doc.pageLines(0), QStringList{QString::fromUtf16(c.expectedLine)});
}

const PlaceCase kPlacements[] = {
    {"LeftFromColumn", 5, TextAlign::Left, u"ABC", u"    ABC"},
    {"LeftAtFirstColumn", 1, TextAlign::Left, u"ABC", u"ABC"},
    {"RightEndsAtColumn", 10, TextAlign::Right, u"123,45", u"    123,45"},
    {"CentreOddOnColumn", 5, TextAlign::Center, u"XYZ", u"   XYZ"},
    // Half a column: the printer moves by whole blanks, rounding up.
    {"CentreEvenOnColumn", 5, TextAlign::Center, u"ABCD", u"   ABCD"},
    {"RightPastLeftEdgeStartsAtEdge", 2, TextAlign::Right, u"ABCDE", u"ABCDE"},
    {"LastColumnOf80", 80, TextAlign::Right, u"FIM", u"                                                                             FIM"},
};

INSTANTIATE_TEST_SUITE_P(Alignments, PlacementTest, testing::ValuesIn(kPlacements),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TextDocumentTest, PitchesShareTheTenCharacterGrid)
{
    TextDocument doc;
    ASSERT_TRUE(doc.print(2, 5, QStringLiteral("Campo"), TextAlign::Left, {Pitch::Cpi17}));
    ASSERT_TRUE(doc.print(2, 68, QStringLiteral("1.234,56"), TextAlign::Right, {Pitch::Cpi12}));
    const auto &runs = doc.page(0);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_DOUBLE_EQ(runs[0].x, 0.4);             // column 5 of a 10 cpi grid
    EXPECT_DOUBLE_EQ(runs[0].width(), 5.0 / 17);
    EXPECT_DOUBLE_EQ(runs[1].x + runs[1].width(), 6.8);  // ends at column 68
    TextStyle wide;
    wide.expanded = true;
    ASSERT_TRUE(doc.print(3, 1, QStringLiteral("AB"), TextAlign::Left, wide));
    EXPECT_DOUBLE_EQ(doc.page(0)[2].width(), 0.4);
}

TEST(TextDocumentTest, LinesOutsideThePageAreRefused)
{
    TextDocument doc(PageFormat{33, 80});
    EXPECT_TRUE(doc.print(33, 1, QStringLiteral("ok")));
    EXPECT_FALSE(doc.print(34, 1, QStringLiteral("fora")));
    EXPECT_FALSE(doc.print(0, 1, QStringLiteral("fora")));
    EXPECT_EQ(doc.page(0).size(), 1u);
}

TEST(TextDocumentTest, PagesAreKeptApart)
{
    TextDocument doc(PageFormat{33, 80});
    for (int receipt = 1; receipt <= 3; ++receipt) {
        if (receipt > 1)
            doc.newPage();
        ASSERT_TRUE(doc.print(6, 1, QString::number(receipt)));
    }
    ASSERT_EQ(doc.pageCount(), 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(doc.pageLines(p).value(5), QString::number(p + 1));
}

TEST(TextDocumentTest, PrinterBytesCarryTheControlCodes)
{
    TextDocument doc(PageFormat{3, 80});
    ASSERT_TRUE(doc.print(1, 1, QStringLiteral("A")));
    TextStyle bold;
    bold.bold = true;
    ASSERT_TRUE(doc.print(2, 3, QStringLiteral("B"), TextAlign::Right, bold));
    doc.newPage();
    ASSERT_TRUE(doc.print(1, 1, QStringLiteral("Ação º")));
    const QByteArray cpi10("\x12\x1b\x50", 3);
    const QByteArray reset("\x1b\x50\x12\x14\x1b\x35\x1b\x46\x1b\x2d\x30", 11);
    const QByteArray head = QByteArray("\x1b\x40") + QByteArray("\x1b\x43\x03", 3) + QByteArray("\x1b\x32");
    const QByteArray page1 = cpi10 + "A\r\n" + cpi10 + "  " + "\x1b\x45" + "B" + reset + "\r\n" + "\x0c";
    EXPECT_EQ(doc.toPrinterBytes(), head + page1 + cpi10 + "Acao \xba\r\n\x0c");

    PrinterCodes keepAccents;
    keepAccents.removeAccents = false;
    EXPECT_TRUE(doc.toPrinterBytes(keepAccents).endsWith(QByteArray(cpi10 + "A\xe7\xe3o \xba\r\n\x0c")));
}

TEST(TextDocumentTest, PrinterBytesReachEachTextInItsPitch)
{
    TextDocument doc(PageFormat{66, 80, Pitch::Cpi10, 8});
    ASSERT_TRUE(doc.print(1, 11, QStringLiteral("X"), TextAlign::Left, {Pitch::Cpi17}));
    ASSERT_TRUE(doc.print(1, 21, QStringLiteral("Y"), TextAlign::Left, {Pitch::Cpi12}));
    const QByteArray bytes = doc.toPrinterBytes();
    EXPECT_TRUE(bytes.contains(QByteArray("\x1b\x30")));  // 1/8 inch
    // One inch in at 17 cpi is 17 blanks; the next text two inches in, 12 cpi:
    // the head stands at 1 + 1/17 inch, so 11 blanks at 12 cpi.
    const QByteArray line = QByteArray("\x1b\x50\x1b\x0f", 4) + QByteArray(17, ' ') + "X" + QByteArray("\x12\x1b\x4d", 3)
                            + QByteArray(11, ' ') + "Y\r\n";
    EXPECT_TRUE(bytes.contains(line)) << bytes.toHex(' ').toStdString();
}

TEST(TextDocumentTest, EmptyDocumentIsInitialiseOnly)
{
    TextDocument doc;
    EXPECT_EQ(doc.pageCount(), 0);
    EXPECT_EQ(doc.toPrinterBytes(), QByteArray("\x1b\x40\x1b\x43\x42\x1b\x32"));
}

TEST(TextDocumentTest, PreviewPagesUseTheTruePitch)
{
    TextDocument doc(PageFormat{33, 80});
    ASSERT_TRUE(doc.print(4, 58, QStringLiteral("Período: Março/2009"), TextAlign::Center, {Pitch::Cpi12}));
    ASSERT_TRUE(doc.print(10, 1, QStringLiteral("0001"), TextAlign::Left, {Pitch::Cpi17}));
    const auto pages = doc.toDocument();
    ASSERT_EQ(pages.pageCount(), 1);
    // An A4 sheet (210 × 297 mm), whatever the grid's length.
    EXPECT_NEAR(pages.pages[0].size.width(), 210 / 25.4 * 72, 1e-6);
    EXPECT_NEAR(pages.pages[0].size.height(), 297 / 25.4 * 72, 1e-6);
    ASSERT_EQ(pages.pages[0].items.size(), 2u);
    for (const auto &item : pages.pages[0].items) {
        const auto &t = std::get<TextItem>(item);
        // The drawn text is as wide as the printer would print it.
        EXPECT_NEAR(t.widthScale * TextMetrics::width(t.font, t.text), t.box.width(), t.box.width() * 0.001)
            << t.text.toStdString();
    }
    const auto &first = std::get<TextItem>(pages.pages[0].items[0]);
    // The 8-inch grid centred across the sheet; the text centred on column 58.
    const double left = (210 / 25.4 - 8) / 2 * 72;
    EXPECT_NEAR(first.box.center().x(), left + 5.75 * 72, 1e-6);
    EXPECT_NEAR(first.box.top(), 0.25 * 72 + 3 * 12, 1e-9);  // line 4 at 6 lines per inch

    // A full 66-line page of 132 compressed columns fits the sheet too; a grid
    // longer than A4 gets a sheet of its own length.
    for (const auto &[linhas, colunas, altura] : {std::tuple{66, 132, 297 / 25.4 * 72}, std::tuple{80, 80, 80 * 12.0}}) {
        TextDocument grande(PageFormat{linhas, colunas, colunas > 80 ? Pitch::Cpi17 : Pitch::Cpi10});
        ASSERT_TRUE(grande.print(linhas, 1, QStringLiteral("fim")));
        const auto folha = grande.toDocument();
        EXPECT_NEAR(folha.pages[0].size.width(), 210 / 25.4 * 72, 1e-6) << linhas;
        EXPECT_NEAR(folha.pages[0].size.height(), altura, 1e-6) << linhas;
        EXPECT_LE(std::get<TextItem>(folha.pages[0].items[0]).box.bottom(), altura) << linhas;
    }

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("texto.pdf"));
    ASSERT_TRUE(platform::report::writePdf(pages, pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF-"));
}

// Where the ink of one page line (of a grid `gridTop` inches from the paper's top)
// falls in an image of the page at `dpi`: the
// runs of columns holding dark pixels (gaps under 0.03 inch closed), in inches
// from the paper's left edge.
struct Ink {
    double left, right;
};

std::vector<Ink> inkOfLine(const QImage &image, double dpi, int line, int linesPerInch, double gridTop)
{
    const int top = int((gridTop + double(line - 1) / linesPerInch) * dpi);
    const int bottom = std::min(image.height(), int((gridTop + double(line) / linesPerInch) * dpi));
    std::vector<bool> dark(size_t(image.width()), false);
    for (int y = top; y < bottom; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qGray(row[x]) < 128)
                dark[size_t(x)] = true;
    }
    const int minGap = std::max(1, int(0.03 * dpi));
    std::vector<Ink> runs;
    int start = -1, lastInk = -minGap - 1;
    for (int x = 0; x < image.width(); ++x) {
        if (!dark[size_t(x)])
            continue;
        if (start < 0 || x - lastInk > minGap) {
            if (start >= 0)
                runs.push_back(Ink{start / dpi, (lastInk + 1) / dpi});
            start = x;
        }
        lastInk = x;
    }
    if (start >= 0)
        runs.push_back(Ink{start / dpi, (lastInk + 1) / dpi});
    return runs;
}

// Letters one blank apart, so that each letter is one run of ink.
QString spaced(const QString &letters)
{
    QStringList parts;
    for (QChar c : letters)
        parts << QString(c);
    return parts.join(u' ');
}

TEST(TextDocumentTest, EveryResolutionPutsEachCharacterInItsCell)
{
    // Plain text at 10 and 17 cpi across the page, expanded titles at 10 and 12
    // cpi: the preview (96 dpi), a laser printer (300 dpi) and the PDF writer
    // (1200 dpi) must put every character in the cell the printer would.
    constexpr int kLinesPerInch = 6;
    TextDocument doc(PageFormat{5, 80});
    const QString tens = spaced(QString(40, u'H'));
    const QString seventeens = spaced(QString(60, u'H'));
    const QString title = spaced(QStringLiteral("RECIBO"));
    const QString twelves = spaced(QStringLiteral("EXTRATO"));
    TextStyle expanded10;
    expanded10.expanded = true;
    TextStyle expanded12{Pitch::Cpi12};
    expanded12.expanded = true;
    ASSERT_TRUE(doc.print(1, 1, tens));
    ASSERT_TRUE(doc.print(2, 1, seventeens, TextAlign::Left, {Pitch::Cpi17}));
    ASSERT_TRUE(doc.print(3, 11, title, TextAlign::Left, expanded10));
    ASSERT_TRUE(doc.print(4, 41, twelves, TextAlign::Left, expanded12));
    const auto pages = doc.toDocument();
    ASSERT_EQ(pages.pageCount(), 1);
    // The 8-inch grid centred across the A4 sheet, a quarter inch from its top.
    const double left = (pages.pages[0].size.width() / 72 - 8.0) / 2;
    const double gridTop = 0.25;

    struct Expected {
        int line;
        double start;  // inches from the paper's edge: the grid's margin plus the column
        double cell;   // inches per character, as printed
        int letters;
    };
    const Expected lines[] = {
        {1, left, 1.0 / 10, 40},
        {2, left, 1.0 / 17, 60},
        {3, left + 1.0, 2.0 / 10, 6},
        {4, left + 4.0, 2.0 / 12, 7},
    };
    std::map<int, std::vector<Ink>> at96;
    for (double dpi : {96.0, 300.0, 1200.0}) {
        const QImage image = platform::report::pageImage(pages.pages[0], dpi);
        const double pixel = 1.0 / dpi;
        for (const Expected &e : lines) {
            const std::vector<Ink> ink = inkOfLine(image, dpi, e.line, kLinesPerInch, gridTop);
            ASSERT_EQ(int(ink.size()), e.letters) << "line " << e.line << " at " << dpi << " dpi";
            for (int i = 0; i < e.letters; ++i) {
                // Letter i of the line stands in character cell 2i.
                const double cellLeft = e.start + 2 * i * e.cell;
                EXPECT_GE(ink[size_t(i)].left, cellLeft - pixel) << "line " << e.line << " letter " << i << " at " << dpi;
                EXPECT_LE(ink[size_t(i)].right, cellLeft + e.cell + pixel)
                    << "line " << e.line << " letter " << i << " at " << dpi;
            }
            if (dpi == 96.0) {
                at96[e.line] = ink;
                continue;
            }
            // The same page at any resolution: edges agree within two preview pixels.
            for (int i = 0; i < e.letters; ++i) {
                EXPECT_NEAR(ink[size_t(i)].left, at96[e.line][size_t(i)].left, 2.0 / 96)
                    << "line " << e.line << " letter " << i << " at " << dpi;
                EXPECT_NEAR(ink[size_t(i)].right, at96[e.line][size_t(i)].right, 2.0 / 96)
                    << "line " << e.line << " letter " << i << " at " << dpi;
            }
        }
        // Expanded letters are double-width glyphs, not plain ones spread apart.
        const auto width = [](const Ink &ink) { return ink.right - ink.left; };
        const std::vector<Ink> plain = inkOfLine(image, dpi, 1, kLinesPerInch, gridTop);
        const std::vector<Ink> wide = inkOfLine(image, dpi, 3, kLinesPerInch, gridTop);
        ASSERT_FALSE(plain.empty());
        ASSERT_EQ(wide.size(), 6u);
        EXPECT_GT(width(wide[4]), 1.6 * width(plain[0])) << "B against H at " << dpi << " dpi";
    }
}

struct AccentCase {
    const char *name;
    const char16_t *text;
    const char16_t *expected;
};

void PrintTo(const AccentCase &c, std::ostream *os) { *os << c.name; }

class AccentTest : public testing::TestWithParam<AccentCase> {};

TEST_P(AccentTest, DropsMarksOnly)
{
    EXPECT_EQ(withoutAccents(QString::fromUtf16(GetParam().text)), QString::fromUtf16(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Texts, AccentTest,
                         testing::Values(AccentCase{"Cedilla", u"AÇÃO ação", u"ACAO acao"},
                                         AccentCase{"Vowels", u"áéíóú âêô àü", u"aeiou aeo au"},
                                         AccentCase{"Ordinals", u"nº 1ª", u"nº 1ª"},
                                         AccentCase{"Plain", u"RECIBO 123,45", u"RECIBO 123,45"}),
                         [](const auto &info) { return std::string(info.param.name); });

class QueueTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(doc.print(1, 1, QStringLiteral("RECIBO")));
    }

    // A stand-in spooler that keeps its arguments and input, and fails when asked.
    QString fakeSpooler(int exitCode)
    {
        const QString path = dir.filePath(QStringLiteral("lp"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\ncat > '%2'\necho 'fila parada' >&2\nexit %3\n")
                    .arg(dir.filePath(QStringLiteral("args")), dir.filePath(QStringLiteral("data")))
                    .arg(exitCode)
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QByteArray read(const QString &name)
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    TextDocument doc;
};

TEST_F(QueueTest, SendsRawBytesWithAnArgumentVector)
{
    const auto sent = doc.sendToQueue(QStringLiteral("matricial; rm -rf x"), {}, fakeSpooler(0));
    EXPECT_FALSE(sent);  // a blank makes the name invalid
    EXPECT_TRUE(read(QStringLiteral("args")).isEmpty());

    ASSERT_TRUE(doc.sendToQueue(QStringLiteral("matricial$(x)"), {}, fakeSpooler(0)));
    EXPECT_EQ(read(QStringLiteral("args")), QByteArray("-d\nmatricial$(x)\n-o\nraw\n"));
    EXPECT_EQ(read(QStringLiteral("data")), doc.toPrinterBytes());
}

TEST_F(QueueTest, ReportsRefusalsAndBadNames)
{
    const auto refused = doc.sendToQueue(QStringLiteral("matricial"), {}, fakeSpooler(1));
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().message.contains(QStringLiteral("fila parada")));
    EXPECT_EQ(refused.error().code, 1);

    EXPECT_FALSE(doc.sendToQueue(QStringLiteral("-o"), {}, fakeSpooler(0)));
    EXPECT_FALSE(doc.sendToQueue(QString(), {}, fakeSpooler(0)));
    EXPECT_FALSE(doc.sendToQueue(QStringLiteral("matricial"), {}, dir.filePath(QStringLiteral("nao-existe"))));
}

TEST_F(QueueTest, WritesTheSameBytesToAFile)
{
    const QString path = dir.filePath(QStringLiteral("LPT1.prn"));
    ASSERT_TRUE(doc.writeToFile(path));
    EXPECT_EQ(read(QStringLiteral("LPT1.prn")), doc.toPrinterBytes());
    EXPECT_FALSE(doc.writeToFile(dir.filePath(QStringLiteral("nao/existe/x.prn"))));
}

} // namespace
