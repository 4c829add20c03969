// O diálogo dos dados de férias e a folha de férias.
#include "folha/ferias/janelas/janelasferias.h"

#include "common/regras/facilitadigitacao.h"
#include "common/tabelas/camposfolha.h"
#include "folha/calculo/numeroscalculo.h"
#include "folha/movimento/janelas/janelasfolha.h"
#include "folha/movimento/janelas/montagemfolha.h"
#include "folha/shell/competencia.h"
#include "folha/shell/janelas/campocompetencia.h"
#include "platform/text/brdate.h"
#include "platform/errors/abort.h"
#include "platform/ui/command.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/leavegate.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/navigator.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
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
using platform::ui::Navigator;

namespace {

QString dataDe(Table *t, const QString &campo)
{
    if (!t || !t->isActive() || t->isEmpty())
        return {};
    const QDate d = t->field(campo).asDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QLabel *painel(const QString &texto, const QString &nome, QWidget *dono)
{
    auto *l = new QLabel(texto, dono);
    l->setObjectName(nome);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(50);
    return l;
}

platform::ui::DbGrid *gradeVerbas(Table *tabela, const QString &nome, QWidget *dono)
{
    return GradeVerbas(tabela, nome, dono, ColunasVerbas(QStringLiteral("Referência"), QStringLiteral("Base de Cálculo")));
}

/// Uma data digitada "dd/mm/aa" ou "dd/mm/aaaa" (o ano de dois algarismos trazido
/// para 1950..2050).
std::optional<QDate> lerData(const QString &texto)
{
    const QString t = texto.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) {
        d = QDate::fromString(t, QStringLiteral("dd/MM/yy"));
        if (d.isValid())
            d = calculo::VerDataVar(d);
    }
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace

// ---------------------------------------------------------------------------------------
// TDadosFerias

TDadosFerias::TDadosFerias(ContextoFerias contexto, QWidget *parent) : QDialog(parent), m_c(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"criarFolha", bool(m_c.criarFolha)},
                                      {"contarFaltas", bool(m_c.contarFaltas)},
                                      {"escolherVerba", bool(m_c.escolherVerba)},
                                      {"cancelarFiltroFuncionarios", bool(m_c.cancelarFiltroFuncionarios)},
                                      {"visualizar", bool(m_c.visualizar)}});
    setObjectName(QStringLiteral("TDadosFerias"));
    setWindowTitle(QStringLiteral("Férias"));
    auto *raiz = new QVBoxLayout(this);
    m_fonte = new platform::ui::DataSource(m_c.CFerias, this);
    // A exclusão de um registro de férias pergunta uma vez: a pergunta é a da tabela.
    m_fonte->setAsksBeforeDelete(false);
    m_checks = new platform::ui::ExitChecks(this);

    auto *consulta = new QGroupBox(QStringLiteral(" Consulta / Atualização "), this);
    auto *hc = new QHBoxLayout(consulta);
    m_nav = new Navigator(consulta);
    m_nav->setObjectName(QStringLiteral("DBNavigator1"));
    m_nav->setDataSource(m_fonte);
    // "&Fechar", Esc e o fechamento gravam o registro em edição; recusada a gravação
    // (os períodos incompletos, já avisados), o usuário escolhe entre cancelar o
    // registro e fechar, ou voltar a ele.
    m_fonte->setWindowLeave([this]() -> Status {
        const Status s = m_c.CFerias->post();
        if (s)
            return s;
        if (!platform::ui::isSilentAbort(s))
            platform::ui::showError(this, s.error());
        if (!platform::ui::askYesNo(this, QStringLiteral("Deseja cancelar as últimas alterações ?")))
            return platform::ui::silentAbort();
        return m_c.CFerias->cancel();
    });
    m_nav->setToolTip(QStringLiteral("Move para o primeiro registro, anterior, próximo, último; inclui, exclui, "
                                     "altera, grava ou cancela"));
    hc->addWidget(m_nav);
    hc->addStretch();
    raiz->addWidget(consulta);

    auto *ident = new QGroupBox(QStringLiteral(" Identificação "), this);
    auto *gi = new QGridLayout(ident);
    m_codigo = painel(QString(), QStringLiteral("PnelCodigo"), ident);
    m_nome = painel(QString(), QStringLiteral("PnelNome"), ident);
    m_admissao = painel(QString(), QStringLiteral("PnelAdmissao"), ident);
    gi->addWidget(new QLabel(QStringLiteral("Código"), ident), 0, 0);
    gi->addWidget(new QLabel(QStringLiteral("Nome do empregado"), ident), 0, 1);
    gi->addWidget(new QLabel(QStringLiteral("Admissão"), ident), 0, 2);
    gi->addWidget(m_codigo, 1, 0);
    gi->addWidget(m_nome, 1, 1);
    gi->addWidget(m_admissao, 1, 2);
    gi->setColumnStretch(1, 1);
    raiz->addWidget(ident);

    const auto data = [this](const QString &campo, const QString &nome, QWidget *dono) {
        auto *e = new platform::ui::DbDateEdit(dono);
        e->setObjectName(nome);
        e->bind(m_fonte, campo);
        e->setTypingAid(comum::BarraDaDataNoCampo);
        e->setShortYearPivot(shell::kPivoAnoCurto);
        return e;
    };
    auto *periodos = new QHBoxLayout;
    auto *aquisitivo = new QGroupBox(QStringLiteral(" Período Aquisitivo "), this);
    auto *ga = new QGridLayout(aquisitivo);
    m_pade = data(cf::PADE, QStringLiteral("DBEdtPADE"), aquisitivo);
    m_paa = data(cf::PAA, QStringLiteral("DBEdtPAA"), aquisitivo);
    ga->addWidget(new QLabel(QStringLiteral("Início"), aquisitivo), 0, 0);
    ga->addWidget(m_pade, 0, 1);
    ga->addWidget(new QLabel(QStringLiteral("Término"), aquisitivo), 1, 0);
    ga->addWidget(m_paa, 1, 1);
    periodos->addWidget(aquisitivo);
    auto *gozo = new QGroupBox(QStringLiteral(" Período de Gozo das Férias "), this);
    auto *gg = new QGridLayout(gozo);
    m_pgde = data(cf::PGDE, QStringLiteral("DBEdtPGDE"), gozo);
    m_pga = data(cf::PGA, QStringLiteral("DBEdtPGA"), gozo);
    gg->addWidget(new QLabel(QStringLiteral("Início"), gozo), 0, 0);
    gg->addWidget(m_pgde, 0, 1);
    gg->addWidget(new QLabel(QStringLiteral("Término"), gozo), 1, 0);
    gg->addWidget(m_pga, 1, 1);
    periodos->addWidget(gozo);
    raiz->addLayout(periodos);

    auto *outros = new QGroupBox(QStringLiteral(" Outros dados "), this);
    auto *go = new QGridLayout(outros);
    auto *maior = new platform::ui::DbCurrencyEdit(outros);
    maior->setObjectName(QStringLiteral("MaiorRemuneracao"));
    maior->bind(m_fonte, cf::Maior_Remuneracao);
    auto *faltas = new platform::ui::DbLineEdit(outros);
    faltas->setObjectName(QStringLiteral("NumeroFaltas"));
    faltas->bind(m_fonte, cf::Numero_de_Faltas);
    auto *recontar = new QToolButton(outros);
    recontar->setObjectName(QStringLiteral("SpeedButtonFaltas"));
    recontar->setText(QStringLiteral("..."));
    recontar->setToolTip(QStringLiteral("Recalcular Faltas não justificadas"));
    // Botão de atalho: o Tab passa das faltas direto para a competência (pelo teclado, F2).
    recontar->setFocusPolicy(Qt::NoFocus);
    auto *recontarAcao = new QAction(QStringLiteral("Recalcular Faltas não justificadas"), faltas);
    recontarAcao->setShortcut(QKeySequence(Qt::Key_F2));
    recontarAcao->setShortcutContext(Qt::WidgetShortcut);
    faltas->addAction(recontarAcao);
    faltas->setContextMenuPolicy(Qt::ActionsContextMenu);
    const QString dicaComp =
        QStringLiteral("Competências (duas para rateio das verbas quando incidir sobre mais de 1 mês)");
    auto *comp1 = new platform::ui::DbLineEdit(outros);
    comp1->setObjectName(QStringLiteral("DBEdtComp"));
    comp1->bind(m_fonte, cf::Competencia_SemAcento);
    comp1->setToolTip(dicaComp);
    auto *comp2 = new platform::ui::DbLineEdit(outros);
    comp2->setObjectName(QStringLiteral("DBEdtComp2"));
    comp2->bind(m_fonte, cf::Competencia2);
    comp2->setToolTip(dicaComp);
    // As competências digitadas à mão têm a barra e a conferência das outras caixas de
    // competência; a mensagem vem pela interação do programa, que vive mais que a janela.
    const auto avisar = [ui = m_c.ui](const QString &m) {
        if (ui)
            ui->mensagem(m);
    };
    LigarCompetenciaDoRegistro(comp1, m_c.CFerias->field(cf::Competencia_SemAcento), avisar);
    LigarCompetenciaDoRegistro(comp2, m_c.CFerias->field(cf::Competencia2), avisar);
    go->addWidget(new QLabel(QStringLiteral("Maior Remuneração"), outros), 0, 0);
    go->addWidget(maior, 0, 1);
    go->addWidget(new QLabel(QStringLiteral("Nº de Faltas Injustif."), outros), 0, 2);
    go->addWidget(faltas, 0, 3);
    go->addWidget(recontar, 0, 4);
    go->addWidget(new QLabel(QStringLiteral("Comp."), outros), 1, 0);
    go->addWidget(comp1, 1, 1);
    go->addWidget(new QLabel(QStringLiteral("Comp. 2"), outros), 1, 2);
    go->addWidget(comp2, 1, 3);
    raiz->addWidget(outros);

    auto *botoes = new QHBoxLayout;
    auto *verbas = BotaoFolha(QStringLiteral("&Verbas"), QStringLiteral("BitBtn1"), this,
                              QStringLiteral("Acessa a tela com as verbas das férias"));
    auto *fechar = BotaoFolha(QStringLiteral("&Fechar"), QStringLiteral("BitBtn2"), this,
                              QStringLiteral("Fecha esta janela"));
    botoes->addStretch();
    botoes->addWidget(verbas);
    botoes->addWidget(fechar);
    raiz->addLayout(botoes);
    m_checks->addSkipTarget(fechar);
    m_checks->addSkipTarget(m_nav);

    connect(verbas, &QPushButton::clicked, this, &TDadosFerias::BitBtn1Click);
    connect(fechar, &QPushButton::clicked, this, &TDadosFerias::BitBtn2Click);
    const auto recontarFaltas = [this] { platform::ui::runCommand(this, [this] { return RecalcularFaltas(); }); };
    connect(recontar, &QToolButton::clicked, this, recontarFaltas);
    connect(recontarAcao, &QAction::triggered, this, recontarFaltas);

    // Ao deixar o início de um período, o término é proposto.
    m_checks->attach(m_pade, [this](platform::ui::FieldExit &) -> Status {
        if (Status s = m_fonte->updateRecord(); !s)
            return s;
        Table &f = *m_c.CFerias;
        if (f.isEditing() && !f.field(cf::PADE).isNull())
            f.field(cf::PAA).setAsDate(ferias::TerminoAquisitivo(f.field(cf::PADE).asDate()));
        return {};
    });
    m_checks->attach(m_pgde, [this](platform::ui::FieldExit &) -> Status {
        if (Status s = m_fonte->updateRecord(); !s)
            return s;
        if (Status s = InformarCompetencias(); !s)
            return s;
        Table &f = *m_c.CFerias;
        if (f.isEditing() && !f.field(cf::PGDE).isNull()) {
            f.field(cf::PGA).setAsDate(ferias::TerminoGozo(f.field(cf::PGDE).asDate()));
            return InformarCompetencias();
        }
        return {};
    });
    m_checks->attach(m_pga, [this](platform::ui::FieldExit &) -> Status {
        if (Status s = m_fonte->updateRecord(); !s)
            return s;
        return InformarCompetencias();
    });

    if (m_c.Func)
        m_ouvinteFunc = m_c.Func->addListener([this](platform::db::DatasetChange, int) { atualizarFuncionario(); });
    atualizarFuncionario();
    resize(620, 420);
}

