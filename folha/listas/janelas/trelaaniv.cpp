#include "folha/listas/janelas/trelaaniv.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace folha::janelas {

TRelaAniv::TRelaAniv(ContextoRelaAniv contexto, QWidget *parent) : QDialog(parent), m_ctx(std::move(contexto))
{
    setObjectName(QStringLiteral("TRelaAniv"));
    setWindowTitle(m_ctx.titulo);
    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(m_ctx.titulo, this);
    titulo->setObjectName(QStringLiteral("Panel2"));
    titulo->setAlignment(Qt::AlignCenter);
    QFont fonte = titulo->font();
    fonte.setBold(true);
    fonte.setPointSizeF(fonte.pointSizeF() * 1.3);
    titulo->setFont(fonte);
    titulo->setFrameShape(QFrame::Panel);
    titulo->setFrameShadow(QFrame::Raised);
    layout->addWidget(titulo);

    auto *linhaEmpresa = new QHBoxLayout;
    m_empresa = new QLabel(this);
    m_botaoEmpresa = new QPushButton(QStringLiteral("..."), this);
    m_botaoEmpresa->setToolTip(QStringLiteral("Escolher a empresa"));
    m_botaoEmpresa->setFixedWidth(32);
    linhaEmpresa->addWidget(new QLabel(QStringLiteral("Empresa:"), this));
    linhaEmpresa->addWidget(m_empresa, 1);
    linhaEmpresa->addWidget(m_botaoEmpresa);
    layout->addLayout(linhaEmpresa);
    connect(m_botaoEmpresa, &QPushButton::clicked, this, [this] {
        if (m_ctx.escolherEmpresa && m_ctx.escolherEmpresa())
            mostrarEmpresa();
    });
    mostrarEmpresa();

    auto *form = new QFormLayout;
    m_data = new QDateEdit(m_ctx.referencia, this);
    m_data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_data->setCalendarPopup(true);
    form->addRow(QStringLiteral("Data p/ referência"), m_data);
    layout->addLayout(form);

    m_todas = new QCheckBox(QStringLiteral("Imprimir de todas empresas de uma só vez"), this);
    m_todas->setVisible(m_ctx.todasEmpresas);
    layout->addWidget(m_todas);

    auto *botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    botoes->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(botoes);
    m_data->setFocus();
}

void TRelaAniv::mostrarEmpresa()
{
    if (!m_ctx.empresaAtual)
        return;
    const auto [codigo, razao] = m_ctx.empresaAtual();
    m_empresa->setText(codigo.isEmpty() ? QString() : codigo + QStringLiteral(" - ") + razao);
}

QDate TRelaAniv::referencia() const
{
    return m_data->date();
}

bool TRelaAniv::todasEmpresas() const
{
    return m_ctx.todasEmpresas && m_todas->isChecked();
}

} // namespace folha::janelas
