// Enter não exclui nem cancela nada sem ser escolhido: nas "Informações Adicionais
// para Sefip - Fgts", aberta pelo menu sobre linhas gravadas, o Enter logo ao abrir e
// o Enter numa célula digitada não apagam linha nem desfazem o valor, e "&Excluir"
// pelo atalho segue como sempre; e nenhuma janela do programa aberta pelo registro de
// janelas dos menus abre com um botão que exclui, cancela ou desfaz como padrão ou com
// o foco.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/cadastros/janelas/seletorempresa.h"
#include "common/tabelas/camposfolha.h"
#include "folha/cadastros/janelas/cadastroempresa.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/importacaosefip/janelas/janelainfadicsefip.h"
#include "folha/shell/menufolha.h"
#include "platform/db/table.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/dialogsurvey.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/qtprint.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

using namespace folha;
namespace cf = folha::campos;

namespace {

class BotoesPadraoFolhaTest : public testes::ProgramaFolhaTeste {
protected:
    void SetUp() override
    {
        ProgramaFolhaTeste::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas(QStringLiteral("0001"), QStringLiteral("PADARIA BOM PAO")));
        programa->principal().CkBxFixarEmpresa()->setChecked(true);
    }

    /// Grava as informações adicionais da empresa 0001 nas competências dadas.
    void gravarInformacoes(std::initializer_list<const char *> competencias)
    {
        platform::db::Table &adic = programa->dm2().SefipAdic;
        if (!adic.isActive())
            ASSERT_TRUE(adic.open().ok());
        for (const char *c : competencias) {
            ASSERT_TRUE(adic.append().ok());
            adic.field(cf::CodigoEmpresa).setAsString(QStringLiteral("0001"));
            adic.field(cf::Competencia_SemAcento).setAsString(QString::fromLatin1(c));
            adic.field(cf::ReceitaEvento).setAsFloat(10.0);
            ASSERT_TRUE(adic.post().ok()) << adic.lastError().text().toStdString();
        }
    }

    /// As competências gravadas na tabela, lidas de novo do disco, com a receita.
    QStringList informacoesGravadas()
    {
        const platform::db::Table &aberta = programa->dm2().SefipAdic;
        platform::db::Table t(&sessao);
        t.setDatabaseName(aberta.databaseName());
        t.setTableName(aberta.tableName());
        QStringList r;
        if (!t.open().ok())
            return {QStringLiteral("(não abriu)")};
        for (bool ok = t.first().ok() && !t.isEmpty(); ok && !t.eof(); ok = t.next().ok())
            r << t.field(cf::Competencia_SemAcento).asString() + u'='
                     + QString::number(t.field(cf::ReceitaEvento).asFloat());
        r.sort();
        return r;
    }
};

TEST_F(BotoesPadraoFolhaTest, InformacoesAdicionaisSefipEnterNaoExcluiNemCancela)
{
    ASSERT_NO_FATAL_FAILURE(gravarInformacoes({"02/24", "03/24"}));
    const QStringList gravadas = {QStringLiteral("02/24=10"), QStringLiteral("03/24=10")};
    ASSERT_EQ(informacoesGravadas(), gravadas);

    platform::ui::ScriptedDialogs dialogos;
    bool abriu = false;
    whenModalShows<importacaosefip::janelas::TSefipInfAdic>([&](importacaosefip::janelas::TSefipInfAdic *janela) {
        abriu = true;
        auto fechar = qScopeGuard([p = QPointer<QDialog>(janela)] {
            if (p && p->isVisible())
                p->done(QDialog::Rejected);
        });
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([janela] {
            return janela->isActiveWindow() && QApplication::focusWidget()
                   && QApplication::focusWidget()->window() == janela;
        }));
        EXPECT_EQ(enterHazard(janela), QString());

        // Um Enter logo ao abrir, onde quer que esteja o foco: nada sai da tabela (no
        // botão da empresa, que tem o foco, o Enter o aperta, como o espaço).
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(janela->isVisible());
        EXPECT_EQ(informacoesGravadas(), gravadas);
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([janela] { return janela->isActiveWindow(); }));

        // Um valor digitado na receita da primeira linha e confirmado com Enter fica na
        // linha: nem cancelado nem a linha excluída.
        platform::ui::DbGrid *grade = janela->Grade;
        grade->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([grade] { return grade->hasFocus(); }));
        grade->setCurrentIndex(grade->model()->index(0, 2));
        QTest::keyClick(grade, '7');
        ASSERT_NE(grade->cellEditor(), nullptr);
        QTest::keyClick(grade->cellEditor(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([grade] { return grade->cellEditor() == nullptr; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(janela->isVisible());
        platform::db::Table &adic = programa->dm2().SefipAdic;
        EXPECT_TRUE(adic.isEditing());
        EXPECT_DOUBLE_EQ(adic.field(cf::ReceitaEvento).asFloat(), 7.0);
        EXPECT_EQ(informacoesGravadas(), gravadas);

        // "&Excluir" pelo atalho (o botão se aperta um instante depois): na linha em
        // edição cancela a edição; de novo, exclui a linha atual, como sempre fez.
        QTest::keyClick(janela, Qt::Key_E, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&adic] { return !adic.isEditing(); }));
        EXPECT_EQ(informacoesGravadas(), gravadas);
        QTest::keyClick(janela, Qt::Key_E, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([this] { return informacoesGravadas().size() == 1; }));
        EXPECT_EQ(informacoesGravadas(), QStringList{QStringLiteral("03/24=10")});

        // "&Fechar" pelo atalho fecha a janela.
        QTest::keyClick(janela, Qt::Key_F, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([janela] { return !janela->isVisible(); }));
    });
    QAction *acao = programa->principal().acaoDoComando(u"InformacoesAdicParaSefipClick");
    ASSERT_NE(acao, nullptr);
    acao->trigger();
    EXPECT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(dialogos.unscripted().empty()) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(informacoesGravadas(), QStringList{QStringLiteral("03/24=10")});
}

