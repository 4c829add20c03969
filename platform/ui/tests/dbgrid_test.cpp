// The grid and the dataset keep one current row, whichever side moves.
#include "platform/ui/dbgrid.h"
#include "platform/errors/abort.h"
#include "platform/db/query.h"
#include "qtprint.h"
#include "tablefixture.h"

#include <QAction>
#include <QHeaderView>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QPushButton>
#include <QSignalSpy>

using namespace platform;
using namespace platform::ui;

namespace {

class DbGridTest : public TableFixture {
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        add("0001", "Ana");
        add("0002", "Bia");
        add("0003", "Caio");
        ASSERT_TRUE(table->first().ok());
        source = std::make_unique<DataSource>(table.get());
        grid = std::make_unique<DbGrid>();
        grid->setDataSource(source.get(), {{QStringLiteral("Codigo"), {}}, {QStringLiteral("Nome"), {}}});
        showActive(grid.get());
    }

    void TearDown() override
    {
        grid.reset();
        source.reset();
    }

    void clickRow(int row)
    {
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
    }

    std::unique_ptr<DataSource> source;
    std::unique_ptr<DbGrid> grid;
};

// A grid of data fields over a table that also has a calculated field: the rows are
// read ahead for the columns shown, never by walking the table through its events.
TEST_F(DbGridTest, OpeningReadsOnlyTheColumnsShownWithoutWalkingTheTable)
{
    grid.reset();
    source.reset();
    table->close();
    ASSERT_TRUE(table->addCalculatedField({QStringLiteral("Dobro"), db::FieldKind::Money, 0}).ok());
    int calculos = 0, rolagens = 0;
    table->events().onCalcFields = [&calculos](db::Dataset &d) {
        ++calculos;
        d.field(QStringLiteral("Dobro")).setAsFloat(d.field(QStringLiteral("Valor")).asFloat() * 2);
        return Status();
    };
    table->events().afterScroll = [&rolagens](db::Dataset &) -> Status {
        ++rolagens;
        return {};
    };
    ASSERT_TRUE(table->open().ok());
    ASSERT_TRUE(table->first().ok());
    ASSERT_TRUE(table->next().ok());
    calculos = rolagens = 0;
    source = std::make_unique<DataSource>(table.get());
    grid = std::make_unique<DbGrid>();
    grid->setDataSource(source.get(), {{QStringLiteral("Codigo"), {}}, {QStringLiteral("Nome"), {}}});
    EXPECT_EQ(rolagens, 0);
    EXPECT_EQ(calculos, 0);
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->index(2, 1).data().toString(), QStringLiteral("Caio"));
    EXPECT_EQ(grid->currentIndex().row(), 1);
    table->events().onCalcFields = {};
    table->events().afterScroll = {};
}

TEST_F(DbGridTest, ClickingARowMovesTheDataset)
{
    clickRow(2);
    EXPECT_EQ(value("Nome"), QStringLiteral("Caio"));
    EXPECT_EQ(grid->currentIndex().row(), 2);
}

TEST_F(DbGridTest, MovingTheDatasetSelectsItsRow)
{
    ASSERT_TRUE(table->next().ok());
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(1, {}));
}

TEST_F(DbGridTest, RefusedMoveKeepsTheGridOnTheDatasetRow)
{
    table->events().beforeScroll = [](db::Dataset &) -> Status { return silentAbort(); };
    clickRow(2);
    EXPECT_EQ(value("Nome"), QStringLiteral("Ana"));
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_TRUE(user.requests().empty());
}

TEST_F(DbGridTest, ARowInsertedFromOutsideStaysCurrentWhenPosted)
{
    // A window inserts through the dataset (not the grid) with a row chosen in the
    // grid; once posted, the new row stays the dataset's current row, whatever row
    // the grid shows next to it, so what is written next goes to it.
    for (int chosen : {0, 1, 2}) {
        SCOPED_TRACE(chosen);
        clickRow(chosen);
        ASSERT_TRUE(table->insert().ok());
        const QString code = QStringLiteral("00%1").arg(5 + chosen);
        table->field(QStringLiteral("Codigo")).setAsString(code);
        table->field(QStringLiteral("Nome")).setAsString(QStringLiteral("Nova"));
        ASSERT_TRUE(table->post().ok());
        QApplication::processEvents();
        EXPECT_EQ(value("Codigo"), code);
        EXPECT_EQ(grid->model()->index(grid->currentIndex().row(), 0).data().toString(), code);
    }
}

// --- editing -------------------------------------------------------------------------

// An editable grid over Codigo, Nome, Valor, Simples (pick list) and UF (button).
class EditableGridTest : public DbGridTest {
protected:
    enum Col { Codigo, Nome, Valor, Simples, UF };

    void SetUp() override
    {
        DbGridTest::SetUp();
        DatasetModel::Column simples{QStringLiteral("Simples"), {}};
        simples.pickList = {QStringLiteral("S= Sim"), QStringLiteral("N= Não")};
        DatasetModel::Column uf{QStringLiteral("UF"), {}};
        uf.button = true;
        grid->setReadOnly(false);
        grid->setDataSource(source.get(), {{QStringLiteral("Codigo"), {}}, {QStringLiteral("Nome"), {}},
                                           {QStringLiteral("Valor"), {}}, simples, uf});
    }

    QModelIndex at(int row, int column) const { return grid->model()->index(row, column); }

    /// Makes the cell current and opens its editor, as a double click does.
    QWidget *openEditor(int row, int column)
    {
        grid->setFocus();
        grid->setCurrentIndex(at(row, column));
        grid->edit(at(row, column));
        QApplication::processEvents();
        return grid->cellEditor();
    }

    QLineEdit *openLineEditor(int row, int column)
    {
        auto *line = qobject_cast<QLineEdit *>(openEditor(row, column));
        if (line)
            line->selectAll();
        return line;
    }

