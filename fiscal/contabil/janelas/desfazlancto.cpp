// "Desfazer Lançamentos Automáticos".
#include "fiscal/contabil/janelas/desfazlancto.h"

#include "common/interacao/janelas/interacaojanelas.h"
#include "common/regras/facilitadigitacao.h"
#include "fiscal/contabil/desfazer.h"
#include "platform/errors/abort.h"
#include "platform/text/brdate.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

using platform::Status;

// Builds the whole window in code and leaves in members what DesfazerClick needs later: the code
// and checkbox pairs, the two date fields, the progress widgets and the exit checks. Nothing is
// undone until the button is clicked.
TFormDesfazLancto::TFormDesfazLancto(QWidget *parent, AmbienteContabil ambiente, const QString &inicio,
                                     const QString &fim)
    : QDialog(parent), m_amb(std::move(ambiente))
{
    setWindowTitle(QStringLiteral("Desfazer Lançamentos Automáticos"));
    auto *layout = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral(" Excluir Lançamentos de "), this);
    auto *gl = new QVBoxLayout(grupo);
    // Na tela, na ordem de sempre; o desfazimento segue a ordem dos códigos.
    const char16_t *ordemTela[] = {u"02", u"03", u"04", u"05", u"06", u"12", u"07", u"09", u"01", u"15", u"16", u"17", u"18"};
    // The outer loop fixes the screen order and the inner one finds the caption. A code found in
    // only one of the two lists gets no checkbox, so Codigo returns null for it.
    for (const char16_t *codigo : ordemTela)
        for (const contabil::CodigoOperacao &c : contabil::CodigosDesfazimento())
            if (QStringView(c.codigo) == QStringView(codigo)) {
                auto *caixa = new QCheckBox(QString::fromUtf16(c.legenda), this);
                gl->addWidget(caixa);
                m_codigos.emplace_back(QString::fromUtf16(c.codigo), caixa);
            }
    layout->addWidget(grupo);
    auto *periodo = new QGroupBox(QStringLiteral(" Intervalo de Data "), this);
    auto *pl = new QGridLayout(periodo);
    const QString padrao = QStringLiteral("31/12/") + m_amb.exercicio;
    // O período lembrado vale no exercício aberto: uma data de outro ano vira o mesmo
    // dia e mês dele.
    const auto doExercicio = [this, &padrao](const QString &texto) {
        // Text that does not parse goes into the field unchanged, where the exit check can report
        // it; only empty text becomes the default.
        const QDate data = platform::text::BrDate::parseDate(texto);
        if (!data.isValid() || QString::number(data.year()) == m_amb.exercicio)
            return texto.isEmpty() ? padrao : texto;
        // With exercise 2023, "15/03/2022" becomes 15/03/2023. "29/02/2024" has no counterpart in
        // 2023, so the result is invalid and 31/12/2023 is used.
        const QDate noExercicio(m_amb.exercicio.toInt(), data.month(), data.day());
        return noExercicio.isValid() ? platform::text::BrDate::formatDate(noExercicio) : padrao;
    };
    // An empty inicio puts the default in both fields, even when fim carries a date.
    m_inicio = new QLineEdit(inicio.isEmpty() ? padrao : doExercicio(inicio), this);
    m_termino = new QLineEdit(inicio.isEmpty() ? padrao : doExercicio(fim), this);
    for (QLineEdit *e : {m_inicio, m_termino}) {
        e->setMaxLength(10);
        platform::ui::installDateTyping(e, comum::BarraDaDataNoCampo);
    }
    pl->addWidget(new QLabel(QStringLiteral("Início"), this), 0, 0);
    pl->addWidget(m_inicio, 0, 1);
    pl->addWidget(new QLabel(QStringLiteral("Término"), this), 0, 2);
    pl->addWidget(m_termino, 0, 3);
    layout->addWidget(periodo);
    // O andamento: o código sendo desfeito e os lotes dele já vistos.
    auto *linhaCodigo = new QHBoxLayout;
    m_rotuloCodigo = new QLabel(QStringLiteral("Código:"), this);
    m_codigoAtual = new QLabel(this);
    m_rotuloCodigo->hide();
    m_codigoAtual->hide();
    linhaCodigo->addWidget(m_rotuloCodigo);
    linhaCodigo->addWidget(m_codigoAtual);
    linhaCodigo->addStretch();
    layout->addLayout(linhaCodigo);
    m_andamento = new QProgressBar(this);
    m_andamento->setRange(0, 100);
    m_andamento->setValue(0);
    m_andamento->setTextVisible(false);
    layout->addWidget(m_andamento);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    m_desfazer = new QPushButton(QStringLiteral("&Desfazer"), this);
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addWidget(m_desfazer);
    botoes->addWidget(m_fechar);
    layout->addLayout(botoes);
    // Uma data que não é data não deixa o campo (a não ser para "&Fechar").
    m_verificacoes = new platform::ui::ExitChecks(this);
    m_verificacoes->addSkipTarget(m_fechar);
    // The field and message are captured by value because par refers to a temporary list that is
    // gone when the check runs.
    for (const auto &par : {std::pair{m_inicio, QStringLiteral("Data Inicial inválida.")},
                            std::pair{m_termino, QStringLiteral("Data Final inválida.")}})
        m_verificacoes->attach(par.first, [this, campo = par.first, mensagem = par.second](platform::ui::FieldExit &) -> Status {
            if (platform::text::BrDate::parseDate(campo->text()).isValid())
                return {};
            platform::ui::showError(this, mensagem);
            return platform::ui::silentAbort();
        });
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_desfazer, &QPushButton::clicked, this, [this] {
        const Status s = DesfazerClick();
        if (!s)
            platform::ui::showError(this, s.error().text());
    });
}