// Cada janela dos menus, aberta pelo registro de janelas do programa, numa empresa com
// tabelas: nenhuma abre com um botão que exclui, cancela ou desfaz como padrão ou com o
// foco. Os seletores de empresa e de funcionário são vistos e confirmados, para que a
// janela seguinte também apareça. Em cada janela o foco também anda pelo teclado, Tab e
// Shift+Tab (Ctrl+Tab nas grades, também com a célula aberta): todo controle visível e
// habilitado é alcançado.
TEST_F(BotoesPadraoFolhaTest, NenhumaJanelaDosMenusAbreComBotaoDestrutivoNoEnter)
{
    ASSERT_NO_FATAL_FAILURE(gravarInformacoes({"02/24"}));
    const std::set<QString> destinos = destinosDeJanelasDoMenu();
    ASSERT_GT(destinos.size(), 50u);

    QStringList vistas, faltas, teclado;
    for (const QString &destino : destinos) {
        platform::ui::ScriptedDialogs dialogos;  // as perguntas respondidas como Esc
        const auto perguntas = [&dialogos] { return static_cast<int>(dialogos.requests().size()); };
        surveyDialogs([&] { programa->principal().abrirJanela(destino); },
                      [&](QDialog *janela) {
                          vistas << destino + u'>' + dialogLabel(janela);
                          if (const QString perigo = enterHazard(janela); !perigo.isEmpty())
                              faltas << destino + u'>' + dialogLabel(janela) + u": " + perigo;
                          if (const QString f = unreachedByKeys(janela, perguntas); !f.isEmpty())
                              teclado << destino + u'>' + dialogLabel(janela) + u": " + f;
                      },
                      [](QDialog *janela) {
                          if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)
                              || qobject_cast<janelas::TPesquisaFuncionario *>(janela))
                              janela->accept();
                          else
                              janela->reject();
                      });
    }
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
    EXPECT_TRUE(teclado.isEmpty()) << teclado.join(u'\n').toStdString();
    EXPECT_GT(vistas.size(), 50) << vistas.join(u'\n').toStdString();
}

// No cadastro de empresas, Alt+C é o item "&Cancela alterações" do menu: o que se
// digitou na razão social volta ao gravado, sem pergunta, e a janela continua aberta;
// o botão "&Cancelar" guarda a legenda e fecha pelo Esc.
TEST_F(BotoesPadraoFolhaTest, AltCNoCadastroDeEmpresasCancelaAlteracoesEFicaAberta)
{
    platform::ui::ScriptedDialogs dialogos;
    bool abriu = false, aberta = false, fechouPeloEsc = false;
    QString razaoDepois, atalho, legenda;
    platform::db::DatasetState estado = platform::db::DatasetState::Inactive;
    whenModalShows<janelas::TCadastraEmpresa>([&](janelas::TCadastraEmpresa *janela) {
        abriu = true;
        auto fechar = qScopeGuard([p = QPointer<QDialog>(janela)] {
            if (p && p->isVisible())
                p->done(QDialog::Rejected);
        });
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([janela] {
            return janela->isActiveWindow() && QApplication::focusWidget()
                   && QApplication::focusWidget()->window() == janela;
        }));
        atalho = janela->acao(QStringLiteral("&Cancela alterações"))->shortcut().toString();
        legenda = janela->findChild<QPushButton *>(QStringLiteral("BitBtnCancelar"))->text();
        auto *razao = qobject_cast<QLineEdit *>(janela->controle(cf::Razao_Social));
        ASSERT_NE(razao, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), razao) << "a razão social recebe o foco ao abrir";
        QTest::keyClick(razao, Qt::Key_End);
        QTest::keyClick(razao, Qt::Key_W);
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        QApplication::processEvents();
        aberta = janela->isVisible();
        razaoDepois = razao->text();
        estado = programa->dm1().Empresas.state();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        fechouPeloEsc = QTest::qWaitFor([janela] { return !janela->isVisible(); }, 2000);
    });
    programa->principal().acaoDoComando(u"EmpresasContribuintes1Click")->trigger();
    ASSERT_TRUE(abriu);
    EXPECT_EQ(atalho, QStringLiteral("Alt+C"));
    EXPECT_EQ(legenda, QStringLiteral("&Cancelar"));
    EXPECT_TRUE(aberta) << "Alt+C não fecha o cadastro";
    EXPECT_EQ(razaoDepois, QStringLiteral("PADARIA BOM PAO"));
    EXPECT_EQ(estado, platform::db::DatasetState::Browse);
    EXPECT_TRUE(fechouPeloEsc);
    EXPECT_TRUE(dialogos.unscripted().empty()) << dialogos.texts().join(u'|').toStdString();
    platform::db::Table &empresas = programa->dm1().Empresas;
    ASSERT_TRUE(empresas.locate(cf::Codigo, {QStringLiteral("0001")}).value());
    EXPECT_EQ(empresas.field(cf::Razao_Social).asString().trimmed(), QStringLiteral("PADARIA BOM PAO"));
}

} // namespace
