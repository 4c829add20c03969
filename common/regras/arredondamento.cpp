// Arredondamento ao centavo, metade para o par.
#include "common/regras/arredondamento.h"

namespace comum {

platform::text::Currency ArredondarCurr(platform::text::Currency valor)
{
    return valor.roundedHalfEven(2);
}

} // namespace comum
