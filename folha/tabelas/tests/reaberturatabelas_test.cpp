// Fechamento e reabertura das tabelas compartilhadas da folha: a partida fecha e
// reabre tudo; a cópia de segurança deixa tudo fechado; a primeira tabela do sistema
// que não abre para a lista com a mensagem que a nomeia; uma tabela que depende de
// um arquivo ausente fica fechada sem mensagem; os menus do usuário abrem cada um por si.
#include "folha/tabelas/reaberturatabelas.h"

#include "common/interacao/tests/interacaogravada.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace folha::tabelas;
using platform::db::Table;

namespace {

// Gives the code under test six real tables through the three lists it asks for. The lists are
// built again on each call, so a test can change a path or a table name after the fixture is ready
// and the next call sees it.
class ModulosDeTeste : public ModulosFolha {
public:
    explicit ModulosDeTeste(platform::db::Session &s)
        : empresas(&s), contador(&s), info1(&s), func(&s), menu1(&s), menu2(&s)
    {
    }
    Table empresas, contador, info1, func, menu1, menu2;
    // Paths of the files some tables depend on. They are separate from the table names, so a test
    // can make the dependency missing while the table itself still exists on disk.
    QString arquivoInfo1, arquivoMenus;
    std::vector<platform::db::Dataset *> tabelasParaFechar() override
    {
        return {&empresas, &contador, &info1, &func, &menu1, &menu2};
    }
    std::vector<TabelaReaberta> tabelasDoSistema() override
    {
        return {{&empresas, QStringLiteral("Empresas.db")},
                {&contador, QStringLiteral("Contador.db")},
                {&info1, QStringLiteral("Info1.db"), arquivoInfo1},
                {&func, QStringLiteral("Func.db")}};
    }
    // Func.db is in this list and in the system one, so either activation can open it. The last
    // value, true, marks the two menus as standalone entries, which open even when an earlier
    // table has failed.
    std::vector<TabelaReaberta> tabelasDaEmpresa() override
    {
        return {{&func, QStringLiteral("Func.db")},
                {&menu1, QStringLiteral("MenuUsr1.db"), arquivoMenus, true},
                {&menu2, QStringLiteral("MenuUsr2.db"), arquivoMenus, true}};
    }
};

class FolhaReaberturaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each file is created empty from the structure registered under its name, so opening it
        // goes through the real table code. ASSERT stops the setup at the first file that cannot
        // be created.
        for (const char *nome : {"EMPRESAS.DB", "CONTADOR.DB", "INFO1.DB", "FUNC.DB", "MENUUSR1.DB", "MENUUSR2.DB"})
            ASSERT_TRUE(platform::db::TableFile(QDir(raiz.path()).filePath(QString::fromLatin1(nome)))
                            .create(common::tabelas::DefinicaoTabela(*CarregarEstruturaFolha(nome)))
                            .ok());
        const std::pair<Table *, const char *> tabelas[] = {{&m.empresas, "EMPRESAS.DB"}, {&m.contador, "CONTADOR.DB"},
                                                            {&m.info1, "INFO1.DB"},       {&m.func, "FUNC.DB"},
                                                            {&m.menu1, "MENUUSR1.DB"},    {&m.menu2, "MENUUSR2.DB"}};
        for (auto [t, nome] : tabelas) {
            t->setDatabaseName(raiz.path());
            t->setTableName(QString::fromLatin1(nome));
        }
        // Both dependencies start out pointing at files created just above, so by default no table
        // is held back.
        m.arquivoInfo1 = QDir(raiz.path()).filePath(QStringLiteral("INFO1.DB"));
        m.arquivoMenus = QDir(raiz.path()).filePath(QStringLiteral("MENUUSR1.DB"));
    }
    // Declaration order matters: the tables in m need sessao, and reabertura keeps working with m
    // and ui, so each must be built before its user and destroyed after it.
    QTemporaryDir raiz;
    platform::db::Session sessao;
    ModulosDeTeste m{sessao};
    common::testes::InteracaoGravada ui;
    int preferencias = 0;
    // Stands in for the preferences step: it counts its calls and reports success, which lets a
    // test see which sender triggers it.
    ReaberturaTabelas reabertura{m, ui, [this] {
                                     ++preferencias;
                                     return platform::Status();
                                 }};
    int abertas()
    {
        int n = 0;
        for (auto *d : m.tabelasParaFechar())
            n += d->isActive() ? 1 : 0;
        return n;
    }
};

