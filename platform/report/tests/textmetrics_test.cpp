// Text measurement: every width is the width of the shaped text at the measuring
// resolution, whichever way it was found, the first time or the thousandth.
#include "platform/report/page.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <vector>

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

// Texts of letters, accents and signs are summed from their characters when no pair
// of neighbours kerns or joins: names, captions and random runs of Latin-1 in plain,
// bold, italic, serif and fixed faces measure as shaped, kerned pairs and ligatures
// among them.
TEST(TextMetrics, LatinTextsMeasureAsShapedInEveryFace)
{
    QFont bold = defaultFont(9);
    bold.setBold(true);
    QFont italic = defaultFont(8);
    italic.setItalic(true);
    QFont serif(QStringLiteral("Times New Roman"));
    serif.setPointSizeF(10);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::Monospace);
    fixed.setPointSizeF(9);
    std::vector<QString> texts = {
        QStringLiteral("Funcionário número 12345 da empresa"), QStringLiteral("RELATÓRIO DE TESTE"),
        QStringLiteral("Página: 7"), QStringLiteral("Emitido em 16/12/2026"), QStringLiteral("AVATAR WAVE Ty yA LT P."),
        QStringLiteral("office affine fjord ffi ffl"), QStringLiteral("Ação, Período: Março/2010 «ñ» ¿Qué? ©®°±²³µ¶·¹º»¼½¾"),
        QStringLiteral("T,T.V,V.Y,Y.r,r.f'f\"L'L\""), QStringLiteral("  blanks  "), QStringLiteral("x")};
    QRandomGenerator random(87);
    const auto latin1 = [&] {
        for (;;) {
            const auto c = char16_t(random.bounded(0x20, 0x100));
            if (c < 0x7f || (c >= 0xa0 && c != 0xad))
                return QChar(c);
        }
    };
    for (int i = 0; i < 3000; ++i) {
        QString text;
        for (int n = int(random.bounded(1, 40)); n > 0; --n)
            text += latin1();
        texts.push_back(text);
    }
    for (const QFont &font : {defaultFont(8), bold, italic, serif, fixed})
        for (const QString &text : texts) {
            const double expected = shapedWidth(font, text);
            // Twice: measured, then remembered.
            ASSERT_DOUBLE_EQ(TextMetrics::width(font, text), expected) << font.family().toStdString() << ": " << text.toStdString();
            ASSERT_DOUBLE_EQ(TextMetrics::width(font, text), expected) << font.family().toStdString() << ": " << text.toStdString();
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
