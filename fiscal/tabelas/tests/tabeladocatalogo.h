// Para os testes das áreas: o arquivo vazio de uma tabela do catálogo criado numa
// pasta temporária, com o nome que o programa lhe dá (o do catálogo, ou o da
// empresa: "ENTR.DB" da empresa 0001 é "Entr0001.DB"), e aberto numa tabela.
#pragma once

#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QString>

#include <gtest/gtest.h>

namespace fiscal::tabelas::teste {

/// Cria em `pasta` o arquivo vazio da tabela `catalogo` ("ENTR.DB"), por empresa com
/// o código `codigo`; devolve o nome do arquivo (vazio, com a falha do teste, quando
/// a tabela não está no catálogo).
inline QString CriarTabelaDoCatalogo(const QString &pasta, const char *catalogo, const QString &codigo)
{
    const auto *def = CarregarEstrutura(catalogo);
    EXPECT_NE(def, nullptr) << catalogo;
    if (!def)
        return {};
    QString nome = QString::fromUtf8(def->nome);
    if (def->escopo == EscopoTabela::Empresa)
        nome = *NomeArquivoEmpresa(PrefixoTabela(*def), codigo);
    EXPECT_TRUE(platform::db::TableFile(pasta, nome).create(DefinicaoTabela(*def)).ok()) << catalogo;
    return nome;
}

/// Cria a tabela como CriarTabelaDoCatalogo e abre `t` sobre o arquivo.
inline void AbrirTabelaDoCatalogo(platform::db::Table &t, const QString &pasta, const char *catalogo,
                                  const QString &codigo)
{
    const QString nome = CriarTabelaDoCatalogo(pasta, catalogo, codigo);
    t.setDatabaseName(pasta);
    t.setTableName(nome);
    ASSERT_TRUE(t.open().ok()) << catalogo;
}

} // namespace fiscal::tabelas::teste
