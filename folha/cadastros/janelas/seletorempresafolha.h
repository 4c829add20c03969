// O seletor de empresa e a filtragem de empresas no programa da folha: os comuns aos
// dois programas, nas colunas do cadastro da folha (código, CNPJ, razão social,
// inscrição estadual). Enquanto o cadastro de empresas não está aberto, o seletor
// repõe a cada vez o filtro que esconde as empresas inativas.
#pragma once

#include "common/cadastros/janelas/seletorempresa.h"
#include "folha/cadastros/selecaoempresas.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace folha::janelas {

/// As colunas e os campos de pesquisa do cadastro da folha; `filtrarInativas` é lido
/// a cada vez que o seletor aparece.
common::janelas::DefinicaoSeletorEmpresa DefinicaoSeletorFolha(std::function<bool()> filtrarInativas);

using common::janelas::TPesquisaEmpresa;
using common::janelas::TSelEmpresas;

/// "Filtragem de empresas" com as duas listas como o chamador as dá: como fechou e as
/// selecionadas como o usuário as deixou.
cadastros::FechamentoFiltragem FiltrarEmpresas(QWidget *dono, const QStringList &disponiveis,
                                               const QStringList &selecionadas);

/// A filtragem e o seu fechamento (o arquivo da última seleção regravado, com OK ou
/// não): as escolhidas com OK; nada quando cancelada ou quando o arquivo não foi
/// gravado (o erro é mostrado).
std::optional<QStringList> FiltrarEmpresasGravando(QWidget *dono, const QStringList &disponiveis,
                                                   const QStringList &selecionadas, const QString &arquivoEmprSel);

} // namespace folha::janelas
