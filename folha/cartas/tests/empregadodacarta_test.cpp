// O empregado das cartas abertas pelo menu do programa, escolhido pelo teclado: a
// pesquisa de empregado cancelada (Esc ou "&Cancelar") deixa na janela e no documento
// impresso o empregado que a janela mostrava, mesmo depois de andar pela lista (no
// termo de salário-família, também os filhos dele); a escolha confirmada troca os dois.
#include "folha/integracao/tests/programafolhateste.h"

#include "common/janelas/janelaprevia.h"
#include "folha/cartas/janelas/tcontratoexperiencia.h"
#include "folha/cartas/janelas/tfrmcarta.h"
#include "platform/report/exports.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/typeover.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

using namespace folha;
namespace cf = folha::campos;

namespace {

const QString kJoao = QStringLiteral("JOAO DA SILVA");
const QString kMaria = QStringLiteral("MARIA SOUZA");

class EmpregadoDaCartaTest : public testes::ProgramaFolhaTeste {
protected:
    void SetUp() override
    {
        ProgramaFolhaTeste::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0001"), QStringLiteral("ALFA SERVICOS LTDA")));
        programa->principal().CkBxFixarEmpresa()->setChecked(true);
        {
            platform::ui::ScriptedDialogs criar;
            criar.press(platform::ui::Button::Yes);
            ASSERT_TRUE(programa->criacao().CriarTabelasEmpresa(QStringLiteral("0001")).ok());
        }
        ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QStringLiteral("0001"), kJoao,
                                                     QStringLiteral("01"), QDate(2008, 2, 4)));
        ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QStringLiteral("0002"), kMaria,
                                                     QStringLiteral("01"), QDate(2009, 3, 10)));
        // Um filho com cota de salário-família para cada um, com o nome do pai ou da mãe.
        for (const QString &codigo : {QStringLiteral("0001"), QStringLiteral("0002")}) {
            platform::db::Table &func = programa->dm2().Func;
            ASSERT_TRUE(func.locate(cf::Codigo_do_funcionario, {codigo}).valueOr(false));
            platform::db::Table &dependentes = programa->dm2().Dependentes;
            if (!dependentes.isActive())
                ASSERT_TRUE(dependentes.open().ok());
            ASSERT_TRUE(dependentes.append().ok());
            dependentes.field(cf::Codigo_da_empresa_SemAcento).setAsString(QStringLiteral("0001"));
            dependentes.field(cf::Codigo_do_funcionario_SemAcento).setAsString(codigo);
            dependentes.field(cf::Nome).setAsString(QStringLiteral("FILHO DE ")
                                                    + func.field(cf::Nome).asString().trimmed());
            dependentes.field(cf::Data_de_Nascimento).setValue(QDate(2008, 5, 20));
            dependentes.field(cf::Cota_SF).setValue(true);
            dependentes.field(cf::Situacao).setValue(true);
            ASSERT_TRUE(dependentes.post().ok()) << dependentes.lastError().text().toStdString();
        }
    }

    /// Os textos dos rótulos da janela (o quadro do empregado).
    static QStringList rotulos(QWidget *janela)
    {
        QStringList r;
        for (QLabel *l : janela->findChildren<QLabel *>())
            r << l->text();
        return r;
    }
};

struct Caso {
    const char16_t *comando;
    QString atual;                 ///< o código do empregado atual ao abrir
    QList<QKeyCombination> teclas; ///< o que se aperta na pesquisa de empregado
    QString esperado;              ///< o empregado da janela e do documento depois
    QString linhaImpressa;         ///< como o documento o traz
    int vezes = 2;                 ///< as vezes que o traz (as duas vias)
};

