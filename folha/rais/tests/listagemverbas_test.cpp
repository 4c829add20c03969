#include "folha/rais/listagemverbas.h"

#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

namespace folha::rais {
namespace {

TEST(ListagemVerbasTest, TituloDoAnoEUmaLinhaPorVerba)
{
    auto fonte = FonteListagemVerbas({{u"0020"_qs, u"Horas extras 50%"_qs}, {u"0500"_qs, u"Contribuição sindical"_qs}});
    const platform::report::Document d = ListagemVerbasAnoBase(*fonte, 2024)->run();
    ASSERT_EQ(d.pageCount(), 1);
    const QString texto = platform::report::pageTextLines(d.pages[0]).join(u'\n');
    EXPECT_TRUE(texto.contains(u"LISTAGEM DE VERBAS UTILIZADAS NO ANO-BASE 2024"_qs));
    EXPECT_TRUE(texto.contains(u"Folha: 1"_qs));
    EXPECT_TRUE(texto.contains(u"0500"_qs));
    EXPECT_TRUE(texto.contains(u"Contribuição sindical"_qs));
}

} // namespace
} // namespace folha::rais
