// O livro de registro de duplicatas pelo item do menu: Ctrl+Del apaga a duplicata
// atual da grade, com a pergunta da exclusão quando "Confirma exclusão" está marcada
// (como a janela abre) e sem ela quando não está.
#include "programafiscalteste.h"
#include "fiscal/cadastros/janelas/duplicatas.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/table.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/tests/modaldriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace fiscal;
using platform::ui::Button;

// Seeds the company's book with three invoices, then reads it back through a table object separate
// from the window's, so the test compares what was stored and not what the grid shows.
class DuplicatasMenuTest : public fiscal::testes::ProgramaFiscalNaEmpresaTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalNaEmpresaTeste::SetUp();
        // A fatal assertion in the base SetUp returns only from that function; without this check
        // the seeding would go on over a half-built fixture.
        if (HasFatalFailure())
            return;
        platform::db::Table dupl(&sessao);
        ASSERT_NO_FATAL_FAILURE(abrirLivro(dupl));
        for (const char *fatura : {"F-1", "F-2", "F-3"}) {
            ASSERT_TRUE(dupl.append().ok());
            dupl.field(campos::NumrOrdmFtur).setAsString(QString::fromLatin1(fatura));
            // The year comes from the current exercise, so the entries belong to the book that is
            // opened: exercise 2024 would give 10 March 2024.
            dupl.field(campos::DtEmss).setAsDate(QDate(estado.ExercicioAtual.toInt(), 3, 10));
            ASSERT_TRUE(dupl.post().ok()) << dupl.lastError().text().toStdString();
        }
    }

    /// O livro de duplicatas da empresa 0007, aberto à parte.
    void abrirLivro(platform::db::Table &dupl)
    {
        const auto arquivo = tabelas::NomeArquivoEmpresa(QStringLiteral("Dupl"), QStringLiteral("0007"));
        ASSERT_TRUE(arquivo.ok());
        dupl.setDatabaseName(dados->pastas().exercicio);
        dupl.setTableName(*arquivo);
        ASSERT_TRUE(dupl.open().ok());
    }

    /// As faturas gravadas no livro, na ordem do arquivo.
    QStringList faturasGravadas()
    {
        platform::db::Table dupl(&sessao);
        abrirLivro(dupl);
        QStringList faturas;
        // An empty table or a failed first() gives an empty list; a failed next() ends the loop
        // with what was read so far.
        for (bool ok = dupl.first().ok() && !dupl.isEmpty(); ok && !dupl.eof(); ok = dupl.next().ok())
            faturas << dupl.field(campos::NumrOrdmFtur).asString();
        // Sorted by text, so comparisons depend on which invoices remain and not on the order of
        // the table.
        faturas.sort();
        return faturas;
    }
};

TEST_F(DuplicatasMenuTest, CtrlDelApagaComOuSemAPerguntaConformeAConfirmacao)
{
    // The cases run in order on the same open window and each starts from what the previous one
    // left: No keeps all three, Yes removes F-1, and the unasked deletion removes F-2, leaving
    // F-3.
    const struct {
        bool confirma;
        Button resposta;  // à pergunta, quando ela vem
        QStringList perguntas;
        QStringList ficam;
    } casos[] = {
        {true, Button::No, {QStringLiteral("Confirma a exclusão destes dados ?")},
         {QStringLiteral("F-1"), QStringLiteral("F-2"), QStringLiteral("F-3")}},
        {true, Button::Yes, {QStringLiteral("Confirma a exclusão destes dados ?")},
         {QStringLiteral("F-2"), QStringLiteral("F-3")}},
        {false, Button::Yes, {}, {QStringLiteral("F-3")}},
    };
    usuario.clearRequests();
    bool viu = false;
    bool marcadaAoAbrir = false;
    // Kept outside the lambda, which fills them while the window is open; they are compared once
    // trigger() has returned.
    QStringList faturas[std::size(casos)];
    QStringList perguntas[std::size(casos)];
    naJanela([&](QWidget *w) {
        auto *livro = dynamic_cast<janelas::TDuplicatas *>(w);
        ASSERT_NE(livro, nullptr) << w->metaObject()->className();
        viu = true;
        const auto fecha = ativarEFecharAoSair(livro);
        QCheckBox *confirma = nullptr;
        for (QCheckBox *c : livro->findChildren<QCheckBox *>())
            if (c->text() == u"Confirma exclusão")
                confirma = c;
        ASSERT_NE(confirma, nullptr) << "a caixa \"Confirma exclusão\"";
        marcadaAoAbrir = confirma->isChecked();
        platform::ui::DbGrid *grade = livro->DBGrid1();
        for (size_t i = 0; i < std::size(casos); ++i) {
            // Space toggles the box, so it is pressed only when the state differs: starting
            // checked, just the third case presses it.
            if (confirma->isChecked() != casos[i].confirma) {
                confirma->setFocus();
                QTest::keyClick(confirma, Qt::Key_Space);
            }
            // Toggling leaves the focus on the check box, and Ctrl+Del must reach the grid.
            grade->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([grade] { return grade->hasFocus(); }));
            usuario.clearRequests();
            // The answer is set up before the key because keyClick returns only after the key has
            // been handled, question included.
            if (!casos[i].perguntas.isEmpty())
                usuario.press(casos[i].resposta);
            QTest::keyClick(grade, Qt::Key_Delete, Qt::ControlModifier);
            perguntas[i] = usuario.texts();
            faturas[i] = faturasGravadas();
        }
        QTest::keyClick(livro, Qt::Key_Escape);
    });
    acao(u"LivroRegDuplicatasClick")->trigger();
    ASSERT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
    EXPECT_TRUE(marcadaAoAbrir);
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(perguntas[i], casos[i].perguntas);
        EXPECT_EQ(faturas[i], casos[i].ficam);
    }
    // Read once more after Esc has closed the window, to show that closing neither restores nor
    // removes an invoice.
    EXPECT_EQ(faturasGravadas(), casos[2].ficam);
}

} // namespace
