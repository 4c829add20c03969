// As consultas que buscam numa tabela da pasta de dados (uma só para todas as
// empresas do escritório) os registros de uma empresa: com as tabelas criadas do
// catálogo e o texto de cada consulta como os programas o escrevem, o plano do
// SQLite tem de usar o índice do campo (sem distinção de caixa), e não percorrer a
// tabela inteira; e a consulta devolve as mesmas linhas, na mesma ordem, que a
// comparação exata devolvia.
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "platform/db/connection.h"
#include "platform/db/localsql.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/db/transaction.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace cf = folha::campos;
using platform::db::TableFile;

class ConsultasIndice : public ::testing::Test {
protected:
    QTemporaryDir pasta;
    platform::db::Session sessao;

    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        for (const char *t : {"FUNC.DB", "AFASTAM.DB", "AUTON.DB", "FOLHPROL.DB", "FOLHSERV.DB", "SALALTR.DB", "SOCIOS.DB",
                              "SEFIPADI.DB", "DEPEN.DB", "RET11.DB", "CRPIRRF.DB", "FECH.DB", "PAGA.DB", "PGF2.DB",
                              "TOMA.DB", "ALOC.DB"}) {
            const auto *estrutura = folha::tabelas::CarregarEstruturaFolha(t);
            ASSERT_NE(estrutura, nullptr) << t;
            ASSERT_TRUE(TableFile(QDir(pasta.path()).filePath(QString::fromLatin1(t)))
                            .create(common::tabelas::DefinicaoTabela(*estrutura))
                            .ok())
                << t;
        }
    }

    // O plano do SQLite para o texto da consulta, traduzido como a consulta o traduz.
    QString plano(const QString &sqlLocal)
    {
        auto traduzida = platform::db::translateLocalSql(sqlLocal, [&](const platform::db::SqlTableRef &ref)
                                                             -> std::optional<QStringList> {
            auto def = TableFile(pasta.path(), ref.file).definition();
            if (!def)
                return std::nullopt;
            QStringList nomes;
            for (const auto &f : def->fields)
                nomes << f.name;
            return nomes;
        });
        if (!traduzida)
            return QStringLiteral("erro: ") + traduzida.error().text();
        auto conexao = platform::db::Connection::open(QStringLiteral(":memory:"), true);
        if (!conexao)
            return QStringLiteral("erro: ") + conexao.error().text();
        platform::db::registerLocalSqlFunctions((*conexao)->handle());
        for (const auto &ref : traduzida->tables) {
            auto attach = (*conexao)->prepare(QStringLiteral("ATTACH DATABASE ? AS ") + ref.schema);
            if (!attach)
                return QStringLiteral("erro: ") + attach.error().text();
            attach->bind(1, TableFile(pasta.path(), ref.file).path());
            if (auto r = attach->step(); !r)
                return QStringLiteral("erro: ") + r.error().text();
        }
        auto explain = (*conexao)->prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + traduzida->sql);
        if (!explain)
            return QStringLiteral("erro: ") + explain.error().text();
        QStringList linhas;
        for (auto r = explain->step(); r && *r; r = explain->step())
            linhas << explain->column(3).toString();
        return linhas.join(QStringLiteral(" | "));
    }

    void preencherFuncionarios(int empresas, int porEmpresa)
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta.path());
        t.setTableName(QStringLiteral("FUNC.DB"));
        ASSERT_TRUE(t.open().ok());
        platform::db::Transaction transacao(t);
        // Intercaladas como o cadastro as grava: as empresas se alternam no arquivo,
        // e os nomes não seguem a ordem de gravação.
        for (int i = 0; i < empresas * porEmpresa; ++i) {
            ASSERT_TRUE(t.append().ok());
            t.field(cf::Codigo_da_empresa).setAsString(QStringLiteral("%1").arg(i % empresas + 1, 4, 10, QLatin1Char('0')));
            t.field(cf::Codigo_do_funcionario).setAsString(QStringLiteral("%1").arg(i / empresas + 1, 4, 10, QLatin1Char('0')));
            t.field(cf::Nome).setAsString(QStringLiteral("Empregado %1").arg((i * 7919) % 1000, 3, 10, QLatin1Char('0')));
            ASSERT_TRUE(t.post().ok());
        }
        ASSERT_TRUE(transacao.commit().ok());
    }
};