// Both accept, used by the close button, and reject, used by Esc, end here, so one override covers
// both ways out.
void TFormDesfazLancto::done(int resultado)
{
    // Fechando (Esc, "&Fechar"), as datas não se conferem mais.
    m_verificacoes->setClosing(true);
    // Must follow setClosing: hiding the dialog can take focus from a date field and trigger its
    // exit check.
    QDialog::done(resultado);
}

// Linear search that returns null for a code without a checkbox, so callers must test the result.
// The dialog keeps ownership of the widget.
QCheckBox *TFormDesfazLancto::Codigo(const QString &codigo) const
{
    for (const auto &[c, caixa] : m_codigos)
        if (c == codigo)
            return caixa;
    return nullptr;
}

// Validates the dates, gathers the ticked codes and runs the undo synchronously. The clicked
// handler displays a returned failure.
Status TFormDesfazLancto::DesfazerClick()
{
    // Uma data que não é data (o botão apertado pela tecla de atalho sem sair do
    // campo): a conferência de saída do campo diz qual e devolve o foco a ele.
    for (QLineEdit *campo : {m_inicio, m_termino})
        if (!platform::text::BrDate::parseDate(campo->text()).isValid()) {
            // The check shows the message itself, so success is returned below to keep the clicked
            // handler from opening a second box.
            m_verificacoes->check(campo, m_desfazer);
            return {};
        }
    const QDate inicio = platform::text::BrDate::parseDate(m_inicio->text());
    const QDate fim = platform::text::BrDate::parseDate(m_termino->text());
    QStringList codigos;
    // Walks the operation table instead of m_codigos, which is in screen order with 02 ahead of
    // 01. With nothing ticked, an empty list is passed on.
    for (const contabil::CodigoOperacao &c : contabil::CodigosDesfazimento())
        if (QCheckBox *caixa = Codigo(QString::fromUtf16(c.codigo)); caixa && caixa->isChecked())
            codigos << QString::fromUtf16(c.codigo);
    common::InteracaoJanelas ui(this);
    ui.aoAndamento = [this](int posicao, int maximo) {
        // A maximum of zero would give the range 0 to 0, which Qt draws as a busy indicator, so
        // 100 replaces it.
        m_andamento->setRange(0, maximo > 0 ? maximo : 100);
        m_andamento->setValue(posicao);
        // Repaints the bar while the undo blocks the event loop. User input is held back until
        // later, so a click cannot start a second undo inside this one.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const Status s = contabil::DesfazerLancamentos(m_amb.dm2, ui, codigos, inicio, fim, [this](const QString &codigo) {
        // An empty code hides both labels again.
        m_codigoAtual->setText(codigo);
        m_rotuloCodigo->setVisible(!codigo.isEmpty());
        m_codigoAtual->setVisible(!codigo.isEmpty());
    });
    // Runs after success and failure alike, before the caller shows any error.
    m_fechar->setFocus();
    return s;
}

} // namespace fiscal::janelas
