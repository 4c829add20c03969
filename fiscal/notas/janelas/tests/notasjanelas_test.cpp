// As janelas das notas no lugar do usuário: a pesquisa que completa o número, pinta
// os livros e guarda o histórico no arquivo aberto; a troca de data cancelada ou
// fora do exercício que não muda nada; a carta de correção com a marca recusada e
// a página impressa pelo botão.
#include "fiscal/notas/janelas/cartacorrecaojanela.h"
#include "fiscal/notas/janelas/pesquisaavancada.h"
#include "fiscal/regras/tests/regras_fixture.h"
#include "fiscal/tabelas/campos.h"
#include "platform/report/exports.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// LeakSanitizer finds this hook by its exact name, which is why it needs C linkage. Leaks whose
// stack matches libfontconfig are left out of the report, and other leaks still count.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace fiscal::testes {
namespace {

namespace c = fiscal::campos;
using namespace fiscal::notas;
using namespace fiscal::notas::janelas;

// The base fixture lends the session, the folder and the company code through `amb`. The tests
// write rows into the tables there, drive a dialog as a user would and then read back the widgets,
// the tables or the printed page.
class NotasJanelasTest : public ModuloTeste {
protected:
    // Appends one row to the book whose table name is prefix, company code and ".DB". The number
    // must be given with its six digits, since the search compares it as text. The date is fixed
    // at 5 March 2010, inside the year set in `opcoes`. A failed ASSERT here leaves only this
    // helper, not the test that called it.
    void documento(const char *prefixo, const char *nota, const char *cfop, const char *uf)
    {
        platform::db::Table t(&amb.sessao);
        t.setDatabaseName(amb.pasta.path());
        t.setTableName(QString::fromLatin1(prefixo) + amb.codigo + QStringLiteral(".DB"));
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.append().ok());
        t.field(c::Nota).setAsString(QString::fromLatin1(nota));
        t.field(c::Data).setAsDate(QDate(2010, 3, 5));
        t.field(c::CFOP).setAsString(QString::fromLatin1(cfop));
        t.field(c::UF).setAsString(QString::fromLatin1(uf));
        ASSERT_TRUE(t.post().ok());
    }
    TFrmPesquisaAvancadaNF::Opcoes opcoes()
    {
        TFrmPesquisaAvancadaNF::Opcoes o;
        o.sessao = &amb.sessao;
        o.pastaExercicio = amb.pasta.path();
        o.codigoEmpresa = amb.codigo;
        o.ufEmpresa = QStringLiteral("PB");
        o.exercicio = 2010;
        // With the clock stopped, the history lines carry the same moment, 10/03/2010 09:00:00, on
        // each run.
        o.agora = [] { return QDateTime(QDate(2010, 3, 10), QTime(9, 0, 0)); };
        // The path is read when the dialog asks for it, not when the options are built, so a test
        // may set `historico` after creating the window.
        o.escolherAbrir = [this](QWidget *) { return std::optional<QString>(historico); };
        o.escolherSalvar = [this](QWidget *) { return std::optional<QString>(historico); };
        return o;
    }
    QString historico;
    platform::ui::ScriptedDialogs usuario;
};

