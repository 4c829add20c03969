// A janela principal do programa da folha.
#include "folha/shell/janelas/dpprinc.h"
#include "common/ajuda/ajuda.h"

#include "common/interacao/janelas/interacaojanelas.h"
#include "common/janelas/janelatrocasenha.h"
#include "common/regras/contatosuporte.h"
#include "common/tabelas/camposfolha.h"
#include "folha/shell/competencia.h"
#include "folha/shell/janelas/sobre.h"
#include "folha/shell/inicializacao.h"
#include "folha/shell/programasexternos.h"
#include "platform/errors/abort.h"
#include "platform/db/dataset.h"
#include "platform/errors/logfailure.h"
#include "platform/settings/folders.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/ui/command.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dialogdefaults.h"
#include "platform/ui/keyboardreturn.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace folha::janelas {

using shell::ComandoFolha;
using shell::ItemMenuFolha;

namespace {

const QString kConfirmaSaidaFolha =
    QStringLiteral("Lembrete: faça cópia de segurança (backup)\rperiodicamente ou após ter realizado muitos\r"
                   "        lançamentos no sistema.\r\r\r      Confirma a saída do sistema?");
const QString kLembreteOrientador =
    QStringLiteral("Você pode solucionar suas dúvidas sobre o sistema clicando\r\r      no botão    ORIENTADOR VORN + "
                   "SUPORTE TÉCNICO\r             ou pressionando as teclas Ctrl+O.\r\rEsta mensagem deve ser exibida "
                   "novamente?");
const QString kDicaFixar = QStringLiteral("Fixa esta empresa em todas as opções do sistema");
const QString kSiteNaoConfigurado = QStringLiteral("O endereço do site Vorn não está configurado neste computador.");

// Chave da máquina onde ficam a unidade de dados e os contatos do suporte, a mesma
// dos dois programas.
const QString kChaveProduto = QStringLiteral("Software\\Vorn\\VornEscrita");

// O contato do suporte guardado na chave da máquina (seção "Suporte"), pelo nome.
QString contatoSuporteDaMaquina(const QString &nome)
{
    const auto chave = platform::settings::RegistryKey::open(platform::settings::Hive::LocalMachine,
                                                             QString(kChaveProduto + QStringLiteral("\\Suporte")),
                                                             platform::settings::RegistryKey::Mode::Existing);
    return chave ? chave->readString(nome) : QString();
}

} // namespace

TDPPrinc::TDPPrinc(shell::EstadoFolha &estado, shell::DadosComandoFolha &dados,
                   platform::settings::RegistryIni &configuracao, QString caminhoVornComp, GanchosPrincipal ganchos,
                   QWidget *parent)
    : QMainWindow(parent), m_estado(estado), m_dados(dados), m_cfg(configuracao),
      m_caminhoVornComp(std::move(caminhoVornComp)), m_ganchos(std::move(ganchos)),
      m_menu(shell::MenuFolha::padrao()), m_senha(configuracao), m_interacao(this)
{
    qApp->installEventFilter(this);
    platform::ui::guardDialogDefaultButtons();
    platform::ui::installKeyboardReturn();
    platform::ui::fillScreenWhenShownMaximized();
    setObjectName(QStringLiteral("DPPrinc"));
    setWindowTitle(QString::fromUtf16(shell::kTituloAplicacao));
    resize(1000, 700);
    m_pergunta = new TFrmInputQueryVorn(this);
    m_criandoTabelas = new TCriandoTabelas(this);
    m_interacao.ligarCriacao(m_criandoTabelas);
    // A calculadora do programa no menu da pergunta (F9).
    common::AdicionarCalculadora(m_pergunta, m_pergunta->menu(), &m_interacao);
    m_comandos = std::make_unique<shell::PadraoComandoFolha>(
        m_menu, m_estado, m_senha, m_dados, *this, m_interacao,
        [this](const QString &titulo, const QString &pergunta, const QString &inicial) {
            return MostrarPergunta(*m_pergunta, titulo, pergunta, inicial);
        });
    // A pasta dos relatórios do usuário.
    if (const auto rltr = platform::settings::Paths::nativePath(QStringLiteral("C:\\Jub\\Vezav\\RltrUser")))
        (void)platform::settings::makeFolder(*rltr);
    montarMenus();
    montarBarra();
    montarCentro();
    registrarAcoesDaCasca();
    common::EscreverPainelDeEstado(this, QStringLiteral("Preparando arquivos ..."));
    common::MostrarDicasNaBarraDeEstado(this);
    m_rede = new shell::AtualizacaoRede(
        [this] {
            return m_ganchos.tabelasCompartilhadas ? m_ganchos.tabelasCompartilhadas()
                                                   : std::vector<platform::db::Dataset *>{};
        },
        shell::kIntervaloAtualizacaoMs, this);
    m_rede->iniciar();
    if (const int noticias = m_menu.porComando(u"MostrarNoticiasClick"); noticias >= 0)
        acao(noticias)->setChecked(m_estado.MostrarNoticias);
}

