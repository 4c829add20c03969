// Drawing laid-out pages: PDF files, paged devices, JPEG page images.
#include "platform/report/render.h"
#include "platform/report/report.h"

#include <QFile>
#include <QImageReader>
#include <QPageLayout>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// The C library's allocator (not a sanitizer's) serves the process.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_ALLOCATOR_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VORN_ALLOCATOR_SANITIZER 1
#endif

using namespace platform::report;

namespace {

int pdfPageObjects(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString pdf = QString::fromLatin1(f.readAll());
    return int(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

class RenderFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (int i = 0; i < 150; ++i)
            rows.append({QStringLiteral("Linha %1").arg(i)});
        report.data = &rows;
        report.title = QStringLiteral("Teste");
        report.detail().height = 14;
        report.detail().addField(QRectF(0, 0, 200, 14), QStringLiteral("Nome"));
    }

    QTemporaryDir dir;
    MemoryDataSource rows{{QStringLiteral("Nome")}};
    Report report;
};

TEST_F(RenderFixture, PdfHasOnePageObjectPerPage)
{
    const Document doc = report.run();
    ASSERT_EQ(doc.pageCount(), 3);
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    ASSERT_TRUE(writePdf(doc, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF-"));
    EXPECT_EQ(pdfPageObjects(path), 3);
}

#if defined(__GLIBC__) && !defined(VORN_ALLOCATOR_SANITIZER)
// The engine's page work buffers (megabytes each) stay in the process after a PDF for
// the next page and the next document, instead of going back to the system at each
// page and being faulted in again.
TEST_F(RenderFixture, PdfPageWorkBuffersStayForReuse)
{
    const Document doc = report.run();
    ASSERT_TRUE(writePdf(doc, dir.filePath(QStringLiteral("r.pdf"))));
    EXPECT_GE(mallinfo2().keepcost, std::size_t(16) * 1024 * 1024);
}

// A window of rows read and freed (hundreds of small blocks at the top of the heap)
// leaves its memory in the process for the next window once the program has asked
// for it at its start: the heap does not shrink and grow again at each read.
TEST(HeapPolicy, FreedRowWindowStaysForTheNextRead)
{
    keepFreedMemoryForReuse();
    std::vector<void *> rows;
    for (int i = 0; i < 800; ++i)
        rows.push_back(std::malloc(5000));
    const std::size_t grown = mallinfo2().arena;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        std::free(*it);
    EXPECT_GE(mallinfo2().arena, grown);
}
#endif

TEST_F(RenderFixture, PdfOfMixedPaperAndEmptyDocument)
{
    Report custom;
    custom.page.paper = Paper::Custom;
    custom.page.customMm = QSizeF(240, 140);
    custom.detail().addLabel(QRectF(0, 0, 100, 12), QStringLiteral("Recibo"));
    const Document doc = runComposite({&report, &custom});
    const QString path = dir.filePath(QStringLiteral("mixed.pdf"));
    ASSERT_TRUE(writePdf(doc, path));
    EXPECT_EQ(pdfPageObjects(path), 4);

    const auto empty = writePdf(Document{}, dir.filePath(QStringLiteral("empty.pdf")));
    EXPECT_FALSE(empty);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("empty.pdf"))));
}

TEST_F(RenderFixture, PagedDeviceHonoursPageRange)
{
    const Document doc = report.run();
    const QString path = dir.filePath(QStringLiteral("range.pdf"));
    {
        QPdfWriter writer(path);
        ASSERT_TRUE(drawPages(writer, doc, 2, 3, path));
    }
    EXPECT_EQ(pdfPageObjects(path), 2);
    QPdfWriter other(dir.filePath(QStringLiteral("other.pdf")));
    EXPECT_FALSE(drawPages(other, doc, 3, 2));
    EXPECT_FALSE(drawPages(other, Document{}));
}

// The bytes of a PDF with its creation date masked.
QByteArray pdfWithoutDate(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray pdf = f.readAll();
    const qsizetype at = pdf.indexOf("/CreationDate (D:");
    if (at >= 0)
        pdf.replace(at, pdf.indexOf(')', at) - at, "/CreationDate (D:");
    return pdf;
}

