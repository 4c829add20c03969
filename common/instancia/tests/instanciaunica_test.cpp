// Cópia única do programa: a segunda cópia é recusada e a primeira recebe o pedido
// de se mostrar; um soquete abandonado não impede a próxima partida.
#include "common/instancia/instanciaunica.h"

#include "platform/settings/paths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using common::InstanciaUnica;

namespace {

class InstanciaTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char nome[] = "teste";
            static char *argv[] = {nome, nullptr};
            new QCoreApplication(argc, argv);
        }
    }
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        platform::settings::Paths::setRoot(raiz.path());
    }
    void TearDown() override { platform::settings::Paths::setRoot({}); }

    static bool esperar(const bool &condicao)
    {
        QDeadlineTimer prazo(5000);
        while (!condicao && !prazo.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return condicao;
    }

    QTemporaryDir raiz;
};

} // namespace

TEST_F(InstanciaTest, SegundaCopiaERecusadaEAPrimeiraSeMostra)
{
    InstanciaUnica primeira(QStringLiteral("fiscal"));
    bool ativada = false;
    QObject::connect(&primeira, &InstanciaUnica::ativacaoPedida, [&] { ativada = true; });
    ASSERT_TRUE(primeira.tentarSerPrimeira());

    InstanciaUnica segunda(QStringLiteral("fiscal"));
    EXPECT_EQ(segunda.nomeServidor(), primeira.nomeServidor());
    EXPECT_FALSE(segunda.tentarSerPrimeira());
    EXPECT_TRUE(esperar(ativada));
}

TEST_F(InstanciaTest, OutroProgramaNaoEhSegundaCopia)
{
    InstanciaUnica fiscal(QStringLiteral("fiscal"));
    InstanciaUnica folha(QStringLiteral("folha"));
    EXPECT_TRUE(fiscal.tentarSerPrimeira());
    EXPECT_TRUE(folha.tentarSerPrimeira());
}

TEST_F(InstanciaTest, DepoisQueAPrimeiraTerminaAProximaRoda)
{
    auto primeira = std::make_unique<InstanciaUnica>(QStringLiteral("fiscal"));
    ASSERT_TRUE(primeira->tentarSerPrimeira());
    primeira.reset();
    InstanciaUnica proxima(QStringLiteral("fiscal"));
    EXPECT_TRUE(proxima.tentarSerPrimeira());
}
