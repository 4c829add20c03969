// The field-bound controls.
#include "platform/ui/fieldcontrols.h"

#include "platform/db/editmask.h"
#include "platform/db/errors.h"
#include "platform/db/tabledef.h"
#include "platform/text/brdate.h"
#include "platform/text/brformat.h"
#include "platform/errors/abort.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messagebox.h"

#include <algorithm>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QToolTip>
#include <QVBoxLayout>

namespace platform::ui {

using text::BrDate;
using text::BrFormat;

namespace {

bool leavesTheControl(const QFocusEvent *event)
{
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

Status written(db::Field &field, bool ok)
{
    if (ok)
        return {};
    return field.dataset().lastError();
}

Error refused(const QString &message)
{
    return db::dbError(db::DbErrorCode::InvalidValue, message);
}

} // namespace

void installTypingAid(QLineEdit *edit, TypingAid aid)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, aid] {
        const auto [text, cursor] = aid(edit->text(), edit->cursorPosition());
        if (text != edit->text())
            edit->setText(text);
        edit->setCursorPosition(cursor);
    });
}

namespace {

constexpr int kDateLength = 10;  // "dd/mm/yyyy"

// A digit typed into a whole date, with nothing selected, replaces the digit under the
// caret (past a slash): the text is typed over as a masked field is.
void selectDateDigitUnderCaret(QLineEdit *edit, const QKeyEvent *event)
{
    const QString typed = event->text();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const QString current = edit->text();
    if (edit->isReadOnly() || mods != Qt::NoModifier || typed.size() != 1 || !typed.at(0).isDigit()
        || edit->hasSelectedText() || current.size() < kDateLength)
        return;
    int at = edit->cursorPosition();
    while (at < current.size() && current.at(at) == u'/')
        ++at;
    if (at < current.size() && current.at(at).isDigit())
        edit->setSelection(at, 1);
}

class DateOverTyping : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                selectDateDigitUnderCaret(edit, static_cast<QKeyEvent *>(event));
        return false;
    }
};

} // namespace

void installDateTyping(QLineEdit *edit, TypingAid aid)
{
    edit->setMaxLength(kDateLength);
    installTypingAid(edit, std::move(aid));
    edit->installEventFilter(new DateOverTyping(edit));
    // Reached by the keyboard or with its window, the date is selected: a new one typed
    // replaces it whole.
    selectAllOnFocus(edit);
}

void placeCaretOnFocus(QLineEdit *edit, Qt::FocusReason reason)
{
    // The window coming back counts too: a field given the focus while a message was
    // up takes it only when its window is active again.
    if (edit->inputMask().isEmpty() || reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason)
        return;
    // With a mask, text() holds the literals and what was typed (blanks dropped).
    for (const QChar c : edit->text())
        if (c.isLetterOrNumber())
            return;
    edit->deselect();
    edit->setCursorPosition(0);
}

namespace {

class SelectOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason)
                if (auto *edit = qobject_cast<QLineEdit *>(watched))
                    edit->selectAll();  // now, not queued: the next key must find it selected
        }
        return false;
    }
};

} // namespace

void selectAllOnFocus(QLineEdit *edit)
{
    edit->installEventFilter(new SelectOnFocus(edit));
}

void hideTypedSecret(QLineEdit *edit)
{
    edit->setEchoMode(QLineEdit::Password);
    // The style's round dot would be the platform's; these programs show "*" (42).
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

bool leaveRecordKeyToWindow(QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool recordKey = key->key() == Qt::Key_Insert || key->key() == Qt::Key_Delete
                           || key->key() == Qt::Key_Home || key->key() == Qt::Key_End;
    if (mods != Qt::ControlModifier || !recordKey)
        return false;
    // Not taken here: a window shortcut on the key wins; without one the key comes
    // back as a key press and the edit does its own with it.
    event->ignore();
    return true;
}

void lockBox(QLineEdit *edit, bool locked)
{
    edit->setReadOnly(locked);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, QGuiApplication::palette().color(locked ? QPalette::Button : QPalette::Base));
    edit->setPalette(p);
}

