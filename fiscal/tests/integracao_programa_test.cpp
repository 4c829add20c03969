// O programa fiscal montado como na partida, na plataforma offscreen e numa raiz
// vazia: a primeira partida cria as pastas e as tabelas do sistema, os menus dos
// dois módulos aparecem, uma empresa é cadastrada pela janela aberta do menu, o
// exercício muda e as tabelas da empresa no ano nascem na primeira abertura.
#include "fiscal/integracao/janelasfiscais.h"
#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/janelas/cadastroempresa.h"
#include "fiscal/janelas/janelaprincipal.h"
#include "fiscal/shell/inicializacao.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/interacaoui.h"
#include "folha/tabelas/catalogofolha.h"
#include "platform/db/session.h"
#include "platform/db/tablefile.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/ui/abort.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace fiscal;
using platform::settings::Hive;
using platform::settings::Paths;
using platform::settings::RegistryIni;
using platform::ui::Button;

// As bibliotecas de fontes e do Qt guardam caches até o fim do processo.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\nleak:libQt6Gui\nleak:libdbus\nleak:libglib\n"; }

namespace {

class AplicacaoGrafica : public testing::Environment {
public:
    void SetUp() override
    {
        if (!QApplication::instance()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            new QApplication(m_argc, m_argv);
        }
    }

private:
    int m_argc = 1;
    char m_nome[10] = "integra";
    char *m_argv[2] = {m_nome, nullptr};
};

testing::Environment *const kAmbiente = testing::AddGlobalTestEnvironment(new AplicacaoGrafica);

// Roda `acao` na próxima janela modal do tipo T, de dentro do laço dela.
template <class T>
void quandoAbrir(std::function<void(T *)> acao)
{
    auto tentativas = std::make_shared<int>(0);
    auto verificar = std::make_shared<std::function<void()>>();
    *verificar = [acao, tentativas, verificar] {
        if (auto *janela = qobject_cast<T *>(QApplication::activeModalWidget())) {
            acao(janela);
            *verificar = nullptr;
            return;
        }
        if (++*tentativas < 300) {
            auto de_novo = *verificar;
            QTimer::singleShot(10, [de_novo] { de_novo(); });
        }
    };
    QTimer::singleShot(0, [v = *verificar] { v(); });
}

QString nativa(const char *pastaWindows)
{
    return *Paths::nativePath(QString::fromUtf8(pastaWindows));
}

class ProgramaFiscalTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        qputenv("VORN_ROOT", raiz.path().toUtf8());
        Paths::setRoot({});
        ASSERT_TRUE(Paths::ensureLayout());
        // Estação sem a folha: o primeiro acesso cria o cadastro de municípios que o
        // programa fiscal lê da pasta de dados dela.
    }
    void TearDown() override
    {
        principal.reset();
        dados.reset();
        qunsetenv("VORN_ROOT");
    }

    /// Monta o programa como a partida faz e mostra a janela principal.
    void partir()
    {
        shell::RegistrarAliases(sessao, aliases);
        estado = shell::EstadoPrincipal::criar(cfg, shell::DiretorioDados(aliases), shell::DiretorioDadosDP(aliases),
                                               QDateTime::currentDateTime());
        dados = std::make_unique<integracao::ModulosFiscais>(sessao, estado, cfg, interacao);
        principal = std::make_unique<janelas::TEFPrinc>(estado, *dados, cfg);
        integracao::RegistrarJanelasFiscais(*principal, *dados);
        dados->abrirNaPartida();
        dados->aplicarMascaraCfop(estado.MascaraCfop);
        principal->show();
        usuario.press(Button::Yes);  // o aviso do orientador
        principal->FormShow({});
    }

    QAction *acao(const char16_t *comando)
    {
        return principal->acao(principal->arvore().porComando(QStringView(comando)));
    }
    QAction *topo(int ordem) { return principal->acao(principal->arvore().menusTopo().at(static_cast<size_t>(ordem))); }
    QString unscripted() const
    {
        QStringList t;
        for (const auto &r : usuario.unscripted())
            t << r.text;
        return t.join(QLatin1Char('|'));
    }

    /// Cadastra a empresa `codigo` pela janela aberta do item do menu.
    void cadastrarPeloMenu(const char *codigo, const char *razao)
    {
        bool viuJanela = false;
        quandoAbrir<janelas::TCadastraEmpresa>([&](janelas::TCadastraEmpresa *janela) {
            viuJanela = true;
            janela->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
            QTest::keyClick(janela, Qt::Key_Insert, Qt::ControlModifier);
            EXPECT_EQ(dados->dm1().Empresas().state(), platform::db::DatasetState::Insert);
            janela->DBEdit1()->setFocus();
            QTest::keyClicks(janela->DBEdit1(), QString::fromUtf8(codigo));
            QTest::keyClick(janela->DBEdit1(), Qt::Key_Tab);
            QWidget *campo = janela->controle(QStringLiteral("Razão Social"));
            ASSERT_NE(campo, nullptr);
            campo->setFocus();
            QTest::keyClicks(campo, QString::fromUtf8(razao));
            janela->BitBtn2()->click();
            EXPECT_FALSE(janela->isVisible()) << usuario.texts().join(QLatin1Char('|')).toStdString();
            if (janela->isVisible())
                janela->reject();
        });
        acao(u"EmpresasContribuintes1Click")->trigger();
        EXPECT_TRUE(viuJanela);
    }

    QTemporaryDir raiz;
    platform::db::Session sessao;
    shell::TabelaAliases aliases;
    RegistryIni cfg{Hive::CurrentUser, QStringLiteral("Software\\Vorn\\VornEscrita\\Configuracao")};
    shell::EstadoPrincipal estado;
    tabelas::InteracaoUi interacao;
    platform::ui::ScriptedDialogs usuario;
    std::unique_ptr<integracao::ModulosFiscais> dados;
    std::unique_ptr<janelas::TEFPrinc> principal;
};

} // namespace

