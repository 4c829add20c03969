/*
 * Builds a tabbed entry window for fuel station records from the field definitions of the tables
 * it receives. Each record type, identified by a two-digit detail code, gets a data source, a
 * group of edits, a navigator, a post button and a grid, and the code is the key that joins them
 * in the maps. Exit checks test period, declaration type, payment regime and product as the user
 * leaves a field. Leaving the window goes through reject(), where pending rows of details 19 and
 * 20 are resolved before the dialog may close.
 */
#include "fiscal/combustiveis/janelas/postospbjanela.h"

#include "common/regras/facilitadigitacao.h"
#include "platform/ui/servicehooks.h"
#include "fiscal/combustiveis/postospb.h"
#include "fiscal/regras/regrasposto.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/leavegate.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/navigator.h"

#include <QAction>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

namespace fiscal::combustiveis::janelas {

namespace c = fiscal::campos;
using platform::Status;
using AcaoPB = platform::ui::Navigator::Action;

namespace {

// The position here must match the position in tabelas.registros, since the constructor pairs them
// by index. The order is not numeric: index 9 is "50", and "19" and "20" come last, at 10 and 11.
const char *const kDetalhesPB[12] = {"01", "02", "04", "06", "14", "15", "16", "17", "18", "50", "19", "20"};

// One tab of the window. The number of entries in `registros` also decides how its grids look:
// with more than one they show the fields in full, with one just a short summary.
struct PaginaPB {
    const char *titulo;
    std::vector<std::pair<const char *, const char *>> registros;  // detalhe, título do grupo
};

QString campoPB(const char *campo) { return QString::fromUtf8(campo); }

/// As legendas dos campos que não se mostram pelo nome.
QString legendaPB(const QString &campo)
{
    // Used for the labels beside the edits and for the grid headings. A field missing from this
    // table appears under its own name, so a new field needs an entry only when that name is not
    // good enough to show.
    const std::pair<const char *, const char *> legendas[] = {
        {c::CodigoProduto, "Código Produto (F2)"},
        {c::LeituraInicio, "Leitura Início Mês"},
        {c::LeituraFim, "Leitura Fim Mês"},
        {c::TipoDecl, "Tipo Declaração (N/R)"},
        {c::ICMSAntecJR, "ICMS Antecipado JR"},
        {c::DebitoTransf, "Transf. Créditos Acum."},
        {c::DifAliqAR, "Diferença de Alíq. AR"},
        {c::ImpRetidoOutrUF, "Imposto Retido por outras UFs"},
        {c::EmailCtrb, "Email do Contribuinte"},
        {c::DtInic, "Data Início Atividades"},
        {c::VersaoPrograma, "Versão Programa"},
        {c::RegimePagamento, "Regime de Pagamento (1/7)"},
        {c::BaseRecApur, "Base de Recolhimento Apurada"},
        {c::PerdCredPresumido, "Percentual Crédito Presumido"},
        {c::OutrosRegEsp, "Outros Regimes Especiais"},
        {c::Tare, "Termo de Acordo de Regime Especial - TARE"},
        {c::PrevisaoRICMS, "Previsão no RICMS"},
        {c::ChequeHabit, "Cheque Habitação"},
        {c::ChequeEduca, "Cheque Educação"},
        {c::FIC, "FIC (Fundo de Incentivo à Cultura)"},
        {c::FuncepIcmsNormal, "FUNCEP-PB - Icms Normal"},
        {c::PercRec, "Percentual de Recolhimento"},
        {c::CredTEFECF, "Créditos TEF/ECF"},
        {c::RegimePgto, "Regime de pagamento"},
        {c::DtEmissao, "Data Emissão/Receb."},
        {c::NumeroSeloFiscal, "Numero Selo Fiscal"},
        {c::Periodo, "Período"},
    };
    for (const auto &[nome, legenda] : legendas)
        if (campo == campoPB(nome))
            return QString::fromUtf8(legenda);
    return campo;
}

/// Quantos caracteres se digitam num campo de número: a tecla que passaria do limite
/// é recusada; o valor gravado é mostrado inteiro.
class LimiteDigitado : public QValidator {
public:
    // The validator is handed to the edit that uses it as its parent, so it is destroyed together
    // with that edit.
    LimiteDigitado(QObject *dono, int limite) : QValidator(dono), m_limite(limite) {}
    // Returning Invalid makes QLineEdit refuse the key. With a limit of 3, "100" is accepted and a
    // fourth character is dropped; separators count as characters too.
    State validate(QString &texto, int &) const override { return texto.size() <= m_limite ? Acceptable : Invalid; }

private:
    int m_limite;
};

// Accepts successful results as well, so a caller can pass the outcome of an action straight in.
// Silent aborts are skipped because their cause was shown, or deliberately left unsaid, where they
// arose.
void mostrarFalhaPB(QWidget *janela, const Status &s)
{
    if (!s && !platform::ui::isSilentAbort(s.error()))
        platform::ui::showError(janela, s.error());
}

} // namespace

// Controls are created from the field definitions, so the tables must already have them when the
// window is built. The tables are kept as pointers and must live as long as the window.
TFrmPostosCombustiveisPB::TFrmPostosCombustiveisPB(QWidget *parent, const TabelasPostosPB &tabelas,
                                                   std::function<std::optional<qint64>()> escolherItem)
    : QDialog(parent), m_escolherItem(std::move(escolherItem)), m_itens(tabelas.itens)
{
    platform::ui::declareHooks(this, {{"escolherItem", bool(m_escolherItem)}});
    setWindowTitle(QStringLiteral("Postos de Combustíveis (Decreto 28599/2007 - Anexo 46)"));
    // Stops at the shorter of the two lists. With fewer than twelve tables the last codes have no
    // entry, and the code below skips their groups.
    for (size_t i = 0; i < tabelas.registros.size() && i < 12; ++i) {
        const QString d = QString::fromLatin1(kDetalhesPB[i]);
        m_tabelas.insert(d, tabelas.registros[i]);
        m_fontes.insert(d, new platform::ui::DataSource(tabelas.registros[i], this));
    }
    // O fechamento resolve as linhas pendentes dos encerrantes e do estoque físico
    // pelas suas próprias regras, também pelo Esc e pelo botão da janela.
    for (const auto &pendente :
         {std::pair{QStringLiteral("19"), QStringLiteral("Informações dos encerrantes das Bombas (88-19)")},
          std::pair{QStringLiteral("20"), QStringLiteral("Informações do Estoque Físico (88-20)")}}) {
        if (platform::ui::DataSource *fonte = m_fontes.value(pendente.first)) {
            // O fechamento pode desfazer a linha sem pergunta (a sem descrição): o
            // passo abaixo decide, no lugar da regra declarada.
            fonte->setLeaveRules(platform::ui::LeaveRule::Ask, platform::ui::LeaveRule::Cancel);
            // A success lets the window go on closing; the silent abort keeps it open without a
            // further message, since resolverPendente has already dealt with the user. The code
            // and the title are captured by value because the loop variable is gone by the time
            // this runs.
            fonte->setWindowLeave([this, detalhe = pendente.first, nome = pendente.second]() -> Status {
                return resolverPendente(detalhe, nome) ? Status{} : platform::ui::silentAbort();
            });
        }
    }
    // Created before the pages because the loop below already registers controls, navigators and
    // grids with it.
    m_verificacoes = new platform::ui::ExitChecks(this);
    auto *layout = new QVBoxLayout(this);
    m_paginas = new QTabWidget(this);
    layout->addWidget(m_paginas, 1);

    const PaginaPB paginas[] = {
        {"&1- Detalhes 19 e 20",
         {{"19", "Informações dos encerrantes das Bombas de Combustível"},
          {"20", "Informações do Estoque Físico do fechamento do último dia do mês"}}},
        {"&2- Detalhe 01", {{"01", "Créditos do ICMS (Anverso da GIM - Créditos)"}}},
        {"&3- Detalhe 02", {{"02", "Débitos do ICMS (Anverso da GIM - Débitos)"}}},
        {"&4- Detalhe 04", {{"04", "Detalhe 04"}}},
        {"&5- Detalhe 06",
         {{"06", "Informações anuais, referentes ao Balanço do exercício anterior (Dados Anuais)"}}},
        {"&6- Detalhe 14", {{"14", "Detalhe 14"}}},
        {"&7- Detalhe 15", {{"15", "Detalhe 15"}}},
        {"&8- Detalhe 16", {{"16", "Detalhe 16"}}},
        {"&9- Detalhe 17", {{"17", "Detalhe 17"}}},
        {"&A- Detalhe 18", {{"18", "Detalhe 18"}}},
        {"&B- Detalhe 50", {{"50", "Detalhe 50"}}},
    };
    // Fields the user neither sees nor types. They are left out of the edits as well as the grids.
    const QStringList ocultos{campoPB(c::UsoVorn), campoPB(c::Tipo), campoPB(c::Detalhe)};
    // Details whose summary grid shows the declaration type beside the period.
    const QStringList comTipoDecl{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("04"),
                                  QStringLiteral("06"), QStringLiteral("18")};
    for (const PaginaPB &p : paginas) {
        auto *pagina = new QWidget(m_paginas);
        auto *lp = new QVBoxLayout(pagina);
        for (const auto &[detalheC, titulo] : p.registros) {
            const QString detalhe = QString::fromLatin1(detalheC);
            // A detail without a table loses just its group; the tab itself is still added.
            platform::db::Table *t = tabela(detalhe);
            if (!t)
                continue;
            auto *grupo = new QGroupBox(QString::fromUtf8(titulo), pagina);
            auto *g = new QGridLayout(grupo);
            int i = 0;
            for (const platform::db::FieldDef &def : t->fieldDefs()) {
                if (ocultos.contains(def.name))
                    continue;
                platform::ui::DbLineEdit *e = nullptr;
                // The kind of the field picks the editor and the typing aid: slashes for dates,
                // month and year for the period, point to comma for the remaining non-text fields.
                // Plain text gets no aid.
                if (def.kind == platform::db::FieldKind::Date) {
                    e = new platform::ui::DbDateEdit(grupo);
                    e->setTypingAid(comum::BarraDaDataNoCampo);
                } else {
                    e = new platform::ui::DbLineEdit(grupo);
                    if (def.name == campoPB(c::Periodo))
                        e->setTypingAid(comum::BarraDoMesAnoNoCampo);
                    else if (def.kind != platform::db::FieldKind::Text)
                        e->setTypingAid(comum::PontoViraVirgulaNoCampo);
                }
                // The bind comes before the control is registered, so what controle() returns is
                // already tied to its field.
                e->bind(m_fontes.value(detalhe), def.name);
                if (def.name == campoPB(c::PercRec))
                    e->setValidator(new LimiteDigitado(e, 3));
                auto *r = new QLabel(legendaPB(def.name), grupo);
                r->setBuddy(e);
                // Three label and edit pairs per row fill six grid columns: the fifth field, i =
                // 4, goes to row 1, columns 2 and 3.
                g->addWidget(r, i / 3, (i % 3) * 2);
                g->addWidget(e, i / 3, (i % 3) * 2 + 1);
                // The key joins the detail and the field name with a dot, because the same field,
                // such as the period, exists in several details.
                m_controles.insert(detalhe + u'.' + def.name, e);
                ++i;
            }
            // The number of rows used, rounded up: 7 fields give (7 + 2) / 3 = 3, so rows 0 to 2
            // hold the edits, the buttons take row 3 and the grid row 4.
            const int linhaBotoes = (i + 2) / 3;
            auto *nav = new platform::ui::Navigator(grupo);
            nav->setDataSource(m_fontes.value(detalhe));
            nav->setVisibleActions({AcaoPB::First, AcaoPB::Prior, AcaoPB::Next, AcaoPB::Last, AcaoPB::Insert,
                                    AcaoPB::Delete, AcaoPB::Edit, AcaoPB::Post, AcaoPB::Cancel});
            // Runs before an action on this detail. It returns success in every case, so it never
            // blocks the action; it only prepares the focus for an insert.
            m_fontes.value(detalhe)->setBeforeAction([this, detalhe](AcaoPB a) -> Status {
                if (a == AcaoPB::Insert) {
                    // Como o clique no navegador: o campo deixado não é conferido, a
                    // linha nova começa pelo período.
                    QWidget *periodo = controle(detalhe, campoPB(c::Periodo));
                    // The zero timer postpones the move until control returns to the event loop,
                    // after the insert has been carried out, so the period receives the focus in
                    // the new row and not in the old one.
                    QTimer::singleShot(0, periodo, [this, periodo] { m_verificacoes->moveFocusUnchecked(periodo); });
                }
                return {};
            });
            m_navegadores.insert(detalhe, nav);
            m_verificacoes->addSkipTarget(nav);
            auto *conferir = new QPushButton(QStringLiteral("&Conferir"), grupo);
            conferir->setAutoDefault(false);
            m_conferir.insert(detalhe, conferir);
            auto *lb = new QHBoxLayout;
            lb->addWidget(nav);
            lb->addWidget(conferir);
            lb->addStretch();
            g->addLayout(lb, linhaBotoes, 0, 1, 6);
            auto *grade = new platform::ui::DbGrid(grupo);
            QList<platform::ui::DatasetModel::Column> colunas;
            // The tab with two groups has no other overview of its rows, so its grids show each
            // visible field; the others show the period and, for some details, the declaration
            // type.
            if (p.registros.size() > 1) {
                for (const platform::db::FieldDef &def : t->fieldDefs())
                    if (!ocultos.contains(def.name))
                        colunas.append(platform::ui::DatasetModel::Column(def.name, legendaPB(def.name)));
            } else {
                colunas.append(platform::ui::DatasetModel::Column(campoPB(c::Periodo), QStringLiteral("Período")));
                if (comTipoDecl.contains(detalhe))
                    colunas.append(platform::ui::DatasetModel::Column(campoPB(c::TipoDecl),
                                                                      QStringLiteral("Tipo Declaração")));
            }
            // Rows are changed through the edits alone; the grid serves to look and to move
            // between records.
            for (auto &coluna : colunas)
                coluna.readOnly = true;
            grade->setDataSource(m_fontes.value(detalhe), colunas);
            grade->setReadOnly(true);
            m_verificacoes->addSkipTarget(grade);
            g->addWidget(grade, linhaBotoes + 1, 0, 1, 6);
            lp->addWidget(grupo);
            // Posts the row being edited and opens the next one, for entry in sequence. The order
            // matters: check the field in focus, move typed text into the record, post, insert. A
            // failure at any step ends the sequence and leaves the row as it is for correction.
            connect(conferir, &QPushButton::clicked, this, [this, detalhe, conferir] {
                platform::db::Table *t = tabela(detalhe);
                // With nothing being edited there is no row to post, and the click has no effect,
                // not even a new row.
                if (!t->isEditing())
                    return;
                // The field still in focus may not have gone through its exit check yet, so it is
                // checked here; a refused value must not reach the post.
                if (QWidget *foco = focusWidget(); foco && !m_verificacoes->check(foco, conferir))
                    return;
                if (Status s = m_fontes.value(detalhe)->updateRecord(); !s)
                    return mostrarFalhaPB(this, s);
                if (Status s = t->post(); !s)
                    return mostrarFalhaPB(this, s);
                // Inserts through the navigator, as its own insert button would, so the entry
                // continues in a fresh row.
                mostrarFalhaPB(this, navegador(detalhe)->run(AcaoPB::Insert));
            });

            // As conferências ao sair dos campos.
            const auto emEdicao = [t] { return t->isEditing(); };
            if (QWidget *periodo = controle(detalhe, campoPB(c::Periodo))) {
                // For detail 20 the period is checked even when no row is being edited, with a
                // message of its own; in the other details leaving the field while just browsing
                // is not checked.
                const bool sempre = detalhe == u"20";
                const QString mensagem = sempre ? QStringLiteral("Período 2 informado incorretamente.")
                                                : QStringLiteral("Período informado incorretamente.");
                m_verificacoes->attach(periodo, [this, periodo, emEdicao, sempre, mensagem](platform::ui::FieldExit &) -> Status {
                    if (!sempre && !emEdicao())
                        return {};
                    if (PeriodoDigitadoValido(static_cast<QLineEdit *>(periodo)->text()))
                        return {};
                    platform::ui::showInformation(this, mensagem);
                    return platform::ui::silentAbort();
                });
            }
            // Unlike the period, this check has no test for editing: the text shown is validated
            // whenever the user leaves the field. The payment regime below works the same way.
            if (QWidget *tipo = controle(detalhe, campoPB(c::TipoDecl)))
                m_verificacoes->attach(tipo, [this, tipo](platform::ui::FieldExit &) -> Status {
                    if (regras::TipoDeclaracaoValido(static_cast<QLineEdit *>(tipo)->text()))
                        return {};
                    platform::ui::showInformation(this, QStringLiteral("Tipo de Declaração incorreta."));
                    return platform::ui::silentAbort();
                });
            if (QWidget *regime = controle(detalhe, campoPB(c::RegimePagamento)))
                m_verificacoes->attach(regime, [this, regime](platform::ui::FieldExit &) -> Status {
                    if (regras::RegimePagamentoValido(static_cast<QLineEdit *>(regime)->text()))
                        return {};
                    platform::ui::showInformation(this, QStringLiteral("Regime de Pagamento incorreto."));
                    return platform::ui::silentAbort();
                });
            // The product gets two hooks: the exit check looks up the typed code and fills in the
            // description, and the event filter opens the search on entering the field.
            if (QWidget *produto = controle(detalhe, campoPB(c::CodigoProduto))) {
                m_verificacoes->attach(produto, [this, detalhe](platform::ui::FieldExit &) {
                    return conferirProduto(detalhe);
                });
                produto->installEventFilter(this);
            }
        }
        m_paginas->addTab(pagina, QString::fromUtf8(p.titulo));
    }

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    m_fechar->setToolTip(QStringLiteral("Fechar Janela"));
    m_fechar->setAutoDefault(false);
    botoes->addWidget(m_fechar);
    layout->addLayout(botoes);
    m_verificacoes->addSkipTarget(m_fechar);
    connect(m_fechar, &QPushButton::clicked, this, [this] { reject(); });
    // O menu do botão direito. O Esc fecha pela própria janela, que antes pergunta pelas
    // linhas em edição; o item faz o mesmo caminho.
    auto *fecharJanela = new QAction(QStringLiteral("Fechar Janela"), this);
    connect(fecharJanela, &QAction::triggered, this, [this] { close(); });
    auto *pesquisa = new QAction(QStringLiteral("Pesquisa de campo"), this);
    pesquisa->setShortcut(Qt::Key_F2);
    // F2 acts only when the product field of detail 19 or 20 has the focus; elsewhere in the
    // window it does nothing.
    connect(pesquisa, &QAction::triggered, this, [this] {
        for (const QString &detalhe : {QStringLiteral("19"), QStringLiteral("20")})
            if (QWidget *produto = controle(detalhe, campoPB(c::CodigoProduto)); produto && produto->hasFocus())
                PesquisaProduto(detalhe);
    });
    addActions({fecharJanela, pesquisa});
    // Makes the right button show the actions added to the dialog just above.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    resize(980, 640);
}

void TFrmPostosCombustiveisPB::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Checks are on again each time the window appears, since a previous successful reject() left
    // the closing mark set.
    m_verificacoes->setClosing(false);
}

