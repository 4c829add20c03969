// As pesquisas dos itens de demonstração (DRE, DLPA, DMPL) na edição da conta, fora
// da tela: o filtro de cada demonstração, a legenda, o código que vai para a conta e
// o filtro que sai depois.
#include "fiscal/contabil/janelas/cadastroscontabeis.h"
#include "fiscal/contabil/janelas/planocontasjanela.h"
#include "fiscal/contabil/tests/diarioteste.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace fiscal::janelas {
namespace {

class PesquisaDemonstracoes : public contabil::testes::DiarioTeste {
protected:
    void SetUp() override
    {
        DiarioTeste::SetUp();
        abrir({&dm2->Demo});
        item("01", "01", "0010", "RECEITA BRUTA");
        item("01", "02", "0011", "DEDUCOES");
        item("01", "03", "0019", "RECEITA LIQUIDA");
        item("02", "01", "0030", "LUCROS ACUMULADOS");
        item("03", "02", "0040", "CAPITAL SOCIAL");
        ASSERT_TRUE(dm2->PlanCont.first().ok());
        ASSERT_TRUE(dm2->PlanCont.locate(QStringLiteral("CodCta"), {QStringLiteral("411.001-6")}).value());
        ASSERT_TRUE(dm2->PlanCont.edit().ok());
    }
    void item(const char *demo, const char *operacao, const char *codigo, const char *descricao)
    {
        ASSERT_TRUE(dm2->Demo.append().ok());
        gravar(dm2->Demo, "CodDemo", QString::fromLatin1(demo));
        gravar(dm2->Demo, "Operacao", QString::fromLatin1(operacao));
        gravar(dm2->Demo, "Codigo", QString::fromLatin1(codigo));
        gravar(dm2->Demo, "Descricao", QString::fromLatin1(descricao));
        ASSERT_TRUE(dm2->Demo.post().ok());
    }
    AmbienteContabil ambiente()
    {
        return AmbienteContabil{*dm2, amb.pasta.path(), amb.pasta.path(), amb.exercicio, amb.codigo, QStringLiteral("TESTE"),
                                QStringLiteral("N"), {}, {}, {}, {}, {}, {}, {}};
    }
    /// Responde à pesquisa que abrir: guarda legenda e códigos listados, digita a busca e confirma (ou cancela).
    void responder(const QString &busca, bool confirmar = true)
    {
        QTimer::singleShot(0, [this, busca, confirmar] {
            auto *p = dynamic_cast<TPesquisaDemonstracao *>(QApplication::activeModalWidget());
            ASSERT_NE(p, nullptr);
            legenda = p->windowTitle();
            listados.clear();
            for (auto s = dm2->Demo.first(); s && !dm2->Demo.eof(); s = dm2->Demo.next())
                listados << dm2->Demo.field(QStringLiteral("Codigo")).asString();
            p->Busca(0)->setText(busca);
            (confirmar ? p->okButton() : p->cancelButton())->click();
        });
    }
    QString legenda;
    QStringList listados;
    platform::ui::ScriptedDialogs caixas;
};

TEST_F(PesquisaDemonstracoes, CadaDemonstracaoListaSeusItensEOCodigoVaiParaAConta)
{
    TEditaConta janela(nullptr, ambiente(), QString());
    responder(QStringLiteral("0011"));
    janela.BotaoDemonstracao(Demonstracao::DRE)->click();
    EXPECT_EQ(legenda, QStringLiteral("Pesquisa de Item na Demonstração de Resultado do Exercício"));
    EXPECT_EQ(listados.join(u' '), QStringLiteral("0010 0011"));
    EXPECT_EQ(dm2->PlanCont.field(QStringLiteral("CodDRE")).asString(), QStringLiteral("0011"));
    EXPECT_FALSE(dm2->Demo.isFiltered());

    responder(QStringLiteral("0030"));
    janela.BotaoDemonstracao(Demonstracao::DLPA)->click();
    EXPECT_EQ(legenda, QStringLiteral("Pesquisa de Item na Demonstração de Lucros ou Prejuízos Acumulados"));
    EXPECT_EQ(listados.join(u' '), QStringLiteral("0030"));
    EXPECT_EQ(dm2->PlanCont.field(QStringLiteral("CodDLPA")).asString(), QStringLiteral("0030"));

    // F2 no campo da DMPL abre a pesquisa dele.
    janela.show();
    janela.CampoDemonstracao(Demonstracao::DMPL)->setFocus();
    QApplication::setActiveWindow(&janela);
    responder(QStringLiteral("0040"));
    ASSERT_TRUE(janela.CampoDemonstracao(Demonstracao::DMPL)->hasFocus());
    for (QAction *a : janela.actions())
        if (a->shortcut() == QKeySequence(Qt::Key_F2))
            a->trigger();
    EXPECT_EQ(legenda, QStringLiteral("Pesquisa de Item na Demonstração das Mutações do Patrimônio Líquido"));
    EXPECT_EQ(dm2->PlanCont.field(QStringLiteral("CodDMPL")).asString(), QStringLiteral("0040"));
    EXPECT_FALSE(dm2->Demo.isFiltered());
    janela.hide();
}

TEST_F(PesquisaDemonstracoes, CanceladaNaoMudaAContaESemAConfiguracaoAvisa)
{
    gravar(dm2->PlanCont, "CodDRE", QStringLiteral("0010"));
    TEditaConta janela(nullptr, ambiente(), QString());
    responder(QStringLiteral("0011"), false);
    ASSERT_TRUE(janela.PesquisarDemonstracaoClick(Demonstracao::DRE).ok());
    EXPECT_EQ(dm2->PlanCont.field(QStringLiteral("CodDRE")).asString(), QStringLiteral("0010"));
    EXPECT_FALSE(dm2->Demo.isFiltered());
    dm2->Demo.close();
    const auto s = janela.PesquisarDemonstracaoClick(Demonstracao::DRE);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text(), QStringLiteral("A configuração das demonstrações da empresa não está aberta."));
}

} // namespace
} // namespace fiscal::janelas
