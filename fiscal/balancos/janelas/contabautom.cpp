// A janela da contabilização automática de pagamentos e a visão do razão da conta.
#include "fiscal/balancos/janelas/contabautom.h"

#include "fiscal/cadastros/janelas/campoconta.h"
#include "platform/errors/abort.h"
#include "platform/report/displayformat.h"
#include "platform/text/brformat.h"
#include "platform/ui/servicehooks.h"

#include <algorithm>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QAction>
#include <QMenu>
#include <QTableWidget>
#include <QTimer>
#include <QFocusEvent>
#include <QVBoxLayout>

namespace fiscal::balancos::janelas {

namespace {

// Produces the text that lerValor can read back: the fields and the grid show amounts in this
// form, and guardarConta parses the field again with lerValor.
QString valorTexto(Currency v) { return platform::report::formatCurrency(v, u"#,##0.00"); }

// Reads an amount typed the Brazilian way. Points are taken as thousands separators and dropped
// before the comma becomes the decimal point, so "1.234,56" turns into "1234.56" for
// Currency::parse. With the two steps swapped, the decimal mark would be deleted too and the
// amount would grow a hundredfold. Text that does not parse gives an empty optional.
std::optional<Currency> lerValor(QString texto)
{
    texto.remove(u'.');
    texto.replace(u',', u'.');
    return Currency::parse(texto.trimmed().toStdString());
}

// An incomplete or impossible date yields an empty string, which clears the label next to the date
// field while the user is still typing.
QString diaDaSemana(const QDate &d)
{
    // Os nomes dos dias do programa ("Segunda".."Domingo"), os da janela do lote.
    return d.isValid() ? QStringLiteral("(") + platform::text::BrFormat::dayName(d.dayOfWeek())
                             + u')'
                       : QString();
}

/// A visão do razão de uma conta, só leitura.
class TVisualizarRazao : public QDialog {
public:
    // The list is not copied: the row handler below keeps a reference to movimentos, so the
    // caller's vector must outlive the dialog. verRazao meets this by holding the vector in a
    // local variable while exec runs.
    TVisualizarRazao(QWidget *dono, const QString &titulo, const std::vector<MovimentoRazao> &movimentos)
        : QDialog(dono)
    {
        setWindowTitle(titulo);
        auto *coluna = new QVBoxLayout(this);
        auto *grade = new QTableWidget(static_cast<int>(movimentos.size()), 5, this);
        grade->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Conta"), QStringLiteral("D/C"),
                                          QStringLiteral("Débito"), QStringLiteral("Crédito")});
        grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        auto *historico = new QLabel(this);
        historico->setToolTip(QStringLiteral("Histórico utilizado no lançamento"));
        for (int i = 0; i < static_cast<int>(movimentos.size()); ++i) {
            const MovimentoRazao &m = movimentos[static_cast<size_t>(i)];
            // The order of these five texts must match the header labels above; the "Conta" column
            // shows the counterpart account, since the account being viewed is already in the
            // title.
            const QStringList textos = {m.Data.toString(QStringLiteral("dd/MM/yyyy")), m.CodCtaContrapartida, m.DebCred,
                                        valorTexto(m.ValorDeb), valorTexto(m.ValorCred)};
            for (int c = 0; c < 5; ++c)
                grade->setItem(i, c, new QTableWidgetItem(textos[c]));
        }
        connect(grade, &QTableWidget::currentCellChanged, this, [historico, &movimentos](int linha) {
            // Qt reports row -1 when no cell is current, so the range is checked before indexing
            // the vector.
            if (linha >= 0 && linha < static_cast<int>(movimentos.size())) {
                QStringList h;
                for (const QString &l : movimentos[static_cast<size_t>(linha)].Hist)
                    h << l;
                // The history lines are stacked one below the other, and trimming removes the
                // blank lines left at the end by unused ones.
                historico->setText(h.join(u'\n').trimmed());
            }
        });
        coluna->addWidget(grade);
        coluna->addWidget(historico);
        auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok, this);
        connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
        coluna->addWidget(botoes);
        auto *sair = new QAction(QStringLiteral("&Sair"), this);
        // F8 also opens this view from the main window, so the same key opens and closes it.
        sair->setShortcut(QKeySequence(Qt::Key_F8));
        connect(sair, &QAction::triggered, this, &QDialog::accept);
        addAction(sair);
        setContextMenuPolicy(Qt::ActionsContextMenu);
        // Starts on the last movement, for instance row 11 of 12. This must come after the connect
        // above, because the resulting signal is what fills the history label for the first time.
        // With no movements there is no row to select and the label stays blank.
        if (!movimentos.empty())
            grade->setCurrentCell(static_cast<int>(movimentos.size()) - 1, 0);
        resize(560, 400);
    }
};

} // namespace

