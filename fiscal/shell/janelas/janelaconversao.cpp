// A janela de escolha da conversão de maiúsculas e minúsculas.
#include "fiscal/shell/janelas/janelaconversao.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fiscal::janelas {

using comum::OpcaoConversao;

// The position in the three text arrays is also the numeric value of OpcaoConversao: opcao() casts
// the enum to an index and escolhida() casts the index back. Captions, hints and samples must
// therefore keep the enum's order, or the dialog would return a conversion other than the one
// shown.
TOpcaoConversao::TOpcaoConversao(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OpcaoConversao"));
    setWindowTitle(QStringLiteral("CONVERSÃO DE DADOS"));
    auto *grupo = new QGroupBox(QStringLiteral(" Transformar "), this);
    auto *opcoes = new QVBoxLayout(grupo);
    const QString textos[] = {QStringLiteral("Tudo em &maiúsculo"), QStringLiteral("&Tudo em minúsculo"),
                              QStringLiteral("&Primeira letra em maiúsculo"), QStringLiteral("&Iniciais em maiúsculo")};
    const QString dicas[] = {QStringLiteral("Converte todos os caracteres para maiúsculo"),
                             QStringLiteral("Converte todos os caracteres para minúsculo"),
                             QStringLiteral("Converte a primeira letra para maiúsculo e o restante para minúsculo"),
                             QStringLiteral("Converte todas as iniciais em maiúsculo")};
    // O título mostra, como amostra, o resultado da opção escolhida.
    const QString amostras[] = {QStringLiteral("CONVERSÃO DE DADOS"), QStringLiteral("conversão de dados"),
                                QStringLiteral("Conversão de dados"), QStringLiteral("Conversão de Dados")};
    for (int i = 0; i < 4; ++i) {
        m_opcoes[i] = new QRadioButton(textos[i], grupo);
        m_opcoes[i]->setToolTip(dicas[i]);
        opcoes->addWidget(m_opcoes[i]);
        // toggled fires for the button losing the mark as well as for the one gaining it, so only
        // the marked one sets the title. The sample is captured by value because the array is gone
        // once the constructor returns.
        connect(m_opcoes[i], &QRadioButton::toggled, this, [this, amostra = amostras[i]](bool marcada) {
            if (marcada)
                setWindowTitle(amostra);
        });
    }
    // Radio buttons sharing a parent exclude each other, and a click cannot clear the marked one,
    // so from here on one option is marked.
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
    // Fallback for the case of no marked button; it matches the option marked on opening.
    return OpcaoConversao::TudoMaiusculo;
}

// Closing by Esc or by the title bar also counts as rejection, so the caller gets nullopt and can
// tell a cancel from the first option.
std::optional<OpcaoConversao> EscolherConversao(QWidget *parent)
{
    TOpcaoConversao janela(parent);
    if (janela.exec() != QDialog::Accepted)
        return std::nullopt;
    return janela.escolhida();
}

} // namespace fiscal::janelas