TEST_F(ProgramaFiscalTest, PrimeiraPartidaCriaPastasETabelasDoSistema)
{
    partir();
    EXPECT_EQ(unscripted(), QString());
    const QString pastaDados = nativa("C:\\Jub\\DuroDazu\\Dados");
    EXPECT_TRUE(QDir(pastaDados).exists());
    EXPECT_TRUE(QDir(pastaDados + QLatin1Char('/') + estado.ExercicioAtual).exists());

    // EMPRESA2.DB existe com todos os campos declarados.
    const platform::db::TableFile empresa2(pastaDados, QStringLiteral("EMPRESA2.DB"));
    ASSERT_TRUE(empresa2.exists());
    const auto definicao = empresa2.definition();
    ASSERT_TRUE(definicao) << definicao.error().text().toStdString();
    const auto *declarada = tabelas::CarregarEstrutura("EMPRESA2.DB");
    ASSERT_NE(declarada, nullptr);
    ASSERT_EQ(definicao->fields.size(), declarada->quantidadeCampos);
    for (std::size_t i = 0; i < declarada->quantidadeCampos; ++i)
        EXPECT_GE(definicao->fieldIndex(QString::fromUtf8(declarada->campos[i].nome)), 0) << declarada->campos[i].nome;

    // As tabelas do sistema abertas e o primeiro acesso feito.
    EXPECT_TRUE(dados->dm1().Empresas().isActive());
    EXPECT_TRUE(dados->dm1().Contador().isActive());
    EXPECT_EQ(cfg.readString(u"Outros1", u"PrimeiroAcesso", QStringLiteral("S")), QStringLiteral("N"));
    EXPECT_FALSE(dados->existeEmpresa());

    // Os menus dos dois módulos.
    EXPECT_TRUE(topo(1)->isVisible());
    EXPECT_TRUE(acao(u"EmpresasContribuintes1Click")->isVisible());
    acao(u"ContabilidadeClick")->trigger();
    EXPECT_TRUE(topo(2)->isVisible());
    EXPECT_TRUE(acao(u"MenuPlanoContasClick")->isVisible());
    EXPECT_TRUE(acao(u"EmpresasContribuintes1Click")->isVisible());
}

