// The guard on the dialogs' default button: a button that deletes, cancels, clears or
// undoes is never the default Qt picks when the dialog shows nor the one a visit of the
// focus leaves behind, so Enter in a field never presses it; Enter on it while it holds
// the focus presses it and nothing else; a default the window names stays.
#include "platform/ui/dialogdefaults.h"

#include "platform/ui/tests/testapplication.h"
#include "qtprint.h"

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <map>
#include <vector>

using namespace platform::ui;

namespace {

TEST(DialogDefaults, DestructiveCaptions)
{
    const std::vector<std::pair<QString, bool>> casos = {
        {QStringLiteral("&Excluir"), true},
        {QStringLiteral("E&xcluir"), true},
        {QStringLiteral("&Exclui registro atual"), true},
        {QStringLiteral("Excluir &Todos"), true},
        {QStringLiteral("Apagar registro"), true},
        {QStringLiteral("&Cancelar"), true},
        {QStringLiteral("CANCELAR"), true},
        {QStringLiteral("&Cancela alterações"), true},
        {QStringLiteral("&Limpar"), true},
        {QStringLiteral("&Zerar Campos de Correção Monetária"), true},
        {QStringLiteral("Remover"), true},
        {QStringLiteral("&Desfazer"), true},
        {QStringLiteral("&Desfaz seleção"), true},
        {QStringLiteral("Estornar"), true},
        {QStringLiteral("&Abortar"), true},
        {QStringLiteral("  Anular  "), true},
        {QStringLiteral("&OK"), false},
        {QStringLiteral("&Gravar"), false},
        {QStringLiteral("&Confirmar"), false},
        {QStringLiteral("&Fechar"), false},
        {QStringLiteral("&Imprimir"), false},
        {QStringLiteral("Incluir"), false},
        {QStringLiteral("&Sim"), false},
        {QStringLiteral("..."), false},
        {QStringLiteral("Gravar e excluir a marca"), false},  // the first word decides
        {QString(), false},
    };
    for (const auto &[legenda, destrutivo] : casos)
        EXPECT_EQ(isDestructiveCaption(legenda), destrutivo) << legenda.toStdString();
}

// A dialog: a field with the focus, then the buttons in this order.
struct Caso {
    const char *nome;
    std::vector<QString> botoes;
    int nomeado = -1;         ///< the button the window makes the default; -1: none
    int esperado = -1;        ///< the button Enter in the field presses; -1: none
    bool ocultoAteMostrar = false;  ///< the first button shows only after the dialog
};

class Janela {
public:
    explicit Janela(const Caso &caso)
    {
        auto *layout = new QVBoxLayout(&dialogo);
        campo = new QLineEdit(&dialogo);
        layout->addWidget(campo);
        for (const QString &legenda : caso.botoes) {
            auto *b = new QPushButton(legenda, &dialogo);
            layout->addWidget(b);
            QObject::connect(b, &QPushButton::clicked, [this, legenda] { ++cliques[legenda]; });
            botoes.push_back(b);
        }
        if (caso.nomeado >= 0)
            botoes[static_cast<size_t>(caso.nomeado)]->setDefault(true);
        if (caso.ocultoAteMostrar)
            botoes.front()->hide();
    }
    // The buttons that are the default now.
    QStringList padroes() const
    {
        QStringList r;
        for (QPushButton *b : botoes)
            if (b->isDefault())
                r << b->text();
        return r;
    }
    // What one Enter in the field presses.
    std::map<QString, int> enterNoCampo()
    {
        cliques.clear();
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_Return);
        return cliques;
    }

    QDialog dialogo;
    QLineEdit *campo = nullptr;
    std::vector<QPushButton *> botoes;
    std::map<QString, int> cliques;
};

TEST(DialogDefaults, EnterInAFieldNeverPressesADestructiveButton)
{
    guardDialogDefaultButtons();
    guardDialogDefaultButtons();  // a second call installs nothing more
    const QString excluir = QStringLiteral("&Excluir"), fechar = QStringLiteral("&Fechar"),
                  cancelar = QStringLiteral("&Cancelar"), ok = QStringLiteral("&OK");
    const std::vector<Caso> casos = {
        {"excluir antes de fechar", {excluir, fechar}, -1, 1},
        {"cancelar antes de ok", {cancelar, ok}, -1, 1},
        {"ok nomeado", {ok, cancelar}, 0, 0},
        {"so destrutivos",
         {QStringLiteral("Apagar registro"), QStringLiteral("&Limpar"), QStringLiteral("&Zerar"),
          QStringLiteral("Remover"), QStringLiteral("&Desfazer")},
         -1, -1},
        {"excluir mostrado depois", {excluir, fechar}, -1, 1, true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Janela j(caso);
        j.dialogo.show();
        j.dialogo.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&j.dialogo));
        if (caso.ocultoAteMostrar)
            j.botoes.front()->show();
        const QString esperado = caso.esperado >= 0 ? caso.botoes[static_cast<size_t>(caso.esperado)] : QString();
        const auto pressionados = [&esperado]() {
            std::map<QString, int> r;
            if (!esperado.isEmpty())
                r[esperado] = 1;
            return r;
        }();
        EXPECT_EQ(j.padroes(), esperado.isEmpty() ? QStringList() : QStringList{esperado});
        EXPECT_EQ(j.enterNoCampo(), pressionados);

        // The focus passes over each button and comes back to the field.
        for (QPushButton *b : j.botoes) {
            b->setFocus();
            j.campo->setFocus();
        }
        EXPECT_EQ(j.padroes(), esperado.isEmpty() ? QStringList() : QStringList{esperado});
        EXPECT_EQ(j.enterNoCampo(), pressionados);

        // Enter on a focused destructive button presses that button alone.
        for (QPushButton *b : j.botoes) {
            if (!isDestructiveCaption(b->text()))
                continue;
            j.cliques.clear();
            b->setFocus();
            QTest::keyClick(b, Qt::Key_Return);
            EXPECT_EQ(j.cliques, (std::map<QString, int>{{b->text(), 1}})) << b->text().toStdString();
        }
    }
}

