// A janela do fechamento mensal.
#include "fiscal/apuracao/janelas/fechamentodados.h"

#include "fiscal/tabelas/campos.h"
#include "common/interacao/interacao.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/ui/command.h"
#include "platform/ui/servicehooks.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

using platform::Status;

namespace {

// Milliseconds that must pass between two paintings of the progress bar while positions stream in.
// It sets the screen cadence alone: events are still processed at each reported position.
constexpr qint64 kIntervaloPinturaMs = 16;

} // namespace

TFechamentoDados::TFechamentoDados(QWidget *parent, ServicosFechamento servicos, common::Interacao &interacao)
    : QDialog(parent), m_servicos(std::move(servicos)), m_interacao(interacao)
{
    // Reads m_servicos and not the parameter, which was moved from in the initializer list. A
    // service left empty converts to false here, and the code below tests it again before calling
    // it.
    platform::ui::declareHooks(this, {{"pesquisarEmpresa", bool(m_servicos.pesquisarEmpresa)},
                                      {"lerUltimoMes", bool(m_servicos.lerUltimoMes)},
                                      {"gravarUltimoMes", bool(m_servicos.gravarUltimoMes)}});
    setObjectName(QStringLiteral("TFechamentoDados"));
    setWindowTitle(QStringLiteral("Totalização das notas fiscais"));
    auto *principal = new QVBoxLayout(this);

    auto *grupo = new QGroupBox(QStringLiteral(" Seleção de empresas "), this);
    grupo->setToolTip(QStringLiteral("Seleção de empresas para fechamento mensal"));
    auto *lg = new QHBoxLayout(grupo);
    auto *pesquisa = new QToolButton(grupo);
    pesquisa->setText(QStringLiteral("..."));
    pesquisa->setToolTip(QStringLiteral("Pesquisa empresa"));
    m_codigo = new QLineEdit(grupo);
    m_razao = new QLineEdit(grupo);
    // Both fields are read-only because they mirror the current record of the companies table;
    // mostrarEmpresa overwrites them.
    for (QLineEdit *e : {m_codigo, m_razao}) {
        e->setReadOnly(true);
        e->setToolTip(QStringLiteral("Use o botão ao lado para selecionar empresas"));
        e->setStyleSheet(QStringLiteral("background: #d4d0c8"));
    }
    m_codigo->setMaximumWidth(70);
    lg->addWidget(pesquisa);
    lg->addWidget(m_codigo);
    lg->addWidget(m_razao, 1);
    principal->addWidget(grupo);

    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Mês"), this));
    m_mes = new QSpinBox(this);
    m_mes->setRange(1, 12);
    // Text that is not a number gives 0 in toInt, and anything outside 1 to 12 falls back to
    // January: "7" opens on 7, while "" and "13" open on 1. Without the test the spin box would
    // clamp 13 to 12.
    const int ultimo = m_servicos.lerUltimoMes ? m_servicos.lerUltimoMes().toInt() : 1;
    m_mes->setValue(ultimo >= 1 && ultimo <= 12 ? ultimo : 1);
    linha->addWidget(m_mes);
    linha->addStretch();
    principal->addLayout(linha);
    m_subsequentes = new QCheckBox(QStringLiteral("Executar fechamento das empresas subsequentes"), this);
    m_simplesPaulista = new QCheckBox(QStringLiteral("Simples Paulista: EPP  (Percentual direto s/ faturamento)"), this);
    principal->addWidget(m_subsequentes);
    principal->addWidget(m_simplesPaulista);
    m_tabela = new QLabel(QStringLiteral("Tabela: ---"), this);
    principal->addWidget(m_tabela);

    auto *botoes = new QHBoxLayout;
    m_iniciar = new QPushButton(QStringLiteral("&Iniciar"), this);
    m_iniciar->setToolTip(QStringLiteral("Inicia o fechamento mensal"));
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancelar->setVisible(false);
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    m_fechar->setToolTip(QStringLiteral("Cancela e sai"));
    // Push buttons in a QDialog are autoDefault, so without this Enter could trigger the close
    // button when it has the focus.
    m_fechar->setAutoDefault(false);
    botoes->addWidget(m_iniciar);
    botoes->addWidget(m_cancelar);
    botoes->addStretch();
    botoes->addWidget(m_fechar);
    principal->addLayout(botoes);
    m_andamento = new QProgressBar(this);
    // The maximum also serves as the end mark: the progress callback compares each position with
    // it, so this range has to match the scale the closing reports.
    m_andamento->setRange(0, 200);
    m_andamento->setValue(0);
    principal->addWidget(m_andamento);

    // The search is refused during a run because the callbacks process events and the click could
    // move the companies table under the closing.
    connect(pesquisa, &QToolButton::clicked, this, [this] {
        if (!m_rodando && m_servicos.pesquisarEmpresa && m_servicos.pesquisarEmpresa(this))
            mostrarEmpresa();
    });
    connect(m_iniciar, &QPushButton::clicked, this, [this] { platform::ui::runCommand(this, [this] { return BitBtn1Click(); }); });
    connect(m_cancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::reject);
    mostrarEmpresa();
    m_mes->setFocus();
    resize(560, 260);
}

