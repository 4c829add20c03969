// Os passos do padrão de comando com módulos de dados, janelas e usuário falsos.
#include "fiscal/shell/comandos.h"

#include "common/interacao/tests/interacaogravada.h"

#include "fiscal/shell/senhamenu.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/errors/abort.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>

using namespace fiscal::shell;
using common::Interacao;
using common::testes::InteracaoGravada;
using platform::Status;

namespace {

// Answers from plain fields that a test sets beforehand, and records openings, selector calls and
// UF writes for checking afterwards. One object serves both interfaces: EmpresaAtual is a private
// base, handed out through empresaAtual(). By default there is a company, it is chosen, it pays
// both taxes, and tables open.
class DadosFalsos : public ModulosDados, private fiscal::tabelas::EmpresaAtual {
public:
    bool temEmpresa = true;
    bool escolhaOk = true;
    bool icms = true;
    bool ipi = true;
    QString uf;
    // When false, AbrirTabela still records the request but answers with a silent abort.
    bool aberturaOk = true;
    int escolhas = 0;
    std::vector<PedidoAbertura> aberturas;
    std::vector<QString> ufsGravadas;

    fiscal::tabelas::EmpresaAtual &empresaAtual() override { return *this; }
    bool haEmpresas() override { return temEmpresa; }
    bool escolherEmpresa() override
    {
        ++escolhas;
        return escolhaOk;
    }
    // Becomes part of the table file names, as in Item0001.DB, and an empty value means that no
    // company is chosen.
    QString codigo = QStringLiteral("0001");
    QString codigoEmpresaAtual() const override { return codigo; }
    QString razaoSocialAtual() const override { return QStringLiteral("Padaria Central Ltda"); }
    bool empresasAberta() const override { return true; }
    bool posicionarEmpresa(const QString &) override { return true; }
    bool contribuinteIcms() override { return icms; }
    bool contribuinteIpi() override { return ipi; }
    QString ufEmpresa() override { return uf; }
    // Keeps the list of writes apart from the current value, so a test can tell a UF that was
    // written from one that was already there. Later reads see the new value.
    Status gravarUfEmpresa(const QString &nova) override
    {
        ufsGravadas.push_back(nova);
        uf = nova;
        return {};
    }
    Status AbrirTabela(const PedidoAbertura &p) override
    {
        // Recorded before answering, so a refused opening is counted too.
        aberturas.push_back(p);
        return aberturaOk ? Status() : Status(platform::ui::silentAbort());
    }
    DadosEscritorio escritorio() override { return {}; }
    Status RdxrTbSstm(bool) override { return {}; }
    void aplicarMascaraCfop(const QString &) override {}
    QString CodDemoAtual() override { return QStringLiteral("07"); }
    void CloseAll() override {}
};

// A window or dialog exists when its name is in existentes. The list starts empty, so a test that
// adds nothing exercises the path of the window that is not available.
class DestinosFalsos : public DestinosComando {
public:
    QStringList existentes;
    QStringList abertos;
    std::vector<DialogoComando> dialogos;
    bool dialogoConfirmado = true;
    bool disponivel(const QString &destino) const override { return existentes.contains(destino); }
    Status abrir(const QString &destino, int, bool) override
    {
        abertos << destino;
        return {};
    }
    // The dialog is recorded even when the test makes it end as cancelled.
    Status abrirDialogo(const DialogoComando &dialogo, int) override
    {
        dialogos.push_back(dialogo);
        return dialogoConfirmado ? Status() : Status(platform::ui::silentAbort());
    }
};

// Holds the state, the password and the fakes that outlive each command. comandos() builds a new
// PadraoComando per call over these same members, so what one command leaves behind, such as the
// password having been given, is seen by the next.
class ComandosTest : public testing::Test {
protected:
    // senha is built over cfg, which works because cfg is declared before it and members are
    // initialised in declaration order.
    ComandosTest()
        : cfg(platform::settings::Hive::CurrentUser, QStringLiteral("Software\\Vorn\\VornEscrita\\Configuracao")),
          senha(cfg)
    {
        // With the year 2010 the yearly tables are looked for in C:\Jub\DuroDazu\Dados\2010, and
        // the tables common to all years in the folder itself.
        estado.PastaDados = QStringLiteral("C:\\Jub\\DuroDazu\\Dados");
        estado.definirExercicio(2010);
    }
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        // Windows paths are resolved below the temporary folder from here on: C:\Jub becomes C/Jub
        // inside it, which is where the tests create their files.
        platform::settings::Paths::setRoot(raiz.path());
    }
    // The root is static and outlives the fixture, so it is cleared before the temporary folder is
    // removed.
    void TearDown() override { platform::settings::Paths::setRoot({}); }

    PadraoComando comandos(const ArvoreMenu &a = ArvoreMenu::padrao())
    {
        return PadraoComando(a, estado, senha, dados, destinos, usuario);
    }
    // Finds the command by its event name. doMenu is true for a click in the menu and false for a
    // call from elsewhere, which affects whether the caption is stored.
    Status executar(const char16_t *nome, bool doMenu = true)
    {
        return comandos().executarComando(QStringView(nome), doMenu);
    }

