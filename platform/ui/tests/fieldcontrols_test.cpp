// Controls bound to fields: what they show, how typing starts the edit, when the
// typed value reaches the field, and how a refused value keeps the focus.
#include "platform/ui/fieldcontrols.h"
#include "platform/errors/abort.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/tests/typeover.h"
#include "qtprint.h"
#include "tablefixture.h"

#include <algorithm>
#include <QClipboard>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QToolTip>
#include <QVBoxLayout>

using namespace platform;
using namespace platform::ui;

namespace {

class FieldControlsTest : public TableFixture {
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        add("0001", "Ana", QDate(2010, 3, 5), 1234.5, true, "SP");
        add("0002", "Bia", {}, 0, false, "MG");
        ASSERT_TRUE(table->first().ok());

        window = std::make_unique<QWidget>();
        source = new DataSource(table.get(), window.get());
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(name = new DbLineEdit);
        layout->addWidget(date = new DbDateEdit);
        layout->addWidget(amount = new DbCurrencyEdit);
        layout->addWidget(active = new DbCheckBox(QStringLiteral("Ativo")));
        layout->addWidget(uf = new DbComboBox);
        layout->addWidget(notes = new DbMemo);
        layout->addWidget(other = new QLineEdit);
        uf->addItems({QStringLiteral("MG"), QStringLiteral("RJ"), QStringLiteral("SP")});
        name->bind(source, QStringLiteral("Nome"));
        date->bind(source, QStringLiteral("Data"));
        amount->bind(source, QStringLiteral("Valor"));
        active->bind(source, QStringLiteral("Ativo"));
        uf->bind(source, QStringLiteral("UF"));
        notes->bind(source, QStringLiteral("Obs"));
        showActive(window.get());
    }

    void TearDown() override { window.reset(); }

    void typeInto(QWidget *w, const QString &text)
    {
        w->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(w, text);
    }

