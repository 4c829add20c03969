// A pergunta da competência.
#include "folha/shell/janelas/frminputqueryvorn.h"

#include "common/regras/facilitadigitacao.h"
#include "folha/shell/competencia.h"
#include "folha/shell/janelas/campocompetencia.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace folha::janelas {

// Builds one dialog that serves two kinds of question, a competence or a free value;
// m_competencia, set by preparar, tells which one is active. The typing aid, the two side buttons
// and the context menu stay wired for both and check the current state when they are used. OK and
// Cancelar only end the dialog, and the text is read afterwards through resposta.
TFrmInputQueryVorn::TFrmInputQueryVorn(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmInputQueryVorn"));
    setWindowTitle(QStringLiteral("Tela de Entrada de Dados"));
    m_pergunta = new QLabel(this);
    m_pergunta->setObjectName(QStringLiteral("LbelPergunta"));
    // O campo da competência das janelas da folha; a resposta é conferida por quem
    // pergunta, depois do OK. Na pergunta de valor a barra não entra sozinha.
    auto regras = RegrasCompetencia([](const QString &) {}, true);
    // The flag is read each time the aid runs, not when the dialog is built, so the same field can
    // change kind between two questions. For a value question, text and cursor go back unchanged.
    regras.aid = [this](const QString &texto, int cursor) -> std::pair<QString, int> {
        if (!m_competencia)
            return {texto, cursor};
        return comum::BarraDoDiaMesNoCampo(texto, cursor);
    };
    m_campo = new platform::ui::CompetenceEdit(std::move(regras), this);
    m_resposta = m_campo->edit();
    m_resposta->setObjectName(QStringLiteral("EdtResposta"));
    // A resposta de valor é mais longa que uma competência.
    m_resposta->setMaxLength(32767);
    m_anterior = m_campo->previousButton();
    m_anterior->setObjectName(QStringLiteral("BttnAnterior"));
    m_proximo = m_campo->nextButton();
    m_proximo->setObjectName(QStringLiteral("BttnProximo"));
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("BttnOk"));
    ok->setDefault(true);
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("BttnCancelar"));

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pergunta);
    layout->addWidget(m_campo);
    layout->addLayout(botoes);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // O menu do botão direito: os dois botões, só quando podem receber o foco (na
    // pergunta de valor, escondidos, nada fazem).
    m_menu = new QMenu(this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &onde) { m_menu->popup(mapToGlobal(onde)); });
    // isHidden reflects the setVisible made in preparar even while the dialog itself is not on
    // screen; isVisible would refuse the click in that case.
    const auto clicar = [](QToolButton *b) {
        if (!b->isHidden() && b->isEnabled() && b->focusPolicy() != Qt::NoFocus)
            b->click();
    };
    // The action is added to the menu and also to the dialog: a shortcut that belonged only to the
    // closed menu would not reach the window. keyPressEvent and acao find the same action through
    // the menu.
    const auto item = [this](const QString &legenda, const QKeySequence &tecla, std::function<void()> f) {
        QAction *a = m_menu->addAction(legenda, this, std::move(f));
        a->setShortcut(tecla);
        addAction(a);
    };
    item(QStringLiteral("Competência Anterior"), QKeySequence(Qt::Key_PageDown), [=, this] { clicar(m_anterior); });
    item(QStringLiteral("Próxima Competência"), QKeySequence(Qt::Key_PageUp), [=, this] { clicar(m_proximo); });
    // O texto da resposta não tem menu próprio: o botão direito nele mostra o da janela.
    m_resposta->setContextMenuPolicy(Qt::NoContextMenu);
}

// Must run before each display, because the dialog can be reused and would otherwise keep the
// previous answer. Only the exact text "Comp" selects the competence form; with another type,
// inicial is ignored and the answer starts empty. The text is left selected, so the first key
// typed replaces it.
void TFrmInputQueryVorn::preparar(const QString &titulo, const QString &pergunta, const QString &tipo,
                                  const QString &inicial)
{
    setWindowTitle(titulo);
    m_pergunta->setText(pergunta);
    m_competencia = tipo == u"Comp";
    m_anterior->setVisible(m_competencia);
    m_proximo->setVisible(m_competencia);
    m_resposta->setFixedWidth(m_competencia ? 244 : 302);
    m_resposta->setText(m_competencia ? inicial : QString());
    m_resposta->selectAll();
    m_resposta->setFocus();
}

QString TFrmInputQueryVorn::resposta() const
{
    return m_resposta->text();
}

// Looks the key up among the shortcuts of the menu items, so items added later through menu() work
// too. PageDown, for example, finds "Competência Anterior", whose action clicks m_anterior. Keys
// with a modifier, and those without an item, go on to QDialog, which handles Enter and Esc.
void TFrmInputQueryVorn::keyPressEvent(QKeyEvent *evento)
{
    if (evento->modifiers() == Qt::NoModifier)
        for (QAction *a : m_menu->actions())
            if (a->shortcut() == QKeySequence(evento->key())) {
                // Returning right after the trigger keeps QDialog from handling the same key a
                // second time.
                a->trigger();
                return;
            }
    QDialog::keyPressEvent(evento);
}

// The comparison is exact, including any "&" in the caption, and the first match wins.
QAction *TFrmInputQueryVorn::acao(const QString &legenda) const
{
    for (QAction *a : m_menu->actions())
        if (a->text() == legenda)
            return a;
    return nullptr;
}

// Blocks until the dialog closes. OK with an empty field returns an empty string, which is
// different from the nothing returned on cancel; callers must test the optional before the text.
std::optional<QString> MostrarPergunta(TFrmInputQueryVorn &janela, const QString &titulo, const QString &pergunta,
                                     const QString &inicial)
{
    janela.preparar(titulo, pergunta, QStringLiteral("Comp"), inicial);
    if (janela.exec() != QDialog::Accepted)
        return std::nullopt;
    return janela.resposta();
}

} // namespace folha::janelas
