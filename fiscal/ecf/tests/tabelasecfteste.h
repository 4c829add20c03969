// A base dos testes da importação do ECF e do SINTEGRA: uma pasta temporária,
// apelidada "Livros" na sessão, com as tabelas pedidas criadas vazias pelo catálogo
// e abertas, na ordem pedida.
#pragma once

#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace fiscal::ecf::testes {

class TabelasEcfTeste : public ::testing::Test {
protected:
    /// Cria e abre cada tabela (estrutura do catálogo, arquivo) em m_tabelas; com
    /// `nomear`, cada tabela tem o nome do seu arquivo.
    void criarTabelas(std::initializer_list<std::pair<const char *, const char *>> tabelas, bool nomear = false)
    {
        m_sessao.setAlias(QStringLiteral("Livros"), m_pasta.path());
        for (const auto &[def, arquivo] : tabelas) {
            const auto *d = fiscal::tabelas::CarregarEstrutura(def);
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(platform::db::TableFile(m_pasta.path(), QString::fromLatin1(arquivo))
                            .create(fiscal::tabelas::DefinicaoTabela(*d)));
            auto t = std::make_unique<platform::db::Table>(&m_sessao);
            t->setDatabaseName(QStringLiteral("Livros"));
            t->setTableName(QString::fromLatin1(arquivo));
            if (nomear)
                t->setName(QString::fromLatin1(arquivo));
            ASSERT_TRUE(t->open());
            m_tabelas.push_back(std::move(t));
        }
    }
    /// Cadastra em `nfmod` o modelo de nota `modelo` da espécie `especie`.
    static void cadastrarModelo(platform::db::Table &nfmod, const char *especie, const char *modelo)
    {
        ASSERT_TRUE(nfmod.append());
        nfmod.field(fiscal::campos::Especie_SemAcento).setAsString(QString::fromLatin1(especie));
        nfmod.field(fiscal::campos::Modelo).setAsString(QString::fromLatin1(modelo));
        ASSERT_TRUE(nfmod.post());
    }

    QTemporaryDir m_pasta;
    platform::db::Session m_sessao;
    std::vector<std::unique_ptr<platform::db::Table>> m_tabelas;
};

} // namespace fiscal::ecf::testes
