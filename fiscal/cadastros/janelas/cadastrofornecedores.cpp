/*
 * Windows for the registry of suppliers and customers: a browsing window, an edit dialog, a log of
 * changed fields and a search dialog, working over dataset objects handed in by the caller. The
 * browsing window opens the edit dialog, which finds a participant by its formatted number, copies
 * between screen and DadosFornecedor, and writes through the cadastros functions. Because the
 * windows share the table cursor, a search, a grid move or a lookup in one of them changes the
 * current record for the others. Methods that can fail return a Status, and the button and menu
 * connections turn it into a message. Searches for accounts, municipalities and countries come
 * from the caller as optional services, and without them the related commands do nothing.
 */
#include "fiscal/cadastros/janelas/cadastrofornecedores.h"
#include "fiscal/cadastros/janelas/campoconta.h"
#include "fiscal/cadastros/janelas/comboprefixo.h"
#include "common/regras/facilitadigitacao.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/deleteall.h"
#include "platform/db/dataset.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/text/brdate.h"
#include "platform/ui/command.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/searchlabel.h"
#include "platform/ui/servicehooks.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace c = fiscal::campos;
using cadastros::DadosFornecedor;
using platform::Status;

namespace {

QString campoForn(const char *nome) { return QString::fromUtf8(nome); }

// Every entry opens with a two-digit code, from 03 to 13 without gaps. TAlteraCadForn loads the
// list into the combo bound to Nr_Campo, so the code has to stay at the front of each text.
const QStringList kItensCampoAlterado = {
    QStringLiteral("03 - Nome"),        QStringLiteral("04 - Cód. País"),   QStringLiteral("05 - CNPJ"),
    QStringLiteral("06 - CPF"),         QStringLiteral("07 - IE"),          QStringLiteral("08 - Cód. Município"),
    QStringLiteral("09 - Suframa"),     QStringLiteral("10 - Endereço"),    QStringLiteral("11 - Número"),
    QStringLiteral("12 - Complemento"), QStringLiteral("13 - Bairro"),
};

// End point for the Status of a click handler, since a Qt slot has no caller to return it to. A
// silent abort is skipped because the code that raised it has already told the user what was
// wrong.
void mostrarFalha(QWidget *janela, const Status &s)
{
    if (!s && !platform::ui::isSilentAbort(s.error()))
        platform::ui::showError(janela, s.error());
}

} // namespace

// The first two characters are the stored value: dadosDaTela keeps left(2) of the chosen text, so
// "10- Remetente ME/EPP - Oper. Interest." is saved as "10", and mostrarDados finds the item again
// by that prefix. Entries must therefore keep distinct two-character codes, and the first one is
// also the fallback for an empty or unknown code.
const QStringList &ItensPorteFornecedor()
{
    static const QStringList itens = {QStringLiteral("00- Operações Internas"),
                                      QStringLiteral("10- Remetente ME/EPP - Oper. Interest."),
                                      QStringLiteral("20- Remetente não é ME/EPP - Oper. Interest.")};
    return itens;
}

// The text is split once, on the first call, and the same list is returned by reference
// afterwards. These are suggestions, not a closed set, because the combo that shows them is
// editable.
const QStringList &TiposLogradouro()
{
    static const QStringList tipos = QStringLiteral(
        "RUA|ACESSO|AEROPORTO|ALAMEDA|ATALHO|AVENIDA|BECO|BOULEVARA|CAMINHO|CHACARA|CONJUNTO|CAMPO|CORREDOR|"
        "ENTRONCAM.|ESPLANADA|ESTIVA|ESTACAO|ESTRADA|FAZENDA|FERROVIA|GALERIA|JARDIM|LADEIRA|LAGO|LAGOA|LARGE|"
        "MORRO|PARQUE|PASSAGEM|PRACA|PRAIA|PARQUE|PORTO|PASSEIO|RODOVIA|RUELA|RIO|SITIO|SUP QUADRA|TRAVESSA|VALE|"
        "VIADUTO|VIELA|VIA|VILA|VARGEM").split(u'|');
    return tipos;
}

// --- edição ---------------------------------------------------------------------------