// Builds the window and loads the first account. Values travel from m_contas to the fields through
// mostrarConta and back through guardarConta, with m_atual naming the account on screen. Since the
// parameter has been moved into m_servicos, the body must use the member and not servicos.
TContabAutom::TContabAutom(QWidget *dono, const QString &titulo, ServicosContabAutom servicos)
    : QDialog(dono), m_servicos(std::move(servicos))
{
    platform::ui::declareHooks(this, {{"listar", bool(m_servicos.listar)},
                                      {"gravar", bool(m_servicos.gravar)},
                                      {"naoBaixar", bool(m_servicos.naoBaixar)},
                                      {"descricaoConta", bool(m_servicos.descricaoConta)},
                                      {"historicoPadrao", bool(m_servicos.historicoPadrao)},
                                      {"contabilizar", bool(m_servicos.contabilizar)},
                                      {"razaoDaConta", bool(m_servicos.razaoDaConta)},
                                      {"erro", bool(m_servicos.erro)},
                                      {"pesquisarConta", bool(m_servicos.pesquisarConta)},
                                      {"pesquisarHistorico", bool(m_servicos.pesquisarHistorico)},
                                      {"calculadora", bool(m_servicos.calculadora)}});
    setWindowTitle(titulo);
    auto *coluna = new QVBoxLayout(this);
    m_grade = new QTableWidget(0, 3, this);
    m_grade->setHorizontalHeaderLabels({QStringLiteral("Conta"), QStringLiteral("Descrição"), QStringLiteral("Saldo Atual")});
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid is only a selector; the values of the current account are edited in the fields
    // below it.
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setToolTip(QStringLiteral("Contas a baixar automaticamente"));
    m_grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    coluna->addWidget(m_grade);

    auto *grupo = new QGroupBox(QStringLiteral(" Dados p/ Baixa "), this);
    auto *form = new QFormLayout(grupo);
    m_data = new QLineEdit(grupo);
    // With this mask an unfilled date still contains its slashes, so text() is not empty. Code
    // that reads it relies on QDate::fromString giving an invalid date instead of testing for an
    // empty string.
    m_data->setInputMask(QStringLiteral("99/99/9999;_"));
    m_diaSemana = new QLabel(grupo);
    auto *linhaData = new QHBoxLayout;
    linhaData->addWidget(m_data);
    linhaData->addWidget(m_diaSemana);
    form->addRow(QStringLiteral("Data"), linhaData);
    m_valor = new QLineEdit(grupo);
    form->addRow(QStringLiteral("Valor Pago"), m_valor);
    m_codHist = new QLineEdit(grupo);
    m_codHist->setMaxLength(4);
    form->addRow(QStringLiteral("Cód. Histórico"), m_codHist);
    m_contra = new QLineEdit(grupo);
    // A contra partida se digita como as outras contas: só os algarismos.
    fiscal::janelas::MascaraDeConta(m_contra);
    m_descrContra = new QLabel(QStringLiteral("Descrição da Conta"), grupo);
    auto *linhaContra = new QHBoxLayout;
    linhaContra->addWidget(m_contra);
    linhaContra->addWidget(m_descrContra, 1);
    form->addRow(QStringLiteral("Contrapartida"), linhaContra);
    auto *historicos = new QVBoxLayout;
    for (auto &h : m_historicos) {
        h = new QLineEdit(grupo);
        h->setMaxLength(40);
        // Brings the focus events of the five history lines to eventFilter, which holds the user
        // on a line that still has an asterisk.
        h->installEventFilter(this);
        historicos->addWidget(h);
    }
    form->addRow(QStringLiteral("Histórico:"), historicos);
    coluna->addWidget(grupo);
    coluna->addWidget(new QLabel(QStringLiteral("Zerando o valor pago a conta não participa desta contabilização "
                                                "automática, porém aparecerá novamente na "),
                                 this));
    coluna->addWidget(new QLabel(QStringLiteral("próxima solicitação desta opção com o saldo atual no campo valor pago."), this));
    m_legenda = new QLabel(this);
    m_progresso = new QProgressBar(this);
    m_legenda->hide();
    m_progresso->hide();
    coluna->addWidget(m_legenda);
    coluna->addWidget(m_progresso);

    auto *botoes = new QHBoxLayout;
    // Adds the buttons to the row in the order of the calls. Each action is a method of this class
    // without arguments, and connect simply drops the checked flag that clicked carries.
    const auto botao = [&](const QString &texto, void (TContabAutom::*acao)()) {
        auto *b = new QPushButton(texto, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, acao);
        botoes->addWidget(b);
        return b;
    };
    botao(QStringLiteral("&Contabilização"), &TContabAutom::contabilizar);
    botao(QStringLiteral("&Próxima"), &TContabAutom::proxima);
    botao(QStringLiteral("&Anterior"), &TContabAutom::anterior);
    botao(QStringLiteral("&Não Baixar Conta"), &TContabAutom::naoBaixar);
    // Kept in a member, unlike the other buttons, because eventFilter compares the focus with it
    // to let the user leave an unfinished history line.
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    // Enter num campo não fecha a janela: nenhum botão é o padrão.
    m_fechar->setAutoDefault(false);
    // reject is virtual, so the click reaches the override in this class, which saves the current
    // account before closing.
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::reject);
    botoes->addWidget(m_fechar);
    coluna->addLayout(botoes);
    // O menu do botão direito, com as mesmas teclas.
    auto *pesquisar = new QAction(QStringLiteral("Pesquisar no Campo Atual"), this);
    pesquisar->setShortcut(QKeySequence(Qt::Key_F2));
    connect(pesquisar, &QAction::triggered, this, &TContabAutom::pesquisarNoCampoAtual);
    auto *razao = new QAction(QStringLiteral("&Visualizar Razão da Conta"), this);
    razao->setShortcut(QKeySequence(Qt::Key_F8));
    connect(razao, &QAction::triggered, this, &TContabAutom::verRazao);
    auto *calculadora = new QAction(QStringLiteral("&Calculadora"), this);
    calculadora->setShortcut(QKeySequence(Qt::Key_F9));
    connect(calculadora, &QAction::triggered, this, [this] {
        if (m_servicos.calculadora)
            m_servicos.calculadora();
    });
    // Adding the actions to the window makes their shortcut keys work and also supplies the list
    // that the context menu shows through actions().
    addActions({pesquisar, razao, calculadora});
    // Nos campos o botão direito também abre o menu da janela.
    for (QLineEdit *campo : findChildren<QLineEdit *>())
        campo->setContextMenuPolicy(Qt::NoContextMenu);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // With NoContextMenu on the fields, Qt hands their right click to the parent widget, so it
    // ends up here instead of opening the standard editing menu.
    connect(this, &QWidget::customContextMenuRequested, this, [this, pesquisar](const QPoint &p) {
        // A pesquisa só vale no código do histórico e na contrapartida.
        QWidget *foco = QApplication::focusWidget();
        pesquisar->setEnabled(foco == m_codHist || foco == m_contra);
        QMenu::exec(actions(), mapToGlobal(p), nullptr, this);
        // F2 belongs to this same action, so leaving it disabled after the menu closes would also
        // kill the key. Pressed elsewhere, F2 does no harm, as pesquisarNoCampoAtual checks the
        // focus itself.
        pesquisar->setEnabled(true);
    });

    // Saving has to come first: m_atual still points to the account being left and the fields
    // still hold its values, and mostrarConta replaces both. A previous row of -1 means nothing
    // was selected before, so there is nothing to save.
    connect(m_grade, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior) {
        if (anterior >= 0 && anterior != linha)
            guardarConta();
        mostrarConta(linha);
    });
    connect(m_data, &QLineEdit::textChanged, this, [this] {
        m_diaSemana->setText(diaDaSemana(QDate::fromString(m_data->text(), QStringLiteral("dd/MM/yyyy"))));
    });
    // Needed because lerValor deletes points: "150.25" would be read as 15025. Turning "150." into
    // "150," as it is typed lets the user finish with "150,25". textEdited fires only for user
    // edits, so the setText here does not call the handler again.
    connect(m_valor, &QLineEdit::textEdited, this, [this](const QString &texto) {
        // Um ponto digitado vira a vírgula decimal.
        if (texto.endsWith(u'.')) {
            m_valor->setText(texto.chopped(1) + u',');
            m_valor->end(false);
        }
    });
    // Fires on Enter or when the field loses the focus, so the standard history is looked up once
    // the code is finished and not at each key.
    connect(m_codHist, &QLineEdit::editingFinished, this, &TContabAutom::aoSairDoHistorico);
    connect(m_contra, &QLineEdit::textChanged, this, &TContabAutom::atualizarContrapartida);
    resize(640, 560);
    // Comes last because it fills the grid and fields created above.
    recarregar();
}