// Opens the item search when the user enters an empty product field of a new row. An existing row,
// or one that already has a code, is left alone, so passing through the field does not reopen the
// search.
bool TFrmPostosCombustiveisPB::eventFilter(QObject *objeto, QEvent *evento)
{
    for (const QString &detalhe : {QStringLiteral("19"), QStringLiteral("20")}) {
        if (objeto != controle(detalhe, campoPB(c::CodigoProduto)))
            continue;
        // Looked up after the object has matched, so the table belongs to the same detail as the
        // field that received the event.
        platform::db::Table *t = tabela(detalhe);
        // Numa linha nova, a pesquisa de itens abre ao entrar no produto (o F2 é da janela).
        // A volta da janela ao primeiro plano (a própria pesquisa que fechou) não é entrar no campo.
        if (evento->type() == QEvent::FocusIn && t->state() == platform::db::DatasetState::Insert
            && static_cast<QLineEdit *>(objeto)->text().isEmpty()
            && static_cast<QFocusEvent *>(evento)->reason() != Qt::ActiveWindowFocusReason
            && static_cast<QFocusEvent *>(evento)->reason() != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, [this, detalhe] { PesquisaProduto(detalhe); });
    }
    // The event is handed on in every case; consuming the focus event would stop the edit from
    // reacting to it.
    return QDialog::eventFilter(objeto, evento);
}