// In a window that is no dialog, by keys only: Ctrl+Tab and Ctrl+Shift+Tab leave a
// table (with a cell editor open too, whose value stays in the cell), a tree and a
// multi-line text, where Tab stays inside; Enter on a focused push or tool button
// presses it, as Space does.
TEST(DialogDefaults, CtrlTabLeavesGridsAndEnterPressesTheFocusedButton)
{
    guardDialogDefaultButtons();
    QWidget janela;
    auto *layout = new QVBoxLayout(&janela);
    auto *campo = new QLineEdit(&janela);
    auto *tabela = new QTableWidget(2, 2, &janela);
    auto *arvore = new QTreeWidget(&janela);
    new QTreeWidgetItem(arvore, {QStringLiteral("um")});
    auto *texto = new QPlainTextEdit(&janela);
    auto *gravar = new QPushButton(QStringLiteral("&Gravar"), &janela);
    auto *mais = new QToolButton(&janela);
    mais->setText(QStringLiteral("..."));
    mais->setFocusPolicy(Qt::StrongFocus);
    for (QWidget *w : std::initializer_list<QWidget *>{campo, tabela, arvore, texto, gravar, mais})
        layout->addWidget(w);
    int gravados = 0, maisCliques = 0;
    QObject::connect(gravar, &QPushButton::clicked, [&gravados] { ++gravados; });
    QObject::connect(mais, &QToolButton::clicked, [&maisCliques] { ++maisCliques; });
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    ASSERT_TRUE(campo->hasFocus());
    const auto tecla = [](int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), mods);
    };

    tecla(Qt::Key_Tab);
    ASSERT_TRUE(tabela->hasFocus());
    tecla(Qt::Key_Tab);
    tecla(Qt::Key_Tab);
    tecla(Qt::Key_Tab);
    EXPECT_TRUE(tabela->hasFocus()) << "Tab fica na tabela";
    tecla(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(arvore->hasFocus());
    tecla(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(tabela->hasFocus());
    tecla(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(campo->hasFocus());

    // A cell being typed: Ctrl+Tab keeps the value in the cell and leaves the table.
    tecla(Qt::Key_Tab);
    const QModelIndex celula = tabela->currentIndex();
    tecla(Qt::Key_7);
    ASSERT_NE(QApplication::focusWidget(), tabela) << "o editor da célula abriu";
    tecla(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(arvore->hasFocus());
    EXPECT_EQ(tabela->model()->data(celula).toString(), QStringLiteral("7"));
    tecla(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(texto->hasFocus());
    tecla(Qt::Key_Tab);
    EXPECT_TRUE(texto->hasFocus()) << "Tab fica no texto";
    tecla(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(gravar->hasFocus());

    tecla(Qt::Key_Return);
    EXPECT_EQ(gravados, 1);
    tecla(Qt::Key_Tab);
    ASSERT_TRUE(mais->hasFocus());
    tecla(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(maisCliques, 1);
    EXPECT_EQ(gravados, 1);
}

} // namespace

namespace {

// A dialog opened from a window off to one side sits in the middle of the screen, at
// every showing, not over the window that opened it.
TEST(CenterOnScreenTest, DialogSitsInTheMiddleOfTheScreen)
{
    QWidget dono;
    dono.setGeometry(10, 10, 200, 150);
    dono.show();
    QDialog dialogo(&dono);
    dialogo.resize(240, 180);
    platform::ui::centerOnScreenWhenShown(&dialogo);
    for (int vez = 0; vez < 2; ++vez) {
        dialogo.show();
        QApplication::processEvents();
        const QPoint meio = dialogo.screen()->availableGeometry().center();
        EXPECT_LE((dialogo.frameGeometry().center() - meio).manhattanLength(), 2) << vez;
        dialogo.hide();
        dialogo.move(0, 0);
    }
}

} // namespace
