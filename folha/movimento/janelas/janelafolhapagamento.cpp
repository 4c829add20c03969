// As janelas da folha mensal e da semanal/quinzenal.
#include "folha/movimento/janelas/janelasfolha.h"
#include "folha/movimento/janelas/montagemfolha.h"

#include "common/interacao/janelas/interacaojanelas.h"
#include "common/tabelas/camposfolha.h"
#include "platform/ui/command.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/navigator.h"
#include "platform/ui/servicehooks.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace folha::janelas {

namespace cf = folha::campos;
using movimento::TipoFolha;
using platform::ui::Navigator;

// Passes the proposed text on to the input box, with m_dono as the owner window. The optional
// result lets the caller tell "no answer" apart from an answer that is an empty text.
std::optional<QString> PerguntaCalculoJanela::perguntar(const QString &titulo, const QString &enunciado,
                                                        const QString &proposta)
{
    return platform::ui::inputQuery(m_dono, titulo, enunciado, proposta);
}


// Only stores what it receives and builds no widget: the derived window has to call the montar...
// methods itself. The payroll object is held by reference and the employee table by pointer, so
// both must outlive the window.
TFolhaSobreMoldura::TFolhaSobreMoldura(movimento::FolhaMovimento &moldura, common::Interacao *ui, Table *func,
                                       QWidget *parent)
    : QDialog(parent), m_moldura(moldura), m_ui(ui), m_func(func)
{
}

TFolhaSobreMoldura::~TFolhaSobreMoldura()
{
    // The listener registered in montarMenu captures this window, so it has to leave the table
    // before the window is gone; otherwise the next change of employee would call into a destroyed
    // object. The test on the id covers a window that never registered one.
    if (m_func && m_ouvinteFunc >= 0)
        m_func->removeListener(m_ouvinteFunc);
}

// The label itself holds the period shown by the window. BitBtn5Click rewrites it after a
// successful change, and done() reads it back from here.
QString TFolhaSobreMoldura::PanelCompetencia() const { return m_competencia->text(); }

void TFolhaSobreMoldura::montarTopo(QBoxLayout *raiz)
{
    // The heading takes windowTitle() at this moment, so the derived constructor must set the
    // title before it starts building.
    m_competencia = TopoFolha(raiz, this, windowTitle(), m_moldura.competencia());
}

void TFolhaSobreMoldura::montarNavegador(QWidget *dono) { m_navFunc = NavegadorFuncionarios(m_func, dono, this); }

void TFolhaSobreMoldura::montarGrade(const QString &referencia, const QString &base)
{
    m_grid = GradeVerbas(m_moldura.tabelas().Linhas, QStringLiteral("DBGrid1"), this, ColunasVerbas(referencia, base),
                         this);
    // O valor digitado na grade se grava ao deixar a linha por outra, sem pergunta,
    // pelas regras do módulo de dados; o fechamento da janela com a linha em edição
    // (Alt+F4, Esc) ainda pergunta.
    m_grid->datasetModel()->dataSource()->setLeaveRules(platform::ui::LeaveRule::Post, platform::ui::LeaveRule::Ask);
}

QVBoxLayout *TFolhaSobreMoldura::montarBotoes()
{
    // The handlers are matched to the buttons by position, and their order does not follow the
    // numbers in the method names. Moving one entry would put its action, possibly a deletion,
    // under another button.
    return ColunaBotoesMensal(this, {[this] { BitBtn1Click(); }, [this] { BitBtn9Click(); }, [this] { BitBtn7Click(); },
                                     [this] { BitBtn8Click(); }, [this] { BitBtn11Click(); },
                                     [this] { BitBtn10Click(); }, [this] { BitBtn5Click(); },
                                     [this] { BitBtn6Click(); }});
}

void TFolhaSobreMoldura::BitBtn6Click()
{
    // Closes the window only when the row being edited in the grid was written; with any other
    // outcome it stays open. It calls runCommand directly instead of rodar because it needs the
    // outcome. The reject() then goes through done(), where the derived window does its own
    // closing work.
    if (platform::ui::runCommand(this, [this] { return GravarLinhaDaGrade(m_grid, this); })
        == platform::ui::CommandOutcome::Done)
        reject();
}

