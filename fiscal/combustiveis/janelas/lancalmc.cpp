/*
 * Builds and runs the daily entry window for one fuel's movement book, over the item table and the
 * five LMC tables. The constructor wraps each table in a data source, then small local helpers
 * create the edits, grids and navigators, bind them and store them for later lookup. Typed values
 * pass through the sources into the tables. Totalizar pushes pending input into the records before
 * computing, while COPIAR reads the current day's physical closing and hands it over as another
 * day's opening. Failures travel as Status values and meet in one function that shows them, except
 * for silent aborts.
 */
#include "fiscal/combustiveis/janelas/lancalmc.h"

#include "common/regras/facilitadigitacao.h"
#include "fiscal/combustiveis/lmc.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/navigator.h"
#include "platform/ui/servicehooks.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace fiscal::combustiveis::janelas {

namespace c = fiscal::campos;
using platform::Status;
using Acao = platform::ui::Navigator::Action;

namespace {

// The names given to bind() and the keys of m_controles both go through this conversion, so
// looking up a control by the same constant finds it.
QString campoLmcJ(const char *campo) { return QString::fromUtf8(campo); }

// A silent abort marks a stop the user has already been told about, as in conferirDataFechamento,
// so showing it would add a second message. A successful status is ignored too, which lets callers
// pass a result without testing it first.
void mostrarFalhaLmc(QWidget *janela, const Status &s)
{
    if (!s && !platform::ui::isSilentAbort(s.error()))
        platform::ui::showError(janela, s.error());
}

} // namespace

