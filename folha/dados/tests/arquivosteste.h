// Os arquivos da folha criados da estrutura do catálogo numa pasta de teste e o
// registro gravado de uma vez: a montagem comum dos testes que abrem as tabelas pelo
// caminho da pasta.
#pragma once

#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace folha::testes {

/// Cria na pasta o arquivo `nome` com a estrutura `estrutura` da folha.
inline void CriarArquivoFolha(const QString &pasta, const char *estrutura, const QString &nome)
{
    ASSERT_TRUE(platform::db::TableFile(QDir(pasta).filePath(nome))
                    .create(common::tabelas::DefinicaoTabela(*folha::tabelas::CarregarEstruturaFolha(estrutura)))
                    .ok())
        << estrutura;
}

/// Acrescenta à tabela `nome` da pasta um registro com os valores (campo, valor).
inline void GravarRegistro(platform::db::Session &sessao, const QString &pasta, const QString &nome,
                           const std::vector<std::pair<QString, QVariant>> &valores)
{
    platform::db::Table t(&sessao);
    t.setDatabaseName(pasta);
    t.setTableName(nome);
    ASSERT_TRUE(t.open().ok()) << nome.toStdString();
    ASSERT_TRUE(t.append().ok());
    for (const auto &[campo, valor] : valores)
        ASSERT_TRUE(t.field(campo).setValue(valor)) << campo.toStdString();
    const auto s = t.post();
    ASSERT_TRUE(s.ok()) << s.error().text().toStdString();
}

/// Quantos registros tem a tabela `nome` da pasta.
inline int ContarRegistros(platform::db::Session &sessao, const QString &pasta, const QString &nome)
{
    platform::db::Table t(&sessao);
    t.setDatabaseName(pasta);
    t.setTableName(nome);
    EXPECT_TRUE(t.open().ok());
    return static_cast<int>(t.recordCount());
}

} // namespace folha::testes
