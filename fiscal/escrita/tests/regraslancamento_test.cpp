// As regras sem tabela do lançamento: dia/mês e emissão com as suas mensagens, o
// número e o próximo número, o CNPJ/CPF, as alíquotas, a composição, as
// conferências e o literal do filtro.
#include "fiscal/escrita/regraslancamento.h"

#include <gtest/gtest.h>

namespace {

using namespace fiscal::escrita;

Moeda MoedaRegra(const char *t) { return *Moeda::parse(t); }

struct CasoDiaMesEscrita {
    const char *texto;
    QStringList mensagens;
    bool recusa;
};

class DiaMesEscritaTest : public testing::TestWithParam<CasoDiaMesEscrita> {};

TEST_P(DiaMesEscritaTest, MensagensNaOrdem)
{
    const Checagem c = ConferirDiaMes(QString::fromUtf8(GetParam().texto));
    EXPECT_EQ(c.mensagens, GetParam().mensagens);
    EXPECT_EQ(c.recusa, GetParam().recusa);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DiaMesEscritaTest,
    testing::Values(CasoDiaMesEscrita{"31/01", {}, false}, CasoDiaMesEscrita{"3101", {mensagens::DiaMesCincoCaracteres()}, true},
                    CasoDiaMesEscrita{"31-01", {mensagens::SeparadorDiaMes()}, true},
                    CasoDiaMesEscrita{"00/01", {mensagens::DiaInvalido()}, true},
                    CasoDiaMesEscrita{"31/13", {mensagens::MesInvalido()}, true},
                    CasoDiaMesEscrita{"3a/01", {mensagens::DiaComCaracteresInvalidos()}, true},
                    CasoDiaMesEscrita{"31/0a", {mensagens::AnoComCaracteresInvalidos()}, true},
                    CasoDiaMesEscrita{"", {mensagens::DataNaoPreenchida(), mensagens::DiaComCaracteresInvalidos()}, true}));

TEST(EmissaoEscritaTest, TamanhoSoVoltaOFocoEDiaNaoNumericoFica)
{
    const Checagem c = ConferirEmissao(QStringLiteral("5/05"));
    EXPECT_EQ(c.mensagens, (QStringList{mensagens::DiaMesCincoCaracteres(), mensagens::DiaComCaracteresInvalidos()}));
    EXPECT_TRUE(c.recusa);
    const Checagem faixa = ConferirEmissao(QStringLiteral("32/05"));
    EXPECT_EQ(faixa.mensagens, QStringList{mensagens::DiaInvalido()});
    EXPECT_FALSE(faixa.recusa);
    EXPECT_TRUE(faixa.voltaFoco);
    // Sem conferência do separador na emissão.
    EXPECT_TRUE(ConferirEmissao(QStringLiteral("20-05")).mensagens.isEmpty());
}

TEST(EmissaoEscritaTest, EmissaoPosteriorNoMesmoMesEhDoMesAnterior)
{
    EXPECT_EQ(AjustarEmissao(QStringLiteral("10/05"), QStringLiteral("20/05")), QStringLiteral("20/04"));
    EXPECT_EQ(AjustarEmissao(QStringLiteral("10/01"), QStringLiteral("20/01")), QStringLiteral("20/12"));
    EXPECT_EQ(AjustarEmissao(QStringLiteral("20/05"), QStringLiteral("10/05")), QStringLiteral("10/05"));
    EXPECT_EQ(AjustarEmissao(QStringLiteral("10/05"), QStringLiteral("20/04")), QStringLiteral("20/04"));
}

TEST(NumeroNotaEscritaTest, CompletaEProximo)
{
    EXPECT_EQ(CompletarNota(QStringLiteral("123")), QStringLiteral("000123"));
    EXPECT_EQ(CompletarNota(QStringLiteral("1234567")), QStringLiteral("1234567"));
    EXPECT_EQ(CompletarNota(QString()), QStringLiteral("000000"));
    EXPECT_EQ(ProximoNumero(QStringLiteral("000123"), {}), QStringLiteral("000124"));
    EXPECT_EQ(ProximoNumero(QStringLiteral("999"), {}), QStringLiteral("1000"));
    EXPECT_EQ(ProximoNumero(QStringLiteral("000100"), QStringLiteral("000150")), QStringLiteral("000151"));
    EXPECT_EQ(ProximoNumero(QStringLiteral("000999"), {}), QStringLiteral("001000"));
    EXPECT_EQ(ProximoNumero(QStringLiteral("99999999999999999999"), {}), QStringLiteral("100000000000000000000"));
    // Um número que não é numérico não tem seguinte (e a saída não se grava).
    EXPECT_FALSE(ProximoNumero(QStringLiteral("A12"), {}));
    EXPECT_FALSE(ProximoNumero(QString(), {}));
}

TEST(CnpjCpfEscritaTest, FormaDoCadastro)
{
    EXPECT_EQ(FormatarCnpjCpf(QStringLiteral("11222333000181")), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(FormatarCnpjCpf(QStringLiteral("12345678909")), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(FormatarCnpjCpf(QStringLiteral("11.222.333/0001-81")), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(FormatarCnpjCpf(QStringLiteral("123")), QStringLiteral("123"));
}

TEST(AliquotasEscritaTest, VirgulaSoNoIcmsDasSaidas)
{
    EXPECT_EQ(ConferirAliquotaIcmsSaida(QStringLiteral("12")), Aliquota::Aceita);
    EXPECT_EQ(ConferirAliquotaIcmsSaida(QStringLiteral("7,5")), Aliquota::Aceita);
    EXPECT_EQ(ConferirAliquotaIcmsSaida(QStringLiteral("7.5")), Aliquota::Perguntar);
    EXPECT_EQ(ConferirAliquotaInteira(QStringLiteral("7,5")), Aliquota::Perguntar);
    EXPECT_EQ(ConferirAliquotaInteira(QString()), Aliquota::Aceita);
    EXPECT_EQ(ValorImposto(MoedaRegra("1000,00"), 12), MoedaRegra("120,00"));
    EXPECT_EQ(ValorImposto(MoedaRegra("1000,00"), 7.5), MoedaRegra("75,00"));
}

TEST(ComposicaoEscritaTest, ReducaoRestoEAliquotas)
{
    EXPECT_EQ(BaseReduzida(MoedaRegra("100,00"), 33.33), MoedaRegra("66,67"));
    EXPECT_EQ(Remanescente(MoedaRegra("100,00"), MoedaRegra("66,67")), MoedaRegra("33,33"));
    // Cada valor é cortado em centavos antes da diferença.
    EXPECT_EQ(Remanescente(MoedaRegra("100,009"), MoedaRegra("66,671")), MoedaRegra("33,33"));
    EmpresaAliquotas e;
    EXPECT_EQ(AliquotaIcmsSaida(QStringLiteral("5102"), e, 0), 18);
    e.aliquotaInterna = 17;
    EXPECT_EQ(AliquotaIcmsSaida(QStringLiteral("5102"), e, 0), 17);
    EXPECT_EQ(AliquotaIcmsSaida(QStringLiteral("6102"), e, 0), 12);
    EXPECT_EQ(AliquotaIcmsSaida(QStringLiteral("7102"), e, 4), 4);
    e.simplesEstadual = true;
    e.aliquotaSimplesEstadual = 2.5;
    EXPECT_EQ(AliquotaIcmsSaida(QStringLiteral("6102"), e, 0), 2.5);
}

TEST(ConferenciaEscritaTest, IcmsIpiERcpe)
{
    ValoresNota v;
    v.valorContabil = MoedaRegra("1000,00");
    v.baseIcms = MoedaRegra("900,00");
    v.outrasIcms = MoedaRegra("90,00");
    v.ipi = MoedaRegra("10,00");
    EXPECT_TRUE(IcmsConfere(v));
    v.outrasIcms = MoedaRegra("80,00");
    EXPECT_FALSE(IcmsConfere(v));
    EXPECT_FALSE(IpiConfere(v));
    EXPECT_FALSE(ConferirTotaisRcpe(MoedaRegra("1000,00"), MoedaRegra("1010,00"), MoedaRegra("10,00"), {}));
    EXPECT_EQ(ConferirTotaisRcpe(MoedaRegra("1000,00"), MoedaRegra("1010,00"), {}, {}),
              QStringLiteral("Total RCPE: 1000,00     Vlr. Contábil: 1010,00"));
}

TEST(DiferencialEscritaTest, ValorArredondadoACentavos)
{
    EXPECT_EQ(ValorDiferencial(MoedaRegra("1000,00"), 5), MoedaRegra("50,00"));
    EXPECT_EQ(ValorDiferencial(MoedaRegra("333,33"), 7), MoedaRegra("23,33"));
}

TEST(FormatosEscritaTest, SomasELiteral)
{
    EXPECT_EQ(FormatarSemCasas(MoedaRegra("1234,50")), QStringLiteral("1234,5"));
    EXPECT_EQ(FormatarSemCasas(Moeda()), QStringLiteral("0"));
    EXPECT_EQ(LiteralFiltro(QStringLiteral("12'3")), QStringLiteral("'12''3'"));
}

} // namespace
