// A survey of typing at a person's pace: in a dialog just opened, a word is typed key
// by key (the event loop runs between keys) into the control that has the focus, and
// it must land there whole: the focus stays in that control and all the characters
// typed are in its text. A focus move or timer queued by the first key (a row insert
// that sends the focus elsewhere) shows as the rest of the word landing in another
// control.
#pragma once

#include "platform/ui/datasource.h"
#include "platform/ui/tests/typeover.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace typingsurvey {

/// The letters and digits of `text`, in order (a mask's literals and blanks, the "/"
/// a typing aid adds, a thousands separator are left out).
inline QString typedCharacters(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            out += c;
    return out;
}

/// A readable name of a control for the survey's list.
inline QString controlName(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(nenhum)");
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (const auto *e = qobject_cast<const QLineEdit *>(w))
        return name + QStringLiteral(" \"") + e->text() + u'"';
    return name;
}

/// Types `digits` (digits, so that number, date and masked fields take them too) at
/// a person's pace into the line edit that has the focus in `dialog`. Returns "" when
/// it landed whole, or what went wrong; `surveyed` is set when a field took the word.
/// Rows the typing started are cancelled before returning.
inline QString surveyTyping(QDialog *dialog, const QString &digits, bool &surveyed)
{
    surveyed = false;
    dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog, 2000))
        return {};
    typing::betweenKeys();
    auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!field || field->window() != dialog || field->isReadOnly() || !field->isEnabled())
        return {};
    // A spin box or a fixed list takes what it takes; only free text is judged.
    for (QWidget *w = field->parentWidget(); w && w != dialog; w = w->parentWidget())
        if (qobject_cast<QAbstractSpinBox *>(w))
            return {};
    const int room = field->inputMask().isEmpty() ? field->maxLength() : 32767;
    const QString word = digits.left(std::min<qsizetype>(digits.size(), room));
    if (word.size() < 2)
        return {};
    QPointer<QLineEdit> alive = field;
    // Whatever is selected on entry is typed over, as a person's typing does.
    const QString before = typedCharacters(field->selectedText().isEmpty() ? field->text() : QString());
    typeLikeAPerson(word);
    surveyed = true;
    QWidget *now = QApplication::focusWidget();
    QString fault;
    if (!alive)
        fault = QStringLiteral("o campo sumiu ao digitar");
    else if (now != alive.data())
        fault = QStringLiteral("o foco saiu de %1 para %2").arg(controlName(alive), controlName(now));
    else if (!typedCharacters(alive->text()).contains(word) && typedCharacters(alive->text()) == before)
        fault = QStringLiteral("nada ficou em %1").arg(controlName(alive));
    else if (!typedCharacters(alive->text()).contains(word))
        fault = QStringLiteral("%1 ficou sem parte de \"%2\"").arg(controlName(alive), word);
    // The rows the typing started are dropped: the next window starts from the office's data.
    for (platform::ui::DataSource *s : platform::ui::DataSource::all())
        if (s->isShownIn(dialog) && s->dataset() && s->dataset()->isActive() && s->dataset()->isEditing())
            (void)s->dataset()->cancel();
    return fault;
}

} // namespace typingsurvey
