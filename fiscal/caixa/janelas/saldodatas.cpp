#include "fiscal/caixa/janelas/saldodatas.h"

#include "fiscal/caixa/livrocaixa.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

TSaldoDatas::TSaldoDatas(QWidget *parent, const QDate &inicial, const QDate &final, const QString &saldoAnterior,
                         Recalculo recalcular)
    : QDialog(parent), m_recalculo(std::move(recalcular))
{
    platform::ui::declareHooks(this, {{"recalcular", bool(m_recalculo)}});
    setWindowTitle(QStringLiteral("Cálculo do Saldo de Caixa (Parcial)"));
    auto *grupo = new QGroupBox(QStringLiteral(" Informe as datas "), this);
    auto *form = new QFormLayout(grupo);
    m_saldo = new QLineEdit(saldoAnterior.isEmpty() ? QStringLiteral("0") : saldoAnterior, grupo);
    m_saldo->setObjectName(QStringLiteral("EdtSaldoAnterior"));
    m_inicial = new QDateEdit(inicial, grupo);
    m_final = new QDateEdit(final, grupo);
    for (QDateEdit *d : {m_inicial, m_final}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    form->addRow(QStringLiteral("Saldo Anterior"), m_saldo);
    form->addRow(QStringLiteral("Inicial"), m_inicial);
    form->addRow(QStringLiteral("Final"), m_final);
    m_recalcular = new QPushButton(QStringLiteral("&Recalcular"), this);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_recalcular);
    botoes->addWidget(fechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addLayout(botoes);
    connect(m_recalcular, &QPushButton::clicked, this, &TSaldoDatas::RecalcularClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    m_saldo->installEventFilter(this);
}

bool TSaldoDatas::ConferirSaldoAnterior()
{
    if (m_saldo->text().trimmed().isEmpty())
        m_saldo->setText(QStringLiteral("0"));
    const QString recusados = caixa::CaracteresInvalidosSaldo(m_saldo->text().trimmed());
    if (recusados.isEmpty())
        return true;
    platform::ui::showPlain(this, QStringLiteral("Caracter Inválido: ") + recusados);
    m_saldo->setFocus();
    return false;
}

void TSaldoDatas::RecalcularClick()
{
    if (!ConferirSaldoAnterior())
        return;
    const auto saldo = caixa::LerSaldoAnterior(m_saldo->text());
    if (!saldo)
        return;
    if (platform::ui::askYesCancel(this, QStringLiteral("Deseja recalcular o saldo destes lançamentos ?")) &&
        m_recalculo)
        m_recalculo(*saldo, m_inicial->date(), m_final->date());
    accept();
}

bool TSaldoDatas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_saldo && evento->type() == QEvent::FocusOut && isVisible())
        ConferirSaldoAnterior();
    return QDialog::eventFilter(objeto, evento);
}

} // namespace fiscal::janelas
