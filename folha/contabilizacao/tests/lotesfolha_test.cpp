// Os lotes do diário da competência: os da empresa pelas fórmulas (INSS patronal,
// 13º e férias com encargos, em centavos), os dos funcionários pela configuração, as
// GPS nas suas datas, os históricos com a competência, e o mês inteiro da empresa do
// teste lote a lote.
#include "folha/contabilizacao/lotesfolha.h"

#include "folha/contabilizacao/configuracaoverbas.h"
#include "folha/contabilizacao/tests/mescontabil_fixture.h"

using namespace folha::contabilizacao;
namespace cf = folha::campos;
using platform::text::Currency;

namespace {

Currency reais(const char *texto) { return *Currency::parse(texto); }

// Só as opções de provisão da empresa marcadas, com contas em todos os pares.
DadosLotes dadosProvisao(double percentual, bool simples, Currency w, Currency b)
{
    DadosLotes d;
    d.competencia = QStringLiteral("11/10");
    for (const OpcaoIntegracao &o : kOpcoesIntegracao)
        d.opcoes.insert(o.campo, QStringLiteral("S"));
    for (const ParContas &p : kParesContas) {
        d.contas.insert(p.debito, QStringLiteral("1"));
        d.contas.insert(p.credito, QStringLiteral("2"));
    }
    d.datas.insert(cf::ItgrDtPrvsFolha, QDate(2010, 11, 30));
    d.contaCaixa = QStringLiteral("100.040-7");
    d.percentualEmpresa = percentual;
    d.simples = simples;
    d.provisaoMensal = w;
    d.baseInss = b;
    return d;
}

Currency valorDo(const ResultadoLotes &r, const char *historico)
{
    for (const LoteFolha &l : r.lotes)
        if (l.codHist == QLatin1String(historico))
            return l.valor;
    return Currency::fromRaw(-1);
}

struct CasoProvisao {
    double percentual;
    bool simples;
    const char *w, *b;
    const char *v1, *dtvl, *dtin, *dtfg, *fevl, *fein, *fefg;
};

class ProvisaoTest : public ::testing::TestWithParam<CasoProvisao> {};

TEST_P(ProvisaoTest, ValoresDaEmpresaEmCentavos)
{
    const CasoProvisao &c = GetParam();
    const ResultadoLotes r = MontarLotes(dadosProvisao(c.percentual, c.simples, reais(c.w), reais(c.b)));
    ASSERT_FALSE(r.lotes.empty());
    EXPECT_EQ(r.lotes.front().valor, reais(c.v1)) << "INSS patronal";
    EXPECT_EQ(valorDo(r, "DTVL"), reais(c.dtvl));
    EXPECT_EQ(valorDo(r, "DTIN"), reais(c.dtin));
    EXPECT_EQ(valorDo(r, "DTFG"), reais(c.dtfg));
    EXPECT_EQ(valorDo(r, "FEVL"), reais(c.fevl));
    EXPECT_EQ(valorDo(r, "FEIN"), reais(c.fein));
    EXPECT_EQ(valorDo(r, "FEFG"), reais(c.fefg));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ProvisaoTest,
    ::testing::Values(
        // 20 + 5,8 + 3 = 28,8; B de 10.000,00 dá 2.880,00. W de 1.200,00 no Simples: FGTS 8%.
        CasoProvisao{28.8, true, "1200", "10000", "2880", "1200", "345.60", "96", "1600", "460.80", "128"},
        // Fora do Simples, FGTS de 8,5%; 416,6667 de W (3000/12 + 2000/12).
        CasoProvisao{28.8, false, "416.6667", "5500", "1584", "416.67", "120", "35.42", "555.56", "160", "47.22"},
        // 20,0 + 5,8 + 2,0 = 27,8.
        CasoProvisao{27.8, false, "1000", "1000", "278", "1000", "278", "85", "1333.33", "370.67", "113.33"}));

TEST(LotesFolhaTest, HistoricoPadraoComACompetenciaEHistoricoQueFalta)
{
    EXPECT_EQ(HistoricoPersonalizado(QStringLiteral("Folha * e *"), QStringLiteral("11/10")),
              QStringLiteral("Folha 11/10 e 11/10"));
    DadosLotes d = dadosProvisao(28.8, false, Currency(), reais("100"));
    d.historicos.insert(QStringLiteral("DTIN"), {QStringLiteral("x"), QStringLiteral("Linha *"), {}, {}, {}});
    d.provisaoMensal = reais("1200");
    const ResultadoLotes r = MontarLotes(d);
    // "3007" falta (aviso); os seis de provisão não avisam.
    EXPECT_EQ(r.avisos, QStringList{QStringLiteral("Código de histórico padrão não encontrado no VornContábil: 3007")});
    EXPECT_EQ(r.lotes.front().historico.value(0), QStringLiteral("Processamento da folha"));
    const auto dtin = std::find_if(r.lotes.begin(), r.lotes.end(), [](const LoteFolha &l) {
        return l.historico.value(0) == QStringLiteral("Pela provisão do Inss sobre 13o. Salário");
    });
    ASSERT_NE(dtin, r.lotes.end());
    EXPECT_EQ(dtin->historico.value(1), QStringLiteral("Linha 11/10"));
}

// O mês cujo fechamento e GPS ainda não foram feitos: os outros lotes seguem, e a
// montagem diz que o INSS da empresa e o pagamento da GPS ficaram de fora, e por quê.
TEST(LotesFolhaTest, FechamentoEGpsQueFaltamFicamDitos)
{
    DadosLotes d = dadosProvisao(27.8, false, Currency(), Currency());
    LancamentosFuncionario f;
    f.provisoes.push_back({QStringLiteral("0010"), QStringLiteral("0001"), QStringLiteral("3001"), QStringLiteral("D"),
                           QStringLiteral("C"), QDate(2010, 11, 30), reais("5300")});
    d.funcionarios.push_back(f);
    const ResultadoLotes semFechamento = MontarLotes(d);
    ASSERT_EQ(semFechamento.lotes.size(), 1u) << "a provisão do funcionário segue";
    EXPECT_EQ(semFechamento.faltam,
              (QStringList{QStringLiteral("Provisão do INSS parte da empresa: o fechamento da folha de 11/10 ainda não "
                                          "foi feito."),
                           QStringLiteral("Pagamento da GPS: a GPS de 11/10 ainda não foi feita.")}));

    d.fechamentoFeito = true;
    d.baseInss = reais("5300");
    d.gpsMes = reais("2600.60");
    d.datas.insert(cf::ItgrDtPgtoInss, QDate(2010, 12, 1));
    const ResultadoLotes feito = MontarLotes(d);
    EXPECT_TRUE(feito.faltam.isEmpty()) << feito.faltam.join(u'|').toStdString();
    EXPECT_EQ(valorDo(feito, "3007"), reais("1473.40")) << "27,8 % de 5.300,00";
    EXPECT_EQ(valorDo(feito, "3022"), reais("2600.60"));
}

TEST(LotesFolhaTest, LoteSemDataNaoEntraEAGps13TemASuaData)
{
    DadosLotes d = dadosProvisao(0, false, Currency(), Currency());
    d.datas.insert(cf::ItgrDtPgtoInss, QDate(2010, 12, 1));
    d.datas.insert(cf::ItgrDtPgtoInss13, QDate(2010, 11, 20));
    d.gpsMes = reais("500");
    d.gps13 = reais("80");
    LancamentosFuncionario f;
    f.provisoes.push_back({QStringLiteral("0010"), QStringLiteral("0001"), QStringLiteral("3001"), QStringLiteral("D"),
                           QStringLiteral("C"), QDate(), reais("10")});
    d.funcionarios.push_back(f);
    const ResultadoLotes r = MontarLotes(d);
    ASSERT_EQ(r.lotes.size(), 2u);
    EXPECT_EQ(r.lotes[0].data, QDate(2010, 12, 1));
    EXPECT_EQ(r.lotes[1].data, QDate(2010, 11, 20));
    EXPECT_EQ(r.lotes[1].valor, reais("80"));
    ASSERT_FALSE(r.avisos.filter(QStringLiteral("Lote sem data")).isEmpty()) << r.avisos.join(u'|').toStdString();
}

class MesDaEmpresaTest : public folha::testes::MesContabilTeste {};

TEST_F(MesDaEmpresaTest, LotesDoMesInteiro)
{
    ContextoPreparacao p;
    static_cast<ContextoEmpresa &>(p) = contextoEmpresa();
    p.configuracao = configuracao.get();
    ASSERT_TRUE(PrepararVerbas(p, ui).ok());
    const auto d = LerDadosLotes(contextoLotes());
    ASSERT_TRUE(d.ok()) << d.error().text().toStdString();
    const ResultadoLotes r = MontarLotes(*d);

    struct Esperado {
        const char *hist1, *debito, *credito, *centroCusto, *valor;
        QDate data;
    };
    const QDate prv(2010, 11, 30), pgto(2010, 12, 5);
    const Esperado esperados[] = {
        {"Processamento da folha", "364.012-2", "214.103-1", "", "1584", prv},  // 5.500,00 x 28,8%
        {"Processamento da folha", "364.005-4", "214.104-6", "", "5000", prv},
        {"Processamento da folha", "214.104-6", "214.103-1", "", "550", prv},
        {"Processamento da folha", "214.104-6", "213.104-6", "", "300", prv},
        {"Processamento da folha", "364.012-2", "214.103-1", "", "1000", prv},  // 20% do pró-labore
        {"Processamento da folha", "214.104-6", "111.102-3", "", "4150", pgto},
        {"Retenção s/ folha comp. 11/10", "213.104-6", "111.102-3", "", "300", pgto},
        {"Pela provisão do 13o. Salário", "364.008-1", "216.102-3", "", "416.67", prv},
        {"Pela provisão do Inss sobre 13o. Salário", "364.012-2", "216.103-1", "", "120", prv},
        {"Pela provisão do Fgts sobre 13o. Salário", "364.015-3", "216.103-1", "", "35.42", prv},
        {"Pela provisão de Férias", "364.010-6", "216.101-5", "", "555.56", prv},
        {"Pela provisão do Inss sobre Férias", "364.012-2", "216.103-1", "", "160", prv},
        {"Pela provisão do Fgts sobre Férias", "364.015-3", "216.103-1", "", "47.22", prv},
        {"Provisão da folha comp. 11/10", "364.001-5", "214.101-5", "010", "3500", prv},
        {"Retenção s/ folha comp. 11/10", "214.101-5", "214.103-1", "010", "385", prv},
        {"Pagto. líquido 11/10", "214.101-5", "111.102-3", "010", "3115", pgto},
        {"Provisão da folha comp. 11/10", "364.001-5", "214.101-5", "020", "2000", prv},
        {"Retenção s/ folha comp. 11/10", "214.101-5", "214.103-1", "020", "180", prv},
        {"Pagto. líquido 11/10", "214.101-5", "111.102-3", "020", "1820", pgto},
        {"Pagto. GPS comp. 11/10", "214.103-1", "111.102-3", "", "2149", QDate(2010, 12, 1)},
    };
    ASSERT_EQ(r.lotes.size(), std::size(esperados));
    for (size_t i = 0; i < std::size(esperados); ++i) {
        const Esperado &e = esperados[i];
        const LoteFolha &l = r.lotes[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(l.historico.value(0), QString::fromUtf8(e.hist1));
        EXPECT_EQ(l.debito, QString::fromLatin1(e.debito));
        EXPECT_EQ(l.credito, QString::fromLatin1(e.credito));
        EXPECT_EQ(l.centroCusto, QString::fromLatin1(e.centroCusto));
        EXPECT_EQ(l.valor, reais(e.valor));
        EXPECT_EQ(l.data, e.data);
    }
    EXPECT_TRUE(r.avisos.contains(QStringLiteral("Código de histórico padrão não encontrado no VornContábil: 3007")));
}

// O controle das GPS gravado com quatro casas (1.354,4550 + 2.500,00 + 699,8650, total
// 4.554,32): o pagamento da GPS no diário é o valor da guia, a soma dos quadros
// impressos em centavos (3.854,46 + 699,87).
TEST_F(MesDaEmpresaTest, PagamentoDaGpsEOValorDaGuia)
{
    ASSERT_TRUE(psac->first().ok());
    ASSERT_TRUE(psac->edit().ok());
    psac->field(cf::SSegurados).setAsCurrency(reais("1354.4550"));
    psac->field(cf::SEmpresa).setAsCurrency(reais("2500"));
    psac->field(cf::STerceiros).setAsCurrency(reais("699.8650"));
    psac->field(cf::STotal_Liquido).setAsCurrency(reais("4554.32"));
    ASSERT_TRUE(psac->post().ok());
    const auto d = LerDadosLotes(contextoLotes());
    ASSERT_TRUE(d.ok()) << d.error().text().toStdString();
    ASSERT_TRUE(d->gpsMes);
    EXPECT_EQ(*d->gpsMes, reais("4554.33"));
}

} // namespace
