// Drives a modal window that a call under test opens: once the window is up, the
// given action runs on it (clicks a button, types, presses Esc).
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

/// Runs `action` on the next modal window that shows, from inside its event loop.
/// Polls, since the window comes up only once the call under test runs.
inline void whenModalShows(std::function<void(QWidget *)> action)
{
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [action, tries, poll] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            action(modal);
            *poll = nullptr;  // breaks the self-reference
            return;
        }
        if (++*tries < 200) {
            auto again = *poll;
            QTimer::singleShot(10, [again] { again(); });
        }
    };
    QTimer::singleShot(0, [p = *poll] { p(); });
}

/// Runs `action` on the next modal window of class `T` (a Q_OBJECT class) that
/// shows, from inside its event loop; a modal window of another class is left alone
/// (a message box the call shows first, say).
template <class T>
void whenModalShows(std::function<void(T *)> action)
{
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [action, tries, poll] {
        if (auto *modal = qobject_cast<T *>(QApplication::activeModalWidget())) {
            action(modal);
            *poll = nullptr;  // breaks the self-reference
            return;
        }
        if (++*tries < 300) {
            auto again = *poll;
            QTimer::singleShot(10, [again] { again(); });
        }
    };
    QTimer::singleShot(0, [p = *poll] { p(); });
}
