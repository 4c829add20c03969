// O diálogo da data inicial e da data final.
#include "fiscal/relatorios/janelas/dadosperiodo.h"

#include "common/regras/facilitadigitacao.h"
#include "fiscal/relatorios/consultafiscal.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::relatorios::janelas {

QString MensagemDataInvalida(const QString &texto)
{
    return u'\'' + texto + QStringLiteral("' não é uma data válida.");
}

TDadosImpressaoDtInicFinl::TDadosImpressaoDtInicFinl(QWidget *dono, std::function<void(const QString &)> avisar)
    : QDialog(dono), m_avisar(std::move(avisar))
{
    platform::ui::declareHooks(this, {{"avisar", bool(m_avisar), true}});
    setWindowTitle(QStringLiteral("Dados para impressão"));
    if (!m_avisar)
        m_avisar = [this](const QString &t) { platform::ui::showInformation(this, t); };
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_dataInicial = new QLineEdit(this);
    m_dataFinal = new QLineEdit(this);
    for (QLineEdit *d : {m_dataInicial, m_dataFinal}) {
        d->setMaxLength(10);
        platform::ui::installDateTyping(d, comum::BarraDaDataNoCampo);
    }
    form->addRow(QStringLiteral("Data Inicial"), m_dataInicial);
    form->addRow(QStringLiteral("Data Final"), m_dataFinal);
    layout->addLayout(form);
    auto *botoes = new QHBoxLayout;
    m_imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    m_imprimir->setDefault(true);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    botoes->addStretch();
    botoes->addWidget(m_imprimir);
    botoes->addWidget(m_cancelar);
    layout->addLayout(botoes);
    connect(m_imprimir, &QPushButton::clicked, this, &TDadosImpressaoDtInicFinl::imprimir);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TDadosImpressaoDtInicFinl::imprimir()
{
    for (QLineEdit *campo : {m_dataInicial, m_dataFinal}) {
        if (!LerData(campo->text()).isValid()) {
            m_avisar(MensagemDataInvalida(campo->text()));
            campo->setFocus();
            return;
        }
    }
    m_inicio = LerData(m_dataInicial->text());
    m_fim = LerData(m_dataFinal->text());
    accept();
}

} // namespace fiscal::relatorios::janelas
