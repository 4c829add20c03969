// A janela da integração da folha com o diário do fiscal.
#include "folha/contabilizacao/janelas/janelaintegracaocontabil.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/contabilizacao/configuracaoverbas.h"
#include "folha/contabilizacao/integracaodiario.h"
#include "folha/contabilizacao/janelas/pesquisacodigo.h"
#include "folha/contabilizacao/parametrosintegracao.h"
#include "folha/shell/competencia.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/text/brformat.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/navigator.h"
#include "platform/ui/servicehooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace folha::contabilizacao::janelas {

namespace cf = folha::campos;
using platform::Status;
using platform::text::BrFormat;

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

QTableWidget *grade(QWidget *pai, const QStringList &titulos)
{
    auto *g = new QTableWidget(pai);
    g->setColumnCount(static_cast<int>(titulos.size()));
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QTableWidgetItem *celula(const QString &texto, bool editavel = false)
{
    auto *item = new QTableWidgetItem(texto);
    if (!editavel)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QString textoData(const QDate &d) { return d.isValid() ? d.toString(kFormatoData) : QString(); }

// As colunas da grade das verbas do funcionário, só de leitura.
struct ColunaVerba {
    NomeCampo campo;
    const char16_t *titulo;
};
const ColunaVerba kColunasVerbas[] = {
    {cf::OrgmVerb, u"Origem"},
    {cf::CodgVerb, u"Cód."},
    {cf::DscrVerb, u"Descrição da verba"},
    {cf::VlrLancto, u"Vlr do Lançto"},
    {cf::DtLanctoPrvs, u"Data provisão"},
    {cf::DtLanctoPgto, u"Data pgto."},
    {cf::Prvs_CodCtaDebt, u"Provisão - Débito"},
    {cf::Prvs_DscrCtaDebt, u"Provisão - Conta Débito"},
    {cf::Prvs_CodCtaCred, u"Provisão - Crédito"},
    {cf::Prvs_DscrCtaCred, u"Provisão - Conta Crédito"},
    {cf::Pgto_CodCtaDebt, u"Pgto. - Débito"},
    {cf::Pgto_DscrCtaDebt, u"Pgto. - Conta Débito"},
    {cf::Pgto_CodCtaCred, u"Pgto. - Crédito"},
    {cf::Pgto_DscrCtaCred, u"Pgto. - Conta Crédito"},
};

using Acao = platform::ui::Navigator::Action;

} // namespace

TFrmItgrCtbl::TFrmItgrCtbl(ContextoIntegracaoContabil contexto, QWidget *parent)
    : QDialog(parent), m_c(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"salarioBase", bool(m_c.salarioBase)},
                                      {"escolherFuncionario", bool(m_c.escolherFuncionario)},
                                      {"agora", bool(m_c.agora)}});
    setObjectName(QStringLiteral("TFrmItgrCtbl"));
    setWindowTitle(QStringLiteral("Integração com o VornContábil - Competência ") + m_c.competencia);
    resize(1000, 680);
    // As datas da competência e as opções antes de qualquer aba.
    relatar(AjustarDatasIntegracao(*m_c.empresa, m_c.competencia));
    m_configuracao = std::make_unique<platform::db::Table>(m_c.sessao);
    m_configuracao->setDatabaseName(m_c.pastaDados);
    m_configuracao->setTableName(QStringLiteral("ItgrCtbl.DB"));
    relatar(m_configuracao->setIndexName(QStringLiteral("EMPR FUNC ORGM VERB INDEX")));
    const bool configuracaoAberta = relatar(m_configuracao->open());
    // A aba de configuração anda com o funcionário atual: as suas linhas, na ordem da
    // origem e da verba.
    m_verbas = std::make_unique<platform::db::Table>(m_c.sessao);
    m_verbas->setDatabaseName(m_c.pastaDados);
    m_verbas->setTableName(QStringLiteral("ItgrCtbl.DB"));
    if (configuracaoAberta && m_c.funcionarios) {
        relatar(m_verbas->setIndexName(QStringLiteral("EMPR FUNC ORGM VERB INDEX")));
        relatar(m_verbas->setMasterSource(m_c.funcionarios,
                                          QString(cf::Codigo_da_empresa) + QLatin1Char(';') + cf::Codigo_do_funcionario,
                                          QString(cf::CodgEmpr) + QLatin1Char(';') + cf::CodgFunc));
        relatar(m_verbas->open());
    }
    m_fonteFuncionarios = new platform::ui::DataSource(m_c.funcionarios, this);
    m_fonteVerbas = new platform::ui::DataSource(m_verbas.get(), this);
    // Sair da verba alterada (outra linha, outro funcionário, outra aba, fechar) a
    // grava sem perguntar: o navegador das verbas não tem botão de gravar.
    m_fonteVerbas->setLeaveRules(platform::ui::LeaveRule::Post, platform::ui::LeaveRule::Post);

    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Código: ") + m_c.empresa->field(cf::Codigo).asString()
                                   + QStringLiteral("   Razão Social: ")
                                   + m_c.empresa->field(cf::Razao_Social).asString(),
                               this));
    topo->addStretch();
    topo->addWidget(new QLabel(QStringLiteral("Última comp.:"), this));
    LblUltmComp = new QLabel(this);
    topo->addWidget(LblUltmComp);
    layout->addLayout(topo);
    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(abaContas(), QStringLiteral("1- Contas"));
    PageControl1->addTab(abaSelecao(), QStringLiteral("2- Seleção"));
    PageControl1->addTab(abaPreparacao(), QStringLiteral("3- Preparação"));
    PageControl1->addTab(abaConfiguracao(), QStringLiteral("4- Configuração"));
    PageControl1->addTab(abaValidacao(), QStringLiteral("5- Validação"));
    PageControl1->addTab(abaIntegracao(), QStringLiteral("6- Integração"));
    PageControl1->addTab(abaMetodologia(), QStringLiteral("7- Metodologia"));
    layout->addWidget(PageControl1);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        relatar(gravarVerbaAtual());
        gravarEmpresa();
    });
    carregarEmpresa();
    if (m_c.funcionarios)
        relatar(m_c.funcionarios->first());
    // Nenhum botão é o padrão da janela: o Qt desenharia a moldura do padrão no primeiro
    // deles ("Sugerir"), que parece ter o foco sem tê-lo, e o Enter num campo de conta o
    // apertaria, trocando as contas digitadas. Cada botão é apertado com o foco nele
    // (Espaço ou Enter), pelo clique ou pela sua letra.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
}

