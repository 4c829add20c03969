// O "Localizar" do cadastro de CFOP e a pesquisa de CFOP: consultas por código,
// por palavras da descrição (o texto digitado é só texto) e todos; a tabela do
// exercício; o começo nas saídas; o código entregue.
#include "fiscal/pesquisas/localizacfop.h"

#include "fiscal/pesquisas/tests/pesquisas_fixture.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fiscal::pesquisas;

namespace {

class LocalizaCfopTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        const auto *def = fiscal::tabelas::CarregarEstrutura("NOVOCFOP.DB");
        ASSERT_NE(def, nullptr);
        ASSERT_TRUE(platform::db::TableFile(pasta.path(), QStringLiteral("NOVOCFOP.DB"))
                        .create(fiscal::tabelas::DefinicaoTabela(*def))
                        .ok());
        cfop.setDatabaseName(pasta.path());
        cfop.setTableName(QStringLiteral("NOVOCFOP.DB"));
        ASSERT_TRUE(cfop.open().ok());
        for (const char *codigo : {"1102", "5102", "5405", "6102"}) {
            ASSERT_TRUE(cfop.append().ok());
            cfop.field(QStringLiteral("CFOP")).setAsString(QString::fromUtf8(codigo));
            ASSERT_TRUE(cfop.post().ok());
        }
        ASSERT_TRUE(cfop.first().ok());
    }

    QString atual() { return cfop.field(QStringLiteral("CFOP")).asString(); }

    QTemporaryDir pasta;
    platform::db::Session sessao;
    platform::db::Table cfop{&sessao};
};

TEST_F(LocalizaCfopTeste, LevaAoCodigoPesquisado)
{
    auto achou = LocalizarCFOP(cfop, QStringLiteral("5405"));
    ASSERT_TRUE(achou.ok());
    EXPECT_TRUE(*achou);
    EXPECT_EQ(atual(), QStringLiteral("5405"));
}

TEST_F(LocalizaCfopTeste, VazioParcialOuComPontoNaoMove)
{
    // "5.10" é como a pesquisa devolve o código em exercícios até 2002.
    for (const char *codigo : {"", "51", "5.10", "9999"}) {
        auto achou = LocalizarCFOP(cfop, QString::fromUtf8(codigo));
        ASSERT_TRUE(achou.ok()) << codigo;
        EXPECT_FALSE(*achou) << codigo;
        EXPECT_EQ(atual(), QStringLiteral("1102")) << codigo;
    }
}

// NovoCfop.db e Cfop.db com descrições, numa pasta temporária.
class PesquisaCfopTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        CriarTabelaCfop(sessao, pasta.path(), "NOVOCFOP.DB",
                        {{"1102", "Compra para comercialização"},
                         {"5102", "Venda de mercadoria adquirida"},
                         {"5405", "Venda de mercadoria com ST"},
                         {"5910", "Remessa em bonificação 100%"},
                         {"5949", "Outra saída - caixa d'água"},
                         {"6102", "Venda interestadual 10 itens"}});
        CriarTabelaCfop(sessao, pasta.path(), "CFOP.DB",
                        {{"112", "Compra para comercialização"}, {"512", "Venda de mercadoria"}});
    }


    QStringList codigos()
    {
        QStringList lista;
        for (platform::Status s = consulta.first(); s.ok() && !consulta.eof(); s = consulta.next())
            lista << consulta.field(QStringLiteral("CFOP")).asString();
        return lista;
    }

    QTemporaryDir pasta;
    platform::db::Session sessao;
    platform::db::Query consulta{&sessao};
};

struct CasoPesquisaLocalizacfop {
    const char *nome;
    const char *exercicio;
    const char *codigo;
    const char *descricao;
    const char *achados;  ///< os códigos achados, em ordem, separados por "|"
};

class PesquisaCfopCasos : public PesquisaCfopTeste, public ::testing::WithParamInterface<CasoPesquisaLocalizacfop> {};

TEST_P(PesquisaCfopCasos, AchaOsCodigosEmOrdem)
{
    const CasoPesquisaLocalizacfop &c = GetParam();
    const ConsultaCFOP montada =
        MontarPesquisaCFOP(QString::fromUtf8(c.codigo), QString::fromUtf8(c.descricao), QString::fromUtf8(c.exercicio));
    if (*c.descricao)
        EXPECT_FALSE(montada.sql.contains(QString::fromUtf8(c.descricao), Qt::CaseInsensitive))
            << "o texto digitado não entra no SQL";
    const platform::Status aberta = AbrirPesquisaCFOP(consulta, pasta.path(), montada);
    ASSERT_TRUE(aberta.ok()) << aberta.error().text().toStdString();
    EXPECT_EQ(codigos().join(QLatin1Char('|')), QString::fromUtf8(c.achados));
}

