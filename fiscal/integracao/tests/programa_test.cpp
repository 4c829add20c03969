// O programa fiscal montado como na partida, na plataforma offscreen e numa raiz
// vazia: a primeira partida cria as pastas e as tabelas do sistema, os menus dos
// dois módulos aparecem, uma empresa é cadastrada pela janela aberta do menu, o
// exercício muda e as tabelas da empresa no ano nascem na primeira abertura. Os
// três módulos de dados respondem aos comandos pelo nome dos conjuntos, com as
// regras de gravação ligadas ao programa, e fecham juntos.
#include "fiscal/integracao/dialogosrelatorio.h"
#include "programafiscalteste.h"
#include "fiscal/integracao/janelasfiscais.h"
#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/pesquisas/janelas/cadastrocfop.h"
#include "fiscal/pesquisas/janelas/cadastrocontador.h"
#include "fiscal/cadastros/janelas/cadastroempresa.h"
#include "fiscal/cadastros/janelas/cadastroitens.h"
#include "fiscal/cadastros/janelas/dadosimpressao.h"
#include "fiscal/shell/janelas/janelaprincipal.h"
#include "fiscal/pesquisas/janelas/pesquisaincremental.h"
#include "fiscal/pesquisas/janelas/pesquisasql.h"
#include "fiscal/tabelas/manutencaosistema.h"
#include "fiscal/preferencias/janelas/preferencias.h"
#include "fiscal/tabelas/janelas/reparotabela.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/shell/comandos.h"
#include "fiscal/shell/inicializacao.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "common/interacao/janelas/interacaojanelas.h"
#include "common/janelas/janelaprevia.h"
#include "common/interacao/tests/interacaogravada.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "folha/tabelas/criacaotabelas.h"
#include "platform/db/session.h"
#include "platform/db/tablefile.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/errors/abort.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <tuple>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

using namespace fiscal;
using platform::settings::Paths;
using platform::ui::Button;

// As bibliotecas de fontes e do Qt guardam caches até o fim do processo.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\nleak:libQt6Gui\nleak:libdbus\nleak:libglib\n"; }

namespace {

using fiscal::testes::nativa;

class ProgramaFiscalTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    // Os testes daqui partem o programa numa raiz vazia de verdade; os que conferem
    // outra coisa partem da cópia da primeira partida.
    ProgramaFiscalTest() { partidaDoModelo = false; }

    /// Monta o programa como a partida faz e mostra a janela principal.
    void partir()
    {
        montar();
        dados->aplicarMascaraCfop(estado.MascaraCfop);
        mostrar();
    }

    QAction *topo(int ordem) { return principal->acao(principal->arvore().menusTopo().at(static_cast<size_t>(ordem))); }
};

} // namespace

TEST_F(ProgramaFiscalTest, PrimeiraPartidaCriaPastasETabelasDoSistema)
{
    partir();
    EXPECT_EQ(semResposta(), QString());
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
    EXPECT_FALSE(dados->empresaAtual().haEmpresas());

    // Os menus dos dois módulos.
    EXPECT_TRUE(topo(1)->isVisible());
    EXPECT_TRUE(acao(u"EmpresasContribuintes1Click")->isVisible());
    acao(u"ContabilidadeClick")->trigger();
    EXPECT_TRUE(topo(2)->isVisible());
    EXPECT_TRUE(acao(u"MenuPlanoContasClick")->isVisible());
    EXPECT_TRUE(acao(u"EmpresasContribuintes1Click")->isVisible());
}

// O primeiro acesso pergunta antes de criar as tabelas do sistema; cancelado, nada é
// criado e a pergunta volta na partida seguinte; confirmado, o andamento aparece na
// janela principal enquanto as tabelas são criadas e carregadas.
// A folha que parte numa raiz nova ao mesmo tempo que o fiscal, ou com o fiscal já
// aberto: o fiscal cria e carrega o cadastro de municípios na pasta de dados da folha
// e o mantém aberto. A folha espera o fiscal terminar de criar e cria e reindexa as
// suas tabelas sem nenhuma mensagem; os dois partem normalmente.
class PartidaComAFolhaTest : public ProgramaFiscalTest {
protected:
    /// A primeira partida da folha (a verificação das tabelas do sistema) em outro
    /// processo, que começa quando `comecar` é escrito; as mensagens ao usuário vão
    /// para um arquivo. O processo nasce antes que este abra qualquer tabela (um
    /// processo filho herdaria as travas abertas deste).
    pid_t partidaDaFolha(int comecar)
    {
        const pid_t pid = ::fork();
        if (pid != 0)
            return pid;
        char c = 0;
        if (::read(comecar, &c, 1) != 1)
            ::_exit(3);
        common::testes::InteracaoGravada ui;
        folha::tabelas::CriacaoTabelas criacao(ui, {nativa("C:\\Jub\\Vezav"), nativa("C:\\Jub\\Vezav\\Dados"),
                                                    nativa("C:\\Jub\\Vezav\\Dados")});
        const auto verificou = criacao.VerificarTabelas({});
        QStringList textos;
        for (const auto &chamada : ui.chamadas())
            if (chamada.pedido == common::testes::InteracaoGravada::Pedido::Mostrar)
                textos << chamada.texto;
        if (!verificou)
            textos << verificou.error().text();
        QFile arquivo(mensagensDaFolha());
        if (arquivo.open(QIODevice::WriteOnly))
            arquivo.write(textos.join(u'|').toUtf8());
        arquivo.close();
        ::_exit(verificou ? 0 : 1);
    }
    QString mensagensDaFolha() const { return raiz.filePath(QStringLiteral("mensagens-folha.txt")); }

    /// Confere as duas partidas depois que a folha terminou.
    void conferir(pid_t folha)
    {
        int estado = 0;
        ASSERT_EQ(::waitpid(folha, &estado, 0), folha);
        QFile arquivo(mensagensDaFolha());
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        EXPECT_EQ(arquivo.readAll().toStdString(), "");
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
        EXPECT_EQ(semResposta(), QString());
        EXPECT_TRUE(dados->dm1().Munic().isActive());

        // O cadastro de municípios, com as linhas e os índices que a folha declara, e
        // as tabelas da folha.
        const QString pastaFolha = nativa("C:\\Jub\\Vezav\\Dados");
        const platform::db::TableFile munic(pastaFolha, QStringLiteral("MUNIC.DB"));
        const auto definicao = munic.definition();
        ASSERT_TRUE(definicao) << definicao.error().text().toStdString();
        const auto *declarada = folha::tabelas::CarregarEstruturaFolha("MUNIC.DB");
        ASSERT_NE(declarada, nullptr);
        EXPECT_EQ(definicao->indexes.size(), common::tabelas::DefinicaoTabela(*declarada).indexes.size());
        EXPECT_GT(dados->dm1().Munic().recordCount(), 5000);
        for (const char *tabela : {"FUNC.DB", "EMPRESAS.DB", "TB7MUNIC.DB"})
            EXPECT_TRUE(platform::db::TableFile(pastaFolha, QString::fromUtf8(tabela)).exists()) << tabela;
    }
};