namespace {

/// A tecla de acesso da legenda (o caractere depois de um "&" sozinho), em maiúscula.
QChar TeclaDeAcesso(const QString &legenda)
{
    for (qsizetype i = 0; i + 1 < legenda.size(); ++i) {
        if (legenda.at(i) != u'&')
            continue;
        if (legenda.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return legenda.at(i + 1).toUpper();
    }
    return {};
}

/// Num menu com itens de mesma tecla de acesso ("Cadastro de &Empresas" e
/// "&Exportação"), a primeira vez que a tecla é pressionada leva ao primeiro deles, de
/// cima para baixo; as seguintes passam ao próximo e Enter executa o escolhido.
class TeclaDeAcessoRepetida : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        auto *menu = qobject_cast<QMenu *>(objeto);
        if (!menu)
            return false;
        if (evento->type() == QEvent::Show)
            menu->setProperty(kUltima, QVariant());
        if (evento->type() != QEvent::KeyPress)
            return false;
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            return false;
        const QString texto = tecla->text().toUpper();
        if (texto.size() != 1 || !texto.at(0).isLetterOrNumber())
            return false;
        QList<QAction *> iguais;
        for (QAction *a : menu->actions())
            if (a->isVisible() && a->isEnabled() && !a->isSeparator() && TeclaDeAcesso(a->text()) == texto.at(0))
                iguais << a;
        if (iguais.size() < 2)
            return false;
        const qsizetype atual = iguais.indexOf(menu->activeAction());
        const bool repetida = menu->property(kUltima).toString() == texto && atual >= 0;
        menu->setProperty(kUltima, texto);
        menu->setActiveAction(repetida ? iguais.at((atual + 1) % iguais.size()) : iguais.first());
        return true;
    }

private:
    static constexpr const char *kUltima = "teclaDeAcessoUltima";
};

} // namespace

TDPPrinc::~TDPPrinc() = default;

void TDPPrinc::montarMenus()
{
    m_acoes.assign(m_menu.itens().size(), nullptr);
    m_teclaRepetida = new TeclaDeAcessoRepetida(this);
    for (int topo : m_menu.menusTopo()) {
        QMenu *menu = menuBar()->addMenu(m_menu.item(topo).legenda);
        menu->installEventFilter(m_teclaRepetida);
        m_acoes[static_cast<std::size_t>(topo)] = menu->menuAction();
        montarMenu(menu, topo);
    }
}

void TDPPrinc::montarMenu(QMenu *menu, int pai)
{
    for (int filho : m_menu.item(pai).filhos) {
        const ItemMenuFolha &item = m_menu.item(filho);
        QAction *acao = nullptr;
        if (item.separador()) {
            acao = menu->addSeparator();
        } else if (item.submenu()) {
            QMenu *sub = menu->addMenu(item.legenda);
            sub->installEventFilter(m_teclaRepetida);
            acao = sub->menuAction();
            montarMenu(sub, filho);
        } else {
            acao = menu->addAction(item.legenda);
            // A barra de estado mostra a dica do item sob o mouse.
            acao->setStatusTip(item.dica.isEmpty() ? shell::SemAceleradorFolha(item.legenda).simplified() : item.dica);
            if (!item.atalho.isEmpty())
                acao->setShortcut(QKeySequence(item.atalho));
            acao->setCheckable(item.marcavel);
            acao->setVisible(!item.oculto);
            connect(acao, &QAction::triggered, this, [this, filho] { executarItem(filho, true); });
        }
        acao->setObjectName(item.comando.nome);
        m_acoes[static_cast<std::size_t>(filho)] = acao;
    }
}

