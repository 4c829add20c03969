// Um cadastro de empresas de teste: EMPRESA2.DB e IE_ST_UF.DB criados pelo catálogo
// numa pasta temporária, com o conjunto do cadastro e um segundo conjunto sobre o
// mesmo arquivo (o que confere os códigos).
#pragma once

#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class TabelaEmpresasTeste : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        sessao.setAlias(QStringLiteral("JubFisc2"), pasta.path());
        for (const char *nome : {"EMPRESA2.DB", "IE_ST_UF.DB"}) {
            const fiscal::tabelas::DefTabela *def = fiscal::tabelas::CarregarEstrutura(nome);
            ASSERT_NE(def, nullptr);
            const platform::Status criada = platform::db::TableFile(pasta.path(), QString::fromUtf8(nome))
                                                .create(fiscal::tabelas::DefinicaoTabela(*def));
            ASSERT_TRUE(criada.ok()) << criada.error().text().toStdString();
        }
        empresas = abrir(QStringLiteral("EMPRESA2.DB"));
        codigos = abrir(QStringLiteral("EMPRESA2.DB"));
        ieStUf = abrir(QStringLiteral("IE_ST_UF.DB"));
        ASSERT_TRUE(empresas->setIndexName(QStringLiteral("CODIGO INDEX")).ok());
    }

    std::unique_ptr<platform::db::Table> abrir(const QString &arquivo)
    {
        auto t = std::make_unique<platform::db::Table>(&sessao);
        t->setDatabaseName(QStringLiteral("JubFisc2"));
        t->setTableName(arquivo);
        const platform::Status aberta = t->open();
        EXPECT_TRUE(aberta.ok()) << aberta.error().text().toStdString();
        return t;
    }

    /// Grava uma empresa pelo conjunto do cadastro.
    void incluir(const char *codigo, const char *razao)
    {
        ASSERT_TRUE(empresas->append().ok());
        empresas->field(QStringLiteral("Código")).setAsString(QString::fromUtf8(codigo));
        empresas->field(QStringLiteral("Razão Social")).setAsString(QString::fromUtf8(razao));
        const platform::Status gravada = empresas->post();
        ASSERT_TRUE(gravada.ok()) << gravada.error().text().toStdString();
    }

    QString valor(const char *campo) { return empresas->field(QString::fromUtf8(campo)).asString(); }

    QTemporaryDir pasta;
    platform::db::Session sessao;
    std::unique_ptr<platform::db::Table> empresas, codigos, ieStUf;
};
