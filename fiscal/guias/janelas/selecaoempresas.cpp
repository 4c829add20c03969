// A seleção das empresas de um lote de DARF.
#include "fiscal/guias/janelas/selecaoempresas.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

// Lets the user move companies between a list of unselected and a list of selected ones. The real
// state is in m_selecao; the two lists are only its picture. Buttons, double clicks and context
// menu entries share the same handlers: each gathers the marked rows, hands them to m_selecao and
// redraws both lists. The entries come from m_entradas, asked with the title text on the first
// show or when Atualizar is called, so a caller may load and preselect before showing the window.
TSelecaoEmpresas::TSelecaoEmpresas(QWidget *parent, const QString &titulo,
                                   std::function<platform::Result<QStringList>(const QString &)> entradas)
    : QDialog(parent), m_entradas(std::move(entradas))
{
    // Tests the member because the parameter entradas has already been moved from and no longer
    // tells whether a reader was given.
    platform::ui::declareHooks(this, {{"entradas", bool(m_entradas)}});
    setObjectName(QStringLiteral("TSelecaoEmpresas"));
    setWindowTitle(QStringLiteral("Vorn - Seleção de Empresas"));
    auto *raiz = new QVBoxLayout(this);
    m_titulo = new QLabel(titulo, this);
    m_titulo->setAlignment(Qt::AlignCenter);
    QFont f = m_titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    m_titulo->setFont(f);
    raiz->addWidget(m_titulo);

    auto *grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Não Selecionados"), this), 0, 0);
    grade->addWidget(new QLabel(QStringLiteral("Selecionados"), this), 0, 2);
    m_esquerda = new QListWidget(this);
    m_direita = new QListWidget(this);
    for (QListWidget *l : {m_esquerda, m_direita}) {
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setMinimumWidth(320);
        // With this policy Qt builds the context menu from the actions added to the list itself,
        // which is why the item helper further down needs no menu object.
        l->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    grade->addWidget(m_esquerda, 1, 0);
    grade->addWidget(m_direita, 1, 2);
    auto *meio = new QVBoxLayout;
    const auto botao = [this, meio](const QString &texto, const QString &dica) {
        auto *b = new QPushButton(texto, this);
        b->setToolTip(dica);
        // Enter on one of these buttons then goes on to the dialog's default button, &OK, instead
        // of moving companies.
        b->setAutoDefault(false);
        meio->addWidget(b);
        return b;
    };
    meio->addStretch();
    m_seleciona = botao(QStringLiteral(">"), QStringLiteral("Seleciona"));
    m_todos = botao(QStringLiteral(">>"), QStringLiteral("Seleciona todos"));
    m_desfaz = botao(QStringLiteral("<"), QStringLiteral("Desfaz seleção"));
    m_desfazTodos = botao(QStringLiteral("<<"), QStringLiteral("Desfaz seleção de todos"));
    meio->addStretch();
    grade->addLayout(meio, 1, 1);
    raiz->addLayout(grade);

    auto *rodape = new QHBoxLayout;
    m_atualizar = new QPushButton(QStringLiteral("&Atualizar"), this);
    m_atualizar->setToolTip(QStringLiteral("Atualiza a janela de não selecionados"));
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setToolTip(QStringLiteral("Confirma e sai"));
    m_ok->setDefault(true);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancelar->setToolTip(QStringLiteral("Cancela e sai"));
    rodape->addWidget(m_atualizar);
    rodape->addStretch();
    rodape->addWidget(m_ok);
    rodape->addWidget(m_cancelar);
    raiz->addLayout(rodape);

    const auto selecionar = [this] {
        // The row numbers are meaningful to m_selecao only because mostrar fills the lists from it
        // in the same order, so the redraw must follow each change.
        m_selecao.selecionar(marcadas(m_esquerda));
        mostrar();
    };
    const auto todos = [this] {
        m_selecao.selecionarTodas(marcadas(m_esquerda));
        mostrar();
    };
    const auto desfazer = [this] {
        m_selecao.desfazer(marcadas(m_direita));
        mostrar();
    };
    const auto desfazerTodos = [this] {
        m_selecao.desfazerTodas(marcadas(m_direita));
        mostrar();
    };
    connect(m_seleciona, &QPushButton::clicked, this, selecionar);
    connect(m_todos, &QPushButton::clicked, this, todos);
    connect(m_desfaz, &QPushButton::clicked, this, desfazer);
    connect(m_desfazTodos, &QPushButton::clicked, this, desfazerTodos);
    connect(m_esquerda, &QListWidget::itemDoubleClicked, this, selecionar);
    connect(m_direita, &QListWidget::itemDoubleClicked, this, desfazer);
    const auto item = [this](QListWidget *lista, const QString &texto, auto acao) {
        auto *a = new QAction(texto, lista);
        connect(a, &QAction::triggered, this, acao);
        lista->addAction(a);
    };
    item(m_esquerda, QStringLiteral("&Selecionar"), selecionar);
    item(m_esquerda, QStringLiteral("Selecionar &todos"), todos);
    item(m_direita, QStringLiteral("&Desfaz seleção"), desfazer);
    item(m_direita, QStringLiteral("Desfaz seleção de &todos"), desfazerTodos);
    connect(m_atualizar, &QPushButton::clicked, this, &TSelecaoEmpresas::Atualizar);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TSelecaoEmpresas::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Only the first show reads; showing the window again keeps the selection made before.
    if (!m_carregada)
        Atualizar();
}

void TSelecaoEmpresas::Atualizar()
{
    // Set before the read, so a failed read is not repeated at the next show; Atualizar has to be
    // called again to retry. An earlier explicit call also keeps showEvent from reloading over a
    // preselection.
    m_carregada = true;
    auto e = m_entradas ? m_entradas(m_titulo->text()) : platform::Result<QStringList>(QStringList());
    if (!e) {
        platform::ui::showError(this, e.error());
        // After a failed read both sides are emptied, so no entries from an earlier read remain on
        // view.
        m_selecao.carregar({});
    } else
        m_selecao.carregar(*e);
    mostrar();
}

QList<int> TSelecaoEmpresas::marcadas(QListWidget *lista) const
{
    // Rows are collected from top to bottom, whatever order the user clicked them in.
    QList<int> r;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->isSelected())
            r << i;
    return r;
}

void TSelecaoEmpresas::mostrar()
{
    // Rebuilding both lists also drops the row marks, so a second click on a move button starts
    // with nothing marked.
    m_esquerda->clear();
    m_esquerda->addItems(m_selecao.naoSelecionadas());
    m_direita->clear();
    m_direita->addItems(m_selecao.selecionadas());
}

} // namespace fiscal::janelas
