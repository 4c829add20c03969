// A janela principal do programa fiscal.
#include "fiscal/shell/janelas/janelaprincipal.h"
#include "common/ajuda/ajuda.h"
#include "common/interacao/janelas/interacaojanelas.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/manutencaosistema.h"
#include "platform/errors/logfailure.h"

#include "fiscal/shell/janelas/janelacalendario.h"
#include "fiscal/shell/janelas/janelaconversao.h"
#include "fiscal/cadastros/janelas/selecaoperiodo.h"
#include "fiscal/shell/auxiliares.h"
#include "common/regras/contatosuporte.h"
#include "common/regras/periodoimpressao.h"
#include "platform/settings/folders.h"
#include "platform/ui/dbgrid.h"
#include "fiscal/shell/janelas/janelaexercicio.h"
#include "common/janelas/janelatrocasenha.h"
#include "fiscal/shell/exercicio.h"
#include "fiscal/shell/inicializacao.h"
#include "platform/db/dataset.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/errors/abort.h"
#include "platform/ui/calculatordialog.h"
#include "platform/ui/command.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dialogdefaults.h"
#include "platform/ui/keyboardreturn.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace fiscal::janelas {

using platform::Status;
using platform::settings::Hive;
using platform::settings::Paths;
using platform::settings::RegistryIni;
using platform::settings::RegistryKey;
using shell::ArvoreMenu;
using shell::Modulo;
using shell::NoMenu;
using shell::SemAcelerador;

namespace {

// The texts carry their own line breaks as \r, and the runs of spaces indent the shorter lines, so
// a change of wording also needs the spacing redone.
const QString kAvisoOrientador = QStringLiteral(
    "Você pode solucionar suas dúvidas sobre o sistema clicando\r\r      no botão    ORIENTADOR VORN + SUPORTE "
    "TÉCNICO\r             ou pressionando as teclas Ctrl+O.\r\rEsta mensagem deve ser exibida novamente?");
const QString kMapeamento = QStringLiteral(
    "Não foi possível abrir a tela do mapeamento.\rVocê deve realizar o mapeamento da unidade de\r      rede através "
    "do Windows Explorer.      \rVocê pode ainda entrar em contato com o técnico\rresponsável pela manutenção em "
    "sua rede.");
const QString kConfirmaSaida = QStringLiteral(
    "Lembrete: faça cópia de segurança (backup)\rperiodicamente ou após ter realizado muitos\r        lançamentos no "
    "sistema.\r\r\r      Confirma a saída do sistema?");
const QString kOrientadorAusente = QStringLiteral(
    "O Orientador Vorn não está instalado neste computador.\r     Você pode baixar o instalador pelo site Vorn.");
const QString kSiteNaoConfigurado = QStringLiteral("O endereço do site Vorn não está configurado neste computador.");

// Chave da máquina onde ficam a unidade de dados e os contatos do suporte.
const QString kChaveProduto = QStringLiteral("Software\\Vorn\\VornEscrita");

// Programa fixo na unidade C: desta máquina, ou vazio quando não existe.
QString programaInstalado(const QString &caminhoWindows)
{
    // An empty result covers both a path with no native equivalent and a path that is not a file,
    // so callers only test isEmpty().
    const auto nativo = Paths::nativePath(caminhoWindows);
    return nativo && QFileInfo(*nativo).isFile() ? *nativo : QString();
}

// O contato do suporte guardado na chave da máquina (seção "Suporte"), pelo nome.
QString contatoSuporteDaMaquina(const QString &nome)
{
    // The key is opened in Existing mode and a missing one yields an empty string, so a machine
    // without support contacts is not an error here. FormShow passes this function to
    // TextoContatoSuporte as its lookup.
    const auto chave =
        RegistryKey::open(Hive::LocalMachine, QString(kChaveProduto + QStringLiteral("\\Suporte")), RegistryKey::Mode::Existing);
    return chave ? chave->readString(nome) : QString();
}

QLabel *imagemModulo(QWidget *pai, const QString &nome, const QString &texto, const QString &cor)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignCenter);
    // Without tracking, Qt sends MouseMove only while a button is held, and eventFilter() would
    // miss the plain mouse movement that opens the news.
    l->setMouseTracking(true);
    l->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; font-size: 28pt; font-weight: bold; }")
                         .arg(cor));
    return l;
}

} // namespace