// --- MaskedLineEdit ---------------------------------------------------------------

MaskedLineEdit::MaskedLineEdit(const QString &mask, QWidget *parent)
    : QLineEdit(parent)
{
    setInputMask(mask);
}

void MaskedLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    placeCaretOnFocus(this, event->reason());
}

// --- CompetenceEdit ---------------------------------------------------------------

CompetenceEdit::CompetenceEdit(Rules rules, QWidget *parent)
    : QWidget(parent), m_rules(std::move(rules))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Made in the order they show, which is the order Tab walks: "<<", the box, ">>".
    if (m_rules.previous) {
        m_previous = new QToolButton(this);
        m_previous->setText(QStringLiteral("<<"));
        m_previous->setToolTip(QStringLiteral("Competência Anterior"));
        row->addWidget(m_previous);
        connect(m_previous, &QToolButton::clicked, this, &CompetenceEdit::stepBack);
    }
    m_edit = new QLineEdit(this);
    m_edit->setMaxLength(m_rules.length);
    const QFontMetrics fm(m_edit->font());
    m_edit->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00/0000")) + 12);
    m_edit->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    if (m_rules.aid)
        installTypingAid(m_edit, m_rules.aid);
    selectAllOnFocus(m_edit);
    setFocusProxy(m_edit);
    row->addWidget(m_edit);
    if (m_rules.next) {
        m_next = new QToolButton(this);
        m_next->setText(QStringLiteral(">>"));
        m_next->setToolTip(QStringLiteral("Próxima Competência"));
        row->addWidget(m_next);
        connect(m_next, &QToolButton::clicked, this, &CompetenceEdit::stepForward);
    }
    row->addStretch();
}

bool CompetenceEdit::isValid() const
{
    return !refusalMessage();
}

std::optional<QString> CompetenceEdit::refusalMessage() const
{
    if (m_rules.refusal)
        return m_rules.refusal(m_edit->text());
    if (m_rules.valid && !m_rules.valid(m_edit->text()))
        return m_rules.invalidMessage;
    return std::nullopt;
}

void CompetenceEdit::attachCheck(ExitChecks *checks, const QList<QWidget *> &skipTargets)
{
    checks->attach(
        m_edit, [this](FieldExit &exit) -> Status { return judge(exit) ? Status() : silentAbort(); }, skipTargets);
}

bool CompetenceEdit::judge(FieldExit &exit)
{
    const std::optional<QString> message = refusalMessage();
    if (!message) {
        if (m_rules.accepted)
            m_rules.accepted(exit);
        return true;
    }
    if (m_rules.tell)
        m_rules.tell(*message);
    else
        showError(this, *message);
    return false;
}

bool CompetenceEdit::confirm(QWidget *destination)
{
    FieldExit exit(m_edit, destination);
    if (judge(exit))
        return true;
    m_edit->setFocus(Qt::OtherFocusReason);
    return false;
}

void CompetenceEdit::stepBack()
{
    if (m_edit->text().size() == m_rules.length && m_rules.previous)
        m_edit->setText(m_rules.previous(m_edit->text()));
}

void CompetenceEdit::stepForward()
{
    if (m_edit->text().size() == m_rules.length && m_rules.next)
        m_edit->setText(m_rules.next(m_edit->text()));
}

// --- DbLineEdit -------------------------------------------------------------------

DbLineEdit::DbLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // Nothing bound yet: read-only, but neither locked nor refused by a dataset (a
    // subclass that decides for itself in setEditAllowed keeps its say).
    m_applyingReadOnly = true;
    QLineEdit::setReadOnly(true);
    m_applyingReadOnly = false;
    connect(this, &QLineEdit::textEdited, this, &DbLineEdit::onTextEdited);
}

