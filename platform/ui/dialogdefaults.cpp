// The guard that keeps destructive push buttons from being a dialog's default.
#include "platform/ui/dialogdefaults.h"

#include "platform/ui/dbgrid.h"

#include <QEvent>
#include <QWidget>
#include <QScreen>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace platform::ui {

namespace {

// The first word of a caption, without "&" marks, in lower case.
QString firstWord(const QString &caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&') {
            // "&&" is a literal ampersand; a single one marks the shortcut.
            if (i + 1 < caption.size() && caption.at(i + 1) == u'&')
                text += caption.at(++i);
            continue;
        }
        text += caption.at(i);
    }
    text = text.trimmed().toLower();
    const qsizetype end = text.indexOf(u' ');
    return end < 0 ? text : text.left(end);
}

// A push button of a dialog window.
QPushButton *dialogButton(QObject *object)
{
    auto *button = qobject_cast<QPushButton *>(object);
    if (!button || !qobject_cast<QDialog *>(button->window()))
        return nullptr;
    return button;
}

void guardButton(QPushButton *button)
{
    if (!isDestructiveCaption(button->text()))
        return;
    // Out of Qt's own choice of a default (the first button after the focus when the
    // dialog shows; the button that takes the focus).
    button->setAutoDefault(false);
}

// Every push button of the dialog window, shown or hidden.
void guardDialog(QDialog *dialog)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->window() == dialog)
            guardButton(button);
    }
}

class DialogDefaultGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            // The buttons and then the dialog get their show events before the dialog
            // picks its default; the dialog's covers the buttons still hidden.
            if (QPushButton *button = dialogButton(watched))
                guardButton(button);
            else if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isWindow())
                guardDialog(dialog);
            break;
        case QEvent::KeyPress:
            return enterPressesFocusedButton(watched, event) || ctrlTabLeavesControl(watched, event);
        default:
            break;
        }
        return false;
    }
};

bool isEnter(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
           && !(key->modifiers() & ~Qt::KeypadModifier);
}

// The next (or previous) control of the window after `from` in the tab order that
// takes the focus by Tab, outside `from` itself.
QWidget *nextControlOutside(QWidget *from, bool forward)
{
    QWidget *w = from;
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return nullptr;
        if (from->isAncestorOf(w) || w->window() != from->window() || !w->isVisible() || !w->isEnabled()
            || w->focusProxy() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        return w;
    }
    return nullptr;
}

} // namespace

bool enterPressesFocusedButton(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent *>(event)))
        return false;
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button || !button->isEnabled())
        return false;
    if (!qobject_cast<QPushButton *>(button) && !qobject_cast<QToolButton *>(button))
        return false;
    // Qt presses a dialog's default and auto-default buttons on its own.
    if (auto *push = qobject_cast<QPushButton *>(button); push && (push->autoDefault() || push->isDefault()))
        return false;
    if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
        button->click();
    return true;
}

bool ctrlTabLeavesControl(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) || !(key->modifiers() & Qt::ControlModifier)
        || (key->modifiers() & Qt::AltModifier))
        return false;
    auto *focus = qobject_cast<QWidget *>(watched);
    if (!focus || focus != QApplication::focusWidget())
        return false;
    // The control that keeps Tab: the focused widget or the view whose cell editor it is.
    QWidget *control = nullptr;
    QAbstractItemView *view = nullptr;
    for (QWidget *w = focus; w && !control; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if ((view = qobject_cast<QAbstractItemView *>(w)))
            control = view;
        else if (w == focus && (qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w)))
            control = w;
    }
    // The record grid moves between its own cells itself; a cell editor open in it is
    // left here, as in any other view.
    if (!control || (control == focus && qobject_cast<DbGrid *>(control)))
        return false;
    const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    QWidget *next = nextControlOutside(control, forward);
    if (view && focus != view) {
        // The editor is a child of the viewport: its value goes to the cell, then it closes.
        QWidget *editor = focus;
        while (editor->parentWidget() && editor->parentWidget() != view->viewport())
            editor = editor->parentWidget();
        if (QAbstractItemDelegate *delegate = view->itemDelegateForIndex(view->currentIndex())) {
            emit delegate->commitData(editor);
            emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    if (next)
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool isDestructiveCaption(const QString &caption)
{
    static const QStringList stems = {
        QStringLiteral("exclu"),  QStringLiteral("apag"),    QStringLiteral("cancel"),  QStringLiteral("limp"),
        QStringLiteral("zera"),   QStringLiteral("remov"),   QStringLiteral("desfaz"),  QStringLiteral("elimin"),
        QStringLiteral("estorn"), QStringLiteral("delet"),   QStringLiteral("abort"),   QStringLiteral("descart"),
        QStringLiteral("anul"),   QStringLiteral("desmarc"), QStringLiteral("reinici"), QStringLiteral("restaur"),
    };
    const QString word = firstWord(caption);
    for (const QString &stem : stems) {
        if (word.startsWith(stem))
            return true;
    }
    return false;
}

void guardDialogDefaultButtons()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    static const char *const kName = "platform.ui.dialogDefaultGuard";
    if (app->findChild<QObject *>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
        return;
    auto *guard = new DialogDefaultGuard(app);
    guard->setObjectName(QLatin1String(kName));
    app->installEventFilter(guard);
}

namespace {

class CenterOnShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->isWindow() && w->screen()) {
                QRect r = w->frameGeometry();
                r.moveCenter(w->screen()->availableGeometry().center());
                w->move(r.topLeft());
            }
        return false;
    }
};

class FillScreenWhenMaximized : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *w = qobject_cast<QWidget *>(watched);
                w && w->isWindow() && (w->windowState() & Qt::WindowMaximized) && w->screen())
                w->setGeometry(w->screen()->availableGeometry());
        return false;
    }
};

} // namespace

void centerOnScreenWhenShown(QWidget *window) { window->installEventFilter(new CenterOnShow(window)); }

void fillScreenWhenShownMaximized()
{
    QCoreApplication *app = QCoreApplication::instance();
    static const char *const kName = "platform.ui.fillScreenWhenMaximized";
    if (!app || app->findChild<QObject *>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
        return;
    auto *filter = new FillScreenWhenMaximized(app);
    filter->setObjectName(QLatin1String(kName));
    app->installEventFilter(filter);
}

} // namespace platform::ui