    /// Lets queued work run (the editor commits an Enter after the key is handled).
    static void settle()
    {
        QApplication::processEvents();
        QApplication::processEvents();
    }

    /// The only message shown ends with `text` (the dataset may put its name first).
    void expectOneMessageEndingWith(const QString &text)
    {
        ASSERT_EQ(user.texts().size(), 1) << user.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(user.texts().first().endsWith(text)) << user.texts().first().toStdString();
    }

    QString stored(const char *code, const char *field)
    {
        platform::db::Table check(&m_session);
        check.setDatabaseName(QStringLiteral("Dados"));
        check.setTableName(QStringLiteral("CADASTRO.DB"));
        if (!check.open().ok() || !check.locate(QStringLiteral("Codigo"), {QString::fromUtf8(code)}).value())
            return QStringLiteral("<sem linha>");
        return check.field(QString::fromUtf8(field)).asString();
    }
};

TEST_F(EditableGridTest, TypingEditsTheRowAndMovingPostsIt)
{
    source->setLeaveRules(LeaveRule::Post, LeaveRule::Post);
    grid->setFocus();
    grid->setCurrentIndex(at(1, Nome));
    QTest::keyClick(grid.get(), 'B');
    auto *editor = qobject_cast<QLineEdit *>(grid->cellEditor());
    ASSERT_NE(editor, nullptr) << "a key typed on the grid opens the cell";
    QTest::keyClicks(editor, QStringLiteral("eto"));
    EXPECT_EQ(editor->text(), QStringLiteral("Beto")) << "the typed key replaced the old text";
    EXPECT_EQ(table->state(), db::DatasetState::Edit) << "typing starts the edit";
    EXPECT_EQ(value("Nome"), QStringLiteral("Bia")) << "the field takes the text when the cell is left";
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(value("Nome"), QStringLiteral("Beto"));
    EXPECT_EQ(grid->cellEditor(), nullptr);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(table->state(), db::DatasetState::Browse);
    EXPECT_EQ(value("Codigo"), QStringLiteral("0003"));
    EXPECT_EQ(stored("0002", "Nome"), QStringLiteral("Beto"));
    EXPECT_TRUE(user.requests().empty());
}

// Tab moves between the cells; Ctrl+Tab and Ctrl+Shift+Tab take the keyboard out of
// the grid to the controls around it, as from any other control of a window.
TEST_F(EditableGridTest, CtrlTabLeavesTheGridForTheNextOrPreviousControl)
{
    QWidget janela;
    auto *antes = new QLineEdit(&janela);
    grid->setParent(&janela);
    auto *depois = new QLineEdit(&janela);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    grid->setFocus();
    grid->setCurrentIndex(at(0, Codigo));
    QTest::keyClick(grid.get(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), grid.get());
    EXPECT_EQ(grid->currentIndex().column(), int(Nome)) << "Tab moves to the next cell";
    QTest::keyClick(grid.get(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), depois);
    grid->setFocus();
    QTest::keyClick(grid.get(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), antes);
    EXPECT_EQ(table->state(), db::DatasetState::Browse) << "leaving the grid edits nothing";
    grid->setParent(nullptr);
}

// Keys typed right after a click on a cell (another row's, or the current cell, whose
// click also opens the editor a moment later) all reach the cell, the first ones too.
TEST_F(EditableGridTest, TypingRightAfterAClickKeepsEveryKey)
{
    for (const int row : {2, 2, 1}) {
        const QRect cell = grid->visualRect(at(row, Nome));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        for (const QChar c : QStringLiteral("Zeca")) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        }
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        EXPECT_EQ(value("Nome"), QStringLiteral("Zeca")) << "row " << row;
        ASSERT_TRUE(table->post().ok());
        ASSERT_TRUE(table->edit().ok());
        table->field(QStringLiteral("Nome")).setAsString(QStringLiteral("Outro"));
        ASSERT_TRUE(table->post().ok());
    }
}

// The window's before-action step comes before the grid's own record actions: a key
// or a click to another row asks Prior or Next, Insert and the Down that appends ask
// Insert; a refusal keeps the grid and the dataset on the edited row.
TEST_F(EditableGridTest, BeforeActionStepGuardsTheGridsOwnMoves)
{
    std::vector<Navigator::Action> asked;
    bool allow = false;
    source->setBeforeAction([&](Navigator::Action a) -> Status {
        asked.push_back(a);
        return allow ? Status{} : silentAbort();
    });
    struct Move {
        const char *name;
        int row;  ///< the row edited
        std::function<void()> leave;
        Navigator::Action expected;
        int landsOn;  ///< the row current after an allowed move
    };
    const Move moves[] = {
        {"Down", 1, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); }, Navigator::Action::Next, 2},
        {"Up", 1, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up); }, Navigator::Action::Prior, 0},
        {"CtrlEnd", 0, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier); },
         Navigator::Action::Next, 2},
        {"Click", 2, [this] { clickRow(0); }, Navigator::Action::Prior, 0},
        {"Insert", 1, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert); }, Navigator::Action::Insert,
         -1},
        {"DownOnTheLast", 2, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); },
         Navigator::Action::Insert, -1},
    };
    for (const Move &m : moves) {
        SCOPED_TRACE(m.name);
        QLineEdit *editor = openLineEditor(m.row, Nome);
        ASSERT_NE(editor, nullptr);
        const QString before = grid->model()->index(m.row, Codigo).data().toString();
        const QString typed = QString::fromLatin1(m.name);
        QTest::keyClicks(editor, typed);
        if (m.expected == Navigator::Action::Insert) {
            QTest::keyClick(editor, Qt::Key_Return);
            settle();
        }
        ASSERT_TRUE(table->isEditing());
        asked.clear();
        allow = false;
        m.leave();
        settle();
        EXPECT_EQ(asked, std::vector<Navigator::Action>{m.expected});
        EXPECT_TRUE(table->isEditing()) << "refused: the row stays in edit";
        EXPECT_EQ(value("Codigo"), before);
        EXPECT_EQ(grid->currentIndex().row(), m.row);
        ASSERT_EQ(grid->selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(grid->selectionModel()->selectedRows().first().row(), m.row) << "the row shown selected";
        EXPECT_EQ(grid->model()->rowCount(), 3);
        EXPECT_NE(stored(before.toLatin1().constData(), "Nome"), typed);
        allow = true;
        if (m.landsOn >= 0) {
            m.leave();
            settle();
            EXPECT_EQ(grid->currentIndex().row(), m.landsOn);
            EXPECT_EQ(stored(before.toLatin1().constData(), "Nome"), typed);
        }
        if (table->isEditing())
            ASSERT_TRUE(table->cancel().ok());
        ASSERT_TRUE(table->first().ok());
    }
    EXPECT_TRUE(user.requests().empty());
}

