// A guia de recolhimento rescisório do FGTS: alíquotas por competência, os campos
// 20 e 25 a 34 e a demonstração impressa.
#include "folha/rescisao/guiagrfc.h"

#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

#include <variant>

using namespace folha::rescisao;
namespace rp = platform::report;

namespace {

Moeda valorGuia(double v) { return Moeda::fromDouble(v); }

VerbaRescisao rotinaGuia(int rotina, double valor, double base = 0)
{
    return {QStringLiteral("P"), rotina, QString(), QString(), valorGuia(valor), valorGuia(base)};
}

struct CasoAliquota {
    QDate competencia;
    bool simples;
    double fgts;
    double multa;
};

class AliquotasGuia : public ::testing::TestWithParam<CasoAliquota> {};

/// O texto impresso `texto` na página; nulo quando não sai.
const rp::TextItem *itemGuia(const rp::Document &doc, const QString &texto)
{
    for (const rp::PageItem &i : doc.pages.at(0).items)
        if (const auto *t = std::get_if<rp::TextItem>(&i); t && t->text == texto)
            return t;
    return nullptr;
}

} // namespace

TEST_P(AliquotasGuia, PelaCompetencia)
{
    const CasoAliquota &c = GetParam();
    EXPECT_DOUBLE_EQ(AliquotaFgtsGrrf(c.competencia, c.simples), c.fgts);
    EXPECT_DOUBLE_EQ(AliquotaMultaGrrf(c.competencia), c.multa);
}

INSTANTIATE_TEST_SUITE_P(Competencias, AliquotasGuia,
                         ::testing::Values(CasoAliquota{QDate(2001, 9, 1), false, 0.08, 0.4},
                                           CasoAliquota{QDate(2001, 10, 1), false, 0.085, 0.5},
                                           CasoAliquota{QDate(2006, 10, 1), false, 0.085, 0.5},
                                           CasoAliquota{QDate(2006, 10, 1), true, 0.08, 0.5},
                                           CasoAliquota{QDate(2006, 11, 1), false, 0.08, 0.5},
                                           CasoAliquota{QDate(2014, 3, 1), false, 0.08, 0.5},
                                           CasoAliquota{QDate(2014, 4, 1), false, 0.08, 0.4}));

TEST(GuiaGrfc, AvisoIndenizadoSaiDaBaseDoMesEMultaSobreOSaldo)
{
    EntradaValoresGuia e;
    e.competencia = QDate(2010, 5, 1);
    e.dataAfastamento = QDate(2010, 5, 15);
    e.saldoMulta40 = valorGuia(10000.00);
    e.verbasRescisao = {rotinaGuia(1, 1500.00), rotinaGuia(78, 1000.00), rotinaGuia(14, 240.00, 3000.00)};
    GuiaGrfc g;
    CalcularValoresGuia(g, e);
    EXPECT_EQ(g.avisoPrevio, QStringLiteral("2"));
    EXPECT_EQ(g.avisoPrevioIndenizado, valorGuia(1000.00));
    EXPECT_EQ(g.mesRescisao, valorGuia(2000.00));
    EXPECT_EQ(g.rMesRescisao, valorGuia(160.00));
    EXPECT_EQ(g.rAvisoPrevioIndenizado, valorGuia(80.00));
    EXPECT_EQ(g.saldoFinsRescisorios, valorGuia(10240.00));
    EXPECT_EQ(g.rMultaRescisoria, valorGuia(5120.00));
    EXPECT_EQ(g.somatorio, valorGuia(2000.00 + 1000.00 + 10240.00));
    EXPECT_EQ(g.rTotalRecolher, valorGuia(160.00 + 80.00 + 5120.00));
    EXPECT_FALSE(g.mesAnteriorRescisao);  // afastamento no dia 15
}

TEST(GuiaGrfc, AfastamentoAntesDoDia7IncluiOMesAnterior)
{
    EntradaValoresGuia e;
    e.competencia = QDate(2010, 5, 1);
    e.verbasRescisao = {rotinaGuia(77, 0), rotinaGuia(14, 40.00, 500.00)};
    e.verbasMesAnterior = {rotinaGuia(14, 240.00, 3000.00)};
    GuiaGrfc g;
    e.dataAfastamento = QDate(2010, 5, 6);
    CalcularValoresGuia(g, e);
    EXPECT_EQ(g.avisoPrevio, QStringLiteral("1"));
    EXPECT_FALSE(g.avisoPrevioIndenizado);
    EXPECT_EQ(g.mesAnteriorRescisao, valorGuia(3000.00));
    EXPECT_EQ(g.rMesAnteriorRescisao, valorGuia(240.00));
    EXPECT_EQ(g.saldoFinsRescisorios, valorGuia(280.00));
    EXPECT_EQ(g.rMultaRescisoria, valorGuia(140.00));
    EXPECT_EQ(g.rTotalRecolher, valorGuia(240.00 + 40.00 + 140.00));
    e.dataAfastamento = QDate(2010, 5, 7);
    CalcularValoresGuia(g, e);
    EXPECT_FALSE(g.mesAnteriorRescisao);
    EXPECT_FALSE(g.rMesAnteriorRescisao);
}

