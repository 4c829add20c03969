// As janelas das duas parcelas do 13º salário.
#include "folha/decimo/janelas/janelasdecimo.h"

#include "common/tabelas/camposfolha.h"
#include "platform/ui/command.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/navigator.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace folha::janelas {

namespace cf = folha::campos;
using decimo::Parcela;
using platform::Status;
using platform::ui::Navigator;

namespace {

QPushButton *botaoDecimo(const QString &texto, const QString &dica, const char *nome, QWidget *dono)
{
    auto *b = new QPushButton(texto, dono);
    b->setToolTip(dica);
    b->setAutoDefault(false);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

QString textoDoFuncionario(platform::db::Table *t, const QString &campo)
{
    if (!t || !t->isActive() || t->isEmpty())
        return {};
    platform::db::Field *f = t->findField(campo);
    return f ? f->asString() : QString();
}

} // namespace

TFolha13Salario::TFolha13Salario(ContextoJanelaDecimo contexto, QWidget *parent)
    : QDialog(parent), m_c(std::move(contexto))
{
    setObjectName(segunda() ? QStringLiteral("TFolha13Salario2") : QStringLiteral("TFolha13Salario"));
    setWindowTitle(segunda() ? QStringLiteral("13º Salário - 2ª Parcela") : QStringLiteral("13º Salário - 1ª Parcela"));
    m_c.folha->moldura().contexto().IniciarJanela();
    montar();
    atualizarFuncionario();
}

TFolha13Salario::~TFolha13Salario()
{
    if (m_c.Func && m_ouvinteFunc >= 0)
        m_c.Func->removeListener(m_ouvinteFunc);
}

bool TFolha13Salario::segunda() const { return m_c.folha->parcela() == Parcela::Segunda; }

QString TFolha13Salario::PanelCompetencia() const { return m_competencia->text(); }

void TFolha13Salario::montar()
{
    auto *raiz = new QVBoxLayout(this);
    auto *titulo = new QLabel(windowTitle(), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    titulo->setFont(f);
    auto *topo = new QHBoxLayout;
    topo->addWidget(titulo);
    topo->addStretch();
    topo->addWidget(new QLabel(QStringLiteral("Competência:"), this));
    m_competencia = new QLabel(m_c.folha->moldura().competencia(), this);
    m_competencia->setObjectName(QStringLiteral("PanelCompetencia"));
    m_competencia->setFrameShape(QFrame::Panel);
    m_competencia->setFrameShadow(QFrame::Sunken);
    topo->addWidget(m_competencia);
    raiz->addLayout(topo);

    auto *ident = new QGroupBox(QStringLiteral(" Identificação "), this);
    auto *g = new QGridLayout(ident);
    g->addWidget(new QLabel(QStringLiteral("Código"), ident), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Nome do empregado"), ident), 0, 2);
    m_codigo = new QLabel(ident);
    m_codigo->setObjectName(QStringLiteral("LbelCodigo"));
    m_nome = new QLabel(ident);
    m_nome->setObjectName(QStringLiteral("LbelNome"));
    g->addWidget(m_codigo, 1, 0);
    auto *pesquisa = new QToolButton(ident);
    pesquisa->setObjectName(QStringLiteral("SpeedButton1"));
    pesquisa->setText(QStringLiteral("..."));
    pesquisa->setToolTip(QStringLiteral("Pesquisa de funcionários"));
    g->addWidget(pesquisa, 1, 1);
    g->addWidget(m_nome, 1, 2);
    m_navFunc = new Navigator(ident);
    m_fonteFunc = new platform::ui::DataSource(m_c.Func, this);
    m_navFunc->setDataSource(m_fonteFunc);
    m_navFunc->setVisibleActions({Navigator::Action::First, Navigator::Action::Prior, Navigator::Action::Next,
                                  Navigator::Action::Last});
    m_navFunc->setToolTip(QStringLiteral("Muda o funcionário atual"));
    g->addWidget(m_navFunc, 1, 3);
    raiz->addWidget(ident);
    if (segunda()) {
        auto *h = new QHBoxLayout;
        h->addWidget(new QLabel(QStringLiteral("Admissão:"), this));
        m_admissao = new QLabel(this);
        m_admissao->setObjectName(QStringLiteral("LbelAdmissao"));
        h->addWidget(m_admissao);
        h->addStretch();
        raiz->addLayout(h);
    }
    connect(pesquisa, &QToolButton::clicked, this, [this] {
        if (m_c.pesquisarFuncionario && m_c.pesquisarFuncionario())
            atualizarFuncionario();
    });

    auto *meio = new QHBoxLayout;
    m_grid = new platform::ui::DbGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_fonteLinhas = new platform::ui::DataSource(m_c.folha->moldura().tabelas().Linhas, this);
    platform::ui::DatasetModel::Column codigo(cf::Codigo_da_verba_SemAcento, QStringLiteral("Cód. Verba"));
    codigo.readOnly = true;
    platform::ui::DatasetModel::Column descricao(cf::Descricao_da_verba, QStringLiteral("Descrição/Verba"));
    descricao.readOnly = true;
    m_grid->setDataSource(m_fonteLinhas, {codigo, descricao, {cf::Referencia, QStringLiteral("Referência")},
                                          {cf::Base_de_Calculo, QStringLiteral("Base de Cálculo")},
                                          {cf::Valor, QStringLiteral("Valor da Verba")}});
    m_grid->setReadOnly(false);
    m_grid->setToolTip(QStringLiteral("Clique com o botão direito do mouse sobre esta planilha para ver mais opções"));
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(m_grid, 1);
    if (!segunda())
        esquerda->addWidget(new QLabel(
            QStringLiteral("Colocar a verba de Salário Maternidade somente na 2a. Parcela (quando for o caso)"), this));
    meio->addLayout(esquerda, 1);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });

    auto *botoes = new QVBoxLayout;
    auto *atual = new QGroupBox(QStringLiteral(" Verba Atual "), this);
    auto *va = new QVBoxLayout(atual);
    auto *recalcular = botaoDecimo(QStringLiteral("&Recalcular"), QStringLiteral("Recalcula a verba atual no quadro ao lado"),
                                   "BitBtn1", atual);
    auto *excluir =
        botaoDecimo(QStringLiteral("E&xcluir"), QStringLiteral("Exclui a verba atual do quadro ao lado"), "BitBtn9", atual);
    va->addWidget(recalcular);
    va->addWidget(excluir);
    botoes->addWidget(atual);
    auto *lanc = new QGroupBox(QStringLiteral(" Lançamentos "), this);
    auto *vl = new QVBoxLayout(lanc);
    auto *excluirFunc = botaoDecimo(QStringLiteral("&Excluir"),
                                    QStringLiteral("Exclui os lançamentos para pagamento do empregado atual"), "BitBtn7", lanc);
    auto *lancar = botaoDecimo(QStringLiteral("&Lançar verbas"),
                               QStringLiteral("Faz os lançamentos para pagamento deste empregado"), "BitBtn8", lanc);
    auto *todas = botaoDecimo(QStringLiteral("Recalcular verb&as"), QStringLiteral("Recalcula todas as verbas automaticamente"),
                              "BitBtn11", lanc);
    auto *excluirTodos = botaoDecimo(QStringLiteral("Excluir todos &Func."),
                                     QStringLiteral("Exclui os lançamentos para pagamento de todos empregados"), "BitBtn10", lanc);
    for (QPushButton *b : {excluirFunc, lancar, todas, excluirTodos})
        vl->addWidget(b);
    botoes->addWidget(lanc);
    auto *mudar = botaoDecimo(QStringLiteral("&Mudar Competência"), QStringLiteral("Muda para outro mês/ano"), "BitBtn5", this);
    auto *fechar = botaoDecimo(QStringLiteral("Fec&har"), QStringLiteral("Fecha esta janela"), "BitBtn6", this);
    botoes->addWidget(mudar);
    botoes->addStretch();
    botoes->addWidget(fechar);
    meio->addLayout(botoes);
    raiz->addLayout(meio, 1);
    raiz->addWidget(new QLabel(QStringLiteral("Clique com o botão direito do mouse sobre a planilha para mais opções"), this));
    raiz->addWidget(new QLabel(textoDoFuncionario(m_c.Empresas, cf::Codigo) + QStringLiteral(" - ")
                                   + textoDoFuncionario(m_c.Empresas, cf::Razao_Social),
                               this));

    connect(recalcular, &QPushButton::clicked, this, &TFolha13Salario::BitBtn1Click);
    connect(excluir, &QPushButton::clicked, this, &TFolha13Salario::BitBtn9Click);
    connect(excluirFunc, &QPushButton::clicked, this, &TFolha13Salario::BitBtn7Click);
    connect(excluirTodos, &QPushButton::clicked, this, &TFolha13Salario::BitBtn10Click);
    connect(lancar, &QPushButton::clicked, this, &TFolha13Salario::BitBtn8Click);
    connect(todas, &QPushButton::clicked, this, &TFolha13Salario::BitBtn11Click);
    connect(mudar, &QPushButton::clicked, this, &TFolha13Salario::BitBtn5Click);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);