    void leave()
    {
        other->setFocus();
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    DataSource *source = nullptr;
    DbLineEdit *name = nullptr;
    DbDateEdit *date = nullptr;
    DbCurrencyEdit *amount = nullptr;
    DbCheckBox *active = nullptr;
    DbComboBox *uf = nullptr;
    DbMemo *notes = nullptr;
    QLineEdit *other = nullptr;
};

// A text longer than its field is cut as it is typed or pasted, and the user is told
// so at once; a text that fits says nothing.
// A secret shows one "*" per character typed, whatever the style's own mark.
TEST(SecretBox, TypedSecretShowsAsStars)
{
    QLineEdit senha;
    hideTypedSecret(&senha);
    senha.show();
    QTest::keyClicks(&senha, QStringLiteral("1234"));
    EXPECT_EQ(senha.text(), QStringLiteral("1234"));
    EXPECT_EQ(senha.displayText(), QStringLiteral("****"));
}

// A date field with an edit mask shows, while empty, where its digits go; one
// without a mask shows nothing; the placeholder is never part of the value.
TEST_F(FieldControlsTest, MaskedDateShowsWhereItsDigitsGo)
{
    EXPECT_TRUE(date->placeholderText().isEmpty());
    table->field(QStringLiteral("Data")).setEditMask(QStringLiteral("!99/99/0000;1;_"));
    ASSERT_TRUE(table->next().ok());  // Bia: no date
    QApplication::processEvents();
    EXPECT_EQ(date->placeholderText(), QStringLiteral("__/__/____"));
    EXPECT_TRUE(date->text().isEmpty());
}

// A whole date is typed over as in a masked field: from its day (selected, as a window
// leaves it after refusing the year) or from the start, every digit typed lands, the
// slashes stepped over; at the end nothing more goes in.
TEST_F(FieldControlsTest, WholeDateIsTypedOverDigitByDigit)
{
    struct Case {
        int selectFrom, selectLength, cursor;
        const char *typed, *shown;
    };
    const Case cases[] = {
        {0, 2, 0, "15032004", "15/03/2004"},
        {-1, 0, 0, "01012011", "01/01/2011"},
        {-1, 0, 3, "04", "05/04/2010"},
        {-1, 0, 10, "9", "05/03/2010"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(table->first().ok());
        date->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(date->text(), QStringLiteral("05/03/2010"));
        if (c.selectFrom >= 0)
            date->setSelection(c.selectFrom, c.selectLength);
        else
            date->setCursorPosition(c.cursor);
        typeAtPace(date, QString::fromLatin1(c.typed));
        EXPECT_EQ(date->text(), QString::fromLatin1(c.shown));
        QTest::keyClick(date, Qt::Key_Escape);
        ASSERT_TRUE(table->cancel().ok());
        QApplication::processEvents();
    }
    date->setSelection(0, 2);
    typeAtPace(date, QStringLiteral("15032004"));
    leave();
    EXPECT_EQ(table->field(QStringLiteral("Data")).asDate(), QDate(2004, 3, 15));
}

// A plain date box of a dialog (a period asked before a report) is typed over the
// same way, with the slash added by its typing aid as the digits come.
TEST_F(FieldControlsTest, PlainDateBoxIsTypedOverDigitByDigit)
{
    auto *periodo = new QLineEdit;
    window->layout()->addWidget(periodo);
    platform::ui::installDateTyping(periodo, [](const QString &text, int cursor) {
        QString t = text;
        if (t.size() == 2 || t.size() == 5)
            t += u'/';
        return std::pair<QString, int>{t, t.size() == text.size() ? cursor : int(t.size())};
    });
    const struct {
        int cursor;
        const char *typed, *shown;
    } cases[] = {{0, "15032004", "15/03/2004"}, {3, "04", "05/04/2010"}, {10, "9", "05/03/2010"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        periodo->setText(QStringLiteral("05/03/2010"));
        periodo->setFocus();
        QApplication::processEvents();
        periodo->deselect();
        periodo->setCursorPosition(c.cursor);
        typeAtPace(periodo, QString::fromLatin1(c.typed));
        EXPECT_EQ(periodo->text(), QString::fromLatin1(c.shown));
    }
    // Emptied, the date is typed from scratch and the aid adds the slashes.
    periodo->clear();
    typeAtPace(periodo, QStringLiteral("01022011"));
    EXPECT_EQ(periodo->text(), QStringLiteral("01/02/2011"));
}

TEST_F(FieldControlsTest, TextPastTheFieldSizeIsSaidAsItIsTyped)
{
    ASSERT_EQ(name->maxLength(), 20);
    for (const bool paste : {false, true}) {
        SCOPED_TRACE(paste);
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        name->setFocus();
        QApplication::processEvents();
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Delete);
        QTest::keyClicks(name, QStringLiteral("ABCDEFGHIJ0123456789"));
        EXPECT_FALSE(QToolTip::isVisible()) << "twenty characters fit";
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Delete);
        const QString longo = QStringLiteral("COMERCIO DE PECAS SAO JOSE");
        if (paste) {
            QApplication::clipboard()->setText(longo);
            QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(name, longo);
        }
        EXPECT_EQ(name->text(), longo.left(20));
        EXPECT_EQ(QToolTip::text(), TextTooLongMessage(20));
    }
    leave();
    EXPECT_EQ(table->field(QStringLiteral("Nome")).asString(), QStringLiteral("COMERCIO DE PECAS SA"));
}

// A shorter limit the window gives an edit holds on every row it shows; a longer one
// stays capped by the field.
TEST_F(FieldControlsTest, WindowLengthLimitHoldsOnEveryRow)
{
    for (const int limit : {3, 30}) {
        SCOPED_TRACE(limit);
        ASSERT_TRUE(table->first().ok());
        name->setMaxLength(limit);
        ASSERT_TRUE(table->next().ok());
        ASSERT_TRUE(table->first().ok());
        EXPECT_EQ(name->maxLength(), std::min(limit, 20));
        name->setFocus();
        QApplication::processEvents();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        EXPECT_EQ(name->text().size(), std::min(limit, 20));
        ASSERT_TRUE(table->cancel().ok());
    }
}

TEST_F(FieldControlsTest, ShowTheCurrentRowAndFollowMoves)
{
    EXPECT_EQ(name->text(), QStringLiteral("Ana"));
    EXPECT_EQ(date->text(), QStringLiteral("05/03/2010"));
    EXPECT_EQ(amount->text(), QStringLiteral("1.234,50"));
    EXPECT_TRUE(active->isChecked());
    EXPECT_EQ(uf->currentText(), QStringLiteral("SP"));
    EXPECT_EQ(name->maxLength(), 20);

    ASSERT_TRUE(table->next().ok());
    EXPECT_EQ(name->text(), QStringLiteral("Bia"));
    EXPECT_EQ(date->text(), QString());
    EXPECT_EQ(amount->text(), QStringLiteral("0,00"));
    EXPECT_FALSE(active->isChecked());
    EXPECT_EQ(uf->currentText(), QStringLiteral("MG"));
}

TEST_F(FieldControlsTest, TypingStartsTheEditAndLeavingWritesTheField)
{
    typeInto(name, QStringLiteral("na"));
    EXPECT_EQ(table->state(), db::DatasetState::Edit);
    EXPECT_EQ(name->text(), QStringLiteral("Anana"));
    EXPECT_EQ(value("Nome"), QStringLiteral("Ana"));  // not yet committed
    leave();
    EXPECT_EQ(value("Nome"), QStringLiteral("Anana"));
    ASSERT_TRUE(table->post().ok());
    ASSERT_TRUE(table->refresh().ok());
    EXPECT_EQ(value("Nome"), QStringLiteral("Anana"));
}

TEST_F(FieldControlsTest, UpdateRecordWritesWhatIsStillBeingTyped)
{
    typeInto(notes, QStringLiteral("linha"));
    EXPECT_TRUE(notes->hasPendingValue());
    ASSERT_TRUE(source->updateRecord().ok());
    EXPECT_EQ(value("Obs"), QStringLiteral("linha"));
    EXPECT_FALSE(notes->hasPendingValue());
}

TEST_F(FieldControlsTest, RefusedEditRevertsTheKeystrokeQuietly)
{
    table->events().beforeEdit = [](db::Dataset &) -> Status { return silentAbort(); };
    typeInto(name, QStringLiteral("x"));
    EXPECT_EQ(name->text(), QStringLiteral("Ana"));
    EXPECT_EQ(table->state(), db::DatasetState::Browse);
    EXPECT_TRUE(user.requests().empty());
}

TEST_F(FieldControlsTest, MoveDropsNothingTheUserCommitted)
{
    typeInto(name, QStringLiteral("!"));
    leave();
    ASSERT_TRUE(table->next().ok());  // posts the pending edit
    ASSERT_TRUE(table->first().ok());
    EXPECT_EQ(name->text(), QStringLiteral("Ana!"));
}

TEST_F(FieldControlsTest, MoveWritesWhatIsStillBeingTyped)
{
    name->selectAll();
    typeInto(name, QStringLiteral("Carla"));
    EXPECT_EQ(table->state(), db::DatasetState::Edit);
    ASSERT_TRUE(table->next().ok());  // no focus change: the move itself writes the text
    EXPECT_EQ(name->text(), QStringLiteral("Bia"));
    ASSERT_TRUE(table->first().ok());
    EXPECT_EQ(value("Nome"), QStringLiteral("Carla"));
    EXPECT_EQ(name->text(), QStringLiteral("Carla"));
}

// A date takes digits and slashes only, as its mask does: letters typed do not enter.
TEST_F(FieldControlsTest, DateTakesNoLetters)
{
    date->selectAll();
    typeInto(date, QStringLiteral("EN1/TR2/ADA2010"));
    EXPECT_EQ(date->text(), QStringLiteral("1/2/2010"));
}

TEST_F(FieldControlsTest, ValueRefusedOnAMoveIsShownAndNotStored)
{
    date->selectAll();
    typeInto(date, QStringLiteral("31/02/2024"));
    ASSERT_TRUE(table->next().ok());
    EXPECT_EQ(user.texts(), QStringList{QStringLiteral("'31/02/2024' não é uma data válida.")});
    ASSERT_TRUE(table->first().ok());
    EXPECT_EQ(value("Data"), QStringLiteral("05/03/2010"));
    EXPECT_EQ(date->text(), QStringLiteral("05/03/2010"));
}

TEST_F(FieldControlsTest, CancelShowsTheRowAsItWas)
{
    QTest::mouseClick(active, Qt::LeftButton, {}, QPoint(5, active->height() / 2));
    EXPECT_FALSE(table->field(QStringLiteral("Ativo")).asBool());
    typeInto(name, QStringLiteral("Ze"));
    ASSERT_TRUE(table->cancel().ok());
    EXPECT_EQ(name->text(), QStringLiteral("Ana"));
    EXPECT_TRUE(active->isChecked());
    EXPECT_FALSE(name->hasPendingValue());
}

struct RefusalCase {
    const char *name;
    const char *field;  // which control
    const char16_t *typed;
    const char16_t *message;
};

void PrintTo(const RefusalCase &c, std::ostream *out) { *out << c.name; }

class RefusedValueTest : public FieldControlsTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedValueTest, IsShownAndKeepsTheFocus)
{
    const RefusalCase &c = GetParam();
    DbLineEdit *edit = QByteArray(c.field) == "Data" ? static_cast<DbLineEdit *>(date) : amount;
    const QString before = value(c.field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf16(c.typed));
    leave();
    QApplication::processEvents();
    EXPECT_EQ(user.texts(), QStringList{QString::fromUtf16(c.message)});
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(value(c.field), before);
    EXPECT_TRUE(edit->hasPendingValue());
}