TEST(GuiaGrfc, SemLinhasOsCamposFicamVazios)
{
    EntradaValoresGuia e;
    e.competencia = QDate(2010, 5, 1);
    e.dataAfastamento = QDate(2010, 5, 3);
    GuiaGrfc g;
    CalcularValoresGuia(g, e);
    EXPECT_TRUE(g.avisoPrevio.isEmpty());
    EXPECT_FALSE(g.mesRescisao);
    EXPECT_FALSE(g.mesAnteriorRescisao);
    EXPECT_EQ(g.somatorio, Moeda());
    EXPECT_EQ(g.rTotalRecolher, Moeda());
}

TEST(GuiaGrfc, InscricaoPeloTipo)
{
    EXPECT_EQ(InscricaoGuia(QStringLiteral("1"), QStringLiteral("12345678000195"), QString()),
              QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(InscricaoGuia(QStringLiteral("2"), QString(), QStringLiteral("12.345.67890/12")),
              QStringLiteral("12.345.67890/12"));
    EXPECT_EQ(InscricaoGuia(QStringLiteral("3"), QStringLiteral("12345678909"), QString()),
              QStringLiteral("123.456.789-09"));
    // Sem inscrição: em branco, sem a pontuação da máscara.
    EXPECT_EQ(InscricaoGuia(QStringLiteral("1"), QString(), QString()), QString());
    EXPECT_EQ(InscricaoGuia(QStringLiteral("3"), QString(), QString()), QString());
}

TEST(GuiaGrfc, NomeDaImagemEMensagem)
{
    EXPECT_EQ(NomeImagemGuia(QStringLiteral("123.45678.90-1"), QStringLiteral("15/05/2010")),
              QStringLiteral("12345678901-15-05-2010"));
    EXPECT_TRUE(MensagemDemonstracaoGuia().startsWith(QStringLiteral("Atenção, a guia GRRF")));
    EXPECT_EQ(MensagemDemonstracaoGuia().count(u'\r'), 2);
}

TEST(GuiaGrfc, DemonstracaoDaPadaria)
{
    GuiaGrfc g;
    g.razaoSocial = QStringLiteral("PADARIA PÃO BOM LTDA");
    g.cnpjCei = QStringLiteral("12.345.678/0001-95");
    g.nomeFunc = QStringLiteral("JOSÉ PADEIRO");
    g.pis = QStringLiteral("12345678901");
    g.dtMovimentacao = QStringLiteral("15/05/2010");
    g.localData = QStringLiteral("CAMPINAS-SP, 15/05/2010");
    EntradaValoresGuia e;
    e.competencia = QDate(2010, 5, 1);
    e.dataAfastamento = QDate(2010, 5, 15);
    e.saldoMulta40 = valorGuia(10000.00);
    e.verbasRescisao = {rotinaGuia(78, 1000.00), rotinaGuia(14, 240.00, 3000.00)};
    CalcularValoresGuia(g, e);
    const rp::Document doc = DocumentoGuia(g);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString texto = rp::exportText(doc);
    for (const char *esperado :
         {"CAIXA", "GRFC - Guia de Recolhimento Rescisório do FGTS e da Contribuição Social", "00- Para uso da CAIXA",
          "01- Carimbo CIEF", "02- Razão social/nome", "PADARIA PÃO BOM LTDA", "12.345.678/0001-95",
          "Campo obrigatório para", "admissão anterior a 05/10/1988", "1- Trabalhado", "2- Indenizado",
          "Informação de remuneração/saldo para fins rescisórios", "Valores a recolher", "2.000,00", "1.000,00",
          "10.240,00", "13.240,00", "160,00", "80,00", "5.120,00", "5.360,00", "CAMPINAS-SP, 15/05/2010",
          "Autenticação mecânica", "1ª via - CAIXA / Agência Bancária conveniada. 2ª via - Empregador / Contribuinte"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_EQ(texto.count(QStringLiteral("Dados do Empregador")), 2);
    // Os campos 25 a 29 numa linha, acima dos campos 30 a 34.
    const rp::TextItem *c25 = itemGuia(doc, QStringLiteral("25- Mês anterior à rescisão"));
    const rp::TextItem *c29 = itemGuia(doc, QStringLiteral("29- Somatório (campos 25 a 28)"));
    const rp::TextItem *c34 = itemGuia(doc, QStringLiteral("34- Total a recolher"));
    ASSERT_TRUE(c25 && c29 && c34);
    EXPECT_DOUBLE_EQ(c25->box.top(), c29->box.top());
    EXPECT_LT(c25->box.left(), c29->box.left());
    EXPECT_LT(c29->box.top(), c34->box.top());
    EXPECT_NEAR(c29->box.left(), c34->box.left(), 0.01);
}

TEST(GuiaGrfc, DemonstracaoDeGuiaVaziaSaiComOsCamposEmBranco)
{
    const QString texto = rp::exportText(DocumentoGuia(GuiaGrfc{}));
    EXPECT_TRUE(texto.contains(QStringLiteral("34- Total a recolher")));
    EXPECT_FALSE(texto.contains(QStringLiteral(",00")));
}
