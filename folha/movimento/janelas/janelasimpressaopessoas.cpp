// O diálogo de impressão da folha semanal, o adiantamento de salários e as folhas
// de pró-labore e de autônomos.
#include "folha/movimento/janelas/janelasfolha.h"
#include "folha/movimento/janelas/montagemfolha.h"

#include "common/tabelas/camposfolha.h"
#include "folha/movimento/corridafolha.h"
#include "folha/shell/competencia.h"
#include "platform/errors/logfailure.h"
#include "platform/text/brformat.h"
#include "platform/ui/command.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/navigator.h"
#include "platform/ui/servicehooks.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace folha::janelas {

namespace cf = folha::campos;
using platform::ui::Navigator;

// --- impressão da folha semanal -------------------------------------------------------

TFrmImprFolhaHollerithSemQuinz::TFrmImprFolhaHollerithSemQuinz(ContextoImpressaoSemanal contexto, QWidget *parent)
    : QDialog(parent), m_c(std::move(contexto))
{
    // The hooks are tested through m_c because contexto has already been moved from. bool() of a
    // std::function is false when nobody filled it in, and that is the flag declared beside each
    // name.
    platform::ui::declareHooks(this, {{"filtrarIntervalo", bool(m_c.filtrarIntervalo)},
                                      {"visualizar", bool(m_c.visualizar)}});
    setObjectName(QStringLiteral("TFrmImprFolhaHollerithSemQuinz"));
    setWindowTitle(QStringLiteral("Impressão da Folha e Hollerith"));
    auto *raiz = new QVBoxLayout(this);
    auto *intervalo = new QGroupBox(QStringLiteral("Intervalo de Dias"), this);
    auto *hi = new QHBoxLayout(intervalo);
    // One source over PagC feeds the four boxes and the navigator, so they show the same row, the
    // one whose dates imprimir() reads later.
    m_fonte = new platform::ui::DataSource(m_c.PagC, this);
    m_fonte->setAutoEdit(false);
    // Each pair is a caption and the field shown beside it. The loop lays them out from left to
    // right in this order, so another pair is enough to show another field. The boxes are
    // read-only.
    const std::pair<const char16_t *, QString> campos[] = {{u"Competência", cf::Competencia_SemAcento},
                                                           {u"Início", cf::DiaInic},
                                                           {u"Fim", cf::DiaFinl},
                                                           {u"Observacoes", cf::Observacoes_SemAcento}};
    for (const auto &[rotulo, campo] : campos) {
        hi->addWidget(new QLabel(QString::fromUtf16(rotulo), intervalo));
        auto *e = new platform::ui::DbLineEdit(intervalo);
        e->bind(m_fonte, campo);
        e->setReadOnly(true);
        hi->addWidget(e);
    }
    auto *nav = new Navigator(intervalo);
    nav->setObjectName(QStringLiteral("DBNavigator2"));
    nav->setDataSource(m_fonte);
    nav->setVisibleActions({Navigator::Action::First, Navigator::Action::Prior, Navigator::Action::Next,
                            Navigator::Action::Last, Navigator::Action::Insert, Navigator::Action::Delete,
                            Navigator::Action::Post});
    // Moving to another interval changes the row in PagC but not the payroll lines. The hook puts
    // the lines on the new interval, so that they agree with the dates imprimir() takes from PagC.
    connect(nav, &Navigator::actionDone, this, [this] {
        if (m_c.filtrarIntervalo)
            platform::ui::runCommand(this, m_c.filtrarIntervalo);
    });
    hi->addWidget(nav);
    raiz->addWidget(intervalo);

    auto *opcao = new QGroupBox(QStringLiteral(" Opção "), this);
    auto *vo = new QVBoxLayout(opcao);
    m_folha = new QRadioButton(QStringLiteral("Folha de Pagamento Sem./Quinzenal"), opcao);
    m_holerite = new QRadioButton(QStringLiteral("Hollerith (Recibo de Pagamento)"), opcao);
    // Checked before the toggled signal is connected further down, so the handler does not run for
    // this first choice. The starting state of the two groups is therefore set by hand after the
    // connect.
    m_folha->setChecked(true);
    vo->addWidget(m_folha);
    vo->addWidget(m_holerite);
    raiz->addWidget(opcao);
    auto *impressao = new QGroupBox(QStringLiteral(" Impressão "), this);
    auto *vi = new QHBoxLayout(impressao);
    m_preImpresso = new QCheckBox(QStringLiteral("Pré-Impresso"), impressao);
    m_preImpresso->setChecked(true);
    m_modoDos = new QCheckBox(QStringLiteral("Modo DOS"), impressao);
    vi->addWidget(m_preImpresso);
    vi->addWidget(m_modoDos);
    raiz->addWidget(impressao);
    auto *mensagem = new QGroupBox(QStringLiteral(" Mensagem Hollerith "), this);
    auto *vm = new QVBoxLayout(mensagem);
    m_msg1 = new QLineEdit(mensagem);
    m_msg2 = new QLineEdit(mensagem);
    // QLineEdit refuses typing past 40 characters in each message line, so imprimir() passes the
    // texts on without measuring them.
    m_msg1->setMaxLength(40);
    m_msg2->setMaxLength(40);
    m_preferir = new QCheckBox(QStringLiteral("Preferir esta mensagem"), mensagem);
    // Qt turns the & of a caption into an Alt shortcut when the text is set. The shortcut can only
    // be cleared after this line, and a later setText with an & would bring it back.
    m_dadosEmpresa = new QCheckBox(QStringLiteral("&Imprimir dados da empresa"), mensagem);
    m_dadosEmpresa->setChecked(true);
    // A caixa e o botão "&Imprimir" têm a mesma letra: Alt+I é do botão, que imprime; a
    // caixa se alcança pelo Tab.
    m_dadosEmpresa->setShortcut(QKeySequence());
    for (QWidget *w : std::initializer_list<QWidget *>{m_msg1, m_msg2, m_preferir, m_dadosEmpresa})
        vm->addWidget(w);
    raiz->addWidget(mensagem);
    auto *botoes = new QHBoxLayout;
    auto *imprimir = BotaoFolha(QStringLiteral("&Imprimir"), QStringLiteral("BttnImprimir"), this);
    auto *fechar = BotaoFolha(QStringLiteral("&Fechar"), QStringLiteral("BttnFechar"), this);
    botoes->addStretch();
    botoes->addWidget(imprimir);
    botoes->addWidget(fechar);
    raiz->addLayout(botoes);
    // The two radio buttons share a parent and exclude each other, so listening to m_folha alone
    // catches a change in either direction. The captured groups are children of the dialog and
    // live as long as the connection needs them.
    connect(m_folha, &QRadioButton::toggled, this, [this, impressao, mensagem] {
        atualizarOpcoes();
        impressao->setEnabled(m_holerite->isChecked());
        mensagem->setEnabled(m_holerite->isChecked());
    });
    // Matches the initial choice of the payroll sheet, for which the handler above has not run.
    // Disabling a group also disables the boxes inside it.
    impressao->setEnabled(false);
    mensagem->setEnabled(false);
    connect(imprimir, &QPushButton::clicked, this, &TFrmImprFolhaHollerithSemQuinz::BttnImprimirClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

// Widgets and the data source were created with a Qt parent, so they are deleted with the dialog
// and need no code here.
TFrmImprFolhaHollerithSemQuinz::~TFrmImprFolhaHollerithSemQuinz() = default;

// Sets the state of the two boxes themselves, apart from that of their group. In Qt a child stays
// disabled while its parent is, whatever its own setting, so they become usable only once the
// group is enabled too.
void TFrmImprFolhaHollerithSemQuinz::atualizarOpcoes()
{
    m_modoDos->setEnabled(m_holerite->isChecked());
    m_preImpresso->setEnabled(m_holerite->isChecked());
}

void TFrmImprFolhaHollerithSemQuinz::BttnImprimirClick()
{
    platform::ui::runCommand(this, [this] { return imprimir(); });
}

// Printing also writes: the closing totals are calculated and stored first, for the sheet and for
// the receipts alike, and only then are the employees read and the pages built. Running it again
// for the same month replaces that month's closing.
Status TFrmImprFolhaHollerithSemQuinz::imprimir()
{
    // A missing, closed or empty interval table gets the same message. The user has been told by
    // then, so the command ends with silentAbort instead of an error of its own. The ui pointer is
    // used without a test and has to be set by whoever opens the dialog.
    if (!m_c.PagC || !m_c.PagC->isActive() || m_c.PagC->isEmpty()) {
        m_c.ui->informar(movimento::FolhaMovimento::MensagemSemIntervalo());
        return platform::ui::silentAbort();
    }
    // The first table that is null or closed ends the command before anything is written. The code
    // below dereferences these five pointers without testing them again, so a new table used there
    // belongs in this list.
    for (Table *t : {m_c.Func, m_c.Itens, m_c.Verbas, m_c.Fech, m_c.Empresas})
        if (!t || !t->isActive()) {
            m_c.ui->erro(QStringLiteral("Ocorreu um erro na tentativa de abrir uma tabela.\r"
                                        "  Execute a reindexação de tabelas do sistema.   "));
            return platform::ui::silentAbort();
        }
    const QString diaInic = TextoDoCampo(m_c.PagC, cf::DiaInic);
    const QString diaFinl = TextoDoCampo(m_c.PagC, cf::DiaFinl);
    // Taken before the loop below, which leaves Func at its end. The bookmark lets the window
    // return to the employee that was current.
    const auto marca = m_c.Func->bookmark();
    // O fechamento de cada funcionário da lista: as linhas anteriores da
    // competência dão lugar às novas.
    QStringList codigos;
    // Func is walked in its present order and under its present filter, so the closing covers just
    // the employees listed. With three employees, first() and three calls of next() give three
    // codes; an empty list gives none.
    for (Status s = m_c.Func->first(); s && !m_c.Func->eof() && !m_c.Func->isEmpty(); s = m_c.Func->next())
        codigos << TextoDoCampo(m_c.Func, cf::Codigo_do_funcionario);
    auto totais = movimento::FechamentoDaCompetencia(*m_c.Itens, *m_c.Verbas, m_c.competencia, codigos);
    if (!totais)
        return totais.error();
    // Stored before any page is prepared. If writing fails the command stops here, so nothing is
    // shown for a closing that was not saved.
    if (Status s = movimento::GravarFechamento(*m_c.Fech, m_c.competencia, *totais); !s)
        return s;
    const auto funcionarios = movimento::LerFuncionarios(*m_c.Func, *m_c.Itens, *m_c.Verbas);
    // The employees have already been read into funcionarios and the steps below no longer use
    // Func. A failed return to the old row is therefore only logged and the printing goes on.
    if (marca.isValid())
        platform::logFailure(m_c.Func->gotoBookmark(marca), u"Impressão: volta ao funcionário atual");
    const auto empresa = movimento::LerEmpresa(*m_c.Empresas);
    if (m_folha->isChecked()) {
        // PreparaFolha receives the address of listados and the document takes its value
        // afterwards, so the two calls must stay separate and in this order. As arguments of one
        // call their order would not be guaranteed.
        int listados = 0;
        const auto linhas = movimento::PreparaFolha(funcionarios, &listados);
        const QString titulo = movimento::TituloFolhaSemanal(m_c.competencia, diaInic, diaFinl);
        if (m_c.visualizar)
            m_c.visualizar(movimento::DocumentoFolhaSemanal(empresa, titulo, linhas, listados), titulo);
        return {};
    }
    // Only the receipt option gets here, since the sheet returned above. Modo DOS is not part of
    // these options; it is read below, where it picks the kind of document.
    movimento::OpcoesHolerite o;
    o.preImpresso = m_preImpresso->isChecked();
    o.mensagem1 = m_msg1->text();
    o.mensagem2 = m_msg2->text();
    o.preferirMensagem = m_preferir->isChecked();
    o.dadosEmpresa = m_dadosEmpresa->isChecked();
    const auto holerites = movimento::PreparaHollerith(funcionarios, empresa, m_c.competencia, diaInic, diaFinl, o);
    const QString titulo = QStringLiteral("Recibo de Pagamento");
    if (m_c.visualizar) {
        if (o.preImpresso && m_modoDos->isChecked())
            m_c.visualizar(movimento::DocumentoHoleritesTexto(holerites, o).toDocument(), titulo);
        else
            m_c.visualizar(movimento::DocumentoHolerites(holerites, o), titulo);
    }
    return {};
}

// --- adiantamento de salários ----------------------------------------------------------

TFolhaAdiantamento::TFolhaAdiantamento(ContextoAdiantamento contexto, QWidget *parent)
    : QDialog(parent), m_c(std::move(contexto))
{
    // competenciaFixada is the one entry with a third value. It is also the hook whose absence
    // simply means that the generation asks for the month.
    platform::ui::declareHooks(this, {{"perguntarCompetencia", bool(m_c.perguntarCompetencia)},
                                      {"competenciaFixada", bool(m_c.competenciaFixada), true},
                                      {"filtrarFuncionarios", bool(m_c.filtrarFuncionarios)},
                                      {"competenciaMudou", bool(m_c.competenciaMudou)},
                                      {"PercVerdadeiro", bool(m_c.PercVerdadeiro)},
                                      {"pesquisarFuncionario", bool(m_c.pesquisarFuncionario)},
                                      {"visualizar", bool(m_c.visualizar)}});
    setObjectName(QStringLiteral("TFolhaAdiantamento"));
    setWindowTitle(QStringLiteral("Adiant. de Salários"));
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(TituloFolha(windowTitle(), this));
    auto *ident = new QHBoxLayout;
    auto *nome = new QLabel(this);
    // This source serves the navigator. The employee label is not bound to it and gets its text
    // from the mostrar function below.
    m_fonteFunc = new platform::ui::DataSource(m_c.tabelas.Func, this);
    auto *nav = new Navigator(this);
    nav->setDataSource(m_fonteFunc);
    nav->setVisibleActions({Navigator::Action::First, Navigator::Action::Prior, Navigator::Action::Next,
                            Navigator::Action::Last, Navigator::Action::Insert, Navigator::Action::Delete,
                            Navigator::Action::Post});
    nome->setObjectName(QStringLiteral("LbelFuncionario"));
    ident->addWidget(nome, 1);
    ident->addWidget(nav);
    auto *pesquisa = new QPushButton(QStringLiteral("..."), this);
    pesquisa->setObjectName(QStringLiteral("SpeedButton2"));
    pesquisa->setToolTip(QStringLiteral("Razão Social"));
    // Push buttons in a QDialog are autoDefault unless told otherwise, and Enter could then press
    // this one and open the search.
    pesquisa->setAutoDefault(false);
    pesquisa->setMaximumWidth(32);
    ident->addWidget(pesquisa);
    raiz->addLayout(ident);
    // Rebuilds the label from the current row of Func. Nothing ties the label to the table, so a
    // new action here that moves Func must call this afterwards. It captures the label pointer by
    // value because the connections outlive the constructor.
    const auto mostrar = [this, nome] {
        nome->setText(TextoDoCampo(m_c.tabelas.Func, cf::Codigo_do_funcionario) + QStringLiteral(" - ")
                      + TextoDoCampo(m_c.tabelas.Func, cf::Nome) + QStringLiteral("   Admissão: ")
                      + TextoDoCampo(m_c.tabelas.Func, cf::Data_de_admissao));
    };
    mostrar();
    connect(nav, &Navigator::actionDone, this, mostrar);
    // A pesquisa de funcionários: o escolhido fica atual; sem escolha, nada muda.
    connect(pesquisa, &QPushButton::clicked, this, [this, mostrar] {
        // The test of the hook comes first, as calling an empty std::function throws. Without a
        // hook or a choice the label keeps its text.
        if (m_c.pesquisarFuncionario && m_c.pesquisarFuncionario())
            mostrar();
    });
    m_grid = new platform::ui::DbGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_fonte = new platform::ui::DataSource(m_c.tabelas.Adiantamento, this);
    m_grid->setDataSource(m_fonte, {{cf::Competencia_SemAcento, QStringLiteral("Comp.")},
                                    {cf::Referencia, {}},
                                    {cf::Valor, {}},
                                    {cf::Setor, {}},
                                    {cf::Centro_de_Custo, {}},
                                    {cf::Base_de_Calculo, {}}});
    // The grid edits Adiantamento directly. A row still being edited is posted by OK and undone by
    // reject().
    m_grid->setReadOnly(false);
    raiz->addWidget(m_grid, 1);
    raiz->addWidget(new QLabel(QStringLiteral("Ctrl+Del  Apaga linha"), this));
    auto *botoes = new QHBoxLayout;
    auto *gerar = BotaoFolha(QStringLiteral("&Gerar Folha"), QStringLiteral("Button1"), this);
    auto *excluir = BotaoFolha(QStringLiteral("&Excluir Folha"), QStringLiteral("Button2"), this);
    auto *ok = BotaoFolha(QStringLiteral("OK"), QStringLiteral("BttnOK"), this);
    auto *cancelar = BotaoFolha(QStringLiteral("Cancelar"), QStringLiteral("BttnCancelar"), this);
    auto *relatorio = BotaoFolha(QStringLiteral("&Imprimir"), QStringLiteral("BttnImprimir"), this);
    botoes->addWidget(gerar);
    botoes->addWidget(excluir);
    botoes->addWidget(relatorio);
    connect(relatorio, &QPushButton::clicked, this, &TFolhaAdiantamento::ImprimirClick);
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    connect(cancelar, &QPushButton::clicked, this, &TFolhaAdiantamento::reject);
    raiz->addLayout(botoes);
    // Read once when the dialog opens; no action in this dialog refreshes it.
    raiz->addWidget(new QLabel(TextoDaEmpresa(m_c.Empresas), this));
    // The generation filters the employee list and may move its current row, so the label is
    // refreshed afterwards whether or not anything was generated.
    connect(gerar, &QPushButton::clicked, this, [this, mostrar] {
        Button1Click();
        mostrar();
    });
    connect(excluir, &QPushButton::clicked, this, &TFolhaAdiantamento::Button2Click);
    // The row being edited is posted before the dialog closes. accept() does not go through
    // reject(), so the undo there does not touch it.
    connect(ok, &QPushButton::clicked, this, [this] {
        platform::ui::runCommand(this, [this] { return GravarSeEmEdicao(m_c.tabelas.Adiantamento); });
        accept();
    });
    resize(700, 480);
}

TFolhaAdiantamento::~TFolhaAdiantamento() = default;

// QDialog also calls reject() when the window is closed from its title bar, so that path undoes
// the edit as well. Only the row being edited is cancelled; rows posted earlier stay.
void TFolhaAdiantamento::reject()
{
    // With no table, or no edit under way, there is nothing to undo. A failed cancel is logged and
    // does not keep the dialog open.
    if (Table *t = m_c.tabelas.Adiantamento; t && t->isEditing())
        platform::logFailure(t->cancel(), u"Adiantamento: desfazer a linha em edição");
    QDialog::reject();
}

// The order matters: month and percentage are settled first, while leaving is still free of
// consequences. Then the employee list is filtered to the month, the advance is generated for
// everyone or for one person, and the filter is lifted again.
void TFolhaAdiantamento::Button1Click()
{
    platform::ui::runCommand(this, [this]() -> Status {
        // Com a competência fixada na janela principal, a geração fica nela (conferida)
        // sem perguntar; senão a pergunta parte da atual.
        std::optional<QString> comp = m_c.competenciaFixada ? m_c.competenciaFixada() : std::nullopt;
        // A fixed month comes straight from the main window and is checked here. The one from the
        // question hook arrives already checked, so that branch does not repeat it.
        if (comp) {
            if (Status s = shell::VerComp(*m_c.ui, *comp, QString::fromUtf16(shell::kExemploCompetencia)); !s)
                return s;
        } else if (m_c.perguntarCompetencia) {
            comp = m_c.perguntarCompetencia(QStringLiteral("Competência"),
                                            QStringLiteral("Digite o mês e o ano para folha.  Exemplo: "));
        }
        // Reached with no month when the question was cancelled or refused, or when neither hook
        // is set. Nothing has been changed so far.
        if (!comp)
            return platform::ui::silentAbort();
        QString percentual = QStringLiteral("040,00");
        // No answer, or an empty one, keeps the 040,00 proposed and the generation goes on. A
        // typed value replaces it only after passing PercVerdadeiro, when that hook is set; a
        // refusal ends the command before the list is filtered.
        if (auto p = m_c.ui->perguntarComProposta(QStringLiteral("Percentual s/ Salário Base"),
                                                  QStringLiteral("Digite o percentual a ser aplicado."), percentual)) {
            if (!p->isEmpty()) {
                if (m_c.PercVerdadeiro && !m_c.PercVerdadeiro(*p))
                    return platform::ui::silentAbort();
                percentual = *p;
            }
        }
        // A lista fica na competência com o funcionário mostrado atual: é dele o
        // adiantamento de um só, e é ele que a janela mostra no fim.
        const QString mostrado = TextoDoCampo(m_c.tabelas.Func, cf::Codigo_do_funcionario);
        // Starts as true so that, without a filter hook, the employee on screen counts as listed
        // and an advance for one person remains possible.
        bool naLista = true;
        if (m_c.filtrarFuncionarios) {
            // Two answers in one: the Result itself says whether the filter worked, and the bool
            // inside it whether the employee shown is in the month's list. Testing manteve alone
            // says nothing about the employee.
            const auto manteve = m_c.filtrarFuncionarios(*comp, mostrado);
            if (!manteve)
                return manteve.error();
            naLista = *manteve;
        }
        // From here the outcome is kept in r instead of being returned, so that refusals and
        // errors also pass through the code below that lifts the filter. An early return in these
        // branches would leave the list limited to the month.
        Status r;
        // Generating for everyone does not depend on the employee shown, so naLista matters only
        // after a no.
        if (m_c.ui->simNao(QStringLiteral("Fazer adiantamento para todos funcionários ?"))) {
            r = movimento::GerarAdiantamento(m_c.tabelas, *comp, percentual, true);
        } else if (!naLista) {
            // When the employee is not in the month's list, the filter leaves the first one of the
            // list current. Going on would give the advance to that person instead of the one on
            // screen.
            m_c.ui->erro(movimento::MensagemFuncionarioForaDaLista());
            r = platform::ui::silentAbort();
        } else {
            const auto dias = m_c.ui->perguntarComProposta(QStringLiteral("Quantidade de dias trabalhados no mês"),
                                                           QStringLiteral("Confirme a quantidade de dias trabalhados no mês:"),
                                                           QStringLiteral("30"));
            bool numero = false;
            // A cancelled question or an empty answer gives 30. With "15", toInt gives 15 and sets
            // numero to true; with "abc" it gives 0 and numero stays false, which the next test
            // turns into an error.
            const int d = dias ? (dias->isEmpty() ? 30 : dias->toInt(&numero)) : 30;
            // numero is also false after a cancel or an empty answer, because toInt was not
            // called. Both cases must be ruled out before the flag is trusted, or the default of
            // 30 would be reported as a bad number.
            if (dias && !dias->isEmpty() && !numero) {
                m_c.ui->erro(platform::text::BrFormat::notAnInteger(*dias));
                r = platform::ui::silentAbort();
            } else
                r = movimento::GerarAdiantamento(m_c.tabelas, *comp, percentual, false, d);
        }
        // An empty month lifts the month filter, and mostrado makes the original employee current
        // again for the label. A failure here is only logged, so it does not hide the result held
        // in r.
        if (m_c.filtrarFuncionarios)
            if (const auto volta = m_c.filtrarFuncionarios(QString(), mostrado); !volta)
                platform::logFailure(volta.error(), u"Adiantamento: filtro dos funcionários");
        if (m_c.competenciaMudou)
            m_c.competenciaMudou(*comp);
        return r;
    });
}

void TFolhaAdiantamento::ImprimirClick()
{
    platform::ui::runCommand(this, [this]() -> Status {
        // Without the hook there is no way to learn the month, so that case ends exactly like a
        // cancelled question.
        const auto comp = m_c.perguntarCompetencia
                              ? m_c.perguntarCompetencia(QStringLiteral("Competência (para impressão)"),
                                                         QStringLiteral("Digite o mês e o ano para folha.  Exemplo: "))
                              : std::nullopt;
        if (!comp)
            return platform::ui::silentAbort();
        // The lines are read for the month given and come back as a Result. A failed read returns
        // its own error before any page is built.
        auto linhas = movimento::LerAdiantamento(*m_c.tabelas.Adiantamento, *comp);
        if (!linhas)
            return linhas.error();
        const auto e = movimento::LerEmpresa(*m_c.Empresas);
        // The document is built from values already read, the company's texts and the lines, so it
        // does not depend on where the tables are positioned afterwards.
        const auto doc = movimento::DocumentoAdiantamento(e.razaoSocial, movimento::LinhaEndereco(e),
                                                          e.cnpj, e.municipio, *comp, *linhas);
        if (m_c.visualizar)
            m_c.visualizar(doc, QStringLiteral("FOLHA DE ADIANTAMENTO DE SALÁRIOS"));
        return {};
    });
}

void TFolhaAdiantamento::Button2Click()
{
    platform::ui::runCommand(this, [this]() -> Status {
        const auto comp = m_c.perguntarCompetencia
                              ? m_c.perguntarCompetencia(QStringLiteral("Exclusão de Competência"),
                                                         QStringLiteral("Digite o mês e o ano para exclusão. Exemplo: "))
                              : std::nullopt;
        if (!comp)
            return platform::ui::silentAbort();
        // Asked after the month and before the filter or the table is touched, so a no leaves
        // everything as it was.
        if (!m_c.ui->simAbortar(QStringLiteral("Confirma a exclusão da folha para todos os funcionários?")))
            return platform::ui::silentAbort();
        // The deletion covers all employees, so the month filter is lifted first and the current
        // employee is passed along to stay current. Only failure matters here; whether the
        // employee is in the list is not looked at.
        if (m_c.filtrarFuncionarios)
            if (const auto manteve = m_c.filtrarFuncionarios(
                    QString(), TextoDoCampo(m_c.tabelas.Func, cf::Codigo_do_funcionario));
                !manteve)
                return manteve.error();
        return movimento::ExcluirAdiantamento(m_c.tabelas, *comp);
    });
}

// --- pró-labore e autônomos --------------------------------------------------------------

TFolhaPessoas::TFolhaPessoas(ContextoFolhaPessoas contexto, QWidget *parent)
    : QDialog(parent), m_c(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"perguntarCompetencia", bool(m_c.perguntarCompetencia)},
                                      {"selecionarEmpresa", bool(m_c.selecionarEmpresa)},
                                      {"visualizar", bool(m_c.visualizar)}});
    // This flag decides the object name, the title, the columns and the receipts button. The
    // context's tipo and its Folha table must belong together, since the columns name fields that
    // differ between the two kinds.
    const bool proLabore = m_c.tipo == movimento::FolhaPessoas::ProLabore;
    setObjectName(proLabore ? QStringLiteral("TFolhaProLabore") : QStringLiteral("TFolhaServicos"));
    setWindowTitle(proLabore ? QStringLiteral("Pro-Labore") : QStringLiteral("Remun. de Autonômos"));
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(TituloFolha(windowTitle(), this));
    m_grid = new platform::ui::DbGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_fonte = new platform::ui::DataSource(m_c.tabelas.Folha, this);
    using Col = platform::ui::DatasetModel::Column;
    // The order of the list is the order of the columns in the grid. A {} leaves the column
    // without a caption of its own here.
    QList<Col> colunas;
    if (proLabore)
        colunas = {Col(cf::Competencia_SemAcento, QStringLiteral("Comp.")), Col(cf::Nome, {}), Col(cf::Valor_Bruto, {}),
                   Col(cf::I_N_S_S, {}), Col(cf::I_R_R_F, {}), Col(cf::Dependentes, QStringLiteral("Dep.")),
                   Col(cf::Descontos_diversos, QStringLiteral("Desc. diversos")),
                   Col(cf::Liquido_a_receber, QStringLiteral("Líq. a receber")), Col(cf::FGTS, QStringLiteral("F.G.T.S.")),
                   Col(cf::Data_de_pagamento, QStringLiteral("Dt. Pgto."))};
    else
        colunas = {Col(cf::Competencia_SemAcento, QStringLiteral("Comp.")), Col(cf::Nome, {}), Col(cf::Servicos, {}),
                   Col(cf::Sal_Base, {}), Col(cf::Carne_I_N_S_S, QStringLiteral("I.N.S.S.")), Col(cf::I_R_R_F, {}),
                   Col(cf::Liquido_a_receber, QStringLiteral("Líquido")), Col(cf::FGTS, QStringLiteral("F.G.T.S.")),
                   Col(cf::Data_de_pagamento, {}), Col(cf::CPF, QStringLiteral("CPF/MF")),
                   Col(cf::Classe, QStringLiteral("Cl.")), Col(cf::Observacoes, {})};
    m_grid->setDataSource(m_fonte, colunas);
    m_grid->setReadOnly(false);
    raiz->addWidget(m_grid, 1);
    raiz->addWidget(new QLabel(QStringLiteral("Ctrl+Del  Apaga linha"), this));
    auto *botoes = new QHBoxLayout;
    auto *fazer = BotaoFolha(QStringLiteral("&Fazer nova folha"), QStringLiteral("Button1"), this);
    auto *selecionar = BotaoFolha(QStringLiteral("&Selecionar empresa"), QStringLiteral("BttnSelecionarEmpresa"), this);
    auto *fechar = BotaoFolha(QStringLiteral("Fec&har"), QStringLiteral("BttnFechar"), this);
    auto *imprimir = BotaoFolha(QStringLiteral("&Imprimir"), QStringLiteral("BttnImprimir"), this);
    botoes->addWidget(fazer);
    botoes->addWidget(selecionar);
    botoes->addWidget(imprimir);
    connect(imprimir, &QPushButton::clicked, this, &TFolhaPessoas::ImprimirClick);
    // The receipts exist only for pró-labore. In the other window the button is not created, so
    // nothing there leads to RecibosClick.
    if (proLabore) {
        auto *recibos = BotaoFolha(QStringLiteral("&Recibos"), QStringLiteral("BttnRecibos"), this);
        botoes->addWidget(recibos);
        connect(recibos, &QPushButton::clicked, this, &TFolhaPessoas::RecibosClick);
    }
    botoes->addStretch();
    botoes->addWidget(fechar);
    raiz->addLayout(botoes);
    m_empresa = new QLabel(this);
    raiz->addWidget(m_empresa);
    // Fills the label from the current row of Empresas. It runs once on opening and again after
    // the selector.
    const auto mostrarEmpresa = [this] {
        m_empresa->setText(TextoDaEmpresa(m_c.tabelas.Empresas));
    };
    mostrarEmpresa();
    connect(fazer, &QPushButton::clicked, this, &TFolhaPessoas::Button1Click);
    // The label is refreshed even when the selector was cancelled; it then just shows the same
    // company again.
    connect(selecionar, &QPushButton::clicked, this, [this, mostrarEmpresa] {
        BttnSelecionarEmpresaClick();
        mostrarEmpresa();
    });
    connect(fechar, &QPushButton::clicked, this, [this] {
        platform::ui::runCommand(this, [this] { return GravarSeEmEdicao(m_c.tabelas.Folha); });
        accept();
    });
    resize(900, 480);
}

