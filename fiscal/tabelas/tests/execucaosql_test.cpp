// O console de consultas SQL: consultas rodam direto; comandos que alteram dados só
// depois da confirmação, e relatam as linhas alteradas; o código de serviço muda
// com o dia, segue a chave do escritório quando há uma, e cada uso fica registrado.
// A janela do console é testada em janelas/tests.
#include "fiscal/tabelas/codigoservico.h"
#include "fiscal/tabelas/execucaosql.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/query.h"
#include "platform/db/tablefile.h"
#include "platform/settings/registry.h"
#include "fiscal/tabelas/tests/tabelas_fixture.h"

#include <QFile>

using namespace fiscal::tabelas;

namespace {

struct CasoLeitura {
    const char *sql;
    bool somenteLeitura;
};

TEST(ComandoSomenteLeitura, SoSelectSemSegundoComando)
{
    // Blanks and comments before the first word do not count, and a final semicolon is allowed. A
    // second command after the semicolon, a WITH that ends in DELETE, and a longer word such as
    // SELECTED are all refused.
    const CasoLeitura casos[] = {
        {"SELECT * FROM \"EMPRESA2.DB\"", true},
        {"  \n select 1", true},
        {"-- comentário\nSELECT 1;", true},
        {"/* x */ SELECT 1", true},
        {"SELECT 1; DELETE FROM \"EMPRESA2.DB\"", false},
        {"UPDATE \"EMPRESA2.DB\" SET CNAE = '1'", false},
        {"DELETE FROM \"EMPRESA2.DB\"", false},
        {"WITH x AS (SELECT 1) DELETE FROM \"EMPRESA2.DB\"", false},
        {"SELECTED", false},
        {"", false},
    };
    for (const CasoLeitura &c : casos)
        EXPECT_EQ(ComandoSomenteLeitura(QString::fromUtf8(c.sql)), c.somenteLeitura) << c.sql;
}

class ConsoleSql : public teste::AmbienteConsultaSql {};

TEST_F(ConsoleSql, ConsultaMostraLinhas)
{
    // The confirmation callback answers no, yet the rows must come: a query does not depend on it.
    auto r = ExecutarSql(consulta, pastas.dados, QStringLiteral("SELECT * FROM \"TESTE.DB\""), [] { return false; });
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_TRUE(r->comLinhas);
    EXPECT_EQ(consulta.recordCount(), 3);
}

TEST_F(ConsoleSql, AlteracaoSoComConfirmacaoERelataAsLinhas)
{
    const QString sql = QStringLiteral("UPDATE \"TESTE.DB\" SET Valor = 20 WHERE Valor = 10");
    // A refusal by the user is not an error: the result is ok, with cancelado set.
    auto recusada = ExecutarSql(consulta, pastas.dados, sql, [] { return false; });
    ASSERT_TRUE(recusada.ok());
    EXPECT_TRUE(recusada->cancelado);
    // Runs a new SELECT in the same consulta, replacing its previous result, and adds up the rows.
    // It uses EXPECT because ASSERT returns without a value, which a lambda returning double does
    // not allow.
    auto soma = [&] {
        EXPECT_TRUE(ExecutarSql(consulta, pastas.dados, QStringLiteral("SELECT * FROM \"TESTE.DB\""), {}).ok());
        double total = 0;
        for ((void)consulta.first(); !consulta.eof(); (void)consulta.next())
            total += consulta.field(QStringLiteral("Valor")).asFloat();
        return total;
    };
    // Still 3 rows of 10, so the refused UPDATE changed nothing. After the accepted one the same
    // sum is 3 times 20, or 60.
    EXPECT_DOUBLE_EQ(soma(), 30);
    auto feita = ExecutarSql(consulta, pastas.dados, sql, [] { return true; });
    ASSERT_TRUE(feita.ok()) << feita.error().text().toStdString();
    EXPECT_EQ(feita->linhasAlteradas, 3);
    EXPECT_DOUBLE_EQ(soma(), 60);
}

TEST_F(ConsoleSql, ComandoVazioOuInvalidoFalha)
{
    // Blank text and a table that does not exist must both come back as errors, unlike a refused
    // command.
    EXPECT_FALSE(ExecutarSql(consulta, pastas.dados, QStringLiteral("  "), {}).ok());
    EXPECT_FALSE(ExecutarSql(consulta, pastas.dados, QStringLiteral("SELECT * FROM \"NAOHA.DB\""), {}).ok());
}

TEST_F(ConsoleSql, CodigoDeServicoMudaComODiaESegueAChave)
{
    const QDate hoje(2026, 12, 13);
    const QString fixo = CodigoServicoRegraFixa(hoje);
    EXPECT_EQ(fixo.size(), 5);
    EXPECT_NE(fixo, CodigoServicoRegraFixa(hoje.addDays(1)));
    // With no key stored yet, the code of the day is the one from the fixed rule. This must be
    // checked before the block below writes the key.
    EXPECT_EQ(CodigoServicoDoDia(hoje), fixo);
    {
        // The inner block ends the life of the key object before CodigoServicoDoDia looks for the
        // stored value.
        auto chave = platform::settings::RegistryKey::open(platform::settings::Hive::LocalMachine,
                                                           u"Software\\Vorn\\VornEscrita\\Suporte",
                                                           platform::settings::RegistryKey::Mode::Create);
        ASSERT_TRUE(chave.ok());
        ASSERT_TRUE(chave->writeString(u"ChaveSite", QStringLiteral("segredo do escritório")).ok());
    }
    const QString comChave = CodigoServicoDoDia(hoje);
    EXPECT_EQ(comChave, CodigoServicoComChave(hoje, QStringLiteral("segredo do escritório").toUtf8()));
    EXPECT_EQ(comChave.size(), 5);
    // Once the office has a key, the code from the fixed rule must no longer pass. The two short
    // codes could coincide on this day; "x" then takes its place so that the attempt is still
    // wrong.
    EXPECT_FALSE(ConferirCodigoServico(fixo == comChave ? QStringLiteral("x") : fixo, QStringLiteral("Teste"), hoje));
    EXPECT_TRUE(ConferirCodigoServico(comChave, QStringLiteral("Teste"), hoje));
    QFile registro(ArquivoRegistroSuporte());
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(registro.readAll());
    // One line for the refused attempt and one for the accepted one. Working out a code adds no
    // line, and the count relies on the log starting empty.
    EXPECT_EQ(texto.count(u'\n'), 2);
    EXPECT_TRUE(texto.contains(QStringLiteral("\tTeste\trecusado\n")));
    EXPECT_TRUE(texto.contains(QStringLiteral("\tTeste\taceito\n")));
    EXPECT_FALSE(texto.contains(comChave)) << "o código nunca é registrado";
}

TEST(NomeArquivoEmpresa, SoCodigosDeQuatroLetrasOuAlgarismos)
{
    struct Caso {
        const char *prefixo;
        const char *codigo;
        const char *esperado;  ///< nullptr: recusado
    };
    // A ".DB" already in the prefix is not doubled: "ENTR.DB" with "AB12" gives "ENTRAB12.DB". An
    // empty code gives the plain table name. Three or five characters, punctuation, accented
    // letters, a prefix with a path and an empty prefix are refused.
    const Caso casos[] = {
        {"Entr", "0001", "Entr0001.DB"},  {"ENTR.DB", "AB12", "ENTR" "AB12.DB"}, {"ENTR", "", "ENTR.DB"},
        {"Rece", "001", nullptr},         {"Rece", "00011", nullptr},            {"Rece", "00/1", nullptr},
        {"Rece", "0\"1;", nullptr},       {"Rece", "Çà01", nullptr},            {"../x", "0001", nullptr},
        {"", "0001", nullptr},
    };
    for (const Caso &c : casos) {
        auto r = NomeArquivoEmpresa(QString::fromUtf8(c.prefixo), QString::fromUtf8(c.codigo));
        SCOPED_TRACE(std::string(c.prefixo) + "/" + c.codigo);
        // A refused name is compared as an empty string, so an unexpected refusal fails the
        // comparison instead of reading a result that is not there.
        if (c.esperado)
            EXPECT_EQ(r.ok() ? *r : QString(), QString::fromUtf8(c.esperado));
        else
            EXPECT_FALSE(r.ok());
    }
}

} // namespace