    auto *menu = new QMenu(this);
    menu->addAction(QStringLiteral("&Recalcular a verba atual"), this, &TFolha13Salario::BitBtn1Click);
    menu->addAction(QStringLiteral("&Excluir a verba atual"), this, &TFolha13Salario::BitBtn9Click);
    menu->addAction(QStringLiteral("E&xcluir verbas zeradas"), this, [this] { ExcluirZeradas(false); });
    menu->addAction(QStringLiteral("Ex&cluir verbas zeradas (todos funcionários)"), this, [this] { ExcluirZeradas(true); });
    auto *incluir = menu->addAction(QStringLiteral("&Incluir verba nova"), this, &TFolha13Salario::Incluirverbanova1Click);
    incluir->setObjectName(QStringLiteral("Incluirverbanova1"));
    menu->addAction(QStringLiteral("Copiar o rastreamento para área de transferência"), this,
                    &TFolha13Salario::CopiarRastreamento);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &p) { menu->popup(m_grid->viewport()->mapToGlobal(p)); });
    m_navFunc->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_navFunc, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &p) { menu->popup(m_navFunc->mapToGlobal(p)); });

    m_ouvinteFunc = m_c.Func->addListener([this](platform::db::DatasetChange mudanca, int) {
        if (mudanca == platform::db::DatasetChange::Scroll || mudanca == platform::db::DatasetChange::Data)
            atualizarFuncionario();
    });
    resize(820, 560);
}

