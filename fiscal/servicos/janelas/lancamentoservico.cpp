/*
 * Lets the user browse the book of service invoices in a grid and enter or change one note at a
 * time in a separate window. The windows work on the same table from the shared context, so the
 * grid's current row is the note being edited. The grid window puts the row into insert or edit
 * mode first and then opens the entry window, whose controls are bound to that row. Leaving a
 * field runs a rule that validates it, derives other fields and may choose where the focus goes
 * next. Saving posts the row and appends a fresh one for the next note, while closing cancels
 * whatever is still pending.
 */
#include "fiscal/servicos/janelas/lancamentoservico.h"
#include "fiscal/cadastros/janelas/comboprefixo.h"
#include "fiscal/cadastros/janelas/escolhas.h"

#include "common/regras/facilitadigitacao.h"
#include "fiscal/cadastros/fornecedores.h"
#include "fiscal/servicos/livroservicos.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/deleteall.h"
#include "platform/db/dataset.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/navigator.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QClipboard>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace c = fiscal::campos;
using platform::Status;
using platform::text::Currency;

namespace {

// Turns a column-name constant into the QString that the dataset calls expect, reading its bytes
// as UTF-8.
QString nomeCampoServ(const char *campo) { return QString::fromUtf8(campo); }

// Reports a failed Status, except for a silent abort. Handlers return a silent abort when the user
// has already seen a message or given an answer, so showing it here would put up a second,
// meaningless box.
void mostrarFalhaServ(QWidget *janela, const Status &s)
{
    if (!s && !platform::ui::isSilentAbort(s.error()))
        platform::ui::showError(janela, s.error());
}

// Currency columns that zerarValoresVazios turns from null into zero. The retained CSSL, Cofins,
// Pis and INSS columns are not in the list, so they stay null when nobody fills them. The rate is
// missing too, because it is kept as text and has its own rule.
const char *const kValoresServico[] = {c::Valor_Subempreitada, c::Valor_Contabil, c::Base_de_Calculo_do_ISS,
                                       c::ISS,                 c::Isento_de_ISS,  c::Valor_Atividade_Mista,
                                       c::IMPFONTE};

// Each option starts with a one-letter code that is not repeated in the list. The K entry is in
// lower case, so code that compares the stored letter cannot assume capitals.
const QStringList kNaturezasIss = {
    QStringLiteral("A- Sem dedução"),           QStringLiteral("B- Com dedução"),
    QStringLiteral("C- Isenta de ISSQN"),       QStringLiteral("D- Devolução/Simples Remessa"),
    QStringLiteral("E- Não Incidência"),        QStringLiteral("F- Imune"),
    QStringLiteral("G- Construção Civil"),      QStringLiteral("H- Regime de Estimativa"),
    QStringLiteral("I- Sociedade Profissional"), QStringLiteral("J- Microempresa"),
    QStringLiteral("k- Depósito/Decisão Judicial"), QStringLiteral("L- Incentivo a Cultura"),
    QStringLiteral("M- Inscrito na PBH"),       QStringLiteral("N- Turismo/Fundos"),
    QStringLiteral("P- Intermediação/Publicidade"), QStringLiteral("Q- Não Tributável"),
    QStringLiteral("O- Intermed./Public. - Isento"),
};

} // namespace

// --- DARF ---------------------------------------------------------------------------------

TDarfServicos::TDarfServicos(QWidget *parent, platform::db::Dataset &servicos) : QDialog(parent), m_servicos(servicos)
{
    setWindowTitle(QStringLiteral("Vorn"));
    // With the title-bar close button gone, the mouse way out is Fechar, whose handler checks the
    // percentage and writes it to the row.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral(" Perc. de Fat. p/ DARF - Lucro Presum. / Real / Arbitrado"), this);
    auto *g = new QVBoxLayout(grupo);
    const char *textos[] = {"NF não tributada", "8% - Comércio", "16% - Prest. de Serv.", "32% - Prest. de Serv."};
    const char *valores[] = {"0", "8", "16", "32"};
    // The two arrays run in parallel: position i gives both the caption and the text stored in the
    // row, for example "16% - Prest. de Serv." and "16". A new option needs an entry in both, a
    // higher loop limit and room in m_opcoes.
    for (int i = 0; i < 4; ++i) {
        m_opcoes[i] = new QRadioButton(QString::fromUtf8(textos[i]), grupo);
        g->addWidget(m_opcoes[i]);
        const QString valor = QString::fromLatin1(valores[i]);
        // The clicked signal comes from the user and not from setChecked, so preselecting the
        // first option further down does not touch the row. The value is captured by copy because
        // the loop variable is gone by the time a click arrives.
        connect(m_opcoes[i], &QRadioButton::clicked, this, [this, valor] {
            const bool emEdicao = m_servicos.isEditing();
            // The handler leaves the row in the mode it found it in: if it had to open the edit
            // itself, it also posts; if the note was already being edited, the change stays
            // pending with the rest of the note.
            if (!emEdicao && !m_servicos.edit())
                return;
            m_servicos.field(nomeCampoServ(c::Perc_de_Fat_p_DARF)).setAsString(valor);
            // setText also clears the line edit's modified flag, so FecharClick then takes the
            // percentage from the row and not from this box.
            m_percentual->setText(valor);
            if (!emEdicao)
                mostrarFalhaServ(this, m_servicos.post());
        });
    }
    m_opcoes[0]->setChecked(true);
    // Outro percentual qualquer se digita aqui; o campo mostra o da nota e as opções.
    m_percentual = new QLineEdit(m_servicos.field(nomeCampoServ(c::Perc_de_Fat_p_DARF)).asString(), grupo);
    m_percentual->setMaxLength(6);
    auto *linha = new QHBoxLayout;
    linha->addWidget(m_percentual);
    linha->addWidget(new QLabel(QStringLiteral("%"), grupo));
    linha->addStretch();
    g->addLayout(linha);
    layout->addWidget(grupo);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setAutoDefault(false);
    layout->addWidget(fechar);
    connect(fechar, &QPushButton::clicked, this, [this] { mostrarFalhaServ(this, FecharClick()); });
}

// Validates the percentage, stores it if needed and closes the dialog. Typed text wins over the
// row's value, and an empty value counts as "0". A refused value returns before accept(), so the
// dialog stays open for correction.
Status TDarfServicos::FecharClick()
{
    platform::db::Field &campo = m_servicos.field(nomeCampoServ(c::Perc_de_Fat_p_DARF));
    // O digitado no campo vale sobre a nota; a opção escolhida já está nela.
    const bool digitado = m_percentual->isModified();
    QString valor = (digitado ? m_percentual->text() : campo.asString()).trimmed();
    if (valor.isEmpty())
        valor = QStringLiteral("0");
    // Only whole numbers pass: "16" is accepted, while "12,5" or "8%" makes toInt fail and is
    // refused.
    bool inteiro = false;
    valor.toInt(&inteiro);
    if (!inteiro) {
        platform::ui::showError(this, QStringLiteral("Caracteres inválidos."));
        // Success is returned on purpose, since the message has just been shown and the caller
        // would display a failure again.
        return {};
    }
    // A row that is not in edit mode is left alone unless the user typed something. For example,
    // an empty percentage in a browsed row becomes "0" in valor, differs from the row, and still
    // is not written. In an edited row the same "0" does get stored.
    if (campo.asString() != valor && (digitado || m_servicos.isEditing())) {
        // Same convention as the option buttons: an edit opened here is posted here, and one
        // opened by the entry window is left for that window to post or cancel.
        const bool emEdicao = m_servicos.isEditing();
        if (!emEdicao)
            if (Status s = m_servicos.edit(); !s)
                return s;
        campo.setAsString(valor);
        if (!emEdicao)
            if (Status s = m_servicos.post(); !s)
                return s;
    }
    m_percentual->setModified(false);
    accept();
    return {};
}

