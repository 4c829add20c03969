/*
 * Builds the dialogs that prepare and print payment slips, leaving the calculation and the
 * printing itself to functions supplied by the caller. TFechaGPS and TFechaGPS2 collect the
 * competence and the options, have a list of guides built from them and open TGPSImprimida on the
 * result; there each guide can be retouched before the whole list goes to the print function.
 * TGPSAcumEmp and TDarf instead work directly on a database table, through one data source shared
 * by their controls. Input is checked when a box is left and again when printing is requested, and
 * a refusal stops the action with the window still open.
 */
#include "folha/guias/janelas/janelasguias.h"

#include "folha/shell/janelas/campocompetencia.h"

#include "common/tabelas/camposfolha.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"
#include "platform/text/brformat.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/navigator.h"
#include "platform/ui/servicehooks.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <functional>

namespace folha::janelas {

namespace cf = folha::campos;
using guias::GuiaGps;
using guias::Moeda;
using platform::text::BrFormat;

namespace {

/// Um percentual da guia: algarismos, com uma vírgula e mais algarismos se houver.
bool PercentualValido(const QString &texto)
{
    // Compiled on the first call and reused afterwards. The pattern takes "10" and "2,5", and
    // refuses "2,", ",5", "2.5", a sign, inner blanks and an empty text; callers trim the ends
    // first.
    static const QRegularExpression valido(QStringLiteral("^[0-9]+(,[0-9]+)?$"));
    return valido.match(texto).hasMatch();
}

// Word wrap stays off, so a label asks for the full width of its text; the long notes in these
// windows are split by hand for that reason. The parent widget owns the label.
QLabel *rotuloGuias(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setWordWrap(false);
    return l;
}

// Fechando a janela: a competência não é conferida ao perder o foco.
bool SaindoPeloFechar(const QPushButton *fechar)
{
    // Two tests are needed because a button may be held down without having taken the focus, as
    // happens on platforms where a click does not focus buttons. The pointer is used directly, so
    // the button must already exist.
    return QApplication::focusWidget() == fechar || fechar->isDown();
}

// A caixa da competência: a barra posta ao digitar o mês e a conferência da janela
// principal ao sair (o foco fica na caixa quando ela recusa).
platform::ui::CompetenceEdit *campoCompetenciaGuias(const QString &competencia,
                                                   const std::function<bool(const QString &)> &conferir, QWidget *pai)
{
    // The parent owns the returned widget. Callers keep the inner line edit from edit() for
    // reading the text, and use the outer widget for placing it in the form and for attaching the
    // exit check.
    auto *campo = new platform::ui::CompetenceEdit(RegrasCompetenciaConferida(conferir, false), pai);
    campo->setText(competencia);
    return campo;
}

// A competência digitada conferida; recusada, o foco volta para a caixa.
bool competenciaConferida(QLineEdit *competencia, const std::function<bool(const QString &)> &conferir)
{
    // Without a check function any text is accepted. This runs when printing is requested, so a
    // competence that was never edited, and whose box was never left, is checked as well.
    if (conferir && !conferir(competencia->text())) {
        competencia->setFocus();
        return false;
    }
    return true;
}

// A linha de baixo: "&Imprimir" e "&Fechar" (que fecha a janela) à direita.
QHBoxLayout *imprimirEFechar(QDialog *janela, QPushButton *&imprimir, QPushButton *&fechar)
{
    // Both buttons are created here and handed back through the reference parameters, so callers
    // may use those pointers only after this call. Close is already connected on return, while
    // each window connects Print to its own action.
    auto *linha = new QHBoxLayout;
    imprimir = new QPushButton(QStringLiteral("&Imprimir"), janela);
    fechar = new QPushButton(QStringLiteral("&Fechar"), janela);
    linha->addStretch();
    linha->addWidget(imprimir);
    linha->addWidget(fechar);
    QObject::connect(fechar, &QPushButton::clicked, janela, &QDialog::accept);
    return linha;
}

} // namespace

// ---------------------------------------------------------------- TGPSAcumEmp

TGPSAcumEmp::TGPSAcumEmp(platform::db::Table &psac, const QString &codigo, const QString &nome, Acoes acoes,
                         QWidget *parent)
    : QDialog(parent), m_psac(psac), m_acoes(std::move(acoes))
{
    setWindowTitle(QStringLiteral("G.P.S.:  Controle Mensal"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(rotuloGuias(codigo + QStringLiteral(" - ") + nome, this));
    // The grid, the navigator and the edits below are all bound to this one source, which ties
    // them to the same table and current row.
    m_fonte = new platform::ui::DataSource(&m_psac, this);
    m_grade = new platform::ui::DbGrid(this);
    // The first columns show the amounts of the month itself, while the last one shows the
    // accumulated total to pay. Its asterisk points to the note about the minimum value at the
    // foot of the window.
    m_grade->setDataSource(m_fonte, {{cf::Data, QStringLiteral("Data")},
                                     {cf::Competencia_SemAcento, QStringLiteral("Comp.")},
                                     {cf::Segurados, QStringLiteral("Segurados")},
                                     {cf::Empresa, QStringLiteral("Empresa")},
                                     {cf::Terceiros, QStringLiteral("Terceiros")},
                                     {cf::Deducoes, QStringLiteral("Deduções")},
                                     {cf::Total_liquido, QStringLiteral("Total Líquido")},
                                     {cf::STotal_Liquido, QStringLiteral("* Total a recolher")}});
    m_grade->setReadOnly(false);
    v->addWidget(m_grade, 1);
    auto *nav = new platform::ui::Navigator(this);
    nav->setDataSource(m_fonte);
    v->addWidget(nav);
    auto *saldos = new QGridLayout;
    const struct {
        const char16_t *rotulo;
        common::tabelas::NomeCampo campo;
    } campos[] = {{u"Segurados", cf::SSegurados},  {u"Empresa", cf::SEmpresa},     {u"Terceiros", cf::STerceiros},
                  {u"Deduções", cf::SDeducoes},    {u"Total a recolher", cf::STotal_Liquido}};
    int coluna = 0;
    // Fills the layout column by column, with the label in row 0 and its edit in row 1. The column
    // number advances only after the second of the two has been placed.
    for (const auto &c : campos) {
        saldos->addWidget(rotuloGuias(QString::fromUtf16(c.rotulo), this), 0, coluna);
        auto *e = new platform::ui::DbCurrencyEdit(this);
        e->bind(m_fonte, c.campo);
        saldos->addWidget(e, 1, coluna++);
    }
    saldos->addWidget(rotuloGuias(QStringLiteral("Meses acumulados"), this), 2, 0);
    auto *acumulados = new platform::ui::DbLineEdit(this);
    acumulados->bind(m_fonte, cf::Mes_acumulado_1);
    // The list of accumulated months is shown for reading only, unlike the balance edits above it.
    acumulados->setReadOnly(true);
    // Spans four columns beside its label, from 1 to 4, which matches the five balance columns
    // numbered 0 to 4.
    saldos->addWidget(acumulados, 2, 1, 1, 4);
    v->addLayout(saldos);
    for (const char16_t *t :
         {u"* Obs.:  Conforme Resolução do INSS a GPS de valor inferior a R$ 29,00 deve ser acumulada e",
          u"recolhida juntamente com a GPS do mês subsequente e assim por diante, até que seu valor ultrapasse",
          u"esta quantia mínima.",
          u"Dica:  Para atualizar este Controle Mensal basta imprimir o resumo da folha de pagtº",
          u"que o sistema automaticamente exportará os dados para esta tela."})
        v->addWidget(rotuloGuias(QString::fromUtf16(t), this));
    auto *botoes = new QHBoxLayout;
    m_recalcular = new QPushButton(QStringLiteral("&Recalcular Saldos"), this);
    m_demonstrativo = new QPushButton(QStringLiteral("&Demonstrativo"), this);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addWidget(m_recalcular);
    botoes->addWidget(m_demonstrativo);
    botoes->addStretch();
    botoes->addWidget(fechar);
    v->addLayout(botoes);
    // Without a function the button does nothing. The outcome of the recalculation goes to
    // logFailure along with a text naming the operation, and this window shows no message of its
    // own.
    connect(m_recalcular, &QPushButton::clicked, this, [this] {
        if (m_acoes.recalcular)
            platform::logFailure(m_acoes.recalcular(), u"GPS: recálculo dos saldos");
    });
    connect(m_demonstrativo, &QPushButton::clicked, this, [this] {
        if (m_acoes.demonstrativo)
            m_acoes.demonstrativo();
    });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    resize(900, 600);
}

TGPSAcumEmp::~TGPSAcumEmp() = default;

// -------------------------------------------------------------- TGPSImprimida

TGPSImprimida::TGPSImprimida(std::vector<GuiaGps> guias,
                             std::function<void(const std::vector<GuiaGps> &)> imprimir, QWidget *parent)
    : QDialog(parent), m_guias(std::move(guias)), m_imprimirGuias(std::move(imprimir))
{
    setWindowTitle(QStringLiteral("Impressão de G.P.S."));
    auto *v = new QVBoxLayout(this);
    v->addWidget(rotuloGuias(QStringLiteral("Clique no campo desejado para efetuar qualquer alteração antes da impressão"),
                             this));
    auto *f = new QFormLayout;
    // The keys tie each box to an entry of kQuadros further down, and both tables must hold the
    // same set, since mostrar and guardar use the box they look up without testing for null. An
    // empty label marks a continuation of the field above, as with 1b and 1c. Box 2 is absent
    // because the guide carries no value for it.
    const struct {
        const char *chave;
        const char16_t *rotulo;
    } quadros[] = {{"1a", u"1. Nome ou Razão Social/Fone/Endereço:"},
                   {"1b", u""},
                   {"1c", u""},
                   {"3", u"3. Código de Pagamento"},
                   {"4", u"4. Competência"},
                   {"5", u"5. Identificador"},
                   {"6", u"6. Valor do INSS"},
                   {"7d", u"7. Descrição"},
                   {"7", u"7. Valor"},
                   {"8d", u"8. Descrição"},
                   {"8", u"8. Valor"},
                   {"9", u"9. Valor de Outras Entidades"},
                   {"10", u"10. ATM/Multa e Juros"},
                   {"11", u"11. Total"},
                   {"12", u"12. Autenticação Bancária"},
                   {"obs1", u"Instruções para preenchimento"},
                   {"obs2", u""}};
    for (const auto &q : quadros) {
        auto *e = new QLineEdit(this);
        // The object name joins a fixed prefix to the key, for example "quadro7d", so that a
        // single box can be found from outside by name.
        e->setObjectName(QStringLiteral("quadro") + QString::fromLatin1(q.chave));
        f->addRow(QString::fromUtf16(q.rotulo), e);
        m_caixas.emplace_back(QString::fromLatin1(q.chave), e);
    }
    v->addLayout(f);
    auto *botoes = new QHBoxLayout;
    auto *anterior = new QPushButton(QStringLiteral("<"), this);
    auto *proxima = new QPushButton(QStringLiteral(">"), this);
    m_posicao = new QLabel(this);
    m_imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addWidget(anterior);
    botoes->addWidget(m_posicao);
    botoes->addWidget(proxima);
    botoes->addStretch();
    botoes->addWidget(m_imprimir);
    botoes->addWidget(fechar);
    v->addLayout(botoes);
    // Both arrows may ask for a position outside the list; irPara ignores such a request, so the
    // buttons need no enabling or disabling at the ends.
    connect(anterior, &QPushButton::clicked, this, [this] { irPara(m_atual - 1); });
    connect(proxima, &QPushButton::clicked, this, [this] { irPara(m_atual + 1); });
    connect(m_imprimir, &QPushButton::clicked, this, [this] {
        // The boxes of the guide on screen are stored first; otherwise its latest changes would be
        // missing from the list being printed. The other guides were stored when the user moved
        // away from them.
        guardar();
        if (m_imprimirGuias)
            m_imprimirGuias(m_guias);
    });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    // Comes last because it fills the boxes and the position label, which have to exist by then.
    mostrar();
}

// Searches the boxes by key and returns null when there is none. The handful of entries makes a
// linear search enough.
QLineEdit *TGPSImprimida::caixa(const QString &quadro) const
{
    for (const auto &[chave, e] : m_caixas)
        if (chave == quadro)
            return e;
    return nullptr;
}

// Accepting and rejecting a dialog both end in done, so the boxes are stored whichever way the
// window is closed, Esc included. Storing comes before the base call, so the list is already up to
// date when the closing signals are sent.
void TGPSImprimida::done(int resultado)
{
    if (!m_guias.empty())
        guardar();
    QDialog::done(resultado);
}

// Valid positions run from 0 to size minus 1. With three guides, pressing ">" on the last one asks
// for 3 and returns with nothing changed.
void TGPSImprimida::irPara(int indice)
{
    if (m_guias.empty() || indice < 0 || indice >= int(m_guias.size()))
        return;
    // The order matters: the boxes still show the old guide, so they must be stored before the
    // index changes. Changing the index first would write the old guide's texts over the new one.
    guardar();
    m_atual = indice;
    mostrar();
}

namespace {

// Links a box key to the member of the guide that it edits. Exactly one of the two member pointers
// is set: texto for a plain text, valor for an amount. Code that uses the entry tests texto and
// takes valor otherwise.
struct LigacaoQuadro {
    const char *chave;
    QString GuiaGps::*texto;
    Moeda GuiaGps::*valor;
};

// Serves both directions, so a field added here is shown and stored by the same entry. Its key
// also needs a box in the constructor's table.
const LigacaoQuadro kQuadros[] = {
    {"1a", &GuiaGps::campo1a, nullptr},         {"1b", &GuiaGps::campo1b, nullptr},
    {"1c", &GuiaGps::campo1c, nullptr},         {"3", &GuiaGps::campo3, nullptr},
    {"4", &GuiaGps::campo4, nullptr},           {"5", &GuiaGps::campo5, nullptr},
    {"6", nullptr, &GuiaGps::campo6},           {"7d", &GuiaGps::campo7Descricao, nullptr},
    {"7", nullptr, &GuiaGps::campo7Valor},      {"8d", &GuiaGps::campo8Descricao, nullptr},
    {"8", nullptr, &GuiaGps::campo8Valor},      {"9", nullptr, &GuiaGps::campo9},
    {"10", nullptr, &GuiaGps::campo10Valor},    {"11", nullptr, &GuiaGps::campo11Valor},
    {"12", &GuiaGps::campo12Descricao1, nullptr}, {"obs1", &GuiaGps::observacao1, nullptr},
    {"obs2", &GuiaGps::observacao2, nullptr},
};

} // namespace

// Copies the current guide into the boxes. With an empty list it disables them, clears the
// position label and stops before indexing the list.
void TGPSImprimida::mostrar()
{
    const bool tem = !m_guias.empty();
    for (const auto &[chave, e] : m_caixas)
        e->setEnabled(tem);
    // The index counts from 0 and the label from 1, so the first of three guides reads "1 de 3".
    m_posicao->setText(tem ? QStringLiteral("%1 de %2").arg(m_atual + 1).arg(m_guias.size()) : QString());
    if (!tem)
        return;
    const GuiaGps &g = m_guias[size_t(m_atual)];
    for (const LigacaoQuadro &q : kQuadros) {
        QLineEdit *e = caixa(QString::fromLatin1(q.chave));
        // Amounts are shown rounded to two decimals, and guardar repeats this same formatting to
        // find out whether a box was changed. The two expressions have to stay identical.
        e->setText(q.texto ? g.*q.texto : BrFormat::number((g.*q.valor).roundedHalfUp(2)));
    }
}

// Copies the boxes back into the current guide. An amount is replaced only when its text differs
// from what mostrar displayed: a stored 10.005 appears as 10.01, and writing that back from an
// untouched box would lose the fraction. Unreadable amounts leave the old value in place.
void TGPSImprimida::guardar()
{
    if (m_guias.empty())
        return;
    GuiaGps &g = m_guias[size_t(m_atual)];
    for (const LigacaoQuadro &q : kQuadros) {
        const QString t = caixa(QString::fromLatin1(q.chave))->text();
        if (q.texto) {
            // Texts are stored exactly as typed, including blanks at the ends; trimming applies to
            // amounts alone. An emptied box therefore empties the field.
            g.*q.texto = t;
        } else if (const auto v = BrFormat::parseCurrency(t.trimmed())) {
            // Um valor retocado vale como digitado; um texto que não é valor não muda o quadro.
            if (BrFormat::number((g.*q.valor).roundedHalfUp(2)) != t)
                g.*q.valor = *v;
        }
    }
}

// ------------------------------------------------------------------ TFechaGPS

TFechaGPS::TFechaGPS(ContextoFechaGPS contexto, QWidget *parent) : QDialog(parent), m_c(std::move(contexto))
{
    // Passes on each function's name together with whether the caller supplied it. The values are
    // read from m_c because the parameter has already been moved from.
    platform::ui::declareHooks(this, {{"empresaAtual", bool(m_c.empresaAtual)},
                                      {"escolherEmpresa", bool(m_c.escolherEmpresa)},
                                      {"conferirCompetencia", bool(m_c.conferirCompetencia)},
                                      {"montar", bool(m_c.montar)},
                                      {"imprimir", bool(m_c.imprimir)},
                                      {"mensagem", bool(m_c.mensagem)}});
    setWindowTitle(QStringLiteral("Impressão de GPS - Empresa"));
    auto *v = new QVBoxLayout(this);
    auto *linhaEmpresa = new QHBoxLayout;
    auto *razao = new QPushButton(QStringLiteral("Razão Social"), this);
    m_empresa = new QLabel(this);
    linhaEmpresa->addWidget(razao);
    linhaEmpresa->addWidget(m_empresa, 1);
    v->addLayout(linhaEmpresa);
    // Used once when the window opens and again after a company has been chosen. It asks the
    // context for the current company each time, so no copy has to be kept in step here.
    const auto mostrarEmpresa = [this] {
        if (m_c.empresaAtual) {
            const auto [codigo, nome] = m_c.empresaAtual();
            m_empresa->setText(codigo + QStringLiteral(" - ") + nome);
        }
    };
    mostrarEmpresa();
    connect(razao, &QPushButton::clicked, this, [this, mostrarEmpresa] {
        // The label is refreshed only when the choice reports success; a cancelled choice leaves
        // it as it was.
        if (m_c.escolherEmpresa && m_c.escolherEmpresa())
            mostrarEmpresa();
    });
    auto *f = new QFormLayout;
    auto *campoCompetencia = campoCompetenciaGuias(m_c.competencia, m_c.conferirCompetencia, this);
    // Keeps the inner line edit. Edit1Exit later gets back to the surrounding widget through
    // parentWidget, so the edit has to remain a direct child of it.
    m_competencia = campoCompetencia->edit();
    f->addRow(QStringLiteral("Competência"), campoCompetencia);
    auto *grupo = new QGroupBox(QStringLiteral("GPS da folha de"), this);
    auto *g = new QHBoxLayout(grupo);
    m_mensal = new QRadioButton(QStringLiteral("Pagtº Salário Mensal"), grupo);
    m_decimo = new QRadioButton(QStringLiteral("13º Salário"), grupo);
    m_mensal->setChecked(true);
    g->addWidget(m_mensal);
    g->addWidget(m_decimo);
    f->addRow(grupo);
    m_observacao = new QLineEdit(this);
    m_observacao->setMaxLength(36);
    f->addRow(QStringLiteral("Observações"), m_observacao);
    // Both percentages start at "0" because an empty box is refused; a user without surcharges can
    // print without touching them.
    m_multa = new QLineEdit(QStringLiteral("0"), this);
    m_juros = new QLineEdit(QStringLiteral("0"), this);
    f->addRow(QStringLiteral("Multa %"), m_multa);
    f->addRow(QStringLiteral("Juros %"), m_juros);
    v->addLayout(f);
    v->addWidget(rotuloGuias(QStringLiteral("Obs.: Os acréscimos serão calculados somente para as guias que não "
                                            "possuírem acúmulos de meses anteriores"),
                             this));
    m_subsequentes = new QCheckBox(QStringLiteral("Imprimir empresas subsequentes"), this);
    m_subsequentes->setChecked(m_c.subsequentes);
    m_abaixo = new QCheckBox(QStringLiteral("Imprimir GPS com valor inferior a  R$   29,00"), this);
    m_abaixo->setChecked(m_c.abaixoDoMinimo);
    v->addWidget(m_subsequentes);
    v->addWidget(m_abaixo);
    // This call creates m_imprimir and m_fechar, so the connection and the skip target that follow
    // must stay below it.
    v->addLayout(imprimirEFechar(this, m_imprimir, m_fechar));
    connect(m_imprimir, &QPushButton::clicked, this, &TFechaGPS::BitBtn1Click);
    // Saindo para fechar a janela, a competência não é conferida.
    m_conferencias = new platform::ui::ExitChecks(this);
    m_conferencias->addSkipTarget(m_fechar);
    campoCompetencia->attachCheck(m_conferencias);
    // A multa e os juros também se conferem ao sair da caixa: vazia não sai, sem
    // mensagem; com outro caractere que não algarismo ou vírgula, com ela.
    for (QLineEdit *caixa : {m_multa, m_juros})
        m_conferencias->attach(caixa, [this, caixa](platform::ui::FieldExit &) -> platform::Status {
            // The exit check judges the trimmed text and leaves the box as typed. It mirrors
            // percentual, which repeats the test when Print is pressed, so a change to the
            // accepted format belongs in PercentualValido, where both pick it up.
            const QString t = caixa->text().trimmed();
            if (t.isEmpty())
                return platform::ui::silentAbort();
            if (!PercentualValido(t)) {
                if (m_c.mensagem)
                    m_c.mensagem(QStringLiteral("Caracteres inválidos"));
                // The refusal is silent here too, because the message has just been given through
                // the context and a second one would repeat it.
                return platform::ui::silentAbort();
            }
            return {};
        });
}

// Runs the competence check by hand, passing the widget that now has the focus. Leaving through
// Close skips it, so an invalid competence does not hold the user in the window.
void TFechaGPS::Edit1Exit()
{
    if (!SaindoPeloFechar(m_fechar))
        qobject_cast<platform::ui::CompetenceEdit *>(m_competencia->parentWidget())->confirm(QApplication::focusWidget());
}

// Reads a percentage at the moment of printing. An empty result means it was refused and the focus
// is back in the box, so the caller has only to stop.
std::optional<Moeda> TFechaGPS::percentual(QLineEdit *caixa)
{
    const QString t = caixa->text().trimmed();
    // Vazio é recusado sem mensagem; outro caractere que não algarismo ou vírgula, com ela.
    if (t.isEmpty()) {
        caixa->setFocus();
        return std::nullopt;
    }
    if (!PercentualValido(t)) {
        if (m_c.mensagem)
            m_c.mensagem(QStringLiteral("Caracteres inválidos"));
        caixa->setFocus();
        return std::nullopt;
    }
    // At this point the text holds digits with at most one comma, such as "2,5". Should the
    // conversion still yield nothing, the caller treats that as a refusal.
    return BrFormat::parseCurrency(t);
}

// Checks the fine, then the interest, then the competence, and stops at the first refusal, so the
// focus rests on the first box that needs correcting and nothing has been built yet.
void TFechaGPS::BitBtn1Click()
{
    const auto multa = percentual(m_multa);
    if (!multa)
        return;
    const auto juros = percentual(m_juros);
    if (!juros)
        return;
    const QString comp = m_competencia->text();
    if (!competenciaConferida(m_competencia, m_c.conferirCompetencia))
        return;
    guias::PedidoGuiaEmpresa p{comp, m_decimo->isChecked(), *multa, *juros, m_observacao->text()};
    // Receives the request and, separately, whether the following companies are to be included. An
    // empty result ends the action without a message from this window, which stays open for
    // another attempt.
    auto r = m_c.montar(p, m_subsequentes->isChecked());
    if (!r)
        return;
    // Applied to the list itself before the editor opens, so the editor works on whatever is left.
    // If that is an empty list, the editor opens with its boxes disabled.
    if (!m_abaixo->isChecked())
        guias::RetirarAbaixoDoMinimo(*r);
    // The editor takes over the list by move, so the result must not be read afterwards. It lives
    // on the stack and exec() blocks until it is closed; printing is started from inside it.
    TGPSImprimida editor(std::move(*r), m_c.imprimir, this);
    editor.exec();
}

// ----------------------------------------------------------------- TFechaGPS2

TFechaGPS2::TFechaGPS2(ContextoFechaGPS2 contexto, QWidget *parent) : QDialog(parent), m_c(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"conferirCompetencia", bool(m_c.conferirCompetencia)},
                                      {"montar", bool(m_c.montar)},
                                      {"imprimir", bool(m_c.imprimir)}});
    setWindowTitle(QStringLiteral("Impressão Gps de Contribuinte Individual"));
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    auto *campoCompetencia = campoCompetenciaGuias(m_c.competencia, m_c.conferirCompetencia, this);
    m_competencia = campoCompetencia->edit();
    f->addRow(QStringLiteral("Competência"), campoCompetencia);
    // Filled from the same list as the printed codes, in which some entries are continuation lines
    // of the one above.
    m_codigos = new QComboBox(this);
    m_codigos->addItems(guias::CodigosPagamentoGps());
    f->addRow(QStringLiteral("Código de Pagamento"), m_codigos);
    v->addLayout(f);
    // Starts unchecked, whereas the company window takes the initial state of this option from its
    // context.
    m_subsequentes = new QCheckBox(QStringLiteral("Imprimir empresas subsequentes"), this);
    v->addWidget(m_subsequentes);
    v->addLayout(imprimirEFechar(this, m_imprimir, m_fechar));
    connect(m_imprimir, &QPushButton::clicked, this, &TFechaGPS2::BitBtn1Click);
    // Saindo para fechar a janela, a competência não é conferida.
    m_conferencias = new platform::ui::ExitChecks(this);
    // Needs the Close button created by imprimirEFechar above. Registering it lets the user leave
    // the competence box towards Close without the check running.
    m_conferencias->addSkipTarget(m_fechar);
    campoCompetencia->attachCheck(m_conferencias);
}

