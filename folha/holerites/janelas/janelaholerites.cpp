/*
 * Dialog that gathers the printing choices for pay receipts and carries them through to the
 * preview or the printer. Both print buttons end in imprimirEmpresa, which checks the month, asks
 * the context to build the receipts, narrows them to the chosen employee, picks one of three
 * layouts and hands the document over. Outside work goes through callbacks in m_c, which are
 * tested before use; m_c.ui is used without a test and must be set. The accepted month lives in
 * m_c.competencia and the chosen employee in m_funcionario, and both stay in force from one
 * printing to the next while the dialog exists.
 */
#include "folha/holerites/janelas/janelaholerites.h"

#include "folha/holerites/impressaoholerites.h"
#include "folha/shell/competencia.h"
#include "folha/shell/janelas/campocompetencia.h"
#include "platform/errors/logfailure.h"
#include "platform/settings/registry.h"
#include "platform/ui/command.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/servicehooks.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace folha::janelas {

using platform::Status;
namespace hol = folha::holerites;

namespace {

// Used for reading in the constructor and for writing in done(); the two have to agree, or the
// saved choices would not come back.
constexpr char16_t kSecao[] = u"Hollerith";
const QString kSelecionar = QStringLiteral("SELECIONAR FUNCIONÁRIO");

// Without a settings object the box starts checked. The comparison is exact, so a stored text
// other than "S" leaves it unchecked.
bool preferencia(platform::settings::RegistryIni *cfg, const char16_t *chave)
{
    // Chave que falta vale "S": a caixa só fica desmarcada com "N" gravado.
    return !cfg || cfg->readString(kSecao, chave, QStringLiteral("S")) == u"S";
}

// The name goes into the document title and is also passed to marcarCopias, so renaming one
// changes what that callback receives. The monthly type leaves the switch and shares the final
// return.
QString nomeRelatorio(hol::TipoHolerite tipo)
{
    switch (tipo) {
    case hol::TipoHolerite::PrimeiraParcela13:
        return QStringLiteral("Hollerith13a");
    case hol::TipoHolerite::SegundaParcela13:
        return QStringLiteral("Hollerith13b");
    case hol::TipoHolerite::Adiantamento:
        return QStringLiteral("HollerithAdiant");
    case hol::TipoHolerite::Mensal:
        break;
    }
    return QStringLiteral("Hollerith");
}

} // namespace