// Needs m_navFunc and m_grid, so it comes after montarNavegador and montarGrade. The menu entries
// call the same methods as the buttons and so also write the edited row first. The listener is
// registered here too, once the labels that atualizarFuncionario fills exist.
void TFolhaSobreMoldura::montarMenu(bool calculadora)
{
    ItensMenuVerbas itens;
    itens.recalcular = [this] { BitBtn1Click(); };
    itens.excluir = [this] { BitBtn9Click(); };
    itens.excluirZeradas = [this] { ExcluirZeradas(false); };
    itens.excluirZeradasTodos = [this] { ExcluirZeradas(true); };
    itens.incluir = [this] { Incluirverbanova1Click(); };
    itens.calculadora = calculadora;
    itens.ui = m_ui;
    itens.copiarRastreamento = [this] { CopiarRastreamento(); };
    AbrirMenuPeloBotaoDireito(m_navFunc, MenuDaGrade(this, m_grid, itens));
    // As tabelas de detalhe do funcionário (as férias) seguem o cadastro depois de
    // avisados os ouvintes: a janela se mostra de novo quando elas já o seguiram.
    m_ouvinteFunc = OuvirFuncionario(m_func, [this] {
        atualizarFuncionario();
        // The zero-delay timer runs the second refresh when control returns to the event loop,
        // after the current round of notifications. Having the window as its context object
        // cancels the call if the window is destroyed before then.
        QTimer::singleShot(0, this, [this] { atualizarFuncionario(); });
    });
}

// Common path of the actions: write the row being edited, then run the action, both inside one
// runCommand. If the write fails, its status is returned and the action does not run, so nothing
// is recalculated or deleted on top of a pending row. The action is captured by reference and is
// valid only until this method returns, so it must not be kept for later.
void TFolhaSobreMoldura::rodar(const std::function<Status()> &acao)
{
    // Um botão apertado com a linha da grade em edição grava a linha antes e faz o que
    // lhe cabe no mesmo aperto.
    platform::ui::runCommand(this, [this, &acao]() -> Status {
        if (Status s = GravarLinhaDaGrade(m_grid, this); !s)
            return s;
        return acao();
    });
}

void TFolhaSobreMoldura::BitBtn1Click() { rodar([this] { return m_moldura.RecalcularVerba(); }); }
void TFolhaSobreMoldura::BitBtn9Click() { rodar([this] { return m_moldura.ExcluirVerbaAtual(); }); }
void TFolhaSobreMoldura::BitBtn7Click() { rodar([this] { return m_moldura.ExcluirLancamentosFuncionario(); }); }
void TFolhaSobreMoldura::BitBtn10Click() { rodar([this] { return m_moldura.ExcluirLancamentosTodos(); }); }
void TFolhaSobreMoldura::BitBtn8Click() { rodar([this] { return m_moldura.LancarVerbas(); }); }
void TFolhaSobreMoldura::BitBtn11Click() { rodar([this] { return m_moldura.RecalcularVerbas(); }); }
void TFolhaSobreMoldura::ExcluirZeradas(bool todos)
{
    // The flag comes from the menu entry chosen: false from the plain one, true from the one for
    // everybody.
    rodar([this, todos] { return m_moldura.ExcluirVerbasZeradas(todos); });
}
void TFolhaSobreMoldura::Incluirverbanova1Click() { rodar([this] { return m_moldura.IncluirNovaVerba(true); }); }

// Goes straight to InformarVerba, without rodar, so no write of the edited row is requested here
// beforehand.
void TFolhaSobreMoldura::DBGrid1DblClick() { InformarVerba(m_moldura, *m_ui); }

// The namespace qualifier is required: inside the class the plain name finds this method, which
// takes no arguments, and hides the free function.
void TFolhaSobreMoldura::CopiarRastreamento() { janelas::CopiarRastreamento(m_moldura, *m_ui); }