TDadosFerias::~TDadosFerias()
{
    if (m_c.Func && m_ouvinteFunc >= 0)
        m_c.Func->removeListener(m_ouvinteFunc);
    if (m_c.CFerias)
        for (const auto &nome : {cf::Competencia_SemAcento, cf::Competencia2})
            if (platform::db::Field *campo = m_c.CFerias->findField(nome.texto()))
                campo->setOnValidate({});
}

void TDadosFerias::atualizarFuncionario()
{
    m_codigo->setText(TextoDoCampo(m_c.Func, cf::Codigo_do_funcionario));
    m_nome->setText(TextoDoCampo(m_c.Func, cf::Nome));
    m_admissao->setText(dataDe(m_c.Func, cf::Data_de_admissao));
}

Status TDadosFerias::InformarCompetencias()
{
    Table &f = *m_c.CFerias;
    if (!f.isActive() || (f.isEmpty() && !f.isEditing()))
        return {};
    if (!f.isEditing())
        if (Status s = f.edit(); !s)
            return s;
    const auto c = ferias::CompetenciasDoGozo(f.field(cf::PGDE).asDate(), f.field(cf::PGA).asDate());
    if (!f.field(cf::PGDE).isNull())
        f.field(cf::Competencia_SemAcento).setAsString(c.competencia);
    f.field(cf::Competencia2).setAsString(c.competencia2);
    return {};
}