INSTANTIATE_TEST_SUITE_P(
    Consultas, PesquisaCfopCasos,
    ::testing::Values(
        CasoPesquisaLocalizacfop{"descricao_em_qualquer_caixa", "2010", "", "venda", "5102|5405|6102"},
        CasoPesquisaLocalizacfop{"descricao_com_acento", "2010", "", "comercialização", "1102"},
        CasoPesquisaLocalizacfop{"codigo_exato", "2010", "5102", "", "5102"},
        CasoPesquisaLocalizacfop{"codigo_com_espacos", "2010", " 5102 ", "", "5102"},
        CasoPesquisaLocalizacfop{"codigo_parcial_nao_acha", "2010", "51", "", ""},
        CasoPesquisaLocalizacfop{"nenhum_lista_todos", "2010", "", "", "1102|5102|5405|5910|5949|6102"},
        CasoPesquisaLocalizacfop{"apostrofo_e_so_texto", "2010", "", "d'água", "5949"},
        CasoPesquisaLocalizacfop{"porcento_e_so_texto", "2010", "", "0%", "5910"},
        CasoPesquisaLocalizacfop{"sublinhado_e_so_texto", "2010", "", "1_", ""},
        CasoPesquisaLocalizacfop{"codigo_vale_sobre_descricao", "2010", "5405", "compra", "5405"},
        CasoPesquisaLocalizacfop{"ate_2002_tabela_antiga", "2002", "", "venda", "512"},
        CasoPesquisaLocalizacfop{"ate_2002_codigo_de_tres", "2002", "112", "", "112"}),
    [](const ::testing::TestParamInfo<CasoPesquisaLocalizacfop> &info) { return std::string(info.param.nome); });

struct CasoSaidas {
    const char *nome;
    const char *menu;
    const char *atual;  ///< o CFOP em que a pesquisa de todos fica
};

class SaidasCasos : public PesquisaCfopTeste, public ::testing::WithParamInterface<CasoSaidas> {};

TEST_P(SaidasCasos, ComecaNoPrimeiroCincoSoNasSaidas)
{
    const CasoSaidas &c = GetParam();
    ASSERT_TRUE(AbrirPesquisaCFOP(consulta, pasta.path(), MontarPesquisaCFOP({}, {}, QStringLiteral("2010"))).ok());
    if (PesquisaDeSaidas(QString::fromUtf8(c.menu)))
        ASSERT_TRUE(PosicionarSaidas(consulta).ok());
    EXPECT_EQ(consulta.field(QStringLiteral("CFOP")).asString(), QString::fromUtf8(c.atual));
}

INSTANTIATE_TEST_SUITE_P(
    Menus, SaidasCasos,
    ::testing::Values(CasoSaidas{"livro_de_saidas", "Livro Reg. Saídas", "5102"},
                    CasoSaidas{"lancamento_de_ecf", "Lançamento de ECF", "5102"},
                    CasoSaidas{"consumidor_final_nao", "Livro Reg. Saídas - Vendas a Consumidor Final", "1102"},
                    CasoSaidas{"outro_menu", "Livro Reg. Entradas", "1102"}),
    [](const ::testing::TestParamInfo<CasoSaidas> &info) { return std::string(info.param.nome); });

TEST_F(PesquisaCfopTeste, SemCincoFicaNoPrimeiro)
{
    ASSERT_TRUE(AbrirPesquisaCFOP(consulta, pasta.path(), MontarPesquisaCFOP({}, QStringLiteral("compra"), {})).ok());
    ASSERT_TRUE(PosicionarSaidas(consulta).ok());
    EXPECT_EQ(consulta.field(QStringLiteral("CFOP")).asString(), QStringLiteral("1102"));
}

struct CasoEntregue {
    const char *cfop;
    const char *exercicio;
    const char *entregue;
};

class CodigoEntregueCasos : public ::testing::TestWithParam<CasoEntregue> {};

TEST_P(CodigoEntregueCasos, PontoDepoisDoPrimeiroAlgarismoAte2002)
{
    const CasoEntregue &c = GetParam();
    EXPECT_EQ(CodigoEntregue(QString::fromUtf8(c.cfop), QString::fromUtf8(c.exercicio)), QString::fromUtf8(c.entregue));
}

INSTANTIATE_TEST_SUITE_P(Exercicios, CodigoEntregueCasos,
                         ::testing::Values(CasoEntregue{"112", "2002", "1.12"}, CasoEntregue{"599", "1999", "5.99"},
                                         CasoEntregue{"1102", "2003", "1102"}, CasoEntregue{"", "2002", ""},
                                         CasoEntregue{"1102", "", "1102"}));

} // namespace
