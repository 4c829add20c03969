// "CONVERSÃO DE DADOS": a escolha de como converter maiúsculas e minúsculas de um
// campo de descrição, em quatro opções exclusivas ("Tudo em maiúsculo" marcada ao
// abrir).
#pragma once

#include "common/regras/conversaotexto.h"

#include <QDialog>

#include <optional>

class QRadioButton;

namespace fiscal::janelas {

class TOpcaoConversao : public QDialog {
    Q_OBJECT
public:
    explicit TOpcaoConversao(QWidget *parent = nullptr);

    /// O botão da opção.
    QRadioButton *opcao(comum::OpcaoConversao opcao) const { return m_opcoes[static_cast<int>(opcao)]; }
    /// A opção marcada.
    comum::OpcaoConversao escolhida() const;

private:
    QRadioButton *m_opcoes[4] = {};
};

/// Mostra a janela (modal): a opção escolhida, ou nada quando cancelada.
std::optional<comum::OpcaoConversao> EscolherConversao(QWidget *parent);

} // namespace fiscal::janelas
