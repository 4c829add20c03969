// A ajuda: o aviso quando o programa de ajuda não está instalado e a linha com que
// ele é iniciado quando está.
#include "common/ajuda/ajuda.h"

#include "common/interacao/tests/interacaogravada.h"
#include "platform/settings/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using common::ajuda::AbrirAjuda;

class AjudaTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        platform::settings::Paths::setRoot(raiz.path());
    }
    void TearDown() override { platform::settings::Paths::setRoot({}); }

    void instalarAjuda()
    {
        const auto nativo = platform::settings::Paths::nativePath(QString::fromUtf16(common::ajuda::kProgramaAjuda));
        ASSERT_TRUE(nativo.ok());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(*nativo).absolutePath()));
        QFile f(*nativo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        programa = *nativo;
    }

    QTemporaryDir raiz;
    QString programa;
    common::testes::InteracaoGravada ui;
};

TEST_F(AjudaTest, SemAAjudaInstaladaOUsuarioEAvisado)
{
    int iniciados = 0;
    const auto iniciar = [&](const QString &, const QStringList &) { return ++iniciados > 0; };
    ASSERT_TRUE(AbrirAjuda(QStringLiteral("EF"), QStringLiteral("EFPrinc"), QStringLiteral("Vorn"), ui, iniciar).ok());
    EXPECT_EQ(ui.mensagens(), QStringList{common::ajuda::MensagemAjudaAusente()});
    EXPECT_EQ(iniciados, 0);
}

TEST_F(AjudaTest, ComAAjudaInstaladaAbreNaJanelaAtiva)
{
    instalarAjuda();
    QString iniciado;
    QStringList argumentos;
    const auto iniciar = [&](const QString &p, const QStringList &a) {
        iniciado = p;
        argumentos = a;
        return true;
    };
    ASSERT_TRUE(AbrirAjuda(QStringLiteral("DP"), QStringLiteral("TFrmFunc"),
                           QStringLiteral("Cadastro de Funcionários da Empresa Atual"), ui, iniciar)
                    .ok());
    EXPECT_TRUE(ui.mensagens().isEmpty());
    EXPECT_EQ(iniciado, programa);
    EXPECT_EQ(argumentos, (QStringList{QStringLiteral("DP"), QStringLiteral("TFrmFunc"),
                                       QStringLiteral("Cadastro de Funcionários ")}));
    // Uma falha ao iniciar volta como erro, com o programa.
    const auto falha = AbrirAjuda(QStringLiteral("EF"), QStringLiteral("EFPrinc"), QStringLiteral("Vorn"), ui,
                                  [](const QString &, const QStringList &) { return false; });
    ASSERT_FALSE(falha.ok());
    EXPECT_EQ(falha.error().message, QStringLiteral("Não foi possível iniciar a ajuda."));
}

} // namespace