TFrmItgrCtbl::~TFrmItgrCtbl()
{
    // Os controles saem antes das fontes, e as fontes antes da tabela das verbas.
    delete PageControl1;
    delete m_fonteVerbas;
    delete m_fonteFuncionarios;
}

QWidget *TFrmItgrCtbl::abaContas()
{
    auto *aba = new QWidget;
    auto *rolagem = new QScrollArea(aba);
    auto *interior = new QWidget;
    auto *g = new QGridLayout(interior);
    int i = 0;
    for (const ParContas &p : kParesContas) {
        auto *caixa = new QGroupBox(QString::fromUtf16(p.grupo), interior);
        auto *f = new QFormLayout(caixa);
        auto *debito = new QLineEdit(caixa), *credito = new QLineEdit(caixa);
        for (QLineEdit *e : {debito, credito}) {
            e->setMaxLength(9);
            e->setToolTip(QStringLiteral("F2: Pesquisar Contas"));
        }
        debito->setObjectName(QString(p.debito));
        credito->setObjectName(QString(p.credito));
        f->addRow(QStringLiteral("Débito (F2)"), debito);
        f->addRow(QStringLiteral("Crédito (F2)"), credito);
        contas.emplace_back(debito, credito);
        g->addWidget(caixa, i / 3, i % 3);
        ++i;
    }
    rolagem->setWidget(interior);
    rolagem->setWidgetResizable(true);
    auto *v = new QVBoxLayout(aba);
    v->addWidget(rolagem);
    auto *padrao = new QGroupBox(QStringLiteral(" Plano de Contas Padrão Vorn "), aba);
    auto *h = new QHBoxLayout(padrao);
    BttnSugerirContas = new QPushButton(QStringLiteral("Sugerir"), padrao);
    h->addWidget(BttnSugerirContas);
    h->addStretch();
    v->addWidget(padrao);
    connect(BttnSugerirContas, &QPushButton::clicked, this, &TFrmItgrCtbl::BttnSugerirContasClick);
    return aba;
}

QWidget *TFrmItgrCtbl::abaSelecao()
{
    auto *aba = new QWidget;
    auto *h = new QHBoxLayout(aba);
    auto *escolha = new QGroupBox(QStringLiteral(" Escolha as opções "), aba);
    auto *v = new QVBoxLayout(escolha);
    for (const OpcaoIntegracao &o : kOpcoesIntegracao) {
        auto *marca = new QCheckBox(QString::fromUtf16(o.texto), escolha);
        marca->setObjectName(QString(o.campo));
        v->addWidget(marca);
        opcoes.push_back(marca);
        // Mudar uma opção desfaz os lotes montados.
        connect(marca, &QCheckBox::clicked, this, [this] {
            m_lotes.clear();
            mostrarLotes();
        });
    }
    v->addStretch();
    h->addWidget(escolha);
    auto *direita = new QVBoxLayout;
    auto *provisao = new QFormLayout;
    const auto editorData = [this](QWidget *pai, const QString &nome) {
        auto *e = new QLineEdit(pai);
        e->setInputMask(QStringLiteral("99/99/9999;_"));
        e->setObjectName(nome);
        datas.push_back(e);
        return e;
    };
    provisao->addRow(QStringLiteral("Data da provisão da folha"), editorData(aba, cf::ItgrDtPrvsFolha));
    direita->addLayout(provisao);
    auto *pagamentos = new QGroupBox(QStringLiteral(" Data de pagamento das obrigações "), aba);
    auto *f = new QFormLayout(pagamentos);
    for (const DataIntegracao &d : kDatasPagamento)
        f->addRow(QString::fromUtf16(d.rotulo), editorData(pagamentos, d.campo));
    direita->addWidget(pagamentos);
    auto *codigo = new QFormLayout;
    DBEdtCodgEmprVNEF = new QLineEdit(aba);
    DBEdtCodgEmprVNEF->setMaxLength(4);
    codigo->addRow(QStringLiteral("Código da empresa no VornContábil"), DBEdtCodgEmprVNEF);
    direita->addLayout(codigo);
    direita->addStretch();
    h->addLayout(direita);
    return aba;
}

