// A janela-modelo das janelas de registro da folha.
#include "folha/verbas/janelas/modelformfolha.h"

#include "folha/cadastros/janelas/cadastrosauxiliares.h"

#include "folha/cadastros/janelas/perguntaaofechar.h"
#include "platform/db/dataset.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/messagebox.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace folha::janelas {

using platform::Status;

// Provides the base window for payroll record dialogs, plus two helpers: a failure box and a
// text-conversion chooser. The constructor builds the title, menu, body, navigator and buttons,
// and setDataSource later ties the navigator to the rows. Menu items run their action through that
// navigator, OK goes to confirmar, and Cancelar goes to cancelar without a question. Esc or
// closing the window goes to reject, which asks first and then ends in one of those two. Failures
// travel as Status up to the slot, where MostrarFalha shows them.
void MostrarFalha(QWidget *janela, const Status &status)
{
    if (status.ok() || platform::ui::isSilentAbort(status.error()))
        return;
    platform::ui::showError(janela, status.error().message);
}

// Runs a modal choice and returns the option of the checked button, or nothing when the user
// cancels or closes the box.
std::optional<comum::OpcaoConversao> EscolherConversao(QWidget *dono)
{
    QDialog dialogo(dono);
    dialogo.setWindowTitle(QStringLiteral("CONVERSÃO DE DADOS"));
    auto *layout = new QVBoxLayout(&dialogo);
    const std::pair<const char16_t *, comum::OpcaoConversao> opcoes[] = {
        {u"Tudo em &maiúsculo", comum::OpcaoConversao::TudoMaiusculo},
        {u"&Tudo em minúsculo", comum::OpcaoConversao::TudoMinusculo},
        {u"&Primeira letra em maiúsculo", comum::OpcaoConversao::PrimeiraLetraMaiuscula},
        {u"&Iniciais em maiúsculo", comum::OpcaoConversao::IniciaisMaiusculas}};
    // Pairs each button with its option, so reading the answer doesn't depend on the order of the
    // layout.
    std::vector<std::pair<QRadioButton *, comum::OpcaoConversao>> botoes;
    for (const auto &[texto, opcao] : opcoes) {
        auto *r = new QRadioButton(QString::fromUtf16(texto), &dialogo);
        layout->addWidget(r);
        botoes.emplace_back(r, opcao);
    }
    // One button starts checked, and sibling radio buttons exclude one another, so OK finds a
    // choice and the final nullopt is just a fallback.
    botoes.front().first->setChecked(true);
    auto *linha = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("&OK"), &dialogo);
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), &dialogo);
    linha->addStretch();
    linha->addWidget(ok);
    linha->addWidget(cancelar);
    layout->addLayout(linha);
    QObject::connect(ok, &QPushButton::clicked, &dialogo, &QDialog::accept);
    QObject::connect(cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    for (const auto &[r, opcao] : botoes)
        if (r->isChecked())
            return opcao;
    return std::nullopt;
}