// Builds the window and wires its command path: a menu item or button calls executarItem() or
// executarBotao(), these call m_comandos, and abrir() or abrirDialogo() finds the registered
// function that does the work. The state, the data modules and the configuration are kept by
// reference, so they must outlive the window.
TEFPrinc::TEFPrinc(shell::EstadoPrincipal &estado, shell::ModulosDados &dados, RegistryIni &configuracao,
                   QWidget *parent)
    : QMainWindow(parent), m_estado(estado), m_dados(dados), m_cfg(configuracao), m_arvore(ArvoreMenu::padrao()),
      m_senha(configuracao), m_interacao(this)
{
    // Enter nunca aperta, sem ser escolhido, um botão que exclui, cancela ou desfaz.
    platform::ui::guardDialogDefaultButtons();
    platform::ui::installKeyboardReturn();
    platform::ui::fillScreenWhenShownMaximized();
    setObjectName(QStringLiteral("EFPrinc"));
    setWindowTitle(QString::fromUtf16(shell::kLegendaJanelaPrincipal));
    // "Pronto" fica no painel da barra de estado (abaixo), não como dica da janela: a
    // dica voltaria a cobrir o painel a cada vez que o ponteiro entrasse na janela, e o
    // texto que um comando deixa nele (um mês inválido, por exemplo) sumiria.
    setCursor(Qt::WaitCursor);
    shell::DestinosComando &destinos = *this;
    // Mostrado já, também quando o programa espera sem voltar ao laço de eventos (a
    // vez de criar as tabelas com outro programa).
    m_interacao.aoBarraDeEstado = [this](const QString &texto) { common::EscreverPainelDeEstado(this, texto); };
    // Must exist before HabilitaMenu(), which calls MainMenu1Change() through this pointer. The
    // window passes itself as the destinations of the commands.
    m_comandos = std::make_unique<shell::PadraoComando>(m_arvore, m_estado, m_senha, m_dados, destinos, m_interacao);

    // The per-run state starts from known values before the menus are shown; HabilitaMenu() reads
    // ModuloAtivo, so the first menu is the one for Escrita Fiscal.
    m_estado.MenuClicado.clear();
    m_estado.ModoPesquisaMenu = false;
    m_estado.ApurarSaldoCompleto = true;
    m_estado.SenhaMenuInformada = false;
    m_estado.NoticiasExibidas = false;
    m_estado.ModuloAtivo = Modulo::EscritaFiscal;

    // A pasta dos relatórios do usuário.
    if (const auto rltr = Paths::nativePath(QStringLiteral("C:\\Jub\\DuroDazu\\RltrUser")))
        (void)platform::settings::makeFolder(*rltr);

    // These three create the actions, the exercise button and the central labels.
    // atualizarCabecalho() and HabilitaMenu() use them without testing for null, so neither may
    // run earlier.
    montarMenus();
    montarBarra();
    montarCentro();
    common::EscreverPainelDeEstado(this, QStringLiteral("Pronto"));
    common::MostrarDicasNaBarraDeEstado(this);
    // O andamento da criação das tabelas, escondido fora dela.
    m_lbelTabela = new QLabel(statusBar());
    m_lbelTabela->setObjectName(QStringLiteral("LbelTabela"));
    // The width is reserved for a name made of the wide letter M, so the label does not change
    // size as one table name follows another.
    m_lbelTabela->setMinimumWidth(m_lbelTabela->fontMetrics().horizontalAdvance(QStringLiteral("Tabela: MMMMMMMMMMMM.DB")));
    m_progressBar1 = new QProgressBar(statusBar());
    m_progressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar1->setMinimumWidth(240);
    statusBar()->addPermanentWidget(m_lbelTabela);
    statusBar()->addPermanentWidget(m_progressBar1);
    m_lbelTabela->hide();
    m_progressBar1->hide();
    // Connected only now, because both callbacks use the label and the progress bar without
    // testing them.
    m_interacao.aoMostrarTabela = [this](const QString &texto) { mostrarTabelaEmTrabalho(texto); };
    m_interacao.aoAndamento = [this](int posicao, int maximo) { mostrarAndamento(posicao, maximo); };
    registrarDestinosDaCasca();
    // The filter is on the application, not on single widgets: it lets F1 work in the other
    // windows too, and it is also how the mouse events of the two module images and of the company
    // name arrive.
    qApp->installEventFilter(this);

    atualizarCabecalho();
    HabilitaMenu();
    if (const int noticias = m_arvore.porComando(u"MostrarNoticiasClick"); noticias >= 0)
        acao(noticias)->setChecked(m_estado.MostrarNoticias);
}

TEFPrinc::~TEFPrinc()
{
    // Taken out before the members and child widgets are destroyed, since eventFilter() reads
    // them.
    qApp->removeEventFilter(this);
}

// Accepts an index outside the vector, such as the negative one porComando() gives for a command
// that is not found, and returns null instead of reading out of bounds.
QAction *TEFPrinc::acao(int no) const
{
    return no >= 0 && static_cast<size_t>(no) < m_acoes.size() ? m_acoes[static_cast<size_t>(no)] : nullptr;
}

// Buttons are keyed by command name, not by caption; an unknown name gives null.
QAction *TEFPrinc::botao(const QString &nome) const
{
    return m_botoes.value(nome);
}

bool TEFPrinc::fixarEmpresa() const
{
    return m_fixarEmpresa->isChecked();
}

// The name is the key abrir() searches for. Registering the same name again replaces the earlier
// function.
void TEFPrinc::registrarJanela(const QString &destino, Abridor abridor)
{
    m_destinos.insert(destino, std::move(abridor));
}

void TEFPrinc::registrarDialogo(const QString &dialogo, AbridorDialogo abridor)
{
    m_dialogos.insert(dialogo, std::move(abridor));
}

void TEFPrinc::montarMenus()
{
    // The vector runs parallel to the nodes of the tree: position n holds the action of node n. It
    // gets its full size first because montarMenu() writes by node number, not in sequence.
    m_acoes.assign(m_arvore.nos().size(), nullptr);
    for (int topo : m_arvore.menusTopo()) {
        QMenu *menu = menuBar()->addMenu(m_arvore.no(topo).legenda);
        m_acoes[static_cast<size_t>(topo)] = menu->menuAction();
        montarMenu(menu, topo);
    }
}