// Builds the widgets, fills in the company and the month, and connects the signals last. The
// widgets belong to the dialog or to a group box inside it, so Qt deletes them with it.
TFechaHollerith::TFechaHollerith(ContextoHolerites contexto, QWidget *parent)
    : QDialog(parent), m_c(std::move(contexto))
{
    // Declares which callbacks were supplied. The tests read m_c because contexto has already been
    // moved from by this point.
    platform::ui::declareHooks(this, {{"empresaAtual", bool(m_c.empresaAtual)},
                                      {"escolherEmpresa", bool(m_c.escolherEmpresa)},
                                      {"escolherFuncionario", bool(m_c.escolherFuncionario)},
                                      {"selecionarEmpresas", bool(m_c.selecionarEmpresas)},
                                      {"competenciaMudou", bool(m_c.competenciaMudou)},
                                      {"montar", bool(m_c.montar)},
                                      {"marcarCopias", bool(m_c.marcarCopias)},
                                      {"visualizar", bool(m_c.visualizar)},
                                      {"imprimir", bool(m_c.imprimir)}});
    setObjectName(QStringLiteral("TFechaHollerith"));
    setWindowTitle(QStringLiteral("Impressão de Recibo de Pagamento de Salários"));
    auto *raiz = new QVBoxLayout(this);

    auto *empresa = new QHBoxLayout;
    m_codigoEmpresa = new QLabel(this);
    m_razaoSocial = new QLabel(this);
    auto *escolherEmpresa = new QPushButton(QStringLiteral("..."), this);
    escolherEmpresa->setObjectName(QStringLiteral("SpeedButton2"));
    escolherEmpresa->setToolTip(QStringLiteral("Razão Social"));
    empresa->addWidget(new QLabel(QStringLiteral("Empresa:"), this));
    empresa->addWidget(m_codigoEmpresa);
    empresa->addWidget(m_razaoSocial, 1);
    empresa->addWidget(escolherEmpresa);
    raiz->addLayout(empresa);

    auto *comp = new QHBoxLayout;
    // A barra entra sozinha depois do mês; a competência é conferida ao sair da caixa
    // (menos para "&Fechar") e, valendo, passa a ser a atual do programa.
    auto regras = RegrasCompetencia([this](const QString &m) { m_c.ui->mensagem(m); }, true);
    // Leaving the box with a valid month runs the same step as printing does, so both paths store
    // the month in the same way.
    regras.accepted = [this](platform::ui::FieldExit &) { competenciaAceita(); };
    m_campoCompetencia = new platform::ui::CompetenceEdit(std::move(regras), this);
    // The inner line edit of the composite control. The rest of the dialog reads and writes the
    // month through this pointer, while stepping from month to month goes through
    // m_campoCompetencia.
    m_competencia = m_campoCompetencia->edit();
    m_competencia->setObjectName(QStringLiteral("Edit1"));
    m_competencia->setToolTip(QStringLiteral("Indique o mês e o ano para impressão de recibos"));
    m_campoCompetencia->previousButton()->setObjectName(QStringLiteral("BttnCompAnterior"));
    m_campoCompetencia->nextButton()->setObjectName(QStringLiteral("BttnCompProxima"));
    comp->addWidget(new QLabel(QStringLiteral("Competência:"), this));
    comp->addWidget(m_campoCompetencia);
    comp->addStretch();
    raiz->addLayout(comp);

    auto *folhas = new QGroupBox(this);
    auto *gf = new QGridLayout(folhas);
    // The four buttons share one parent, so Qt keeps them mutually exclusive. The order buttons
    // further down have a different group box and do not interfere with them.
    m_adiantamento = new QRadioButton(QStringLiteral("Adiantamento de Salários"), folhas);
    m_mensal = new QRadioButton(QStringLiteral("Pagtº Salário Mensal"), folhas);
    m_parcela1 = new QRadioButton(QStringLiteral("13º Salário"), folhas);
    m_parcela2 = new QRadioButton(QStringLiteral("13º Salário"), folhas);
    m_parcelaTexto1 = new QLineEdit(QStringLiteral("1ª Parcela"), folhas);
    m_parcelaTexto2 = new QLineEdit(QStringLiteral("2ª Parcela"), folhas);
    // Shown as plain text without a frame and closed to typing, yet their content still travels to
    // the receipts through opcoes().
    for (QLineEdit *e : {m_parcelaTexto1, m_parcelaTexto2}) {
        e->setFrame(false);
        e->setReadOnly(true);
    }
    m_mensal->setChecked(true);
    gf->addWidget(m_adiantamento, 0, 0);
    gf->addWidget(m_mensal, 1, 0);
    gf->addWidget(m_parcela1, 2, 0);
    gf->addWidget(m_parcelaTexto1, 2, 1);
    gf->addWidget(m_parcela2, 3, 0);
    gf->addWidget(m_parcelaTexto2, 3, 1);
    raiz->addWidget(folhas);

    auto *modelo = new QHBoxLayout;
    m_preImpresso = new QCheckBox(QStringLiteral("Pré-Impresso"), this);
    m_modoDos = new QCheckBox(QStringLiteral("Modo DOS"), this);
    m_visualizar = new QCheckBox(QStringLiteral("Visualização na Tela"), this);
    // These three boxes are the choices remembered between sessions; done() writes them back under
    // the same keys.
    m_preImpresso->setChecked(preferencia(m_c.configuracao, u"PreImpresso"));
    m_modoDos->setChecked(preferencia(m_c.configuracao, u"ModoDOS"));
    m_visualizar->setChecked(preferencia(m_c.configuracao, u"VisualizaAntes"));
    modelo->addWidget(m_preImpresso);
    modelo->addWidget(m_modoDos);
    modelo->addWidget(m_visualizar);
    raiz->addLayout(modelo);

    auto *mensagem = new QGroupBox(QStringLiteral(" Mensagem Hollerith "), this);
    auto *gm = new QVBoxLayout(mensagem);
    m_msg1 = new QLineEdit(mensagem);
    m_msg1->setObjectName(QStringLiteral("EdtMensagemLinha1"));
    // Each message line accepts at most 40 characters.
    m_msg1->setMaxLength(40);
    m_msg2 = new QLineEdit(mensagem);
    m_msg2->setObjectName(QStringLiteral("EdtMensagemLinha2"));
    m_msg2->setMaxLength(40);
    m_preferir = new QCheckBox(QStringLiteral("Preferir esta mensagem"), mensagem);
    gm->addWidget(m_msg1);
    gm->addWidget(m_msg2);
    gm->addWidget(m_preferir);
    raiz->addWidget(mensagem);

    auto *ordemFiltro = new QHBoxLayout;
    auto *ordem = new QGroupBox(QStringLiteral("Ordem:"), this);
    auto *go = new QHBoxLayout(ordem);
    m_ordemCodigo = new QRadioButton(QStringLiteral("Código"), ordem);
    m_ordemNome = new QRadioButton(QStringLiteral("Nome"), ordem);
    m_ordemNome->setChecked(true);
    go->addWidget(m_ordemCodigo);
    go->addWidget(m_ordemNome);
    auto *filtro = new QGroupBox(QStringLiteral(" Filtro "), this);
    auto *gfi = new QHBoxLayout(filtro);
    m_centroCusto = new QLineEdit(filtro);
    m_centroCusto->setObjectName(QStringLiteral("EdtCntrCust"));
    m_centroCusto->setMaxLength(4);
    m_setor = new QLineEdit(filtro);
    m_setor->setObjectName(QStringLiteral("EdtStor"));
    m_setor->setMaxLength(4);
    gfi->addWidget(new QLabel(QStringLiteral("C. Custo"), filtro));
    gfi->addWidget(m_centroCusto);
    gfi->addWidget(new QLabel(QStringLiteral("Setor"), filtro));
    gfi->addWidget(m_setor);
    ordemFiltro->addWidget(ordem);
    ordemFiltro->addWidget(filtro);
    raiz->addLayout(ordemFiltro);

    m_dadosEmpresa = new QCheckBox(QStringLiteral("&Imprimir dados da empresa"), this);
    // Starts checked each time the dialog opens, since this choice is not among those that done()
    // saves.
    m_dadosEmpresa->setChecked(true);
    // A caixa e o botão "&Imprimir" têm a mesma letra: Alt+I é do botão, que imprime; a
    // caixa se alcança pelo Tab.
    m_dadosEmpresa->setShortcut(QKeySequence());
    raiz->addWidget(m_dadosEmpresa);
    // The anchor is what makes the label emit linkActivated. Its target "f" is a placeholder that
    // the handler ignores, but the tag has to be kept whenever the text changes.
    m_funcSelecionado = new QLabel(QStringLiteral("<a href=\"f\">") + kSelecionar + QStringLiteral("</a>"), this);
    m_funcSelecionado->setObjectName(QStringLiteral("LbelFuncSelecionado"));
    raiz->addWidget(m_funcSelecionado);

    auto *botoes = new QHBoxLayout;
    auto *imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("BttnImprimir"));
    // "&Imprimir" divide a tecla com "&Imprimir dados da empresa": Enter imprime.
    imprimir->setDefault(true);
    auto *lote = new QPushButton(QStringLiteral("Imprimir &Lote"), this);
    lote->setObjectName(QStringLiteral("BttnImprimirLote"));
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("BitBtn2"));
    botoes->addStretch();
    botoes->addWidget(imprimir);
    botoes->addWidget(lote);
    botoes->addWidget(fechar);
    raiz->addLayout(botoes);

    // Fills the first screen from the context, so the month and company are in place before the
    // user touches anything.
    m_competencia->setText(m_c.competencia);
    atualizarEmpresa();

    // The callback reports whether a choice was made; the new code and name are then read again
    // from empresaAtual, so a cancelled choice leaves the labels alone.
    connect(escolherEmpresa, &QPushButton::clicked, this, [this] {
        if (m_c.escolherEmpresa && m_c.escolherEmpresa())
            atualizarEmpresa();
    });
    // Uses clicked, which setChecked() does not emit, so selecting the default above does not
    // replace the text. The value is read at the moment of the click: after a new month is
    // accepted, this button and the monthly one bring that month back. The two instalment buttons
    // load their own months from the context.
    connect(m_adiantamento, &QRadioButton::clicked, this, [this] { m_competencia->setText(m_c.competencia); });
    connect(m_mensal, &QRadioButton::clicked, this, [this] { m_competencia->setText(m_c.competencia); });
    connect(m_parcela1, &QRadioButton::clicked, this, [this] { m_competencia->setText(m_c.competencia13Parcela1); });
    connect(m_parcela2, &QRadioButton::clicked, this, [this] { m_competencia->setText(m_c.competencia13Parcela2); });
    // Saindo para "Fechar", nada se confere.
    auto *conferencias = new platform::ui::ExitChecks(this);
    conferencias->addSkipTarget(fechar);
    m_campoCompetencia->attachCheck(conferencias);
    connect(m_funcSelecionado, &QLabel::linkActivated, this, [this] { SelecionarFuncionario(); });
    connect(imprimir, &QPushButton::clicked, this, &TFechaHollerith::BttnImprimirClick);
    connect(lote, &QPushButton::clicked, this, &TFechaHollerith::BttnImprimirLoteClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    // A zero timer runs once the event loop is going, so the focus is set after the constructor
    // has returned and the dialog has had its chance to appear.
    QTimer::singleShot(0, m_competencia, qOverload<>(&QWidget::setFocus));
}