// A pesquisa abre no primeiro empregado em atividade; a seta para baixo leva ao
// seguinte.
TEST_F(EmpregadoDaCartaTest, PesquisaCanceladaMantemOEmpregadoDaJanelaEDoDocumento)
{
    const QKeyCombination esc(Qt::Key_Escape), baixo(Qt::Key_Down), cancelar(Qt::AltModifier, Qt::Key_C),
        enter(Qt::Key_Return);
    const QList<Caso> casos = {
        {u"Advertncia1Click", QStringLiteral("0002"), {esc}, kMaria, QStringLiteral("NOME ") + kMaria},
        {u"Advertncia1Click", QStringLiteral("0002"), {cancelar}, kMaria, QStringLiteral("CÓDIGO N.o 0002")},
        {u"AvisoPrvioEmpregadorparaempregado1Click", QStringLiteral("0001"), {baixo, esc}, kJoao,
         QStringLiteral("Sr.(a) ") + kJoao},
        {u"AvisoPrvioEmpregadorparaempregado1Click", QStringLiteral("0001"), {baixo, enter}, kMaria,
         QStringLiteral("Sr.(a) ") + kMaria},
        {u"ComunicadodeDispensacomJustaCausa1Click", QStringLiteral("0001"), {baixo, cancelar}, kJoao,
         QStringLiteral("Func.: ") + kJoao},
        {u"ContratodeExperincia1Click", QStringLiteral("0002"), {esc}, kMaria, kMaria, 1},
        // O termo traz o filho do mesmo empregado.
        {u"TermodeResponsabilidadeSalrioFamlia1Click", QStringLiteral("0002"), {esc}, kMaria,
         QStringLiteral("FILHO DE ") + kMaria, 1},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(QString::fromUtf16(caso.comando).toStdString() + " atual " + caso.atual.toStdString() + " > "
                     + caso.esperado.toStdString());
        platform::db::Table &func = programa->dm2().Func;
        ASSERT_TRUE(func.locate(cf::Codigo_do_funcionario, {caso.atual}).valueOr(false));

        bool abriu = false, pesquisou = false;
        QStringList antes, depois, impresso;
        esperarModal([&](QDialog *janela) {
            if (!qobject_cast<janelas::TFrmCarta *>(janela) && !qobject_cast<janelas::TContratoExperiencia *>(janela))
                return false;
            abriu = true;
            auto fechar = qScopeGuard([p = QPointer<QDialog>(janela)] {
                if (p && p->isVisible())
                    p->done(QDialog::Rejected);
            });
            janela->activateWindow();
            if (!windowtest::waitFor(
                    [janela] {
                        return janela->isActiveWindow() && QApplication::focusWidget()
                               && QApplication::focusWidget()->window() == janela;
                    },
                    "the letter window to take the keyboard"))
                return true;
            antes = rotulos(janela);
            // Tab até o botão ao lado do código do empregado.
            auto *botao = janela->findChild<QAbstractButton *>(QStringLiteral("SpeedButton2"));
            for (int i = 0; i < 40 && botao && QApplication::focusWidget() != botao; ++i)
                pressLikeAPerson(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), botao);
            whenModalShows<janelas::TPesquisaFuncionario>([&](janelas::TPesquisaFuncionario *pesquisa) {
                pesquisou = true;
                if (!windowtest::waitFor(
                        [pesquisa] {
                            return QApplication::focusWidget() && QApplication::focusWidget()->window() == pesquisa;
                        },
                        "the employee search to take the keyboard"))
                    return;
                for (const QKeyCombination &tecla : caso.teclas)
                    pressLikeAPerson(tecla.key(), tecla.keyboardModifiers());
                windowtest::waitFor([pesquisa] { return !pesquisa->isVisible(); }, "the employee search to close");
            });
            pressLikeAPerson(Qt::Key_Space);
            depois = rotulos(janela);
            whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *p) {
                for (const auto &pagina : p->documento().pages)
                    impresso << platform::report::pageTextLines(pagina);
                p->reject();
            });
            windowtest::pressKey(QApplication::focusWidget(), Qt::Key_I);
            pressLikeAPerson(Qt::Key_Escape);
            return true;
        });
        platform::ui::ScriptedDialogs dialogos;
        programa->principal().acaoDoComando(caso.comando)->trigger();
        ASSERT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
        EXPECT_TRUE(pesquisou);
        const QString outro = caso.esperado == kJoao ? kMaria : kJoao;
        EXPECT_TRUE(antes.contains(caso.atual == u"0001" ? kJoao : kMaria)) << antes.join(u'|').toStdString();
        EXPECT_TRUE(depois.contains(caso.esperado)) << depois.join(u'|').toStdString();
        EXPECT_FALSE(depois.contains(outro)) << depois.join(u'|').toStdString();
        const QString tudo = impresso.join(u'\n');
        EXPECT_GE(tudo.count(caso.linhaImpressa), caso.vezes) << tudo.toStdString();
        EXPECT_FALSE(tudo.contains(outro)) << tudo.toStdString();
    }
}

