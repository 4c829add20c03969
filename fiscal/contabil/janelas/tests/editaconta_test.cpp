// A edição da conta fora da tela: a conta superior das contas de grau 2 a 5 (o Tab vai
// a ela, a pesquisa lista só o grau de cima, sem ela a conta não é gravada), a conta
// incluída depois de "&Incluir", e as pesquisas dos itens de demonstração (DRE, DLPA,
// DMPL): o filtro de cada demonstração, a legenda, o código que vai para a conta e o
// filtro que sai depois.
#include "fiscal/contabil/codigoconta.h"
#include "fiscal/contabil/janelas/cadastroscontabeis.h"
#include "fiscal/contabil/janelas/planocontasjanela.h"
#include "fiscal/contabil/tests/diarioteste.h"
#include "fiscal/pesquisas/janelas/pesquisaincremental.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QTest>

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


/// Uma conta digitada pelo teclado na edição: código, descrição, natureza e grau, cada
/// um deixado com Tab, e depois, se houver, a conta superior.
class ContaPeloTeclado : public contabil::testes::DiarioTeste {
protected:
    void SetUp() override
    {
        DiarioTeste::SetUp();
        conta(codigo("110.000").toUtf8().constData(), "CIRCULANTE", 2, "D", "100.000-7");
        conta(codigo("200.000").toUtf8().constData(), "PASSIVO", 1, "C");
        conta(codigo("112.000").toUtf8().constData(), "DISPONIVEL", 3, "D", codigo("110.000").toUtf8().constData());
        ASSERT_TRUE(dm2->PlanCont.append().ok());
        janela = std::make_unique<TEditaConta>(nullptr, ambiente(), QString());
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    }
    void TearDown() override
    {
        janela.reset();
        DiarioTeste::TearDown();
    }
    static QString codigo(const char *seis) { return contabil::CodigoComDigito(QString::fromLatin1(seis) + u"-0").value(); }
    AmbienteContabil ambiente()
    {
        return AmbienteContabil{*dm2, amb.pasta.path(), amb.pasta.path(), amb.exercicio, amb.codigo, QStringLiteral("TESTE"),
                                QStringLiteral("N"), {}, {}, {}, {}, {}, {}, {}};
    }
    static void digitarETab(QWidget *campo, const QString &texto)
    {
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Tab);
        QApplication::processEvents();
    }
    /// Do código ao grau, pelo Tab, a partir do código com o foco.
    void digitar(const char *codigoSemDigito, const char *descricao, const char *natureza, const char *grau)
    {
        // Depois de "&Incluir" o foco já está no código: digita-se onde a janela deixou.
        if (QApplication::focusWidget() != janela->Codigo()) {
            janela->Codigo()->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();
            janela->Codigo()->home(false);
        }
        digitarETab(janela->Codigo(), QString::fromLatin1(codigoSemDigito) + QStringLiteral("-0"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // o código reduzido
        digitarETab(QApplication::focusWidget(), QString::fromLatin1(descricao));
        EXPECT_EQ(QApplication::focusWidget(), janela->Natureza());
        digitarETab(QApplication::focusWidget(), QString::fromLatin1(natureza));
        EXPECT_EQ(QApplication::focusWidget(), janela->Grau());
        digitarETab(QApplication::focusWidget(), QString::fromLatin1(grau));
    }
    void alt(Qt::Key tecla)
    {
        windowtest::pressKey(janela.get(), tecla);
    }
    /// A conta gravada no plano: "descrição grau superior DRE"; vazio quando não está lá.
    QString gravada(const QString &cod)
    {
        platform::db::Table t(&amb.sessao);
        t.setDatabaseName(dm2->PlanCont.databaseName());
        t.setTableName(dm2->PlanCont.tableName());
        EXPECT_TRUE(t.open().ok());
        if (!t.locate(QStringLiteral("CodCta"), {cod}).value())
            return {};
        return QStringLiteral("%1 %2 %3 %4")
            .arg(texto(t, "DescrCta"))
            .arg(t.field(QStringLiteral("GrauCta")).asFloat())
            .arg(texto(t, "CodCtaGrupo"), texto(t, "CodDRE"));
    }
    std::unique_ptr<TEditaConta> janela;
    platform::ui::ScriptedDialogs caixas;
};

TEST_F(ContaPeloTeclado, DoGrauOTabVaiAContaSuperiorQueEGravadaComAConta)
{
    // A segunda conta é digitada depois de "&Incluir": o código digitado fica.
    for (const auto &[grau, superior, seis] :
         {std::tuple{"2", codigo("200.000"), "210.000"}, std::tuple{"4", codigo("112.000"), "112.100"}}) {
        SCOPED_TRACE(grau);
        digitar(seis, "CONTA NOVA", "C", grau);
        ASSERT_EQ(QApplication::focusWidget(), janela->Grupo()) << "o Tab não pula a conta superior";
        QTest::keyClicks(janela->Grupo(), superior);
        alt(Qt::Key_I);
        EXPECT_EQ(gravada(codigo(seis)), QStringLiteral("CONTA NOVA ") + QString::fromLatin1(grau) + u' ' + superior + u' ');
    }
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'|').toStdString();
}