// Walks the tree recursively, one call per submenu, and stores the action of each child under its
// node number. Separators are stored too, so that HabilitaMenu() can hide them along with the
// items around them.
void TEFPrinc::montarMenu(QMenu *menu, int pai)
{
    for (int filho : m_arvore.no(pai).filhos) {
        const NoMenu &no = m_arvore.no(filho);
        QAction *a = nullptr;
        if (no.separador()) {
            a = menu->addSeparator();
        } else if (no.submenu()) {
            QMenu *sub = menu->addMenu(no.legenda);
            a = sub->menuAction();
            // Without a hint of its own, the entry shows its caption in the status bar, stripped
            // of the accelerator mark.
            a->setStatusTip(no.dica.isEmpty() ? SemAcelerador(no.legenda) : no.dica);
            montarMenu(sub, filho);
        } else {
            a = menu->addAction(no.legenda);
            // PortableText reads the key names as written in the tree, whatever language Qt is
            // translated to.
            if (!no.atalho.isEmpty())
                a->setShortcut(QKeySequence::fromString(no.atalho, QKeySequence::PortableText));
            // Qt flips the mark of a checkable item by itself on a click, before triggered is
            // sent. The commands that own a mark therefore set it again from the program state.
            a->setCheckable(no.marcavel);
            a->setStatusTip(no.dica.isEmpty() ? SemAcelerador(no.legenda) : no.dica);
            // The node number is captured by value, since the loop variable changes; true tells
            // the command that it came from the menu, while the buttons pass false.
            connect(a, &QAction::triggered, this, [this, filho] { executarItem(filho, true); });
        }
        m_acoes[static_cast<size_t>(filho)] = a;
    }
}

