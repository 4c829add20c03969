// As janelas da folha mensal e da semanal/quinzenal.
#include "folha/movimento/janelas/janelasfolha.h"

#include "common/tabelas/camposfolha.h"
#include "platform/ui/calculatordialog.h"
#include "platform/ui/command.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/navigator.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace folha::janelas {

namespace cf = folha::campos;
using movimento::TipoFolha;
using platform::ui::Navigator;

std::optional<QString> PerguntaCalculoJanela::perguntar(const QString &titulo, const QString &enunciado,
                                                        const QString &proposta)
{
    return platform::ui::inputQuery(m_dono, titulo, enunciado, proposta);
}

void MostrarCalculadora(QWidget *dono, common::Interacao &ui)
{
    const auto valor = platform::ui::showCalculator(dono);
    ui.copiarParaAreaTransferencia(valor ? QLocale().toString(*valor) : QStringLiteral("0"));
}

QAction *AdicionarCalculadora(QWidget *janela, QMenu *menu, common::Interacao *ui)
{
    auto *calculadora = menu->addAction(QStringLiteral("Calculadora"), janela, [janela, ui] {
        if (ui)
            MostrarCalculadora(janela, *ui);
    });
    calculadora->setObjectName(QStringLiteral("Calculadora1"));
    calculadora->setShortcut(QKeySequence(Qt::Key_F9));
    janela->addAction(calculadora);
    return calculadora;
}

namespace {

QPushButton *botaoFolha(const QString &texto, const QString &dica, QWidget *dono)
{
    auto *b = new QPushButton(texto, dono);
    b->setToolTip(dica);
    b->setAutoDefault(false);
    return b;
}

QString textoFunc(Table *t, const QString &campo)
{
    if (!t || !t->isActive() || t->isEmpty())
        return {};
    platform::db::Field *f = t->findField(campo);
    return f ? f->asString() : QString();
}

} // namespace

TFolhaPagamento::TFolhaPagamento(ContextoJanelaFolha contexto, QWidget *parent)
    : QDialog(parent), m_c(std::move(contexto))
{
    setObjectName(semanal() ? QStringLiteral("TFolhaPagamentoSemQuinz") : QStringLiteral("TFolhaPagamentoMensal"));
    setWindowTitle(semanal() ? QStringLiteral("Vezav de Pagto. Sem./Quinzenal") : QStringLiteral("Vezav de Pagto. Mensal"));
    m_c.moldura->contexto().IniciarJanela();
    montar();
    if (m_c.copiarAfastamentos)
        platform::ui::runCommand(this, [this] { return m_c.copiarAfastamentos(m_c.moldura->competencia()); });
    atualizarFuncionario();
}

TFolhaPagamento::~TFolhaPagamento()
{
    if (m_c.Func && m_ouvinteFunc >= 0)
        m_c.Func->removeListener(m_ouvinteFunc);
    if (Table *c = m_c.moldura->tabelas().PagC; c && m_ouvinteIntervalos >= 0)
        c->removeListener(m_ouvinteIntervalos);
}

bool TFolhaPagamento::semanal() const { return m_c.moldura->tipo() == TipoFolha::Semanal; }

QString TFolhaPagamento::PanelCompetencia() const { return m_competencia->text(); }
QString TFolhaPagamento::LbelInformacoes() const { return m_informacoes->text(); }