struct CasoPlano {
    const char *consulta;  // onde o programa a faz
    const char *sql;       // o texto, como o programa o monta
    const char *indice;    // o índice que o plano tem de usar
};

// O texto de cada consulta que filtra uma tabela da pasta de dados pelo código da
// empresa (ou do funcionário), como os programas o escrevem.
const CasoPlano kCasos[] = {
    {"fechamento do mês e holerites: funcionários da empresa",
     R"(SELECT * FROM "FUNC.DB" T WHERE T."Código da empresa" = :CodEmpresa ORDER BY T."ID")",
     "CÓDIGO EMPRESA INDEX"},
    {"SEFIP e RAIS: funcionários da empresa pelo código",
     R"(SELECT * FROM "FUNC.DB" T WHERE T."Código da empresa" = :ValorFiltro ORDER BY T."Código do funcionário")",
     "_vorn_ix "},
    {"DARF da folha: quantos funcionários",
     R"(SELECT COUNT(*) AS Qtde FROM "FUNC.DB" T WHERE T."Código da empresa" = :CodEmpresa)", "_vorn_ix "},
    {"alocação: funcionários do tomador",
     R"(SELECT * FROM "FUNC.DB" T WHERE T."Código da empresa" = :CodEmp AND T."CodTomador" = :Tomador ORDER BY T."Código do funcionário")",
     "_vorn_ix "},
    {"alocação: um funcionário",
     R"(SELECT * FROM "FUNC.DB" T WHERE T."Código da empresa" = :CodEmp AND T."Código do funcionário" = :Func ORDER BY T."ID")",
     "_vorn_ix "},
    {"modelos e resumos: funcionários da empresa",
     R"(SELECT * FROM "FUNC.DB" T WHERE T."Código da empresa" = :CodEmp ORDER BY T."ID")", "CÓDIGO EMPRESA INDEX"},
    {"modelos: funcionários de um intervalo",
     R"(SELECT * FROM "FUNC.DB" T WHERE T."Código da empresa" = :CodEmp AND T."Código do funcionário" >= :De AND T."Código do funcionário" <= :Ate AND T."Situação" <> :SitFora ORDER BY T."ID")",
     "_vorn_ix "},
    {"integração: códigos dos funcionários",
     R"(SELECT T."Código do funcionário" AS Cod FROM "FUNC.DB" T WHERE T."Código da empresa" = :CodEmpresa ORDER BY T."Código do funcionário")",
     "_vorn_ix "},
    {"SEFIP: afastamentos da empresa",
     R"(SELECT * FROM "AFASTAM.DB" T WHERE T."CodgEmpr" = :ValorFiltro ORDER BY T."ID")", "_vorn_ix INDEX"},
    {"SEFIP: autônomos da empresa",
     R"(SELECT * FROM "AUTON.DB" T WHERE T."Código da empresa" = :ValorFiltro ORDER BY T."ID")",
     "_vorn_ix EMPRESA INDEX"},
    {"SEFIP: pró-labore da empresa",
     R"(SELECT * FROM "FOLHPROL.DB" T WHERE T."Codigo da empresa" = :ValorFiltro ORDER BY T."ID")",
     "_vorn_ix EMPRESA INDEX"},
    {"SEFIP: serviços de autônomos da empresa",
     R"(SELECT * FROM "FOLHSERV.DB" T WHERE T."Codigo da empresa" = :ValorFiltro ORDER BY T."ID")",
     "_vorn_ix EMPRESA INDEX"},
    {"receitas do fiscal: pró-labore por competência",
     R"(SELECT P.Competencia, SUM(P."Valor Bruto") AS ValorBruto, SUM(P.FGTS) AS Fgts FROM "FolhProl.db" P WHERE P."Codigo da empresa" = :Empresa GROUP BY P.Competencia)",
     "_vorn_ix EMPRESA INDEX"},
    {"receitas do fiscal: serviços por competência",
     R"(SELECT S.Competencia, SUM(S."Serviços") AS ValorBruto FROM "FolhServ.db" S WHERE S."Codigo da empresa" = :Empresa GROUP BY S.Competencia)",
     "_vorn_ix EMPRESA INDEX"},
    {"SEFIP: informações adicionais da empresa",
     R"(SELECT * FROM "SEFIPADI.DB" T WHERE T."CodigoEmpresa" = :ValorFiltro ORDER BY T."ID")",
     "_vorn_ix CODIGO EMPRESA INDEX"},
    {"SEFIP: tomadores da competência",
     R"(SELECT * FROM "TOMA.DB" T WHERE T."Competencia" = :ValorFiltro ORDER BY T."ID")", "_vorn_ix COMP CODIGO TOMADOR"},
    {"SEFIP: alocações da competência",
     R"(SELECT * FROM "ALOC.DB" T WHERE T."Competencia" = :ValorFiltro ORDER BY T."ID")", "_vorn_ix COMP CODIGO TOMADOR"},
    {"guias: sócios da empresa",
     R"(SELECT * FROM "SOCIOS.DB" T WHERE T."Código da empresa" = :CodEmpresa ORDER BY T."ID")", "_vorn_ix EMPRESA INDEX"},
    {"modelos: dependentes de um intervalo",
     R"(SELECT * FROM "DEPEN.DB" T WHERE T."Codigo da empresa" = :CodEmp AND T."Codigo do funcionario" >= :De AND T."Codigo do funcionario" <= :Ate ORDER BY T."Codigo do funcionario", T."Nome")",
     "_vorn_ix EMPRESA FUNC INDEX"},
    {"retenção: notas da empresa no período",
     R"(SELECT * FROM "RET11.DB" T WHERE T."CodigoEmpresa" = :CodEmp AND T."ContratanteOuCedente" = :TipoNota AND T."DataEmissaoNF" >= :Inicio AND T."DataEmissaoNF" <= :Fim ORDER BY T."NumOrd")",
     "_vorn_ix CODIGO DATA INDEX"},
    {"rendimentos: comprovantes da empresa",
     R"(SELECT * FROM "CRPIRRF.DB" T WHERE T."CodgEmpresa" = :CodEmpresa ORDER BY T."NumrSqnc")", "_vorn_pk"},
    // As tabelas de movimento da empresa guardam todas as competências.
    {"fechamento e holerites: a folha da competência",
     R"(SELECT * FROM "FECH.DB" T WHERE T."Competencia" = :Comp ORDER BY T."ID")", "_vorn_ix COMP. COD. FUNC. INDEX"},
    {"fechamento: os pagamentos da competência",
     R"(SELECT * FROM "PAGA.DB" T WHERE T."Competencia" = :Comp ORDER BY T."ID")", "_vorn_ix COMP. COD. FUNC. INDEX"},
    {"DARF da folha: soma da competência",
     R"(SELECT SUM(T."Valor IRRF") AS Soma FROM "FECH.DB" T WHERE T."Competencia" = :Comp)",
     "_vorn_ix COMP. COD. FUNC. INDEX"},
    {"alocação: a folha do funcionário na competência",
     R"(SELECT * FROM "FECH.DB" T WHERE T."Competencia" = :Comp AND T."Codigo do funcionario" = :Func ORDER BY T."ID")",
     "_vorn_ix "},
    {"rescisão: linhas do funcionário na competência",
     R"(SELECT COUNT(*) Linhas FROM "PAGA.DB" P WHERE P."Codigo do funcionario" = :Funcionario AND P."Competencia" = :CompetenciaFolha)",
     "_vorn_ix "},
    {"rescisão: as médias do funcionário",
     R"(SELECT P."Competencia" MedComp, P."Codigo da verba" MedVerba, P."Valor" MedValor FROM "PGF2.DB" P WHERE P."Provento/Desconto" = :TipoMedia AND P."Codigo do funcionario" = :Funcionario AND P."Referência" <> '' AND P."Código rotina mensal" IN (:Rotina0, :Rotina1) ORDER BY P."ID")",
     "_vorn_ix Codigo Funcionario"},
    {"RAIS: alterações de salário da empresa",
     R"(SELECT * FROM "SALALTR.DB" T WHERE T."CodgEmpr" = :ValorFiltro ORDER BY T."Data", T."ID")",
     "_vorn_ix INDEX_DATA"},
};