QWidget *TFrmItgrCtbl::abaPreparacao()
{
    auto *aba = new QWidget;
    auto *v = new QVBoxLayout(aba);
    auto *texto = new QLabel(QStringLiteral("Esta etapa zera a coluna de valor de todas as verbas de todos os "
                                            "funcionários e torna disponíveis para configuração todas as verbas "
                                            "usadas na competência, com os seus valores."),
                             aba);
    texto->setWordWrap(true);
    v->addWidget(texto);
    CkBxSugerirDatas = new QCheckBox(
        QStringLiteral("Sugerir as datas na configuração para a efetivação dos lançamentos"), aba);
    CkBxSugerirContas = new QCheckBox(
        QStringLiteral("Sugerir contas contábeis do plano padrão Vorn na configuração caso não estejam preenchidas"),
        aba);
    CkBxSugerirDatas->setChecked(true);
    CkBxSugerirContas->setChecked(true);
    v->addWidget(CkBxSugerirDatas);
    v->addWidget(CkBxSugerirContas);
    BttnPreparar = new QPushButton(QStringLiteral("Preparar"), aba);
    v->addWidget(BttnPreparar);
    ProgressBar1 = new QProgressBar(aba);
    v->addWidget(ProgressBar1);
    v->addStretch();
    connect(BttnPreparar, &QPushButton::clicked, this, &TFrmItgrCtbl::BttnPrepararClick);
    return aba;
}

QWidget *TFrmItgrCtbl::abaConfiguracao()
{
    using platform::ui::DbLineEdit;
    auto *aba = new QWidget;
    auto *v = new QVBoxLayout(aba);

    // O funcionário atual, só mostrado; o navegador e a pesquisa o trocam.
    auto *identificacao = new QGroupBox(QStringLiteral(" Identificação "), aba);
    auto *h = new QHBoxLayout(identificacao);
    EdtCodigoFuncionario = new DbLineEdit(identificacao);
    EdtNomeFuncionario = new DbLineEdit(identificacao);
    EdtAdmissao = new platform::ui::DbDateEdit(identificacao);
    const std::tuple<const char16_t *, DbLineEdit *, NomeCampo> mostrados[] = {
        {u"Código", EdtCodigoFuncionario, cf::Codigo_do_funcionario},
        {u"Nome do empregado", EdtNomeFuncionario, cf::Nome},
        {u"Admissão:", EdtAdmissao, cf::Data_de_admissao}};
    for (const auto &[rotulo, editor, campo] : mostrados) {
        auto *r = new QLabel(QString::fromUtf16(rotulo), identificacao);
        r->setBuddy(editor);
        editor->setReadOnly(true);
        editor->bind(m_fonteFuncionarios, campo);
        h->addWidget(r);
        h->addWidget(editor, editor == EdtNomeFuncionario ? 1 : 0);
    }
    NavegadorFuncionarios = new platform::ui::Navigator(identificacao);
    NavegadorFuncionarios->setVisibleActions({{Acao::First, QStringLiteral("Move para o primeiro funcionário")},
                                              {Acao::Prior, QStringLiteral("Move para o funcionário anterior")},
                                              {Acao::Next, QStringLiteral("Move para o próximo funcionário")},
                                              {Acao::Last, QStringLiteral("Move para o último funcionário")}});
    NavegadorFuncionarios->setDataSource(m_fonteFuncionarios);
    // A verba alterada é gravada antes de o funcionário mudar.
    NavegadorFuncionarios->setBeforeAction([this](Acao acao) -> Status {
        if (Status s = gravarVerbaAtual(); !s)
            return s;
        return m_fonteFuncionarios->beforeAction(acao, this);
    });
    h->addWidget(NavegadorFuncionarios);
    SpeedButton2 = new QPushButton(QStringLiteral("..."), identificacao);
    SpeedButton2->setToolTip(QStringLiteral("Razão Social"));
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrmItgrCtbl::SpeedButton2Click);
    h->addWidget(SpeedButton2);
    v->addWidget(identificacao);

    // As verbas do funcionário: a grade, os editores da linha atual e o navegador das
    // linhas, num painel só, onde valem as teclas do navegador.
    auto *painel = new QWidget(aba);
    auto *pv = new QVBoxLayout(painel);
    pv->setContentsMargins(0, 0, 0, 0);
    GradeVerbas = new platform::ui::DbGrid(painel);
    QList<platform::ui::DatasetModel::Column> colunas;
    for (const ColunaVerba &c : kColunasVerbas) {
        platform::ui::DatasetModel::Column coluna(c.campo, QString::fromUtf16(c.titulo));
        coluna.readOnly = true;
        if (c.campo == cf::OrgmVerb)
            coluna.format = [](const QString &origem) { return TextoOrigem(origem); };
        colunas << coluna;
    }
    GradeVerbas->setDataSource(m_fonteVerbas, colunas);
    GradeVerbas->setReadOnly(true);
    // A grade só mostra: Tab passa dela aos editores.
    GradeVerbas->setTabKeyNavigation(false);
    pv->addWidget(GradeVerbas, 1);

    const auto editorConta = [this](QWidget *pai, NomeCampo campo) {
        auto *e = new DbLineEdit(pai);
        e->setObjectName(QString(campo));
        e->setToolTip(QStringLiteral("F2: Pesquisar Contas"));
        e->bind(m_fonteVerbas, campo);
        m_contasVerba.push_back(e);
        return e;
    };
    auto *editores = new QHBoxLayout;
    const std::tuple<const char16_t *, NomeCampo, NomeCampo> grupos[] = {
        {u" Pela provisão ", cf::Prvs_CodCtaDebt, cf::Prvs_CodCtaCred},
        {u" Pelo pagamento ", cf::Pgto_CodCtaDebt, cf::Pgto_CodCtaCred}};
    for (const auto &[titulo, debito, credito] : grupos) {
        auto *grupo = new QGroupBox(QString::fromUtf16(titulo), painel);
        auto *f = new QFormLayout(grupo);
        f->addRow(QStringLiteral("Débito (F2)"), editorConta(grupo, debito));
        f->addRow(QStringLiteral("Crédito (F2)"), editorConta(grupo, credito));
        editores->addWidget(grupo);
    }
    auto *historicos = new QFormLayout;
    for (const auto &[rotulo, campo] : {std::pair{u"Cód. Hist. Provisão (F2)", cf::CodHistPrvs},
                                        std::pair{u"Cód. Hist. Pgto. (F2)", cf::CodHistPgto}}) {
        auto *e = new DbLineEdit(painel);
        e->setObjectName(QString(campo));
        e->setToolTip(QStringLiteral("F2: Pesquisar Históricos"));
        e->bind(m_fonteVerbas, campo);
        m_historicosVerba.push_back(e);
        historicos->addRow(QString::fromUtf16(rotulo), e);
    }
    editores->addLayout(historicos);
    auto *valores = new QFormLayout;
    auto *valor = new platform::ui::DbCurrencyEdit(painel);
    valor->setObjectName(QString(cf::VlrLancto));
    valor->bind(m_fonteVerbas, cf::VlrLancto);
    valores->addRow(QStringLiteral("Valor do lançamento"), valor);
    for (const auto &[rotulo, campo] :
         {std::pair{u"Data provisão", cf::DtLanctoPrvs}, std::pair{u"Data pagamento", cf::DtLanctoPgto}}) {
        auto *e = new platform::ui::DbDateEdit(painel);
        e->setObjectName(QString(campo));
        e->bind(m_fonteVerbas, campo);
        valores->addRow(QString::fromUtf16(rotulo), e);
    }
    editores->addLayout(valores);
    editores->addStretch();
    pv->addLayout(editores);

    auto *rodape = new QHBoxLayout;
    NavegadorVerbas = new platform::ui::Navigator(painel);
    NavegadorVerbas->setVisibleActions({{Acao::First, QStringLiteral("Primeira verba")},
                                        {Acao::Prior, QStringLiteral("Verba anterior")},
                                        {Acao::Next, QStringLiteral("Próxima verba")},
                                        {Acao::Last, QStringLiteral("Última verba")},
                                        {Acao::Delete, QStringLiteral("Apagar verba")}});
    NavegadorVerbas->setDataSource(m_fonteVerbas);
    rodape->addWidget(NavegadorVerbas);
    rodape->addStretch();
    BttnCopiarConfiguracao = new QPushButton(QStringLiteral("Copiar Configuração"), painel);
    rodape->addWidget(BttnCopiarConfiguracao);
    pv->addLayout(rodape);
    v->addWidget(painel, 1);
    connect(BttnCopiarConfiguracao, &QPushButton::clicked, this, &TFrmItgrCtbl::BttnCopiarConfiguracaoClick);
    return aba;
}

