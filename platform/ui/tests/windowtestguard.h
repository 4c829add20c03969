// Keeps a window test from hanging. A window test blocks inside the modal loop of each
// window it opens until a step closes it; when a step fails, the window it leaves
// open, or one that shows later with nobody to drive it, would block the test program
// until the runner kills it. So:
// - every wait of a window test waits on a condition, with a limit meant for a loaded
//   machine under the sanitizers (`waitLimitMs`);
// - once a step fails (a fatal failure, or a harness wait that ran out), the test is
//   abandoned: every modal window that is open or shows until the test ends is
//   closed, so the test runs to its end and the next one starts;
// - a test that runs past `testLimitMs` fails and is abandoned the same way, and one
//   that still runs a minute later (blocked outside any event loop) stops the test
//   program with its name, long before the runner's own timeout.
// Including this header (testapplication.h and modaldriver.h do) installs the guard
// once per test program.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace windowtest {

namespace detail {

inline int fromEnvironment(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

/// The guard's state; never destroyed, since the watchdog thread outlives main.
struct State {
    quint64 serial = 0;      // counts the tests started
    bool running = false;    // a test runs (between its start and its end)
    bool abandoned = false;  // the running test failed a step: its windows are closed
    int testLimitMs = fromEnvironment("VORN_TEST_LIMIT_S", 300) * 1000;
    int waitLimitMs = fromEnvironment("VORN_TEST_WAIT_MS", 60000);
    int graceMs = fromEnvironment("VORN_TEST_GRACE_S", 60) * 1000;
    std::string name;
    QPointer<QTimer> closer;  // closes the modal windows of an abandoned test
    QPointer<QTimer> limit;   // abandons the test that runs past its limit

    // The watchdog thread's side.
    std::mutex mutex;
    std::condition_variable changed;
    bool watching = false;
    bool armed = false;
    std::chrono::steady_clock::time_point deadline;
    std::string armedName;
};

inline State &state()
{
    static State *s = new State;
    return *s;
}

} // namespace detail

/// How long a window test waits for one condition (a window shown, a focus, a row
/// stored, a button released) before its step fails: long enough for a loaded
/// machine under the sanitizers. VORN_TEST_WAIT_MS changes it.
inline int waitLimitMs() { return detail::state().waitLimitMs; }

/// How long one test may run before the guard fails it and closes its windows
/// (VORN_TEST_LIMIT_S, in seconds); VORN_TEST_GRACE_S later (a minute) a test still
/// running stops the program.
inline int testLimitMs() { return detail::state().testLimitMs; }

/// Changes the two limits (the harness's own tests); 0 keeps one as it is.
inline void setLimits(int waitMs, int testMs)
{
    if (waitMs > 0)
        detail::state().waitLimitMs = waitMs;
    if (testMs > 0)
        detail::state().testLimitMs = testMs;
}

/// Whether the running test was abandoned after a failed step.
inline bool abandoned() { return detail::state().running && detail::state().abandoned; }

/// Closes the modal windows open, the topmost first (a dialog is rejected); returns
/// how many it closed.
inline int closeModalWindows()
{
    int closed = 0;
    QWidget *previous = nullptr;
    for (QWidget *modal = QApplication::activeModalWidget(); modal && closed < 100;
         modal = QApplication::activeModalWidget()) {
        if (modal == previous) {
            modal->hide();  // it refused to close
            if (QApplication::activeModalWidget() == modal)
                break;
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            dialog->done(QDialog::Rejected);
        } else {
            modal->close();
        }
        previous = modal;
        ++closed;
    }
    return closed;
}

/// Abandons the running test after a failed step (reported by the caller): from the
/// next pass of the event loop on, every modal window open or that shows before the
/// test ends is closed, and the harness's waits give up, so the test ends.
inline void abandonTest()
{
    auto &s = detail::state();
    if (!s.running || s.abandoned || !QCoreApplication::instance())
        return;
    s.abandoned = true;
    auto *closer = new QTimer(QCoreApplication::instance());
    closer->setInterval(20);
    QObject::connect(closer, &QTimer::timeout, closer, [] { closeModalWindows(); });
    closer->start();
    s.closer = closer;
}

/// Calls `step` from the event loop every 10 ms until it returns true. It gives up
/// when the test that armed it ends or is abandoned, and after `limitMs` (then
/// `expired`, when given, runs). Arm it before the call that opens a modal window:
/// that call returns only once the window closes.
inline void poll(std::function<bool()> step, int limitMs, std::function<void()> expired = {})
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    const quint64 test = detail::state().running ? detail::state().serial : 0;
    auto next = std::make_shared<std::function<void()>>();
    *next = [step = std::move(step), expired = std::move(expired), clock, test, limitMs, next] {
        const auto &s = detail::state();
        if ((s.running ? s.serial : 0) != test || (s.running && s.abandoned)) {
            *next = nullptr;  // the test ended or gave up: breaks the self-reference
            return;
        }
        if (step()) {
            *next = nullptr;
            return;
        }
        if (clock->elapsed() >= limitMs) {
            *next = nullptr;
            if (expired)
                expired();
            return;
        }
        QTimer::singleShot(10, [again = *next] { again(); });
    };
    QTimer::singleShot(0, [first = *next] { first(); });
}

