// The grid model: rows and columns of the dataset's view, the current row kept in
// step both ways, and the edited row shown as it changes.
#include "platform/ui/datasetmodel.h"
#include "qtprint.h"
#include "tablefixture.h"

#include "platform/db/transaction.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace platform;
using namespace platform::ui;

namespace {

// A model with the given columns over the fixture's table, from its first row.
class ModelFixture : public TableFixture {
protected:
    // The dataset is put on its first row before the model is built, so tests can count on current
    // row 0 at the start. The source must exist before the model, which is built on a raw pointer
    // to it.
    void openModel(const QList<DatasetModel::Column> &columns)
    {
        ASSERT_TRUE(table->first().ok());
        source = std::make_unique<DataSource>(table.get());
        model = std::make_unique<DatasetModel>(source.get());
        model->setColumns(columns);
    }

    // The model goes first because it was given a raw pointer to the source, and the source one to
    // the table. The members are declared in the order that gives the same sequence if they are
    // destroyed without this call.
    void TearDown() override
    {
        model.reset();
        source.reset();
    }

    // Reads with the default display role, so the result is the formatted text of the grid and not
    // the text offered for editing.
    QString cell(int row, int column) const { return model->data(model->index(row, column)).toString(); }

    std::unique_ptr<DataSource> source;
    std::unique_ptr<DatasetModel> model;
};

class DatasetModelTest : public ModelFixture {
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        // The rows are added out of key order, 0002 before 0001, so finding 0001 in row 0 shows
        // that the model follows the index and not the order of insertion.
        add("0002", "Bia", {}, 10.5);
        add("0001", "Ana", QDate(2010, 1, 31), 1234.5);
        add("0003", "Caio");
        openModel({{QStringLiteral("Codigo"), QStringLiteral("Código")}, {QStringLiteral("Nome"), {}},
                   {QStringLiteral("Valor"), QStringLiteral("Valor")}});
    }
};