// Works as in TFechaGPS: the check is confirmed against the widget that now has the focus, except
// when the user is leaving through Close.
void TFechaGPS2::Edit1Exit()
{
    if (!SaindoPeloFechar(m_fechar))
        qobject_cast<platform::ui::CompetenceEdit *>(m_competencia->parentWidget())->confirm(QApplication::focusWidget());
}

// Follows the same path as the company window, with fewer inputs: check the competence, build the
// list, open the editor. There are no percentages to validate and no filter for the minimum value.
void TFechaGPS2::BitBtn1Click()
{
    const QString comp = m_competencia->text();
    if (!competenciaConferida(m_competencia, m_c.conferirCompetencia))
        return;
    // The full text of the selected entry is passed, for example one beginning "1007 -", and not a
    // bare code. The receiving function has to take the code out of it.
    auto r = m_c.montar(comp, m_codigos->currentText(), m_subsequentes->isChecked());
    if (!r)
        return;
    TGPSImprimida editor(std::move(*r), m_c.imprimir, this);
    editor.exec();
}

// ---------------------------------------------------------------------- TDarf

TDarf::TDarf(platform::db::Table &darfNormal, ContextoDarf contexto, QWidget *parent)
    : QDialog(parent), m_darf(darfNormal), m_c(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"importar", bool(m_c.importar)},
                                      {"imprimir", bool(m_c.imprimir)}});
    setWindowTitle(QStringLiteral("DARF"));
    auto *v = new QVBoxLayout(this);
    m_fonte = new platform::ui::DataSource(&m_darf, this);
    auto *f = new QFormLayout;
    // The order of the entries is the order on the form. The type number selects the kind of edit
    // created in the loop below, so dates and amounts get the matching control.
    const struct {
        const char16_t *rotulo;
        common::tabelas::NomeCampo campo;
        int tipo;  // 0 texto, 1 data, 2 valor
    } campos[] = {{u"Nome", cf::NOME, 0},
                  {u"Telefone", cf::TELEFONE, 0},
                  {u"Observações", cf::OBSERVACOES, 0},
                  {u"Período de Apuração", cf::PERIODO, 1},
                  {u"Número do CPF ou CNPJ", cf::CGC, 0},
                  {u"Código da Receita", cf::CODIGO_DA_RECEITA, 0},
                  {u"Número de Referência", cf::REFERENCIA, 0},
                  {u"Data de Vencimento", cf::DATA_DE_VENCIMENTO, 1},
                  {u"Valor do Principal", cf::PRINCIPAL, 2},
                  {u"Valor da Multa", cf::MULTA, 2},
                  {u"Valor dos Juros", cf::JUROS, 2},
                  {u"Valor Total", cf::TOTAL, 2}};
    for (const auto &c : campos) {
        // The date and currency edits both convert to DbLineEdit, which lets one pointer handle
        // binding and placement for the three kinds. An entry with any type other than 1 or 2
        // becomes a plain text edit.
        platform::ui::DbLineEdit *e = c.tipo == 1   ? new platform::ui::DbDateEdit(this)
                                      : c.tipo == 2 ? new platform::ui::DbCurrencyEdit(this)
                                                    : new platform::ui::DbLineEdit(this);
        e->bind(m_fonte, c.campo);
        f->addRow(QString::fromUtf16(c.rotulo), e);
        // The due date box is remembered because the import buttons move the focus to it.
        if (c.campo == cf::DATA_DE_VENCIMENTO)
            m_vencimento = e;
    }
    v->addLayout(f);
    auto *nav = new platform::ui::Navigator(this);
    nav->setDataSource(m_fonte);
    v->addWidget(nav);
    auto *grupo = new QGroupBox(QStringLiteral(" Importar dados "), this);
    auto *g = new QHBoxLayout(grupo);
    const std::pair<guias::ImportacaoDarf, const char16_t *> botoes[] = {
        {guias::ImportacaoDarf::Pis, u"Pis"},
        {guias::ImportacaoDarf::IrrfSalarios, u"IRRF Salários"},
        {guias::ImportacaoDarf::Irrf13, u"IRRF 13º Sal."},
        {guias::ImportacaoDarf::IrrfSocios, u"IRRF Sócios"},
        {guias::ImportacaoDarf::IrrfAutonomos, u"IRRF Auton."}};
    for (const auto &[tipo, rotulo] : botoes) {
        auto *b = new QPushButton(QString::fromUtf16(rotulo), grupo);
        g->addWidget(b);
        m_botoes.emplace_back(tipo, b);
        // The type is copied into the lambda under a new name. The loop variable refers to an
        // element of an array local to this constructor, which is gone by the time the button is
        // clicked.
        connect(b, &QPushButton::clicked, this, [this, t = tipo] {
            if (m_c.importar && m_c.importar(t)) {
                // After a successful import the table moves to its last row and the focus goes to
                // the due date, ready for typing. If the import reports false, neither row nor
                // focus changes. A failure to move is logged and the focus is still set.
                platform::logFailure(m_darf.last(), u"DARF: última linha");
                if (m_vencimento)
                    m_vencimento->setFocus();
            }
        });
    }
    v->addWidget(grupo);
    m_preImpresso = new QCheckBox(QStringLiteral("DARF Pré-Impresso"), this);
    m_preImpresso->setChecked(m_c.preImpresso);
    m_preImpresso->setToolTip(QStringLiteral("Tamanho:   Largura=3000  Altura=1020  Unidade= 0.1 milímetro"));
    v->addWidget(m_preImpresso);
    v->addWidget(rotuloGuias(QStringLiteral("Pré-Impresso - Configurações na Impressora: Unidade (Units) 0.1 milímetro  "
                                            "Largura= 3000    Comprimento=1020"),
                             this));
    // A local pointer is enough because this window has no exit checks, so nothing needs to know
    // the Close button later.
    QPushButton *fechar = nullptr;  // fecha a janela
    v->addLayout(imprimirEFechar(this, m_imprimir, fechar));
    connect(m_imprimir, &QPushButton::clicked, this, [this] {
        // Read before the window closes, so the value handed to the print function is the one the
        // user saw.
        const bool pre = m_preImpresso->isChecked();
        // A row still being edited is written to the table first, so that printing can find the
        // latest input there. A failed write is logged and does not stop the steps that follow.
        if (m_darf.isEditing())
            platform::logFailure(m_darf.post(), u"DARF: gravação antes da impressão");
        // The dialog is closed before the print function is called. When it was opened with
        // exec(), that call returns only after this handler ends, so printing has been started by
        // the time the caller continues.
        accept();
        if (m_c.imprimir)
            m_c.imprimir(pre);
    });
}

TDarf::~TDarf() = default;

// Finds the import button for a type and returns null when the table in the constructor has no
// entry for it.
QPushButton *TDarf::botao(guias::ImportacaoDarf tipo) const
{
    for (const auto &[t, b] : m_botoes)
        if (t == tipo)
            return b;
    return nullptr;
}

} // namespace folha::janelas
