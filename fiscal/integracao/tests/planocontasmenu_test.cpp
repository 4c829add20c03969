// O plano de contas da empresa pelo menu, com a conta escolhida na grade e alterada
// pelo teclado na edição da conta: a contra partida dos pagamentos só quando é conta
// analítica do plano, o ajuste da parte A do LALUR que mostra o código guardado, e as
// pesquisas ao lado da contra partida e do centro de custo.
#include "programafiscalteste.h"
#include "fiscal/contabil/janelas/planocontasjanela.h"
#include "fiscal/pesquisas/janelas/pesquisaincremental.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>
#include <QAction>
#include <QTest>
#include <QToolButton>

namespace {

using namespace fiscal;

class PlanoContasMenuTest : public fiscal::testes::ProgramaFiscalNaEmpresaTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalNaEmpresaTeste::SetUp();
        if (HasFatalFailure())
            return;
        gravarContas("0007", {{"100.000-7", "ATIVO", 1},
                              {"110.000-7", "ATIVO CIRCULANTE", 2},
                              {"111.001-5", "CAIXA"},
                              {"411.000-7", "RECEITAS", 4, "C"},
                              {"411.001-5", "VENDAS", 5, "C"},
                              {"411.002-3", "SERVICOS", 5, "C"}});
        for (const char *conta : {"411.001-5", "411.002-3"})
            gravar(conta, campos::CodCtaGrupo, QStringLiteral("411.000-7"));
        gravar("411.001-5", campos::IRPJCta, QStringLiteral("02"));
        gravar("411.002-3", campos::IRPJCta, QStringLiteral("00"));
    }
    std::unique_ptr<platform::db::Table> plano()
    {
        auto t = std::make_unique<platform::db::Table>(&sessao);
        t->setDatabaseName(dados->pastas().exercicio);
        t->setTableName(QStringLiteral("Cont0007.DB"));
        EXPECT_TRUE(t->open().ok());
        return t;
    }
    void gravar(const char *conta, const QString &campo, const QString &valor)
    {
        auto t = plano();
        ASSERT_TRUE(t->locate(campos::CodCta, {QString::fromLatin1(conta)}).valueOr(false));
        ASSERT_TRUE(t->edit().ok());
        t->field(campo).setAsString(valor);
        ASSERT_TRUE(t->post().ok());
    }
    QString gravado(const char *conta, const QString &campo)
    {
        auto t = plano();
        if (!t->locate(campos::CodCta, {QString::fromLatin1(conta)}).valueOr(false))
            return QStringLiteral("(sem a conta)");
        return t->field(campo).asString();
    }
    /// Abre o plano da empresa pelo menu, põe a grade na conta e abre a edição dela
    /// ("Alt&erar"), onde `editar` trabalha.
    void alterar(const char *conta, const std::function<void(janelas::TEditaConta *)> &editar)
    {
        naJanela([&](QWidget *w) {
            auto *janela = dynamic_cast<janelas::TPlanoContas *>(w);
            ASSERT_NE(janela, nullptr) << w->windowTitle().toStdString();
            ASSERT_TRUE(dados->dm2().PlanCont.locate(campos::CodCta, {QString::fromLatin1(conta)}).valueOr(false));
            whenModalShows([&](QWidget *e) {
                auto *edicao = dynamic_cast<janelas::TEditaConta *>(e);
                ASSERT_NE(edicao, nullptr) << e->windowTitle().toStdString();
                edicao->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(edicao, windowtest::waitLimitMs()));
                editar(edicao);
                if (edicao->isVisible())
                    static_cast<QDialog *>(edicao)->reject();
            });
            janela->Alterar()->click();
            janela->reject();
        });
        acao(u"MenuPlanoContasEmpresaClick")->trigger();
    }
    /// Alt+`tecla` na janela ativa, até o botão do atalho soltar; com `fecha`, espera
    /// também a janela fechar.
    static void alt(QWidget *janela, Qt::Key tecla, bool fecha = false)
    {
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
        QPointer<QWidget> aberta = janela;
        windowtest::pressKey(janela, tecla);
        if (fecha)
            windowtest::waitFor([aberta] { return !aberta || !aberta->isVisible(); }, "a janela fechar");
    }
};