void DbLineEdit::onTextEdited()
{
    if (!userEdited())
        return;
    if (m_aid) {
        const auto [text, cursor] = m_aid(this->text(), cursorPosition());
        if (text != this->text())
            setText(text);
        setCursorPosition(cursor);
    }
}

void DbLineEdit::showValue(db::Field *field)
{
    // A limit the window set itself (a one-digit grade on a number field) is kept
    // through every row shown; the field's own size still caps it.
    if (maxLength() != (m_appliedLength >= 0 ? m_appliedLength : 32767))
        m_windowLength = maxLength();
    const bool masked = field && field->kind() == db::FieldKind::Text && !field->editMask().isEmpty();
    const QString qtMask = masked ? db::EditMask(field->editMask()).qtInputMask() : QString();
    if (inputMask() != qtMask)
        setInputMask(qtMask);
    const bool sized = !masked && field && field->kind() == db::FieldKind::Text && field->size() > 0;
    m_fieldSize = sized ? field->size() : 0;
    if (!masked) {
        const int fieldLength = sized ? field->size() : 32767;
        setMaxLength(m_windowLength > 0 ? std::min(m_windowLength, fieldLength) : fieldLength);
    }
    m_appliedLength = maxLength();
    if (!field)
        setText(QString());
    else if (masked)
        setText(field->asString());  // the mask places the characters and literals
    else
        setText(showsEditText() ? field->editText() : field->displayText());
    if (field)
        setAlignment(field->alignsRight() ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    fitToField(field);
}

Status DbLineEdit::storeValue(db::Field &field)
{
    if (!inputMask().isEmpty() && field.kind() == db::FieldKind::Text && !field.editMask().isEmpty()) {
        const std::optional<QString> stored = db::EditMask(field.editMask()).storedIfAccepted(displayText());
        if (!stored)
            return refused(InvalidMaskedValueMessage());
        return written(field, field.setAsString(*stored));
    }
    if (field.kind() == db::FieldKind::Money || field.kind() == db::FieldKind::Number)
        return storeAmount(field, text().trimmed());
    // Text the field's type cannot hold (letters in a whole number) is refused in the
    // control's own words: the user never reads the field's internal name.
    if (!db::toStorage(field.definition(), text()))
        return refused(QStringLiteral("'") % text().trimmed() % QStringLiteral("' não é um valor válido."));
    return written(field, field.setAsString(text()));
}

Status DbLineEdit::storeAmount(db::Field &field, const QString &typed)
{
    if (typed.isEmpty())
        return written(field, field.clear());
    // The value as the control showed it is not read again: a stored value may
    // show in a form nobody types (an exponent, parentheses).
    if (!field.isNull() && (typed == field.editText() || typed == field.displayText()))
        return {};
    const QString invalid = QStringLiteral("'") % typed % QStringLiteral("' não é um valor válido.");
    if (field.kind() == db::FieldKind::Money) {
        const auto amount = BrFormat::parseCurrency(typed);
        return amount ? written(field, field.setAsCurrency(*amount)) : Status(refused(invalid));
    }
    const auto number = BrFormat::parseDouble(typed);
    return number ? written(field, field.setAsFloat(*number)) : Status(refused(invalid));
}

void DbLineEdit::fitToField(const db::Field *field)
{
    const int chars = field ? std::clamp(field->displayWidth(), 2, 80) : 0;
    if (chars == m_widthChars)
        return;
    m_widthChars = chars;
    // As wide as the field, never stretched across the window; narrower if need be.
    if (chars > 0)
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    updateGeometry();
}

QSize DbLineEdit::sizeHint() const
{
    QSize hint = QLineEdit::sizeHint();
    if (m_widthChars <= 0)
        return hint;
    // The line edit's own hint holds 17 'x'; keep its frame and margins.
    const QFontMetrics fm(font());
    const int overhead = hint.width() - fm.horizontalAdvance(QLatin1Char('x')) * 17;
    hint.setWidth(std::max(overhead, 0) + fm.horizontalAdvance(QLatin1Char('0')) * m_widthChars + 4);
    return hint;
}

void DbLineEdit::refreshForFocus()
{
    db::Field *f = field();
    if (!f || hasPendingValue() || !inputMask().isEmpty())
        return;
    if (text() != (showsEditText() ? f->editText() : f->displayText()))
        reload();
}

void DbLineEdit::focusInEvent(QFocusEvent *event)
{
    refreshForFocus();
    QLineEdit::focusInEvent(event);
    placeCaretOnFocus(this, event->reason());
}

void DbLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (leavesTheControl(event)) {
        commitOnLeave();
        refreshForFocus();
    }
}

