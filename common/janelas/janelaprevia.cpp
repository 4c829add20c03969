// A janela de visualização dos relatórios.
#include "common/janelas/janelaprevia.h"

#include "common/email/contaemail.h"
#include "common/janelas/emaillog.h"
#include "common/janelas/emailrelatorio.h"
#include "platform/print/printdocument.h"
#include "platform/report/render.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>

namespace comum {

using platform::report::Document;

namespace {

// A folha mostrada: desenha a página atual na escala da janela.
class FolhaPrevia : public QWidget {
public:
    explicit FolhaPrevia(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

    void mostrar(const platform::report::Page *pagina, double escala)
    {
        m_pagina = pagina;
        m_escala = escala;
        const QSizeF tamanho = pagina ? pagina->size * escala : QSizeF();
        setFixedSize(tamanho.toSize());
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (m_pagina) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            platform::report::drawPage(painter, *m_pagina, m_escala);
        }
    }

private:
    const platform::report::Page *m_pagina = nullptr;
    double m_escala = 1.0;
};

bool configurarNoSistema(QPrinter &impressora, int paginas, QWidget *dono)
{
    QPrintDialog dialogo(&impressora, dono);
    dialogo.setMinMax(1, std::max(1, paginas));
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialogo.exec() == QDialog::Accepted;
}

// Cursor de espera enquanto vive.
class CursorEspera {
public:
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

QPushButton *botao(const QString &texto, const char *nome, const QString &dica, QWidget *parent)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QString::fromLatin1(nome));
    if (!dica.isEmpty())
        b->setToolTip(dica);
    b->setAutoDefault(false);
    return b;
}

} // namespace

QString LegendaPrevia(const QString &titulo, int paginas)
{
    if (paginas == 1)
        return titulo + QStringLiteral(" - 1 página");
    return titulo + QStringLiteral(" - ") + QString::number(paginas) + QStringLiteral(" páginas");
}

JanelaPrevia::JanelaPrevia(Document documento, ContextoPrevia contexto, QWidget *parent)
    : QDialog(parent), m_documento(std::move(documento)), m_contexto(std::move(contexto)),
      m_configurador(configurarNoSistema)
{
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    montarTela();
    m_email->setText(m_contexto.CorreioEletronico);
    m_pagina = m_documento.pageCount() > 0 ? 1 : 0;
    setWindowTitle(LegendaPrevia(m_documento.title, m_documento.pageCount()));
    mostrarPagina();
    atualizarBotoes();
}

JanelaPrevia::~JanelaPrevia()
{
    if (m_envio) {
        // O envio tem prazos; esperar aqui evita que a linha do envio sobreviva à janela.
        m_envio->wait();
        delete m_envio;
    }
    if (!m_encerrada)
        limparEtiqueta();
}

void JanelaPrevia::limparEtiqueta()
{
    if (m_contexto.TipoRltrJpg)
        m_contexto.TipoRltrJpg->clear();
    if (m_contexto.NomeRltrJpg)
        m_contexto.NomeRltrJpg->clear();
}

void JanelaPrevia::montarTela()
{
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Zoom"), this));
    m_zoom = new QSpinBox(this);
    m_zoom->setObjectName(QStringLiteral("SpinEditZoom"));
    m_zoom->setRange(10, 300);
    m_zoom->setSingleStep(10);
    m_zoom->setValue(100);
    m_zoom->setToolTip(QStringLiteral("Ajusta o zoom do relatório"));
    topo->addWidget(m_zoom);

    m_primeira = botao(QStringLiteral("<< Primeira"), "btnFirstPage", {}, this);
    m_anterior = botao(QStringLiteral("< &Anterior"), "btnPrevPage", {}, this);
    m_proxima = botao(QStringLiteral("&Próxima >"), "btnNextPage", {}, this);
    m_ultima = botao(QStringLiteral("Última >>"), "btnLastPage", {}, this);
    m_imprimir = botao(QStringLiteral("&Imprimir"), "btnPrint", QStringLiteral("Imprime este relatório"), this);
    m_fechar = botao(QStringLiteral("&Fechar"), "btnClose", QStringLiteral("Fecha esta janela"), this);
    for (QPushButton *b : {m_primeira, m_anterior, m_proxima, m_ultima, m_imprimir, m_fechar})
        topo->addWidget(b);

    topo->addWidget(new QLabel(QStringLiteral("Email:"), this));
    m_email = new QLineEdit(this);
    m_email->setObjectName(QStringLiteral("EdtEmail"));
    topo->addWidget(m_email, 1);
    m_enviar = botao(QStringLiteral("&Enviar"), "BttnEnviarEmail", {}, this);
    topo->addWidget(m_enviar);

    m_lbelFtp = new QLabel(QStringLiteral("VornFTP"), this);
    m_lbelFtp->setObjectName(QStringLiteral("LbelFTP"));
    m_lbelFtp->hide();
    topo->addWidget(m_lbelFtp);
    m_progresso = new QProgressBar(this);
    m_progresso->setObjectName(QStringLiteral("ProgressBarFTP"));
    m_progresso->setRange(0, 100);
    m_progresso->setValue(0);
    m_progresso->hide();
    topo->addWidget(m_progresso);

    m_rolagem = new QScrollArea(this);
    m_rolagem->setObjectName(QStringLiteral("QRPreview1"));
    m_rolagem->setBackgroundRole(QPalette::Dark);
    m_rolagem->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_folha = new FolhaPrevia(m_rolagem);
    m_rolagem->setWidget(m_folha);

    auto *fecharRelatorio = new QAction(QStringLiteral("Fechar relatório"), this);
    fecharRelatorio->setShortcut(QKeySequence(Qt::Key_Escape));
    m_rolagem->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_rolagem->addAction(fecharRelatorio);
    connect(fecharRelatorio, &QAction::triggered, this, &QDialog::close);

    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);

    auto *tudo = new QVBoxLayout(this);
    tudo->setContentsMargins(0, 0, 0, 0);
    tudo->setSpacing(0);
    auto *painel = new QWidget(this);
    painel->setLayout(topo);
    tudo->addWidget(painel);
    tudo->addWidget(m_rolagem, 1);
    tudo->addWidget(m_status);

    connect(m_primeira, &QPushButton::clicked, this, &JanelaPrevia::btnFirstPageClick);
    connect(m_anterior, &QPushButton::clicked, this, &JanelaPrevia::btnPrevPageClick);
    connect(m_proxima, &QPushButton::clicked, this, &JanelaPrevia::btnNextPageClick);
    connect(m_ultima, &QPushButton::clicked, this, &JanelaPrevia::btnLastPageClick);
    connect(m_zoom, &QSpinBox::valueChanged, this, &JanelaPrevia::SpinEditZoomChange);
    connect(m_imprimir, &QPushButton::clicked, this, &JanelaPrevia::btnPrintClick);
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::close);
    connect(m_enviar, &QPushButton::clicked, this, &JanelaPrevia::BttnEnviarEmailClick);
}

