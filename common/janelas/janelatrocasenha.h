// A janela "Senha do sistema": senha atual, nova senha e confirmação, cada uma
// com até 4 caracteres mostrados como "*"; serve aos dois programas. As regras
// estão em common/tabelas/senhamenu.h.
#pragma once

#include <QDialog>

class QLineEdit;

namespace common::tabelas {
class SenhaMenu;
}

namespace comum {

class TFrmTrocSenh : public QDialog {
    Q_OBJECT
public:
    TFrmTrocSenh(QWidget *parent, common::tabelas::SenhaMenu &senha);

    QLineEdit *EdtSenhUsrAtual() const { return m_atual; }
    QLineEdit *EdtSenhUsr() const { return m_nova; }
    QLineEdit *EdtCfmrSenhUsr() const { return m_confirmacao; }

    /// O OK: aplica as regras; a janela fica aberta numa recusa.
    void BttnOKClick();

private:
    common::tabelas::SenhaMenu &m_senha;
    QLineEdit *m_atual;
    QLineEdit *m_nova;
    QLineEdit *m_confirmacao;
};

} // namespace comum