TEST_F(PartidaComAFolhaTest, FolhaPartindoJuntoComOFiscalOuComEleAbertoNaoMostraErro)
{
    int primeira[2], segunda[2];
    ASSERT_EQ(::pipe(primeira), 0);
    ASSERT_EQ(::pipe(segunda), 0);
    const pid_t folha = partidaDaFolha(primeira[0]);
    const pid_t outra = partidaDaFolha(segunda[0]);
    // Os dois partem juntos numa raiz nova.
    ASSERT_EQ(::write(primeira[1], "g", 1), 1);
    partir();
    ASSERT_NO_FATAL_FAILURE(conferir(folha));
    // A folha de outra estação (o seu primeiro acesso) parte com o fiscal aberto.
    ASSERT_EQ(::write(segunda[1], "g", 1), 1);
    conferir(outra);
    for (int fd : {primeira[0], primeira[1], segunda[0], segunda[1]})
        ::close(fd);
}

// Cada menu do topo que está à vista abre pela sua letra (Alt+letra), na escrita
// fiscal e na contabilidade: o menu escondido do outro módulo não toma a letra.
TEST_F(ProgramaFiscalTest, MenusDoTopoAbremPelaLetraNosDoisModulos)
{
    partir();
    for (int modulo = 0; modulo < 2; ++modulo) {
        SCOPED_TRACE(modulo == 0 ? "escrita fiscal" : "contabilidade");
        int abertos = 0;
        for (QAction *a : principal->menuBar()->actions()) {
            if (!a->isVisible() || !a->menu())
                continue;
            const QKeySequence letra = QKeySequence::mnemonic(a->text());
            if (letra.isEmpty())
                continue;
            principal->activateWindow();
            QTest::qWaitFor([this] { return QApplication::activeWindow() == principal.get(); }, 3000);
            QTest::keyClick(principal.get(), letra[0].key(), Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([a] { return QApplication::activePopupWidget() == a->menu(); }, 2000))
                << a->text().toStdString();
            if (QWidget *aberto = QApplication::activePopupWidget()) {
                ++abertos;
                QTest::keyClick(aberto, Qt::Key_Escape);
                QTest::keyClick(principal.get(), Qt::Key_Escape);
            }
            QApplication::processEvents();
        }
        EXPECT_GE(abertos, 6);
        QTest::keyClick(principal.get(), Qt::Key_M, Qt::ControlModifier);
        QApplication::processEvents();
    }
}

TEST_F(ProgramaFiscalTest, PrimeiroAcessoPerguntaAntesEMostraOAndamento)
{
    montar();
    principal->show();
    usuario.press(Button::Yes).press(Button::Cancel);
    principal->FormShow({});
    EXPECT_TRUE(usuario.texts().contains(tabelas::ManutencaoSistema::TextoConfirmacaoReindexacao()));
    EXPECT_EQ(cfg.readString(u"Outros1", u"PrimeiroAcesso", QStringLiteral("S")), QStringLiteral("S"));
    EXPECT_FALSE(platform::db::TableFile(nativa("C:\\Jub\\DuroDazu\\Dados"), QStringLiteral("EMPRESA2.DB")).exists());
    EXPECT_TRUE(andamentosVisiveis.empty());
    principal.reset();
    dados.reset();

    usuario.clearRequests();
    partir();
    EXPECT_EQ(semResposta(), QString());
    EXPECT_EQ(cfg.readString(u"Outros1", u"PrimeiroAcesso"), QStringLiteral("N"));
    EXPECT_GT(andamentosVisiveis.size(), 100u) << "a barra anda a cada tabela criada";
    EXPECT_TRUE(tabelasMostradas.contains(QStringLiteral("Tabela: NOVOCFOP.DB")));
    EXPECT_TRUE(tabelasMostradas.contains(QStringLiteral("Tabela: MUNIC.DB")));
    EXPECT_FALSE(principal->ProgressBar1()->isVisible()) << "escondida no fim";
    EXPECT_FALSE(principal->LbelTabela()->isVisible()) << "escondido no fim";
}

// O primeiro acesso recusado e depois "Criar/Reindexar tabelas (sistema)" pelo menu:
// o cadastro de municípios é criado na pasta da folha, que ainda não existia.
TEST_F(ProgramaFiscalTest, CriacaoPeloMenuDepoisDoPrimeiroAcessoRecusadoCriaOsMunicipios)
{
    montar();
    principal->show();
    usuario.press(Button::Yes).press(Button::Cancel);
    principal->FormShow({});
    ASSERT_FALSE(QDir(nativa("C:\\Jub\\Vezav\\Dados")).exists());
    usuario.clearRequests();
    usuario.press(Button::Yes);  // "Para executar a reindexação..."
    acao(u"RdxrTbSstmClick")->trigger();
    EXPECT_FALSE(usuario.texts().join(u'|').contains(QStringLiteral("Tabela não encontrada")))
        << usuario.texts().join(u'|').toStdString();
    EXPECT_TRUE(platform::db::TableFile(nativa("C:\\Jub\\Vezav\\Dados"), QStringLiteral("MUNIC.DB")).exists());
    // O primeiro acesso ficou feito: a partida seguinte abre as tabelas do sistema.
    EXPECT_EQ(cfg.readString(u"Outros1", u"PrimeiroAcesso", QStringLiteral("S")), QStringLiteral("N"));
    EXPECT_TRUE(dados->dm1().Empresas().isActive());
}

// Um escritório com as tabelas do sistema já criadas e o primeiro acesso ainda pendente
// (recusado antes): a partida abre as tabelas, e as empresas aparecem mesmo com a
// pergunta da criação recusada de novo.
TEST_F(ProgramaFiscalTest, PrimeiroAcessoPendenteComTabelasCriadasAbreAsEmpresas)
{
    partidaDoModelo = true;
    montar();
    principal.reset();
    dados.reset();
    ASSERT_TRUE(cfg.writeString(u"Outros1", u"PrimeiroAcesso", QStringLiteral("S")));
    montar();
    principal->show();
    usuario.press(Button::Yes).press(Button::Cancel);
    principal->FormShow({});
    EXPECT_TRUE(usuario.texts().contains(tabelas::ManutencaoSistema::TextoConfirmacaoReindexacao()));
    EXPECT_TRUE(dados->dm1().Empresas().isActive());
}