// A window that declares nothing asks "Confirma a gravação destes dados ?" by every
// way of leaving an edited row, with the cell's editor open or closed: No keeps the
// row in edit with what was typed, Yes stores it and moves.
TEST_F(EditableGridTest, EveryWayOffAnEditedRowAsksWhenTheWindowDeclaresNothing)
{
    struct Way {
        const char *name;
        int row;
        int column;
        std::function<void()> leave;
        int landsOn;
    };
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        return [k, m] { QTest::keyClick(QApplication::focusWidget(), k, m); };
    };
    const Way ways[] = {
        {"Down", 0, Nome, key(Qt::Key_Down), 1},
        {"Up", 1, Nome, key(Qt::Key_Up), 0},
        {"PageDown", 0, Nome, key(Qt::Key_PageDown), 2},
        {"CtrlHome", 2, Nome, key(Qt::Key_Home, Qt::ControlModifier), 0},
        {"CtrlEnd", 0, Nome, key(Qt::Key_End, Qt::ControlModifier), 2},
        {"TabThatWraps", 0, UF, key(Qt::Key_Tab), 1},
        {"Click", 0, Nome, [this] { clickRow(2); }, 2},
    };
    const QString ask = QStringLiteral("Confirma a gravação destes dados ?");
    for (const Way &w : ways) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (yes ? " Yes" : " No"));
            ASSERT_TRUE(table->first().ok());
            for (int i = 0; i < w.row; ++i)
                ASSERT_TRUE(table->next().ok());
            const QString code = value("Codigo");
            QLineEdit *editor = openLineEditor(w.row, w.column);
            ASSERT_NE(editor, nullptr);
            const QString typed = QString::fromLatin1(w.name).left(2) + (yes ? QStringLiteral("S") : QStringLiteral("N"));
            QTest::keyClicks(editor, typed);
            user.clearRequests();
            user.press(yes ? Button::Yes : Button::No);
            w.leave();
            settle();
            EXPECT_EQ(user.texts(), QStringList{ask});
            const char *field = w.column == UF ? "UF" : "Nome";
            if (yes) {
                EXPECT_EQ(table->state(), db::DatasetState::Browse);
                EXPECT_EQ(grid->currentIndex().row(), w.landsOn);
                EXPECT_EQ(stored(code.toLatin1().constData(), field), typed.left(w.column == UF ? 2 : 40));
            } else {
                EXPECT_TRUE(table->isEditing());
                EXPECT_EQ(grid->currentIndex().row(), w.row);
                EXPECT_EQ(table->field(QString::fromLatin1(field)).asString(), typed.left(w.column == UF ? 2 : 40))
                    << "what was typed stays on the row";
                ASSERT_TRUE(table->cancel().ok());
            }
            if (grid->cellEditor())
                QTest::keyClick(grid->cellEditor(), Qt::Key_Escape);
            settle();
        }
    }
}

// Ctrl+Tab with a cell editor open takes the text into the field and the focus out of
// the grid, and never changes rows; Ctrl+Shift+Tab goes back the same way.
TEST_F(EditableGridTest, CtrlTabFromAnOpenEditorLeavesTheGridOnTheSameRow)
{
    QWidget janela;
    auto *antes = new QLineEdit(&janela);
    grid->setParent(&janela);
    auto *depois = new QLineEdit(&janela);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "Ctrl+Shift+Tab" : "Ctrl+Tab");
        QLineEdit *editor = openLineEditor(0, Nome);
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("X"));
        QTest::keyClick(editor, back ? Qt::Key_Backtab : Qt::Key_Tab,
                        back ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), back ? antes : depois);
        EXPECT_EQ(grid->cellEditor(), nullptr);
        EXPECT_EQ(grid->currentIndex().row(), 0);
        EXPECT_EQ(value("Codigo"), QStringLiteral("0001"));
        EXPECT_EQ(value("Nome"), QStringLiteral("X")) << "the cell's text went into the field";
        EXPECT_EQ(stored("0001", "Nome"), QStringLiteral("Ana")) << "nothing stored without the question";
        EXPECT_TRUE(user.requests().empty());
        ASSERT_TRUE(table->cancel().ok());
    }
    grid->setParent(nullptr);
}

// The window's record keys (its menu's Ctrl+Insert, Ctrl+Delete, Ctrl+Home, Ctrl+End)
// act from an open cell as from the grid: the cell editor does not take them.
TEST_F(EditableGridTest, WindowRecordKeysActFromAnOpenCell)
{
    QWidget janela;
    grid->setParent(&janela);
    QStringList acionadas;
    for (const Qt::Key tecla : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Home, Qt::Key_End}) {
        auto *acao = new QAction(&janela);
        acao->setShortcut(QKeySequence(Qt::CTRL | tecla));
        janela.addAction(acao);
        QObject::connect(acao, &QAction::triggered, &janela,
                         [&acionadas, tecla] { acionadas << QKeySequence(tecla).toString(); });
    }
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    for (const Qt::Key tecla : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Home, Qt::Key_End}) {
        QLineEdit *editor = openLineEditor(0, Nome);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, tecla, Qt::ControlModifier);
        settle();
        if (grid->cellEditor())
            QTest::keyClick(grid->cellEditor(), Qt::Key_Escape);
        settle();
        if (table->isEditing())
            ASSERT_TRUE(table->cancel().ok());
    }
    EXPECT_EQ(acionadas, (QStringList{QStringLiteral("Ins"), QStringLiteral("Del"), QStringLiteral("Home"),
                                      QStringLiteral("End")}));
    grid->setParent(nullptr);
}

