// A janela do plano de contas da empresa: a cópia do plano geral diz quando não há o
// que copiar, e o transporte do saldo do exercício anterior abre pelo menu Arquivo.
#include "fiscal/contabil/janelas/planocontasjanela.h"
#include "fiscal/regras/tests/regras_fixture.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/tablefile.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace fiscal::janelas {
namespace {

class JanelaPlanoContas : public fiscal::testes::ModuloTeste {
protected:
    void SetUp() override
    {
        ModuloTeste::SetUp();
        abrir({&dm2->PlanCont, &dm2->PesqPlanCont});
        // A pasta de dados do escritório, com o plano geral, é outra.
        ASSERT_TRUE(dados.isValid());
    }
    AmbienteContabil ambiente()
    {
        AmbienteContabil a{*dm2, dados.path(), amb.pasta.path(), amb.exercicio, amb.codigo, QStringLiteral("TESTE"),
                           QStringLiteral("N"), {}, {}, {}, {}, {}, {}, {}};
        a.transportarSaldo = [this](QWidget *) { ++transportes; };
        a.verificarDRE = [this](QWidget *) { ++conferenciasDRE; };
        return a;
    }
    void contaGeral(const char *codigo)
    {
        platform::db::Table geral(&amb.sessao);
        geral.setDatabaseName(dados.path());
        geral.setTableName(QStringLiteral("Cont.DB"));
        ASSERT_TRUE(geral.open().ok());
        ASSERT_TRUE(geral.append().ok());
        geral.field(QStringLiteral("CodCta")).setAsString(QString::fromLatin1(codigo));
        geral.field(QStringLiteral("DescrCta")).setAsString(QStringLiteral("CAIXA"));
        geral.field(QStringLiteral("GrauCta")).setAsFloat(5);
        ASSERT_TRUE(geral.post().ok());
    }
    QTemporaryDir dados;
    platform::ui::ScriptedDialogs caixas;
    int transportes = 0, conferenciasDRE = 0;
};

// "&Geral" (Alt+G) sem plano geral, e com ele vazio: nada é copiado e a janela diz por quê;
// com uma conta, ela é copiada.
TEST_F(JanelaPlanoContas, CopiaDoPlanoGeralVazioAvisa)
{
    QPointer<TPlanoContas> janela = new TPlanoContas(nullptr, ambiente());
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
    const auto geral = [&] {
        caixas.press(platform::ui::Button::Yes);
        janela->Grade()->setFocus();
        QApplication::processEvents();
        // O atalho do botão o aperta com a animação do clique: espera-se que ele solte.
        windowtest::pressKey(janela->Grade(), Qt::Key_G);
    };
    geral();
    EXPECT_TRUE(caixas.texts().contains(MensagemPlanoGeralVazio())) << caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(dm2->PlanCont.recordCount(), 0);

    ASSERT_TRUE(platform::db::TableFile(dados.path(), QStringLiteral("Cont.DB"))
                    .create(tabelas::DefinicaoTabela(*tabelas::CarregarEstrutura("CONT.DB")))
                    .ok());
    caixas.clearRequests();
    geral();
    EXPECT_TRUE(caixas.texts().contains(MensagemPlanoGeralVazio())) << caixas.texts().join(u'|').toStdString();

    contaGeral("111.101-5");
    caixas.clearRequests();
    geral();
    EXPECT_FALSE(caixas.texts().contains(MensagemPlanoGeralVazio()));
    ASSERT_TRUE(dm2->PlanCont.refresh().ok());
    EXPECT_EQ(dm2->PlanCont.recordCount(), 1);
    delete janela.data();
}

// O combo da pesquisa diz o que faz enquanto nada foi escolhido nele.
TEST_F(JanelaPlanoContas, PesquisaMostraPesquisarPor)
{
    TPlanoContas janela(nullptr, ambiente());
    auto *pesquisa = janela.findChild<QComboBox *>();
    ASSERT_NE(pesquisa, nullptr);
    EXPECT_EQ(pesquisa->currentIndex(), -1);
    EXPECT_EQ(pesquisa->placeholderText(), QStringLiteral("Pesquisar por"));
    EXPECT_EQ(pesquisa->count(), 2);
}

// O transporte do saldo do exercício anterior e a conferência da DRE pelo menu Arquivo.
TEST_F(JanelaPlanoContas, TransporteDoSaldoAnteriorEConferenciaDaDREPeloMenu)
{
    TPlanoContas janela(nullptr, ambiente());
    QAction *item = janela.itemPlano(QStringLiteral("Transportar saldo final do exercício anterior"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(transportes, 1);
    QAction *dre = janela.itemPlano(QStringLiteral("Verificar configuração da DRE"));
    ASSERT_NE(dre, nullptr);
    dre->trigger();
    EXPECT_EQ(conferenciasDRE, 1);
}

} // namespace
} // namespace fiscal::janelas
