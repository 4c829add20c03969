// A survey of the dialogs a call opens: each modal dialog that comes up is looked at
// once it holds the focus (is a destructive button its default, or the focused button
// Enter would press?) and then handed back to the test, which closes or confirms it.
#pragma once

#include "platform/ui/dialogdefaults.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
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
