// A conversa com o usuário pelas caixas da plataforma.
#include "common/interacao/janelas/interacaojanelas.h"

#include "common/interacao/janelas/dialogoabertura.h"
#include "platform/ui/calculatordialog.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMainWindow>
#include <QStatusBar>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProcess>

namespace common {

namespace ui = platform::ui;

namespace {

// Com o respondedor instalado, a escolha de pasta ou arquivo é um pedido de texto.
std::optional<QString> escolhaRespondida(const QString &titulo, const QString &proposta)
{
    // The title serves as both caption and text. A button other than Ok becomes nullopt, while an
    // Ok with empty text still comes back as a value.
    ui::DialogRequest pedido;
    pedido.type = ui::DialogRequest::Type::Input;
    pedido.caption = titulo;
    pedido.text = titulo;
    pedido.defaultText = proposta;
    const ui::DialogAnswer resposta = ui::answerDialog(pedido);
    if (resposta.button != ui::Button::Ok)
        return std::nullopt;
    return resposta.text;
}

// False without an application object too, since qobject_cast of null gives null. The cursor code
// asks this first, so the class also works in a program without widgets.
bool comJanelas() { return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr; }

} // namespace

InteracaoJanelas::InteracaoJanelas(QWidget *janela) : m_janela(janela)
{
}

InteracaoJanelas::~InteracaoJanelas()
{
    // One restore is enough whatever the count: ampulheta() pushes a cursor only when going from 0
    // to 1, so three pending calls still left a single entry on Qt's cursor stack.
    if (m_ampulhetas > 0 && comJanelas())
        QApplication::restoreOverrideCursor();
}

void InteracaoJanelas::mostrar(Tipo tipo, const QString &texto, const QString &titulo)
{
    switch (tipo) {
    case Tipo::Simples: ui::showPlain(m_janela, texto, titulo); break;
    case Tipo::Informacao: ui::showInformation(m_janela, texto, titulo); break;
    case Tipo::Aviso: ui::showWarning(m_janela, texto, titulo); break;
    case Tipo::Erro: ui::showError(m_janela, texto, titulo); break;
    }
}

bool InteracaoJanelas::simNao(const QString &texto) { return ui::askYesNo(m_janela, texto); }

bool InteracaoJanelas::simCancelar(const QString &texto) { return ui::askYesCancel(m_janela, texto); }

bool InteracaoJanelas::okCancelar(const QString &texto) { return ui::askOkCancel(m_janela, texto); }

bool InteracaoJanelas::simAbortar(const QString &texto)
{
    // O Sim apaga: a caixa abre no Abortar, e o Enter não apaga nada.
    return ui::showMessage(m_janela, ui::MessageKind::Confirmation, texto, ui::Button::Yes | ui::Button::Abort, {},
                           ui::Button::Abort)
           == ui::Button::Yes;
}

bool InteracaoJanelas::simNaoSeguro(const QString &texto)
{
    // O Sim apaga: a caixa abre no Não, e o Enter não apaga nada.
    return ui::showMessage(m_janela, ui::MessageKind::Confirmation, texto, ui::Button::Yes | ui::Button::No, {},
                           ui::Button::No)
           == ui::Button::Yes;
}

std::optional<QString> InteracaoJanelas::perguntar(const QString &titulo, const QString &pergunta, bool mascarada)
{
    return ui::inputQuery(m_janela, titulo, pergunta, QString(), mascarada);
}

std::optional<QString> InteracaoJanelas::perguntarComProposta(const QString &titulo, const QString &pergunta,
                                                              const QString &proposta)
{
    return ui::inputQuery(m_janela, titulo, pergunta, proposta);
}

std::optional<QString> InteracaoJanelas::escolherPasta(const QString &titulo, const QString &raiz)
{
    // The answerer is asked before QFileDialog opens, because the file dialog would wait for a
    // person and never reach the script. raiz travels as the proposed text.
    if (ui::hasDialogAnswerer())
        return escolhaRespondida(titulo, raiz);
    const QString pasta = QFileDialog::getExistingDirectory(m_janela, titulo, raiz);
    // Qt reports a cancelled choice as an empty string; callers of this interface expect nullopt
    // instead.
    if (pasta.isEmpty())
        return std::nullopt;
    return pasta;
}

std::optional<QString> InteracaoJanelas::escolherArquivo(const QString &titulo, const QString &filtro,
                                                         const QString &pasta)
{
    // The filter is not part of the scripted request: the answer is returned as typed, without
    // being checked against filtro or the disk.
    if (ui::hasDialogAnswerer())
        return escolhaRespondida(titulo, pasta);
    const QString arquivo = comum::ArquivoParaAbrir(m_janela, titulo, pasta, filtro);
    if (arquivo.isEmpty())
        return std::nullopt;
    return arquivo;
}

void InteracaoJanelas::mostrarTabela(const QString &nome)
{
    // The callbacks are optional. Calling an empty std::function throws, so without a connected
    // main window the notice is simply dropped.
    if (aoMostrarTabela)
        aoMostrarTabela(QStringLiteral("Tabela: ") + nome);
}

void InteracaoJanelas::andamento(int posicao, int maximo)
{
    if (aoAndamento)
        aoAndamento(posicao, maximo);
}

void InteracaoJanelas::ampulheta(bool ligada)
{
    // Without widgets the count stays untouched as well, so the destructor has nothing to undo.
    if (!comJanelas())
        return;
    if (ligada) {
        // Nested calls share one cursor: on, on, off, off takes the count 0, 1, 2, 1, 0, setting
        // the cursor at the first call and restoring it at the last. An extra off at 0 is ignored,
        // so the count never goes negative.
        if (m_ampulhetas++ == 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_ampulhetas > 0 && --m_ampulhetas == 0) {
        QApplication::restoreOverrideCursor();
    }
}

void InteracaoJanelas::barraDeEstado(const QString &texto)
{
    // The callback wins over the window, and the return keeps the text from being written twice.
    // Without it, a window that is null or not a QMainWindow makes the text disappear silently.
    if (aoBarraDeEstado) {
        aoBarraDeEstado(texto);
        return;
    }
    // Uma conversa aberta por um comando sobre a janela principal escreve na barra dela.
    if (auto *principal = qobject_cast<QMainWindow *>(m_janela))
        EscreverPainelDeEstado(principal, texto);
}

namespace {
// This object name is the only link between the function that creates the label and the one that
// reads it; both must search with the same value.
const QString kPainelDeEstado = QStringLiteral("PainelEstado");
}

void EscreverPainelDeEstado(QMainWindow *janela, const QString &texto)
{
    // statusBar() creates an empty bar when the window has none, so the result is never null.
    QStatusBar *barra = janela->statusBar();
    auto *painel = barra->findChild<QLabel *>(kPainelDeEstado, Qt::FindDirectChildrenOnly);
    // Created at the first write and found by name afterwards, so repeated calls change one label
    // instead of adding more. The bar is its parent and deletes it.
    if (!painel) {
        painel = new QLabel(barra);
        painel->setObjectName(kPainelDeEstado);
        // Added with addWidget, not addPermanentWidget: a temporary message hides it and clearing
        // the message reveals it again, which the tooltip filter depends on.
        barra->addWidget(painel, 1);
    }
    // Uma dica que ainda cobre o painel sai; o texto do comando aparece já, também
    // quando ele segue sem voltar ao laço de eventos.
    barra->clearMessage();
    painel->setText(texto);
    barra->repaint();
}

QString TextoPainelDeEstado(const QMainWindow *janela)
{
    const auto *painel = janela->statusBar()->findChild<QLabel *>(kPainelDeEstado, Qt::FindDirectChildrenOnly);
    return painel ? painel->text() : QString();
}

namespace {

/// A dica de um controle: a dele ou, sem ela, a do primeiro que o contém na janela.
QString DicaDoControle(const QWidget *controle)
{
    // The climb includes the window itself but stops there, so a dialog's controls never take the
    // tooltip of the window that owns the dialog.
    for (const QWidget *w = controle; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (!w->toolTip().isEmpty())
            return w->toolTip();
    }
    return {};
}

// Shows tooltips as temporary messages over the panel and never touches the panel's own text.
// Being a child of the main window, it is destroyed with it, and Qt then drops it from the
// application's filters.
class DicasNaBarra : public QObject {
public:
    explicit DicasNaBarra(QMainWindow *principal)
        : QObject(principal), m_principal(principal)
    {
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        const QEvent::Type tipo = evento->type();
        // Installed on the application, the filter sees every event of the program, so unrelated
        // types leave early. The isWidgetType test is also what makes the static_cast below valid.
        if ((tipo != QEvent::Enter && tipo != QEvent::Leave) || !objeto->isWidgetType())
            return false;
        const QString dica = DicaDoControle(static_cast<QWidget *>(objeto));
        QStatusBar *barra = m_principal->statusBar();
        if (tipo == QEvent::Enter && !dica.isEmpty()) {
            barra->showMessage(dica);
            // Remembered so that leaving clears only this filter's own message: if something else
            // has written to the bar meanwhile, the texts differ and that message stays.
            m_dica = dica;
        } else if (!m_dica.isEmpty() && barra->currentMessage() == m_dica) {
            // Saiu do controle, ou entrou num sem dica: o painel aparece de novo.
            barra->clearMessage();
            m_dica.clear();
        }
        // False lets the event go on to the control; the filter only observes.
        return false;
    }

private:
    QMainWindow *m_principal;
    QString m_dica;  // a dica que este filtro pôs na barra
};

} // namespace

void MostrarDicasNaBarraDeEstado(QMainWindow *principal)
{
    // Each call installs one more filter, so call it once per main window.
    qApp->installEventFilter(new DicasNaBarra(principal));
}

void InteracaoJanelas::copiarParaAreaTransferencia(const QString &texto)
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        app->clipboard()->setText(texto);
}

bool InteracaoJanelas::shiftPressionado()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    // Asks the window system for the keys held right now, rather than the state kept from the last
    // event processed.
    return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}