// Only the table pointers are copied, so the tables must outlive the window. LMC1 to LMC5 must be
// present, because the button handlers dereference them without a test; the search function may be
// empty.
TFrmLancaLMC::TFrmLancaLMC(QWidget *parent, const TabelasLancaLMC &tabelas, int exercicio,
                           std::function<bool()> escolherItem)
    : QDialog(parent), m_tabelas(tabelas), m_exercicio(exercicio), m_escolherItem(std::move(escolherItem))
{
    platform::ui::declareHooks(this, {{"escolherItem", bool(m_escolherItem)}});
    setWindowTitle(QStringLiteral("Livro de Movimentação de Combustíveis"));
    // The order fixes the numbering used below: index 0 is the item table and index n is LMCn. A
    // change here would bind the fields and grids to the wrong table.
    platform::db::Table *conjuntos[6] = {m_tabelas.itens, m_tabelas.lmc1, m_tabelas.lmc2,
                                         m_tabelas.lmc3,  m_tabelas.lmc4, m_tabelas.lmc5};
    for (int i = 0; i < 6; ++i) {
        m_fontes[i] = new platform::ui::DataSource(conjuntos[i], this);
        // "&Fechar", Esc e o fechamento perguntam pelo que ficou digitado e não gravado
        // (os ajustes, as observações do dia): nada se perde em silêncio.
        m_fontes[i]->setLeaveRules(platform::ui::LeaveRule::Ask, platform::ui::LeaveRule::Ask);
    }
    auto *layout = new QVBoxLayout(this);

    // Creates an edit bound to one field. `data` picks the date editor and the aid for slashes;
    // `volume` picks the aid that turns a point into a comma and keeps the box wide enough for a
    // litre total.
    const auto edit = [this](platform::ui::DataSource *fonte, const char *campo, bool data = false,
                             bool volume = false) {
        platform::ui::DbLineEdit *e = data ? new platform::ui::DbDateEdit(this) : new platform::ui::DbLineEdit(this);
        if (data)
            e->setTypingAid(comum::BarraDaDataNoCampo);
        if (volume)
            e->setTypingAid(comum::PontoViraVirgulaNoCampo);
        e->bind(fonte, campoLmcJ(campo));
        // Os totais em litros aparecem inteiros: a caixa não fica mais estreita que o
        // campo, ao lado do texto que quebra linhas no seu quadro.
        if (volume)
            e->setMinimumWidth(e->sizeHint().width());
        // The key is the field name without its table, and the first control registered wins.
        // EstoqueFechamento is created twice, among the balances and under the physical closing,
        // so controle() returns the one among the balances.
        if (!m_controles.contains(campoLmcJ(campo)))
            m_controles.insert(campoLmcJ(campo), e);
        return e;
    };
    // Each logical column takes two grid columns: coluna 1 puts the label in grid column 2 and the
    // control in 3. The buddy link ties the label to its control for keyboard and accessibility
    // use.
    const auto rotulado = [](QGridLayout *g, int linha, int coluna, const QString &rotulo, QWidget *w) {
        auto *r = new QLabel(rotulo);
        r->setBuddy(w);
        g->addWidget(r, linha, coluna * 2);
        g->addWidget(w, linha, coluna * 2 + 1);
    };
    // Accepts 1 to 5 and stores the navigator in slot tabela - 1, as the accessor in the header
    // expects. The item table gets none, since the fuel changes through the search.
    const auto navegador = [this](int tabela) {
        auto *n = new platform::ui::Navigator(this);
        n->setDataSource(m_fontes[tabela]);
        n->setVisibleActions({Acao::First, Acao::Prior, Acao::Next, Acao::Last, Acao::Insert, Acao::Delete, Acao::Edit,
                              Acao::Post, Acao::Cancel});
        m_navegadores[tabela - 1] = n;
        return n;
    };
    // Accepts 2 to 5 and stores the grid in slot tabela - 2. LMC1 has no grid: the day is edited
    // in separate fields, and its navigator moves between days.
    const auto grade = [this](int tabela, std::initializer_list<std::pair<const char *, const char *>> colunas) {
        auto *g = new platform::ui::DbGrid(this);
        QList<platform::ui::DatasetModel::Column> cs;
        for (const auto &[campo, titulo] : colunas) {
            cs.append(platform::ui::DatasetModel::Column(campoLmcJ(campo), QString::fromUtf8(titulo)));
            // As vendas no bico são calculadas ao gravar a leitura.
            cs.last().readOnly = campoLmcJ(campo) == campoLmcJ(c::Vol_Vendas);
        }
        g->setDataSource(m_fontes[tabela], cs);
        // Os estoques, o recebido, as leituras dos bicos e o fechamento são digitados
        // nas grades.
        g->setReadOnly(false);
        m_grades[tabela - 2] = g;
        return g;
    };

    // O combustível.
    auto *combustivel = new QGroupBox(QStringLiteral(" Selecione um combustível "), this);
    auto *lc = new QHBoxLayout(combustivel);
    // The casts give both names one type, which the braced list needs for its deduction. The
    // comparison below gives the description the spare width and leaves the code at its natural
    // size.
    for (const char *campo : {static_cast<const char *>(c::CodgItem), static_cast<const char *>(c::DscrItem)}) {
        auto *e = new platform::ui::DbLineEdit(this);
        e->bind(m_fontes[0], campoLmcJ(campo));
        // Read-only and out of the tab order: these boxes just show the current item, and typing
        // here must not alter the item register.
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        lc->addWidget(e, campo == static_cast<const char *>(c::DscrItem) ? 1 : 0);
    }
    auto *pesquisa = new QPushButton(QStringLiteral("Pesquisa de Itens"), this);
    pesquisa->setToolTip(QStringLiteral("Selecionar combustível (F2)"));
    // Buttons inside a QDialog are auto-default unless told otherwise, so Enter in a field could
    // press this one and open the search. The other buttons of the window turn it off for the same
    // reason.
    pesquisa->setAutoDefault(false);
    lc->addWidget(pesquisa);
    connect(pesquisa, &QPushButton::clicked, this, [this] { PesquisaItemClick(); });
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this, [this] { PesquisaItemClick(); });
    layout->addWidget(combustivel);

    // O dia.
    auto *principal = new QGroupBox(QStringLiteral(" Registro Principal "), this);
    auto *gp = new QGridLayout(principal);
    gp->addWidget(navegador(1), 0, 0, 1, 4);
    rotulado(gp, 1, 0, QStringLiteral("Data Fechamento"), edit(m_fontes[1], c::DtFech, true));
    auto *situacao = edit(m_fontes[1], c::Situacao_SemAcento);
    situacao->setReadOnly(true);
    rotulado(gp, 1, 1, QStringLiteral("Situação"), situacao);
    layout->addWidget(principal);

    auto *meio = new QHBoxLayout;
    auto *abertura = new QGroupBox(QStringLiteral(" Estoque de abertura (em litros) "), this);
    auto *ga = new QGridLayout(abertura);
    ga->addWidget(navegador(2), 0, 0, 1, 2);
    ga->addWidget(grade(2, {{c::Tanque, "Tanque"}, {c::EstoqueAbertura, "Estoque Abertura"}}), 1, 0, 1, 2);
    // The totals under the grids are fields of the day's record in LMC1, not sums made by the
    // grid, so they change when that record changes rather than while a grid cell is being typed.
    rotulado(ga, 2, 0, QStringLiteral("Total"), edit(m_fontes[1], c::TotalEstoqueAbertura, false, true));
    ga->addWidget(new QLabel(QStringLiteral("medição física no início do dia")), 3, 0, 1, 2);
    meio->addWidget(abertura);

    auto *recebido = new QGroupBox(QStringLiteral(" Volume Recebido no Dia (em litros) "), this);
    auto *gr = new QGridLayout(recebido);
    gr->addWidget(navegador(3), 0, 0, 1, 2);
    gr->addWidget(grade(3, {{c::Nota, "NF"}, {c::DtNota, "Data NF"}, {c::TanqueDescarga, "Tanque Descarga"},
                            {c::VolumeRecebido, "Volume Recebido"}}),
                  1, 0, 1, 2);
    rotulado(gr, 2, 0, QStringLiteral("Total"), edit(m_fontes[1], c::TotalVolumeRecebido, false, true));
    meio->addWidget(recebido);

    auto *disponivel = new QGroupBox(QStringLiteral(" Volume Disponível "), this);
    auto *gd = new QGridLayout(disponivel);
    rotulado(gd, 0, 0, QStringLiteral("Total"), edit(m_fontes[1], c::TotalVolumeDisponivel, false, true));
    auto *explica = new QLabel(QStringLiteral("Volume disponível é igual ao Estoque de Abertura + Volume Recebido"));
    explica->setWordWrap(true);
    gd->addWidget(explica, 1, 0, 1, 2);
    meio->addWidget(disponivel);
    layout->addLayout(meio);

    auto *vendido = new QGroupBox(QStringLiteral(" Volume Vendido no Dia (em litros) "), this);
    auto *gv = new QGridLayout(vendido);
    gv->addWidget(navegador(4), 0, 0, 1, 6);
    gv->addWidget(grade(4, {{c::Tanque, "Tanque"},
                            {c::Bico, "Bico"},
                            {c::Val_Fecha, "Fechamento"},
                            {c::Val_Abert, "Abertura"},
                            {c::Vol_Aferi, "Aferições"},
                            {c::Vol_Vendas, "Vendas no Bico"},
                            {c::Perdas, "Perdas"},
                            {c::Ganhos, "Ganhos"}}),
                  1, 0, 1, 6);
    // These fields share the data source of the pump grid, so they show and edit the row that is
    // current there, not the day as a whole.
    const std::pair<const char *, const char *> intervencao[] = {{"Nº Interv.", c::Nr_Interv},
                                                                 {"Motivo da Intervenção", c::Motivo_Interv},
                                                                 {"Nome do Interventor", c::Nome_Interv},
                                                                 {"CNPJ", c::CNPJ_Interv},
                                                                 {"CPF", c::CPF_Interv}};
    int i = 0;
    for (const auto &[rotulo, campo] : intervencao) {
        // Rows 0 and 1 hold the navigator and the grid, so the fields start at row 2, three per
        // row. The CPF, i = 4, falls in row 3, second pair, which is grid columns 2 and 3.
        rotulado(gv, 2 + i / 3, i % 3, QString::fromUtf8(rotulo), edit(m_fontes[4], campo));
        ++i;
    }
    layout->addWidget(vendido);

    auto *baixo = new QHBoxLayout;
    auto *ajustes = new QGroupBox(QStringLiteral(" Ajustes e Saldos "), this);
    auto *gj = new QGridLayout(ajustes);
    const std::pair<const char *, const char *> saldos[] = {{"Vendas no Dia", c::TotalVendasNoDia},
                                                            {"Estoque Escritural", c::EstoqueEscritural},
                                                            {"Perdas", c::AjustePerdas},
                                                            {"Ganhos", c::AjusteGanhos},
                                                            {"Estoque Fechamento", c::EstoqueFechamento},
                                                            {"Vendas do Dia - R$", c::VlrVendasDia},
                                                            {"Acumulado no Mês", c::VlrAcumuladoMes}};
    // The counter is shared with the pump fields above and must restart, or the balances would
    // begin lower in the grid and run into the row kept for the observations.
    i = 0;
    for (const auto &[rotulo, campo] : saldos) {
        QWidget *valor = edit(m_fontes[1], campo, false, true);
        // Cada saldo mostra um volume inteiro (milhões de litros com os três decimais).
        valor->setMinimumWidth(valor->fontMetrics().horizontalAdvance(QStringLiteral("0.000.000,000")) + 16);
        // Two balances per row: the seventh, i = 6, sits alone at the left of row 3, which leaves
        // row 4 free for the observations.
        rotulado(gj, i / 2, i % 2, QString::fromUtf8(rotulo), valor);
        ++i;
    }
    // As observações ocupam a linha toda, sem apertar a coluna da direita.
    QWidget *observacoes = edit(m_fontes[1], c::Observacoes_SemAcento);
    // Placed by hand because rotulado gives a control a single grid column, and this one spans
    // columns 1 to 3.
    auto *rotuloObservacoes = new QLabel(QStringLiteral("Observações"));
    rotuloObservacoes->setBuddy(observacoes);
    gj->addWidget(rotuloObservacoes, 4, 0);
    gj->addWidget(observacoes, 4, 1, 1, 3);
    baixo->addWidget(ajustes);

    auto *fisico = new QGroupBox(QStringLiteral(" Fechamento Físico (em litros) "), this);
    auto *gf = new QGridLayout(fisico);
    gf->addWidget(navegador(5), 0, 0, 1, 2);
    gf->addWidget(grade(5, {{c::Tanque, "Tanque"}, {c::EstoqueFechamento, "Estoque Fechamento"}}), 1, 0, 1, 2);
    rotulado(gf, 2, 0, QStringLiteral("Total"), edit(m_fontes[1], c::EstoqueFechamento, false, true));
    gf->addWidget(new QLabel(QStringLiteral("conciliação dos estoques")), 3, 0);
    m_copiar = new QPushButton(QStringLiteral("COPIAR"), this);
    m_copiar->setFlat(true);
    m_copiar->setAutoDefault(false);
    m_copiar->setToolTip(QStringLiteral("Copia o fechamento atual como abertura de outro dia"));
    gf->addWidget(m_copiar, 3, 1);
    baixo->addWidget(fisico);
    layout->addLayout(baixo);

    auto *botoes = new QHBoxLayout;
    auto *ajuda = new QLabel(QStringLiteral("Totalizar e verificar a situação do lançamento\nO fechamento físico é "
                                            "apurado automaticamente clicando no botão acima"));
    m_totalizar = new QPushButton(QStringLiteral("&Totalizar"), this);
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    m_fechar->setToolTip(QStringLiteral("Fechar Tela"));
    botoes->addWidget(m_totalizar);
    botoes->addWidget(ajuda, 1);
    botoes->addWidget(m_fechar);
    for (QPushButton *b : {m_totalizar, m_fechar})
        b->setAutoDefault(false);
    layout->addLayout(botoes);
    connect(m_totalizar, &QPushButton::clicked, this, [this] { BttnTotalizacaoVerificacaoClick(); });
    connect(m_copiar, &QPushButton::clicked, this, [this] { Label23Click(); });
    connect(m_fechar, &QPushButton::clicked, this, [this] { reject(); });

    m_verificacoes = new platform::ui::ExitChecks(this);
    m_verificacoes->addSkipTarget(m_fechar);
    for (platform::ui::Navigator *n : m_navegadores)
        m_verificacoes->addSkipTarget(n);
    // controle() finds the date edit only after edit() has registered it, so this attachment has
    // to come after the groups are built.
    m_verificacoes->attach(controle(campoLmcJ(c::DtFech)), [this](platform::ui::FieldExit &) {
        return conferirDataFechamento();
    });
}