// Nests a second toolbar and the exercise button in one widget of the outer toolbar, so that the
// two share the width through an ordinary layout.
void TEFPrinc::montarBarra()
{
    // O painel do alto: os botões à esquerda e, fixo na ponta direita, o botão do
    // exercício. Os botões que não cabem vão para a extensão da sua própria barra,
    // nunca o botão do exercício.
    auto *painel = addToolBar(QStringLiteral("Ferramentas"));
    painel->setObjectName(QStringLiteral("Panel1"));
    painel->setMovable(false);
    painel->setFloatable(false);
    auto *conteudo = new QWidget(painel);
    auto *linha = new QHBoxLayout(conteudo);
    linha->setContentsMargins(0, 0, 0, 0);
    auto *barra = new QToolBar(conteudo);
    barra->setObjectName(QStringLiteral("BotoesFerramentas"));
    // Ignored lets the inner bar become narrower than its buttons ask for; that is what sends the
    // excess to its extension and leaves the exercise button its full width.
    barra->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    for (const auto &b : m_arvore.botoes()) {
        QAction *a = barra->addAction(b.dica);
        a->setToolTip(b.dica);
        a->setStatusTip(b.dica);
        // The same name serves as the key in m_botoes and as the command executarBotao() looks
        // for, so it must match a command of the tree or the exception handled there.
        const QString nome = b.comando;
        connect(a, &QAction::triggered, this, [this, nome] { executarBotao(nome); });
        m_botoes.insert(nome, a);
    }
    linha->addWidget(barra, 1);
    m_botaoExercicio = new QPushButton(conteudo);
    m_botaoExercicio->setObjectName(QStringLiteral("LbelExercAtual"));
    m_botaoExercicio->setToolTip(QStringLiteral("Altera o exercício atual para lançamentos"));
    m_botaoExercicio->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    QFont fonte = m_botaoExercicio->font();
    fonte.setBold(true);
    m_botaoExercicio->setFont(fonte);
    connect(m_botaoExercicio, &QPushButton::clicked, this,
            [this] { executarBotao(QStringLiteral("AlterarExercicioAtualClick")); });
    linha->addWidget(m_botaoExercicio);
    auto *acaoConteudo = painel->addWidget(conteudo);
    // In a QToolBar the visibility of an added widget belongs to the action addWidget() returns,
    // so it is set on the action and not on the widget.
    acaoConteudo->setVisible(true);
    conteudo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void TEFPrinc::montarCentro()
{
    auto *centro = new QWidget(this);
    m_imagens = new QStackedWidget(centro);
    m_image1 = imagemModulo(m_imagens, QStringLiteral("Image1"), QStringLiteral("ESCRITA FISCAL"),
                            QStringLiteral("#1f4e79"));
    m_image2 = imagemModulo(m_imagens, QStringLiteral("Image2"), QStringLiteral("CONTABILIDADE"),
                            QStringLiteral("#385723"));
    m_imagens->addWidget(m_image1);
    m_imagens->addWidget(m_image2);

    m_nomeEmpresa = new QLabel(centro);
    m_nomeEmpresa->setObjectName(QStringLiteral("DBText1"));
    m_nomeEmpresa->setStyleSheet(QStringLiteral("QLabel { color: white; font-weight: bold; background: #404040; }"));
    m_nomeEmpresa->setCursor(Qt::PointingHandCursor);
    // The mark in this box is itself the "fixed company" setting: fixarEmpresa() reads it
    // directly, and the FixarEmpresa command and DBText1Click() change it here.
    m_fixarEmpresa = new QCheckBox(QStringLiteral("FIXAR EMPRESA (Ctrl+E)"), centro);
    m_fixarEmpresa->setObjectName(QStringLiteral("CkBxFixarEmpresa"));
    m_fixarEmpresa->setToolTip(QStringLiteral("Fixa esta empresa em todas as opções do sistema"));
    // The dashes mean "contact not filled in yet". FormShow() compares against this exact text, so
    // the two must change together.
    m_telefone = new QLabel(QStringLiteral("- - -"), centro);
    m_telefone->setObjectName(QStringLiteral("LbelTelefone"));

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(m_fixarEmpresa);
    rodape->addStretch();
    rodape->addWidget(m_telefone);
    auto *layout = new QVBoxLayout(centro);
    layout->addWidget(m_nomeEmpresa);
    layout->addWidget(m_imagens, 1);
    layout->addLayout(rodape);
    setCentralWidget(centro);
    setFixedSize(880, 600);
}

// Ties the header to a company table, or unties it when given null. Deleting the old DataSource
// also drops its connection, so the previous table no longer refreshes the header.
void TEFPrinc::ligarEmpresas(platform::db::Dataset *empresas)
{
    delete m_fonteEmpresas;
    // atualizarCabecalho() tests this pointer, so it must not keep the address of the deleted
    // object when there is no new table.
    m_fonteEmpresas = nullptr;
    if (empresas) {
        m_fonteEmpresas = new platform::ui::DataSource(empresas, this);
        connect(m_fonteEmpresas, &platform::ui::DataSource::changed, this, [this] { atualizarCabecalho(); });
    }
    atualizarCabecalho();
}

// A linked table decides the name alone: if it is closed, or empty and not inserting, the name is
// left blank. Only without a linked table is the current company of m_dados used.
void TEFPrinc::atualizarCabecalho()
{
    m_botaoExercicio->setText(m_estado.ExercicioAtual);
    QString nome;
    if (platform::db::Dataset *empresas = m_fonteEmpresas ? m_fonteEmpresas->dataset() : nullptr) {
        // Como um rótulo ligado ao campo: a linha atual, também a que está sendo incluída.
        if (empresas->isActive() && (!empresas->isEmpty() || empresas->state() == platform::db::DatasetState::Insert))
            if (platform::db::Field *campo = empresas->findField(fiscal::campos::Razao_Social))
                nome = campo->asString();
    } else if (m_dados.empresaAtual().haEmpresas()) {
        nome = m_dados.empresaAtual().razaoSocialAtual();
    }
    m_nomeEmpresa->setText(nome);
}

QString TEFPrinc::nomeEmpresaExibido() const
{
    return m_nomeEmpresa->text();
}

// Brings the menus, module marks, shortcut and central image into line with ModuloAtivo and the
// office's state. It only reads those values, so whoever changes one must call it afterwards.
void TEFPrinc::HabilitaMenu()
{
    const QString &uf = m_estado.EstadoEscritorio;
    // Position 0 is skipped. The others are used without a null test, so montarMenus() must have
    // given an action to each node from 1 on.
    for (size_t i = 1; i < m_acoes.size(); ++i) {
        QAction *a = m_acoes[i];
        const NoMenu &no = m_arvore.no(static_cast<int>(i));
        const bool visivel = ArvoreMenu::visivel(no, m_estado.ModuloAtivo, uf);
        a->setVisible(visivel);
        if (no.separador())
            continue;
        // Um menu escondido não tem tecla de acesso: a barra de menus guarda a tecla
        // de cada menu, visível ou não, e duas com a mesma letra se alternariam, uma
        // pressão no menu à vista e a seguinte no escondido.
        const QString legenda = no.submenu() ? no.legenda : ArvoreMenu::legendaExibida(no, uf);
        a->setText(visivel ? legenda : SemAcelerador(legenda));
    }
    const int fiscal = m_arvore.porComando(u"EscritaFiscalClick");
    const int contabil = m_arvore.porComando(u"ContabilidadeClick");
    const bool ef = m_estado.ModuloAtivo == Modulo::EscritaFiscal;
    acao(fiscal)->setChecked(ef);
    acao(contabil)->setChecked(!ef);
    const QKeySequence ctrlM(Qt::CTRL | Qt::Key_M);
    // Ctrl+M stays only on the module that is not active, so the same key switches back and forth.
    // Left on both actions it would be ambiguous, and Qt triggers neither in that case.
    acao(fiscal)->setShortcut(ef ? QKeySequence() : ctrlM);
    acao(contabil)->setShortcut(ef ? ctrlM : QKeySequence());
    m_imagens->setCurrentWidget(ef ? m_image1 : m_image2);
    // Mudar o menu pede a senha do menu enquanto ela não foi dada nesta execução.
    platform::logFailure(m_comandos->MainMenu1Change(-1), u"Janela principal: senha do menu");
}

void TEFPrinc::executarItem(int no, bool doMenu)
{
    // runCommand() receives the Status of the command, so a failure is dealt with there and the
    // header below is refreshed in either case.
    platform::ui::runCommand(this, [this, no, doMenu] { return m_comandos->executar(no, doMenu); });
    // O seletor de um comando pode ter trocado a empresa, mesmo sem tabela ligada.
    atualizarCabecalho();
}

// Runs a command by its name, for the toolbar, the exercise button and FormShow(). The Orientador
// is called directly, without m_comandos, and returns early because it does not touch the company
// or the exercise.
void TEFPrinc::executarBotao(const QString &nome)
{
    if (nome == u"SpdBttnOrientadorClick") {
        platform::ui::runCommand(this, [this] { return SpdBttnOrientadorClick(); });
        return;
    }
    platform::ui::runCommand(this, [this, nome] { return m_comandos->executarComando(nome, false); });
    atualizarCabecalho();
}

// The startup steps that need the window. Order matters: the office data comes first because the
// menus depend on its state, and the questions come after the menus are ready and the wait cursor
// is gone.
void TEFPrinc::FormShow(const QString &parametroInicial)
{
    const shell::DadosEscritorio escritorio = m_dados.escritorio();
    m_estado.NomeEscritorio = escritorio.razaoSocial;
    m_estado.EstadoEscritorio = escritorio.estado;

    // Values left in the user's registry under the Atualizador key. Each write is logged on its
    // own if it fails, and startup goes on.
    RegistryIni atualizador(Hive::CurrentUser, QStringLiteral("Software\\Vorn\\Atualizador\\Configuracao"));
    platform::logFailure(atualizador.writeString(u"EF", u"Vers_Atual", QStringLiteral("2010.10")),
                          u"Janela principal atualizador: gravação da configuração EF/Vers_Atual");
    platform::logFailure(atualizador.writeString(u"EF", u"VG_Dt_Atual", QStringLiteral("27/09/2010")),
                          u"Janela principal atualizador: gravação da configuração EF/VG_Dt_Atual");
    platform::logFailure(atualizador.writeString(u"Geral", u"Nome", escritorio.razaoSocial),
                          u"Janela principal atualizador: gravação da configuração Geral/Nome");

    // The constructor already did this, but the office's state has only now been read into
    // EstadoEscritorio, and it decides which items are visible and their captions.
    HabilitaMenu();
    if (parametroInicial == QStringView(shell::kParametroContabil))
        executarBotao(QStringLiteral("EscritaFiscalClick"));
    // Ends the wait cursor set in the constructor.
    unsetCursor();

    // Uma unidade de dados que não é a C: precisa estar montada nesta máquina.
    const QString pasta = m_estado.PastaDados;
    // With "f:\Dados" the folder tested is "F" under Paths::root(), and the warning names it if it
    // is not there. A path without a drive letter, such as a network one, gives the general
    // warning only. Either way startup continues.
    if (!pasta.startsWith(QStringLiteral("C:"), Qt::CaseInsensitive)) {
        const bool letra = pasta.size() >= 2 && pasta.at(0).isLetter() && pasta.at(1) == QLatin1Char(':');
        const QString unidade = letra ? Paths::root() + QLatin1Char('/') + pasta.at(0).toUpper() : QString();
        if (!letra || !QFileInfo(unidade).isDir()) {
            // A unidade é uma pasta da raiz de dados: diz qual, para quem liga a pasta da rede.
            const QString onde = letra ? QStringLiteral("\r\rA unidade ") + pasta.left(2).toUpper()
                                             + QStringLiteral(" deste computador é a pasta ")
                                             + QDir::toNativeSeparators(unidade) + QLatin1Char('.')
                                       : QString();
            platform::ui::showInformation(this, kMapeamento + onde);
        }
    }

    // The default "N" means the reminder is still to be shown. Answering no records "S" and ends
    // it; answering yes records nothing, so it returns at the next start.
    if (m_cfg.readString(u"Msg", u"Orientador", QStringLiteral("N")) != u"S"
        && !platform::ui::askYesNo(this, kAvisoOrientador))
        platform::logFailure(m_cfg.writeString(u"Msg", u"Orientador", QStringLiteral("S")),
                              u"Janela principal cfg: gravação da configuração Msg/Orientador");

    // With no value recorded the default is "S", so a new installation goes through here. Only
    // after RdxrTbSstm() succeeds is "N" written; both returns leave the flag as it was and also
    // end FormShow() at this point.
    if (m_cfg.readString(u"Outros1", u"PrimeiroAcesso", QStringLiteral("S")) == u"S") {
        // Como pelo menu, a criação das tabelas do sistema é confirmada antes.
        // Cancelado ou com erro, o primeiro acesso fica para a próxima partida.
        if (!platform::ui::askYesCancel(this, tabelas::ManutencaoSistema::TextoConfirmacaoReindexacao()))
            return;
        if (!m_dados.RdxrTbSstm(true))
            return;
        platform::logFailure(m_cfg.writeString(u"Outros1", u"PrimeiroAcesso", QStringLiteral("N")),
                              u"Janela principal cfg: gravação da configuração Outros1/PrimeiroAcesso");
    }
    // O contato do suporte do estado e da cidade do escritório.
    if (m_telefone->text() == u"- - -") {
        // Done only while the label still has its initial dashes, so a later FormShow() keeps the
        // contact already found.
        m_telefone->setText(shell::TextoContatoSuporte(escritorio.estado, escritorio.cidade, contatoSuporteDaMaquina));
        m_telefone->repaint();
    }
    atualizarCabecalho();
}

// Called during long passes that do not return to the event loop, hence the immediate steps:
// activate() lays out the status bar at once, and repaint() paints now where update() would wait
// for an event.
void TEFPrinc::mostrarTabelaEmTrabalho(const QString &texto)
{
    m_lbelTabela->setText(texto);
    if (!m_lbelTabela->isVisible()) {
        m_lbelTabela->show();
        if (QLayout *disposicao = statusBar()->layout())
            disposicao->activate();
    }
    m_lbelTabela->repaint();
}

void TEFPrinc::mostrarAndamento(int posicao, int maximo)
{
    // A negative maximum is the signal that the work has ended: both widgets disappear and the
    // position is ignored.
    if (maximo < 0) {
        m_lbelTabela->hide();
        m_progressBar1->hide();
        return;
    }
    // A maximum of zero gives the range 0 to 0, which QProgressBar shows as a busy indicator with
    // no percentage.
    m_progressBar1->setRange(0, maximo);
    // QProgressBar ignores a value outside its range, so the position is limited first: 120 of 100
    // shows as 100 instead of leaving the bar where it was.
    m_progressBar1->setValue(std::clamp(posicao, 0, maximo));
    if (!m_progressBar1->isVisible()) {
        // Mostrados no meio de uma passagem, que não devolve o controle ao laço de
        // eventos: a barra de estado se refaz aqui mesmo, antes de pintar.
        m_lbelTabela->show();
        m_progressBar1->show();
        if (QLayout *disposicao = statusBar()->layout())
            disposicao->activate();
    }
    m_lbelTabela->repaint();
    m_progressBar1->repaint();
}

// The conversion asks for the option through the function passed in. The dialog takes the active
// window as parent, so it opens over the screen that requested it and not behind it; the main
// window serves when none is active.
Status TEFPrinc::ConverteString(platform::db::Dataset &tabela, const QString &nomeCampo, int quantidade)
{
    return shell::ConverteString(tabela, nomeCampo, quantidade,
                                 [this] { return EscolherConversao(QApplication::activeWindow() ? QApplication::activeWindow() : this); });
}

// Copies the grid as text, with the fields in the order of its columns. A grid without a model,
// source or table is not an error: nothing is copied and the clipboard stays as it was.
Status TEFPrinc::CopiarDBGrid(platform::ui::DbGrid &grade)
{
    platform::ui::DatasetModel *modelo = grade.datasetModel();
    if (!modelo || !modelo->dataSource() || !modelo->dataSource()->dataset())
        return {};
    QStringList campos;
    for (int c = 0; c < modelo->columnCount(); ++c)
        campos << modelo->column(c).field;
    m_interacao.ampulheta(true);
    const auto texto = shell::TextoLinhasGrade(*modelo->dataSource()->dataset(), campos);
    // The hourglass is turned off before the result is examined, so it does not stay on when the
    // text could not be made.
    m_interacao.ampulheta(false);
    if (!texto)
        return texto.error();
    m_interacao.copiarParaAreaTransferencia(*texto);
    return {};
}

void TEFPrinc::ChamarSelecaoPeriodo(const QString &DataInicial, const QString &DataFinal)
{
    const comum::PeriodoImpressao proposto = comum::AtribuirPeriodoImpressao(
        {m_estado.DtInicImpressao, m_estado.DtFinlImpressao}, {DataInicial, DataFinal});
    // The proposed period goes into the state before the dialog opens, so it remains when the user
    // cancels; confirming replaces it with the chosen one.
    m_estado.DtInicImpressao = proposto.DtInicImpressao;
    m_estado.DtFinlImpressao = proposto.DtFinlImpressao;
    QWidget *dono = QApplication::activeWindow() ? QApplication::activeWindow() : this;
    if (const auto escolhido = MostrarSelecaoPeriodo(dono, m_estado.ExercicioAtual.toInt(), proposto)) {
        m_estado.DtInicImpressao = escolhido->DtInicImpressao;
        m_estado.DtFinlImpressao = escolhido->DtFinlImpressao;
    }
}

// The rule itself is in shell::ExercicioFalso(); here its messages are shown one by one, in order,
// before the verdict is returned to the caller.
bool TEFPrinc::ExercicioFalso(const QString &ano)
{
    const auto v = shell::ExercicioFalso(m_estado, ano);
    for (const QString &m : v.mensagens)
        platform::ui::showPlain(this, m);
    return v.falso;
}

// Common end of the dialog and of the next and previous year commands. The header and the CFOP
// mask are taken from m_estado, not from ano, so they follow whatever AlterarExercicio() left
// there and must come after it.
void TEFPrinc::aplicarExercicio(int ano)
{
    const auto troca = shell::AlterarExercicio(m_estado, m_cfg, ano);
    if (!troca.mensagem.isEmpty())
        platform::ui::showPlain(this, troca.mensagem);
    atualizarCabecalho();
    m_dados.aplicarMascaraCfop(m_estado.MascaraCfop);
}

void TEFPrinc::restaurar()
{
    // show() alone would leave a minimized window minimized, so that case needs showNormal().
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void TEFPrinc::closeEvent(QCloseEvent *event)
{
    // The exit was already confirmed and the state saved, so a second close request goes through
    // without asking or saving again.
    if (m_fechando) {
        event->accept();
        return;
    }
    if (!platform::ui::askYesCancel(this, kConfirmaSaida)) {
        event->ignore();
        return;
    }
    // Saved before CloseAll() because the current company and the office are still read from the
    // data modules here. A failure is shown but does not stop the exit.
    if (auto s = m_estado.gravarNaSaida(m_cfg, m_dados.empresaAtual().codigoEmpresaAtual(), m_dados.escritorio()); !s)
        platform::ui::showError(this, s.error());
    m_dados.CloseAll();
    // Set before the other windows are closed, so that a close request reaching this window
    // meanwhile takes the short path above.
    m_fechando = true;
    for (QWidget *janela : QApplication::topLevelWidgets())
        if (janela != this && janela->isVisible())
            janela->close();
    event->accept();
}

// Only the passage from the normal state to minimized changes the icon text; a window minimized
// while maximized keeps its title.
void TEFPrinc::changeEvent(QEvent *evento)
{
    // Minimizada, a janela mostra o título espaçado; ele não volta ao restaurar. É o
    // título do ícone desta janela (o que a área de trabalho mostra dela minimizada),
    // não o nome do programa, que o Qt acrescenta ao título de toda janela.
    if (evento->type() == QEvent::WindowStateChange && isMinimized()
        && !(static_cast<QWindowStateChangeEvent *>(evento)->oldState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        setWindowIconText(QStringLiteral(" E s c r i t a    F i s c a l"));
    QMainWindow::changeEvent(evento);
}

// Receives the events of the whole application, so each branch tests the type before anything
// else. Only F1 is consumed; the mouse events go on to their widgets after being used.
bool TEFPrinc::eventFilter(QObject *objeto, QEvent *evento)
{
    // Qt delivers a key first to the native window object and then to the widget. Testing for a
    // widget opens the help once per key press, and returning true keeps the key from going up to
    // the parents.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F1
        && objeto->isWidgetType()) {
        AbrirHelp(QApplication::activeWindow());
        return true;
    }
    if (evento->type() == QEvent::MouseMove && (objeto == m_image1 || objeto == m_image2)) {
        // As notícias abrem uma vez por execução, no primeiro movimento do mouse.
        if (m_estado.MostrarNoticias && !m_estado.NoticiasExibidas) {
            // Marked before the page is opened, so the mouse movements that follow do not open it
            // again. With no site address nothing is shown, as the user did not ask for this page.
            m_estado.NoticiasExibidas = true;
            platform::logFailure(abrirPaginaSite(QStringLiteral("Noticias.htm"), false), u"Janela principal: notícias");
        }
    }
    // The name is a plain label with no click signal, so the release of a mouse button over it
    // stands in for one.
    if (evento->type() == QEvent::MouseButtonRelease && objeto == m_nomeEmpresa)
        platform::ui::runCommand(this, [this] { return DBText1Click(); });
    return QMainWindow::eventFilter(objeto, evento);
}

// --- destinos ------------------------------------------------------------------

void TEFPrinc::registrarDestinosDaCasca()
{
    // Adapts a method without parameters to the (node, from menu) form the table expects, dropping
    // both values. Within this function the name hides the acao() method.
    const auto acao = [this](Status (TEFPrinc::*f)()) { return [this, f](int, bool) { return (this->*f)(); }; };
    registrarJanela(QStringLiteral("Sair"), [this](int, bool) {
        close();
        return Status();
    });
    registrarJanela(QStringLiteral("ModuloEscritaFiscal"), [this](int, bool) {
        // The state changes first, since HabilitaMenu() rebuilds menus, marks and image from it.
        m_estado.alternarModulo(Modulo::EscritaFiscal);
        HabilitaMenu();
        return Status();
    });
    registrarJanela(QStringLiteral("ModuloContabilidade"), [this](int, bool) {
        m_estado.alternarModulo(Modulo::Contabilidade);
        HabilitaMenu();
        return Status();
    });
    registrarJanela(QStringLiteral("TFormExercicioAtual"), acao(&TEFPrinc::AlterarExercicioAtualClick));
    registrarJanela(QStringLiteral("ExercicioProximo"), [this](int, bool) {
        // Based on the exercise in use, not on the saved one: with 2010 active it applies 2011,
        // and the command below applies 2009.
        aplicarExercicio(m_estado.ExercicioAtual.toInt() + 1);
        return Status();
    });
    registrarJanela(QStringLiteral("ExercicioAnterior"), [this](int, bool) {
        aplicarExercicio(m_estado.ExercicioAtual.toInt() - 1);
        return Status();
    });
    registrarJanela(QStringLiteral("TFrmTrocSenh"), acao(&TEFPrinc::SeguranaTrocardeSenha1Click));
    registrarJanela(QStringLiteral("TCalendario"), acao(&TEFPrinc::Calendrio1Click));
    registrarJanela(QStringLiteral("CalendarioObrigacoes"),
                    [this](int, bool) { return abrirPaginaSite(QStringLiteral("Calendar.asp"), true); });
    registrarJanela(QStringLiteral("Noticias"), acao(&TEFPrinc::MostrarNoticiasClick));
    registrarJanela(QStringLiteral("FixarEmpresa"), [this](int, bool) {
        // This command goes through the table, so the mark is flipped here by hand; a click on the
        // box itself flips it without passing through here.
        m_fixarEmpresa->setChecked(!m_fixarEmpresa->isChecked());
        return Status();
    });
    registrarJanela(QStringLiteral("LocalizarPalavra"), [this](int, bool) { return m_comandos->Localizarpalavranomenu(); });
    registrarJanela(QStringLiteral("Ajuda"), [this](int, bool) {
        AbrirHelp(QApplication::activeWindow());
        return Status();
    });
    registrarJanela(QStringLiteral("Orientador"), acao(&TEFPrinc::SpdBttnOrientadorClick));
    registrarJanela(QStringLiteral("Exportador"), acao(&TEFPrinc::ExecutarVornExportador1Click));
    // "Exportação para o SPED" (menu e barra) inicia o mesmo programa exportador.
    registrarJanela(QStringLiteral("ExportadorSPED"), acao(&TEFPrinc::ExecutarVornExportador1Click));
    registrarJanela(QStringLiteral("PromptComando"), acao(&TEFPrinc::PromptdoMSDOS1Click));
    registrarJanela(QStringLiteral("ProgramaFolhaItgrCtbl"), acao(&TEFPrinc::IntegraodoDepartamentoPessoal1Click));
    registrarJanela(QStringLiteral("Calculadora"), [this](int, bool) {
        (void)platform::ui::showCalculator(this);
        return Status();
    });
}

// Looks in both tables, windows and dialogs, so a command can be checked before it is run.
bool TEFPrinc::disponivel(const QString &destino) const
{
    return m_destinos.contains(destino) || m_dialogos.contains(destino);
}

Status TEFPrinc::abrirDialogo(const shell::DialogoComando &dialogo, int no)
{
    const auto it = m_dialogos.constFind(dialogo.dialogo);
    // A dialog nobody registered ends the command with a silent abort and not with success, so the
    // caller can tell that nothing was opened.
    if (it == m_dialogos.constEnd())
        return platform::ui::silentAbort();
    return (*it)(dialogo, no);
}

Status TEFPrinc::abrir(const QString &destino, int no, bool doMenu)
{
    const auto it = m_destinos.constFind(destino);
    if (it == m_destinos.constEnd())
        return platform::ui::silentAbort();
    // The node and the origin are passed on as received; each registered function decides whether
    // it needs them.
    return (*it)(no, doMenu);
}

// --- comandos da casca ---------------------------------------------------------

Status TEFPrinc::AlterarExercicioAtualClick()
{
    // Opens on the exercise kept in the configuration, not on the one in m_estado. As there is no
    // cancel, merely opening and closing applies that year, already limited to the dialog's range.
    TFormExercicioAtual dialogo(this, shell::ExercicioDaConfiguracao(m_cfg));
    dialogo.exec();
    // Fechar o diálogo de qualquer jeito aplica o ano mostrado.
    aplicarExercicio(dialogo.exercicio());
    return {};
}

Status TEFPrinc::SeguranaTrocardeSenha1Click()
{
    comum::TFrmTrocSenh janela(this, m_senha);
    janela.exec();
    return {};
}

Status TEFPrinc::Calendrio1Click()
{
    // The window writes each change straight into DataCalendario, so the result of exec() has
    // nothing to add.
    TCalendario janela(this, m_estado.DataCalendario);
    janela.exec();
    return {};
}

Status TEFPrinc::MostrarNoticiasClick()
{
    // Each call flips the option, then brings the menu mark and the saved setting into line with
    // it. The page opens both when turning it on and when turning it off.
    m_estado.MostrarNoticias = !m_estado.MostrarNoticias;
    if (QAction *a = acao(m_arvore.porComando(u"MostrarNoticiasClick")))
        a->setChecked(m_estado.MostrarNoticias);
    platform::logFailure(m_cfg.writeString(u"Config", u"MostrarNoticias",
                                           m_estado.MostrarNoticias ? QStringLiteral("S") : QStringLiteral("N")),
                         u"Janela principal: gravação da configuração Config/MostrarNoticias");
    // Without this, turning the option on would open the page here and again at the next mouse
    // movement over the module image.
    m_estado.NoticiasExibidas = true;
    return abrirPaginaSite(QStringLiteral("Noticias.htm"), true);
}

// avisarSemEndereco separates commands the user gave, which deserve an explanation when no address
// is configured, from the automatic news, which stay quiet. In both cases a missing address
// returns success.
Status TEFPrinc::abrirPaginaSite(const QString &pagina, bool avisarSemEndereco)
{
    QString endereco = comum::EnderecoSite();
    if (endereco.isEmpty()) {
        if (avisarSemEndereco)
            platform::ui::showInformation(this, kSiteNaoConfigurado);
        return {};
    }
    // Added when absent, so that the page name does not run into the end of the address.
    if (!endereco.endsWith(QLatin1Char('/')))
        endereco += QLatin1Char('/');
    const QUrl url(endereco + pagina);
    // Só páginas da internet: o endereço vem da configuração, não abre arquivos nem programas.
    if (url.scheme() == u"https" || url.scheme() == u"http")
        QDesktopServices::openUrl(url);
    return {};
}

Status TEFPrinc::SpdBttnOrientadorClick()
{
    // Set here because the toolbar button comes straight to this method, without passing through
    // m_comandos.
    m_estado.MenuClicado = QStringLiteral("Orientador Vorn");
    const QString programa = programaInstalado(QStringLiteral("C:\\Vorn\\Orientador\\Orientador.exe"));
    if (programa.isEmpty()) {
        platform::ui::showInformation(this, kOrientadorAusente);
        return platform::ui::silentAbort();
    }
    // Started detached, so it goes on after this program closes. The path is passed apart from the
    // empty argument list, so spaces in it would not split it.
    QProcess::startDetached(programa, {});
    return {};
}

Status TEFPrinc::ExecutarVornExportador1Click()
{
    const QString programa = programaInstalado(QStringLiteral("C:\\Vorn\\Exportador\\Exportador.exe"));
    if (programa.isEmpty()) {
        platform::ui::showInformation(this, QStringLiteral("O VornExportador não está instalado neste computador.\r"
                                                           "Faça download deste aplicativo através do site ")
                                                + comum::EnderecoSite());
        // An absent exporter ends as a normal return once the user has been told, whereas the
        // absent Orientador ends in a silent abort.
        return {};
    }
    QProcess::startDetached(programa, {});
    return {};
}

Status TEFPrinc::PromptdoMSDOS1Click()
{
    return common::AbrirPromptComando();
}

Status TEFPrinc::IntegraodoDepartamentoPessoal1Click()
{
    if (!platform::ui::askYesCancel(this, QStringLiteral("A integração é feita através do sistema VornFolha.\r  Deseja "
                                                         "executá-lo para realizar a integração?  ")))
        return platform::ui::silentAbort();
    // O programa da folha na pasta fixa da unidade C:, ou instalado ao lado deste.
    QString programa = programaInstalado(QStringLiteral("C:\\Jub\\Vezav\\Vezav.exe"));
    const QString aqui = QCoreApplication::applicationDirPath();
    // The order gives the preference: the fixed path, then the neighbouring folder, then the one
    // inside this program's. Each candidate is considered only while nothing has been found.
    for (const QString &vizinho : QStringList{aqui + QStringLiteral("/../folha/folha"), aqui + QStringLiteral("/folha")})
        if (programa.isEmpty() && QFileInfo(vizinho).isExecutable())
            programa = QFileInfo(vizinho).absoluteFilePath();
    if (programa.isEmpty()) {
        platform::ui::showError(this, QStringLiteral("Este computador não possui o VornFolha instalado."));
        return platform::ui::silentAbort();
    }
    // ItgrCtbl goes as a separate argument, which tells the payroll program what it was called
    // for.
    QProcess::startDetached(programa, {QStringLiteral("ItgrCtbl")});
    return {};
}

Status TEFPrinc::DBText1Click()
{
    if (!m_dados.empresaAtual().haEmpresas())
        return {};
    // The company is released before the choice opens, and it stays released when the choice is
    // cancelled.
    m_fixarEmpresa->setChecked(false);
    if (!m_dados.empresaAtual().escolherEmpresa())
        return platform::ui::silentAbort();
    atualizarCabecalho();
    return {};
}

void TEFPrinc::AbrirHelp(QWidget *janelaAtiva)
{
    // The help is requested by the object name and title of the active window, so renaming a
    // window's objectName changes what is asked for. With no active window, the main one is used.
    QWidget *janela = janelaAtiva ? janelaAtiva : this;
    platform::logFailure(
        common::ajuda::AbrirAjuda(QStringLiteral("EF"), janela->objectName(), janela->windowTitle(), m_interacao),
        u"Ajuda");
}

} // namespace fiscal::janelas
