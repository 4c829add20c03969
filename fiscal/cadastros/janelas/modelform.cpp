// A janela-modelo das janelas de registro.
#include "fiscal/cadastros/janelas/modelform.h"

#include "fiscal/cadastros/copiaplanilha.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/ui/calculatordialog.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/command.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace {

std::function<void()> &orientador()
{
    static std::function<void()> f;
    return f;
}

std::function<void(QWidget *)> &ajuda()
{
    static std::function<void(QWidget *)> f;
    return f;
}

/// Os campos da chave primária de `conjunto` que o usuário preenche (o número
/// automático vem da gravação); vazio quando não é uma tabela com chave.
QList<const platform::db::Field *> camposDaChave(platform::db::Dataset &conjunto)
{
    QList<const platform::db::Field *> campos;
    const auto *tabela = dynamic_cast<platform::db::Table *>(&conjunto);
    if (!tabela)
        return campos;
    const platform::db::IndexDef *chave = tabela->definition().primaryKey();
    if (!chave)
        return campos;
    for (const QString &nome : chave->fields) {
        const platform::db::Field *f = conjunto.findField(nome);
        if (!f || f->kind() == platform::db::FieldKind::AutoIncrement)
            return {};
        campos << f;
    }
    return campos;
}

bool chaveEmBranco(platform::db::Dataset &conjunto)
{
    const QList<const platform::db::Field *> campos = camposDaChave(conjunto);
    if (campos.isEmpty())
        return false;
    for (const platform::db::Field *f : campos)
        if (!f->isNull() && !f->asString().trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

void TModelForm::showEvent(QShowEvent *evento)
{
    // A janela que não pôs nada na área de rolagem põe os seus controles direto no
    // corpo: a área vazia só tiraria deles o espaço.
    if (!m_area->widget())
        m_area->hide();
    for (platform::ui::DbGrid *g : findChildren<platform::ui::DbGrid *>())
        g->installEventFilter(this);
    QDialog::showEvent(evento);
}

bool TModelForm::eventFilter(QObject *objeto, QEvent *evento)
{
    // A grade editável toma o Esc fora da célula para desfazer a linha e a janela
    // ficaria aberta: aqui ele é o do "&Cancelar". Uma linha nova em que nada foi
    // digitado continua com a grade, que a descarta sem pergunta.
    if (evento->type() == QEvent::KeyPress && m_fonte) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        const auto *grade = qobject_cast<platform::ui::DbGrid *>(objeto);
        if (grade && tecla->key() == Qt::Key_Escape
            && (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !grade->isReadOnly()
            && grade->datasetModel() && grade->datasetModel()->dataSource() == m_fonte && m_fonte->rowTouched()) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TModelForm::definirOrientador(std::function<void()> f) { orientador() = std::move(f); }

void TModelForm::definirAjuda(std::function<void(QWidget *)> f) { ajuda() = std::move(f); }

const std::vector<TModelForm::ItemRegistro> &TModelForm::itensRegistro()
{
    static const std::vector<ItemRegistro> itens = {
        {QStringLiteral("&Primeiro registro"), QKeySequence(Qt::CTRL | Qt::Key_Home), Action::First, false},
        {QStringLiteral("Registro &anterior"), QKeySequence(Qt::Key_PageUp), Action::Prior, false},
        {QStringLiteral("Próximo &registro"), QKeySequence(Qt::Key_PageDown), Action::Next, false},
        {QStringLiteral("Últi&mo registro"), QKeySequence(Qt::CTRL | Qt::Key_End), Action::Last, false},
        {QStringLiteral("&Inclui um registro"), QKeySequence(Qt::CTRL | Qt::Key_Insert), Action::Insert, true},
        {QStringLiteral("&Exclui registro atual"), QKeySequence(Qt::CTRL | Qt::Key_Delete), Action::Delete, false},
        {QStringLiteral("&Grava alterações"), QKeySequence(Qt::CTRL | Qt::Key_G), Action::Post, true},
        {QStringLiteral("&Cancela alterações"), QKeySequence(Qt::ALT | Qt::Key_C), Action::Cancel, false},
    };
    return itens;
}

void TModelForm::mostrarAjuda(QWidget *janela)
{
    if (ajuda())
        ajuda()(janela);
}

void TModelForm::mostrarOrientador(QWidget *janela)
{
    if (orientador()) {
        orientador()();
        return;
    }
    platform::ui::showInformation(janela, QStringLiteral("O Orientador Vorn não está instalado neste computador.\r     "
                                                         "Você pode baixar o instalador pelo site Vorn."));
}

TModelForm::TModelForm(QWidget *parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Vorn"));
    setWindowState(windowState() | Qt::WindowMaximized);
    resize(985, 657);

    auto *layout = new QVBoxLayout(this);
    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);

    m_painel = new QWidget(this);
    m_painel->setFixedHeight(100);
    auto *painel = new QHBoxLayout(m_painel);
    m_titulo = new QLabel(m_painel);
    m_titulo->setAlignment(Qt::AlignCenter);
    m_titulo->setAutoFillBackground(true);
    m_titulo->setStyleSheet(QStringLiteral("background-color: navy; color: white;"));
    QFont fonte(QStringLiteral("Times New Roman"));
    fonte.setBold(true);
    fonte.setPixelSize(35);
    m_titulo->setFont(fonte);
    painel->addWidget(m_titulo);
    layout->addWidget(m_painel);

    m_corpo = new QVBoxLayout;
    layout->addLayout(m_corpo, 1);
    m_area = new QScrollArea(this);
    m_area->setWidgetResizable(true);
    m_corpo->addWidget(m_area);

    auto *rodape = new QHBoxLayout;
    m_grupoNavegador = new QGroupBox(QStringLiteral(" Consulta / Atualização "), this);
    auto *grupo = new QHBoxLayout(m_grupoNavegador);
    m_navegador = new platform::ui::Navigator(m_grupoNavegador);
    m_navegador->setMain(true);  // uma grade de detalhe com navegador próprio fica com as teclas só nela
    m_navegador->setVisibleActions({Action::First, Action::Prior, Action::Next, Action::Last, Action::Insert,
                                    Action::Delete, Action::Edit, Action::Post, Action::Cancel});
    connect(m_navegador, &platform::ui::Navigator::actionDone, this, [this](Action a) {
        if (a == Action::Insert)
            focarLinhaNova();
        DBNavigator1Click(a);
    });
    grupo->addWidget(m_navegador);
    rodape->addWidget(m_grupoNavegador);
    rodape->addStretch();
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setToolTip(QStringLiteral("Fecha a janela"));
    m_ok->setAutoDefault(false);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancelar->setToolTip(QStringLiteral("Cancela e sai"));
    m_cancelar->setAutoDefault(false);
    // Alt+C é do item "&Cancela alterações" do menu, como sempre foi: o botão fica sem o atalho.
    m_cancelar->setShortcut(QKeySequence());
    m_ajuda = new QPushButton(QStringLiteral("&Ajuda"), this);
    m_ajuda->setToolTip(QStringLiteral("Ajuda on-line"));
    m_ajuda->setVisible(false);
    m_ajuda->setEnabled(false);
    rodape->addWidget(m_ok);
    rodape->addWidget(m_cancelar);
    rodape->addWidget(m_ajuda);
    layout->addLayout(rodape);

    connect(m_ok, &QPushButton::clicked, this, [this] { platform::ui::runCommand(this, [this] { return BitBtn2Click(); }); });
    connect(m_cancelar, &QPushButton::clicked, this, [this] { reject(); });
    montarMenu();
}

void TModelForm::montarMenu()
{
    m_menu = m_menuBar->addMenu(QStringLiteral("&Arquivo"));
    auto item = [this](const QString &texto, const QKeySequence &atalho, std::function<void()> f) {
        QAction *a = m_menu->addAction(texto);
        a->setShortcut(atalho);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);  // o atalho vale com o menu fechado
        connect(a, &QAction::triggered, this, std::move(f));
        return a;
    };
    auto registro = [this, item](const QString &texto, const QKeySequence &atalho, Action acao) {
        m_itensRegistro[static_cast<int>(acao)] = item(texto, atalho, [this, acao] {
            platform::ui::runCommand(this, [this, acao] { return acaoRegistro(acao); });
        });
    };
    item(QStringLiteral("Para obter Ajuda pressione F1 no formulário"), QKeySequence(Qt::Key_F1),
         [this] { mostrarAjuda(this); });
    for (const ItemRegistro &r : itensRegistro()) {
        if (r.separadorAntes)
            m_menu->addSeparator();
        registro(r.texto, r.tecla, r.acao);
    }
    m_itemCalculadora = item(QStringLiteral("&Calculadora"), QKeySequence(Qt::Key_F9), [this] { Calculadora1Click(); });
    m_itemCalculadora->setToolTip(QStringLiteral("Calculadora"));
    item(QStringLiteral("Orientador Vorn + Suporte Técnico"), QKeySequence(Qt::CTRL | Qt::Key_O),
         [this] { OrientadorVornSuporteTcnico1Click(); });
    m_itemCopia = item(QStringLiteral("Exportar dados para Microsoft Excel"), QKeySequence(), [this] {
        platform::ui::runCommand(this, [this] { return ExportardadosparaMicrosoftExcel1Click(); });
    });
}

TModelForm::~TModelForm()
{
    for (ChaveConferida &c : m_chaves)
        c.conjunto->events().beforePost = std::move(c.anterior);
}

QAction *TModelForm::itemMenu(Action acao) const { return m_itensRegistro[static_cast<int>(acao)]; }

void TModelForm::setDataSource(platform::ui::DataSource *fonte)
{
    m_fonte = fonte;
    if (fonte) {
        // As perguntas de registro da janela valem para o navegador, o menu e as grades;
        // Esc e o fechamento com alterações perguntam se cancela.
        fonte->setBeforeAction([this](Action a) { return DBNavigator1BeforeAction(a); });
        fonte->setLeaveRules(platform::ui::LeaveRule::Ask, platform::ui::LeaveRule::AskCancel);
    }
    m_navegador->setDataSource(fonte);
    if (fonte && fonte->dataset())
        conferirChave(fonte->dataset());
}

void TModelForm::conferirChave(platform::db::Dataset *conjunto)
{
    for (const ChaveConferida &c : m_chaves)
        if (c.conjunto == conjunto)
            return;
    auto anterior = conjunto->events().beforePost;
    m_chaves.push_back({conjunto, anterior});
    // Uma linha nova nunca é gravada sem a chave: o que foi digitado fica na tela.
    conjunto->events().beforePost = [anterior](platform::db::Dataset &d) -> platform::Status {
        if (anterior)
            if (platform::Status s = anterior(d); !s)
                return s;
        if (d.state() != platform::db::DatasetState::Insert || !chaveEmBranco(d))
            return {};
        const platform::db::Field *f = camposDaChave(d).first();
        return platform::Error{QStringLiteral("O campo \"%1\" deve ser preenchido.").arg(f->displayLabel())};
    };
}

void TModelForm::focarLinhaNova()
{
    platform::ui::DataSource *fonte = m_fonte;
    if (!fonte)
        return;
    QWidget *foco = QApplication::focusWidget();
    const auto daGrade = [fonte](QWidget *w) -> platform::ui::DbGrid * {
        for (; w; w = w->parentWidget())
            if (auto *g = qobject_cast<platform::ui::DbGrid *>(w))
                return g->datasetModel() && g->datasetModel()->dataSource() == fonte ? g : nullptr;
        return nullptr;
    };
    if (foco && isAncestorOf(foco)) {
        if (daGrade(foco))
            return;
        if (auto *c = dynamic_cast<platform::ui::FieldControl *>(foco); c && c->dataSource() == fonte)
            return;
    }
    for (platform::ui::DbGrid *g : findChildren<platform::ui::DbGrid *>()) {
        if (!g->isVisible() || !g->isEnabled() || daGrade(g) != g)
            continue;
        g->setFocus(Qt::OtherFocusReason);
        const QModelIndex atual = g->currentIndex();
        const int linha = atual.isValid() ? atual.row() : 0;
        for (int coluna = 0; coluna < g->datasetModel()->columnCount(); ++coluna) {
            const QModelIndex i = g->datasetModel()->index(linha, coluna);
            if (!g->isColumnHidden(coluna) && (g->datasetModel()->flags(i) & Qt::ItemIsEditable)) {
                g->setCurrentIndex(i);
                break;
            }
        }
        return;
    }
    // O primeiro controle ligado ao conjunto, na ordem do Tab.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        auto *c = dynamic_cast<platform::ui::FieldControl *>(w);
        if (c && c->dataSource() == fonte && isAncestorOf(w) && w->isVisible() && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

platform::ui::DataSource *TModelForm::dataSource() const { return m_fonte; }

platform::db::Dataset *TModelForm::conjunto() const { return m_fonte ? m_fonte->dataset() : nullptr; }

platform::Status TModelForm::acaoRegistro(Action acao) { return m_navegador->runFromMenu(acao); }

void TModelForm::excluirPeloCtrlDel()
{
    auto *apagar = new QAction(this);
    apagar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    apagar->setShortcutContext(Qt::WindowShortcut);
    addAction(apagar);
    connect(apagar, &QAction::triggered, this, [this] {
        if (auto s = acaoRegistro(Action::Delete); !s && !platform::ui::isSilentAbort(s))
            platform::ui::showError(this, s.error());
    });
}

platform::Status TModelForm::DBNavigator1BeforeAction(Action acao)
{
    platform::db::Dataset *ds = conjunto();
    if (!ds)
        return {};
    return platform::ui::Navigator::recordConfirmations(*ds, acao, this);
}

void TModelForm::DBNavigator1Click(Action) {}

platform::Status TModelForm::BitBtn2Click()
{
    if (platform::db::Dataset *ds = conjunto(); ds && ds->state() == platform::db::DatasetState::Insert) {
        // O que está digitado nos controles vai aos campos; uma linha nova em que nada
        // foi digitado não vira registro.
        if (platform::Status s = m_fonte->updateRecord(); !s)
            return s;
        const platform::db::Field *chave = m_campoChave.isEmpty() ? nullptr : ds->findField(m_campoChave);
        const bool semChave = chave ? chave->asString().trimmed().isEmpty() : chaveEmBranco(*ds);
        if (!ds->isModified() && semChave)
            if (platform::Status s = ds->cancel(); !s)
                return s;
    }
    if (platform::db::Dataset *ds = conjunto(); ds && ds->isEditing()) {
        if (platform::Status s = m_navegador->run(Action::Post); !s)
            return s;
    }
    accept();
    return {};
}

platform::Status TModelForm::BitBtn3Click()
{
    if (platform::db::Dataset *ds = conjunto(); ds && ds->isEditing()) {
        if (platform::Status s = m_navegador->run(Action::Cancel); !s)
            return s;
    }
    QDialog::reject();
    return {};
}

void TModelForm::reject()
{
    platform::ui::runCommand(this, [this] { return BitBtn3Click(); });
}

void TModelForm::Calculadora1Click() { (void)platform::ui::showCalculator(this); }

void TModelForm::OrientadorVornSuporteTcnico1Click() { mostrarOrientador(this); }

platform::Status TModelForm::ExportardadosparaMicrosoftExcel1Click()
{
    platform::db::Dataset *ds = conjunto();
    if (!ds)
        return {};
    const platform::Result<QString> texto = cadastros::TextoConjuntoParaPlanilha(*ds, camposForaDaCopia());
    if (!texto)
        return texto.error();
    QApplication::clipboard()->setText(*texto);
    platform::ui::showInformation(this, cadastros::MensagemDadosCopiados());
    return {};
}

} // namespace fiscal::janelas
