// Parsing of edit masks and the conversions between stored and shown texts.
#include "platform/db/editmask.h"

namespace platform::db {

EditMask::EditMask(QStringView mask)
{
    // "mask;literals;blank": the last two parts, when present, follow unescaped ';'.
    QList<qsizetype> separators;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (mask[i] == u'\\') {
            ++i;
            continue;
        }
        if (mask[i] == u';')
            separators.append(i);
    }
    QStringView picture = mask;
    if (!separators.isEmpty()) {
        const qsizetype first = separators.size() >= 2 ? separators[separators.size() - 2] : separators.last();
        picture = mask.left(first);
        const QStringView rest = mask.mid(first + 1);
        const qsizetype semi = rest.indexOf(u';');
        const QStringView literals = semi >= 0 ? rest.left(semi) : rest;
        m_saveLiterals = literals.trimmed() != u"0";
        if (semi >= 0 && semi + 1 < rest.size())
            m_blank = rest[semi + 1];
    }
    int caseMode = 0;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar c = picture[i];
        Position p;
        switch (c.unicode()) {
        case u'>':
            if (i + 1 < picture.size() && picture[i + 1] == u'<') {
                caseMode = 0;
                ++i;
            } else {
                caseMode = 1;
            }
            continue;
        case u'<':
            if (i + 1 < picture.size() && picture[i + 1] == u'>') {
                caseMode = 0;
                ++i;
            } else {
                caseMode = -1;
            }
            continue;
        case u'!':
            continue;
        case u'\\':
            if (i + 1 < picture.size())
                p.literal = picture[++i];
            else
                continue;
            break;
        case u'0': p.slot = Slot::Digit; p.required = true; break;
        case u'9': p.slot = Slot::Digit; break;
        case u'#': p.slot = Slot::DigitOrSign; break;
        case u'L': p.slot = Slot::Letter; p.required = true; break;
        case u'l': p.slot = Slot::Letter; break;
        case u'A': p.slot = Slot::Alnum; p.required = true; break;
        case u'a': p.slot = Slot::Alnum; break;
        case u'C': p.slot = Slot::Any; p.required = true; break;
        case u'c': p.slot = Slot::Any; break;
        default: p.literal = c; break;
        }
        p.caseMode = caseMode;
        m_positions.append(p);
    }
}

bool EditMask::takes(const Position &p, QChar c)
{
    switch (p.slot) {
    case Slot::Digit: return c.isDigit();
    case Slot::DigitOrSign: return c.isDigit() || c == u'+' || c == u'-' || c == u' ';
    case Slot::Letter: return c.isLetter();
    case Slot::Alnum: return c.isLetterOrNumber();
    case Slot::Any: return true;
    case Slot::Literal: return false;
    }
    return false;
}

namespace {

QChar withCase(QChar c, int caseMode)
{
    return caseMode > 0 ? c.toUpper() : caseMode < 0 ? c.toLower() : c;
}

} // namespace

QString EditMask::format(const QString &stored) const
{
    if (m_positions.isEmpty() || stored.isEmpty())
        return stored;
    QString out;
    qsizetype i = 0;
    for (const Position &p : m_positions) {
        if (i >= stored.size())
            break;
        if (p.slot == Slot::Literal) {
            if (stored[i] == p.literal)
                ++i;
            out.append(p.literal);
        } else {
            out.append(withCase(stored[i++], p.caseMode));
        }
    }
    out.append(stored.mid(i));
    return out;
}

QString EditMask::toStored(const QString &shown) const
{
    if (m_positions.isEmpty())
        return shown;
    QString out;
    bool typed = false;
    qsizetype i = 0;
    for (const Position &p : m_positions) {
        if (i >= shown.size())
            break;
        if (p.slot == Slot::Literal) {
            if (shown[i] == p.literal)
                ++i;
            if (m_saveLiterals)
                out.append(p.literal);
            continue;
        }
        const QChar c = shown[i++];
        if (c == m_blank || c == u' ') {
            if (m_saveLiterals)
                out.append(u' ');
            continue;
        }
        typed = true;
        out.append(withCase(c, p.caseMode));
    }
    if (!typed)
        return QString();
    while (!out.isEmpty() && out.back() == u' ')
        out.chop(1);
    return out;
}

std::optional<QString> EditMask::storedIfAccepted(const QString &shown) const
{
    QString stored = toStored(shown);
    if (!stored.isEmpty() && !accepts(shown))
        return std::nullopt;
    return stored;
}

bool EditMask::accepts(const QString &shown) const
{
    qsizetype i = 0;
    for (const Position &p : m_positions) {
        const QChar c = i < shown.size() ? shown[i] : QChar();
        if (p.slot == Slot::Literal) {
            if (c == p.literal)
                ++i;
            continue;
        }
        ++i;
        const bool empty = c.isNull() || c == m_blank || c == u' ';
        if (empty ? p.required : !takes(p, c))
            return false;
    }
    return true;
}

QString EditMask::qtInputMask() const
{
    if (m_positions.isEmpty())
        return QString();
    static const QString qtMeta = QStringLiteral("AaNnXx90Dd#HhBb><!\\;[]{}");
    QString out;
    int caseMode = 0;
    for (const Position &p : m_positions) {
        if (p.caseMode != caseMode) {
            out.append(p.caseMode > 0 ? u'>' : p.caseMode < 0 ? u'<' : u'!');
            caseMode = p.caseMode;
        }
        switch (p.slot) {
        case Slot::Digit: out.append(p.required ? u'9' : u'0'); break;
        case Slot::DigitOrSign: out.append(u'#'); break;
        case Slot::Letter: out.append(p.required ? u'A' : u'a'); break;
        case Slot::Alnum: out.append(p.required ? u'N' : u'n'); break;
        case Slot::Any: out.append(p.required ? u'X' : u'x'); break;
        case Slot::Literal:
            if (qtMeta.contains(p.literal))
                out.append(u'\\');
            out.append(p.literal);
            break;
        }
    }
    out.append(u';');
    out.append(m_blank);
    return out;
}

} // namespace platform::db
