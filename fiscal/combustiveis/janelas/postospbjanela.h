// "Postos de Combustíveis (Decreto 28599/2007 - Anexo 46)": os registros 88 da
// Paraíba, uma página por tipo (a primeira com os encerrantes das bombas, 88-19, e o
// estoque de fechamento, 88-20). Cada página tem os campos do registro, o navegador,
// "&Conferir" (grava e começa outro) e a grade das linhas.
//
// Ao fechar, as linhas pendentes dos encerrantes e do estoque não se perdem em
// silêncio: a janela pergunta se grava ou descarta cada uma.
#pragma once

#include "platform/errors/result.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <optional>
#include <vector>

class QPushButton;
class QTabWidget;

namespace platform::db {
class Table;
}
namespace platform::ui {
class DataSource;
class ExitChecks;
class Navigator;
}

namespace fiscal::combustiveis::janelas {

/// As doze tabelas (na ordem 01, 02, 04, 06, 14, 15, 16, 17, 18, 50, 19, 20) e o
/// cadastro de itens.
struct TabelasPostosPB {
    std::vector<platform::db::Table *> registros;  ///< 12, na ordem acima
    platform::db::Table *itens = nullptr;
};

class TFrmPostosCombustiveisPB : public QDialog {
    Q_OBJECT
public:
    /// `escolherItem`: a pesquisa de itens; o número (ID) do escolhido, ou nada.
    TFrmPostosCombustiveisPB(QWidget *parent, const TabelasPostosPB &tabelas,
                             std::function<std::optional<qint64>()> escolherItem);

    /// O controle de `campo` do registro de detalhe `detalhe` ("19", "01"...).
    QWidget *controle(const QString &detalhe, const QString &campo) const
    {
        return m_controles.value(detalhe + u'.' + campo);
    }
    platform::ui::Navigator *navegador(const QString &detalhe) const { return m_navegadores.value(detalhe); }
    QPushButton *conferir(const QString &detalhe) const { return m_conferir.value(detalhe); }
    QTabWidget *paginas() const { return m_paginas; }
    QPushButton *BttnFechar() const { return m_fechar; }

    /// F2 no produto de 88-19 ou 88-20.
    void PesquisaProduto(const QString &detalhe);
    /// A linha recusada ao gravar leva o foco ao campo em falta (o produto de 88-19 ou
    /// 88-20, o tipo de declaração...), quando ele pode recebê-lo (visível na página
    /// mostrada e habilitado).
    void focarCampo(const QString &detalhe, const QString &campo);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    platform::Status conferirProduto(const QString &detalhe);
    platform::db::Table *tabela(const QString &detalhe) const { return m_tabelas.value(detalhe); }
    /// Grava ou descarta a linha pendente de `detalhe`; false quando a janela fica.
    bool resolverPendente(const QString &detalhe, const QString &nome);

    std::function<std::optional<qint64>()> m_escolherItem;
    platform::db::Table *m_itens = nullptr;
    QHash<QString, platform::db::Table *> m_tabelas;
    QHash<QString, platform::ui::DataSource *> m_fontes;
    QHash<QString, platform::ui::Navigator *> m_navegadores;
    QHash<QString, QPushButton *> m_conferir;
    QHash<QString, QWidget *> m_controles;
    QTabWidget *m_paginas = nullptr;
    QPushButton *m_fechar = nullptr;
    platform::ui::ExitChecks *m_verificacoes = nullptr;
};

} // namespace fiscal::combustiveis::janelas
