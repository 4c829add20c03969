// Text, CSV and HTML exports of laid-out pages, and the files they write.
#include "platform/report/exports.h"
#include "platform/report/report.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {

class ExportFixture : public testing::Test {
protected:
    void SetUp() override
    {
        rows.append({QStringLiteral("001"), QStringLiteral("Ação, \"especial\""), 10.5});
        rows.append({QStringLiteral("002"), QStringLiteral("Simples"), 1234.0});
        report.data = &rows;
        report.title = QStringLiteral("Relação <teste>");
        report.page.leftMm = 0;
        report.page.topMm = 0;
        report.pageHeader().height = 12;
        report.pageHeader().addLabel(QRectF(0, 0, 100, 12), QStringLiteral("Código"));
        report.pageHeader().addLabel(QRectF(60, 0, 100, 12), QStringLiteral("Nome"));
        report.detail().height = 12;
        report.detail().addField(QRectF(0, 0, 50, 12), QStringLiteral("Codigo"));
        report.detail().addField(QRectF(60, 0, 150, 12), QStringLiteral("Nome"));
        report.detail().addField(QRectF(220, 0, 80, 12), QStringLiteral("Valor"), QStringLiteral("#,##0.00"),
                                 Align::Right);
    }

    MemoryDataSource rows{{QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("Valor")}};
    Report report;
};

TEST_F(ExportFixture, CsvOfDetailRowsQuotesWhereNeeded)
{
    const Document doc = report.run();
    EXPECT_EQ(exportCsv(doc, {u',', true}),
              QStringLiteral("001,\"Ação, \"\"especial\"\"\",\"10,50\"\r\n002,Simples,\"1.234,00\"\r\n"));
    EXPECT_EQ(exportCsv(doc, {u';', false}),
              QStringLiteral("Código;Nome\r\n001;\"Ação, \"\"especial\"\"\";10,50\r\n002;Simples;1.234,00\r\n"));
}

TEST_F(ExportFixture, CsvJoinsTheLinesOfAWrappedField)
{
    Element &memo = *report.detail().elements()[1];
    memo.wordWrap = true;
    memo.stretch = true;
    memo.rect.setWidth(TextMetrics::width(memo.font, QStringLiteral("Simples")) + 1);
    rows.append({QStringLiteral("003"), QStringLiteral("Simples Simples Simples"), 0.0});
    const Document doc = report.run();
    EXPECT_TRUE(exportCsv(doc, {u',', true}).endsWith(QStringLiteral("003,Simples Simples Simples,\"0,00\"\r\n")));
}

TEST_F(ExportFixture, CsvKeepsBlankCellsInTheirColumns)
{
    const QString longName = QStringLiteral("Nome comprido demais para a coluna de cento e cinquenta pontos do relatório");
    rows.append({QStringLiteral("003"), QVariant(), 0.0});
    rows.append({QVariant(), QStringLiteral("Sem código"), QVariant()});
    rows.append({QStringLiteral("004"), longName, QVariant()});
    const Document doc = report.run();
    // A blank value is an empty field; a text cut on the page goes out whole.
    EXPECT_TRUE(exportCsv(doc, {u';', true}).endsWith(QStringLiteral("003;;0,00\r\n;Sem código;\r\n004;")
                                                       + longName + QStringLiteral(";\r\n")))
        << exportCsv(doc, {u';', true}).toStdString();
    // A label hidden on some rows leaves its column empty there.
    Element &mark = report.detail().addLabel(QRectF(320, 0, 20, 12), QStringLiteral("*"));
    report.detail().beforePrint = [&](PrintContext &ctx) {
        mark.visible = ctx.data->value(QStringLiteral("Codigo")).toString() == QStringLiteral("002");
    };
    const QStringList lines = exportCsv(report.run(), {u';', true}).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    for (const QString &line : lines)
        EXPECT_EQ(line.count(u';'), 3) << line.toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("002;Simples;1.234,00;*"));
}

TEST_F(ExportFixture, TextKeepsColumnsAndSeparatesPages)
{
    MemoryDataSource many({QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("Valor")});
    for (int i = 0; i < 80; ++i)
        many.append({QString::number(i), QStringLiteral("n"), 1.0});
    report.data = &many;
    const Document doc = report.run();
    ASSERT_EQ(doc.pageCount(), 2);
    const QString text = exportText(doc);
    EXPECT_EQ(text.count(u'\f'), 1);
    const QStringList pages = text.split(QStringLiteral("\f\n"));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[1].startsWith(QStringLiteral("Código    Nome\n")));
    // Name at 60 points = column 10 of 6-point columns.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("\n0         n ")));
}

TEST_F(ExportFixture, HtmlEscapesTexts)
{
    const QString html = exportHtml(report.run());
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Relação &lt;teste&gt;</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral(">Ação, &quot;especial&quot;</div>")));
    EXPECT_EQ(html.count(QStringLiteral("class=\"page\"")), 1);
}

TEST_F(ExportFixture, FilesAreWindowsTextWithCrLf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Document doc = report.run();
    const QString txt = dir.filePath(QStringLiteral("RelBanc.txt"));
    ASSERT_TRUE(writeTextExport(doc, txt));
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("C\xf3""digo"));
    EXPECT_TRUE(bytes.contains("\r\n001"));
    EXPECT_FALSE(bytes.contains("\n\n"));

    const QString csv = dir.filePath(QStringLiteral("r.csv"));
    ASSERT_TRUE(writeCsvExport(doc, csv, {u',', true}));
    QFile c(csv);
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    EXPECT_TRUE(c.readAll().startsWith("001,\"A\xe7\xe3o"));

    const auto failed = writeHtmlExport(doc, dir.filePath(QStringLiteral("nao/existe/r.html")));
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failed.error().message.isEmpty());
}

} // namespace
