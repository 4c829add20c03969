// Os serviços que as janelas pedem ao programa estão ligados pelo próprio programa:
// cada janela dos menus da folha, aberta pelo registro de janelas numa empresa com
// tabelas (e cada diálogo que ela abre ao partir), é construída com todos os serviços
// que declara obrigatórios.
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

class ServicosLigadosFolhaTest : public testes::ProgramaFolhaTeste {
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

TEST_F(ServicosLigadosFolhaTest, JanelasDosMenusAbremComOsServicosLigados)
{
    const std::set<QString> destinos = destinosDeJanelasDoMenu();
    ASSERT_GT(destinos.size(), 50u);

    QStringList vistas, soltos;
    for (const QString &destino : destinos) {
        platform::ui::ScriptedDialogs dialogos;  // as perguntas respondidas como Esc
        surveyDialogs([&] { programa->principal().abrirJanela(destino); },
                      [&](QDialog *janela) {
                          const QString nome = destino + u'>' + dialogLabel(janela);
                          vistas << nome;
                          if (const QString f = unconnectedHooks(janela); !f.isEmpty())
                              soltos << nome + u": " + f;
                      },
                      [](QDialog *janela) {
                          if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)
                              || qobject_cast<janelas::TPesquisaFuncionario *>(janela))
                              janela->accept();
                          else
                              janela->reject();
                      });
    }
    EXPECT_TRUE(soltos.isEmpty()) << soltos.join(u'\n').toStdString();
    EXPECT_GT(vistas.size(), 50) << vistas.join(u'\n').toStdString();
}

} // namespace