void TDPPrinc::montarBarra()
{
    QToolBar *barra = addToolBar(QStringLiteral("Panel1"));
    barra->setObjectName(QStringLiteral("Panel1"));
    barra->setMovable(false);
    for (const shell::BotaoFolha &b : m_menu.botoes()) {
        QAction *acao = barra->addAction(b.dica);
        acao->setToolTip(b.dica);
        acao->setStatusTip(b.dica);
        const QString nome = b.comando;
        connect(acao, &QAction::triggered, this, [this, nome] { executarComando(nome, false); });
        m_botoes.insert(nome, acao);
    }
}

void TDPPrinc::montarCentro()
{
    auto *centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("Image1"));
    // O primeiro movimento do mouse sobre o fundo mostra as notícias (uma vez por execução).
    centro->setMouseTracking(true);
    centro->installEventFilter(this);
    auto *layout = new QVBoxLayout(centro);
    m_nomeEmpresa = new QLabel(centro);
    m_nomeEmpresa->setObjectName(QStringLiteral("DBText2"));
    QFont fonte = m_nomeEmpresa->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 4);
    m_nomeEmpresa->setFont(fonte);
    m_fixarEmpresa = new QCheckBox(QStringLiteral("FIXAR EMPRESA (Ctrl+E)"), centro);
    m_fixarEmpresa->setObjectName(QStringLiteral("CkBxFixarEmpresa"));
    m_fixarEmpresa->setToolTip(kDicaFixar);
    m_fixarCompetencia = new QCheckBox(QStringLiteral("FIXAR COMPETÊNCIA (Ctrl+T)"), centro);
    m_fixarCompetencia->setObjectName(QStringLiteral("CkBxFixarCompetencia"));
    m_fixarCompetencia->setToolTip(kDicaFixar);
    connect(m_fixarEmpresa, &QCheckBox::toggled, this, [this](bool marcada) { m_estado.FixarEmpresa = marcada; });
    connect(m_fixarCompetencia, &QCheckBox::toggled, this,
            [this](bool marcada) { m_estado.FixarCompetencia = marcada; });
    m_telefone = new QLabel(QStringLiteral("- - -"), centro);
    m_telefone->setObjectName(QStringLiteral("LbelTelefone"));
    m_telefone->setAlignment(Qt::AlignRight);
    layout->addWidget(m_nomeEmpresa);
    layout->addStretch();
    layout->addWidget(m_fixarEmpresa);
    layout->addWidget(m_fixarCompetencia);
    layout->addWidget(m_telefone);
    setCentralWidget(centro);
}

