// Text measurement: every width is the width of the shaped text at the measuring
// resolution, whichever way it was found, the first time or the thousandth; and the
// word wrap that measures with it.
#include "platform/report/page.h"
#include "platform/report/textwrap.h"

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

// Word wrap: blanks between two words of a line print as written (an amount in
// words carries double blanks, "VINTE E  TRES REAIS"); blanks at a break, before
// the first word and after the last one go.
TEST(TextWrap, BlanksInsideALineStayAndBlanksAtABreakGo)
{
    const QFont font = defaultFont(8);
    const double wide = 1000;
    const double twoWords = TextMetrics::width(font, QStringLiteral("VINTE E")) + 0.5;
    struct Case {
        const char *text;
        double width;
        std::vector<const char *> lines;
    };
    const Case cases[] = {
        {"VINTE E  TRES REAIS", wide, {"VINTE E  TRES REAIS"}},
        {"UM REAL  E CINQUENTA CENTAVOS", wide, {"UM REAL  E CINQUENTA CENTAVOS"}},
        {"  INICIO  E FIM  ", wide, {"INICIO  E FIM"}},
        {"VINTE E  TRES REAIS", twoWords, {"VINTE E", "TRES", "REAIS"}},
        {"A  B\nC   D", wide, {"A  B", "C   D"}},
        {"   ", wide, {""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto lines = wrapText(font, QString::fromUtf8(c.text), c.width);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].text, QString::fromUtf8(c.lines[i])) << "line " << i;
    }
}

} // namespace
