// Text measurement: every width is the width of the shaped text at the measuring
// resolution, whichever way it was found, the first time or the thousandth.
#include "platform/report/page.h"

#include <QFontMetricsF>
#include <QImage>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {

double shapedWidth(QFont font, const QString &text)
{
    QImage device(1, 1, QImage::Format_RGB32);
    const int dpm = qRound(TextMetrics::kResolution / 0.0254);
    device.setDotsPerMeterX(dpm);
    device.setDotsPerMeterY(dpm);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(font, &device).horizontalAdvance(text) * kPointsPerInch / TextMetrics::kResolution;
}

TEST(TextMetrics, WidthsAreTheShapedWidthsForAmountsDatesAndWords)
{
    QFont bold = defaultFont(8);
    bold.setBold(true);
    QFont serif(QStringLiteral("Times New Roman"));
    serif.setPointSizeF(10);
    const QString texts[] = {QStringLiteral("1.234.567,89"), QStringLiteral("-30,00"), QStringLiteral("1.500,00 D"),
                             QStringLiteral("(10,00) C"),    QStringLiteral("31/12/2010"), QStringLiteral("12:30:59"),
                             QStringLiteral("0001"),         QStringLiteral("DC CD DD"), QStringLiteral("  7  "),
                             QStringLiteral("AVATAR Tábua"), QStringLiteral("To 1.000,00"), QStringLiteral("7.")};
    for (const QFont &font : {defaultFont(8), bold, defaultFont(11), serif}) {
        for (const QString &text : texts) {
            const double expected = shapedWidth(font, text);
            // Twice: measured, then remembered.
            EXPECT_DOUBLE_EQ(TextMetrics::width(font, text), expected) << text.toStdString();
            EXPECT_DOUBLE_EQ(TextMetrics::width(font, text), expected) << text.toStdString();
        }
    }
}

TEST(TextMetrics, ManyDistinctTextsKeepTheirWidths)
{
    // More distinct texts than are remembered at once: the old ones are measured again.
    const QFont font = defaultFont(8);
    const QString first = QStringLiteral("Conta número 1");
    const double expected = shapedWidth(font, first);
    EXPECT_DOUBLE_EQ(TextMetrics::width(font, first), expected);
    for (int i = 0; i < 20000; ++i)
        TextMetrics::width(font, QStringLiteral("Conta número ") + QString::number(i + 2));
    EXPECT_DOUBLE_EQ(TextMetrics::width(font, first), expected);
    EXPECT_DOUBLE_EQ(TextMetrics::width(font, QStringLiteral("Conta número 19999")),
                     shapedWidth(font, QStringLiteral("Conta número 19999")));
}

} // namespace