QWidget *TFrmItgrCtbl::abaValidacao()
{
    auto *aba = new QWidget;
    auto *v = new QVBoxLayout(aba);
    auto *levantamento = new QGroupBox(QStringLiteral(" Levantamento dos dados "), aba);
    auto *h = new QHBoxLayout(levantamento);
    BttnCriarLancamentos = new QPushButton(QStringLiteral("Criar lançamentos"), levantamento);
    h->addWidget(BttnCriarLancamentos);
    h->addStretch();
    v->addWidget(levantamento);
    v->addWidget(new QLabel(QStringLiteral("Os lançamentos abaixo são mostrados de forma analítica para que o usuário "
                                           "possa verificar detalhes da integração."),
                            aba));
    GradeLotes = grade(aba, {QStringLiteral("Data"), QStringLiteral("Total Débitos"), QStringLiteral("Total Créditos"),
                             QStringLiteral("Situação"), QStringLiteral("Fórmula"), QStringLiteral("Nº Lote"),
                             QStringLiteral("Histórico 1"), QStringLiteral("Histórico 2")});
    GradeLinhas = grade(aba, {QStringLiteral("Conta"), QStringLiteral("D/C"), QStringLiteral("Valor Débito"),
                              QStringLiteral("Valor Crédito"), QStringLiteral("Centro de Custo"), QStringLiteral("Oper."),
                              QStringLiteral("Observações")});
    GradeLotes->setColumnWidth(6, 260);
    v->addWidget(GradeLotes, 2);
    v->addWidget(GradeLinhas, 1);
    connect(BttnCriarLancamentos, &QPushButton::clicked, this, &TFrmItgrCtbl::BttnCriarLancamentosClick);
    connect(GradeLotes, &QTableWidget::currentCellChanged, this, [this] { mostrarLinhas(); });
    // Só o histórico do lote, o centro de custo da linha de débito e as observações
    // das linhas se alteram.
    connect(GradeLotes, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (m_carregando || r < 0 || r >= static_cast<int>(m_lotes.size()) || c < 6)
            return;
        m_lotes[static_cast<size_t>(r)].historico[c - 6] = GradeLotes->item(r, c)->text().left(40);
    });
    connect(GradeLinhas, &QTableWidget::cellChanged, this, [this](int r, int c) {
        const int lote = GradeLotes->currentRow();
        if (m_carregando || r < 0 || r > 1 || lote < 0 || lote >= static_cast<int>(m_lotes.size()))
            return;
        LoteFolha &l = m_lotes[static_cast<size_t>(lote)];
        const QString texto = GradeLinhas->item(r, c)->text();
        if (c == 4 && r == 0)
            l.centroCusto = texto.left(4);
        else if (c == 6)
            (r == 0 ? l.observacaoDebito : l.observacaoCredito) = texto.left(40);
    });
    return aba;
}

