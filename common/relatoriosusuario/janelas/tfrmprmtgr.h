// A janela que pergunta os parâmetros de um relatório do usuário: uma linha por
// parâmetro (o nome, em vermelho quando obrigatório, e o campo), validada ao sair
// de cada campo. F9 abre a calculadora e Ctrl+F9 o calendário.
#pragma once

#include "common/relatoriosusuario/parametrorelatorio.h"

#include <QDialog>
#include <vector>

class QLineEdit;
class QPushButton;

namespace platform::ui {
class ExitChecks;
}

namespace comum::janelas {

class TFrmPrmtGR : public QDialog {
    Q_OBJECT
public:
    TFrmPrmtGR(std::vector<ParametroRelatorio> &parametros, QWidget *parent = nullptr);

    QLineEdit *campo(int i) const { return m_campos.at(i); }
    QPushButton *botaoOK() const { return m_ok; }
    QPushButton *botaoSemParametros() const { return m_semParametros; }

    /// Valida o campo `i` como ao sair dele; falso depois de mostrar o erro.
    bool validarCampo(int i);

    /// Pergunta os parâmetros; falso quando o usuário saiu sem parâmetros.
    static bool Perguntar(std::vector<ParametroRelatorio> &parametros, QWidget *parent);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void BitBtnOKClick();
    void Calculadora1Click();
    void Calendrio1Click();

    std::vector<ParametroRelatorio> &m_parametros;
    std::vector<QLineEdit *> m_campos;
    QPushButton *m_ok = nullptr;
    QPushButton *m_semParametros = nullptr;
    platform::ui::ExitChecks *m_checks = nullptr;
};

} // namespace comum::janelas
