// Sair de uma janela da folha com algo digitado: a referência digitada na folha
// mensal, a linha nova dos contratantes/cedentes e os dados de férias incompletos
// nunca somem em silêncio nem prendem o usuário: vem a pergunta da janela, e a
// resposta grava, descarta ou fica.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/cadastros/janelas/seletorempresa.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/ferias/janelas/janelasferias.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/shell/menufolha.h"
#include "platform/db/table.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/navigator.h"
#include "platform/ui/tests/dialogsurvey.h"
#include "platform/ui/tests/leavesurvey.h"
#include "platform/ui/tests/qtprint.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

using namespace folha;
namespace cf = folha::campos;
using platform::ui::Button;

namespace {

const QString kGravacao = QStringLiteral("Confirma a gravação destes dados ?");
const QString kSalvar = QStringLiteral("Deseja salvar estes dados?");

class SaidaRegistroFolhaTest : public testes::ProgramaFolhaTeste {
protected:
    void SetUp() override
    {
        ProgramaFolhaTeste::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas(QStringLiteral("0001"), QStringLiteral("PADARIA BOM PAO")));
        ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QStringLiteral("0001"),
                                                      QStringLiteral("JOSE DA SILVA"), QStringLiteral("01"),
                                                      QDate(2000, 1, 1)));
        programa->principal().CkBxFixarEmpresa()->setChecked(true);
    }

    static void assentar()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    /// Onde as teclas chegam: o controle com o foco ou, sem ele, a janela ativa.
    static QWidget *foco()
    {
        if (QWidget *f = QApplication::focusWidget())
            return f;
        if (QWidget *m = QApplication::activeModalWidget())
            return m;
        if (QWidget *w = QApplication::activeWindow())
            return w;
        static QWidget nenhum;  // nenhuma janela: a tecla não chega a lugar nenhum
        return &nenhum;
    }

    /// Leva o foco pelo Tab até `alvo` ou para dentro dele (no máximo 40 teclas).
    static bool tabAte(QWidget *alvo)
    {
        const auto chegou = [alvo] {
            QWidget *f = QApplication::focusWidget();
            return f && alvo && (f == alvo || alvo->isAncestorOf(f));
        };
        for (int i = 0; i < 60 && !chegou() && foco(); ++i) {
            QTest::keyClick(foco(), Qt::Key_Tab);
            assentar();
        }
        return chegou();
    }

    /// Os seletores de empresa e de funcionário que vêm antes da janela: confirmados.
    static bool seletor(QDialog *janela)
    {
        if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)
            || qobject_cast<janelas::TPesquisaFuncionario *>(janela)) {
            janela->accept();
            return true;
        }
        return false;
    }
};

// "Contratantes/Cedentes de Mão-de-Obra": uma linha digitada (01, um nome) e deixada
// com Esc fora da grade pergunta "Deseja salvar estes dados?" (Cancelar fica); fechar
// a janela pergunta de novo e Sim grava a linha.
TEST_F(SaidaRegistroFolhaTest, ContratantesCedentesPerguntaAoSairComALinhaDigitada)
{
    platform::ui::ScriptedDialogs dialogos;
    platform::db::Table &contr = programa->dm2().ContrCede;
    QStringList perguntasEsc, perguntasFechar;
    bool ficouNoEsc = false, viu = false, navegador = false;
    esperarModal([&](QDialog *janela) {
        if (seletor(janela))
            return false;
        if (janela->objectName() != QStringLiteral("TCadContrCede"))
            return false;
        viu = true;
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        navegador = janela->findChild<platform::ui::Navigator *>() != nullptr;
        auto *grade = janela->findChild<platform::ui::DbGrid *>();
        EXPECT_TRUE(tabAte(grade));
        QTest::keyClick(foco(), Qt::Key_Down);  // na grade vazia, uma linha nova
        assentar();
        QTest::keyClick(foco(), '0');  // abre a célula
        QTest::keyClicks(foco(), QStringLiteral("1"));
        QTest::keyClick(foco(), Qt::Key_Tab);
        QTest::keyClicks(foco(), QStringLiteral("ACME SERVICOS"));
        QTest::keyClick(foco(), Qt::Key_Tab, Qt::ControlModifier);
        assentar();
        dialogos.clearRequests();
        dialogos.press(Button::Cancel);
        QTest::keyClick(foco(), Qt::Key_Escape);
        assentar();
        perguntasEsc = dialogos.texts();
        ficouNoEsc = janela->isVisible() && contr.isEditing();
        dialogos.clearRequests();
        dialogos.press(Button::Yes);
        janela->close();
        assentar();
        perguntasFechar = dialogos.texts();
        if (janela->isVisible())
            janela->done(QDialog::Rejected);
        return true;
    });
    programa->principal().acaoDoComando(u"ContratantesCedentesModeObraReteno111Click")->trigger();
    ASSERT_TRUE(viu) << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(navegador) << "a janela de registro tem o navegador";
    EXPECT_EQ(perguntasEsc, QStringList{kSalvar});
    EXPECT_TRUE(ficouNoEsc);
    EXPECT_EQ(perguntasFechar, QStringList{kSalvar});
    ASSERT_TRUE(contr.isActive());
    EXPECT_FALSE(contr.isEditing());
    ASSERT_TRUE(contr.first().ok());
    EXPECT_EQ(contr.recordCount(), 1);
    EXPECT_EQ(contr.field(cf::RazaoSocial).asString(), QStringLiteral("ACME SERVICOS"));
}

