// Page model helpers and the screen-independent text measurement.
#include "platform/report/page.h"

#include <QFontMetricsF>
#include <QHash>
#include <memory>

namespace platform::report {

void Document::append(const Document &other)
{
    pages.insert(pages.end(), other.pages.begin(), other.pages.end());
}

namespace {

// Fonts are measured at this resolution, where hinting no longer moves widths,
// and scaled back to points.
constexpr double kMeasureDpi = TextMetrics::kResolution;
constexpr double kScale = kPointsPerInch / kMeasureDpi;

class MeasureCache {
public:
    const QFontMetricsF &metrics(const QFont &font)
    {
        if (m_last && m_lastFont == font)
            return *m_last;
        const QString key = font.key();
        auto it = m_cache.find(key);
        if (it == m_cache.end()) {
            QFont f = font;
            f.setHintingPreference(QFont::PreferNoHinting);
            it = m_cache.insert(key, std::make_shared<QFontMetricsF>(f, &m_device));
        }
        m_lastFont = font;
        m_last = it.value().get();
        return *m_last;
    }

private:
    QImage m_device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(kMeasureDpi / 0.0254);
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        return image;
    }();
    QHash<QString, std::shared_ptr<QFontMetricsF>> m_cache;
    QFont m_lastFont;
    const QFontMetricsF *m_last = nullptr;
};

MeasureCache &cache()
{
    thread_local MeasureCache c;
    return c;
}

} // namespace

double TextMetrics::width(const QFont &font, const QString &text)
{
    if (text.isEmpty())
        return 0.0;
    return cache().metrics(font).horizontalAdvance(text) * kScale;
}

double TextMetrics::ascent(const QFont &font) { return cache().metrics(font).ascent() * kScale; }
double TextMetrics::descent(const QFont &font) { return cache().metrics(font).descent() * kScale; }
double TextMetrics::lineSpacing(const QFont &font) { return cache().metrics(font).lineSpacing() * kScale; }

QFont defaultFont(double points)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace platform::report
