// Tabelas de teste dos arquivos de declaração: uma pasta temporária, as tabelas
// criadas pelo catálogo e as linhas incluídas campo a campo.
#pragma once

#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace fiscal::declaracoes::testes {

using Valores = std::initializer_list<std::pair<QString, QVariant>>;

class TabelasTeste : public testing::Test {
protected:
    /// Cria `arquivo` na pasta com a estrutura `catalogo` ("SAID.DB").
    void criar(const char *catalogo, const QString &arquivo)
    {
        ASSERT_TRUE(pasta.isValid());
        const auto *def = tabelas::CarregarEstrutura(catalogo);
        ASSERT_NE(def, nullptr);
        ASSERT_TRUE(platform::db::TableFile(pasta.path(), arquivo).create(tabelas::DefinicaoTabela(*def)).ok());
    }

    /// Inclui em `arquivo` uma linha com os valores dados.
    void incluir(const QString &arquivo, Valores valores)
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta.path());
        t.setTableName(arquivo);
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.append().ok());
        for (const auto &[campo, valor] : valores)
            ASSERT_TRUE(t.field(campo).setValue(valor)) << campo.toStdString();
        ASSERT_TRUE(t.post().ok());
    }

    QTemporaryDir pasta;
    platform::db::Session sessao;
};

} // namespace fiscal::declaracoes::testes
