/*
 * Provides small modal dialogs used while a note is being entered, plus a combo that stores only
 * the code of the chosen item. Most of them bind their controls to the current record through a
 * DataSource, and their closing buttons first call updateRecord so that text still in a control
 * reaches the record. TReduzBCICMS touches no dataset and only returns the option chosen. In
 * TFrmNFAcbt, exit checks apply the m_regras rules as the user leaves certain fields and may
 * refuse the exit.
 */
#include "fiscal/escrita/janelas/dialogoslivro.h"

#include "fiscal/escrita/regraslancamento.h"
#include "platform/errors/logfailure.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/errors/abort.h"
#include "platform/ui/exitchecks.h"
#include "platform/db/field.h"

#include <QApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QToolButton>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

namespace cp = fiscal::campos;

// The radio buttons and the bound edit serve the same field: a button writes its percentage, and
// the edit accepts another value. The first option starts marked whatever the record holds.
TDarfSaidas::TDarfSaidas(QWidget *parent, platform::ui::DataSource *fonte) : QDialog(parent), m_fonte(fonte)
{
    setWindowTitle(QStringLiteral("Vorn"));
    // With CustomizeWindowHint and only the title hint, the title bar has no close button, which
    // leads the user to Fechar and its check.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *raiz = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral(" Perc. de Fat. p/ DARF - Lucro Presum. / Real / Arbitrado"), this);
    auto *g = new QVBoxLayout(grupo);
    const QString rotulos[4] = {QStringLiteral("NF não tributada"), QStringLiteral("8% - Comércio"),
                                QStringLiteral("16% - Prest. de Serv."), QStringLiteral("32% - Prest. de Serv.")};
    for (int i = 0; i < 4; ++i) {
        m_opcoes[static_cast<size_t>(i)] = new QRadioButton(rotulos[i], grupo);
        g->addWidget(m_opcoes[static_cast<size_t>(i)]);
        // clicked comes only from the user; the setChecked below does not emit it, so opening the
        // dialog writes nothing. i is captured by value, one per button.
        connect(m_opcoes[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] { Escolher(i); });
    }
    m_opcoes[0]->setChecked(true);
    auto *linha = new QHBoxLayout;
    m_percentual = new platform::ui::DbLineEdit(grupo);
    m_percentual->bind(fonte, cp::Perc_de_Fat_p_DARF);
    linha->addWidget(m_percentual);
    linha->addWidget(new QLabel(QStringLiteral("%"), grupo));
    g->addLayout(linha);
    raiz->addWidget(grupo);
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    connect(m_fechar, &QPushButton::clicked, this, &TDarfSaidas::BttnFecharClick);
    raiz->addWidget(m_fechar);
}

// Writes the chosen percentage and keeps the record's mode: in a record already being edited the
// change stays pending for whoever began the edit; one at rest is edited and posted here.
void TDarfSaidas::Escolher(int i)
{
    // Same order as the labels in the constructor: option 2, labelled 16%, writes "16".
    static const QString valores[4] = {QStringLiteral("0"), QStringLiteral("8"), QStringLiteral("16"),
                                       QStringLiteral("32")};
    platform::db::Dataset *d = m_fonte ? m_fonte->dataset() : nullptr;
    if (!d)
        return;
    const bool emEdicao = d->isEditing();
    if (!emEdicao && !d->edit())
        return;
    d->field(cp::Perc_de_Fat_p_DARF).setAsString(valores[i]);
    if (!emEdicao)
        platform::logFailure(d->post(), u"DARF: gravar o percentual");
}