// O atalho do CCA na edição da conta, sem a tabela dos códigos da empresa no exercício:
// a mensagem que manda criar as tabelas pelo menu Ferramentas, nada criado.
TEST_F(PlanoContasMenuTest, AtalhoDoCcaSemATabelaDaEmpresaSoAvisa)
{
    const QString pasta = dados->pastas().exercicio;
    sessao.closeFolder(pasta);
    const QString dcca = platform::db::tablePath(pasta, QStringLiteral("DCCA0007.DB"));
    ASSERT_TRUE(QFile::remove(dcca));
    usuario.clearRequests();
    alterar("111.001-5", [](janelas::TEditaConta *e) {
        QAction *atalho = nullptr;
        for (QAction *a : e->actions())
            if (a->text() == u"Atalho p/ Cadastrar Cód. Contab. Autom. (CCA)")
                atalho = a;
        ASSERT_NE(atalho, nullptr);
        atalho->trigger();
    });
    EXPECT_EQ(usuario.texts().value(0),
              QStringLiteral("Não existe tabela para a empresa SETE COMERCIO LTDA\rno exercício de ")
                  + estado.ExercicioAtual + QStringLiteral(". Acesse a opção Criação de Tabelas do\r       menu Ferramentas    "))
        << usuario.texts().join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(dcca)) << "o atalho não cria a tabela";
}

