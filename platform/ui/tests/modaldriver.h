// Drives a modal window that a call under test opens: once the window is up, the
// given action runs on it (clicks a button, types, presses Esc). The waits here wait
// on a condition, with the limits of the window test guard (windowtestguard.h).
#pragma once

#include "platform/ui/tests/windowtestguard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>

/// Runs `action` on the next modal window that shows, from inside its event loop.
/// Polls, since the window comes up only once the call under test runs; it gives up
/// when the test ends, or once the wait limit passes.
inline void whenModalShows(std::function<void(QWidget *)> action)
{
    windowtest::poll(
        [action = std::move(action)] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return false;
            action(modal);
            return true;
        },
        windowtest::waitLimitMs());
}

/// Runs `action` on the next modal window of class `T` (a Q_OBJECT class) that
/// shows, from inside its event loop; a modal window of another class is left alone
/// (a message box the call shows first, say).
template <class T>
void whenModalShows(std::function<void(T *)> action)
{
    windowtest::poll(
        [action = std::move(action)] {
            auto *modal = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!modal)
                return false;
            action(modal);
            return true;
        },
        windowtest::waitLimitMs());
}

namespace windowtest {

/// Waits (with the event loop running) until `condition` holds; a wait that runs out
/// fails the step with `what` and abandons the test.
inline bool waitFor(const std::function<bool()> &condition, const char *what, int limitMs = 0)
{
    if (QTest::qWaitFor(condition, limitMs > 0 ? limitMs : waitLimitMs()))
        return true;
    ADD_FAILURE() << "waited in vain for " << what;
    abandonTest();
    return false;
}

/// Presses `key` on `window` as the user does and waits until each button the key
/// pressed is released: a button's shortcut presses it and clicks it a moment later,
/// so what the click does (a window it opens included) runs within this call.
inline bool pressKey(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::AltModifier)
{
    QList<QPointer<QAbstractButton>> downBefore;
    QPointer<QWidget> top = window ? window->window() : nullptr;
    // A modal window just shown may count as active (through the window it stands on)
    // before the application hands it the keyboard; a shortcut pressed in between finds
    // no window of its own and does nothing. The user types once the window has it.
    if (top && top == QApplication::activeModalWidget() && QApplication::activeWindow() != top)
        static_cast<void>(QTest::qWaitFor([&top] { return !top || QApplication::activeWindow() == top; },
                                          std::min(waitLimitMs(), 5000)));
    if (top)
        for (QAbstractButton *b : top->findChildren<QAbstractButton *>())
            if (b->isDown())
                downBefore << b;
    QTest::keyClick(window, key, modifiers);
    QList<QPointer<QAbstractButton>> pressed;
    if (top)
        for (QAbstractButton *b : top->findChildren<QAbstractButton *>())
            if (b->isDown() && !downBefore.contains(b))
                pressed << b;
    const bool released = waitFor(
        [&pressed] {
            for (const auto &b : pressed)
                if (b && b->isDown())
                    return false;
            return true;
        },
        "a button pressed by its shortcut to be released");
    QApplication::processEvents();
    return released;
}

} // namespace windowtest