    QTemporaryDir raiz;
    platform::settings::RegistryIni cfg;
    SenhaMenu senha;
    EstadoPrincipal estado;
    DadosFalsos dados;
    DestinosFalsos destinos;
    InteracaoGravada usuario;

    QStringList mensagens() const { return usuario.avisos(Interacao::Tipo::Simples); }
    QStringList erros() const { return usuario.avisos(Interacao::Tipo::Erro); }
    /// "título|pergunta" de cada caixa de entrada.
    QStringList perguntas() const
    {
        QStringList r;
        for (const auto &c : usuario.de(InteracaoGravada::Pedido::Perguntar))
            r << c.titulo + QStringLiteral("|") + c.texto;
        return r;
    }
    // Texts sent to the status bar, in order, so that a test can check both the command caption
    // and the return to "Pronto".
    QStringList barras() const
    {
        QStringList r;
        for (const auto &c : usuario.de(InteracaoGravada::Pedido::BarraDeEstado))
            r << c.texto;
        return r;
    }
};

// Separates a quiet stop, such as a cancellation, from an error that carries a message of its own.
bool abortou(const Status &s) { return platform::ui::isSilentAbort(s); }

} // namespace

// The window exists here, so the missing company is the one thing that can stop the command.
TEST_F(ComandosTest, SemEmpresaAvisaEParaAntesDoSeletor)
{
    dados.temEmpresa = false;
    destinos.existentes << QStringLiteral("TEntradas");
    EXPECT_TRUE(abortou(executar(u"Lanamentos1Click")));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Primeiramente, cadastre uma empresa.")});
    EXPECT_EQ(dados.escolhas, 0);
    EXPECT_TRUE(destinos.abertos.isEmpty());
    // The caption is stored before the company check, so it remains even though the command
    // stopped.
    EXPECT_EQ(estado.MenuClicado, QStringLiteral("Livro Reg. Entradas"));
}

// The selector comes before the tables: a cancellation leaves no opening recorded.
TEST_F(ComandosTest, SeletorCanceladoParaSemMensagem)
{
    dados.escolhaOk = false;
    EXPECT_TRUE(abortou(executar(u"CadastroDeItensClick")));
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_TRUE(dados.aberturas.empty());
}

