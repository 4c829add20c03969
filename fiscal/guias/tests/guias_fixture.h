// Uma pasta temporária com o cadastro de empresas, as tabelas do lote do DARF e
// as tabelas de controle das empresas de teste, criadas pelo catálogo.
#pragma once

#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fiscal::guias::testes {

inline QString CampoGuiaTeste(const char *c)
{
    return QString::fromUtf8(c);
}

inline platform::text::Currency ReaisGuia(const char *t)
{
    return *platform::text::Currency::parse(t);
}

class GuiasTeste : public testing::Test {
protected:
    QTemporaryDir pasta;
    platform::db::Session sessao;
    platform::db::Table empresas{&sessao}, darf{&sessao}, controle{&sessao}, cofins{&sessao}, receitas{&sessao};

    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        abrirSistema(empresas, "EMPRESA2.DB");
    }

    void abrirSistema(platform::db::Table &t, const char *catalogo)
    {
        const auto *def = tabelas::CarregarEstrutura(catalogo);
        ASSERT_NE(def, nullptr) << catalogo;
        ASSERT_TRUE(platform::db::TableFile(pasta.path(), QString::fromUtf8(catalogo))
                        .create(tabelas::DefinicaoTabela(*def))
                        .ok());
        t.setDatabaseName(pasta.path());
        t.setTableName(QString::fromUtf8(catalogo));
        ASSERT_TRUE(t.open().ok()) << catalogo;
    }

    /// Uma empresa no cadastro.
    void empresa(const char *codigo, const char *razao, const char *cgc,
                 std::initializer_list<std::pair<const char *, QVariant>> outros = {})
    {
        ASSERT_TRUE(empresas.append().ok());
        empresas.field(CampoGuiaTeste(fiscal::campos::Codigo)).setAsString(QString::fromLatin1(codigo));
        empresas.field(CampoGuiaTeste(fiscal::campos::Razao_Social)).setAsString(QString::fromUtf8(razao));
        empresas.field(CampoGuiaTeste(fiscal::campos::CGC_MF)).setAsString(QString::fromLatin1(cgc));
        empresas.field(CampoGuiaTeste(fiscal::campos::Telefone)).setAsString(QStringLiteral("(11) 5555-1234"));
        for (const auto &[campo, valor] : outros)
            ASSERT_TRUE(empresas.field(CampoGuiaTeste(campo)).setValue(valor)) << campo;
        ASSERT_TRUE(empresas.post().ok());
    }

    /// Cria, vazio, o arquivo da tabela de empresa `catalogo`; devolve o nome.
    QString arquivoEmpresa(const char *catalogo, const char *codigo)
    {
        const auto *def = tabelas::CarregarEstrutura(catalogo);
        EXPECT_NE(def, nullptr) << catalogo;
        const QString nome = *tabelas::NomeArquivoEmpresa(tabelas::PrefixoTabela(*def), QString::fromLatin1(codigo));
        EXPECT_TRUE(platform::db::TableFile(pasta.path(), nome).create(tabelas::DefinicaoTabela(*def)).ok());
        return nome;
    }

    /// A tabela mensal `catalogo` da empresa, com os doze meses e os valores dados
    /// por mês (campo, mês, valor).
    void mensal(const char *catalogo, const char *codigo,
                std::initializer_list<std::tuple<const char *, int, const char *>> valores, int semMes = 0)
    {
        const auto *def = tabelas::CarregarEstrutura(catalogo);
        ASSERT_NE(def, nullptr) << catalogo;
        const QString nome = *tabelas::NomeArquivoEmpresa(tabelas::PrefixoTabela(*def), QString::fromLatin1(codigo));
        ASSERT_TRUE(platform::db::TableFile(pasta.path(), nome).create(tabelas::DefinicaoTabela(*def)).ok());
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta.path());
        t.setTableName(nome);
        ASSERT_TRUE(t.open().ok());
        for (int m = 1; m <= 12; ++m) {
            if (m == semMes)
                continue;
            ASSERT_TRUE(t.append().ok());
            t.field(CampoGuiaTeste(fiscal::campos::Mes)).setAsString(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
            for (const auto &[campo, mes, valor] : valores) {
                if (mes == m) {
                    ASSERT_TRUE(t.field(CampoGuiaTeste(campo)).setAsCurrency(ReaisGuia(valor))) << campo;
                }
            }
            ASSERT_TRUE(t.post().ok());
        }
    }
};

} // namespace fiscal::guias::testes