void TFolhaPagamento::montar()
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
    m_competencia = new QLabel(m_c.moldura->competencia(), this);
    m_competencia->setObjectName(QStringLiteral("PanelCompetencia"));
    m_competencia->setFrameShape(QFrame::Panel);
    m_competencia->setFrameShadow(QFrame::Sunken);
    topo->addWidget(m_competencia);
    raiz->addLayout(topo);

    // Identificação do funcionário.
    auto *ident = new QGroupBox(QStringLiteral(" Identificação "), this);
    auto *g = new QGridLayout(ident);
    m_codigo = new QLabel(ident);
    m_nome = new QLabel(ident);
    m_admissao = new QLabel(ident);
    m_cargo = new QLabel(ident);
    m_funcao = new QLabel(ident);
    g->addWidget(m_codigo, 0, 0);
    g->addWidget(m_nome, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Admissão:"), ident), 1, 0);
    g->addWidget(m_admissao, 1, 1);
    g->addWidget(m_cargo, 1, 2);
    g->addWidget(m_funcao, 1, 3);
    m_navFunc = new Navigator(ident);
    m_fonteFunc = new platform::ui::DataSource(m_c.Func, this);
    m_navFunc->setDataSource(m_fonteFunc);
    m_navFunc->setVisibleActions({Navigator::Action::First, Navigator::Action::Prior, Navigator::Action::Next,
                                  Navigator::Action::Last});
    m_navFunc->setToolTip(QStringLiteral("Muda o funcionário atual"));
    g->addWidget(m_navFunc, 0, 4);
    auto *pesquisa = new QPushButton(QStringLiteral("..."), ident);
    pesquisa->setObjectName(QStringLiteral("SpeedButton2"));
    pesquisa->setToolTip(QStringLiteral("Razão Social"));
    pesquisa->setAutoDefault(false);
    pesquisa->setMaximumWidth(32);
    connect(pesquisa, &QPushButton::clicked, this, &TFolhaPagamento::SpeedButton2Click);
    g->addWidget(pesquisa, 0, 5);
    // Os períodos copiados do controle de afastamentos; o botão abre o controle.
    auto *afastamentos = new QPushButton(QStringLiteral("Afastamentos:"), ident);
    afastamentos->setObjectName(QStringLiteral("LbelAfastamentos"));
    afastamentos->setFlat(true);
    afastamentos->setAutoDefault(false);
    afastamentos->setToolTip(QStringLiteral("Duplo clique abre a tela de controle de afastamentos"));
    connect(afastamentos, &QPushButton::clicked, this, &TFolhaPagamento::AfastamentosClick);
    g->addWidget(afastamentos, 2, 0);
    m_afastamento = new QLabel(ident);
    m_afastamento->setObjectName(QStringLiteral("LbelAfastamento"));
    m_maternidade = new QLabel(ident);
    m_maternidade->setObjectName(QStringLiteral("LbelSalarioMaternidade"));
    g->addWidget(m_afastamento, 2, 1, 1, 2);
    g->addWidget(m_maternidade, 2, 3, 1, 2);
    raiz->addWidget(ident);
    m_informacoes = new QLabel(this);
    m_informacoes->setObjectName(QStringLiteral("LbelInformacoes"));
    raiz->addWidget(m_informacoes);

    if (semanal()) {
        Table *pagc = m_c.moldura->tabelas().PagC;
        auto *intervalo = new QGroupBox(QStringLiteral("Intervalo de Dias"), this);
        auto *h = new QHBoxLayout(intervalo);
        m_fonteIntervalos = new platform::ui::DataSource(pagc, this);
        m_fonteIntervalos->setAutoEdit(false);
        const std::pair<const char16_t *, QString> campos[] = {
            {u"Início", cf::DiaInic}, {u"Fim", cf::DiaFinl}, {u"Observações", cf::Observacoes_SemAcento}};
        for (const auto &[rotulo, campo] : campos) {
            h->addWidget(new QLabel(QString::fromUtf16(rotulo), intervalo));
            auto *e = new platform::ui::DbLineEdit(intervalo);
            e->bind(m_fonteIntervalos, campo);
            e->setObjectName(campo == cf::DiaInic ? QStringLiteral("DBEdtDiaInic")
                             : campo == cf::DiaFinl ? QStringLiteral("DBEdtDiaFinl")
                                                    : QStringLiteral("DBEdtObsv"));
            h->addWidget(e, campo == cf::DiaInic || campo == cf::DiaFinl ? 0 : 1);
        }
        m_navIntervalos = new Navigator(intervalo);
        m_navIntervalos->setObjectName(QStringLiteral("DBNavigator2"));
        m_navIntervalos->setDataSource(m_fonteIntervalos);
        m_navIntervalos->setVisibleActions({Navigator::Action::First, Navigator::Action::Prior, Navigator::Action::Next,
                                            Navigator::Action::Last, Navigator::Action::Insert,
                                            Navigator::Action::Delete, Navigator::Action::Post});
        h->addWidget(m_navIntervalos);
        auto *imprimir = botaoFolha(QStringLiteral("&Imprimir"), QStringLiteral("Imprime a folha ou os holerites"), intervalo);
        imprimir->setObjectName(QStringLiteral("BttnImprimir"));
        connect(imprimir, &QPushButton::clicked, this, [this] {
            rodar([this]() -> Status {
                if (Status s = m_c.moldura->GuardaIntervalo(); !s)
                    return s;
                if (m_c.imprimir)
                    m_c.imprimir();
                return m_c.moldura->FiltrarIntervalo();
            });
        });
        h->addWidget(imprimir);
        raiz->addWidget(intervalo);
        // As linhas seguem o intervalo atual.
        m_ouvinteIntervalos = pagc->addListener([this](platform::db::DatasetChange mudanca, int) {
            if (mudanca == platform::db::DatasetChange::Scroll || mudanca == platform::db::DatasetChange::Data)
                platform::ui::runCommand(this, [this] { return m_c.moldura->FiltrarIntervalo(); });
        });
    }

    // As linhas do funcionário.
    auto *meio = new QHBoxLayout;
    m_grid = new platform::ui::DbGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_fonteLinhas = new platform::ui::DataSource(m_c.moldura->tabelas().Linhas, this);
    platform::ui::DatasetModel::Column codigo(cf::Codigo_da_verba_SemAcento, QStringLiteral("Cód. Verba"));
    codigo.readOnly = true;
    platform::ui::DatasetModel::Column descricao(cf::Descricao_da_verba, QStringLiteral("Descrição/Verba"));
    descricao.readOnly = true;
    m_grid->setDataSource(m_fonteLinhas, {codigo, descricao, {cf::Referencia, {}}, {cf::Base_de_Calculo, {}},
                                          {cf::Valor, QStringLiteral("Valor da Verba")}});
    m_grid->setReadOnly(false);
    m_grid->setToolTip(QStringLiteral("Clique com o botão direito do mouse sobre esta planilha para ver mais opções"));
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    meio->addWidget(m_grid, 1);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (!semanal())
            DBGrid1DblClick();
    });

    auto *botoes = new QVBoxLayout;
    auto *atual = new QGroupBox(QStringLiteral(" Verba Atual "), this);
    auto *va = new QVBoxLayout(atual);
    auto *recalcular = botaoFolha(QStringLiteral("&Recalcular"), QStringLiteral("Recalcula a verba atual no quadro ao lado"), atual);
    recalcular->setObjectName(QStringLiteral("BitBtn1"));
    auto *excluir = botaoFolha(QStringLiteral("E&xcluir"), QStringLiteral("Exclui a verba atual do quadro ao lado"), atual);
    excluir->setObjectName(QStringLiteral("BitBtn9"));
    va->addWidget(recalcular);
    va->addWidget(excluir);
    botoes->addWidget(atual);
    auto *lanc = new QGroupBox(QStringLiteral(" Lançamentos "), this);
    auto *vl = new QVBoxLayout(lanc);
    auto *excluirFunc = botaoFolha(QStringLiteral("&Excluir"),
                                   QStringLiteral("Exclui os lançamentos para pagamento do empregado atual"), lanc);
    excluirFunc->setObjectName(QStringLiteral("BitBtn7"));
    auto *lancar = botaoFolha(QStringLiteral("&Lançar verbas"),
                              QStringLiteral("Faz os lançamentos para pagamento deste empregado"), lanc);
    lancar->setObjectName(QStringLiteral("BitBtn8"));
    auto *todas = botaoFolha(QStringLiteral("Recalcular verb&as"), QStringLiteral("Recalcula todas as verbas automaticamente"), lanc);
    todas->setObjectName(QStringLiteral("BitBtn11"));
    auto *excluirTodos = botaoFolha(QStringLiteral("Excluir todos &Func."),
                                    QStringLiteral("Exclui os lançamentos para pagamento de todos empregados"), lanc);
    excluirTodos->setObjectName(QStringLiteral("BitBtn10"));
    for (QPushButton *b : {excluirFunc, lancar, todas, excluirTodos})
        vl->addWidget(b);
    botoes->addWidget(lanc);
    auto *mudar = botaoFolha(QStringLiteral("&Mudar Competência"), QStringLiteral("Muda para outro mês/ano"), this);
    mudar->setObjectName(QStringLiteral("BitBtn5"));
    auto *fechar = botaoFolha(QStringLiteral("Fec&har"), QStringLiteral("Fecha esta janela"), this);
    fechar->setObjectName(QStringLiteral("BitBtn6"));
    botoes->addWidget(mudar);
    botoes->addStretch();
    botoes->addWidget(fechar);
    meio->addLayout(botoes);
    raiz->addLayout(meio, 1);
    raiz->addWidget(new QLabel(QStringLiteral("Clique com o botão direito do mouse sobre a planilha para mais opções"), this));

    if (!semanal()) {
        m_incluirPadrao = new QCheckBox(QStringLiteral("&Quando incluir/excluir verba nova, alterar também "
                                                       "\"Verbas do Funcionário\" automaticamente"),
                                        this);
        m_incluirPadrao->setObjectName(QStringLiteral("CheckBoxIncluirVerbaNova"));
        m_incluirPadrao->setChecked(true);
        connect(m_incluirPadrao, &QCheckBox::toggled, this, [this](bool v) { m_c.moldura->IncluirVerbaNovaNoPadrao = v; });
        m_c.moldura->IncluirVerbaNovaNoPadrao = true;
        raiz->addWidget(m_incluirPadrao);
    }
    m_automatico = new QCheckBox(QStringLiteral("&Processamento automático"), this);
    m_automatico->setObjectName(QStringLiteral("ProcessamentoAutomatico"));
    connect(m_automatico, &QCheckBox::toggled, this, [this](bool v) { m_c.moldura->setProcessamentoAutomatico(v); });
    m_c.moldura->setProcessamentoAutomatico(false);
    raiz->addWidget(m_automatico);
    m_empresa = new QLabel(textoFunc(m_c.Empresas, cf::Codigo) + QStringLiteral(" - ")
                               + textoFunc(m_c.Empresas, cf::Razao_Social),
                           this);
    raiz->addWidget(m_empresa);

    connect(recalcular, &QPushButton::clicked, this, &TFolhaPagamento::BitBtn1Click);
    connect(excluir, &QPushButton::clicked, this, &TFolhaPagamento::BitBtn9Click);
    connect(excluirFunc, &QPushButton::clicked, this, &TFolhaPagamento::BitBtn7Click);
    connect(excluirTodos, &QPushButton::clicked, this, &TFolhaPagamento::BitBtn10Click);
    connect(lancar, &QPushButton::clicked, this, &TFolhaPagamento::BitBtn8Click);
    connect(todas, &QPushButton::clicked, this, &TFolhaPagamento::BitBtn11Click);
    connect(mudar, &QPushButton::clicked, this, &TFolhaPagamento::BitBtn5Click);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);

    // O menu da grade (também dos botões do navegador de funcionários).
    auto *menu = new QMenu(this);
    menu->addAction(QStringLiteral("&Recalcular a verba atual"), this, &TFolhaPagamento::BitBtn1Click);
    menu->addAction(QStringLiteral("&Excluir a verba atual"), this, &TFolhaPagamento::BitBtn9Click);
    menu->addAction(QStringLiteral("E&xcluir verbas zeradas"), this, [this] { ExcluirZeradas(false); });
    menu->addAction(QStringLiteral("Ex&cluir verbas zeradas (todos funcionários)"), this, [this] { ExcluirZeradas(true); });
    auto *incluir = menu->addAction(QStringLiteral("&Incluir verba nova"), this, &TFolhaPagamento::Incluirverbanova1Click);
    incluir->setObjectName(QStringLiteral("Incluirverbanova1"));
    AdicionarCalculadora(this, menu, m_c.ui);
    menu->addAction(QStringLiteral("Copiar o rastreamento para área de transferência"), this,
                    &TFolhaPagamento::CopiarRastreamento);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &p) { menu->popup(m_grid->viewport()->mapToGlobal(p)); });
    m_navFunc->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_navFunc, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &p) { menu->popup(m_navFunc->mapToGlobal(p)); });

    m_ouvinteFunc = m_c.Func->addListener([this](platform::db::DatasetChange mudanca, int) {
        if (mudanca == platform::db::DatasetChange::Scroll || mudanca == platform::db::DatasetChange::Data)
            atualizarFuncionario();
    });
    resize(860, 600);
}