// Shows the company the table is positioned on, so during a run the fields follow the closing. A
// null, closed or empty table clears both fields.
void TFechamentoDados::mostrarEmpresa()
{
    platform::db::Table *e = m_servicos.conjuntos.empresas;
    const bool ha = e && e->isActive() && !e->isEmpty();
    m_codigo->setText(ha ? e->field(fiscal::campos::Codigo).asString() : QString());
    m_razao->setText(ha ? e->field(fiscal::campos::Razao_Social).asString() : QString());
}

// Stops nothing by itself: it raises the flag that the running closing reads through r.cancelado,
// so the effect comes at the next query.
void TFechamentoDados::BtnCancelarClick()
{
    m_cancelado = true;
    m_cancelar->setText(QStringLiteral("Cancelado"));
    QFont f = m_cancelar->font();
    f.setBold(true);
    m_cancelar->setFont(f);
}

// Runs the closing synchronously on the interface thread; the window stays responsive because the
// callbacks process events. That makes re-entry possible, hence the m_rodando test, which turns a
// second call into a harmless success.
Status TFechamentoDados::BitBtn1Click()
{
    if (m_rodando)
        return {};
    platform::db::Table *empresas = m_servicos.conjuntos.empresas;
    if (!empresas || !empresas->isActive() || empresas->isEmpty()) {
        m_interacao.mostrar(common::Interacao::Tipo::Informacao, QStringLiteral("Não há empresa para fechar."));
        return platform::ui::silentAbort();
    }
    // A copy, so the month and the option chosen on screen apply to this run without changing the
    // stored parameters.
    apuracao::ParametrosFechamento p = m_servicos.parametros;
    p.mes = m_mes->value();
    p.simplesPaulistaDireto = m_simplesPaulista->isChecked();
    m_rodando = true;
    m_cancelado = false;
    m_iniciar->setVisible(false);
    m_cancelar->setVisible(true);
    m_andamento->setValue(0);
    m_tabela->setText(QStringLiteral("Tabela: ---"));

    apuracao::RetornosFechamento r;
    // Events are processed before the flag is read, so a click already waiting in the queue counts
    // in this answer and not in the next one.
    r.cancelado = [this] {
        QCoreApplication::processEvents();
        return m_cancelado;
    };
    // An invalid timer makes the first reported position paint at once, even when it is not a
    // milestone.
    m_pintura.invalidate();
    r.andamento = [this](int posicao) {
        // A tela mostra no máximo um quadro a cada 16 ms: entre o início e o fim de cada
        // empresa, a barra e a empresa em curso são pintadas a essa cadência, não a cada
        // posição (cada uma repintaria a barra na hora).
        const bool marco = posicao == 0 || posicao == m_andamento->maximum();
        // Positions 0, 1, 2 and 3 arriving at 0, 5, 10 and 20 ms paint 0 as a milestone, skip 1
        // and 2, and paint 3, since 20 ms have passed since the last painting.
        if (marco || !m_pintura.isValid() || m_pintura.elapsed() >= kIntervaloPinturaMs) {
            m_andamento->setValue(posicao);
            mostrarEmpresa();
            m_pintura.start();
        }
        // Outside the condition, so clicks are handled even for positions that are not painted.
        QCoreApplication::processEvents();
    };
    r.tabela = [this](const QString &texto) {
        m_tabela->setText(texto);
        // setText merely schedules a painting; repaint shows the name now, before the work on that
        // table holds the thread.
        m_tabela->repaint();
    };
    r.continuarComProxima = [this](const QString &mensagem) {
        // O erro de acesso vem numa caixa simples, como o aviso da tabela que falta.
        m_interacao.mostrar(common::Interacao::Tipo::Simples, mensagem);
        return m_interacao.simNao(QStringLiteral("Deseja continuar com a próxima empresa ?"));
    };
    r.avisos = [this](const common::Achados &achados) {
        for (const common::Achado &a : achados)
            m_interacao.mostrar(a.tipo, a.mensagem);
    };
    // The checkbox is read once here, so changing it during the run has no effect on the companies
    // still to come.
    const apuracao::ResultadoFechamento resultado =
        apuracao::ExecutarFechamento(m_servicos.conjuntos, p, m_subsequentes->isChecked(), r);
    m_rodando = false;
    m_iniciar->setVisible(true);
    m_cancelar->setVisible(false);
    // Terminada de qualquer modo, a barra volta a zero; só o rótulo diz como terminou
    // ("Concluído."), sem caixa de mensagem.
    m_andamento->setValue(0);
    mostrarEmpresa();
    const QString fim = apuracao::TextoFimFechamento(resultado);
    if (!fim.isEmpty())
        m_tabela->setText(fim);
    // The error goes back after the buttons and the bar are restored, so the window is ready for
    // another run when the caller handles it.
    if (resultado.erro)
        return *resultado.erro;
    return {};
}

// Closing by button, Esc or the title bar passes through here. The month saved is the one on
// screen, even if no closing was run, as plain text such as "3" that the constructor reads back.
void TFechamentoDados::done(int resultado)
{
    if (m_rodando)
        return;  // a empresa em curso termina antes
    if (m_servicos.gravarUltimoMes)
        m_servicos.gravarUltimoMes(QString::number(m_mes->value()));
    QDialog::done(resultado);
}

} // namespace fiscal::janelas
