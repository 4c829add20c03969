// Todo controle que o usuário usa é alcançado pelo teclado: cada janela dos menus do
// programa fiscal, aberta pelo próprio item do menu numa empresa com tabelas, não tem
// controle visível e habilitado que nem o Tab nem uma tecla alcance (a letra do botão,
// a letra do rótulo que leva a ele, a tecla que a janela liga a ele), e as suas letras
// de Alt não se repetem.
#include "programafiscalteste.h"

#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/shell/arvoremenu.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/dialogsurvey.h"
#include "platform/ui/tests/reachsurvey.h"
#include "platform/ui/tests/testapplication.h"

#include <QAction>
#include <QDialog>

#include <gtest/gtest.h>


using namespace fiscal;

namespace {

class AlcanceFiscalTest : public testes::ProgramaFiscalTeste {};

TEST_F(AlcanceFiscalTest, TodoControleDasJanelasDosMenusTemTeclaESemLetraRepetida)
{
    ASSERT_NO_FATAL_FAILURE(partirComEmpresa("0001", "COMERCIO MODELO LTDA"));
    const shell::ArvoreMenu &arvore = principal->arvore();
    const std::vector<int> itens = itensDeJanelasDoMenu();
    ASSERT_GT(itens.size(), 50u);

    QStringList vistas, semTecla, letras;
    for (int no : itens) {
        const QString destino = arvore.nos()[static_cast<size_t>(no)].comando.destino;
        QAction *acao = principal->acao(no);
        if (!acao)
            continue;
        platform::ui::ScriptedDialogs dialogos;
        surveyDialogs([acao] { acao->trigger(); },
                      [&](QDialog *janela) {
                          const QString nome = destino + u'>' + dialogLabel(janela);
                          vistas << nome;
                          if (const QString f = unreachedControls(janela); !f.isEmpty())
                              semTecla << nome + u": " + f;
                          if (const QString f = collidingLetters(janela); !f.isEmpty())
                              letras << nome + u": " + f;
                      },
                      [](QDialog *janela) {
                          if (qobject_cast<janelas::TPesquisaEmpresa *>(janela))
                              janela->accept();
                          else
                              janela->reject();
                      });
    }
    // As duas páginas dos encerrantes e do estoque têm cada uma o seu "&Conferir", lado a
    // lado na mesma página, como a janela sempre teve.
    const QSet<QString> letrasDaJanela = {
        QStringLiteral("TFrmPostosCombustiveisPB>fiscal::combustiveis::janelas::TFrmPostosCombustiveisPB|Postos de "
                       "Combustíveis (Decreto 28599/2007 - Anexo 46): Alt+C=&Conferir/&Conferir"),
        // As páginas "&Integração" e "&Internet" das preferências dividem a letra desde
        // sempre; Alt+I alterna entre as duas.
        QStringLiteral("TSETUP>SETUP|Vorn: Alt+I=&Integração/&Internet"),
        // As guias estaduais têm "Importar &Icms" ao lado de "&Imprimir", como sempre tiveram.
        QStringLiteral("TGARE>TGARE|GARE: Alt+I=Importar &Icms/&Imprimir"),
        QStringLiteral("TFrmMG_DAE>TFrmMG_DAE|Documento de Arrecadação do Est. de MG- DAE: Alt+I=Importar &Icms/&Imprimir"),
        QStringLiteral("TFrmRJ_DARJ>TFrmRJ_DARJ|Doc. de Arrecadação DARJ: Alt+I=Importar &Icms/&Imprimir"),
    };
    // Ainda por acertar, cada um na sua janela (listados para que nada novo passe).
    const QSet<QString> pendentes = {
        QStringLiteral("TFrmNFConsumidorFinal>TFrmNFConsumidorFinal|Lançamento Simplificado --> Livro Reg. de Saídas: "
                       "QToolButton#SpeedButtonEspécie\"...\", QToolButton#SpeedButtonCFOP\"...\""),
        QStringLiteral("TFrmBkp>fiscal::janelas::TFrmBkp|Cópia de Segurança (Backup e Restore): Alt+B=&Backup/&Backup, "
                       "Alt+R=&Restaurar/&Reindexar após restauração"),
    };
    const QStringList semTeclaNovos = newFindings(semTecla, pendentes);
    const QStringList letrasNovas = newFindings(newFindings(letras, letrasDaJanela), pendentes);
    EXPECT_TRUE(semTeclaNovos.isEmpty()) << semTeclaNovos.join(u'\n').toStdString();
    EXPECT_TRUE(letrasNovas.isEmpty()) << letrasNovas.join(u'\n').toStdString();
    EXPECT_GT(vistas.size(), 50) << vistas.join(u'\n').toStdString();
}

} // namespace