// A new row whose key is left empty is never stored: leaving it untouched drops it
// without a question; with something typed but no key, it stays with the reason.
TEST_F(EditableGridTest, ANewRowWithAnEmptyKeyIsNeverStored)
{
    grid->setFocus();
    grid->setCurrentIndex(at(2, Nome));
    QTest::keyClick(grid.get(), Qt::Key_Down);
    settle();
    ASSERT_EQ(table->state(), db::DatasetState::Insert);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    settle();
    EXPECT_EQ(table->state(), db::DatasetState::Browse);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_TRUE(user.requests().empty());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    settle();
    ASSERT_EQ(table->state(), db::DatasetState::Insert);
    grid->setCurrentIndex(at(3, Nome));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Sem"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    settle();
    EXPECT_TRUE(table->isEditing());
    EXPECT_TRUE(user.texts().join(QString()).contains(QStringLiteral("deve ser preenchido"))) << user.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(table->cancel().ok());
    platform::db::Table check(&m_session);
    check.setDatabaseName(QStringLiteral("Dados"));
    check.setTableName(QStringLiteral("CADASTRO.DB"));
    ASSERT_TRUE(check.open().ok());
    EXPECT_EQ(check.recordCount(), 3);
}

// The window's close and an Esc no control took leave the edited rows through the
// gate: the declared question comes with the value typed still in the open cell; Cancel
// keeps the window, Yes stores and closes. A window declaring Cancel drops the row.
TEST_F(EditableGridTest, ClosingTheWindowLeavesTheEditedRowThroughTheGate)
{
    enum class By { Esc, Close };
    for (const By by : {By::Esc, By::Close}) {
        SCOPED_TRACE(by == By::Esc ? "Esc" : "close");
        QDialog janela;
        grid->setParent(&janela);
        grid->show();
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        QLineEdit *editor = openLineEditor(0, Nome);
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("Fim"));
        const auto leave = [&] {
            if (by == By::Esc) {
                QTest::keyClick(grid->cellEditor() ? grid->cellEditor() : QApplication::focusWidget(), Qt::Key_Escape);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            } else {
                janela.close();
            }
            settle();
        };
        if (by == By::Esc) {
            // In a grid, Esc drops the cell's text and nothing more; the row's changes
            // go on a second Esc, after the cancel question.
            QTest::keyClick(grid->cellEditor(), Qt::Key_Escape);
            settle();
            EXPECT_TRUE(user.requests().empty());
            EXPECT_EQ(value("Nome"), QStringLiteral("Ana")) << "the cell's text is dropped";
            QTest::keyClicks(openLineEditor(0, Nome), QStringLiteral("Fim"));
            QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
            settle();
            ASSERT_TRUE(table->isEditing());
            user.press(Button::No);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            settle();
            EXPECT_EQ(user.texts(), QStringList{QStringLiteral("Deseja cancelar as últimas alterações ?")});
            EXPECT_TRUE(table->isEditing()) << "No keeps the row as typed";
            EXPECT_EQ(value("Nome"), QStringLiteral("Fim"));
            user.clearRequests();
            user.press(Button::Yes);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            settle();
            EXPECT_EQ(user.texts(), QStringList{QStringLiteral("Deseja cancelar as últimas alterações ?")});
            EXPECT_FALSE(table->isEditing());
            EXPECT_TRUE(janela.isVisible());
            user.clearRequests();
            // From a control that does not take Esc, the dialog would close: the gate asks.
            auto *campo = new QLineEdit(&janela);
            campo->show();
            editor = openLineEditor(0, Nome);
            QTest::keyClicks(editor, QStringLiteral("Fim"));
            QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
            settle();
            ASSERT_EQ(QApplication::focusWidget(), campo);
            user.press(Button::Yes);
            QTest::keyClick(campo, Qt::Key_Escape);
        } else {
            user.press(Button::Cancel);
            leave();
        }
        if (by == By::Close) {
            EXPECT_EQ(user.texts(), QStringList{QStringLiteral("Confirma a gravação destes dados ?")});
            EXPECT_TRUE(janela.isVisible());
            EXPECT_EQ(table->field(QStringLiteral("Nome")).asString(), QStringLiteral("Fim"));
            user.clearRequests();
            user.press(Button::Yes);
            leave();
        }
        settle();
        EXPECT_EQ(user.texts(), QStringList{QStringLiteral("Confirma a gravação destes dados ?")});
        EXPECT_FALSE(janela.isVisible());
        EXPECT_EQ(stored("0001", "Nome"), QStringLiteral("Fim"));
        EXPECT_FALSE(table->isEditing());
        user.clearRequests();
        grid->setParent(nullptr);
        ASSERT_TRUE(table->edit().ok());
        table->field(QStringLiteral("Nome")).setAsString(QStringLiteral("Ana"));
        ASSERT_TRUE(table->post().ok());
    }
    source->setLeaveRules(LeaveRule::Ask, LeaveRule::Cancel);
    QDialog janela;
    grid->setParent(&janela);
    grid->show();
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    QLineEdit *editor = openLineEditor(0, Nome);
    QTest::keyClicks(editor, QStringLiteral("Fora"));
    janela.close();
    settle();
    EXPECT_TRUE(user.requests().empty());
    EXPECT_FALSE(table->isEditing());
    EXPECT_EQ(stored("0001", "Nome"), QStringLiteral("Ana"));
    grid->setParent(nullptr);
}

