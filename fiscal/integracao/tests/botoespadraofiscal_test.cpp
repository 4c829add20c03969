// Enter não exclui nem cancela nada sem ser escolhido: cada janela dos menus do
// programa fiscal, aberta pelo próprio item do menu numa empresa com tabelas, abre sem
// um botão que exclui, cancela ou desfaz como padrão ou com o foco.
#include "programafiscalteste.h"

#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/shell/arvoremenu.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/dialogsurvey.h"
#include "platform/ui/tests/testapplication.h"

#include <QAction>
#include <QDialog>

#include <gtest/gtest.h>


using namespace fiscal;

namespace {

class BotoesPadraoFiscalTest : public testes::ProgramaFiscalTeste {};

// Os itens cujo destino é uma janela registrada (as classes "T..."); as ações da casca
// (sair, outros programas, o prompt, a ajuda no navegador) ficam de fora. Os seletores
// de empresa são vistos e confirmados, para que a janela seguinte também apareça; as
// perguntas são respondidas como Esc. Em cada janela o foco também anda pelo teclado,
// Tab e Shift+Tab (Ctrl+Tab nas grades, também com a célula aberta): todo controle
// visível e habilitado é alcançado.
TEST_F(BotoesPadraoFiscalTest, NenhumaJanelaDosMenusAbreComBotaoDestrutivoNoEnter)
{
    ASSERT_NO_FATAL_FAILURE(partirComEmpresa("0001", "COMERCIO MODELO LTDA"));
    const shell::ArvoreMenu &arvore = principal->arvore();
    const std::vector<int> itens = itensDeJanelasDoMenu();
    ASSERT_GT(itens.size(), 50u);

    QStringList vistas, faltas, teclado;
    for (int no : itens) {
        const QString destino = arvore.nos()[static_cast<size_t>(no)].comando.destino;
        QAction *acao = principal->acao(no);
        if (!acao)
            continue;
        platform::ui::ScriptedDialogs dialogos;
        const auto perguntas = [&dialogos] { return static_cast<int>(dialogos.requests().size()); };
        surveyDialogs([acao] { acao->trigger(); },
                      [&](QDialog *janela) {
                          vistas << destino + u'>' + dialogLabel(janela);
                          if (const QString perigo = enterHazard(janela); !perigo.isEmpty())
                              faltas << destino + u'>' + dialogLabel(janela) + u": " + perigo;
                          if (const QString f = unreachedByKeys(janela, perguntas); !f.isEmpty())
                              teclado << destino + u'>' + dialogLabel(janela) + u": " + f;
                      },
                      [](QDialog *janela) {
                          if (qobject_cast<janelas::TPesquisaEmpresa *>(janela))
                              janela->accept();
                          else
                              janela->reject();
                      });
    }
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
    EXPECT_TRUE(teclado.isEmpty()) << teclado.join(u'\n').toStdString();
    EXPECT_GT(vistas.size(), 50) << vistas.join(u'\n').toStdString();
}

} // namespace
