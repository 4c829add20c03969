// A survey of the dialogs a call opens: each modal dialog that comes up is looked at
// once it holds the focus (is a destructive button its default, or the focused button
// Enter would press? does the keyboard reach every control?) and then handed back to
// the test, which closes or confirms it.
#pragma once

#include "platform/ui/dialogdefaults.h"
#include "platform/ui/navigator.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDateTimeEdit>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <map>

/// What Enter threatens in `dialog` as it stands: the destructive buttons that are its
/// default, and the focused one when it is destructive ("" when none).
inline QString enterHazard(QDialog *dialog)
{
    QStringList found;
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
        if (b->window() == dialog && b->isVisible() && b->isDefault() && platform::ui::isDestructiveCaption(b->text()))
            found << QStringLiteral("default \"%1\"").arg(b->text());
    }
    auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget());
    if (focused && focused->window() == dialog && platform::ui::isDestructiveCaption(focused->text()))
        found << QStringLiteral("focus on \"%1\"").arg(focused->text());
    return found.join(QStringLiteral(", "));
}

/// The class (or object) name and the title of a dialog, as a survey lists it.
inline QString dialogLabel(QDialog *dialog)
{
    const QString name =
        dialog->objectName().isEmpty() ? QString::fromLatin1(dialog->metaObject()->className()) : dialog->objectName();
    return name + u'|' + dialog->windowTitle();
}

/// Runs `open` and, while it runs, hands every modal dialog that shows to `look` once
/// it is active (or after 2 s without becoming active) and then to `leave`, which must
/// close it (reject it, confirm a picker). Dialogs still visible when `open` returns
/// are looked at and rejected too.
inline void surveyDialogs(const std::function<void()> &open, const std::function<void(QDialog *)> &look,
                          const std::function<void(QDialog *)> &leave)
{
    std::map<QDialog *, int> visits;
    QPointer<QDialog> waiting;
    QDeadlineTimer patience;
    const auto visit = [&](QDialog *dialog) {
        // A dialog that stays up after being left is closed as a plain QDialog, so
        // that the survey never waits on it.
        if (++visits[dialog] > 2) {
            dialog->QDialog::done(QDialog::Rejected);
            return;
        }
        look(dialog);
        leave(dialog);
    };
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (dialog != waiting) {
            waiting = dialog;
            patience = QDeadlineTimer(2000);
            dialog->activateWindow();
            return;
        }
        const bool settled = dialog->isActiveWindow() && QApplication::focusWidget()
                             && QApplication::focusWidget()->window() == dialog;
        if (!settled && !patience.hasExpired())
            return;
        waiting = nullptr;
        visit(dialog);
    });
    poll.start();
    open();
    poll.stop();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(w);
        if (dialog && dialog->isVisible()) {
            look(dialog);
            dialog->reject();
        }
    }
}

/// A control as a survey lists it: class, object name and caption.
inline QString controlLabel(const QWidget *w)
{
    QString text;
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        text = b->text();
    QString label = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        label += u'#' + w->objectName();
    if (!text.isEmpty())
        label += u'"' + text + u'"';
    return label;
}

/// The controls of `window` that the keyboard must reach: visible, enabled, taking the
/// focus by Tab, not a cell editor.
inline QList<QWidget *> tabControls(QWidget *window)
{
    QList<QWidget *> out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !w->isVisible() || !w->isEnabled() || w->focusProxy()
            || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        bool editor = false;
        for (QWidget *up = w->parentWidget(); up && up != window && !editor; up = up->parentWidget())
            editor = qobject_cast<QAbstractItemView *>(up) != nullptr;
        if (!editor)
            out << w;
    }
    return out;
}

/// The control that keeps Tab for itself and holds `focus` (a grid or list, or the view
/// whose cell editor `focus` is; a multi-line text), or null.
inline QWidget *tabKeeper(QWidget *focus)
{
    for (QWidget *w = focus; w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<QAbstractItemView *>(w))
            return w;
    }
    if (qobject_cast<QPlainTextEdit *>(focus) || qobject_cast<QTextEdit *>(focus))
        return focus;
    return nullptr;
}

/// How a walk of the focus ended.
struct FocusWalk {
    QSet<QWidget *> reached;
    QStringList faults;   ///< a control that kept the focus with no message, a view left by nothing
    bool stopped = false; ///< a field kept the focus with a message (a check on what it holds)
};

