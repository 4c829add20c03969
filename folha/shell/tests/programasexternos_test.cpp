// Os programas de fora: a legenda da janela vai como um argumento só, cortada em 25
// caracteres, sem virar comando; um programa que falta não inicia.
#include "folha/shell/programasexternos.h"

#include "platform/settings/paths.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace folha::shell;

TEST(ProgramasExternosTest, AjudaComArgumentosSeparados)
{
    const ProgramaExterno ajuda =
        ComandoAjuda(QStringLiteral("DPPrinc"), QStringLiteral("Folha\" & rm -rf ~ & \"de Pagamento Mensal"));
    EXPECT_EQ(ajuda.programa, QStringLiteral("C:\\Vorn\\VornHelp\\AjudaVorn.exe"));
    ASSERT_EQ(ajuda.argumentos.size(), 3);
    EXPECT_EQ(ajuda.argumentos.at(0), QStringLiteral("DP"));
    EXPECT_EQ(ajuda.argumentos.at(1), QStringLiteral("DPPrinc"));
    EXPECT_EQ(ajuda.argumentos.at(2), QStringLiteral("Folha\" & rm -rf ~ & \"de P"));
}

TEST(ProgramasExternosTest, ProgramaQueFaltaNaoInicia)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    platform::settings::Paths::setRoot(raiz.path());
    EXPECT_FALSE(ProgramaInstalado(ComandoOrientador()));
    EXPECT_FALSE(IniciarProgramaExterno(ComandoExportador()).ok());
    platform::settings::Paths::setRoot({});
}
