// Typing as a user does. A person's keys come one at a time, with the event loop
// running between them: a focus move or a timer that a key queues meets the next key
// (QTest::keyClicks sends the whole word before anything queued runs, so it hides
// the faults a person meets). Every window test types through these helpers.
//   typeLikeAPerson  each key goes where the focus is when it is pressed
//   typeAtPace       each key goes to one widget (an editor the test holds)
//   typeOver         a line edit takes the focus, its text is typed over, Tab leaves
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

namespace typing {

/// What runs between two keys: the posted events and the timers already due (a
/// zero-time timer, a queued focus move).
inline void betweenKeys()
{
    QApplication::processEvents();
    QTest::qWait(2);
    QApplication::processEvents();
}

/// Where a key lands: the focused control or, without one, the active window.
inline QWidget *keyTarget()
{
    if (QWidget *f = QApplication::focusWidget())
        return f;
    if (QWidget *m = QApplication::activeModalWidget())
        return m;
    return QApplication::activeWindow();
}

/// One character key, as the keyboard sends it (a character the keyboard has no key
/// code for brings its text only).
inline void press(QWidget *target, QChar c)
{
    if (c.unicode() < 128) {
        QTest::keyClick(target, c.toLatin1());
        return;
    }
    QKeyEvent down(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &up);
}

} // namespace typing

/// Types `text` key by key into whatever control has the focus at each key, running
/// the event loop between keys. False when no window took a key.
inline bool typeLikeAPerson(const QString &text)
{
    for (const QChar c : text) {
        QWidget *target = typing::keyTarget();
        if (!target)
            return false;
        typing::press(target, c);
        typing::betweenKeys();
    }
    return true;
}

/// Presses `key` where the focus is, then runs the event loop.
inline void pressLikeAPerson(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget *target = typing::keyTarget())
        QTest::keyClick(target, key, modifiers);
    typing::betweenKeys();
}

/// Types `text` into `target` key by key, running the event loop between keys.
inline void typeAtPace(QWidget *target, const QString &text)
{
    QPointer<QWidget> alive = target;
    for (const QChar c : text) {
        if (!alive)
            return;
        typing::press(alive, c);
        typing::betweenKeys();
    }
}

/// Types `text` over the line edit `field`, then leaves it with Tab.
inline void typeOver(QWidget *field, const QString &text)
{
    auto *e = qobject_cast<QLineEdit *>(field);
    ASSERT_NE(e, nullptr);
    e->setFocus();
    QApplication::processEvents();
    e->selectAll();
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    typeAtPace(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
}