void DbLineEdit::setReadOnly(bool readOnly)
{
    m_locked = readOnly;
    applyReadOnly();
}

void DbLineEdit::setEditAllowed(bool editable)
{
    m_editAllowed = editable;
    applyReadOnly();
}

void DbLineEdit::applyReadOnly()
{
    m_applyingReadOnly = true;
    QLineEdit::setReadOnly(m_locked || !m_editAllowed);
    m_applyingReadOnly = false;
}

bool DbLineEdit::event(QEvent *event)
{
    // Made read-only through a QLineEdit pointer: the lock is the window's too.
    if (event->type() == QEvent::ReadOnlyChange && !m_applyingReadOnly)
        m_locked = isReadOnly();
    if (leaveRecordKeyToWindow(event))
        return true;
    return QLineEdit::event(event);
}

QString TextTooLongMessage(int size)
{
    return QStringLiteral("Este campo admite no máximo %1 caracteres: o que passa disso não é gravado.").arg(size);
}

bool DbLineEdit::overflows(const QKeyEvent *event) const
{
    if (m_fieldSize <= 0 || isReadOnly() || maxLength() != m_fieldSize)
        return false;
    const qsizetype room = maxLength() - (text().size() - selectedText().size());
    if (event->matches(QKeySequence::Paste)) {
        // The line edit pastes the first line only.
        const QString pasted = QGuiApplication::clipboard()->text().section(u'\n', 0, 0);
        return pasted.size() > room;
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return mods == Qt::NoModifier && !event->text().isEmpty() && event->text().at(0).isPrint()
           && event->text().size() > room;
}

void DbLineEdit::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && hasPendingValue()) {
        if (Status s = commit(); !s && !isSilentAbort(s))
            showError(this, s.error());
    }
    // What does not fit is cut by the line edit: the user is told as it happens.
    const bool tooLong = overflows(event);
    QLineEdit::keyPressEvent(event);
    if (tooLong)
        QToolTip::showText(mapToGlobal(QPoint(0, height())), TextTooLongMessage(m_fieldSize), this);
}

// --- DbDateEdit -------------------------------------------------------------------

DbDateEdit::DbDateEdit(QWidget *parent)
    : DbLineEdit(parent)
{
    setMaxLength(10);
    // Como a máscara de uma data: só algarismos (as barras vêm da ajuda de digitação
    // ou são digitadas); uma letra não entra.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/ ]*")), this));
}

QSize DbDateEdit::minimumSizeHint() const
{
    QSize hint = DbLineEdit::minimumSizeHint();
    // The line edit's own hint holds 17 'x'; keep its frame and margins.
    const QSize full = QLineEdit::sizeHint();
    const QFontMetrics fm(font());
    const int overhead = full.width() - fm.horizontalAdvance(QLatin1Char('x')) * 17;
    hint.setWidth(std::max(hint.width(), std::max(overhead, 0) + fm.horizontalAdvance(QStringLiteral("00/00/0000")) + 4));
    return hint;
}

void DbDateEdit::keyPressEvent(QKeyEvent *event)
{
    selectDateDigitUnderCaret(this, event);
    DbLineEdit::keyPressEvent(event);
}

