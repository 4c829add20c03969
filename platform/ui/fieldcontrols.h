// The controls bound to one field of a dataset (see datasource.h for when values
// are shown and committed):
//   DbLineEdit      any field as its text: the display text while the control does
//                   not have the focus ("1.234,50" for an amount, the display format
//                   of a number), the edit text while it has ("1234,50"); a text
//                   field with an edit mask is typed through it and takes only what
//                   the mask allows; as wide as the field's display width
//   DbDateEdit      a date typed and shown as dd/mm/yyyy
//   DbCurrencyEdit  an amount shown as 1.234,56 and typed in the Brazilian form
//   DbCheckBox      a logical field, or a text field with a checked and an unchecked text
//   DbComboBox      the text of a field chosen from (or typed over) a list
//   DbRadioGroup    the text of a field chosen among radio buttons, each with its value
//   DbMemo          a memo or long text field
// and two plain (unbound) controls:
//   MaskedLineEdit  a text typed through an input mask ("00/00/0000")
//   CompetenceEdit  a competence "MM/AA" with its "/" aid, its check on leaving and
//                   optional "<<" and ">>"; its text is selected when it takes the
//                   focus (selectAllOnFocus)
// A masked edit (bound or not) that holds nothing typed yet takes the focus with the
// caret at its first position, whatever brings the focus to it: the first key typed
// lands in the first blank, never past the end of the mask.
// A value that the field refuses (a malformed date or amount, a validate event's
// error) is shown when the user leaves the control, and the focus goes back to it.
#pragma once

#include "platform/ui/datasource.h"
#include "platform/ui/exitchecks.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include <functional>
#include <optional>

namespace platform::ui {

/// A typing aid: given the text as typed and the cursor position, the text and
/// cursor to show instead (e.g. the "/" completed in a date).
using TypingAid = std::function<std::pair<QString, int>(const QString &text, int cursor)>;

/// Runs `aid` on every change the user makes to a plain (unbound) line edit.
void installTypingAid(QLineEdit *edit, TypingAid aid);

/// A plain line edit for a date ("dd/mm/yyyy"): `aid` runs on every change, as with
/// installTypingAid; taking the focus by the keyboard or with its window selects the
/// date, and a whole date is typed over digit by digit from wherever the caret stands
/// (after a click), the slashes stepped over, as the bound date fields do.
void installDateTyping(QLineEdit *edit, TypingAid aid);

/// For a masked edit that has just taken the focus: with nothing typed in it yet, the
/// caret goes to its first blank (a click keeps the caret where it was put).
void placeCaretOnFocus(QLineEdit *edit, Qt::FocusReason reason);

/// A box that holds a whole value to be typed over (a competence filled in on
/// opening): whenever it takes the focus by the keyboard, from code or with its
/// window, its text is selected, so that what the user types replaces it.
void selectAllOnFocus(QLineEdit *edit);

/// A box for a secret: what is typed shows as "*", one per character.
void hideTypedSecret(QLineEdit *edit);

/// For an edit's ShortcutOverride: Ctrl+Insert, Ctrl+Delete, Ctrl+Home and Ctrl+End
/// are the record keys of the window (insert, delete, first, last) and are not taken
/// by the edit. Gives true when the event was such a key (and is left ignored).
bool leaveRecordKeyToWindow(QEvent *event);

/// A box that can be locked: locked, it is read-only and painted in the colour of
/// the buttons, so that the user sees it takes no typing; unlocked, white again.
void lockBox(QLineEdit *edit, bool locked);

/// The warning shown, as the user types or pastes, when the text passes the size of
/// the bound text field (the rest is cut).
QString TextTooLongMessage(int size);

class DbLineEdit : public QLineEdit, public FieldControl {
    Q_OBJECT
public:
    explicit DbLineEdit(QWidget *parent = nullptr);
    QWidget *widget() override { return this; }
    /// Runs `aid` on each change the user makes while the dataset is editable.
    void setTypingAid(TypingAid aid) { m_aid = std::move(aid); }
    /// The width of the field's display width in digits (the line edit's own
    /// without a bound field).
    QSize sizeHint() const override;
    /// true keeps the control read-only whatever the dataset allows (a code the
    /// window shows but never lets the user change); false gives it back to the
    /// dataset's state.
    void setReadOnly(bool readOnly);

protected:
    void showValue(db::Field *field) override;
    Status storeValue(db::Field &field) override;
    void setEditAllowed(bool editable) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    /// Ctrl+Insert, Ctrl+Delete, Ctrl+Home and Ctrl+End belong to the record window
    /// (insert, delete, first and last record), not to the edit's copy, delete-word
    /// and caret moves.
    bool event(QEvent *event) override;
    /// Takes the field's width (and size policy) when it changes.
    void fitToField(const db::Field *field);
    /// True while the control shows the edit text (it has the focus).
    bool showsEditText() const { return hasFocus(); }