QWidget *TFrmItgrCtbl::abaIntegracao()
{
    auto *aba = new QWidget;
    auto *v = new QVBoxLayout(aba);
    auto *efetivacao = new QGroupBox(QStringLiteral(" Efetivação dos lançamentos no VornContábil "), aba);
    auto *h = new QHBoxLayout(efetivacao);
    BttnIntegrar = new QPushButton(QStringLiteral("Integrar"), efetivacao);
    h->addWidget(BttnIntegrar);
    h->addStretch();
    v->addWidget(efetivacao);
    v->addWidget(new QLabel(
        QStringLiteral("Abaixo é mostrado como os lançamentos, já sintetizados, irão figurar no livro diário."), aba));
    GradeDiario = grade(aba, {QStringLiteral("Data"), QStringLiteral("Total Débitos"), QStringLiteral("Total Créditos"),
                              QStringLiteral("Situação"), QStringLiteral("Fórmula"), QStringLiteral("Nº Lote"),
                              QStringLiteral("Observações")});
    GradeDiario->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(GradeDiario, 2);
    v->addWidget(new QLabel(QStringLiteral("Linhas do lote selecionado:"), aba));
    GradeLinhasDiario = grade(aba, {QStringLiteral("Conta"), QStringLiteral("D/C"), QStringLiteral("Valor Débito"),
                                    QStringLiteral("Valor Crédito"), QStringLiteral("Centro de Custo"),
                                    QStringLiteral("Oper."), QStringLiteral("Observações")});
    GradeLinhasDiario->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(GradeLinhasDiario, 1);
    connect(GradeDiario, &QTableWidget::currentCellChanged, this, [this] { mostrarLinhasDiario(); });
    connect(BttnIntegrar, &QPushButton::clicked, this, &TFrmItgrCtbl::BttnIntegrarClick);
    return aba;
}

QWidget *TFrmItgrCtbl::abaMetodologia()
{
    auto *aba = new QWidget;
    auto *v = new QVBoxLayout(aba);
    const char16_t *linhas[] = {
        u"METODOLOGIA APLICADA:",
        u"A integração entre a folha e o VornContábil funciona da seguinte forma:",
        u"PASSOS PARA INTEGRAÇÃO:",
        u"1. Configure as contas da empresa na aba \"1- Contas\".",
        u"2. Escolha as opções e as datas na aba \"2- Seleção\".",
        u"3. Prepare as verbas da competência na aba \"3- Preparação\".",
        u"4. Configure contas e históricos por verba na aba \"4- Configuração\"; \"Copiar Configuração\" copia "
        u"de outro funcionário.",
        u"5. Clique em \"Criar os lançamentos\" na aba \"5. Validação\".",
        u"6. Integre na aba \"6- Integração\".",
        u"Observações:",
        u"A integração é desfeita no VornContábil, na opção \"Desfazer lançamentos\".",
        u"Quando as férias ou o 13o. salário forem pagos, faça à mão um lançamento que estorne a provisão (débito "
        u"na conta do passivo da provisão, crédito na conta de resultado), nas empresas que as provisionam mês a mês.",
    };
    for (const char16_t *l : linhas) {
        auto *r = new QLabel(QString::fromUtf16(l), aba);
        r->setWordWrap(true);
        v->addWidget(r);
    }
    v->addStretch();
    return aba;
}

bool TFrmItgrCtbl::relatar(const Status &s)
{
    if (!s && !platform::ui::isSilentAbort(s) && m_c.ui)
        m_c.ui->erro(s.error().text());
    return s.ok();
}

void TFrmItgrCtbl::carregarEmpresa()
{
    platform::db::Table &e = *m_c.empresa;
    for (size_t i = 0; i < kParesContas.size(); ++i) {
        contas[i].first->setText(e.field(kParesContas[i].debito).asString());
        contas[i].second->setText(e.field(kParesContas[i].credito).asString());
    }
    for (size_t i = 0; i < kOpcoesIntegracao.size(); ++i)
        opcoes[i]->setChecked(e.field(kOpcoesIntegracao[i].campo).asString() == QLatin1String("S"));
    for (QLineEdit *d : datas)
        d->setText(textoData(e.field(d->objectName()).asDate()));
    DBEdtCodgEmprVNEF->setText(e.field(cf::CodgEmprVNEF).asString());
    LblUltmComp->setText(e.field(cf::ItgrUltmComp).asString());
}