// Uma contra partida que não é conta do plano, ou que é sintética, é recusada com
// "Conta inválida." ao sair do campo e no "&OK", o foco fica nela e nada é gravado;
// uma analítica do plano é gravada.
TEST_F(PlanoContasMenuTest, ContraPartidaSoContaAnaliticaDoPlano)
{
    alterar("411.001-5", [this](janelas::TEditaConta *e) {
        for (const char *digitada : {"1111023", "110.000-7"}) {
            SCOPED_TRACE(digitada);
            e->ContraPartida()->setFocus(Qt::TabFocusReason);
            e->ContraPartida()->selectAll();
            QTest::keyClicks(e->ContraPartida(), QString::fromLatin1(digitada));
            usuario.clearRequests();
            QTest::keyClick(e->ContraPartida(), Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Conta inválida.")});
            EXPECT_EQ(QApplication::focusWidget(), e->ContraPartida());
            usuario.clearRequests();
            alt(e, Qt::Key_O);
            EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Conta inválida.")});
            EXPECT_TRUE(e->isVisible());
        }
        EXPECT_EQ(gravado("411.001-5", campos::ContaContraPartidaPagto), QString());
        e->ContraPartida()->setFocus(Qt::TabFocusReason);
        e->ContraPartida()->selectAll();
        QTest::keyClicks(e->ContraPartida(), QStringLiteral("111.001-5"));
        usuario.clearRequests();
        alt(e, Qt::Key_O, true);
        EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_EQ(gravado("411.001-5", campos::ContaContraPartidaPagto), QStringLiteral("111.001-5"));
}

// Marcada "Contabilização Automática de Pagamento" pelo teclado, sair dela (para a
// frente ou para trás) leva à contra partida; desmarcada, o Tab segue a ordem.
TEST_F(PlanoContasMenuTest, PagamentoAutomaticoMarcadoSegueNaContraPartida)
{
    struct Caso {
        const char *nome;
        bool marca;
        Qt::KeyboardModifiers modificador;
        bool contraPartida;  // senão, "Controla na Parte B do Lalur"
    };
    for (const Caso &caso : {Caso{"marcada, para trás", true, Qt::ShiftModifier, true},
                             Caso{"marcada, para a frente", true, Qt::NoModifier, true},
                             Caso{"desmarcada, para trás", false, Qt::ShiftModifier, false}}) {
        SCOPED_TRACE(caso.nome);
        gravar("411.001-5", campos::ContabPagtoAutom, QStringLiteral("N"));
        alterar("411.001-5", [&](janelas::TEditaConta *e) {
            // Do código da conta até a caixa, pelo Tab.
            for (int i = 0; i < 20 && QApplication::focusWidget() != e->PagamentoAutomatico(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QApplication::processEvents();
            }
            ASSERT_EQ(QApplication::focusWidget(), e->PagamentoAutomatico());
            if (caso.marca)
                QTest::keyClick(e->PagamentoAutomatico(), Qt::Key_Space);
            EXPECT_EQ(e->PagamentoAutomatico()->isChecked(), caso.marca);
            QTest::keyClick(e->PagamentoAutomatico(), Qt::Key_Tab, caso.modificador);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(),
                      caso.contraPartida ? static_cast<QWidget *>(e->ContraPartida()) : e->ParteBLalur());
            alt(e, Qt::Key_O, true);
            EXPECT_FALSE(e->isVisible()) << usuario.texts().join(u'|').toStdString();
        });
        EXPECT_EQ(gravado("411.001-5", campos::ContabPagtoAutom), caso.marca ? QStringLiteral("S") : QStringLiteral("N"));
    }
}

// O ajuste da parte A do LALUR mostra o item do código guardado ("00", "02") e grava
// o código do item escolhido pelo teclado.
TEST_F(PlanoContasMenuTest, AjusteLalurParteAMostraOCodigoGuardado)
{
    alterar("411.002-3", [](janelas::TEditaConta *e) { EXPECT_EQ(e->AjusteLalur()->currentText(), QStringLiteral("00 - Não Ajusta")); });
    alterar("411.001-5", [](janelas::TEditaConta *e) {
        EXPECT_EQ(e->AjusteLalur()->currentText(), QStringLiteral("02 - Exclusões"));
        e->AjusteLalur()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(e->AjusteLalur(), Qt::Key_Down);
        alt(e, Qt::Key_O, true);
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_EQ(gravado("411.001-5", campos::IRPJCta), QStringLiteral("03"));
}

// O botão ao lado da contra partida pesquisa as contas analíticas e grava a escolhida.
TEST_F(PlanoContasMenuTest, BotaoPesquisaDaContraPartida)
{
    alterar("411.001-5", [this](janelas::TEditaConta *e) {
        ASSERT_TRUE(e->BotaoContraPartida()->isEnabled());
        ASSERT_NE(e->BotaoCentroCusto(), nullptr);
        EXPECT_TRUE(e->BotaoCentroCusto()->isEnabled());
        whenModalShows<janelas::TPesquisaIncremental>([this](janelas::TPesquisaIncremental *p) {
            ASSERT_TRUE(dados->dm2().PesqPlanCont.locate(campos::CodCta, {QStringLiteral("111.001-5")}).valueOr(false));
            p->BitBtnOk()->click();
        });
        e->BotaoContraPartida()->click();
        EXPECT_EQ(e->ContraPartida()->text(), QStringLiteral("111.001-5"));
        alt(e, Qt::Key_O, true);
        EXPECT_FALSE(e->isVisible()) << usuario.texts().join(u'|').toStdString();
    });
    EXPECT_EQ(gravado("411.001-5", campos::ContaContraPartidaPagto), QStringLiteral("111.001-5"));
}

// Na grade do plano o orçamento dos meses e o código referencial se digitam na conta
// escolhida; "&Fechar" grava a conta em edição.
TEST_F(PlanoContasMenuTest, OrcamentoECodigoReferencialDigitadosNaGrade)
{
    naJanela([this](QWidget *w) {
        auto *janela = dynamic_cast<janelas::TPlanoContas *>(w);
        ASSERT_NE(janela, nullptr) << w->windowTitle().toStdString();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
        ASSERT_TRUE(dados->dm2().PlanCont.locate(campos::CodCta, {QStringLiteral("411.001-5")}).valueOr(false));
        platform::ui::DbGrid *grade = janela->Grade();
        const auto coluna = [grade](const QString &campo) {
            for (int c = 0; c < grade->datasetModel()->columnCount(); ++c)
                if (grade->datasetModel()->column(c).field == campo)
                    return c;
            return -1;
        };
        // Digita numa célula (o editor abre com a primeira tecla) e confirma com Enter.
        const auto celula = [&](const QString &campo, const QString &texto) {
            const int c = coluna(campo);
            ASSERT_GE(c, 0) << campo.toStdString();
            grade->setFocus();
            grade->setCurrentIndex(grade->model()->index(grade->currentIndex().row(), c));
            QApplication::processEvents();
            for (const QChar ch : texto)
                QTest::keyClicks(grade->cellEditor() ? grade->cellEditor() : static_cast<QWidget *>(grade), QString(ch));
            ASSERT_NE(grade->cellEditor(), nullptr) << campo.toStdString();
            QTest::keyClick(grade->cellEditor(), Qt::Key_Return);
            QApplication::processEvents();
        };
        // Conta nova não nasce na grade (só por "&Incluir", que confere a conta).
        const qint64 contas = dados->dm2().PlanCont.recordCount();
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_Insert);
        grade->setCurrentIndex(grade->model()->index(grade->model()->rowCount() - 1, 0));
        QTest::keyClick(grade, Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_EQ(dados->dm2().PlanCont.state(), platform::db::DatasetState::Browse);
        EXPECT_EQ(dados->dm2().PlanCont.recordCount(), contas);
        ASSERT_TRUE(dados->dm2().PlanCont.locate(campos::CodCta, {QStringLiteral("411.001-5")}).valueOr(false));
        celula(QStringLiteral("Orcamento01"), QStringLiteral("1500"));
        celula(QStringLiteral("Orcamento12"), QStringLiteral("2000"));
        celula(campos::CodCtaRef, QStringLiteral("3.01.01.01.01"));
        janela->BitBtn3()->click();
        EXPECT_FALSE(janela->isVisible()) << usuario.texts().join(u'|').toStdString();
    });
    acao(u"MenuPlanoContasEmpresaClick")->trigger();
    auto t = plano();
    ASSERT_TRUE(t->locate(campos::CodCta, {QStringLiteral("411.001-5")}).valueOr(false));
    EXPECT_EQ(t->field(QStringLiteral("Orcamento01")).asFloat(), 1500.0);
    EXPECT_EQ(t->field(QStringLiteral("Orcamento12")).asFloat(), 2000.0);
    EXPECT_EQ(gravado("411.001-5", campos::CodCtaRef), QStringLiteral("3.01.01.01.01"));
}

} // namespace
