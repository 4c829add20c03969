// A janela da GARE.
#include "fiscal/guias/janelas/janelagare.h"

#include "common/regras/calendario.h"
#include "common/regras/facilitadigitacao.h"
#include "fiscal/guias/janelas/guiaestadual.h"
#include "fiscal/guias/regrasguias.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/ui/command.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string_view>

namespace fiscal::janelas {

namespace {

// Serves the plain line edit of TFrmInputBox; the date fields bound to the table get their typing
// help through setTypingAid in the TGARE constructor instead.
void ajudaDataGare(QLineEdit *e)
{
    platform::ui::installDateTyping(e, comum::BarraDaDataNoCampo);
}

} // namespace

// The base dialog already builds the question, the edit and the buttons; without `data` only the
// name and captions change. With it, the constructor adds typing help and a calendar link that
// writes back into the same edit, so answer() reads typed and picked dates alike.
TFrmInputBox::TFrmInputBox(QWidget *parent, const QString &titulo, const QString &pergunta, const QString &resposta,
                           bool data)
    : platform::ui::InputDialog(parent, titulo, pergunta, resposta)
{
    setObjectName(QStringLiteral("TFrmInputBox"));
    setButtonCaptions(QStringLiteral("&OK"), QStringLiteral("&Cancelar"));
    if (!data)
        return;
    ajudaDataGare(lineEdit());
    auto *calendario = new QLabel(QStringLiteral("<a href=\"#\">CALENDÁRIO</a>"), this);
    connect(calendario, &QLabel::linkActivated, this, [this] {
        QDialog escolha(this);
        escolha.setWindowTitle(QStringLiteral("Calendário"));
        auto *l = new QVBoxLayout(&escolha);
        auto *c = new QCalendarWidget(&escolha);
        l->addWidget(c);
        auto *b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &escolha);
        l->addWidget(b);
        connect(b, &QDialogButtonBox::accepted, &escolha, &QDialog::accept);
        connect(b, &QDialogButtonBox::rejected, &escolha, &QDialog::reject);
        // Activating a day in the calendar (double click or Enter) closes the picker as OK would;
        // a single click only moves the selection.
        connect(c, &QCalendarWidget::activated, &escolha, &QDialog::accept);
        // Cancelling the picker leaves the typed text as it was. A picked day is written with
        // leading zeros, so 5 March 2024 becomes "05/03/2024".
        if (escolha.exec() == QDialog::Accepted)
            lineEdit()->setText(c->selectedDate().toString(QStringLiteral("dd/MM/yyyy")));
    });
    // In a vertical layout, count() - 1 inserts the link just ahead of the last item: with three
    // items it goes in at index 2 and the old last one moves to 3. Other layouts just append it.
    if (auto *caixa = qobject_cast<QVBoxLayout *>(layout()))
        caixa->insertWidget(caixa->count() - 1, calendario);
    else
        layout()->addWidget(calendario);
}

std::optional<QString> TFrmInputBox::Perguntar(QWidget *parent, const QString &titulo, const QString &pergunta,
                                               const QString &resposta, bool data)
{
    // An installed answerer is asked before the box is built, so on that path `data` has no
    // effect: neither typing help nor calendar exists, and the text comes back as the answerer
    // gave it.
    if (platform::ui::hasDialogAnswerer())
        return platform::ui::inputQuery(parent, titulo, pergunta, resposta);
    TFrmInputBox caixa(parent, titulo, pergunta, resposta, data);
    if (caixa.exec() != QDialog::Accepted)
        return std::nullopt;
    return caixa.answer();
}