// Numa raiz vazia, o usuário novo acha, sem cadastrar nada antes, a espécie e o CFOP
// da nota, e escolhe o município da empresa pelo nome no F2.
TEST_F(ProgramaFiscalTest, RaizVaziaTemEspeciesCfopEMunicipiosParaOUsuarioNovo)
{
    partir();
    dados::TDM1 &dm1 = dados->dm1();
    ASSERT_TRUE(dm1.TbNFMod().isActive());
    EXPECT_EQ(dm1.TbNFMod().lookup(campos::Especie_SemAcento, {QStringLiteral("NF")}, campos::Modelo).toString(),
              QStringLiteral("01"));
    EXPECT_EQ(dm1.TbNFMod().lookup(campos::Especie_SemAcento, {QStringLiteral("NFE")}, campos::Modelo).toString(),
              QStringLiteral("55"));
    ASSERT_TRUE(dm1.NovoCFOP().isActive());
    const auto cfop = dm1.NovoCFOP().locate(campos::CFOP, {QStringLiteral("5102")});
    ASSERT_TRUE(cfop && *cfop);
    EXPECT_EQ(dm1.NovoCFOP().field(campos::CfTotFat).asString(), QStringLiteral("S"));

    // O cadastro da empresa: F2 no código do município, "SAO PAULO" na pesquisa.
    qint64 achados = -1;
    QString primeiro;
    bool viuJanela = false;
    whenModalShows<janelas::TCadastraEmpresa>([&](janelas::TCadastraEmpresa *janela) {
        viuJanela = true;
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
        QTest::keyClick(janela, Qt::Key_Insert, Qt::ControlModifier);
        janela->DBEdit1()->setFocus();
        QTest::keyClicks(janela->DBEdit1(), QStringLiteral("0001"));
        QTest::keyClick(janela->DBEdit1(), Qt::Key_Tab);
        QWidget *razao = janela->controle(campos::Razao_Social);
        razao->setFocus();
        QTest::keyClicks(razao, QStringLiteral("Primeira Ltda"));
        whenModalShows<janelas::TPesquisaSql>([&](janelas::TPesquisaSql *pesquisa) {
            QTest::keyClicks(pesquisa->EdtPesquisa(), QStringLiteral("sao paulo"));
            pesquisa->BttnPesquisarClick();
            achados = pesquisa->QuPesq().isActive() ? pesquisa->QuPesq().recordCount() : -1;
            primeiro = pesquisa->QuPesq().field(QStringLiteral("CoMunicipio")).asString();
            pesquisa->BttnOK()->click();
        });
        QWidget *codigoMunicipio = janela->controle(campos::COD_MUN);
        ASSERT_NE(codigoMunicipio, nullptr);
        codigoMunicipio->setFocus();
        QApplication::processEvents();
        QTest::keyClick(codigoMunicipio, Qt::Key_F2);
        janela->BitBtn2()->click();
        if (janela->isVisible())
            janela->reject();
    });
    acao(u"EmpresasContribuintes1Click")->trigger();
    ASSERT_TRUE(viuJanela);
    EXPECT_GE(achados, 4) << "SAO PAULO e os que o contêm no nome";
    EXPECT_EQ(primeiro, QStringLiteral("3550308"));
    platform::db::Table &empresas = dm1.Empresas();
    ASSERT_EQ(empresas.recordCount(), 1) << usuario.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(empresas.field(campos::COD_MUN).asString(), QStringLiteral("3550308"));
    EXPECT_EQ(empresas.field(campos::Municipio).asString(), QStringLiteral("SAO PAULO"));
}

// Uma instalação de antes das tabelas de referência, com CFOP cadastrados pelo
// escritório, ganha na partida seguinte os que faltam, sem perder os seus.
TEST_F(ProgramaFiscalTest, InstalacaoAnteriorGanhaAsLinhasNaPartidaSemPerderAsDoEscritorio)
{
    partir();
    const QString pastaDados = nativa("C:\\Jub\\DuroDazu\\Dados");
    dados->CloseAll();
    ASSERT_TRUE(QFile::remove(pastaDados + QStringLiteral("/REFERENC.INI")));
    {
        platform::db::Table cfop(&sessao);
        cfop.setDatabaseName(pastaDados);
        cfop.setTableName(QStringLiteral("NOVOCFOP.DB"));
        ASSERT_TRUE(cfop.open());
        ASSERT_TRUE(cfop.emptyTable());
        ASSERT_TRUE(cfop.append());
        cfop.field(campos::CFOP).setAsString(QStringLiteral("5102"));
        cfop.field(campos::Descricao).setAsString(QStringLiteral("Revenda do escritório"));
        cfop.field(campos::CfTotFat).setAsString(QStringLiteral("N"));
        ASSERT_TRUE(cfop.post());
    }
    ASSERT_TRUE(dados->RdxrTbSstm(false));
    platform::db::Table &novoCfop = dados->dm1().NovoCFOP();
    ASSERT_TRUE(novoCfop.isActive());
    EXPECT_GT(novoCfop.recordCount(), 500);
    const auto achou = novoCfop.locate(campos::CFOP, {QStringLiteral("5102")});
    ASSERT_TRUE(achou && *achou);
    EXPECT_EQ(novoCfop.field(campos::Descricao).asString(), QStringLiteral("Revenda do escritório"));
    EXPECT_EQ(novoCfop.field(campos::CfTotFat).asString(), QStringLiteral("N"));
}

TEST_F(ProgramaFiscalTest, SegundaPartidaReabreEPosicionaAUltimaEmpresa)
{
    partir();
    cadastrarEmpresaPeloMenu("0001", "Primeira Ltda");
    cadastrarEmpresaPeloMenu("0002", "Segunda Ltda");
    ASSERT_EQ(dados->dm1().Empresas().recordCount(), 2);
    ASSERT_TRUE(cfg.writeString(u"Tabelas", u"UltmEmpresa", QStringLiteral("0002")));
    principal.reset();
    dados.reset();

    dados = std::make_unique<integracao::ModulosFiscais>(sessao, estado, cfg, interacao);
    dados->abrirNaPartida();
    EXPECT_TRUE(dados->dm1().Empresas().isActive());
    EXPECT_EQ(dados->empresaAtual().codigoEmpresaAtual(), QStringLiteral("0002"));
    EXPECT_EQ(dados->empresaAtual().razaoSocialAtual(), QStringLiteral("Segunda Ltda"));
}

// Num escritório novo, a exclusão de uma empresa pelo cadastro apaga as tabelas dela
// do exercício: a lista dos prefixos que ela percorre vem com o programa.
TEST_F(ProgramaFiscalTest, EmpresaExcluidaPeloCadastroLevaAsTabelasDoExercicio)
{
    partir();
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas("0001", "EMPRESA UM LTDA"));
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas("0002", "EMPRESA DOIS LTDA"));
    const QString pasta = dados->pastas().exercicio;
    const auto tabelasDe = [&pasta](const QString &codigo) {
        return QDir(pasta).entryList({QStringLiteral("*") + codigo + QStringLiteral(".DB")}, QDir::Files).size();
    };
    ASSERT_EQ(tabelasDe(QStringLiteral("0001")), 72);
    ASSERT_TRUE(dados->dm1().Empresas().locate(campos::Codigo, {QStringLiteral("0001")}).valueOr(false));
    bool viu = false;
    whenModalShows<janelas::TCadastraEmpresa>([&](janelas::TCadastraEmpresa *janela) {
        viu = true;
        auto fechar = ativarEFecharAoSair(janela);
        usuario.clearRequests();
        usuario.press(Button::Yes).press(Button::Yes);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : janela, Qt::Key_Delete,
                        Qt::ControlModifier);
        QCoreApplication::processEvents();
    });
    acao(u"EmpresasContribuintes1Click")->trigger();
    ASSERT_TRUE(viu);
    EXPECT_TRUE(usuario.texts().contains(
        QStringLiteral("Tem certeza que deseja apagar todas as tabelas\rda empresa EMPRESA UM LTDA ?")))
        << usuario.texts().join(u'|').toStdString();
    EXPECT_FALSE(dados->dm1().Empresas().locate(campos::Codigo, {QStringLiteral("0001")}).valueOr(true));
    EXPECT_EQ(tabelasDe(QStringLiteral("0001")), 0);
    EXPECT_EQ(tabelasDe(QStringLiteral("0002")), 72) << "as da outra empresa ficam";
}