/// Walks the focus of `window` by keys sent to the focused widget, as a user does:
/// Tab (Shift+Tab when `backward`), and Ctrl+Tab (Ctrl+Shift+Tab) where the focused
/// control keeps Tab for itself; forward, each grid is also left once with a cell
/// editor open. Ends when the focus comes back to where it started, leaves the window
/// or stays put. `asked` counts the questions asked so far (a control that keeps the
/// focus after one is a check on its value, not a trap).
inline FocusWalk walkFocus(QWidget *window, bool backward, const std::function<int()> &asked)
{
    FocusWalk walk;
    // Any dialog a key opens is closed, so that the walk never waits on it.
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [window] {
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (modal && modal != window && modal->isVisible())
            modal->QDialog::done(QDialog::Rejected);
    });
    closer.start();
    QWidget *start = QApplication::focusWidget();
    if (!start || start->window() != window)
        return walk;
    QSet<QWidget *> edited;
    int sections = 0;
    const int steps = 3 * static_cast<int>(tabControls(window).size()) + 10;
    for (int step = 0; step < steps; ++step) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus || focus->window() != window)
            break;
        walk.reached.insert(focus);
        QWidget *keeper = tabKeeper(focus);
        if (keeper)
            walk.reached.insert(keeper);
        auto *view = qobject_cast<QAbstractItemView *>(keeper);
        if (!backward && view && focus == view && !edited.contains(view) && view->currentIndex().isValid()
            && (view->model()->flags(view->currentIndex()) & Qt::ItemIsEditable)
            && view->editTriggers() != QAbstractItemView::NoEditTriggers) {
            edited.insert(view);
            view->edit(view->currentIndex());
            focus = QApplication::focusWidget();
        }
        const int before = asked();
        Qt::KeyboardModifiers mods = backward ? Qt::ShiftModifier : Qt::NoModifier;
        if (keeper)
            mods |= Qt::ControlModifier;
        QTest::keyClick(focus, backward ? Qt::Key_Backtab : Qt::Key_Tab, mods);
        QApplication::processEvents();
        QWidget *now = QApplication::focusWidget();
        if (!now || now->window() != window)
            break;
        const bool stayed = now == focus || (keeper && tabKeeper(now) == keeper);
        // A date field walks its day, month and year before Tab leaves it.
        if (stayed && qobject_cast<QDateTimeEdit *>(focus) && ++sections < 4)
            continue;
        sections = 0;
        if (stayed) {
            if (asked() != before) {
                walk.stopped = true;
            } else {
                walk.faults << QStringLiteral("%1 %2 prende o foco").arg(
                    QString::fromLatin1(keeper ? (backward ? "Ctrl+Shift+Tab" : "Ctrl+Tab") : (backward ? "Shift+Tab" : "Tab")),
                    controlLabel(keeper ? keeper : focus));
            }
            break;
        }
        if (now == start)
            break;
    }
    return walk;
}

/// The controls of `window` that neither a walk by Tab nor one by Shift+Tab reaches,
/// and the traps met on the way ("" when the keyboard reaches every control). A walk
/// stopped by a field's check on what it holds is not held against the window.
inline QString unreachedByKeys(QWidget *window, const std::function<int()> &asked)
{
    // The navigator buttons take no focus: each shown one needs its key in the window.
    QStringList semTecla;
    for (auto *nav : window->findChildren<platform::ui::Navigator *>()) {
        if (!nav->isVisible() || nav->window() != window)
            continue;
        for (int i = 0; i < platform::ui::Navigator::kActionCount; ++i) {
            const auto action = static_cast<platform::ui::Navigator::Action>(i);
            if (nav->button(action)->isHidden())
                continue;
            bool bound = false;
            for (QAction *a : window->findChildren<QAction *>())
                bound = bound || (a->isVisible() && !a->associatedObjects().isEmpty()
                                  && a->shortcut() == platform::ui::Navigator::key(action));
            if (!bound)
                semTecla << QStringLiteral("navegador sem tecla: ") + platform::ui::Navigator::hint(action);
        }
    }
    // A menu item's key that a button's Alt letter or another item also takes is
    // ambiguous: Qt then runs neither.
    QStringList ambiguous;
    {
        std::map<QKeySequence, QStringList> owners;
        for (QAction *a : window->findChildren<QAction *>()) {
            if (!a->isVisible() || !a->isEnabled() || a->associatedObjects().isEmpty() || a->shortcut().isEmpty())
                continue;
            if (a->shortcutContext() != Qt::WindowShortcut)
                continue;
            bool shown = false;
            for (QObject *o : a->associatedObjects())
                if (auto *w = qobject_cast<QWidget *>(o); w && (w->isVisible() || qobject_cast<QMenu *>(w)))
                    shown = true;
            if (shown)
                owners[a->shortcut()] << a->text();
        }
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
            if (b->window() != window || !b->isVisible() || !b->isEnabled())
                continue;
            const QKeySequence mnemonic = b->shortcut();
            if (!mnemonic.isEmpty() && owners.count(mnemonic))
                owners[mnemonic] << b->text();
        }
        for (const auto &[key, names] : owners)
            if (names.size() > 1)
                ambiguous << key.toString() + u'=' + names.join(u'/');
    }
    if (!ambiguous.isEmpty())
        semTecla << QStringLiteral("atalho ambíguo ") + ambiguous.join(u", ");
    const QList<QWidget *> controls = tabControls(window);
    if (controls.size() < 2)
        return semTecla.join(QStringLiteral("; "));
    const FocusWalk forward = walkFocus(window, false, asked);
    const FocusWalk back = walkFocus(window, true, asked);
    QStringList problems = forward.faults + back.faults;
    if (!semTecla.isEmpty())
        problems += semTecla;
    if (!forward.stopped || !back.stopped) {
        QStringList missing;
        for (QWidget *w : tabControls(window)) {
            if (!forward.reached.contains(w) && !back.reached.contains(w))
                missing << controlLabel(w);
        }
        if (!missing.isEmpty())
            problems << QStringLiteral("não alcançados: ") + missing.join(QStringLiteral(", "));
    }
    return problems.join(QStringLiteral("; "));
}