// The base class is initialised before m_c, so it reads the context while it is still intact; only
// afterwards is the context moved into the member. From there on the code has to use m_c, never
// the parameter.
TFolhaPagamento::TFolhaPagamento(ContextoJanelaFolha contexto, QWidget *parent)
    : TFolhaSobreMoldura(*contexto.moldura, contexto.ui, contexto.Func, parent), m_c(std::move(contexto))
{
    // A impressão do intervalo é só da semanal; o controle de afastamentos, só da mensal.
    platform::ui::declareHooks(this, {{"perguntarCompetencia", bool(m_c.perguntarCompetencia)},
                                      {"competenciaMudou", bool(m_c.competenciaMudou)},
                                      {"imprimir", bool(m_c.imprimir), !semanal()},
                                      {"pesquisarFuncionario", bool(m_c.pesquisarFuncionario)},
                                      {"abrirAfastamentos", bool(m_c.abrirAfastamentos), semanal()}});
    // One class serves both payrolls, so the object name and the title are what tell the two
    // windows apart from outside.
    setObjectName(semanal() ? QStringLiteral("TFolhaPagamentoSemQuinz") : QStringLiteral("TFolhaPagamentoMensal"));
    setWindowTitle(semanal() ? QStringLiteral("Folha de Pagto. Sem./Quinzenal") : QStringLiteral("Folha de Pagto. Mensal"));
    m_c.moldura->contexto().IniciarJanela();
    montar();
    // Has to follow montar(), which creates the labels this first fill writes to.
    atualizarFuncionario();
}

// Removes the interval listener, which also captures this window. It exists only in the weekly
// window, hence the test on the id; the employee listener is left to the base destructor.
TFolhaPagamento::~TFolhaPagamento()
{
    if (Table *c = m_c.moldura->tabelas().PagC; c && m_ouvinteIntervalos >= 0)
        c->removeListener(m_ouvinteIntervalos);
}

// Asked again at each use instead of being stored. montar() creates some widgets for one type
// only, so the type must not change while the window is open: atualizarFuncionario would then use
// labels that were never created.
bool TFolhaPagamento::semanal() const { return m_c.moldura->tipo() == TipoFolha::Semanal; }

QString TFolhaPagamento::LbelInformacoes() const { return m_informacoes->text(); }

