#include "fiscal/pesquisas/localizacfop.h"

#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using fiscal::pesquisas::LocalizarCFOP;

namespace {

class LocalizaCfopTeste : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        const auto *def = fiscal::tabelas::CarregarEstrutura("NOVOCFOP.DB");
        ASSERT_NE(def, nullptr);
        ASSERT_TRUE(platform::db::TableFile(pasta.path(), QStringLiteral("NOVOCFOP.DB"))
                        .create(fiscal::tabelas::DefinicaoTabela(*def))
                        .ok());
        cfop.setDatabaseName(pasta.path());
        cfop.setTableName(QStringLiteral("NOVOCFOP.DB"));
        ASSERT_TRUE(cfop.open().ok());
        for (const char *codigo : {"1102", "5102", "5405", "6102"}) {
            ASSERT_TRUE(cfop.append().ok());
            cfop.field(QStringLiteral("CFOP")).setAsString(QString::fromUtf8(codigo));
            ASSERT_TRUE(cfop.post().ok());
        }
        ASSERT_TRUE(cfop.first().ok());
    }

    QString atual() { return cfop.field(QStringLiteral("CFOP")).asString(); }

    QTemporaryDir pasta;
    platform::db::Session sessao;
    platform::db::Table cfop{&sessao};
};

TEST_F(LocalizaCfopTeste, LevaAoCodigoPesquisado)
{
    auto achou = LocalizarCFOP(cfop, QStringLiteral("5405"));
    ASSERT_TRUE(achou.ok());
    EXPECT_TRUE(*achou);
    EXPECT_EQ(atual(), QStringLiteral("5405"));
}

TEST_F(LocalizaCfopTeste, VazioParcialOuComPontoNaoMove)
{
    // "5.10" é como a pesquisa devolve o código em exercícios até 2002.
    for (const char *codigo : {"", "51", "5.10", "9999"}) {
        auto achou = LocalizarCFOP(cfop, QString::fromUtf8(codigo));
        ASSERT_TRUE(achou.ok()) << codigo;
        EXPECT_FALSE(*achou) << codigo;
        EXPECT_EQ(atual(), QStringLiteral("1102")) << codigo;
    }
}

} // namespace