TEST_F(ComandosTest, JanelaQueAindaNaoExisteRodaOsPassosEAvisa)
{
    // A missing window is not a failure: the earlier steps run, the user is told, and the status
    // is ok.
    EXPECT_TRUE(executar(u"CadastroDeItensClick").ok());
    ASSERT_EQ(dados.aberturas.size(), 1u);
    EXPECT_EQ(dados.aberturas[0].conjunto, QStringLiteral("DM2.Itens"));
    // The folder is the data folder plus the year, and the file below is the prefix "Item", the
    // company code "0001" and the extension.
    EXPECT_EQ(dados.aberturas[0].pasta, QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\2010"));
    EXPECT_EQ(dados.aberturas[0].arquivo, QStringLiteral("Item0001.DB"));
    EXPECT_EQ(dados.aberturas[0].indice, QStringLiteral("DSCRITEM INDEX"));
    // The sender is the text of the menu item, not the name of the event.
    EXPECT_EQ(dados.aberturas[0].remetente, QStringLiteral("Itens (Mercadorias/Produtos)"));
    EXPECT_EQ(mensagens(), QStringList{MensagemJanelaIndisponivel()});
}

TEST_F(ComandosTest, JanelaExistenteEMostrada)
{
    destinos.existentes << QStringLiteral("TFrmCadItens");
    EXPECT_TRUE(executar(u"CadastroDeItensClick").ok());
    EXPECT_EQ(destinos.abertos, QStringList{QStringLiteral("TFrmCadItens")});
    EXPECT_TRUE(mensagens().isEmpty());
}

// The window exists, so if the failed opening did not end the command, it would show up in
// abertos. The silent abort is passed on without a message being added.
TEST_F(ComandosTest, TabelaQueNaoAbreParaAntesDaJanela)
{
    dados.aberturaOk = false;
    destinos.existentes << QStringLiteral("TFormBensAtivo");
    EXPECT_TRUE(abortou(executar(u"BensAtivoClick")));
    EXPECT_EQ(dados.aberturas.size(), 1u);
    EXPECT_TRUE(destinos.abertos.isEmpty());
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(ComandosTest, FiltroDoDemonstrativoUsaOCodigoAtualEPastaDeDados)
{
    EXPECT_TRUE(executar(u"MenuPlanoContasClick").ok());
    ASSERT_EQ(dados.aberturas.size(), 3u);
    EXPECT_EQ(dados.aberturas[0].filtro, FiltroTabela::Limpar);
    // This table is common to all companies and years, so neither the year nor the company code
    // appears in its location.
    EXPECT_EQ(dados.aberturas[0].pasta, QStringLiteral("C:\\Jub\\DuroDazu\\Dados"));
    EXPECT_EQ(dados.aberturas[0].arquivo, QStringLiteral("Cont.DB"));
    EXPECT_EQ(dados.aberturas[2].filtro, FiltroTabela::Definir);
    // The filter is completed when the command runs, with the code that CodDemoAtual returns, here
    // 07.
    EXPECT_EQ(dados.aberturas[2].textoFiltro, QStringLiteral("[CodDemo] = '07'"));
}

// One command with the company data it meets. segue tells whether it should go on, and ufsGravadas
// lists the expected UF writes in order, empty when there should be none.
struct CasoVerificacao {
    const char *nome;
    const char16_t *comando;
    bool icms;
    const char16_t *uf;
    bool segue;
    std::vector<QString> ufsGravadas;
};

class VerificacaoTest : public ComandosTest, public testing::WithParamInterface<CasoVerificacao> {};

TEST_P(VerificacaoTest, SegueAOrdemDoComando)
{
    const auto &c = GetParam();
    dados.icms = c.icms;
    dados.uf = QString::fromUtf16(c.uf);
    const Status s = executar(c.comando);
    EXPECT_EQ(s.ok(), c.segue);
    // Compared for stopped commands as well, since a write made before the stop is what reveals
    // the order of the checks.
    EXPECT_EQ(dados.ufsGravadas, c.ufsGravadas);
    if (!c.segue) {
        // value(0) gives an empty string when there is no message, so the test fails with a
        // comparison instead of reading past the end.
        EXPECT_EQ(mensagens().value(0), QStringLiteral("    Esta firma não é contribuinte do ICMS.\r      "
                                                             "Verifique o cadastro de empresa.        "));
    }
}

// The entries command fills an empty UF with SP and then stops at the ICMS check, so the write
// remains. The outgoing one checks ICMS first and writes nothing. A UF of one blank counts as
// empty, as the PB case shows, and a filled one is kept. The services command passes without ICMS
// and leaves an empty UF alone. No window exists in these cases, which does not affect the status.
INSTANTIATE_TEST_SUITE_P(
    Livros, VerificacaoTest,
    testing::Values(CasoVerificacao{"EntradasGravaUfAntesDoIcms", u"Lanamentos1Click", false, u"", false,
                                    {QStringLiteral("SP")}},
                    CasoVerificacao{"SaidasParaNoIcmsSemGravarUf", u"Lanamentos2Click", false, u"", false, {}},
                    CasoVerificacao{"SaidasContribuinteGravaUf", u"Lanamentos2Click", true, u"", true,
                                    {QStringLiteral("SP")}},
                    CasoVerificacao{"UfPreenchidaFica", u"Lanamentos1Click", true, u"MG", true, {}},
                    CasoVerificacao{"PostosDaParaibaGravamPB",
                                    u"PostosdeCombustveisDecreto285992007Anexo461Click", true, u" ", true,
                                    {QStringLiteral("PB")}},
                    CasoVerificacao{"ServicosNaoOlhamIcms", u"Lanamentos3Click", false, u"", true, {}}),
    [](const testing::TestParamInfo<CasoVerificacao> &i) { return std::string(i.param.nome); });

// The same command may store a different caption, or none, depending on doMenu, so the origin is
// part of the case.
struct CasoLegenda {
    const char *nome;
    const char16_t *comando;
    bool doMenu;
    const char16_t *esperada;
};

class LegendaTest : public ComandosTest, public testing::WithParamInterface<CasoLegenda> {};

TEST_P(LegendaTest, GravaMenuClicado)
{
    // A known earlier value, so that a command which stores nothing can be told from one that
    // stores an empty caption.
    estado.MenuClicado = QStringLiteral("anterior");
    (void)executar(GetParam().comando, GetParam().doMenu);
    EXPECT_EQ(estado.MenuClicado, QString::fromUtf16(GetParam().esperada));
}

// There are three behaviours: a fixed text stored from either origin, the item's own caption
// stored from the menu alone with its & kept, and a fixed text stored from the menu alone. In the
// calls that store nothing, "anterior" survives.
INSTANTIATE_TEST_SUITE_P(
    Legendas, LegendaTest,
    testing::Values(CasoLegenda{"BotaoGuardaTextoFixo", u"EmpresasContribuintes1Click", false, u"Cadastro de Empresas"},
                    CasoLegenda{"MenuGuardaTextoFixo", u"EmpresasContribuintes1Click", true, u"Cadastro de Empresas"},
                    CasoLegenda{"MenuGuardaLegendaComE", u"MenuCFOPClick", true,
                                u"Cf&op - Código Fiscal de Operações e Prestações"},
                    CasoLegenda{"ChamadaSemMenuNaoMuda", u"MenuCFOPClick", false, u"anterior"},
                    CasoLegenda{"TextoFixoSoDoMenuFora", u"Lanamentos6Click", false, u"anterior"},
                    CasoLegenda{"TextoFixoSoDoMenuDentro", u"Lanamentos6Click", true, u"Lançamento de ECF"}),
    [](const testing::TestParamInfo<CasoLegenda> &i) { return std::string(i.param.nome); });

TEST_F(ComandosTest, SenhaErradaParaEPerguntaDeNovo)
{
    ASSERT_TRUE(senha.gravar(QStringLiteral("1234")).ok());
    // The answers are used up in order: the first run takes 9999 and stops, the second takes 1234
    // and goes on.
    usuario.digitar(QStringLiteral("9999")).digitar(QStringLiteral("1234"));
    destinos.existentes << QStringLiteral("TEntradas");
    EXPECT_TRUE(abortou(executar(u"Lanamentos1Click")));
    EXPECT_EQ(erros(),
              QStringList{QStringLiteral("Senha inválida!  Entre em contato\r com o administrador do sistema. ")});
    // A wrong password leaves the flag off, which is why the next command asks again. It also
    // stops before the company selector.
    EXPECT_FALSE(estado.SenhaMenuInformada);
    EXPECT_EQ(dados.escolhas, 0);

    EXPECT_TRUE(executar(u"Lanamentos1Click").ok());
    EXPECT_TRUE(estado.SenhaMenuInformada);
    EXPECT_EQ(destinos.abertos, QStringList{QStringLiteral("TEntradas")});
    // One question for each of the two attempts. The list is checked before the third run, which
    // must not add to it.
    EXPECT_EQ(perguntas().size(), 2);
    EXPECT_EQ(perguntas()[0], QStringLiteral("Segurança|Digite sua senha de 4 dígitos:"));
    EXPECT_TRUE(usuario.de(InteracaoGravada::Pedido::Perguntar)[0].mascarada) << "a senha não aparece na tela";

    // Dada uma vez, não é pedida de novo nesta execução.
    EXPECT_TRUE(executar(u"Lanamentos1Click").ok());
    EXPECT_EQ(perguntas().size(), 2);
}

TEST_F(ComandosTest, SemSenhaGuardadaNadaEPerguntado)
{
    // With no password stored the check passes and marks it as given, so later commands have
    // nothing to ask.
    EXPECT_TRUE(comandos().MainMenu1Change(-1).ok());
    EXPECT_TRUE(perguntas().isEmpty());
    EXPECT_TRUE(estado.SenhaMenuInformada);
}

TEST_F(ComandosTest, SenhaCanceladaEInvalida)
{
    ASSERT_TRUE(senha.gravar(QStringLiteral("1234")).ok());
    // Cancelling the box is treated as a wrong password: the error is shown and the command stops,
    // unlike the quiet cancellation of the company selector.
    usuario.cancelar();
    EXPECT_TRUE(abortou(comandos().MainMenu1Change(-1)));
    EXPECT_EQ(erros().size(), 1);
}

// Copying needs both the option in the state and the shift key held down. It comes in addition to
// the command, which still opens its window.
TEST_F(ComandosTest, CopiaDoCaminhoComShiftERodaOComando)
{
    estado.MostrarDscrMenuShift = true;
    usuario.shift = true;
    destinos.existentes << QStringLiteral("TFrmBkp");
    EXPECT_TRUE(executar(u"Cpiadesegurana1Click").ok());
    // The path is copied without the & marks of the menu captions and with a sentence before it.
    // The message below starts directly with the path.
    EXPECT_EQ(usuario.areaTransferencia,
              QStringLiteral("O caminho para acessar esta opção é:  --> Arquivo --> Cópia de segurança"));
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].startsWith(QStringLiteral(" --> Arquivo --> Cópia de segurança\r\rEste caminho")));
    EXPECT_TRUE(mensagens()[0].endsWith(
        QStringLiteral("\"Mostrar descrição do menu quando a tecla shift estiver pressionada\".")));
    EXPECT_EQ(destinos.abertos, QStringList{QStringLiteral("TFrmBkp")});
}

