// Arredondamento de valores em moeda ao centavo pela regra das janelas fiscais.
#pragma once

#include "platform/plain/currency.h"

namespace comum {

/// `valor` arredondado a duas casas, com a metade indo para o centavo par
/// (0,125 dá 0,12; 0,135 dá 0,14; -0,125 dá -0,12).
platform::text::Currency ArredondarCurr(platform::text::Currency valor);

} // namespace comum