// A pesquisa das cartas de duas vias oferece os empregados em atividade, em férias ou
// afastados (um demitido fica de fora); a das cartas com o seu próprio seletor de
// empresa (a suspensão, a convocação para a homologação) oferece todos os da empresa.
// Cancelada, deixa o empregado atual do programa como estava.
TEST_F(EmpregadoDaCartaTest, PesquisaOfereceOsEmpregadosDaCartaEDeixaOAtualComoEstava)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QStringLiteral("0003"),
                                                 QStringLiteral("PEDRO DEMITIDO"), QStringLiteral("02"),
                                                 QDate(2007, 1, 8)));
    const struct {
        const char16_t *comando;
        bool demitidoOferecido;
    } casos[] = {{u"Advertncia1Click", false},
                 {u"CartadeSuspensodeFuncionrio1Click", true},
                 {u"ConvocaodeFuncparaHomologaodeResciso1Click", true}};
    platform::db::Table &func = programa->dm2().Func;
    for (const auto &caso : casos) {
        SCOPED_TRACE(QString::fromUtf16(caso.comando).toStdString());
        ASSERT_TRUE(func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0002")}).valueOr(false));
        bool pesquisou = false;
        QStringList oferecidos;
        esperarModal([&](QDialog *janela) {
            if (!qobject_cast<janelas::TFrmCarta *>(janela))
                return false;
            auto fechar = qScopeGuard([p = QPointer<QDialog>(janela)] {
                if (p && p->isVisible())
                    p->done(QDialog::Rejected);
            });
            janela->activateWindow();
            windowtest::waitFor([janela] { return janela->isActiveWindow(); }, "the letter window to take the keyboard");
            auto *botao = janela->findChild<QAbstractButton *>(QStringLiteral("SpeedButton2"));
            for (int i = 0; i < 40 && botao && QApplication::focusWidget() != botao; ++i)
                pressLikeAPerson(Qt::Key_Tab);
            whenModalShows<janelas::TPesquisaFuncionario>([&](janelas::TPesquisaFuncionario *pesquisa) {
                pesquisou = true;
                for (QAbstractItemView *v : pesquisa->findChildren<QAbstractItemView *>())
                    for (int r = 0; r < v->model()->rowCount(); ++r)
                        for (int c = 0; c < v->model()->columnCount(); ++c)
                            oferecidos << v->model()->index(r, c).data().toString().trimmed();
                pressLikeAPerson(Qt::Key_Down);
                pressLikeAPerson(Qt::Key_Escape);
            });
            pressLikeAPerson(Qt::Key_Space);
            pressLikeAPerson(Qt::Key_Escape);
            return true;
        });
        platform::ui::ScriptedDialogs dialogos;
        programa->principal().acaoDoComando(caso.comando)->trigger();
        EXPECT_TRUE(pesquisou);
        EXPECT_TRUE(oferecidos.contains(kJoao)) << oferecidos.join(u'|').toStdString();
        EXPECT_EQ(oferecidos.contains(QStringLiteral("PEDRO DEMITIDO")), caso.demitidoOferecido)
            << oferecidos.join(u'|').toStdString();
        ASSERT_TRUE(func.isActive());
        EXPECT_EQ(func.field(cf::Codigo_do_funcionario).asString().trimmed(), QStringLiteral("0002"));
    }
}

} // namespace
