// A janela "Importar lançamentos ECF para Livro Reg. de Saídas.": cada cupom (E14) do
// arquivo do emissor vira um documento do livro de saídas da empresa atual. O
// trabalho fica em fiscal/ecf/importacaoecf.h.
#pragma once

#include "common/interacao/interacao.h"
#include "fiscal/cadastros/janelas/grupoempresa.h"
#include "fiscal/ecf/importacaoecf.h"
#include "platform/db/dataset.h"

#include <QDialog>

#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace fiscal::janelas {

class TFrmImportaECF2 : public QDialog {
    Q_OBJECT
public:
    /// `saidas` e `nfmod` abertas; `empresa` traz o exercício, a UF e o anexo da
    /// empresa atual; `guardarCaminho` recebe o último arquivo ao fechar.
    TFrmImportaECF2(platform::db::Dataset &saidas, platform::db::Dataset &nfmod, ecf::OpcoesCuponsEcf empresa,
                    const QString &codigoEmpresa, const QString &razaoSocial, const QString &ultimoCaminho,
                    common::Interacao &ui, std::function<void(const QString &)> guardarCaminho = {},
                    QWidget *parent = nullptr);

    /// O botão "..." da empresa: `pesquisa` escolhe outra empresa e deixa `saidas`
    /// aberta sobre o livro dela; `dadosEmpresa` dá então o exercício, a UF e o anexo
    /// da empresa escolhida.
    void definirPesquisaEmpresa(GrupoEmpresa::Pesquisa pesquisa, std::function<ecf::OpcoesCuponsEcf()> dadosEmpresa);

    GrupoEmpresa *GrpBxEmpresa() const { return m_grupoEmpresa; }
    QLineEdit *EdtPath() const { return m_caminho; }
    QLineEdit *EdtCCA() const { return m_cca; }
    QLineEdit *EdtEspecie() const { return m_especie; }
    QLineEdit *EdtCFOP() const { return m_cfop; }
    QPushButton *BttnImportar() const { return m_importar; }

public slots:
    void BttnProcurarClick();
    void BttnImportarClick();
    void done(int r) override;

private:
    platform::db::Dataset &m_saidas, &m_nfmod;
    ecf::OpcoesCuponsEcf m_empresa;
    common::Interacao &m_ui;
    std::function<void(const QString &)> m_guardarCaminho;
    std::function<ecf::OpcoesCuponsEcf()> m_dadosEmpresa;
    GrupoEmpresa *m_grupoEmpresa;
    QLineEdit *m_caminho, *m_cca, *m_especie, *m_cfop;
    QPushButton *m_importar;
};

} // namespace fiscal::janelas
