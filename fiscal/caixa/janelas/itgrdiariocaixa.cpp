#include "fiscal/caixa/janelas/itgrdiariocaixa.h"

#include "common/regras/facilitadigitacao.h"
#include "platform/text/brdate.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

TFrmItgrDiarioCaixa::TFrmItgrDiarioCaixa(QWidget *parent, const QString &codigo, const QString &razaoSocial,
                                         Integracao integrar)
    : QDialog(parent), m_integrar(std::move(integrar))
{
    platform::ui::declareHooks(this, {{"integrar", bool(m_integrar)}});
    setWindowTitle(QStringLiteral("Integrar Livro Diário x Livro Caixa (conta caixa)"));
    auto *layout = new QVBoxLayout(this);
    auto *empresa = new QHBoxLayout;
    empresa->addWidget(new QLabel(QStringLiteral("Código"), this));
    empresa->addWidget(new QLabel(codigo, this));
    empresa->addWidget(new QLabel(QStringLiteral("Razão Social"), this));
    empresa->addWidget(new QLabel(razaoSocial, this), 1);
    layout->addLayout(empresa);
    auto *form = new QFormLayout;
    m_inicial = new QLineEdit(this);
    m_final = new QLineEdit(this);
    for (QLineEdit *d : {m_inicial, m_final})
        platform::ui::installDateTyping(d, comum::BarraDaDataNoCampo);
    m_conta = new QLineEdit(caixa::ContaCaixaProposta(), this);
    form->addRow(QStringLiteral("Data Inicial"), m_inicial);
    form->addRow(QStringLiteral("Data Final"), m_final);
    form->addRow(QStringLiteral("Conta Caixa"), m_conta);
    layout->addLayout(form);
    auto *nota = new QLabel(QStringLiteral("Obs.: Antes de executar esta opção é importante você fazer um backup dos "
                                           "lançamentos realizados até esta data."),
                            this);
    nota->setWordWrap(true);
    layout->addWidget(nota);
    m_progresso = new QProgressBar(this);
    m_progresso->setValue(0);
    layout->addWidget(m_progresso);
    auto *botoes = new QHBoxLayout;
    auto *bIntegrar = new QPushButton(QStringLiteral("&Integrar"), this);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addStretch();
    botoes->addWidget(bIntegrar);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    connect(bIntegrar, &QPushButton::clicked, this, &TFrmItgrDiarioCaixa::IntegrarClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    m_inicial->setFocus();
}

void TFrmItgrDiarioCaixa::IntegrarClick()
{
    m_progresso->setValue(0);
    const caixa::PedidoDiarioCaixa pedido{platform::text::BrDate::parseDate(m_inicial->text().trimmed()),
                                          platform::text::BrDate::parseDate(m_final->text().trimmed()),
                                          m_conta->text().trimmed()};
    if (auto recusa = caixa::RecusaDiarioCaixa(pedido)) {
        platform::ui::showInformation(this, *recusa);
        return;
    }
    if (!m_integrar)
        return;
    auto r = m_integrar(pedido, [this](int feitos, int total) {
        m_progresso->setMaximum(std::max(total, 1));
        m_progresso->setValue(feitos);
    });
    if (!r) {
        platform::ui::showError(this, r.error());
        return;
    }
    platform::ui::showInformation(this, caixa::MensagemDiarioCaixa(*r));
}

} // namespace fiscal::janelas