// Builds the window from top to bottom, and the order matters: the navigator must exist before it
// is placed in the identification grid, and montarMenu comes last because it uses both the
// navigator and the verba grid.
void TFolhaPagamento::montar()
{
    auto *raiz = new QVBoxLayout(this);
    montarTopo(raiz);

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
    montarNavegador(ident);
    g->addWidget(m_navFunc, 0, 4);
    auto *pesquisa = new QPushButton(QStringLiteral("..."), ident);
    pesquisa->setObjectName(QStringLiteral("SpeedButton2"));
    pesquisa->setToolTip(QStringLiteral("Razão Social"));
    // Inside a QDialog a push button is auto-default, and Enter could trigger it. Turning this off
    // keeps Enter in another control from opening the search.
    pesquisa->setAutoDefault(false);
    pesquisa->setMaximumWidth(32);
    connect(pesquisa, &QPushButton::clicked, this, &TFolhaPagamento::SpeedButton2Click);
    g->addWidget(pesquisa, 0, 5);
    // Os períodos copiados do controle de afastamentos; o botão abre o controle. A folha
    // semanal não mostra os períodos nem abre o controle.
    if (!semanal()) {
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
    }
    raiz->addWidget(ident);
    m_informacoes = new QLabel(this);
    m_informacoes->setObjectName(QStringLiteral("LbelInformacoes"));
    raiz->addWidget(m_informacoes);

    // Only the weekly window gets the interval box. Its fields and navigator share one data source
    // over PagC, and a change of the current interval refilters the payroll rows.
    if (semanal()) {
        Table *pagc = m_c.moldura->tabelas().PagC;
        auto *intervalo = new QGroupBox(QStringLiteral("Intervalo de Dias"), this);
        auto *h = new QHBoxLayout(intervalo);
        m_fonteIntervalos = new platform::ui::DataSource(pagc, this);
        m_fonteIntervalos->setAutoEdit(false);
        const std::pair<const char16_t *, QString> campos[] = {
            {u"Início", cf::DiaInic}, {u"Fim", cf::DiaFinl}, {u"Observações", cf::Observacoes_SemAcento}};
        QWidget *inicio = nullptr;
        for (const auto &[rotulo, campo] : campos) {
            h->addWidget(new QLabel(QString::fromUtf16(rotulo), intervalo));
            auto *e = new platform::ui::DbLineEdit(intervalo);
            // Keeps the start-day editor, which the navigator's hook below needs in order to move
            // the focus.
            if (campo == cf::DiaInic)
                inicio = e;
            e->bind(m_fonteIntervalos, campo);
            e->setObjectName(campo == cf::DiaInic ? QStringLiteral("DBEdtDiaInic")
                             : campo == cf::DiaFinl ? QStringLiteral("DBEdtDiaFinl")
                                                    : QStringLiteral("DBEdtObsv"));
            // The two day fields get stretch 0 and the notes get 1, so extra width goes to the
            // notes.
            h->addWidget(e, campo == cf::DiaInic || campo == cf::DiaFinl ? 0 : 1);
        }
        m_navIntervalos = new Navigator(intervalo);
        m_navIntervalos->setObjectName(QStringLiteral("DBNavigator2"));
        m_navIntervalos->setDataSource(m_fonteIntervalos);
        // Antes de cada ação do navegador dos intervalos o foco vai para o "Início":
        // os dias de um intervalo novo se digitam nele.
        m_navIntervalos->setBeforeAction([this, inicio](Navigator::Action acao) -> Status {
            if (Status s = m_fonteIntervalos->beforeAction(acao, this); !s)
                return s;
            if (inicio->isVisible() && inicio->isEnabled())
                inicio->setFocus(Qt::OtherFocusReason);
            return {};
        });
        // O intervalo da semanal se grava ao fechar, sem pergunta, como sempre.
        m_fonteIntervalos->setLeaveRules(platform::ui::LeaveRule::Ask, platform::ui::LeaveRule::Post);
        m_navIntervalos->setVisibleActions({Navigator::Action::First, Navigator::Action::Prior, Navigator::Action::Next,
                                            Navigator::Action::Last, Navigator::Action::Insert,
                                            Navigator::Action::Delete, Navigator::Action::Post});
        h->addWidget(m_navIntervalos);
        auto *imprimir = BotaoFolha(QStringLiteral("&Imprimir"), QStringLiteral("BttnImprimir"), intervalo,
                                    QStringLiteral("Imprime a folha ou os holerites"));
        connect(imprimir, &QPushButton::clicked, this, [this] {
            // The order is row, interval, printing, filter: rodar writes the grid row and
            // GuardaIntervalo deals with the interval before the callback prints. A failure in
            // either stops the printing. The filter is applied again at the end, even when no
            // print callback was supplied.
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
            // Reacts only to a move to another record or to a data notification; other kinds of
            // change leave the filter alone. It uses runCommand directly, so following the
            // interval does not go through rodar's write of the grid row.
            if (mudanca == platform::db::DatasetChange::Scroll || mudanca == platform::db::DatasetChange::Data)
                platform::ui::runCommand(this, [this] { return m_c.moldura->FiltrarIntervalo(); });
        });
    }

    // As linhas do funcionário.
    auto *meio = new QHBoxLayout;
    montarGrade({}, {});
    meio->addWidget(m_grid, 1);
    // The connection exists in both windows, but a double click does something only in the monthly
    // one.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (!semanal())
            DBGrid1DblClick();
    });

    meio->addLayout(montarBotoes());
    raiz->addLayout(meio, 1);
    raiz->addWidget(new QLabel(QStringLiteral("Clique com o botão direito do mouse sobre a planilha para mais opções"), this));

    if (!semanal()) {
        m_incluirPadrao = new QCheckBox(QStringLiteral("&Quando incluir/excluir verba nova, alterar também "
                                                       "\"Verbas do Funcionário\" automaticamente"),
                                        this);
        m_incluirPadrao->setObjectName(QStringLiteral("CheckBoxIncluirVerbaNova"));
        // Checked before the signal is connected, so this first change does not reach the handler;
        // that is why the payroll object's flag is set explicitly below. Changing the initial
        // state means changing both places.
        m_incluirPadrao->setChecked(true);
        connect(m_incluirPadrao, &QCheckBox::toggled, this, [this](bool v) { m_c.moldura->IncluirVerbaNovaNoPadrao = v; });
        m_c.moldura->IncluirVerbaNovaNoPadrao = true;
        raiz->addWidget(m_incluirPadrao);
    }
    m_automatico = new QCheckBox(QStringLiteral("&Processamento automático"), this);
    m_automatico->setObjectName(QStringLiteral("ProcessamentoAutomatico"));
    connect(m_automatico, &QCheckBox::toggled, this, [this](bool v) { m_c.moldura->setProcessamentoAutomatico(v); });
    // A new check box is already unchecked and emits nothing, so the payroll object is told
    // directly. This makes it agree with the box whatever value it held before the window opened.
    m_c.moldura->setProcessamentoAutomatico(false);
    raiz->addWidget(m_automatico);
    m_empresa = new QLabel(TextoDaEmpresa(m_c.Empresas), this);
    raiz->addWidget(m_empresa);

    montarMenu(true);
    resize(860, 600);
}