void TDPPrinc::registrarAcoesDaCasca()
{
    registrarJanela(QStringLiteral("Sair"), [this](const ComandoFolha &, const QString &) {
        close();
        return platform::Status{};
    });
    registrarJanela(QStringLiteral("FixarEmpresa"), [this](const ComandoFolha &, const QString &) {
        m_fixarEmpresa->toggle();
        return platform::Status{};
    });
    registrarJanela(QStringLiteral("FixarCompetencia"), [this](const ComandoFolha &, const QString &) {
        m_fixarCompetencia->toggle();
        return platform::Status{};
    });
    registrarJanela(QStringLiteral("Calculadora"), [this](const ComandoFolha &, const QString &) {
        common::MostrarCalculadora(this, m_interacao);
        return platform::Status{};
    });
    registrarJanela(QStringLiteral("PromptComando"),
                    [](const ComandoFolha &, const QString &) { return common::AbrirPromptComando(); });
    registrarJanela(QStringLiteral("LocalizarPalavra"), [this](const ComandoFolha &, const QString &) {
        return m_comandos->Localizarpalavranomenu();
    });
    registrarJanela(QStringLiteral("Orientador"), [this](const ComandoFolha &, const QString &) {
        m_estado.MenuClicado = QStringLiteral("Orientador Vorn");
        const shell::ProgramaExterno orientador = shell::ComandoOrientador();
        if (!shell::ProgramaInstalado(orientador)) {
            m_interacao.informar(shell::MensagemOrientadorAusente());
            return platform::Status(platform::ui::silentAbort());
        }
        return shell::IniciarProgramaExterno(orientador);
    });
    registrarJanela(QStringLiteral("Exportador"), [this](const ComandoFolha &, const QString &) {
        const shell::ProgramaExterno exportador = shell::ComandoExportador();
        if (!shell::ProgramaInstalado(exportador)) {
            m_interacao.informar(shell::MensagemExportadorAusente());
            return platform::Status{};
        }
        return shell::IniciarProgramaExterno(exportador);
    });
    registrarJanela(QStringLiteral("Ajuda"), [this](const ComandoFolha &, const QString &) {
        // A ajuda da janela ativa; sem o programa de ajuda, o aviso.
        QWidget *ativa = QApplication::activeWindow() ? QApplication::activeWindow() : this;
        return common::ajuda::AbrirAjuda(QStringLiteral("DP"), ativa->objectName(), ativa->windowTitle(), m_interacao);
    });
    registrarJanela(QStringLiteral("MostrarNoticias"), [this](const ComandoFolha &, const QString &) {
        m_estado.MostrarNoticias = !m_estado.MostrarNoticias;
        if (QAction *a = acaoDoComando(u"MostrarNoticiasClick"))
            a->setChecked(m_estado.MostrarNoticias);
        platform::Status gravou = m_cfg.writeString(u"Config", u"MostrarNoticias", m_estado.MostrarNoticias ? u"S" : u"N");
        m_estado.NoticiasExibidas = true;
        abrirPaginaSite(QStringLiteral("Noticias.htm"), true);
        return gravou;
    });
    registrarJanela(QStringLiteral("TFrmCalendarioObrigacoes"), [this](const ComandoFolha &, const QString &) {
        abrirPaginaSite(QStringLiteral("Calendar.asp"), true);
        return platform::Status{};
    });
    registrarJanela(QStringLiteral("TFrmTrocSenh"), [this](const ComandoFolha &, const QString &) {
        comum::TFrmTrocSenh janela(this, m_senha);
        janela.exec();
        return platform::Status{};
    });
    registrarJanela(QStringLiteral("TFrmSobre"), [this](const ComandoFolha &, const QString &) {
        TFrmSobre janela(this);
        janela.exec();
        return platform::Status{};
    });
}

QAction *TDPPrinc::acao(int item) const
{
    return item >= 0 && static_cast<std::size_t>(item) < m_acoes.size() ? m_acoes[static_cast<std::size_t>(item)]
                                                                       : nullptr;
}

QAction *TDPPrinc::acaoDoComando(QStringView nome) const
{
    return acao(m_menu.porComando(nome));
}

QAction *TDPPrinc::botao(const QString &nome) const
{
    return m_botoes.value(nome);
}

void TDPPrinc::registrarJanela(const QString &destino, Abridor abridor)
{
    m_destinos.insert(destino, std::move(abridor));
}

bool TDPPrinc::disponivel(const QString &destino) const
{
    return m_destinos.contains(destino);
}

platform::Status TDPPrinc::abrir(const QString &destino, const ComandoFolha &comando, const QString &competencia)
{
    const auto abridor = m_destinos.value(destino);
    if (!abridor)
        return {};
    // A marca das cópias em imagem vale só para o relatório do comando que a põe.
    m_estado.TipoRltrJpg.clear();
    m_estado.NomeRltrJpg.clear();
    return abridor(comando, competencia);
}

void TDPPrinc::rodar(const std::function<platform::Status()> &comando)
{
    platform::ui::runCommand(this, comando);
    atualizarCabecalho();
}

void TDPPrinc::executarItem(int item, bool doMenu)
{
    rodar([this, item, doMenu] { return m_comandos->executar(item, doMenu); });
}

