// "Pesquisa de Bens/Direitos do Ativo": três campos que levam o cadastro ao primeiro
// bem cujo código, descrição ou chapa começa pelo texto digitado, sem diferença
// entre maiúsculas e minúsculas, sobre a grade dos bens.
#pragma once

#include "platform/ui/lookupdialog.h"

class QLineEdit;

namespace fiscal::janelas {

class TPesquisaBens : public platform::ui::LookupDialog {
public:
    TPesquisaBens(QWidget *parent, platform::db::Dataset &bens);
    ~TPesquisaBens() override;

    QLineEdit *Codigo() const { return m_codigo; }
    QLineEdit *Descricao() const { return m_descricao; }
    QLineEdit *Chapa() const { return m_chapa; }

protected:
    void showEvent(QShowEvent *evento) override;

private:
    platform::db::Dataset &m_bens;
    QLineEdit *m_codigo = nullptr, *m_descricao = nullptr, *m_chapa = nullptr;
};

} // namespace fiscal::janelas
