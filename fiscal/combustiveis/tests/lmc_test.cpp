// A totalização do LMC com contas feitas à mão: os totais do dia, o fechamento de
// cada tanque, a conferência (em milésimos de litro) e a cópia do fechamento como
// abertura de outro dia, sem limite de tanques e sem repetir um dia.
#include "fiscal/combustiveis/lmc.h"
#include "fiscal/combustiveis/tests/postos_fixture.h"

#include <gtest/gtest.h>

namespace fiscal::testes {
namespace {

using namespace fiscal::combustiveis;

// Checks the day's totals and the copy of a closing against figures worked out by hand. The first
// tests call TotalizarDia on structs filled in directly, with volumes in thousandths. The LmcTest
// cases enter rows in litres through the fixture, run TotalizarLMC on its tables and then look at
// both the returned totals and the stored fields. Several cases make the day and its tanks
// disagree on purpose, to pin down which rows count on each side.
TEST(TotalizarDiaTest, UmTanqueComDuasNotasEUmBico)
{
    DiaLMC dia;
    dia.aberturas = {{1, 1000000}};
    dia.recebimentos = {{QStringLiteral("10"), QDate(2010, 3, 5), 1, 500000}, {QStringLiteral("11"), QDate(2010, 3, 5), 1, 300000}};
    dia.bicos = {{1, 1, 700000, 2000, 1000}};
    const TotaisLMC t = TotalizarDia(dia);
    EXPECT_EQ(t.abertura, 1000000);
    EXPECT_EQ(t.recebido, 800000);
    EXPECT_EQ(t.disponivel, 1800000);
    EXPECT_EQ(t.vendas, 700000);
    EXPECT_EQ(t.escritural, 1100000);
    // 1100000 less 2000 of losses plus 1000 of gains. The only tank receives every movement, so
    // its closing must be the same number.
    EXPECT_EQ(t.fechamento, 1099000);
    ASSERT_EQ(t.tanques.size(), 1u);
    EXPECT_EQ(t.tanques[0].estoque, 1099000);
    EXPECT_TRUE(t.correto);
}

TEST(TotalizarDiaTest, VolumesComTresCasasConferemSemErroDePontoFlutuante)
{
    // 0,1 + 0,2 litros em ponto flutuante não dá 0,3; em milésimos confere.
    DiaLMC dia;
    dia.aberturas = {{1, EmMililitros(0.1)}, {2, EmMililitros(0.2)}};
    // Tank 1 ends with 100 - 33 = 67 and tank 2 with 200 - 67 = 133, which add up to the day's
    // 200.
    dia.bicos = {{1, 1, EmMililitros(0.033), 0, 0}, {2, 2, EmMililitros(0.067), 0, 0}};
    const TotaisLMC t = TotalizarDia(dia);
    EXPECT_EQ(t.fechamento, 200);
    EXPECT_EQ(t.apurado, 200);
    EXPECT_TRUE(t.correto);
    // A tiny excess left by floating-point arithmetic disappears in the rounding.
    EXPECT_EQ(EmMililitros(1099.0000000001), 1099000);
}

TEST(TotalizarDiaTest, DuasAberturasDoMesmoTanqueValeAUltima)
{
    DiaLMC dia;
    dia.aberturas = {{1, 100000}, {1, 250000}};
    const TotaisLMC t = TotalizarDia(dia);
    ASSERT_EQ(t.tanques.size(), 1u);
    // The tank keeps the second opening, 250000, while the day adds both and reaches 350000, hence
    // the incorrect result.
    EXPECT_EQ(t.tanques[0].estoque, 250000);
    EXPECT_EQ(t.fechamento, 350000);
    EXPECT_FALSE(t.correto);
}

class LmcTest : public PostoTeste {};

TEST_F(LmcTest, TotalizarGravaOsTotaisOFechamentoDoTanqueECorreto)
{
    novoDia(QDate(2010, 3, 5));
    abertura(1, 1000);
    recebimento(QStringLiteral("000123"), QDate(2010, 3, 5), 1, 500);
    recebimento(QStringLiteral("000124"), QDate(2010, 3, 5), 1, 300);
    // The meter readings 1700 and 1000 give the 700 litres of sales; the losses are 2 and the
    // gains 1.
    bico(1, 1, 1700, 1000, 2, 1);
    auto r = TotalizarLMC(dm3->TbLMC1, dm3->TbLMC2, dm3->TbLMC3, dm3->TbLMC4, dm3->TbLMC5);
    ASSERT_TRUE(r) << r.error().message.toStdString();
    EXPECT_TRUE(r->feito);
    // Browse shows that TotalizarLMC posted the day and left no edit open.
    EXPECT_EQ(dm3->TbLMC1.state(), platform::db::DatasetState::Browse);
    const std::pair<const char *, double> esperados[] = {
        {campos::TotalEstoqueAbertura, 1000}, {campos::TotalVolumeRecebido, 800}, {campos::TotalVolumeDisponivel, 1800},
        {campos::TotalVendasNoDia, 700},      {campos::EstoqueEscritural, 1100},  {campos::AjustePerdas, 2},
        {campos::AjusteGanhos, 1},            {campos::EstoqueFechamento, 1099}};
    for (const auto &[campo, valor] : esperados)
        EXPECT_DOUBLE_EQ(real(dm3->TbLMC1, campo), valor) << campo;
    EXPECT_EQ(dm3->TbLMC1.field(n(campos::Situacao_SemAcento)).asString(), QStringLiteral("CORRETO"));
    ASSERT_EQ(dm3->TbLMC5.recordCount(), 1);
    ASSERT_TRUE(dm3->TbLMC5.first().ok());
    EXPECT_DOUBLE_EQ(real(dm3->TbLMC5, campos::EstoqueFechamento), 1099);
}

TEST_F(LmcTest, RecebimentoNumTanqueSemAberturaDeixaODiaIncorreto)
{
    novoDia(QDate(2010, 3, 5));
    abertura(1, 1000);
    recebimento(QStringLiteral("77"), QDate(2010, 3, 5), 2, 500);
    auto r = TotalizarLMC(dm3->TbLMC1, dm3->TbLMC2, dm3->TbLMC3, dm3->TbLMC4, dm3->TbLMC5);
    ASSERT_TRUE(r);
    // The day closes at 1000 + 500 = 1500, but tank 2 has no opening and its stored closing adds
    // nothing, so the tanks give 1000.
    EXPECT_FALSE(r->totais.correto);
    EXPECT_EQ(dm3->TbLMC1.field(n(campos::Situacao_SemAcento)).asString(), QStringLiteral("INCORRETO"));
    EXPECT_EQ(dm3->TbLMC5.recordCount(), 2);  // o tanque 2 fica com a sua linha, não apurada
    EXPECT_EQ(MensagemDiferencaLMC(r->totais),
              QStringLiteral("Existe diferença entre o Estoque informado\npelo usuário e o apurado pelo sistema.\n\n"
                             "Apurado: 1000,0000\nInformado: 1500,0000"));
}

TEST_F(LmcTest, BicoDeTanqueSemAberturaBaixaODiaMasNenhumTanque)
{
    novoDia(QDate(2010, 3, 5));
    abertura(1, 1000);
    bico(3, 1, 1100, 1000, 0, 0);
    auto r = TotalizarLMC(dm3->TbLMC1, dm3->TbLMC2, dm3->TbLMC3, dm3->TbLMC4, dm3->TbLMC5);
    ASSERT_TRUE(r);
    // The 100 litres sold from tank 3 bring the day down to 900. Tank 1 has no sales and stays at
    // 1000, and tank 3 gets no closing.
    EXPECT_EQ(r->totais.fechamento, 900000);
    EXPECT_EQ(r->totais.apurado, 1000000);
    EXPECT_EQ(dm3->TbLMC1.field(n(campos::Situacao_SemAcento)).asString(), QStringLiteral("INCORRETO"));
}

TEST_F(LmcTest, DiaSemAberturaNaoMudaNada)
{
    novoDia(QDate(2010, 3, 5));
    recebimento(QStringLiteral("1"), QDate(2010, 3, 5), 1, 500);
    auto r = TotalizarLMC(dm3->TbLMC1, dm3->TbLMC2, dm3->TbLMC3, dm3->TbLMC4, dm3->TbLMC5);
    ASSERT_TRUE(r);
    // A day without an opening is a successful result with `feito` false, not an error, and the
    // 500 litres received stay out of the totals.
    EXPECT_FALSE(r->feito);
    EXPECT_DOUBLE_EQ(real(dm3->TbLMC1, campos::TotalVolumeRecebido), 0);
    EXPECT_TRUE(dm3->TbLMC1.field(n(campos::Situacao_SemAcento)).asString().isEmpty());
}

TEST_F(LmcTest, TanqueQueODiaNaoNomeiaPerdeOFechamento)
{
    novoDia(QDate(2010, 3, 5));
    abertura(1, 1000);
    abertura(2, 50);
    // Entering the two openings is enough to have two closings, before any totalling.
    ASSERT_EQ(dm3->TbLMC5.recordCount(), 2);
    ASSERT_TRUE(dm3->TbLMC2.last().ok());
    ASSERT_TRUE(dm3->TbLMC2.deleteRecord().ok());
    auto r = TotalizarLMC(dm3->TbLMC1, dm3->TbLMC2, dm3->TbLMC3, dm3->TbLMC4, dm3->TbLMC5);
    ASSERT_TRUE(r);
    // Without its opening, and with no receipt either, tank 2 is no longer named by the day. Only
    // tank 1 remains, with 1000 on both sides.
    EXPECT_EQ(dm3->TbLMC5.recordCount(), 1);
    EXPECT_TRUE(r->totais.correto);
}

TEST_F(LmcTest, CopiaLevaOFechamentoZeradoETodosOsTanques)
{
    novoDia(QDate(2010, 3, 5));
    // Mais tanques do que os 100 que a cópia guardava: todos vão.
    for (int tanque = 1; tanque <= 120; ++tanque)
        abertura(tanque, tanque == 1 ? 0 : tanque);
    ASSERT_TRUE(TotalizarLMC(dm3->TbLMC1, dm3->TbLMC2, dm3->TbLMC3, dm3->TbLMC4, dm3->TbLMC5));
    // The current day decides the proposal, so the 2011 date passed as today is ignored.
    EXPECT_EQ(DataPropostaCopia(dm3->TbLMC1, QDate(2011, 1, 1)), QStringLiteral("06/03/2010"));
    auto fechamento = FechamentoDoDia(dm3->TbLMC5);
    ASSERT_TRUE(fechamento);
    ASSERT_EQ(fechamento->size(), 120u);
    // The source day must already be reported as entered; this is the check that prevents a second
    // copy onto the same date.
    auto repetido = DiaJaLancado(dm3->TbLMC1, QDate(2010, 3, 5));
    ASSERT_TRUE(repetido);
    EXPECT_TRUE(*repetido);
    ASSERT_TRUE(CopiarFechamento(dm3->TbLMC1, dm3->TbLMC2, QDate(2010, 3, 6), *fechamento).ok());
    // The copy leaves the new day current, so the counts below are those of its own detail rows:
    // 120, not 240 for both days.
    EXPECT_EQ(dm3->TbLMC1.field(n(campos::DtFech)).asDate(), QDate(2010, 3, 6));
    EXPECT_EQ(dm3->TbLMC2.recordCount(), 120);
    EXPECT_EQ(dm3->TbLMC5.recordCount(), 120);
    ASSERT_TRUE(dm3->TbLMC2.first().ok());
    EXPECT_EQ(dm3->TbLMC2.field(n(campos::Tanque)).asInteger(), 1);
    // Tank 1 closed at zero and must still arrive as an opening of zero instead of being left out.
    EXPECT_DOUBLE_EQ(real(dm3->TbLMC2, campos::EstoqueAbertura), 0);
    ASSERT_TRUE(dm3->TbLMC2.last().ok());
    EXPECT_DOUBLE_EQ(real(dm3->TbLMC2, campos::EstoqueAbertura), 120);
    auto novo = DiaJaLancado(dm3->TbLMC1, QDate(2010, 3, 6));
    ASSERT_TRUE(novo);
    EXPECT_TRUE(*novo);
}

TEST(DataPropostaCopiaTest, SemDiaPropoeHoje)
{
    // This table was never opened, which takes the branch that falls back to the date given as
    // today.
    platform::db::Table vazia;
    EXPECT_EQ(DataPropostaCopia(vazia, QDate(2010, 7, 9)), QStringLiteral("09/07/2010"));
}

} // namespace
} // namespace fiscal::testes
