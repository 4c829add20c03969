// "Desfazer Lançamentos Automáticos": os códigos de operação a tirar do diário e o
// período.
#pragma once

#include "fiscal/contabil/janelas/ambientecontabil.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace platform::ui {
class ExitChecks;
}

namespace fiscal::janelas {

class TFormDesfazLancto : public QDialog {
public:
    /// `inicio`/`fim`: o período lembrado pela janela principal ("dd/mm/aaaa"; vazio:
    /// 31/12 do exercício nos dois).
    TFormDesfazLancto(QWidget *parent, AmbienteContabil ambiente, const QString &inicio, const QString &fim);

    QCheckBox *Codigo(const QString &codigo) const;
    QLineEdit *Inicio() const { return m_inicio; }
    QLineEdit *Termino() const { return m_termino; }
    QPushButton *Desfazer() const { return m_desfazer; }
    QProgressBar *Andamento() const { return m_andamento; }
    /// O rótulo "Código:" e o código sendo desfeito (escondidos fora do desfazimento).
    QLabel *RotuloCodigo() const { return m_rotuloCodigo; }
    QLabel *CodigoAtual() const { return m_codigoAtual; }

    platform::Status DesfazerClick();
    void done(int resultado) override;

private:
    AmbienteContabil m_amb;
    std::vector<std::pair<QString, QCheckBox *>> m_codigos;
    QLineEdit *m_inicio = nullptr, *m_termino = nullptr;
    QPushButton *m_desfazer = nullptr, *m_fechar = nullptr;
    QProgressBar *m_andamento = nullptr;
    QLabel *m_rotuloCodigo = nullptr, *m_codigoAtual = nullptr;
    platform::ui::ExitChecks *m_verificacoes = nullptr;
};

} // namespace fiscal::janelas