void DbDateEdit::showValue(db::Field *field)
{
    if (!inputMask().isEmpty())
        setInputMask(QString());
    setMaxLength(10);
    // A date field with an edit mask shows, while empty, where its digits go; what
    // is typed gets its slashes from the typing aid.
    setPlaceholderText(field && !field->editMask().isEmpty() ? QStringLiteral("__/__/____") : QString());
    setText(field && !field->isNull() ? BrDate::formatDate(field->asDate()) : QString());
    fitToField(field);
}

Status DbDateEdit::storeValue(db::Field &field)
{
    const QString typed = text().trimmed();
    if (typed.isEmpty())
        return written(field, field.clear());
    const QDate date = m_shortYearPivot ? BrDate::parseDate(typed, *m_shortYearPivot) : BrDate::parseDate(typed);
    if (!date.isValid())
        return refused(BrDate::notADateMessage(typed));
    return written(field, field.setAsDate(date));
}

// --- DbCurrencyEdit ---------------------------------------------------------------

DbCurrencyEdit::DbCurrencyEdit(QWidget *parent)
    : DbLineEdit(parent)
{
    setAlignment(Qt::AlignRight);
}

void DbCurrencyEdit::showValue(db::Field *field)
{
    if (!inputMask().isEmpty())
        setInputMask(QString());
    setMaxLength(32767);
    if (!field || field->isNull())
        setText(QString());
    else if (showsEditText() && !field->editFormat().isEmpty())
        setText(field->editText());
    else if (!showsEditText() && !field->displayFormat().isEmpty())
        setText(field->displayText());
    else
        setText(BrFormat::number(field->asCurrency(), BrFormat::kCurrencyDecimals));
    fitToField(field);
}

Status DbCurrencyEdit::storeValue(db::Field &field)
{
    const QString typed = text().trimmed();
    if (typed.isEmpty())
        return written(field, field.clear());
    const auto amount = BrFormat::parseCurrency(typed);
    if (!amount)
        return refused(QStringLiteral("'") % typed % QStringLiteral("' não é um valor válido."));
    return written(field, field.setAsCurrency(*amount));
}

// --- DbCheckBox -------------------------------------------------------------------

DbCheckBox::DbCheckBox(const QString &caption, QWidget *parent)
    : QCheckBox(caption, parent)
{
    connect(this, &QCheckBox::clicked, this, [this] { commitChoice(m_editable); });
}

void DbCheckBox::setTextValues(const QString &checked, const QString &unchecked)
{
    m_checked = checked;
    m_unchecked = unchecked;
    reload();
}

void DbCheckBox::showValue(db::Field *field)
{
    // Without a caption of its own, the box shows the field's label.
    if (!m_captionKnown) {
        m_captionKnown = true;
        m_useLabel = text().isEmpty();
    }
    if (m_useLabel)
        setText(field ? field->displayLabel() : QString());
    if (!field) {
        setChecked(false);
        return;
    }
    if (field->kind() == db::FieldKind::Logical)
        setChecked(field->asBool());
    else
        setChecked(field->asString().compare(m_checked, Qt::CaseInsensitive) == 0);
}

Status DbCheckBox::storeValue(db::Field &field)
{
    if (field.kind() == db::FieldKind::Logical)
        return written(field, field.setAsBool(isChecked()));
    return written(field, field.setAsString(isChecked() ? m_checked : m_unchecked));
}

Status DbCheckBox::settleEmptyValue(db::Field &field)
{
    if (field.kind() != db::FieldKind::Logical)
        return {};
    return written(field, field.setAsBool(isChecked()));
}

// --- DbRadioGroup -----------------------------------------------------------------