Status TDadosFerias::RecalcularFaltas()
{
    Table &f = *m_c.CFerias;
    if (!f.isActive() || (f.isEmpty() && !f.isEditing()) || !m_c.contarFaltas)
        return {};
    if (Status s = m_fonte->updateRecord(); !s)
        return s;
    if (!f.isEditing())
        if (Status s = f.edit(); !s)
            return s;
    auto faltas = m_c.contarFaltas(f.field(cf::PADE).asDate(), f.field(cf::PAA).asDate());
    if (!faltas)
        return faltas.error();
    f.field(cf::Numero_de_Faltas).setAsString(calculo::TextoNumero(*faltas));
    return {};
}

Status TDadosFerias::abrirFolha()
{
    if (Status s = m_fonte->updateRecord(); !s)
        return s;
    Table &f = *m_c.CFerias;
    const bool temRegistro = f.isActive() && (!f.isEmpty() || f.isEditing());
    if (!temRegistro || f.field(cf::PGDE).isNull() || f.field(cf::PGA).isNull()) {
        m_c.ui->mensagem(QStringLiteral("Períodos não informados corretamente."));
        return platform::ui::silentAbort();
    }
    if (Status s = InformarCompetencias(); !s)
        return s;
    // O registro é gravado antes: a folha e o motor leem o registro gravado.
    if (Status s = f.post(); !s)
        return s;
    PerguntaCalculoJanela pergunta(this);
    std::unique_ptr<ferias::FolhaFerias> folha = m_c.criarFolha(pergunta);
    if (!folha)
        return platform::ui::silentAbort();
    folha->moldura().EscolherVerba = m_c.escolherVerba;
    if (Status s = folha->AbrirNoRegistroAtual(); !s)
        return s;
    TFolhaFerias janela(*folha, m_c, this);
    pergunta.setDono(&janela);
    m_folha = &janela;
    janela.exec();
    m_folha = nullptr;
    if (janela.reciboTerminado())
        QDialog::done(QDialog::Accepted);
    return {};
}