    /// A money or number field takes a Brazilian number ("1.234,56", "1234,5",
    /// "1.000"); any other text, or an amount the currency type cannot hold, is
    /// refused with "'<text>' não é um valor válido.".
    Status storeAmount(db::Field &field, const QString &typed);

private:
    void onTextEdited();
    /// Shows the field again when what it shows depends on the focus.
    void refreshForFocus();
    void applyReadOnly();
    /// True when the key (a character or a paste) brings more text than the text
    /// field has room for.
    bool overflows(const QKeyEvent *event) const;
    TypingAid m_aid;
    int m_fieldSize = 0;            // the bound text field's size (0: none, or masked)
    int m_appliedLength = -1;       // the length limit showValue set last (-1: none yet, Qt's 32767)
    int m_windowLength = 0;         // a shorter limit the window set itself (0: none)
    int m_widthChars = 0;
    bool m_locked = false;          // the window made it read-only
    bool m_editAllowed = true;      // the dataset's state allows editing
    bool m_applyingReadOnly = false;
};

class DbDateEdit : public DbLineEdit {
    Q_OBJECT
public:
    explicit DbDateEdit(QWidget *parent = nullptr);
    /// Takes "dd/mm/yy" too, the year widened with `pivot` (BrDate::expandYear): for
    /// the fields whose dates are typed with a two-digit year.
    void setShortYearPivot(int pivot) { m_shortYearPivot = pivot; }
    /// Never narrower than a whole date ("00/00/0000"): a layout that gives the row
    /// less room squeezes its neighbours, not the day of the date.
    QSize minimumSizeHint() const override;

protected:
    /// A whole date is typed over as in a masked field: a digit replaces the one at
    /// the cursor, stepping over a slash, so a date retyped from its day (selected)
    /// takes every digit typed.
    void keyPressEvent(QKeyEvent *event) override;
    void showValue(db::Field *field) override;
    /// Blank clears the field; a text that is no real dd/mm/yyyy date is refused
    /// with "'<text>' não é uma data válida.".
    Status storeValue(db::Field &field) override;

private:
    std::optional<int> m_shortYearPivot;
};

class DbCurrencyEdit : public DbLineEdit {
    Q_OBJECT
public:
    explicit DbCurrencyEdit(QWidget *parent = nullptr);

protected:
    void showValue(db::Field *field) override;
    /// Blank clears the field; "1.234,56" or "1234,56" are taken; anything else is
    /// refused with "'<text>' não é um valor válido.".
    Status storeValue(db::Field &field) override;
};

class DbCheckBox : public QCheckBox, public FieldControl {
    Q_OBJECT
public:
    explicit DbCheckBox(const QString &caption = {}, QWidget *parent = nullptr);
    QWidget *widget() override { return this; }
    /// For a text field: the texts stored when checked and unchecked (default "S"
    /// and "N"). Any other stored text shows unchecked.
    void setTextValues(const QString &checked, const QString &unchecked);

protected:
    void showValue(db::Field *field) override;
    Status storeValue(db::Field &field) override;
    void setEditAllowed(bool editable) override { m_editable = editable; }
    /// An empty logical field shows unticked and is stored unticked, whatever the
    /// data module's rules before the post would make of an empty field.
    Status settleEmptyValue(db::Field &field) override;

private:
    bool m_captionKnown = false;  // whether the box was given a caption is known
    bool m_useLabel = false;      // no caption of its own: the field's label
    QString m_checked = QStringLiteral("S");
    QString m_unchecked = QStringLiteral("N");
    bool m_editable = false;
};

class DbComboBox : public QComboBox, public FieldControl {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget *parent = nullptr);
    QWidget *widget() override { return this; }

protected:
    /// A value missing from a fixed list shows no item; an editable combo shows it.
    void showValue(db::Field *field) override;
    Status storeValue(db::Field &field) override;
    void setEditAllowed(bool editable) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_editable = false;
};