TEST_F(EditableGridTest, RefusedTextKeepsTheEditorAndTheRow)
{
    QLineEdit *editor = openLineEditor(0, Valor);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("abc"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    expectOneMessageEndingWith(QStringLiteral("'abc' não é um valor válido para o campo Valor."));
    ASSERT_EQ(grid->cellEditor(), editor) << "the editor stays open on the refused text";
    EXPECT_EQ(editor->text(), QStringLiteral("abc"));

    QTest::keyClick(editor, Qt::Key_Down);
    settle();
    EXPECT_EQ(value("Codigo"), QStringLiteral("0001")) << "no move while the cell holds a refused text";
    EXPECT_EQ(grid->currentIndex(), at(0, Valor));
    ASSERT_EQ(grid->cellEditor(), editor);

    editor->setText(QStringLiteral("12,5"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(value("Valor"), QStringLiteral("12,5"));
    EXPECT_EQ(grid->cellEditor(), nullptr);
}

// The row's cancel asks first: "Não" keeps the cell open with what was typed, "Sim"
// drops it with the row's other changes.
TEST_F(EditableGridTest, CancellingTheRowKeepsTheOpenCellUntilTheAnswer)
{
    QLineEdit *editor = openLineEditor(0, Nome);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Beatriz"));
    settle();
    ASSERT_TRUE(table->isEditing());
    user.press(Button::No);
    EXPECT_FALSE(source->cancelRow(grid.get()).ok());
    settle();
    ASSERT_EQ(grid->cellEditor(), editor) << "Não: the cell stays open";
    EXPECT_EQ(editor->text(), QStringLiteral("Beatriz"));
    user.press(Button::Yes);
    EXPECT_TRUE(source->cancelRow(grid.get()).ok());
    settle();
    EXPECT_EQ(grid->cellEditor(), nullptr);
    EXPECT_EQ(value("Nome"), QStringLiteral("Ana"));
}

// A grid in a dialog with a default button: Enter in the cell keeps the typed value and
// the dialog stays open (the default button never gets the key).
TEST_F(EditableGridTest, EnterInACellKeepsTheValueAndNeverPressesTheDialogsDefault)
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    grid->setParent(&dialog);
    layout->addWidget(grid.get());
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    showActive(&dialog);
    // The cell is current and the user just types: the first key opens the editor.
    grid->setFocus();
    grid->setCurrentIndex(at(0, Nome));
    QApplication::processEvents();
    for (const QChar c : QStringLiteral("Ana Maria")) {
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QApplication::processEvents();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(table->field(QStringLiteral("Nome")).asString(), QStringLiteral("Ana Maria"));
    grid->setParent(nullptr);
}

TEST_F(EditableGridTest, APostFromOutsideTakesTheTextStillBeingTyped)
{
    QLineEdit *editor = openLineEditor(0, Nome);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Ana Lu"));
    ASSERT_TRUE(table->post().ok());  // as the navigator's post button does
    EXPECT_EQ(stored("0001", "Nome"), QStringLiteral("Ana Lu"));
}

TEST_F(EditableGridTest, PickListKeepsWhatTheFieldHoldsOfTheChoice)
{
    auto *box = qobject_cast<QComboBox *>(openEditor(1, Simples));
    ASSERT_NE(box, nullptr);
    const int nao = box->findText(QStringLiteral("N= Não"));
    ASSERT_GE(nao, 0);
    box->setCurrentIndex(nao);
    emit box->activated(nao);
    EXPECT_EQ(table->state(), db::DatasetState::Edit);
    EXPECT_EQ(value("Simples"), QStringLiteral("N"));
    ASSERT_TRUE(table->post().ok());
    EXPECT_EQ(stored("0002", "Simples"), QStringLiteral("N"));

    box = qobject_cast<QComboBox *>(openEditor(1, Simples));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), QStringLiteral("N= Não")) << "the editor starts on the stored choice";
    QTest::keyClick(box, Qt::Key_Return);
    settle();
    EXPECT_EQ(table->state(), db::DatasetState::Browse) << "opening and leaving a cell changes nothing";
}

// A pick list that also takes typed text: the first key opens the cell and writes over
// the value; a choice only fills the editor; what the editor holds goes into the field
// through the column's accept when the cell is left, and a refused text stays in the
// open editor, with the message, until it is mended.
TEST_F(EditableGridTest, TypedPickListTakesTextOrChoiceThroughItsAccept)
{
    DatasetModel::Column nome{QStringLiteral("Nome"), {}};
    nome.pickList = {QStringLiteral("Ana Maria"), QStringLiteral("?? - Outro")};
    nome.pickListTyped = true;
    nome.accept = [](const QString &text) -> Result<QString> {
        if (text.startsWith(u'?'))
            return makeError(QStringLiteral("Troque ??."));
        return text.toUpper();
    };
    grid->setDataSource(source.get(), {{QStringLiteral("Codigo"), {}}, nome});
    grid->setFocus();
    grid->setCurrentIndex(at(1, 1));
    QTest::keyClick(grid.get(), 'z');
    auto *box = qobject_cast<QComboBox *>(grid->cellEditor());
    ASSERT_NE(box, nullptr) << "a key typed on the grid opens the cell";
    QTest::keyClicks(box, QStringLiteral("eca"));
    EXPECT_EQ(box->currentText(), QStringLiteral("zeca")) << "the typed key replaced the old text";
    EXPECT_EQ(table->state(), db::DatasetState::Edit) << "typing starts the edit";
    QTest::keyClick(box, Qt::Key_Return);
    settle();
    EXPECT_EQ(value("Nome"), QStringLiteral("ZECA"));

    box = qobject_cast<QComboBox *>(openEditor(1, 1));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), QStringLiteral("ZECA")) << "a value outside the list";
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->currentText(), QStringLiteral("Ana Maria"));
    EXPECT_EQ(value("Nome"), QStringLiteral("ZECA")) << "a choice only fills the editor";
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Return);
    settle();
    expectOneMessageEndingWith(QStringLiteral("Troque ??."));
    EXPECT_EQ(value("Nome"), QStringLiteral("ZECA"));
    ASSERT_EQ(grid->cellEditor(), box) << "the refused text stays in its editor";
    EXPECT_EQ(box->currentText(), QStringLiteral("?? - Outro"));
    box->lineEdit()->setSelection(0, 2);
    QTest::keyClicks(box, QStringLiteral("77"));
    QTest::keyClick(box, Qt::Key_Return);
    settle();
    EXPECT_EQ(value("Nome"), QStringLiteral("77 - OUTRO"));
    ASSERT_TRUE(table->post().ok());
    EXPECT_EQ(stored("0002", "Nome"), QStringLiteral("77 - OUTRO"));
}

