// As quatro tabelas de códigos do SPED, cada uma na sua janela: situações do
// documento fiscal, naturezas da operação, informações complementares e observações
// do lançamento fiscal. Uma janela não fecha com uma linha em digitação.
#pragma once

#include <QDialog>

class QCloseEvent;
class QPushButton;

namespace platform::db {
class Dataset;
}
namespace platform::ui {
class DbGrid;
class Navigator;
}

namespace fiscal::janelas {

enum class CatalogoSped { SituacaoDocumento, NaturezaOperacao, InformacaoComplementar, ObservacaoLancamento };

/// A janela de um catálogo ("TFrmCodSitDoc", "TFrmCadNatOper", "TFrmInfComplementar",
/// "TFrmObsvLanctoFiscal") sobre a tabela do módulo de dados.
class TFrmCatalogoSped : public QDialog {
    Q_OBJECT
public:
    TFrmCatalogoSped(QWidget *parent, CatalogoSped catalogo, platform::db::Dataset &tabela);
    platform::ui::DbGrid *DBGrid1() const { return m_grade; }
    platform::ui::Navigator *DBNavigator1() const { return m_navegador; }
    QPushButton *BttnFechar() const { return m_fechar; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    platform::db::Dataset &m_tabela;
    platform::ui::DbGrid *m_grade = nullptr;
    platform::ui::Navigator *m_navegador = nullptr;
    QPushButton *m_fechar = nullptr;
};

} // namespace fiscal::janelas