namespace detail {

inline void watch(State &s)
{
    std::unique_lock lock(s.mutex);
    for (;;) {
        if (!s.armed) {
            s.changed.wait(lock);
            continue;
        }
        if (s.changed.wait_until(lock, s.deadline) == std::cv_status::timeout && s.armed
            && std::chrono::steady_clock::now() >= s.deadline) {
            std::fprintf(stderr,
                         "\n[  BLOCKED ] %s still runs %d s past its limit of %d s, with its windows "
                         "closed: the test program stops here.\n",
                         s.armedName.c_str(), s.graceMs / 1000, s.testLimitMs / 1000);
            std::fflush(stderr);
            std::fflush(stdout);
            std::_Exit(1);
        }
    }
}

inline void armWatchdog(const std::string &name, int ms)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.armed = true;
    s.armedName = name;
    s.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    if (!s.watching) {
        s.watching = true;
        std::thread([&s] { watch(s); }).detach();
    }
    s.changed.notify_all();
}

inline void disarmWatchdog()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.armed = false;
    s.changed.notify_all();
}

class Listener : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo &info) override
    {
        State &s = state();
        ++s.serial;
        s.running = true;
        s.abandoned = false;
        s.name = std::string(info.test_suite_name()) + '.' + info.name();
        if (QCoreApplication::instance()) {
            auto *limit = new QTimer(QCoreApplication::instance());
            limit->setSingleShot(true);
            QObject::connect(limit, &QTimer::timeout, limit, [] {
                ADD_FAILURE() << "the test ran past its limit of " << testLimitMs() / 1000
                              << " s; its windows are closed";
                abandonTest();
            });
            limit->start(s.testLimitMs);
            s.limit = limit;
        }
        armWatchdog(s.name, s.testLimitMs + s.graceMs);
    }

    void OnTestPartResult(const testing::TestPartResult &result) override
    {
        if (result.fatally_failed())
            abandonTest();
    }

    void OnTestEnd(const testing::TestInfo &info) override
    {
        State &s = state();
        disarmWatchdog();
        delete s.limit.data();
        delete s.closer.data();
        // A modal window shown without a loop of its own (open()) that a failed test
        // left open would take the next test's keys.
        if (QCoreApplication::instance() && info.result() && info.result()->Failed())
            closeModalWindows();
        s.running = false;
        s.abandoned = false;
    }
};

inline bool install()
{
    testing::UnitTest::GetInstance()->listeners().Append(new Listener);
    return true;
}

} // namespace detail

// An inline variable: one guard however many test sources include this.
inline const bool kGuardInstalled = detail::install();

} // namespace windowtest
