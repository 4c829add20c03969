// Dataset events: their order, cancelling by before-events, error handlers with
// fail/abort/retry, field validate and change events, and view notifications.
#include "platform/db/dataset.h"

#include "dbfixture.h"

using namespace platform::db;
using namespace platform::db::fixtures;

namespace {

// Checks what a table tells its handlers and listeners, and how their answers steer it. SetUp
// stores two rows, 0001 and 0002, before any handler is set, so preparing the data leaves no trace
// in the log. Tests then attach handlers to the table's events, to single fields or as a listener,
// perform an operation, and check the calls made, the returned status and the state left behind.
class EventsTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        TableDef def;
        def.fields = {text("Codigo", 4), text("Nome", 20), kind("Valor", FieldKind::Money)};
        def.indexes = {primary("Codigo")};
        create("CADASTRO.DB", def);
        m_table = openTable("CADASTRO.DB");
        add(*m_table, {{"Codigo", "0001"}, {"Nome", "Ana"}});
        add(*m_table, {{"Codigo", "0002"}, {"Nome", "Bia"}});
    }

    // Replaces the handlers with ones that append their own name to m_log and return a default
    // Status, which lets the operation go on. The error handlers are left alone.
    void record(DatasetEvents &e)
    {
        auto log = [this](const char *what) {
            // The inner lambda copies the pointer to a string literal, so it stays valid after
            // record and its local log are gone.
            return [this, what](Dataset &) {
                m_log << S(what);
                return Status();
            };
        };
        e.beforeOpen = log("beforeOpen");
        e.afterOpen = log("afterOpen");
        e.beforeClose = log("beforeClose");
        e.afterClose = log("afterClose");
        e.beforeInsert = log("beforeInsert");
        e.afterInsert = log("afterInsert");
        e.onNewRecord = log("onNewRecord");
        e.beforeEdit = log("beforeEdit");
        e.afterEdit = log("afterEdit");
        e.beforePost = log("beforePost");
        e.afterPost = log("afterPost");
        e.beforeCancel = log("beforeCancel");
        e.afterCancel = log("afterCancel");
        e.beforeDelete = log("beforeDelete");
        e.afterDelete = log("afterDelete");
        e.beforeScroll = log("beforeScroll");
        e.afterScroll = log("afterScroll");
        e.beforeRefresh = log("beforeRefresh");
        e.afterRefresh = log("afterRefresh");
    }

    QStringList m_log;
    // As a member of the derived class it is destroyed before the session it was built on.
    std::unique_ptr<Table> m_table;
};

struct SequenceCase {
    const char *name;
    // Returns void, which the ASSERT macros inside the actions require. A failed one ends only the
    // action, and the log is still compared afterwards.
    std::function<void(Table &)> action;
    const char *expected;
};

