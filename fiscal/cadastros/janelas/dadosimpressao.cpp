// O diálogo dos dados de impressão.
#include "fiscal/cadastros/janelas/dadosimpressao.h"

#include "common/regras/facilitadigitacao.h"
#include "fiscal/cadastros/janelas/selecaoperiodo.h"
#include "platform/errors/abort.h"
#include "platform/ui/calculatordialog.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/searchlabel.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace fiscal::janelas {


TDadosImpressao::TDadosImpressao(QWidget *parent, ContextoDadosImpressao contexto)
    : QDialog(parent), m_contexto(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"pesquisarCentroCusto", bool(m_contexto.pesquisarCentroCusto)}});
    setWindowTitle(QStringLiteral("Vorn"));
    auto *layout = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral(" Dados "), this);
    auto *form = new QFormLayout(grupo);
    m_mes = new QLineEdit(QStringLiteral("01"), grupo);
    m_mes->setMaxLength(2);
    platform::ui::selectAllOnFocus(m_mes);  // o mês mostrado é digitado por cima
    m_folha = new QSpinBox(grupo);
    m_folha->setRange(2, 30000);
    m_folha->setValue(2);
    m_dataInicial = new QLineEdit(grupo);
    m_dataFinal = new QLineEdit(grupo);
    for (QLineEdit *d : {m_dataInicial, m_dataFinal})
        platform::ui::installTypingAid(d, [](const QString &t, int c) {
            const comum::TextoDigitado r = comum::FacilitaDigitacaoCampoData({t, c});
            return std::make_pair(r.texto, static_cast<int>(r.cursor));
        });
    m_centro = new QLineEdit(grupo);
    m_centro->setMaxLength(4);
    form->addRow(QStringLiteral("Mês"), m_mes);
    form->addRow(QStringLiteral("Folha Inicial"), m_folha);
    for (auto [rotulo, data] : {std::pair{QStringLiteral("Data Inicial (F2)"), m_dataInicial},
                                std::pair{QStringLiteral("Data Final (F2)"), m_dataFinal}}) {
        auto *r = new QLabel(rotulo, grupo);
        platform::ui::onLabelClick(r, [this] { escolherPeriodo(); });
        form->addRow(r, data);
    }
    form->addRow(QStringLiteral("Centro de Custo (F2)"), m_centro);
    form->addRow(new QLabel(QStringLiteral("Deixe o centro de custo em   branco para relatório geral"), grupo));
    layout->addWidget(grupo);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setToolTip(QStringLiteral("Confirma e fecha esta janela"));
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancelar->setToolTip(QStringLiteral("Cancela e fecha esta janela"));
    botoes->addWidget(m_ok);
    botoes->addWidget(m_cancelar);
    layout->addLayout(botoes);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);

    m_verificacoes = new platform::ui::ExitChecks(this);
    m_verificacoes->addSkipTarget(m_cancelar);
    m_verificacoes->attach(m_mes, [this](platform::ui::FieldExit &) -> platform::Status {
        if (cadastros::VerificaMes(m_mes->text()))
            return {};
        platform::ui::showPlain(this, cadastros::MensagemMesInvalido());
        return platform::ui::silentAbort();
    });
    // Uma data que não é data não deixa o campo: o relatório não a leria.
    for (QLineEdit *d : {m_dataInicial, m_dataFinal})
        m_verificacoes->attach(d, [this, d](platform::ui::FieldExit &) -> platform::Status {
            if (cadastros::VerificaData(d->text()))
                return {};
            platform::ui::showPlain(this, cadastros::MensagemDataInvalida(d == m_dataInicial));
            return platform::ui::silentAbort();
        });

    auto *pesquisa = new QAction(QStringLiteral("Pesquisar no Campo Atual"), this);
    pesquisa->setToolTip(QStringLiteral("Pesquisa no campo atual"));
    pesquisa->setShortcut(QKeySequence(Qt::Key_F2));
    auto *calculadora = new QAction(QStringLiteral("Calculadora"), this);
    calculadora->setShortcut(QKeySequence(Qt::Key_F9));
    for (QAction *a : {pesquisa, calculadora})
        addAction(a);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(pesquisa, &QAction::triggered, this, [this] { PesquisaCampoAtualClick(); });
    connect(calculadora, &QAction::triggered, this, [this] { (void)platform::ui::showCalculator(this); });
}

cadastros::ValoresDadosImpressao TDadosImpressao::valores() const
{
    return {QString::number(m_folha->value()), m_mes->text(), m_centro->text(), m_dataInicial->text(),
            m_dataFinal->text()};
}

void TDadosImpressao::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    m_verificacoes->setClosing(false);
    if (!m_contexto.ler)
        return;
    const cadastros::ValoresDadosImpressao v = cadastros::ValoresIniciaisDadosImpressao(
        m_contexto.ler, m_contexto.exercicio, m_contexto.mesBalancete ? *m_contexto.mesBalancete : QString());
    m_folha->setValue(v.FolhaInicial.toInt());
    m_mes->setText(v.Mes);
    m_centro->setText(v.EdtCodgCentroCusto);
    m_dataInicial->setText(v.DataInicial);
    m_dataFinal->setText(v.DataFinal);
}

void TDadosImpressao::done(int resultado)
{
    // "&OK" com uma data que não é data (apertado pela tecla de atalho ou pelo Enter sem
    // sair do campo): a conferência da data diz qual e devolve o foco a ela.
    if (resultado == QDialog::Accepted)
        for (QLineEdit *d : {m_dataInicial, m_dataFinal})
            if (d->isVisible() && !cadastros::VerificaData(d->text())) {
                m_verificacoes->check(d, m_ok);
                return;
            }
    m_verificacoes->setClosing(true);
    if (m_contexto.gravar) {
        QString semBalancete;
        QString &balancete = m_contexto.mesBalancete ? *m_contexto.mesBalancete : semBalancete;
        if (const platform::Status s = cadastros::GravarValoresDadosImpressao(m_contexto.gravar, valores(), balancete);
            !s)
            platform::ui::showError(this, s.error());
    }
    QDialog::done(resultado);
}

void TDadosImpressao::escolherPeriodo()
{
    comum::PeriodoImpressao semPeriodo;
    comum::PeriodoImpressao &periodo = m_contexto.periodo ? *m_contexto.periodo : semPeriodo;
    periodo = comum::AtribuirPeriodoImpressao(periodo, {m_dataInicial->text(), m_dataFinal->text()});
    const std::optional<comum::PeriodoImpressao> escolhido =
        MostrarSelecaoPeriodo(this, m_contexto.exercicio.toInt(), periodo);
    if (escolhido)
        periodo = *escolhido;
    m_dataInicial->setText(periodo.DtInicImpressao.toString(QStringLiteral("dd/MM/yyyy")));
    m_dataFinal->setText(periodo.DtFinlImpressao.toString(QStringLiteral("dd/MM/yyyy")));
}

void TDadosImpressao::PesquisaCampoAtualClick()
{
    QWidget *foco = QApplication::focusWidget();
    if (foco == m_centro) {
        if (!m_contexto.pesquisarCentroCusto)
            return;
        // Cancelar a pesquisa não muda o campo.
        if (const std::optional<QString> codigo = m_contexto.pesquisarCentroCusto(this))
            m_centro->setText(*codigo);
    } else if (foco == m_dataInicial || foco == m_dataFinal) {
        escolherPeriodo();
    }
}

} // namespace fiscal::janelas