void TDPPrinc::executarComando(const QString &nome, bool doMenu)
{
    rodar([this, nome, doMenu] { return m_comandos->executarComando(nome, doMenu); });
}

void TDPPrinc::abrirJanela(const QString &destino)
{
    rodar([this, destino] { return abrir(destino, ComandoFolha{}, m_estado.CompetenciaAtual); });
}

void TDPPrinc::SenhaNaPartida()
{
    platform::logFailure(m_comandos->MainMenu1Change(m_menu.porComando(u"Sobre2Click"), true), u"Partida: senha do menu");
}

void TDPPrinc::abrirPaginaSite(const QString &pagina, bool avisarSemEndereco)
{
    QString endereco = comum::EnderecoSite();
    if (endereco.isEmpty()) {
        if (avisarSemEndereco)
            m_interacao.informar(kSiteNaoConfigurado);
        return;
    }
    if (!endereco.endsWith(QLatin1Char('/')))
        endereco += QLatin1Char('/');
    const QUrl url(endereco + pagina);
    // Só páginas da internet: o endereço vem da configuração, não abre arquivos nem programas.
    if (url.scheme() == u"https" || url.scheme() == u"http")
        QDesktopServices::openUrl(url);
}

QString TDPPrinc::textoSuporte() const
{
    const shell::DadosEscritorio e = m_ganchos.escritorio ? m_ganchos.escritorio() : shell::DadosEscritorio{};
    return comum::TextoContatoSuporte(e.estado, e.cidade, contatoSuporteDaMaquina);
}

