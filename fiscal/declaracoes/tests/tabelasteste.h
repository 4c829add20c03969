// Tabelas de teste dos arquivos de declaração: uma pasta temporária, as tabelas
// criadas pelo catálogo e as linhas incluídas campo a campo.
#pragma once

#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QDate>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace fiscal::declaracoes::testes {

using Valores = std::initializer_list<std::pair<QString, QVariant>>;

/// Inclui em `arquivo` (um livro de entradas ou saídas da pasta) o documento dado: a
/// data com o seu dia/mês, espécie, série, nota, CFOP e valor contábil, um participante
/// de SP isento, e os valores de `outros`.
inline void IncluirDocumentoLivro(platform::db::Session &sessao, const QString &pasta, const QString &arquivo,
                                  const QDate &data, const char *especie, const char *serie, const char *nota,
                                  const char *cfop, double valor, Valores outros = {})
{
    platform::db::Table t(&sessao);
    t.setDatabaseName(pasta);
    t.setTableName(arquivo);
    ASSERT_TRUE(t.open().ok()) << arquivo.toStdString();
    ASSERT_TRUE(t.append().ok());
    const std::pair<QString, QVariant> comuns[] = {
        {campos::Data, data},
        {campos::Dia_Mes, data.toString(QStringLiteral("dd/MM"))},
        {campos::Especie, QString::fromLatin1(especie)},
        {campos::Serie, QString::fromLatin1(serie)},
        {campos::Nota, QString::fromLatin1(nota)},
        {campos::CFOP, QString::fromLatin1(cfop)},
        {campos::UF, QStringLiteral("SP")},
        {campos::CGCCPF, QStringLiteral("98.765.432/0001-10")},
        {campos::Inscricao_Estadual, QStringLiteral("ISENTO")},
        {campos::Valor_Contabil, valor},
    };
    for (const auto &[campo, v] : comuns)
        ASSERT_TRUE(t.field(campo).setValue(v)) << campo.toStdString();
    for (const auto &[campo, v] : outros)
        ASSERT_TRUE(t.field(campo).setValue(v)) << campo.toStdString();
    ASSERT_TRUE(t.post().ok());
}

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
