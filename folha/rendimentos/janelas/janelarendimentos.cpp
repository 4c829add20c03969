/*
 * Builds the window that shows a company's income statements one record at a time, and runs its
 * two buttons. The edits and the navigator share one DataSource over the table, so moving to
 * another record refills the bound edits together. The data work is left to callbacks in the
 * context: each button passes a private step to runCommand, and that step settles a pending edit
 * before it goes on to the stored statements. Recalculating discards the edit, while printing
 * saves it. When a step fails, its Status is returned at once and the later ones do not run.
 */
#include "folha/rendimentos/janelas/janelarendimentos.h"

#include "common/tabelas/camposfolha.h"
#include "platform/db/table.h"
#include "platform/ui/command.h"
#include "platform/ui/datasource.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/navigator.h"
#include "platform/ui/servicehooks.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace folha::janelas {

using platform::Status;
namespace cf = folha::campos;

namespace {

// One row of a form box: the label on screen and the table column its edit shows. The label is a
// char16_t literal, so accented text reaches QString without passing through a byte encoding.
struct LinhaTela {
    const char16_t *rotulo;
    common::tabelas::NomeCampo campo;
};

} // namespace

// The context is moved into m_c, so the body has to read m_c and not the parameter. The table and
// ui inside it are borrowed pointers: the window does not delete them, and they must outlive it.
TFrmCRPIRRF::TFrmCRPIRRF(ContextoRendimentos contexto, QWidget *parent) : QDialog(parent), m_c(std::move(contexto))
{
    // A hook is reported as true only when its std::function holds a target, which is why m_c must
    // be filled before this call.
    platform::ui::declareHooks(this, {{"perguntarAno", bool(m_c.perguntarAno)},
                                      {"recalcular", bool(m_c.recalcular)},
                                      {"comprovantes", bool(m_c.comprovantes)},
                                      {"visualizar", bool(m_c.visualizar)}});
    setObjectName(QStringLiteral("TFrmCRPIRRF"));
    setWindowTitle(QStringLiteral("Comprovante de Rendimentos Pagos e de IRRF"));
    resize(760, 640);
    auto *raiz = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    auto *painel = new QLabel(QStringLiteral("Comprovante de Rendimentos"), this);
    QFont negrito = painel->font();
    negrito.setBold(true);
    painel->setFont(negrito);
    auto *recalc = new QPushButton(QStringLiteral("&Recalcular"), this);
    recalc->setObjectName(QStringLiteral("BttnRecalcular"));
    recalc->setToolTip(QStringLiteral("Recalcula os comprovantes de todos os funcionários"));
    auto *impr = new QPushButton(QStringLiteral("&Imprimir"), this);
    impr->setObjectName(QStringLiteral("BttnImpr"));
    topo->addWidget(painel, 1);
    topo->addWidget(recalc);
    topo->addWidget(impr);
    raiz->addLayout(topo);

    // Created before the navigator and the edits because both are attached to it further down.
    m_fonte = new platform::ui::DataSource(m_c.CRPIRRF, this);
    m_navegador = new platform::ui::Navigator(this);
    m_navegador->setDataSource(m_fonte);
    raiz->addWidget(m_navegador);

    auto *rolagem = new QScrollArea(this);
    rolagem->setWidgetResizable(true);
    auto *folha = new QWidget(rolagem);
    auto *fl = new QVBoxLayout(folha);
    // Adds one titled box to the page with a labelled edit per row; boxes appear in the order of
    // the calls. Each edit takes its column's name as object name, so a widget can be found by the
    // column it shows.
    const auto quadro = [&](const QString &titulo, std::initializer_list<LinhaTela> linhas) {
        auto *g = new QGroupBox(titulo, folha);
        auto *f = new QFormLayout(g);
        for (const LinhaTela &l : linhas) {
            auto *e = new platform::ui::DbLineEdit(g);
            e->bind(m_fonte, l.campo);
            e->setObjectName(l.campo.texto());
            f->addRow(QString::fromUtf16(l.rotulo), e);
        }
        fl->addWidget(g);
    };
    quadro(QStringLiteral("3. PESSOA FÍSICA BENEFICIÁRIA DOS RENDIMENTOS"),
           {{u"Ano-Calendário", cf::AnoCalendario},
            {u"CPF", cf::CPFFunc},
            {u"Nome", cf::NomeFunc},
            {u"Código", cf::CodgFunc},
            {u"Natureza do Rendimento", cf::NaturezaRendimento}});
    quadro(QStringLiteral("4. RENDIMENTOS TRIBUTÁVEIS, DEDUÇÕES E IMPOSTO RETIDO NA FONTE"),
           {{u"01. Total dos Rendimentos (inclusive férias)", cf::TotalRendimentos},
            {u"02. Contribuição Previdenciária Oficial", cf::PrevidenciaOficial},
            {u"03. Contribuição à Previdência Privada", cf::PrevidenciaPrivada},
            {u"04. Pensão Alimentícia (informar o beneficiário no campo 7)", cf::Pensao},
            {u"05. Imposto Retido na Fonte", cf::IRRF}});
    quadro(QStringLiteral("5. RENDIMENTOS ISENTOS E NÃO TRIBUTÁVEIS"),
           {{u"01. Salário-família", cf::SalarioFamilia},
            {u"02. Parte dos Proventos de Aposentadoria, Reserva, Reforma e Pensão (65 anos ou mais)", cf::Proventos65Anos},
            {u"03. Diárias e Ajudas de Custo", cf::Diarias},
            {u"04. Proventos de Pensão, Aposentadoria ou Reforma por moléstia grave ou por invalidez permanente",
             cf::ProventosPensao},
            {u"05. Lucro e dividendo de 1996 pago por PJ (Lucro Real, Presumido ou Arbitrado)", cf::LucroDividendo1996},
            {u"06. Valores pagos a titular ou sócio de ME/EPP (exceto pro-labore, aluguéis ou serviços prestados)",
             cf::LucroMEEPP},
            {u"07. Outros (especificar)", cf::Outros},
            {u"Especificação", cf::EspecOutrosIsentos}});
    quadro(QStringLiteral("6. RENDIMENTOS SUJEITOS À TRIBUTAÇÃO EXCLUSIVA (RENDIMENTO BRUTO E LÍQUIDO)"),
           {{u"01. Décimo Terceiro Salário - Bruto", cf::DecimoTerceiroBruto},
            {u"01. Décimo Terceiro Salário - Líquido", cf::DecimoTerceiroLiquido},
            {u"02. Outros", cf::OutrosTribExclusiva},
            {u"Especificação", cf::EspecOutrosTribExcl}});
    quadro(QStringLiteral("7. INFORMAÇÕES COMPLEMENTARES"),
           {{u"", cf::InfoComplementar1},
            {u"", cf::InfoComplementar2},
            {u"", cf::InfoComplementar3},
            {u"", cf::InfoComplementar4},
            {u"", cf::InfoComplementar5}});
    quadro(QStringLiteral("8. RESPONSÁVEL PELAS INFORMAÇÕES"), {{u"Nome", cf::InfoResponsavel}, {u"Data", cf::Data}});
    m_dispensa = new QCheckBox(QStringLiteral("Constar mensagem indicando que não é necessário assinar o documento"), folha);
    m_dispensa->setObjectName(QStringLiteral("CkBxMarcaDeNecessidadeDeAssinatura"));
    // Starts ticked, so a print asks for the waiver phrase unless the user clears the box. It is
    // not bound to the table, so changing record leaves it as it is.
    m_dispensa->setChecked(true);
    fl->addWidget(m_dispensa);
    // The page already has its layout at this point: a scroll area needs the layout in place
    // before setWidget, or the page stays invisible.
    rolagem->setWidget(folha);
    raiz->addWidget(rolagem, 1);
    raiz->addWidget(new QLabel(m_c.razaoSocial, this));

    connect(recalc, &QPushButton::clicked, this, &TFrmCRPIRRF::BttnRecalcularClick);
    connect(impr, &QPushButton::clicked, this, &TFrmCRPIRRF::BttnImprClick);
}

