// Report pages on a printer (a printer writing a PDF file): page range,
// document name, refusals.
#include "platform/print/printdocument.h"

#include "platform/report/report.h"
#include "platform/ui/tests/testapplication.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::report;
using platform::print::printDocument;

// Font configuration keeps caches for the life of the process; they are not leaks.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

int pdfPageObjects(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString pdf = QString::fromLatin1(f.readAll());
    return int(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

class PrintFixture : public testing::Test {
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
        printer.setOutputFormat(QPrinter::PdfFormat);
    }

    QTemporaryDir dir;
    MemoryDataSource rows{{QStringLiteral("Nome")}};
    Report report;
    QPrinter printer{QPrinter::HighResolution};
};

TEST_F(PrintFixture, PrinterToPdfFileHonoursPageRange)
{
    const Document doc = report.run();
    ASSERT_EQ(doc.pageCount(), 3);
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(path);
    ASSERT_TRUE(printDocument(doc, printer, 2, 3));
    EXPECT_EQ(pdfPageObjects(path), 2);
    EXPECT_EQ(printer.docName(), QStringLiteral("Teste"));
    EXPECT_FALSE(printDocument(doc, printer, 3, 2));
}

TEST_F(PrintFixture, WholeDocumentAndEmptyDocument)
{
    const Document doc = report.run();
    const QString path = dir.filePath(QStringLiteral("all.pdf"));
    printer.setOutputFileName(path);
    ASSERT_TRUE(printDocument(doc, printer));
    EXPECT_EQ(pdfPageObjects(path), 3);
    EXPECT_FALSE(printDocument(Document{}, printer));
}

} // namespace