TEST_F(DatasetModelTest, RowsInIndexOrderWithTheChosenColumns)
{
    ASSERT_EQ(model->rowCount(), 3);
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(cell(0, 0), QStringLiteral("0001"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("Bia"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("1.234,50"));  // an amount as its display says
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    // Nome was given an empty title in SetUp, so its header falls back to the field name, while
    // Codigo shows the title it was given.
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_EQ(model->currentRow(), 0);
}

TEST_F(DatasetModelTest, ReadingTheRowsLeavesTheDatasetWhereItWas)
{
    // The dataset is moved off the first row before the reload; left on row 0, a reload that
    // wrongly rewound the dataset would go unnoticed.
    ASSERT_TRUE(table->next().ok());
    model->reload();
    EXPECT_EQ(value("Nome"), QStringLiteral("Bia"));
    EXPECT_EQ(model->currentRow(), 1);
}

TEST_F(DatasetModelTest, CurrentRowFollowsTheDatasetBothWays)
{
    QSignalSpy moved(model.get(), &DatasetModel::currentRowChanged);
    ASSERT_TRUE(table->last().ok());
    EXPECT_EQ(model->currentRow(), 2);
    // The count is taken before setCurrentRow below, so the one signal belongs to the dataset's
    // own move from row 0 to row 2.
    ASSERT_EQ(moved.count(), 1);
    ASSERT_TRUE(model->setCurrentRow(1).ok());
    EXPECT_EQ(value("Codigo"), QStringLiteral("0002"));
    EXPECT_EQ(model->currentRow(), 1);
}

// The changed name must show twice: from the pending edit before the post, and from the stored row
// after it. Neither step may change the number of rows.
TEST_F(DatasetModelTest, EditedRowShowsItsNewValues)
{
    ASSERT_TRUE(table->edit().ok());
    ASSERT_TRUE(table->field(QStringLiteral("Nome")).setAsString(QStringLiteral("Ana Maria")));
    EXPECT_EQ(cell(0, 1), QStringLiteral("Ana Maria"));
    ASSERT_TRUE(table->post().ok());
    EXPECT_EQ(cell(0, 1), QStringLiteral("Ana Maria"));
    EXPECT_EQ(model->rowCount(), 3);
}

TEST_F(DatasetModelTest, FilterReadsTheRowsAgain)
{
    ASSERT_TRUE(table->setFilter(QStringLiteral("[Nome] = 'Caio'")).ok());
    // Setting the filter's text comes first and switching it on second. The three rows then shrink
    // to the one of Caio, so row 0 now shows 0003.
    ASSERT_TRUE(table->setFiltered(true).ok());
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(cell(0, 0), QStringLiteral("0003"));
}

// The dataset stands on Ana, row 0. Once she is deleted Bia moves up into row 0, so the current
// row keeps its number but holds another record.
TEST_F(DatasetModelTest, DeletedRowLeavesTheGrid)
{
    ASSERT_TRUE(table->deleteRecord().ok());
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(cell(0, 1), QStringLiteral("Bia"));
    EXPECT_EQ(model->currentRow(), 0);
}

class LargeDatasetModelTest : public TableFixture {
protected:
    // Pads to the four digits of the key, so 7 gives "0007" and the text order of the index equals
    // the numeric order.
    static QString code(int n) { return QString::number(n).rightJustified(4, QLatin1Char('0')); }
};

TEST_F(LargeDatasetModelTest, ReadsInBatchesAndAlwaysHoldsTheCurrentRow)
{
    // Two full batches and ten rows more: the first read cannot reach the end, and the jump to the
    // last row needs more than one further batch.
    const int rows = DatasetModel::kBatch * 2 + 10;
    {
        // The rows go in under one transaction, and the braces end the batch object before a model
        // is opened on the table.
        db::Transaction batch(*table);
        ASSERT_TRUE(batch.status().ok());
        for (int i = 1; i <= rows; ++i)
            add(code(i).toUtf8().constData(), "x");
        ASSERT_TRUE(batch.commit().ok());
    }
    ASSERT_TRUE(table->first().ok());
    DataSource source(table.get());
    DatasetModel model(&source);
    EXPECT_EQ(model.rowCount(), DatasetModel::kBatch);
    EXPECT_TRUE(model.canFetchMore());

    // The last row lies beyond the first batch. The model has to read on until it holds that row,
    // which here means the whole table, so nothing is left to fetch.
    ASSERT_TRUE(table->last().ok());
    EXPECT_EQ(model.rowCount(), rows);
    EXPECT_EQ(model.currentRow(), rows - 1);
    EXPECT_FALSE(model.canFetchMore());
    EXPECT_EQ(value("Codigo"), code(rows));
}

// Reading around the current row: a window of rows around it, more above and after on
// demand, and a window around the new row when the dataset moves outside the rows read;
// the rows are always consecutive rows of the index order and the dataset stays put,
// without running its scroll events (only the dataset's own moves run them).
TEST_F(LargeDatasetModelTest, ReadsAroundTheCurrentRow)
{
    // The row counts below hold while both windows fit around row 300 with rows to spare: 300 - 2
    // * kAbove must stay above 1 and 300 + 2 * kAfter below 500. Changing either constant beyond
    // that breaks the expected flags.
    const int rows = 500;
    {
        db::Transaction batch(*table);
        ASSERT_TRUE(batch.status().ok());
        for (int i = 1; i <= rows; ++i)
            add(code(i).toUtf8().constData(), "x");
        ASSERT_TRUE(batch.commit().ok());
    }
    ASSERT_TRUE(table->locate(QStringLiteral("Codigo"), {code(300)}).value());
    int scrolls = 0;
    // Installed after the locate, so the move to 0300 is not counted and the counter starts at
    // zero for the model's own reading.
    table->events().afterScroll = [&scrolls](db::Dataset &) -> Status {
        ++scrolls;
        return {};
    };
    DataSource source(table.get());
    // The final false builds the model unread. Reading around the current row has to be chosen
    // before read(), or the first read would already have taken rows the other way.
    DatasetModel model(&source, {{QStringLiteral("Codigo"), {}}, {QStringLiteral("Nome"), {}}}, nullptr, false);
    model.setReadAroundCurrent(true);
    model.read();
    constexpr int above = DatasetModel::kAbove, after = DatasetModel::kAfter;

    // What the model shows: first code, rows, current row, more above, more after.
    struct Shown {
        int first, count, current;
        bool above, after;
    };
    // Checks the code of each row held, not just the counts: row r must show code(first + r), so a
    // gap, a repeated row or a wrong join between two fetches fails at the row where it starts.
    const auto expectShown = [&](const Shown &e, const char *step) {
        EXPECT_EQ(model.rowCount(), e.count) << step;
        EXPECT_EQ(model.currentRow(), e.current) << step;
        EXPECT_EQ(model.canFetchAbove(), e.above) << step;
        EXPECT_EQ(model.canFetchMore(), e.after) << step;
        for (int r = 0; r < model.rowCount(); ++r)
            ASSERT_EQ(model.index(r, 0).data().toString(), code(e.first + r)) << step << " row " << r;
    };
    // The window runs from 300 - above to 300 + after. That is above + 1 + after rows, with 0300
    // at index above, since the rows before it are counted from zero.
    expectShown({300 - above, above + 1 + after, above, true, true}, "opened on 0300");
    EXPECT_EQ(value("Codigo"), code(300));

    // The fetched rows go in at the front, so the current row's index grows by the same number,
    // from above to 2 * above, although the dataset still stands on 0300.
    EXPECT_EQ(model.fetchAbove(), above);
    expectShown({300 - 2 * above, 2 * above + 1 + after, 2 * above, true, true}, "scrolled up");
    EXPECT_EQ(value("Codigo"), code(300));
    model.fetchMore({});
    expectShown({300 - 2 * above, 2 * above + 1 + 2 * after, 2 * above, true, true}, "scrolled down");
    EXPECT_EQ(scrolls, 0) << "reading the grid moved the dataset";

    // Row 1 is outside the rows read, so the window is built anew around it. With nothing above,
    // it holds row 1 and the rows after it.
    ASSERT_TRUE(table->first().ok());
    expectShown({1, 1 + after, 0, false, true}, "first");
    // Five rows down is still inside the window, so only the current row changes and the rows stay
    // as read. This needs kAfter to be at least 5.
    ASSERT_TRUE(table->moveBy(5).ok());
    expectShown({1, 1 + after, 5, false, true}, "within the rows read");
    ASSERT_TRUE(table->last().ok());
    expectShown({rows - above, above + 1, above, true, false}, "last");
    // The moves to the first row, by five and to the last each ran the event. Resetting here
    // leaves the fetchAbove and the locate below as the only steps counted.
    scrolls = 0;
    EXPECT_EQ(model.fetchAbove(), above);
    expectShown({rows - 2 * above, 2 * above + 1, 2 * above, true, false}, "up from the last");
    ASSERT_TRUE(table->locate(QStringLiteral("Codigo"), {code(3)}).value());
    // Code 3 has just two rows above it, so the window is cut short at the top: 2 + 1 + after
    // rows, with the current row at index 2.
    expectShown({1, 3 + after, 2, false, true}, "near the top");
    EXPECT_EQ(scrolls, 1) << "only the dataset's own move scrolls it";
}

// Both models listen to one source and read the same dataset. One model's reading must not count
// as a change for the other, or each would set the other reading again; both must settle on the
// single filtered row.
TEST_F(LargeDatasetModelTest, TwoGridsOnOneDatasetDoNotBounce)
{
    add("0001", "Ana");
    add("0002", "Bia");
    DataSource source(table.get());
    DatasetModel first(&source);
    DatasetModel second(&source);
    ASSERT_TRUE(table->setFilter(QStringLiteral("[Nome] = 'Bia'")).ok());
    ASSERT_TRUE(table->setFiltered(true).ok());
    EXPECT_EQ(first.rowCount(), 1);
    EXPECT_EQ(second.rowCount(), 1);
}

TEST_F(DatasetModelTest, CalculatedColumnIsReadThroughTheDatasetAndLeavesItWhereItWas)
{
    // The model is dropped before the table closes and gains a field, and a new one is built once
    // the table is open and on its second row. The source stays, as it is tied to the same table
    // object.
    model.reset();
    table->close();
    ASSERT_TRUE(table->addCalculatedField({QStringLiteral("Dobro"), db::FieldKind::Money, 0}).ok());
    table->events().onCalcFields = [](db::Dataset &d) {
        d.field(QStringLiteral("Dobro")).setAsFloat(d.field(QStringLiteral("Valor")).asFloat() * 2);
        return Status();
    };
    ASSERT_TRUE(table->open().ok());
    ASSERT_TRUE(table->first().ok());
    ASSERT_TRUE(table->next().ok());
    model = std::make_unique<DatasetModel>(source.get());
    model->setColumns({{QStringLiteral("Codigo"), {}}, {QStringLiteral("Dobro"), {}}});
    ASSERT_EQ(model->rowCount(), 3);
    // Dobro is twice Valor: 1234.5 gives 2.469,00 and 10.5 gives 21,00. Row 0 has to be calculated
    // although the dataset stands on row 1, and the checks below see that it is still there.
    EXPECT_EQ(cell(0, 1), QStringLiteral("2.469,00"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("21,00"));
    EXPECT_EQ(value("Codigo"), QStringLiteral("0002"));
    EXPECT_EQ(model->currentRow(), 1);

    // A second grid walking the same dataset must not set the first one reading again.
    DatasetModel second(source.get());
    second.setColumns({{QStringLiteral("Codigo"), {}}, {QStringLiteral("Dobro"), {}}});
    ASSERT_TRUE(table->setFilter(QStringLiteral("[Nome] = 'Bia'")).ok());
    ASSERT_TRUE(table->setFiltered(true).ok());
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(second.rowCount(), 1);
}

// A table larger than one batch, added in reverse of its key (0001..0600) so that
// the index order shows; key 0000 is left for a row that goes first.
class PagedDatasetModelTest : public ModelFixture {
protected:
    static constexpr int kRows = 600;

    void SetUp() override
    {
        TableFixture::SetUp();
        db::Transaction batch(*table);
        ASSERT_TRUE(batch.status().ok());
        for (int i = 0; i < kRows; ++i) {
            // For i = 0 this adds code 0600 with name N599 and amount 0; for i = 599, code 0001
            // with N000 and 299.5. In index order row r therefore holds code r + 1, name N
            // followed by r, and amount (599 - r) * 0.5.
            const QByteArray code = QByteArray::number(kRows - i).rightJustified(4, '0');
            const QByteArray name = "N" + QByteArray::number(kRows - 1 - i).rightJustified(3, '0');
            add(code.constData(), name.constData(), {}, i * 0.5);
        }
        ASSERT_TRUE(batch.commit().ok());
        openModel({{QStringLiteral("Codigo"), {}}, {QStringLiteral("Nome"), {}}, {QStringLiteral("Valor"), {}}});
    }
};

TEST_F(PagedDatasetModelTest, ReadsPagesInIndexOrder)
{
    int scrolls = 0;
    table->events().afterScroll = [&scrolls](db::Dataset &) -> Status {
        ++scrolls;
        return {};
    };
    EXPECT_EQ(model->rowCount(), DatasetModel::kBatch);
    // In Warning mode the tester logs a broken model rule, such as rows that change without the
    // matching signals, and does not fail the test by itself. It stays attached while the pages
    // come in.
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    while (model->canFetchMore())
        model->fetchMore();
    ASSERT_EQ(model->rowCount(), kRows);
    EXPECT_EQ(cell(0, 1), QStringLiteral("N000"));
    EXPECT_EQ(cell(kRows - 1, 1), QStringLiteral("N599"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("299,50"));
    EXPECT_EQ(value("Nome"), QStringLiteral("N000"));  // reading did not move the dataset
    EXPECT_EQ(scrolls, 0);
    // The handler refers to the local scrolls, while the table belongs to the fixture and outlives
    // this body, so the handler is removed before the counter goes.
    table->events().afterScroll = {};
}

TEST_F(PagedDatasetModelTest, FollowsPostsAndTheCurrentRow)
{
    QSignalSpy current(model.get(), &DatasetModel::currentRowChanged);
    ASSERT_TRUE(table->next().ok());
    ASSERT_FALSE(current.isEmpty());
    EXPECT_EQ(current.last().at(0).toInt(), 1);
    ASSERT_TRUE(model->setCurrentRow(5).ok());
    EXPECT_EQ(value("Nome"), QStringLiteral("N005"));
    ASSERT_TRUE(table->edit().ok());
    ASSERT_TRUE(table->field(QStringLiteral("Valor")).setAsFloat(1.25));
    EXPECT_EQ(cell(5, 2), QStringLiteral("1,25"));  // shown while typing
    // Key 0000 sorts before 0001, so the added row becomes row 0 and the rest move down by one.
    // The dataset is left on the new row, and the model's current row goes from 5 to 0 with it.
    add("0000", "A000");
    EXPECT_EQ(cell(0, 1), QStringLiteral("A000"));
    EXPECT_EQ(model->currentRow(), 0);
}

TEST_F(PagedDatasetModelTest, QuietWhileControlsAreDisabled)
{
    // Counting resets shows that the work is put off and done once: none while the controls are
    // disabled, exactly one when they are enabled again, and by then the new row is already in
    // place.
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    table->disableControls();
    add("0000", "A000");
    EXPECT_EQ(resets.count(), 0);
    table->enableControls();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(cell(0, 1), QStringLiteral("A000"));
}

// --- editing -------------------------------------------------------------------------

// An editable model over Codigo, Nome, Data, Valor and Simples of three rows.
class EditableModelTest : public ModelFixture {
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        add("0001", "Ana", QDate(2010, 1, 31), 10);
        add("0002", "Bia", {}, 20);
        add("0003", "Caio", {}, 30);
        openModel({{QStringLiteral("Codigo"), {}}, {QStringLiteral("Nome"), {}}, {QStringLiteral("Data"), {}},
                   {QStringLiteral("Valor"), {}}, {QStringLiteral("Simples"), {}}});
        // Rows are added in key order here, so row n holds code n + 1. Editing has to be switched
        // on, and the tests of this fixture depend on it.
        model->setReadOnly(false);
    }
    QModelIndex at(int row, int column) const { return model->index(row, column); }
};

struct CellCase {
    const char *name;
    // An index into the fixture's columns: 1 is Nome, 2 is Data and 3 is Valor.
    int column;
    const char *typed;
    const char *stored;    ///< the field's text afterwards
    const char *refusal;   ///< the message of a refused text; empty when accepted
};

// The fixture already derives from a test class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second test base.
class CellTextTest : public EditableModelTest, public testing::WithParamInterface<CellCase> {};

TEST_P(CellTextTest, GoesThroughTheFieldOfThatRow)
{
    const CellCase &c = GetParam();
    // The dataset stands on row 0 and the cell is in row 1, so setCell has to move the dataset
    // before it writes.
    const Status s = model->setCell(at(1, c.column), QString::fromUtf8(c.typed));
    EXPECT_EQ(s.ok() ? QString() : s.error().message, QString::fromUtf8(c.refusal));
    EXPECT_EQ(value("Codigo"), QStringLiteral("0002")) << "the cell's row became current";
    // Holds for the refused texts too: the row enters edit before the field judges the text, and a
    // refusal does not take it out again.
    EXPECT_EQ(table->state(), db::DatasetState::Edit);
    const QString field = model->column(c.column).field;
    EXPECT_EQ(table->field(field).asString(), QString::fromUtf8(c.stored));
    EXPECT_EQ(cell(1, c.column), table->field(field).displayText()) << "the grid shows the field";
    EXPECT_EQ(model->data(at(1, c.column), Qt::EditRole).toString(), table->field(field).editText());
    EXPECT_EQ(cell(0, 1), QStringLiteral("Ana")) << "the other rows keep their texts";
}

// Row 0002 starts with Valor 20 and no Data, which is what the two refused cases must find
// afterwards. The long name is cut to 20 characters, and "1.234,56" loses its thousands point in
// the field's text. 29/02/2024 is a real leap day; 31/02/2024 is not a date.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CellTextTest,
    testing::Values(CellCase{"texto_cortado_no_tamanho", 1, "Beatriz Aparecida dos Santos", "Beatriz Aparecida do", ""},
                    CellCase{"valor_com_virgula_e_milhar", 3, "1.234,56", "1234,56", ""},
                    CellCase{"data_ddmmaaaa", 2, "29/02/2024", "29/02/2024", ""},
                    CellCase{"vazio_apaga", 3, "", "", ""},
                    CellCase{"valor_invalido_recusado", 3, "abc", "20",
                             "'abc' não é um valor válido para o campo Valor."},
                    CellCase{"data_invalida_recusada", 2, "31/02/2024", "",
                             "'31/02/2024' não é um valor válido para o campo Data."}),
    [](const testing::TestParamInfo<CellCase> &info) { return std::string(info.param.name); });

TEST_F(EditableModelTest, ValidateAndChangeEventsRunAndARefusalKeepsTheValue)
{
    QStringList changed;
    // The handler already sees the new text through asString(), so refusing has to bring the old
    // value back: after "Xavier" the field must read "Ana" again.
    table->field(QStringLiteral("Nome")).setOnValidate([](db::Field &f) -> Status {
        if (f.asString().startsWith(QLatin1Char('X')))
            return makeError(QStringLiteral("Nome não pode começar com X."));
        return {};
    });
    table->field(QStringLiteral("Nome")).setOnChange([&changed](db::Field &f) -> Status {
        changed << f.asString();
        return {};
    });
    const Status refused = model->setCell(at(0, 1), QStringLiteral("Xavier"));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, QStringLiteral("Nome não pode começar com X."));
    EXPECT_EQ(value("Nome"), QStringLiteral("Ana"));
    ASSERT_TRUE(model->setCell(at(0, 1), QStringLiteral("Ana Paula")).ok());
    // The list holds one entry, so the change event did not run for the refused "Xavier".
    EXPECT_EQ(changed, QStringList{QStringLiteral("Ana Paula")});
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
    // setData can only answer true or false, as Qt's interface has it, so the reason for a refusal
    // is kept in lastError().
    EXPECT_FALSE(model->setData(at(0, 1), QStringLiteral("Xuxa")));
    EXPECT_EQ(model->lastError().message, QStringLiteral("Nome não pode começar com X."));
}

TEST_F(EditableModelTest, FormatChangesOnlyTheTextShown)
{
    DatasetModel::Column codigo{QStringLiteral("Codigo"), {}};
    // Puts a point after the first character: "0002" is shown as "0.002", while the edit role
    // still gives "0002".
    codigo.format = [](const QString &text) -> QString { return text.left(1) + QLatin1Char('.') + text.mid(1); };
    model->setColumns({codigo, {QStringLiteral("Nome"), {}}});
    EXPECT_EQ(cell(1, 0), QStringLiteral("0.002"));
    EXPECT_EQ(model->data(model->index(1, 0), Qt::EditRole).toString(), QStringLiteral("0002"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("Bia"));
    ASSERT_TRUE(model->setCell(model->index(1, 0), QStringLiteral("0009")).ok());
    EXPECT_EQ(value("Codigo"), QStringLiteral("0009")) << "the field takes the typed text, not the shown one";
}

TEST_F(EditableModelTest, WritingAnotherRowPostsThePendingEdit)
{
    ASSERT_TRUE(model->setCell(at(0, 1), QStringLiteral("Ana Paula")).ok());
    // Writing to row 2 means leaving row 0 while its edit is pending, so the model has to post
    // "Ana Paula" first. The explicit post below then covers Caio's row alone.
    ASSERT_TRUE(model->setCell(at(2, 1), QStringLiteral("Caio César")).ok());
    EXPECT_EQ(value("Codigo"), QStringLiteral("0003"));
    ASSERT_TRUE(table->post().ok());
    EXPECT_EQ(cell(0, 1), QStringLiteral("Ana Paula"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("Caio César"));
    ASSERT_TRUE(table->first().ok());
    EXPECT_EQ(value("Nome"), QStringLiteral("Ana Paula")) << "stored, not only shown";
}

TEST_F(EditableModelTest, RefusedPostGoesThroughTheHandlerAndKeepsTheRow)
{
    int handled = 0;
    table->events().onPostError = [&handled](db::Dataset &, const Error &) {
        ++handled;
        return db::ErrorAction::Fail;
    };
    // Code 0002 already belongs to the next row. Writing it to the cell is accepted, and the clash
    // only appears when the move to row 2 tries to post.
    ASSERT_TRUE(model->setCell(at(0, 0), QStringLiteral("0002")).ok());
    const Status moved = model->setCurrentRow(2);
    ASSERT_FALSE(moved.ok());
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(table->isEditing());
    // A refused post must stop the move as well: the model and the dataset both stay on row 0,
    // still in edit, and the error handler has run once.
    EXPECT_EQ(model->currentRow(), 0);
    EXPECT_EQ(cell(0, 0), QStringLiteral("0002")) << "what was typed is still there to be mended";
}

struct EditableCase {
    const char *name;
    bool modelReadOnly;
    bool columnReadOnly;
    const char *field;
    bool editable;
};

class EditableColumnTest : public ModelFixture, public testing::WithParamInterface<EditableCase> {};

TEST_P(EditableColumnTest, OnlyDataFieldsOfAnEditableModel)
{
    const EditableCase &c = GetParam();
    add("0001", "Ana", {}, 10);
    // The calculated field is added while the table is closed, and the model is opened after the
    // table is open again. The row added before that gives the test a cell to try.
    table->close();
    ASSERT_TRUE(table->addCalculatedField({QStringLiteral("Dobro"), db::FieldKind::Money, 0}).ok());
    ASSERT_TRUE(table->open().ok());
    DatasetModel::Column column{QString::fromUtf8(c.field), {}};
    column.readOnly = c.columnReadOnly;
    openModel({column});
    model->setReadOnly(c.modelReadOnly);
    const QModelIndex index = model->index(0, 0);
    // canEdit, the item flags and setCell must agree in each case, so that a view does not open an
    // editor on a cell whose text would then be refused.
    EXPECT_EQ(model->canEdit(index), c.editable);
    EXPECT_EQ((model->flags(index) & Qt::ItemIsEditable) != 0, c.editable);
    const Status s = model->setCell(index, QStringLiteral("9"));
    EXPECT_EQ(s.ok(), c.editable);
    EXPECT_EQ(table->isEditing(), c.editable) << "a refused cell starts no edit";
}

INSTANTIATE_TEST_SUITE_P(Columns, EditableColumnTest,
                         testing::Values(EditableCase{"campo_de_dados", false, false, "Nome", true},
                                         EditableCase{"modelo_somente_leitura", true, false, "Nome", false},
                                         EditableCase{"coluna_somente_leitura", false, true, "Nome", false},
                                         EditableCase{"campo_calculado", false, false, "Dobro", false}),
                         [](const testing::TestParamInfo<EditableCase> &info) { return std::string(info.param.name); });

TEST_F(EditableModelTest, AppendedRowShowsAtTheEndUntilCancelled)
{
    // Starting from row 1, not the last row, shows that the new row appears at the end whatever
    // the current row is, and that cancelling returns to the row the insert started from.
    ASSERT_TRUE(model->setCurrentRow(1).ok());
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_TRUE(model->appendRow().ok());
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->insertingRow(), 3);
    EXPECT_EQ(model->currentRow(), 3);
    // The second call succeeds without adding anything, because the new row already there is still
    // blank.
    EXPECT_TRUE(model->appendRow().ok());
    EXPECT_EQ(model->rowCount(), 4) << "an untouched new row is not appended twice";
    ASSERT_TRUE(model->setCell(model->index(3, 1), QStringLiteral("Davi")).ok());
    EXPECT_EQ(cell(3, 1), QStringLiteral("Davi"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("Bia")) << "the row the insert started on keeps its texts";
    ASSERT_TRUE(table->cancel().ok());
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->insertingRow(), -1);
    EXPECT_EQ(model->currentRow(), 1);
    EXPECT_EQ(cell(1, 1), QStringLiteral("Bia"));
}

TEST_F(EditableModelTest, InsertedRowShowsBeforeTheCurrentAndTakesItsPlaceWhenPosted)
{
    ASSERT_TRUE(model->setCurrentRow(2).ok());
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_TRUE(model->insertRow().ok());
    ASSERT_EQ(model->rowCount(), 4);
    // The new row takes index 2 and pushes Caio to 3, which is why the move below goes to row 3 to
    // reach him.
    EXPECT_EQ(model->insertingRow(), 2);
    ASSERT_TRUE(model->setCell(model->index(2, 0), QStringLiteral("0000")).ok());
    ASSERT_TRUE(model->setCell(model->index(2, 1), QStringLiteral("Zeca")).ok());
    // Moving away posts the new row; the rows are read again in index order.
    ASSERT_TRUE(model->setCurrentRow(3).ok());
    ASSERT_EQ(model->rowCount(), 4);
    // Code 0000 sorts first, so once posted Zeca goes from row 2 to row 0, and Ana and Bia move
    // down to 1 and 2. Caio is in row 3 both before and after.
    EXPECT_EQ(cell(0, 1), QStringLiteral("Zeca"));
    EXPECT_EQ(value("Nome"), QStringLiteral("Caio"));
    EXPECT_EQ(model->currentRow(), 3);
}

TEST_F(EditableModelTest, UntouchedNewRowIsDroppedWhenLeft)
{
    ASSERT_TRUE(model->appendRow().ok());
    // Leaving the blank row must neither post it nor fail: both the model and the table are back
    // to three rows.
    ASSERT_TRUE(model->setCurrentRow(0).ok());
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(table->recordCount(), 3);
    EXPECT_EQ(model->currentRow(), 0);
}

} // namespace

namespace {

// Built unread (a window that refreshes its dataset as it appears): no row is read
// and moves are not followed until the rows change (the refresh) or read() asks;
// then the rows and the current row are the dataset's, read once.
TEST_F(DatasetModelTest, UnreadModelReadsAtTheFirstChangeOfRowsOrWhenAsked)
{
    const QList<DatasetModel::Column> columns{{QStringLiteral("Codigo"), {}}};
    for (const bool refreshed : {true, false}) {
        // The first pass leaves the dataset on its second row, so each pass starts again from the
        // first.
        ASSERT_TRUE(table->first().ok());
        DatasetModel unread(source.get(), columns, nullptr, false);
        QSignalSpy resets(&unread, &QAbstractItemModel::modelReset);
        EXPECT_FALSE(unread.isRead());
        EXPECT_EQ(unread.rowCount(), 0);
        ASSERT_TRUE(table->next().ok());
        EXPECT_EQ(unread.rowCount(), 0) << "a move reads nothing";
        if (refreshed)
            ASSERT_TRUE(table->refresh().ok());
        // After a refresh the rows are already read and both calls must do nothing; without one,
        // the first call reads and the second must not repeat it. Either way the spy counts a
        // single reset.
        unread.read();
        unread.read();
        EXPECT_TRUE(unread.isRead());
        EXPECT_EQ(resets.count(), 1) << refreshed;
        ASSERT_EQ(unread.rowCount(), 3);
        // The move made while the model was unread is not lost: the read takes the dataset's
        // position as it is then, on 0002.
        EXPECT_EQ(unread.currentRow(), 1);
        EXPECT_EQ(unread.data(unread.index(1, 0)).toString(), QStringLiteral("0002"));
    }
}

} // namespace