void TFolha13Salario::atualizarFuncionario()
{
    m_codigo->setText(textoDoFuncionario(m_c.Func, cf::Codigo_do_funcionario));
    m_nome->setText(textoDoFuncionario(m_c.Func, cf::Nome));
    if (m_admissao)
        m_admissao->setText(textoDoFuncionario(m_c.Func, cf::Data_de_admissao));
}

void TFolha13Salario::rodar(const std::function<Status()> &acao) { platform::ui::runCommand(this, acao); }

void TFolha13Salario::BitBtn1Click() { rodar([this] { return m_c.folha->moldura().RecalcularVerba(); }); }
void TFolha13Salario::BitBtn9Click() { rodar([this] { return m_c.folha->moldura().ExcluirVerbaAtual(); }); }
void TFolha13Salario::BitBtn7Click() { rodar([this] { return m_c.folha->moldura().ExcluirLancamentosFuncionario(); }); }
void TFolha13Salario::BitBtn10Click() { rodar([this] { return m_c.folha->moldura().ExcluirLancamentosTodos(); }); }
void TFolha13Salario::BitBtn8Click() { rodar([this] { return m_c.folha->LancarVerbas(); }); }
void TFolha13Salario::BitBtn11Click() { rodar([this] { return m_c.folha->moldura().RecalcularVerbas(); }); }
void TFolha13Salario::ExcluirZeradas(bool todos)
{
    rodar([this, todos] { return m_c.folha->moldura().ExcluirVerbasZeradas(todos); });
}
void TFolha13Salario::Incluirverbanova1Click() { rodar([this] { return m_c.folha->moldura().IncluirNovaVerba(true); }); }

void TFolha13Salario::BitBtn5Click()
{
    rodar([this]() -> Status {
        const auto nova = m_c.perguntarCompetencia ? m_c.perguntarCompetencia() : std::nullopt;
        if (!nova)
            return platform::ui::silentAbort();
        // O funcionário atual fica onde está.
        const QString funcionario = textoDoFuncionario(m_c.Func, cf::Codigo_do_funcionario);
        if (Status s = m_c.folha->moldura().AplicarCompetencia(*nova); !s)
            return s;
        if (m_c.competenciaMudou)
            m_c.competenciaMudou(*nova);
        m_competencia->setText(*nova);
        if (!funcionario.isEmpty() && m_c.Func->isActive() && !m_c.Func->isEmpty()) {
            auto achou = m_c.Func->locate(cf::Codigo_do_funcionario, {funcionario});
            if (!achou)
                return achou.error();
        }
        atualizarFuncionario();
        return {};
    });
}

void TFolha13Salario::DBGrid1DblClick()
{
    const QString texto = m_c.folha->moldura().TextoInformacoesVerba();
    if (!texto.isEmpty())
        m_c.ui->informar(texto);
}

void TFolha13Salario::CopiarRastreamento()
{
    m_c.ui->copiarParaAreaTransferencia(m_c.folha->moldura().TextoRastreamento());
    m_c.ui->informar(calculo::MotorCalculo::MensagemRastreamento());
}

void TFolha13Salario::done(int resultado)
{
    if (m_c.competenciaMudou)
        m_c.competenciaMudou(PanelCompetencia());
    QDialog::done(resultado);
}

} // namespace folha::janelas
