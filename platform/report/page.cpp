// Page model helpers and the screen-independent text measurement.
#include "platform/report/page.h"

#include <QFontMetricsF>
#include <QHash>
#include <array>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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

// The characters of amounts, dates, codes and balances ("1.234,56 D").
constexpr char16_t kSimple[] = u"0123456789.,/-:() DC";
constexpr int kSimpleCount = int(std::size(kSimple)) - 1;

// The metrics of a font and the widths measured in it. Reports measure a few
// kinds of text over and over, and shaping a text is what costs:
// - a text made only of the simple characters above is the sum of their
//   advances when no pair of them kerns in this face (checked once per face,
//   pair by pair). Advances are whole 64ths of a dot, so the sum is the shaped
//   width exactly;
// - any other text is shaped once and its width kept while it is in use
//   (two generations of a bounded size, so that a long run of distinct texts
//   neither grows the memory nor pushes out the captions that repeat).
struct Measured {
    Measured(const QFont &font, QPaintDevice *device)
        : metrics(font, device), ascent(metrics.ascent()), descent(metrics.descent()),
          lineSpacing(metrics.lineSpacing())
    {
        for (int i = 0; i < kSimpleCount; ++i)
            advance[size_t(i)] = metrics.horizontalAdvance(QString(QChar(kSimple[i])));
        for (int i = 0; i < kSimpleCount; ++i)
            for (int j = 0; j < kSimpleCount; ++j) {
                const QString pair = QString(QChar(kSimple[i])) + QChar(kSimple[j]);
                additive[size_t(i)][size_t(j)] =
                    metrics.horizontalAdvance(pair) == advance[size_t(i)] + advance[size_t(j)];
            }
    }

    static int simpleIndex(char16_t c)
    {
        for (int i = 0; i < kSimpleCount; ++i)
            if (kSimple[i] == c)
                return i;
        return -1;
    }

    /// The width of a text of simple characters from their advances; none
    /// when a character is not simple or a pair kerns.
    std::optional<double> simpleWidth(const QString &text) const
    {
        double w = 0;
        int before = -1;
        for (QChar c : text) {
            const int i = simpleIndex(c.unicode());
            if (i < 0 || (before >= 0 && !additive[size_t(before)][size_t(i)]))
                return std::nullopt;
            w += advance[size_t(i)];
            before = i;
        }
        return w;
    }

    double width(const QString &text)
    {
        if (text.size() <= kSimpleMax)
            if (const auto w = simpleWidth(text))
                return *w;
        if (auto it = current.constFind(text); it != current.cend())
            return it.value();
        double w;
        if (auto it = previous.constFind(text); it != previous.cend())
            w = it.value();
        else
            w = metrics.horizontalAdvance(text);
        if (current.size() >= kGeneration)
            previous = std::exchange(current, {});
        current.insert(text, w);
        return w;
    }

    static constexpr qsizetype kSimpleMax = 32;
    static constexpr qsizetype kGeneration = 4096;
    QFontMetricsF metrics;
    // Asked for every line laid out: read from the face once.
    double ascent, descent, lineSpacing;
    std::array<double, kSimpleCount> advance{};
    std::array<std::array<bool, kSimpleCount>, kSimpleCount> additive{};
    QHash<QString, double> current, previous;
};

class MeasureCache {
public:
    Measured &measured(const QFont &font)
    {
        // The fonts in use lately, newest first: a report alternates between a
        // handful of faces, and comparing a shared font is a pointer check.
        for (size_t i = 0; i < m_recent.size(); ++i) {
            if (m_recent[i].first == font) {
                if (i > 0)
                    std::swap(m_recent[i], m_recent[0]);
                return *m_recent[0].second;
            }
        }
        const QString key = font.key();
        auto it = m_cache.find(key);
        if (it == m_cache.end()) {
            QFont f = font;
            f.setHintingPreference(QFont::PreferNoHinting);
            it = m_cache.insert(key, std::make_shared<Measured>(f, &m_device));
        }
        if (m_recent.size() == kRecent)
            m_recent.pop_back();
        m_recent.insert(m_recent.begin(), {font, it.value().get()});
        return *m_recent[0].second;
    }

    double width(const QFont &font, const QString &text) { return measured(font).width(text); }

private:
    static constexpr size_t kRecent = 8;
    QImage m_device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(kMeasureDpi / 0.0254);
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        return image;
    }();
    QHash<QString, std::shared_ptr<Measured>> m_cache;
    std::vector<std::pair<QFont, Measured *>> m_recent;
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
    return cache().width(font, text) * kScale;
}

double TextMetrics::ascent(const QFont &font) { return cache().measured(font).ascent * kScale; }
double TextMetrics::descent(const QFont &font) { return cache().measured(font).descent * kScale; }
double TextMetrics::lineSpacing(const QFont &font) { return cache().measured(font).lineSpacing * kScale; }

QFont defaultFont(double points)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace platform::report
