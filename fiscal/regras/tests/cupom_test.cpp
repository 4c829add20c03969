// Regras das reduções do emissor de cupom e das contas a pagar e a receber.
#include "fiscal/regras/tests/regras_fixture.h"

#include "platform/errors/abort.h"

#include <sqlite3.h>

namespace fiscal::testes {
namespace {

// These tests drive the day record TbECFM and its details TbECFA and TbECFT through insert, post
// and delete, then compare the stored fields with what the rules should have filled in, refused or
// removed. A day is normally written by novoDia, which leaves it posted and current, so a test can
// go straight on to its details or to the next day. The details depend on that order, since they
// take their date from a day already posted. Switches such as amb.cupomAberta are set before the
// tables are opened. The last test covers new accounts payable and receivable.
class RegrasCupom : public ModuloTeste {
protected:
    void novoDia(QDate dia, const char *contador, double totalFinal)
    {
        ASSERT_TRUE(dm2->TbECFM.insert().ok());
        gravar(dm2->TbECFM, "DtEmissao", dia);
        gravar(dm2->TbECFM, "NumrMaqn", QStringLiteral("001"));
        gravar(dm2->TbECFM, "ModDocmFiscal", QStringLiteral("2D"));
        gravar(dm2->TbECFM, "NumrContadorRedZ", QString::fromLatin1(contador));
        gravar(dm2->TbECFM, "VlrGrndTotalFinDia", totalFinal);
        ASSERT_TRUE(dm2->TbECFM.post().ok());
    }
};

// The counter carries over from one day to the next: closing with 000123 makes the following day
// open at 000124, still six digits wide, and the closing total 15000.5 becomes its opening total.
// The same next number must also sit in amb.configuracao under the key of machine 001. The second
// insert is never posted, so the values checked on it are those that insert alone fills in.
TEST_F(RegrasCupom, DiaSeguinteComecaNoProximoCooENoTotalFinalAnterior)
{
    amb.cupomAberta = true;
    abrir({&dm2->TbECFM});
    novoDia(QDate(2010, 3, 1), "000123", 15000.5);
    EXPECT_EQ(texto(dm2->TbECFM, "NCOOFD"), QStringLiteral("000000"));
    ASSERT_TRUE(dm2->TbECFM.insert().ok());
    EXPECT_EQ(texto(dm2->TbECFM, "NCOOID"), QStringLiteral("000124"));
    EXPECT_DOUBLE_EQ(dm2->TbECFM.field(QStringLiteral("VlrGrndTotalInicDia")).asFloat(), 15000.5);
    EXPECT_EQ(texto(dm2->TbECFM, "NumrMaqn"), QStringLiteral("001"));
    EXPECT_EQ(amb.configuracao.value(QStringLiteral("ECF0001/PrxmNCOOID")), QStringLiteral("000124"));
}

// Counterpart of the previous test, with the same counter but without setting amb.cupomAberta. The
// day is still posted, yet nothing may be written to amb.configuracao.
TEST_F(RegrasCupom, SemAJanelaDeLancamentoAMemoriaNaoMuda)
{
    abrir({&dm2->TbECFM});
    novoDia(QDate(2010, 3, 1), "000123", 10.0);
    EXPECT_TRUE(amb.configuracao.isEmpty());
}

TEST_F(RegrasCupom, ContadorQueNaoENumeroRecusaComAJanelaAberta)
{
    amb.cupomAberta = true;
    abrir({&dm2->TbECFM});
    ASSERT_TRUE(dm2->TbECFM.insert().ok());
    gravar(dm2->TbECFM, "DtEmissao", QDate(2010, 3, 1));
    gravar(dm2->TbECFM, "NumrContadorRedZ", QStringLiteral("12A"));
    // With "12A" there is no next number to work out, so post fails. The row must stay in editing
    // so that the typed data is not lost.
    EXPECT_FALSE(dm2->TbECFM.post().ok());
    EXPECT_TRUE(dm2->TbECFM.isEditing());
}

// Two stages of refusal are checked: first with no day at all, then with a day inserted but not
// yet posted. Each gives its own message, and the list is compared whole and in order, so an extra
// error would also fail. One detail table is used for each stage. After the post, the detail opens
// and receives the date of its day.
TEST_F(RegrasCupom, LinhaSoEntraComCabecalhoGravado)
{
    abrir({&dm2->TbECFM, &dm2->TbECFA, &dm2->TbECFT});
    EXPECT_TRUE(platform::ui::isSilentAbort(dm2->TbECFA.insert()));
    ASSERT_TRUE(dm2->TbECFM.insert().ok());
    gravar(dm2->TbECFM, "DtEmissao", QDate(2010, 3, 1));
    EXPECT_TRUE(platform::ui::isSilentAbort(dm2->TbECFT.insert()));
    EXPECT_EQ(dialogos.avisos(common::Interacao::Tipo::Erro),
              (QStringList{QStringLiteral("Primeiramente, inclua um registro mestre."),
                           QStringLiteral("Primeiramente, salve as alterações no registro mestre.")}));
    ASSERT_TRUE(dm2->TbECFM.post().ok());
    ASSERT_TRUE(dm2->TbECFA.insert().ok());
    EXPECT_EQ(dm2->TbECFA.field(QStringLiteral("DtEmissao")).asDate(), QDate(2010, 3, 1));
    EXPECT_EQ(texto(dm2->TbECFA, "SN_CodAnexo"), QStringLiteral("01"));
}

// Two days with two rows each give four rows per detail table. Deleting the first day must leave
// two, both dated 2 March.
TEST_F(RegrasCupom, ApagarODiaApagaLinhasETotalizadoresSoDesseDia)
{
    abrir({&dm2->TbECFM, &dm2->TbECFA, &dm2->TbECFT});
    for (const QDate dia : {QDate(2010, 3, 1), QDate(2010, 3, 2)}) {
        novoDia(dia, "000001", 0);
        for (const char *st : {"T", "F"}) {
            ASSERT_TRUE(dm2->TbECFA.insert().ok());
            gravar(dm2->TbECFA, "StucTrib", QString::fromLatin1(st));
            ASSERT_TRUE(dm2->TbECFA.post().ok());
            ASSERT_TRUE(dm2->TbECFT.insert().ok());
            gravar(dm2->TbECFT, "StucTrib", QString::fromLatin1(st));
            ASSERT_TRUE(dm2->TbECFT.post().ok());
        }
    }
    ASSERT_TRUE(dm2->TbECFM.first().ok());
    ASSERT_TRUE(dm2->TbECFM.deleteRecord().ok());
    for (platform::db::Table *detalhe : {&dm2->TbECFA, &dm2->TbECFT}) {
        // A separate table object with only the database and table name set has no link to a
        // current day, so its count covers the rows of all days.
        platform::db::Table todas(&amb.sessao);
        todas.setDatabaseName(detalhe->databaseName());
        todas.setTableName(detalhe->tableName());
        ASSERT_TRUE(todas.open().ok());
        EXPECT_EQ(todas.recordCount(), 2) << detalhe->name().toStdString();
        ASSERT_TRUE(todas.first().ok());
        EXPECT_EQ(todas.field(QStringLiteral("DtEmissao")).asDate(), QDate(2010, 3, 2));
    }
}

// As linhas e os totalizadores do dia saem juntos ou nenhum sai: uma exclusão
// recusada no meio dos totalizadores (um gatilho no arquivo faz as vezes do disco
// que falha) deixa o dia inteiro, linhas incluídas.
TEST_F(RegrasCupom, FalhaAoApagarOsTotalizadoresDeixaODiaInteiro)
{
    abrir({&dm2->TbECFM, &dm2->TbECFA, &dm2->TbECFT});
    novoDia(QDate(2010, 3, 1), "000001", 0);
    for (const char *st : {"T", "F"}) {
        ASSERT_TRUE(dm2->TbECFA.insert().ok());
        gravar(dm2->TbECFA, "StucTrib", QString::fromLatin1(st));
        ASSERT_TRUE(dm2->TbECFA.post().ok());
        ASSERT_TRUE(dm2->TbECFT.insert().ok());
        gravar(dm2->TbECFT, "StucTrib", QString::fromLatin1(st));
        ASSERT_TRUE(dm2->TbECFT.post().ok());
    }
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(dm2->TbECFT.filePath().toUtf8().constData(), &db), SQLITE_OK);
    // The trigger is created through a second connection but is stored in the database file, so
    // the module's own delete runs into it. It refuses only the "F" row, which leaves "T" as a row
    // that could be deleted.
    EXPECT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER recusa BEFORE DELETE ON data WHEN old.\"StucTrib\" = 'F' "
                           "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);