// A PDF takes each text as the glyphs the document shaped once: every text, drawn
// again on other pages, in other fonts, kerned, accented, justified, widened, with
// characters of another font or script, tabs or blanks at the ends, comes out byte
// for byte as drawn with QPainter::drawText text by text.
TEST(PdfText, ShapedOnceIsByteForByteTheTextDrawnOneByOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QFont regular = defaultFont(8);
    QFont bold = defaultFont(9);
    bold.setBold(true);
    QFont serif(QStringLiteral("Times New Roman"));
    serif.setPointSizeF(11.5);
    const QString texts[] = {
        QStringLiteral("Recibo de Pagamento de Salários"), QStringLiteral("AVATAR To WAVE Ty yA LT"),
        QStringLiteral("1.234,56 D"), QStringLiteral("ÇÃO ção Período: Março/2010"), QStringLiteral("  blanks at the ends  "),
        QStringLiteral("tab\there"), QStringLiteral("日本 e latim"), QStringLiteral("שלום abc"),
        QStringLiteral("x"), QStringLiteral("fi fl ffi")};
    Document doc;
    doc.title = QStringLiteral("Glifos");
    for (int p = 0; p < 3; ++p) {
        Page page;
        page.size = p == 1 ? QSizeF(680.3, 396.9) : QSizeF(612, 792);
        double y = 20 + p * 3.3;
        for (const QFont &font : {regular, bold, serif}) {
            for (const QString &text : texts) {
                TextItem t;
                t.font = font;
                t.text = text;
                t.origin = QPointF(10.37 + p * 0.11, y);
                t.box = QRectF(10.37, y - 8, 300, 10);
                page.items.emplace_back(t);
                y += 11.7;
            }
        }
        TextItem justified;
        justified.font = regular;
        justified.text = QStringLiteral("uma linha justificada de ponta a ponta");
        justified.align = Align::Justify;
        justified.box = QRectF(20, y, 400, 10);
        justified.origin = QPointF(20, y + 8);
        page.items.emplace_back(justified);
        TextItem wide = justified;
        wide.align = Align::Left;
        wide.widthScale = 2;
        wide.color = Qt::red;
        wide.origin.ry() += 12;
        page.items.emplace_back(wide);
        page.items.emplace_back(LineItem{QLineF(10, y + 30, 300, y + 30)});
        doc.pages.push_back(page);
    }
    const QString shaped = dir.filePath(QStringLiteral("shaped.pdf"));
    ASSERT_TRUE(writePdf(doc, shaped));

    const QString oneByOne = dir.filePath(QStringLiteral("onebyone.pdf"));
    {
        QPdfWriter writer(oneByOne);
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("Vorn"));
        const auto layout = [](const Page &page) {
            const bool landscape = page.size.width() > page.size.height();
            return QPageLayout(QPageSize(landscape ? page.size.transposed() : page.size, QPageSize::Point, QString(),
                                         QPageSize::ExactMatch),
                               landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
        };
        writer.setPageLayout(layout(doc.pages[0]));
        QPainter painter(&writer);
        for (size_t i = 0; i < doc.pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(layout(doc.pages[i]));
                ASSERT_TRUE(writer.newPage());
            }
            drawPage(painter, doc.pages[i], writer.logicalDpiX() / kPointsPerInch);
        }
    }
    const QByteArray a = pdfWithoutDate(shaped), b = pdfWithoutDate(oneByOne);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_TRUE(a == b) << a.size() << " bytes against " << b.size();
}

TEST_F(RenderFixture, JpegPageHasThePaperSizeAndShowsText)
{
    const Document doc = report.run();
    const QString path = dir.filePath(QStringLiteral("2010-00001.jpg"));
    ASSERT_TRUE(savePageJpeg(doc, 0, path));
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), qRound(210 / 25.4 * 96));
    EXPECT_EQ(image.height(), qRound(297 / 25.4 * 96));
    // Some dark pixels where the first line is (10 mm from the corner).
    int dark = 0;
    for (int y = 38; y < 56; ++y)
        for (int x = 38; x < 120; ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 10);
    EXPECT_FALSE(savePageJpeg(doc, 3, path));
    EXPECT_FALSE(savePageJpeg(doc, -1, path));
}

TEST_F(RenderFixture, EveryPageAsJpegByNumber)
{
    const Document doc = report.run();
    const auto name = [&](int page) {
        return dir.filePath(QStringLiteral("2010-%1.jpg").arg(page, 5, 10, QLatin1Char('0')));
    };
    ASSERT_TRUE(savePagesJpeg(doc, name));
    for (int page = 1; page <= 3; ++page)
        EXPECT_TRUE(QFile::exists(name(page))) << page;
    EXPECT_FALSE(QFile::exists(name(4)));
    const auto failed = savePagesJpeg(doc, [&](int page) { return dir.filePath(QStringLiteral("nao/existe/%1.jpg").arg(page)); });
    EXPECT_FALSE(failed);
}

TEST_F(RenderFixture, ImageScalesWithZoom)
{
    const Document doc = report.run();
    const QImage small = pageImage(doc.pages[0], 48);
    const QImage large = pageImage(doc.pages[0], 192);
    EXPECT_NEAR(large.width(), small.width() * 4, 4);
    // The same text covers about sixteen times the pixels.
    const auto darkPixels = [](const QImage &image) {
        int n = 0;
        for (int y = 0; y < image.height() / 8; ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qGray(image.pixel(x, y)) < 160;
        return n;
    };
    const double ratio = double(darkPixels(large)) / std::max(1, darkPixels(small));
    EXPECT_GT(ratio, 8.0);
    EXPECT_LT(ratio, 32.0);
}

} // namespace