TFrmCRPIRRF::~TFrmCRPIRRF() = default;

void TFrmCRPIRRF::BttnRecalcularClick()
{
    platform::ui::runCommand(this, [this] { return recalcular(); });
}

void TFrmCRPIRRF::BttnImprClick()
{
    platform::ui::runCommand(this, [this] { return imprimir(); });
}

// Nothing is changed until a valid year is known: the question and the check come before the edit
// is dropped and the statements are redone. A missing question callback or a cancelled box ends as
// success with nothing done.
Status TFrmCRPIRRF::recalcular()
{
    if (!m_c.perguntarAno)
        return {};
    // With anoAtual 2025, the title ends in 2025 as the example and the box proposes 2024, the
    // last complete year.
    const auto texto = m_c.perguntarAno(QStringLiteral("Ano-Calendário - Exemplo: ") + QString::number(m_c.anoAtual),
                                        QStringLiteral("Informe o ano-calendário para cálculo dos comprovantes:"),
                                        QString::number(m_c.anoAtual - 1));
    if (!texto)
        return {};
    const auto ano = rendimentos::AnoCalendario(*texto);
    if (!ano) {
        // This is the one place that uses ui directly, so the context must bring one even when the
        // other members are left out.
        m_c.ui->erro(QStringLiteral("Ano inválido!"));
        return platform::ui::silentAbort();
    }
    // O que estava em edição sai: o recálculo troca todos os comprovantes.
    if (m_c.CRPIRRF && m_c.CRPIRRF->isActive() && m_c.CRPIRRF->isEditing())
        if (Status s = m_c.CRPIRRF->cancel(); !s)
            return s;
    if (m_c.recalcular)
        if (Status s = m_c.recalcular(*ano); !s)
            return s;
    // The records on screen were replaced underneath the table, so it is reloaded for the edits to
    // show the new values.
    if (m_c.CRPIRRF && m_c.CRPIRRF->isActive())
        if (Status s = m_c.CRPIRRF->refresh(); !s)
            return s;
    return {};
}

// A pending edit is posted first because the list comes from the stored statements, not from the
// edits; without the post, the print would miss what was just typed. If the post fails, nothing is
// printed.
Status TFrmCRPIRRF::imprimir()
{
    if (m_c.CRPIRRF && m_c.CRPIRRF->isActive() && m_c.CRPIRRF->isEditing())
        if (Status s = m_c.CRPIRRF->post(); !s)
            return s;
    if (!m_c.comprovantes)
        return {};
    auto lista = m_c.comprovantes();
    if (!lista)
        return lista.error();
    const auto doc = rendimentos::DocumentoComprovantes(*lista, m_c.fonte, m_dispensa->isChecked());
    // A document without pages does not open the viewer, and the step still ends as success.
    if (m_c.visualizar && doc.pageCount() > 0)
        m_c.visualizar(doc, QStringLiteral("Comprovante de Rendimentos"));
    return {};
}

} // namespace folha::janelas