// --- outras informações -----------------------------------------------------------------------

TFrmServicosOutrasInformacoes::TFrmServicosOutrasInformacoes(QWidget *parent, platform::ui::DataSource *fonte)
    : QDialog(parent)
{
    // The controls are bound to the data source received from the entry window, so there is no
    // save step here. What is entered belongs to the note's row and is kept or dropped when that
    // window posts or cancels it.
    setWindowTitle(QStringLiteral("Outras Informações"));
    auto *layout = new QGridLayout(this);
    auto *tipo = new ComboPrefixo(this, 1);
    tipo->addItems({QStringLiteral("A= Iss a recolher"), QStringLiteral("R= Iss retido por terceiros")});
    tipo->bind(fonte, nomeCampoServ(c::TipoRecolhimentoIss));
    layout->addWidget(new QLabel(QStringLiteral("Tipo Recolhimento Iss"), this), 0, 0);
    layout->addWidget(tipo, 0, 1);
    int linha = 1;
    for (const auto &[rotulo, campo] : {std::pair{"CNAE Atividade", c::CNAEAtiv},
                                        std::pair{"Município Prest. Serviço", c::MunpPrestServ},
                                        std::pair{"UF Prest. Serviço", c::UFPrestServ}}) {
        auto *edit = new platform::ui::DbLineEdit(this);
        edit->bind(fonte, nomeCampoServ(campo));
        layout->addWidget(new QLabel(QString::fromUtf8(rotulo), this), linha, 0);
        // The row counter advances here, after the label has taken column 0 of the same row.
        // Swapping the two calls would put the label one line below its field.
        layout->addWidget(edit, linha++, 1);
    }
    auto *natureza = new ComboPrefixo(this, 1);
    natureza->addItems(kNaturezasIss);
    natureza->bind(fonte, nomeCampoServ(c::NatzOprc));
    layout->addWidget(new QLabel(QStringLiteral("Natureza da operação"), this), linha, 0);
    layout->addWidget(natureza, linha++, 1);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setAutoDefault(false);
    fechar->setToolTip(QStringLiteral("Fechar tela"));
    layout->addWidget(fechar, linha, 1);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    tipo->setFocus();
}

// --- lançamento ----------------------------------------------------------------------------------