void TContabAutom::recarregar()
{
    // With no current account, guardarConta has nothing to write, so values typed for an old row
    // cannot land on a different account at the same position in the new list.
    m_atual = -1;
    auto contas = m_servicos.listar ? m_servicos.listar() : Result<std::vector<ContaAutomatica>>(std::vector<ContaAutomatica>{});
    if (!contas) {
        if (m_servicos.erro)
            m_servicos.erro(contas.error().text());
        return;
    }
    m_contas = std::move(*contas);
    // Stays in force until the method returns. Without it, filling the grid and choosing row 0
    // would run the row-change handler; mostrarConta is therefore called by hand at the end.
    QSignalBlocker bloqueio(m_grade);
    m_grade->setRowCount(static_cast<int>(m_contas.size()));
    for (int i = 0; i < static_cast<int>(m_contas.size()); ++i) {
        const ContaAutomatica &c = m_contas[static_cast<size_t>(i)];
        m_grade->setItem(i, 0, new QTableWidgetItem(c.CodCta));
        m_grade->setItem(i, 1, new QTableWidgetItem(c.DescrCta));
        auto *saldo = new QTableWidgetItem(valorTexto(c.SaldoAtual));
        saldo->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grade->setItem(i, 2, saldo);
    }
    if (!m_contas.empty())
        m_grade->setCurrentCell(0, 0);
    // Passing -1 for an empty list clears the fields instead of leaving the last account on
    // screen.
    mostrarConta(m_contas.empty() ? -1 : 0);
}