INSTANTIATE_TEST_SUITE_P(
    Values, RefusedValueTest,
    testing::Values(RefusalCase{"DateThatDoesNotExist", "Data", u"31/02/2010", u"'31/02/2010' não é uma data válida."},
                    RefusalCase{"DateHalfTyped", "Data", u"12/03", u"'12/03' não é uma data válida."},
                    RefusalCase{"AmountWithLetters", "Valor", u"12a", u"'12a' não é um valor válido."}),
    [](const auto &info) { return std::string(info.param.name); });

struct AcceptedCase {
    const char *name;
    const char *field;
    const char16_t *typed;
    const char16_t *stored;  // Field::asString
    const char16_t *shown;   // the control's text afterwards
};

void PrintTo(const AcceptedCase &c, std::ostream *out) { *out << c.name; }

class AcceptedValueTest : public FieldControlsTest, public testing::WithParamInterface<AcceptedCase> {};

TEST_P(AcceptedValueTest, IsStoredAndShownFormatted)
{
    const AcceptedCase &c = GetParam();
    DbLineEdit *edit = QByteArray(c.field) == "Data" ? static_cast<DbLineEdit *>(date) : amount;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf16(c.typed));
    if (QString::fromUtf16(c.typed).isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    leave();
    EXPECT_TRUE(user.requests().empty());
    EXPECT_EQ(value(c.field), QString::fromUtf16(c.stored));
    EXPECT_EQ(edit->text(), QString::fromUtf16(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Values, AcceptedValueTest,
    testing::Values(AcceptedCase{"Date", "Data", u"01/02/2011", u"01/02/2011", u"01/02/2011"},
                    AcceptedCase{"DateCleared", "Data", u"", u"", u""},
                    AcceptedCase{"AmountGrouped", "Valor", u"1.234,56", u"1234,56", u"1.234,56"},
                    AcceptedCase{"AmountPlain", "Valor", u"99,5", u"99,5", u"99,50"},
                    AcceptedCase{"AmountNegative", "Valor", u"-0,25", u"-0,25", u"-0,25"},
                    AcceptedCase{"AmountCleared", "Valor", u"", u"", u""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FieldControlsTest, CheckBoxWritesAtOnce)
{
    QTest::mouseClick(active, Qt::LeftButton, {}, QPoint(5, active->height() / 2));
    EXPECT_FALSE(active->isChecked());
    EXPECT_EQ(table->state(), db::DatasetState::Edit);
    EXPECT_FALSE(table->field(QStringLiteral("Ativo")).asBool());
}

// A box left untouched over an empty logical field shows unticked and is stored so,
// though the data module's rule before the post fills empty logicals with true; a
// box the user ticks, or a field the module filled itself, keeps its value.
TEST_F(FieldControlsTest, UntouchedCheckBoxStoresWhatItShows)
{
    table->events().beforePost = [](db::Dataset &d) -> Status {
        for (const QString &campo : {QStringLiteral("Ativo"), QStringLiteral("Simples")})
            if (db::Field &f = d.field(campo); f.isNull() && f.kind() == db::FieldKind::Logical)
                f.setAsBool(true);
        return {};
    };
    ASSERT_TRUE(table->append().ok());
    table->field(QStringLiteral("Codigo")).setAsString(QStringLiteral("0003"));  // a key of its own
    EXPECT_FALSE(active->isChecked());
    typeInto(name, QStringLiteral("Carla"));
    leave();
    ASSERT_TRUE(table->post().ok());
    EXPECT_EQ(value("Ativo"), QStringLiteral("False"));
    EXPECT_FALSE(active->isChecked());

    ASSERT_TRUE(table->append().ok());
    table->field(QStringLiteral("Codigo")).setAsString(QStringLiteral("0004"));
    QTest::mouseClick(active, Qt::LeftButton, {}, QPoint(5, active->height() / 2));
    typeInto(name, QStringLiteral("Davi"));
    ASSERT_TRUE(table->post().ok());
    EXPECT_EQ(value("Ativo"), QStringLiteral("True"));
}

TEST_F(FieldControlsTest, CheckBoxOnATextField)
{
    DbCheckBox simples(QStringLiteral("Simples"), window.get());
    simples.setTextValues(QStringLiteral("S"), QStringLiteral("N"));
    simples.bind(source, QStringLiteral("Simples"));
    simples.show();
    EXPECT_FALSE(simples.isChecked());
    QTest::mouseClick(&simples, Qt::LeftButton, {}, QPoint(5, simples.height() / 2));
    EXPECT_EQ(value("Simples"), QStringLiteral("S"));
    QTest::mouseClick(&simples, Qt::LeftButton, {}, QPoint(5, simples.height() / 2));
    EXPECT_EQ(value("Simples"), QStringLiteral("N"));
}

TEST_F(FieldControlsTest, ComboBoxChoiceIsWritten)
{
    uf->setFocus();
    QTest::keyClick(uf, Qt::Key_Up);  // SP -> RJ, as a user choice
    EXPECT_EQ(uf->currentText(), QStringLiteral("RJ"));
    EXPECT_EQ(value("UF"), QStringLiteral("RJ"));
}

// An editable drop-down takes no more characters than its field holds, like an edit.
TEST_F(FieldControlsTest, EditableComboBoxTakesNoMoreThanItsField)
{
    DbComboBox cidade(window.get());
    cidade.setEditable(true);
    cidade.bind(source, QStringLiteral("UF"));
    ASSERT_NE(cidade.lineEdit(), nullptr);
    EXPECT_EQ(cidade.lineEdit()->maxLength(), 2);
    cidade.setFocus();
    cidade.lineEdit()->selectAll();
    QTest::keyClicks(cidade.lineEdit(), QStringLiteral("PRX"));
    EXPECT_EQ(cidade.currentText(), QStringLiteral("PR"));
}

// An editable drop-down's arrows move from the line the value shows: the first Down
// in a new record takes the first line, and a stored line moves to its neighbour.
TEST_F(FieldControlsTest, EditableComboBoxArrowsStartFromTheValueShown)
{
    auto *estado = new DbComboBox;
    window->layout()->addWidget(estado);
    estado->setEditable(true);
    estado->addItems({QStringLiteral("MG"), QStringLiteral("RJ"), QStringLiteral("SP")});
    estado->bind(source, QStringLiteral("UF"));
    const struct {
        int linha;  ///< 0: a new record; 1: Ana (SP); 2: Bia (MG)
        Qt::Key tecla;
        const char *mostrado;
        const char *gravado;
    } casos[] = {{0, Qt::Key_Down, "", "MG"}, {1, Qt::Key_Up, "SP", "RJ"}, {2, Qt::Key_Down, "MG", "RJ"}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.gravado);
        if (caso.linha == 0)
            ASSERT_TRUE(table->append().ok());
        else if (caso.linha == 1)
            ASSERT_TRUE(table->first().ok());
        else
            ASSERT_TRUE(table->last().ok());
        EXPECT_EQ(estado->currentText(), QString::fromLatin1(caso.mostrado));
        estado->setFocus();
        QApplication::processEvents();
        QTest::keyClick(estado, caso.tecla);
        EXPECT_EQ(value("UF"), QString::fromLatin1(caso.gravado));
        ASSERT_TRUE(table->cancel().ok());
    }
}

// Ctrl+Insert and Ctrl+Delete typed in a bound edit reach the window's record
// shortcuts (insert, delete) instead of being taken as copy and delete-word.
TEST_F(FieldControlsTest, RecordShortcutsPassThroughTheEdit)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    int inserts = 0, deletes = 0;
    QAction insert(window.get()), remove(window.get());
    insert.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    remove.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    window->addAction(&insert);
    window->addAction(&remove);
    QObject::connect(&insert, &QAction::triggered, [&inserts] { ++inserts; });
    QObject::connect(&remove, &QAction::triggered, [&deletes] { ++deletes; });
    name->setFocus();
    QApplication::processEvents();
    QTest::keyClick(name, Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(inserts, 1);
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(name->text(), QStringLiteral("Ana"));
}

TEST_F(FieldControlsTest, ComboBoxValueMissingFromItsListShowsNothing)
{
    ASSERT_TRUE(table->edit().ok());
    ASSERT_TRUE(table->field(QStringLiteral("UF")).setAsString(QStringLiteral("PR")));
    EXPECT_EQ(uf->currentIndex(), -1);
}

TEST_F(FieldControlsTest, CalculatedOrMissingFieldIsReadOnly)
{
    DbLineEdit missing(window.get());
    missing.bind(source, QStringLiteral("NaoExiste"));
    EXPECT_TRUE(missing.isReadOnly());
    EXPECT_EQ(missing.text(), QString());
    EXPECT_FALSE(name->isReadOnly());
}

TEST_F(FieldControlsTest, ControlTheWindowMadeReadOnlyStaysSo)
{
    // A code shown but never typed: read-only through the edit and through a plain
    // QLineEdit pointer, and a memo; neither becomes editable again when the row
    // moves, the edit starts and ends, or the dataset closes and opens.
    name->setReadOnly(true);
    static_cast<QLineEdit *>(amount)->setReadOnly(true);
    notes->setReadOnly(true);
    const auto allLocked = [&](const char *when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(name->isReadOnly());
        EXPECT_TRUE(amount->isReadOnly());
        EXPECT_TRUE(notes->isReadOnly());
        EXPECT_FALSE(date->isReadOnly());
    };
    allLocked("locked");
    ASSERT_TRUE(table->next().ok());
    allLocked("moved");
    typeInto(date, QStringLiteral("0"));
    allLocked("editing");
    ASSERT_TRUE(table->cancel().ok());
    table->close();
    ASSERT_TRUE(table->open().ok());
    allLocked("reopened");

    typeInto(name, QStringLiteral("x"));
    EXPECT_EQ(value("Nome"), QStringLiteral("Ana"));

    name->setReadOnly(false);
    notes->setReadOnly(false);
    EXPECT_FALSE(name->isReadOnly());
    EXPECT_FALSE(notes->isReadOnly());
}

TEST_F(FieldControlsTest, TypingAidOnABoundEdit)
{
    // The date aid of the entry windows: "/" after the day and after the month.
    date->setTypingAid([](const QString &text, int) {
        QString t = text;
        if (t.count(QLatin1Char('/')) != 2 && (t.size() == 2 || t.size() == 5))
            t += QLatin1Char('/');
        return std::pair<QString, int>(t, static_cast<int>(t.size()));
    });
    date->setFocus();
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Delete);
    QTest::keyClicks(date, QStringLiteral("1203"));
    EXPECT_EQ(date->text(), QStringLiteral("12/03/"));
}

TEST_F(FieldControlsTest, ExitCheckJudgesTheValueJustTyped)
{
    ExitChecks checks(window.get());
    QString judged;
    checks.attach(name, [&](FieldExit &) -> Status {
        judged = value("Nome");
        if (judged.size() > 4) {
            showError(window.get(), QStringLiteral("Nome longo."));
            return silentAbort();
        }
        return {};
    });
    name->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(name, QStringLiteral("xy"));
    QTest::keyClick(name, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(judged, QStringLiteral("Anaxy"));
    EXPECT_TRUE(name->hasFocus());
    EXPECT_EQ(user.texts(), QStringList{QStringLiteral("Nome longo.")});
}

TEST_F(FieldControlsTest, ControlsAndSourceMayGoInEitherOrder)
{
    auto *early = new DbLineEdit(window.get());
    early->bind(source, QStringLiteral("Codigo"));
    delete early;  // the source forgets it
    ASSERT_TRUE(table->next().ok());

    auto *late = new DataSource(table.get());
    DbLineEdit survivor(window.get());
    survivor.bind(late, QStringLiteral("Codigo"));
    EXPECT_EQ(survivor.text(), QStringLiteral("0002"));
    delete late;  // the control is left unbound
    EXPECT_EQ(survivor.dataSource(), nullptr);
    ASSERT_TRUE(table->first().ok());
    EXPECT_EQ(survivor.text(), QStringLiteral("0002"));
}

TEST(TypingAidTest, PlainEditRunsTheAidOnUserChangesOnly)
{
    QLineEdit edit;
    installTypingAid(&edit, [](const QString &text, int) {
        const QString t = text.size() == 2 ? text + QStringLiteral("/") : text;
        return std::pair<QString, int>(t, static_cast<int>(t.size()));
    });
    edit.setText(QStringLiteral("12"));
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("12"));
    EXPECT_EQ(edit.text(), QStringLiteral("12/"));
}

// --- the fields' display settings ---------------------------------------------------

TEST_F(FieldControlsTest, ReadOnlyFieldIsNotEditedThroughItsControl)
{
    table->fieldDisplay(QStringLiteral("Nome")).readOnly = true;
    name->reload();
    EXPECT_TRUE(name->isReadOnly());
    typeInto(name, QStringLiteral("xy"));
    leave();
    EXPECT_EQ(table->state(), db::DatasetState::Browse);
    EXPECT_EQ(value("Nome"), QStringLiteral("Ana"));
}

TEST_F(FieldControlsTest, AmountShowsItsDisplayTextAndEditsItsEditText)
{
    DbLineEdit plain(window.get());
    window->layout()->addWidget(&plain);
    plain.bind(source, QStringLiteral("Valor"));
    EXPECT_EQ(plain.text(), QStringLiteral("1.234,50"));
    plain.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(plain.text(), QStringLiteral("1234,50"));
    plain.selectAll();
    QTest::keyClicks(&plain, QStringLiteral("99,5"));
    leave();
    EXPECT_EQ(value("Valor"), QStringLiteral("99,5"));
    EXPECT_EQ(plain.text(), QStringLiteral("99,50"));

    table->fieldDisplay(QStringLiteral("Valor")).displayFormat = QStringLiteral("#,##0.000");
    amount->reload();
    plain.reload();
    EXPECT_EQ(plain.text(), QStringLiteral("99,500"));
    EXPECT_EQ(amount->text(), QStringLiteral("99,500"));
    EXPECT_TRUE(plain.alignment() & Qt::AlignRight);
}

// An amount reached by Tab comes selected; what the user types replaces it, also when
// the first key is the one that puts the row in edit.
TEST_F(FieldControlsTest, AmountReachedByTabIsTypedOver)
{
    for (const bool comEdicao : {false, true}) {
        SCOPED_TRACE(comEdicao ? "row already in edit" : "row in browse");
        ASSERT_TRUE(table->first().ok());
        if (comEdicao)
            ASSERT_TRUE(table->edit().ok());
        date->setFocus();
        QApplication::processEvents();
        pressLikeAPerson(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), amount);
        typeLikeAPerson(QStringLiteral("99,5"));
        EXPECT_EQ(amount->text(), QStringLiteral("99,5"));
        leave();
        EXPECT_EQ(value("Valor"), QStringLiteral("99,5"));
        ASSERT_TRUE(table->cancel().ok());
    }
}

struct PlainAmountCase {
    const char *name;
    const char16_t *typed;
    const char16_t *stored;   // Field::asString; unchanged when refused
    const char16_t *message;  // empty when taken
};

void PrintTo(const PlainAmountCase &c, std::ostream *out) { *out << c.name; }

class PlainAmountTest : public FieldControlsTest, public testing::WithParamInterface<PlainAmountCase> {};

// A plain edit on a money field reads the amount as Brazilian text, as the currency
// edit does: never as another amount.
TEST_P(PlainAmountTest, TakesBrazilianAmountsAndRefusesTheRest)
{
    const PlainAmountCase &c = GetParam();
    DbLineEdit plain(window.get());
    window->layout()->addWidget(&plain);
    plain.bind(source, QStringLiteral("Valor"));
    plain.setFocus();
    QApplication::processEvents();
    plain.selectAll();
    QTest::keyClicks(&plain, QString::fromUtf16(c.typed));
    leave();
    QApplication::processEvents();
    const QString message = QString::fromUtf16(c.message);
    EXPECT_EQ(user.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    EXPECT_EQ(value("Valor"), QString::fromUtf16(c.stored));
}

INSTANTIATE_TEST_SUITE_P(
    Values, PlainAmountTest,
    testing::Values(PlainAmountCase{"Grouped", u"1.234,56", u"1234,56", u""},
                    PlainAmountCase{"ThousandWithoutDecimals", u"1.000", u"1000", u""},
                    PlainAmountCase{"ForeignSeparators", u"1,234.56", u"1234,5", u"'1,234.56' não é um valor válido."},
                    PlainAmountCase{"DotDecimal", u"1234.56", u"1234,5", u"'1234.56' não é um valor válido."},
                    PlainAmountCase{"Exponent", u"1e15", u"1234,5", u"'1e15' não é um valor válido."},
                    PlainAmountCase{"PastTheCurrencyType", u"1.000.000.000.000.000", u"1234,5",
                                    u"'1.000.000.000.000.000' não é um valor válido."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FieldControlsTest, MaskedFieldTakesOnlyWhatItsMaskAllows)
{
    table->fieldDisplay(QStringLiteral("Nome")).editMask = QStringLiteral("99.999-999;0;_");
    ASSERT_TRUE(table->edit().ok());
    table->field(QStringLiteral("Nome")).setAsString(QStringLiteral("01310100"));
    ASSERT_TRUE(table->post().ok());
    name->reload();
    EXPECT_EQ(name->text(), QStringLiteral("01.310-100"));
    name->setFocus();
    QApplication::processEvents();
    QTest::keyClick(name, Qt::Key_Home);
    QTest::keyClicks(name, QStringLiteral("0x4y538001"));
    leave();
    EXPECT_TRUE(user.requests().empty());
    EXPECT_EQ(value("Nome"), QStringLiteral("04538001"));
    EXPECT_EQ(name->text(), QStringLiteral("04.538-001"));

    // A required position left blank refuses the value and keeps the focus.
    table->fieldDisplay(QStringLiteral("UF")).editMask = QStringLiteral(">LL;1;_");
    DbLineEdit state(window.get());
    window->layout()->addWidget(&state);
    state.bind(source, QStringLiteral("UF"));
    state.setFocus();
    QApplication::processEvents();
    QTest::keyClick(&state, Qt::Key_Home);
    QTest::keyClicks(&state, QStringLiteral("r"));
    QTest::keyClick(&state, Qt::Key_Delete);
    leave();
    QApplication::processEvents();
    EXPECT_EQ(user.texts(),
              QStringList{QStringLiteral("Valor de entrada inválido. Use a tecla Esc para abandonar as alterações.")});
    EXPECT_TRUE(state.hasFocus());
    EXPECT_EQ(value("UF"), QStringLiteral("SP"));
}

TEST_F(FieldControlsTest, ControlIsAsWideAsItsFieldNotAsTheWindow)
{
    QWidget form;
    auto *layout = new QFormLayout(&form);
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto *uf = new DbLineEdit;
    auto *nome = new DbLineEdit;
    auto *percent = new DbLineEdit;
    layout->addRow(QStringLiteral("UF"), uf);
    layout->addRow(QStringLiteral("Nome"), nome);
    layout->addRow(QStringLiteral("Perc."), percent);
    table->fieldDisplay(QStringLiteral("Simples")).displayWidth = 5;
    uf->bind(source, QStringLiteral("UF"));
    nome->bind(source, QStringLiteral("Nome"));
    percent->bind(source, QStringLiteral("Simples"));
    form.resize(1200, 300);
    form.show();
    QApplication::processEvents();
    const int digit = uf->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    EXPECT_LT(uf->width(), 300);
    EXPECT_LT(uf->width(), nome->width());
    EXPECT_LT(nome->width(), 600) << "20 characters, not the window's width";
    EXPECT_GE(nome->width(), 20 * digit);
    EXPECT_GE(percent->width(), 5 * digit);
    EXPECT_LT(percent->width(), nome->width());
}

// A row squeezed by a label that grows beside the date (the day of the week, say)
// takes the room from the label, never from the date's first digits.
TEST_F(FieldControlsTest, DateIsNeverNarrowerThanAWholeDate)
{
    QWidget form;
    auto *layout = new QGridLayout(&form);
    auto *data = new DbDateEdit;
    auto *dia = new QLabel;
    layout->addWidget(data, 0, 0);
    layout->addWidget(dia, 0, 1);
    data->bind(source, QStringLiteral("Data"));
    form.show();
    form.resize(form.minimumSizeHint().width(), 40);
    dia->setText(QStringLiteral("(Segunda)"));
    QApplication::processEvents();
    data->setText(QStringLiteral("05/01/2004"));
    const QMargins margens = data->textMargins();
    EXPECT_GE(data->width() - margens.left() - margens.right(),
              data->fontMetrics().horizontalAdvance(QStringLiteral("05/01/2004")))
        << "a date box of " << data->width() << " px cuts the first digit";
}

TEST_F(FieldControlsTest, CheckBoxWithoutCaptionShowsTheFieldLabel)
{
    table->fieldDisplay(QStringLiteral("Ativo")).label = QStringLiteral("Empresa ativa");
    DbCheckBox box;
    box.bind(source, QStringLiteral("Ativo"));
    EXPECT_EQ(box.text(), QStringLiteral("Empresa ativa"));
    EXPECT_EQ(box.fieldLabel(), QStringLiteral("Empresa ativa"));
    EXPECT_EQ(active->text(), QStringLiteral("Ativo"));  // a caption of its own stays
    EXPECT_EQ(name->fieldLabel(), QStringLiteral("Nome"));
}

// A table with no row yet: the first key typed starts the row (auto-edit inserts it)
// and every control shows the new row. A masked field reached by Tab, where that first
// key lands, keeps it and takes the rest typed one by one in place; the value is stored.
class FirstRowTest : public TableFixture {};

TEST_F(FirstRowTest, MaskedFieldReachedByTabTakesTheKeyThatStartsTheRow)
{
    struct Case {
        const char *mask;
        const char *typed;
        const char *shown;
        const char *stored;
    };
    const Case cases[] = {
        {"999.999.999-99;1;_", "12345678909", "123.456.789-09", "123.456.789-09"},  // literals kept
        {"99.999-999;0;_", "12345678", "12.345-678", "12345678"},                    // digits only
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.mask);
        ASSERT_TRUE(table->isEmpty());
        table->fieldDisplay(QStringLiteral("Nome")).editMask = QString::fromLatin1(k.mask);
        QWidget window;
        auto *source = new DataSource(table.get(), &window);
        ASSERT_TRUE(source->autoEdit());
        auto *layout = new QVBoxLayout(&window);
        auto *uf = new DbLineEdit;
        auto *masked = new DbLineEdit;
        layout->addWidget(uf);
        layout->addWidget(masked);
        uf->bind(source, QStringLiteral("UF"));
        masked->bind(source, QStringLiteral("Nome"));
        showActive(&window);
        ASSERT_EQ(QApplication::focusWidget(), uf);
        pressLikeAPerson(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), masked);
        typeLikeAPerson(QString::fromLatin1(k.typed));
        EXPECT_EQ(masked->text(), QString::fromLatin1(k.shown));
        ASSERT_EQ(table->state(), db::DatasetState::Insert);
        ASSERT_TRUE(source->updateRecord().ok());
        table->field(QStringLiteral("Codigo")).setAsString(QStringLiteral("0001"));
        ASSERT_TRUE(table->post().ok());
        ASSERT_TRUE(table->refresh().ok());
        EXPECT_EQ(value("Nome"), QString::fromLatin1(k.stored));
        EXPECT_TRUE(user.requests().empty());
        ASSERT_TRUE(table->deleteRecord().ok());
    }
}

} // namespace

// A masked date with nothing typed takes the focus with the caret at its start,
// whatever brings the focus (a message closed, the code of a window, Tab), so the
// date typed next lands whole.
TEST(MaskedLineEditTest, EmptyMaskTakesTheFocusWithTheCaretAtItsStart)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QLineEdit(&window);
    auto *date = new MaskedLineEdit(QStringLiteral("00/00/0000;_"), &window);
    layout->addWidget(before);
    layout->addWidget(date);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // ActiveWindowFocusReason: the field was given the focus while a message was up
    // and takes it when its window is active again.
    const Qt::FocusReason reasons[] = {Qt::OtherFocusReason, Qt::TabFocusReason, Qt::ShortcutFocusReason,
                                       Qt::ActiveWindowFocusReason};
    for (const Qt::FocusReason reason : reasons) {
        date->clear();
        date->setCursorPosition(10);
        before->setFocus(Qt::OtherFocusReason);
        date->setFocus(reason);
        typeLikeAPerson(QStringLiteral("01032010"));
        EXPECT_EQ(date->text(), QStringLiteral("01/03/2010")) << int(reason);
    }
}

