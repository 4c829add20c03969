// Todo controle que o usuário usa é alcançado pelo teclado: cada janela dos menus do
// programa da folha, aberta pelo registro de janelas numa empresa com tabelas, não tem
// controle visível e habilitado que nem o Tab nem uma tecla alcance (a letra do botão,
// a letra do rótulo que leva a ele, a tecla que a janela liga a ele), e as suas letras
// de Alt não se repetem.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/cadastros/janelas/seletorempresa.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/shell/menufolha.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/dialogsurvey.h"
#include "platform/ui/tests/reachsurvey.h"

#include <gtest/gtest.h>

#include <set>

using namespace folha;

namespace {

class AlcanceFolhaTest : public testes::ProgramaFolhaTeste {
protected:
    void SetUp() override
    {
        ProgramaFolhaTeste::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas(QStringLiteral("0001"), QStringLiteral("PADARIA BOM PAO")));
        programa->principal().CkBxFixarEmpresa()->setChecked(true);
    }
};

TEST_F(AlcanceFolhaTest, TodoControleDasJanelasDosMenusTemTeclaESemLetraRepetida)
{
    const std::set<QString> destinos = destinosDeJanelasDoMenu();
    ASSERT_GT(destinos.size(), 50u);

    QStringList vistas, semTecla, letras;
    for (const QString &destino : destinos) {
        platform::ui::ScriptedDialogs dialogos;  // as perguntas respondidas como Esc
        surveyDialogs([&] { programa->principal().abrirJanela(destino); },
                      [&](QDialog *janela) {
                          const QString nome = destino + u'>' + dialogLabel(janela);
                          vistas << nome;
                          if (const QString f = unreachedControls(janela); !f.isEmpty())
                              semTecla << nome + u": " + f;
                          if (const QString f = collidingLetters(janela); !f.isEmpty())
                              letras << nome + u": " + f;
                      },
                      [](QDialog *janela) {
                          if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)
                              || qobject_cast<janelas::TPesquisaFuncionario *>(janela))
                              janela->accept();
                          else
                              janela->reject();
                      });
    }
    // "&Imprimir" e "&Imprimir dados da empresa" dividem a letra nas legendas da
    // janela; o Enter imprime.
    const QSet<QString> letrasDaJanela = {
        QStringLiteral("TFechaHollerith>TFechaHollerith|Impressão de Recibo de Pagamento de Salários: "
                       "Alt+I=&Imprimir dados da empresa/&Imprimir"),
        // Os botões da padronização, "&Incluir" e "&Imprimir", dividem a letra desde sempre.
        QStringLiteral("TPadronizacaoVerbasGeral>folha::janelas::TPadronizacaoVerbasGeral|Padronização Geral de "
                       "Verbas: Alt+I=&Incluir/&Imprimir"),
        // A página "&Backup" e o botão "&Backup" da cópia de segurança têm a mesma
        // legenda: Alt+B mostra a página e, com ela à vista, aperta o botão.
        QStringLiteral("TFrmBkp>folha::janelas::TFrmBkp|Cópia de Segurança (Backup e Restore): Alt+B=&Backup/&Backup"),
    };
    // Ainda por acertar, cada um na sua janela (listados para que nada novo passe).
    const QSet<QString> pendentes = {};
    const QStringList semTeclaNovos = newFindings(semTecla, pendentes);
    const QStringList letrasNovas = newFindings(newFindings(letras, letrasDaJanela), pendentes);
    EXPECT_TRUE(semTeclaNovos.isEmpty()) << semTeclaNovos.join(u'\n').toStdString();
    EXPECT_TRUE(letrasNovas.isEmpty()) << letrasNovas.join(u'\n').toStdString();
    EXPECT_GT(vistas.size(), 50) << vistas.join(u'\n').toStdString();
}

} // namespace