// Each run lacks one of the two conditions: first the option is off with shift held, then it is on
// without shift.
TEST_F(ComandosTest, CopiaDesligadaOuSemShiftNaoCopia)
{
    destinos.existentes << QStringLiteral("TFrmBkp");
    usuario.shift = true;
    EXPECT_TRUE(executar(u"Cpiadesegurana1Click").ok());
    estado.MostrarDscrMenuShift = true;
    usuario.shift = false;
    EXPECT_TRUE(executar(u"Cpiadesegurana1Click").ok());
    EXPECT_TRUE(usuario.areaTransferencia.isEmpty());
    EXPECT_TRUE(mensagens().isEmpty());
    // Both runs open the window, so the missing copy did not come from a command that stopped
    // early.
    EXPECT_EQ(destinos.abertos.size(), 2);
}

TEST_F(ComandosTest, PesquisaAchaItensDoModuloEscondido)
{
    // The item found below is a balance sheet report, and the search must reach it with the tax
    // module active. The menu listing, in contrast, leaves out the items of the inactive module.
    estado.ModuloAtivo = Modulo::EscritaFiscal;
    // A part of a word is enough: "balan" finds "Balanço Patrimonial", whatever the case or the
    // cedilla.
    usuario.digitar(QStringLiteral("balan"));
    EXPECT_TRUE(comandos().Localizarpalavranomenu().ok());
    // The search mode must be off when the search ends, or it would stay on for the commands that
    // follow.
    EXPECT_FALSE(estado.ModoPesquisaMenu);
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].contains(QStringLiteral(" --> Relatórios --> Balanço Patrimonial\r")));
    EXPECT_TRUE(mensagens()[0].endsWith(
        QStringLiteral("\r\rEste conteúdo foi copiado para a área de transferência.\rPressione Ctrl+V no Bloco de "
                       "Notas para colá-lo se necessário.")));
    EXPECT_TRUE(usuario.areaTransferencia.startsWith(QStringLiteral("Opções do menu que possuem esta palavra: \r\r")));
    // The text for the user has the & marks removed, while itensComPalavra returns the paths with
    // them.
    EXPECT_FALSE(usuario.areaTransferencia.contains(QLatin1Char('&')));
}