TEST_F(ProgramaFiscalTest, EmpresaCadastradaTrocaDeExercicioETabelasDoAnoNaPrimeiraAbertura)
{
    partir();
    usuario.clearRequests();
    cadastrarEmpresaPeloMenu("0007", "Sete Comercio Ltda");
    EXPECT_EQ(semResposta(), QString());
    EXPECT_TRUE(dados->empresaAtual().haEmpresas());
    EXPECT_EQ(dados->empresaAtual().codigoEmpresaAtual(), QStringLiteral("0007"));
    EXPECT_EQ(dados->empresaAtual().razaoSocialAtual(), QStringLiteral("Sete Comercio Ltda"));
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
    cadastrarEmpresaPeloMenu("0007", "Sete Comercio Ltda");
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

namespace {

/// Escolhe a empresa `codigo` no próximo seletor de empresa e confirma.
void escolherNoSeletor(integracao::ModulosFiscais &dados, const QString &codigo)
{
    whenModalShows<janelas::TPesquisaEmpresa>([&dados, codigo](janelas::TPesquisaEmpresa *seletor) {
        EXPECT_TRUE(dados.dm1().Empresas().locate(QStringLiteral("Código"), {codigo}).valueOr(false));
        seletor->accept();
    });
}

bool contem(const QStringList &textos, const QString &trecho)
{
    for (const QString &t : textos)
        if (t.contains(trecho))
            return true;
    return false;
}

} // namespace

TEST_F(ProgramaFiscalTest, ItensDoMenuAbremNoSegundoModuloComAsRegrasDoPrograma)
{
    partidaDoModelo = true;  // parte de uma raiz já partida
    partir();
    cadastrarEmpresaPeloMenu("0007", "Sete Comercio Ltda");
    usuario.clearRequests();

    // O comando escolhe a empresa, cria o conjunto do ano (confirmado) e abre Item0007.
    escolherNoSeletor(*dados, QStringLiteral("0007"));
    usuario.press(Button::Yes);
    bool viuCadastro = false;
    whenModalShows<janelas::TFrmCadItens>([&](janelas::TFrmCadItens *cadastro) {
        viuCadastro = true;
        cadastro->BitBtn3()->click();
    });
    acao(u"CadastroDeItensClick")->trigger();
    dados::TDM2 &dm2 = dados->dm2();
    ASSERT_TRUE(dm2.Itens.isActive()) << usuario.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dm2.Itens.tableName().compare(QStringLiteral("Item0007.DB"), Qt::CaseInsensitive), 0);
    EXPECT_TRUE(viuCadastro) << "o menu abre o cadastro de itens da empresa";
    EXPECT_FALSE(usuario.texts().contains(shell::MensagemJanelaIndisponivel()));
    EXPECT_EQ(semResposta(), QString());

    // A regra do item consulta as unidades de medida do primeiro módulo do programa:
    // as entregues valem, uma que o escritório ainda não cadastrou é recusada.
    usuario.clearRequests();
    ASSERT_TRUE(dm2.Itens.insert().ok());
    dm2.Itens.field(QStringLiteral("DscrItem")).setAsString(QStringLiteral("ARRUELA"));
    dm2.Itens.field(QStringLiteral("Undd")).setAsString(QStringLiteral("UN"));
    ASSERT_TRUE(dm2.Itens.post()) << usuario.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(dm2.Itens.insert().ok());
    dm2.Itens.field(QStringLiteral("DscrItem")).setAsString(QStringLiteral("PARAFUSO"));
    dm2.Itens.field(QStringLiteral("Undd")).setAsString(QStringLiteral("CTO"));
    const platform::Status recusada = dm2.Itens.post();
    ASSERT_FALSE(recusada);
    EXPECT_TRUE(platform::ui::isSilentAbort(recusada.error()));
    EXPECT_TRUE(contem(usuario.texts(), QStringLiteral("Unidade de medida não cadastrada.")))
        << semResposta().toStdString();
    EXPECT_EQ(dm2.Itens.state(), platform::db::DatasetState::Insert) << "a linha digitada continua em edição";

    platform::db::Table &unidades = dados->dm1().UnddMdda();
    ASSERT_TRUE(unidades.isActive());
    ASSERT_TRUE(unidades.insert().ok());
    unidades.field(QStringLiteral("UnddMdda")).setAsString(QStringLiteral("CTO"));
    ASSERT_TRUE(unidades.post().ok());
    const platform::Status gravada = dm2.Itens.post();
    ASSERT_TRUE(gravada) << gravada.error().text().toStdString();
    EXPECT_EQ(dm2.Itens.recordCount(), 2);
}

// "Importar Itens do Exercício Anterior" no cadastro de itens da empresa 0007: o
// exercício anterior e a empresa escolhidos, os itens dela naquele exercício são
// copiados para o cadastro aberto.
TEST_F(ProgramaFiscalTest, ItensImportadosDoExercicioAnterior)
{
    partidaDoModelo = true;  // parte de uma raiz já partida
    partir();
    cadastrarEmpresaPeloMenu("0007", "Sete Comercio Ltda");
    const QString anterior = QString::number(estado.ExercicioAtual.toInt() - 1);
    const QString pasta = QDir(dados->pastas().dados).filePath(anterior);
    ASSERT_TRUE(QDir().mkpath(pasta));
    {
        const auto *def = fiscal::tabelas::CarregarEstrutura("ITEM.DB");
        ASSERT_NE(def, nullptr);
        ASSERT_TRUE(platform::db::TableFile(pasta, QStringLiteral("Item0007.DB"))
                        .create(fiscal::tabelas::DefinicaoTabela(*def))
                        .ok());
        platform::db::Table origem(&sessao);
        origem.setDatabaseName(pasta);
        origem.setTableName(QStringLiteral("Item0007.DB"));
        ASSERT_TRUE(origem.open().ok());
        for (const char *descricao : {"PARAFUSO", "PORCA"}) {
            ASSERT_TRUE(origem.append().ok());
            origem.field(QStringLiteral("DscrItem")).setAsString(QString::fromLatin1(descricao));
            origem.field(QStringLiteral("Undd")).setAsString(QStringLiteral("UN"));
            for (const char *cvf : {campos::CVFIcmsCmpr, campos::CVFIpiCmpr, campos::CVFIcmsVnda, campos::CVFIpiVnda})
                origem.field(QString::fromLatin1(cvf)).setAsString(QStringLiteral("1"));
            ASSERT_TRUE(origem.post().ok());
        }
    }
    usuario.clearRequests();
    escolherNoSeletor(*dados, QStringLiteral("0007"));
    usuario.press(Button::Yes);  // as tabelas do ano da empresa
    int importados = -1;
    whenModalShows<janelas::TFrmCadItens>([&](janelas::TFrmCadItens *cadastro) {
        usuario.type(anterior);  // "Informe o exercício:"
        escolherNoSeletor(*dados, QStringLiteral("0007"));
        const platform::Status s = cadastro->ImportarClick(false);
        EXPECT_TRUE(s.ok()) << (s.ok() ? std::string() : s.error().text().toStdString());
        importados = static_cast<int>(dados->dm2().Itens.recordCount());
        cadastro->BitBtn3()->click();
    });
    acao(u"CadastroDeItensClick")->trigger();
    EXPECT_FALSE(usuario.texts().contains(QStringLiteral("Tabela inexistente."))) << semResposta().toStdString();
    EXPECT_EQ(importados, 2) << usuario.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ProgramaFiscalTest, MascaraDoCfopNosQuatroLivrosPeloExercicio)
{
    partidaDoModelo = true;  // parte de uma raiz já partida
    partir();
    auto &dm2 = dados->dm2();
    for (const char *mascara : {"9.99;1;_", ""}) {
        dados->aplicarMascaraCfop(QString::fromUtf8(mascara));
        for (platform::db::Table *livro : {&dm2.Entradas, &dm2.EntradasAliq, &dm2.Saidas, &dm2.SaidasAliq})
            EXPECT_EQ(livro->fieldDisplayOf(QStringLiteral("CFOP")).editMask, QString::fromUtf8(mascara))
                << livro->tableName().toStdString();
    }
}

