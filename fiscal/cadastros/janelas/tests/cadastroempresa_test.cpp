// O cadastro de empresas pela janela: incluir uma empresa, a conferência do código
// ao sair do campo, a recusa do código repetido na gravação, o cancelamento que não
// muda nada, o seletor indisponível em edição, a tecla decimal, o regime pela sua
// escolha, a cópia sem o código de acesso, os dados escondidos da GIA, o caminho do
// foco entre as páginas, o Enter e a pesquisa pelo teclado.
#include "fiscal/cadastros/janelas/cadastroempresa.h"

#include "fiscal/cadastros/tests/tabelaempresas_fixture.h"
#include "fiscal/cadastros/codigoempresa.h"
#include "fiscal/cadastros/janelas/escolhas.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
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

    /// Uma empresa com "ICMS fixado p/ período" 80 e "Regime" 01, e a janela aberta.
    void abrirComIcmsFixadoERegime01()
    {
        incluir("0001", "Alfa");
        ASSERT_TRUE(empresas->edit().ok());
        empresas->field(QStringLiteral("ICMS fixado p/ período")).setAsFloat(80);
        empresas->field(QStringLiteral("Regime")).setAsString(QStringLiteral("01"));
        ASSERT_TRUE(empresas->post().ok());
        abrirJanela();
    }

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

// A caixa não aceita mais caracteres do que o campo guarda: um nome comprido não é
// cortado sem que o usuário veja, na primeira empresa (tabela vazia) e nas outras.
TEST_F(CadastroEmpresaTest, CaixaNaoAceitaMaisQueOCampo)
{
    abrirJanela();
    for (const char *codigo : {"0001", "0002"}) {
        novaEmpresa();
        digitarCodigoESair(codigo);
        const QString longo = QStringLiteral("COMERCIO DE MATERIAIS DE CONSTRUCAO E FERRAGENS E MADEIRAS DO VALE DO PARAIBA LIMITADA ME");
        digitar("Razão Social", longo.toUtf8().constData());
        auto *razao = qobject_cast<QLineEdit *>(controle("Razão Social"));
        ASSERT_NE(razao, nullptr);
        const int tamanho = empresas->field(QStringLiteral("Razão Social")).size();
        ASSERT_GT(tamanho, 0);
        EXPECT_EQ(razao->text(), longo.left(tamanho));
        janela->BitBtn2()->click();
        delete janela.data();
        abrirJanela();
    }
}

// Cada caixa tem a largura do seu campo, não a da janela: o percentual de
// acréscimo (cinco caracteres) fica estreito numa janela larga.
TEST_F(CadastroEmpresaTest, CaixasTemALarguraDoCampo)
{
    abrirJanela();
    janela->resize(1100, 700);
    QWidget *percentual = controle("Perc. de acréscimo");
    QWidget *razao = controle("Razão Social");
    ASSERT_NE(percentual, nullptr);
    ASSERT_NE(razao, nullptr);
    for (int p = 0; p < janela->paginas()->count(); ++p)
        if (janela->paginas()->widget(p)->isAncestorOf(percentual))
            janela->paginas()->setCurrentIndex(p);
    QApplication::processEvents();
    const int digito = percentual->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    EXPECT_GE(percentual->width(), 5 * digito);
    EXPECT_LT(percentual->width(), 12 * digito) << "largura " << percentual->width();
    EXPECT_LT(percentual->width() * 4, janela->width());
    EXPECT_GT(razao->sizeHint().width(), percentual->sizeHint().width());
    // Para ver a janela: VORN_CAPTURA=<pasta> grava a página em PNG.
    const QString pasta = qEnvironmentVariable("VORN_CAPTURA");
    if (!pasta.isEmpty()) {
        janela->grab().save(pasta + QStringLiteral("/cadastroempresa.png"));
        janela->paginas()->setCurrentIndex(0);
        QApplication::processEvents();
        janela->grab().save(pasta + QStringLiteral("/cadastroempresa0.png"));
    }
}

// O CNPJ e a inscrição estadual da empresa são conferidos ao sair do campo, como no
// cadastro de participantes: um dígito errado é dito e o foco fica no campo.
struct CasoDocumentoEmpresa {
    const char *nome, *campo, *uf, *digitado, *mensagem;
};
void PrintTo(const CasoDocumentoEmpresa &c, std::ostream *os) { *os << c.nome; }

class DocumentoDaEmpresaTest : public CadastroEmpresaTest, public testing::WithParamInterface<CasoDocumentoEmpresa> {};

