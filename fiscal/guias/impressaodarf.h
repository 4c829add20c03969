// As quatro impressões do DARF: no formulário pré-impresso (só os valores, no
// papel de trator de 102 mm) e no formulário inteiro desenhado numa folha A4,
// duas vias por folha com a linha de corte; para o DARF do Simples e para o DARF
// das demais receitas. O formulário é o mesmo dos dois programas (common/guias).
#pragma once

#include "common/guias/impressaodarf.h"
#include "fiscal/guias/darf.h"

namespace fiscal::guias {

using common::guias::ImpressaoDarf;

} // namespace fiscal::guias
