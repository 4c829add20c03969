// Tabelas da folha (e o cadastro de empresas do fiscal) criadas do catálogo numa
// pasta temporária, abertas pelo caminho da pasta.
#pragma once

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace folha::testes {

class TabelasFolhaTeste : public ::testing::Test {
protected:
    /// Cria `nome` (do catálogo) na pasta e a abre.
    std::unique_ptr<platform::db::Table> tabela(const char *nome, const QString &pastaTabela = {})
    {
        const QString onde = pastaTabela.isEmpty() ? pasta.path() : pastaTabela;
        const auto *def = folha::tabelas::CarregarEstruturaFolha(nome);
        EXPECT_NE(def, nullptr) << nome;
        const platform::Status criada = platform::db::TableFile(QDir(onde).filePath(QString::fromLatin1(nome)))
                                            .create(common::tabelas::DefinicaoTabela(*def));
        EXPECT_TRUE(criada.ok()) << nome;
        auto t = std::make_unique<platform::db::Table>(&sessao);
        t->setDatabaseName(onde);
        t->setTableName(QString::fromLatin1(nome));
        const platform::Status aberta = t->open();
        EXPECT_TRUE(aberta.ok()) << nome << (aberta.ok() ? "" : aberta.error().text().toStdString());
        return t;
    }
    /// Acrescenta uma linha com os valores (campo, valor).
    static void linha(platform::db::Dataset &t, std::initializer_list<std::pair<QString, QVariant>> valores)
    {
        ASSERT_TRUE(t.append().ok());
        for (const auto &[campo, valor] : valores)
            ASSERT_TRUE(t.field(campo).setValue(valor)) << campo.toStdString();
        const platform::Status s = t.post();
        ASSERT_TRUE(s.ok()) << s.error().text().toStdString();
    }

    QTemporaryDir pasta;
    platform::db::Session sessao;
};

} // namespace folha::testes
