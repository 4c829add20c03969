/*
 * Edits the lines of an accounting statement in a grid bound to a dataset, links ledger accounts
 * to each line, and fills, totals, prints and copies the values. Changing the statement or the
 * period posts the pending line, computes the balances of that period into m_saldos and then asks
 * the service to select the lines. Each change signalled by the data source rebuilds the lower
 * grid with the accounts of the current line, using those same balances. An import replaces them
 * with its own. The operations return a Status, which the slots hand to mostrarErro for display.
 */
#include "fiscal/balancos/janelas/democontab.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/db/deleteall.h"
#include "platform/errors/abort.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fiscal::balancos::janelas {

namespace cmp = fiscal::campos;

namespace {

// Shared by the operations that cannot go on when the typed text matches no known statement.
const QString kSelecione = QStringLiteral("Primeiramente, selecione uma demonstração.");

/// A legenda da pesquisa de item das quatro demonstrações de código fixo; as demais
/// ficam com a da própria pesquisa.
QString LegendaPesquisa(const QString &codDemo)
{
    if (codDemo == u"01")
        return QStringLiteral("Pesquisa de Item na Demonstração do Resultado do Exercício");
    if (codDemo == u"02")
        return QStringLiteral("Pesquisa de Item na Demonstração de Lucros ou Prejuízos Acumulados");
    if (codDemo == u"03")
        return QStringLiteral("Pesquisa de Item na Demonstração das Mutações do Patrimônio Líquido");
    if (codDemo == u"04")
        return QStringLiteral("Pesquisa de Item na Demonstração de Origens e Aplicações de Recursos");
    return QStringLiteral("Pesquisa de Itens");
}

// Each entry starts with a two-character code, such as AN, T1, 03 or B2, and the whole text is
// what periodo() hands over to be interpreted. The empty strings only separate the groups in the
// drop-down list.
QStringList ItensPeriodo()
{
    QStringList r{QStringLiteral("AN-   Anual"), QString()};
    for (int t = 1; t <= 4; ++t)
        r << QStringLiteral("T%1-   %1º Trimestre").arg(t);
    r << QString();
    const QStringList meses{QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                            QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
                            QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
                            QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    // The number is padded to two digits and the list of names starts at 0, so m = 3 gives "03-
    // Março" from index 2.
    for (int m = 1; m <= 12; ++m)
        r << QStringLiteral("%1-   %2").arg(m, 2, 10, QLatin1Char('0')).arg(meses.at(m - 1));
    r << QString();
    const QStringList bimestres{QStringLiteral("Jan/Fev"), QStringLiteral("Mar/Abr"), QStringLiteral("Mai/Jun"),
                                QStringLiteral("Jul/Ago"), QStringLiteral("Set/Out"), QStringLiteral("Nov/Dez")};
    // The first arg fills both places marked %1, and the month pair goes into %2: b = 2 gives "B2-
    // 2º Bimestre (Mar/Abr)".
    for (int b = 1; b <= 6; ++b)
        r << QStringLiteral("B%1-   %1º Bimestre (%2)").arg(b).arg(bimestres.at(b - 1));
    return r;
}

} // namespace

// Creates the widgets first, connects the signals only afterwards, and ends with one explicit pass
// through the selection and the account grid. Setting initial values therefore does not trigger
// calculations on a half-built form.
TDemoContab::TDemoContab(QWidget *dono, ServicosDemonstracao servicos)
    : TModelForm(dono), m_servicos(std::move(servicos))
{
    platform::ui::declareHooks(this, {{"selecionar", bool(m_servicos.selecionar)},
                                      {"pedirImportacao", bool(m_servicos.pedirImportacao), true},
                                      {"apurar", bool(m_servicos.apurar), true},
                                      {"contas", bool(m_servicos.contas)},
                                      {"imprimir", bool(m_servicos.imprimir)},
                                      {"informar", bool(m_servicos.informar)},
                                      {"imprimirConfiguracao", bool(m_servicos.imprimirConfiguracao)},
                                      {"confirmar", bool(m_servicos.confirmar)},
                                      {"linhasGerais", bool(m_servicos.linhasGerais)},
                                      {"linhasOutraEmpresa", bool(m_servicos.linhasOutraEmpresa)},
                                      {"contasDaLinha", bool(m_servicos.contasDaLinha)},
                                      {"escolherConta", bool(m_servicos.escolherConta)},
                                      {"vincular", bool(m_servicos.vincular)},
                                      {"perguntarGrau", bool(m_servicos.perguntarGrau)},
                                      {"contasNaoConfiguradas", bool(m_servicos.contasNaoConfiguradas)},
                                      {"copiarParaAreaTransferencia", bool(m_servicos.copiarParaAreaTransferencia)},
                                      {"exportarPlanilha", bool(m_servicos.exportarPlanilha)},
                                      {"pesquisar", bool(m_servicos.pesquisar)},
                                      {"calculadora", bool(m_servicos.calculadora)}});
    // Quem abre a janela a libera.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Demonstrações Contábeis"));
    Panel4()->setText(QStringLiteral("Demonstrações Contábeis"));
    ScrollBox1()->hide();
    QVBoxLayout *layout = corpo();

    auto *topo = new QHBoxLayout;
    m_tipo = new QComboBox(this);
    // Typing is allowed so that a statement can be chosen by its code alone, including the one
    // left out of the list below; mudouDemonstracao completes the text.
    m_tipo->setEditable(true);
    for (const TipoDemonstracao &t : TiposDemonstracao())
        if (t.codigo != QStringLiteral("04"))  // a DOAR é aceita quando digitada
            m_tipo->addItem(t.texto);
    m_tipo->setCurrentText(QStringLiteral("01 - DRE"));
    topo->addWidget(m_tipo);
    m_grupoPeriodo = new QGroupBox(QStringLiteral(" Período "), this);
    auto *lp = new QHBoxLayout(m_grupoPeriodo);
    m_periodo = new QComboBox(m_grupoPeriodo);
    // Qt selects the first entry when items are added to an empty combo box, so the form opens on
    // the annual period.
    m_periodo->addItems(ItensPeriodo());
    lp->addWidget(m_periodo);
    topo->addWidget(m_grupoPeriodo);
    layout->addLayout(topo);

    // As linhas são digitadas na grade; o navegador e os atalhos do menu da janela
    // trabalham sobre elas.
    m_fonte = new platform::ui::DataSource(m_servicos.demo, this);
    setDataSource(m_fonte);
    m_grade = new platform::ui::DbGrid(this);
    platform::ui::DatasetModel::Column operacao(QString(cmp::Operacao), QStringLiteral("Operação"));
    operacao.pickList = {QStringLiteral("01 - Soma"), QStringLiteral("02 - Subtrai"),
                         QStringLiteral("93 - Sub-Total de Vlr. Parcial"), QStringLiteral("94 - Total"),
                         QStringLiteral("98 - Título (Não faz cálculo)"), QStringLiteral("99 - Entrelinha (Espaço)"),
                         QStringLiteral("ZT- Zerar Acumulador de Sub-Totais e Totais")};
    platform::ui::DatasetModel::Column tipoValor(QString(cmp::TipoValor), QStringLiteral("Coluna Valor"));
    tipoValor.pickList = {QStringLiteral("P= Coluna de Valor Parcial"), QStringLiteral("T= Coluna de Valor Total")};
    platform::ui::DatasetModel::Column vlrConta(QString(cmp::VlrConta), QStringLiteral("Vlr. Conta"));
    vlrConta.pickList = {QStringLiteral("I  - Saldo Inicial"), QStringLiteral("F - Saldo Final"),
                         QStringLiteral("D - Total de débitos"), QStringLiteral("C - Total de créditos")};
    m_grade->setDataSource(m_fonte, {operacao,
                                     {QString(cmp::Codigo_SemAcento), QStringLiteral("Código")},
                                     {QString(cmp::Descricao_SemAcento), QStringLiteral("Descrição")},
                                     tipoValor,
                                     vlrConta,
                                     {QString(cmp::ValorParcial), QStringLiteral("Valor Parcial")},
                                     {QString(cmp::ValorTotal), QStringLiteral("Valor Total")}});
    m_grade->setReadOnly(false);
    layout->addWidget(m_grade, 2);
    m_grade->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *calculadora = new QAction(QStringLiteral("&Calculadora"), m_grade);
    calculadora->setShortcut(QKeySequence(Qt::Key_F9));
    // The key works wherever the focus is in the window, not just in the grid. Qt triggers neither
    // action when two share a key in the same scope, which is why the other calculator item loses
    // its F9 below.
    calculadora->setShortcutContext(Qt::WindowShortcut);
    auto *excluirTodas = new QAction(QStringLiteral("Excluir todos os registros"), m_grade);
    m_grade->addAction(calculadora);
    m_grade->addAction(excluirTodas);
    // O F9 da janela é o da calculadora do menu da grade.
    itemCalculadora()->setShortcut(QKeySequence());

    m_linhaAtual = new QLabel(this);
    layout->addWidget(m_linhaAtual);
    auto *vinculos = new QHBoxLayout;
    // Column 0 must remain the account code, because excluirConta reads the account to unlink from
    // there. The order of the columns must also match the texts built in atualizarContas.
    m_contas = new QTableWidget(0, 5, this);
    m_contas->setHorizontalHeaderLabels({QStringLiteral("Cód. Conta"), QStringLiteral("Descrição da Conta"),
                                         QStringLiteral("Grau (1 a 4: sintética ou 5: analítica)"),
                                         QStringLiteral("Saldo Inicial"), QStringLiteral("Saldo Atual")});
    m_contas->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_contas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_contas->setSelectionBehavior(QAbstractItemView::SelectRows);
    // excluirConta acts on the current row alone, so selecting several rows would promise more
    // than it does.
    m_contas->setSelectionMode(QAbstractItemView::SingleSelection);
    // Só leitura, por linhas: o Tab segue para os botões, não anda de célula em célula.
    m_contas->setTabKeyNavigation(false);
    m_contas->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *relacionar = new QAction(
        QStringLiteral("Relacionar contas que possuem saldo inicial ou atual ainda não configuradas"), m_contas);
    m_contas->addAction(relacionar);
    vinculos->addWidget(m_contas, 1);
    auto *botoesContas = new QVBoxLayout;
    auto *adicionar = new QPushButton(QStringLiteral("Adicionar"), this);
    auto *excluir = new QPushButton(QStringLiteral("Excluir"), this);
    botoesContas->addWidget(adicionar);
    botoesContas->addWidget(excluir);
    botoesContas->addStretch();
    vinculos->addLayout(botoesContas);
    layout->addLayout(vinculos, 1);

    m_calculo = new QGroupBox(QStringLiteral(" Cálculo Automático "), this);
    auto *lc = new QHBoxLayout(m_calculo);
    auto *importar = new QPushButton(QStringLiteral("I&mportar Dados das Contas"), m_calculo);
    importar->setToolTip(QStringLiteral("Traz os dados do balancete"));
    auto *recalcular = new QPushButton(QStringLiteral("&Recalcular Demonstração"), m_calculo);
    recalcular->setToolTip(QStringLiteral("Recalcula os sub-totais e totais"));
    m_refazer = new QCheckBox(QStringLiteral("&Refazer a apuração dos dados"), m_calculo);
    m_refazer->setChecked(true);
    lc->addWidget(importar);
    lc->addWidget(recalcular);
    lc->addWidget(m_refazer);
    layout->addWidget(m_calculo);
    layout->addWidget(new QLabel(QStringLiteral("Obs.: A importação ignora o encerramento das contas para apuração do "
                                                "resultado do exercício"),
                                 this));
    layout->addWidget(new QLabel(QStringLiteral("Obs.: O saldo atual da conta é recalculado toda vez que o balancete de "
                                                "verificação é reimpresso"),
                                 this));

    auto *botoes = new QHBoxLayout;
    auto *imprimirBt = new QPushButton(QStringLiteral("&Imprimir"), this);
    imprimirBt->setToolTip(QStringLiteral("Imprime a demonstração abaixo"));
    auto *configuracaoBt = new QPushButton(QStringLiteral("Imprimir Config."), this);
    auto *exportarBt = new QPushButton(QStringLiteral("Exportar Excel"), this);
    auto *pesquisarBt = new QPushButton(QStringLiteral("&Pesquisar"), this);
    pesquisarBt->setToolTip(QStringLiteral("Pesquisa de Itens"));
    auto *copiar = new QGroupBox(QStringLiteral(" Demonstração - Copiar de "), this);
    auto *lcopiar = new QHBoxLayout(copiar);
    auto *geralBt = new QPushButton(QStringLiteral("&Geral"), copiar);
    geralBt->setToolTip(QStringLiteral("Copia  a demonstração geral do sistema"));
    auto *outraBt = new QPushButton(QStringLiteral("&Outra Empresa"), copiar);
    outraBt->setToolTip(QStringLiteral("Copia  a demonstração de outra empresa"));
    lcopiar->addWidget(geralBt);
    lcopiar->addWidget(outraBt);
    botoes->addWidget(imprimirBt);
    botoes->addWidget(configuracaoBt);
    botoes->addWidget(exportarBt);
    botoes->addWidget(pesquisarBt);
    botoes->addWidget(copiar);
    botoes->addStretch();
    auto *empresa = new QLabel(m_servicos.razaoSocial, this);
    botoes->addWidget(empresa);
    layout->addLayout(botoes);
    // "&Fechar" grava a linha pendente e fecha.
    BitBtn2()->setText(QStringLiteral("&Fechar"));
    BitBtn3()->hide();
    // Placed after the buttons have been created, since it reaches only those that already exist.
    // Without it, Enter pressed in a field of a dialog could click one of them; a button added
    // later must turn the setting off itself.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    // The general statement belongs to no company or period and receives no balances, so the
    // controls for these are hidden. periodo() and apurarSaldosDoPeriodo test the same flag and
    // must stay in step with this.
    if (m_servicos.geral) {
        geralBt->hide();
        m_calculo->hide();
        m_grupoPeriodo->hide();
        empresa->hide();
    }

    // Connected only now, after the initial texts were set, so those did not start a selection.
    // currentTextChanged also fires at each key typed, and mudouDemonstracao has to cope with
    // unfinished codes.
    connect(m_tipo, &QComboBox::currentTextChanged, this, [this] { mudouDemonstracao(); });
    connect(m_periodo, &QComboBox::currentIndexChanged, this, [this] { mudouDemonstracao(); });
    connect(importar, &QPushButton::clicked, this, [this] { mostrarErro(importarDadosContas()); });
    connect(recalcular, &QPushButton::clicked, this, [this] { mostrarErro(recalcularDemonstracao()); });
    connect(imprimirBt, &QPushButton::clicked, this, [this] { mostrarErro(imprimir()); });
    connect(adicionar, &QPushButton::clicked, this, [this] { mostrarErro(adicionarConta()); });
    connect(excluir, &QPushButton::clicked, this, [this] { mostrarErro(excluirConta()); });
    // Double-clicking a linked account has the same effect as the button that removes it.
    connect(m_contas, &QTableWidget::cellDoubleClicked, this, [this] { mostrarErro(excluirConta()); });
    connect(relacionar, &QAction::triggered, this, [this] { mostrarErro(relacionarNaoConfiguradas()); });
    // A grade das contas segue a linha corrente.
    connect(m_fonte, &platform::ui::DataSource::changed, this, [this] { mostrarErro(atualizarContas()); });
    connect(configuracaoBt, &QPushButton::clicked, this, [this] { mostrarErro(imprimirConfiguracao()); });
    connect(exportarBt, &QPushButton::clicked, this, [this] {
        // The export has no method of its own in this class: the service is called directly, and
        // the button does nothing when it is absent.
        if (m_servicos.exportarPlanilha)
            mostrarErro(m_servicos.exportarPlanilha());
    });
    connect(pesquisarBt, &QPushButton::clicked, this, [this] { mostrarErro(pesquisar()); });
    connect(calculadora, &QAction::triggered, this, [this] {
        if (m_servicos.calculadora)
            m_servicos.calculadora();
    });
    connect(excluirTodas, &QAction::triggered, this, [this] { mostrarErro(excluirTodos()); });
    connect(geralBt, &QPushButton::clicked, this, [this] { mostrarErro(copiarGeral()); });
    connect(outraBt, &QPushButton::clicked, this, [this] { mostrarErro(copiarOutraEmpresa()); });
    // As linhas novas ficam na demonstração e no período que a janela mostra.
    mudouDemonstracao();
    // mudouDemonstracao does not refresh the lower grid itself but leaves that to the signal of
    // the data source. This call fills the grid on opening even when no such signal came.
    mostrarErro(atualizarContas());
    // A janela abre na grade das linhas, pronta para digitar.
    m_grade->setFocus();
}

// The statement is identified by the first two characters of the text, so "01 - DRE" and a typed
// "01" both give "01". The callers look the code up and treat a missing match as no statement
// chosen.
QString TDemoContab::codigoDemonstracao() const { return m_tipo->currentText().left(2); }

// In general mode the period text is passed as empty instead of the text of the hidden box, so the
// entry selected there has no influence.
PeriodoDemonstracao TDemoContab::periodo() const
{
    return PeriodoDaDemonstracao(m_servicos.geral ? QString() : m_periodo->currentText(), m_servicos.exercicio);
}

// Brings the dataset to the statement and period shown. While a code is still being typed the
// lookup finds nothing and the method leaves everything as it is.
void TDemoContab::mudouDemonstracao()
{
    const TipoDemonstracao *tipo = TipoDemonstracaoPorCodigo(codigoDemonstracao());
    if (!tipo)
        return;
    // Typing "04" gets the full text of that statement. The blocker is needed because
    // setCurrentText would emit currentTextChanged and enter this method a second time.
    if (m_tipo->currentText() != tipo->texto) {
        // Texto digitado: vale o texto da demonstração do mesmo código.
        const QSignalBlocker bloqueio(m_tipo);
        m_tipo->setCurrentText(tipo->texto);
    }
    // The line being edited belongs to the statement still loaded, so it is posted before another
    // one is selected. If the post is refused, the error is shown and the selection does not take
    // place.
    if (m_servicos.demo && m_servicos.demo->isEditing())
        if (auto s = m_servicos.demo->post(); !s.ok())
            return mostrarErro(s);
    // Os saldos do período antes das linhas dele: a grade das contas os mostra. Só a
    // abertura e a troca do período apuram, nunca a digitação das linhas.
    mostrarErro(apurarSaldosDoPeriodo());
    // Runs even when the balances could not be computed: the error has been shown by then, and the
    // lines can still be viewed and edited.
    if (m_servicos.selecionar)
        mostrarErro(m_servicos.selecionar(tipo->codigo, periodo().codigo));
}

// Reads the lines into memory, computes the balances, fills the lines from the accounts and writes
// the values back to the dataset. The checks that can end the import come before the balances are
// computed, so stopping at one of them leaves the stored values and m_saldos alone.
platform::Status TDemoContab::importarDadosContas()
{
    if (m_servicos.informar)
        m_servicos.informar(QStringLiteral("Obs.: A importação ignora o encerramento das contas para \rapuração do "
                                           "resultado do exercício."));
    const TipoDemonstracao *tipo = TipoDemonstracaoPorCodigo(codigoDemonstracao());
    if (!tipo)
        return platform::makeError(kSelecione);
    // Posting first makes the line being typed part of what is read below; a refused post ends the
    // import.
    if (m_servicos.demo->isEditing())
        if (auto s = m_servicos.demo->post(); !s.ok())
            return s;
    auto linhas = LerLinhasDemonstracao(*m_servicos.demo);
    if (!linhas)
        return linhas.error();
    // Uma demonstração sem linhas no período não recebe nada: a importação não pede as
    // datas nem apura os saldos em silêncio.
    if (linhas->empty()) {
        // mid(5) skips the code and its separator, so "01 - DRE" contributes "DRE" to the message.
        if (m_servicos.informar)
            m_servicos.informar(QStringLiteral("A ") + tipo->texto.mid(5)
                                + QStringLiteral(" não tem linhas para receber os dados das contas."));
        return {};
    }
    // As datas propostas são as do período; o diálogo pode mudá-las e escolher um
    // centro de custo (a demonstração de um centro de custo). Cancelado: nada muda.
    const PeriodoDemonstracao p = periodo();
    // Without the dialog service these defaults are used as they are: the dates of the period and
    // an empty third value, meaning no cost centre.
    ImportacaoDemonstracao importacao{p.inicio, p.fim, {}};
    if (m_servicos.pedirImportacao) {
        auto pedida = m_servicos.pedirImportacao(p);
        // Closing the dialog without an answer returns a silent abort, which mostrarErro does not
        // display.
        if (!pedida)
            return platform::ui::silentAbort();
        importacao = *pedida;
    }
    // O plano não guarda saldos entre as apurações: a importação apura sempre, e a
    // grade das contas e a relação das não configuradas passam a mostrar estes saldos.
    auto apurados = m_servicos.apurar ? m_servicos.apurar(importacao) : platform::Result<SaldosPlano>(SaldosPlano());
    if (!apurados) {
        // An ordinary failure goes back to the caller to be shown there. A cancellation is
        // announced here, and since the error returned after it is silent, the user sees one
        // message and not two. Neither case replaces m_saldos.
        if (!platform::ui::isSilentAbort(apurados.error()))
            return apurados.error();
        // Apuração cancelada: nada é importado.
        m_servicos.informar(QStringLiteral("A apuração do saldo atualizado foi cancelada."));
        return apurados.error();
    }
    m_saldos = std::move(*apurados);
    // Records the code of the period even when the dialog changed the dates or chose a cost
    // centre. apurarSaldosDoPeriodo then regards the period as done, so the imported balances stay
    // in use until another period is chosen.
    m_periodoDosSaldos = p.codigo;
    // The accounts are requested through the plan column of this statement, which holds their
    // links to its lines, together with the balances just computed.
    auto contas = m_servicos.contas(tipo->colunaPlano, *m_saldos);
    if (!contas)
        return contas.error();
    // Only the lines in memory change at this point; the dataset receives the values in the next
    // step, and a failure there is returned before the account grid is refreshed.
    ImportarSaldosDemonstracao(*linhas, *contas);
    if (platform::Status s = GravarValoresDemonstracao(*m_servicos.demo, *linhas); !s.ok())
        return s;
    // The lower grid is rebuilt explicitly so that it shows the new balances for the current line.
    return atualizarContas();
}

// Computes the balances once for each period and keeps them in m_saldos. Changing only the
// statement, say from 01 to 02 within March, finds the code of the period unchanged and returns at
// once; moving to April computes again.
platform::Status TDemoContab::apurarSaldosDoPeriodo()
{
    const PeriodoDemonstracao p = periodo();
    if (m_servicos.geral || !m_servicos.apurar || (m_saldos && m_periodoDosSaldos == p.codigo))
        return {};
    // Uses the full dates of the period and no cost centre; only an import can narrow them.
    auto apurados = m_servicos.apurar({p.inicio, p.fim, {}});
    // Cancelada ou com erro, a apuração não se repete a cada linha: valem os saldos
    // do plano até a troca do período ou a importação.
    m_saldos = apurados ? std::move(*apurados) : SaldosPlano();
    // Set after a failure as well, which together with the empty balances makes the test at the
    // top skip the next calls.
    m_periodoDosSaldos = p.codigo;
    return apurados ? platform::Status() : platform::Status(apurados.error());
}

// The pointer leads into m_saldos, so it should be used at once and not kept across a new
// computation. It is null until balances exist, as in general mode, and is handed on to the
// services in that form.
const SaldosPlano *TDemoContab::saldos() const { return m_saldos ? &*m_saldos : nullptr; }

// Works purely on the values already in the lines: they are read, totalled again in memory and
// written back. No account balances are consulted, so amounts typed by hand enter the totals.
platform::Status TDemoContab::recalcularDemonstracao()
{
    if (!TipoDemonstracaoPorCodigo(codigoDemonstracao()))
        return platform::makeError(kSelecione);
    auto linhas = LerLinhasDemonstracao(*m_servicos.demo);
    if (!linhas)
        return linhas.error();
    RecalcularDemonstracao(*linhas);
    return GravarValoresDemonstracao(*m_servicos.demo, *linhas);
}

// The common start of both printing operations: it finds the statement and posts the line being
// edited, so that the print includes it. The result holds a pointer, which is why the callers
// dereference twice, once for the Result and once for the pointer.
platform::Result<const TipoDemonstracao *> TDemoContab::demonstracaoParaImprimir()
{
    const TipoDemonstracao *tipo = TipoDemonstracaoPorCodigo(codigoDemonstracao());
    if (!tipo)
        return platform::makeError(kSelecione);
    if (m_servicos.demo->isEditing())
        if (auto s = m_servicos.demo->post(); !s.ok())
            return s.error();
    return tipo;
}

platform::Status TDemoContab::imprimir()
{
    const auto tipo = demonstracaoParaImprimir();
    if (!tipo)
        return tipo.error();
    auto linhas = LerLinhasDemonstracao(*m_servicos.demo);
    if (!linhas)
        return linhas.error();
    auto s = m_servicos.imprimir(*linhas, **tipo);
    // The dataset goes back to its first line whether or not printing worked, and the outcome of
    // the print is returned after that.
    if (auto f = m_servicos.demo->first(); !f.ok())
        return f;
    return s;
}

platform::Status TDemoContab::imprimirConfiguracao()
{
    const auto tipo = demonstracaoParaImprimir();
    if (!tipo)
        return tipo.error();
    // This service receives no lines, just the statement and the period code. The post made by
    // demonstracaoParaImprimir is therefore what lets it see the latest edit.
    return m_servicos.imprimirConfiguracao(**tipo, periodo().codigo);
}

// The source is chosen by the statement alone, with no period, so the question can be asked before
// any line is read. Refusing it is not an error and gives an empty, successful Status.
platform::Status TDemoContab::copiarGeral()
{
    const TipoDemonstracao *tipo = TipoDemonstracaoPorCodigo(codigoDemonstracao());
    if (!tipo)
        return platform::makeError(kSelecione);
    if (!m_servicos.confirmar(QStringLiteral("Deseja copiar a ") + tipo->texto.mid(5) + QStringLiteral(" (Geral) ?")))
        return {};
    auto linhas = m_servicos.linhasGerais(tipo->codigo);
    if (!linhas)
        return linhas.error();
    // Numa instalação nova a demonstração geral está vazia: a cópia não faria nada em silêncio.
    if (linhas->empty()) {
        if (m_servicos.informar)
            m_servicos.informar(QStringLiteral("A ") + tipo->texto.mid(5) + QStringLiteral(" (Geral) não tem linhas para copiar."));
        return {};
    }
    return copiar(*linhas, *tipo);
}

// Here the lines are fetched before the question, in contrast to copiarGeral, because the question
// speaks of a company that has already been selected. Nothing is written to the dataset until the
// user agrees.
platform::Status TDemoContab::copiarOutraEmpresa()
{
    const TipoDemonstracao *tipo = TipoDemonstracaoPorCodigo(codigoDemonstracao());
    if (!tipo)
        return platform::makeError(kSelecione);
    auto linhas = m_servicos.linhasOutraEmpresa(tipo->codigo, periodo().codigo);
    if (!linhas)
        return linhas.error();
    if (!m_servicos.confirmar(QStringLiteral("Confirma a cópia da ") + tipo->texto.mid(5) +
                              QStringLiteral(" da empresa selecionada ?")))
        return {};
    return copiar(*linhas, *tipo);
}

// Both copies end here. The lines are written under the statement and period now on screen,
// whatever their origin, so they belong to what the user is looking at.
platform::Status TDemoContab::copiar(const std::vector<LinhaDemonstracao> &linhas, const TipoDemonstracao &tipo)
{
    auto copiadas = CopiarLinhasDemonstracao(*m_servicos.demo, linhas, tipo.codigo, periodo().codigo);
    if (!copiadas)
        return copiadas.error();
    return {};
}

namespace {

/// O código e o texto da linha corrente do conjunto; vazios sem linha.
std::pair<QString, QString> LinhaCorrente(platform::db::Dataset *demo)
{
    // A null, closed or empty dataset has no current record to read fields from, so it is ruled
    // out first. The callers take an empty code to mean that there is no line.
    if (!demo || !demo->isActive() || demo->isEmpty())
        return {};
    return {demo->field(QString(cmp::Codigo_SemAcento)).asString().trimmed(),
            demo->field(QString(cmp::Descricao_SemAcento)).asString().trimmed()};
}

} // namespace

// Rebuilds the lower grid for the current line. It runs each time the data source signals a change
// and also after imports, links and deletions, so it must remain cheap and must not change the
// dataset.
platform::Status TDemoContab::atualizarContas()
{
    const TipoDemonstracao *tipo = TipoDemonstracaoPorCodigo(codigoDemonstracao());
    const auto [codigo, texto] = LinhaCorrente(m_servicos.demo);
    m_linhaAtual->setText(QStringLiteral("Contas Contábeis que estão vinculadas ao código: ") + codigo + u' ' + texto);
    // Cleared before any of the exits below, so that a missing line or a failed service never
    // leaves the accounts of the previous line under the new label.
    m_contas->setRowCount(0);
    if (!tipo || codigo.isEmpty() || !m_servicos.contasDaLinha)
        return {};
    // Passes the balances last computed, or null when there are none.
    auto contas = m_servicos.contasDaLinha(*tipo, codigo, saldos());
    if (!contas)
        return contas.error();
    m_contas->setRowCount(static_cast<int>(contas->size()));
    for (int i = 0; i < m_contas->rowCount(); ++i) {
        const ContaDaLinha &c = (*contas)[static_cast<size_t>(i)];
        // The order follows the headers set in the constructor, with the account code first for
        // excluirConta.
        const QString textos[] = {c.CodCta, c.DescrCta, QString::number(c.GrauCta), ValorColuna(c.SaldoInicial),
                                  ValorColuna(c.SaldoAtual)};
        for (int j = 0; j < 5; ++j)
            m_contas->setItem(i, j, new QTableWidgetItem(textos[j]));
    }
    return {};
}

// Links an account picked by the user to the current line. With no line or no known statement the
// user is not asked, and cancelling the choice changes nothing.
platform::Status TDemoContab::adicionarConta()
{
    const TipoDemonstracao *tipo = TipoDemonstracaoPorCodigo(codigoDemonstracao());
    const QString codigo = LinhaCorrente(m_servicos.demo).first;
    if (!tipo || codigo.isEmpty())
        return {};
    const std::optional<QString> conta = m_servicos.escolherConta();
    if (!conta)
        return {};
    return vincular(*tipo, *conta, codigo);
}

// Removes a link by calling vincular with an empty line code, so adding and removing share one
// path. With no row selected it does nothing.
platform::Status TDemoContab::excluirConta()
{
    const TipoDemonstracao *tipo = TipoDemonstracaoPorCodigo(codigoDemonstracao());
    const int linha = m_contas->currentRow();
    if (!tipo || linha < 0 || m_contas->rowCount() == 0)
        return {};
    return vincular(*tipo, m_contas->item(linha, 0)->text(), QString());
}

platform::Status TDemoContab::vincular(const TipoDemonstracao &tipo, const QString &conta, const QString &codigoLinha)
{
    // Qt keeps override cursors on a stack, so this call needs its matching restore. That comes
    // before the status is examined, which prevents an error message from appearing under the wait
    // cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const platform::Status s = m_servicos.vincular(tipo, conta, codigoLinha);
    QApplication::restoreOverrideCursor();
    if (!s.ok())
        return s;
    // The accounts are read again instead of adjusting the row by hand, so the grid shows what the
    // service reports. After a failure the grid is left as it was.
    return atualizarContas();
}

// Lists the accounts that have a balance but no link in this statement and puts the list on the
// clipboard. The balances used are those in m_saldos, so the answer depends on the period or
// import last computed.
platform::Status TDemoContab::relacionarNaoConfiguradas()
{
    const TipoDemonstracao *tipo = TipoDemonstracaoPorCodigo(codigoDemonstracao());
    if (!tipo)
        return platform::makeError(kSelecione);
    const std::optional<QString> texto = m_servicos.perguntarGrau();
    if (!texto)
        return {};
    // The grade arrives as free text. A cancelled question ends quietly above, whereas text that
    // is not a valid grade is returned as an error and shown.
    const std::optional<int> grau = GrauMinimoDigitado(*texto);
    if (!grau)
        return platform::makeError(MensagemGrauInvalido());
    auto linhas = m_servicos.contasNaoConfiguradas(*tipo, *grau, saldos());
    if (!linhas)
        return linhas.error();
    // Stopping here keeps the current clipboard content from being replaced by an empty text.
    if (linhas->isEmpty()) {
        m_servicos.informar(MensagemTodasConfiguradas());
        return {};
    }
    // One account per line, with the Windows line ending so that it pastes as separate lines
    // there.
    m_servicos.copiarParaAreaTransferencia(linhas->join(QStringLiteral("\r\n")));
    m_servicos.informar(MensagemContasNaoConfiguradas());
    return {};
}

platform::Status TDemoContab::pesquisar()
{
    if (!m_servicos.demo || !m_servicos.pesquisar)
        return {};
    // Unlike printing and importing, which post the pending line themselves, the search refuses to
    // start and asks the user to finish the edit.
    if (m_servicos.demo->isEditing())
        return platform::makeError(QStringLiteral("Primeiramente, finalize a edição do registro."));
    return m_servicos.pesquisar(LegendaPesquisa(codigoDemonstracao()));
}

// Deletes the records of the dataset after confirmation, then refreshes the account grid.
platform::Status TDemoContab::excluirTodos()
{
    if (!TipoDemonstracaoPorCodigo(codigoDemonstracao()))
        return platform::makeError(kSelecione);
    if (!m_servicos.confirmar(QStringLiteral("Confirma a exclusão de todos os registros desta demonstração ?")))
        return {};
    // The pending edit is discarded and not posted: the line is about to be deleted anyway, and
    // posting an incomplete one could fail and block the deletion.
    if (m_servicos.demo->isEditing())
        if (auto s = m_servicos.demo->cancel(); !s.ok())
            return s;
    const platform::Status s = platform::db::deleteAllRecords(*m_servicos.demo);
    // The refresh runs even if the deletion failed, since part of the records may be gone. Its
    // error is returned only when the deletion succeeded; otherwise the error of the deletion
    // takes precedence.
    if (auto a = atualizarContas(); !a.ok() && s.ok())
        return a;
    return s;
}

// The common exit for the operations started from the form. Success and silent aborts show
// nothing, which is how a cancelled dialog can travel as an error without disturbing the user.
void TDemoContab::mostrarErro(const platform::Status &s)
{
    if (!s.ok() && !platform::ui::isSilentAbort(s) && m_servicos.informar)
        m_servicos.informar(s.error().text());
}

} // namespace fiscal::balancos::janelas
