// A janela do transporte do saldo do exercício anterior.
#include "fiscal/balancos/janelas/transportesaldo.h"

#include "platform/errors/abort.h"
#include "platform/ui/servicehooks.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::balancos::janelas {

TFrmTrnspSldoAnteriorContabil::TFrmTrnspSldoAnteriorContabil(QWidget *dono, ServicosTransporte servicos)
    : QDialog(dono), m_servicos(std::move(servicos))
{
    platform::ui::declareHooks(this, {{"transportar", bool(m_servicos.transportar)},
                                      {"erro", bool(m_servicos.erro)},
                                      {"informar", bool(m_servicos.informar)},
                                      {"copiar", bool(m_servicos.copiar)}});
    setWindowTitle(QStringLiteral("Transporte do saldo final do exercício anterior"));
    auto *coluna = new QVBoxLayout(this);
    auto *instrucoes = new QGroupBox(QStringLiteral(" Instruções "), this);
    auto *texto = new QVBoxLayout(instrucoes);
    texto->addWidget(new QLabel(QStringLiteral("Esta operação implica em transportar o saldo final de todas as contas"),
                                instrucoes));
    texto->addWidget(new QLabel(QStringLiteral("do exercício anterior como saldo inicial do exercício atual."), instrucoes));
    coluna->addWidget(instrucoes);
    m_progresso = new QProgressBar(this);
    coluna->addWidget(m_progresso);
    auto *botoes = new QHBoxLayout;
    m_transportar = new QPushButton(QStringLiteral("&Transportar"), this);
    m_transportar->setToolTip(QStringLiteral("Inicia o transporte dos saldos"));
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addStretch();
    botoes->addWidget(m_transportar);
    botoes->addWidget(fechar);
    coluna->addLayout(botoes);
    connect(m_transportar, &QPushButton::clicked, this, &TFrmTrnspSldoAnteriorContabil::transportar);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmTrnspSldoAnteriorContabil::transportar()
{
    if (!m_servicos.transportar)
        return;
    m_progresso->setValue(5);
    auto r = m_servicos.transportar([this](int feito, int total) {
        m_progresso->setMaximum(std::max(total, 1) + 10);
        m_progresso->setValue(10 + feito);
        if (feito % 64 == 0)
            QApplication::processEvents();
        return true;
    });
    m_progresso->setValue(0);
    if (!r) {
        if (!platform::ui::isSilentAbort(r.error()) && m_servicos.erro)
            m_servicos.erro(r.error().message);
        return;
    }
    if (!r->naoEncontradas.isEmpty()) {
        if (m_servicos.copiar)
            m_servicos.copiar(r->textoNaoEncontradas());
        if (m_servicos.informar)
            m_servicos.informar(MensagemErrosTransporte());
    }
}

} // namespace fiscal::balancos::janelas
