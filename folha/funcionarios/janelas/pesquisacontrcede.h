// A pesquisa de contratantes e cedentes de mão-de-obra (TPesquisaContrCede), o
// cadastro único de todas as empresas: digitar no código ou no nome leva à linha
// mais próxima; com OK, a escolhida é a linha atual de CTRCED.DB.
#pragma once

#include "platform/db/table.h"
#include "platform/ui/lookupdialog.h"

class QLineEdit;
class QProgressBar;

namespace folha::janelas {

class TPesquisaContrCede : public platform::ui::LookupDialog {
public:
    TPesquisaContrCede(platform::db::Table &contrCede, QWidget *parent = nullptr);
    ~TPesquisaContrCede() override;
    QLineEdit *codigo() const { return m_codigo; }
    QLineEdit *nome() const { return m_nome; }
    /// O código da linha atual (a escolhida depois de OK).
    QString CodigoEscolhido() const;

private:
    void localizar(const QString &indice, const QString &campo, const QString &texto);
    platform::db::Table &m_tabela;
    QLineEdit *m_codigo = nullptr, *m_nome = nullptr;
    QProgressBar *m_andamento = nullptr;
};

} // namespace folha::janelas