// Compares the typed year with the window's fiscal year, taking four characters from position 6 of
// dd/mm/yyyy: "15/03/2024" gives "2024", while "15/03/24" gives "24" and is refused. An empty date
// is refused as well once a day exists or is being entered. The user gets the message here, and
// the silent abort only stops the exit from the field.
Status TFrmLancaLMC::conferirDataFechamento()
{
    // Sem dia lançado o campo fica em branco: não há data a recusar.
    if (m_tabelas.lmc1->isEmpty() && !m_tabelas.lmc1->isEditing())
        return {};
    // The cast relies on edit() having created this control as a DbLineEdit or the date editor
    // derived from it; m_controles keeps plain QWidget pointers.
    auto *data = static_cast<platform::ui::DbLineEdit *>(controle(campoLmcJ(c::DtFech)));
    if (data->text().mid(6, 4) != QString::number(m_exercicio)) {
        platform::ui::showInformation(this, QStringLiteral("A data informada é de um exercício diferente do atual."));
        return platform::ui::silentAbort();
    }
    return {};
}

void TFrmLancaLMC::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Clears the closing mark left by an earlier reject(), since the same window object can be
    // shown again.
    m_verificacoes->setClosing(false);
}

void TFrmLancaLMC::reject()
{
    m_verificacoes->setClosing(true);
    QDialog::reject();
}