TEST_P(DocumentoDaEmpresaTest, ConferidoAoSairDoCampo)
{
    const CasoDocumentoEmpresa &c = GetParam();
    abrirJanela();
    novaEmpresa();
    digitarCodigoESair("0009");
    digitar("UF", c.uf);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    usuario.clearRequests();
    digitar(c.campo, c.digitado);
    QTest::keyClick(controle(c.campo), Qt::Key_Tab);
    QApplication::processEvents();
    if (*c.mensagem) {
        EXPECT_EQ(usuario.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_TRUE(controle(c.campo)->hasFocus());
    } else {
        EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();
        EXPECT_FALSE(controle(c.campo)->hasFocus());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Empresa, DocumentoDaEmpresaTest,
    testing::Values(CasoDocumentoEmpresa{"CnpjComDigitoErrado", "CGC/MF", "SP", "11222333000182",
                                         "Cnpj/Mf 11.222.333/0001-82 inválido!"},
                    CasoDocumentoEmpresa{"CnpjCerto", "CGC/MF", "SP", "11222333000181", ""},
                    CasoDocumentoEmpresa{"CpfComDigitoErrado", "CGC/MF", "SP", "12345678900",
                                         "Cpf/Mf 123.456.789-00 inválido!"},
                    CasoDocumentoEmpresa{"InscricaoQueNaoConfereComAUf", "Inscrição Estadual", "SP",
                                         "110.042.490.115", "Inscrição estadual inválida para SP"},
                    CasoDocumentoEmpresa{"InscricaoCerta", "Inscrição Estadual", "SP", "110.042.490.114", ""},
                    CasoDocumentoEmpresa{"Isento", "Inscrição Estadual", "SP", "ISENTO", ""}),
    [](const testing::TestParamInfo<CasoDocumentoEmpresa> &i) { return std::string(i.param.nome); });

// Letras no código numérico do WebVorn: a mensagem diz o valor recusado, nunca o nome
// interno do campo, e o foco fica no campo; os algarismos passam.
TEST_F(CadastroEmpresaTest, LetrasNoCodigoDoWebVornRecusadasSemONomeInterno)
{
    abrirJanela();
    novaEmpresa();
    digitarCodigoESair("0009");
    janela->paginas()->setCurrentIndex(3);
    QApplication::processEvents();
    QWidget *codigo = controle("CodgEmprRedoZazo");
    ASSERT_NE(codigo, nullptr);
    ASSERT_TRUE(codigo->hasFocus());
    usuario.clearRequests();
    QTest::keyClicks(codigo, QStringLiteral("abc"));
    QTest::keyClick(codigo, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("'abc' não é um valor válido.")});
    EXPECT_TRUE(codigo->hasFocus());
    EXPECT_TRUE(empresas->field(QStringLiteral("CodgEmprRedoZazo")).isNull());

    usuario.clearRequests();
    QTest::keyClick(codigo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(codigo, QStringLiteral("123"));
    QTest::keyClick(codigo, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(valor("CodgEmprRedoZazo"), QStringLiteral("123"));
}

// Uma UF digitada pela metade ("S") não prende o foco na inscrição estadual: o
// Shift+Tab volta até a UF sem mensagem, a UF se corrige, e a inscrição é conferida
// com a UF certa ao sair dela para a frente.
TEST_F(CadastroEmpresaTest, UfIncompletaSeCorrigeVoltandoDaInscricao)
{
    abrirJanela();
    novaEmpresa();
    digitarCodigoESair("0009");
    digitar("UF", "S");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    digitar("Inscrição Estadual", "110.042.490.114");
    usuario.clearRequests();
    QWidget *uf = controle("UF");
    for (int i = 0; i < 20 && !uf->hasFocus(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QApplication::processEvents();
    }
    EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();
    ASSERT_TRUE(uf->hasFocus());
    QTest::keyClick(uf, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(uf, QStringLiteral("SP"));
    QWidget *ie = controle("Inscrição Estadual");
    for (int i = 0; i < 20 && !ie->hasFocus(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    ASSERT_TRUE(ie->hasFocus());
    QTest::keyClick(ie, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();
    EXPECT_FALSE(ie->hasFocus());
    EXPECT_EQ(valor("UF"), QStringLiteral("SP"));

    // Para a frente, a inscrição que não confere com a UF ainda prende o foco.
    digitar("UF", "");
    QTest::keyClick(uf, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(uf, QStringLiteral("MG"));
    ie->setFocus();
    QApplication::processEvents();
    QTest::keyClick(ie, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Inscrição estadual inválida para MG")});
    EXPECT_TRUE(ie->hasFocus());
}

TEST_F(CadastroEmpresaTest, CodigoDeDoisCaracteresPrendeOFoco)
{
    abrirJanela();
    novaEmpresa();
    digitarCodigoESair("01");
    EXPECT_EQ(usuario.texts(), QStringList{fiscal::cadastros::MensagemCodigoQuatroCaracteres()});
    EXPECT_TRUE(janela->DBEdit1()->hasFocus());
}

// Gravar uma empresa nova sem código (o "&OK" com o código ainda vazio): o módulo de
// dados recusa com a sua mensagem e o foco fica no código, de modo que o que o usuário
// digita a seguir vai para ele, e não para a razão social. Com o código, grava.
TEST_F(CadastroEmpresaTest, GravacaoSemCodigoDeixaOFocoNoCodigo)
{
    const QString mensagem = QStringLiteral("O campo código é de preenchimento obrigatório.");
    auto anterior = empresas->events().beforePost;
    empresas->events().beforePost = [anterior, mensagem](platform::db::Dataset &ds) -> platform::Status {
        if (ds.field(QStringLiteral("Código")).asString().trimmed().isEmpty()) {
            platform::ui::showPlain(nullptr, mensagem);
            return platform::db::abortError();
        }
        return anterior ? anterior(ds) : platform::Status();
    };
    // A janela abre na razão social; numa tabela vazia, o que se digita começa a inclusão.
    abrirJanela();
    digitar("Razão Social", "Sete Comercio Ltda");
    ASSERT_EQ(empresas->state(), DatasetState::Insert);
    janela->BitBtn2()->click();
    QApplication::processEvents();
    ASSERT_FALSE(usuario.texts().isEmpty());
    EXPECT_EQ(usuario.texts().last(), mensagem);
    ASSERT_FALSE(janela.isNull());
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), janela->DBEdit1());
    const qsizetype avisos = usuario.texts().size();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0007"));
    janela->BitBtn2()->click();
    EXPECT_EQ(usuario.texts().size(), avisos) << usuario.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(empresas->recordCount(), 1);
    EXPECT_EQ(valor("Código"), QStringLiteral("0007"));
    EXPECT_EQ(valor("Razão Social"), QStringLiteral("Sete Comercio Ltda"));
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

// O código repetido avisa uma vez e devolve o foco com o código selecionado (o que
// se digita troca o código inteiro); sair de novo com o mesmo código não repete o
// aviso, a gravação o recusa sem perder o resto, e basta trocar o código.
TEST_F(CadastroEmpresaTest, CodigoRepetidoAvisaUmaVezECorrigeSoOCodigo)
{
    const QString aviso = fiscal::cadastros::MensagemCodigoJaExistente();
    incluir("0001", "Alfa");
    abrirJanela();
    novaEmpresa();
    digitarCodigoESair("0001");
    EXPECT_EQ(usuario.texts(), QStringList{aviso});
    ASSERT_TRUE(janela->DBEdit1()->hasFocus());
    EXPECT_EQ(janela->DBEdit1()->selectedText(), QStringLiteral("0001")) << "digitar troca o código inteiro";
    QTest::keyClick(janela->DBEdit1(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(usuario.texts(), QStringList{aviso}) << "o mesmo código não avisa de novo";
    digitar("Razão Social", "Gama Ltda");
    janela->BitBtn2()->click();
    EXPECT_EQ(usuario.texts(), (QStringList{aviso, aviso})) << "a gravação recusa o código repetido";
    ASSERT_EQ(empresas->state(), DatasetState::Insert);
    janela->DBEdit1()->setFocus();
    janela->DBEdit1()->selectAll();
    QApplication::processEvents();
    digitarCodigoESair("0003");
    janela->BitBtn2()->click();
    EXPECT_EQ(usuario.texts().size(), 2) << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(empresas->state(), DatasetState::Browse);
    EXPECT_EQ(empresas->recordCount(), 2);
    EXPECT_EQ(valor("Código"), QStringLiteral("0003"));
    EXPECT_EQ(valor("Razão Social"), QStringLiteral("Gama Ltda"));
}

// O código só se edita na inclusão: depois de uma inclusão cancelada (pelo
// navegador ou pela tecla Esc) a empresa atual não tem o código editável, e uma
// tecla no campo não começa a trocá-lo.
TEST_F(CadastroEmpresaTest, InclusaoCanceladaDevolveOCodigoALeitura)
{
    incluir("0001", "Alfa");
    abrirJanela();
    EXPECT_TRUE(janela->DBEdit1()->isReadOnly());
    novaEmpresa();
    EXPECT_FALSE(janela->DBEdit1()->isReadOnly());
    ASSERT_TRUE(empresas->cancel().ok());
    QApplication::processEvents();
    EXPECT_EQ(empresas->state(), DatasetState::Browse);
    EXPECT_TRUE(janela->DBEdit1()->isReadOnly()) << "a inclusão cancelada deixou o código editável";
    janela->DBEdit1()->setFocus();
    QApplication::processEvents();
    QTest::keyClick(janela->DBEdit1(), Qt::Key_End);
    QTest::keyClick(janela->DBEdit1(), Qt::Key_Backspace);
    QTest::keyClicks(janela->DBEdit1(), QStringLiteral("9"));
    EXPECT_EQ(empresas->state(), DatasetState::Browse);
    EXPECT_EQ(valor("Código"), QStringLiteral("0001"));
    // Editar a empresa (outro campo) também não libera o código.
    digitar("Nome Fantasia", "A");
    EXPECT_EQ(empresas->state(), DatasetState::Edit);
    EXPECT_TRUE(janela->DBEdit1()->isReadOnly());
}

// Na identificação o Tab segue a página de cima para baixo e, numa linha, da
// esquerda para a direita, até o porte, que leva à página seguinte.
TEST_F(CadastroEmpresaTest, TabDaIdentificacaoSegueAPaginaDeCimaParaBaixo)
{
    incluir("0001", "Alfa");
    abrirJanela();
    QWidget *pagina = janela->paginas()->widget(0);
    QWidget *porte = controle("Descrição do porte");
    controle("Razão Social")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QWidget *anterior = QApplication::focusWidget();
    int passos = 0;
    while (anterior != porte && passos++ < 60) {
        QTest::keyClick(anterior, Qt::Key_Tab);
        QApplication::processEvents();
        QWidget *atual = QApplication::focusWidget();
        ASSERT_NE(atual, nullptr);
        ASSERT_TRUE(pagina->isAncestorOf(atual)) << "o Tab saiu da página antes do porte";
        const QRect a(anterior->mapTo(pagina, QPoint(0, 0)), anterior->size());
        const QRect b(atual->mapTo(pagina, QPoint(0, 0)), atual->size());
        const bool mesmaLinha = b.center().y() >= a.top() && b.center().y() <= a.bottom();
        EXPECT_TRUE(mesmaLinha ? b.left() > a.left() : b.top() > a.top())
            << anterior->metaObject()->className() << " em " << a.y() << " -> " << atual->metaObject()->className()
            << " em " << b.y();
        anterior = atual;
    }
    EXPECT_EQ(anterior, porte);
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

// A conferência do código não prende quem desiste: o clique em "&Cancelar" com um
// código incompleto fecha sem aviso e não grava nada.
TEST_F(CadastroEmpresaTest, CancelarComCodigoIncompletoFechaSemAviso)
{
    incluir("0001", "Alfa");
    abrirJanela();
    novaEmpresa();
    ASSERT_TRUE(janela->DBEdit1()->hasFocus());
    QTest::keyClicks(janela->DBEdit1(), QStringLiteral("01"));
    QTest::mouseClick(janela->BitBtn3(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(usuario.requests().empty()) << usuario.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(janela.isNull() || !janela->isVisible());
    EXPECT_EQ(empresas->state(), DatasetState::Browse);
    EXPECT_EQ(empresas->recordCount(), 1);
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
    ASSERT_NO_FATAL_FAILURE(abrirComIcmsFixadoERegime01());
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

// "05" digitado em "Regime" zera "ICMS fixado p/ período" na hora, antes de sair do campo.
TEST_F(CadastroEmpresaTest, RegimeNormalDigitadoZeraIcmsFixadoACadaTecla)
{
    ASSERT_NO_FATAL_FAILURE(abrirComIcmsFixadoERegime01());
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QApplication::processEvents();
    }
    ASSERT_EQ(janela->paginas()->currentIndex(), 2);
    QWidget *regime = controle("Regime");
    for (int i = 0; i < 20 && QApplication::focusWidget() != regime; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    ASSERT_EQ(QApplication::focusWidget(), regime) << "o Tab chega ao regime";
    QTest::keyClick(regime, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(regime, Qt::Key_0);
    QApplication::processEvents();
    EXPECT_EQ(valor("ICMS fixado p/ período"), QStringLiteral("80"));
    QTest::keyClick(regime, Qt::Key_5);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), regime);
    EXPECT_EQ(valor("ICMS fixado p/ período"), QStringLiteral("0"));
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

// Os dados da GIA ficam escondidos mas ligados à linha: o arquivo da GIA lê o que
// está gravado, e a regra do regime ainda esvazia os empregados.
TEST_F(CadastroEmpresaTest, DadosDaGiaEscondidosELigados)
{
    incluir("0001", "Alfa");
    ASSERT_TRUE(empresas->edit().ok());
    empresas->field(QStringLiteral("Tipo de Gia")).setAsString(QStringLiteral("2"));
    empresas->field(QStringLiteral("Motivo p/ substituição")).setAsString(QStringLiteral("Erro de valores"));
    empresas->field(QStringLiteral("No. Empreg. Produção")).setAsFloat(4);
    empresas->field(QStringLiteral("Regime")).setAsString(QStringLiteral("01"));
    ASSERT_TRUE(empresas->post().ok());
    abrirJanela();
    janela->paginas()->setCurrentIndex(2);
    QApplication::processEvents();
    QWidget *gia = janela->grupoGia();
    ASSERT_NE(gia, nullptr);
    EXPECT_FALSE(gia->isVisible());
    for (const char *campo : {"Motivo p/ substituição", "Gia anterior em disquete", "Tipo de Gia",
                              "No. Empreg. Produção", "No. Empreg. Outros"}) {
        SCOPED_TRACE(campo);
        ASSERT_NE(controle(campo), nullptr);
        EXPECT_TRUE(gia->isAncestorOf(controle(campo)));
    }
    EXPECT_TRUE(gia->isAncestorOf(janela->botaoDoCampo(QStringLiteral("Tipo de Gia"))));
    EXPECT_EQ(qobject_cast<QLineEdit *>(controle("Tipo de Gia"))->text(), QStringLiteral("2"));
    EXPECT_EQ(qobject_cast<QLineEdit *>(controle("Motivo p/ substituição"))->text(),
              QStringLiteral("Erro de valores"));

    // Regime 02 ao sair do campo: os empregados, mesmo escondidos, ficam vazios.
    QWidget *regime = controle("Regime");
    regime->setFocus();
    QApplication::processEvents();
    QTest::keyClick(regime, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(regime, QStringLiteral("02"));
    QTest::keyClick(regime, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(valor("Regime"), QStringLiteral("02"));
    EXPECT_TRUE(empresas->field(QStringLiteral("No. Empreg. Produção")).isNull());
    EXPECT_TRUE(qobject_cast<QLineEdit *>(controle("No. Empreg. Produção"))->text().isEmpty());
}

// A página que aparece põe o foco no seu campo de entrada.
struct CasoPagina {
    const char *nome;
    int pagina;
    const char *campo;
};

void PrintTo(const CasoPagina &caso, std::ostream *os) { *os << caso.nome; }

class FocoAoMostrarPaginaTest : public CadastroEmpresaTest, public testing::WithParamInterface<CasoPagina> {};

TEST_P(FocoAoMostrarPaginaTest, FocoNoCampoDeEntrada)
{
    incluir("0001", "Alfa");
    abrirJanela();
    janela->paginas()->setCurrentIndex(4);
    QApplication::processEvents();
    janela->paginas()->setCurrentIndex(GetParam().pagina);
    QApplication::processEvents();
    QWidget *esperado = controle(GetParam().campo);
    ASSERT_NE(esperado, nullptr);
    QWidget *foco = QApplication::focusWidget();
    EXPECT_TRUE(foco == esperado || esperado->isAncestorOf(foco))
        << (foco ? foco->metaObject()->className() : "nenhum");
}

INSTANTIATE_TEST_SUITE_P(Paginas, FocoAoMostrarPaginaTest,
                         testing::Values(CasoPagina{"Identificacao", 0, "Razão Social"},
                                         CasoPagina{"ImpostosFederais", 1, "Optante pelo Simples"},
                                         CasoPagina{"IcmsIss", 2, "Contribuinte do ICMS"},
                                         CasoPagina{"OutrasInformacoes", 3, "CodgEmprRedoZazo"}),
                         [](const testing::TestParamInfo<CasoPagina> &info) { return std::string(info.param.nome); });

TEST_F(CadastroEmpresaTest, AoAbrirOFocoEstaNaRazaoSocial)
{
    incluir("0001", "Alfa");
    abrirJanela();
    QApplication::processEvents();
    EXPECT_EQ(janela->paginas()->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), controle("Razão Social"));
}

// O Tab no último campo de uma página leva à página seguinte, já com o foco no
// campo de entrada dela.
struct CasoUltimoCampo {
    const char *nome;
    const char *campo;
    int paginaDoCampo;
    int paginaSeguinte;
    const char *focoSeguinte;
};

void PrintTo(const CasoUltimoCampo &caso, std::ostream *os) { *os << caso.nome; }

class TabNoUltimoCampoTest : public CadastroEmpresaTest, public testing::WithParamInterface<CasoUltimoCampo> {};

TEST_P(TabNoUltimoCampoTest, MostraAPaginaSeguinte)
{
    incluir("0001", "Alfa");
    abrirJanela();
    const CasoUltimoCampo &caso = GetParam();
    janela->paginas()->setCurrentIndex(caso.paginaDoCampo);
    QApplication::processEvents();
    QWidget *campo = controle(caso.campo);
    ASSERT_NE(campo, nullptr);
    campo->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(campo->hasFocus());
    QTest::keyClick(campo, Qt::Key_Tab);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(janela->paginas()->currentIndex(), caso.paginaSeguinte);
    QWidget *esperado = controle(caso.focoSeguinte);
    QWidget *foco = QApplication::focusWidget();
    EXPECT_TRUE(foco == esperado || esperado->isAncestorOf(foco))
        << (foco ? foco->metaObject()->className() : "nenhum");
    EXPECT_TRUE(usuario.requests().empty()) << usuario.texts().join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    UltimosCampos, TabNoUltimoCampoTest,
    testing::Values(CasoUltimoCampo{"PorteLevaAosImpostosFederais", "Descrição do porte", 0, 1, "Optante pelo Simples"},
                    CasoUltimoCampo{"EstabelecimentoLevaAoIcms", "Tipo de estabelecimento", 1, 2,
                                    "Contribuinte do ICMS"},
                    CasoUltimoCampo{"ContaDoSpedVoltaAIdentificacao", "Sped_Cod_Cta_Padr", 4, 0, "Razão Social"}),
    [](const testing::TestParamInfo<CasoUltimoCampo> &info) { return std::string(info.param.nome); });

// Os campos que vêm depois do último na tela ainda se alcançam pelo Tab antes dele:
// na identificação, o CNAE antigo e o botão da folha vêm antes do porte.
TEST_F(CadastroEmpresaTest, TabAlcancaOsCamposAntesDoUltimo)
{
    incluir("0001", "Alfa");
    abrirJanela();
    controle("Capital Integralizado")->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QWidget *porte = controle("Descrição do porte");
    QList<QWidget *> caminho;
    while (caminho.size() < 6 && QApplication::focusWidget() != porte) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        caminho << QApplication::focusWidget();
    }
    ASSERT_EQ(QApplication::focusWidget(), porte);
    EXPECT_EQ(janela->paginas()->currentIndex(), 0);
    EXPECT_TRUE(caminho.contains(controle("CNAE")));
    EXPECT_TRUE(caminho.contains(janela->findChild<QPushButton *>(QStringLiteral("BttnVornFolha"))));
}

// O Enter num campo grava o valor digitado no campo e não aciona botão nenhum (nem
// a cópia para a folha, nem o anexo, nem o OK).
TEST_F(CadastroEmpresaTest, EnterNumCampoNaoAcionaBotao)
{
    incluir("0001", "Alfa");
    abrirJanela();
    for (int pagina : {0, 1}) {
        janela->paginas()->setCurrentIndex(pagina);
        QApplication::processEvents();
        QWidget *foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, Qt::Key_Return);
        QApplication::processEvents();
    }
    janela->paginas()->setCurrentIndex(0);
    digitar("Razão Social", " Nova");
    QTest::keyClick(controle("Razão Social"), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(usuario.requests().empty()) << usuario.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(janela.isNull());
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(empresas->state(), DatasetState::Edit);
    EXPECT_EQ(valor("Razão Social"), QStringLiteral("Alfa Nova"));
}

// "Pesquisar no campo atual" fica ligado no menu só com o foco num campo codificado.
struct CasoMenu {
    const char *nome;
    int pagina;
    const char *campo;
    bool ligado;
};

void PrintTo(const CasoMenu &caso, std::ostream *os) { *os << caso.nome; }

class MenuPesquisaTest : public CadastroEmpresaTest, public testing::WithParamInterface<CasoMenu> {};

TEST_P(MenuPesquisaTest, LigadoSoNosCamposCodificados)
{
    incluir("0001", "Alfa");
    abrirJanela();
    janela->paginas()->setCurrentIndex(GetParam().pagina);
    QApplication::processEvents();
    QWidget *campo = controle(GetParam().campo);
    ASSERT_NE(campo, nullptr);
    campo->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    janela->PopupMenu1Popup();
    EXPECT_EQ(janela->PesquisaCampo()->isEnabled(), GetParam().ligado);
}

INSTANTIATE_TEST_SUITE_P(Campos, MenuPesquisaTest,
                         testing::Values(CasoMenu{"Regime", 2, "Regime", true},
                                         CasoMenu{"AliquotaCofins", 1, "Alíq. do Cofins", true},
                                         CasoMenu{"RazaoSocial", 0, "Razão Social", true},
                                         CasoMenu{"NomeFantasia", 0, "Nome Fantasia", false},
                                         CasoMenu{"CodigoMunicipio", 0, "COD_MUN", false}),
                         [](const testing::TestParamInfo<CasoMenu> &info) { return std::string(info.param.nome); });

// O F2 no código do município abre a pesquisa mesmo com o item desligado no menu, e
// o município escolhido vai para os dois campos.
TEST_F(CadastroEmpresaTest, F2NoCodigoDoMunicipioPesquisa)
{
    incluir("0001", "Alfa");
    int chamadas = 0;
    abrirJanela({{}, [&](QWidget *) {
                     ++chamadas;
                     return std::optional<std::pair<QString, QString>>(
                         std::pair{QStringLiteral("3550308"), QStringLiteral("São Paulo")});
                 }});
    QWidget *municipio = controle("COD_MUN");
    municipio->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    janela->PopupMenu1Popup();
    ASSERT_FALSE(janela->PesquisaCampo()->isEnabled());
    janela->PesquisaCampo()->setEnabled(true);  // o menu fechou
    QTest::keyClick(municipio, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(valor("COD_MUN"), QStringLiteral("3550308"));
    EXPECT_EQ(valor("Município"), QStringLiteral("São Paulo"));
    EXPECT_EQ(QApplication::focusWidget(), controle("Município"));
}

// O F2 na alíquota do Simples abre a tabela das faixas com os títulos das duas
// colunas, cada uma com o seu "Alíq." sobre as alíquotas; a faixa escolhida vai para
// a alíquota e para a tabela.
TEST_F(CadastroEmpresaTest, F2NaAliquotaDoSimplesAbreATabelaComOsTitulos)
{
    incluir("0001", "Alfa");
    abrirJanela();
    janela->paginas()->setCurrentIndex(1);
    QApplication::processEvents();
    QWidget *aliquota = controle("Alíq. do Simples");
    ASSERT_NE(aliquota, nullptr);
    aliquota->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QStringList titulos;
    bool abriu = false;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<fiscal::janelas::TDialogoEscolha *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        abriu = true;
        for (QLabel *l : d->findChildren<QLabel *>())
            if (l->isVisibleTo(d))
                titulos << l->text();
        d->opcao(5)->setChecked(true);
        QTest::keyClick(d, Qt::Key_Return);
    });
    QTest::keyClick(aliquota, Qt::Key_F2);
    QApplication::processEvents();
    ASSERT_TRUE(abriu);
    titulos.sort();
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Alíq."), QStringLiteral("Alíq."), QStringLiteral("Tabela de EPP:"),
                                    QStringLiteral("Tabela de ME:")}));
    EXPECT_EQ(valor("Alíq. do Simples"), QStringLiteral("5,8"));
    EXPECT_EQ(valor("Tabela de ME/EPP"), QStringLiteral("2"));
}

TEST_F(CadastroEmpresaTest, F2NaRazaoSocialAbreOSeletorDeEmpresa)
{
    incluir("0001", "Alfa");
    int chamadas = 0;
    abrirJanela({[&](QWidget *) { return ++chamadas, true; }, {}});
    QWidget *razao = controle("Razão Social");
    razao->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QTest::keyClick(razao, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_EQ(chamadas, 1);
    EXPECT_TRUE(usuario.requests().empty()) << usuario.texts().join(QLatin1Char('|')).toStdString();
}

// O ponto vira vírgula só nos campos numéricos da lista; nos demais fica o ponto.
struct CasoPonto {
    const char *nome;
    int pagina;
    const char *campo;
    const char *digitado;
    const char *esperado;
};

void PrintTo(const CasoPonto &caso, std::ostream *os) { *os << caso.nome; }

class TeclaDecimalTest : public CadastroEmpresaTest, public testing::WithParamInterface<CasoPonto> {};

TEST_P(TeclaDecimalTest, PontoNosCamposDaLista)
{
    incluir("0001", "Alfa");
    abrirJanela();
    janela->paginas()->setCurrentIndex(GetParam().pagina);
    QApplication::processEvents();
    digitar(GetParam().campo, GetParam().digitado);
    auto *edit = qobject_cast<QLineEdit *>(controle(GetParam().campo));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QString::fromUtf8(GetParam().esperado));
}

INSTANTIATE_TEST_SUITE_P(
    Campos, TeclaDecimalTest,
    testing::Values(CasoPonto{"AliquotaIrpj", 1, "Alíq. do IR", "8.5", "8,5"},
                    CasoPonto{"UltimaAliquotaSimplesNacional", 1, "SN_UltmAliq", "4.5", "4,5"},
                    CasoPonto{"AliquotaIcms", 2, "AliqIcms", "18.", "18,"},
                    CasoPonto{"ContaDoSpedGuardaOPonto", 4, "Sped_Cod_Cta_Padr", "1.1.01", "1.1.01"},
                    CasoPonto{"RazaoSocialGuardaOPonto", 0, "Razão Social", "S.A.", "AlfaS.A."}),
    [](const testing::TestParamInfo<CasoPonto> &info) { return std::string(info.param.nome); });

TEST_F(CadastroEmpresaTest, DataDaJuntaGanhaAsBarrasAoDigitar)
{
    incluir("0001", "Alfa");
    abrirJanela();
    digitar("Data de reg. na Junta", "15032019");
    auto *edit = qobject_cast<QLineEdit *>(controle("Data de reg. na Junta"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("15/03/2019"));
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(empresas->field(QStringLiteral("Data de reg. na Junta")).asDate(), QDate(2019, 3, 15));
}

} // namespace

TEST_F(CadastroEmpresaTest, InscricaoDeSubstitutoDigitadaNaGradeGuardaASiglaDaUf)
{
    abrirJanela();
    platform::ui::DbGrid *grade = janela->gradeInscricoesSubstituto();
    ASSERT_NE(grade, nullptr);
    // Os títulos das colunas são textos de gente, não os nomes dos campos.
    EXPECT_EQ(grade->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("UF"));
    EXPECT_EQ(grade->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Insc. Estadual ST"));
    ASSERT_TRUE(ieStUf->append().ok());
    ieStUf->field(QStringLiteral("CodgEmpr")).setAsString(QStringLiteral("0001"));
    QApplication::processEvents();

    const QModelIndex uf = grade->model()->index(0, 0);
    grade->setFocus();
    grade->setCurrentIndex(uf);
    grade->edit(uf);
    auto *lista = qobject_cast<QComboBox *>(grade->cellEditor());
    ASSERT_NE(lista, nullptr);
    EXPECT_GE(lista->findText(QStringLiteral("AC - Acre")), 0);
    EXPECT_GE(lista->findText(QStringLiteral("TO - Tocantins")), 0);
    const int sp = lista->findText(QStringLiteral("SP - São Paulo"));
    ASSERT_GE(sp, 0);
    lista->setCurrentIndex(sp);
    emit lista->activated(sp);

    const QModelIndex ie = grade->model()->index(0, 1);
    grade->setCurrentIndex(ie);
    grade->edit(ie);
    auto *texto = qobject_cast<QLineEdit *>(grade->cellEditor());
    ASSERT_NE(texto, nullptr);
    QTest::keyClicks(texto, QStringLiteral("110042490114"));
    ASSERT_TRUE(ieStUf->post().ok());
    ASSERT_TRUE(ieStUf->first().ok());
    EXPECT_EQ(ieStUf->field(QStringLiteral("UF_ST")).asString(), QStringLiteral("SP"));
    EXPECT_EQ(ieStUf->field(QStringLiteral("IE_ST")).asString(), QStringLiteral("110042490114"));
}