TFEdtFornLv::TFEdtFornLv(QWidget *parent, cadastros::TabelasFornecedor tabelas, ServicosFornecedor servicos)
    : QDialog(parent), m_tabelas(tabelas), m_servicos(std::move(servicos))
{
    // Each entry states whether the caller supplied that service. The pesquisar methods test the
    // same callables again before using them, so a missing one leaves the key without effect.
    platform::ui::declareHooks(this, {{"pesquisarMunicipio", bool(m_servicos.pesquisarMunicipio)},
                                      {"pesquisarPais", bool(m_servicos.pesquisarPais)},
                                      {"pesquisarConta", bool(m_servicos.pesquisarConta)}});
    setWindowTitle(QStringLiteral("Pesquisa/Cadastro de Fornecedores e Clientes"));
    setMinimumWidth(820);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QGridLayout;
    int linha = 0;
    // Builds a label and edit pair at the current row and, when a member pointer is given, ties
    // the edit to that member of DadosFornecedor. Column 0 is the left half of the form and column
    // 2 the right half.
    const auto campo = [&](const QString &rotulo, QString DadosFornecedor::*membro, int maximo, int coluna = 0) {
        auto *edit = new QLineEdit(this);
        if (maximo > 0)
            edit->setMaxLength(maximo);
        auto *r = new QLabel(rotulo, this);
        r->setBuddy(edit);
        form->addWidget(r, linha, coluna);
        form->addWidget(edit, linha, coluna + 1);
        // Only a right-hand field closes the row. A field standing alone on the left needs an
        // explicit ++linha after it, as the number and the name have, or the next left field would
        // land in the same cell.
        if (coluna > 0)
            ++linha;
        // m_campos drives both directions, screen to data and data to screen, so a field added
        // here with its member is loaded and saved with no further code.
        if (membro)
            m_campos.emplace_back(membro, edit);
        return edit;
    };
    // The number is passed without a member and so stays out of m_campos. mostrarDados can then
    // refill the other fields without overwriting the number that was just typed, and dadosDaTela
    // reads it separately in order to format it.
    m_cgc = campo(QStringLiteral("Cnpj/Cpf/Mf"), nullptr, 18);
    ++linha;
    m_razao = campo(QStringLiteral("Razão Social"), &DadosFornecedor::razaoSocial, 40);
    // Um clique no rótulo do nome leva ao campo.
    if (auto *rotulo = qobject_cast<QLabel *>(form->itemAtPosition(linha, 0)->widget()))
        platform::ui::focusOnLabelClick(rotulo, m_razao);
    ++linha;
    m_ie = campo(QStringLiteral("Inscr. Estadual"), &DadosFornecedor::inscricaoEstadual, 18);
    m_uf = campo(QStringLiteral("UF"), &DadosFornecedor::estado, 2, 2);
    m_contaForn = campo(QStringLiteral("Conta Forn. (F2)"), &DadosFornecedor::contaFornecedor, 9);
    m_contaClie = campo(QStringLiteral("Conta Cliente (F2)"), &DadosFornecedor::contaCliente, 9, 2);
    // As contas na forma do plano, como a integração as leva ao diário.
    MascaraDeConta(m_contaForn);
    // Fields under this mask are read back through ContaDigitada in dadosDaTela, not through
    // text(). Another masked account field would need the same treatment there.
    MascaraDeConta(m_contaClie);
    form->addWidget(new QLabel(QStringLiteral("Porte"), this), linha, 0);
    m_porte = new QComboBox(this);
    m_porte->addItems(ItensPorteFornecedor());
    form->addWidget(m_porte, linha++, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Tipo Logradouro"), this), linha, 0);
    m_tipoRua = new QComboBox(this);
    // Editable so that a stored street type that is not in the list can still be shown and saved
    // as it is.
    m_tipoRua->setEditable(true);
    m_tipoRua->addItems(TiposLogradouro());
    form->addWidget(m_tipoRua, linha++, 1);
    campo(QStringLiteral("Endereço"), &DadosFornecedor::endereco, 60);
    campo(QStringLiteral("Número"), &DadosFornecedor::numero, 60, 2);
    campo(QStringLiteral("Complemento"), &DadosFornecedor::complemento, 60);
    campo(QStringLiteral("Bairro"), &DadosFornecedor::bairro, 60, 2);
    m_codMun = campo(QStringLiteral("Cód. Município (F2)"), &DadosFornecedor::codigoMunicipio, 7);
    m_municipio = campo(QStringLiteral("Município"), &DadosFornecedor::municipio, 60, 2);
    m_cep = campo(QStringLiteral("CEP"), &DadosFornecedor::cep, 10);
    m_telefone = campo(QStringLiteral("Telefone"), &DadosFornecedor::telefone, 20, 2);
    m_codPais = campo(QStringLiteral("Cód. País (F2)"), &DadosFornecedor::codigoPais, 5);
    m_pais = campo(QStringLiteral("País"), &DadosFornecedor::pais, 60, 2);
    campo(QStringLiteral("Suframa"), &DadosFornecedor::suframa, 10);
    campo(QStringLiteral("Inscr. Municipal"), &DadosFornecedor::inscricaoMunicipal, 30, 2);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    layout->addLayout(form);

    m_fonte = new platform::ui::DataSource(m_tabelas.fornecedores, this);
    // The grid here is for finding and picking a row. Typed data goes to the table through
    // GravarFornecedor when Ok is pressed, not by editing cells.
    m_fonte->setAutoEdit(false);
    m_grade = new platform::ui::DbGrid(this);
    m_grade->setDataSource(m_fonte, {{campoForn(c::CGC), QStringLiteral("Cnpj/Mf")},
                                     {campoForn(c::Razao_Social), QStringLiteral("Razão Social")},
                                     {campoForn(c::Inscricao_Estadual), QStringLiteral("Inscr. Estadual")},
                                     {campoForn(c::Estado), QStringLiteral("UF")},
                                     {campoForn(c::CodCtaForn), QStringLiteral("Conta Forn.")},
                                     {campoForn(c::CodCtaClie), QStringLiteral("Conta Cliente")}});
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_grade, 1);
    auto *nota = new QLabel(QStringLiteral("É importante preencher esta tela completamente pois estas informações "
                                           "serão exportadas oportunamente para o SPED - Escrituração Fiscal Digital"),
                            this);
    nota->setWordWrap(true);
    nota->setStyleSheet(QStringLiteral("color: blue"));
    layout->addWidget(nota);

    auto *botoes = new QHBoxLayout;
    m_apagar = new QPushButton(QStringLiteral("Apagar"), this);
    m_apagar->setToolTip(QStringLiteral("Registro Atual"));
    m_alteracoes = new QPushButton(QStringLiteral("Alterações"), this);
    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    for (QPushButton *b : {m_apagar, m_alteracoes, m_ok, m_cancelar}) {
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
        // one of them. keyPressEvent gives Enter another use in this window.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    // Index 2 falls after the first two buttons, which puts the free space between Apagar and
    // Alterações on the left and Ok and Cancelar on the right.
    botoes->insertStretch(2);
    layout->addLayout(botoes);

    // The check on the number runs when its field is left. Cancelar and the grid are registered as
    // skip targets, since giving up or picking an existing row must not demand a valid number
    // first.
    m_verificacoes = new platform::ui::ExitChecks(this);
    m_verificacoes->addSkipTarget(m_cancelar);
    m_verificacoes->addSkipTarget(m_grade);
    m_verificacoes->attach(m_cgc, [this](platform::ui::FieldExit &saida) { return sairDoNumero(saida); });
    // This exit rule only rewrites the text without punctuation. It returns success in every case,
    // so it does not hold the user in the field.
    m_verificacoes->attach(m_cep, [this](platform::ui::FieldExit &) -> Status {
        m_cep->setText(cadastros::CepSemPontuacao(m_cep->text()));
        return {};
    });

    connect(m_ok, &QPushButton::clicked, this, [this] { mostrarFalha(this, OkClick()); });
    connect(m_cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
    connect(m_apagar, &QPushButton::clicked, this, [this] { mostrarFalha(this, ApagarClick()); });
    connect(m_alteracoes, &QPushButton::clicked, this, [this] { AlteracoesClick(); });
    connect(m_grade, &QAbstractItemView::doubleClicked, this, [this] { copiarLinhaDaGrade(); });
    // textEdited fires for typing but not for setText, so the name filled in by mostrarDados does
    // not start a search and move the table cursor away from the record just loaded.
    connect(m_razao, &QLineEdit::textEdited, this, [this](const QString &texto) {
        platform::db::Table &f = *m_tabelas.fornecedores;
        // The index is switched only when another one is active, and it stays on the name
        // afterwards. A failure is logged and the search is still tried, because an error box at
        // each keystroke would stop the typing.
        if (f.indexName() != QStringLiteral("RAZAO SOCIAL INDEX"))
            platform::logFailure(f.setIndexName(QStringLiteral("RAZAO SOCIAL INDEX")),
                                 QStringLiteral("Ordenando os participantes pelo nome"));
        // With both options on, typing "sil" can stop at a name that begins with "SIL". An emptied
        // field starts no search and leaves the cursor where it was.
        platform::db::LocateOptions opcoes;
        opcoes.partialKey = true;
        opcoes.caseInsensitive = true;
        if (!texto.isEmpty())
            platform::valueOrLogged(f.locate(campoForn(c::Razao_Social), {texto}, opcoes), false,
                                    QStringLiteral("Procurando o participante pelo nome"));
    });

    // O menu da grade move os registros.
    m_grade->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Each action is added to the grid, where it serves as both menu item and shortcut. The
    // shortcut context limits the keys to the grid and its children, so Page Up or Ctrl+Home in a
    // text field keeps its usual meaning.
    const auto mover = [this](const QString &texto, QKeySequence tecla, platform::ui::RecordKey chave) {
        auto *acao = new QAction(texto, this);
        acao->setShortcut(tecla);
        acao->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(acao, &QAction::triggered, this, [this, chave] {
            mostrarFalha(this, platform::ui::moveRecord(*m_tabelas.fornecedores, chave));
        });
        m_grade->addAction(acao);
    };
    mover(QStringLiteral("Primeiro registro"), QKeySequence(Qt::CTRL | Qt::Key_Home), platform::ui::RecordKey::First);
    mover(QStringLiteral("Registro anterior"), QKeySequence(Qt::Key_PageUp), platform::ui::RecordKey::Prior);
    mover(QStringLiteral("Próximo registro"), QKeySequence(Qt::Key_PageDown), platform::ui::RecordKey::Next);
    mover(QStringLiteral("Último registro"), QKeySequence(Qt::CTRL | Qt::Key_End), platform::ui::RecordKey::Last);
}

TFEdtFornLv::~TFEdtFornLv() = default;

// Must run before the dialog is shown: showEvent looks at m_numeroInicial to choose between blank
// fields and the suggestion, and sairDoNumero later compares the typed number with it.
void TFEdtFornLv::definirNumero(const QString &numero)
{
    m_numeroInicial = numero;
    m_cgc->setText(numero);
}

// Gathers the screen into a record without checking anything; OkClick applies the refusals to the
// result. Only the two account fields go through ContaDigitada, the others being taken as typed.
DadosFornecedor TFEdtFornLv::dadosDaTela() const
{
    DadosFornecedor d;
    // O número sempre na forma do cadastro, também o que veio do documento e não foi
    // conferido na saída do campo: é por essa forma que as notas o procuram.
    d.cgc = cadastros::FormatarCnpjCpf(m_cgc->text());
    for (const auto &[membro, edit] : m_campos)
        d.*membro = edit == m_contaForn || edit == m_contaClie ? ContaDigitada(edit) : edit->text();
    d.porte = m_porte->currentText().left(2);
    d.tipoRua = m_tipoRua->currentText();
    return d;
}

// Fills everything except the number, which callers set themselves when it has to change. Members
// that are empty in d clear their fields, so nothing from the participant shown before remains.
void TFEdtFornLv::mostrarDados(const DadosFornecedor &d)
{
    for (const auto &[membro, edit] : m_campos)
        edit->setText(d.*membro);
    // Starts at the first item and moves only on a prefix match: "20" selects index 2, while an
    // empty or unknown code stays at index 0. The emptiness test is needed because startsWith is
    // true for an empty string.
    int porte = 0;
    for (int i = 0; i < m_porte->count(); ++i)
        if (!d.porte.isEmpty() && m_porte->itemText(i).startsWith(d.porte))
            porte = i;
    m_porte->setCurrentIndex(porte);
    // Dropping the selection clears the editable text, so the stored type has to be written after
    // it, not before.
    m_tipoRua->setCurrentIndex(-1);
    m_tipoRua->setEditText(d.tipoRua);
}

void TFEdtFornLv::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // OkClick and CancelarClick set this flag when they close the dialog, so it is put back here
    // for the exit checks to work while the window is in use.
    m_verificacoes->setClosing(false);
    // With a number but no suggestion, as when the dialog comes from AlterarClick, the fields
    // start from an untouched m_sugestao. The stored record is brought in by sairDoNumero once the
    // number field is left.
    mostrarDados(m_numeroInicial.isEmpty() ? DadosFornecedor{} : m_sugestao);
    m_cgc->setFocus();
}

// Formats the number, refuses an invalid one, then looks it up. A known number loads its record;
// an unknown one prepares a new entry. A search error is returned to the exit check.
Status TFEdtFornLv::sairDoNumero(platform::ui::FieldExit &)
{
    const QString texto = cadastros::FormatarCnpjCpf(m_cgc->text());
    m_cgc->setText(texto);
    if (const QString recusa = cadastros::RecusaCnpjCpf(texto); !recusa.isEmpty()) {
        platform::ui::showError(this, recusa);
        // The reason has just been shown, so the abort is silent: it reports the refusal to the
        // exit check without bringing up a second message.
        return platform::ui::silentAbort();
    }
    auto achou = cadastros::LocalizarFornecedor(*m_tabelas.fornecedores, texto);
    if (!achou)
        return achou.error();
    if (*achou) {
        // LocalizarFornecedor leaves the table on the record it found, and LerFornecedor reads
        // whichever record is current. No cursor move may come between the two calls.
        mostrarDados(cadastros::LerFornecedor(*m_tabelas.fornecedores));
        // This code runs while the focus is still on its way out of the number field, and that
        // move would override a direct setFocus. The zero timer waits for the event loop, and
        // using the button as context drops the call if the button is destroyed first.
        QTimer::singleShot(0, m_ok, [ok = m_ok] { ok->setFocus(Qt::OtherFocusReason); });
    } else {
        // O número que o documento trouxe: a edição começa com o que ele já tem.
        const bool doDocumento = !m_numeroInicial.isEmpty() && texto == cadastros::FormatarCnpjCpf(m_numeroInicial);
        // For an unknown number other than the one the document brought, the fields are blanked,
        // so that a new participant does not inherit the data of the one shown before. Both
        // numbers are compared in formatted form, so differences in punctuation do not matter.
        mostrarDados(doDocumento ? m_sugestao : DadosFornecedor{});
    }
    return {};
}

// Takes the table's current record, which is the grid's current row, into the fields. Besides the
// grid, it serves Enter in the name field, where typing has already moved the cursor to the
// nearest name.
void TFEdtFornLv::copiarLinhaDaGrade()
{
    platform::db::Table &f = *m_tabelas.fornecedores;
    if (!f.isActive() || f.isEmpty())
        return;
    const DadosFornecedor d = cadastros::LerFornecedor(f);
    // The number is set by hand because mostrarDados does not touch it. It comes from a stored
    // record, and no exit check is called here.
    m_cgc->setText(d.cgc);
    mostrarDados(d);
    m_ok->setFocus(Qt::OtherFocusReason);
}

// Checks the screen, asks about the SPED change record when needed, writes and closes. A refusal
// already explained to the user returns success and leaves the dialog open for correction; an
// error Status is reserved for failures that the caller still has to show.
Status TFEdtFornLv::OkClick()
{
    // O número ainda não conferido (o foco nunca saiu dele) é conferido agora.
    if (m_cgc->hasFocus() && !m_verificacoes->check(m_cgc, m_ok))
        return {};
    // The screen is read only after the number check, because that check may reformat the number
    // and load a stored record into the fields.
    const DadosFornecedor d = dadosDaTela();
    if (const QString recusa = cadastros::RecusaCamposEmBranco(d); !recusa.isEmpty()) {
        platform::ui::showWarning(this, recusa);
        return {};
    }
    if (const QString recusa = cadastros::RecusaInscricaoEstadual(d.inscricaoEstadual, d.estado); !recusa.isEmpty()) {
        platform::ui::showError(this, recusa);
        return {};
    }
    platform::db::Table &f = *m_tabelas.fornecedores;
    // A pending edit is dropped before the search, which moves the cursor. What the user typed is
    // not lost, as it is already in d. If the cancel fails, it is logged and saving goes on.
    if (f.isEditing())
        platform::logFailure(f.cancel(), QStringLiteral("Cancelando a edição pendente do participante"));
    auto achou = cadastros::LocalizarFornecedor(f, d.cgc);
    if (!achou)
        return achou.error();
    // Stays empty for a new number, for a change that needs no question, for the answer No and for
    // a blank date. GravarFornecedor receives a date only when the user confirmed a valid one.
    std::optional<QDate> data;
    // The test on *achou comes first because LerFornecedor would otherwise read an unrelated
    // current record and compare it with the new participant.
    if (*achou && cadastros::CompararFornecedor(cadastros::LerFornecedor(f), d).perguntar) {
        const platform::ui::Button resposta = platform::ui::showMessage(
            this, platform::ui::MessageKind::Information,
            QStringLiteral("Houve alteração no cadastro. Deseja registrar\r"
                           "esta alteração no registro 0150 do SPED?\r"
                           "É recomendável que se faça este registro."),
            platform::ui::Button::Yes | platform::ui::Button::No);
        if (resposta == platform::ui::Button::Yes) {
            const QString hoje = platform::text::BrDate::formatDate(QDate::currentDate());
            const QString digitada = platform::ui::inputBox(this, QStringLiteral("Registro 0150 - SPED"),
                                                            QStringLiteral("Confirme a data de alteração dos dados:"),
                                                            hoje);
            // An emptied date box gives up only the dated record, and the registry data is still
            // saved. A date that cannot be parsed stops the whole save with the dialog still open.
            if (!digitada.trimmed().isEmpty()) {
                const QDate quando = platform::text::BrDate::parseDate(digitada);
                if (!quando.isValid()) {
                    platform::ui::showError(this, QStringLiteral("Data inválida."));
                    return {};
                }
                data = quando;
            }
        }
    }
    // On failure the dialog stays open with the typed data, and m_cgcGravado keeps its former
    // value.
    if (Status s = cadastros::GravarFornecedor(m_tabelas, d, data); !s)
        return s;
    // Set only after a successful write. EscolherFornecedor takes this formatted number as its
    // result, which may differ in punctuation from the one it was given.
    m_cgcGravado = d.cgc;
    // Closing moves the focus, so the flag has to be set before done() for the exit checks to know
    // that the window is going away.
    m_verificacoes->setClosing(true);
    done(QDialog::Accepted);
    return {};
}

// Drops a pending edit so that the shared table does not stay in edit state for the window behind.
// It calls done() directly, because reject() is overridden to come back here and would recurse.
void TFEdtFornLv::CancelarClick()
{
    platform::db::Table &f = *m_tabelas.fornecedores;
    if (f.isEditing())
        platform::logFailure(f.cancel(), QStringLiteral("Cancelando a edição do participante"));
    m_verificacoes->setClosing(true);
    done(QDialog::Rejected);
}

// QDialog calls this for Esc, so the key gets the same cleanup as the Cancelar button.
void TFEdtFornLv::reject() { CancelarClick(); }

// Deletes the table's current record, which need not be the participant typed in the fields. The
// name in the question is read from that same record, so the user sees what will go.
Status TFEdtFornLv::ApagarClick()
{
    platform::db::Table &f = *m_tabelas.fornecedores;
    if (!f.isActive() || f.isEmpty())
        return {};
    const QString nome = f.field(campoForn(c::Razao_Social)).asString();
    if (!platform::ui::askYesCancel(this, QStringLiteral("Confirma a exclusão deste registro:\r") + nome))
        return {};
    return f.deleteRecord();
}

void TFEdtFornLv::AlteracoesClick()
{
    if (!m_tabelas.alteracoes)
        return;
    // The log table is opened on first use and left open. If it cannot be opened, the window is
    // not created, since its controls are bound to that table.
    if (!m_tabelas.alteracoes->isActive())
        if (Status s = m_tabelas.alteracoes->open(); !s) {
            mostrarFalha(this, s);
            return;
        }
    // A janela-modelo se libera ao fechar.
    QPointer<TAlteraCadForn> log = new TAlteraCadForn(this, *m_tabelas.fornecedores, *m_tabelas.alteracoes);
    // exec() blocks until the log is closed. The form frees itself then, so it is not deleted
    // here, and the QPointer turns null instead of dangling.
    log->exec();
}

// An empty code counts as no choice and leaves the fields alone. Code and name are written
// together so that they always come from the same row of the search, and the focus then moves on
// to the CEP.
void TFEdtFornLv::pesquisarMunicipio()
{
    if (!m_servicos.pesquisarMunicipio)
        return;
    if (const auto escolhido = m_servicos.pesquisarMunicipio(this); escolhido && !escolhido->first.isEmpty()) {
        m_codMun->setText(escolhido->first);
        m_municipio->setText(escolhido->second);
        m_cep->setFocus();
    }
}

void TFEdtFornLv::pesquisarPais()
{
    if (!m_servicos.pesquisarPais)
        return;
    if (const auto escolhido = m_servicos.pesquisarPais(this); escolhido && !escolhido->first.isEmpty()) {
        m_codPais->setText(escolhido->first);
        m_pais->setText(escolhido->second);
        m_pais->setFocus();
    }
}

// The caller passes the field that had the focus, so one search serves both the supplier and the
// customer account.
void TFEdtFornLv::pesquisarConta(QLineEdit *campo)
{
    if (!m_servicos.pesquisarConta)
        return;
    if (const auto escolhida = m_servicos.pesquisarConta(this); escolhida && !escolhida->first.isEmpty())
        campo->setText(escolhida->first);
}

// Handles the keys that the focused control did not consume. F2 opens the search that belongs to
// the field and is swallowed on other fields too; keys without a special use go on to QDialog,
// which is what keeps Esc working.
void TFEdtFornLv::keyPressEvent(QKeyEvent *evento)
{
    QWidget *foco = focusWidget();
    if (evento->key() == Qt::Key_F2) {
        // The comparison with the two known edits is what makes the static_cast valid.
        if (foco == m_contaForn || foco == m_contaClie)
            pesquisarConta(static_cast<QLineEdit *>(foco));
        else if (foco == m_codMun)
            pesquisarMunicipio();
        else if (foco == m_codPais)
            pesquisarPais();
        return;
    }
    // Goes with the search in the name field: type the start of a name, the cursor moves to the
    // match, and Enter copies that record. This test must come before the general one below, which
    // discards Enter.
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && (foco == m_razao || foco == m_grade)) {
        copiarLinhaDaGrade();
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
        return;  // o Enter não aciona nenhum botão
    QDialog::keyPressEvent(evento);
}

// Runs the dialog and returns the number that was saved, or nullopt if the user gave up. The
// number and the suggestion are set before exec() because showEvent reads them.
std::optional<QString> EscolherFornecedor(QWidget *parent, cadastros::TabelasFornecedor tabelas,
                                          const QString &numero, ServicosFornecedor servicos,
                                          const DadosFornecedor &sugestao)
{
    TFEdtFornLv janela(parent, tabelas, std::move(servicos));
    janela.definirNumero(numero);
    janela.definirSugestao(sugestao);
    if (janela.exec() != QDialog::Accepted || janela.cgcGravado().isEmpty())
        return std::nullopt;
    return janela.cgcGravado();
}

// --- registro das alterações ------------------------------------------------------------

TAlteraCadForn::TAlteraCadForn(QWidget *parent, platform::db::Dataset &fornecedores, platform::db::Dataset &alteracoes)
    : TModelForm(parent), m_alteracoes(alteracoes)
{
    setWindowTitle(QStringLiteral("SPED - Alterações no Cadastro de Cliente/Fornecedor"));
    Panel4()->setText(QStringLiteral("SPED - Alterações no Cadastro de Cliente/Fornecedor"));
    ScrollBox1()->hide();
    auto *fonte = new platform::ui::DataSource(&alteracoes, this);
    setDataSource(fonte);
    // Fechar com uma linha em digitação não sai: o usuário grava ou cancela antes.
    fonte->setWindowLeave([this]() -> platform::Status {
        // Called here for its message. The abort that follows is silent so that the user does not
        // get two.
        podeFechar();
        return platform::ui::silentAbort();
    });
    // Só "&Fechar", que fecha como o Esc.
    BitBtn2()->setText(QStringLiteral("&Fechar"));
    BitBtn3()->hide();
    // The base form's own connection is removed first, otherwise one click would run both its
    // handler and the reject() below.
    QObject::disconnect(BitBtn2(), &QPushButton::clicked, this, nullptr);
    connect(BitBtn2(), &QPushButton::clicked, this, [this] { reject(); });

    // The participant is read once, while the window is being built, so the supplier table must
    // already be on the right record. The label does not follow later moves of the cursor.
    auto *participante = new QLabel(fornecedores.field(campoForn(c::CGC)).asString() + QStringLiteral("  -  ")
                                        + fornecedores.field(campoForn(c::Razao_Social)).asString(),
                                    this);
    corpo()->addWidget(participante);
    auto *form = new QFormLayout;
    auto *data = new platform::ui::DbDateEdit(this);
    data->bind(fonte, campoForn(c::Dt_Alt));
    data->setTypingAid(comum::BarraDaDataNoCampo);
    m_data = data;
    auto *campo = new ComboPrefixo(this, 2, ComboPrefixo::Item::Ultimo);
    campo->addItems(kItensCampoAlterado);
    campo->bind(fonte, campoForn(c::Nr_Campo));
    auto *anterior = new platform::ui::DbLineEdit(this);
    anterior->bind(fonte, campoForn(c::Cont_Ant));
    form->addRow(QStringLiteral("Data"), data);
    form->addRow(QStringLiteral("Campo"), campo);
    form->addRow(QStringLiteral("Conteúdo anterior"), anterior);
    corpo()->addLayout(form);
    m_grade = new platform::ui::DbGrid(this);
    m_grade->setDataSource(fonte, {{campoForn(c::Dt_Alt), QStringLiteral("Data")},
                                   {campoForn(c::Nr_Campo), QStringLiteral("Campo")},
                                   {campoForn(c::Cont_Ant), QStringLiteral("Conteúdo anterior")}});
    corpo()->addWidget(m_grade, 1);
}

// The focus goes to the date before the base class acts, so a control still being typed in loses
// the focus first and can finish its own exit handling. It also leaves the user on the first field
// of the row.
Status TAlteraCadForn::DBNavigator1BeforeAction(Action acao)
{
    m_data->setFocus();
    return TModelForm::DBNavigator1BeforeAction(acao);
}

// Besides answering, it shows the message when a row is being edited, so callers need no text of
// their own. It neither saves nor cancels the row.
bool TAlteraCadForn::podeFechar()
{
    if (!m_alteracoes.isEditing())
        return true;
    platform::ui::showInformation(this, QStringLiteral("Primeiramente, salve as alterações realizadas."));
    return false;
}

void TAlteraCadForn::reject()
{
    if (podeFechar())
        QDialog::reject();
}

// The close button of the window arrives here and Esc arrives in reject(), so both make the same
// test. Ignoring the event keeps the window open.
void TAlteraCadForn::closeEvent(QCloseEvent *evento)
{
    if (!podeFechar()) {
        evento->ignore();
        return;
    }
    TModelForm::closeEvent(evento);
}

// --- pesquisa -------------------------------------------------------------------------

TPesquisaFornecedor::TPesquisaFornecedor(QWidget *parent, platform::db::Dataset &fornecedores)
    : LookupDialog(parent), m_fornecedores(fornecedores)
{
    setWindowTitle(QStringLiteral("Vorn - Pesquisa de Fornecedores"));
    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    auto *form = new QFormLayout;
    m_cnpj = new QLineEdit(this);
    // Each 9 stands for a required digit, the other characters are fixed separators, and the part
    // after the semicolon sets the underscore as the blank.
    m_cnpj->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    m_nome = new QLineEdit(this);
    form->addRow(QStringLiteral("CNPJ"), m_cnpj);
    form->addRow(QStringLiteral("Nome"), m_nome);
    topo->addLayout(form, 1);
    // Has to come before okButton() and cancelButton() are placed in the layout, since this call
    // creates them.
    createButtons(QStringLiteral("&Ok"), QStringLiteral("&Cancelar"));
    topo->addWidget(okButton());
    topo->addWidget(cancelButton());
    layout->addLayout(topo);
    auto *progresso = new QProgressBar(this);
    progresso->setObjectName(QStringLiteral("ProgressBar1"));
    progresso->setValue(0);
    layout->addWidget(progresso);
    setDataset(m_fornecedores, {{campoForn(c::CGC), QStringLiteral("CNPJ/MF")},
                                {campoForn(c::Razao_Social), QStringLiteral("Razão Social")},
                                {campoForn(c::Inscricao_Estadual), QStringLiteral("Inscr. Estadual")},
                                {campoForn(c::Estado), QStringLiteral("UF")}},
               false);
    grid()->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grid(), 1);
    layout->addWidget(new QLabel(QStringLiteral("Selecione um fornecedor dando um clique duplo sobre seu nome"), this));
    chooseOnDoubleClick();
    connect(m_cnpj, &QLineEdit::textEdited, this, [this, progresso] {
        progresso->setValue(30);
        // Os algarismos digitados ganham a pontuação do cadastro antes da procura.
        const QString digitos = m_cnpj->text().remove(QRegularExpression(QStringLiteral("[^0-9]")));
        // With an input mask, text() keeps the separators: typing 12345 gives "12.345./-", whose
        // tail would match no stored number. Only the digits 12345 are passed on to be punctuated
        // again as a prefix.
        procurar(campoForn(c::CGC), cadastros::PrefixoCnpjPontuado(digitos));
        progresso->setValue(0);
    });
    connect(m_nome, &QLineEdit::textEdited, this, [this, progresso](const QString &texto) {
        progresso->setValue(30);
        procurar(campoForn(c::Razao_Social), texto);
        progresso->setValue(0);
    });
}

