// Os avisos das regras de gravação mostrados nas caixas de mensagem da plataforma
// (que os testes respondem com o respondedor de diálogos).
#pragma once

#include "fiscal/regras/avisos.h"

class QWidget;

namespace fiscal::regras {

class AvisosUi : public Avisos {
public:
    explicit AvisosUi(QWidget *janela = nullptr) : m_janela(janela) {}
    void informar(const QString &texto) override;
    void erro(const QString &texto) override;
    bool simNao(const QString &texto) override;
    bool simCancelar(const QString &texto) override;
    void ampulheta(bool ligada) override;

private:
    QWidget *m_janela;
    int m_ampulhetas = 0;
};

} // namespace fiscal::regras