void TFrmLancaLMC::PesquisaItemClick()
{
    // The returned flag isn't used: the search itself leaves the chosen item current in the item
    // table, and the window follows that table. Without a search function the button and F2 do
    // nothing.
    if (m_escolherItem)
        m_escolherItem();
}

// Computes the day's totals and reports whether they agree. It runs on the current day, from what
// is in the records, and ends with a confirmation or with the text of the difference.
void TFrmLancaLMC::BttnTotalizacaoVerificacaoClick()
{
    // Text still in a control is not yet in its record, so each source is flushed first; otherwise
    // the totals would miss the last value typed. The first failure stops everything before any
    // total is computed.
    for (platform::ui::DataSource *f : m_fontes)
        if (Status s = f->updateRecord(); !s) {
            mostrarFalhaLmc(this, s);
            return;
        }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto r = TotalizarLMC(*m_tabelas.lmc1, *m_tabelas.lmc2, *m_tabelas.lmc3, *m_tabelas.lmc4, *m_tabelas.lmc5);
    // The cursor goes back before the result is examined, so neither the error path nor the
    // messages below appear under a wait cursor.
    QApplication::restoreOverrideCursor();
    if (!r) {
        mostrarFalhaLmc(this, r.error());
        return;
    }
    // When the totals were not made there is no result to announce, so the method ends without a
    // message.
    if (!r->feito)
        return;
    if (r->totais.correto)
        platform::ui::showInformation(this, QStringLiteral("Totalização concluída com sucesso."));
    else
        platform::ui::showInformation(this, MensagemDiferencaLMC(r->totais));
}