void TFolhaPagamento::atualizarFuncionario()
{
    m_codigo->setText(textoFunc(m_c.Func, cf::Codigo_do_funcionario));
    m_nome->setText(textoFunc(m_c.Func, cf::Nome));
    m_admissao->setText(textoFunc(m_c.Func, cf::Data_de_admissao));
    const QString cargo = textoFunc(m_c.Func, cf::Cargo);
    const QString funcao = textoFunc(m_c.Func, cf::Funcao);
    m_cargo->setText(cargo);
    m_funcao->setText(funcao);
    m_funcao->setVisible(funcao != cargo);
    const auto periodo = [this](const QString &rotulo, const QString &de, const QString &a) {
        const QString inicio = textoFunc(m_c.Func, de), fim = textoFunc(m_c.Func, a);
        return inicio.isEmpty() && fim.isEmpty() ? rotulo : rotulo + u' ' + inicio + QStringLiteral(" a ") + fim;
    };
    m_afastamento->setText(periodo(QStringLiteral("Afast.:"), cf::Afastamento_de, cf::Afastamento_a));
    m_maternidade->setText(periodo(QStringLiteral("S.M.:"), cf::Salario_maternidade_de, cf::Salario_maternidade_a));
    if (!semanal())
        m_informacoes->setText(m_c.moldura->VerificaFerias());
}