void TPesquisaFornecedor::showEvent(QShowEvent *evento)
{
    LookupDialog::showEvent(evento);
    m_cnpj->setFocus();
}

// Moves the cursor to the first record that begins with the text. Finding nothing is not an error
// and shows no message, since that is common while a word is half typed; only a failed search is
// reported.
void TPesquisaFornecedor::procurar(const QString &campo, const QString &texto)
{
    auto achou = cadastros::LocalizarPeloComeco(m_fornecedores, campo, texto);
    if (!achou)
        platform::ui::showError(this, achou.error());
}

// --- consulta ------------------------------------------------------------------------------

TFornecedor::TFornecedor(QWidget *parent, cadastros::TabelasFornecedor tabelas, ServicosFornecedor servicos)
    : TModelForm(parent), m_tabelas(tabelas), m_servicos(std::move(servicos))
{
    platform::ui::declareHooks(this, {{"pesquisarMunicipio", bool(m_servicos.pesquisarMunicipio)},
                                      {"pesquisarPais", bool(m_servicos.pesquisarPais)},
                                      {"pesquisarConta", bool(m_servicos.pesquisarConta)}});
    setWindowTitle(QStringLiteral("Vorn"));
    Panel4()->setText(QStringLiteral("Fornecedores/Clientes"));
    ScrollBox1()->hide();
    resize(900, 560);
    auto *fonte = new platform::ui::DataSource(m_tabelas.fornecedores, this);
    fonte->setAutoEdit(false);
    setDataSource(fonte);
    // A conta posta pelo "..." de uma coluna se grava ao mudar de linha ou ao fechar.
    fonte->setLeaveRules(platform::ui::LeaveRule::Post, platform::ui::LeaveRule::Post);
    // The navigator is left with movement only. Including and changing go through the edit dialog,
    // where the number and the required fields are checked.
    DBNavigator1()->setVisibleActions({Action::First, Action::Prior, Action::Next, Action::Last});

    m_grade = new platform::ui::DbGrid(this);
    QList<platform::ui::DatasetModel::Column> colunas{{campoForn(c::CGC), QStringLiteral("CNPJ/CPF")},
                                                      {campoForn(c::Razao_Social), QString()},
                                                      {campoForn(c::Inscricao_Estadual), QString()},
                                                      {campoForn(c::Estado), QString()},
                                                      {campoForn(c::CodCtaForn), QStringLiteral("Fornecedor")},
                                                      {campoForn(c::CodCtaClie), QStringLiteral("Cliente")},
                                                      {campoForn(c::ID), QString()}};
    // No cell can be typed in. The two account columns get a button instead, and ContaDaColuna
    // fills them from the account search.
    for (auto &coluna : colunas) {
        coluna.readOnly = true;
        coluna.button = coluna.field == campoForn(c::CodCtaForn) || coluna.field == campoForn(c::CodCtaClie);
    }
    m_grade->setDataSource(fonte, colunas);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    corpo()->addWidget(m_grade, 1);
    corpo()->addWidget(new QLabel(QStringLiteral("Atenção:   estes dados são usados na impressão dos livros fiscais"), this));
    // A consulta só se fecha: a conta posta numa coluna é gravada ao fechar.
    BitBtn2()->setText(QStringLiteral("&Fechar"));
    BitBtn3()->hide();

    auto *botoes = new QHBoxLayout;
    m_incluir = new QPushButton(QStringLiteral("&Incluir"), this);
    m_alterar = new QPushButton(QStringLiteral("A&lterar"), this);
    for (QPushButton *b : {m_incluir, m_alterar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    corpo()->addLayout(botoes);
    connect(m_incluir, &QPushButton::clicked, this, [this] { IncluirClick(); });
    connect(m_alterar, &QPushButton::clicked, this, [this] { AlterarClick(); });
    connect(m_grade, &QAbstractItemView::doubleClicked, this, [this] { AlterarClick(); });
    // The signal carries the field name of the column, so one handler serves both account columns.
    connect(m_grade, &platform::ui::DbGrid::editButtonClicked, this,
            [this](const QString &campo) { mostrarFalha(this, ContaDaColuna(campo)); });

    QMenu *menu = menuArquivo();
    menu->addSeparator();
    // Wraps a menu command so that its returned Status is shown. The callable is copied into the
    // connection because it has to outlive this constructor.
    const auto item = [this, menu](const QString &texto, auto acao) {
        connect(menu->addAction(texto), &QAction::triggered, this, [this, acao] { mostrarFalha(this, acao()); });
    };
    item(QStringLiteral("Excluir todos os registros"), [this] { return ExcluirTodosClick(); });
    item(QStringLiteral("Pesquisar pelo campo ID"), [this] { return PesquisarIdClick(); });
    item(QStringLiteral("Informar conta única para fornecedores"), [this] { return ContaUnicaClick(false); });
    item(QStringLiteral("Informar conta única para clientes"), [this] { return ContaUnicaClick(true); });
    item(QStringLiteral("Informar Cód. País e País em todos os registros nacionais"),
         [this] { return PaisNacionaisClick(); });
    item(QStringLiteral("Informar Cód. Município em todos os registros nacionais"),
         [this] { return MunicipiosClick(); });
}

// Esc goes through the handler of the Fechar button instead of closing the dialog directly, so
// both ways out follow the same path.
void TFornecedor::reject()
{
    platform::ui::runCommand(this, [this] { return BitBtn2Click(); });
}

void TFornecedor::IncluirClick()
{
    TFEdtFornLv edicao(this, m_tabelas, m_servicos);
    edicao.exec();
}

// Passes only the number of the current row; the rest of the record is read again when the dialog
// checks that number. With an empty or closed table the dialog opens blank, as it does for
// Incluir.
void TFornecedor::AlterarClick()
{
    platform::db::Table &f = *m_tabelas.fornecedores;
    TFEdtFornLv edicao(this, m_tabelas, m_servicos);
    if (f.isActive() && !f.isEmpty())
        edicao.definirNumero(f.field(campoForn(c::CGC)).asString());
    edicao.exec();
}

Status TFornecedor::ExcluirTodosClick()
{
    if (!platform::ui::askYesCancelSafe(this, QStringLiteral("Confirma a exclusão de todos os registros?")))
        return {};
    return platform::db::deleteAllRecords(*m_tabelas.fornecedores);
}

// A cancelled box, blank text or something like "12a" ends the search without a message, and so
// does an ID that does not exist. When the ID is found, the effect is the cursor standing on its
// record.
Status TFornecedor::PesquisarIdClick()
{
    const auto id = platform::ui::inputQuery(this, QStringLiteral("Pesquisa"),
                                             QStringLiteral("Informe o ID a ser pesquisado:"));
    if (!id || id->trimmed().isEmpty())
        return {};
    bool numero = false;
    const qint64 valor = id->trimmed().toLongLong(&numero);
    if (!numero)
        return {};
    auto achou = m_tabelas.fornecedores->locate(campoForn(c::ID), {valor});
    if (!achou)
        return achou.error();
    return {};
}

// One routine for both menu items: clientes chooses the captions and the column to be written. The
// account is checked before the confirmation, so the user is not asked to approve a value that
// would be refused.
Status TFornecedor::ContaUnicaClick(bool clientes)
{
    const QString conta = platform::ui::inputBox(
        this,
        clientes ? QStringLiteral("Atenção: Conta única para clientes!")
                 : QStringLiteral("Atenção: Conta única para fornecedores!"),
        QStringLiteral("Informe o código da conta no plano de contas:"));
    if (const QString recusa = cadastros::RecusaContaUnica(conta); !recusa.isEmpty()) {
        platform::ui::showError(this, recusa);
        return {};
    }
    if (!platform::ui::askYesCancelSafe(this, clientes
                                              ? QStringLiteral("Tem certeza que deseja alterar as contas de todos os clientes?")
                                              : QStringLiteral(
                                                    "Tem certeza que deseja alterar as contas de todos os fornecedores?")))
        return {};
    return cadastros::GravarContaUnica(*m_tabelas.fornecedores, campoForn(clientes ? c::CodCtaClie : c::CodCtaForn),
                                       conta);
}

Status TFornecedor::PaisNacionaisClick()
{
    if (!platform::ui::askYesCancelSafe(this, QStringLiteral("Informar Cód. País e País em todos os registros nacionais?")))
        return {};
    auto r = cadastros::PreencherPaisNacionais(*m_tabelas.fornecedores);
    if (!r)
        return r.error();
    return {};
}

// Needs the municipality table from the services and does nothing without it. A completed run can
// still leave gaps, so the names that could not be matched are listed at the end for the user to
// correct by hand.
Status TFornecedor::MunicipiosClick()
{
    if (!m_servicos.municipios)
        return {};
    if (!platform::ui::askYesCancelSafe(this, QStringLiteral("Esta opção irá informar o código de cada município em\r"
                                                         "todos os registros que tenham este campo em branco.\r"
                                                         "Confirma esta operação?")))
        return {};
    auto r = cadastros::PreencherCodigosMunicipio(*m_tabelas.fornecedores, *m_servicos.municipios);
    if (!r)
        return r.error();
    if (!r->naoEncontrados.isEmpty())
        platform::ui::showInformation(this, QStringLiteral("Municípios não encontrados na UF do participante:\r")
                                                + r->naoEncontrados.join(u'\r'));
    return {};
}

// Puts the chosen account in the current record, in the column whose button was pressed. A choice
// whose second value is not "5" is dropped without a message and leaves the record untouched.
Status TFornecedor::ContaDaColuna(const QString &campo)
{
    if (!m_servicos.pesquisarConta)
        return {};
    const auto escolhida = m_servicos.pesquisarConta(this);
    if (!escolhida || escolhida->second != u"5")
        return {};
    platform::db::Table &f = *m_tabelas.fornecedores;
    if (f.isEmpty())
        return {};
    // The data source does not start edits by itself, so the record is put in edit state here. If
    // it is already being edited, the same edit goes on, and both account columns of a row can be
    // filled before it is saved.
    if (!f.isEditing())
        if (Status s = f.edit(); !s)
            return s;
    // There is no post here: the leave rules set in the constructor save the record when the row
    // changes or the window closes.
    f.field(campo).setAsString(escolhida->first);
    return {};
}

} // namespace fiscal::janelas
