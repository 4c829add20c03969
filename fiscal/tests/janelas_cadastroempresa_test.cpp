// O cadastro de empresas pela janela: incluir uma empresa, a conferência do código
// ao sair do campo, a recusa do código repetido na gravação, o cancelamento que não
// muda nada, o seletor indisponível em edição, a tecla decimal, o regime pela sua
// escolha e a cópia sem o código de acesso.
#include "fiscal/janelas/cadastroempresa.h"

#include "cadastro_tabelaempresas_test.h"
#include "fiscal/cadastros/codigoempresa.h"
#include "fiscal/janelas/escolhas.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using fiscal::janelas::TCadastraEmpresa;
using platform::db::DatasetState;
using platform::ui::Button;

class CadastroEmpresaTest : public TabelaEmpresasTeste {
protected:
    void SetUp() override
    {
        TabelaEmpresasTeste::SetUp();
        // O módulo de dados recusa o código repetido na gravação; aqui a regra é ligada
        // direto nas tabelas de teste.
        fiscal::cadastros::InstalarConsistenciaCodigo(*empresas, *codigos, [](const QString &m) {
            platform::ui::showPlain(nullptr, m);
        });
    }
    void TearDown() override { delete janela.data(); }

    void abrirJanela(fiscal::janelas::ServicosCadastroEmpresa servicos = {})
    {
        janela = new TCadastraEmpresa(nullptr, {empresas.get(), codigos.get(), ieStUf.get()}, QStringLiteral("2026"),
                                      std::move(servicos));
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    }

    QWidget *controle(const char *campo) { return janela->controle(QString::fromUtf8(campo)); }

    /// Começa uma inclusão como o usuário: Ctrl+Insert.
    void novaEmpresa()
    {
        QTest::keyClick(janela, Qt::Key_Insert, Qt::ControlModifier);
        ASSERT_EQ(empresas->state(), DatasetState::Insert);
    }

    void digitarCodigoESair(const char *codigo)
    {
        ASSERT_TRUE(janela->DBEdit1()->hasFocus());
        QTest::keyClicks(janela->DBEdit1(), QString::fromUtf8(codigo));
        QTest::keyClick(janela->DBEdit1(), Qt::Key_Tab);
        QApplication::processEvents();
    }

    void digitar(const char *campo, const char *texto)
    {
        QWidget *w = controle(campo);
        ASSERT_NE(w, nullptr);
        w->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(w, QString::fromUtf8(texto));
    }

    platform::ui::ScriptedDialogs usuario;
    QPointer<TCadastraEmpresa> janela;
};

TEST_F(CadastroEmpresaTest, IncluiEmpresaPelaJanela)
{
    abrirJanela();
    EXPECT_EQ(janela->LbelExercicio()->text(), QStringLiteral("Exercício Atual: 2026"));
    novaEmpresa();
    EXPECT_FALSE(janela->DBEdit1()->isReadOnly()) << "o código só se digita na inclusão";
    digitarCodigoESair("0007");
    digitar("Razão Social", "Sete Comercio Ltda");
    digitar("UF", "SP");
    janela->BitBtn2()->click();
    EXPECT_TRUE(usuario.requests().empty()) << usuario.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(janela.isNull() || !janela->isVisible());
    EXPECT_EQ(empresas->state(), DatasetState::Browse);
    ASSERT_EQ(empresas->recordCount(), 1);
    EXPECT_EQ(valor("Código"), QStringLiteral("0007"));
    EXPECT_EQ(valor("Razão Social"), QStringLiteral("Sete Comercio Ltda"));
    EXPECT_EQ(valor("UF"), QStringLiteral("SP"));
}

TEST_F(CadastroEmpresaTest, CodigoDeDoisCaracteresPrendeOFoco)
{
    abrirJanela();
    novaEmpresa();
    digitarCodigoESair("01");
    EXPECT_EQ(usuario.texts(), QStringList{fiscal::cadastros::MensagemCodigoQuatroCaracteres()});
    EXPECT_TRUE(janela->DBEdit1()->hasFocus());
}

TEST_F(CadastroEmpresaTest, CodigoRepetidoAvisaAoSairERecusaNaGravacao)
{
    incluir("0001", "Alfa");
    abrirJanela();
    novaEmpresa();
    digitarCodigoESair("0001");
    EXPECT_EQ(usuario.texts(), QStringList{fiscal::cadastros::MensagemCodigoJaExistente()});
    EXPECT_TRUE(janela->DBEdit1()->hasFocus()) << "o foco volta ao código";
    // Gravar sem sair do campo também não passa.
    janela->BitBtn2()->click();
    EXPECT_EQ(usuario.texts().size(), 2);
    EXPECT_EQ(usuario.texts().last(), fiscal::cadastros::MensagemCodigoJaExistente());
    ASSERT_FALSE(janela.isNull());
    EXPECT_TRUE(janela->isVisible()) << "a gravação recusada mantém a janela";
    EXPECT_EQ(empresas->state(), DatasetState::Insert);
    ASSERT_TRUE(empresas->cancel().ok());
    EXPECT_EQ(empresas->recordCount(), 1);
}

