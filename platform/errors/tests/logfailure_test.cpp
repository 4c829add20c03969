// A failure the caller recovers from leaves one warning line with its context; a
// success or the silent abort leaves none.
#include "platform/errors/logfailure.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

QStringList g_linhas;

void capturar(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto)
{
    if (tipo == QtWarningMsg && QByteArray(contexto.category) == "vorn.recovered")
        g_linhas << texto;
}

class LogFailureTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_linhas.clear();
        m_anterior = qInstallMessageHandler(capturar);
    }
    void TearDown() override { qInstallMessageHandler(m_anterior); }
    QtMessageHandler m_anterior = nullptr;
};

TEST_F(LogFailureTest, FalhaDeixaUmaLinhaComOContextoEOErro)
{
    const platform::Status falha = platform::makeError(QStringLiteral("Índice não encontrado."), QStringLiteral("ENTR0001.DB"));
    EXPECT_FALSE(platform::logFailure(falha, u"TDM2 Entradas: índice DIA MES INDEX"));
    EXPECT_EQ(g_linhas, QStringList{QStringLiteral("TDM2 Entradas: índice DIA MES INDEX: ENTR0001.DB: Índice não encontrado.")});
}

TEST_F(LogFailureTest, SucessoECancelamentoSilenciosoNaoDeixamNada)
{
    EXPECT_TRUE(platform::logFailure(platform::Status(), u"gravar"));
    EXPECT_FALSE(platform::logFailure(platform::Status(platform::ui::silentAbort()), u"gravar"));
    EXPECT_TRUE(g_linhas.isEmpty());
}

TEST_F(LogFailureTest, ValorOuOSubstitutoDepoisDoRegistro)
{
    EXPECT_EQ(platform::valueOrLogged(platform::Result<int>(7), 0, u"ler"), 7);
    EXPECT_EQ(platform::valueOrLogged(platform::Result<int>(platform::makeError(QStringLiteral("sem acesso"))), -1, u"ler"), -1);
    EXPECT_EQ(g_linhas, QStringList{QStringLiteral("ler: sem acesso")});
}

} // namespace
