// Arquivos de teste das pesquisas: uma pasta de dados com MUNIC.DB, PAISES.DB e os
// modelos vazios NATZ.DB/INFC.DB, e uma pasta de exercício com os arquivos da
// empresa 0001, todos criados numa pasta temporária.
#pragma once

#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

/// Cria `nome` (NOVOCFOP.DB ou CFOP.DB, com a estrutura do catálogo) em `pasta`, com
/// as linhas (CFOP, Descrição) dadas.
inline void CriarTabelaCfop(platform::db::Session &sessao, const QString &pasta, const char *nome,
                            std::initializer_list<std::pair<const char *, const char *>> linhas)
{
    const auto *def = fiscal::tabelas::CarregarEstrutura(nome);
    // A failing ASSERT in a void helper ends the helper only. The calling test goes on unless it
    // checks for a fatal failure itself.
    ASSERT_NE(def, nullptr);
    ASSERT_TRUE(platform::db::TableFile(pasta, QString::fromUtf8(nome))
                    .create(fiscal::tabelas::DefinicaoTabela(*def))
                    .ok());
    // The table object is local to this function, so a test that wants the rows opens the file
    // again through its own table or query.
    platform::db::Table t(&sessao);
    t.setDatabaseName(pasta);
    t.setTableName(QString::fromUtf8(nome));
    ASSERT_TRUE(t.open().ok());
    for (const auto &[codigo, descricao] : linhas) {
        ASSERT_TRUE(t.append().ok());
        t.field(QStringLiteral("CFOP")).setAsString(QString::fromUtf8(codigo));
        t.field(QStringLiteral("Descrição")).setAsString(QString::fromUtf8(descricao));
        ASSERT_TRUE(t.post().ok());
    }
}

