// As duas listas da filtragem de empresas: o modelo é o comum aos dois programas.
#pragma once

#include "common/cadastros/listaselecao.h"

namespace fiscal::cadastros {

using common::cadastros::ItemLista;
using common::cadastros::ListasSelecao;

} // namespace fiscal::cadastros
