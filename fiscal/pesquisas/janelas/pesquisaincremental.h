// As janelas de pesquisa incremental (plano de contas, centros de custo, CCA e
// modelos de nota): campos de pesquisa no alto, a grade do conjunto embaixo; cada
// tecla leva o conjunto à primeira linha que começa com o texto. Quem abre lê a
// linha atual do conjunto depois de fechar e sabe, pelo resultado, se foi "&Ok".
#pragma once

#include "fiscal/pesquisas/pesquisaincremental.h"
#include "platform/ui/lookupdialog.h"

#include <QList>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace platform::db {
class Dataset;
}

namespace fiscal::janelas {

class TPesquisaIncremental : public platform::ui::LookupDialog {
    Q_OBJECT
public:
    /// `conjunto`: o conjunto do módulo de dados, aberto, vivo enquanto a janela existir.
    TPesquisaIncremental(QWidget *parent, pesquisas::TipoPesquisaIncremental tipo, platform::db::Dataset &conjunto);

    /// O campo de pesquisa de posição `i` (na ordem dos rótulos).
    QLineEdit *campoPesquisa(int i) const { return m_campos.value(i); }
    /// A barra de progresso das procuras (só onde a pesquisa a tem).
    QProgressBar *barraProgresso() const { return m_progresso; }
    QPushButton *BitBtnOk() const { return okButton(); }
    QPushButton *BitBtnCancelar() const { return cancelButton(); }
    platform::ui::DbGrid *DBGrid1() const { return grid(); }

    /// A mudança do campo `i`: leva o conjunto à primeira linha que começa com o texto.
    void EditChange(int i);
    /// Clique duplo na grade: o mesmo que "&Ok".
    void DBGrid1DblClick();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    pesquisas::TipoPesquisaIncremental m_tipo;
    platform::db::Dataset &m_conjunto;
    QList<QLineEdit *> m_campos;
    QProgressBar *m_progresso = nullptr;
};

} // namespace fiscal::janelas
