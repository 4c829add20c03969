// A folha de pró-labore e a de autônomos abertas pelos itens do menu: "Fazer nova
// folha" (Tab até o botão, Espaço) com a pergunta da competência cancelada (Esc) leva a resposta vazia
// à conferência da competência, que a recusa com a sua mensagem; nada é gravado.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/cadastros/janelas/seletorempresa.h"
#include "common/tabelas/camposfolha.h"
#include "folha/shell/competencia.h"
#include "folha/shell/janelas/frminputqueryvorn.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace folha;
namespace cf = folha::campos;

namespace {

// Takes two payroll windows, opened through their menu actions, down the same path: the month
// prompt is cancelled and the empty answer has to be refused. SetUp leaves one company with its
// tables, keeps it fixed in the main window and sets a current month. The test registers its modal
// handlers before calling trigger(), because the windows run inside that call and the handlers
// drive them from there. The values they capture are checked once trigger() has returned.
class FolhaPessoasMenuTest : public testes::ProgramaFolhaTeste {
protected:
    void SetUp() override
    {
        ProgramaFolhaTeste::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so the code below
        // would go on to use a programa that may not be ready.
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas(QStringLiteral("0003"), QStringLiteral("EMPRESA TRES")));
        programa->principal().CkBxFixarEmpresa()->setChecked(true);
        // A valid month is in place on purpose: a cancel that fell back on it would bring no
        // refusal, and the test would notice.
        programa->estado().CompetenciaAtual = QStringLiteral("06/10");
    }
};

TEST_F(FolhaPessoasMenuTest, CompetenciaCanceladaERecusadaPelaConferencia)
{
    struct Caso {
        const char16_t *comando;
        const char *janela;
        platform::db::Table &folha;
    };
    const Caso casos[] = {
        {u"ProLabore2Click", "TFolhaProLabore", programa->dm2().ProLabore},
        {u"Serviosdeautonmos1Click", "TFolhaServicos", programa->dm2().ServAuton},
    };
    // The expected text comes from the checking function itself, given an empty answer, so a new
    // wording does not break the test.
    const QString recusa = *shell::ErroCompetencia(QString(), programa->estado().ExemploCompetencia);
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.janela);
        bool abriu = false, perguntou = false;
        std::vector<platform::ui::DialogRequest> pedidos;
        // Returning false keeps the handler waiting for the next window, and true ends it once the
        // payroll window has been dealt with.
        esperarModal([&](QDialog *janela) {
            if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)) {
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : janela, Qt::Key_Return);
                return false;
            }
            if (janela->objectName() != QString::fromLatin1(caso.janela))
                return false;
            abriu = true;
            janela->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
            // Registered before the Space below, which does not return while the prompt is open.
            whenModalShows<janelas::TFrmInputQueryVorn>([&perguntou](janelas::TFrmInputQueryVorn *p) {
                perguntou = true;
                QTest::keyClick(p->EdtResposta(), Qt::Key_Escape);
            });
            platform::ui::ScriptedDialogs mensagens;
            mensagens.press(platform::ui::Button::Ok);
            // Tab até "Fazer nova folha", e Espaço.
            QWidget *foco = QApplication::focusWidget();
            // At most 40 Tabs, so a missing button ends in a failed check instead of an endless
            // loop. Focus may be null or in another window, and then the key goes to the window
            // itself.
            for (int i = 0; i < 40 && !(foco && foco->objectName() == QStringLiteral("Button1")); ++i) {
                QTest::keyClick(foco && foco->window() == janela ? foco : janela, Qt::Key_Tab);
                QApplication::processEvents();
                foco = QApplication::focusWidget();
            }
            EXPECT_EQ(foco ? foco->objectName() : QString(), QStringLiteral("Button1"));
            QTest::keyClick(foco && foco->window() == janela ? foco : janela, Qt::Key_Space);
            QTest::qWait(50);
            pedidos = mensagens.requests();
            foco = QApplication::focusWidget();
            // Escape closes the payroll window, which lets trigger() return.
            QTest::keyClick(foco && foco->window() == janela ? foco : janela, Qt::Key_Escape);
            return true;
        });
        programa->principal().acaoDoComando(caso.comando)->trigger();
        ASSERT_TRUE(abriu);
        EXPECT_TRUE(perguntou) << "a pergunta da competência não apareceu";
        // Fatal, because the next line indexes the first request.
        ASSERT_EQ(pedidos.size(), 1u) << "o cancelamento não chegou à conferência";
        EXPECT_EQ(pedidos[0].text, recusa);
        // A table that was left closed counts as zero rows.
        EXPECT_EQ(caso.folha.isActive() ? caso.folha.recordCount() : 0, 0);
    }
}

} // namespace
