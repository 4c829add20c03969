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

namespace {

// The document name is the file name the print dialog proposes: a report title with a
// path separator or another character no file name holds still gives a name under
// which the PDF is written.
TEST(DocumentNameForFile, TitlesBecomeFileNames)
{
    struct Case {
        const char16_t *title;
        const char16_t *name;
    };
    const Case cases[] = {
        {u"Relação de Empresas p/ Controle do Processamento", u"Relação de Empresas p- Controle do Processamento"},
        {u"GPS: 03/2024", u"GPS- 03-2024"},
        {u"A\\B*C?D\"E<F>G|H", u"A-B-C-D-E-F-G-H"},
        {u"  Folha\tMensal  ", u"Folha-Mensal"},
        {u"Recibo...", u"Recibo"},
        {u"", u"relatorio"},
        {u"Holerite", u"Holerite"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case &c : cases) {
        const QString name = platform::print::documentNameForFile(QString::fromUtf16(c.title));
        EXPECT_EQ(name, QString::fromUtf16(c.name)) << QString::fromUtf16(c.title).toStdString();
        QFile file(dir.filePath(name + QStringLiteral(".pdf")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    }
}

} // namespace
