// Cost of the report layer against drawing the same text straight into a PDF:
// a 500-page report of 50 detail lines a page, laid out and written to PDF,
// against the same texts drawn at the same places with QPainter. Prints
// "ratio report_pdf VALUE" (report time / direct time).
#include "bench/tamanhobench.h"
#include "platform/report/render.h"
#include "platform/report/report.h"

#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <utility>

using namespace platform::report;

namespace {

const int kPages = vorn::bench::Tamanho(500, 5);
constexpr int kLinesPerPage = 50;
constexpr double kLineHeight = 15.0;  // 750.2 points of body hold 50 lines

QTemporaryDir &tempDir()
{
    static QTemporaryDir dir;
    return dir;
}

MemoryDataSource &rows()
{
    static MemoryDataSource data = [] {
        MemoryDataSource d({QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("Data"),
                            QStringLiteral("Valor")});
        for (int i = 0; i < kPages * kLinesPerPage; ++i)
            d.append({QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')),
                      QStringLiteral("Funcionário número %1 da empresa").arg(i),
                      QDate(2010, 1, 1).addDays(i % 365), 1000.0 + i * 0.37});
        return d;
    }();
    return data;
}

void buildReport(Report &report)
{
    report.data = &rows();
    report.title = QStringLiteral("Relatório de teste");
    Band &header = report.pageHeader();
    header.height = 20;
    header.addLabel(QRectF(0, 0, 300, 12), QStringLiteral("RELATÓRIO DE TESTE"));
    header.addSystem(QRectF(400, 0, 140, 12), SystemField::PageNumber, QStringLiteral("Página: "), Align::Right);
    Band &detail = report.detail();
    detail.height = kLineHeight;
    detail.addField(QRectF(0, 0, 60, 12), QStringLiteral("Codigo"));
    detail.addField(QRectF(60, 0, 250, 12), QStringLiteral("Nome"));
    detail.addField(QRectF(320, 0, 80, 12), QStringLiteral("Data"));
    detail.addField(QRectF(400, 0, 140, 12), QStringLiteral("Valor"), QStringLiteral("#,##0.00"), Align::Right);
    Band &footer = report.pageFooter();
    footer.height = 15;
    footer.addSystem(QRectF(0, 0, 200, 12), SystemField::Date, QStringLiteral("Emitido em "));
}

void BM_ReportToPdf(benchmark::State &state)
{
    const QString path = tempDir().filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        Report report;
        buildReport(report);
        const Document doc = report.run();
        if (doc.pageCount() != kPages)
            state.SkipWithError("wrong page count");
        if (!writePdf(doc, path))
            state.SkipWithError("pdf failed");
    }
}

// The same texts at the same places, drawn with no report layer at all.
void BM_DirectPdf(benchmark::State &state)
{
    const QString path = tempDir().filePath(QStringLiteral("direct.pdf"));
    MemoryDataSource &data = rows();
    const QFont base = defaultFont(8);
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        const double scale = writer.resolution() / 72.0;
        painter.scale(scale, scale);
        QFont font = base;
        font.setPointSizeF(8 * 72.0 / writer.logicalDpiY());
        painter.setFont(font);
        const double left = mm(10), top = mm(10), ascent = TextMetrics::ascent(base);
        const QString date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        data.first();
        for (int p = 0; p < kPages; ++p) {
            if (p > 0)
                writer.newPage();
            painter.drawText(QPointF(left, top + ascent), QStringLiteral("RELATÓRIO DE TESTE"));
            painter.drawText(QPointF(left + 480, top + ascent), QStringLiteral("Página: %1").arg(p + 1));
            double y = top + 20;
            for (int l = 0; l < kLinesPerPage; ++l, data.next()) {
                painter.drawText(QPointF(left, y + ascent), data.value(QStringLiteral("Codigo")).toString());
                painter.drawText(QPointF(left + 60, y + ascent), data.value(QStringLiteral("Nome")).toString());
                painter.drawText(QPointF(left + 320, y + ascent),
                                 data.value(QStringLiteral("Data")).toDate().toString(QStringLiteral("dd/MM/yyyy")));
                painter.drawText(QPointF(left + 480, y + ascent),
                                 QString::number(data.value(QStringLiteral("Valor")).toDouble(), 'f', 2));
                y += kLineHeight;
            }
            painter.drawText(QPointF(left, mm(287) - 15 + ascent), QStringLiteral("Emitido em ") + date);
        }
        painter.end();
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    vorn::bench::PlataformaSemTela();
    QGuiApplication app(argc, argv);
    // The rows both sides print are made before either is timed.
    rows();
    // VORN_ITERACOES=n: exactly n iterations (to count instructions with callgrind).
    const int iterations = qEnvironmentVariableIntValue("VORN_ITERACOES");
    for (auto [name, function] : {std::pair{"BM_ReportToPdf", &BM_ReportToPdf}, std::pair{"BM_DirectPdf", &BM_DirectPdf}})
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(iterations > 0 ? iterations : 3)
            ->Apply(vorn::bench::UmaVezNoPequeno);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto report = reporter.times.find("BM_ReportToPdf");
    const auto direct = reporter.times.find("BM_DirectPdf");
    if (report != reporter.times.end() && direct != reporter.times.end() && direct->second > 0)
        std::printf("ratio report_pdf %.3f\n", report->second / direct->second);
    benchmark::Shutdown();
    return 0;
}