// The row has CFOP 6102 and the company's own UF, PB. A first digit of 6 is accepted in the
// outgoing book, but only 5 goes with the same UF, so just the "Outra UF" check fails on the CFOP
// and the book turns red.
TEST_F(NotasJanelasTest, PesquisaPintaOsLivrosEGuardaOHistorico)
{
    historico = amb.pasta.filePath(QStringLiteral("historico.txt"));
    {
        // The inner scope closes the file, so the earlier line is on disk before the dialog opens
        // it.
        QFile f(historico);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("linha anterior\n");
    }
    documento("Said", "000045", "6102", "PB");
    TFrmPesquisaAvancadaNF j(nullptr, opcoes());
    j.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
    // The short number is completed to 000045, which is how the row was stored.
    j.EdtNumero()->setText(QStringLiteral("45"));
    j.PesquisarClick();
    EXPECT_EQ(j.EdtNumero()->text(), QStringLiteral("000045"));
    EXPECT_EQ(j.luz(LivroNF::Saidas), LuzLivro::Vermelha);
    EXPECT_EQ(j.luz(LivroNF::Entradas), LuzLivro::Preta);
    EXPECT_TRUE(j.titulo(LivroNF::Saidas)->styleSheet().contains(QStringLiteral("red")));
    const QString texto = j.MemoHistorico()->toPlainText();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("linha anterior")));
    EXPECT_TRUE(texto.contains(QStringLiteral(" CFOP lançado incorretamente no Livro Reg. Saídas - Outra UF")));
    QFile salvo(historico);
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    // No save button was pressed: the search itself must have written the file, with exactly the
    // text the memo shows, earlier line included.
    EXPECT_EQ(QString::fromUtf8(salvo.readAll()), texto);

    // ">>" procura o seguinte, que não existe.
    QTest::keyClick(&j, Qt::Key_PageDown);
    EXPECT_EQ(j.EdtNumero()->text(), QStringLiteral("000046"));
    EXPECT_TRUE(j.MemoHistorico()->toPlainText().endsWith(QStringLiteral(" NF não encontrada ou foi lançada incorretamente")));
}

// Three tries on the same row: cancelled, refused for its year, and accepted. Only the third may
// change the date.
TEST_F(NotasJanelasTest, TrocaDeDataCanceladaOuForaDoExercicioNaoMudaNada)
{
    documento("Said", "000045", "5102", "PB");
    TFrmPesquisaAvancadaNF j(nullptr, opcoes());
    j.show();
    j.EdtNumero()->setText(QStringLiteral("000045"));
    historico = amb.pasta.filePath(QStringLiteral("h.txt"));
    j.PesquisarClick();
    usuario.clearRequests();
    // The answer is queued before the action is triggered, because the prompt appears and is
    // answered while `trigger` is still running.
    usuario.press(platform::ui::Button::Cancel);
    j.itemAlterarData()->trigger();
    // A valid date, but of 2009 while the dialog works on 2010, so it gets the message about the
    // year and not the one about an invalid date.
    usuario.type(QStringLiteral("15/03/2009"));
    j.itemAlterarData()->trigger();
    EXPECT_EQ(usuario.texts().last(), QStringLiteral("A data informada é de um exercício diferente do atual."));
    platform::db::Table saidas(&amb.sessao);
    saidas.setDatabaseName(amb.pasta.path());
    saidas.setTableName(QStringLiteral("Said") + amb.codigo + QStringLiteral(".DB"));
    ASSERT_TRUE(saidas.open().ok());
    ASSERT_TRUE(saidas.first().ok());
    EXPECT_EQ(saidas.field(c::Data).asDate(), QDate(2010, 3, 5));
    usuario.type(QStringLiteral("15/03/2010"));
    j.itemAlterarData()->trigger();
    // This table was opened before the change, so it is read again before the new date is checked.
    ASSERT_TRUE(saidas.refresh().ok());
    ASSERT_TRUE(saidas.first().ok());
    EXPECT_EQ(saidas.field(c::Data).asDate(), QDate(2010, 3, 15));
    // A próxima pergunta propõe a última data digitada.
    usuario.press(platform::ui::Button::Cancel);
    j.itemAlterarEmissao()->trigger();
    EXPECT_EQ(usuario.requests().back().defaultText, QStringLiteral("15/03/2010"));
}