// Takes the parameter through WithParamInterface because EventsTest already derives from the gtest
// Test class, which must be a base only once.
class EventSequenceTest : public EventsTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(EventSequenceTest, FiresInTheEngineOrder)
{
    // Positioning comes before record, so its scroll events stay out of the log.
    ASSERT_TRUE(m_table->first().ok());
    record(m_table->events());
    GetParam().action(*m_table);
    EXPECT_EQ(m_log.join(QLatin1Char(' ')), S(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, EventSequenceTest,
    ::testing::Values(
        SequenceCase{"next", [](Table &t) { ASSERT_TRUE(t.next().ok()); }, "beforeScroll afterScroll"},
        SequenceCase{"nextAtEndDoesNotScroll",
                     [](Table &t) {
                         // Moving from the first to the last row gives the one scroll pair
                         // expected; the next call at the end adds nothing and still succeeds.
                         ASSERT_TRUE(t.last().ok());
                         ASSERT_TRUE(t.next().ok());
                     },
                     "beforeScroll afterScroll"},
        SequenceCase{"insertAndPost",
                     [](Table &t) {
                         // Inserting scrolls as well: the scroll pair is interleaved with the
                         // insert events, and the new record is announced before afterInsert.
                         ASSERT_TRUE(t.insert().ok());
                         ASSERT_TRUE(t.field(S("Codigo")).setValue(S("0003")));
                         ASSERT_TRUE(t.post().ok());
                     },
                     "beforeInsert beforeScroll onNewRecord afterInsert afterScroll beforePost afterPost"},
        SequenceCase{"editThenMovePosts",
                     [](Table &t) {
                         // The changed row is posted before the move starts, so the post pair
                         // comes ahead of the scroll pair.
                         ASSERT_TRUE(t.edit().ok());
                         ASSERT_TRUE(t.field(S("Nome")).setValue(S("Zé")));
                         ASSERT_TRUE(t.next().ok());
                     },
                     "beforeEdit afterEdit beforePost afterPost beforeScroll afterScroll"},
        SequenceCase{"editUnchangedThenMoveCancels",
                     [](Table &t) {
                         // With no field changed there is nothing to save, so the move cancels the
                         // edit instead of posting it.
                         ASSERT_TRUE(t.edit().ok());
                         ASSERT_TRUE(t.next().ok());
                     },
                     "beforeEdit afterEdit beforeCancel afterCancel beforeScroll afterScroll"},
        SequenceCase{"delete", [](Table &t) { ASSERT_TRUE(t.deleteRecord().ok()); },
                     "beforeDelete beforeScroll afterDelete afterScroll"},
        SequenceCase{"refresh", [](Table &t) { ASSERT_TRUE(t.refresh().ok()); }, "beforeRefresh afterRefresh"},
        SequenceCase{"closeAndOpen",
                     [](Table &t) {
                         // Opening reports afterScroll without a beforeScroll, as there is no
                         // earlier row to leave.
                         t.close();
                         ASSERT_TRUE(t.open().ok());
                     },
                     "beforeClose afterClose beforeOpen afterOpen afterScroll"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EventsTest, BeforePostErrorKeepsTheEdit)
{
    // An error returned from a before-event stops the operation and becomes the result of post.
    m_table->events().beforePost = [](Dataset &) { return Status(abortError()); };
    ASSERT_TRUE(m_table->edit().ok());
    ASSERT_TRUE(m_table->field(S("Nome")).setValue(S("X")));
    const Status s = m_table->post();
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(isSilentAbort(s.error()));
    EXPECT_EQ(m_table->state(), DatasetState::Edit);
    EXPECT_FALSE(m_table->next().ok());  // the move's post fails too: the row is not lost
    EXPECT_EQ(m_table->field(S("Nome")).asString(), S("X"));
}

TEST_F(EventsTest, BeforeDeleteErrorKeepsTheRow)
{
    m_table->events().beforeDelete = [](Dataset &) { return Status(abortError()); };
    EXPECT_FALSE(m_table->deleteRecord().ok());
    // Both rows remain, so the handler's error stopped the deletion itself and not just its later
    // events.
    EXPECT_EQ(m_table->recordCount(), 2);
}

struct PostErrorCase {
    const char *name;
    // The answer to the first failure only; the handler returns Fail to a later one.
    ErrorAction firstAnswer;
    bool posted;
    // Compared only when the post fails, so it has no effect in the retry case.
    bool silent;
};

class PostErrorTest : public EventsTest, public ::testing::WithParamInterface<PostErrorCase> {};

// Inserts a row with the existing key 0001 to force a key violation. Fail and Abort leave 2 rows
// and differ in whether the error counts as silent; Retry changes the key to 0009 inside the
// handler, posts again and ends with 3 rows.
TEST_P(PostErrorTest, HandlerAnswerDecides)
{
    int calls = 0;
    QString seen;
    m_table->events().onPostError = [&](Dataset &d, const Error &e) {
        seen = e.message;
        if (++calls == 1 && GetParam().firstAnswer == ErrorAction::Retry)
            d.field(S("Codigo")).setValue(S("0009"));  // the retry runs with a free key
        // Answering Fail from the second call on keeps a retry that fails again from looping
        // forever.
        return calls == 1 ? GetParam().firstAnswer : ErrorAction::Fail;
    };
    ASSERT_TRUE(m_table->insert().ok());
    ASSERT_TRUE(m_table->field(S("Codigo")).setValue(S("0001")));
    const Status s = m_table->post();
    EXPECT_EQ(seen, keyViolationText());
    EXPECT_EQ(s.ok(), GetParam().posted);
    if (!s.ok()) {
        EXPECT_EQ(isSilentAbort(s.error()), GetParam().silent);
    }
    EXPECT_EQ(m_table->recordCount(), GetParam().posted ? 3 : 2);
}

INSTANTIATE_TEST_SUITE_P(Answers, PostErrorTest,
                         ::testing::Values(PostErrorCase{"fail", ErrorAction::Fail, false, false},
                                           PostErrorCase{"abort", ErrorAction::Abort, false, true},
                                           PostErrorCase{"retry", ErrorAction::Retry, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EventsTest, ValidateRefusesAndChangeRunsAfterStore)
{
    Field &valor = m_table->field(S("Valor"));
    QStringList changes;
    valor.setOnValidate([](Field &f) {
        // The validate handler already sees the new value through the field, before it is
        // accepted.
        if (f.asFloat() < 0)
            return Status(dbError(DbErrorCode::InvalidValue, S("Valor negativo.")));
        return Status();
    });
    valor.setOnChange([&](Field &f) {
        changes << f.asString();
        return Status();
    });
    ASSERT_TRUE(m_table->edit().ok());
    EXPECT_FALSE(valor.setValue(-1.0));
    EXPECT_EQ(m_table->lastError().message, S("Valor negativo."));
    // The refused value left no trace: Valor was never filled in for this row and is still null.
    EXPECT_TRUE(valor.isNull());
    EXPECT_TRUE(valor.setValue(2.5));
    // A single entry shows that the refused -1 did not reach the change handler.
    EXPECT_EQ(changes, L({"2,5"}));
    // Handlers survive a close and reopen.
    ASSERT_TRUE(m_table->post().ok());
    m_table->close();
    ASSERT_TRUE(m_table->open().ok());
    ASSERT_TRUE(m_table->edit().ok());
    // The field is looked up again by name after reopening, and the validate handler still refuses
    // a negative value.
    EXPECT_FALSE(m_table->field(S("Valor")).setValue(-3.0));
}

TEST_F(EventsTest, ChangeEventCanRewriteTheFieldWhileDetached)
{
    // The rounding on change: detach the handler, write the rounded value, attach again.
    Field &valor = m_table->field(S("Valor"));
    // Declared before it is assigned so that the lambda can capture it by reference and attach
    // itself again.
    Field::Handler trunca;
    trunca = [&](Field &f) {
        // Rounds to two decimals: 10.005 gives about 1000.5, adding 0.5 makes 1001, and the
        // division returns 10.01.
        const double rounded = std::trunc(f.asFloat() * 100 + 0.5) / 100;
        if (rounded != f.asFloat()) {
            // Detached during the write, because setValue would otherwise call this handler again
            // from within itself.
            f.setOnChange(nullptr);
            f.setValue(rounded);
            f.setOnChange(trunca);
        }
        return Status();
    };
    valor.setOnChange(trunca);
    ASSERT_TRUE(m_table->edit().ok());
    ASSERT_TRUE(valor.setValue(10.005));
    EXPECT_EQ(valor.asString(), S("10,01"));
}

TEST_F(EventsTest, ViewsAreToldUnlessControlsAreDisabled)
{
    QList<DatasetChange> changes;
    ASSERT_TRUE(m_table->first().ok());
    const int id = m_table->addListener([&](DatasetChange c, int) { changes << c; });
    ASSERT_TRUE(m_table->next().ok());
    EXPECT_TRUE(changes.contains(DatasetChange::Scroll));
    changes.clear();
    // Disabling is counted: after two calls the first enableControls still keeps the listener
    // quiet, and the second one sends a single Data change in place of the missed scrolls.
    m_table->disableControls();
    m_table->disableControls();
    ASSERT_TRUE(m_table->first().ok());
    ASSERT_TRUE(m_table->next().ok());
    m_table->enableControls();
    EXPECT_TRUE(changes.isEmpty());
    m_table->enableControls();
    EXPECT_EQ(changes, QList<DatasetChange>{DatasetChange::Data});
    m_table->removeListener(id);
    changes.clear();
    ASSERT_TRUE(m_table->first().ok());
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(EventsTest, EditErrorWhenAnotherUserDeletedTheRow)
{
    // A second Table on the same file plays the other user. Both stand on 0001 when it is deleted,
    // so m_table holds a row that is gone and finds out only when edit is called.
    auto other = openTable("CADASTRO.DB");
    ASSERT_TRUE(m_table->first().ok());
    ASSERT_TRUE(other->deleteRecord().ok());
    int calls = 0;
    m_table->events().onEditError = [&](Dataset &, const Error &) {
        ++calls;
        return ErrorAction::Abort;
    };
    const Status s = m_table->edit();
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(isSilentAbort(s.error()));
    EXPECT_EQ(calls, 1);
    // The failed edit leaves the table browsing, not half way into an edit.
    EXPECT_EQ(m_table->state(), DatasetState::Browse);
}

} // namespace
