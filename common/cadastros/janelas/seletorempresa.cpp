// O seletor de empresa e a filtragem de empresas.
#include "common/cadastros/janelas/seletorempresa.h"

#include "common/cadastros/pesquisaempresa.h"
#include "platform/errors/abort.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogdefaults.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace common::janelas {

TPesquisaEmpresa::TPesquisaEmpresa(QWidget *parent, platform::db::Dataset &empresas, DefinicaoSeletorEmpresa definicao,
                                   std::function<bool()> fixar)
    : LookupDialog(parent), m_empresas(empresas), m_definicao(std::move(definicao)), m_fixar(std::move(fixar))
{
    setWindowTitle(m_definicao.titulo);
    auto *layout = new QVBoxLayout(this);
    auto *campos = new QGridLayout;
    m_razao = new QLineEdit(this);
    m_razao->setToolTip(QStringLiteral("Digite a razão social da empresa para pesquisa"));
    m_codigo = new QLineEdit(this);
    m_codigo->setToolTip(QStringLiteral("Digite o código da empresa para pesquisa"));
    campos->addWidget(new QLabel(QStringLiteral("Código"), this), 0, 0);
    campos->addWidget(new QLabel(QStringLiteral("Razão Social"), this), 0, 1);
    campos->addWidget(m_codigo, 1, 0);
    campos->addWidget(m_razao, 1, 1);
    layout->addLayout(campos);
    layout->addWidget(new QLabel(QStringLiteral("SELECIONE UMA EMPRESA"), this));
    layout->addWidget(new QLabel(QStringLiteral("Home= primeiro registro      PgUp= registro anterior      PgDn= "
                                                "próximo registro      End= último registro"),
                                 this));
    // A grade lê o cadastro ao aparecer, depois da releitura (showEvent): uma leitura só.
    setDataset(m_empresas, m_definicao.colunas, true, false);
    // Só as linhas em volta da empresa atual: o cadastro de um escritório grande não é
    // lido inteiro a cada vez que o seletor aparece; as de cima vêm quando a grade sobe.
    grid()->datasetModel()->setReadAroundCurrent(true);
    grid()->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grid(), 1);
    createButtons(QStringLiteral("&Ok"), QStringLiteral("&Cancelar"));
    okButton()->setToolTip(QStringLiteral("Confirma e fecha esta janela"));
    cancelButton()->setToolTip(QStringLiteral("Cancela e fecha esta janela"));
    layout->addLayout(buttonRow());

    chooseOnDoubleClick();
    connect(m_razao, &QLineEdit::textChanged, this,
            [this](const QString &t) { (void)cadastros::PesquisarEmpresa(m_empresas, m_definicao.campoRazaoSocial, t); });
    connect(m_codigo, &QLineEdit::textChanged, this,
            [this](const QString &t) { (void)cadastros::PesquisarEmpresa(m_empresas, m_definicao.campoCodigo, t); });
    // "Home= primeiro registro ... End= último registro" também nas caixas de
    // pesquisa, onde o seletor abre.
    addRecordKeys(grid());

    m_timer = new QTimer(this);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] { TimerCursorTimer(); });
    // Larga o bastante para as quatro colunas inteiras.
    resize(std::max(640, sizeHint().width()), 420);
    // Posto no meio da tela antes do showEvent, que parte o deslize do ponteiro de
    // onde o seletor está.
    if (m_definicao.noMeioDaTela)
        platform::ui::centerOnScreenWhenShown(this);
}