void TDPPrinc::changeEvent(QEvent *evento)
{
    // Minimizada a partir do estado normal, a janela mostra o título do programa.
    if (evento->type() == QEvent::WindowStateChange && isMinimized()
        && !(static_cast<QWindowStateChangeEvent *>(evento)->oldState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        setWindowIconText(QString::fromUtf16(shell::kTituloAplicacao));
    QMainWindow::changeEvent(evento);
}

void TDPPrinc::ligarEmpresas(platform::db::Dataset *empresas)
{
    delete m_fonteEmpresas;
    m_fonteEmpresas = nullptr;
    if (empresas) {
        m_fonteEmpresas = new platform::ui::DataSource(empresas, this);
        connect(m_fonteEmpresas, &platform::ui::DataSource::changed, this, [this] { atualizarCabecalho(); });
    }
    atualizarCabecalho();
}

std::optional<QString> TDPPrinc::FazerPergunta(const QString &titulo, const QString &pergunta, bool canceladaConfere)
{
    auto resposta = MostrarPergunta(*m_pergunta, titulo, pergunta, m_estado.CompetenciaAtual);
    if (!resposta && canceladaConfere)
        resposta = QString();
    if (!resposta || !shell::VerComp(m_interacao, *resposta, m_estado.ExemploCompetencia))
        return std::nullopt;
    m_estado.CompetenciaAtual = *resposta;
    return resposta;
}

void TDPPrinc::atualizarCabecalho()
{
    QString nome;
    if (platform::db::Dataset *empresas = m_fonteEmpresas ? m_fonteEmpresas->dataset() : nullptr) {
        if (empresas->isActive() && (!empresas->isEmpty() || empresas->state() == platform::db::DatasetState::Insert))
            if (platform::db::Field *campo = empresas->findField(folha::campos::Razao_Social))
                nome = campo->asString();
    }
    m_nomeEmpresa->setText(nome);
}

QString TDPPrinc::nomeEmpresaExibido() const
{
    return m_nomeEmpresa->text();
}

void TDPPrinc::restaurar()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void TDPPrinc::FormShow(const QString &parametroInicial)
{
    if (m_ganchos.nomeEscritorio)
        m_estado.NomeEscritorio = m_ganchos.nomeEscritorio();
    m_estado.FiltrarEmpresasInativas = true;
    m_estado.ExemploCompetencia = QString::fromUtf16(shell::kExemploCompetencia);
    platform::settings::RegistryIni atualizador(platform::settings::Hive::CurrentUser,
                                                QString::fromUtf16(shell::kChaveAtualizador));
    platform::logFailure(atualizador.writeString(u"DP", u"Vers_Atual", shell::kVersaoFolha), u"Valores do atualizador");
    platform::logFailure(atualizador.writeString(u"DP", u"VG_Dt_Atual", shell::kDataVersaoFolha), u"Valores do atualizador");
    platform::logFailure(atualizador.writeString(u"Geral", u"Nome", m_estado.NomeEscritorio),
                         u"Valores do atualizador");
    common::EscreverPainelDeEstado(this, QStringLiteral("Pronto"));
    if (parametroInicial == QStringView(shell::kParametroIntegracao))
        executarComando(QStringLiteral("IntegraocomoVornContbil1Click"), false);
    if (m_cfg.readString(u"Msg", u"Orientador", QStringLiteral("N")) != u"S" && !m_interacao.simNao(kLembreteOrientador))
        platform::logFailure(m_cfg.writeString(u"Msg", u"Orientador", u"S"), u"Aviso do orientador");
    if (m_cfg.readString(u"Outros1", u"PrimeiroAcesso", QStringLiteral("S")) == u"S") {
        if (m_ganchos.primeiroAcesso)
            rodar(m_ganchos.primeiroAcesso);
        platform::logFailure(m_cfg.writeString(u"Outros1", u"PrimeiroAcesso", u"N"), u"Primeiro acesso");
    }
    common::EscreverPainelDeEstado(this, QStringLiteral("Pronto"));
    if (m_telefone->text() == u"- - -")
        m_telefone->setText(textoSuporte());
}

void TDPPrinc::DBText2Click()
{
    if (!m_dados.haEmpresas())
        return;
    m_fixarEmpresa->setChecked(false);
    // Qualquer resposta além de OK só desiste: a empresa atual fica.
    (void)m_dados.escolherEmpresa();
    atualizarCabecalho();
}

bool TDPPrinc::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonRelease && objeto == m_nomeEmpresa
        && static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton) {
        DBText2Click();
        return true;
    }
    // As notícias na primeira passagem do mouse pelo centro da janela.
    if (evento->type() == QEvent::MouseMove && objeto == centralWidget() && m_estado.MostrarNoticias
        && !m_estado.NoticiasExibidas) {
        m_estado.NoticiasExibidas = true;
        abrirPaginaSite(QStringLiteral("Noticias.htm"), false);
    }
    // F1 em qualquer janela do programa abre a ajuda da janela ativa.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F1
        && objeto->isWidgetType()) {
        QWidget *ativa = QApplication::activeWindow() ? QApplication::activeWindow() : this;
        platform::logFailure(
            common::ajuda::AbrirAjuda(QStringLiteral("DP"), ativa->objectName(), ativa->windowTitle(), m_interacao),
            u"Ajuda");
        return true;
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void TDPPrinc::closeEvent(QCloseEvent *evento)
{
    if (m_fechando) {
        evento->accept();
        return;
    }
    if (!m_interacao.simCancelar(kConfirmaSaidaFolha)) {
        evento->ignore();
        return;
    }
    // Sem empresa corrente (as tabelas fechadas por uma restauração) a última gravada fica.
    if (const QString codigo = m_ganchos.codigoEmpresaAtual ? m_ganchos.codigoEmpresaAtual() : QString();
        !codigo.isEmpty())
        platform::logFailure(m_cfg.writeString(u"Tabelas", u"UltmEmpresa", codigo), u"Saída: última empresa");
    if (m_ganchos.escritorio)
        platform::logFailure(shell::GravarIdentificacaoEscritorio(m_cfg, m_ganchos.escritorio()),
                             u"Saída: identificação do escritório");
    if (!m_caminhoVornComp.isEmpty())
        if (auto s = shell::GravarVornComp(m_caminhoVornComp, m_estado.CompetenciaAtual); !s)
            platform::ui::showError(this, s.error());
    m_rede->parar();
    if (m_ganchos.fecharTabelas)
        m_ganchos.fecharTabelas();
    m_fechando = true;
    for (QWidget *janela : QApplication::topLevelWidgets())
        if (janela != this && janela->isVisible())
            janela->close();
    evento->accept();
}

} // namespace folha::janelas