int JanelaPrevia::zoom() const
{
    return m_zoom->value();
}

double JanelaPrevia::escala() const
{
    return 96.0 / platform::report::kPointsPerInch * zoom() / 100.0;
}

void JanelaPrevia::setConfiguradorImpressao(ConfiguradorImpressao configurador)
{
    m_configurador = configurador ? std::move(configurador) : ConfiguradorImpressao(configurarNoSistema);
}

void JanelaPrevia::mostrarPagina()
{
    const platform::report::Page *pagina =
        m_pagina >= 1 ? &m_documento.pages[static_cast<size_t>(m_pagina - 1)] : nullptr;
    static_cast<FolhaPrevia *>(m_folha)->mostrar(pagina, escala());
}

void JanelaPrevia::atualizarBotoes()
{
    const bool antes = m_pagina > 1;
    const bool depois = m_pagina < totalPaginas();
    m_primeira->setEnabled(antes);
    m_anterior->setEnabled(antes);
    m_proxima->setEnabled(depois);
    m_ultima->setEnabled(depois);
}

void JanelaPrevia::btnFirstPageClick()
{
    if (totalPaginas() > 0)
        m_pagina = 1;
    mostrarPagina();
    atualizarBotoes();
}

void JanelaPrevia::btnPrevPageClick()
{
    if (m_pagina > 1)
        --m_pagina;
    mostrarPagina();
    atualizarBotoes();
}

void JanelaPrevia::btnNextPageClick()
{
    if (m_pagina < totalPaginas())
        ++m_pagina;
    mostrarPagina();
    atualizarBotoes();
}

void JanelaPrevia::btnLastPageClick()
{
    m_pagina = totalPaginas();
    mostrarPagina();
    atualizarBotoes();
}

void JanelaPrevia::SpinEditZoomChange()
{
    mostrarPagina();
}

void JanelaPrevia::btnPrintClick()
{
    if (totalPaginas() == 0)
        return;
    QPrinter impressora(QPrinter::HighResolution);
    // O nome do documento é o arquivo proposto na impressão em arquivo.
    impressora.setDocName(platform::print::documentNameForFile(m_documento.title));
    impressora.setFromTo(0, 0);
    if (!m_configurador(impressora, totalPaginas(), this))
        return;
    const CursorEspera espera;
    const auto imprimiu =
        platform::print::printDocument(m_documento, impressora, std::max(1, impressora.fromPage()), impressora.toPage());
    if (!imprimiu.ok())
        platform::ui::showError(this, imprimiu.error());
}