bool TFrmItgrCtbl::gravarEmpresa()
{
    platform::db::Table &e = *m_c.empresa;
    if (!e.isEditing() && !relatar(e.edit()))
        return false;
    for (size_t i = 0; i < kParesContas.size(); ++i) {
        e.field(kParesContas[i].debito).setAsString(contas[i].first->text().trimmed());
        e.field(kParesContas[i].credito).setAsString(contas[i].second->text().trimmed());
    }
    for (size_t i = 0; i < kOpcoesIntegracao.size(); ++i)
        e.field(kOpcoesIntegracao[i].campo).setAsString(opcoes[i]->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    for (QLineEdit *d : datas)
        e.field(d->objectName()).setAsDate(QDate::fromString(d->text(), kFormatoData));
    e.field(cf::CodgEmprVNEF).setAsString(DBEdtCodgEmprVNEF->text().trimmed());
    if (!relatar(e.post())) {
        platform::logFailure(e.cancel(), u"Integração contábil: cancela a empresa");
        return false;
    }
    return true;
}

void TFrmItgrCtbl::BttnSugerirContasClick()
{
    if (DBEdtCodgEmprVNEF->text().trimmed().isEmpty()) {
        m_c.ui->informar(QStringLiteral("Primeiramente, informe o código da empresa na aba\r2- Seleção ou no cadastro "
                                        "da empresa."));
        return;
    }
    if (!m_c.ui->simCancelar(QStringLiteral("      A   T   E   N   Ç   Ã   O      \rDeseja que o sistema sugira os "
                                            "códigos\rde acordo com o Plano de Contas Vorn ?")))
        return;
    if (gravarEmpresa() && relatar(SugerirContasEmpresa(*m_c.empresa)))
        carregarEmpresa();
}

void TFrmItgrCtbl::BttnPrepararClick()
{
    if (!relatar(gravarVerbaAtual()) || !m_c.ui->simCancelar(QStringLiteral("Confirma a preparação das verbas?"))
        || !gravarEmpresa())
        return;
    ContextoPreparacao p;
    static_cast<ContextoEmpresa &>(p) = m_c;
    p.configuracao = m_configuracao.get();
    p.sugerirDatas = CkBxSugerirDatas->isChecked();
    p.sugerirContas = CkBxSugerirContas->isChecked();
    p.andamento = [this](int feitos, int total) {
        ProgressBar1->setMaximum(total);
        ProgressBar1->setValue(feitos);
    };
    ProgressBar1->setValue(0);
    // A grade das verbas não acompanha cada funcionário percorrido: é lida no fim.
    m_verbas->disableControls();
    if (relatar(PrepararVerbas(p, *m_c.ui)))
        m_c.ui->informar(QStringLiteral("Preparação concluída."));
    relatar(m_c.funcionarios->first());
    m_verbas->enableControls();
    relerVerbas();
}

void TFrmItgrCtbl::BttnCriarLancamentosClick()
{
    if (!relatar(gravarVerbaAtual()) || !gravarEmpresa())
        return;
    common::Ampulheta ampulheta(*m_c.ui);
    ContextoLotes c;
    static_cast<ContextoEmpresa &>(c) = m_c;
    c.configuracao = m_configuracao.get();
    c.salarioBase = m_c.salarioBase;
    const auto dados = LerDadosLotes(c);
    m_lotes.clear();
    m_faltam.clear();
    if (!dados) {
        m_c.ui->erro(dados.error().text());
        mostrarLotes();
        return;
    }
    ResultadoLotes r = MontarLotes(*dados);
    m_lotes = std::move(r.lotes);
    m_faltam = r.faltam;
    mostrarLotes();
    if (!r.avisos.isEmpty()) {
        // Os erros (os históricos que faltam) vão para a área de transferência, e a
        // mensagem diz onde vê-los.
        m_c.ui->copiarParaAreaTransferencia(r.avisos.join(QStringLiteral("\r\n")));
        m_c.ui->mostrar(common::Interacao::Tipo::Informacao,
                        QStringLiteral("Os erros encontrados foram copiados para a área\rde transferência. Para "
                                       "visualizá-los, entre\rno Bloco de Notas do Windows e aperte Ctrl+V."));
    }
    if (!m_faltam.isEmpty())
        m_c.ui->mostrar(common::Interacao::Tipo::Aviso,
                        QStringLiteral("Lotes não criados:\r\r") + m_faltam.join(QStringLiteral("\r")));
}

void TFrmItgrCtbl::BttnIntegrarClick()
{
    if (!gravarEmpresa())
        return;
    ContextoIntegracaoDiario c;
    static_cast<ContextoEmpresa &>(c) = m_c;
    c.agora = m_c.agora();
    if (!relatar(IntegrarNoDiario(c, m_lotes, *m_c.ui, m_faltam)))
        return;
    // Integrados, os lotes saem da janela: um segundo clique não os lança de novo.
    m_lotes.clear();
    m_faltam.clear();
    mostrarLotes();
    carregarEmpresa();
    mostrarDiario();
}

void TFrmItgrCtbl::BttnCopiarConfiguracaoClick()
{
    if (!m_c.funcionarios || m_c.funcionarios->isEmpty() || !m_c.escolherFuncionario
        || !relatar(gravarVerbaAtual()))
        return;
    const QString destino = funcionarioAtual();
    const auto origem = m_c.escolherFuncionario(this);
    // A pesquisa move os funcionários: o destino volta a ser o atual.
    irParaFuncionario(destino);
    if (origem && !origem->isEmpty()) {
        common::Ampulheta ampulheta(*m_c.ui);
        relatar(CopiarConfiguracao(*m_configuracao, m_c.empresa->field(cf::Codigo).asString().trimmed(), *origem,
                                   destino));
        relerVerbas();
    }
}

void TFrmItgrCtbl::SpeedButton2Click()
{
    if (!m_c.funcionarios || !m_c.escolherFuncionario || !relatar(gravarVerbaAtual()))
        return;
    const QString atual = funcionarioAtual();
    const auto escolhido = m_c.escolherFuncionario(this);
    if (!escolhido || !irParaFuncionario(*escolhido)) {
        irParaFuncionario(atual);
        if (escolhido)
            m_c.ui->informar(QStringLiteral("O funcionário ") + *escolhido
                             + QStringLiteral(" não está ativo na competência ") + m_c.competencia
                             + QStringLiteral("."));
    }
}

QString TFrmItgrCtbl::funcionarioAtual()
{
    return m_c.funcionarios && !m_c.funcionarios->isEmpty()
               ? m_c.funcionarios->field(cf::Codigo_do_funcionario).asString().trimmed()
               : QString();
}

bool TFrmItgrCtbl::irParaFuncionario(const QString &codigo)
{
    platform::db::Dataset &f = *m_c.funcionarios;
    const QString empresa = m_c.empresa->field(cf::Codigo).asString().trimmed();
    Status s = f.first();
    for (; s && !f.eof(); s = f.next())
        if (f.field(cf::Codigo_do_funcionario).asString().trimmed() == codigo
            && f.field(cf::Codigo_da_empresa).asString().trimmed() == empresa)
            return true;
    relatar(s);
    relatar(f.first());
    return false;
}

std::optional<QString> TFrmItgrCtbl::escolherConta()
{
    const int ano = shell::AnoCom4Digitos(m_c.competencia).toInt();
    const QString pasta = QDir(m_c.pastaFiscal).filePath(QString::number(ano));
    const QString codigo = DBEdtCodgEmprVNEF->text().trimmed();
    const auto arquivo = common::tabelas::NomeArquivoEmpresa(u"Cont", codigo);
    platform::db::Table plano(m_c.sessao);
    plano.setDatabaseName(pasta);
    plano.setTableName(arquivo ? *arquivo : QStringLiteral("Cont.DB"));
    if (!arquivo || !plano.exists()) {
        m_c.ui->erro(QStringLiteral("Não existe plano de contas para a empresa\respecificada na paleta  2- Seleção, "
                                    "campo\r    Código da empresa no VornContábil.\rTabela: ")
                     + QDir(pasta).filePath(QStringLiteral("Cont") + codigo + QStringLiteral(".DB")));
        return std::nullopt;
    }
    if (!relatar(plano.open()))
        return std::nullopt;
    TPesquisaCodigo pesquisa(QStringLiteral("Vorn - Pesquisa no Plano de Contas Contábil"), plano,
                             {{cf::CodCta, QStringLiteral("Conta"), true},
                              {cf::CodContaReduzido, QStringLiteral("Cód. Red."), true},
                              {cf::DescrCta, QStringLiteral("Descrição da Conta Contábil"), true},
                              {cf::NatCta, QStringLiteral("D/C")},
                              {cf::GrauCta, QStringLiteral("Grau")}},
                             this, QStringLiteral("Selecione uma Conta dando um clique duplo sobre sua descrição"));
    if (pesquisa.exec() != QDialog::Accepted || pesquisa.codigoEscolhido().isEmpty())
        return std::nullopt;
    return pesquisa.codigoEscolhido();
}

std::optional<QString> TFrmItgrCtbl::escolherHistorico()
{
    platform::db::Table historicos(m_c.sessao);
    historicos.setDatabaseName(m_c.pastaFiscal);
    historicos.setTableName(QStringLiteral("HistCont.DB"));
    if (!historicos.exists()) {
        m_c.ui->erro(QStringLiteral("Não existe a tabela de históricos padrões do VornContábil.\rTabela: ")
                     + QDir(m_c.pastaFiscal).filePath(QStringLiteral("HistCont.DB")));
        return std::nullopt;
    }
    if (!relatar(historicos.open()))
        return std::nullopt;
    TPesquisaCodigo pesquisa(QStringLiteral("Pesquisa de Históricos Padrões p/ Livro Diário"), historicos,
                             {{cf::CodHist, QStringLiteral("Cód. Hist."), true},
                              {cf::DescrHist1, QStringLiteral("Histórico Linha 1"), true},
                              {cf::DescrHist2, QStringLiteral("Histórico Linha 2"), true}},
                             this);
    if (pesquisa.exec() != QDialog::Accepted || pesquisa.codigoEscolhido().isEmpty())
        return std::nullopt;
    return pesquisa.codigoEscolhido();
}

void TFrmItgrCtbl::PesquisarContasClick()
{
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!editor)
        return;
    const bool daEmpresa = std::any_of(contas.begin(), contas.end(),
                                       [editor](const auto &par) { return par.first == editor || par.second == editor; });
    const auto daVerba = std::find(m_contasVerba.begin(), m_contasVerba.end(), editor);
    if (!daEmpresa && daVerba == m_contasVerba.end())
        return;
    const auto codigo = escolherConta();
    if (!codigo)
        return;
    if (daEmpresa)
        editor->setText(*codigo);
    else
        escreverNaVerba(*daVerba, *codigo);
}