void TDarfSaidas::BttnFecharClick()
{
    // Text still in the edit goes to the record first, otherwise the test below would read the old
    // value.
    platform::logFailure(m_fonte->updateRecord(), u"DARF: percentual digitado");
    platform::db::Dataset *d = m_fonte->dataset();
    const QString texto = d->field(cp::Perc_de_Fat_p_DARF).asString();
    if (texto.isEmpty()) {
        if (!d->isEditing())
            platform::logFailure(d->edit(), u"DARF: editar");
        d->field(cp::Perc_de_Fat_p_DARF).setAsString(QStringLiteral("0"));
    } else if (!escrita::EhInteiro(texto)) {
        // The return keeps the dialog open until an integer is given or the field is emptied,
        // which counts as "0".
        platform::ui::showPlain(this, QStringLiteral("Caracteres inválidos."));
        m_fechar->setFocus();
        return;
    }
    accept();
}

void TDarfSaidas::Executar(QWidget *parent, platform::ui::DataSource *fonte)
{
    TDarfSaidas dialogo(parent, fonte);
    dialogo.exec();
}

// percentuais holds options 1 to 10, so option i shows element i - 1; option 0 is no reduction and
// starts marked.
TReduzBCICMS::TReduzBCICMS(QWidget *parent, const std::array<QString, 10> &percentuais) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Vorn"));
    auto *raiz = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral(" Redução de B.C. ICMS "), this);
    auto *g = new QGridLayout(grupo);
    m_opcoes[0] = new QRadioButton(QStringLiteral("0- Sem Redução"), grupo);
    m_opcoes[0]->setToolTip(QStringLiteral("Não reduz a Base de Cálculo"));
    m_opcoes[0]->setChecked(true);
    g->addWidget(m_opcoes[0], 0, 0);
    for (int i = 1; i <= 10; ++i) {
        auto *opcao = new QRadioButton(QString::number(i) + u'-', grupo);
        opcao->setObjectName(QStringLiteral("A") + QString::number(i));
        m_opcoes[static_cast<size_t>(i)] = opcao;
        auto *valor = new QLineEdit(percentuais[static_cast<size_t>(i - 1)], grupo);
        valor->setReadOnly(true);
        valor->setFrame(false);
        valor->setToolTip(QStringLiteral("Percentual de redução da Base de Cálculo"));
        g->addWidget(opcao, i, 0);
        g->addWidget(valor, i, 1);
        g->addWidget(new QLabel(QStringLiteral("%"), grupo), i, 2);
    }
    m_opcoes[0]->setObjectName(QStringLiteral("A0"));
    raiz->addWidget(grupo);
    auto *botoes = new QDialogButtonBox(this);
    auto *ok = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setToolTip(QStringLiteral("Confirma e sai"));
    auto *cancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setToolTip(QStringLiteral("Sem redução"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    raiz->addWidget(botoes);
}

int TReduzBCICMS::opcao() const
{
    for (size_t i = 0; i < m_opcoes.size(); ++i)
        if (m_opcoes[i]->isChecked())
            return static_cast<int>(i);
    return 0;
}

// Cancelling or closing the window gives nullopt, while OK on the first option gives 0, so callers
// can tell the two apart.
std::optional<int> TReduzBCICMS::Escolher(QWidget *parent, const std::array<QString, 10> &percentuais)
{
    TReduzBCICMS dialogo(parent, percentuais);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.opcao();
}

namespace {

// One line of the exclusions screen: the dataset field, in UTF-16, and its label, in UTF-8; each
// needs its own conversion to QString.
struct ExclusaoMG {
    const char16_t *campo;
    const char *rotulo;
};

// The order here is the order on the screen, and the number that opens each label is also the one
// that ends the field name.
const ExclusaoMG kExclusoesSaidas[] = {
    {cp::VlrExclusoes25, "25- Com suspensão do imposto"},
    {cp::VlrExclusoes27, "27- Outras exclusões - Exceto devolução de compras"},
    {cp::VlrExclusoes29, "29- Outras saídas que não constituem receita operacional"},
    {cp::VlrExclusoes32, "32- Adquiridas ICMS retido por substituição tributária"},
    {cp::VlrExclusoes33, "33- Sujeitas a ST (responsável recolhimento entrada)"},
    {cp::VlrExclusoes35, "35- Não incidência/isenção"},
    {cp::VlrExclusoes36, "36- Parcela da base de cálculo não tributadas nas saídas"},
    {cp::VlrExclusoes37, "37- Prestação de serviço de transporte iniciado em outro estado"},
    {cp::VlrExclusoes39, "39- NF simples fat. emitida nas vendas p/ entrega futura"},
    {cp::VlrExclusoes40, "40- Outras saídas tributadas - Exceto Transferências"},
};

const ExclusaoMG kExclusoesEntradas[] = {
    {cp::VlrExclusoes44, "44- Com suspensão"},
    {cp::VlrExclusoes45, "45- Não incidência/isenção"},
    {cp::VlrExclusoes46, "46- Tributada com posterior saída não tributada/isenta"},
    {cp::VlrExclusoes47, "47- Parcela base cálculo reduzida na entrada"},
    {cp::VlrExclusoes48, "48- Parcela não tributada na saída com operação anteriormente tributada"},
    {cp::VlrExclusoes49, "49- Utilização serviço iniciado em outra UF sem saída posterior tributada"},
    {cp::VlrExclusoes50, "50- Com Icms retido por ST"},
    {cp::VlrExclusoes51, "51- Com responsabilidade de recolhimento de ST"},
    {cp::VlrExclusoes52, "52- Combustíveis/Lubrif./Energia elétrica de outra UF não destinada a com./ind."},
    {cp::VlrExclusoes53, "53- Serviço/Aquisição de ME e EPP inscritas em MG e sem destaque de Icms"},
    {cp::VlrExclusoes54, "54- NFs no retorno do comércio ambulante"},
    {cp::VlrExclusoes55, "55- Outras exclusões - Exceto devolução de vendas"},
    {cp::VlrExclusoes56, "56- Outras exclusões - Exceto parcela Ipi, Energia elétrica e Telefone"},
    {cp::VlrExclusoes60, "60- Outros produtos considerados na composição do agregado"},
};

} // namespace

TFrmExclusoes::TFrmExclusoes(QWidget *parent, platform::ui::DataSource *fonte, bool saidas)
    : QDialog(parent), m_fonte(fonte)
{
    setObjectName(saidas ? QStringLiteral("TFrmExclusoesSaidas") : QStringLiteral("TFrmExclusoesEntradas"));
    setWindowTitle(QStringLiteral("Exclusões"));
    auto *raiz = new QVBoxLayout(this);
    auto *grade = new QGridLayout;
    // The generic parameter takes the array by reference, keeping its size, so one lambda serves
    // two arrays of different lengths.
    const auto montar = [&](const auto &lista) {
        int linha = 0;
        for (const ExclusaoMG &e : lista) {
            auto *campo = new platform::ui::DbCurrencyEdit(this);
            campo->bind(fonte, QString::fromUtf16(e.campo));
            grade->addWidget(new QLabel(QString::fromUtf8(e.rotulo), this), linha, 0);
            grade->addWidget(campo, linha++, 1);
            m_campos.push_back(campo);
        }
    };
    if (saidas)
        montar(kExclusoesSaidas);
    else
        montar(kExclusoesEntradas);
    raiz->addLayout(grade);
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    connect(m_fechar, &QPushButton::clicked, this, [this] {
        // A refused value is shown and the dialog stays open; accept is reached only when the
        // controls are in the record. The record is not posted here.
        if (auto s = m_fonte->updateRecord(); !s) {
            platform::ui::showError(this, s.error());
            return;
        }
        accept();
    });
    raiz->addWidget(m_fechar);
}

// Each item begins with its code, and largura is how many leading characters hold it.
TComboCodigo::TComboCodigo(QWidget *parent, const QStringList &itens, int largura)
    : platform::ui::DbComboBox(parent), m_largura(largura)
{
    addItems(itens);
}

// Marks the first item whose leading code equals the field's text, both trimmed: with width 1, "2"
// finds "2- FOB (p/cta. destinatário)". An empty or unknown value leaves nothing selected, so an
// unlisted code is not shown as another one.
void TComboCodigo::showValue(platform::db::Field *field)
{
    const QString valor = field ? field->asString() : QString();
    int indice = -1;
    if (!valor.isEmpty())
        for (int i = 0; i < count(); ++i)
            if (itemText(i).left(m_largura).trimmed() == valor.trimmed()) {
                indice = i;
                break;
            }
    setCurrentIndex(indice);
}

// The reverse of showValue: only the code is stored, so the item "1- CIF (p/cta. remetente)"
// writes "1", and no selection writes an empty text.
platform::Status TComboCodigo::storeValue(platform::db::Field &field)
{
    const QString codigo = currentIndex() < 0 ? QString() : currentText().left(m_largura).trimmed();
    if (field.setAsString(codigo))
        return {};
    return field.dataset().lastError();
}

// The order matters: m_fonte and m_form exist before the first call to campo, which uses both, and
// the exit checks are attached after the controls they look up. conjuntos feeds both m_regras and
// the source, so rules and controls work on the same notes.
TFrmNFAcbt::TFrmNFAcbt(QWidget *parent, escrita::ConjuntosLancamento conjuntos, ServicosLancamento servicos)
    : QDialog(parent), m_regras(conjuntos), m_servicos(std::move(servicos))
{
    setObjectName(QStringLiteral("TFrmNFAcbt"));
    setWindowTitle(QStringLiteral("Dados da NF que está acobertando o transporte"));
    m_fonte = new platform::ui::DataSource(conjuntos.notas, this);
    m_checks = new platform::ui::ExitChecks(this);
    auto *raiz = new QVBoxLayout(this);
    m_form = new QFormLayout;
    raiz->addLayout(m_form);

    auto *data = new platform::ui::DbDateEdit(this);
    data->setObjectName(cp::NFAcbt_DtEmss);
    data->bind(m_fonte, cp::NFAcbt_DtEmss);
    m_controles.insert(cp::NFAcbt_DtEmss, data);
    m_form->addRow(QStringLiteral("Data de emissão"), data);

    auto *especie = new platform::ui::DbLineEdit(this);
    especie->setObjectName(cp::NFAcbt_Especie);
    especie->bind(m_fonte, cp::NFAcbt_Especie);
    especie->installEventFilter(this);
    m_controles.insert(cp::NFAcbt_Especie, especie);
    auto *pesquisa = new QToolButton(this);
    pesquisa->setText(QStringLiteral("..."));
    pesquisa->setToolTip(QStringLiteral("Pesquisa de Modelo de NF"));
    // Without focus of its own, the button does not take it from the edit, so a click leaves the
    // user in the field.
    pesquisa->setFocusPolicy(Qt::NoFocus);
    connect(pesquisa, &QToolButton::clicked, this, &TFrmNFAcbt::PesquisarModeloClick);
    auto *linhaEspecie = new QHBoxLayout;
    linhaEspecie->addWidget(especie);
    linhaEspecie->addWidget(pesquisa);
    m_form->addRow(QStringLiteral("Espécie"), linhaEspecie);

    campo(cp::NFAcbt_Serie, QStringLiteral("Série"));
    campo(cp::NFAcbt_Nota, QStringLiteral("NF. nº"));
    campo(cp::NFAcbt_VlrTotl, QStringLiteral("Valor Total"), true);
    auto *frete = new TComboCodigo(
        this, {QStringLiteral("1- CIF (p/cta. remetente)"), QStringLiteral("2- FOB (p/cta. destinatário)")}, 1);
    frete->setObjectName(cp::NFAcbt_TipoFrte);
    frete->bind(m_fonte, cp::NFAcbt_TipoFrte);
    m_controles.insert(cp::NFAcbt_TipoFrte, frete);
    m_form->addRow(QStringLiteral("Tipo de Frete"), frete);
    campo(cp::NFAcbt_Cnpj, QStringLiteral("* Cnpj/Cpf/MF"));
    for (const auto &[nome, rotulo] : {std::pair{QString(cp::NFAcbt_IE), QStringLiteral("* Inscrição Estadual")},
                                       std::pair{QString(cp::NFAcbt_RazaoSocial), QStringLiteral("* Razão Social")}}) {
        auto *e = campo(nome, rotulo);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setStyleSheet(QStringLiteral("background: lightgray"));
    }
    campo(cp::NFAcbt_UF, QStringLiteral("UF"));
    raiz->addWidget(new QLabel(QStringLiteral("* Informe os dados do remetente, se o destinatário for o tomador. Os "
                                              "dados do tomador são informados na tela principal."),
                               this));
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    // Keeps Enter in a field from pressing OK, as QDialog would do with an auto-default button.
    m_ok->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (auto s = m_fonte->updateRecord(); !s) {
            platform::ui::showError(this, s.error());
            return;
        }
        accept();
    });
    raiz->addWidget(m_ok);
    m_checks->addSkipTarget(m_ok);

    m_checks->attach(especie, [this](platform::ui::FieldExit &) -> platform::Status {
        // The typed text is sent to the record before the rule runs, as in the two checks below,
        // so the rule works on what is on the screen.
        if (auto s = m_fonte->updateRecord(); !s)
            return s;
        const escrita::Checagem c = m_regras.SairEspecieAcobertada();
        for (const QString &m : c.mensagens)
            platform::ui::showPlain(this, m);
        // The messages have already been shown, so a refusal goes back as a silent abort; messages
        // without refusal let the user go on.
        return c.recusa ? platform::ui::silentAbort() : platform::Status{};
    });
    m_checks->attach(controle(cp::NFAcbt_Nota), [this](platform::ui::FieldExit &) -> platform::Status {
        if (auto s = m_fonte->updateRecord(); !s)
            return s;
        m_regras.SairNotaAcobertada();
        return {};
    });
    m_checks->attach(controle(cp::NFAcbt_Cnpj), [this](platform::ui::FieldExit &) -> platform::Status {
        if (auto s = m_fonte->updateRecord(); !s)
            return s;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const escrita::SaidaParticipante p = m_regras.SairCnpjAcobertada();
        QApplication::restoreOverrideCursor();
        if (p.achado)
            return {};
        if (platform::ui::askYesCancel(this, p.pergunta) && m_servicos.cadastrarParticipante)
            m_servicos.cadastrarParticipante(this, p.texto, QString());
        // Even after a registration the exit is refused; the check runs again when the user next
        // leaves the field and can then find the participant.
        return platform::ui::silentAbort();
    });
}

TFrmNFAcbt::~TFrmNFAcbt() = default;

// Creates and binds a control and registers it in m_controles under its field name. With moeda the
// control is a DbCurrencyEdit, returned through its base type so that the caller can adjust it.
platform::ui::DbLineEdit *TFrmNFAcbt::campo(const QString &nome, const QString &rotulo, bool moeda)
{
    platform::ui::DbLineEdit *e = moeda ? new platform::ui::DbCurrencyEdit(this) : new platform::ui::DbLineEdit(this);
    e->setObjectName(nome);
    e->bind(m_fonte, nome);
    m_controles.insert(nome, e);
    m_form->addRow(rotulo, e);
    return e;
}

void TFrmNFAcbt::PesquisarModeloClick()
{
    // The service is optional, and a search that returns no model changes nothing either.
    if (!m_servicos.pesquisarModelo)
        return;
    if (const auto m = m_servicos.pesquisarModelo(this))
        m_regras.EscolherModeloAcobertada(m->first, m->second);
}

// F2 in the Espécie edit opens the same search as the button. Returning true consumes the key;
// other events go on to QDialog.
bool TFrmNFAcbt::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == controle(cp::NFAcbt_Especie) && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F2) {
        PesquisarModeloClick();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace fiscal::janelas