TFechaHollerith::~TFechaHollerith() = default;

// Closing with the button, Esc or the window frame reaches done(), so the layout choices are saved
// even when nothing was printed. A write that fails goes to logFailure and the dialog still
// closes.
void TFechaHollerith::done(int r)
{
    if (m_c.configuracao) {
        // Writes the same "S" and "N" that preferencia() compares against.
        const auto sn = [](QCheckBox *c) { return c->isChecked() ? u"S" : u"N"; };
        platform::logFailure(m_c.configuracao->writeString(kSecao, u"PreImpresso", sn(m_preImpresso)),
                             u"Holerites: preferências");
        platform::logFailure(m_c.configuracao->writeString(kSecao, u"ModoDOS", sn(m_modoDos)), u"Holerites: preferências");
        platform::logFailure(m_c.configuracao->writeString(kSecao, u"VisualizaAntes", sn(m_visualizar)),
                             u"Holerites: preferências");
    }
    QDialog::done(r);
}

void TFechaHollerith::atualizarEmpresa()
{
    // Without the callback both labels become blank, so no earlier company stays on display.
    const auto [codigo, nome] = m_c.empresaAtual ? m_c.empresaAtual() : std::pair<QString, QString>();
    m_codigoEmpresa->setText(codigo);
    m_razaoSocial->setText(nome);
}