TEST_F(ProgramaFiscalTest, SegundaPartidaReabreEPosicionaAUltimaEmpresa)
{
    partir();
    cadastrarPeloMenu("0001", "Primeira Ltda");
    cadastrarPeloMenu("0002", "Segunda Ltda");
    ASSERT_EQ(dados->dm1().Empresas().recordCount(), 2);
    ASSERT_TRUE(cfg.writeString(u"Tabelas", u"UltmEmpresa", QStringLiteral("0002")));
    principal.reset();
    dados.reset();

    dados = std::make_unique<integracao::ModulosFiscais>(sessao, estado, cfg, interacao);
    dados->abrirNaPartida();
    EXPECT_TRUE(dados->dm1().Empresas().isActive());
    EXPECT_EQ(dados->codigoEmpresa(), QStringLiteral("0002"));
    EXPECT_EQ(dados->razaoSocial(), QStringLiteral("Segunda Ltda"));
}

TEST_F(ProgramaFiscalTest, EmpresaCadastradaTrocaDeExercicioETabelasDoAnoNaPrimeiraAbertura)
{
    partir();
    usuario.clearRequests();
    cadastrarPeloMenu("0007", "Sete Comercio Ltda");
    EXPECT_EQ(unscripted(), QString());
    EXPECT_TRUE(dados->existeEmpresa());
    EXPECT_EQ(dados->codigoEmpresa(), QStringLiteral("0007"));
    EXPECT_EQ(dados->razaoSocial(), QStringLiteral("Sete Comercio Ltda"));
    EXPECT_TRUE(dados->contribuinteIcms()) << "o valor inicial de uma empresa nova";

    // Troca de exercício: a pasta do novo ano passa a valer para as aberturas.
    const int ano = estado.ExercicioAtual.toInt() + 1;
    principal->aplicarExercicio(ano);
    ASSERT_EQ(estado.ExercicioAtual, QString::number(ano));
    const QString pastaAno = nativa("C:\\Jub\\DuroDazu\\Dados") + QLatin1Char('/') + QString::number(ano);
    EXPECT_EQ(QDir(dados->pastas().exercicio).absolutePath(), QDir(pastaAno).absolutePath());
    EXPECT_FALSE(platform::db::TableFile(pastaAno, QStringLiteral("NATZ0007.DB")).exists());

    // A primeira abertura de uma tabela da empresa no ano pergunta e cria o conjunto.
    usuario.clearRequests();
    usuario.press(Button::Yes);
    shell::PedidoAbertura pedido;
    pedido.conjunto = QStringLiteral("DM1.TbNatZ");
    pedido.pasta = estado.PastaExercicio;
    pedido.arquivo = QStringLiteral("NatZ0007.DB");
    const platform::Status aberta = dados->AbrirTabela(pedido);
    ASSERT_TRUE(aberta) << aberta.error().text().toStdString() << " " << usuario.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(usuario.pending(), 0) << "a criação foi confirmada";
    EXPECT_TRUE(dados->dm1().TbNatZ().isActive());
    EXPECT_TRUE(platform::db::TableFile(pastaAno, QStringLiteral("NATZ0007.DB")).exists());
    EXPECT_TRUE(platform::db::TableFile(pastaAno, QStringLiteral("OBSV0007.DB")).exists()) << "todo o conjunto";
}

TEST_F(ProgramaFiscalTest, AberturaRecusadaNaoCriaNadaEConjuntoDesconhecidoFalha)
{
    partir();
    cadastrarPeloMenu("0007", "Sete Comercio Ltda");
    const QString pastaAno = nativa("C:\\Jub\\DuroDazu\\Dados") + QLatin1Char('/') + estado.ExercicioAtual;

    usuario.clearRequests();
    usuario.press(Button::No);
    shell::PedidoAbertura pedido;
    pedido.conjunto = QStringLiteral("DM1.TbObsv");
    pedido.pasta = estado.PastaExercicio;
    pedido.arquivo = QStringLiteral("Obsv0007.DB");
    const platform::Status recusada = dados->AbrirTabela(pedido);
    ASSERT_FALSE(recusada);
    EXPECT_TRUE(platform::ui::isSilentAbort(recusada.error()));
    EXPECT_FALSE(platform::db::TableFile(pastaAno, QStringLiteral("OBSV0007.DB")).exists());

    pedido.conjunto = QStringLiteral("DM9.Inexistente");
    const platform::Status desconhecido = dados->AbrirTabela(pedido);
    ASSERT_FALSE(desconhecido);
    EXPECT_EQ(desconhecido.error().message, integracao::MensagemConjuntoIndisponivel(QStringLiteral("DM9.Inexistente")));
}