void TDadosFerias::BitBtn1Click() { platform::ui::runCommand(this, [this] { return abrirFolha(); }); }

void TDadosFerias::BitBtn2Click() { reject(); }

void TDadosFerias::done(int resultado)
{
    bool saiu = true;
    platform::ui::runCommand(this, [this, &saiu]() -> Status {
        const Status s = platform::ui::leaveWindow(this);
        saiu = s.ok();
        return s;
    });
    if (!saiu)
        return;
    m_checks->setClosing(true);
    QDialog::done(resultado);
}

// ---------------------------------------------------------------------------------------
// TFolhaFerias

TFolhaFerias::TFolhaFerias(ferias::FolhaFerias &folha, const ContextoFerias &contexto, QWidget *parent)
    : QDialog(parent), m_folha(folha), m_c(contexto)
{
    setObjectName(QStringLiteral("TFolhaFerias"));
    setWindowTitle(QStringLiteral("Férias"));
    const ferias::PaineisFerias &p = m_folha.paineis();
    const ferias::TabelasFerias &t = m_folha.tabelas();
    auto *raiz = new QVBoxLayout(this);
    TopoFolha(raiz, this, QStringLiteral("Férias"), p.PanelCompetencia, QStringLiteral("Competência (principal)"))
        ->setMinimumWidth(50);

    auto *meio = new QHBoxLayout;
    auto *esquerda = new QVBoxLayout;
    m_grid = gradeVerbas(t.PgF2, QStringLiteral("DBGrid1"), this);
    esquerda->addWidget(m_grid, 2);
    esquerda->addWidget(new QLabel(QStringLiteral("Rateio:"), this));
    auto *rateio = new QHBoxLayout;
    const auto competencia = [&](Table *tabela, const QString &grade, const QString &comp, const QString &nomeComp,
                                 int dias, const QString &nomeDias) {
        auto *v = new QVBoxLayout;
        auto *cab = new QHBoxLayout;
        cab->addWidget(painel(comp, nomeComp, this));
        cab->addWidget(painel(QString::number(dias), nomeDias, this));
        cab->addWidget(new QLabel(QStringLiteral("dia(s)"), this));
        cab->addStretch();
        v->addLayout(cab);
        auto *g = gradeVerbas(tabela, grade, this);
        v->addWidget(g);
        rateio->addLayout(v);
        return g;
    };
    m_grid1 = competencia(t.PagF, QStringLiteral("DBGrid2"), p.PnelComp1, QStringLiteral("PnelComp1"), p.PnelQtdeDias1,
                          QStringLiteral("PnelQtdeDias1"));
    m_grid2 = competencia(t.PagF2, QStringLiteral("DBGrid3"), p.PnelComp2, QStringLiteral("PnelComp2"), p.PnelQtdeDias2,
                          QStringLiteral("PnelQtdeDias2"));
    esquerda->addLayout(rateio, 1);
    meio->addLayout(esquerda, 1);

    auto *direita = new QVBoxLayout;
    auto *lado = new QGroupBox(this);
    auto *gl = new QGridLayout(lado);
    gl->addWidget(new QLabel(QStringLiteral("Período Aquisitivo"), lado), 0, 0, 1, 2);
    gl->addWidget(painel(dataDe(t.CFerias, cf::PADE), QStringLiteral("PnelPADE"), lado), 1, 0);
    gl->addWidget(painel(dataDe(t.CFerias, cf::PAA), QStringLiteral("PnelPAA"), lado), 1, 1);
    gl->addWidget(new QLabel(QStringLiteral("Férias"), lado), 2, 0, 1, 2);
    gl->addWidget(painel(dataDe(t.CFerias, cf::PGDE), QStringLiteral("PnelPGDE"), lado), 3, 0);
    gl->addWidget(painel(dataDe(t.CFerias, cf::PGA), QStringLiteral("PnelPGA"), lado), 3, 1);
    gl->addWidget(new QLabel(QStringLiteral("Admissão"), lado), 4, 0, 1, 2);
    gl->addWidget(painel(dataDe(t.Func, cf::Data_de_admissao), QStringLiteral("PnelAdmissaoFolha"), lado), 5, 0);
    direita->addWidget(lado);
    direita->addWidget(GrupoDeBotoes(
        this, QStringLiteral(" Lançamentos "),
        {{QStringLiteral("&Lançar verbas"), QStringLiteral("BitBtn8"), QStringLiteral("Lança as verbas das férias"),
          [this] { BitBtn8Click(); }},
         {QStringLiteral("&Excluir"), QStringLiteral("BitBtn7"), QStringLiteral("Exclui os lançamentos deste empregado"),
          [this] { BitBtn7Click(); }},
         {QStringLiteral("Recalcular verb&as"), QStringLiteral("BitBtn11"),
          QStringLiteral("Recalcula todas as verbas automaticamente"), [this] { BitBtn11Click(); }},
         {QStringLiteral("Ra&tear verbas"), QStringLiteral("BttnRatear"),
          QStringLiteral("Rateia o valor das verbas entre as competências"), [this] { BttnRatearClick(); }}}));
    direita->addWidget(GrupoDeBotoes(this, QStringLiteral(" Verba Atual "),
                                     {{QStringLiteral("&Recalcular"), QStringLiteral("BitBtn1"),
                                       QStringLiteral("Recalcula a verba atual"), [this] { BitBtn1Click(); }},
                                      {QStringLiteral("E&xcluir"), QStringLiteral("BitBtn9"),
                                       QStringLiteral("Exclui a verba atual"), [this] { BitBtn9Click(); }}}));
    auto *imprimir = BotaoFolha(QStringLiteral("&Imprimir recibo"), QStringLiteral("BitBtn5"), this,
                                QStringLiteral("Imprime o aviso e recibo de férias"));
    connect(imprimir, &QPushButton::clicked, this, &TFolhaFerias::BitBtn5Click);
    direita->addWidget(imprimir);
    direita->addStretch();
    direita->addWidget(BotaoFechar(this));
    meio->addLayout(direita);
    raiz->addLayout(meio, 1);
    raiz->addWidget(new QLabel(TextoDaEmpresa(t.Empresas) + QStringLiteral("     ")
                                   + TextoDoCampo(t.Func, cf::Codigo_do_funcionario) + QStringLiteral(" - ")
                                   + TextoDoCampo(t.Func, cf::Nome),
                               this));

    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { InformarVerba(m_folha.moldura(), *m_c.ui); });

    // O menu da grade; o item de todos os funcionários não faz nada nas férias.
    ItensMenuVerbas itens;
    itens.recalcular = [this] { BitBtn1Click(); };
    itens.excluir = [this] { BitBtn9Click(); };
    itens.excluirZeradas = [this] { rodar([this] { return m_folha.ExcluirVerbasZeradas(); }); };
    itens.excluirZeradasTodos = std::function<void()>();
    itens.incluir = [this] { rodar([this] { return m_folha.IncluirNovaVerba(); }); };
    itens.ui = m_c.ui;
    itens.copiarRastreamento = [this] { CopiarRastreamento(m_folha.moldura(), *m_c.ui); };
    MenuDaGrade(this, m_grid, itens);
    resize(1180, 680);
}