// The competence box: the "/" comes after the month; a refused competence left by
// Tab says the rules' message and keeps the focus; Tab walks "<<", the box and ">>"
// in the order they show; "<<" and ">>" step a whole one.
TEST(CompetenceEditTest, SlashOnTypingCheckOnLeavingAndSteps)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    CompetenceEdit::Rules rules;
    rules.aid = [](const QString &text, int cursor) -> std::pair<QString, int> {
        if (text.size() == 2 && !text.contains(u'/'))
            return {text + u'/', 3};
        return {text, cursor};
    };
    rules.valid = [](const QString &c) { return c.size() == 5 && c.left(2).toInt() >= 1 && c.left(2).toInt() <= 12; };
    rules.invalidMessage = QStringLiteral("   Competência inválida.   ");
    rules.previous = [](const QString &) { return QStringLiteral("02/26"); };
    rules.next = [](const QString &) { return QStringLiteral("04/26"); };
    QStringList told;
    rules.tell = [&told](const QString &m) { told << m; };
    auto *competence = new CompetenceEdit(rules, &window);
    auto *after = new QLineEdit(&window);
    layout->addWidget(competence);
    layout->addWidget(after);
    auto *checks = new ExitChecks(&window);
    competence->attachCheck(checks);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const struct {
        QString typed, shown;
        bool refused;
    } cases[] = {{QStringLiteral("1326"), QStringLiteral("13/26"), true}, {QStringLiteral("0326"), QStringLiteral("03/26"), false}};
    for (const auto &c : cases) {
        told.clear();
        competence->edit()->clear();
        competence->edit()->setFocus(Qt::OtherFocusReason);
        typeLikeAPerson(c.typed);
        EXPECT_EQ(competence->text(), c.shown);
        pressLikeAPerson(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget() == competence->edit(), c.refused) << c.typed.toStdString();
        EXPECT_EQ(told, c.refused ? QStringList{rules.invalidMessage} : QStringList()) << c.typed.toStdString();
    }
    // Tab walks them in the order they show: "<<", the box, ">>".
    competence->previousButton()->setFocus(Qt::OtherFocusReason);
    pressLikeAPerson(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), competence->edit());
    pressLikeAPerson(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), competence->nextButton());
    competence->stepBack();
    EXPECT_EQ(competence->text(), QStringLiteral("02/26"));
    competence->stepForward();
    EXPECT_EQ(competence->text(), QStringLiteral("04/26"));
    competence->setText(QStringLiteral("4/26"));
    competence->stepForward();  // not a whole competence: nothing changes
    EXPECT_EQ(competence->text(), QStringLiteral("4/26"));
}
