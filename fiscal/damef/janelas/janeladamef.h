// A janela da DAMEF de Minas Gerais: a empresa atual, o período, "&Gerar Período"
// e a declaração gerada, tabela a tabela, para conferência.
#pragma once

#include "fiscal/damef/damef.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace fiscal::damef::janelas {

struct ServicosDamef {
    QString codigoEmpresa, razaoSocial;
    int exercicio = 0;
    QDate inicial, final;   ///< o período guardado na configuração da empresa
    /// Lê os livros e as despesas do período, grava as linhas da declaração e
    /// devolve a declaração gravada. Uma falha deixa as linhas como estavam.
    std::function<platform::Result<DeclaracaoDamef>(const QDate &, const QDate &)> gerar;
};

class TFrmDamefMG : public QDialog {
    Q_OBJECT
public:
    TFrmDamefMG(QWidget *parent, ServicosDamef servicos);
    /// "&Gerar Período": verdadeiro quando a declaração foi gerada e gravada.
    bool BttnGerarClick();

    QLabel *DBEdtCodigo = nullptr, *DBEdtRazao = nullptr;
    QLineEdit *DBEdtDataInicial = nullptr, *DBEdtDataFinal = nullptr;
    QPushButton *BttnGerar = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QTableWidget *Declaracao = nullptr;

private:
    void mostrar(const DeclaracaoDamef &declaracao);
    ServicosDamef m_s;
};

void MostrarDamef(QWidget *parent, ServicosDamef servicos);

} // namespace fiscal::damef::janelas
