// O desenho das guias: quadros numerados com o rótulo em cima e o valor embaixo,
// a linha de corte entre as duas vias de uma folha e a montagem de um documento
// com uma folha por guia. O desenho é o mesmo dos dois programas (common/guias).
#pragma once

#include "common/guias/formularios.h"

namespace fiscal::guias {

using common::guias::FolhasDeGuias;
using common::guias::LinhaDeCorte;
using common::guias::QuadroGuia;
using common::guias::TextoGuia;

} // namespace fiscal::guias
