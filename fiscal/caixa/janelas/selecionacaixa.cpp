#include "fiscal/caixa/janelas/selecionacaixa.h"

#include "common/regras/facilitadigitacao.h"
#include "platform/text/brdate.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

using caixa::LeiauteCaixa;

TSelecionaCaixa::TSelecionaCaixa(QWidget *parent, bool comHistorico, const QString &exercicio,
                                 const QString &codigo, const QString &razaoSocial, ImpressaoCaixa imprimir,
                                 EscolhaEmpresaCaixa escolherEmpresa)
    : QDialog(parent), m_comHistorico(comHistorico), m_imprimir(std::move(imprimir)),
      m_escolherEmpresa(std::move(escolherEmpresa))
{
    platform::ui::declareHooks(this, {{"imprimir", bool(m_imprimir)},
                                      {"escolherEmpresa", bool(m_escolherEmpresa), !comHistorico}});
    setWindowTitle(comHistorico ? QStringLiteral("Livro Caixa com Histórico Padrão") : QStringLiteral("Livro Caixa"));
    auto *layout = new QVBoxLayout(this);
    auto *dados = new QGroupBox(comHistorico ? QStringLiteral(" Dados ") : QStringLiteral(" Dados p/ Impressão "), this);
    auto *form = new QFormLayout(dados);
    m_inicial = new QLineEdit(QStringLiteral("01/01/") + exercicio, dados);
    m_final = new QLineEdit(QStringLiteral("31/12/") + exercicio, dados);
    for (QLineEdit *d : {m_inicial, m_final})
        platform::ui::installDateTyping(d, comum::BarraDaDataNoCampo);
    m_folha = new QSpinBox(dados);
    m_folha->setRange(2, 30000);
    m_folha->setValue(2);
    form->addRow(QStringLiteral("Data Inicial"), m_inicial);
    form->addRow(QStringLiteral("Data Final"), m_final);
    form->addRow(QStringLiteral("Folha Inicial"), m_folha);
    layout->addWidget(dados);

    if (comHistorico) {
        auto *opcao = new QGroupBox(QStringLiteral(" Opção "), this);
        auto *vo = new QVBoxLayout(opcao);
        m_analitico = new QRadioButton(QStringLiteral("Analítico (Modelo Oficial)"), opcao);
        m_sintetico = new QRadioButton(QStringLiteral("Sintético (Para Análise)"), opcao);
        m_porConta = new QRadioButton(QStringLiteral("Analítico (Por Conta)"), opcao);
        m_analitico->setChecked(true);
        for (QRadioButton *r : {m_analitico, m_sintetico, m_porConta}) {
            vo->addWidget(r);
            connect(r, &QRadioButton::toggled, this, &TSelecionaCaixa::opcaoMudou);
        }
        layout->addWidget(opcao);
        m_grupoCodigo = new QGroupBox(QStringLiteral(" Por Código de "), this);
        auto *hc = new QHBoxLayout(m_grupoCodigo);
        m_codigoHistorico = new QRadioButton(QStringLiteral("Histórico"), m_grupoCodigo);
        m_codigoConta = new QRadioButton(QStringLiteral("Conta"), m_grupoCodigo);
        m_codigoHistorico->setChecked(true);
        hc->addWidget(m_codigoHistorico);
        hc->addWidget(m_codigoConta);
        layout->addWidget(m_grupoCodigo);
        m_grupoConta = new QGroupBox(QStringLiteral(" Código da Conta "), this);
        auto *hconta = new QHBoxLayout(m_grupoConta);
        m_conta = new QLineEdit(m_grupoConta);
        m_conta->setMaxLength(4);
        hconta->addWidget(m_conta);
        layout->addWidget(m_grupoConta);
        m_imprimirConta = new QCheckBox(QStringLiteral("Imprimir Conta"), this);
        layout->addWidget(m_imprimirConta);
    }

    auto *empresa = new QGroupBox(QStringLiteral(" Selecione uma empresa "), this);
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
    if (m_comHistorico && m_escolherEmpresa)
        connect(busca, &QToolButton::clicked, this, [this] {
            if (auto e = m_escolherEmpresa()) {
                m_codigo->setText(e->first);
                m_razao->setText(e->second);
            }
        });
    layout->addWidget(empresa);

    auto *botoes = new QHBoxLayout;
    auto *imprimirBotao = new QPushButton(comHistorico ? QStringLiteral("&Imprimir") : QStringLiteral("&OK"), this);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addStretch();
    botoes->addWidget(imprimirBotao);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    connect(imprimirBotao, &QPushButton::clicked, this, &TSelecionaCaixa::ImprimirClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    opcaoMudou();
}

void TSelecionaCaixa::opcaoMudou()
{
    if (!m_comHistorico)
        return;
    m_grupoCodigo->setVisible(m_sintetico->isChecked());
    m_grupoConta->setVisible(m_porConta->isChecked());
    if (!m_analitico->isChecked())
        m_imprimirConta->setChecked(false);
    m_imprimirConta->setVisible(m_analitico->isChecked());
}

std::variant<caixa::PedidoLivroCaixa, QString> TSelecionaCaixa::Pedido() const
{
    caixa::PedidoLivroCaixa p;
    p.inicial = platform::text::BrDate::parseDate(m_inicial->text().trimmed());
    if (!p.inicial.isValid())
        return QStringLiteral("Data inicial inválida.");
    p.final = platform::text::BrDate::parseDate(m_final->text().trimmed());
    if (!p.final.isValid())
        return QStringLiteral("Data final inválida.");
    p.vezavInicial = m_folha->value();
    if (!m_comHistorico)
        return p;
    if (m_porConta->isChecked()) {
        p.leiaute = LeiauteCaixa::AnaliticoPorConta;
        p.conta = m_conta->text().trimmed();
        if (p.conta.isEmpty())
            return QStringLiteral("Informe a conta.");
    } else if (m_sintetico->isChecked()) {
        p.leiaute = m_codigoConta->isChecked() ? LeiauteCaixa::SinteticoPorConta : LeiauteCaixa::SinteticoPorHistorico;
    } else {
        p.leiaute = LeiauteCaixa::Analitico;
        p.imprimirConta = m_imprimirConta->isChecked();
    }
    return p;
}

void TSelecionaCaixa::ImprimirClick()
{
    const auto pedido = Pedido();
    if (const auto *recusa = std::get_if<QString>(&pedido)) {
        platform::ui::showError(this, *recusa);
        return;
    }
    if (!m_imprimir)
        return;
    if (platform::Status s = m_imprimir(std::get<caixa::PedidoLivroCaixa>(pedido)); !s)
        platform::ui::showError(this, s.error());
}

} // namespace fiscal::janelas