void JanelaPrevia::BttnEnviarEmailClick()
{
    if (m_envio)
        return;
    const QString digitados = m_email->text();
    const auto destinatarios = DestinatariosDoRelatorio(digitados);
    if (!destinatarios.ok()) {
        platform::ui::showError(this, destinatarios.error());
        return;
    }

    // As imagens levam dados da empresa: ficam numa pasta só do usuário, apagada
    // quando o envio termina.
    auto pasta = std::make_unique<QTemporaryDir>();
    if (!pasta->isValid()) {
        platform::ui::showError(this, QStringLiteral("Não foi possível criar a pasta temporária das imagens: ") +
                                          pasta->errorString());
        return;
    }
    platform::Result<QStringList> imagens = QStringList();
    {
        const CursorEspera espera;
        const QString raiz = pasta->path();
        imagens = GravarPaginasJpeg(m_documento, [&raiz](int n) -> QString { return raiz + u'/' + NomeImagemEmail(n); });
    }
    if (!imagens.ok()) {
        platform::ui::showError(this, imagens.error());
        return;
    }
    const ContaEmail conta =
        LerContaEmail(platform::settings::RegistryIni(platform::settings::Hive::CurrentUser, m_contexto.chaveConfiguracao));
    const platform::mail::Message mensagem = MensagemDoRelatorio(m_documento.title, *destinatarios, conta, *imagens);
    m_pastaAnexos = std::move(pasta);
    m_destinatarios = digitados;

    auto resultado = std::make_shared<platform::Status>();
    const platform::mail::SmtpSettings smtp = conta.smtp();
    m_envio = QThread::create([this, smtp, mensagem, resultado] {
        platform::mail::SmtpClient cliente(smtp);
        cliente.setProgressHandler([this](const platform::mail::SendProgress &andamento) {
            QMetaObject::invokeMethod(this, [this, texto = andamento.text] { m_status->showMessage(texto); },
                                      Qt::QueuedConnection);
        });
        *resultado = cliente.send(mensagem);
    });
    connect(m_envio, &QThread::finished, this, [this, resultado] { envioTerminado(*resultado); });
    m_enviar->setEnabled(false);
    m_envio->start();
}

void JanelaPrevia::envioTerminado(platform::Status resultado)
{
    m_envio->wait();
    delete m_envio;
    m_envio = nullptr;
    m_pastaAnexos.reset();
    m_enviar->setEnabled(true);

    if (!resultado.ok()) {
        platform::ui::showError(this, resultado.error());
        emit emailConcluido(false);
        return;
    }
    const auto arquivo = platform::settings::Paths::nativePath(m_contexto.arquivoEmailLog);
    const platform::Status registrou =
        arquivo.ok()
            ? AcrescentarEmailLog(*arquivo, LinhasEmailLog(m_documento.title, m_destinatarios, QDateTime::currentDateTime()))
            : platform::Status(arquivo.error());
    if (!registrou.ok())
        platform::ui::showError(this, registrou.error());
    platform::ui::showInformation(this, QStringLiteral("Email enviado com sucesso."));
    emit emailConcluido(true);
}

void JanelaPrevia::ExportarRltrEmJpg(const QString &prefixo)
{
    if (totalPaginas() == 0)
        return;
    m_lbelFtp->show();
    m_progresso->setRange(0, totalPaginas());
    m_progresso->setValue(0);
    m_progresso->show();
    platform::Result<QStringList> gravou = QStringList();
    {
        const CursorEspera espera;
        gravou = GravarPaginasJpeg(
            m_documento, [&prefixo](int n) { return NomeImagemPortal(prefixo, n); },
            [this](int n, int) { m_progresso->setValue(n); });
    }
    m_lbelFtp->hide();
    m_progresso->setRange(0, 900);
    m_progresso->setValue(0);
    m_progresso->hide();
    if (!gravou.ok())
        platform::ui::showError(this, gravou.error());
}

void JanelaPrevia::QuickRepAfterPreview()
{
    if (m_encerrada)
        return;
    m_encerrada = true;
    EtiquetaRltrJpg etiqueta;
    if (m_contexto.TipoRltrJpg)
        etiqueta.TipoRltrJpg = *m_contexto.TipoRltrJpg;
    if (m_contexto.NomeRltrJpg)
        etiqueta.NomeRltrJpg = *m_contexto.NomeRltrJpg;
    const platform::settings::RegistryIni configuracao(platform::settings::Hive::CurrentUser,
                                                       m_contexto.chaveConfiguracao);
    const auto prefixo = ArqRltrJpg(etiqueta, m_contexto.empresa, PreferenciasImagens::ler(configuracao));
    if (!prefixo.ok())
        platform::ui::showError(this, prefixo.error());
    else if (!prefixo->isEmpty())
        ExportarRltrEmJpg(*prefixo);
    limparEtiqueta();
}

void JanelaPrevia::done(int resultado)
{
    if (m_envio) {
        m_status->showMessage(QStringLiteral("Aguarde o fim do envio do email."));
        return;
    }
    QuickRepAfterPreview();
    QDialog::done(resultado);
}

JanelaPrevia *MostrarPrevia(Document documento, ContextoPrevia contexto, bool modal, QWidget *parent)
{
    auto *janela = new JanelaPrevia(std::move(documento), std::move(contexto), parent);
    if (modal) {
        janela->setWindowState(janela->windowState() | Qt::WindowMaximized);
        janela->exec();
        delete janela;
        return nullptr;
    }
    QObject::connect(janela, &QDialog::finished, janela, &QObject::deleteLater);
    janela->showMaximized();
    return janela;
}

} // namespace comum
