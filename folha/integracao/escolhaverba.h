// A pesquisa de verbas das folhas: a verba escolhida no catálogo (o código sem
// espaços, provento/desconto e a descrição), com o dono da pesquisa.
#pragma once

#include "common/tabelas/camposfolha.h"
#include "folha/dados/tdm2.h"
#include "folha/movimento/folhamovimento.h"
#include "folha/verbas/janelas/janelasverbas.h"

#include <QApplication>
#include <QDialog>

#include <optional>

namespace folha::integracao {

/// O dono de uma pesquisa aberta de dentro de uma folha: a janela modal ativa ou,
/// sem ela, a janela principal.
inline QWidget *DonoDaPesquisa(QWidget *principal)
{
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : principal;
}

/// A pesquisa de verbas sobre `dono`; nada quando cancelada ou sem verbas.
inline std::optional<movimento::VerbaEscolhida> EscolherVerba(dados::TDM2 &dm2, QWidget *dono)
{
    janelas::TPesquisaVerba pesquisa(dm2, dono);
    if (pesquisa.exec() != QDialog::Accepted || dm2.Verbas.isEmpty())
        return std::nullopt;
    return movimento::VerbaEscolhida{dm2.Verbas.field(folha::campos::Codigo_SemAcento).asString().trimmed(),
                                     dm2.Verbas.field(folha::campos::Provento_Desconto).asString(),
                                     dm2.Verbas.field(folha::campos::Descricao).asString()};
}

} // namespace folha::integracao
