// Exclusive use of a work table: a second holder, here or in another process, is
// told the table is busy; the lock returns when released or when its holder dies.
#include "platform/db/tablelock.h"

#include "dbfixture.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform::db;
using namespace platform::db::fixtures;

namespace {

class TableLockTest : public DbFixture {
protected:
    QString path() const { return folder() + S("/TBLMC.DB"); }

    /// Exit status of a child process that tries to take the lock.
    int tryInChild()
    {
        const pid_t pid = fork();
        if (pid == 0)
            _exit(TableLock::acquire(path()).ok() ? 0 : 1);
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(TableLockTest, SecondHolderIsToldTheTableIsBusy)
{
    auto first = TableLock::acquire(path());
    ASSERT_TRUE(first.ok());
    auto second = TableLock::acquire(path());
    ASSERT_FALSE(second.ok());
    EXPECT_TRUE(isError(second.error(), DbErrorCode::Busy));
    EXPECT_EQ(tryInChild(), 1);
    first->reset();
    EXPECT_EQ(tryInChild(), 0);
    EXPECT_TRUE(TableLock::acquire(path()).ok());
}

TEST_F(TableLockTest, LockOfADeadProcessIsTakenOver)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        auto lock = TableLock::acquire(path());
        const char ok = lock.ok() ? 1 : 0;
        (void)::write(ready[1], &ok, 1);
        pause();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);
    EXPECT_FALSE(TableLock::acquire(path()).ok());
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    EXPECT_TRUE(TableLock::acquire(path()).ok());
    ::close(ready[0]);
    ::close(ready[1]);
}

} // namespace