// Finding nothing is a success without any message, and the clipboard keeps what it had.
TEST_F(ComandosTest, PesquisaSemResultadoNaoMostraNada)
{
    usuario.digitar(QStringLiteral("xyzzy"));
    EXPECT_TRUE(comandos().Localizarpalavranomenu().ok());
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_TRUE(usuario.areaTransferencia.isEmpty());
}

struct CasoPalavra {
    const char *nome;
    const char16_t *digitada;
    const char16_t *caminhoEsperado;  // vazio: nenhum item
};

class PalavraTest : public ComandosTest, public testing::WithParamInterface<CasoPalavra> {};

TEST_P(PalavraTest, MaiusculasSoSemAcento)
{
    const PadraoComando c = comandos();
    // The word goes through MaiusculasSemAcento before the call, as itensComPalavra expects it
    // already normalised.
    const QStringList achados = c.itensComPalavra(MaiusculasSemAcento(QString::fromUtf16(GetParam().digitada)));
    const QString esperado = QString::fromUtf16(GetParam().caminhoEsperado);
    // An empty expectation requires that nothing at all is found. Otherwise the path just has to
    // be among the results, so other items may match too.
    if (esperado.isEmpty())
        EXPECT_TRUE(achados.isEmpty()) << achados.join(QLatin1Char('|')).toStdString();
    else
        EXPECT_TRUE(achados.contains(esperado)) << achados.join(QLatin1Char('|')).toStdString();
}

// A word typed in lower case with its accent finds the item, but the same word in accented
// capitals does not. The search goes down to the fourth level, below where the listing stops. An
// empty word finds nothing, although it is contained in every caption.
INSTANTIATE_TEST_SUITE_P(
    Palavras, PalavraTest,
    testing::Values(CasoPalavra{"MinusculaComAcento", u"exercício", u" --> &Arquivo --> E&xercício Atual"},
                    CasoPalavra{"MaiusculaComAcentoNaoAcha", u"EXERCÍCIO", u""},
                    CasoPalavra{"QuartoNivel", u"gare", u" --> &Relatórios --> Estaduais --> &SP --> &Gare"},
                    CasoPalavra{"VaziaNaoAcha", u"", u""}),
    [](const testing::TestParamInfo<CasoPalavra> &i) { return std::string(i.param.nome); });

TEST_F(ComandosTest, ListagemParaNoTerceiroNivelComSeparadores)
{
    estado.ModuloAtivo = Modulo::EscritaFiscal;
    const auto linhas = comandos().ListarOpcoesMenu();
    // Index of the first row whose three texts all match, or -1. A row has its text in the column
    // of its level and the other two empty, so the column checked is also the level.
    const auto posicao = [&](const QString &t1, const QString &t2, const QString &t3) {
        for (size_t i = 0; i < linhas.size(); ++i)
            if (linhas[i].Texto1 == t1 && linhas[i].Texto2 == t2 && linhas[i].Texto3 == t3)
                return static_cast<int>(i);
        return -1;
    };
    // SP is on the third level and is listed. Gare sits below it, on the fourth, and must not
    // appear.
    EXPECT_GE(posicao({}, {}, QStringLiteral("SP")), 0);
    EXPECT_EQ(posicao({}, {}, QStringLiteral("Gare")), -1);
    // Separators are kept as rows with a single hyphen.
    EXPECT_GE(posicao({}, QStringLiteral("-"), {}), 0);
    QStringList topo;
    // Rows with a first text are the top menus, so collecting them gives the menu bar in order and
    // without & marks.
    for (const auto &l : linhas)
        if (!l.Texto1.isEmpty())
            topo << l.Texto1;
    EXPECT_EQ(topo, (QStringList{QStringLiteral("Arquivo"), QStringLiteral("Lançamentos"),
                                 QStringLiteral("Controle de Tributos"), QStringLiteral("Relatórios"),
                                 QStringLiteral("Exibir"), QStringLiteral("Ferramentas"), QStringLiteral("?")}));
    // Os menus da contabilidade ficam de fora com a escrita fiscal ativa.
    EXPECT_EQ(posicao({}, QStringLiteral("Livro Diário"), {}), -1);
}

