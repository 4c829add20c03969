// As contas dos doze meses: o mínimo de R$ 10,00, o período trimestral, os
// acumulados e as tabelas sem os doze meses.
#include "fiscal/apuracao/calculos.h"
#include "fiscal/apuracao/tests/tabelamensal_fixture.h"

namespace fiscal::apuracao::testes {
namespace {

ValoresAno ano(const std::vector<const char *> &textos)
{
    ValoresAno r{};
    const auto v = Valores(textos);
    std::copy(v.begin(), v.end(), r.begin());
    return r;
}

struct CasoPassada {
    const char *nome;
    std::vector<const char *> valores, esperado;
    bool trimestral;
};

class PassadaTest : public testing::TestWithParam<CasoPassada> {};

TEST_P(PassadaTest, ValoresDoMesARecolher)
{
    const CasoPassada &c = GetParam();
    const ValoresAno r = c.trimestral ? PassarTrimestre(ano(c.valores)) : PassarMinimo(ano(c.valores));
    EXPECT_EQ(r, ano(c.esperado));
}

INSTANTIATE_TEST_SUITE_P(
    Calculos, PassadaTest,
    testing::Values(
        CasoPassada{"seis_e_cinco_pagam_onze_em_fevereiro", {"6", "5"}, {"0", "11"}, false},
        CasoPassada{"dez_exatos_pagam_no_mes", {"10", "9,99", "0,01"}, {"10", "0", "10"}, false},
        CasoPassada{"compensacao_maior_baixa_os_meses_seguintes",
                    {"100", "-50", "30", "40"}, {"100", "0", "0", "20"}, false},
        CasoPassada{"ano_que_nunca_chega_a_dez", {"1", "1", "1", "1", "1", "1", "1", "1", "1", "0,5", "0,2", "0,2"},
                    {}, false},
        CasoPassada{"sobra_do_ano_se_perde", {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "9"}, {}, false},
        CasoPassada{"trimestre_no_ultimo_mes", {"100", "200", "300"}, {"0", "0", "600"}, true},
        CasoPassada{"trimestre_menor_que_dez_passa_adiante", {"3", "3", "2", "10", "10", "10"},
                    {"0", "0", "0", "0", "0", "38"}, true},
        CasoPassada{"trimestre_de_dezembro", {"0", "0", "0", "0", "0", "0", "0", "0", "0", "4", "4", "4"},
                    {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "12"}, true}),
    [](const auto &info) { return std::string(info.param.nome); });

class CalculosTabelaTest : public testing::Test {
protected:
    QTemporaryDir pasta;
    platform::db::Session sessao;
    platform::db::Table tabela{&sessao};
};

TEST_F(CalculosTabelaTest, SimplesCarregaOMinimoEAcumulaAntesDoMinimo)
{
    CriarTabelaMensal(pasta.path(), tabela, "SIMP.DB");
    GravarColuna(tabela, QStringLiteral("Simples"), {"6", "5", "100", "0"});
    GravarColuna(tabela, QStringLiteral("Compensações"), {"0", "0", "150"});
    GravarColuna(tabela, QStringLiteral("Adições"), {"0", "0", "0", "70"});
    ASSERT_TRUE(CalcularSimplesARecolher(tabela).ok());
    ASSERT_TRUE(CalcularSimplesAcumulado(tabela).ok());
    EXPECT_EQ(Coluna(tabela, QStringLiteral("Simples a recolher")), Valores({"0", "11", "0", "20"}));
    // O acumulado soma os valores antes do mínimo: 6, 11, -39, 31...
    EXPECT_EQ(Coluna(tabela, QStringLiteral("Simples acumulado no ano")),
              Valores({"6", "11", "-39", "31", "31", "31", "31", "31", "31", "31", "31", "31"}));
    // Rodar de novo não muda nada.
    ASSERT_TRUE(CalcularSimplesARecolher(tabela).ok());
    ASSERT_TRUE(CalcularSimplesAcumulado(tabela).ok());
    EXPECT_EQ(Coluna(tabela, QStringLiteral("Simples a recolher")), Valores({"0", "11", "0", "20"}));
}

TEST_F(CalculosTabelaTest, IRPJTrimestralMensalEVazio)
{
    CriarTabelaMensal(pasta.path(), tabela, "IRPJ.DB");
    GravarColuna(tabela, QStringLiteral("IRPJ"), {"100", "200", "300", "5"});
    for (const char *periodo : {"30", "10", "", "99"}) {
        ASSERT_TRUE(CalcularIRPJARecolher(tabela, QString::fromLatin1(periodo)).ok());
        ASSERT_TRUE(CalcularIRPJAcumulado(tabela).ok());
        const auto esperado = QString::fromLatin1(periodo) == u"30"   ? Valores({"0", "0", "600"})
                              : QString::fromLatin1(periodo) == u"99" ? Valores({"100", "200", "300", "5"})
                                                                      : Valores({"100", "200", "300"});
        EXPECT_EQ(Coluna(tabela, QStringLiteral("IRPJ a recolher")), esperado) << periodo;
        EXPECT_EQ(Coluna(tabela, QStringLiteral("IRPJ acumulado no ano")),
                  Valores({"100", "300", "600", "605", "605", "605", "605", "605", "605", "605", "605", "605"}));
    }
}

TEST_F(CalculosTabelaTest, CsslTrimestralLevaOPrimeiroTrimestreAoSegundo)
{
    CriarTabelaMensal(pasta.path(), tabela, "CSSL.DB");
    GravarColuna(tabela, QStringLiteral("CSSL"), {"3", "3", "2", "10", "10", "10"});
    ASSERT_TRUE(CalcularCSSLARecolher(tabela, QStringLiteral("30")).ok());
    const auto r = Coluna(tabela, QStringLiteral("CSSL a recolher"));
    EXPECT_EQ(r[2], R("0"));
    EXPECT_EQ(r[5], R("38"));
}

TEST_F(CalculosTabelaTest, SimplesPaulistaEIcmsNuncaCarregam)
{
    platform::db::Table icms(&sessao);
    CriarTabelaMensal(pasta.path(), tabela, "SIPA.DB");
    CriarTabelaMensal(pasta.path(), icms, "RICM.DB");
    GravarColuna(tabela, QStringLiteral("Simples Paulista"), {"3", "2"});
    GravarColuna(icms, QStringLiteral("ICMS"), {"3", "8"});
    GravarColuna(icms, QStringLiteral("Deduções"), {"0", "1"});
    GravarColuna(icms, QStringLiteral("Adições"), {"0", "0,5"});
    ASSERT_TRUE(CalcularSimplesPaulistaARecolher(tabela).ok());
    ASSERT_TRUE(CalcularSimplesPaulistaAcumulado(tabela).ok());
    ASSERT_TRUE(CalcularICMSARecolher(icms).ok());
    ASSERT_TRUE(CalcularICMSAcumulado(icms).ok());
    EXPECT_EQ(Coluna(tabela, QStringLiteral("Simples a recolher")), Valores({"3", "2"}));
    EXPECT_EQ(Coluna(tabela, QStringLiteral("Simples acumulado no ano"))[1], R("5"));
    EXPECT_EQ(Coluna(icms, QStringLiteral("ICMS a recolher")), Valores({"3", "7,5"}));
    EXPECT_EQ(Coluna(icms, QStringLiteral("ICMS acumulado no ano"))[11], R("10,5"));
}

TEST_F(CalculosTabelaTest, ReceitaECompras)
{
    platform::db::Table compras(&sessao);
    CriarTabelaMensal(pasta.path(), tabela, "RECE.DB");
    CriarTabelaMensal(pasta.path(), compras, "COMP.DB");
    GravarColuna(tabela, QStringLiteral("Receita Bruta"), {"1000", "2000"});
    GravarColuna(tabela, QStringLiteral("ReceitaServicos"), {"500", "0,01"});
    GravarColuna(tabela, QStringLiteral("Estornos"), {"10"});
    GravarColuna(tabela, QStringLiteral("Devoluções"), {"200"});
    GravarColuna(tabela, QStringLiteral("Outros Acréscimos"), {"0,5"});
    ASSERT_TRUE(CalcularBaseCalculoReceita(tabela).ok());
    ASSERT_TRUE(CalcularBaseCalculoAcumulada(tabela).ok());
    EXPECT_EQ(Coluna(tabela, QStringLiteral("Base de Cálculo")), Valores({"1290,5", "2000,01"}));
    EXPECT_EQ(Coluna(tabela, QStringLiteral("Base de Cálculo acumulada"))[11], R("3290,51"));
    EXPECT_EQ(Coluna(tabela, QStringLiteral("ReceitaAcumServicos"))[1], R("500,01"));

    GravarColuna(compras, QStringLiteral("Compras"), {"700"});
    GravarColuna(compras, QStringLiteral("Devoluções"), {"100"});
    ASSERT_TRUE(CalcularComprasMercadorias(compras).ok());
    ASSERT_TRUE(CalcularComprasAcumuladas(compras).ok());
    EXPECT_EQ(Coluna(compras, QStringLiteral("Compras de mercadorias"))[0], R("600"));
    EXPECT_EQ(Coluna(compras, QStringLiteral("ComprasAcumuladas"))[11], R("600"));
}

TEST_F(CalculosTabelaTest, CompensacoesVaziasViramZeroEAsOutrasFicam)
{
    CriarTabelaMensal(pasta.path(), tabela, "CICM.DB");
    GravarColuna(tabela, QStringLiteral("ICMS M/1D"), {"5"});
    GravarColuna(tabela, QStringLiteral("ICMS 3D"), {"7"});
    ASSERT_TRUE(tabela.locate(QStringLiteral("Mês"), {QStringLiteral("02")}).valueOr(false));
    ASSERT_TRUE(tabela.field(QStringLiteral("ICMS 2D")).isNull());
    ASSERT_TRUE(ZerarCompensacoesICMS(tabela).ok());
    EXPECT_EQ(Coluna(tabela, QStringLiteral("ICMS M/1D"))[0], R("5"));
    EXPECT_EQ(Coluna(tabela, QStringLiteral("ICMS 3D"))[0], R("7"));
    ASSERT_TRUE(tabela.locate(QStringLiteral("Mês"), {QStringLiteral("02")}).valueOr(false));
    EXPECT_FALSE(tabela.field(QStringLiteral("ICMS 2D")).isNull());
}

// Uma tabela sem os doze meses é recusada sem nada gravado.
TEST_F(CalculosTabelaTest, TabelaSemOsDozeMesesERecusada)
{
    CriarTabelaMensal(pasta.path(), tabela, "PIS.DB", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    GravarColuna(tabela, QStringLiteral("PIS"), {"50"});
    const Status s = CalcularPISARecolher(tabela);
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().message.contains(QStringLiteral("uma linha para cada mês"))) << s.error().text().toStdString();
    ASSERT_TRUE(tabela.locate(QStringLiteral("Mês"), {QStringLiteral("01")}).valueOr(false));
    EXPECT_TRUE(tabela.field(QStringLiteral("PIS a recolher")).isNull());
    // Um mês repetido também.
    ASSERT_TRUE(tabela.append().ok());
    tabela.field(QStringLiteral("Mês")).setAsString(QStringLiteral("11"));
    ASSERT_TRUE(tabela.post().ok());
    EXPECT_FALSE(CalcularPISAcumulado(tabela).ok());
}

// Uma tabela ainda vazia (empresa sem totalização) diz o que rodar, sem falar em
// meses repetidos.
TEST_F(CalculosTabelaTest, TabelaVaziaPedeATotalizacao)
{
    CriarTabelaMensal(pasta.path(), tabela, "COFI.DB", {});
    const Status s = CalcularCofinsARecolher(tabela);
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().message.contains(QStringLiteral("Totalização das Notas Fiscais"))) << s.error().text().toStdString();
    EXPECT_FALSE(s.error().message.contains(QStringLiteral("repetido")));
    EXPECT_EQ(tabela.recordCount(), 0);
}

} // namespace
} // namespace fiscal::apuracao::testes
