// O `CODCONTA` dos livros antigos alargado a quatro caracteres sem perder a conta
// de nenhuma nota; o livro que não se altera avisa e os outros seguem.
#include "fiscal/caixa/verificalivros.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/tests/tabeladocatalogo.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fiscal::caixa {
namespace {

namespace c = fiscal::campos;
using platform::db::FieldDef;
using platform::db::FieldKind;
using platform::db::TableFile;

class VerificaLivrosTest : public testing::Test {
protected:
    QTemporaryDir pasta;
    platform::db::Session sessao;
    const QString codigo = QStringLiteral("0001");

    /// Cria o livro com o `CODCONTA` de `tamanho` caracteres e as contas dadas.
    void livro(const char *catalogo, int tamanho, const QStringList &contas)
    {
        const QString nome = tabelas::teste::CriarTabelaDoCatalogo(pasta.path(), catalogo, codigo);
        const TableFile arquivo(pasta.path(), nome);
        ASSERT_TRUE(arquivo.changeField(c::CODCONTA, FieldDef{c::CODCONTA, FieldKind::Text, tamanho}).ok());
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta.path());
        t.setTableName(nome);
        ASSERT_TRUE(t.open().ok());
        for (const QString &conta : contas) {
            ASSERT_TRUE(t.append().ok());
            t.field(c::CODCONTA).setAsString(conta);
            ASSERT_TRUE(t.post().ok()) << t.lastError().text().toStdString();
        }
    }

    int tamanho(const char *prefixo) const
    {
        const auto def = TableFile(pasta.path(), QString::fromLatin1(prefixo) + codigo + QStringLiteral(".DB")).definition();
        return def ? def->field(c::CODCONTA)->size : -1;
    }

    QStringList contas(const char *prefixo)
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta.path());
        t.setTableName(QString::fromLatin1(prefixo) + codigo + QStringLiteral(".DB"));
        EXPECT_TRUE(t.open().ok());
        QStringList v;
        EXPECT_TRUE(t.first().ok());
        while (!t.eof() && !t.isEmpty()) {
            v << t.field(c::CODCONTA).asString();
            EXPECT_TRUE(t.next().ok());
        }
        return v;
    }
};

TEST_F(VerificaLivrosTest, AlargaSoOsEstreitosComAsContas)
{
    livro("ENTR.DB", 2, {QStringLiteral("12"), QStringLiteral("7")});
    livro("SAID.DB", 4, {QStringLiteral("0100")});
    // Sem o livro de serviços: nada a fazer nele.
    QStringList avisos;
    // O livro de entradas aberto em outro conjunto não impede a alteração.
    platform::db::Table aberta(&sessao);
    aberta.setDatabaseName(pasta.path());
    aberta.setTableName(QStringLiteral("Entr0001.DB"));
    ASSERT_TRUE(aberta.open().ok());
    auto r = VerificaLivros(sessao, pasta.path(), codigo, [&](const QString &m) { avisos << m; });
    ASSERT_TRUE(r) << r.error().text().toStdString();
    EXPECT_EQ(*r, 1);
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(tamanho("Entr"), 4);
    EXPECT_EQ(tamanho("Said"), 4);
    EXPECT_EQ(contas("Entr"), (QStringList{QStringLiteral("12"), QStringLiteral("7")}));
    EXPECT_EQ(contas("Said"), QStringList{QStringLiteral("0100")});
    // Já alargados, uma segunda vez não muda nada.
    auto deNovo = VerificaLivros(sessao, pasta.path(), codigo, [&](const QString &m) { avisos << m; });
    ASSERT_TRUE(deNovo);
    EXPECT_EQ(*deNovo, 0);
}

TEST_F(VerificaLivrosTest, LivroQueNaoSeAlteraAvisaEOsOutrosSeguem)
{
    {
        QFile estragado(pasta.filePath(QStringLiteral("Entr0001.DB")));
        ASSERT_TRUE(estragado.open(QIODevice::WriteOnly));
        estragado.write(QByteArray(4096, 'x'));
    }
    livro("SERV.DB", 3, {QStringLiteral("300")});
    QStringList avisos;
    auto r = VerificaLivros(sessao, pasta.path(), codigo, [&](const QString &m) { avisos << m; });
    ASSERT_TRUE(r) << r.error().text().toStdString();
    EXPECT_EQ(*r, 1);
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Alteração do campo CODCONTA não realizada")});
    EXPECT_EQ(tamanho("Serv"), 4);
    EXPECT_EQ(contas("Serv"), QStringList{QStringLiteral("300")});
}

} // namespace
} // namespace fiscal::caixa
