// O console de consultas SQL do suporte ("Consultas SQL"): um comando digitado roda
// nas tabelas do sistema ou nas da empresa atual no exercício, e o resultado aparece
// na grade. Só leitura, a menos que o usuário confirme um comando que altera dados.
#pragma once

#include "common/interacao/interacao.h"
#include "fiscal/tabelas/modulosdados.h"
#include "fiscal/tabelas/pastasfiscais.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace platform::db {
class Query;
}
namespace platform::ui {
class DataSource;
class DbGrid;
} // namespace platform::ui

namespace fiscal::janelas {

class ConsultaSql : public QDialog {
    Q_OBJECT
public:
    /// `consulta` é a consulta de uso geral do primeiro módulo de dados.
    ConsultaSql(platform::db::Query &consulta, const tabelas::PastasFiscais &pastas, tabelas::ModulosDados &modulos,
                common::Interacao &ui, QWidget *parent = nullptr);

    /// O comando do menu: confirmação, código de serviço e a janela. Devolve false
    /// quando o usuário desiste (sem mensagem) ou o código não confere (com o erro
    /// TextoCodigoSegurancaInvalido).
    static bool Abrir(platform::db::Query &consulta, const tabelas::PastasFiscais &pastas,
                      tabelas::ModulosDados &modulos, common::Interacao &ui, QWidget *parent = nullptr);

    /// O erro de um código de segurança que não é o do dia.
    static QString TextoCodigoSegurancaInvalido();

    QPlainTextEdit *comando() const { return m_memo; }
    QRadioButton *sistema() const { return m_sistema; }
    QRadioButton *empresa() const { return m_empresa; }
    QLabel *codigoEmpresa() const { return m_codigo; }
    QLabel *razaoSocial() const { return m_razao; }
    QLabel *situacao() const { return m_situacao; }

public slots:
    void BttnExecutarClick();
    void RdBttnSistemaClick();
    void SelecionarEmpresa1Click();

private:
    platform::db::Query &m_consulta;
    const tabelas::PastasFiscais &m_pastas;
    tabelas::ModulosDados &m_modulos;
    common::Interacao &m_ui;
    QPlainTextEdit *m_memo;
    QRadioButton *m_sistema, *m_empresa;
    QLabel *m_codigo, *m_razao, *m_situacao;
    platform::ui::DataSource *m_fonte;
    platform::ui::DbGrid *m_grade;
};

} // namespace fiscal::janelas
