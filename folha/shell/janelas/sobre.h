// A janela "Sobre" do programa da folha: o nome do programa e a versão.
#pragma once

#include <QDialog>

namespace folha::janelas {

class TFrmSobre : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSobre(QWidget *parent = nullptr);
};

} // namespace folha::janelas
