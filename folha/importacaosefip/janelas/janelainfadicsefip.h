// As informações adicionais da SEFIP de cada empresa e competência: a grade das
// linhas da empresa atual (feitas pelo resumo da folha e pela exportação da SEFIP),
// onde se corrigem os valores e se excluem linhas; novas linhas não nascem aqui.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace platform::db {
class Table;
}
namespace platform::ui {
class DataSource;
class DbGrid;
}

namespace folha::importacaosefip::janelas {

class TSefipInfAdic : public QDialog {
    Q_OBJECT
public:
    /// `sefipAdic`: o conjunto das informações, detalhe da empresa atual de `empresas`.
    TSefipInfAdic(platform::db::Table &sefipAdic, platform::db::Table &empresas,
                  std::function<void(QWidget *)> escolherEmpresa, QWidget *parent = nullptr);
    ~TSefipInfAdic() override;

    QPushButton *Button3 = nullptr;  ///< "&Excluir"
    QPushButton *BitBtn2 = nullptr;  ///< "&Fechar"
    /// A grade das informações da empresa: os valores se editam nela; "Mês/Ano" e
    /// "Data" não (as linhas vêm do resumo da folha e da exportação da SEFIP).
    platform::ui::DbGrid *Grade = nullptr;

    void Button3Click();
    void SpeedButton2Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void mostrarEmpresa();

    platform::db::Table &m_sefipAdic;
    platform::db::Table &m_empresas;
    std::function<void(QWidget *)> m_escolherEmpresa;
    platform::ui::DataSource *m_fonteEmpresas = nullptr;
    platform::ui::DataSource *m_fonte = nullptr;
    QLabel *m_codigo = nullptr;
    QLabel *m_razao = nullptr;
};

} // namespace folha::importacaosefip::janelas