TFolhaPessoas::~TFolhaPessoas() = default;

void TFolhaPessoas::Button1Click()
{
    platform::ui::runCommand(this, [this]() -> Status {
        const auto comp = m_c.perguntarCompetencia ? m_c.perguntarCompetencia() : std::nullopt;
        if (!comp)
            return platform::ui::silentAbort();
        // The generator gets the ui as well and reports through its Status. On failure the command
        // stops and the grid is not moved to the last row.
        if (Status s = movimento::GerarFolhaPessoas(m_c.tipo, m_c.tabelas, *comp, m_c.dataPagamento, *m_c.ui); !s)
            return s;
        // Leaves the grid on the last row. The Status of that move becomes the result of the whole
        // command.
        return m_c.tabelas.Folha->last();
    });
}

namespace {

/// Enquanto vive, a tabela mostra só as linhas da competência; o filtro anterior volta
/// no fim. A folha e os recibos são de um mês: as linhas de outros meses não entram
/// nos totais.
class SoDaCompetencia {
public:
    // The old filter text and its on/off state are copied in the initializer list, before the body
    // changes either; the destructor depends on these copies.
    SoDaCompetencia(Table &t, const QString &competencia) : m_t(t), m_filtro(t.filter()), m_ligado(t.isFiltered())
    {
        // The three steps run in a chain, each only if the one before succeeded, so m_status keeps
        // the first failure. The text filter is emptied first and filtering is switched on last,
        // when the callback is already in place.
        m_status = m_t.setFilter(QString());
        if (m_status)
            m_status = m_t.setFilterCallback([competencia](platform::db::Dataset &d) {
                // A dataset without the month field matches no row. The stored text is trimmed
                // before the comparison, so trailing spaces do not hide a row, but the month
                // passed in must come without them. The callback holds its own copy of that month.
                platform::db::Field *f = d.findField(cf::Competencia_SemAcento);
                return f && f->asString().trimmed() == competencia;
            });
        if (m_status)
            m_status = m_t.setFiltered(true);
    }
    // Runs on each way out of the block, including an early return. A destructor cannot return a
    // Status, so failures are logged, and each of the three steps is tried even if the one before
    // failed.
    ~SoDaCompetencia()
    {
        platform::logFailure(m_t.setFilterCallback({}), u"Impressão: filtro da competência");
        platform::logFailure(m_t.setFilter(m_filtro), u"Impressão: filtro da competência");
        platform::logFailure(m_t.setFiltered(m_ligado), u"Impressão: filtro da competência");
    }
    // A constructor cannot return a Status, so whoever creates the object must check this before
    // reading the table. After a failure the rows may not be limited to the month.
    const Status &status() const { return m_status; }

private:
    // Only a reference is kept, so the table must outlive this object. The callers ensure that by
    // creating it in a short inner block.
    Table &m_t;
    QString m_filtro;
    bool m_ligado;
    Status m_status;
};

} // namespace

