// "Postos de Combustíveis": os tanques da empresa, as bombas de cada tanque, os
// lacres e os bicos de cada bomba (com o item que o bico vende). As chaves de um
// tanque ou de uma bomba só se digitam na inclusão.
#pragma once

#include "fiscal/cadastros/janelas/modelform.h"

#include <QHash>

#include <functional>
#include <optional>

namespace platform::db {
class Table;
}
namespace platform::ui {
class Navigator;
}

namespace fiscal::combustiveis::janelas {

struct TabelasEquipamentos {
    platform::db::Table *tanques = nullptr, *bombas = nullptr, *lacres = nullptr, *bicos = nullptr;
};

class TFrmTanquesBombasBicos : public fiscal::janelas::TModelForm {
    Q_OBJECT
public:
    /// `escolherItem`: a pesquisa de itens; o número (ID) do escolhido, ou nada.
    TFrmTanquesBombasBicos(QWidget *parent, const TabelasEquipamentos &tabelas, const QString &nomeEmpresa,
                           std::function<std::optional<qint64>()> escolherItem);

    QWidget *controle(const QString &tabela, const QString &campo) const { return m_controles.value(tabela + u'.' + campo); }
    /// 2 bombas, 3 lacres, 4 bicos (1 é o navegador herdado, dos tanques).
    platform::ui::Navigator *navegador(int n) const { return m_navegadores[n - 2]; }
    /// O navegador do grupo dos tanques.
    platform::ui::Navigator *navegadorTanques() const { return m_navegadorTanques; }

    /// F2 no item do bico.
    void PesquisaItemBico();

protected:
    platform::Status DBNavigator1BeforeAction(Action acao) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    platform::Status antesDaAcao(int navegador, Action acao);

    TabelasEquipamentos m_tabelas;
    std::function<std::optional<qint64>()> m_escolherItem;
    platform::ui::Navigator *m_navegadores[3] = {};
    platform::ui::Navigator *m_navegadorTanques = nullptr;
    QHash<QString, QWidget *> m_controles;
};

} // namespace fiscal::combustiveis::janelas