TEST_F(ProgramaFiscalTest, ConjuntosDosTresModulosPeloNome)
{
    partidaDoModelo = true;  // parte de uma raiz já partida
    partir();
    dados::TDM2 &dm2 = dados->dm2();
    dados::TDM3 &dm3 = dados->dm3();
    const struct {
        const char *conjunto;
        platform::db::Table *esperada;
    } casos[] = {
        {"DM1.Empresas", &dados->dm1().Empresas()},
        {"DM2.Itens", &dm2.Itens},
        {"DM2.PesqPlanCont", &dm2.PesqPlanCont},
        {"DM2.Rltr_Texto", &dm2.Rltr_Texto},
        {"DM3.TbTnqu", &dm3.TbTnqu},
        {"DM3.TbLMC_ImprLivro", &dm3.TbLMC_ImprLivro},
        {"DM2.QueryCaixa", nullptr},  // consulta, não tabela
        {"DM3.Itens", nullptr},
        {"DM2.", nullptr},
        {"DM4.Itens", nullptr},
        {"Itens", nullptr},
    };
    for (const auto &c : casos)
        EXPECT_EQ(dados->tabelaDoConjunto(QString::fromUtf8(c.conjunto)), c.esperada) << c.conjunto;
}

TEST_F(ProgramaFiscalTest, TodaTabelaQueUmComandoAbreExisteNosModulos)
{
    partidaDoModelo = true;  // parte de uma raiz já partida
    partir();
    int tabelas = 0;
    for (const shell::NoMenu &no : shell::ArvoreMenu::padrao().nos())
        for (const shell::TabelaComando &t : no.comando.tabelas) {
            ++tabelas;
            EXPECT_NE(dados->tabelaDoConjunto(t.conjunto), nullptr) << no.comando.nome.toStdString() << ": "
                                                                    << t.conjunto.toStdString();
        }
    EXPECT_GT(tabelas, 20);
}

TEST_F(ProgramaFiscalTest, ErrosDeGravacaoDoSegundoETerceiroModuloPeloTipoDeCadaTabela)
{
    partidaDoModelo = true;  // parte de uma raiz já partida
    partir();
    dados::TDM2 &dm2 = dados->dm2();
    dados::TDM3 &dm3 = dados->dm3();
    const struct {
        const char *conjunto;
        platform::db::Table *tabela;
        bool comEvento;
        bool mostraMensagem;  ///< a mensagem comum, que nomeia a tabela
    } casos[] = {
        {"Simples (reparo e mensagem)", &dm2.Simples, true, true},
        {"PB8801 (só a mensagem)", &dm2.PB8801, true, true},
        {"TbMenuUsr1 (só o reparo)", &dm2.TbMenuUsr1, true, false},
        {"DiarioSemEventos (nenhum evento)", &dm2.DiarioSemEventos, false, false},
        {"TbNFRf (só o reparo)", &dm3.TbNFRf, true, false},
        {"TbLMC_ImprLivro (só o reparo)", &dm3.TbLMC_ImprLivro, true, false},
    };
    const platform::Error falha = platform::makeError(QStringLiteral("Falha de gravação no disco."));
    for (const auto &c : casos) {
        usuario.clearRequests();
        const auto &evento = c.tabela->events().onPostError;
        ASSERT_EQ(bool(evento), c.comEvento) << c.conjunto;
        if (!evento)
            continue;
        // Depois da mensagem comum a gravação falha calada; sem ela, o erro vai a quem gravou.
        EXPECT_EQ(evento(*c.tabela, falha),
                  c.mostraMensagem ? platform::db::ErrorAction::Abort : platform::db::ErrorAction::Fail)
            << c.conjunto;
        EXPECT_EQ(contem(usuario.texts(), QStringLiteral("Erro ao salvar o registro.")), c.mostraMensagem) << c.conjunto;
    }
}

TEST_F(ProgramaFiscalTest, CloseAllFechaAsTabelasDosTresModulosEAsPreferencias)
{
    partidaDoModelo = true;  // parte de uma raiz já partida
    partir();
    cadastrarEmpresaPeloMenu("0007", "Sete Comercio Ltda");
    EXPECT_TRUE(dados->Preferencia().isActive()) << "as preferências abrem com as tabelas do sistema";
    EXPECT_TRUE(dados->dm2().TbItem_Alt.isActive()) << "tabela do sistema do segundo módulo";

    usuario.press(Button::Yes);
    const struct {
        const char *conjunto;
        bool porEmpresa;
        const char *arquivo;
    } aberturas[] = {
        {"DM2.Itens", true, "Item0007.DB"},
        {"DM2.HistCont", false, "HistCont.DB"},
        {"DM3.TbTnqu", false, "Tnqu.DB"},
        {"DM3.TbLMC1", true, "LMC10007.DB"},
    };
    for (const auto &a : aberturas) {
        shell::PedidoAbertura pedido;
        pedido.conjunto = QString::fromUtf8(a.conjunto);
        pedido.pasta = a.porEmpresa ? estado.PastaExercicio : estado.PastaDados;
        pedido.arquivo = QString::fromUtf8(a.arquivo);
        const platform::Status aberta = dados->AbrirTabela(pedido);
        ASSERT_TRUE(aberta) << a.conjunto << ": " << aberta.error().text().toStdString();
        EXPECT_TRUE(dados->tabelaDoConjunto(pedido.conjunto)->isActive()) << a.conjunto;
    }

    dados->CloseAll();
    for (const auto &a : aberturas)
        EXPECT_FALSE(dados->tabelaDoConjunto(QString::fromUtf8(a.conjunto))->isActive()) << a.conjunto;
    for (const auto &r : dados->dm2().Tabelas())
        EXPECT_FALSE(r.tabela->isActive()) << r.tabela->name().toStdString();
    for (const auto &r : dados->dm3().Tabelas())
        EXPECT_FALSE(r.tabela->isActive()) << r.tabela->name().toStdString();
    EXPECT_FALSE(dados->Preferencia().isActive());
    EXPECT_FALSE(dados->dm1().Empresas().isActive());

    // A reabertura das tabelas do sistema volta a abrir as do segundo módulo.
    ASSERT_TRUE(dados->RdxrTbSstm(false));
    EXPECT_TRUE(dados->dm2().TbItem_Alt.isActive());
    EXPECT_TRUE(dados->Preferencia().isActive());
}