// Takes a target date, refuses it if it is malformed, outside the fiscal year or already entered,
// and then asks for confirmation. The tests come before the question so that the user confirms
// only a copy that has passed them.
void TFrmLancaLMC::Label23Click(const QDate &hoje)
{
    platform::db::Table &lmc1 = *m_tabelas.lmc1;
    platform::db::Table &lmc5 = *m_tabelas.lmc5;
    // Without physical closing rows for the current day there is nothing to copy, and the click is
    // ignored.
    if (!lmc5.isActive() || lmc5.isEmpty())
        return;
    const QString texto = platform::ui::inputBox(this, QStringLiteral("Copiando o fechamento como abertura"),
                                                 QStringLiteral("Informe a data para a qual será copiada o fechamento atual:"),
                                                 DataPropostaCopia(lmc1, hoje));
    // The format is strict, and impossible dates fail too: "31/02/2024" yields an invalid QDate
    // and stops at the message below.
    const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid()) {
        platform::ui::showInformation(this, QStringLiteral("Data inválida: ") + texto);
        return;
    }
    // O dia novo fica no exercício e não repete um dia já lançado do combustível.
    if (data.year() != m_exercicio) {
        platform::ui::showInformation(this, QStringLiteral("A data informada é de um exercício diferente do atual."));
        return;
    }
    // The result holds either an error or a yes/no answer: `!repetido` tests whether the lookup
    // failed, and `*repetido` whether the day already exists. Mixing the two up would let a
    // duplicate day through.
    auto repetido = DiaJaLancado(lmc1, data);
    if (!repetido) {
        mostrarFalhaLmc(this, repetido.error());
        return;
    }
    // The date of the current LMC1 row, the day whose closing is being copied, kept as text for
    // the confirmation.
    const QString origem = lmc1.field(campoLmcJ(c::DtFech)).asDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (*repetido) {
        platform::ui::showInformation(this, QStringLiteral("Já existe lançamento deste combustível em ") + texto.trimmed()
                                                + QStringLiteral("."));
        return;
    }
    // LMC5 follows the current day of LMC1, so the closing is read into memory before the copy
    // works on LMC1; once the current day changes, the rows seen in LMC5 could be those of another
    // day.
    auto fechamento = FechamentoDoDia(lmc5);
    if (!fechamento) {
        mostrarFalhaLmc(this, fechamento.error());
        return;
    }
    if (!platform::ui::askYesCancel(this, QStringLiteral("Confirma a cópia do fechamento de ") + origem
                                              + QStringLiteral("\npara ") + texto.trimmed() + QStringLiteral("?")))
        return;
    // LMC1 receives the target day and LMC2 its opening stock, taken from the closing read above.
    if (Status s = CopiarFechamento(lmc1, *m_tabelas.lmc2, data, *fechamento); !s) {
        mostrarFalhaLmc(this, s);
        return;
    }
    platform::ui::showInformation(this, QStringLiteral("Processo finalizado."));
}

} // namespace fiscal::combustiveis::janelas
