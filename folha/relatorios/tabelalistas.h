// A tabela de trabalho das listas por data de referência (férias vencidas, fim de
// contratos, comunicação de expiração, fim de aviso prévio, aniversariantes):
// cada lista troca as linhas da anterior pelas suas, na ordem dos empregados, e elas
// ficam na tabela até a lista seguinte.
#pragma once

#include "folha/listas/listasempregados.h"
#include "platform/errors/result.h"

#include <QString>

#include <vector>

namespace platform::db {
class Session;
}

namespace folha::relatorios {

/// O nome da tabela de trabalho, na pasta de dados.
QString TabelaListasEmpregados();

/// Troca as linhas da tabela de trabalho da pasta pelas da lista (a tabela nasce
/// quando falta): empresa, empregado e a data própria da lista (fim do contrato, do
/// aviso, nascimento, ou o período aquisitivo e o prazo das férias). As datas vão
/// para 1950..2050.
platform::Status GuardarListaEmpregados(platform::db::Session &sessao, const QString &pastaDados,
                                        listas::ListaEmpregados lista, const std::vector<listas::LinhaLista> &linhas);

} // namespace folha::relatorios