TEST_F(ComandosTest, TabelaDaEmpresaAusenteNoExercicio)
{
    // A minimal tree built by hand: the position in the list is the node number, so the root is 0
    // and the item is 1. The link must be given both ways, in filhos and in pai.
    NoMenu raizMenu;
    raizMenu.filhos = {1};
    NoMenu item;
    item.pai = 0;
    item.legenda = QStringLiteral("Relatório");
    item.comando.nome = QStringLiteral("RelatorioClick");
    // The Arquivo step checks that the company's file for the year exists, and must pass before
    // the window opens.
    item.comando.passos = Passo::Arquivo | Passo::Janela;
    item.comando.prefixoArquivo = QStringLiteral("Entr");
    item.comando.destino = QStringLiteral("TRelatorio");
    const ArvoreMenu arvore({raizMenu, item}, {});
    destinos.existentes << QStringLiteral("TRelatorio");

    // The window exists but the file does not yet, so the stop comes from the file check, with the
    // company name and the year in the message.
    EXPECT_TRUE(abortou(comandos(arvore).executar(1, true)));
    EXPECT_EQ(mensagens(),
              QStringList{QStringLiteral("Não existe tabela para a empresa Padaria Central Ltda\rno exercício de 2010. "
                                         "Entre na opção Criar Tabelas do menu\rFerramentas!")});

    const QString pasta = raiz.path() + QStringLiteral("/C/Jub/DuroDazu/Dados/2010");
    ASSERT_TRUE(QDir().mkpath(pasta));
    // An empty file is enough, as the command checks for its existence. The name is in capitals
    // while the prefix is "Entr", so the check must find it whatever the case.
    QFile arquivo(pasta + QStringLiteral("/ENTR0001.DB"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    // The same tree now goes through, which shows that the file was the one thing missing.
    EXPECT_TRUE(comandos(arvore).executar(1, true).ok());
    EXPECT_EQ(destinos.abertos, QStringList{QStringLiteral("TRelatorio")});
}

// Um código de empresa gravado fora do cadastro ("../x", "1/2") nunca vira nome de
// arquivo: o comando para com o erro, sem conferir nem abrir arquivo algum.
TEST_F(ComandosTest, CodigoDeEmpresaInvalidoNaoViraNomeDeArquivo)
{
    NoMenu raizMenu;
    raizMenu.filhos = {1, 2};
    NoMenu arquivo;
    arquivo.pai = 0;
    arquivo.legenda = QStringLiteral("Relatório");
    arquivo.comando.nome = QStringLiteral("RelatorioClick");
    arquivo.comando.passos = Passo::Arquivo | Passo::Janela;
    arquivo.comando.prefixoArquivo = QStringLiteral("Entr");
    arquivo.comando.destino = QStringLiteral("TRelatorio");
    // A copy of the first item, so it keeps the destination and differs in its steps. Node 1
    // builds the file name for the existence check and node 2 for opening a table, and both must
    // refuse a bad code.
    NoMenu tabela = arquivo;
    tabela.comando.nome = QStringLiteral("LivroClick");
    tabela.comando.passos = Passo::Tabelas | Passo::Janela;
    TabelaComando t;
    t.conjunto = QStringLiteral("Entradas");
    t.arquivo = QStringLiteral("Entr");
    // Makes the company code part of the file name: "Entr" with 0002 gives Entr0002.DB.
    t.porEmpresa = true;
    tabela.comando.tabelas = {t};
    const ArvoreMenu arvore({raizMenu, arquivo, tabela}, {});
    destinos.existentes << QStringLiteral("TRelatorio");

    // Covers a path to the parent folder, a separator inside the code, two bare dots and a blank
    // in the middle.
    for (const char *codigo : {"../x", "1/2", "..", "00 1"}) {
        SCOPED_TRACE(codigo);
        dados.codigo = QString::fromUtf8(codigo);
        for (int no : {1, 2}) {
            const Status s = comandos(arvore).executar(no, true);
            ASSERT_FALSE(s.ok());
            // This is an error with a message, not a silent abort, so it cannot pass for something
            // the user cancelled.
            EXPECT_FALSE(abortou(s));
            EXPECT_TRUE(s.error().message.startsWith(QStringLiteral("Código de empresa inválido")))
                << s.error().message.toStdString();
        }
    }
    // Checked after all the codes and both nodes, so a single table or window opened by any of
    // them would fail the test.
    EXPECT_TRUE(dados.aberturas.empty());
    EXPECT_TRUE(destinos.abertos.isEmpty());

    // With a valid code the same node works, so the refusals above came from the code and not from
    // the tree.
    dados.codigo = QStringLiteral("0002");
    EXPECT_TRUE(comandos(arvore).executar(2, true).ok());
    ASSERT_EQ(dados.aberturas.size(), 1u);
    EXPECT_EQ(dados.aberturas[0].arquivo, QStringLiteral("Entr0002.DB"));
}

namespace {

// O balancete: plano de contas da empresa no exercício, centros de custo, depois o
// diálogo das datas com centro de custo, depois a janela do relatório.
class DialogoRelatorioTestComandos : public ComandosTest {
protected:
    // Creates an empty CONT0001.DB, enough for the existence check of the chart of accounts. A
    // failed ASSERT here leaves this helper but not the test that called it.
    void criarPlanoDaEmpresa()
    {
        const QString pasta = raiz.path() + QStringLiteral("/C/Jub/DuroDazu/Dados/2010");
        ASSERT_TRUE(QDir().mkpath(pasta));
        QFile arquivo(pasta + QStringLiteral("/CONT0001.DB"));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    }
};

} // namespace

TEST_F(DialogoRelatorioTestComandos, DialogoDepoisDasTabelasEJanelaQueFaltaAvisada)
{
    criarPlanoDaEmpresa();
    destinos.existentes << QStringLiteral("TDadosImpressao");
    EXPECT_TRUE(executar(u"BalancetedeVerificao1Click").ok());

    // Just the cost centres are opened as a table. The chart of accounts goes through the file
    // check, which is why the file had to be created.
    ASSERT_EQ(dados.aberturas.size(), 1u);
    EXPECT_EQ(dados.aberturas[0].conjunto, QStringLiteral("DM2.CentCust"));
    ASSERT_EQ(destinos.dialogos.size(), 1u);
    // The dialog is shown although the report window is missing: the availability of the window is
    // looked at after the dialog is confirmed.
    EXPECT_EQ(destinos.dialogos[0].dialogo, QStringLiteral("TDadosImpressao"));
    EXPECT_EQ(destinos.dialogos[0].tipo, QStringLiteral("Data Inicial e Data Final"));
    EXPECT_TRUE(destinos.dialogos[0].centroCusto);
    EXPECT_EQ(barras(), QStringList{QStringLiteral("Balancete de Verificação")});
    EXPECT_EQ(mensagens(), QStringList{MensagemJanelaIndisponivel()}) << "o relatório ainda não existe";
    EXPECT_TRUE(destinos.abertos.isEmpty());
}

TEST_F(DialogoRelatorioTestComandos, DialogoCanceladoParaSemMensagemEVoltaAoPronto)
{
    criarPlanoDaEmpresa();
    // Both the dialog and the report exist, so the cancellation alone explains why no window
    // opens.
    destinos.existentes << QStringLiteral("TDadosImpressao") << QStringLiteral("TBalancete");
    destinos.dialogoConfirmado = false;
    EXPECT_TRUE(abortou(executar(u"BalancetedeVerificao1Click")));
    EXPECT_EQ(destinos.dialogos.size(), 1u);
    EXPECT_TRUE(mensagens().isEmpty());
    // The caption goes to the status bar before the dialog, and a command that stops must put
    // "Pronto" back.
    EXPECT_EQ(barras(), (QStringList{QStringLiteral("Balancete de Verificação"), QStringLiteral("Pronto")}));
    EXPECT_TRUE(destinos.abertos.isEmpty());
}

// criarPlanoDaEmpresa is not called here, so the file check fails and the command never reaches
// the dialog.
TEST_F(DialogoRelatorioTestComandos, TabelaAusenteNaoMostraODialogo)
{
    destinos.existentes << QStringLiteral("TDadosImpressao");
    EXPECT_TRUE(abortou(executar(u"BalancetedeVerificao1Click")));
    EXPECT_TRUE(destinos.dialogos.empty());
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].startsWith(QStringLiteral("Não existe tabela para a empresa")));
    // last() needs a list that is not empty, hence the ASSERT before it.
    ASSERT_FALSE(barras().isEmpty());
    EXPECT_EQ(barras().last(), QStringLiteral("Pronto"));
}