void MostrarCalculadora(QWidget *dono, Interacao &ui)
{
    const auto valor = platform::ui::showCalculator(dono);
    ui.copiarParaAreaTransferencia(valor ? QLocale().toString(*valor) : QStringLiteral("0"));
}

QAction *AdicionarCalculadora(QWidget *janela, QMenu *menu, Interacao *ui)
{
    // janela is the context object, so the connection ends with it. ui is held as a plain pointer
    // and must stay valid while the item can be triggered; null makes the item do nothing.
    auto *calculadora = menu->addAction(QStringLiteral("Calculadora"), janela, [janela, ui] {
        if (ui)
            MostrarCalculadora(janela, *ui);
    });
    calculadora->setObjectName(QStringLiteral("Calculadora1"));
    calculadora->setShortcut(QKeySequence(Qt::Key_F9));
    janela->addAction(calculadora);
    return calculadora;
}

platform::Status AbrirPromptComando()
{
    // O terminal da área de trabalho, iniciado sem argumentos.
    const QString terminal = QStringLiteral("x-terminal-emulator");
    // Only a failure to start is reported. The terminal runs detached, so its exit code is not
    // seen here and it survives the program's end.
    if (!QProcess::startDetached(terminal, {}))
        return platform::makeError(QStringLiteral("Não foi possível abrir o prompt de comando."), terminal);
    return {};
}

} // namespace common
