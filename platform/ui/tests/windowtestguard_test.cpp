// The window test guard, seen from outside: this program runs itself on the guarded
// tests below (disabled in a normal run), with short limits, and reads how the run
// ended. A failed step in a modal window ends its test and closes the window, a
// window nobody drives is closed at the test's limit, a test blocked outside any
// event loop stops the program, and in each case the run ends long before the
// runner's own timeout.
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

/// A modal dialog with an "&OK" button, run by `exec`.
struct GuardedDialog : QDialog {
    GuardedDialog()
    {
        ok = new QPushButton(QStringLiteral("&OK"), this);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
    QPushButton *ok;
};

// A step fails (fatally) inside the dialog and leaves it open; the dialog the test
// opens next has nobody to drive it. Both close, and the test ends.
TEST(WindowTestGuardChild, DISABLED_StepFailsInAModalWindow)
{
    whenModalShows([](QWidget *) { ASSERT_TRUE(false) << "the step failed"; });
    GuardedDialog first;
    EXPECT_EQ(first.exec(), QDialog::Rejected);
    GuardedDialog second;
    EXPECT_EQ(second.exec(), QDialog::Rejected);
}

// A dialog nobody drives: closed when the test passes its limit.
TEST(WindowTestGuardChild, DISABLED_WindowNobodyDrives)
{
    GuardedDialog d;
    EXPECT_EQ(d.exec(), QDialog::Rejected);
}

// Runs after the failed ones: the program went on.
TEST(WindowTestGuardChild, DISABLED_NextTestRuns)
{
    // The shortcut's click runs within pressKey: the dialog is accepted when it returns.
    bool accepted = false;
    whenModalShows([&accepted](QWidget *w) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w, windowtest::waitLimitMs()));
        windowtest::pressKey(w, Qt::Key_O);
        accepted = !w->isVisible();
    });
    GuardedDialog d;
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_TRUE(accepted);
}

// Blocked outside any event loop: no window to close, the program stops.
TEST(WindowTestGuardChild, DISABLED_BlockedOutsideAnEventLoop)
{
    QThread::sleep(30);
}

struct GuardedRun {
    bool finished;
    int exitCode;
    qint64 ms;
    QString output;
};

/// Runs this program on the guarded tests `filter` with short limits.
GuardedRun runGuardedTests(const char *filter)
{
    QProcess child;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VORN_TEST_WAIT_MS"), QStringLiteral("3000"));
    env.insert(QStringLiteral("VORN_TEST_LIMIT_S"), QStringLiteral("4"));
    env.insert(QStringLiteral("VORN_TEST_GRACE_S"), QStringLiteral("2"));
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=") + QString::fromLatin1(filter)});
    const bool finished = child.waitForFinished(120000);
    if (!finished) {
        child.kill();
        child.waitForFinished();
    }
    return {finished, child.exitCode(), clock.elapsed(), QString::fromLocal8Bit(child.readAll())};
}

TEST(WindowTestGuard, FailedStepsEndTheirTestsAndTheNextRuns)
{
    const GuardedRun run = runGuardedTests("WindowTestGuardChild.DISABLED_StepFails*:WindowTestGuardChild.DISABLED_WindowNobody*:"
                             "WindowTestGuardChild.DISABLED_NextTestRuns");
    ASSERT_TRUE(run.finished) << "the guarded tests hang:\n" << run.output.toStdString();
    EXPECT_NE(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("[  FAILED  ] WindowTestGuardChild.DISABLED_StepFailsInAModalWindow")))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("the step failed"))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("[  FAILED  ] WindowTestGuardChild.DISABLED_WindowNobodyDrives")))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("ran past its limit of 4 s"))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("[       OK ] WindowTestGuardChild.DISABLED_NextTestRuns")))
        << run.output.toStdString();
}

TEST(WindowTestGuard, TestBlockedOutsideAnEventLoopStopsTheProgram)
{
    const GuardedRun run = runGuardedTests("WindowTestGuardChild.DISABLED_BlockedOutsideAnEventLoop");
    ASSERT_TRUE(run.finished) << "the guarded test hangs:\n" << run.output.toStdString();
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains(QStringLiteral("[  BLOCKED ] WindowTestGuardChild.DISABLED_BlockedOutsideAnEventLoop")))
        << run.output.toStdString();
    EXPECT_LT(run.ms, 25000) << "stopped by the sleep's end, not by the guard";
}

} // namespace