TEST_F(NotasJanelasTest, CartaRecusaMarcaEImprimeOsCampos)
{
    platform::report::Document impresso;
    TFCarCorrDad::Opcoes o;
    o.codigoEmpresa = amb.codigo;
    o.razaoSocial = QStringLiteral("COMERCIO TESTE LTDA");
    o.empresa = [] {
        EmpresaCarta e;
        e.cei = QStringLiteral("12.345.67890/12");
        e.razaoSocial = QStringLiteral("COMERCIO TESTE LTDA");
        e.bairro = QStringLiteral("CENTRO");
        return e;
    };
    // Takes the document that would be shown to the user, so the test can read its pages.
    o.mostrar = [&impresso](platform::report::Document d, QWidget *) { impresso = std::move(d); };
    TFCarCorrDad j(nullptr, o);
    j.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
    QLineEdit *marca = j.campo(QStringLiteral("Edit17"));  // código 08
    marca->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(marca, QStringLiteral("V"));
    // Tab takes the focus away, which is when the mark is checked. The refused field must get the
    // focus back.
    QTest::keyClick(marca, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Caractere inválido. Use o X para marcar a opção desejada.")});
    EXPECT_EQ(QApplication::focusWidget(), marca);
    marca->clear();
    QTest::keyClicks(marca, QStringLiteral("x"));
    j.campo(QStringLiteral("Edit1"))->setText(QStringLiteral("DISTRIBUIDORA CLIENTE SA"));
    j.campo(QStringLiteral("Edit46"))->setText(QStringLiteral("08"));
    j.campo(QStringLiteral("Edit49"))->setText(QStringLiteral("CFOP correto: 5.102"));
    j.BttnImprimir()->click();
    ASSERT_EQ(impresso.pageCount(), 1);
    QStringList linhas;
    // Runs of spaces are collapsed, so the expected texts don't depend on the column spacing of
    // the page.
    for (const QString &l : platform::report::pageTextLines(impresso.pages[0]))
        linhas << l.simplified();
    const QString texto = linhas.join(u'\n');
    for (const char *esperado : {"12.345.67890/12", "A DISTRIBUIDORA CLIENTE SA", "x 08 Código Fiscal da Operação",
                                 "08 CFOP correto: 5.102", "CENTRO"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // Os campos ficam para outra carta.
    EXPECT_EQ(j.campo(QStringLiteral("Edit1"))->text(), QStringLiteral("DISTRIBUIDORA CLIENTE SA"));
}

// A empresa da carta trocada só pelo teclado: Shift+Tab até a razão social e F2.
TEST_F(NotasJanelasTest, CartaTrocaAEmpresaPeloF2)
{
    TFCarCorrDad::Opcoes o;
    o.codigoEmpresa = amb.codigo;
    o.razaoSocial = QStringLiteral("COMERCIO TESTE LTDA");
    int escolhas = 0;
    // Stands in for the company picker and counts its calls, so that one F2 can be shown to open
    // it once.
    o.escolherEmpresa = [&escolhas]() -> std::optional<std::pair<QString, QString>> {
        ++escolhas;
        return std::pair{QStringLiteral("0002"), QStringLiteral("OUTRA EMPRESA SA")};
    };
    TFCarCorrDad j(nullptr, o);
    j.show();
    // Without an active window `QApplication::focusWidget` gives null and the key presses below
    // would have no target.
    j.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    ASSERT_EQ(QApplication::focusWidget(), j.campo(QStringLiteral("Edit1")));
    QLineEdit *razao = nullptr;
    // The field is recognised by the company name it shows. Four steps back are the limit, so a
    // broken tab order ends in the message below and not in an endless loop.
    for (int teclas = 0; teclas < 4 && !razao; ++teclas) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (e && e->text() == QStringLiteral("COMERCIO TESTE LTDA"))
            razao = e;
    }
    ASSERT_NE(razao, nullptr) << "o teclado não chega à razão social";
    QTest::keyClick(razao, Qt::Key_F2);
    EXPECT_EQ(escolhas, 1);
    EXPECT_EQ(razao->text(), QStringLiteral("OUTRA EMPRESA SA"));
}

} // namespace
} // namespace fiscal::testes
