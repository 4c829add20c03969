// A janelinha do fechamento de balanço.
#include "fiscal/balancos/janelas/dialogofechamento.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::balancos::janelas {

DialogoFechamento::DialogoFechamento(QWidget *dono) : QDialog(dono)
{
    setWindowTitle(QStringLiteral("Vorn"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(new QLabel(QStringLiteral("Apurando os valores ..."), this));
    m_etapa = new QLabel(this);
    coluna->addWidget(m_etapa);
    m_leitura = new QProgressBar(this);
    m_soma = new QProgressBar(this);
    for (QProgressBar *b : {m_leitura, m_soma}) {
        b->setMaximumHeight(8);
        b->setTextVisible(false);
        coluna->addWidget(b);
    }
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancelar->setToolTip(QStringLiteral("Cancela a opção"));
    coluna->addWidget(m_cancelar, 0, Qt::AlignHCenter);
    connect(m_cancelar, &QPushButton::clicked, this, [this] { m_cancelado = true; });
}

QString DialogoFechamento::etapa() const { return m_etapa->text(); }

Continuar DialogoFechamento::continuar()
{
    m_cancelado = false;
    m_etapa->clear();
    Continuar c = [this](int feito, int total) {
        if (!isVisible())
            show();
        QProgressBar *barra = total > 0 ? m_soma : m_leitura;
        if (total > 0) {
            barra->setMaximum(total);
            barra->setValue(std::min(feito, total));
        } else {
            barra->setMaximum(0);
        }
        // Responde ao "&Cancelar" sem redesenhar a cada conta.
        if (feito % 64 == 0)
            QApplication::processEvents();
        return !m_cancelado;
    };
    c.fase = [this](const QString &etapa) {
        if (!isVisible())
            show();
        m_etapa->setText(etapa);
        QApplication::processEvents();
    };
    return c;
}

} // namespace fiscal::balancos::janelas
