// Uma raiz de teste com as pastas do programa, e a pasta do programa (escrita como
// no Windows) no disco dessa raiz.
#pragma once

#include "platform/settings/paths.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace fiscal::testes {

inline QString nativa(const char *pastaWindows)
{
    return *platform::settings::Paths::nativePath(QString::fromUtf8(pastaWindows));
}

/// Base dos testes do programa montado: cada teste roda numa raiz nova, com as
/// pastas que a partida espera.
class RaizDeTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        qputenv("VORN_ROOT", raiz.path().toUtf8());
        platform::settings::Paths::setRoot({});
        ASSERT_TRUE(platform::settings::Paths::ensureLayout());
    }
    QTemporaryDir raiz;
};

} // namespace fiscal::testes