TEST_F(CadastroEmpresaTest, CancelarNaoMudaNada)
{
    incluir("0001", "Alfa");
    abrirJanela();
    digitar("Razão Social", " Mudada");
    EXPECT_EQ(empresas->state(), DatasetState::Edit);
    janela->BitBtn3()->click();
    EXPECT_TRUE(janela.isNull() || !janela->isVisible());
    EXPECT_EQ(empresas->state(), DatasetState::Browse);
    EXPECT_EQ(valor("Razão Social"), QStringLiteral("Alfa"));
    EXPECT_EQ(empresas->recordCount(), 1);
}

TEST_F(CadastroEmpresaTest, CancelarInclusaoNaoGrava)
{
    incluir("0001", "Alfa");
    abrirJanela();
    novaEmpresa();
    digitarCodigoESair("0002");
    janela->BitBtn3()->click();
    EXPECT_EQ(empresas->recordCount(), 1);
    EXPECT_EQ(valor("Código"), QStringLiteral("0001"));
}

TEST_F(CadastroEmpresaTest, SeletorIndisponivelEmEdicao)
{
    incluir("0001", "Alfa");
    int chamadas = 0;
    abrirJanela({[&](QWidget *) { return ++chamadas, true; }, {}});
    digitar("Nome Fantasia", "X");
    janela->SpeedButton2()->click();
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("         Opção indisponível.         ")});
    EXPECT_EQ(chamadas, 0);
    ASSERT_TRUE(empresas->cancel().ok());
    janela->SpeedButton2()->click();
    EXPECT_EQ(chamadas, 1);
}

TEST_F(CadastroEmpresaTest, SeletorSemEmpresaAvisa)
{
    abrirJanela({[](QWidget *) { return true; }, {}});
    janela->SpeedButton2()->click();
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Não existe empresa cadastrada no sistema")});
}

TEST_F(CadastroEmpresaTest, PontoViraVirgulaNoFim)
{
    incluir("0001", "Alfa");
    abrirJanela();
    janela->paginas()->setCurrentIndex(0);
    digitar("Capital Nominal", "1250.");
    auto *edit = qobject_cast<QLineEdit *>(controle("Capital Nominal"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("1250,"));
}

TEST_F(CadastroEmpresaTest, RegimeNormalPelaEscolhaZeraIcmsFixado)
{
    incluir("0001", "Alfa");
    ASSERT_TRUE(empresas->edit().ok());
    empresas->field(QStringLiteral("ICMS fixado p/ período")).setAsFloat(80);
    empresas->field(QStringLiteral("Regime")).setAsString(QStringLiteral("01"));
    ASSERT_TRUE(empresas->post().ok());
    abrirJanela();
    janela->paginas()->setCurrentIndex(2);
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<fiscal::janelas::TDialogoEscolha *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->opcao(4)->isChecked()) << "abre sempre no padrão, 05 - Normal";
        d->Button1()->click();
    });
    janela->botaoDoCampo(QStringLiteral("Regime"))->click();
    EXPECT_EQ(valor("Regime"), QStringLiteral("05"));
    EXPECT_EQ(valor("ICMS fixado p/ período"), QStringLiteral("0"));
    EXPECT_EQ(empresas->state(), DatasetState::Edit) << "a escolha não grava";
}

TEST_F(CadastroEmpresaTest, CopiaNaoLevaOCodigoDeAcesso)
{
    incluir("0001", "Alfa");
    ASSERT_TRUE(empresas->edit().ok());
    empresas->field(QStringLiteral("CodAcessoRFB")).setAsString(QStringLiteral("SEGREDO123"));
    ASSERT_TRUE(empresas->post().ok());
    abrirJanela();
    auto *acesso = qobject_cast<QLineEdit *>(controle("CodAcessoRFB"));
    ASSERT_NE(acesso, nullptr);
    EXPECT_EQ(acesso->echoMode(), QLineEdit::Password);
    janela->itemCopia()->trigger();
    const QString texto = QApplication::clipboard()->text();
    EXPECT_TRUE(texto.contains(QStringLiteral("Alfa")));
    EXPECT_FALSE(texto.contains(QStringLiteral("SEGREDO123")));
}

TEST_F(CadastroEmpresaTest, VornFolhaSemAFolhaInstaladaAvisa)
{
    incluir("0001", "Alfa");
    sessao.setAlias(QStringLiteral("JubFolha2"), pasta.path() + QStringLiteral("/nao-existe"));
    abrirJanela();
    usuario.press(Button::Yes).type(QStringLiteral("0001"));
    auto *botao = janela->findChild<QPushButton *>(QStringLiteral("BttnVornFolha"));
    ASSERT_NE(botao, nullptr);
    botao->click();
    EXPECT_EQ(usuario.texts().last(), QStringLiteral("O VornFolha não está instalado neste computador."));
    EXPECT_TRUE(valor("CodEmpresaDP").isEmpty());
}

} // namespace