void TFrmItgrCtbl::PesquisarHistoricosClick()
{
    const auto editor = std::find(m_historicosVerba.begin(), m_historicosVerba.end(), QApplication::focusWidget());
    if (editor == m_historicosVerba.end())
        return;
    if (const auto codigo = escolherHistorico())
        escreverNaVerba(*editor, *codigo);
}

void TFrmItgrCtbl::escreverNaVerba(platform::ui::DbLineEdit *editor, const QString &codigo)
{
    // Sem verbas do funcionário, nada é escrito.
    if (!m_verbas->isActive() || m_verbas->isEmpty())
        return;
    if (!m_verbas->isEditing() && !relatar(m_fonteVerbas->edit()))
        return;
    // Só o código: a descrição da conta fica como está.
    editor->field()->setAsString(codigo);
    editor->reload();
}

void TFrmItgrCtbl::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2) {
        if (std::find(m_historicosVerba.begin(), m_historicosVerba.end(), QApplication::focusWidget())
            != m_historicosVerba.end())
            PesquisarHistoricosClick();
        else
            PesquisarContasClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmItgrCtbl::done(int resultado)
{
    gravarEmpresa();
    QDialog::done(resultado);
}

Status TFrmItgrCtbl::gravarVerbaAtual() { return m_fonteVerbas->leave(this); }

void TFrmItgrCtbl::relerVerbas()
{
    if (m_verbas->isActive())
        relatar(m_verbas->refresh());
}

void TFrmItgrCtbl::mostrarLotes()
{
    m_carregando = true;
    GradeLotes->setRowCount(static_cast<int>(m_lotes.size()));
    for (int r = 0; r < static_cast<int>(m_lotes.size()); ++r) {
        const LoteFolha &l = m_lotes[static_cast<size_t>(r)];
        const QString valor = BrFormat::number(l.valor);
        const QString colunas[] = {textoData(l.data), valor, valor, QStringLiteral("CORRETO"), QStringLiteral("1"),
                                   QString::number(r + 1)};
        for (int c = 0; c < 6; ++c)
            GradeLotes->setItem(r, c, celula(colunas[c]));
        GradeLotes->setItem(r, 6, celula(l.historico.value(0), true));
        GradeLotes->setItem(r, 7, celula(l.historico.value(1), true));
    }
    m_carregando = false;
    if (!m_lotes.empty())
        GradeLotes->setCurrentCell(0, 6);
    mostrarLinhas();
}

void TFrmItgrCtbl::mostrarLinhas()
{
    m_carregando = true;
    GradeLinhas->setRowCount(0);
    const int r = GradeLotes->currentRow();
    if (r >= 0 && r < static_cast<int>(m_lotes.size())) {
        const LoteFolha &l = m_lotes[static_cast<size_t>(r)];
        GradeLinhas->setRowCount(2);
        const QString valor = BrFormat::number(l.valor), zero = BrFormat::number(Currency());
        const QString linhas[2][7] = {
            {l.debito, QStringLiteral("D"), valor, zero, l.centroCusto, QStringLiteral("07"), l.observacao(true)},
            {l.credito, QStringLiteral("C"), zero, valor, QString(), QStringLiteral("07"), l.observacao(false)}};
        for (int i = 0; i < 2; ++i)
            for (int c = 0; c < 7; ++c)
                GradeLinhas->setItem(i, c, celula(linhas[i][c], (i == 0 && c == 4) || c == 6));
    }
    m_carregando = false;
}

void TFrmItgrCtbl::mostrarDiario()
{
    GradeDiario->setRowCount(0);
    const auto diario = LocalizarDiarioFiscal(*m_c.empresa, m_c.pastaFiscal);
    if (!diario)
        return;
    platform::db::Table lotd(m_c.sessao);
    lotd.setDatabaseName(diario->pasta);
    lotd.setTableName(diario->lotes);
    if (!relatar(lotd.open()))
        return;
    Status s = lotd.first();
    while (s && !lotd.eof()) {
        const int r = GradeDiario->rowCount();
        GradeDiario->insertRow(r);
        const QString colunas[] = {textoData(lotd.field(cf::Data).asDate()),
                                   BrFormat::number(lotd.field(cf::TotalDebitos).asCurrency()),
                                   BrFormat::number(lotd.field(cf::TotalCreditos).asCurrency()),
                                   lotd.field(cf::Situacao_SemAcento).asString(),
                                   QString::number(lotd.field(cf::Formula).asInteger()),
                                   QString::number(lotd.field(cf::CodigoRelatorioGerencial).asInteger()),
                                   lotd.field(cf::Hist1).asString()};
        for (int c = 0; c < 7; ++c)
            GradeDiario->setItem(r, c, celula(colunas[c]));
        GradeDiario->item(r, 0)->setData(Qt::UserRole, lotd.field(cf::Lote).value());
        s = lotd.next();
    }
    relatar(s);
    if (GradeDiario->rowCount() > 0)
        GradeDiario->setCurrentCell(0, 0);
    mostrarLinhasDiario();
}

void TFrmItgrCtbl::mostrarLinhasDiario()
{
    GradeLinhasDiario->setRowCount(0);
    const int atual = GradeDiario->currentRow();
    if (atual < 0 || !GradeDiario->item(atual, 0))
        return;
    const QVariant lote = GradeDiario->item(atual, 0)->data(Qt::UserRole);
    const auto diario = LocalizarDiarioFiscal(*m_c.empresa, m_c.pastaFiscal);
    if (!diario || !lote.isValid())
        return;
    platform::db::Table diar(m_c.sessao);
    diar.setDatabaseName(diario->pasta);
    diar.setTableName(diario->linhas);
    if (!relatar(diar.open()))
        return;
    Status s = diar.first();
    while (s && !diar.eof() && !diar.isEmpty()) {
        if (diar.field(cf::Lote).value() == lote) {
            const int r = GradeLinhasDiario->rowCount();
            GradeLinhasDiario->insertRow(r);
            const QString colunas[] = {diar.field(cf::CodCta).asString(), diar.field(cf::DebCred).asString(),
                                       BrFormat::number(diar.field(cf::ValorDeb).asCurrency()),
                                       BrFormat::number(diar.field(cf::ValorCred).asCurrency()),
                                       diar.field(cf::CodgCentroCusto).asString(), diar.field(cf::CodOperacao).asString(),
                                       diar.field(cf::Hist1).asString()};
            for (int c = 0; c < 7; ++c)
                GradeLinhasDiario->setItem(r, c, celula(colunas[c]));
        }
        s = diar.next();
    }
    relatar(s);
}

} // namespace folha::contabilizacao::janelas