// Moves the focus only to a control that can take it. A field on a tab that is not in front counts
// as not visible, so the request is then ignored and the tab does not change.
void TFrmPostosCombustiveisPB::focarCampo(const QString &detalhe, const QString &campo)
{
    QWidget *controle = this->controle(detalhe, campo);
    if (controle && controle->isVisible() && controle->isEnabled() && controle->focusPolicy() != Qt::NoFocus)
        controle->setFocus(Qt::OtherFocusReason);
}

// Puts the code chosen in the search into the row being edited. Outside editing, or without a
// search function, nothing happens, and a cancelled search leaves the current code untouched.
void TFrmPostosCombustiveisPB::PesquisaProduto(const QString &detalhe)
{
    platform::db::Table *t = tabela(detalhe);
    if (!t || !t->isEditing() || !m_escolherItem)
        return;
    if (const auto id = m_escolherItem()) {
        auto *e = static_cast<QLineEdit *>(controle(detalhe, campoPB(c::CodigoProduto)));
        // Record and edit both receive the code: the field alone might leave old text on screen,
        // and a later updateRecord() would carry that text back. The description is not set here;
        // it comes from conferirProduto when the field is left.
        t->field(campoPB(c::CodigoProduto)).setAsString(QString::number(*id));
        e->setText(QString::number(*id));
    }
}

