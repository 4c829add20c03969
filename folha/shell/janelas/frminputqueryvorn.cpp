// A pergunta da competência.
#include "folha/shell/janelas/frminputqueryvorn.h"

#include "common/regras/facilitadigitacao.h"
#include "folha/shell/competencia.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace folha::janelas {

TFrmInputQueryVorn::TFrmInputQueryVorn(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmInputQueryVorn"));
    setWindowTitle(QStringLiteral("Tela de Entrada de Dados"));
    m_pergunta = new QLabel(this);
    m_pergunta->setObjectName(QStringLiteral("LbelPergunta"));
    m_resposta = new QLineEdit(this);
    m_resposta->setObjectName(QStringLiteral("EdtResposta"));
    m_anterior = new QPushButton(QStringLiteral("<<"), this);
    m_anterior->setObjectName(QStringLiteral("BttnAnterior"));
    m_anterior->setToolTip(QStringLiteral("Competência Anterior"));
    m_proximo = new QPushButton(QStringLiteral(">>"), this);
    m_proximo->setObjectName(QStringLiteral("BttnProximo"));
    m_proximo->setToolTip(QStringLiteral("Próxima Competência"));
    for (QPushButton *b : {m_anterior, m_proximo})
        b->setAutoDefault(false);
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("BttnOk"));
    ok->setDefault(true);
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("BttnCancelar"));

    auto *linha = new QHBoxLayout;
    linha->addWidget(m_anterior);
    linha->addWidget(m_resposta);
    linha->addWidget(m_proximo);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pergunta);
    layout->addLayout(linha);
    layout->addLayout(botoes);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_anterior, &QPushButton::clicked, this, [this] { passo(false); });
    connect(m_proximo, &QPushButton::clicked, this, [this] { passo(true); });
    // O menu do botão direito: os dois botões, só quando podem receber o foco (na
    // pergunta de valor, escondidos, nada fazem).
    m_menu = new QMenu(this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &onde) { m_menu->popup(mapToGlobal(onde)); });
    const auto clicar = [](QPushButton *b) {
        if (!b->isHidden() && b->isEnabled() && b->focusPolicy() != Qt::NoFocus)
            b->click();
    };
    const auto item = [this](const QString &legenda, const QKeySequence &tecla, std::function<void()> f) {
        QAction *a = m_menu->addAction(legenda, this, std::move(f));
        a->setShortcut(tecla);
        addAction(a);
    };
    item(QStringLiteral("Competência Anterior"), QKeySequence(Qt::Key_PageDown), [=, this] { clicar(m_anterior); });
    item(QStringLiteral("Próxima Competência"), QKeySequence(Qt::Key_PageUp), [=, this] { clicar(m_proximo); });
    // O texto da resposta não tem menu próprio: o botão direito nele mostra o da janela.
    m_resposta->setContextMenuPolicy(Qt::NoContextMenu);
    connect(m_resposta, &QLineEdit::textEdited, this, [this](const QString &texto) {
        if (!m_competencia)
            return;
        const comum::TextoDigitado novo = comum::FacilitaDigitacaoCampoDiaMes({texto, m_resposta->cursorPosition()});
        if (novo.texto != texto) {
            m_resposta->setText(novo.texto);
            m_resposta->setCursorPosition(static_cast<int>(novo.cursor));
        }
    });
}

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

void TFrmInputQueryVorn::passo(bool proximo)
{
    const QString atual = m_resposta->text();
    if (atual.size() != 5)
        return;
    const QString outra = proximo ? shell::ProximaCompetenciaCurta(atual) : shell::CompetenciaAnteriorCurta(atual);
    if (!outra.isEmpty())
        m_resposta->setText(outra);
}

void TFrmInputQueryVorn::keyPressEvent(QKeyEvent *evento)
{
    if (evento->modifiers() == Qt::NoModifier)
        for (QAction *a : m_menu->actions())
            if (a->shortcut() == QKeySequence(evento->key())) {
                a->trigger();
                return;
            }
    QDialog::keyPressEvent(evento);
}

QAction *TFrmInputQueryVorn::acao(const QString &legenda) const
{
    for (QAction *a : m_menu->actions())
        if (a->text() == legenda)
            return a;
    return nullptr;
}

std::optional<QString> MostrarPergunta(TFrmInputQueryVorn &janela, const QString &titulo, const QString &pergunta,
                                     const QString &inicial)
{
    janela.preparar(titulo, pergunta, QStringLiteral("Comp"), inicial);
    if (janela.exec() != QDialog::Accepted)
        return std::nullopt;
    return janela.resposta();
}

} // namespace folha::janelas
