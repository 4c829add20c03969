// A troca de todas as linhas de uma tabela de trabalho (a folha, o resumo, os
// recibos, o quadro de verbas, as guias e a consolidação da retenção guardados a cada
// impressão): as de antes saem e as novas entram numa só gravação.
#pragma once

#include "platform/errors/result.h"

#include <functional>
#include <initializer_list>

namespace platform::db {
class Table;
}

namespace folha::fechamento {

/// Troca as linhas da tabela aberta `t` pelas que `gravarLinhas` acrescenta, numa só
/// gravação: uma falha ou uma parada no meio deixa as de antes.
platform::Status SubstituirLinhas(platform::db::Table &t, const std::function<platform::Status()> &gravarLinhas);
/// O mesmo em várias tabelas abertas, todas numa só gravação: ficam as linhas novas
/// em todas, ou as de antes em todas.
platform::Status SubstituirLinhas(std::initializer_list<platform::db::Table *> tabelas,
                                  const std::function<platform::Status()> &gravarLinhas);

} // namespace folha::fechamento
