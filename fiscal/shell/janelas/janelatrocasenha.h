// A janela "Senha do sistema": senha atual, nova senha e confirmação, cada uma
// com até 4 caracteres mostrados como "*". As regras estão em shell/senhamenu.h.
#pragma once

#include <QDialog>

class QLineEdit;

namespace common::tabelas {
class SenhaMenu;
}
namespace fiscal::shell {
using common::tabelas::SenhaMenu;
}

namespace fiscal::janelas {

class TFrmTrocSenh : public QDialog {
    Q_OBJECT
public:
    TFrmTrocSenh(QWidget *parent, shell::SenhaMenu &senha);

    QLineEdit *EdtSenhUsrAtual() const { return m_atual; }
    QLineEdit *EdtSenhUsr() const { return m_nova; }
    QLineEdit *EdtCfmrSenhUsr() const { return m_confirmacao; }

    /// O OK: aplica as regras; a janela fica aberta numa recusa.
    void BttnOKClick();

private:
    shell::SenhaMenu &m_senha;
    QLineEdit *m_atual;
    QLineEdit *m_nova;
    QLineEdit *m_confirmacao;
};

} // namespace fiscal::janelas
