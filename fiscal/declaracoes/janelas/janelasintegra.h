// A janela do SINTEGRA (Arquivo Magnético): a empresa, o período, as opções do
// arquivo e o botão que exporta. Move os valores entre os controles e a exportação
// (fiscal/declaracoes); quem lê as tabelas, monta e grava o arquivo é ela.
#pragma once

#include "fiscal/declaracoes/exportacaosintegra.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace fiscal::declaracoes::janelas {

/// O que a janela usa de fora.
struct ServicosSintegra {
    QString codigoEmpresa, razaoSocial, ufEmpresa, exercicio;
    /// Mostra a pesquisa de empresas; verdadeiro quando outra empresa foi escolhida
    /// (então os campos acima são lidos de novo por `empresaAtual`).
    std::function<bool(QWidget *)> pesquisarEmpresa;
    std::function<void(ServicosSintegra &)> empresaAtual;
    /// Configuração da janela principal, seção "Tabelas".
    std::function<QString(const QString &chave, const QString &padrao)> lerConfiguracao;
    std::function<void(const QString &chave, const QString &valor)> gravarConfiguracao;
    /// A sigla de "Interestaduais" (nada: o usuário cancelou).
    std::function<std::optional<QString>(QWidget *, const QString &padrao)> perguntarUf;
    /// O arquivo onde gravar (nada: cancelado).
    std::function<std::optional<QString>(QWidget *, const QString &pasta, const QString &nome)> salvarComo;
    /// Lê e monta o arquivo com as opções; `anoAnterior` escolhe o inventário.
    std::function<platform::Result<ArquivoSintegra>(const OpcoesSintegra &, bool anoAnterior)> exportar;
    /// Lê e monta o arquivo da Nota Fiscal Paulista ("NF Eletrônica").
    std::function<platform::Result<QByteArray>(const OpcoesSintegra &)> exportarNFP;
};

class TSintegra : public QDialog {
public:
    TSintegra(QWidget *parent, ServicosSintegra servicos);

    /// Com a data inicial vazia, as duas datas vêm da configuração ("DataInicialSintegra"
    /// e "DataFinalSintegra", ou o primeiro e o último dia do exercício).
    void EditDataInicialEnter();
    /// A exportação (o botão "&Exportar"); verdadeiro quando um arquivo foi gravado.
    bool ExportarClick();

    QLineEdit *EditDataInicial = nullptr;
    QLineEdit *EditDataFinal = nullptr;
    QCheckBox *CkBxNFP = nullptr, *CkBxSAPI = nullptr;
    QRadioButton *RadioButtonTotal = nullptr, *RadioButtonInterest = nullptr;
    QRadioButton *RadioButtonNormal = nullptr, *RadioButtonRetif = nullptr;
    QCheckBox *CkBxExptRgtr54e75 = nullptr, *CkBxExptRgtr74 = nullptr, *CkBxExportarRegistro88 = nullptr;
    QRadioButton *RdBttnAnoAtual = nullptr, *RdBttnAnoAnterior = nullptr;
    QCheckBox *CkBx88EC = nullptr, *CkBx88SF = nullptr, *CkBx88SME = nullptr, *CkBx88SMS = nullptr;
    QPushButton *ButtonExportar = nullptr, *Button1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

protected:
    void showEvent(QShowEvent *evento) override;
    /// Por qualquer saída (Fechar, Esc, a caixa da janela) as datas digitadas ficam gravadas.
    void done(int resultado) override;

private:
    bool exportarNFP(const OpcoesSintegra &opcoes);
    void mostrarEmpresa();
    void aplicarEstadoDaEmpresa();

    ServicosSintegra m_s;
    QLabel *m_codigo = nullptr, *m_razao = nullptr;
};

/// Abre a janela, modal, e a libera ao fechar.
void MostrarSintegra(QWidget *parent, ServicosSintegra servicos);

/// O diálogo "Salvar Sintegra": o arquivo `nome` proposto na pasta `lembrada` quando
/// ela existe, senão no disquete do escritório ("A:\"); nada quando o usuário cancela.
std::optional<QString> SalvarSintegraComo(QWidget *dono, const QString &lembrada, const QString &nome);

} // namespace fiscal::declaracoes::janelas
