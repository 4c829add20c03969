#include "fiscal/titulos/janelas/rltrctas.h"

#include "common/regras/facilitadigitacao.h"
#include "platform/text/brdate.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

TFrmRltrCtas::TFrmRltrCtas(QWidget *parent, titulos::LadoTitulos lado, const QString &codigo,
                           const QString &razaoSocial, Impressao imprimir,
                           std::function<std::optional<std::pair<QString, QString>>()> escolherEmpresa)
    : QDialog(parent), m_lado(lado), m_imprimir(std::move(imprimir))
{
    platform::ui::declareHooks(this, {{"imprimir", bool(m_imprimir)},
                                      {"escolherEmpresa", bool(escolherEmpresa)}});
    setWindowTitle(lado == titulos::LadoTitulos::Receber ? QStringLiteral("Contas a Receber: Listagem de títulos")
                                                         : QStringLiteral("Contas a Pagar: Listagem de títulos"));
    auto *layout = new QVBoxLayout(this);
    auto *empresa = new QGroupBox(QStringLiteral(" Seleção de empresa p/ impressão "), this);
    auto *he = new QHBoxLayout(empresa);
    auto *rotuloCodigo = new QLabel(QStringLiteral("Có&digo"), empresa);
    he->addWidget(rotuloCodigo);
    m_codigo = new QLabel(codigo, empresa);
    m_razao = new QLabel(razaoSocial, empresa);
    he->addWidget(m_codigo);
    auto *busca = new QToolButton(empresa);
    busca->setText(QStringLiteral("..."));
    // Alt+D leva à pesquisa da empresa: o "&" é o atalho, não aparece.
    rotuloCodigo->setBuddy(busca);
    he->addWidget(busca);
    he->addWidget(new QLabel(QStringLiteral("Razão Social"), empresa));
    he->addWidget(m_razao, 1);
    connect(busca, &QToolButton::clicked, this, [this, escolherEmpresa] {
        if (!escolherEmpresa)
            return;
        if (auto e = escolherEmpresa()) {
            m_codigo->setText(e->first);
            m_razao->setText(e->second);
        }
    });
    layout->addWidget(empresa);
    auto *relatorio = new QGroupBox(QStringLiteral(" Relatório "), this);
    auto *hr = new QHBoxLayout(relatorio);
    auto *abertos = new QRadioButton(QStringLiteral("Títulos em aberto"), relatorio);
    m_pagos = new QRadioButton(QStringLiteral("Títulos pagos"), relatorio);
    abertos->setChecked(true);
    hr->addWidget(abertos);
    hr->addWidget(m_pagos);
    layout->addWidget(relatorio);
    auto *classificacao = new QGroupBox(QStringLiteral(" Classificação "), this);
    auto *hc = new QHBoxLayout(classificacao);
    auto *vencimento = new QRadioButton(QStringLiteral("Data de Vencimento"), classificacao);
    m_pagamento = new QRadioButton(QStringLiteral("Data de pagamento"), classificacao);
    vencimento->setChecked(true);
    hc->addWidget(vencimento);
    hc->addWidget(m_pagamento);
    layout->addWidget(classificacao);
    auto *form = new QFormLayout;
    m_inicial = new QLineEdit(this);
    m_final = new QLineEdit(this);
    for (QLineEdit *d : {m_inicial, m_final})
        platform::ui::installDateTyping(d, comum::BarraDaDataNoCampo);
    form->addRow(QStringLiteral("* Data Inicial"), m_inicial);
    form->addRow(QStringLiteral("* Data Final"), m_final);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Títulos em aberto: Data de vencimento"), this));
    layout->addWidget(new QLabel(QStringLiteral("Títulos pagos: Data de pagamento"), this));
    auto *bImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    layout->addWidget(bImprimir, 0, Qt::AlignRight);
    connect(bImprimir, &QPushButton::clicked, this, &TFrmRltrCtas::ImprimirClick);
    auto *fechar = new QAction(QStringLiteral("Fechar esta janela"), this);
    fechar->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(fechar, &QAction::triggered, this, &QDialog::reject);
    addAction(fechar);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TFrmRltrCtas::ImprimirClick()
{
    titulos::PedidoListagemTitulos p;
    p.lado = m_lado;
    p.pagos = m_pagos->isChecked();
    p.porPagamento = m_pagamento->isChecked();
    p.textoInicial = m_inicial->text().trimmed();
    p.textoFinal = m_final->text().trimmed();
    p.inicial = platform::text::BrDate::parseDate(p.textoInicial);
    p.final = platform::text::BrDate::parseDate(p.textoFinal);
    if (!p.inicial.isValid()) {
        platform::ui::showError(this, QStringLiteral("Data inicial inválida."));
        return;
    }
    if (!p.final.isValid()) {
        platform::ui::showError(this, QStringLiteral("Data final inválida."));
        return;
    }
    if (m_imprimir)
        if (platform::Status s = m_imprimir(p); !s)
            platform::ui::showError(this, s.error());
}

} // namespace fiscal::janelas