TEST_F(ConsultasIndice, CadaConsultaDaEmpresaBuscaPeloIndice)
{
    for (const CasoPlano &c : kCasos) {
        const QString p = plano(QString::fromUtf8(c.sql));
        SCOPED_TRACE(std::string(c.consulta) + ": " + p.toStdString());
        EXPECT_FALSE(p.startsWith(QStringLiteral("erro")));
        EXPECT_TRUE(p.contains(QStringLiteral("SEARCH"))) << "o plano percorre a tabela";
        EXPECT_FALSE(p.contains(QStringLiteral("SCAN "))) << "o plano percorre a tabela";
        EXPECT_TRUE(p.contains(QStringLiteral("USING INDEX ")) || p.contains(QStringLiteral("USING COVERING INDEX ")));
        EXPECT_TRUE(p.contains(QString::fromUtf8(c.indice))) << "índice esperado: " << c.indice;
    }
}

// A busca pelo índice devolve os funcionários da empresa na ordem em que estão
// gravados, como a leitura da tabela inteira, e só os de código exatamente igual
// (o índice não distingue caixa; a comparação da consulta, sim).
TEST_F(ConsultasIndice, FuncionariosDaEmpresaNaOrdemGravada)
{
    preencherFuncionarios(20, 15);
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta.path());
        t.setTableName(QStringLiteral("FUNC.DB"));
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.append().ok());
        t.field(cf::Codigo_da_empresa).setAsString(QStringLiteral("00A1"));
        t.field(cf::Codigo_do_funcionario).setAsString(QStringLiteral("0001"));
        ASSERT_TRUE(t.post().ok());
    }
    for (const QString &empresa : {QStringLiteral("0007"), QStringLiteral("0020"), QStringLiteral("7"),
                                   QStringLiteral("0099"), QStringLiteral("00a1")}) {
        platform::db::Query q(&sessao);
        q.setDatabaseName(pasta.path());
        q.setSql(QStringLiteral(R"(SELECT * FROM "FUNC.DB" T WHERE T."Código da empresa" = :CodEmpresa ORDER BY T."ID")"));
        q.setParam(QStringLiteral("CodEmpresa"), empresa);
        ASSERT_TRUE(q.open().ok());
        QStringList funcionarios;
        qint64 idAnterior = 0;
        for (auto s = q.first(); s && !q.eof() && !q.isEmpty(); s = q.next()) {
            EXPECT_EQ(q.field(cf::Codigo_da_empresa).asString(), empresa);
            EXPECT_GT(q.field(cf::ID).asInteger(), idAnterior) << "fora da ordem gravada";
            idAnterior = q.field(cf::ID).asInteger();
            funcionarios << q.field(cf::Codigo_do_funcionario).asString();
        }
        QStringList esperados;
        if (empresa.size() == 4 && empresa.toInt() >= 1 && empresa.toInt() <= 20)
            for (int i = 1; i <= 15; ++i)
                esperados << QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        EXPECT_EQ(funcionarios, esperados) << empresa.toStdString();
    }
}

} // namespace