// SetUp first creates the folders and files and then fills them one row at a time. The search
// tests depend on these exact rows for their expected lists and counts, so a new or changed row
// here can alter results there.
class PesquisasTeste : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        dados = raiz.path() + QStringLiteral("/Dados");
        // The exercise folder lies inside the data folder, so a single mkpath on the deeper path
        // creates both.
        exercicio = dados + QStringLiteral("/2010");
        ASSERT_TRUE(QDir().mkpath(exercicio));

        criar(dados, QStringLiteral("MUNIC.DB"), codigoNome("CoMunicipio", 7, "NoMunicipio", 60));
        criar(dados, QStringLiteral("PAISES.DB"), codigoNome("CoPais", 5, "NoPais", 60));
        // These two models stay empty, while the company files created below have the same
        // structure and receive rows. A search that read the wrong folder would therefore find
        // nothing and fail its test.
        criarDoCatalogo(dados, "NATZ.DB", QStringLiteral("NATZ.DB"));
        criarDoCatalogo(dados, "INFC.DB", QStringLiteral("INFC.DB"));
        criarDoCatalogo(exercicio, "NATZ.DB", QStringLiteral("NATZ0001.DB"));
        criarDoCatalogo(exercicio, "INFC.DB", QStringLiteral("INFC0001.DB"));

        incluir(dados, QStringLiteral("MUNIC.DB"),
                {{"CoMunicipio", "3550308"}, {"NoMunicipio", "São Paulo"}});
        incluir(dados, QStringLiteral("MUNIC.DB"),
                {{"CoMunicipio", "3548708"}, {"NoMunicipio", "São Bernardo do Campo"}});
        incluir(dados, QStringLiteral("MUNIC.DB"),
                {{"CoMunicipio", "3304557"}, {"NoMunicipio", "Rio de Janeiro"}});
        incluir(dados, QStringLiteral("MUNIC.DB"),
                {{"CoMunicipio", "5300108"}, {"NoMunicipio", "Brasília"}});
        // The apostrophe in this name lets the tests check that a quote in the typed text is
        // matched as an ordinary character.
        incluir(dados, QStringLiteral("MUNIC.DB"),
                {{"CoMunicipio", "2611606"}, {"NoMunicipio", "Pau D'Alho"}});
        // This is the only name with a percent sign or an underscore. A search for "%" must return
        // just this row; taken as a wildcard, it would match all six.
        incluir(dados, QStringLiteral("MUNIC.DB"),
                {{"CoMunicipio", "9999999"}, {"NoMunicipio", "Cem%Cento_X"}});
        incluir(dados, QStringLiteral("PAISES.DB"), {{"CoPais", "01058"}, {"NoPais", "Brasil"}});
        incluir(dados, QStringLiteral("PAISES.DB"), {{"CoPais", "02496"}, {"NoPais", "Estados Unidos"}});
        incluir(exercicio, QStringLiteral("NATZ0001.DB"), {{"Cod_Nat", "0001"}, {"Descr_Nat", "Venda de mercadoria"}});
        incluir(exercicio, QStringLiteral("NATZ0001.DB"), {{"Cod_Nat", "0002"}, {"Descr_Nat", "Devolução de venda"}});
        incluir(exercicio, QStringLiteral("NATZ0001.DB"), {{"Cod_Nat", "0003"}, {"Descr_Nat", "Compra para revenda"}});
        incluir(exercicio, QStringLiteral("INFC0001.DB"),
                {{"Cod_Inf", "000001"}, {"Txt1", "Isento de ICMS"}, {"Txt2", ""}, {"Txt3", ""}});
        // The texts are spread over the three lines on purpose: "tribut" occurs only in Txt2 of
        // 000002, and "Isenção" only in Txt3 of 000003. A search that read Txt1 alone would miss
        // both.
        incluir(exercicio, QStringLiteral("INFC0001.DB"),
                {{"Cod_Inf", "000002"}, {"Txt1", "Mercadoria em garantia"}, {"Txt2", "Substituição tributária"},
                 {"Txt3", ""}});
        incluir(exercicio, QStringLiteral("INFC0001.DB"),
                {{"Cod_Inf", "000003"}, {"Txt1", "Entrega futura"}, {"Txt2", ""}, {"Txt3", "Isenção conforme lei"}});
    }

    // The indexes are left empty and the rows are not inserted by name, so the description order
    // that the search tests expect has to come from the query.
    static platform::db::TableDef codigoNome(const char *codigo, int tamanhoCodigo, const char *nome, int tamanhoNome)
    {
        platform::db::TableDef def;
        def.fields = {{QString::fromUtf8(codigo), platform::db::FieldKind::Text, tamanhoCodigo},
                      {QString::fromUtf8(nome), platform::db::FieldKind::Text, tamanhoNome}};
        return def;
    }

    void criar(const QString &pasta, const QString &arquivo, const platform::db::TableDef &def)
    {
        const platform::Status criada = platform::db::TableFile(pasta, arquivo).create(def);
        ASSERT_TRUE(criada.ok()) << criada.error().text().toStdString();
    }

    // nome picks the structure in the catalogue and arquivo is the file written, which is how the
    // NATZ.DB structure becomes NATZ0001.DB.
    void criarDoCatalogo(const QString &pasta, const char *nome, const QString &arquivo)
    {
        const fiscal::tabelas::DefTabela *def = fiscal::tabelas::CarregarEstrutura(nome);
        ASSERT_NE(def, nullptr);
        criar(pasta, arquivo, fiscal::tabelas::DefinicaoTabela(*def));
    }

    // Writes one row through a table opened just for this call. The pairs are field name and text,
    // both in UTF-8. A failure ends this call only, so SetUp still goes on to the next row.
    void incluir(const QString &pasta, const QString &arquivo,
                 std::initializer_list<std::pair<const char *, const char *>> valores)
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta);
        t.setTableName(arquivo);
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.append().ok());
        for (const auto &[campo, valor] : valores)
            t.field(QString::fromUtf8(campo)).setAsString(QString::fromUtf8(valor));
        const platform::Status gravada = t.post();
        ASSERT_TRUE(gravada.ok()) << gravada.error().text().toStdString();
    }

    // Declared before the session so that it is destroyed after it: the folder is deleted only
    // once the session is gone.
    QTemporaryDir raiz;
    QString dados, exercicio;
    platform::db::Session sessao;
};
