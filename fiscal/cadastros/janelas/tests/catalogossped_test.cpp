// Os catálogos do SPED: a janela não fecha com uma linha em digitação, e a chave
// recusa um código repetido.
#include "fiscal/cadastros/janelas/catalogossped.h"

#include "fiscal/cadastros/tests/modulocadastros_fixture.h"
#include "fiscal/tabelas/campos.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QTest>

namespace {

namespace c = fiscal::campos;

using CatalogoSpedTest = fiscal::cadastros::testes::ModuloCadastrosFixture;

// Drives one catalogue window over the fixture's TbSitDocF table, writing through the table's
// fields and not through the window's controls. Window and test share that dataset, so a row
// appended and not yet posted is enough for close() to be turned down with a message. After the
// post the window may close, and recordCount tells that only the first row was kept.
TEST_F(CatalogoSpedTest, NaoFechaEmDigitacaoERecusaCodigoRepetido)
{
    platform::ui::ScriptedDialogs usuario;
    auto &sit = dm1().TbSitDocF();
    fiscal::janelas::TFrmCatalogoSped janela(nullptr, fiscal::janelas::CatalogoSped::SituacaoDocumento, sit);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    ASSERT_TRUE(sit.append());
    sit.field(c::Cod_Sit).setAsString(QStringLiteral("00"));
    sit.field(c::DescrSit).setAsString(QStringLiteral("Documento regular"));
    janela.close();
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Primeiramente, salve as alterações realizadas.")});
    ASSERT_TRUE(sit.post());
    ASSERT_TRUE(sit.append());
    sit.field(c::Cod_Sit).setAsString(QStringLiteral("00"));
    EXPECT_FALSE(sit.post()) << "a chave recusa o código repetido";
    // The refused row is still pending after the failed post; left there, it would hold the window
    // open again.
    ASSERT_TRUE(sit.cancel());
    janela.close();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(sit.recordCount(), 1);
}

} // namespace
