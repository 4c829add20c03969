#include "fiscal/combustiveis/janelas/apuradadoslmc.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

namespace fiscal::combustiveis::janelas {

TApuraDadosLMC::TApuraDadosLMC(QWidget *parent, Opcoes opcoes) : QDialog(parent), m_opcoes(std::move(opcoes))
{
    platform::ui::declareHooks(this, {{"escolherEmpresa", bool(m_opcoes.escolherEmpresa), true},
                                      {"itemDaEmpresa", bool(m_opcoes.itemDaEmpresa)},
                                      {"escolherItem", bool(m_opcoes.escolherItem)}});
    setWindowTitle(QStringLiteral("Impressão do LMC"));
    auto *layout = new QVBoxLayout(this);
    auto *empresa = new QGroupBox(QStringLiteral(" Seleção de empresa "), this);
    auto *le = new QHBoxLayout(empresa);
    m_empresa = new QLineEdit(m_opcoes.codigoEmpresa, this);
    m_razao = new QLineEdit(m_opcoes.razaoSocial, this);
    for (QLineEdit *e : {m_empresa, m_razao}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    m_empresa->setMaximumWidth(60);
    le->addWidget(m_empresa);
    le->addWidget(m_razao, 1);
    if (m_opcoes.escolherEmpresa) {
        auto *b = new QPushButton(QStringLiteral("..."), this);
        b->setShortcut(QKeySequence(Qt::ALT | Qt::Key_D));
        b->setToolTip(QStringLiteral("Pesquisa Campo (F2)"));
        b->setAutoDefault(false);
        le->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this] { SpeedButtonPesquisaEmpresaClick(); });
        auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
        connect(f2, &QShortcut::activated, this, [this] { SpeedButtonPesquisaEmpresaClick(); });
    }
    layout->addWidget(empresa);

    auto *parametros = new QGroupBox(QStringLiteral(" Parâmetros "), this);
    auto *gp = new QGridLayout(parametros);
    m_vezav = new QSpinBox(this);
    m_vezav->setRange(2, 30000);
    m_vezav->setValue(2);
    m_mes = new QSpinBox(this);
    m_mes->setRange(1, 12);
    m_mes->setValue(1);
    auto *rv = new QLabel(QStringLiteral("Folha Inicial"));
    rv->setBuddy(m_vezav);
    auto *rm = new QLabel(QStringLiteral("Mês"));
    rm->setBuddy(m_mes);
    gp->addWidget(rv, 0, 0);
    gp->addWidget(m_vezav, 0, 1);
    gp->addWidget(rm, 0, 2);
    gp->addWidget(m_mes, 0, 3);
    m_codigo = new QLineEdit(m_opcoes.item.codigo, this);
    m_descricao = new QLineEdit(m_opcoes.item.descricao, this);
    for (QLineEdit *e : {m_codigo, m_descricao}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    gp->addWidget(new QLabel(QStringLiteral("Combustível")), 1, 0);
    gp->addWidget(m_codigo, 1, 1);
    gp->addWidget(m_descricao, 1, 2, 1, 2);
    auto *pesquisa = new QPushButton(QStringLiteral("Pesquisa de Itens"), this);
    pesquisa->setAutoDefault(false);
    gp->addWidget(pesquisa, 1, 4);
    connect(pesquisa, &QPushButton::clicked, this, [this] { SpdBttnPesquisaItemClick(); });
    layout->addWidget(parametros);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancelar->setToolTip(QStringLiteral("Fechar Tela"));
    botoes->addWidget(m_ok);
    botoes->addWidget(m_cancelar);
    layout->addLayout(botoes);
    connect(m_ok, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

ParametrosLMC TApuraDadosLMC::parametros() const
{
    ParametrosLMC p;
    p.codigoItem = m_codigo->text();
    p.descricaoItem = m_descricao->text();
    p.mes = m_mes->value();
    p.exercicio = m_opcoes.exercicio;
    p.folhaInicial = m_vezav->value();
    return p;
}

QString TApuraDadosLMC::codigoEmpresa() const { return m_empresa->text(); }

void TApuraDadosLMC::BitBtnOKClick()
{
    if (m_codigo->text().trimmed().isEmpty()) {
        platform::ui::showInformation(this, QStringLiteral("Selecione o combustível do livro."));
        return;
    }
    accept();
}

void TApuraDadosLMC::SpdBttnPesquisaItemClick()
{
    if (!m_opcoes.escolherItem)
        return;
    if (const auto item = m_opcoes.escolherItem()) {
        m_codigo->setText(item->codigo);
        m_descricao->setText(item->descricao);
    }
}

void TApuraDadosLMC::SpeedButtonPesquisaEmpresaClick()
{
    if (!m_opcoes.escolherEmpresa)
        return;
    if (const auto e = m_opcoes.escolherEmpresa()) {
        m_empresa->setText(e->codigo);
        m_razao->setText(e->descricao);
        // O combustível da empresa anterior não vale para a escolhida.
        const ItemEscolhido item = m_opcoes.itemDaEmpresa ? m_opcoes.itemDaEmpresa() : ItemEscolhido{};
        m_codigo->setText(item.codigo);
        m_descricao->setText(item.descricao);
    }
}

} // namespace fiscal::combustiveis::janelas