TEST_F(FolhaReaberturaTest, PartidaFechaEReabreTudoECopiaDeSegurancaDeixaFechado)
{
    reabertura.RdxrTbSstm(RemetenteReabertura::Aplicacao);
    EXPECT_EQ(abertas(), 6);
    EXPECT_EQ(preferencias, 1);
    reabertura.RdxrTbSstm(RemetenteReabertura::CopiaSeguranca);
    EXPECT_EQ(abertas(), 0);
    // Still 1 after the backup: that sender closes the tables and returns without running the
    // preferences step.
    EXPECT_EQ(preferencias, 1);
    reabertura.RdxrTbSstm(RemetenteReabertura::Aplicacao);
    EXPECT_EQ(abertas(), 6);
    EXPECT_TRUE(ui.mensagens().isEmpty()) << ui.mensagens().join(u'|').toStdString();
}

TEST_F(FolhaReaberturaTest, PrimeiraFalhaParaAListaComAMensagemQueNomeiaATabela)
{
    // Contador is second in the list, so this failure has one table before it, which stays open,
    // and two after it, which must not be tried.
    m.contador.setTableName(QStringLiteral("NAOHA.DB"));
    EXPECT_FALSE(reabertura.AtivarTabelasSistema());
    EXPECT_TRUE(m.empresas.isActive());
    EXPECT_FALSE(m.info1.isActive());
    EXPECT_FALSE(m.func.isActive());
    ASSERT_EQ(ui.mensagens().size(), 1);
    // The message names the table by its label in the list, Contador.db, not by the NAOHA.DB it
    // tried to open. Only the ending is compared, as the text before it comes from the failure.
    EXPECT_TRUE(ui.mensagens().front().endsWith(QStringLiteral("\r\rMensagem para suporte: erro na tabela Contador.db")))
        << ui.mensagens().front().toStdString();
}

TEST_F(FolhaReaberturaTest, ArquivoAusenteDeixaFechadoSemMensagemEMenusAbremCadaUmPorSi)
{
    // Only the dependency path changes. INFO1.DB is still there and would open, so a closed info1
    // shows that the path was checked first.
    m.arquivoInfo1 = QDir(raiz.path()).filePath(QStringLiteral("naoha/INFO1.DB"));
    EXPECT_TRUE(reabertura.AtivarTabelasSistema());
    EXPECT_FALSE(m.info1.isActive());
    EXPECT_TRUE(m.func.isActive());
    EXPECT_TRUE(ui.mensagens().isEmpty());

    // A primeira tabela da empresa falha, mas os menus (avulsos) abrem; um menu que
    // falha não impede o outro.
    reabertura.FecharTabelas();
    m.func.setTableName(QStringLiteral("NAOHA.DB"));
    m.menu1.setTableName(QStringLiteral("NAOHA2.DB"));
    EXPECT_FALSE(reabertura.AtivarTabelasEmpresa());
    EXPECT_FALSE(m.menu1.isActive());
    EXPECT_TRUE(m.menu2.isActive());
    // One message for Func and one for the first menu; the second menu opened and adds none.
    EXPECT_EQ(ui.mensagens().size(), 2);

    // Sem o arquivo de menus, os dois ficam fechados sem mensagem.
    ui.esquecer();
    reabertura.FecharTabelas();
    // Func is valid again, so that the menus alone decide the result. The first menu still has the
    // name NAOHA2.DB: had it been tried, a message would have appeared.
    m.func.setTableName(QStringLiteral("FUNC.DB"));
    m.arquivoMenus = QDir(raiz.path()).filePath(QStringLiteral("naoha/MENUUSR1.DB"));
    EXPECT_TRUE(reabertura.AtivarTabelasEmpresa());
    EXPECT_FALSE(m.menu1.isActive());
    EXPECT_FALSE(m.menu2.isActive());
    EXPECT_TRUE(ui.mensagens().isEmpty());
}

} // namespace