TModelFormFolha::TModelFormFolha(const QString &titulo, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Vorn"));
    resize(900, 620);
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QMenuBar(this);
    layout->setMenuBar(barra);
    m_menu = barra->addMenu(QStringLiteral("&Arquivo"));

    m_titulo = new QLabel(titulo, this);
    m_titulo->setAlignment(Qt::AlignCenter);
    m_titulo->setAutoFillBackground(true);
    m_titulo->setStyleSheet(QStringLiteral("background-color: navy; color: white;"));
    QFont fonte = m_titulo->font();
    fonte.setBold(true);
    fonte.setPixelSize(26);
    m_titulo->setFont(fonte);
    m_titulo->setFixedHeight(48);
    layout->addWidget(m_titulo);

    m_corpo = new QVBoxLayout;
    layout->addLayout(m_corpo, 1);

    auto *rodape = new QHBoxLayout;
    m_navegador = new platform::ui::Navigator(this);
    m_navegador->setMain(true);  // um navegador de detalhe fica com as teclas só na sua caixa
    m_navegador->setVisibleActions({Action::First, Action::Prior, Action::Next, Action::Last, Action::Insert,
                                    Action::Delete, Action::Edit, Action::Post, Action::Cancel});
    rodape->addWidget(m_navegador);
    // The virtual campoDepoisDe is called when an action finishes, not during construction, so a
    // derived window's override is the one that answers. A hidden or disabled field is skipped and
    // the focus stays where it was.
    connect(m_navegador, &platform::ui::Navigator::actionDone, this, [this](Action acao) {
        if (QWidget *campo = campoDepoisDe(acao); campo && campo->isVisible() && campo->isEnabled())
            campo->setFocus(Qt::OtherFocusReason);
    });
    rodape->addStretch();
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    // Buttons in a QDialog are auto-default unless told otherwise; without these two lines, Enter
    // in a text field could press OK and close the window.
    m_ok->setAutoDefault(false);
    m_cancelar->setAutoDefault(false);
    rodape->addWidget(m_ok);
    rodape->addWidget(m_cancelar);
    layout->addLayout(rodape);
    connect(m_ok, &QPushButton::clicked, this, [this] { MostrarFalha(this, confirmar()); });
    connect(m_cancelar, &QPushButton::clicked, this, [this] { cancelar(); });

    // Edit is on the navigator but has no menu entry, and Cancel has an entry with an empty key
    // sequence, so no shortcut.
    const struct {
        const char16_t *texto;
        Action acao;
        QKeySequence tecla;
    } itens[] = {{u"&Primeiro registro", Action::First, QKeySequence(Qt::CTRL | Qt::Key_Home)},
                 {u"Registro &anterior", Action::Prior, QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
                 {u"Pró&ximo registro", Action::Next, QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
                 {u"Ú&ltimo registro", Action::Last, QKeySequence(Qt::CTRL | Qt::Key_End)},
                 {u"&Inclui um registro", Action::Insert, QKeySequence(Qt::Key_F4)},
                 {u"&Exclui registro atual", Action::Delete, QKeySequence(Qt::CTRL | Qt::Key_Delete)},
                 {u"&Grava alterações", Action::Post, QKeySequence(Qt::Key_F10)},
                 {u"&Cancela alterações", Action::Cancel, QKeySequence()}};
    for (const auto &i : itens) {
        QAction *a = m_menu->addAction(QString::fromUtf16(i.texto));
        a->setShortcut(i.tecla);
        // Copied because the lambda outlives both the loop variable and the local table; capturing
        // i by reference would leave it dangling.
        const Action acao = i.acao;
        connect(a, &QAction::triggered, this, [this, acao] { MostrarFalha(this, acaoRegistro(acao)); });
    }
    AdicionarCalculadoraECalendario(this, m_menu);
}

// Accepts null, which skips the leave rules and leaves the navigator without a source.
void TModelFormFolha::setDataSource(platform::ui::DataSource *fonte)
{
    m_fonte = fonte;
    // Esc e o fechamento com algo por gravar perguntam "Deseja salvar estes dados?",
    // também nas outras fontes da janela (montadas depois, no mesmo construtor).
    if (fonte)
        fonte->setLeaveRules(platform::ui::LeaveRule::Ask, platform::ui::LeaveRule::AskSave);
    // The zero timer waits for the event loop, when sources created later in the derived
    // constructor already exist. Only those shown in this window with the window rule Ask move to
    // AskSave; other window rules stay, and the row rule is passed back unchanged. Having this as
    // context drops the call if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        for (platform::ui::DataSource *f : platform::ui::DataSource::all())
            if (f->isShownIn(this) && f->windowRule() == platform::ui::LeaveRule::Ask)
                f->setLeaveRules(f->rowRule(), platform::ui::LeaveRule::AskSave);
    });
    m_navegador->setDataSource(fonte);
}

// Without a source the action does nothing and counts as success, so no message appears.
Status TModelFormFolha::acaoRegistro(Action acao)
{
    if (!m_fonte)
        return {};
    return m_navegador->run(acao);
}

QWidget *TModelFormFolha::campoDepoisDe(Action)
{
    return nullptr;
}

// By default covers just the main dataset, or none when there is no dataset. confirmar, cancelar
// and reject all work from this list, so an override widens the three together.
std::vector<platform::db::Dataset *> TModelFormFolha::conjuntosEditaveis() const
{
    if (platform::db::Dataset *ds = conjunto())
        return {ds};
    return {};
}

// Closes the window only after every step succeeds. With two datasets in edit, a failure in the
// second returns its error with the first already posted and the window still open.
Status TModelFormFolha::confirmar()
{
    // Control text must reach the record before the posts below, or the last typed value could be
    // left out.
    if (m_fonte)
        if (Status s = m_fonte->updateRecord(); !s)
            return s;
    for (platform::db::Dataset *ds : conjuntosEditaveis())
        if (ds->isEditing())
            if (Status s = ds->post(); !s)
                return s;
    accept();
    return {};
}

void TModelFormFolha::cancelar()
{
    // A failed cancel is shown but doesn't stop the remaining datasets or the closing.
    for (platform::db::Dataset *ds : conjuntosEditaveis())
        if (ds->isEditing())
            MostrarFalha(this, ds->cancel());
    // Calls the base version explicitly: this class's reject ends by calling cancelar, so a plain
    // reject() would loop back here.
    QDialog::reject();
}

void TModelFormFolha::reject()
{
    // Esc ou o fechamento da janela com algo digitado e não gravado pergunta antes:
    // Sim grava e fecha, Não descarta e fecha, Cancelar fica na janela.
    if (m_fonte)
        platform::logFailure(m_fonte->updateRecord(), u"Janela de registro: leitura dos controles ao fechar");
    // Read after the controls are flushed, so the question takes freshly typed text into account.
    const auto editaveis = conjuntosEditaveis();
    switch (PerguntarAoFechar(this, {editaveis.begin(), editaveis.end()})) {
    case RespostaAoFechar::Ficar:
        return;
    case RespostaAoFechar::Gravar:
        // If posting fails, confirmar returns before accept, so the message appears and the window
        // stays open with the data.
        MostrarFalha(this, confirmar());
        return;
    case RespostaAoFechar::Descartar:
    case RespostaAoFechar::NadaPendente:
        break;
    }
    // Discarding and having nothing pending share this exit, since cancelar touches only datasets
    // still in edit and then closes.
    cancelar();
}

} // namespace folha::janelas