// Builds the whole window in code: fields bound to the current row of `gare` through one data
// source, then the check boxes and the buttons. The table is kept by reference and must outlive
// the window.
TGARE::TGARE(QWidget *parent, platform::db::Table &gare, ServicosGare servicos)
    : QDialog(parent), m_gare(gare), m_servicos(std::move(servicos))
{
    // Tells which services were supplied, since an empty std::function converts to false. It must
    // read m_servicos, because the parameter has already been moved from.
    platform::ui::declareHooks(this, {{"hoje", bool(m_servicos.hoje), true},
                                      {"escolherEmpresa", bool(m_servicos.escolherEmpresa)},
                                      {"icmsDoMes", bool(m_servicos.icmsDoMes)},
                                      {"existeEntradas", bool(m_servicos.existeEntradas)},
                                      {"pedirPeriodo", bool(m_servicos.pedirPeriodo)},
                                      {"diferencial", bool(m_servicos.diferencial)},
                                      {"previa", bool(m_servicos.previa)}});
    setObjectName(QStringLiteral("TGARE"));
    setWindowTitle(QStringLiteral("GARE"));
    auto *fonte = new platform::ui::DataSource(&gare, this);
    // O Esc e o fechar da janela fazem o que o "&Fechar" faz: gravam a GARE sem perguntar.
    fonte->setLeaveRules(platform::ui::LeaveRule::Ask, platform::ui::LeaveRule::Post, platform::ui::LeaveRule::Post);
    auto *raiz = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("GARE"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.5);
    titulo->setFont(f);
    raiz->addWidget(titulo);

    namespace c = fiscal::campos;
    auto *grade = new QGridLayout;
    struct CampoGare {
        const char *campo;
        const char16_t *rotulo;
        int tipo;  // 0 texto, 1 data, 2 valor, 3 memo
        // 0 puts the field in the left form, 1 in the right one.
        int coluna;
    };
    // The order here is the order of the rows in each form and, as Qt follows creation order, also
    // of the Tab key: the whole left column first, then the right. A new field needs only a new
    // entry, provided its `tipo` is one of the four handled below.
    const CampoGare campos[] = {
        {c::Nome, u"Nome ou Razão Social", 0, 0},
        {c::Endereco_SemAcento, u"Endereço", 0, 0},
        {c::Municipio_SemAcento, u"Município", 0, 0},
        {c::UF, u"U.F.", 0, 0},
        {c::Telefone, u"Telefone", 0, 0},
        {c::TributoReceita, u"Tributo/Receita", 0, 0},
        {c::Cae, u"CAE", 0, 0},
        {c::PlacaVeiculo, u"Placa do Veículo", 0, 0},
        {c::Observacoes_SemAcento, u"Observações", 3, 0},
        {c::DataVencto, u"Data de Vencimento", 1, 1},
        {c::CodReceita, u"Cód. da Receita", 0, 1},
        {c::InscEst, u"Insc. Est. ou Cód. do Mun.", 0, 1},
        {c::CNPJ, u"CNPJ ou CPF", 0, 1},
        {c::InscDividaAtiva, u"Insc. na Dívida Ativa ou Nº da Etiqueta", 0, 1},
        {c::Referencia_SemAcento, u"Referência (Mês/Ano)", 0, 1},
        {c::AIIM, u"Nº  AIIM", 0, 1},
        {c::Receita, u"Valor da Receita (Nominal ou Corrigida)", 2, 1},
        {c::Juros, u"Juros de Mora", 2, 1},
        {c::Multa, u"Multa de Mora ou Multa por Infração", 2, 1},
        {c::AcrescimoFinanceiro, u"Acréscimo Financeiro", 2, 1},
        {c::HonorariosAdvocaticios, u"Honorários Advocatícios", 2, 1},
        {c::Total, u"Valor Total", 2, 1},
    };
    auto *esquerda = new QFormLayout;
    auto *direita = new QFormLayout;
    for (const CampoGare &v : campos) {
        QWidget *w = nullptr;
        if (v.tipo == 3) {
            auto *m = new platform::ui::DbMemo(this);
            m->bind(fonte, QString::fromUtf8(v.campo));
            m->setMaximumHeight(80);
            w = m;
        } else {
            platform::ui::DbLineEdit *e = v.tipo == 1   ? new platform::ui::DbDateEdit(this)
                                          : v.tipo == 2 ? new platform::ui::DbCurrencyEdit(this)
                                                        : new platform::ui::DbLineEdit(this);
            e->bind(fonte, QString::fromUtf8(v.campo));
            // Only date fields get the aid. It receives the text and the cursor position and
            // returns both, so the caret can follow any character the aid puts in.
            if (v.tipo == 1)
                e->setTypingAid([](const QString &t, int cur) {
                    const comum::TextoDigitado r = comum::FacilitaDigitacaoCampoData({t, cur});
                    return std::make_pair(r.texto, static_cast<int>(r.cursor));
                });
            w = e;
        }
        w->setObjectName(QString::fromUtf8(v.campo));
        // Compares the characters, not the pointers, since two pointers to the same field name
        // need not be equal. The name field then has the focus when the window opens.
        if (std::string_view(v.campo) == std::string_view(fiscal::campos::Nome.utf8()))
            w->setFocus();
        if (v.coluna == 1)
            w->setMinimumWidth(170);
        (v.coluna == 0 ? esquerda : direita)->addRow(QString::fromUtf16(v.rotulo), w);
    }
    grade->addLayout(esquerda, 0, 0);
    grade->addLayout(direita, 0, 1);
    raiz->addLayout(grade);

    auto *marcas = new QHBoxLayout;
    m_gareIcms = new platform::ui::DbCheckBox(QStringLiteral("Gare Icms"), this);
    // The member is declared as a plain QCheckBox, which has no bind(); the cast is valid because
    // the object was created as a DbCheckBox just above.
    static_cast<platform::ui::DbCheckBox *>(m_gareIcms)->bind(fonte, QString(c::GareIcms));
    m_gareIcms->setToolTip(QStringLiteral("Imprime a Gare de Icms (cor cinza)"));
    // Bound to no field: the choice lives only as long as the window, starts unchecked and is read
    // when printing.
    m_preImpresso = new QCheckBox(QStringLiteral("Pré impresso"), this);
    marcas->addWidget(m_gareIcms);
    marcas->addWidget(m_preImpresso);
    marcas->addStretch();
    raiz->addLayout(marcas);

    auto *botoes = new QHBoxLayout;
    // Each button runs its action through runCommand, which receives the Status the action
    // returns. The action is captured by copy because the slot outlives this constructor.
    const auto botao = [this, botoes](const QString &texto, const QString &dica, std::function<platform::Status()> acao) {
        auto *b = new QPushButton(texto, this);
        b->setToolTip(dica);
        // Push buttons in a QDialog are auto-default, so Enter typed in a field could otherwise
        // trigger one of them, such as an import.
        b->setAutoDefault(false);
        botoes->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, acao] { platform::ui::runCommand(this, acao); });
        return b;
    };
    botao(QStringLiteral("Importar &Icms"), QStringLiteral("Importa dados do cadastro de empresas"),
          [this] { return BtnImportarIcmsClick(); });
    botao(QStringLiteral("Imp. Dif. Alíq."), QStringLiteral("Importa dados do cadastro de empresas"),
          [this] { return BtnImportarDifAliqClick(); });
    botoes->addStretch();
    botao(QStringLiteral("&Imprimir"), QStringLiteral("Imprime esta GARE"), [this] { return BtnImprimirClick(); });
    botao(QStringLiteral("&Fechar"), QStringLiteral("Fecha a janela"), [this] { return BtnFecharClick(); });
    raiz->addLayout(botoes);
}