// A missing dialog is handled like a missing window: one message, an ok status, and the command
// ends there without a second message for the report.
TEST_F(DialogoRelatorioTestComandos, DialogoQueNaoExisteAvisaComoAJanela)
{
    criarPlanoDaEmpresa();
    EXPECT_TRUE(executar(u"BalancetedeVerificao1Click").ok());
    EXPECT_TRUE(destinos.dialogos.empty());
    EXPECT_EQ(mensagens(), QStringList{MensagemJanelaIndisponivel()});
}

TEST_F(DialogoRelatorioTestComandos, HistoricosPadroesSemEmpresaNemBarraDeEstado)
{
    // There is no company, yet the dialog must still be reached, because this command has no
    // company step. It is then cancelled so that the run ends there.
    dados.temEmpresa = false;
    destinos.existentes << QStringLiteral("TDadosImpressao");
    destinos.dialogoConfirmado = false;
    EXPECT_TRUE(abortou(executar(u"RelatHistoricosPadroesClick")));
    ASSERT_EQ(destinos.dialogos.size(), 1u) << "a tabela dos históricos é de todas as empresas";
    EXPECT_EQ(destinos.dialogos[0].tipo, QStringLiteral("Mes"));
    EXPECT_FALSE(destinos.dialogos[0].centroCusto);
    // Not even "Pronto" is sent: a command that never wrote to the status bar has nothing to
    // restore.
    EXPECT_TRUE(barras().isEmpty());
    EXPECT_EQ(dados.escolhas, 0);
}