// Copies the current employee's fields into the labels. It runs on opening, on each employee
// notification and after the search, the leave control or a change of period, so it must remain
// cheap and repeatable.
void TFolhaPagamento::atualizarFuncionario()
{
    m_codigo->setText(TextoDoCampo(m_c.Func, cf::Codigo_do_funcionario));
    m_nome->setText(TextoDoCampo(m_c.Func, cf::Nome));
    m_admissao->setText(TextoDoCampo(m_c.Func, cf::Data_de_admissao));
    const QString cargo = TextoDoCampo(m_c.Func, cf::Cargo);
    const QString funcao = TextoDoCampo(m_c.Func, cf::Funcao);
    m_cargo->setText(cargo);
    m_funcao->setText(funcao);
    // The function is shown only when it differs from the position, so the same text does not
    // appear twice.
    m_funcao->setVisible(funcao != cargo);
    // With both ends empty only the label remains, such as "Afast.:". One filled end is enough to
    // show the range: with just the start, the text is the label, the start and a trailing " a ".
    const auto periodo = [this](const QString &rotulo, const QString &de, const QString &a) {
        const QString inicio = TextoDoCampo(m_c.Func, de), fim = TextoDoCampo(m_c.Func, a);
        return inicio.isEmpty() && fim.isEmpty() ? rotulo : rotulo + u' ' + inicio + QStringLiteral(" a ") + fim;
    };
    // The two period labels are created only in the monthly window, so going on here in the weekly
    // one would dereference pointers that montar() never set. The information label exists in both
    // but is filled only below.
    if (semanal())
        return;
    m_afastamento->setText(periodo(QStringLiteral("Afast.:"), cf::Afastamento_de, cf::Afastamento_a));
    m_maternidade->setText(periodo(QStringLiteral("S.M.:"), cf::Salario_maternidade_de, cf::Salario_maternidade_a));
    m_informacoes->setText(m_c.moldura->VerificaFerias());
}

// The new period is announced and shown only after AplicarCompetencia accepts it, so a refusal
// leaves the panel on the old one. A missing callback or an empty answer ends in a silent abort,
// though rodar has already written the grid row by then.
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
        // Goes back to the first employee under the new period; the test skips a closed or empty
        // table, where there is no record to go to.
        if (m_c.Func->isActive() && !m_c.Func->isEmpty())
            if (Status s = m_c.Func->first(); !s)
                return s;
        atualizarFuncionario();
        return {};
    });
}

void TFolhaPagamento::SpeedButton2Click()
{
    // Refreshes only when the search returns true; without a callback, or with a false result, the
    // labels stay as they are.
    if (!m_c.pesquisarFuncionario || !m_c.pesquisarFuncionario())
        return;
    atualizarFuncionario();
}

void TFolhaPagamento::AfastamentosClick()
{
    if (!m_c.abrirAfastamentos)
        return;
    m_c.abrirAfastamentos();
    // The control returns no result, so the labels are always reread in case the periods changed
    // there.
    atualizarFuncionario();
}

void TFolhaPagamento::CalculadoraClick() { common::MostrarCalculadora(this, *m_c.ui); }

// QDialog routes accept(), reject() and the window's close button through here, so this is the one
// place for closing work. The weekly window first writes an interval still being edited. The
// callback then receives the period on the panel at every close, even if BitBtn5Click never
// changed it.
void TFolhaPagamento::done(int resultado)
{
    if (semanal())
        platform::ui::runCommand(this, [this] { return GravarSeEmEdicao(m_c.moldura->tabelas().PagC); });
    if (m_c.competenciaMudou)
        m_c.competenciaMudou(PanelCompetencia());
    QDialog::done(resultado);
}

} // namespace folha::janelas
