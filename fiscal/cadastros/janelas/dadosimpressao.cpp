// O diálogo dos dados de impressão.
#include "fiscal/cadastros/janelas/dadosimpressao.h"

#include "common/regras/facilitadigitacao.h"
#include "fiscal/cadastros/janelas/selecaoperiodo.h"
#include "platform/errors/abort.h"
#include "platform/ui/calculatordialog.h"
#include "platform/ui/dialogdefaults.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/searchlabel.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <vector>

namespace fiscal::janelas {


TDadosImpressao::TDadosImpressao(QWidget *parent, ContextoDadosImpressao contexto)
    : QDialog(parent), m_contexto(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"pesquisarCentroCusto", bool(m_contexto.pesquisarCentroCusto)}});
    setWindowTitle(QStringLiteral("Vorn"));
    platform::ui::centerOnScreenWhenShown(this);
    auto *layout = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral(" Dados "), this);
    m_grade = new QGridLayout(grupo);
    m_grade->setHorizontalSpacing(12);
    m_mes = new QLineEdit(QStringLiteral("01"), grupo);
    m_mes->setMaxLength(2);
    m_mes->setFixedWidth(fontMetrics().horizontalAdvance(u'0') * 3 + 16);
    platform::ui::selectAllOnFocus(m_mes);  // o mês mostrado é digitado por cima
    m_folha = new QSpinBox(grupo);
    m_folha->setRange(2, 30000);
    m_folha->setValue(2);
    m_folha->setFixedWidth(fontMetrics().horizontalAdvance(u'0') * 6 + 32);
    m_dataInicial = new QLineEdit(grupo);
    m_dataFinal = new QLineEdit(grupo);
    for (QLineEdit *d : {m_dataInicial, m_dataFinal}) {
        d->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
        platform::ui::installDateTyping(d, comum::BarraDaDataNoCampo);
    }
    m_centro = new QLineEdit(grupo);
    m_centro->setMaxLength(4);
    m_centro->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    m_rotuloMes = new QLabel(QStringLiteral("Mês"), grupo);
    m_rotuloFolha = new QLabel(QStringLiteral("Folha Inicial"), grupo);
    m_rotuloDataInicial = new QLabel(QStringLiteral("Data Inicial (F2)"), grupo);
    m_rotuloDataFinal = new QLabel(QStringLiteral("Data Final (F2)"), grupo);
    for (QLabel *r : {m_rotuloDataInicial, m_rotuloDataFinal})
        platform::ui::onLabelClick(r, [this] { escolherPeriodo(); });
    m_rotuloCentro = new QLabel(QStringLiteral("Centro de Custo (F2)"), grupo);
    m_nota = new QLabel(QStringLiteral("Deixe o centro de custo em   branco para relatório geral"), grupo);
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
    // Até o comando do relatório escolher, todos os campos.
    arrumar(true, true, true);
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

void TDadosImpressao::dispor(bool mes, bool centroCusto)
{
    arrumar(mes, !mes, centroCusto);
}

void TDadosImpressao::arrumar(bool mes, bool datas, bool centroCusto)
{
    // Uma linha só, da esquerda para a direita: a folha inicial; o mês e o centro de
    // custo, ou o centro de custo e as duas datas; os rótulos sobre os campos e a nota
    // sob o centro de custo.
    struct Coluna {
        QLabel *rotulo;
        QWidget *campo;
    };
    std::vector<Coluna> colunas{{m_rotuloFolha, m_folha}};
    if (mes)
        colunas.push_back({m_rotuloMes, m_mes});
    if (centroCusto)
        colunas.push_back({m_rotuloCentro, m_centro});
    if (datas) {
        colunas.push_back({m_rotuloDataInicial, m_dataInicial});
        colunas.push_back({m_rotuloDataFinal, m_dataFinal});
    }
    while (QLayoutItem *item = m_grade->takeAt(0))
        delete item;
    for (QWidget *w : std::initializer_list<QWidget *>{m_rotuloMes, m_mes, m_rotuloFolha, m_folha, m_rotuloDataInicial,
                                                       m_dataInicial, m_rotuloDataFinal, m_dataFinal, m_rotuloCentro,
                                                       m_centro, m_nota})
        w->hide();
    int coluna = 0;
    QWidget *anterior = nullptr;
    for (const Coluna &c : colunas) {
        m_grade->addWidget(c.rotulo, 0, coluna, Qt::AlignLeft | Qt::AlignBottom);
        m_grade->addWidget(c.campo, 1, coluna, Qt::AlignLeft);
        if (c.campo == m_centro)
            m_grade->addWidget(m_nota, 2, coluna, 1, -1, Qt::AlignLeft);
        c.rotulo->show();
        c.campo->show();
        if (anterior)
            setTabOrder(anterior, c.campo);
        anterior = c.campo;
        ++coluna;
    }
    m_nota->setVisible(centroCusto);
    m_grade->setColumnStretch(coluna, 1);
    setTabOrder(anterior, m_ok);
    setTabOrder(m_ok, m_cancelar);
    // O tamanho da caixa guardado pelo diálogo é o da disposição anterior: refeito já,
    // o diálogo fica do tamanho dos campos que mostra.
    m_grade->invalidate();
    m_grade->parentWidget()->updateGeometry();
    layout()->invalidate();
    layout()->activate();
    adjustSize();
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
    // O usuário começa pelo mês, ou pela data inicial; a folha inicial fica à esquerda.
    if (QWidget *primeiro = m_mes->isVisibleTo(this) ? static_cast<QWidget *>(m_mes) : m_dataInicial;
        primeiro->isVisibleTo(this))
        primeiro->setFocus(Qt::ActiveWindowFocusReason);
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