// Makes the given row current and copies its account into the fields. A row outside the list, such
// as -1, is shown through an empty account, so the fields are cleared by the same path.
void TContabAutom::mostrarConta(int linha)
{
    m_atual = linha;
    const bool ha = linha >= 0 && linha < static_cast<int>(m_contas.size());
    const ContaAutomatica vazia;
    const ContaAutomatica &c = ha ? m_contas[static_cast<size_t>(linha)] : vazia;
    m_data->setText(c.DataBaixa.toString(QStringLiteral("dd/MM/yyyy")));
    // Without an account the amount is left blank, which differs from an account whose amount is
    // zero.
    m_valor->setText(ha ? valorTexto(c.BaixarValor) : QString());
    m_codHist->setText(c.CodHistBaixa);
    m_contra->setText(c.ContaContraPartidaPagto);
    for (size_t i = 0; i < 5; ++i)
        m_historicos[i]->setText(c.HistoricoBaixa[i]);
    // textChanged is not emitted when the new text equals the old one, so the description is
    // refreshed explicitly.
    atualizarContrapartida();
    m_data->setFocus();
    // Selects the day, "15" in "15/03/2024", so typing replaces it at once.
    m_data->setSelection(0, 2);
}

// Copies the fields into the current account in m_contas and then passes it to gravar. With no
// current account it returns true, so an empty window can still be closed. reject and contabilizar
// stop when it returns false.
bool TContabAutom::guardarConta()
{
    if (m_atual < 0 || m_atual >= static_cast<int>(m_contas.size()))
        return true;
    ContaAutomatica &c = m_contas[static_cast<size_t>(m_atual)];
    // An incomplete date is stored as an invalid QDate, and in the next line an unreadable amount
    // becomes a default Currency; neither stops the save here.
    c.DataBaixa = QDate::fromString(m_data->text(), QStringLiteral("dd/MM/yyyy"));
    c.BaixarValor = lerValor(m_valor->text()).value_or(Currency());
    c.CodHistBaixa = m_codHist->text().trimmed();
    c.ContaContraPartidaPagto = fiscal::janelas::ContaDigitada(m_contra);
    for (size_t i = 0; i < 5; ++i)
        c.HistoricoBaixa[i] = m_historicos[i]->text();
    const Status s = m_servicos.gravar ? m_servicos.gravar(c) : Status();
    if (!s && m_servicos.erro)
        m_servicos.erro(s.error().text());
    return s.ok();
}