void TFolhaPessoas::ImprimirClick()
{
    platform::ui::runCommand(this, [this]() -> Status {
        Table *folha = m_c.tabelas.Folha;
        // A row still being edited is posted first, so that its values appear in the printed
        // sheet. If it cannot be posted, the command ends before asking for the month.
        if (folha->isEditing())
            if (Status s = folha->post(); !s)
                return s;
        const auto comp = m_c.perguntarCompetencia ? m_c.perguntarCompetencia() : std::nullopt;
        if (!comp)
            return platform::ui::silentAbort();
        // Taken before the filter, which may hide the current row and move the table elsewhere.
        const auto marca = folha->bookmark();
        // Declared outside the inner block because the document has to survive it, while the
        // filter must not.
        std::optional<platform::report::Document> doc;
        {
            // The braces set the filter's lifetime. It is gone before the return to the bookmark,
            // whose row may belong to another month and would be hidden while the filter is on.
            SoDaCompetencia filtro(*folha, *comp);
            if (!filtro.status())
                return filtro.status();
            doc = movimento::DocumentoFolhaPessoas(m_c.tipo, *folha, *m_c.tabelas.Empresas, m_c.escritorio, *comp);
        }
        if (marca.isValid())
            platform::logFailure(folha->gotoBookmark(marca), u"Impressão: volta à linha atual");
        // Failures have returned by now, so doc holds a document. The table has its former filter
        // back while the pages are shown.
        if (m_c.visualizar)
            m_c.visualizar(*doc, m_c.tipo == movimento::FolhaPessoas::ProLabore ? QStringLiteral("FOLHA DE PRO-LABORE")
                                                                                 : QStringLiteral("FOLHA DE AUTONÔMOS"));
        return {};
    });
}