// Outside edit mode there is nothing to write and the result is success, so printing and closing
// can call this unconditionally.
platform::Status TGARE::postar()
{
    // A gravação leva também o que está digitado e ainda não foi confirmado.
    return m_gare.isEditing() ? m_gare.post() : platform::Status();
}

// Last question of the differential import and next to last step of the ICMS one. Cancel, a blank
// answer and an invalid date all return success with the due date untouched, so the caller carries
// on; only a table failure is returned as an error.
platform::Status TGARE::vencimento()
{
    auto r = TFrmInputBox::Perguntar(this, QStringLiteral("Data de Vencimento"),
                                     QStringLiteral("Informe a data de vencimento desta GARE:"), QString(), true);
    if (!r)
        return {};
    if (r->trimmed().isEmpty())
        return {};
    const auto data = comum::LerData(*r);
    if (!data) {
        platform::ui::showError(this, QStringLiteral("'%1' não é uma data válida.").arg(*r));
        return {};
    }
    if (platform::Status s = guias::EditarGare(m_gare); !s)
        return s;
    if (!m_gare.field(QString(fiscal::campos::DataVencto)).setAsDate(*data))
        return m_gare.lastError();
    return {};
}

// Shows the message itself, which is why callers answer false with a silent abort. The tests go
// from null pointer to closed table to empty table, each one needed before the next can be made.
bool TGARE::haEmpresa()
{
    if (m_servicos.empresas && m_servicos.empresas->isActive() && !m_servicos.empresas->isEmpty())
        return true;
    platform::ui::showInformation(this, QStringLiteral("Primeiramente, cadastre uma empresa."));
    return false;
}