// "Fornecedores e Clientes" sem empresa cadastrada: o cadastro de participantes abre
// sem o plano de contas (a pesquisa de contas fica vazia); com empresa, o plano dela
// abre antes; outro comando com tabela da empresa continua recusando o código vazio.
TEST_F(ComandosTest, FornecedoresSemEmpresaAbreSemOPlanoDeContas)
{
    destinos.existentes << QStringLiteral("TFornecedor") << QStringLiteral("TFrmCadItens");
    // Having no company takes both settings: no registered company and an empty current code.
    dados.codigo.clear();
    dados.temEmpresa = false;
    const Status s = executar(u"MenuCadFornClick");
    ASSERT_TRUE(s.ok()) << s.error().message.toStdString();
    // The chart of accounts is skipped altogether, not tried and refused, and the window opens
    // without any message.
    EXPECT_TRUE(dados.aberturas.empty());
    EXPECT_EQ(destinos.abertos, QStringList{QStringLiteral("TFornecedor")});
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(u'|').toStdString();
    EXPECT_TRUE(erros().isEmpty()) << erros().join(u'|').toStdString();

    dados.codigo = QStringLiteral("0003");
    dados.temEmpresa = true;
    // The first run already opened the window, so the list is cleared to count the second run
    // alone.
    destinos.abertos.clear();
    ASSERT_TRUE(executar(u"MenuCadFornClick").ok());
    ASSERT_EQ(dados.aberturas.size(), 1u);
    // With a company, the same command now asks for its chart of accounts, named with code 0003.
    EXPECT_EQ(dados.aberturas[0].arquivo, QStringLiteral("Cont0003.DB"));
    EXPECT_EQ(destinos.abertos, QStringList{QStringLiteral("TFornecedor")});
}

// Os comandos que trabalham na empresa atual sem passar pelo seletor (o LMC impresso,
// a DAMEF, a carta de correção, os catálogos de informações complementares e de
// observações): sem empresa cadastrada ou escolhida, uma mensagem que diz o que fazer
// e nada aberto nem criado; com a empresa, o comando segue.
TEST_F(ComandosTest, ComandoDaEmpresaAtualSemEmpresaParaComUmaMensagem)
{
    // Each command is paired with its window. Every window is made available in the loop, so a
    // missing one cannot be the reason for a stop.
    const std::pair<const char16_t *, const char *> comandosDaEmpresa[] = {
        {u"LivroRegMovimentaodeCombustveis1Click", "TApuraDadosLMC"},
        {u"DAMEF1Click", "TFrmDamefMG"},
        {u"CartadecorreodeNF1Click", "TFCarCorrDad"},
        {u"Lanamentos1Click", "TEntradas"},
        {u"CadastrodeInformaesComplementaresdeNFs1Click", "TFrmInfComplementar"},
        {u"CadastrodeObservaesdoLanamentoFiscal1Click", "TFrmObsvLanctoFiscal"},
    };
    for (const auto &[comando, destino] : comandosDaEmpresa) {
        SCOPED_TRACE(destino);
        destinos.existentes << QString::fromLatin1(destino);
        // The two ways of having no company: none registered, or some registered but none chosen.
        // The code is empty in both, and only the message differs. Lanamentos1Click goes through
        // the selector, which succeeds here, and must still stop on the empty code.
        for (const bool cadastrada : {false, true}) {
            // The recorded messages would add up over the rounds, and the check below expects
            // exactly one.
            usuario.esquecer();
            dados.temEmpresa = cadastrada;
            dados.codigo.clear();
            dados.aberturas.clear();
            destinos.abertos.clear();
            EXPECT_TRUE(abortou(executar(comando)));
            EXPECT_EQ(mensagens(), QStringList{cadastrada ? QStringLiteral("Nenhuma empresa escolhida. Escolha a "
                                                                           "empresa antes de continuar.")
                                                          : QStringLiteral("Primeiramente, cadastre uma empresa.")});
            EXPECT_TRUE(dados.aberturas.empty());
            EXPECT_TRUE(destinos.abertos.isEmpty());
        }
        // The last round left temEmpresa true, so setting the code is all that is needed for the
        // command to go on.
        dados.codigo = QStringLiteral("0007");
        EXPECT_TRUE(executar(comando).ok());
        // The list was cleared in the last round and that run opened nothing, so it holds just the
        // window of this run.
        EXPECT_EQ(destinos.abertos, QStringList{QString::fromLatin1(destino)});
    }
}
