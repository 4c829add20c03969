// Page model helpers and the screen-independent text measurement.
#include "platform/report/page.h"

#include <QFontMetricsF>
#include <QHash>
#include <array>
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

// The metrics of a font and the widths measured in it. Reports measure a few
// kinds of text over and over, and shaping a text is what costs:
// - a text of Latin-1 letters, digits and signs is the sum of the advances of its
//   characters when no two neighbours of it kern or join in this face (each
//   character and each pair is shaped once per face, when first met). Advances are
//   whole 64ths of a dot, so the sum is the shaped width exactly;
// - any other text is shaped once and its width kept while it is in use
//   (two generations of a bounded size, so that a long run of distinct texts
//   neither grows the memory nor pushes out the captions that repeat).
struct Measured {
    Measured(const QFont &font, QPaintDevice *device)
        : metrics(font, device), ascent(metrics.ascent()), descent(metrics.descent()),
          lineSpacing(metrics.lineSpacing())
    {
        advance.fill(-1.0);
    }

    // Printable Latin-1 (no controls, no soft hyphen): one script, one face, no marks.
    static bool simple(char16_t c) { return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xff && c != 0xad); }

    double advanceOf(char16_t c)
    {
        double &a = advance[c];
        if (a < 0)
            a = metrics.horizontalAdvance(QString(QChar(c)));
        return a;
    }

    // Whether the pair `a` `b` is as wide as its two characters apart.
    bool additive(char16_t a, char16_t b)
    {
        if (pairs.empty())
            pairs.assign(size_t(kLatin1) * kLatin1, Pair::Unknown);
        Pair &p = pairs[size_t(a) * kLatin1 + b];
        if (p == Pair::Unknown) {
            const QChar both[] = {QChar(a), QChar(b)};
            p = metrics.horizontalAdvance(QString(both, 2)) == advanceOf(a) + advanceOf(b) ? Pair::Additive
                                                                                             : Pair::Joined;
        }
        return p == Pair::Additive;
    }

    /// The width of a text of simple characters from their advances; none
    /// when a character is not simple or a pair kerns.
    std::optional<double> simpleWidth(const QString &text)
    {
        double w = 0;
        char16_t before = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text.at(i).unicode();
            if (!simple(c) || (i > 0 && !additive(before, c)))
                return std::nullopt;
            w += advanceOf(c);
            before = c;
        }
        return w;
    }

    double width(const QString &text)
    {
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

    enum class Pair : quint8 { Unknown, Additive, Joined };
    static constexpr int kLatin1 = 256;
    static constexpr qsizetype kGeneration = 4096;
    QFontMetricsF metrics;
    // Asked for every line laid out: read from the face once.
    double ascent, descent, lineSpacing;
    std::array<double, kLatin1> advance{};  ///< -1: not measured yet.
    std::vector<Pair> pairs;                 ///< kLatin1 x kLatin1, made when first needed.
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