// All questions that can cancel the import come before EditarGare, so giving up on the company or
// the month leaves the GARE as it was. From there on the row is filled in steps, and the first
// failing step ends the import.
platform::Status TGARE::BtnImportarIcmsClick()
{
    if (!m_servicos.escolherEmpresa || !m_servicos.escolherEmpresa(this))
        return platform::ui::silentAbort();
    // O OK do seletor vazio não escolhe empresa: a GARE fica como está.
    if (!haEmpresa())
        return platform::ui::silentAbort();
    const QDate hoje = m_servicos.hoje ? m_servicos.hoje() : QDate::currentDate();
    const auto m = PerguntarMesApuracao(this, hoje);
    if (!m)
        return platform::ui::silentAbort();
    if (platform::Status s = guias::EditarGare(m_gare); !s)
        return s;
    // The answer is used twice: it is passed on when the company data is filled in, and it decides
    // below whether the month's amount is looked up.
    const bool icms = platform::ui::askYesNo(this, QStringLiteral("Esta GARE é de Icms?"));
    if (platform::Status s = guias::PreencherGareEmpresa(m_gare, *m_servicos.empresas, icms); !s)
        return s;
    if (platform::Status s = guias::PreencherGareIcms(m_gare, *m, m_servicos.exercicio); !s)
        return s;
    if (platform::Status s = vencimento(); !s)
        return s;
    if (icms && m_servicos.icmsDoMes) {
        // Three outcomes: an error ends the import, an empty optional leaves the amount as it is,
        // and a value is written. Hence the double dereference, first of the Result and then of
        // the optional.
        auto v = m_servicos.icmsDoMes(*m);
        if (!v)
            return v.error();
        if (v->has_value())
            if (platform::Status s = guias::DefinirValorGare(m_gare, **v); !s)
                return s;
    }
    return {};
}

// Unlike the ICMS import, checks the company table before opening the selector, so an empty one
// never shows it. That check also guarantees that `empresas` is not null for the message and the
// filling below.
platform::Status TGARE::BtnImportarDifAliqClick()
{
    if (!haEmpresa())
        return platform::ui::silentAbort();
    if (!m_servicos.escolherEmpresa || !m_servicos.escolherEmpresa(this))
        return platform::ui::silentAbort();
    if (m_servicos.existeEntradas && !m_servicos.existeEntradas()) {
        platform::ui::showInformation(
            this, QStringLiteral("Não existe tabela para a empresa ") +
                      m_servicos.empresas->field(QString(fiscal::campos::Razao_Social)).asString().trimmed() +
                      QStringLiteral("\nno exercício de ") + m_servicos.exercicio +
                      QStringLiteral(". Entre na opção Criar Tabelas do menu\nFerramentas!"));
        return platform::ui::silentAbort();
    }
    // A missing service counts as a cancelled dialog: both give an empty period and end the import
    // quietly.
    const auto periodo = m_servicos.pedirPeriodo ? m_servicos.pedirPeriodo(this) : std::nullopt;
    if (!periodo)
        return platform::ui::silentAbort();
    // Calculated before EditarGare, so a failed calculation leaves the GARE untouched.
    auto valor = m_servicos.diferencial(periodo->first, periodo->second);
    if (!valor)
        return valor.error();
    if (platform::Status s = guias::EditarGare(m_gare); !s)
        return s;
    const bool icms = platform::ui::askYesNo(this, QStringLiteral("Esta GARE é de Icms?"));
    if (platform::Status s = guias::PreencherGareEmpresa(m_gare, *m_servicos.empresas, icms); !s)
        return s;
    // Only the final date of the period is passed on: for 01/03 to 31/03 the function gets 31/03.
    // Dereferencing `valor` opens just the Result; the amount inside is still optional.
    if (platform::Status s = guias::PreencherGareDiferencial(m_gare, periodo->second, *valor); !s)
        return s;
    return vencimento();
}

// Posts first, so the form is read from the row with the latest typing already saved; if the post
// fails, nothing is printed.
platform::Status TGARE::BtnImprimirClick()
{
    if (platform::Status s = postar(); !s)
        return s;
    const guias::DadosGare g = guias::LerGare(m_gare);
    if (m_servicos.previa)
        m_servicos.previa(guias::ImpressaoGare(g, m_preImpresso->isChecked()), this);
    return {};
}

// A failed post returns before accept(), so the window stays open with the data still on screen.
platform::Status TGARE::BtnFecharClick()
{
    if (platform::Status s = postar(); !s)
        return s;
    QDialog::accept();
    return {};
}

// QDialog sends both Esc and the window's close button here. The base reject() is not called: the
// window closes only through the accept() in BtnFecharClick, and stays open when the post fails.
void TGARE::reject()
{
    platform::ui::runCommand(this, [this] { return BtnFecharClick(); });
}

} // namespace fiscal::janelas
