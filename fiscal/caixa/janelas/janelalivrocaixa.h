// "Livro Caixa": a grade das linhas do caixa da empresa na ordem do livro, com o
// lançamento e a alteração (pela janela de lançamento), os recálculos total e parcial
// do saldo, o próximo estouro de caixa e as exclusões (a linha atual, um mês, tudo,
// as linhas zeradas).
#pragma once

#include "fiscal/caixa/janelas/lancacaixa.h"
#include "platform/errors/result.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace common {
class Interacao;
}
namespace platform::db {
class Dataset;
class Table;
}
namespace platform::ui {
class DataSource;
class DbGrid;
}

namespace fiscal::janelas {

class TLivroCaixa : public QDialog {
    Q_OBJECT
public:
    /// `caixa`: o caixa da empresa, aberto na ordem "DATA E/S INDEX"; `historicos` e
    /// `contas` os cadastros abertos. `ui` serve à calculadora (pode faltar).
    TLivroCaixa(QWidget *parent, platform::db::Table &caixa, platform::db::Dataset &historicos,
                platform::db::Dataset &contas, const QString &razaoSocial, const QString &exercicio,
                ServicosLancaCaixa servicos = {}, common::Interacao *ui = nullptr);

    platform::ui::DbGrid *DBGrid1() const { return m_grade; }
    QProgressBar *ProgressBar1() const { return m_progresso; }
    QPushButton *BttnFechar() const { return m_fechar; }

    /// A janela de lançamento aberta pelos comandos de inclusão e alteração, enquanto
    /// aberta (para testes).
    TLancaCaixa *lancamentoAberto() const { return m_lancamento; }

    void IncluirLancamento();
    void AlterarLancamento();
    void RecalcularTotal();
    void RecalcularParcial();
    void ExcluirLancamento();
    void ExcluirLancamentosDoMes();
    void ExcluirTodos();
    void ExcluirZerados();
    void VerificarEstouro();

public slots:
    void reject() override;

private:
    void abrirLancamento();
    void progresso(qint64 feitas, qint64 total);
    void mostrarErro(const platform::Status &s);

    platform::db::Table &m_caixa;
    platform::db::Dataset &m_historicos, &m_contas;
    QString m_exercicio;
    ServicosLancaCaixa m_servicos;
    platform::ui::DataSource *m_fonte;
    platform::ui::DbGrid *m_grade;
    QProgressBar *m_progresso;
    QPushButton *m_fechar;
    TLancaCaixa *m_lancamento = nullptr;
};

} // namespace fiscal::janelas