// Exit check of the product code. It looks the code up among the items and, when found, writes the
// code and description into the row; a failure keeps the user in the field.
Status TFrmPostosCombustiveisPB::conferirProduto(const QString &detalhe)
{
    platform::db::Table *t = tabela(detalhe);
    if (!t->isEditing())
        return {};
    // The code just typed may still be only in the edit, so it is moved into the record before the
    // field is read below.
    if (Status s = m_fontes.value(detalhe)->updateRecord(); !s)
        return s;
    // There are three outcomes: an error of the lookup itself, a success without a product, and a
    // product. The first is returned as it is; the second shows its own message and then aborts
    // silently.
    auto produto = ProcurarProdutoPosto(*m_itens, t->field(campoPB(c::CodigoProduto)).asString());
    if (!produto)
        return produto.error();
    if (!produto->has_value()) {
        platform::ui::showError(this, MensagemProdutoNaoEncontrado());
        return platform::ui::silentAbort();
    }
    // The code found in the register replaces the one typed, so the row holds the register's form.
    // The description written next is also what resolverPendente uses to decide whether an
    // unfinished row is worth keeping.
    t->field(campoPB(c::CodigoProduto)).setAsString((*produto)->codigo);
    t->field(campoPB(c::Descricao_SemAcento)).setAsString((*produto)->descricao);
    return {};
}

