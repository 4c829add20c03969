// O valor em reais dos testes do LALUR.
#pragma once

#include "platform/plain/currency.h"

namespace fiscal::lalur::testes {

inline platform::text::Currency reais(double v) { return platform::text::Currency::fromDouble(v); }

} // namespace fiscal::lalur::testes
