// A janela da correção monetária da parte B do LALUR.
#include "fiscal/lalur/janelas/corrigeparteb.h"

#include "common/regras/calendario.h"
#include "fiscal/lalur/janelas/teclavirgula.h"
#include "fiscal/cadastros/janelas/campoconta.h"
#include "platform/errors/abort.h"
#include "platform/ui/calculatordialog.h"
#include "platform/ui/command.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::lalur::janelas {

using platform::Status;

TCorrigeParteB::TCorrigeParteB(QWidget *dono, ServicosCorrecaoParteB servicos)
    : QDialog(dono), m_servicos(std::move(servicos))
{
    platform::ui::declareHooks(this, {{"contaExiste", bool(m_servicos.contaExiste)},
                                      {"pesquisarConta", bool(m_servicos.pesquisarConta)},
                                      {"gravarPreferencias", bool(m_servicos.gravarPreferencias)},
                                      {"contabilizar", bool(m_servicos.contabilizar)}});
    setWindowTitle(QStringLiteral("Contas da parte B do Lalur"));
    auto *layout = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral(" Dados para Correção Monetária "), this);
    auto *lg = new QGridLayout(grupo);
    const auto campo = [](QWidget *pai, QGridLayout *grade, const QString &rotulo, const QString &texto, int linha) {
        auto *e = new QLineEdit(texto, pai);
        auto *l = new QLabel(rotulo, pai);
        l->setBuddy(e);
        grade->addWidget(l, linha, 0);
        grade->addWidget(e, linha, 1);
        return e;
    };
    const auto numero = [](int v) { return v ? QString::number(v) : QString(); };
    m_ufirAnterior = campo(grupo, lg, QStringLiteral("Ufir &Anterior"), numero(m_servicos.ufirAnterior), 0);
    m_ufirAtual = campo(grupo, lg, QStringLiteral("Ufir A&tual"), numero(m_servicos.ufirAtual), 1);
    m_mesReferencia = campo(grupo, lg, QStringLiteral("&Mês de Referência"), m_servicos.mesReferencia, 2);
    m_mesReferencia->setMaxLength(30);
    PontoViraVirgula(m_ufirAnterior);
    PontoViraVirgula(m_ufirAtual);
    layout->addWidget(grupo);

    auto *lancamento = new QGridLayout;
    m_contraPartida = campo(this, lancamento, QStringLiteral("Conta C&ontrapartida"), {}, 0);
    m_contraPartida->setToolTip(QStringLiteral("F2 - Pesquisar no Plano de Contas"));
    // A conta se digita como nos outros campos de conta: só os algarismos.
    fiscal::janelas::MascaraDeConta(m_contraPartida);
    m_data = campo(this, lancamento, QStringLiteral("&Data Lancto."),
                   QStringLiteral("31/12/") + QString::number(m_servicos.exercicio), 1);
    layout->addLayout(lancamento);

    auto *pesquisa = new QAction(QStringLiteral("Pesquisar no Plano de Contas"), m_contraPartida);
    connect(pesquisa, &QAction::triggered, this, &TCorrigeParteB::pesquisar);
    m_contraPartida->addAction(pesquisa);
    auto *calculadora = new QAction(QStringLiteral("Calculadora"), this);
    calculadora->setShortcut(Qt::Key_F9);
    connect(calculadora, &QAction::triggered, this, [this] { (void)platform::ui::showCalculator(this); });
    addAction(calculadora);
    m_contraPartida->addAction(calculadora);
    m_contraPartida->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_contraPartida->installEventFilter(this);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    m_contabilizar = new QPushButton(QStringLiteral("&Contabilizar"), this);
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addWidget(m_contabilizar);
    botoes->addWidget(m_fechar);
    layout->addLayout(botoes);
    connect(m_contabilizar, &QPushButton::clicked, this,
            [this] { platform::ui::runCommand(this, [this] { return ButtonContabilizarClick(); }); });
    connect(m_fechar, &QPushButton::clicked, this,
            [this] { platform::ui::runCommand(this, [this] { return ButtonOKClick(); }); });

    m_saidas = new platform::ui::ExitChecks(this);
    m_saidas->addSkipTarget(m_fechar);
    m_saidas->attach(m_data, [this](platform::ui::FieldExit &) -> Status {
        if (comum::LerData(m_data->text().trimmed()))
            return {};
        platform::ui::showPlain(this, QStringLiteral("Data inválida."));
        return platform::ui::silentAbort();
    });
}

PedidoCorrecao TCorrigeParteB::pedido() const
{
    PedidoCorrecao p;
    p.data = m_data->text().trimmed();
    p.mesReferencia = m_mesReferencia->text().trimmed();
    p.contraPartida = fiscal::janelas::ContaDigitada(m_contraPartida);
    p.ufirAnterior = m_ufirAnterior->text().trimmed().toInt();
    p.ufirAtual = m_ufirAtual->text().trimmed().toInt();
    return p;
}

bool TCorrigeParteB::eventFilter(QObject *objeto, QEvent *evento)
{
    // F2 na contrapartida abre a pesquisa do plano de contas.
    if (objeto == m_contraPartida && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F2) {
        pesquisar();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TCorrigeParteB::pesquisar()
{
    if (!m_servicos.pesquisarConta)
        return;
    if (const auto conta = m_servicos.pesquisarConta(this))
        m_contraPartida->setText(*conta);
}

Status TCorrigeParteB::ButtonContabilizarClick()
{
    const PedidoCorrecao p = pedido();
    if (const auto recusa = ConferirPedido(p, m_servicos.contaExiste)) {
        platform::ui::showPlain(this, recusa->mensagem);
        QLineEdit *campo = recusa->campo == CampoCorrecao::Data            ? m_data
                           : recusa->campo == CampoCorrecao::MesReferencia ? m_mesReferencia
                           : recusa->campo == CampoCorrecao::ContraPartida ? m_contraPartida
                           : recusa->campo == CampoCorrecao::UfirAnterior  ? m_ufirAnterior
                                                                           : m_ufirAtual;
        campo->setFocus();
        return platform::ui::silentAbort();
    }
    if (m_servicos.gravarPreferencias)
        if (Status s = m_servicos.gravarPreferencias(p); !s)
            return s;
    Status s = m_servicos.contabilizar(p);
    m_fechar->setFocus();
    return s;
}

Status TCorrigeParteB::ButtonOKClick()
{
    if (m_servicos.gravarPreferencias)
        if (Status s = m_servicos.gravarPreferencias(pedido()); !s)
            return s;
    accept();
    return {};
}

} // namespace fiscal::lalur::janelas
