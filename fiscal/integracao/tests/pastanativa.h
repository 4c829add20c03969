// A pasta do programa (escrita como no Windows) no disco da raiz de teste.
#pragma once

#include "platform/settings/paths.h"

#include <QString>

namespace fiscal::testes {

inline QString nativa(const char *pastaWindows)
{
    return *platform::settings::Paths::nativePath(QString::fromUtf8(pastaWindows));
}

} // namespace fiscal::testes