void TPesquisaEmpresa::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // O filtro, a releitura e o índice avisam a grade uma vez só, no fim: a grade lê as
    // linhas uma vez (com o que outras estações gravaram desde a última leitura).
    // Editando, nada se adia: o aviso do fim reporia os campos em edição.
    const bool navegando = m_empresas.state() == platform::db::DatasetState::Browse;
    if (navegando)
        m_empresas.disableControls();
    if (m_definicao.aoMostrar)
        m_definicao.aoMostrar(m_empresas);
    const platform::Status preparo = cadastros::PrepararPesquisa(m_empresas, m_definicao.indice);
    if (navegando)
        m_empresas.enableControls();
    readGrid();
    if (!preparo)
        platform::ui::showError(this, preparo.error());
    m_codigo->setFocus();
    // O ponteiro vai para o ponto de partida do deslize; a tela que não deixa o programa
    // movê-lo (ele não está lá depois) fica sem deslize, e o seletor só espera o tempo dele.
    // A partida fica dentro do seletor: fora dele, o gerenciador de janelas que dá o
    // foco à janela sob o ponteiro o tiraria do seletor, e Alt+O ou Alt+C iriam, como
    // letras, para a caixa do código.
    const QPoint longe = alvoDoPonteiro() + QPoint(kDeslizeEmPontos, kDeslizeEmPontos);
    const QRect dentro = geometry().adjusted(1, 1, -1, -1);
    const QPoint partida(std::clamp(longe.x(), dentro.left(), dentro.right()),
                         std::clamp(longe.y(), dentro.top(), dentro.bottom()));
    QCursor::setPos(screen(), partida);
    m_deslizando = QCursor::pos(screen()) == partida;
    m_ultimaPosicao = partida;
    m_timer->setSingleShot(!m_deslizando);
    m_timer->setInterval(m_deslizando ? kPassoDoPonteiroMs : kConfirmacaoAutomaticaMs);
    m_timer->start();
}

QPoint TPesquisaEmpresa::alvoDoPonteiro() const
{
    return okButton()->mapToGlobal(okButton()->rect().center());
}

void TPesquisaEmpresa::TimerCursorTimer()
{
    if (!m_deslizando) {
        chegouAoOk();
        return;
    }
    const QPoint alvo = alvoDoPonteiro();
    const QPoint novo = cadastros::PassoDoPonteiro(QCursor::pos(screen()), m_ultimaPosicao, alvo);
    m_ultimaPosicao = novo;
    QCursor::setPos(screen(), novo);
    if (novo == alvo) {
        m_timer->stop();
        m_deslizando = false;
        chegouAoOk();
    }
}

void TPesquisaEmpresa::chegouAoOk()
{
    // A caixa é lida na hora: o usuário pode desmarcá-la com o seletor aberto.
    if (m_fixar && m_fixar() && okButton()->isEnabled() && okButton()->isVisible())
        okButton()->click();
}

void TPesquisaEmpresa::done(int resultado)
{
    m_timer->stop();
    m_deslizando = false;
    QDialog::done(resultado);
}

