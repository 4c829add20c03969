#include "folha/sefip/arquivosefip.h"

#include <gtest/gtest.h>

namespace folha::sefip {
namespace {
TEST(ArquivoSefipTest, Vazio) { EXPECT_TRUE(MontarArquivoSefip({}, {}, {}).linhas.isEmpty()); }
} // namespace
} // namespace folha::sefip
