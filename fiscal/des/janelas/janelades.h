// A janela da exportação para a DES: a empresa atual, o período e "&Exportar",
// que monta o arquivo, pergunta onde gravá-lo e lista na área de transferência os
// dados que faltaram.
#pragma once

#include "fiscal/des/des.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace fiscal::des::janelas {

struct ServicosDes {
    QString codigoEmpresa, razaoSocial, exercicio;
    std::function<bool(QWidget *)> pesquisarEmpresa;
    std::function<void(ServicosDes &)> empresaAtual;
    std::function<QString(const QString &chave, const QString &padrao)> lerConfiguracao;
    std::function<void(const QString &chave, const QString &valor)> gravarConfiguracao;
    /// O diálogo "Salvar DES" na pasta dada; vazio quando cancelado.
    std::function<std::optional<QString>(QWidget *, const QString &pasta)> salvarComo;
    /// Lê e monta o arquivo da empresa atual no período.
    std::function<platform::Result<ArquivoDes>(const PeriodoDes &)> exportar;
};

class TExportaDES : public QDialog {
    Q_OBJECT

public:
    TExportaDES(QWidget *parent, ServicosDes servicos);

    /// "&Exportar": verdadeiro quando o arquivo foi gravado.
    bool ButtonExportarClick();

    QLineEdit *EditDataInicial = nullptr, *EditDataFinal = nullptr;
    QLabel *DBEdit1 = nullptr, *DBEdit2 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QPushButton *ButtonExportar = nullptr, *Button1 = nullptr;

private:
    ServicosDes m_s;
};

void MostrarExportaDes(QWidget *parent, ServicosDes servicos);

} // namespace fiscal::des::janelas