TEST_F(ProgramaFiscalTest, PaisesEMunicipiosEntreguesNoPrimeiroAcessoEAbertosComoDM1)
{
    partir();
    const QString pastaDados = nativa("C:\\Jub\\DuroDazu\\Dados");
    // As duas tabelas de código e nome que as pesquisas leem da pasta de dados fiscal.
    for (const auto &[arquivo, codigo, nome] : {std::tuple{"PAISES.DB", "CoPais", "NoPais"},
                                                std::tuple{"MUNIC.DB", "CoMunicipio", "NoMunicipio"}}) {
        const platform::db::TableFile tabela(pastaDados, QString::fromUtf8(arquivo));
        ASSERT_TRUE(tabela.exists()) << arquivo;
        const auto definicao = tabela.definition();
        ASSERT_TRUE(definicao) << arquivo;
        EXPECT_GE(definicao->fieldIndex(QString::fromUtf8(codigo)), 0) << arquivo;
        EXPECT_GE(definicao->fieldIndex(QString::fromUtf8(nome)), 0) << arquivo;
    }

    shell::PedidoAbertura pedido;
    pedido.conjunto = QStringLiteral("DM1.Paises");
    pedido.pasta = estado.PastaDados;
    pedido.arquivo = QStringLiteral("Paises.DB");
    ASSERT_TRUE(dados->AbrirTabela(pedido));
    platform::db::Table &tabela = dados->dm1().Paises();
    const qint64 entregues = tabela.recordCount();
    EXPECT_GT(entregues, 200);
    ASSERT_TRUE(*tabela.findKey({QStringLiteral("01058")}));
    EXPECT_EQ(tabela.field(QStringLiteral("NoPais")).asString(), QStringLiteral("BRASIL"));
    ASSERT_TRUE(tabela.insert().ok());
    tabela.field(QStringLiteral("CoPais")).setAsString(QStringLiteral("99999"));
    tabela.field(QStringLiteral("NoPais")).setAsString(QStringLiteral("PAIS DO ESCRITORIO"));
    ASSERT_TRUE(tabela.post().ok());

    // Um arquivo que já existe nunca é refeito: a linha gravada continua lá, e nada
    // do que foi entregue se repete.
    ASSERT_TRUE(dados->RdxrTbSstm(false));
    ASSERT_TRUE(dados->AbrirTabela(pedido));
    EXPECT_EQ(dados->dm1().Paises().recordCount(), entregues + 1);

    // Os municípios das duas pastas de dados: a da pesquisa e a da folha (DM1.Munic).
    for (const QString &pasta : {pastaDados, nativa("C:\\Jub\\Vezav\\Dados")}) {
        platform::db::Table municipios(&sessao);
        municipios.setDatabaseName(pasta);
        municipios.setTableName(QStringLiteral("MUNIC.DB"));
        ASSERT_TRUE(municipios.open()) << pasta.toStdString();
        EXPECT_EQ(municipios.recordCount(), 5571) << pasta.toStdString();
        ASSERT_TRUE(*municipios.findKey({QStringLiteral("3550308")}));
        EXPECT_EQ(municipios.field(QStringLiteral("NoMunicipio")).asString(), QStringLiteral("SAO PAULO"));
    }

    // Uma instalação de antes, sem o arquivo, o ganha na primeira abertura, já com as linhas.
    dados->CloseAll();
    tabela.close();
    ASSERT_TRUE(QFile::remove(platform::db::tablePath(pastaDados, QStringLiteral("PAISES.DB"))));
    const platform::Status reaberta = dados->AbrirTabela(pedido);
    ASSERT_TRUE(reaberta) << reaberta.error().text().toStdString();
    EXPECT_TRUE(dados->dm1().Paises().isActive());
    EXPECT_EQ(dados->dm1().Paises().recordCount(), entregues);
}

TEST_F(ProgramaFiscalTest, CabecalhoMostraAEmpresaAtualEOExercicio)
{
    partidaDoModelo = true;  // parte de uma raiz já partida
    partir();
    EXPECT_EQ(principal->nomeEmpresaExibido(), QString()) << "sem empresa, sem nome";
    EXPECT_EQ(principal->botaoExercicio()->text(), estado.ExercicioAtual);
    cadastrarEmpresaPeloMenu("0001", "Primeira Ltda");
    cadastrarEmpresaPeloMenu("0002", "Segunda Ltda");
    platform::db::Table &empresas = dados->dm1().Empresas();

    // A empresa escolhida no seletor de um comando aparece ao fim do comando.
    usuario.press(Button::Yes);
    escolherNoSeletor(*dados, QStringLiteral("0001"));
    whenModalShows<janelas::TFrmCadItens>([](janelas::TFrmCadItens *cadastro) { cadastro->BitBtn3()->click(); });
    acao(u"CadastroDeItensClick")->trigger();
    EXPECT_EQ(principal->nomeEmpresaExibido(), QStringLiteral("Primeira Ltda"));

    // Qualquer movimento ou alteração do cadastro aparece na hora.
    ASSERT_TRUE(empresas.locate(QStringLiteral("Código"), {QStringLiteral("0002")}).valueOr(false));
    EXPECT_EQ(principal->nomeEmpresaExibido(), QStringLiteral("Segunda Ltda"));
    ASSERT_TRUE(empresas.edit().ok());
    empresas.field(QStringLiteral("Razão Social")).setAsString(QStringLiteral("Segunda Comercio Ltda"));
    ASSERT_TRUE(empresas.post().ok());
    EXPECT_EQ(principal->nomeEmpresaExibido(), QStringLiteral("Segunda Comercio Ltda"));

    // Fechadas as tabelas, o nome some; a troca de exercício muda o botão.
    dados->CloseAll();
    EXPECT_EQ(principal->nomeEmpresaExibido(), QString());
    const int ano = estado.ExercicioAtual.toInt() + 1;
    principal->aplicarExercicio(ano);
    EXPECT_EQ(principal->botaoExercicio()->text(), QString::number(ano));
}

namespace {

struct CasoDisposicao {
    const char *tipo;
    bool centroCusto;
    bool mes;    ///< o mês aparece (as datas não)
};

class DisposicaoDadosImpressaoTest : public testing::TestWithParam<CasoDisposicao> {};

} // namespace