// Replaces the five history lines with the standard history of the typed code. An empty code
// leaves them as they are; an unknown one is reported and sends the focus back to the code, also
// without touching them.
void TContabAutom::aoSairDoHistorico()
{
    const QString codigo = m_codHist->text().trimmed();
    if (codigo.isEmpty() || !m_servicos.historicoPadrao)
        return;
    const auto linhas = m_servicos.historicoPadrao(codigo);
    if (!linhas) {
        if (m_servicos.erro)
            m_servicos.erro(QStringLiteral("Histórico não encontrado."));
        m_codHist->setFocus();
        return;
    }
    for (size_t i = 0; i < 5; ++i)
        m_historicos[i]->setText((*linhas)[i]);
    // Stops at the first line that holds an asterisk; going on would move the focus to the last
    // one instead.
    for (QLineEdit *h : m_historicos)
        if (prenderNoAsterisco(h))
            break;
}

// For "PAGTO NF *" the asterisk is at index 9, so one character is selected from there and the
// next key typed replaces it. Returns false, changing nothing, when the line has no asterisk.
bool TContabAutom::prenderNoAsterisco(QLineEdit *linha)
{
    // O "*" marca o lugar do que falta completar no histórico.
    const int estrela = linha->text().indexOf(u'*');
    if (estrela < 0)
        return false;
    if (!linha->hasFocus()) {
        // As outras linhas não puxam o foco de volta enquanto ele volta para esta.
        m_prendendo = true;
        linha->setFocus(Qt::OtherFocusReason);
        m_prendendo = false;
    }
    linha->setSelection(estrela, 1);
    return true;
}

