// A janela "Importar Lançamentos arquivo ECF": escolhe o arquivo do emissor, confere
// o período contra as reduções já lançadas, e importa as reduções Z (E12) e seus
// totalizadores (E13) encadeando o COO e o grande total. O trabalho fica em
// fiscal/ecf/importacaoecf.h.
#pragma once

#include "common/interacao/interacao.h"
#include "fiscal/cadastros/janelas/grupoempresa.h"
#include "platform/db/dataset.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace fiscal::janelas {

class TFrmImportaECF : public QDialog {
    Q_OBJECT
public:
    /// `ecfm` e `ecfa`: as tabelas da empresa atual, abertas.
    TFrmImportaECF(platform::db::Dataset &ecfm, platform::db::Dataset &ecfa, const QString &codigoEmpresa,
                   const QString &razaoSocial, common::Interacao &ui, QWidget *parent = nullptr);

    /// O botão "..." da empresa: `pesquisa` escolhe outra empresa e deixa `ecfm` e
    /// `ecfa` abertas sobre as tabelas dela. Uma empresa escolhida desfaz o arquivo
    /// escolhido e os números da anterior: o arquivo é conferido de novo contra as
    /// reduções da empresa nova.
    void definirPesquisaEmpresa(GrupoEmpresa::Pesquisa pesquisa);

    GrupoEmpresa *GrpBxEmpresa() const { return m_empresa; }
    QLineEdit *EdtPath() const { return m_caminho; }
    QGroupBox *GrpBxArquivo() const { return m_grupo; }
    QLineEdit *EdtNumrMaqn() const { return m_maquina; }
    QComboBox *CmbBxTrib() const { return m_trib; }
    QLineEdit *EdtUltmCOO() const { return m_ultimoCoo; }
    QLineEdit *EdtUltmVlrGT() const { return m_grandeTotal; }
    QPushButton *BttnImportar() const { return m_importar; }

public slots:
    void BttnProcurarClick();
    void BttnImportarClick();

private:
    void limparArquivo();
    /// O arquivo, o título do grupo e os números encadeados como a janela abre.
    void voltarAoInicio();

    platform::db::Dataset &m_ecfm, &m_ecfa;
    common::Interacao &m_ui;
    QLineEdit *m_caminho, *m_maquina, *m_ultimoCoo, *m_grandeTotal;
    GrupoEmpresa *m_empresa;
    QGroupBox *m_grupo;
    QComboBox *m_trib;
    QPushButton *m_procurar, *m_importar, *m_fechar;
};

/// A empresa das importações do ECF: o código e a razão social, só para leitura, e o
/// botão "..." da pesquisa, que Alt+D aperta.
GrupoEmpresa *GrupoEmpresaEcf(QWidget *dono, const QString &codigo, const QString &razaoSocial);

/// Valor no formato "0.00" com vírgula decimal e sem separador de milhar: "1200,00".
QString ValorSemMilhar(platform::text::Currency valor);

} // namespace fiscal::janelas