TEST_P(DisposicaoDadosImpressaoTest, MesOuDatasECentroDeCusto)
{
    const CasoDisposicao &c = GetParam();
    janelas::TDadosImpressao dialogo(nullptr, {});
    integracao::TipoDadosImpressao(dialogo, QString::fromUtf8(c.tipo), c.centroCusto);
    dialogo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
    // O diálogo do tamanho do que mostra: o do mês é estreito, o das datas mais largo;
    // centrado na tela.
    EXPECT_LE(dialogo.width(), dialogo.minimumSizeHint().width() + 40);
    const QRect tela = dialogo.screen()->availableGeometry();
    EXPECT_NEAR(dialogo.frameGeometry().center().x(), tela.center().x(), 2);
    EXPECT_NEAR(dialogo.frameGeometry().center().y(), tela.center().y(), 2);
    // Os campos que aparecem, numa linha da esquerda para a direita, cada um sob o seu
    // rótulo; o Tab passa por eles nessa ordem e vai ao "&OK".
    std::vector<std::pair<QWidget *, QString>> esperados{{dialogo.FolhaInicial(), QStringLiteral("Folha Inicial")}};
    if (c.mes)
        esperados.emplace_back(dialogo.Mes(), QStringLiteral("Mês"));
    if (c.centroCusto)
        esperados.emplace_back(dialogo.EdtCodgCentroCusto(), QStringLiteral("Centro de Custo (F2)"));
    if (!c.mes) {
        esperados.emplace_back(dialogo.DataInicial(), QStringLiteral("Data Inicial (F2)"));
        esperados.emplace_back(dialogo.DataFinal(), QStringLiteral("Data Final (F2)"));
    }
    for (QWidget *campo : std::initializer_list<QWidget *>{dialogo.FolhaInicial(), dialogo.Mes(), dialogo.EdtCodgCentroCusto(),
                                                          dialogo.DataInicial(), dialogo.DataFinal()}) {
        const bool esperado = std::any_of(esperados.begin(), esperados.end(), [campo](const auto &e) { return e.first == campo; });
        EXPECT_EQ(campo->isVisible(), esperado) << campo->metaObject()->className();
    }
    const QList<QLabel *> rotulos = dialogo.findChildren<QLabel *>();
    auto rotulo = [&rotulos](const QString &texto) -> QLabel * {
        for (QLabel *r : rotulos)
            if (r->text() == texto)
                return r;
        return nullptr;
    };
    int esquerda = -1;
    const int linha = esperados.front().first->mapTo(&dialogo, QPoint()).y();
    for (const auto &[campo, texto] : esperados) {
        SCOPED_TRACE(texto.toStdString());
        const QPoint p = campo->mapTo(&dialogo, QPoint());
        EXPECT_GT(p.x(), esquerda);
        EXPECT_EQ(p.y(), linha);
        esquerda = p.x() + campo->width() - 1;
        QLabel *r = rotulo(texto);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->isVisible());
        EXPECT_LT(r->mapTo(&dialogo, QPoint()).y(), p.y());
        EXPECT_EQ(r->mapTo(&dialogo, QPoint()).x(), p.x());
    }
    // Datas que são datas: uma vazia não deixa o campo.
    dialogo.DataInicial()->setText(QStringLiteral("01/01/2026"));
    dialogo.DataFinal()->setText(QStringLiteral("31/01/2026"));
    dialogo.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    auto temFoco = [](QWidget *w) {
        QWidget *f = QApplication::focusWidget();
        return f && (f == w || w->isAncestorOf(f));
    };
    // O foco começa no mês (ou na data inicial); a folha inicial, à esquerda, fica um
    // Shift+Tab antes.
    QWidget *inicio = c.mes ? static_cast<QWidget *>(dialogo.Mes()) : dialogo.DataInicial();
    EXPECT_TRUE(temFoco(inicio));
    for (std::size_t i = 0; i < esperados.size() && esperados[i].first != inicio; ++i) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    }
    EXPECT_TRUE(temFoco(esperados.front().first));
    for (std::size_t i = 1; i <= esperados.size(); ++i) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *proximo = i < esperados.size() ? esperados[i].first : dialogo.ButtonOK();
        EXPECT_TRUE(temFoco(proximo)) << i;
    }
    // A nota sob o centro de custo, só com ele; um campo escondido não deixa rótulo.
    QLabel *nota = nullptr;
    for (QLabel *r : rotulos)
        if (r->text().startsWith(u"Deixe o centro"))
            nota = r;
    ASSERT_NE(nota, nullptr);
    EXPECT_EQ(nota->isVisible(), c.centroCusto);
    if (c.centroCusto) {
        EXPECT_GT(nota->mapTo(&dialogo, QPoint()).y(), linha);
        EXPECT_EQ(nota->mapTo(&dialogo, QPoint()).x(), dialogo.EdtCodgCentroCusto()->mapTo(&dialogo, QPoint()).x());
    }
    EXPECT_EQ(rotulo(QStringLiteral("Mês"))->isVisible(), c.mes);
    EXPECT_EQ(rotulo(QStringLiteral("Data Inicial (F2)"))->isVisible(), !c.mes);
}

INSTANTIATE_TEST_SUITE_P(Tipos, DisposicaoDadosImpressaoTest,
                         testing::Values(CasoDisposicao{"Mes", true, true}, CasoDisposicao{"Mes", false, true},
                                         CasoDisposicao{"Anual", false, false},
                                         CasoDisposicao{"Data Inicial e Data Final", true, false}),
                         [](const testing::TestParamInfo<CasoDisposicao> &info) {
                             std::string nome;
                             for (const char *c = info.param.tipo; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     nome += *c;
                             return nome + (info.param.centroCusto ? "ComCentroDeCusto" : "SemCentroDeCusto");
                         });

TEST_F(ProgramaFiscalTest, RelatorioDoMenuPedeOMesAntesDaVisualizacao)
{
    partidaDoModelo = true;  // parte de uma raiz já partida
    partir();
    usuario.clearRequests();
    bool viuDialogo = false;
    whenModalShows<janelas::TDadosImpressao>([&](janelas::TDadosImpressao *dialogo) {
        viuDialogo = true;
        EXPECT_TRUE(dialogo->Mes()->isVisible());
        EXPECT_FALSE(dialogo->DataInicial()->isVisible());
        dialogo->Mes()->setText(QStringLiteral("03"));
        dialogo->ButtonOK()->click();
    });
    // Os históricos são da pasta de dados: a relação sai sem empresa escolhida.
    QString previa;
    whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *janela) {
        previa = janela->windowTitle();
        EXPECT_EQ(janela->totalPaginas(), 1);
        janela->reject();
    });
    acao(u"RelatHistoricosPadroesClick")->trigger();
    EXPECT_TRUE(viuDialogo);
    EXPECT_TRUE(previa.contains(QStringLiteral("Relação de Históricos Padrões"))) << previa.toStdString();
    EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'\n').toStdString();
    EXPECT_EQ(estado.MesBalancete, QStringLiteral("03")) << "o mês do diálogo vale para o próximo balancete";
    EXPECT_EQ(cfg.readString(u"DadosImpressao", u"Mes"), QStringLiteral("03"));

    // Cancelado, o comando para sem aviso.
    usuario.clearRequests();
    whenModalShows<janelas::TDadosImpressao>(
        [](janelas::TDadosImpressao *dialogo) { dialogo->ButtonCancelar()->click(); });
    acao(u"RelatHistoricosPadroesClick")->trigger();
    EXPECT_TRUE(usuario.texts().isEmpty());
}

TEST_F(ProgramaFiscalTest, PreferenciasEReparoDeTabelaPeloMenu)
{
    partidaDoModelo = true;  // parte de uma raiz já partida
    partir();
    usuario.clearRequests();
    bool viuPreferencias = false;
    whenModalShows<janelas::TSETUP>([&](janelas::TSETUP *janela) {
        viuPreferencias = true;
        EXPECT_TRUE(janela->Table1().isActive());
        janela->reject();
    });
    acao(u"ConfiguraodoSistema2Click")->trigger();
    EXPECT_TRUE(viuPreferencias) << semResposta().toStdString();
    EXPECT_TRUE(dados->Preferencia().isActive()) << "a tabela da janela principal é reaberta ao fechar";

    // O reparo desliga as tabelas, mostra a janela e reabre as do sistema ao fechar.
    // O apelido da pasta de dados, escolhido pelas setas, lista as tabelas dela.
    bool viuReparo = false;
    QStringList apelidos, tabelas;
    usuario.press(Button::Yes);
    whenModalShows<janelas::TMainFormUtil32>([&](janelas::TMainFormUtil32 *janela) {
        viuReparo = true;
        QComboBox *alias = janela->AliasCombo();
        for (int i = 0; i < alias->count(); ++i)
            apelidos << alias->itemText(i);
        alias->setFocus();
        for (int i = 0; i < alias->count() && alias->currentText() != u"JubFisc2"; ++i)
            QTest::keyClick(alias, Qt::Key_Down);
        for (int i = 0; i < janela->TableCombo()->count(); ++i)
            tabelas << janela->TableCombo()->itemText(i).toUpper();
        janela->reject();
    });
    acao(u"ReoganizarTabelaEspecfica1Click")->trigger();
    EXPECT_TRUE(viuReparo) << semResposta().toStdString();
    EXPECT_TRUE(apelidos.contains(QStringLiteral("JubFisc2"))) << apelidos.join(u' ').toStdString();
    EXPECT_TRUE(tabelas.contains(QStringLiteral("EMPRESA2.DB"))) << tabelas.join(u' ').toStdString();
    EXPECT_TRUE(dados->dm1().Empresas().isActive());
    EXPECT_TRUE(dados->Preferencia().isActive());
}