TSelEmpresas::TSelEmpresas(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Filtragem de empresas"));
    auto *layout = new QVBoxLayout(this);
    auto *listas = new QGridLayout;
    m_origem = new QListWidget(this);
    m_origem->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_origem->setToolTip(QStringLiteral("Empresas disponíveis para seleção"));
    m_destino = new QListWidget(this);
    m_destino->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listas->addWidget(new QLabel(QStringLiteral("Disponíveis para seleção"), this), 0, 0);
    listas->addWidget(new QLabel(QStringLiteral("Selecionadas"), this), 0, 2);
    listas->addWidget(m_origem, 1, 0);
    listas->addWidget(m_destino, 1, 2);
    auto *meio = new QVBoxLayout;
    m_incluir = new QPushButton(QStringLiteral(">"), this);
    m_incluirTodas = new QPushButton(QStringLiteral(">>"), this);
    m_excluir = new QPushButton(QStringLiteral("<"), this);
    m_excluirTodas = new QPushButton(QStringLiteral("<<"), this);
    m_excluir->setEnabled(false);
    m_excluirTodas->setEnabled(false);
    for (QPushButton *b : {m_incluir, m_incluirTodas, m_excluir, m_excluirTodas}) {
        b->setAutoDefault(false);
        meio->addWidget(b);
    }
    meio->addStretch();
    listas->addLayout(meio, 1, 1);
    layout->addLayout(listas, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    m_okBtn = new QPushButton(QStringLiteral("&OK"), this);
    m_okBtn->setToolTip(QStringLiteral("Fecha esta tela confirmando"));
    m_okBtn->setDefault(true);
    m_cancelBtn = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancelBtn->setToolTip(QStringLiteral("Fecha esta tela cancelando"));
    botoes->addWidget(m_okBtn);
    botoes->addWidget(m_cancelBtn);
    layout->addLayout(botoes);

    connect(m_okBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_incluir, &QPushButton::clicked, this, [this] { IncludeBtnClick(); });
    connect(m_incluirTodas, &QPushButton::clicked, this, [this] { IncAllBtnClick(); });
    connect(m_excluir, &QPushButton::clicked, this, [this] { ExcludeBtnClick(); });
    connect(m_excluirTodas, &QPushButton::clicked, this, [this] { ExcAllBtnClick(); });
    connect(m_origem, &QListWidget::itemDoubleClicked, this, [this] { IncludeBtnClick(); });
    connect(m_destino, &QListWidget::itemDoubleClicked, this, [this] { ExcludeBtnClick(); });

    auto menu = [this](QListWidget *lista, const QString &um, const QString &todos, void (TSelEmpresas::*f1)(),
                       void (TSelEmpresas::*f2)()) {
        lista->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto *a1 = new QAction(um, lista);
        auto *a2 = new QAction(todos, lista);
        lista->addAction(a1);
        lista->addAction(a2);
        connect(a1, &QAction::triggered, this, [this, f1] { (this->*f1)(); });
        connect(a2, &QAction::triggered, this, [this, f2] { (this->*f2)(); });
    };
    menu(m_origem, QStringLiteral("&Selecionar"), QStringLiteral("Selecionar &todos"), &TSelEmpresas::IncludeBtnClick,
         &TSelEmpresas::IncAllBtnClick);
    menu(m_destino, QStringLiteral("&Desfaz seleção"), QStringLiteral("Desfaz seleção de &todos"),
         &TSelEmpresas::ExcludeBtnClick, &TSelEmpresas::ExcAllBtnClick);
    resize(620, 400);
}

void TSelEmpresas::lerMarcas()
{
    auto ler = [](QListWidget *lista, std::vector<cadastros::ItemLista> &itens) {
        for (int i = 0; i < lista->count() && i < static_cast<int>(itens.size()); ++i)
            itens[static_cast<size_t>(i)].selecionado = lista->item(i)->isSelected();
    };
    ler(m_origem, m_listas.disponiveis());
    ler(m_destino, m_listas.selecionadas());
}

void TSelEmpresas::mostrar()
{
    auto encher = [](QListWidget *lista, const std::vector<cadastros::ItemLista> &itens) {
        lista->clear();
        int marcado = -1;
        for (const cadastros::ItemLista &item : itens) {
            auto *w = new QListWidgetItem(item.texto, lista);
            w->setData(Qt::UserRole, item.objeto);
            w->setSelected(item.selecionado);
            if (item.selecionado && marcado < 0)
                marcado = lista->count() - 1;
        }
        // As setas continuam do item marcado, não do começo da lista.
        if (marcado >= 0)
            lista->setCurrentRow(marcado, QItemSelectionModel::NoUpdate);
    };
    encher(m_origem, m_listas.disponiveis());
    encher(m_destino, m_listas.selecionadas());
    m_incluir->setEnabled(m_listas.podeIncluir());
    m_incluirTodas->setEnabled(m_listas.podeIncluir());
    m_excluir->setEnabled(m_listas.podeExcluir());
    m_excluirTodas->setEnabled(m_listas.podeExcluir());
}

namespace {

// Uma lista sem nenhum item marcado move o item em que o cursor está: numa lista de um
// item só as setas não têm para onde ir e não o marcariam.
void marcarAtualSeNenhum(QListWidget *lista)
{
    if (lista->selectedItems().isEmpty() && lista->currentItem())
        lista->currentItem()->setSelected(true);
}

} // namespace

void TSelEmpresas::IncludeBtnClick()
{
    marcarAtualSeNenhum(m_origem);
    lerMarcas();
    if (!m_listas.incluir())
        return;
    mostrar();
    m_origem->setFocus();
}

void TSelEmpresas::ExcludeBtnClick()
{
    marcarAtualSeNenhum(m_destino);
    lerMarcas();
    if (!m_listas.excluir())
        return;
    mostrar();
    m_destino->setFocus();
}

void TSelEmpresas::IncAllBtnClick()
{
    m_listas.incluirTodas();
    mostrar();
}

void TSelEmpresas::ExcAllBtnClick()
{
    m_listas.excluirTodas();
    mostrar();
}

void TSelEmpresas::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    mostrar();
}

} // namespace common::janelas