    ASSERT_TRUE(dm2->TbECFM.first().ok());
    const platform::Status s = dm2->TbECFM.deleteRecord();
    EXPECT_FALSE(s.ok());
    // A silent abort stands for a refusal already explained to the user. A disk failure is not
    // one, so it must come back as an ordinary error.
    EXPECT_FALSE(platform::ui::isSilentAbort(s));
    for (platform::db::Table *t : {&dm2->TbECFM, &dm2->TbECFA, &dm2->TbECFT}) {
        platform::db::Table todas(&amb.sessao);
        todas.setDatabaseName(t->databaseName());
        todas.setTableName(t->tableName());
        ASSERT_TRUE(todas.open().ok());
        // Everything is still there: one day, two lines and two totals.
        EXPECT_EQ(todas.recordCount(), t == &dm2->TbECFM ? 1 : 2) << t->name().toStdString();
    }
}

// The supplier is posted before the module is linked and the tables are opened, and its number is
// expected in both new accounts. Neither account is posted, so the insert alone must supply these
// defaults.
TEST_F(RegrasCupom, ContasNovasTrazemFornecedorEIndicadoresPadrao)
{
    ASSERT_TRUE(amb.fornecedores.insert().ok());
    amb.fornecedores.field(QStringLiteral("CGC")).setAsString(QStringLiteral("11.222.333/0001-44"));
    ASSERT_TRUE(amb.fornecedores.post().ok());
    dm2->LigarPrimeiroModulo(&amb.empresas, nullptr);
    abrir({&dm2->CtasPgar, &dm2->CtasRcbr});
    for (platform::db::Table *t : {&dm2->CtasPgar, &dm2->CtasRcbr}) {
        ASSERT_TRUE(t->insert().ok());
        EXPECT_EQ(texto(*t, "CNPJCPF"), QStringLiteral("11.222.333/0001-44"));
        EXPECT_EQ(texto(*t, "Ind_Emit"), QStringLiteral("0"));
        EXPECT_EQ(texto(*t, "Ind_Tit"), QStringLiteral("99"));
        EXPECT_EQ(texto(*t, "Descr_Tit"), QStringLiteral("BOLETO BANCÁRIO"));
    }
}

} // namespace
} // namespace fiscal::testes
