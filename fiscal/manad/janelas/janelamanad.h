// A janela "MANAD/SINCO": a empresa atual, o período e "&Exportar", que enche as
// tabelas de entrada do exportador mostrando cada passo, e depois oferece abrir o
// exportador (quando ele está configurado) ou diz onde as tabelas ficaram.
#pragma once

#include "fiscal/manad/exportacaomanad.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace fiscal::manad::janelas {

struct ServicosManad {
    QString codigoEmpresa, razaoSocial, exercicio;
    std::function<bool(QWidget *)> pesquisarEmpresa;
    std::function<void(ServicosManad &)> empresaAtual;
    std::function<QString(const QString &chave, const QString &padrao)> lerConfiguracao;
    std::function<void(const QString &chave, const QString &valor)> gravarConfiguracao;
    /// A exportação da empresa atual no período digitado.
    std::function<platform::Result<ResultadoManad>(const PeriodoManad &, const AndamentoManad &)> exportar;
    /// A pasta das tabelas de entrada, como caminho desta máquina.
    QString pastaEntrada;
    /// O programa exportador; sem ele, a janela só diz onde estão as tabelas.
    QString programaExportador;
    /// Inicia o exportador, sem esperar por ele; falso quando ele não pôde iniciar.
    std::function<bool(const QString &programa)> iniciarExportador;
};

class TFrmManadSinco : public QDialog {
    Q_OBJECT

public:
    TFrmManadSinco(QWidget *parent, ServicosManad servicos);

    /// "&Exportar": verdadeiro quando as tabelas foram preenchidas.
    bool ButtonExportarClick();
    /// Grava as duas datas ("DataInicialMANAD", "DataFinalMANAD") ao fechar.
    void done(int resultado) override;
    /// Esc ou "&Fechar" durante a exportação pedem o cancelamento; fora dela, fecham.
    void reject() override;

    QLineEdit *EditDataInicial = nullptr, *EditDataFinal = nullptr;
    QLabel *DBEdit1 = nullptr, *DBEdit2 = nullptr, *LbelStatus = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QPushButton *ButtonExportar = nullptr, *BttnFechar = nullptr;

private:
    void mostrarStatus(const QString &texto);
    void concluir(const ResultadoManad &resultado);

    ServicosManad m_s;
    bool m_exportando = false, m_cancelar = false;
};

void MostrarManadSinco(QWidget *parent, ServicosManad servicos);

} // namespace fiscal::manad::janelas