TFolhaFerias::~TFolhaFerias() = default;

QString TFolhaFerias::PanelCompetencia() const { return m_folha.paineis().PanelCompetencia; }

void TFolhaFerias::rodar(const std::function<Status()> &acao) { platform::ui::runCommand(this, acao); }

void TFolhaFerias::BitBtn8Click() { rodar([this] { return m_folha.LancarVerbas(); }); }
void TFolhaFerias::BitBtn7Click() { rodar([this] { return m_folha.ExcluirLancamentos(); }); }
void TFolhaFerias::BitBtn11Click()
{
    RecalcularComGradeParada(this, m_folha.moldura().tabelas().Linhas, [this] { return m_folha.RecalcularVerbas(); });
}
void TFolhaFerias::BttnRatearClick() { rodar([this] { return m_folha.RatearTodasVerbas(); }); }
void TFolhaFerias::BitBtn1Click() { rodar([this] { return m_folha.RecalcularVerba(); }); }
void TFolhaFerias::BitBtn9Click() { rodar([this] { return m_folha.ExcluirVerbaAtual(); }); }
void TFolhaFerias::BitBtn5Click() { rodar([this] { return imprimirRecibo(); }); }

Status TFolhaFerias::imprimirRecibo()
{
    const ferias::TabelasFerias &t = m_folha.tabelas();
    const QDate pgde = t.CFerias && t.CFerias->isActive() && !t.CFerias->isEmpty() ? t.CFerias->field(cf::PGDE).asDate()
                                                                                   : QDate();
    ferias::DatasRecibo datas = ferias::DatasPropostasRecibo(pgde);
    const auto perguntarData = [this](const QString &titulo, const QString &texto, QDate &data) -> bool {
        auto r = platform::ui::inputQuery(this, titulo, texto, data.toString(QStringLiteral("dd/MM/yyyy")));
        if (!r)
            return false;
        const auto lida = lerData(*r);
        if (!lida) {
            m_c.ui->mensagem(platform::text::BrDate::notADateMessage(*r));
            return false;
        }
        data = *lida;
        return true;
    };
    // Impresso ou cancelado, a janela e o diálogo fecham depois.
    m_reciboTerminado = true;
    const bool confirmou =
        perguntarData(QStringLiteral("Confirmação de aviso"),
                      QStringLiteral("Digite a data do aviso de férias.  Exemplo: 28/05/99"), datas.aviso)
        && perguntarData(QStringLiteral("Confirmação de pagtº"),
                         QStringLiteral("Digite a data do pagamento de férias.  Exemplo: 01/06/99"), datas.pagamento);
    if (confirmou) {
        const ferias::ReciboFerias recibo = ferias::MontarRecibo({t.Func, t.CFerias, t.PgF2, t.Empresas}, datas);
        if (m_c.visualizar)
            m_c.visualizar(ferias::DocumentoRecibo(recibo), QStringLiteral("Aviso e Recibo de Férias"),
                           ferias::NomeImagensRecibo(TextoDoCampo(t.Func, cf::Codigo_do_funcionario),
                                                     TextoDoCampo(t.Func, cf::PIS_PASEP)));
    }
    accept();
    return {};
}

void TFolhaFerias::done(int resultado)
{
    if (!m_reciboTerminado && !m_folha.PodeFechar())
        return;
    // Sem o filtro dos funcionários, o funcionário e as férias atuais continuam os mesmos.
    if (m_c.cancelarFiltroFuncionarios && m_c.Func && m_c.Func->isActive())
        platform::ui::runCommand(this, [this]() -> Status {
            const auto func = m_c.Func->bookmark();
            const bool comFerias = m_c.CFerias && m_c.CFerias->isActive() && !m_c.CFerias->isEmpty();
            const auto registro = comFerias ? m_c.CFerias->bookmark() : platform::db::Bookmark{};
            if (Status s = m_c.cancelarFiltroFuncionarios(); !s)
                return s;
            // Um funcionário fora das situações do filtro de sempre (demitido durante as
            // férias) continua o atual: a tabela fica sem filtro.
            if (!m_c.Func->bookmarkValid(func))
                if (Status s = m_c.Func->setFiltered(false); !s)
                    return s;
            if (Status s = m_c.Func->gotoBookmark(func); !s)
                return s;
            return comFerias ? m_c.CFerias->gotoBookmark(registro) : Status();
        });
    QDialog::done(resultado);
}

} // namespace folha::janelas