// A contra partida dos pagamentos se digita como as outras contas: só os algarismos.
TEST_F(ContaPeloTeclado, ContraPartidaDigitadaSoComAlgarismos)
{
    digitar("211.101", "FORNECEDORES", "C", "5");
    ASSERT_EQ(QApplication::focusWidget(), janela->Grupo());
    digitarETab(janela->Grupo(), codigo("200.000"));
    // Do grupo às caixas pelo Tab; marcada a contabilização automática, o Tab vai à contra partida.
    for (int i = 0; i < 4 && QApplication::focusWidget() != janela->PagamentoAutomatico(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), janela->PagamentoAutomatico());
    QTest::keyClick(janela->PagamentoAutomatico(), Qt::Key_Space);
    QTest::keyClick(janela->PagamentoAutomatico(), Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), janela->ContraPartida());
    janela->ContraPartida()->home(false);
    digitarETab(janela->ContraPartida(), QStringLiteral("1110016"));
    EXPECT_EQ(janela->ContraPartida()->text(), QStringLiteral("111.001-6"));
    alt(Qt::Key_O);
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'|').toStdString();
    platform::db::Table t(&amb.sessao);
    t.setDatabaseName(dm2->PlanCont.databaseName());
    t.setTableName(dm2->PlanCont.tableName());
    ASSERT_TRUE(t.open().ok());
    ASSERT_TRUE(t.locate(QStringLiteral("CodCta"), {codigo("211.101")}).value());
    EXPECT_EQ(texto(t, "ContaContraPartidaPagto"), QStringLiteral("111.001-6"));
}

TEST_F(ContaPeloTeclado, SemContaSuperiorValidaNaoGrava)
{
    // Nenhuma, uma que não existe e uma de grau igual: recusadas, o foco na conta superior.
    digitar("113.000", "CAIXA GERAL", "D", "3");
    for (const QString &superior : {QString(), QStringLiteral("999.999-9"), codigo("112.000")}) {
        SCOPED_TRACE(superior.toStdString());
        caixas.clearRequests();
        dm2->PlanCont.field(QStringLiteral("CodCtaGrupo")).setAsString(superior);
        alt(Qt::Key_O);
        EXPECT_EQ(caixas.texts(), QStringList{QStringLiteral("Conta de nível superior inválida.")});
        EXPECT_EQ(QApplication::focusWidget(), janela->Grupo());
        EXPECT_TRUE(janela->isVisible());
        EXPECT_EQ(gravada(codigo("113.000")), QString());
    }
}

TEST_F(ContaPeloTeclado, APesquisaDaContaSuperiorListaSoOGrauDeCima)
{
    digitar("113.000", "CAIXA GERAL", "D", "3");
    ASSERT_EQ(QApplication::focusWidget(), janela->Grupo());
    QStringList listadas;
    whenModalShows<TPesquisaIncremental>([&](TPesquisaIncremental *p) {
        auto &plano = dm2->PesqPlanCont;
        for (auto s = plano.first(); s && !plano.eof(); s = plano.next())
            listadas << texto(plano, "CodCta");
        ASSERT_TRUE(plano.locate(QStringLiteral("CodCta"), {codigo("110.000")}).value());
        p->BitBtnOk()->click();
    });
    QTest::keyClick(janela->Grupo(), Qt::Key_F2);
    EXPECT_EQ(listadas, QStringList{codigo("110.000")});
    EXPECT_EQ(texto(dm2->PlanCont, "CodCtaGrupo"), codigo("110.000"));
    EXPECT_EQ(janela->DescricaoGrupo()->text(), QStringLiteral("CIRCULANTE"));
    EXPECT_FALSE(dm2->PesqPlanCont.isFiltered()) << "o filtro da pesquisa volta ao que era";
    // Fora da tela a janela não volta sozinha a ser a ativa quando a pesquisa fecha.
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    alt(Qt::Key_O);
    EXPECT_EQ(gravada(codigo("113.000")), QStringLiteral("CAIXA GERAL 3 ") + codigo("110.000") + u' ');
}

} // namespace
} // namespace fiscal::janelas
