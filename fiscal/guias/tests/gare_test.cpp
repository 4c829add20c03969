// A GARE, o DAE e o DARJ: as importações do cadastro e das tabelas, o CPF com a
// máscara do CPF e o ano da referência igual ao ano dos dados lidos.
#include "fiscal/guias/gare.h"
#include "fiscal/guias/guiasestaduais.h"
#include "fiscal/guias/tests/guias_fixture.h"

namespace fiscal::guias::testes {
namespace {

namespace c = fiscal::campos;

class GareTeste : public GuiasTeste {
protected:
    platform::db::Table gare{&sessao};
    void SetUp() override
    {
        GuiasTeste::SetUp();
        abrirSistema(gare, "GARE.DB");
        empresa("0001", "ALFA COMERCIO LTDA", "12345678901",
                {{c::Endereco, QStringLiteral("RUA DAS FLORES")}, {c::Numero, QStringLiteral("100")},
                 {c::Bairro, QStringLiteral("CENTRO")}, {c::Municipio, QStringLiteral("SAO PAULO")},
                 {c::UF, QStringLiteral("SP")}, {c::NovoCNAE, QStringLiteral("4731-8/00")},
                 {c::Inscricao_Estadual, QStringLiteral("110042490114")}, {c::Cep, QStringLiteral("01001000")}});
    }
};

// A GARE nova, sem linha ainda: a "Gare Icms" não está marcada, e o formulário
// inteiro é o da GARE-DR.
TEST_F(GareTeste, GareSemLinhaNaoEDeIcms)
{
    ASSERT_TRUE(gare.isEmpty());
    EXPECT_FALSE(LerGare(gare).icms);
}

TEST_F(GareTeste, ImportacaoDoIcmsComCpfMascaradoComoCpf)
{
    mensal("RICM.DB", "0001", {{c::ICMS_a_recolher, 4, "1234,56"}});
    platform::db::Table ricm(&sessao);
    ricm.setDatabaseName(pasta.path());
    ricm.setTableName(*tabelas::NomeArquivoEmpresa(QStringLiteral("RICM"), QStringLiteral("0001")));
    ASSERT_TRUE(PreencherGareEmpresa(gare, empresas, true).ok());
    ASSERT_TRUE(PreencherGareIcms(gare, 4, QStringLiteral("2010")).ok());
    auto v = IcmsDoMes(ricm, 4);
    ASSERT_TRUE(v.ok() && v->has_value());
    ASSERT_TRUE(DefinirValorGare(gare, **v).ok());
    ASSERT_TRUE(gare.post().ok());
    const DadosGare g = LerGare(gare);
    EXPECT_EQ(g.cnpj, QStringLiteral("123.456.789-01"));
    EXPECT_EQ(g.endereco, QStringLiteral("RUA DAS FLORES, 100 -  CENTRO"));
    EXPECT_EQ(g.codReceita, QStringLiteral("046-2"));
    EXPECT_EQ(g.tributoReceita, QStringLiteral("Icms"));
    EXPECT_EQ(g.referencia, QStringLiteral("04/2010"));
    EXPECT_EQ(g.receita, ReaisGuia("1234,56"));
    EXPECT_EQ(g.total, ReaisGuia("1234,56"));
    EXPECT_TRUE(g.icms);
    EXPECT_EQ(g.cae, QStringLiteral("4731-8/00"));
    // A inscrição estadual vem como está no cadastro, sem a máscara do estado.
    EXPECT_EQ(g.inscEst, QStringLiteral("110042490114"));
    // Sem a linha do mês: nada.
    mensal("RICM.DB", "0002", {}, 5);
    ricm.close();
    ricm.setTableName(*tabelas::NomeArquivoEmpresa(QStringLiteral("RICM"), QStringLiteral("0002")));
    auto semMes = IcmsDoMes(ricm, 5);
    ASSERT_TRUE(semMes.ok());
    EXPECT_FALSE(semMes->has_value());
}

TEST_F(GareTeste, DiferencialDeAliquotaDoPeriodo)
{
    platform::db::Table entradas(&sessao);
    entradas.setDatabaseName(pasta.path());
    entradas.setTableName(arquivoEmpresa("ENTR.DB", "0001"));
    ASSERT_TRUE(entradas.open().ok());
    const struct {
        QDate data;
        const char *base, *taxa;
    } notas[] = {{QDate(2010, 3, 31), "1000", "6"},     // fora
                 {QDate(2010, 4, 1), "1000", "6"},      // 60,00
                 {QDate(2010, 4, 15), "333,33", "5,5"}, // 18,33315
                 {QDate(2010, 4, 30), "100", "10"},     // 10,00
                 {QDate(2010, 5, 1), "999", "18"}};     // fora
    for (const auto &n : notas) {
        ASSERT_TRUE(entradas.append().ok());
        entradas.field(CampoGuiaTeste(c::Data)).setAsDate(n.data);
        entradas.field(CampoGuiaTeste(c::BC_Dif_de_Aliquotas)).setAsCurrency(ReaisGuia(n.base));
        entradas.field(CampoGuiaTeste(c::Portaria_CAT)).setAsString(QString::fromLatin1(n.taxa));
        ASSERT_TRUE(entradas.post().ok());
    }
    auto v = DiferencialAliquotaEntradas(entradas, QDate(2010, 4, 1), QDate(2010, 4, 30));
    ASSERT_TRUE(v.ok() && v->has_value());
    EXPECT_EQ(**v, ReaisGuia("88,33"));
    auto nada = DiferencialAliquotaEntradas(entradas, QDate(2010, 6, 1), QDate(2010, 6, 30));
    ASSERT_TRUE(nada.ok());
    EXPECT_FALSE(nada->has_value());

    // A guia trazia o valor de uma guia anterior; sem entradas no período, fica sem valor.
    ASSERT_TRUE(DefinirValorGare(gare, ReaisGuia("500")).ok());
    ASSERT_TRUE(gare.post().ok());
    ASSERT_TRUE(PreencherGareEmpresa(gare, empresas, false).ok());
    ASSERT_TRUE(PreencherGareDiferencial(gare, QDate(2010, 4, 30), *nada).ok());
    ASSERT_TRUE(gare.post().ok());
    DadosGare g = LerGare(gare);
    EXPECT_EQ(g.codReceita, QStringLiteral("063-2"));
    EXPECT_EQ(g.referencia, QStringLiteral("04/2010"));
    EXPECT_EQ(g.receita, ReaisGuia("0"));
    EXPECT_TRUE(gare.field(CampoGuiaTeste(c::Receita)).isNull());
    EXPECT_TRUE(gare.field(CampoGuiaTeste(c::Total)).isNull());
    EXPECT_FALSE(g.icms);
}

TEST(GuiasEstaduais, AnoDosDadosEDaReferenciaSaoOMesmo)
{
    // DARJ: dezembro escolhido em janeiro de 2011 no exercício 2011: 2010, e a
    // referência diz 12/2010.
    AnoGuia a = AnoDaGuia(GuiaEstadual::DARJ, 12, 2011, QDate(2011, 1, 10));
    EXPECT_EQ(a.ano, 2010);
    EXPECT_EQ(a.referencia, QStringLiteral("12/2010"));
    // Com o exercício anterior já escolhido, continua 2010 (não dois anos atrás).
    a = AnoDaGuia(GuiaEstadual::DARJ, 12, 2010, QDate(2011, 1, 10));
    EXPECT_EQ(a.ano, 2010);
    EXPECT_EQ(a.referencia, QStringLiteral("12/2010"));
    // O DAE em janeiro, dezembro: o exercício.
    a = AnoDaGuia(GuiaEstadual::DAE, 12, 2011, QDate(2011, 1, 10));
    EXPECT_EQ(a.ano, 2011);
    EXPECT_EQ(a.referencia, QStringLiteral("12/2011"));
    a = AnoDaGuia(GuiaEstadual::DARJ, 11, 2011, QDate(2011, 1, 10));
    EXPECT_EQ(a.referencia, QStringLiteral("11/2011"));
}

TEST_F(GareTeste, ImportacaoDoDaeEDoDarj)
{
    const AnoGuia ano{2010, QStringLiteral("04/2010")};
    auto dae = ValoresImportados(GuiaEstadual::DAE, empresas, ano, ReaisGuia("1500"));
    const auto &campos = CamposGuia(GuiaEstadual::DAE);
    ASSERT_EQ(dae.size(), campos.size());
    EXPECT_EQ(dae[0], QStringLiteral("ALFA COMERCIO LTDA"));
    EXPECT_EQ(dae[1], QStringLiteral("RUA DAS FLORES, 100 -  CENTRO"));
    EXPECT_EQ(dae[7], QStringLiteral("04/2010"));
    EXPECT_EQ(dae[12], QStringLiteral("1.500,00"));
    EXPECT_EQ(dae[15], QStringLiteral("1.500,00"));
    EXPECT_TRUE(dae[13].isEmpty());
    EXPECT_EQ(dae[9], QStringLiteral("110.042.490.114"));  // a inscrição com a máscara do estado
    auto darj = ValoresImportados(GuiaEstadual::DARJ, empresas, ano, std::nullopt);
    ASSERT_EQ(darj.size(), CamposGuia(GuiaEstadual::DARJ).size());
    EXPECT_EQ(darj[10], QStringLiteral("123.456.789-01"));  // o CPF com a máscara do CPF
    EXPECT_EQ(darj[4], QStringLiteral("01001000"));
    EXPECT_EQ(darj[9], QStringLiteral("110.042.490.114"));
    EXPECT_TRUE(darj[12].isEmpty());
    EXPECT_TRUE(darj[16].isEmpty());
}

} // namespace
} // namespace fiscal::guias::testes