// A linha das preferências gravada por outra janela depois que as preferências foram
// abertas uma vez: a preferência marcada na janela vai para essa linha, não para uma
// segunda que ninguém lê.
TEST_F(ProgramaFiscalTest, PreferenciaGravadaNaLinhaQueOutraJanelaCriou)
{
    partidaDoModelo = true;
    partir();
    whenModalShows<janelas::TSETUP>([](janelas::TSETUP *janela) { janela->reject(); });
    acao(u"ConfiguraodoSistema2Click")->trigger();
    const QString pasta = dados->pastas().dados;
    {
        // A correção monetária do imobilizado grava a linha pela tabela dela.
        platform::db::Table outra(&sessao);
        outra.setDatabaseName(pasta);
        outra.setTableName(QStringLiteral("SETUP.DB"));
        ASSERT_TRUE(outra.open().ok());
        ASSERT_EQ(outra.recordCount(), 0);
        ASSERT_TRUE(outra.append().ok());
        outra.field(campos::UfirAtual).setAsFloat(4);
        ASSERT_TRUE(outra.post().ok());
    }
    bool viu = false;
    whenModalShows<janelas::TSETUP>([&](janelas::TSETUP *janela) {
        viu = true;
        auto fechar = ativarEFecharAoSair(janela);
        QCheckBox *varios = nullptr;
        for (QCheckBox *c : janela->findChildren<QCheckBox *>())
            if (c->text() == QStringLiteral("Usar vários históricos por lote no livro diário"))
                varios = c;
        ASSERT_NE(varios, nullptr);
        ASSERT_TRUE(varios->isVisible()) << "na primeira página";
        QTest::mouseClick(varios, Qt::LeftButton, {}, QPoint(6, varios->height() / 2));
        QApplication::processEvents();
        for (QPushButton *b : janela->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("&OK"))
                QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(janela->isVisible()) << usuario.texts().join(u'|').toStdString();
    });
    acao(u"ConfiguraodoSistema2Click")->trigger();
    ASSERT_TRUE(viu);
    platform::db::Table lida(&sessao);
    lida.setDatabaseName(pasta);
    lida.setTableName(QStringLiteral("SETUP.DB"));
    ASSERT_TRUE(lida.open().ok());
    EXPECT_EQ(lida.recordCount(), 1) << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(lida.field(campos::VariosHistoricosPorLote).asString(), QStringLiteral("S"));
    EXPECT_EQ(lida.field(campos::UfirAtual).asFloat(), 4.0);
}

TEST_F(ProgramaFiscalTest, CadastrosDoContabilistaEDosCfopPeloMenu)
{
    partidaDoModelo = true;  // parte de uma raiz já partida
    partir();
    usuario.clearRequests();
    struct Caso {
        const char16_t *comando;
        std::function<void(bool &)> quandoAbrir;
    };
    const Caso casos[] = {
        {u"Contabilista1Click",
         [](bool &viu) {
             whenModalShows<janelas::TForm3>([&viu](janelas::TForm3 *janela) {
                 viu = true;
                 EXPECT_TRUE(janela->BttnPesquisar()->isEnabled()) << "a pesquisa de municípios está ligada";
                 janela->BitBtn3Click();
             });
         }},
        {u"MenuCFOPClick",
         [](bool &viu) {
             whenModalShows<janelas::TFormCFOP>([&viu](janelas::TFormCFOP *janela) {
                 viu = true;
                 janela->reject();
             });
         }},
    };
    for (const Caso &caso : casos) {
        bool viu = false;
        caso.quandoAbrir(viu);
        acao(caso.comando)->trigger();
        EXPECT_TRUE(viu) << QString::fromUtf16(caso.comando).toStdString() << ' ' << semResposta().toStdString();
    }
    EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ProgramaFiscalTest, CentroDeCustoPesquisadoNoDialogoDoBalancete)
{
    partidaDoModelo = true;  // parte de uma raiz já partida
    partir();
    cadastrarEmpresaPeloMenu("0007", "Sete Comercio Ltda");
    {
        platform::db::Table centros(&sessao);
        centros.setDatabaseName(QStringLiteral("JubFisc2"));
        centros.setTableName(QStringLiteral("CENTCUST.DB"));
        ASSERT_TRUE(centros.open().ok());
        ASSERT_TRUE(centros.append().ok());
        centros.field(QStringLiteral("CodCentCust")).setAsString(QStringLiteral("0010"));
        centros.field(QStringLiteral("DescrCentCust")).setAsString(QStringLiteral("ADMINISTRATIVO"));
        ASSERT_TRUE(centros.post().ok());
    }
    // As tabelas do ano da empresa, criadas na primeira abertura (confirmada).
    usuario.clearRequests();
    usuario.press(Button::Yes);
    shell::PedidoAbertura pedido;
    pedido.conjunto = QStringLiteral("DM1.TbNatZ");
    pedido.pasta = estado.PastaExercicio;
    pedido.arquivo = QStringLiteral("NatZ0007.DB");
    ASSERT_TRUE(dados->AbrirTabela(pedido).ok()) << usuario.texts().join(QLatin1Char('|')).toStdString();
    escolherNoSeletor(*dados, QStringLiteral("0007"));

    QString codigoNoCampo;
    bool viuPesquisa = false;
    whenModalShows<janelas::TDadosImpressao>([&](janelas::TDadosImpressao *dialogo) {
        EXPECT_TRUE(dialogo->EdtCodgCentroCusto()->isVisibleTo(dialogo));
        whenModalShows<janelas::TPesquisaIncremental>([&](janelas::TPesquisaIncremental *pesquisa) {
            viuPesquisa = true;
            pesquisa->BitBtnOk()->click();
        });
        dialogo->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialogo, windowtest::waitLimitMs()));
        dialogo->EdtCodgCentroCusto()->setFocus();
        dialogo->PesquisaCampoAtualClick();
        codigoNoCampo = dialogo->EdtCodgCentroCusto()->text();
        dialogo->ButtonCancelar()->click();
    });
    acao(u"BalancetedeVerificao1Click")->trigger();
    EXPECT_TRUE(viuPesquisa) << usuario.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(codigoNoCampo, QStringLiteral("0010"));
    EXPECT_TRUE(dados->dm2().CentCust.isActive());
}