DbRadioGroup::DbRadioGroup(const QString &title, const std::vector<std::pair<QString, QString>> &options,
                           QWidget *parent)
    : QGroupBox(title, parent)
{
    auto *layout = new QVBoxLayout(this);
    for (const auto &[caption, value] : options) {
        auto *b = new QRadioButton(caption, this);
        layout->addWidget(b);
        m_buttons.emplace_back(b, value);
        connect(b, &QRadioButton::clicked, this, [this] {
            commitChoice(m_editable);
            if (onChosen)
                onChosen();
        });
    }
}

QRadioButton *DbRadioGroup::button(const QString &value) const
{
    for (const auto &[b, v] : m_buttons)
        if (v == value)
            return b;
    return nullptr;
}

void DbRadioGroup::showValue(db::Field *field)
{
    const QString current = field ? field->asString() : QString();
    for (const auto &[b, v] : m_buttons) {
        b->setAutoExclusive(false);
        b->setChecked(field && v == current);
        b->setAutoExclusive(true);
    }
}

Status DbRadioGroup::storeValue(db::Field &field)
{
    for (const auto &[b, v] : m_buttons)
        if (b->isChecked())
            return written(field, field.setAsString(v));
    return {};
}

// --- DbComboBox -------------------------------------------------------------------

DbComboBox::DbComboBox(QWidget *parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, [this] { commitChoice(m_editable); });
}

void DbComboBox::setEditAllowed(bool editable)
{
    m_editable = editable;
    if (QLineEdit *edit = lineEdit()) {
        edit->setReadOnly(!editable);
        // Typing over an editable combo is an edit of the field as well.
        disconnect(edit, &QLineEdit::textEdited, this, nullptr);
        connect(edit, &QLineEdit::textEdited, this, [this] {
            if (!m_editable)
                reload();
            else
                userEdited();
        });
    }
}

void DbComboBox::showValue(db::Field *field)
{
    const QString value = field ? field->asString() : QString();
    if (isEditable()) {
        // What is typed never goes past what the field keeps.
        if (QLineEdit *edit = lineEdit()) {
            const bool sized = field && field->kind() == db::FieldKind::Text && field->size() > 0;
            edit->setMaxLength(sized ? field->size() : 32767);
        }
        // The list's current line follows the value (none when it has no line of its
        // own), so that the first Down from an empty box takes the first line.
        {
            const QSignalBlocker quiet(this);
            setCurrentIndex(value.isEmpty() ? -1 : findText(value));
        }
        setEditText(value);
        return;
    }
    setCurrentIndex(value.isEmpty() ? -1 : findText(value));
}

Status DbComboBox::storeValue(db::Field &field) { return written(field, field.setAsString(currentText())); }

void DbComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    if (leavesTheControl(event))
        commitOnLeave();
}

// --- DbMemo -----------------------------------------------------------------------

DbMemo::DbMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    m_applyingReadOnly = true;
    QPlainTextEdit::setReadOnly(true);  // nothing bound yet
    m_applyingReadOnly = false;
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!isReadOnly())
            userEdited();
    });
}

void DbMemo::showValue(db::Field *field) { setPlainText(field ? field->asString() : QString()); }

Status DbMemo::storeValue(db::Field &field) { return written(field, field.setAsString(toPlainText())); }

void DbMemo::setReadOnly(bool readOnly)
{
    m_locked = readOnly;
    setEditAllowed(m_editAllowed);
}

void DbMemo::setEditAllowed(bool editable)
{
    m_editAllowed = editable;
    m_applyingReadOnly = true;
    QPlainTextEdit::setReadOnly(m_locked || !editable);
    m_applyingReadOnly = false;
}

bool DbMemo::event(QEvent *event)
{
    // A memo the window made read-only stays so whatever the dataset allows.
    if (event->type() == QEvent::ReadOnlyChange && !m_applyingReadOnly)
        m_locked = isReadOnly();
    return QPlainTextEdit::event(event);
}

void DbMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (leavesTheControl(event))
        commitOnLeave();
}

} // namespace platform::ui