void TFechaHollerith::BttnCompAnteriorClick()
{
    m_campoCompetencia->stepBack();
}

void TFechaHollerith::BttnCompProximaClick()
{
    m_campoCompetencia->stepForward();
}

void TFechaHollerith::SelecionarFuncionario()
{
    // A cancelled choice clears the earlier employee instead of keeping it. A text made only of
    // spaces is trimmed to empty and counts as no choice too.
    std::optional<QString> escolhido = m_c.escolherFuncionario ? m_c.escolherFuncionario() : std::nullopt;
    m_funcionario = escolhido ? escolhido->trimmed() : QString();
    const QString texto = m_funcionario.isEmpty() ? kSelecionar : QStringLiteral("FUNC. SELECIONADO: ") + m_funcionario;
    m_funcSelecionado->setText(QStringLiteral("<a href=\"f\">") + texto + QStringLiteral("</a>"));
}

// Takes a snapshot of the widgets at the moment of printing. The monthly type is the fallback when
// none of the other three buttons is checked. The filter texts are passed on as typed, without
// trimming.
hol::OpcoesHolerite TFechaHollerith::opcoes() const
{
    hol::OpcoesHolerite o;
    o.tipo = m_adiantamento->isChecked() ? hol::TipoHolerite::Adiantamento
             : m_parcela1->isChecked()   ? hol::TipoHolerite::PrimeiraParcela13
             : m_parcela2->isChecked()   ? hol::TipoHolerite::SegundaParcela13
                                         : hol::TipoHolerite::Mensal;
    o.preImpresso = m_preImpresso->isChecked();
    o.dadosEmpresa = m_dadosEmpresa->isChecked();
    o.mensagem1 = m_msg1->text();
    o.mensagem2 = m_msg2->text();
    o.preferirMensagem = m_preferir->isChecked();
    o.textoParcela1 = m_parcelaTexto1->text();
    o.textoParcela2 = m_parcelaTexto2->text();
    o.centroCusto = m_centroCusto->text();
    o.setor = m_setor->text();
    return o;
}