TEST_F(EditableGridTest, EllipsisWritesTheTypedTextThenSignals)
{
    QSignalSpy pressed(grid.get(), &DbGrid::editButtonClicked);
    QLineEdit *editor = openLineEditor(0, UF);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->actions().size(), 1);
    QTest::keyClicks(editor, QStringLiteral("RJ"));
    QString seen;
    QObject::connect(grid.get(), &DbGrid::editButtonClicked, grid.get(), [&] { seen = value("UF"); });
    editor->actions().first()->trigger();
    settle();
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.first().first().toString(), QStringLiteral("UF"));
    EXPECT_EQ(seen, QStringLiteral("RJ"));
    EXPECT_EQ(grid->cellEditor(), nullptr);

    grid->setCurrentIndex(at(0, Nome));
    QTest::keyClick(grid.get(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(pressed.count(), 1) << "a column without a button";
    grid->setCurrentIndex(at(0, UF));
    QTest::keyClick(grid.get(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(pressed.count(), 2) << "Ctrl+Enter on a button column";
}

// Esc on a row that nobody changed (a new row left blank), or in a window that
// declares that leaving drops the row, cancels it without a question.
TEST_F(EditableGridTest, EscDropsAnUntouchedRowOrAsTheWindowDeclaresWithoutAQuestion)
{
    struct Case {
        const char *name;
        LeaveRule window;
        bool type;  // a value typed in the row first
        int rows;   // rows afterwards
    };
    const Case cases[] = {{"linha nova em branco", LeaveRule::Ask, false, 3},
                          {"janela que declara que sair cancela", LeaveRule::Cancel, true, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        source->setLeaveRules(LeaveRule::Ask, c.window);
        grid->setFocus();
        QTest::keyClick(grid.get(), Qt::Key_Insert);
        settle();
        ASSERT_EQ(table->state(), db::DatasetState::Insert);
        if (c.type) {
            QTest::keyClicks(openLineEditor(grid->currentIndex().row(), Codigo), QStringLiteral("0009"));
            QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
            settle();
        }
        user.clearRequests();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        EXPECT_TRUE(user.requests().empty()) << user.texts().join(u'|').toStdString();
        EXPECT_FALSE(table->isEditing());
        EXPECT_EQ(grid->model()->rowCount(), c.rows);
    }
}

// A new row whose only values are the ones its new-row events wrote (a default
// amount) holds nothing typed: leaving it by a move off it or by the window's close
// drops it without a question. Once the user types into it, both ways ask.
TEST_F(EditableGridTest, ANewRowHoldingOnlyItsDefaultsIsLeftWithoutAQuestion)
{
    table->events().afterInsert = [](db::Dataset &d) -> Status {
        d.field(QStringLiteral("Valor")).setValue(10.0);
        return {};
    };
    enum class By { Up, Close };
    struct Case {
        const char *name;
        By by;
        bool type;  // a code typed in the new row first
        QStringList questions;
    };
    const Case cases[] = {{"seta acima, só o padrão", By::Up, false, {}},
                          {"fechamento, só o padrão", By::Close, false, {}},
                          {"seta acima, com o código digitado", By::Up, true, {QStringLiteral("Confirma a gravação destes dados ?")}},
                          {"fechamento, com o código digitado", By::Close, true,
                           {QStringLiteral("Confirma a gravação destes dados ?")}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDialog janela;
        grid->setParent(&janela);
        grid->show();
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        grid->setFocus();
        QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(grid.get(), Qt::Key_Down);
        settle();
        ASSERT_EQ(table->state(), db::DatasetState::Insert);
        ASSERT_EQ(table->field(QStringLiteral("Valor")).asFloat(), 10.0);
        if (c.type) {
            QTest::keyClicks(openLineEditor(grid->currentIndex().row(), Codigo), QStringLiteral("0009"));
            QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
            settle();
        }
        user.clearRequests();
        // The question, where it comes, is answered No (the move stays, the close drops).
        user.press(Button::No);
        if (c.by == By::Up)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        else
            janela.close();
        settle();
        EXPECT_EQ(user.texts(), c.questions);
        if (c.questions.isEmpty()) {
            EXPECT_FALSE(table->isEditing());
            EXPECT_EQ(grid->model()->rowCount(), 3);
        }
        if (table->isEditing())
            ASSERT_TRUE(table->cancel().ok());
        grid->setParent(nullptr);
    }
    table->events().afterInsert = nullptr;
}

TEST_F(EditableGridTest, RefusedPostKeepsTheGridOnTheRow)
{
    source->setLeaveRules(LeaveRule::Post, LeaveRule::Post);
    QLineEdit *editor = openLineEditor(0, Codigo);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("0002"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    clickRow(2);
    expectOneMessageEndingWith(QStringLiteral("Key violation."));
    EXPECT_TRUE(table->isEditing());
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(stored("0001", "Nome"), QStringLiteral("Ana"));
}

struct KeyCase {
    const char *name;
    bool readOnly;
    int row;                ///< the current row before the key
    bool editing;           ///< the row was changed before the key (Nome := "Alterado")
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Button answer;          ///< to a question, when one comes
    const char *question;   ///< empty: none expected
    int rows;               ///< rows shown afterwards
    db::DatasetState state; ///< the dataset's state afterwards
    int current;            ///< the grid's current row afterwards
};

class GridKeyTest : public DbGridTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(GridKeyTest, ActsOnTheDataset)
{
    const KeyCase &c = GetParam();
    grid->setReadOnly(c.readOnly);
    ASSERT_TRUE(grid->datasetModel()->setCurrentRow(c.row).ok());
    if (c.editing) {
        ASSERT_TRUE(table->edit().ok());
        ASSERT_TRUE(table->field(QStringLiteral("Nome")).setAsString(QStringLiteral("Alterado")));
    }
    if (*c.question)
        user.press(c.answer);
    grid->setFocus();
    QTest::keyClick(grid.get(), c.key, c.modifiers);
    EXPECT_EQ(user.texts(), *c.question ? QStringList{QString::fromUtf8(c.question)} : QStringList{});
    EXPECT_EQ(grid->model()->rowCount(), c.rows);
    EXPECT_EQ(table->state(), c.state);
    EXPECT_EQ(grid->currentIndex().row(), c.current);
    EXPECT_EQ(grid->datasetModel()->currentRow(), c.current);
    if (c.editing && c.state == db::DatasetState::Browse) {
        EXPECT_EQ(value("Nome"), QStringLiteral("Ana")) << "Esc drops the row's changes";
    }
}

using S = db::DatasetState;
INSTANTIATE_TEST_SUITE_P(
    Keys, GridKeyTest,
    testing::Values(
        KeyCase{"insert_abre_linha_antes_da_atual", false, 1, false, Qt::Key_Insert, {}, Button::Ok, "", 4, S::Insert, 1},
        KeyCase{"seta_abaixo_na_ultima_acrescenta", false, 2, false, Qt::Key_Down, {}, Button::Ok, "", 4, S::Insert, 3},
        KeyCase{"seta_abaixo_no_meio_so_move", false, 0, false, Qt::Key_Down, {}, Button::Ok, "", 3, S::Browse, 1},
        KeyCase{"esc_cancela_as_alteracoes_com_o_sim", false, 0, true, Qt::Key_Escape, {}, Button::Yes,
                "Deseja cancelar as últimas alterações ?", 3, S::Browse, 0},
        KeyCase{"esc_com_o_nao_fica_na_linha", false, 0, true, Qt::Key_Escape, {}, Button::No,
                "Deseja cancelar as últimas alterações ?", 3, S::Edit, 0},
        KeyCase{"ctrl_del_confirmado_apaga", false, 0, false, Qt::Key_Delete, Qt::ControlModifier, Button::Yes,
                "Confirma a exclusão destes dados ?", 2, S::Browse, 0},
        KeyCase{"ctrl_del_negado_mantem", false, 0, false, Qt::Key_Delete, Qt::ControlModifier, Button::No,
                "Confirma a exclusão destes dados ?", 3, S::Browse, 0},
        KeyCase{"somente_leitura_nao_inclui", true, 2, false, Qt::Key_Down, {}, Button::Ok, "", 3, S::Browse, 2},
        KeyCase{"somente_leitura_nao_apaga", true, 0, false, Qt::Key_Delete, Qt::ControlModifier, Button::Yes, "", 3,
                S::Browse, 0}),
    [](const testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

TEST_F(DbGridTest, ReadOnlyByDefault)
{
    EXPECT_TRUE(grid->isReadOnly());
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable);
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QTest::keyClick(grid.get(), Qt::Key_X);
    EXPECT_EQ(grid->cellEditor(), nullptr);
    EXPECT_EQ(table->state(), db::DatasetState::Browse);
}

// --- the fields' display settings ---------------------------------------------------

// A grid over fields with a label, a width, a mask and a read-only flag.
class DisplaySettingsGridTest : public EditableGridTest {
protected:
    void SetUp() override
    {
        DbGridTest::SetUp();
        table->fieldDisplay(QStringLiteral("Codigo")).label = QStringLiteral("Código");
        table->fieldDisplay(QStringLiteral("Codigo")).readOnly = true;
        table->fieldDisplay(QStringLiteral("Nome")).editMask = QStringLiteral("99.999-999;0;_");
        table->fieldDisplay(QStringLiteral("Nome")).label = QStringLiteral("CEP");
        ASSERT_TRUE(table->first().ok());
        ASSERT_TRUE(table->edit().ok());
        table->field(QStringLiteral("Nome")).setAsString(QStringLiteral("01310100"));
        table->field(QStringLiteral("Valor")).setAsFloat(1234.5);
        ASSERT_TRUE(table->post().ok());
        grid->setReadOnly(false);
        grid->setDataSource(source.get(), {{QStringLiteral("Codigo"), {}}, {QStringLiteral("Nome"), {}},
                                           {QStringLiteral("Valor"), {}}, {QStringLiteral("UF"), {}}});
    }
    enum DCol { DCodigo, DNome, DValor, DUF };
};

TEST_F(DisplaySettingsGridTest, ColumnsTakeLabelWidthAndFormatFromTheFields)
{
    QAbstractItemModel *m = grid->model();
    EXPECT_EQ(m->headerData(DCodigo, Qt::Horizontal).toString(), QStringLiteral("Código"));
    EXPECT_EQ(m->headerData(DNome, Qt::Horizontal).toString(), QStringLiteral("CEP"));
    EXPECT_EQ(m->headerData(DUF, Qt::Horizontal).toString(), QStringLiteral("UF"));
    EXPECT_EQ(m->data(at(0, DNome)).toString(), QStringLiteral("01.310-100"));
    EXPECT_EQ(m->data(at(0, DValor)).toString(), QStringLiteral("1.234,50"));
    EXPECT_EQ(m->data(at(0, DValor), Qt::EditRole).toString(), QStringLiteral("1234,50"));
    EXPECT_TRUE(m->data(at(0, DValor), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    // Widths in characters: a two-letter state is narrower than a ten-character mask.
    EXPECT_LT(grid->columnWidth(DUF), grid->columnWidth(DNome));
    EXPECT_LT(grid->columnWidth(DUF), 80);
    table->fieldDisplay(QStringLiteral("Valor")).displayFormat = QStringLiteral("#,##0.000");
    grid->datasetModel()->reload();
    EXPECT_EQ(m->data(at(0, DValor)).toString(), QStringLiteral("1.234,500"));
}

TEST_F(DisplaySettingsGridTest, ReadOnlyFieldIsNeverEdited)
{
    EXPECT_FALSE(grid->model()->flags(at(0, DCodigo)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid->model()->flags(at(0, DUF)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid->datasetModel()->setCell(at(0, DCodigo), QStringLiteral("9999")).ok());
    EXPECT_EQ(value("Codigo"), QStringLiteral("0001"));
}

TEST_F(DisplaySettingsGridTest, MaskedCellTakesOnlyWhatTheMaskAllows)
{
    QLineEdit *editor = openLineEditor(1, DNome);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->inputMask().isEmpty());
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClicks(editor, QStringLiteral("04a5b38001"));
    EXPECT_EQ(editor->displayText(), QStringLiteral("04.538-001")) << "letters are not taken";
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_TRUE(user.requests().empty());
    EXPECT_EQ(value("Nome"), QStringLiteral("04538001")) << "stored without the literals";

    editor = openLineEditor(2, DNome);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClicks(editor, QStringLiteral("0453"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    // Nome's mask holds no required position: a short value is kept as typed.
    EXPECT_EQ(value("Nome"), QStringLiteral("0453"));
}

// A date field with a mask is typed by its digits: "05032026" is 05/03/2026, and a
// cell left with no digit keeps the date empty.
TEST_F(DisplaySettingsGridTest, MaskedDateCellTakesItsDigits)
{
    table->fieldDisplay(QStringLiteral("Data")).editMask = QStringLiteral("99/99/9999;1;_");
    grid->setDataSource(source.get(), {{QStringLiteral("Codigo"), {}}, {QStringLiteral("Data"), {}}});
    QLineEdit *editor = openLineEditor(1, 1);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->inputMask().isEmpty());
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClicks(editor, QStringLiteral("05032026"));
    EXPECT_EQ(editor->displayText(), QStringLiteral("05/03/2026"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_TRUE(user.texts().isEmpty());
    EXPECT_EQ(table->field(QStringLiteral("Data")).asDate(), QDate(2026, 3, 5));
    ASSERT_TRUE(table->post().ok());

    editor = openLineEditor(2, 1);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_TRUE(user.texts().isEmpty());
    EXPECT_TRUE(table->field(QStringLiteral("Data")).isNull());
}

TEST_F(DisplaySettingsGridTest, MissingRequiredPositionIsRefused)
{
    table->fieldDisplay(QStringLiteral("UF")).editMask = QStringLiteral(">LL;1;_");
    QLineEdit *editor = openLineEditor(1, DUF);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClicks(editor, QStringLiteral("r"));
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(editor->displayText(), QStringLiteral("R_"));
    // Enter does not leave an incomplete value: the editor stays on it.
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(grid->cellEditor(), editor);
    EXPECT_EQ(value("UF"), QStringLiteral("SP"));
    // Nor does Tab; leaving the cell otherwise drops the incomplete text.
    QTest::keyClick(editor, Qt::Key_Tab);
    settle();
    EXPECT_EQ(grid->cellEditor(), editor);
    grid->setFocus();
    settle();
    EXPECT_EQ(grid->cellEditor(), nullptr);
    EXPECT_TRUE(user.texts().isEmpty());
    // Written to the cell by other means, it is refused with the message.
    const Status s = grid->datasetModel()->setCell(at(1, DUF), QStringLiteral("R_"));
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().message, InvalidMaskedValueMessage());
    EXPECT_EQ(value("UF"), QStringLiteral("SP"));
}

// A console's query reopened with another statement brings other columns: they are
// sized to their fields and titles too, and the grid asks for the width of all of
// them, so a window laid out around it shows them whole.
TEST_F(DbGridTest, ColumnsOfEveryStatementAreSizedAndTheGridAsksForThem)
{
    db::Query query(&m_session);
    query.setDatabaseName(QStringLiteral("Dados"));
    query.setSql(QStringLiteral("SELECT Codigo FROM \"CADASTRO.DB\""));
    ASSERT_TRUE(query.open().ok());
    DataSource querySource(&query);
    DbGrid console;
    console.setDataSource(&querySource);
    showActive(&console);
    query.close();
    query.setSql(QStringLiteral("SELECT Nome, UF, Codigo FROM \"CADASTRO.DB\""));
    ASSERT_TRUE(query.open().ok());
    QApplication::processEvents();
    ASSERT_EQ(console.model()->columnCount(), 3);
    const int digit = console.fontMetrics().horizontalAdvance(QLatin1Char('0'));
    EXPECT_GE(console.columnWidth(0), 20 * digit) << "Nome holds 20 characters";
    const QFontMetrics titles(console.horizontalHeader()->font());
    EXPECT_GE(console.columnWidth(1), titles.horizontalAdvance(QStringLiteral("UF")));
    int all = 0;
    for (int c = 0; c < 3; ++c)
        all += console.columnWidth(c);
    EXPECT_GE(console.sizeHint().width(), all);
}

} // namespace
