// A janela da exportação para a DFC/GI do Paraná: a empresa atual, o período, DFC
// ou GI, o tipo do documento e o modelo; "&Exportar" monta o arquivo e pergunta
// onde gravá-lo.
#pragma once

#include "fiscal/dfcpr/dfcgi.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace fiscal::dfcpr::janelas {

struct ServicosDfcGi {
    QString codigoEmpresa, razaoSocial, exercicio;
    std::function<bool(QWidget *)> pesquisarEmpresa;
    std::function<void(ServicosDfcGi &)> empresaAtual;
    std::function<QString(const QString &chave, const QString &padrao)> lerConfiguracao;
    std::function<void(const QString &chave, const QString &valor)> gravarConfiguracao;
    /// O "CRC" do contador.
    std::function<QString()> crcContador;
    /// O diálogo "Salvar DFC/GI" na pasta dada; vazio quando cancelado.
    std::function<std::optional<QString>(QWidget *, const QString &pasta)> salvarComo;
    std::function<platform::Result<ArquivoDfcGi>(const PedidoDfcGi &)> exportar;
};

class TExportaDFC_GI_PR : public QDialog {
    Q_OBJECT

public:
    TExportaDFC_GI_PR(QWidget *parent, ServicosDfcGi servicos);
    ~TExportaDFC_GI_PR() override;

    /// "&Exportar": verdadeiro quando o arquivo foi gravado.
    bool ButtonExportarClick();

    QLabel *DBEdit1 = nullptr, *DBEdit2 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QLineEdit *EditDataInicial = nullptr, *EditDataFinal = nullptr;
    QRadioButton *RdBttnExportarDFC = nullptr, *RdBttnExportarGI = nullptr;
    QComboBox *CmbBxTipoDocumento = nullptr, *CmbBxModelo = nullptr;
    QPushButton *ButtonExportar = nullptr, *BttnFechar = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

private:
    ServicosDfcGi m_s;
};

void MostrarExportaDfcGi(QWidget *parent, ServicosDfcGi servicos);

} // namespace fiscal::dfcpr::janelas