// Repeats the check made on leaving the box, because Enter triggers the default button without
// moving the focus, and the month could otherwise reach printing unchecked. An invalid month
// returns before anything is stored.
Status TFechaHollerith::conferirCompetencia()
{
    if (Status s = shell::VerComp(*m_c.ui, m_competencia->text(), QString::fromUtf16(shell::kExemploCompetencia)); !s)
        return s;
    competenciaAceita();
    return {};
}

void TFechaHollerith::competenciaAceita()
{
    // A competência que vale passa a ser a atual do programa, e é ela que "Pagtº Salário
    // Mensal" e "Adiantamento de Salários" trazem de volta.
    m_c.competencia = m_competencia->text();
    // Called on each acceptance, even when the month is the same as before; in a batch that means
    // once for each company that gets this far.
    if (m_c.competenciaMudou)
        m_c.competenciaMudou(m_c.competencia);
}

// Does the whole job for one company and returns a failed status only when the caller should stop.
// Having nothing to print counts as success, which lets a batch move on to the next company.
Status TFechaHollerith::imprimirEmpresa(const QString &empresa)
{
    if (Status s = conferirCompetencia(); !s)
        return s;
    // Read once, so the receipts, the layout and the title are all based on the same choices.
    const hol::OpcoesHolerite o = opcoes();
    if (!m_c.montar)
        return {};
    auto recibos = m_c.montar(empresa, m_competencia->text(), o,
                              m_ordemNome->isChecked() ? hol::OrdemHolerites::Nome : hol::OrdemHolerites::Codigo);
    // The error text is shown here, so silentAbort goes back in its place and the caller does not
    // receive the message again.
    if (!recibos) {
        m_c.ui->mensagem(recibos.error().text());
        return platform::ui::silentAbort();
    }
    // Applied after building, for each company: in a batch, the employee chosen in the dialog
    // filters the receipts of all the selected companies.
    const auto escolhidos = hol::RecibosDoFuncionario(*recibos, m_funcionario);
    const QString periodo = shell::PeriodoComTraco(m_competencia->text());
    const QString titulo = nomeRelatorio(o.tipo) + QStringLiteral(" ") + periodo;
    platform::report::Document doc;
    // Text mode takes precedence over the pre-printed box, which then still decides whether rules
    // and titles are drawn. With both checked the result is text with data only; with text mode
    // alone, text with rules; with pre-printed alone, the 240 × 140 mm form; with neither, the
    // Letter receipt. That last one takes no options, so the company box has no effect on it.
    if (m_modoDos->isChecked())
        doc = hol::ImprimeHollerithPreImpresso(escolhidos, o).toDocument();
    else if (o.preImpresso)
        doc = hol::FormHollerith(escolhidos, o);
    else
        doc = hol::FormHolRecibo(escolhidos);
    // Must come before the steps below: with no pages there is nothing to mark as copied, and an
    // empty preview should not open.
    if (doc.pageCount() == 0)
        return {};
    // Happens for the preview as well as for the printer, and before the document is handed over.
    if (m_c.marcarCopias)
        m_c.marcarCopias(nomeRelatorio(o.tipo), periodo);
    // Both sides are members of the same type, so the reference binds to the chosen callback
    // without copying it.
    const auto &saida = m_visualizar->isChecked() ? m_c.visualizar : m_c.imprimir;
    if (saida)
        saida(doc, titulo);
    return {};
}

void TFechaHollerith::BttnImprimirClick()
{
    // The current company is asked for at the time of the click. Without the callback an empty
    // code is passed on.
    platform::ui::runCommand(this, [this] {
        return imprimirEmpresa(m_c.empresaAtual ? m_c.empresaAtual().first : QString());
    });
}

void TFechaHollerith::BttnImprimirLoteClick()
{
    platform::ui::runCommand(this, [this]() -> Status {
        if (!m_c.selecionarEmpresas)
            return {};
        const auto empresas = m_c.selecionarEmpresas();
        // No list means that the selection was given up, which ends the command without an error.
        if (!empresas)
            return {};
        // Companies are printed in the order of the list, with the same month, options and
        // employee. The first failure ends the batch: if the third of five fails, the first two
        // have already gone out and the last two are not tried.
        for (const QString &e : *empresas)
            if (Status s = imprimirEmpresa(e); !s)
                return s;
        return {};
    });
}

} // namespace folha::janelas