void TFolhaPagamento::rodar(const std::function<Status()> &acao)
{
    platform::ui::runCommand(this, acao);
}

void TFolhaPagamento::BitBtn1Click() { rodar([this] { return m_c.moldura->RecalcularVerba(); }); }
void TFolhaPagamento::BitBtn9Click() { rodar([this] { return m_c.moldura->ExcluirVerbaAtual(); }); }
void TFolhaPagamento::BitBtn7Click() { rodar([this] { return m_c.moldura->ExcluirLancamentosFuncionario(); }); }
void TFolhaPagamento::BitBtn10Click() { rodar([this] { return m_c.moldura->ExcluirLancamentosTodos(); }); }
void TFolhaPagamento::BitBtn8Click() { rodar([this] { return m_c.moldura->LancarVerbas(); }); }
void TFolhaPagamento::BitBtn11Click() { rodar([this] { return m_c.moldura->RecalcularVerbas(); }); }
void TFolhaPagamento::ExcluirZeradas(bool todos)
{
    rodar([this, todos] { return m_c.moldura->ExcluirVerbasZeradas(todos); });
}
void TFolhaPagamento::Incluirverbanova1Click() { rodar([this] { return m_c.moldura->IncluirNovaVerba(true); }); }

void TFolhaPagamento::BitBtn5Click()
{
    rodar([this]() -> Status {
        const auto nova = m_c.perguntarCompetencia ? m_c.perguntarCompetencia() : std::nullopt;
        if (!nova)
            return platform::ui::silentAbort();
        if (Status s = m_c.moldura->AplicarCompetencia(*nova); !s)
            return s;
        if (m_c.competenciaMudou)
            m_c.competenciaMudou(*nova);
        m_competencia->setText(*nova);
        if (m_c.Func->isActive() && !m_c.Func->isEmpty())
            if (Status s = m_c.Func->first(); !s)
                return s;
        atualizarFuncionario();
        return {};
    });
}