// Settles an unposted row before the window closes. It returns true when closing may go on, with
// nothing pending, the row posted or the row discarded, and false when the user cancels or an
// operation fails.
bool TFrmPostosCombustiveisPB::resolverPendente(const QString &detalhe, const QString &nome)
{
    platform::db::Table *t = tabela(detalhe);
    if (!t || !t->isEditing())
        return true;
    // Brings the last typed values into the record before the description is tested. A failure
    // here goes to the log and does not stop the closing by itself.
    platform::logFailure(m_fontes.value(detalhe)->updateRecord(), u"postos PB: valores digitados ao fechar");
    // A linha sem a descrição do produto é desfeita sem pergunta; a que a tem pode
    // ser gravada.
    if (t->field(campoPB(c::Descricao_SemAcento)).asString().trimmed().isEmpty()) {
        // A silent abort from cancel() is taken as a normal discard; any other failure is shown
        // and keeps the window open.
        const Status cancelado = t->cancel();
        if (!cancelado && !platform::ui::isSilentAbort(cancelado.error())) {
            mostrarFalhaPB(this, cancelado);
            return false;
        }
        return true;
    }
    const platform::ui::Button resposta = platform::ui::showMessage(
        this, platform::ui::MessageKind::Confirmation,
        QStringLiteral("Há alterações não gravadas em ") + nome + QStringLiteral(".\nDeseja gravá-las?"),
        platform::ui::Button::Yes | platform::ui::Button::No | platform::ui::Button::Cancel);
    // Cancel means staying in the window with the row still in editing, unlike No, which throws
    // the changes away and closes.
    if (resposta == platform::ui::Button::Cancel)
        return false;
    if (resposta == platform::ui::Button::Yes) {
        // A row refused by the post stays pending and the window remains open, so that the user
        // can correct it or choose to discard it.
        if (Status s = t->post(); !s) {
            mostrarFalhaPB(this, s);
            return false;
        }
        return true;
    }
    // O cancelamento dos encerrantes termina a ação sem mensagem: aqui ele só descarta.
    const Status cancelado = t->cancel();
    if (!cancelado && !platform::ui::isSilentAbort(cancelado.error())) {
        mostrarFalhaPB(this, cancelado);
        return false;
    }
    return true;
}

void TFrmPostosCombustiveisPB::reject()
{
    // "&Fechar" passa pelo mesmo caminho do Esc e do botão da janela.
    if (const Status s = platform::ui::leaveWindow(this); !s) {
        if (!platform::ui::isSilentAbort(s))
            mostrarFalhaPB(this, s);
        return;
    }
    // Set only after leaving was accepted. Had it been set earlier, a user who chose to stay would
    // go on working with the window marked as closing.
    m_verificacoes->setClosing(true);
    QDialog::reject();
}

} // namespace fiscal::combustiveis::janelas