// Dados de férias de um funcionário sem registro: um período aquisitivo digitado e
// Esc não prende a janela em "Períodos não informados corretamente.": o aviso vem, e
// a pergunta de cancelar deixa sair sem gravar o registro incompleto.
TEST_F(SaidaRegistroFolhaTest, FeriasIncompletasPodemSerDeixadas)
{
    platform::ui::ScriptedDialogs dialogos;
    for (int i = 0; i < 4; ++i)
        dialogos.press(Button::Yes);  // criar as tabelas da empresa que faltam
    QStringList perguntas;
    bool viu = false, fechou = false;
    esperarModal([&](QDialog *janela) {
        if (seletor(janela))
            return false;
        auto *dados = qobject_cast<janelas::TDadosFerias *>(janela);
        if (!dados)
            return false;
        viu = true;
        dados->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dados));
        EXPECT_TRUE(tabAte(dados->PADE()));
        QTest::keyClicks(dados->PADE(), QStringLiteral("15032009"));
        assentar();
        dialogos.clearRequests();
        dialogos.press(Button::Ok);   // "Períodos não informados corretamente."
        dialogos.press(Button::Yes);  // "Deseja cancelar as últimas alterações ?"
        QTest::keyClick(foco(), Qt::Key_Escape);
        assentar();
        perguntas = dialogos.texts();
        fechou = !dados->isVisible();
        if (dados->isVisible())
            dados->QDialog::done(QDialog::Rejected);
        return true;
    });
    programa->principal().acaoDoComando(u"Frias1Click")->trigger();
    ASSERT_TRUE(viu) << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(fechou) << perguntas.join(u'|').toStdString();
    EXPECT_TRUE(perguntas.contains(QStringLiteral("Deseja cancelar as últimas alterações ?")))
        << perguntas.join(u'|').toStdString();
    platform::db::Table &ferias = programa->dm2().CFerias;
    EXPECT_FALSE(ferias.isActive() && ferias.isEditing());
    EXPECT_TRUE(!ferias.isActive() || ferias.isEmpty());
}

