// A janela de escolha da conversão de maiúsculas e minúsculas.
#include "fiscal/shell/janelas/janelaconversao.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

using comum::OpcaoConversao;

TOpcaoConversao::TOpcaoConversao(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OpcaoConversao"));
    setWindowTitle(QStringLiteral("CONVERSÃO DE DADOS"));
    auto *grupo = new QGroupBox(this);
    auto *opcoes = new QVBoxLayout(grupo);
    const QString textos[] = {QStringLiteral("Tudo em &maiúsculo"), QStringLiteral("&Tudo em minúsculo"),
                              QStringLiteral("&Primeira letra em maiúsculo"), QStringLiteral("&Iniciais em maiúsculo")};
    for (int i = 0; i < 4; ++i) {
        m_opcoes[i] = new QRadioButton(textos[i], grupo);
        opcoes->addWidget(m_opcoes[i]);
    }
    m_opcoes[0]->setChecked(true);
    auto *botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    botoes->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addWidget(botoes);
}

OpcaoConversao TOpcaoConversao::escolhida() const
{
    for (int i = 0; i < 4; ++i)
        if (m_opcoes[i]->isChecked())
            return static_cast<OpcaoConversao>(i);
    return OpcaoConversao::TudoMaiusculo;
}

std::optional<OpcaoConversao> EscolherConversao(QWidget *parent)
{
    TOpcaoConversao janela(parent);
    if (janela.exec() != QDialog::Accepted)
        return std::nullopt;
    return janela.escolhida();
}

} // namespace fiscal::janelas