TLancaServico::TLancaServico(QWidget *parent, ContextoServicos contexto) : QDialog(parent), m_c(std::move(contexto))
{
    // The order of construction matters. The field controls are created first and registered in
    // m_controles under their column names; the exit rules and the event filter at the end look
    // them up by those names. A field whose rule is attached before its control exists would find
    // nothing. The services table in the context must not be null, as it is used right away.
    setWindowTitle(QStringLiteral("Lançamento de Serviços"));
    // O número de ordem e os dados copiados do participante não se digitam.
    for (const char *campo : {c::No_de_Ordem_do_Lancamento, c::Inscricao_Estadual, c::Razao_Social})
        m_c.servicos->fieldDisplay(nomeCampoServ(campo)).readOnly = true;
    m_fonte = new platform::ui::DataSource(m_c.servicos, this);
    auto *layout = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    int linha = 0;
    int coluna = 0;
    // Places a label and its control as a pair, three pairs per grid row: the column goes 0, 2, 4
    // and then wraps to the next row. The label is made the control's buddy, which showEvent
    // relies on to find the annex label. Controls without a caption pass "" so that they still
    // take up a full pair.
    const auto poe = [&](const char *rotulo, QWidget *w) {
        auto *r = new QLabel(QString::fromUtf8(rotulo), this);
        r->setBuddy(w);
        g->addWidget(r, linha, coluna);
        g->addWidget(w, linha, coluna + 1);
        coluna += 2;
        if (coluna >= 6) {
            coluna = 0;
            ++linha;
        }
    };
    // Creates a text control bound to a column and registers it under the column name, which is
    // how controle() finds it later. The control is returned so that the caller can widen it or
    // add a typing aid.
    const auto texto = [&](const char *rotulo, const char *campo) {
        auto *e = new platform::ui::DbLineEdit(this);
        e->bind(m_fonte, nomeCampoServ(campo));
        e->setMinimumWidth(120);
        m_controles.insert(nomeCampoServ(campo), e);
        poe(rotulo, e);
        return e;
    };
    // Currency counterpart of texto, with the same registration. The typing aid handles the
    // decimal separator while the user types.
    const auto valor = [&](const char *rotulo, const char *campo) {
        auto *e = new platform::ui::DbCurrencyEdit(this);
        e->bind(m_fonte, nomeCampoServ(campo));
        e->setMinimumWidth(120);
        e->setTypingAid(comum::PontoViraVirgulaNoCampo);
        m_controles.insert(nomeCampoServ(campo), e);
        poe(rotulo, e);
        return e;
    };
    auto *diaMes = texto("Dia/Mês", c::Dia_Mes);
    // Adapts the day/month typing helper to the form the control wants: it receives the text and
    // the cursor position, and gives back the adjusted text with the new cursor position.
    diaMes->setTypingAid([](const QString &t, int cursor) {
        const comum::TextoDigitado r = comum::FacilitaDigitacaoCampoDiaMes({t, cursor});
        return std::pair<QString, int>{r.texto, int(r.cursor)};
    });
    texto("Espécie", c::Especie);
    texto("Série", c::Serie);
    texto("Sub-Série", c::SubSerieNF);
    texto("NF. nº", c::Nota);
    texto("a  NF. nº", c::NotaA);
    texto("UF", c::UF);
    texto("Observações", c::Observacoes);
    texto("CCA (F2)", c::CODCONTA);
    texto("Nº Seq.", c::No_de_Ordem_do_Lancamento);
    texto("Cnpj/Cpf/MF", c::CGCCPF);
    texto("Insc. Estadual", c::Inscricao_Estadual);
    texto("Razão Social", c::Razao_Social)->setMinimumWidth(260);
    auto *cancelada = new platform::ui::DbCheckBox(QStringLiteral("NF cancelada"), this);
    cancelada->bind(m_fonte, nomeCampoServ(c::NFCanc));
    m_controles.insert(nomeCampoServ(c::NFCanc), cancelada);
    poe("", cancelada);
    auto *aVista = new platform::ui::DbCheckBox(QStringLiteral("Lança como venda a vista no Livro Caixa/Diário"), this);
    // The column holds text, not a boolean, so the two states of the box are mapped to the strings
    // "03" and "False".
    aVista->setTextValues(QStringLiteral("03"), QStringLiteral("False"));
    aVista->bind(m_fonte, nomeCampoServ(c::Jub));
    m_controles.insert(nomeCampoServ(c::Jub), aVista);
    poe("", aVista);
    // The button exists only when the context supplies a receivables callback. The exit rule of
    // the cash-sale box, attached further down, depends on it and is skipped when there is no
    // button.
    if (m_c.contasReceber) {
        m_contas = new QPushButton(QStringLiteral("Ctas. Receber"), this);
        m_contas->setAutoDefault(false);
        connect(m_contas, &QPushButton::clicked, this, &TLancaServico::ContasReceberClick);
        poe("", m_contas);
    }
    valor("Valor Contábil", c::Valor_Contabil);
    valor("Base de Cálculo", c::Base_de_Calculo_do_ISS);
    texto("Alíq.", c::Aliquota_do_ISS);
    valor("Iss", c::ISS);
    valor("Isentas/Não Trib.", c::Isento_de_ISS);
    valor("Atividade Mista", c::Valor_Atividade_Mista);
    valor("Subempreitada", c::Valor_Subempreitada);
    valor("IR", c::IMPFONTE);
    valor("CSSL", c::VlrRetidoCSSL);
    valor("Cofins", c::VlrRetidoCofins);
    valor("Pis", c::VlrRetidoPis);
    valor("INSS", c::VlrRetidoInss);
    texto("Cód. GPS/INSS", c::CodGPS);
    texto("Anexo Simples Nacional (F2)", c::SN_CodAnexo);
    layout->addLayout(g);

    auto *botoes = new QHBoxLayout;
    m_navegador = new platform::ui::Navigator(this);
    m_navegador->setDataSource(m_fonte);
    // Andar grava a nota; o Esc ("&Fechar") e o fechamento da janela cancelam a nota
    // pendente.
    m_fonte->setEntryWindow(this);
    m_fonte->setLeaveRules(platform::ui::LeaveRule::Post, platform::ui::LeaveRule::Cancel, platform::ui::LeaveRule::Cancel);
    // The focus is moved through a zero timer because this callback runs before the insert. By the
    // time the timer fires, the navigator has finished and the field shows the new row.
    m_fonte->setBeforeAction([this](platform::ui::Navigator::Action acao) -> Status {
        if (acao == platform::ui::Navigator::Action::Insert)
            QTimer::singleShot(0, this, [this] { focar(c::Dia_Mes); });
        return {};
    });
    botoes->addWidget(m_navegador);
    botoes->addStretch();
    m_outras = new QPushButton(QStringLiteral("&Outras Informações"), this);
    m_lancamento = new QPushButton(QStringLiteral("&Lançamento"), this);
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    if (m_c.livroCaixa) {
        m_caixa = new QPushButton(QStringLiteral("Livro Cai&xa"), this);
        m_caixa->setAutoDefault(false);
        connect(m_caixa, &QPushButton::clicked, this, [this] { m_c.livroCaixa(this); });
        botoes->addWidget(m_caixa);
    }
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in a field could
    // press one of them. This is turned off here, and keyPressEvent swallows Enter as well.
    for (QPushButton *b : {m_outras, m_lancamento, m_fechar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    connect(m_lancamento, &QPushButton::clicked, this, [this] { mostrarFalhaServ(this, LancamentoClick()); });
    connect(m_fechar, &QPushButton::clicked, this, [this] { FecharClick(); });
    connect(m_outras, &QPushButton::clicked, this, [this] {
        TFrmServicosOutrasInformacoes outras(this, m_fonte);
        outras.exec();
    });

    // Rules that run when the focus leaves a control. A failed Status refuses the exit, and a rule
    // can also redirect or hold the focus through the FieldExit it receives. Fechar is a skip
    // target because a note being abandoned need not have valid fields.
    m_verificacoes = new platform::ui::ExitChecks(this);
    m_verificacoes->addSkipTarget(m_fechar);
    m_verificacoes->attach(controle(nomeCampoServ(c::Dia_Mes)), [this](platform::ui::FieldExit &) { return sairDoDiaMes(); });
    for (const char *campo : {c::Nota, c::NotaA})
        m_verificacoes->attach(controle(nomeCampoServ(campo)), [this, campo](platform::ui::FieldExit &) -> Status {
            auto *e = static_cast<platform::ui::DbLineEdit *>(controle(nomeCampoServ(campo)));
            if (e->text().trimmed().isEmpty())
                return {};
            if (Status s = emEdicao(); !s)
                return s;
            // The typed text has to reach the row first, because the padding below reads the field
            // and not the control. Without this step the previous number would be padded and
            // written back over the typed one.
            if (Status s = m_fonte->updateRecord(); !s)
                return s;
            platform::db::Field &nota = m_c.servicos->field(nomeCampoServ(campo));
            nota.setAsString(servicos::NumeroNotaComZeros(nota.asString().trimmed()));
            return {};
        });
    m_verificacoes->attach(controle(nomeCampoServ(c::UF)), [this](platform::ui::FieldExit &) -> Status {
        auto *e = static_cast<platform::ui::DbLineEdit *>(controle(nomeCampoServ(c::UF)));
        // The test looks at length alone: "SP" passes, while "S" or an empty field brings up the
        // question. Answering yes keeps the user in the field, and answering no lets the
        // incomplete value through.
        if (e->text().size() == 2)
            return {};
        if (platform::ui::askYesNo(this, QStringLiteral("Este campo é de preenchimento obrigatório. \r"
                                                        "                Deseja preenche-lo corretamente ?")))
            return platform::ui::silentAbort();
        return {};
    });
    m_verificacoes->attach(controle(nomeCampoServ(c::CODCONTA)), [this](platform::ui::FieldExit &) -> Status {
        if (!m_c.servicos->isEditing())
            return {};
        // The sequence number is read-only for typing, so it gets its first value here, when the
        // CCA is left. An existing number is kept, and a row that is merely being viewed is not
        // put into edit mode for this.
        platform::db::Field &seq = m_c.servicos->field(nomeCampoServ(c::No_de_Ordem_do_Lancamento));
        if (seq.asString().isEmpty())
            seq.setAsString(QStringLiteral("1"));
        return {};
    });
    // Do "Nº Seq." o Tab leva ao valor contábil.
    m_verificacoes->attach(controle(nomeCampoServ(c::No_de_Ordem_do_Lancamento)), [this](platform::ui::FieldExit &saida) {
        // Only the step to the next field is redirected. If the user goes somewhere else, that
        // destination stands.
        if (saida.destination() == controle(nomeCampoServ(c::CGCCPF)))
            saida.sendFocusTo(controle(nomeCampoServ(c::Valor_Contabil)));
        return Status();
    });
    m_verificacoes->attach(controle(nomeCampoServ(c::CGCCPF)),
                           [this](platform::ui::FieldExit &saida) { return sairDoParticipante(saida); });
    m_verificacoes->attach(controle(nomeCampoServ(c::Valor_Contabil)),
                           [this](platform::ui::FieldExit &) { return sairDoValorContabil(); });
    m_verificacoes->attach(controle(nomeCampoServ(c::Base_de_Calculo_do_ISS)),
                           [this](platform::ui::FieldExit &saida) { return sairDaBase(saida); });
    m_verificacoes->attach(controle(nomeCampoServ(c::Aliquota_do_ISS)),
                           [this](platform::ui::FieldExit &) { return sairDaAliquota(); });
    if (m_contas) {
        // "Lança como": fora da edição, ou com o anexo à vista, o foco vai ao anexo; a
        // prazo, às contas a receber (fora da ordem do Tab); à vista, as contas voltam
        // à ordem e o foco vai ao valor contábil.
        // O foco vai direto: o valor contábil no caminho não é conferido (nem zera os
        // valores e leva à base).
        m_verificacoes->attach(aVista, [this, aVista](platform::ui::FieldExit &saida) -> Status {
            QWidget *anexo = controle(nomeCampoServ(c::SN_CodAnexo));
            if (!m_c.servicos->isEditing() || anexo->isVisible()) {
                saida.sendFocusTo(anexo);
            } else if (aVista->isChecked()) {
                m_contas->setFocusPolicy(Qt::StrongFocus);
                saida.sendFocusTo(controle(nomeCampoServ(c::Valor_Contabil)));
            } else {
                m_contas->setFocusPolicy(Qt::ClickFocus);
                saida.sendFocusTo(m_contas);
            }
            return {};
        });
    }
    // These four fields also react when the focus enters them; eventFilter fills in their defaults
    // or selects part of the text.
    for (const char *campo : {c::Dia_Mes, c::Especie, c::Serie, c::Aliquota_do_ISS})
        controle(nomeCampoServ(campo))->installEventFilter(this);
}

// Hands control to the receivables callback for the note being edited. The note must be in edit
// mode.
void TLancaServico::ContasReceberClick()
{
    if (!m_c.servicos->isEditing()) {
        platform::ui::showInformation(this, QStringLiteral("A NF deve estar no modo de edição."));
        return;
    }
    // Pushes the text of the focused control into the row, so that the callback finds the values
    // now on screen.
    if (Status s = m_fonte->updateRecord(); !s) {
        platform::ui::showError(this, s.error());
        return;
    }
    if (m_c.contasReceber)
        m_c.contasReceber(this);
}

TLancaServico::~TLancaServico() = default;

void TLancaServico::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // FecharClick switches the exit rules off before hiding the window. They are switched on again
    // here so that the same instance can be shown a second time.
    m_verificacoes->setClosing(false);
    const bool variosAnexos =
        m_c.empresas && m_c.empresas->isActive() && m_c.empresas->field(nomeCampoServ(c::SN_VariosAnexos)).asString() == u"S";
    QWidget *anexo = controle(nomeCampoServ(c::SN_CodAnexo));
    // The annex field is offered only when an active company record has "S" in the several-annexes
    // column. Its visibility also steers the focus: the exit rule of the cash-sale box goes to the
    // annex whenever it is visible.
    anexo->setVisible(variosAnexos);
    // O rótulo do anexo aparece e some com o campo.
    for (QLabel *rotulo : findChildren<QLabel *>())
        if (rotulo->buddy() == anexo)
            rotulo->setVisible(variosAnexos);
    // Deferred until the show has been processed, so that the initial focus Qt gives to a window
    // does not override this one.
    QTimer::singleShot(0, this, [this] { focar(c::Dia_Mes); });
}

void TLancaServico::focar(const char *campo)
{
    if (QWidget *w = controle(nomeCampoServ(campo)))
        w->setFocus(Qt::OtherFocusReason);
}

// Makes sure the row can be written to. Exit rules call it before setting fields, after any checks
// that may still refuse the input, so that a refused value does not open an edit by itself.
Status TLancaServico::emEdicao()
{
    if (m_c.servicos->isEditing())
        return {};
    return m_fonte->edit();
}

// Replaces nulls with zero before the values are added up or compared. Values already present are
// untouched, and nothing happens outside edit mode.
void TLancaServico::zerarValoresVazios()
{
    if (!m_c.servicos->isEditing())
        return;
    for (const char *campo : kValoresServico) {
        platform::db::Field &f = m_c.servicos->field(nomeCampoServ(campo));
        if (f.isNull())
            f.setAsCurrency(Currency{});
    }
    // The rate is text, so blank is tested instead of null. The "0" written here would stop the
    // rate from being proposed, which is why sairDaBase turns it back into an empty string.
    platform::db::Field &aliq = m_c.servicos->field(nomeCampoServ(c::Aliquota_do_ISS));
    if (aliq.asString().trimmed().isEmpty())
        aliq.setAsString(QStringLiteral("0"));
}

// Runs when one of the four watched fields receives the focus, and fills in defaults while the row
// is being edited. Species, series and rate are proposed only where the row has none. The event is
// then passed on, so the control still handles its own focus-in.
bool TLancaServico::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        // If the object is not a DbLineEdit the cast gives null, which equals none of the
        // registered controls. The comparisons therefore have to stay ahead of each use of e.
        auto *e = qobject_cast<platform::ui::DbLineEdit *>(objeto);
        platform::db::Table &s = *m_c.servicos;
        if (e == controle(nomeCampoServ(c::Dia_Mes)) && !e->text().isEmpty()) {
            // The filter sees the event before the control does, and the control may change the
            // selection while handling it, so the selection is made afterwards. It covers the
            // first two characters: in "15/03" the "15" is ready to be overtyped. Using e as the
            // timer's context drops the call if the control is destroyed first.
            QTimer::singleShot(0, e, [e] { e->setSelection(0, 2); });
        } else if (e == controle(nomeCampoServ(c::Especie)) && s.isEditing() && e->text().isEmpty()) {
            s.field(nomeCampoServ(c::Especie)).setAsString(m_c.especiePadrao);
        } else if (e == controle(nomeCampoServ(c::Serie)) && s.isEditing() && e->text().isEmpty()) {
            s.field(nomeCampoServ(c::Serie)).setAsString(QStringLiteral("A"));
        } else if (e == controle(nomeCampoServ(c::Aliquota_do_ISS)) && s.isEditing()) {
            // A alíquota da linha fica; vazia, a da empresa ou a última usada.
            const double daEmpresa = m_c.empresas && m_c.empresas->isActive()
                                         ? m_c.empresas->field(nomeCampoServ(c::AliqISS)).asFloat()
                                         : 0.0;
            const QString atual = s.field(nomeCampoServ(c::Aliquota_do_ISS)).asString();
            const QString proposta = servicos::AliquotaProposta(
                atual, daEmpresa, m_c.ultimaAliquota ? m_c.ultimaAliquota() : QString());
            // Writing only when the proposal differs avoids marking the row as changed just
            // because the focus passed through the field.
            if (proposta != atual)
                s.field(nomeCampoServ(c::Aliquota_do_ISS)).setAsString(proposta);
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Checks the day and month, then stores the full date built with the fiscal year from the context.
// All the format refusals are shown one after another, and the exit is refused once. The row is
// put into edit mode only after the text has passed both checks.
Status TLancaServico::sairDoDiaMes()
{
    auto *e = static_cast<platform::ui::DbLineEdit *>(controle(nomeCampoServ(c::Dia_Mes)));
    const QString texto = e->text();
    const QStringList recusas = servicos::RecusasDiaMes(texto);
    for (const QString &m : recusas)
        platform::ui::showPlain(this, m);
    if (!recusas.isEmpty())
        return platform::ui::silentAbort();
    // A well-formed day and month may still not exist in that year, for example 29/02 in a common
    // year, so the resulting date is checked apart from the format.
    const QDate data = servicos::DataDoDiaMes(texto, m_c.exercicio);
    if (!data.isValid()) {
        platform::ui::showError(this, servicos::RecusaDataInexistente(texto, m_c.exercicio));
        return platform::ui::silentAbort();
    }
    if (Status s = emEdicao(); !s)
        return s;
    // Stores the typed day/month first. The Data column, which has no control in this window, is
    // then set from the same text, and the two stay in step.
    if (Status s = m_fonte->updateRecord(); !s)
        return s;
    m_c.servicos->field(nomeCampoServ(c::Data)).setAsDate(data);
    return {};
}

// Formats the participant's number, looks it up and copies the registered data into the note. An
// empty number is accepted without a lookup. A number that is not found holds the focus in the
// field, whatever the user answers.
Status TLancaServico::sairDoParticipante(platform::ui::FieldExit &saida)
{
    auto *e = static_cast<platform::ui::DbLineEdit *>(controle(nomeCampoServ(c::CGCCPF)));
    if (e->text().trimmed().isEmpty())
        return {};
    if (Status s = emEdicao(); !s)
        return s;
    platform::db::Table &s = *m_c.servicos;
    const QString numero = cadastros::FormatarCnpjCpf(e->text());
    // Unlike the other exits, this one does not push the control's text to the row. The raw text
    // is dropped and the formatted number is written straight to the field, so the unformatted
    // version never gets stored over it.
    e->reload();
    s.field(nomeCampoServ(c::CGCCPF)).setAsString(numero);
    if (!m_c.fornecedores)
        return {};
    // There are two levels in the result: a failure of the search itself, which is returned, and a
    // true or false telling whether a record was found.
    auto achado = cadastros::LocalizarFornecedor(*m_c.fornecedores, numero);
    if (!achado)
        return achado.error();
    if (*achado) {
        // A successful search leaves the supplier table on the matching record, so the fields are
        // read from its current row. Nothing may move that table between the search and these
        // copies.
        platform::db::Dataset &f = *m_c.fornecedores;
        s.field(nomeCampoServ(c::CGCCPF)).setAsString(f.field(nomeCampoServ(c::CGC)).asString());
        s.field(nomeCampoServ(c::Razao_Social)).setAsString(f.field(nomeCampoServ(c::Razao_Social)).asString());
        s.field(nomeCampoServ(c::Inscricao_Estadual))
            .setAsString(f.field(nomeCampoServ(c::Inscricao_Estadual)).asString());
        s.field(nomeCampoServ(c::UF)).setAsString(f.field(nomeCampoServ(c::Estado)).asString());
        return {};
    }
    const bool cadastrar = platform::ui::askYesCancel(
        this, QStringLiteral("Tabela: Livro Serviços.\r\rCliente ou Fornecedor não cadastrado. \rCNPJ: ") + numero
                  + QStringLiteral("\rNF: ") + s.field(nomeCampoServ(c::Nota)).asString()
                  + QStringLiteral("\rDeseja cadastrá-lo agora ?"));
    // The callback may open other windows and change the state of the table, so edit mode is
    // checked again before writing. A callback that returns no number leaves the typed one in
    // place.
    if (cadastrar && m_c.escolherParticipante)
        if (const auto gravado = m_c.escolherParticipante(this, numero); gravado && s.isEditing())
            s.field(nomeCampoServ(c::CGCCPF)).setAsString(*gravado);
    // The focus stays even after a registration, so that the next exit repeats the search and
    // brings in the name, state registration and UF. To go on without a registered participant,
    // the user has to clear the number.
    saida.keepFocus();
    return {};
}

// Takes the book value and splits it between taxable base and exempt, according to the company
// record. It may first open the DARF percentage dialog, and it ends by choosing the next field.
Status TLancaServico::sairDoValorContabil()
{
    if (Status s = emEdicao(); !s)
        return s;
    if (Status s = m_fonte->updateRecord(); !s)
        return s;
    platform::db::Table &s = *m_c.servicos;
    platform::db::Dataset *emp = m_c.empresas && m_c.empresas->isActive() ? m_c.empresas : nullptr;
    // The dialog opens when the company has IRPJ per entry switched on and is not under the
    // Simples regime. Since emEdicao has already put the row into edit mode, the dialog's changes
    // stay pending and are not posted on their own.
    if (emp && emp->field(nomeCampoServ(c::IRPJ_p_lancamento)).asBool()
        && !emp->field(nomeCampoServ(c::Optante_pelo_Simples)).asBool()) {
        TDarfServicos darf(this, s);
        darf.exec();
    }
    zerarValoresVazios();
    const Currency vc = s.field(nomeCampoServ(c::Valor_Contabil)).asCurrency();
    // A note is taxed only if there is an active company record, its type is not "2" and its ISS
    // rate is not zero. Without a company record the whole value goes to exempt.
    const bool tributa = emp && emp->field(nomeCampoServ(c::Tipo_de_empresa)).asString() != u"2"
                         && emp->field(nomeCampoServ(c::AliqISS)).asFloat() != 0;
    if (tributa) {
        // With a value of 1,000.00 the taxed case sets the base to 1,000.00 and leaves the exempt
        // amount for sairDaBase to work out. The other case sets the base to 0 and the exempt
        // amount to 1,000.00 at once, so there is nothing left to do in the base field.
        s.field(nomeCampoServ(c::Base_de_Calculo_do_ISS)).setAsCurrency(vc);
        QTimer::singleShot(0, this, [this] { focar(c::Base_de_Calculo_do_ISS); });
    } else {
        s.field(nomeCampoServ(c::Base_de_Calculo_do_ISS)).setAsCurrency(Currency{});
        s.field(nomeCampoServ(c::Isento_de_ISS)).setAsCurrency(vc);
        // Tab may reach the base before the timer moves the focus to the exempt amount. Without
        // this flag, that passing exit from the base would run its rule and send the focus on to
        // the rate. The flag is lowered through the event queue, after the exits already waiting
        // there.
        m_valorPulaBase = true;
        QTimer::singleShot(0, this, [this] {
            focar(c::Isento_de_ISS);
            // A saída da base, quando o Tab passou por ela, já está na fila: é julgada antes.
            QMetaObject::invokeMethod(this, [this] { m_valorPulaBase = false; }, Qt::QueuedConnection);
        });
    }
    return {};
}

// Derives the exempt amount from the base and clears a rate of "0", so that entering the rate
// field proposes one.
Status TLancaServico::sairDaBase(platform::ui::FieldExit &saida)
{
    // Going back to the book value does no calculation, because that field's own exit will set the
    // base again.
    if (saida.destination() == controle(nomeCampoServ(c::Valor_Contabil)))
        return {};
    // This is the passage caused by sairDoValorContabil, which has already set both amounts. The
    // destination is tested as well, so leaving the base for another field still runs the rule.
    if (m_valorPulaBase && saida.destination() == controle(nomeCampoServ(c::Isento_de_ISS)))
        return {};
    if (Status s = emEdicao(); !s)
        return s;
    if (Status s = m_fonte->updateRecord(); !s)
        return s;
    zerarValoresVazios();
    platform::db::Table &s = *m_c.servicos;
    // Half-even rounding sends an exact half to the even cent: 100.125 becomes 100.12 and 100.135
    // becomes 100.14. The rounded base goes back to the row before the subtraction, so base plus
    // exempt adds up to the book value. With 1,000.00 and a base of 600.00, exempt is 400.00.
    const Currency base = s.field(nomeCampoServ(c::Base_de_Calculo_do_ISS)).asCurrency().roundedHalfEven(2);
    s.field(nomeCampoServ(c::Base_de_Calculo_do_ISS)).setAsCurrency(base);
    s.field(nomeCampoServ(c::Isento_de_ISS)).setAsCurrency(s.field(nomeCampoServ(c::Valor_Contabil)).asCurrency() - base);
    // A alíquota da linha não é apagada: a entrada no campo propõe uma quando falta.
    if (s.field(nomeCampoServ(c::Aliquota_do_ISS)).asString().trimmed() == u"0")
        s.field(nomeCampoServ(c::Aliquota_do_ISS)).setAsString(QString());
    QTimer::singleShot(0, this, [this] { focar(c::Aliquota_do_ISS); });
    return {};
}

// Checks the rate and calculates the ISS from it. An empty rate leaves the field freely and keeps
// the ISS already in the row. Text that needs confirmation can still be kept if the user says so.
Status TLancaServico::sairDaAliquota()
{
    auto *e = static_cast<platform::ui::DbLineEdit *>(controle(nomeCampoServ(c::Aliquota_do_ISS)));
    const QString texto = e->text().trimmed();
    if (texto.isEmpty())
        return {};
    if (servicos::AliquotaPedeConfirmacao(texto)
        && !platform::ui::askYesNo(this, QStringLiteral("         Caractere inválido.    Continua ?  ")))
        return platform::ui::silentAbort();
    if (Status s = emEdicao(); !s)
        return s;
    if (Status s = m_fonte->updateRecord(); !s)
        return s;
    platform::db::Table &s = *m_c.servicos;
    const Currency base = s.field(nomeCampoServ(c::Base_de_Calculo_do_ISS)).asCurrency();
    // The rate may be kept as text that does not convert to a number. In that case, or when the
    // base is not above zero, the ISS in the row stays as it is and can be typed by hand in the
    // next field.
    const auto aliquota = servicos::AliquotaIss(texto);
    if (base > Currency{} && aliquota)
        s.field(nomeCampoServ(c::ISS)).setAsCurrency(servicos::CalcularIss(base, *aliquota));
    QTimer::singleShot(0, this, [this] { focar(c::ISS); });
    return {};
}

// Saves the note and starts the next one in the same window. The steps run in this order: check
// the focused field, bring its text into the row, complete the date, remember the rate, compare
// the totals, ask for confirmation, post and append. A refusal before the last question leaves the
// note in edit mode.
Status TLancaServico::LancamentoClick()
{
    platform::db::Table &s = *m_c.servicos;
    // O campo com o foco é conferido antes de gravar.
    if (QWidget *foco = focusWidget(); foco && !m_verificacoes->check(foco, m_lancamento))
        return {};
    if (Status st = m_fonte->updateRecord(); !st)
        return st;
    // A note that is only being viewed has nothing to save, so the button does nothing.
    if (!s.isEditing())
        return {};
    // A data gravada é sempre a do dia/mês digitado, também quando o campo não chegou a
    // ser deixado: sem ela, o livro do mês não veria a nota.
    if (platform::db::Field &data = s.field(nomeCampoServ(c::Data)); data.isNull())
        if (const QDate d = servicos::DataDoDiaMes(s.field(nomeCampoServ(c::Dia_Mes)).asString(), m_c.exercicio);
            d.isValid())
            data.setAsDate(d);
    // Read before zerarValoresVazios, which would turn a blank rate into "0" and have that
    // remembered as the last one used. It is remembered before the questions below, so it holds
    // even if the user then declines to save.
    const QString aliquota = s.field(nomeCampoServ(c::Aliquota_do_ISS)).asString();
    if (m_c.gravarUltimaAliquota && !aliquota.trimmed().isEmpty())
        m_c.gravarUltimaAliquota(aliquota);
    zerarValoresVazios();
    const auto valor = [&s](const char *campo) { return s.field(nomeCampoServ(campo)).asCurrency(); };
    // The structure is filled by position: book value, base, exempt, mixed activity,
    // subcontracting. The order must follow its declaration, as a swap between two currency values
    // would compile without a warning.
    const servicos::ValoresServico v{valor(c::Valor_Contabil), valor(c::Base_de_Calculo_do_ISS),
                                     valor(c::Isento_de_ISS), valor(c::Valor_Atividade_Mista),
                                     valor(c::Valor_Subempreitada)};
    // Totals that do not match are a warning, not a block. Yes goes on to the save question; no
    // returns to the base with the note still being edited.
    if (!servicos::LancamentoIssCorreto(v)
        && !platform::ui::askYesNo(this, QStringLiteral("Lançamento de ISS incorreto.  Continua ?"))) {
        focar(c::Base_de_Calculo_do_ISS);
        return {};
    }
    // Here no means giving up the note: FecharClick cancels the row and closes the window.
    if (!platform::ui::askYesNo(this, QStringLiteral("     Deseja gravar estes lançamentos ?     "))) {
        FecharClick();
        return {};
    }
    // Grava primeiro; o próximo número só existe para números só de algarismos.
    const QString proximo = servicos::ProximoNumeroNota(s.field(nomeCampoServ(c::Nota)).asString(),
                                                        s.field(nomeCampoServ(c::NotaA)).asString());
    // The next number is worked out above because append moves to a blank row, where the saved
    // numbers can no longer be read. If the post fails, the function returns before the append, so
    // the window stays on the note.
    if (Status st = s.post(); !st)
        return st;
    if (Status st = s.append(); !st)
        return st;
    if (!proximo.isEmpty())
        s.field(nomeCampoServ(c::Nota)).setAsString(proximo);
    // O próximo número é o padrão da nota seguinte, não digitação.
    s.markNewRowDefaults();
    focar(c::Dia_Mes);
    return {};
}

// The way out for the Fechar button, for reject() and for a declined save. It cancels a pending
// row, including the blank one that LancamentoClick appends after each save. A failed cancel is
// logged and does not keep the window open.
void TLancaServico::FecharClick()
{
    if (m_c.servicos->isEditing())
        platform::logFailure(m_c.servicos->cancel(), QStringLiteral("Cancelando a nota de serviço pendente"));
    // The rules are switched off before hiding, because hiding a window takes the focus from its
    // control and would otherwise run a check on a cancelled note. done() is called directly:
    // reject() is overridden to come back here, and calling it would recurse.
    m_verificacoes->setClosing(true);
    done(QDialog::Rejected);
}

// Qt routes both Esc and the window's close button through reject(), so overriding it makes them
// cancel the pending note too.
void TLancaServico::reject() { FecharClick(); }

// F2 opens a search from two fields, the CCA and the Simples annex. Enter is discarded so that it
// cannot trigger a dialog button; the remaining keys, Esc among them, go to QDialog.
void TLancaServico::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_F2 && focusWidget() == controle(nomeCampoServ(c::CODCONTA))) {
        // The row is put into edit mode only after an account has been chosen, so giving up the
        // search leaves it as it was. The annex below needs the opposite order, because its window
        // writes the code into the row itself.
        if (m_c.pesquisarCca)
            if (const auto cca = m_c.pesquisarCca(this); cca && emEdicao())
                m_c.servicos->field(nomeCampoServ(c::CODCONTA)).setAsString(*cca);
        return;
    }
    if (evento->key() == Qt::Key_F2 && focusWidget() == controle(nomeCampoServ(c::SN_CodAnexo))) {
        // O anexo do Simples: a árvore grava o código escolhido na linha, em edição.
        if (platform::logFailure(emEdicao(), u"serviços: editar para o anexo")) {
            TFrmAnexosSimplesNacional anexos(this, QStringLiteral("LanctoServicos"), m_c.servicos);
            anexos.exec();
        }
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(evento);
}

// --- livro ---------------------------------------------------------------------------------------

TServicos::TServicos(QWidget *parent, ContextoServicos contexto) : TModelForm(parent), m_c(std::move(contexto))
{
    // Builds the grid window on top of the base form. The grid only displays: columns are
    // read-only, the source does not start an edit on its own, and inserting or changing a note
    // goes through the entry window.
    setWindowTitle(QStringLiteral("REGISTRO DE PRESTAÇÃO DE SERVIÇOS"));
    Panel4()->setText(QStringLiteral("REGISTRO DE PRESTAÇÃO DE SERVIÇOS"));
    ScrollBox1()->hide();
    resize(1000, 560);
    auto *fonte = new platform::ui::DataSource(m_c.servicos, this);
    fonte->setAutoEdit(false);
    setDataSource(fonte);
    DBNavigator1()->setVisibleActions({Action::First, Action::Prior, Action::Next, Action::Last, Action::Delete});
    // These menu items are hidden because notes are inserted, posted and cancelled in the entry
    // window. Deletion remains available through the navigator and Ctrl+Del.
    for (Action a : {Action::Insert, Action::Delete, Action::Post, Action::Cancel})
        if (QAction *item = itemMenu(a))
            item->setVisible(false);
    excluirPeloCtrlDel();

    m_grade = new platform::ui::DbGrid(this);
    QList<platform::ui::DatasetModel::Column> colunas{
        {nomeCampoServ(c::Dia_Mes), QStringLiteral("Data")},
        {nomeCampoServ(c::Especie), QStringLiteral("Espécie")},
        {nomeCampoServ(c::Serie), QStringLiteral("Série")},
        {nomeCampoServ(c::Nota), QStringLiteral("NF nº")},
        {nomeCampoServ(c::NotaA), QStringLiteral("a N.F. nº")},
        {nomeCampoServ(c::UF), QStringLiteral("UF")},
        {nomeCampoServ(c::Valor_Contabil), QStringLiteral("Valor Contábil")},
        {nomeCampoServ(c::Base_de_Calculo_do_ISS), QStringLiteral("B. C. ISS")},
        {nomeCampoServ(c::Aliquota_do_ISS), QStringLiteral("Alíq.")},
        {nomeCampoServ(c::ISS), QStringLiteral("ISS")},
        {nomeCampoServ(c::Isento_de_ISS), QStringLiteral("Isentas - ISS")},
        {nomeCampoServ(c::Valor_Atividade_Mista), QStringLiteral("Ativ. Mista")},
        {nomeCampoServ(c::Valor_Subempreitada), QStringLiteral("Subempreitada")},
        {nomeCampoServ(c::IMPFONTE), QStringLiteral("IR Fonte")},
        {nomeCampoServ(c::Observacoes), QStringLiteral("Observações")}};
    for (auto &coluna : colunas)
        coluna.readOnly = true;
    m_grade->setDataSource(fonte, colunas);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    corpo()->addWidget(m_grade, 1);
    auto *rodape = new QHBoxLayout;
    const QString empresa = m_c.empresas && m_c.empresas->isActive()
                                ? m_c.empresas->field(nomeCampoServ(c::Razao_Social)).asString()
                                : QString();
    rodape->addWidget(new QLabel(empresa, this), 1);
    rodape->addWidget(new QLabel(QStringLiteral("Duplo clique permite alteração no lançamento selecionado"), this));
    rodape->addWidget(new QLabel(QStringLiteral("Ctrl + Del    Apaga registro"), this));
    m_confirma = new QCheckBox(QStringLiteral("Confirma exclusão"), this);
    m_confirma->setChecked(true);
    rodape->addWidget(m_confirma);
    m_lancamento = new QPushButton(QStringLiteral("&Lançamento"), this);
    m_lancamento->setAutoDefault(false);
    rodape->addWidget(m_lancamento);
    corpo()->addLayout(rodape);
    connect(m_lancamento, &QPushButton::clicked, this, [this] { abrirLancamento(true); });
    // Double-clicking edits the current row, while the Lançamento button appends a new one. The
    // test for an empty table avoids opening an edit with no row behind it.
    connect(m_grade, &QAbstractItemView::doubleClicked, this, [this] {
        if (!m_c.servicos->isEmpty())
            abrirLancamento(false);
    });

    QMenu *menu = menuArquivo();
    menu->addSeparator();
    // Every menu action returns a Status, and this helper connects it so that a failure is shown
    // in one place. The action is captured by copy, since the constructor's locals are gone when
    // the menu is used.
    const auto item = [this](QMenu *m, const QString &rotulo, auto acao) {
        connect(m->addAction(rotulo), &QAction::triggered, this, [this, acao] { mostrarFalhaServ(this, acao()); });
    };
    item(menu, QStringLiteral("Excluir lançamentos por mês"), [this] { return ExcluirMesClick(); });
    item(menu, QStringLiteral("Excluir todos os lançamentos"), [this] { return ExcluirTodosClick(); });
    QMenu *integracao = menu->addMenu(QStringLiteral("Integração com VornContábil - Verificações/Correções"));
    item(integracao, QStringLiteral("Listar erros possíveis"), [this] { return ListarErrosClick(); });
    item(integracao, QStringLiteral("Localizar CCA (a partir do registro atual)"), [this] { return LocalizarClick(false); });
    item(integracao, QStringLiteral("Localizar ID (a partir do registro atual)"), [this] { return LocalizarClick(true); });
    item(integracao, QStringLiteral("Preencher Cód. Anexo com o Anexo Principal informado no Cadastro da Empresa"),
         [this] { return PreencherAnexoClick(); });
}

// Puts the row into insert or edit mode before the entry window exists; if that fails, no window
// opens. With aoMostrar the window is shown without blocking, the function is run on it and the
// window is closed afterwards. Without it, exec() blocks until the user leaves.
void TServicos::abrirLancamento(bool inclusao, const std::function<void(TLancaServico &)> &aoMostrar)
{
    platform::db::Table &s = *m_c.servicos;
    const Status estado = inclusao ? s.append() : s.edit();
    if (!estado) {
        mostrarFalhaServ(this, estado);
        return;
    }
    // The window receives a copy of the context, but the tables are reached through pointers, so
    // both windows move and edit the same current row.
    TLancaServico lancamento(this, m_c);
    if (aoMostrar) {
        lancamento.show();
        aoMostrar(lancamento);
        // The callback may have closed the window itself, in which case the pending row has
        // already been dealt with.
        if (lancamento.isVisible())
            lancamento.FecharClick();
        return;
    }
    lancamento.exec();
}

// Deletes the notes of one month after two barriers: the month's format is checked, then the user
// confirms. An empty refusal text means the month is valid.
Status TServicos::ExcluirMesClick()
{
    const QString mes = platform::ui::inputBox(this, QStringLiteral("Atenção: Exclusão de lançamentos!"),
                                               QStringLiteral("Informe o mês para exclusão dos lançamentos com dois dígitos:"));
    if (const QString recusa = servicos::RecusaMesExclusao(mes); !recusa.isEmpty()) {
        platform::ui::showError(this, recusa);
        return {};
    }
    if (!platform::ui::askYesCancelSafe(this, QStringLiteral("Tem certeza que deseja excluir os lançamentos do mês ") + mes
                                              + QStringLiteral("?")))
        return {};
    auto r = servicos::ExcluirLancamentosDoMes(*m_c.servicos, mes);
    if (!r)
        return r.error();
    return {};
}

// Empties the whole table after this single question. The "Confirma exclusão" box is not consulted
// here; it belongs to the deletion of single records.
Status TServicos::ExcluirTodosClick()
{
    if (!platform::ui::askYesCancelSafe(this, QStringLiteral("Confirma a exclusão de todos os registros?")))
        return {};
    return platform::db::deleteAllRecords(*m_c.servicos);
}

// Builds a text with the possible errors and puts it on the clipboard. It does nothing unless the
// hcca, dcca and supplier tables are present; the chart of accounts is passed along without being
// required.
Status TServicos::ListarErrosClick()
{
    if (!m_c.hcca || !m_c.dcca || !m_c.fornecedores)
        return {};
    auto texto = servicos::ListarErrosPossiveis({m_c.servicos, m_c.hcca, m_c.dcca, m_c.fornecedores, m_c.planoContas},
                                                QDateTime::currentDateTime());
    if (!texto)
        return texto.error();
    // Decides by counting lines: a text with a single "\r\n" splits into two pieces and counts as
    // no errors, while two line breaks or more count as a list. Changing the number of heading
    // lines in the report means changing this limit.
    if (texto->split(QStringLiteral("\r\n")).size() < 3) {
        platform::ui::showInformation(this, QStringLiteral("Nenhum erro foi encontrado."));
        return {};
    }
    QApplication::clipboard()->setText(*texto);
    platform::ui::showInformation(this, QStringLiteral("Os erros foram listados na área de transferência. Abra\r"
                                                       "o Bloco de Notas e pressione Ctrl+V para visuáliza-los."));
    return {};
}

// Searches forward from the current row for an exact match in the ID or the CCA column. It does
// not go back to the top, and when nothing matches the cursor stays at the end of the table. It
// refuses to run during an edit, since it moves the cursor.
Status TServicos::LocalizarClick(bool id)
{
    platform::db::Table &s = *m_c.servicos;
    if (s.isEditing()) {
        platform::ui::showPlain(this, QStringLiteral("Primeiramente, finalize a edição do registro."));
        return {};
    }
    if (!s.isActive() || s.isEmpty())
        return {};
    const auto valor = platform::ui::inputQuery(this, QStringLiteral("Localizar"),
                                                id ? QStringLiteral("Informe o ID") : QStringLiteral("Informe o CCA"),
                                                m_ultimaProcura);
    if (!valor || valor->isEmpty())
        return {};
    // Kept as the suggestion for the next search, and shared by both columns.
    m_ultimaProcura = *valor;
    const QString campo = nomeCampoServ(id ? c::ID : c::CODCONTA);
    // Steps off a row that already matches, so that repeating the search advances. With CCAs 10,
    // 20, 10 and the cursor on the first row, looking for 10 stops on the third.
    if (s.field(campo).asString() == *valor)
        if (Status st = s.next(); !st)
            return st;
    while (!s.eof() && s.field(campo).asString() != *valor)
        if (Status st = s.next(); !st)
            return st;
    return {};
}

// Writes the company's main annex into every note, replacing codes already there. Each row is
// posted separately, so a failure stops the loop and leaves the earlier rows changed.
Status TServicos::PreencherAnexoClick()
{
    if (!m_c.empresas || !m_c.empresas->isActive())
        return {};
    if (!platform::ui::askYesCancel(this, QStringLiteral("Confirma a alteração do código do anexo\r"
                                                         "em todos os lançamentos pelo anexo principal\r"
                                                         "informado no cadastro da empresa?")))
        return {};
    const QString anexo = m_c.empresas->field(nomeCampoServ(c::SN_AnexoPrincipal)).asString();
    platform::db::Table &s = *m_c.servicos;
    if (Status st = s.first(); !st)
        return st;
    while (!s.eof() && !s.isEmpty()) {
        if (Status st = s.edit(); !st)
            return st;
        s.field(nomeCampoServ(c::SN_CodAnexo)).setAsString(anexo);
        if (Status st = s.post(); !st)
            return st;
        if (Status st = s.next(); !st)
            return st;
    }
    return {};
}

// The base form's rule comes first and may refuse the action. The question is then asked for
// deletions while the box is ticked, and answering no returns a silent abort, which stops the
// deletion without an error message.
Status TServicos::DBNavigator1BeforeAction(Action acao)
{
    if (Status s = TModelForm::DBNavigator1BeforeAction(acao); !s)
        return s;
    if (acao == Action::Delete && m_confirma->isChecked()
        && !platform::ui::askYesNo(this, QStringLiteral("Excluir registro?")))
        return platform::ui::silentAbort();
    return {};
}

} // namespace fiscal::janelas