class DbRadioGroup : public QGroupBox, public FieldControl {
    Q_OBJECT
public:
    /// One button per option (its caption, the text stored), one under the other.
    DbRadioGroup(const QString &title, const std::vector<std::pair<QString, QString>> &options,
                 QWidget *parent = nullptr);
    QWidget *widget() override { return this; }
    /// The button that stores `value` (null when none).
    QRadioButton *button(const QString &value) const;
    /// Called after the user chose an option (and it was written).
    std::function<void()> onChosen;

protected:
    /// A stored text that no option has shows no button checked.
    void showValue(db::Field *field) override;
    Status storeValue(db::Field &field) override;
    void setEditAllowed(bool editable) override { m_editable = editable; }

private:
    std::vector<std::pair<QRadioButton *, QString>> m_buttons;
    bool m_editable = false;
};

class DbMemo : public QPlainTextEdit, public FieldControl {
    Q_OBJECT
public:
    explicit DbMemo(QWidget *parent = nullptr);
    QWidget *widget() override { return this; }
    /// true keeps the memo read-only whatever the dataset allows.
    void setReadOnly(bool readOnly);

protected:
    void showValue(db::Field *field) override;
    Status storeValue(db::Field &field) override;
    void setEditAllowed(bool editable) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    bool m_locked = false;  // the window made it read-only
    bool m_editAllowed = true;
    bool m_applyingReadOnly = false;
};

class MaskedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    /// `mask` as QLineEdit::setInputMask takes it ("00/00/0000;_").
    explicit MaskedLineEdit(const QString &mask, QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
};

/// A competence typed as "MM/AA": the "/" comes by itself after the month (the
/// typing aid given), and leaving the box with a value the rules refuse shows their
/// message and keeps the focus in the box (an empty box too, unless the rules take
/// it). With `previous` and `next`, "<<" and ">>" beside the box replace a whole
/// competence by the one before or after it.
class CompetenceEdit : public QWidget {
    Q_OBJECT
public:
    struct Rules {
        TypingAid aid;
        std::function<bool(const QString &)> valid;
        QString invalidMessage;
        std::function<QString(const QString &)> previous, next;
        int length = 5;  ///< the characters of a whole competence ("MM/AA")
        /// How the refusal is told (an error box by default).
        std::function<void(const QString &)> tell;
        /// The refusal's own message for a text, nothing when the text is taken: when
        /// set, it judges in place of `valid` and `invalidMessage` (rules whose message
        /// names what is wrong: the month, the separator, the year).
        std::function<std::optional<QString>(const QString &)> refusal;
        /// Run when the box is left with a text the rules take (the window keeps the
        /// competence, or sends the focus on).
        std::function<void(FieldExit &)> accepted;
    };
    explicit CompetenceEdit(Rules rules, QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }
    QString text() const { return m_edit->text(); }
    void setText(const QString &text) { m_edit->setText(text); }
    /// True when the rules take the text.
    bool isValid() const;
    /// The message the rules give for the text; nothing when they take it.
    std::optional<QString> refusalMessage() const;
    /// The check on leaving, run by the window's checks (skip targets included).
    void attachCheck(ExitChecks *checks, const QList<QWidget *> &skipTargets = {});
    /// The same judgement made now, for a step that uses the competence (a print, an
    /// export) or a window not shown: refused, the message is told, the focus goes
    /// back to the box and the answer is false; taken, `accepted` runs.
    bool confirm(QWidget *destination = nullptr);
    /// "<<" and ">>": act only on a whole competence.
    void stepBack();
    void stepForward();

private:
    bool judge(FieldExit &exit);

    Rules m_rules;
    QLineEdit *m_edit = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
};

} // namespace platform::ui