// A folha mensal (F5) com as verbas lançadas: a referência 30 digitada no primeiro
// item e a janela fechada (Alt+F4) pergunta "Confirma a gravação destes dados ?";
// Cancelar fica com o valor digitado. A referência digitada, Enter e Esc na grade:
// vem a pergunta do cancelamento, e o Não fica com o valor digitado.
TEST_F(SaidaRegistroFolhaTest, FolhaMensalPerguntaAoSairDaReferenciaDigitada)
{
    // As verbas do conjunto padrão 1 no cadastro de verbas do funcionário, como o
    // cadastro as dá a um empregado novo.
    {
        platform::db::Table verb(&sessao);
        verb.setDatabaseName(programa->pastas().dados);
        verb.setTableName(QStringLiteral("VERB.DB"));
        ASSERT_TRUE(verb.open().ok());
        platform::db::Table funv(&sessao);
        funv.setDatabaseName(QDir(programa->pastas().dados).filePath(QStringLiteral("0001")));
        funv.setTableName(*common::tabelas::NomeArquivoEmpresa(u"FunV", QStringLiteral("0001")));
        ASSERT_TRUE(funv.open().ok());
        for (auto v = verb.first(); v && !verb.eof() && !verb.isEmpty(); v = verb.next()) {
            if (verb.field(cf::CodigoPadronizacaoVerba).asInteger() != 1)
                continue;
            ASSERT_TRUE(funv.append().ok());
            funv.field(cf::Codigo_da_empresa).setAsString(QStringLiteral("0001"));
            funv.field(cf::Codigo_do_funcionario).setAsString(QStringLiteral("0001"));
            funv.field(cf::Codigo_da_verba).setAsString(verb.field(cf::Codigo_da_verba).asString());
            ASSERT_TRUE(funv.post().ok()) << funv.lastError().text().toStdString();
        }
    }
    programa->principal().CkBxFixarCompetencia()->setChecked(true);
    struct Saida {
        const char *nome;
        bool esc;            // Enter e Esc na grade; senão o fechamento da janela
        Button resposta;     // à pergunta que vier
        QString pergunta;
    };
    const Saida saidas[] = {
        {"fechamento", false, Button::Cancel, kGravacao},
        {"Enter, Esc", true, Button::No, QStringLiteral("Deseja cancelar as últimas alterações ?")},
    };
    for (const Saida &saida : saidas) {
        SCOPED_TRACE(saida.nome);
        platform::ui::ScriptedDialogs dialogos;
        for (int i = 0; i < 4; ++i)
            dialogos.press(Button::Yes);
        QStringList perguntas;
        QString referencia;
        bool viu = false, ficou = false;
        esperarModal([&](QDialog *janela) {
            if (seletor(janela))
                return false;
            if (janela->objectName() != QStringLiteral("TFolhaPagamentoMensal"))
                return false;
            viu = true;
            janela->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
            // "&Lançar verbas", alcançado pelo Tab e apertado com a barra de espaço (na
            // segunda abertura, as verbas já estão lançadas).
            if (&saida == saidas) {
                auto *lancar = janela->findChild<QPushButton *>(QStringLiteral("BitBtn8"));
                EXPECT_TRUE(lancar && tabAte(lancar));
                QTest::keyClick(foco(), Qt::Key_Space);
                assentar();
            }
            auto *grade = janela->findChild<platform::ui::DbGrid *>(QStringLiteral("DBGrid1"));
            EXPECT_TRUE(grade && tabAte(grade));
            EXPECT_TRUE(grade && grade->model()->rowCount() > 0) << "sem verbas lançadas";
            if (!grade || grade->model()->rowCount() == 0) {
                janela->done(QDialog::Rejected);
                return true;
            }
            QTest::keyClick(grade, Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClick(foco(), Qt::Key_Right);
            QTest::keyClick(foco(), Qt::Key_Right);
            QTest::keyClick(foco(), '3');  // abre a célula
            QTest::keyClicks(foco(), QStringLiteral("0"));
            platform::db::Dataset *linhas = grade->datasetModel()->dataSource()->dataset();
            {
                platform::ui::ScriptedDialogs aoSair;  // só a resposta desta pergunta
                aoSair.press(saida.resposta);
                if (saida.esc) {
                    QTest::keyClick(foco(), Qt::Key_Return);
                    assentar();
                    QTest::keyClick(foco(), Qt::Key_Escape);
                } else {
                    janela->close();
                }
                assentar();
                perguntas = aoSair.texts();
            }
            ficou = janela->isVisible();
            referencia = linhas->isEditing() ? linhas->field(cf::Referencia).asString() : QString();
            if (linhas->isEditing())
                (void)linhas->cancel();
            janela->done(QDialog::Rejected);
            return true;
        });
        programa->principal().acaoDoComando(u"Pagtosalriosempregados1Click")->trigger();
        ASSERT_TRUE(viu) << dialogos.texts().join(u'|').toStdString();
        EXPECT_EQ(perguntas, QStringList{saida.pergunta});
        EXPECT_TRUE(ficou);
        EXPECT_EQ(referencia.toDouble(), 30.0) << referencia.toStdString();
    }
}

// Cada janela dos menus, aberta pelo registro de janelas do programa: na primeira
// grade editável (ou no primeiro campo) alcançada pelo Tab, um valor digitado e deixado
// pela seta, PgDn, Ctrl+End, Enter e Esc na grade, Esc fora dela e pelo evento de
// fechamento (Alt+F4, a barra de título) nunca some em silêncio: vem a pergunta, ou é
// gravado, ou fica na linha, ou a janela declara que aquela saída cancela.
TEST_F(SaidaRegistroFolhaTest, NenhumaJanelaDosMenusPerdeOValorDigitadoEmSilencio)
{
    const std::set<QString> destinos = destinosDeJanelasDoMenu();
    ASSERT_GT(destinos.size(), 50u);

    QStringList varridas, faltas;
    for (const QString &destino : destinos) {
        platform::ui::ScriptedDialogs dialogos;  // as perguntas respondidas como Esc
        // Cada janela é varrida e fechada ali mesmo; uma janela aberta de dentro da
        // varredura (uma pergunta que não é caixa de mensagem) também.
        surveyDialogs([&] { programa->principal().abrirJanela(destino); },
                      [&](QDialog *janela) {
                          QPointer<QDialog> atual = janela;
                          if (qobject_cast<common::janelas::TPesquisaEmpresa *>(janela)
                              || qobject_cast<janelas::TPesquisaFuncionario *>(janela)) {
                              janela->accept();
                              return;
                          }
                          bool varrida = false;
                          const QStringList f = leavesurvey::surveyLeaving(janela, dialogos, varrida);
                          if (varrida)
                              varridas << destino;
                          for (const QString &x : f)
                              faltas << destino + u'>' + x;
                          if (atual && atual->isVisible())
                              atual->QDialog::done(QDialog::Rejected);
                      },
                      [](QDialog *) {});
    }
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
    EXPECT_GT(varridas.size(), 10) << varridas.join(u' ').toStdString();
}

} // namespace
