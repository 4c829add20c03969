// The command boundary: a silent abort ends quietly, wherever it came from; any
// other failure is shown once; an escaping exception never reaches Qt.
#include "platform/db/errors.h"
#include "platform/ui/command.h"
#include "platform/ui/dialoghook.h"
#include "qtprint.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform;
using namespace platform::ui;

namespace {

Status cancelledAfterItsMessage() { return silentAbort(); }

// A caller that stops on the failure of what it calls and passes it up unchanged.
Status commandThatCalls(const std::function<Status()> &step, bool *ranAfter)
{
    // A failed step returns here before *ranAfter is set, so the flag tells whether the caller
    // went on past the step.
    if (Status s = step(); !s)
        return s;
    *ranAfter = true;
    return {};
}

struct CommandCase {
    const char *name;
    std::function<Status()> step;
    CommandOutcome outcome;
    // The cases that expect no box hold u"", which the test turns into an empty QString and checks
    // against an empty request list.
    const char16_t *shown;  // text of the error box; empty: none
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure, instead of the
// raw bytes of the struct.
void PrintTo(const CommandCase &c, std::ostream *out) { *out << c.name; }

class RunCommandTest : public testing::TestWithParam<CommandCase> {};

TEST_P(RunCommandTest, ShowsOnlyRealFailures)
{
    const CommandCase &c = GetParam();
    ScriptedDialogs user;
    bool ranAfter = false;
    const CommandOutcome outcome = runCommand(nullptr, [&] { return commandThatCalls(c.step, &ranAfter); });
    EXPECT_EQ(outcome, c.outcome);
    // The code after the step may run for Done alone: an abort or an error returns early, and an
    // exception unwinds past it.
    EXPECT_EQ(ranAfter, c.outcome == CommandOutcome::Done);
    const QString shown = QString::fromUtf16(c.shown);
    if (shown.isEmpty()) {
        EXPECT_TRUE(user.requests().empty());
    } else {
        // ASSERT leaves the test on a wrong count, so requests()[0] below is not read from an
        // empty list.
        ASSERT_EQ(user.requests().size(), 1u);
        EXPECT_EQ(user.requests()[0].kind, MessageKind::Error);
        EXPECT_EQ(user.requests()[0].text, shown);
    }
}

// The Failure case fixes how an error's two parts are joined: "Tabela não encontrada." with
// CAIX0001.DB is shown as "CAIX0001.DB: Tabela não encontrada.".
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RunCommandTest,
    testing::Values(
        CommandCase{"Done", [] { return Status(); }, CommandOutcome::Done, u""},
        CommandCase{"SilentAbort", cancelledAfterItsMessage, CommandOutcome::Aborted, u""},
        CommandCase{"AbortFromADatasetEvent", [] { return Status(db::abortError()); }, CommandOutcome::Aborted, u""},
        CommandCase{"Failure",
                    [] { return Status(makeError(QStringLiteral("Tabela não encontrada."), QStringLiteral("CAIX0001.DB"))); },
                    CommandOutcome::Failed, u"CAIX0001.DB: Tabela não encontrada."},
        CommandCase{"EscapingException", []() -> Status { throw std::runtime_error("falha interna"); },
                    CommandOutcome::Failed, u"falha interna"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SilentAbortTest, IsRecognisedInsideResults)
{
    const Result<int> r = silentAbort();
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(isSilentAbort(r.error()));
    // Wording does not make an abort: an ordinary error that speaks of cancelling is still a
    // failure to show.
    EXPECT_FALSE(isSilentAbort(makeError(QStringLiteral("Operação cancelada."))));
    EXPECT_FALSE(isSilentAbort(Status()));
}

} // namespace
