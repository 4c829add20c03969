// Tests of the local SQL translator: the translation of each construct of the
// old dialect, its errors with positions, the SQL functions the translation
// calls, and every statement the programs run (tests/sql_cases/cases.txt),
// translated and run with plain SQLite over a small set of table files
// (tests/sql_cases/fixture.txt), each file ATTACHed under the schema the
// translator chose and every value bound as a parameter.
#include "platform/db/localsql.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <map>
#include <memory>

using platform::db::SqlTableRef;
using platform::db::translateLocalSql;

namespace {

QString q(const char *utf8) { return QString::fromUtf8(utf8); }

// ------------------------------------------------------------ translation

struct TranslationCase {
    const char *name;
    const char *local;
    const char *sqlite;
};

class TranslationTest : public testing::TestWithParam<TranslationCase> {};

TEST_P(TranslationTest, WritesTheSqliteText)
{
    const auto r = translateLocalSql(q(GetParam().local));
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_EQ(r->sql.toStdString(), GetParam().sqlite);
}

const TranslationCase translationCases[] = {
    {"arquivo_sem_aspas_com_extensao", "SELECT COUNT(*) TOTAL FROM DIAR0001.DB WHERE (CodCta = :CodCta)",
     R"(SELECT count(*) AS "TOTAL" FROM t0.data AS "DIAR0001" WHERE ("CodCta" = :CodCta AND "CodCta" COLLATE PTBR = :CodCta))"},
    {"arquivo_sem_extensao", "SELECT * FROM CBO WHERE NOCBO LIKE :Texto",
     R"(SELECT * FROM t0.data AS "CBO" WHERE vorn_like(:Texto, "NOCBO"))"},
    {"arquivo_entre_aspas_com_apelido", "SELECT E.Nota FROM \"Entr0001.DB\" E ORDER BY E.Nota DESC",
     R"(SELECT "E"."Nota" AS "Nota" FROM t0.data AS "E" ORDER BY 1 DESC)"},
    {"campos_com_acento_espaco_barra_e_ponto",
     "SELECT SERV.\"Dia / Mês\", T.\"I.R.R.F.\", T.Referência FROM \"SERV0001.DB\" SERV, \"FolhProl.db\" T",
     R"(SELECT "SERV"."Dia / Mês" AS "Dia / Mês", "T"."I.R.R.F." AS "I.R.R.F.", "T"."Referência" AS "Referência" FROM t0.data AS "SERV", t1.data AS "T")"},
    {"aspas_duplas_soltas_sao_texto", "SELECT * FROM \"Cont0001.DB\" WHERE CodCta BETWEEN \"0\" AND \"899.999-9\"",
     R"(SELECT * FROM t0.data AS "Cont0001" WHERE "CodCta" BETWEEN '0' AND '899.999-9')"},
    {"aspas_duplas_em_order_by_sao_campo", "SELECT * FROM FUNC.DB FUNC ORDER BY \"Nome\"",
     R"(SELECT * FROM t0.data AS "FUNC" ORDER BY "Nome")"},
    {"cast_data_mes_primeiro", "SELECT * FROM SERV0001.DB WHERE Data >= CAST('02/29/2024' AS DATE)",
     R"(SELECT * FROM t0.data AS "SERV0001" WHERE "Data" >= '2024-02-29')"},
    {"texto_de_data_comparado_a_campo", "SELECT * FROM RCPE0001.DB WHERE (Data <= '12/31/2024')",
     R"(SELECT * FROM t0.data AS "RCPE0001" WHERE ("Data" <= '2024-12-31'))"},
    {"cast_data_montada_em_execucao", "SELECT CAST(\"01/\" || Paga.Competencia AS DATE) C FROM \"Paga0001.DB\" Paga",
     R"(SELECT vorn_cast_date('01/' || "Paga"."Competencia") AS "C" FROM t0.data AS "Paga")"},
    {"cast_numerico_com_escala", "SELECT CAST(T.\"Referência\" AS NUMERIC(7,2)) R FROM PAGA0001.DB T",
     R"(SELECT vorn_cast_number("T"."Referência", 7, 2) AS "R" FROM t0.data AS "T")"},
    {"cast_texto_e_substring",
     "SELECT * FROM \"Mailing.db\" WHERE (SUBSTRING(CAST(DtNasc AS VARCHAR(10)) FROM 1 FOR 5) = :DiaMes)",
     R"(SELECT * FROM t0.data AS "Mailing" WHERE (substr(vorn_cast_char("DtNasc", 10), 1, 5) = :DiaMes))"},
    {"extract_mes", "SELECT * FROM FUNC.DB F WHERE EXTRACT(MONTH FROM F.\"Data de nascimento\") = :aniver",
     R"(SELECT * FROM t0.data AS "F" WHERE CAST(strftime('%m', "F"."Data de nascimento") AS INTEGER) = :aniver)"},
    {"upper_lower_trim", "SELECT UPPER(Nome) A, LOWER(Nome) B, TRIM(Nome) C FROM FUNC.DB",
     R"(SELECT vorn_upper("Nome") AS "A", vorn_lower("Nome") AS "B", trim("Nome") AS "C" FROM t0.data AS "FUNC")"},
    {"trim_com_caractere", "SELECT TRIM(LEADING '0' FROM Nota) N FROM ENTR0001.DB",
     R"(SELECT ltrim("Nota", '0') AS "N" FROM t0.data AS "ENTR0001")"},
    {"like_com_escape_e_negado", "SELECT * FROM NATZ.DB WHERE Descr_Nat NOT LIKE :P ESCAPE '\\'",
     R"(SELECT * FROM t0.data AS "NATZ" WHERE NOT vorn_like(:P, "Descr_Nat", '\'))"},
    {"texto_vazio_compara_em_branco", "SELECT * FROM DIAR0001.DB WHERE (CodHist = '') OR (\"\" <> CodHist)",
     R"(SELECT * FROM t0.data AS "DIAR0001" WHERE (coalesce("CodHist", '') = '') OR ('' <> coalesce("CodHist", '')))"},
    {"soma_e_agregados", "SELECT SUM(Valor) S, AVG(Valor) A, MIN(Valor) MI, MAX(Valor) MA, COUNT(DISTINCT Nota) N FROM X.DB",
     R"(SELECT vorn_sum("Valor") AS "S", avg("Valor") AS "A", min("Valor") AS "MI", max("Valor") AS "MA", count(DISTINCT "Nota") AS "N" FROM t0.data AS "X")"},
    {"group_by_por_posicao", "SELECT CodConta, CFOP FROM \"ENTR0001.DB\" ENTR GROUP BY 1, CFOP ORDER BY 1",
     R"(SELECT "CodConta" AS "CodConta", "CFOP" AS "CFOP" FROM t0.data AS "ENTR" GROUP BY 1, "CFOP" ORDER BY 1)"},
    {"having_in_is_null_distinct",
     "SELECT DISTINCT CODCTA FROM C.DB WHERE Lote IN (1, 2) AND DtPgto IS NOT NULL GROUP BY CODCTA HAVING (COUNT(*) > 1)",
     R"(SELECT DISTINCT "CODCTA" AS "CODCTA" FROM t0.data AS "C" WHERE ("Lote" IN (1, 2)) AND ("DtPgto" IS NOT NULL) GROUP BY "CODCTA" HAVING (count(*) > 1))"},
    {"juncoes_left_inner_e_apelidos_repetidos",
     "SELECT Razao.CodCta, PlanoContas.DescrCta, PlanoContas_1.DescrCta D2 FROM \"Cont0001.DB\" PlanoContas "
     "LEFT OUTER JOIN \"Raza0001.DB\" Razao ON (PlanoContas.CodCta = Razao.CodCta) "
     "INNER JOIN \"Cont0001.DB\" PlanoContas_1 ON (Razao.CodCtaContrapartida = PlanoContas_1.CodCta)",
     R"(SELECT "Razao"."CodCta" AS "CodCta", "PlanoContas"."DescrCta" AS "DescrCta", "PlanoContas_1"."DescrCta" AS "D2" FROM t0.data AS "PlanoContas" LEFT JOIN t1.data AS "Razao" ON ("PlanoContas"."CodCta" = "Razao"."CodCta") JOIN t0.data AS "PlanoContas_1" ON ("Razao"."CodCtaContrapartida" = "PlanoContas_1"."CodCta"))"},
    {"union_all_com_order_by_por_nome",
     "SELECT Nota N FROM \"Entr0001.DB\" E UNION ALL SELECT Nota N FROM \"Said0001.DB\" S ORDER BY N",
     R"(SELECT "Nota" AS "N" FROM t0.data AS "E" UNION ALL SELECT "Nota" AS "N" FROM t1.data AS "S" ORDER BY 1)"},
    {"booleano", "SELECT * FROM FUNC.DB F WHERE F.\"Contrato de Experiência\" = TRUE",
     R"(SELECT * FROM t0.data AS "F" WHERE "F"."Contrato de Experiência" = 1)"},
    {"update_com_caminho_e_texto_vazio", "UPDATE \"C:\\Dados\\2024\\DIAR0001.DB\" SET CodgCentroCusto = '', DEBCRED = 'Z' WHERE (LOTE IN (:L1))",
     R"(UPDATE t0.data AS "DIAR0001" SET "CodgCentroCusto" = NULL, "DEBCRED" = 'Z' WHERE ("LOTE" IN (:L1)))"},
    {"delete_com_texto_entre_aspas_duplas", "DELETE FROM \"Diar0001.DB\" WHERE (Data >= :DataInicial) and (CodOperacao = \"12\")",
     R"(DELETE FROM t0.data AS "Diar0001" WHERE ("Data" >= :DataInicial) AND ("CodOperacao" = '12' AND "CodOperacao" COLLATE PTBR = '12'))"},
    {"insert_values", "INSERT INTO \"LotD.DB\" (Lote, \"Hist1\") VALUES (1, 'x''y')",
     R"(INSERT INTO t0.data ("Lote", "Hist1") VALUES (1, 'x''y'))"},
    {"operadores_e_precedencia", "SELECT Paga.Valor * (:F + 1) + :S - -2 / 4 As Liquido FROM P.DB Paga WHERE NOT a = 1 OR b <> 2 AND c != 3",
     R"(SELECT (("Paga"."Valor" * (:F + 1)) + :S) - ((-2) / 4) AS "Liquido" FROM t0.data AS "Paga" WHERE (NOT ("a" = 1)) OR (("b" <> 2) AND ("c" <> 3)))"},
    {"subconsulta_e_exists", "SELECT * FROM A.DB X WHERE X.K IN (SELECT K FROM B.DB) AND EXISTS (SELECT * FROM B.DB Y WHERE Y.K = X.K)",
     R"(SELECT * FROM t0.data AS "X" WHERE ("X"."K" IN (SELECT "K" AS "K" FROM t1.data AS "B")) AND EXISTS (SELECT * FROM t1.data AS "Y" WHERE "Y"."K" = "X"."K"))"},
    {"parametro_com_outra_caixa_e_o_mesmo", "SELECT * FROM D.DB WHERE Data >= :DataInicial AND Data < :datainicial",
     R"(SELECT * FROM t0.data AS "D" WHERE ("Data" >= :DataInicial) AND ("Data" < :DataInicial))"},
    {"qualificado_pelo_nome_do_arquivo", "SELECT \"Entr0001.DB\".Nota FROM \"Entr0001.DB\"",
     R"(SELECT "Entr0001"."Nota" AS "Nota" FROM t0.data AS "Entr0001")"},
    // An equality between a field and a value also compares under the indexes'
    // collation, where the plan cannot change the order of the rows.
    {"igualdade_com_ordem_tambem_pelo_agrupamento",
     "SELECT * FROM FUNC.DB T WHERE T.Empresa = :E AND T.Nome > 'A' AND (T.Tipo = 'X') ORDER BY T.ID",
     R"(SELECT * FROM t0.data AS "T" WHERE (("T"."Empresa" = :E AND "T"."Empresa" COLLATE PTBR = :E) AND ("T"."Nome" > 'A')) AND ("T"."Tipo" = 'X' AND "T"."Tipo" COLLATE PTBR = 'X') ORDER BY "T"."ID", "T".rowid)"},
    {"union_ordena_pelas_colunas_todas",
     "SELECT A FROM P.DB X WHERE X.F = :F UNION SELECT A FROM Q.DB Y WHERE Y.F = :F ORDER BY A",
     R"(SELECT "A" AS "A" FROM t0.data AS "X" WHERE "X"."F" = :F AND "X"."F" COLLATE PTBR = :F UNION SELECT "A" AS "A" FROM t1.data AS "Y" WHERE "Y"."F" = :F AND "Y"."F" COLLATE PTBR = :F ORDER BY 1)"},
    {"union_all_fica_so_exata",
     "SELECT A FROM P.DB X WHERE X.F = :F UNION ALL SELECT A FROM Q.DB Y WHERE Y.F = :F ORDER BY A",
     R"(SELECT "A" AS "A" FROM t0.data AS "X" WHERE "X"."F" = :F UNION ALL SELECT "A" AS "A" FROM t1.data AS "Y" WHERE "Y"."F" = :F ORDER BY 1)"},
    {"igualdade_sem_ordem_fica_so_exata", "SELECT * FROM FUNC.DB T WHERE T.Empresa = :E",
     R"(SELECT * FROM t0.data AS "T" WHERE "T"."Empresa" = :E)"},
    {"igualdade_em_grupo_com_valor_a_esquerda",
     "SELECT T.C, SUM(T.V) S FROM F.DB T WHERE '0001' = T.Empresa GROUP BY T.C",
     R"(SELECT "T"."C" AS "C", vorn_sum("T"."V") AS "S" FROM t0.data AS "T" WHERE '0001' = "T"."Empresa" AND "T"."Empresa" COLLATE PTBR = '0001' GROUP BY "T"."C")"},
    {"igualdade_dentro_de_ou_fica_so_exata", "SELECT * FROM F.DB T WHERE T.A = :A OR T.B = :B ORDER BY T.ID",
     R"(SELECT * FROM t0.data AS "T" WHERE ("T"."A" = :A) OR ("T"."B" = :B) ORDER BY "T"."ID")"},
    {"distinct_sem_ordem_fica_so_exata", "SELECT DISTINCT T.A FROM F.DB T WHERE T.B = :B",
     R"(SELECT DISTINCT "T"."A" AS "A" FROM t0.data AS "T" WHERE "T"."B" = :B)"},
    {"igualdade_em_subconsulta_de_in",
     "SELECT * FROM A.DB X WHERE X.K IN (SELECT K FROM B.DB WHERE C = :C)",
     R"(SELECT * FROM t0.data AS "X" WHERE "X"."K" IN (SELECT "K" AS "K" FROM t1.data AS "B" WHERE "C" = :C AND "C" COLLATE PTBR = :C))"},
    {"igualdade_em_update_numero_data_e_branco_ficam_so_exatas",
     "UPDATE X.DB SET A = 1 WHERE B = :B AND N = 5 AND D = '12/31/2024' AND E = ''",
     R"(UPDATE t0.data AS "X" SET "A" = 1 WHERE ((("B" = :B AND "B" COLLATE PTBR = :B) AND ("N" = 5)) AND ("D" = '2024-12-31')) AND (coalesce("E", '') = ''))"},
    {"juncao_fica_so_exata",
     "SELECT F.Nome, P.Valor FROM FUNC.DB F INNER JOIN PAGA.DB P ON (P.Func = F.Codigo) WHERE F.Empresa = :E ORDER BY F.Nome",
     R"(SELECT "F"."Nome" AS "Nome", "P"."Valor" AS "Valor" FROM t0.data AS "F" JOIN t1.data AS "P" ON ("P"."Func" = "F"."Codigo") WHERE "F"."Empresa" = :E ORDER BY 1)"},
    {"comentarios_e_ponto_e_virgula", "SELECT /* tudo */ * FROM A.DB -- fim\n;",
     R"(SELECT * FROM t0.data AS "A")"},
};

INSTANTIATE_TEST_SUITE_P(LocalSql, TranslationTest, testing::ValuesIn(translationCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct TablesCase {
    const char *name;
    const char *local;
    std::vector<SqlTableRef> tables;
};

class TableRefTest : public testing::TestWithParam<TablesCase> {};

TEST_P(TableRefTest, NamesEachFileOnce)
{
    const auto r = translateLocalSql(q(GetParam().local));
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    ASSERT_EQ(r->tables.size(), GetParam().tables.size());
    for (size_t i = 0; i < r->tables.size(); ++i) {
        const SqlTableRef &got = r->tables[i];
        const SqlTableRef &want = GetParam().tables[i];
        EXPECT_EQ(got.database, want.database) << i;
        EXPECT_EQ(got.file, want.file) << i;
        EXPECT_EQ(got.schema, want.schema) << i;
        EXPECT_EQ(got.written, want.written) << i;
    }
}

const TablesCase tablesCases[] = {
    {"apelido_de_banco", "SELECT * FROM \":JubFolha2:FUNC.DB\" F", {{QStringLiteral(":JubFolha2:"), QStringLiteral("FUNC.DB"), QStringLiteral("t0"), false}}},
    {"pasta_e_pasta_da_consulta",
     "SELECT * FROM \"C:\\Jub\\Vezav\\Dados\\Func.db\" Func INNER JOIN \"PAGA0001.db\" Paga ON (Func.A = Paga.A)",
     {{QStringLiteral("C:\\Jub\\Vezav\\Dados"), QStringLiteral("Func.db"), QStringLiteral("t0"), false}, {QString(), QStringLiteral("PAGA0001.db"), QStringLiteral("t1"), false}}},
    {"mesmo_arquivo_com_e_sem_extensao_e_caixa",
     "SELECT * FROM \"Cont0001.DB\" A, CONT0001 B, cont0001.db C",
     {{QString(), QStringLiteral("Cont0001.DB"), QStringLiteral("t0"), false}}},
    {"alvo_de_update_gravado", "UPDATE \"DIAR0001.DB\" SET A = (SELECT MAX(B) FROM LOTD0001.DB)",
     {{QString(), QStringLiteral("DIAR0001.DB"), QStringLiteral("t0"), true}, {QString(), QStringLiteral("LOTD0001.DB"), QStringLiteral("t1"), false}}},
};

INSTANTIATE_TEST_SUITE_P(LocalSql, TableRefTest, testing::ValuesIn(tablesCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LocalSqlParameters, ListedOnceInOrderOfUse)
{
    const auto r = translateLocalSql(
        QStringLiteral("SELECT * FROM D.DB WHERE (Data >= :DataInicial) and (Data <= :DataFinal) and (X = :DataInicial)"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->parameters, QStringList({QStringLiteral("DataInicial"), QStringLiteral("DataFinal")}));
    EXPECT_TRUE(r->isSelect);
    const auto d = translateLocalSql(QStringLiteral("DELETE FROM D.DB WHERE (UsoVorn = :UsoVorn)"));
    ASSERT_TRUE(d.ok());
    EXPECT_FALSE(d->isSelect);
    EXPECT_EQ(d->parameters, QStringList({QStringLiteral("UsoVorn")}));
}

// ------------------------------------------------------------ errors

struct ErrorCase {
    const char *name;
    const char *local;
    int position;         // 1-based
    const char *contains; // part of the message
};

class TranslationErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(TranslationErrorTest, NamesTheProblemAndItsPosition)
{
    const auto r = translateLocalSql(q(GetParam().local));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, GetParam().position);
    const QString message = r.error().message;
    EXPECT_TRUE(message.contains(QStringLiteral("posição %1").arg(GetParam().position))) << message.toStdString();
    EXPECT_TRUE(message.contains(q(GetParam().contains))) << message.toStdString();
}

const ErrorCase errorCases[] = {
    {"data_que_nao_existe", "SELECT * FROM S.DB WHERE Data >= CAST('02/30/2024' AS DATE)", 39, "data inválida '02/30/2024'"},
    {"data_dia_primeiro", "SELECT * FROM S.DB WHERE Data >= CAST('2024-01-31' AS DATE)", 39, "mm/dd/aaaa"},
    {"texto_de_data_invalido_comparado", "SELECT * FROM S.DB WHERE Data <= '13/01/2024'", 34, "data inválida"},
    {"texto_sem_fechamento", "SELECT * FROM S.DB WHERE Nota = 'abc", 33, "apóstrofo"},
    {"aspas_sem_fechamento", "SELECT * FROM \"S.DB WHERE", 15, "aspas"},
    {"falta_from", "SELECT Nota WHERE Nota = 1", 13, "FROM esperado"},
    {"sobra_texto", "SELECT * FROM S.DB X Y", 22, "texto inesperado"},
    {"funcao_desconhecida", "SELECT SOUNDEX(Nome) FROM S.DB", 8, "função SOUNDEX"},
    {"tipo_desconhecido", "SELECT CAST(Nome AS BLOB) FROM S.DB", 8, "tipo BLOB"},
    {"alter_table", "ALTER TABLE \"S.DB\" ADD X CHARACTER(4)", 1, "instrução ALTER"},
    {"parametro_sem_nome", "SELECT * FROM S.DB WHERE A = :", 30, "parâmetro sem nome"},
    {"apelido_desconhecido", "SELECT Z.Nota FROM S.DB X", 8, "apelido \"Z\""},
    {"caractere_estranho", "SELECT * FROM S.DB WHERE A = #1", 30, "caractere inesperado"},
    {"order_by_de_union_fora_da_lista", "SELECT A FROM S.DB X UNION SELECT A FROM T.DB Y ORDER BY X.B", 58, "ORDER BY de UNION"},
    {"group_by_posicao_inexistente", "SELECT A FROM S.DB GROUP BY 3", 29, "GROUP BY 3"},
};

INSTANTIATE_TEST_SUITE_P(LocalSql, TranslationErrorTest, testing::ValuesIn(errorCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ------------------------------------------------------------ field lookup

TEST(LocalSqlFieldLookup, UnqualifiedFieldBelongsToTheFirstTableThatHasIt)
{
    // Diario e PlanoContas têm CodCta; Diario e LotD têm Data: o motor antigo
    // tomava o da primeira tabela da lista, e o SQLite acusaria ambiguidade.
    const QHash<QString, QStringList> fields = {
        {QStringLiteral("Diar0001.DB"), {QStringLiteral("Lote"), QStringLiteral("Data"), QStringLiteral("CodCta"), QStringLiteral("CodgCentroCusto")}},
        {QStringLiteral("LotD0001.DB"), {QStringLiteral("Lote"), QStringLiteral("Data"), QStringLiteral("Hist1")}},
        {QStringLiteral("Cont0001.DB"), {QStringLiteral("CodCta"), QStringLiteral("DescrCta")}},
    };
    const auto lookup = [&](const SqlTableRef &t) -> std::optional<QStringList> {
        if (!fields.contains(t.file))
            return std::nullopt;
        return fields.value(t.file);
    };
    const auto r = translateLocalSql(
        QStringLiteral("SELECT Diario.Lote, LotD.hist1, PlanoContas.DescrCta FROM \"Diar0001.DB\" Diario "
          "LEFT OUTER JOIN \"LotD0001.DB\" LotD ON (Diario.Lote = LotD.Lote) "
          "LEFT OUTER JOIN \"Cont0001.DB\" PlanoContas ON (Diario.CodCta = PlanoContas.CodCta) "
          "WHERE (codcta BETWEEN \"0\" AND \"899.999-9\") and (Data >= :DataInicial) ORDER BY CodCta, Data"),
        lookup);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_TRUE(r->sql.contains(q(R"(WHERE ("Diario"."CodCta" BETWEEN '0' AND '899.999-9') AND ("Diario"."Data" >= :DataInicial))")))
        << r->sql.toStdString();
    EXPECT_TRUE(r->sql.contains(q(R"("LotD"."Hist1" AS "Hist1")"))) << r->sql.toStdString();
    EXPECT_TRUE(r->sql.endsWith(q(R"(ORDER BY "Diario"."CodCta", "Diario"."Data")"))) << r->sql.toStdString();

    const auto unknown = translateLocalSql(QStringLiteral("SELECT Diario.Nada FROM \"Diar0001.DB\" Diario"), lookup);
    ASSERT_FALSE(unknown.ok());
    EXPECT_TRUE(unknown.error().message.contains(QStringLiteral("\"Nada\" não existe em Diar0001.DB")));
}

TEST(LocalSqlFieldLookup, StarSpreadsWithRepeatedNamesSuffixed)
{
    const auto lookup = [](const SqlTableRef &t) -> std::optional<QStringList> {
        if (t.file == QStringLiteral("FolhServ.db"))
            return QStringList{QStringLiteral("CPF"), QStringLiteral("Nome")};
        return QStringList{QStringLiteral("Código"), QStringLiteral("Nome")};
    };
    const auto r = translateLocalSql(
        QStringLiteral("SELECT * FROM FolhServ.db Servicos LEFT OUTER JOIN Empresas.db Empresas ON (Servicos.CPF = Empresas.\"Código\") ORDER BY Nome"),
        lookup);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_EQ(r->sql.toStdString(),
              R"(SELECT "Servicos"."CPF" AS "CPF", "Servicos"."Nome" AS "Nome", "Empresas"."Código" AS "Código", "Empresas"."Nome" AS "Nome_1" FROM t0.data AS "Servicos" LEFT JOIN t1.data AS "Empresas" ON ("Servicos"."CPF" = "Empresas"."Código") ORDER BY "Servicos"."Nome")");
}

// ------------------------------------------------------------ SQL functions

struct Connection {
    sqlite3 *db = nullptr;
    Connection()
    {
        sqlite3_open(":memory:", &db);
        // As the layer's connections: a double-quoted word is only ever a name.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        platform::db::registerLocalSqlFunctions(db);
    }
    ~Connection() { sqlite3_close(db); }
    /// First column of the first row as text ("NULL" for null), or "ERRO: message".
    QString scalar(const QString &sql) const
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return QStringLiteral("ERRO: ") + QString::fromUtf8(sqlite3_errmsg(db));
        QString out;
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            switch (sqlite3_column_type(st, 0)) {
            case SQLITE_NULL: out = QStringLiteral("NULL"); break;
            case SQLITE_FLOAT: out = QString::number(sqlite3_column_double(st, 0), 'f', 4); break;
            default: out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            }
        } else if (rc != SQLITE_DONE) {
            out = QStringLiteral("ERRO: ") + QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_finalize(st);
        return out;
    }
};

struct FunctionCase {
    const char *name;
    const char *sql;
    const char *result;
};

class LocalSqlFunctionTest : public testing::TestWithParam<FunctionCase> {};

TEST_P(LocalSqlFunctionTest, GivesTheEngineResult)
{
    Connection c;
    EXPECT_EQ(c.scalar(q(GetParam().sql)).toStdString(), GetParam().result);
}

const FunctionCase functionCases[] = {
    {"upper_com_acentos", "SELECT vorn_upper('são joão, açaí')", "SÃO JOÃO, AÇAÍ"},
    {"lower_com_acentos", "SELECT vorn_lower('ÁGUA ÇÃO')", "água ção"},
    {"like_distingue_caixa", "SELECT vorn_like('%sao%', 'SAO PAULO')", "0"},
    {"like_acha_no_meio", "SELECT vorn_like('%SÃO%', 'CAMPO SÃO JOSÉ')", "1"},
    {"like_sublinhado_um_caractere", "SELECT vorn_like('5_02', '5102')", "1"},
    {"like_percentual_vazio", "SELECT vorn_like('A%', 'A')", "1"},
    {"like_escape_literal", "SELECT vorn_like('10\\%%', '10%X', '\\')", "1"},
    {"like_escape_nao_coringa", "SELECT vorn_like('10\\%', '10X', '\\')", "0"},
    {"like_grupo_com_ponto_e_virgula", "SELECT vorn_like('%;3;%', ';13;')", "0"},
    {"like_nulo", "SELECT vorn_like('%', NULL)", "NULL"},
    {"data_dia_primeiro_ano_curto", "SELECT vorn_cast_date('01/' || '02/10')", "2010-02-01"},
    {"data_dia_primeiro_ano_longo", "SELECT vorn_cast_date('31/12/2009')", "2009-12-31"},
    {"data_ja_iso", "SELECT vorn_cast_date('2024-02-29')", "2024-02-29"},
    {"data_invalida_e_erro", "SELECT vorn_cast_date('01/13/10')", "ERRO: Data inválida: '01/13/10'"},
    {"data_em_branco_e_nula", "SELECT vorn_cast_date('  ')", "NULL"},
    {"texto_de_data_sai_dd_mm_aaaa", "SELECT vorn_cast_char('1980-03-05', 10)", "05/03/1980"},
    {"texto_cortado", "SELECT vorn_cast_char('ABCDEF', 3)", "ABC"},
    {"texto_de_numero_inteiro", "SELECT vorn_cast_char(12.0, NULL)", "12"},
    {"numero_com_virgula", "SELECT vorn_cast_number('8,5')", "8.5000"},
    {"numero_com_escala_arredonda", "SELECT vorn_cast_number('1.005', 7, 2)", "1.0100"},
    {"numero_negativo_arredonda_longe_do_zero", "SELECT vorn_cast_number(-2.345, 7, 2)", "-2.3500"},
    {"numero_nao_cabe", "SELECT vorn_cast_number('123456', 7, 2)", "ERRO: Valor 123456 não cabe em NUMERIC(7,2)"},
    {"numero_invalido_e_erro", "SELECT vorn_cast_number('8h30')", "ERRO: Valor não numérico: '8h30'"},
    {"numero_em_branco_e_nulo", "SELECT vorn_cast_number('')", "NULL"},
    {"inteiro_trunca", "SELECT vorn_cast_integer('7,9')", "7"},
    {"soma_sem_linhas_e_nula", "SELECT vorn_sum(x) FROM (SELECT 1 AS x WHERE 0)", "NULL"},
    {"soma_de_inteiros_e_inteira", "SELECT vorn_sum(x) FROM (SELECT 2 AS x UNION ALL SELECT 3)", "5"},
    {"aspas_duplas_nao_viram_texto", "SELECT \"naoexiste\"", "ERRO: no such column: naoexiste"},
};

INSTANTIATE_TEST_SUITE_P(LocalSql, LocalSqlFunctionTest, testing::ValuesIn(functionCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LocalSqlSum, KeepsTheCentsOfManySmallAmounts)
{
    // 100 000 parcelas de 0,10: a soma simples em double erra a 13ª casa e
    // arredondamentos posteriores a centavos podem cair no lado errado.
    Connection c;
    const QString sum = c.scalar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                                   "SELECT printf('%.12f', vorn_sum(0.1)) FROM n"));
    EXPECT_EQ(sum.toStdString(), "10000.000000000000");
}

// ------------------------------------------------------------ indexes

// The case-insensitive index of a text field, as the tables have it: the
// translated equality reaches it (a search, not a scan of the table) and still
// gives only the rows whose text is exactly equal, in the same order.
TEST(LocalSqlIndexes, EqualitySearchesTheCaseInsensitiveIndexAndKeepsTheExactRows)
{
    Connection c;  // PTBR comes with the SQL functions: without it the index cannot be created
    QString script = QStringLiteral("ATTACH DATABASE ':memory:' AS t0;"
                                    "CREATE TABLE t0.data (ID INTEGER PRIMARY KEY, K TEXT);"
                                    "CREATE INDEX t0.ik ON data (K COLLATE PTBR);"
                                    "INSERT INTO t0.data (K) VALUES ('abc'), ('ABC'), ('ábc'), ('abc'), ('abd'), (NULL), ('Abc');");
    for (int i = 0; i < 200; ++i)
        script += QStringLiteral("INSERT INTO t0.data (K) VALUES ('x%1');").arg(i);
    char *message = nullptr;
    ASSERT_EQ(sqlite3_exec(c.db, script.toUtf8().constData(), nullptr, nullptr, &message), SQLITE_OK) << message;

    struct Case {
        const char *value;
        const char *ids;
    };
    for (const Case k : {Case{"abc", "1,4"}, Case{"ABC", "2"}, Case{"ábc", "3"}, Case{"Abc", "7"}, Case{"ab", "NULL"}}) {
        SCOPED_TRACE(k.value);
        const auto r = translateLocalSql(q("SELECT T.ID FROM X.DB T WHERE T.K = '") + q(k.value) + q("' ORDER BY T.ID"));
        ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(ID, ',') FROM (") + r->sql + u')').toStdString(), k.ids);

        sqlite3_stmt *st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(c.db, (QStringLiteral("EXPLAIN QUERY PLAN ") + r->sql).toUtf8().constData(), -1, &st, nullptr), SQLITE_OK);
        QStringList plan;
        while (sqlite3_step(st) == SQLITE_ROW)
            plan << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
        const QString text = plan.join(u'|');
        EXPECT_TRUE(text.startsWith(QStringLiteral("SEARCH T USING ")) && text.contains(QStringLiteral("INDEX ik (K=?)")))
            << text.toStdString();
    }

    // Rows equal by the ORDER BY come out in the table's order, as when it was
    // read whole, and not in the order of the index (G, N).
    ASSERT_EQ(sqlite3_exec(c.db,
                           "CREATE TABLE t0.g (ID INTEGER PRIMARY KEY, G TEXT, N TEXT, M TEXT);"
                           "CREATE INDEX t0.ig ON g (G COLLATE PTBR, N COLLATE PTBR);"
                           "INSERT INTO t0.g (G, N, M) VALUES ('g', 'z', '2'), ('g', 'b', '1'), ('h', 'a', '1'), ('g', 'm', '1'), ('g', 'a', '2');",
                           nullptr, nullptr, &message),
              SQLITE_OK)
        << message;
    const auto r = translateLocalSql(q("SELECT T.ID FROM G.DB T WHERE T.G = :G ORDER BY T.M"));
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    const QString sql = QString(r->sql).replace(QStringLiteral("t0.data"), QStringLiteral("t0.g")).replace(QStringLiteral(":G"), QStringLiteral("'g'"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(ID, ',') FROM (") + sql + u')').toStdString(), "2,4,1,5");
}

// ------------------------------------------------------------ the system's statements

/// The case files beside this source, found from the path it was compiled from.
QString casesDir() { return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/sql_cases"); }

struct SqlCase {
    std::string name;
    QString folder;  // the query's own database
    QString sql;
    std::vector<std::pair<QString, QString>> params;  // name, SQLite literal
    int rows = -1;                                    // expected row count, -1 = not checked
    std::vector<QString> expected;                    // rows as "a | b | c"
    int changes = -1;                                 // rows written by INSERT/UPDATE/DELETE
    int line = 0;
};

/// Reads a file of [blocks] with "key: value" lines; a line that starts with
/// blanks continues the previous value.
std::vector<std::pair<QString, std::vector<std::pair<QString, QString>>>> readBlocks(const QString &path)
{
    std::vector<std::pair<QString, std::vector<std::pair<QString, QString>>>> blocks;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return blocks;
    QTextStream in(&f);
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNumber;
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.trimmed().endsWith(u']')) {
            blocks.push_back({line.trimmed().mid(1).chopped(1), {}});
            blocks.back().second.push_back({QStringLiteral("#linha"), QString::number(lineNumber)});
            continue;
        }
        if (blocks.empty())
            continue;
        auto &keys = blocks.back().second;
        if (line.front().isSpace() && !keys.empty()) {
            keys.back().second += u' ' + line.trimmed();
            continue;
        }
        const int colon = int(line.indexOf(u':'));
        keys.push_back({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return blocks;
}

std::vector<SqlCase> loadCases()
{
    std::vector<SqlCase> cases;
    for (const auto &[name, keys] : readBlocks(casesDir() + QStringLiteral("/cases.txt"))) {
        SqlCase c;
        c.name = name.toStdString();
        for (const auto &[key, value] : keys) {
            if (key == QStringLiteral("#linha")) {
                c.line = value.toInt();
            } else if (key == QStringLiteral("pasta")) {
                c.folder = value;
            } else if (key == QStringLiteral("sql")) {
                c.sql = value;
            } else if (key == QStringLiteral("param")) {
                const int eq = int(value.indexOf(u'='));
                c.params.push_back({value.left(eq).trimmed(), value.mid(eq + 1).trimmed()});
            } else if (key == QStringLiteral("linhas")) {
                c.rows = value.toInt();
            } else if (key == QStringLiteral("linha")) {
                c.expected.push_back(value);
            } else if (key == QStringLiteral("alteradas")) {
                c.changes = value.toInt();
            }
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

/// Folders of the fixture, by the names the statements use for them.
const std::map<QString, QString> &folderNames()
{
    static const std::map<QString, QString> names = {
        {QStringLiteral(":jubfisc2:"), QStringLiteral("fiscal")},
        {QStringLiteral(":jubfolha2:"), QStringLiteral("folha")},
        {QStringLiteral("c:\\jub\\durodazu\\dados"), QStringLiteral("fiscal")},
        {q("c:\\jub\\durodazu\\dados\\2024"), QStringLiteral("exercicio")},
        {q("c:\\jub\\durodazu\\dados\\2023"), QStringLiteral("exercicio_anterior")},
        {QStringLiteral("c:\\jub\\vezav\\dados"), QStringLiteral("folha")},
        {q("c:\\jub\\vezav\\dados\\0001"), QStringLiteral("empresa_folha")},
    };
    return names;
}

/// The fixture: a temporary tree with one SQLite file per table file, built
/// once from fixture.txt ("[folder/FILE.DB]", "campos:" the columns of `data`,
/// "linha:" one row as SQLite literals).
class Fixture {
public:
    static Fixture &instance()
    {
        static Fixture f;
        return f;
    }
    QString error;

    /// Path of the file a table reference names, or empty when there is none.
    QString resolve(const SqlTableRef &t, const QString &defaultFolder) const
    {
        QString folder = defaultFolder;
        if (!t.database.isEmpty()) {
            const auto it = folderNames().find(t.database.toLower());
            if (it == folderNames().end())
                return {};
            folder = it->second;
        }
        QString file = t.file.contains(u'.') ? t.file : t.file + QStringLiteral(".DB");
        const QDir dir(m_dir.path() + u'/' + folder);
        for (const QString &entry : dir.entryList(QDir::Files))
            if (entry.compare(file, Qt::CaseInsensitive) == 0)
                return dir.filePath(entry);
        return {};
    }

private:
    QTemporaryDir m_dir;

    Fixture()
    {
        for (const auto &[name, keys] : readBlocks(casesDir() + QStringLiteral("/fixture.txt"))) {
            const QString path = m_dir.path() + u'/' + name;
            QDir().mkpath(QFileInfo(path).path());
            sqlite3 *db = nullptr;
            sqlite3_open(path.toUtf8().constData(), &db);
            QString script = QStringLiteral("PRAGMA synchronous=OFF; PRAGMA journal_mode=OFF; BEGIN;");  // a scratch fixture: no need to wait for the disk
            for (const auto &[key, value] : keys) {
                if (key == QStringLiteral("campos"))
                    script += QStringLiteral("CREATE TABLE data (") + value + QStringLiteral(");");
                else if (key == QStringLiteral("linha"))
                    script += QStringLiteral("INSERT INTO data VALUES (") + value + QStringLiteral(");");
            }
            script += QStringLiteral("COMMIT;");
            char *message = nullptr;
            if (sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
                error += name + QStringLiteral(": ") + QString::fromUtf8(message) + u'\n';
                sqlite3_free(message);
            }
            sqlite3_close(db);
        }
    }
};

void PrintTo(const SqlCase &c, std::ostream *os) { *os << c.name << " (cases.txt:" << c.line << ")"; }

class SystemStatementTest : public testing::TestWithParam<SqlCase> {};

QString cellText(sqlite3_stmt *st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL: return QStringLiteral("NULL");
    case SQLITE_INTEGER: return QString::number(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return QString::number(sqlite3_column_double(st, i), 'f', 2);
    default: return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
    }
}

TEST_P(SystemStatementTest, TranslatesAndRuns)
{
    const SqlCase &c = GetParam();
    SCOPED_TRACE("cases.txt:" + std::to_string(c.line));
    const Fixture &fixture = Fixture::instance();
    ASSERT_TRUE(fixture.error.isEmpty()) << fixture.error.toStdString();

    // Primeiro os arquivos que a instrução cita; depois, com os campos de cada
    // um conhecidos, a tradução final (o que a Query do banco faz).
    const auto first = translateLocalSql(c.sql);
    ASSERT_TRUE(first.ok()) << first.error().text().toStdString();

    Connection conn;
    for (const SqlTableRef &t : first->tables) {
        const QString path = fixture.resolve(t, c.folder);
        ASSERT_FALSE(path.isEmpty()) << "sem arquivo para " << t.database.toStdString() << " " << t.file.toStdString();
        const QString attach = QStringLiteral("ATTACH DATABASE '") + path + QStringLiteral("' AS ") + t.schema;
        ASSERT_EQ(sqlite3_exec(conn.db, attach.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    const auto lookup = [&conn](const SqlTableRef &t) -> std::optional<QStringList> {
        QStringList fields;
        sqlite3_stmt *st = nullptr;
        const QString pragma = QStringLiteral("PRAGMA ") + t.schema + QStringLiteral(".table_info(data)");
        sqlite3_prepare_v2(conn.db, pragma.toUtf8().constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            fields << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        sqlite3_finalize(st);
        if (fields.isEmpty())
            return std::nullopt;
        return fields;
    };
    const auto translated = translateLocalSql(c.sql, lookup);
    ASSERT_TRUE(translated.ok()) << translated.error().text().toStdString();

    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(conn.db, translated->sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK)
        << sqlite3_errmsg(conn.db) << "\n" << translated->sql.toStdString();
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> guard(st, sqlite3_finalize);

    // Cada valor entra como parâmetro, nunca no texto.
    for (const auto &[name, literal] : c.params) {
        const int index = sqlite3_bind_parameter_index(st, (u':' + name).toUtf8().constData());
        ASSERT_GT(index, 0) << "parâmetro :" << name.toStdString() << " não está na instrução";
        sqlite3_stmt *value = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(conn.db, (QStringLiteral("SELECT ") + literal).toUtf8().constData(), -1, &value, nullptr), SQLITE_OK);
        sqlite3_step(value);
        sqlite3_bind_value(st, index, sqlite3_column_value(value, 0));
        sqlite3_finalize(value);
    }
    for (const QString &p : translated->parameters) {
        bool given = false;
        for (const auto &param : c.params)
            given = given || param.first.compare(p, Qt::CaseInsensitive) == 0;
        EXPECT_TRUE(given) << "parâmetro :" << p.toStdString() << " sem valor no caso";
    }

    ASSERT_EQ(sqlite3_exec(conn.db, "SAVEPOINT caso", nullptr, nullptr, nullptr), SQLITE_OK);
    std::vector<QString> rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList cells;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            cells << cellText(st, i);
        rows.push_back(cells.join(QStringLiteral(" | ")));
    }
    EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(conn.db) << "\n" << translated->sql.toStdString();
    const int changes = sqlite3_changes(conn.db);
    guard.reset();
    sqlite3_exec(conn.db, "ROLLBACK TO caso; RELEASE caso", nullptr, nullptr, nullptr);

    if (c.rows >= 0) {
        EXPECT_EQ(int(rows.size()), c.rows) << translated->sql.toStdString();
    }
    if (!c.expected.empty()) {
        ASSERT_EQ(rows.size(), c.expected.size()) << translated->sql.toStdString();
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].toStdString(), c.expected[i].toStdString()) << "linha " << i + 1;
    }
    if (c.changes >= 0) {
        EXPECT_EQ(changes, c.changes);
    }
}

INSTANTIATE_TEST_SUITE_P(Sistema, SystemStatementTest, testing::ValuesIn(loadCases()),
                         [](const auto &info) { return info.param.name; });

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SystemStatementTest);

TEST(SystemStatements, CutTextsGiveAnErrorWithAPositionInsideTheText)
{
    // Um texto cortado no meio (concatenação que falhou) nunca derruba a
    // tradução: ou traduz, ou diz o que falta e onde.
    for (const SqlCase &c : loadCases()) {
        for (int cut = 1; cut < c.sql.size(); cut += 11) {
            const QString text = c.sql.left(cut);
            const auto r = translateLocalSql(text);
            if (!r.ok()) {
                EXPECT_GE(r.error().code, 1) << c.name << " cortado em " << cut;
                EXPECT_LE(r.error().code, text.size() + 1) << c.name << " cortado em " << cut;
            }
        }
    }
}

TEST(SystemStatements, CaseFileIsThere)
{
    EXPECT_GT(loadCases().size(), 100u) << casesDir().toStdString();
}

} // namespace
