// Edit masks of fields, in the engine's picture language "mask;literals;blank":
//   0 digit required          9 digit optional        # digit or sign optional
//   L letter required         l letter optional
//   A letter or digit required a letter or digit optional
//   C any character required  c any character optional
//   > upper case from here    < lower case from here  <> no case change
//   ! leading optional characters are blanks (accepted and ignored here)
//   \ the next character is a literal; any other character is a literal.
// The second part says whether the literals are stored with the value ("1") or
// only the typed characters are ("0"); the third is the blank shown for a
// position not typed yet ("_" by default).
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace platform::db {

class EditMask {
public:
    EditMask() = default;
    explicit EditMask(QStringView mask);

    bool isEmpty() const { return m_positions.isEmpty(); }
    /// True when the stored value keeps the literals ("…;1;_"); the default when the
    /// mask has no second part.
    bool savesLiterals() const { return m_saveLiterals; }
    QChar blank() const { return m_blank; }
    /// Characters shown by the mask (typed positions and literals).
    int length() const { return int(m_positions.size()); }

    /// A stored value as the mask shows it: each typed position takes the next
    /// character of `stored` (a literal present in `stored` at its place is taken
    /// as the literal), literals are inserted; what is left over is appended.
    QString format(const QString &stored) const;
    /// What goes into the field for a text shown with the mask (`shown` as a
    /// control gives it: literals in place, untyped positions blank or missing):
    /// blanks are dropped; without saved literals only the typed characters stay,
    /// with them the text keeps its literals. Trailing blanks are trimmed.
    QString toStored(const QString &shown) const;
    /// True when `shown` fills every required position with a character it takes.
    bool accepts(const QString &shown) const;
    /// What an editor stores for `shown`: toStored, or nothing when the text is not
    /// blank and leaves a required position unfilled (the editor then refuses it).
    std::optional<QString> storedIfAccepted(const QString &shown) const;
    /// The same mask in the notation of Qt's QLineEdit::setInputMask.
    QString qtInputMask() const;

private:
    enum class Slot { Literal, Digit, DigitOrSign, Letter, Alnum, Any };
    struct Position {
        Slot slot = Slot::Literal;
        bool required = false;
        QChar literal;
        int caseMode = 0;  // 1 upper, -1 lower, 0 as typed
    };
    static bool takes(const Position &p, QChar c);

    QList<Position> m_positions;
    bool m_saveLiterals = true;
    QChar m_blank = u'_';
};

} // namespace platform::db