// Follows the same steps as ImprimirClick: post the row, ask for the month, bookmark, filter,
// build, go back and show. A change in the order of one probably belongs in the other.
void TFolhaPessoas::RecibosClick()
{
    platform::ui::runCommand(this, [this]() -> Status {
        Table *folha = m_c.tabelas.Folha;
        if (folha->isEditing())
            if (Status s = folha->post(); !s)
                return s;
        const auto comp = m_c.perguntarCompetencia ? m_c.perguntarCompetencia() : std::nullopt;
        if (!comp)
            return platform::ui::silentAbort();
        const auto marca = folha->bookmark();
        std::optional<platform::report::Document> doc;
        {
            // The call that builds the receipts is not given the month. This filter is what limits
            // the rows it reads to that month.
            SoDaCompetencia filtro(*folha, *comp);
            if (!filtro.status())
                return filtro.status();
            doc = movimento::DocumentoRecibosProLabore(*folha, *m_c.tabelas.Pessoas, *m_c.tabelas.Empresas);
        }
        if (marca.isValid())
            platform::logFailure(folha->gotoBookmark(marca), u"Impressão: volta à linha atual");
        if (m_c.visualizar)
            m_c.visualizar(*doc, QStringLiteral("Recibo de Pro-Labore"));
        return {};
    });
}

void TFolhaPessoas::BttnSelecionarEmpresaClick()
{
    platform::ui::runCommand(this, [this]() -> Status {
        // A missing selector and an unconfirmed one end alike, with no change to the position in
        // Folha.
        if (!m_c.selecionarEmpresa || !m_c.selecionarEmpresa())
            return platform::ui::silentAbort();
        // After a change of company the grid goes to the last row. If the table is closed there is
        // nowhere to move, and the default Status reports success.
        return m_c.tabelas.Folha->isActive() ? m_c.tabelas.Folha->last() : Status();
    });
}

} // namespace folha::janelas