// Watches focus entering and leaving the history lines. The event is only observed: it still goes
// on to the base class and the line handles it normally.
bool TContabAutom::eventFilter(QObject *objeto, QEvent *evento)
{
    auto *linha = qobject_cast<QLineEdit *>(objeto);
    const bool entrou = evento->type() == QEvent::FocusIn;
    if (linha && !m_prendendo && (entrou || evento->type() == QEvent::FocusOut)
        && linha->text().contains(u'*')) {
        const auto motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Trocar de janela não é sair da linha; ir para "&Fechar" deixa sair.
        const bool vale = motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason
                          && (entrou || QApplication::focusWidget() != m_fechar);
        if (vale) {
            // Depois do que a linha faz ao ganhar o foco (marcar tudo, pôr o cursor).
            QTimer::singleShot(0, linha, [this, linha, entrou] {
                // The state is checked again because this runs later, from the event loop: the
                // window may have closed, the line just entered may have lost the focus, or the
                // user may have reached m_fechar. On leaving, the line is expected to lack the
                // focus, and prenderNoAsterisco brings it back.
                if (!isVisible() || (entrou && !linha->hasFocus()) || m_fechar->hasFocus())
                    return;
                prenderNoAsterisco(linha);
            });
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Does nothing unless the history code or the counterpart has the focus, and a cancelled search
// leaves the field as it was.
void TContabAutom::pesquisarNoCampoAtual()
{
    if (m_codHist->hasFocus() && m_servicos.pesquisarHistorico) {
        if (const auto codigo = m_servicos.pesquisarHistorico(this)) {
            // setText does not emit editingFinished, so the lookup of the five lines is called
            // directly afterwards.
            m_codHist->setText(*codigo);
            aoSairDoHistorico();
        }
    } else if (m_contra->hasFocus() && m_servicos.pesquisarConta) {
        if (const auto conta = m_servicos.pesquisarConta(this)) {
            m_contra->setText(*conta);
            atualizarContrapartida();
        }
    }
}

void TContabAutom::atualizarContrapartida()
{
    // Reads the account through ContaDigitada because the field carries an account mask and its
    // raw text may not be the plain code.
    const QString conta = fiscal::janelas::ContaDigitada(m_contra);
    const QString descricao = m_servicos.descricaoConta ? m_servicos.descricaoConta(conta) : QString();
    m_descrContra->setText(descricao.isEmpty() ? QStringLiteral("Descrição da Conta") : descricao);
}

// Moving the grid cell triggers the row-change handler, which saves the account and shows the
// next. On the last row the cell cannot move, so the save is done directly: with 3 accounts and
// m_atual 2, the test 3 < 3 fails.
void TContabAutom::proxima()
{
    if (m_atual + 1 < static_cast<int>(m_contas.size()))
        m_grade->setCurrentCell(m_atual + 1, 0);
    else
        guardarConta();
}

void TContabAutom::anterior()
{
    if (m_atual > 0)
        m_grade->setCurrentCell(m_atual - 1, 0);
}

void TContabAutom::naoBaixar()
{
    if (m_atual < 0 || !m_servicos.naoBaixar)
        return;
    // Saving first puts the values on screen into the account that is passed to the service below.
    // recarregar then rereads the list and goes back to its first account.
    guardarConta();
    if (const Status s = m_servicos.naoBaixar(m_contas[static_cast<size_t>(m_atual)]); !s && m_servicos.erro)
        m_servicos.erro(s.error().text());
    recarregar();
}

// Esc and the window's own close button also end up here through QDialog.
void TContabAutom::reject()
{
    // O que se digitou na conta atual fica gravado ao fechar, como ao trocar de conta;
    // a gravação recusada deixa a janela aberta, com o que foi digitado.
    if (guardarConta())
        QDialog::reject();
}

void TContabAutom::contabilizar()
{
    // The posting works from saved data, so the fields on screen are saved first and a refused
    // save stops it before any progress is shown.
    if (!guardarConta() || !m_servicos.contabilizar)
        return;
    m_legenda->clear();
    m_legenda->show();
    m_progresso->show();
    // The service calls this while it works, on the interface thread, since it touches widgets;
    // processEvents lets the bar repaint meanwhile. It returns true each time, so this window
    // never asks for a stop.
    Continuar passo = [this](int feito, int total) {
        // A maximum of 0 would turn the Qt bar into a busy indicator, so a total of 0 becomes 1.
        m_progresso->setMaximum(std::max(total, 1));
        m_progresso->setValue(feito);
        QApplication::processEvents();
        return true;
    };
    // A legenda diz a passagem: "Verificando Contas", depois "Contabilizando ...".
    passo.fase = [this](const QString &etapa) {
        m_legenda->setText(etapa);
        m_progresso->setValue(0);
        QApplication::processEvents();
    };
    const Status s = m_servicos.contabilizar(passo);
    m_legenda->hide();
    m_progresso->hide();
    // A silent abort means the user gave up, so no message is shown for it.
    if (!s && !platform::ui::isSilentAbort(s.error()) && m_servicos.erro)
        m_servicos.erro(s.error().text());
    // The list is reread whatever the outcome, so the grid reflects what is now stored.
    recarregar();
}

void TContabAutom::verRazao()
{
    if (m_atual < 0 || !m_servicos.razaoDaConta)
        return;
    const ContaAutomatica &c = m_contas[static_cast<size_t>(m_atual)];
    // Only the account code is needed, so pending edits in the fields are neither saved nor lost
    // here.
    auto movimentos = m_servicos.razaoDaConta(c.CodCta);
    if (!movimentos) {
        if (m_servicos.erro)
            m_servicos.erro(movimentos.error().text());
        return;
    }
    TVisualizarRazao visao(this, QStringLiteral("Razão da Conta ") + c.DescrCta, *movimentos);
    visao.exec();
}

} // namespace fiscal::balancos::janelas