void TFolhaPagamento::DBGrid1DblClick()
{
    const QString texto = m_c.moldura->TextoInformacoesVerba();
    if (!texto.isEmpty())
        m_c.ui->informar(texto);
}

void TFolhaPagamento::CopiarRastreamento()
{
    m_c.ui->copiarParaAreaTransferencia(m_c.moldura->TextoRastreamento());
    m_c.ui->informar(calculo::MotorCalculo::MensagemRastreamento());
}

void TFolhaPagamento::SpeedButton2Click()
{
    if (!m_c.pesquisarFuncionario || !m_c.pesquisarFuncionario())
        return;
    atualizarFuncionario();
}

void TFolhaPagamento::AfastamentosClick()
{
    if (!m_c.abrirAfastamentos)
        return;
    m_c.abrirAfastamentos();
    atualizarFuncionario();
}

void TFolhaPagamento::CalculadoraClick() { MostrarCalculadora(this, *m_c.ui); }

void TFolhaPagamento::done(int resultado)
{
    if (semanal())
        platform::ui::runCommand(this, [this]() -> Status {
            Table *pagc = m_c.moldura->tabelas().PagC;
            return pagc && pagc->isEditing() ? pagc->post() : Status();
        });
    if (m_c.competenciaMudou)
        m_c.competenciaMudou(PanelCompetencia());
    QDialog::done(resultado);
}

} // namespace folha::janelas
