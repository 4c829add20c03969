// O motor da folha mensal numa empresa de teste: a passagem dos reservatórios, o
// despacho de uma linha e o recálculo de todas, as rotinas de pagamento e os
// impostos, com os exemplos de cálculo das rotinas; e as falhas que o motor não
// repete (verba fora do cadastro, tabela sem a competência, resposta que não é
// número, valor digitado perdido, salário-família de outro funcionário).
#include "folha/calculo/tests/folhateste.h"

#include "platform/errors/abort.h"

using namespace folha::calculo;
using namespace folha::calculo::testes;

namespace {

const QString P = QStringLiteral("P"), D = QStringLiteral("D");

// Bench for the monthly engine. The window starts at competence 01/10, which the tests rely on
// when they add rows without naming a month. f has to stay declared above motor, which is built
// from its members.
class MotorMensalTest : public ::testing::Test {
protected:
    FolhaTeste f;
    MotorCalculo motor{Motor::CalcVerb, f.ctx, f.tabelas(), f.janela, f.ui, f.pergunta};

    /// Recalcula a linha da verba.
    platform::Status recalcular(const QString &verba)
    {
        // RecalcularVerba acts on the row the dataset stands on, so the cursor goes there first.
        // With two rows of the same verba the code does not tell them apart, and the test has to
        // move the cursor itself.
        f.irPara(f.Paga, verba);
        return motor.RecalcularVerba();
    }
    // Registers the month's salary with routine 00, feeding reservoir 1 and with its four base
    // flags on, so that INSS, IRRF and FGTS calculated after it find a base. It adds no row: the
    // test does that.
    void salarioMes()
    {
        f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), P, QStringLiteral("00"), {}, {}, {}, {1}, true,
                 true, true, true});
    }
};

// The sums follow how the verbas are registered. Earnings are 1.000 + 1.200 + 80 = 2.280: the FGTS
// of 96 and the code 9997 stay out, yet 9997 still feeds reservoir 2. The deduction of 30 leaves
// 2.250 net and is taken from both reservoirs it names: 1.000 − 30 = 970 and 50 − 30 = 20. Routine
// 11 goes to the INSS total because of its routine, although it is registered here as an earning.
TEST_F(MotorMensalTest, PassagemSomaPeloCadastroEAnotaORastreamento)
{
    f.funcionario({});
    f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), P, QStringLiteral("00"), {}, {}, {}, {1}});
    f.verba({QStringLiteral("0002"), QStringLiteral("SALARIO 2"), P, QStringLiteral("00")});
    f.verba({QStringLiteral("0003"), QStringLiteral("INSS"), P, QStringLiteral("11")});
    f.verba({QStringLiteral("0004"), QStringLiteral("FGTS"), P, QStringLiteral("14")});
    f.verba({QStringLiteral("9997"), QStringLiteral("BASE"), P, QStringLiteral("01"), {}, {}, {}, {2}});
    f.verba({QStringLiteral("0005"), QStringLiteral("DESCONTO"), D, QStringLiteral("01"), {}, {}, {}, {1, 2}});
    f.linha(f.Paga, QStringLiteral("0001"), QStringLiteral("00"), {}, 1000.0);
    f.linha(f.Paga, QStringLiteral("0002"), QStringLiteral("00"), {}, 1200.0);
    f.linha(f.Paga, QStringLiteral("0003"), QStringLiteral("11"), {}, 80.0);
    f.linha(f.Paga, QStringLiteral("0004"), QStringLiteral("14"), {}, 96.0);
    f.linha(f.Paga, QStringLiteral("9997"), QStringLiteral("01"), {}, 50.0);
    f.linha(f.Paga, QStringLiteral("0005"), QStringLiteral("01"), {}, 30.0);
    ASSERT_TRUE(f.Paga.first().ok());
    ASSERT_TRUE(motor.AcumularReservatorios().ok());
    EXPECT_EQ(f.ctx.SalarioBase, Moeda::fromUnits(1200));           // a última linha da rotina 00
    EXPECT_EQ(f.ctx.INSSDescontado, Moeda::fromUnits(80));          // rotina 11 soma mesmo como provento
    EXPECT_EQ(f.ctx.TotalProventos, Moeda::fromUnits(2280));        // sem a 14 e sem a 9997
    EXPECT_EQ(f.ctx.TotalDescontos, Moeda::fromUnits(30));
    EXPECT_EQ(f.ctx.Liquido, Moeda::fromUnits(2250));
    EXPECT_EQ(f.ctx.Reservatorio[0], Moeda::fromUnits(970));
    EXPECT_EQ(f.ctx.Reservatorio[1], Moeda::fromUnits(20));         // a 9997 alimenta o reservatório
    EXPECT_TRUE(f.ctx.Rastreamento[RastReservatorio01].contains(QStringLiteral("SUBSTRAINDO: 0005 - DESCONTO\r\n")));
    EXPECT_TRUE(f.ctx.Rastreamento[RastReservatorio01 + 1].contains(QStringLiteral("SUBTRAINDO: 0005 - DESCONTO\r\n")));
    EXPECT_EQ(f.ctx.Rastreamento[RastSalarioBase],
              QStringLiteral("SOMANDO: 0001 - SALARIO\r\nSOMANDO: 0002 - SALARIO 2\r\n"));
    // The copy joins the traces under their titles, and a reservoir that no verba fed still shows
    // its title.
    const QString copia = motor.TextoRastreamento();
    EXPECT_TRUE(copia.startsWith(QStringLiteral("SALÁRIO BASE: \r\nSOMANDO: 0001 - SALARIO\r\n")));
    EXPECT_TRUE(copia.contains(QStringLiteral("RESERVATÓRIO 10: \r\n")));
}

// O cadastro de verbas é lido uma vez para as operações seguidas do motor (um
// funcionário atrás do outro); uma verba gravada no cadastro faz a próxima operação
// ler de novo, e o cálculo já usa a verba como ficou.
TEST_F(MotorMensalTest, CadastroDeVerbasLidoUmaVezAteMudar)
{
    f.funcionario({});
    f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), P, QStringLiteral("00"), {}, {}, {}, {1}});
    f.verba({QStringLiteral("0005"), QStringLiteral("DESCONTO"), D, QStringLiteral("01"), {}, {}, {}, {1}});
    f.linha(f.Paga, QStringLiteral("0001"), QStringLiteral("00"), {}, 1000.0);
    f.linha(f.Paga, QStringLiteral("0005"), QStringLiteral("01"), {}, 30.0);
    // The register is watched through its cursor: afterScroll fires as the dataset moves, so a
    // count above zero means the engine walked the register, and zero means it used the catalogue
    // it already held.
    int leituras = 0;
    f.Verbas.events().afterScroll = [&leituras](platform::db::Dataset &) {
        ++leituras;
        return platform::Status();
    };
    ASSERT_TRUE(f.Paga.first().ok());
    ASSERT_TRUE(motor.AcumularReservatorios().ok());
    EXPECT_GT(leituras, 0);
    EXPECT_EQ(f.ctx.TotalDescontos, Moeda::fromUnits(30));
    leituras = 0;
    ASSERT_TRUE(motor.AcumularReservatorios().ok());
    EXPECT_EQ(leituras, 0) << "o catálogo da operação anterior vale";
    ASSERT_TRUE(f.Verbas.locate(cf::Codigo_SemAcento, {QStringLiteral("0005")}).ok());
    ASSERT_TRUE(f.Verbas.edit().ok());
    f.Verbas.field(cf::Provento_Desconto).setAsString(P);
    ASSERT_TRUE(f.Verbas.post().ok());
    // Reset after the edit and not before it, because locate can move the cursor too and would be
    // counted as a reading by the engine. The edit turned 0005 from a deduction into an earning:
    // 1.000 + 30 = 1.030, and no deductions.
    leituras = 0;
    ASSERT_TRUE(motor.AcumularReservatorios().ok());
    EXPECT_GT(leituras, 0);
    EXPECT_EQ(f.ctx.TotalDescontos, Moeda());
    EXPECT_EQ(f.ctx.TotalProventos, Moeda::fromUnits(1030));
}

// A holiday from 20/03 to 18/04 cuts two months from opposite ends. March keeps days 1 to 19, so
// 19 × 100,00 = 1.900,00; April keeps days 19 to 30, which is 12. The title of the question
// carries the dates of the holiday record.
TEST_F(MotorMensalTest, SalarioCortadoPelasFeriasComLembrete)
{
    f.funcionario({});
    f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), P, QStringLiteral("00"), {}, {}, {}, {}, false, false,
             false, false, true});
    FolhaTeste::inserir(f.Feri, {{cf::Codigo_do_Funcionario, QStringLiteral("0001")},
                                 {cf::PGDE, QDate(2010, 3, 20)}, {cf::PGA, QDate(2010, 4, 18)}});
    f.janela.PanelCompetencia = QStringLiteral("03/10");
    f.linha(f.Paga, QStringLiteral("0001"), QStringLiteral("00"));
    ASSERT_TRUE(recalcular(QStringLiteral("0001")).ok());
    ASSERT_EQ(f.pergunta.chamadas.size(), 1u);
    EXPECT_EQ(f.pergunta.chamadas[0].titulo, QStringLiteral("Lembrete: férias de 20/03 a 18/04"));
    EXPECT_EQ(f.pergunta.chamadas[0].enunciado, QStringLiteral("Verba: VERBA 0001"));
    EXPECT_EQ(f.pergunta.chamadas[0].proposta, QStringLiteral("19,00"));
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0001")).valor, 1900.0);

    f.janela.PanelCompetencia = QStringLiteral("04/10");
    f.linha(f.Paga, QStringLiteral("0001"), QStringLiteral("00"), {}, {}, QStringLiteral("0001"), QStringLiteral("04/10"));
    // Both rows now carry verba 0001, so the April one is reached as the last row and not by its
    // code.
    ASSERT_TRUE(f.Paga.last().ok());
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    EXPECT_EQ(f.pergunta.chamadas.back().proposta, QStringLiteral("12,00"));
}

// One salary case, for competence 03/10. Empty holiday dates mean no holiday record, a null answer
// means nothing is typed and the proposal stands, and an empty admission keeps the default of the
// employee. The last two dates have initialisers so that a case can leave them out.
struct CasoSalario {
    const char *tipo;
    double salario;
    QDate inicioFerias, fimFerias;
    const char *resposta;
    const char *proposta;
    double valor;
    QDate admissao = {}, demissao = {};
};

class MotorSalarioTest : public ::testing::TestWithParam<CasoSalario> {};

TEST_P(MotorSalarioTest, DiasOuHorasDoMes)
{
    const CasoSalario c = GetParam();
    FolhaTeste f;
    FuncionarioTeste func;
    func.tipo = QString::fromLatin1(c.tipo);
    func.salario = c.salario;
    // Guarded, because an invalid date here would wipe the default admission. demissao is assigned
    // as it comes, since an invalid date there means still employed.
    if (c.admissao.isValid())
        func.admissao = c.admissao;
    func.demissao = c.demissao;
    f.funcionario(func);
    f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), P, QStringLiteral("00"), {}, {}, {}, {}, false, false,
             false, false, true});
    if (c.inicioFerias.isValid())
        FolhaTeste::inserir(f.Feri, {{cf::Codigo_do_Funcionario, QStringLiteral("0001")}, {cf::PGDE, c.inicioFerias},
                                     {cf::PGA, c.fimFerias}});
    f.janela.PanelCompetencia = QStringLiteral("03/10");
    f.linha(f.Paga, QStringLiteral("0001"), QStringLiteral("00"));
    if (c.resposta)
        f.pergunta.digitar(QString::fromLatin1(c.resposta));
    MotorCalculo motor{Motor::CalcVerb, f.ctx, f.tabelas(), f.janela, f.ui, f.pergunta};
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    ASSERT_EQ(f.pergunta.chamadas.size(), 1u);
    EXPECT_EQ(f.pergunta.chamadas[0].proposta, QString::fromLatin1(c.proposta));
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0001")).valor, c.valor);
}

// Whole and broken months are worked out differently. March has 31 days, but the whole month is
// offered as 30,00 and pays the salary itself, 1.000,01. Typing 29 goes back to 3.000,00 / 30 × 29
// = 2.900,00. A broken month counts calendar days: a holiday ending on 15/03 leaves 16 to 31, 16
// days and 1.600,00; an admission on 22/03 leaves 10 days and 1.000,00. An employee outside the
// month gets 0,00, and not a minimum of one day.
INSTANTIATE_TEST_SUITE_P(
    Salario, MotorSalarioTest,
    ::testing::Values(
        // Mês inteiro do mensalista: o salário inteiro, não S / 30 × 30.
        CasoSalario{"1", 1000.01, {}, {}, nullptr, "30,00", 1000.01},
        CasoSalario{"1", 3000, {}, {}, "29", "30,00", 2900},
        // Horista de 220 horas no mês inteiro.
        CasoSalario{"2", 10, {}, {}, nullptr, "220,00", 2200},
        // Férias desde o primeiro dia: zero dias, também para o horista (não um dia).
        CasoSalario{"1", 3000, QDate(2010, 3, 1), QDate(2010, 4, 30), nullptr, "0,00", 0},
        CasoSalario{"2", 10, QDate(2010, 3, 1), QDate(2010, 4, 30), nullptr, "0,00", 0},
        // Demitido no meio das férias que começaram no dia 1º: nenhum dia de salário
        // no mês, e não o mês inteiro.
        CasoSalario{"1", 3000, QDate(2010, 3, 1), QDate(2010, 3, 20), nullptr, "0,00", 0, {}, QDate(2010, 3, 15)},
        // Admitido depois do mês ou demitido antes dele (ainda ativo no cadastro):
        // nenhum dia no mês, nenhum salário.
        CasoSalario{"1", 3000, {}, {}, nullptr, "0,00", 0, QDate(2010, 4, 10)},
        CasoSalario{"1", 3000, {}, {}, nullptr, "0,00", 0, {}, QDate(2010, 2, 15)},
        CasoSalario{"2", 10, {}, {}, nullptr, "0,00", 0, QDate(2010, 4, 10)},
        // Dois registros de férias que juntos cobrem o mês.
        CasoSalario{"1", 3000, QDate(2010, 2, 20), QDate(2010, 3, 15), nullptr, "16,00", 1600},
        CasoSalario{"1", 3000, {}, {}, nullptr, "10,00", 1000, QDate(2010, 3, 22)}));

// The net is taken up to the next whole real: 1.234,56 needs 0,44. On the second run the row
// already holds 0,44; if that were counted, the net would be 1.235,00 and the result 1,00, so the
// repeated 0,44 shows that it is left out. The last step covers the other edge: a net that is
// already whole, 1.234,00, still moves up, by 1,00.
TEST_F(MotorMensalTest, ArredondamentoLevaOLiquidoAoRealSeguinte)
{
    f.funcionario({});
    f.verba({QStringLiteral("0001"), QStringLiteral("VALOR"), P, QStringLiteral("01")});
    f.verba({QStringLiteral("0024"), QStringLiteral("ARREDONDAMENTO"), P, QStringLiteral("24")});
    f.linha(f.Paga, QStringLiteral("0001"), QStringLiteral("01"), {}, 1234.56);
    f.linha(f.Paga, QStringLiteral("0024"), QStringLiteral("24"));
    ASSERT_TRUE(recalcular(QStringLiteral("0024")).ok());
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0024")).valor, 0.44);
    // O arredondamento anterior não entra no líquido que o novo arredonda.
    ASSERT_TRUE(recalcular(QStringLiteral("0024")).ok());
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0024")).valor, 0.44);

    ASSERT_TRUE(f.Paga.first().ok());
    ASSERT_TRUE(f.Paga.edit().ok());
    ASSERT_TRUE(f.Paga.field(cf::Valor).setValue(1234.0));
    ASSERT_TRUE(f.Paga.post().ok());
    ASSERT_TRUE(recalcular(QStringLiteral("0024")).ok());
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0024")).valor, 1.0);
}

// Registered as a deduction, routine 24 does not round: it takes back what the month before had
// added. From 01/10 the month before is 12/09, across the year. The row found there has another
// verba code, 9996, so the search cannot rest on 0025.
TEST_F(MotorMensalTest, ArredondamentoDescontadoVemDaCompetenciaAnterior)
{
    f.funcionario({});
    f.verba({QStringLiteral("0025"), QStringLiteral("ARRED ANTERIOR"), D, QStringLiteral("24")});
    f.linha(f.Paga, QStringLiteral("9996"), QStringLiteral("24"), {}, 0.73, QStringLiteral("0001"),
            QStringLiteral("12/09"));
    f.linha(f.Paga, QStringLiteral("0025"), QStringLiteral("24"));
    // As linhas da folha mostram só a competência da janela.
    ASSERT_TRUE(f.Paga.setFilterCallback([](platform::db::Dataset &d) {
                          return d.field(cf::Competencia_SemAcento).asString() == QStringLiteral("01/10");
                      }).ok());
    // From here on the 12/09 row is hidden in Paga. The engine has to find the 0,73 all the same,
    // so its search cannot depend on what this filter lets through.
    ASSERT_TRUE(f.Paga.setFiltered(true).ok());
    ASSERT_TRUE(recalcular(QStringLiteral("0025")).ok());
    EXPECT_EQ(f.ctx.TituloPergunta, QStringLiteral("Arredond. da comp. 12/09"));
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0025")).valor, 0.73);
}

TEST_F(MotorMensalTest, ValorArredondadoNaGravacaoAntesDeSerSomado)
{
    // Cada linha vai a centavos quando é gravada (o meio centavo para longe do
    // zero, a regra da gravação da folha), antes que a passagem seguinte a some:
    // 10,005 + 10,005 dá 10,01 + 10,01 = 20,02 nos totais, não 20,01.
    f.funcionario({});
    f.verba({QStringLiteral("0001"), QStringLiteral("BASE"), P, QStringLiteral("01"), {}, {}, {}, {1}});
    // The percentage has four decimals so that the product falls on a half cent: 1.000,00 × 1,0005
    // % = 10,005. Both percentages are taken on reservoir 1, which only 0001 feeds, so the second
    // has the same base as the first.
    f.verba({QStringLiteral("0005"), QStringLiteral("PERC"), P, QStringLiteral("05"), QStringLiteral("1,0005"),
             QStringLiteral("001"), QStringLiteral("01")});
    f.verba({QStringLiteral("0006"), QStringLiteral("PERC 2"), P, QStringLiteral("05"), QStringLiteral("1,0005"),
             QStringLiteral("001"), QStringLiteral("01")});
    f.verba({QStringLiteral("9999"), QStringLiteral("TOTAL P"), P, QStringLiteral("90")});
    f.linha(f.Paga, QStringLiteral("0001"), QStringLiteral("01"), {}, 1000.0);
    f.linha(f.Paga, QStringLiteral("0005"), QStringLiteral("05"));
    f.linha(f.Paga, QStringLiteral("0006"), QStringLiteral("05"));
    f.linha(f.Paga, QStringLiteral("9999"), QStringLiteral("90"));
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0005")).valor, 10.01);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("9999")).valor, 1020.02);
}

// The holidays already used 2.000,00 of the month's base. The rate is picked on the sum, 1.500,00
// + 2.000,00 = 3.500,00, which lands in 11 %, but the base is what remains up to the ceiling:
// 3.038,99 − 2.000,00 = 1.038,99, and 11 % of it is 114,29. Without the holiday row, 2.000,00 is
// exactly the second limit and pays 9 %, 180,00: a limit belongs to the band it closes.
TEST_F(MotorMensalTest, INSSComABaseDasFeriasDaCompetencia)
{
    f.funcionario({});
    f.inss(QStringLiteral("01/10"), 1000, QStringLiteral("8"), 2000, QStringLiteral("9"), 3000, QStringLiteral("10"),
           3038.99, QStringLiteral("11"));
    f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), P, QStringLiteral("01"), {}, {}, {}, {}, true});
    f.verba({QStringLiteral("0011"), QStringLiteral("INSS"), D, QStringLiteral("11")});
    f.linha(f.PagF, QStringLiteral("0011"), QStringLiteral("11"));
    ASSERT_TRUE(f.PagF.edit().ok());
    ASSERT_TRUE(f.PagF.field(cf::Base_de_Calculo).setValue(2000.0));
    ASSERT_TRUE(f.PagF.post().ok());
    f.linha(f.Paga, QStringLiteral("0001"), QStringLiteral("01"), {}, 1500.0);
    f.linha(f.Paga, QStringLiteral("0011"), QStringLiteral("11"));
    ASSERT_TRUE(recalcular(QStringLiteral("0011")).ok());
    auto l = f.linhaDe(f.Paga, QStringLiteral("0011"));
    EXPECT_DOUBLE_EQ(l.base, 1038.99);
    EXPECT_EQ(l.referencia, QStringLiteral("11"));
    EXPECT_DOUBLE_EQ(l.valor, 114.29);

    // Sem férias, uma base igual ao limite da faixa 2 fica na faixa 2.
    ASSERT_TRUE(f.PagF.first().ok());
    ASSERT_TRUE(f.PagF.deleteRecord().ok());
    ASSERT_TRUE(f.Paga.first().ok());
    ASSERT_TRUE(f.Paga.edit().ok());
    ASSERT_TRUE(f.Paga.field(cf::Valor).setValue(2000.0));
    ASSERT_TRUE(f.Paga.post().ok());
    ASSERT_TRUE(recalcular(QStringLiteral("0011")).ok());
    l = f.linhaDe(f.Paga, QStringLiteral("0011"));
    EXPECT_EQ(l.referencia, QStringLiteral("9"));
    EXPECT_DOUBLE_EQ(l.valor, 180.0);
}

// With occurrence 05 the engine does not work out a contribution. It warns once and writes
// reference, value and base as zero, although the table has the competence and the 1.500,00 would
// fall in a band. The call still succeeds: this warning is not an abort.
TEST_F(MotorMensalTest, OcorrenciaDeVariosVinculosAvisaEZeraOINSS)
{
    FuncionarioTeste func;
    func.ocorrenciaFgts = QStringLiteral("05");
    f.funcionario(func);
    f.inss2010(QStringLiteral("01/10"));
    f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), P, QStringLiteral("01"), {}, {}, {}, {}, true});
    f.verba({QStringLiteral("0011"), QStringLiteral("INSS"), D, QStringLiteral("11")});
    f.linha(f.Paga, QStringLiteral("0001"), QStringLiteral("01"), {}, 1500.0);
    f.linha(f.Paga, QStringLiteral("0011"), QStringLiteral("11"));
    ASSERT_TRUE(recalcular(QStringLiteral("0011")).ok());
    ASSERT_EQ(f.ui.mensagens().size(), 1);
    EXPECT_TRUE(f.ui.mensagens()[0].startsWith(QStringLiteral("No cadastro deste funcionário")));
    const auto l = f.linhaDe(f.Paga, QStringLiteral("0011"));
    EXPECT_EQ(l.referencia, QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(l.valor, 0.0);
    EXPECT_DOUBLE_EQ(l.base, 0.0);
}

// One income tax case against the 2010 table. base is the income before deductions; the base the
// engine must store is worked out in the test from the other fields. The routine decides whether
// the minimum applies (12) or not (1A).
struct CasoIRRF {
    double base;
    double inss;
    double dependentes;
    const char *rotina;
    double valor;
    const char *referencia;
};

class MotorIRRFTest : public ::testing::TestWithParam<CasoIRRF> {};

// The INSS is not handed to the tax: it is a row of routine 11, and the engine picks it up from
// its pass over the rows. Where the case has no INSS the row is still there, with 0,00. The
// dependants come from the employee and take 150,69 each off the base.
TEST_P(MotorIRRFTest, FaixaDeducaoDependentesEMinimo)
{
    const CasoIRRF c = GetParam();
    FolhaTeste f;
    FuncionarioTeste func;
    func.dependentes = c.dependentes;
    f.funcionario(func);
    f.irrf2010(QStringLiteral("01/10"));
    f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), P, QStringLiteral("01"), {}, {}, {}, {}, false, true});
    f.verba({QStringLiteral("0011"), QStringLiteral("INSS"), D, QStringLiteral("11")});
    f.verba({QStringLiteral("0012"), QStringLiteral("IRRF"), D, QString::fromLatin1(c.rotina)});
    f.linha(f.Paga, QStringLiteral("0001"), QStringLiteral("01"), {}, c.base);
    f.linha(f.Paga, QStringLiteral("0011"), QStringLiteral("11"), {}, c.inss);
    f.linha(f.Paga, QStringLiteral("0012"), QString::fromLatin1(c.rotina));
    f.irPara(f.Paga, QStringLiteral("0012"));
    MotorCalculo motor{Motor::CalcVerb, f.ctx, f.tabelas(), f.janela, f.ui, f.pergunta};
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    const auto l = f.linhaDe(f.Paga, QStringLiteral("0012"));
    EXPECT_DOUBLE_EQ(l.base, c.base - c.inss - 150.69 * c.dependentes);
    EXPECT_DOUBLE_EQ(l.valor, c.valor);
    EXPECT_EQ(l.referencia, QString::fromLatin1(c.referencia));
}

// The rate applies to the whole base and the band then takes off a fixed amount: 15 % of 2.368,62
// is 355,29, brought down to 74,35. Likewise 7,5 % of 1.632,27 is 122,42, brought down to 9,99:
// under the minimum of 10,00, so routine 12 stores value 0 and reference 0, while 1A stores 9,99
// and 7,5. A base equal to a limit stays in the lower band.
INSTANTIATE_TEST_SUITE_P(IRRF, MotorIRRFTest,
                         ::testing::Values(
                             // 3000 − 330 − 2 × 150,69 = 2368,62 na faixa de 15 %.
                             CasoIRRF{3000, 330, 2, "12", 74.35, "15"},
                             // Imposto de 9,99: a 12 não retém, a 1A retém.
                             CasoIRRF{1632.27, 0, 0, "12", 0, "0"}, CasoIRRF{1632.27, 0, 0, "1A", 9.99, "7,5"},
                             // Abaixo do primeiro limite: nada.
                             CasoIRRF{1000, 0, 0, "12", 0, "0"},
                             // Base igual ao primeiro limite, com a 1A: nada, referência "0".
                             CasoIRRF{1499.15, 0, 0, "1A", 0, "0"},
                             // Base igual ao limite 4 (= limite 5): faixa 4.
                             CasoIRRF{3743.19, 0, 0, "12", 336.6, "22,5"}));

// O IRRF da `rotina` recalculado em 11/26, com a tabela como vem com o programa, sobre
// o `salario` do mês.
auto irrf2026(const char *rotina, double salario)
{
    // Each call builds its own bench, so the routines compared do not share rows. The row is
    // returned as a copy, since f is gone when the function ends.
    FolhaTeste f;
    f.funcionario({});
    f.irrf2025(QStringLiteral("11/26"));
    f.janela.PanelCompetencia = QStringLiteral("11/26");
    f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), P, QStringLiteral("01"), {}, {}, {}, {}, false, true});
    f.verba({QStringLiteral("0012"), QStringLiteral("IRRF"), D, QString::fromLatin1(rotina)});
    f.linha(f.Paga, QStringLiteral("0001"), QStringLiteral("01"), {}, salario);
    f.linha(f.Paga, QStringLiteral("0012"), QString::fromLatin1(rotina));
    f.irPara(f.Paga, QStringLiteral("0012"));
    MotorCalculo motor{Motor::CalcVerb, f.ctx, f.tabelas(), f.janela, f.ui, f.pergunta};
    // EXPECT and not ASSERT: ASSERT leaves through an empty return, which does not compile in a
    // function that returns a value.
    EXPECT_TRUE(motor.RecalcularVerba().ok());
    return f.linhaDe(f.Paga, QStringLiteral("0012"));
}

// Em 2026, com a tabela como vem com o programa (alíquota "0,00" na primeira faixa) e
// a base (3.036,00 menos o desconto simplificado de 607,20) igual ao primeiro limite:
// a 1A não tem imposto nem redução e mostra a alíquota da faixa; a 12 zera a
// referência pelo mínimo de R$ 10,00.
TEST(MotorIRRF2026Test, BaseNoPrimeiroLimiteMostraAAliquotaDaFaixa)
{
    for (const auto &[rotina, referencia] : {std::pair{"1A", "0,00"}, std::pair{"12", "0"}}) {
        SCOPED_TRACE(rotina);
        const auto l = irrf2026(rotina, 3036.0);
        EXPECT_DOUBLE_EQ(l.base, 2428.80);
        EXPECT_DOUBLE_EQ(l.valor, 0.0);
        EXPECT_EQ(l.referencia, QString::fromLatin1(referencia));
    }
}

// Sem rendimento no mês (salário zero), o desconto simplificado de 607,20 não deixa a
// base do IRRF negativa: ela fica em zero.
TEST(MotorIRRF2026Test, SemRendimentoABaseNaoFicaNegativa)
{
    for (const char *rotina : {"12", "1A"}) {
        SCOPED_TRACE(rotina);
        const auto l = irrf2026(rotina, 0.0);
        // The base is checked as well as the value, because a tax of zero could also come out of a
        // base of −607,20.
        EXPECT_DOUBLE_EQ(l.base, 0.0);
        EXPECT_DOUBLE_EQ(l.valor, 0.0);
    }
}

// Uma regra do IRRF em toda folha que paga o rendimento: o desconto simplificado quando
// dá a base menor e, desde 01/2026, a redução medida pelos rendimentos da própria
// rotina (o 13º e as férias à parte do salário). Os valores de 2025 e 2026 são os dos
// exemplos da Receita Federal (4.000,00 com 373,41 de INSS; 6.000,00 com 649,60).
struct CasoRegraIRRF {
    const char *folha;
    Motor motor;
    const char *competencia;
    const char *rotinaRendimento;
    double rendimento;
    const char *rotinaINSS;
    // Zero leaves the INSS verba and its row out of the case, and rotinaINSS is then not read.
    double inss;
    const char *rotinaIRRF;
    double base, valor;
};

class MotorRegraIRRFTest : public ::testing::TestWithParam<CasoRegraIRRF> {};

// The same rows, income, INSS when there is one and tax, are laid in whichever payroll the case
// names, so the cases differ by engine, table, month, amounts and routine codes. The verba codes
// are made from the routines, 00 + 85 = 0085, which keeps them distinct as long as a case does not
// repeat a routine.
TEST_P(MotorRegraIRRFTest, MesmaRegraEmCadaFolha)
{
    const CasoRegraIRRF c = GetParam();
    SCOPED_TRACE(c.folha);
    FolhaTeste f;
    f.funcionario({});
    f.janela.PanelCompetencia = QString::fromLatin1(c.competencia);
    f.irrf2025(f.janela.PanelCompetencia);
    TabelasCalculo t = c.motor == Motor::CalcDec2 ? f.tabelasDecimo(true) : f.tabelas();
    Table &folha = c.motor == Motor::CalcDec2   ? f.PgD2
                   : c.motor == Motor::CalcFeri ? f.PgF2
                   : c.motor == Motor::CalcResc ? f.PagR
                                                : f.Paga;
    const QString rendimento = QStringLiteral("00") + QString::fromLatin1(c.rotinaRendimento);
    const QString irrf = QStringLiteral("00") + QString::fromLatin1(c.rotinaIRRF);
    // The second base flag marks the income as subject to IRRF; without it the tax would find no
    // base.
    f.verba({rendimento, QStringLiteral("RENDIMENTO"), P, QString::fromLatin1(c.rotinaRendimento), {}, {}, {}, {},
             false, true});
    f.linha(folha, rendimento, QString::fromLatin1(c.rotinaRendimento), {}, c.rendimento);
    if (c.inss > 0) {
        const QString inss = QStringLiteral("00") + QString::fromLatin1(c.rotinaINSS);
        f.verba({inss, QStringLiteral("INSS"), D, QString::fromLatin1(c.rotinaINSS)});
        f.linha(folha, inss, QString::fromLatin1(c.rotinaINSS), {}, c.inss);
    }
    f.verba({irrf, QStringLiteral("IRRF"), D, QString::fromLatin1(c.rotinaIRRF)});
    f.linha(folha, irrf, QString::fromLatin1(c.rotinaIRRF));
    f.irPara(folha, irrf);
    MotorCalculo motor{c.motor, f.ctx, t, f.janela, f.ui, f.pergunta};
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    const auto l = f.linhaDe(folha, irrf);
    EXPECT_DOUBLE_EQ(l.base, c.base);
    EXPECT_DOUBLE_EQ(l.valor, c.valor);
}

// The larger deduction wins, INSS or 607,20. For 4.000,00 the simplified one beats 373,41; for
// 6.000,00 the INSS of 649,60 beats it, giving 5.350,40. The reduction shows in the 2026 cases
// alone: with 4.000,00 it takes the whole tax of 114,76, and with 6.000,00 it is 179,75. The tests
// are named by index because the labels have accents, and a GoogleTest name takes only ASCII
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    IRRF, MotorRegraIRRFTest,
    ::testing::Values(
        // O salário do mês: 4.000,00 − 607,20 = 3.392,80 a 15 % − 394,16; em 2026, com
        // 6.000,00, (6.000,00 − 649,60) × 27,5 % − 908,73 = 562,63, menos 179,75.
        CasoRegraIRRF{"mensal", Motor::CalcVerb, "12/25", "01", 4000, "11", 373.41, "12", 3392.80, 114.76},
        CasoRegraIRRF{"mensal", Motor::CalcVerb, "01/26", "01", 6000, "11", 649.60, "12", 5350.40, 382.88},
        // O 13º na folha da 2ª parcela e na rescisão: o mesmo imposto. Em 2026, o 13º
        // de 4.000,00 (INSS 368,60) tem redução de todo o imposto.
        CasoRegraIRRF{"13º", Motor::CalcDec2, "12/25", "01", 4000, "11", 373.41, "12", 3392.80, 114.76},
        CasoRegraIRRF{"13º", Motor::CalcResc, "12/25", "70", 4000, "84", 373.41, "85", 3392.80, 114.76},
        CasoRegraIRRF{"13º", Motor::CalcDec2, "12/26", "01", 4000, "11", 368.60, "12", 3392.80, 0},
        CasoRegraIRRF{"13º", Motor::CalcResc, "12/26", "70", 4000, "84", 368.60, "85", 3392.80, 0},
        CasoRegraIRRF{"13º", Motor::CalcResc, "12/26", "70", 6000, "84", 649.60, "85", 5350.40, 382.88},
        // As férias na folha de férias e na rescisão (sem INSS): 6.000,00 − 607,20 =
        // 5.392,80; 574,29 − 179,75.
        CasoRegraIRRF{"férias", Motor::CalcFeri, "07/26", "01", 6000, "11", 0, "12", 5392.80, 394.54},
        CasoRegraIRRF{"férias", Motor::CalcResc, "07/26", "71", 6000, "84", 0, "86", 5392.80, 394.54},
        // O salário da rescisão.
        CasoRegraIRRF{"rescisão", Motor::CalcResc, "07/26", "01", 6000, "11", 649.60, "87", 5350.40, 382.88}),
    [](const auto &i) { return "Caso" + std::to_string(i.index); });

// The quota is chosen by the INSS base and then cut to the days in the reference of the salary
// row: 800,00 is under the first limit, so 25,00, and 15 days give 25,00 / 30 × 15 = 12,50. The
// row keeps the full quota as its base. The amount paid is also left in the context, where the
// percentage over earnings finds it. At 2.500,00, above the limit of 2.000,00, the same child
// gives nothing.
TEST_F(MotorMensalTest, SalarioFamiliaProporcionalAosDias)
{
    f.funcionario({});
    f.salfam(QStringLiteral("01/10"), 1000, 25, 2000, 10);
    // The child is 4 years old in 01/10 and has both marks on, so it counts as one quota, the 1 in
    // the reference. The row carries the codes of the company and of the employee.
    FolhaTeste::inserir(f.Depen, {{cf::Codigo_da_empresa_SemAcento, QStringLiteral("0001")},
                                  {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0001")},
                                  {cf::Data_de_Nascimento, QDate(2005, 5, 1)}, {cf::Cota_SF, true},
                                  {cf::Situacao, true}});
    f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), P, QStringLiteral("01"), {}, {}, {}, {}, true});
    f.verba({QStringLiteral("0013"), QStringLiteral("SAL FAMILIA"), P, QStringLiteral("13")});
    f.linha(f.Paga, QStringLiteral("0001"), QStringLiteral("01"), QStringLiteral("15"), 800.0);
    f.linha(f.Paga, QStringLiteral("0013"), QStringLiteral("13"));
    ASSERT_TRUE(recalcular(QStringLiteral("0013")).ok());
    auto l = f.linhaDe(f.Paga, QStringLiteral("0013"));
    EXPECT_EQ(l.referencia, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(l.base, 25.0);
    EXPECT_DOUBLE_EQ(l.valor, 12.5);
    EXPECT_EQ(f.ctx.ValorSalarioFamilia, MoedaDe(12.5));

    // Base do INSS acima do segundo limite: cota zero.
    ASSERT_TRUE(f.Paga.first().ok());
    ASSERT_TRUE(f.Paga.edit().ok());
    ASSERT_TRUE(f.Paga.field(cf::Valor).setValue(2500.0));
    ASSERT_TRUE(f.Paga.post().ok());
    ASSERT_TRUE(recalcular(QStringLiteral("0013")).ok());
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0013")).valor, 0.0);
}

struct CasoFGTS {
    const char *competencia;
    bool simples;
    const char *fpas;
    const char *tipoFgts;
    bool optante;
    const char *aliquota;
};

class MotorFGTSTest : public ::testing::TestWithParam<CasoFGTS> {};

// Just the reference step is called, because the rate is decided there and left in ctx.Resposta.
// Its result has two layers: ok() tells that the step did not fail, and the value inside tells
// that the engine has steps for the routine.
TEST_P(MotorFGTSTest, AliquotaPorCompetenciaEmpresaETipo)
{
    const CasoFGTS c = GetParam();
    FolhaTeste f;
    FuncionarioTeste func;
    func.tipoFgts = QString::fromLatin1(c.tipoFgts);
    func.optanteFgts = c.optante;
    f.funcionario(func);
    ASSERT_TRUE(f.Empresas.first().ok());
    ASSERT_TRUE(f.Empresas.edit().ok());
    ASSERT_TRUE(f.Empresas.field(cf::Empresa_optante_Simples).setValue(c.simples));
    ASSERT_TRUE(f.Empresas.field(cf::Codigo_FPAS).setValue(QString::fromLatin1(c.fpas)));
    ASSERT_TRUE(f.Empresas.post().ok());
    f.janela.PanelCompetencia = QString::fromLatin1(c.competencia);
    f.verba({QStringLiteral("0014"), QStringLiteral("FGTS"), P, QStringLiteral("14")});
    f.linha(f.Paga, QStringLiteral("0014"), QStringLiteral("14"));
    MotorCalculo motor{Motor::CalcVerb, f.ctx, f.tabelas(), f.janela, f.ui, f.pergunta};
    auto r = motor.Referencia(QStringLiteral("14"));
    ASSERT_TRUE(r.ok() && *r);
    EXPECT_EQ(f.ctx.Resposta, QString::fromLatin1(c.aliquota));
}

// The extra half point is checked on both sides of its edges: 10/01 and 12/06 give 8,5, while
// 09/01 and 01/07 give 8,0. In 12/06 a company in the Simples or with FPAS 604 stays at 8,0. Type
// 07 pays 2,0, and type 06 depends on the option: 8,0 with it, 0 without it.
INSTANTIATE_TEST_SUITE_P(FGTS, MotorFGTSTest,
                         ::testing::Values(CasoFGTS{"09/01", false, "507", "01", true, "8,0"},
                                           CasoFGTS{"10/01", false, "507", "01", true, "8,5"},
                                           CasoFGTS{"12/06", false, "507", "01", true, "8,5"},
                                           CasoFGTS{"01/07", false, "507", "01", true, "8,0"},
                                           CasoFGTS{"12/06", true, "507", "01", true, "8,0"},
                                           CasoFGTS{"12/06", false, "604", "01", true, "8,0"},
                                           CasoFGTS{"05/10", false, "507", "07", true, "2,0"},
                                           CasoFGTS{"05/10", false, "507", "06", false, "0"},
                                           CasoFGTS{"05/10", false, "507", "06", true, "8,0"}));

// The whole month in one run, on 3.000,00. INSS is 11 %, 330,00. The tax uses what is left,
// 2.670,00, and gives 119,56, so the INSS row has to be ahead of it. FGTS is 240,00 and, although
// registered as an earning, is in no total: deductions are 330,00 + 119,56 = 449,56 and the net is
// 2.550,44.
TEST_F(MotorMensalTest, FolhaDoMesDeUmFuncionario)
{
    f.funcionario({});
    f.inss2010(QStringLiteral("01/10"));
    f.irrf2010(QStringLiteral("01/10"));
    salarioMes();
    f.verba({QStringLiteral("0011"), QStringLiteral("INSS"), D, QStringLiteral("11")});
    f.verba({QStringLiteral("0012"), QStringLiteral("IRRF"), D, QStringLiteral("12")});
    f.verba({QStringLiteral("0014"), QStringLiteral("FGTS"), P, QStringLiteral("14")});
    // Os totais são as verbas 9997, 9998 e 9999, que não entram em nenhum total.
    f.verba({QStringLiteral("9997"), QStringLiteral("TOTAL PROV"), P, QStringLiteral("90")});
    f.verba({QStringLiteral("9998"), QStringLiteral("TOTAL DESC"), D, QStringLiteral("91")});
    f.verba({QStringLiteral("9999"), QStringLiteral("LIQUIDO"), P, QStringLiteral("93")});
    // The rows go in without a routine, so the right results also show that the routine is taken
    // from the register. The totals come last because they add up what the rows before them left.
    for (const char *v : {"0001", "0011", "0012", "0014", "7777", "9997", "9998", "9999"})
        f.linha(f.Paga, QString::fromLatin1(v), QString());
    // A 7777 não está no cadastro: é avisada e fica fora da conta.
    ASSERT_TRUE(f.Paga.first().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    EXPECT_EQ(f.ui.mensagens().size(), 1);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0001")).valor, 3000.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0011")).valor, 330.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0012")).valor, 119.56);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0014")).valor, 240.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("9997")).valor, 3000.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("9998")).valor, 449.56);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("9999")).valor, 2550.44);
    EXPECT_EQ(f.linhaDe(f.Paga, QStringLiteral("0011")).referencia, QStringLiteral("11"));
}

// The INSS table has 12/09, but the month is 01/10. Borrowing that row would give a plausible
// value for the wrong month, so the step stops. The status is a silent abort because the message
// has already been shown: the caller has to stop without showing another. Reference 8 and value
// 123,00 remain as they were.
TEST_F(MotorMensalTest, TabelaSemACompetenciaParaOPassoEDeixaALinha)
{
    f.funcionario({});
    f.inss2010(QStringLiteral("12/09"));
    f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), P, QStringLiteral("01"), {}, {}, {}, {}, true});
    f.verba({QStringLiteral("0011"), QStringLiteral("INSS"), D, QStringLiteral("11")});
    f.linha(f.Paga, QStringLiteral("0001"), QStringLiteral("01"), {}, 1500.0);
    f.linha(f.Paga, QStringLiteral("0011"), QStringLiteral("11"), QStringLiteral("8"), 123.0);
    const auto s = recalcular(QStringLiteral("0011"));
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(platform::ui::isSilentAbort(s));
    EXPECT_EQ(f.ui.mensagens(), QStringList{QStringLiteral("Tabela de INSS: Competência não encontrada.")});
    const auto l = f.linhaDe(f.Paga, QStringLiteral("0011"));
    EXPECT_DOUBLE_EQ(l.valor, 123.0);  // não foi calculada com as taxas de 12/09
    EXPECT_EQ(l.referencia, QStringLiteral("8"));
}

// Numa corrida, a linha da competência da tabela de INSS é lida uma vez: uma mudança
// nela no meio da corrida vale na corrida seguinte. Fora de corrida (a janela), cada
// recálculo lê a tabela de novo.
TEST_F(MotorMensalTest, TaxasLidasUmaVezNaCorridaENovasDepoisDela)
{
    f.funcionario({});
    f.inss2010(QStringLiteral("01/10"));
    salarioMes();
    f.verba({QStringLiteral("0011"), QStringLiteral("INSS"), D, QStringLiteral("11")});
    for (const char *v : {"0001", "0011"})
        f.linha(f.Paga, QString::fromLatin1(v), QString());
    // Raises the first limit to 3.500,00 along with the rate, so that the salary of 3.000,00 moves
    // into the first band: 10 gives 300,00 and 9 gives 270,00, against the 330,00 of the 11 % band
    // before the change.
    const auto mudarPrimeiraFaixa = [this](const char *percentual) {
        ASSERT_TRUE(f.INSS.first().ok());
        ASSERT_TRUE(f.INSS.edit().ok());
        ASSERT_TRUE(f.INSS.field(cf::Percentual1).setValue(QString::fromLatin1(percentual)));
        ASSERT_TRUE(f.INSS.field(cf::INSS1).setValue(3500.0));
        ASSERT_TRUE(f.INSS.post().ok());
    };
    const auto inss = [this] {
        EXPECT_TRUE(f.Paga.first().ok());
        EXPECT_TRUE(motor.RecalcularVerbas().ok());
        return f.linhaDe(f.Paga, QStringLiteral("0011")).valor;
    };
    // Opens the run: until the call with false, the engine keeps the INSS row it read first. A run
    // left open would go on using the old rates, so the two calls go in pairs.
    motor.ManterTaxasDaCorrida(true);
    EXPECT_DOUBLE_EQ(inss(), 330.0);
    mudarPrimeiraFaixa("10");
    EXPECT_DOUBLE_EQ(inss(), 330.0) << "a linha lida no começo da corrida";
    motor.ManterTaxasDaCorrida(false);
    EXPECT_DOUBLE_EQ(inss(), 300.0) << "a corrida acabou: a tabela é lida de novo";
    mudarPrimeiraFaixa("9");
    EXPECT_DOUBLE_EQ(inss(), 270.0) << "fora de corrida, cada recálculo lê a tabela";
}

// The order is the point. Recalculating 0001 first leaves the register on a verba that exists,
// with a fixed value of 77; if the failed search for 7777 went on from there, its row would
// receive 77 and not keep 5,00. The call returns ok and the warning names the code: the row is
// skipped, not treated as an error.
TEST_F(MotorMensalTest, VerbaForaDoCadastroEAvisadaENaoCalculada)
{
    f.funcionario({});
    f.verba({QStringLiteral("0001"), QStringLiteral("FIXO"), P, QStringLiteral("0A"), {}, {}, {}, {}, false, false,
             false, false, false, 77});
    f.linha(f.Paga, QStringLiteral("0001"), QStringLiteral("0A"));
    f.linha(f.Paga, QStringLiteral("7777"), QStringLiteral("0A"), {}, 5.0);
    ASSERT_TRUE(recalcular(QStringLiteral("0001")).ok());  // o cadastro fica na 0001
    ASSERT_TRUE(recalcular(QStringLiteral("7777")).ok());
    EXPECT_EQ(f.ui.mensagens().size(), 1);
    EXPECT_TRUE(f.ui.mensagens()[0].contains(QStringLiteral("7777")));
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("7777")).valor, 5.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0001")).valor, 77.0);
}

// The answer has to be read as a number before anything is written. "dez" makes the call fail, and
// reference, value and base are checked together so that a half-written row, with a new reference
// beside an old value, does not pass.
TEST_F(MotorMensalTest, RespostaQueNaoENumeroDeixaALinhaInteira)
{
    f.funcionario({});
    f.verba({QStringLiteral("0002"), QStringLiteral("HORAS"), P, QStringLiteral("02"), QStringLiteral("150"),
             QStringLiteral("006"), {}, {}, false, false, false, false, true});
    f.linha(f.Paga, QStringLiteral("0002"), QStringLiteral("02"), QStringLiteral("4"), 81.82);
    ASSERT_TRUE(f.Paga.edit().ok());
    ASSERT_TRUE(f.Paga.field(cf::Base_de_Calculo).setValue(20.45));
    ASSERT_TRUE(f.Paga.post().ok());
    f.pergunta.digitar(QStringLiteral("dez"));
    EXPECT_FALSE(recalcular(QStringLiteral("0002")).ok());
    const auto l = f.linhaDe(f.Paga, QStringLiteral("0002"));
    EXPECT_EQ(l.referencia, QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(l.valor, 81.82);
    EXPECT_DOUBLE_EQ(l.base, 20.45);
}

TEST_F(MotorMensalTest, HorasComValorHorarioArredondado)
{
    // 1.000,00 / 220 × 150 % = 6,8181… arredondado a 6,82; 10 horas dão 68,20.
    FuncionarioTeste func;
    func.salario = 1000;
    f.funcionario(func);
    f.verba({QStringLiteral("0002"), QStringLiteral("HORAS"), P, QStringLiteral("02"), QStringLiteral("150"),
             QStringLiteral("006"), {}, {}, false, false, false, false, true});
    f.linha(f.Paga, QStringLiteral("0002"), QStringLiteral("02"));
    f.pergunta.digitar(QStringLiteral("10"));
    ASSERT_TRUE(recalcular(QStringLiteral("0002")).ok());
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0002")).valor, 68.2);
}

// Neither verba asks. The 250,00 was typed, and routine 01 has nothing to recompute it from, so a
// recalculation that cleared it would lose it for good. Routine 35 has no place in the monthly
// payroll: its row is deleted and not zeroed, which is why one row remains.
TEST_F(MotorMensalTest, RecalcularTodasGuardaOValorDigitadoEApagaAsDeOutraFolha)
{
    f.funcionario({});
    f.verba({QStringLiteral("0050"), QStringLiteral("COMISSAO"), P, QStringLiteral("01")});
    f.verba({QStringLiteral("0035"), QStringLiteral("ADIANT 13"), D, QStringLiteral("35")});
    f.linha(f.Paga, QStringLiteral("0050"), QStringLiteral("01"), {}, 250.0);
    f.linha(f.Paga, QStringLiteral("0035"), QStringLiteral("35"), {}, 100.0);
    ASSERT_TRUE(f.Paga.first().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    const auto l = f.linhas(f.Paga);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_DOUBLE_EQ(l[0].valor, 250.0);
}

// Three verbas that ask, two answers queued. NNN deletes the row of 0001 and the engine goes on to
// 0002; cancelling there ends the run with Cancelado set and 0003 not asked, hence two questions.
// 0003 still goes from 30,00 to 0,00, so these rows are cleared before their questions come up,
// and a cancel does not bring the old values back.
TEST_F(MotorMensalTest, NNNApagaALinhaECancelarParaORecalculo)
{
    f.funcionario({});
    f.verba({QStringLiteral("0001"), QStringLiteral("VALOR"), P, QStringLiteral("01"), {}, {}, {}, {}, false, false,
             false, false, true});
    f.verba({QStringLiteral("0002"), QStringLiteral("OUTRO"), P, QStringLiteral("01"), {}, {}, {}, {}, false, false,
             false, false, true});
    f.verba({QStringLiteral("0003"), QStringLiteral("TERCEIRO"), P, QStringLiteral("01"), {}, {}, {}, {}, false, false,
             false, false, true});
    f.linha(f.Paga, QStringLiteral("0001"), QStringLiteral("01"), {}, 10.0);
    f.linha(f.Paga, QStringLiteral("0002"), QStringLiteral("01"), {}, 20.0);
    f.linha(f.Paga, QStringLiteral("0003"), QStringLiteral("01"), {}, 30.0);
    f.pergunta.digitar(QStringLiteral("NNN")).cancelar();
    ASSERT_TRUE(f.Paga.first().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    EXPECT_TRUE(f.ctx.Cancelado);
    const auto l = f.linhas(f.Paga);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].verba, QStringLiteral("0002"));
    EXPECT_DOUBLE_EQ(l[0].valor, 0.0);   // cancelada: fica zerada pelo recálculo
    EXPECT_DOUBLE_EQ(l[1].valor, 0.0);   // não chegou a ser calculada
    EXPECT_EQ(f.pergunta.chamadas.size(), 2u);
}

// The percentage over earnings leaves out the family allowance kept in the context. If the 25,00
// of employee 0001 were still there when 0002 is calculated, the base would be 875,00 and not
// 900,00, so that amount must not survive the change of employee.
TEST_F(MotorMensalTest, SalarioFamiliaDeUmFuncionarioNaoPassaParaOSeguinte)
{
    FuncionarioTeste a;
    a.codigo = QStringLiteral("0001");
    f.funcionario(a);
    FuncionarioTeste b;
    b.codigo = QStringLiteral("0002");
    f.funcionario(b);
    f.salfam(QStringLiteral("01/10"), 1000, 25, 2000, 10);
    f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), P, QStringLiteral("01"), {}, {}, {}, {}, true});
    f.verba({QStringLiteral("0013"), QStringLiteral("SAL FAMILIA"), P, QStringLiteral("13")});
    f.verba({QStringLiteral("0005"), QStringLiteral("PERC S/ PROV"), P, QStringLiteral("05"), QStringLiteral("10"),
             QStringLiteral("010")});
    f.linha(f.Paga, QStringLiteral("0001"), QStringLiteral("01"), QStringLiteral("30"), 800.0, a.codigo);
    f.linha(f.Paga, QStringLiteral("0013"), QStringLiteral("13"), QStringLiteral("1"), {}, a.codigo);
    f.linha(f.Paga, QStringLiteral("0001"), QStringLiteral("01"), QStringLiteral("30"), 900.0, b.codigo);
    f.linha(f.Paga, QStringLiteral("0005"), QStringLiteral("05"), {}, {}, b.codigo);
    // Turns the call into a run over the employees of the register, with no questions.
    f.janela.ProcessamentoAutomatico = true;
    ASSERT_TRUE(f.Func.first().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    // O 0001 recebeu o salário-família (sem dependentes cadastrados: 0 cotas, a
    // referência gravada); o 0002 tem 10 % dos seus proventos, sem desconto alheio.
    ASSERT_TRUE(f.Func.last().ok());
    // Rows are read for the employee the register stands on, so it moves to 0002 for these two
    // checks and back to 0001 for the last one.
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0005")).base, 900.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0005")).valor, 90.0);
    ASSERT_TRUE(f.Func.first().ok());
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0013")).valor, 25.0);
}

} // namespace

namespace {

// Sixty rows of the same verba with values 1 to 60, so a row left out or counted twice changes the
// total of 60 × 61 / 2 = 1.830. The rows share one code, so the engine has to tell them apart as
// rows and not by verba. The total is the 61st row, index 60.
TEST_F(MotorMensalTest, MaisDeCinquentaLinhasSaoTodasCalculadas)
{
    f.funcionario({});
    f.verba({QStringLiteral("0001"), QStringLiteral("VALOR"), P, QStringLiteral("01")});
    f.verba({QStringLiteral("9997"), QStringLiteral("TOTAL PROV"), P, QStringLiteral("90")});
    for (int i = 1; i <= 60; ++i)
        f.linha(f.Paga, QStringLiteral("0001"), QStringLiteral("01"), {}, double(i));
    f.linha(f.Paga, QStringLiteral("9997"), QStringLiteral("90"));
    ASSERT_TRUE(f.Paga.first().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    const auto l = f.linhas(f.Paga);
    ASSERT_EQ(l.size(), 61u);
    EXPECT_DOUBLE_EQ(l[59].valor, 60.0);
    EXPECT_DOUBLE_EQ(l[60].valor, 1830.0);  // 1 + 2 + … + 60
}

// Both verbas are registered to ask, yet an automatic run asks nothing and looks for the quantity
// in the time record. 0002 finds 12,5 hours there; 0003 has no entry and falls back on the 2
// stored in its row.
TEST_F(MotorMensalTest, ProcessamentoAutomaticoTomaAQuantidadeDoPonto)
{
    FuncionarioTeste func;
    func.salario = 2200;
    f.funcionario(func);
    f.verba({QStringLiteral("0002"), QStringLiteral("HORAS EXTRAS"), P, QStringLiteral("02"), QStringLiteral("100"),
             QStringLiteral("006"), {}, {}, false, false, false, false, true});
    f.verba({QStringLiteral("0003"), QStringLiteral("DIAS"), P, QStringLiteral("03"), QStringLiteral("100"), {}, {}, {},
             false, false, false, false, true});
    FolhaTeste::inserir(f.Ponto, {{cf::CodigoEmpresa, QStringLiteral("0001")}, {cf::CodigoFuncionario, QStringLiteral("0001")},
                                  {cf::Competencia_SemAcento, QStringLiteral("01/10")},
                                  {cf::CodigoEventoVerba, QStringLiteral("0002")}, {cf::QtdeHoras, 12.5}});
    f.linha(f.Paga, QStringLiteral("0002"), QStringLiteral("02"));
    f.linha(f.Paga, QStringLiteral("0003"), QStringLiteral("03"), QStringLiteral("2"));
    f.janela.ProcessamentoAutomatico = true;
    ASSERT_TRUE(f.Func.first().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    EXPECT_TRUE(f.pergunta.chamadas.empty());  // sem perguntas
    ASSERT_TRUE(f.Func.first().ok());
    const auto horas = f.linhaDe(f.Paga, QStringLiteral("0002"));
    EXPECT_EQ(horas.referencia, QStringLiteral("12,5"));
    EXPECT_DOUBLE_EQ(horas.valor, 125.0);  // 2.200 / 220 × 100 % × 12,5
    // Sem linha no ponto, a referência gravada.
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0003")).valor, 146.67);  // 2 × 2.200 / 30
}

} // namespace

namespace {

// The two steps share the context. Referencia leaves the rate in Resposta and the reduced base
// behind it, and Calcular, called next on the same row, must use that base: 1.038,99 × 11 % =
// 114,29. On the raw 1.500,00 it would be 165,00. Calcular therefore has to come after the
// Referencia of the same row.
TEST_F(MotorMensalTest, ReferenciaECalculoSeparadosUsamABaseReduzida)
{
    // Uma janela que chama os dois passos por conta própria: o cálculo do INSS usa
    // a base que a referência reduziu pela base das férias.
    f.funcionario({});
    f.inss(QStringLiteral("01/10"), 1000, QStringLiteral("8"), 2000, QStringLiteral("9"), 3000, QStringLiteral("10"),
           3038.99, QStringLiteral("11"));
    f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), P, QStringLiteral("01"), {}, {}, {}, {}, true});
    f.verba({QStringLiteral("0011"), QStringLiteral("INSS"), D, QStringLiteral("11")});
    f.linha(f.PagF, QStringLiteral("0011"), QStringLiteral("11"));
    ASSERT_TRUE(f.PagF.edit().ok());
    ASSERT_TRUE(f.PagF.field(cf::Base_de_Calculo).setValue(2000.0));
    ASSERT_TRUE(f.PagF.post().ok());
    f.linha(f.Paga, QStringLiteral("0001"), QStringLiteral("01"), {}, 1500.0);
    f.linha(f.Paga, QStringLiteral("0011"), QStringLiteral("11"));
    f.irPara(f.Paga, QStringLiteral("0011"));
    auto r = motor.Referencia(QStringLiteral("11"));
    ASSERT_TRUE(r.ok() && *r);
    EXPECT_EQ(f.ctx.Resposta, QStringLiteral("11"));
    EXPECT_EQ(f.ctx.TituloPergunta, QStringLiteral("Informações em percentual"));
    auto c = motor.Calcular(QStringLiteral("11"));
    ASSERT_TRUE(c.ok() && *c);
    const auto l = f.linhaDe(f.Paga, QStringLiteral("0011"));
    EXPECT_DOUBLE_EQ(l.base, 1038.99);
    EXPECT_DOUBLE_EQ(l.valor, 114.29);
    // A false inside an ok result means that the routine has no steps in this engine, which is not
    // a failure.
    EXPECT_FALSE(*motor.Referencia(QStringLiteral("08")));  // rotina sem passos na mensal
}

} // namespace

namespace {

// One monthly routine and what it must produce. percentual, tabela and incidir go to the register
// of the verba. descricao is not just a label: TRIENIO and ANUENIO have the same routine,
// percentage and base, and the description is what makes their periods differ.
struct CasoRotinaMensal {
    const char *rotina;
    const char *percentual, *tabela, *incidir;
    const char *descricao;
    double base;
    const char *proposta;
    double valor;
};

class MotorRotinasMensaisTest : public ::testing::TestWithParam<CasoRotinaMensal> {};

TEST_P(MotorRotinasMensaisTest, BasePropostaEValor)
{
    // Mensalista de 3.000,00 (220 horas, 8 por dia), admitido em 01/01/2003, com uma
    // linha de 1.500,00 no reservatório 1 e salário-família de 50,00 já calculado.
    const auto c = GetParam();
    FolhaTeste f;
    FuncionarioTeste func;
    func.admissao = QDate(2003, 1, 1);
    f.funcionario(func);
    f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), QStringLiteral("P"), QStringLiteral("01"), {}, {}, {}, {1}});
    f.verba({QStringLiteral("0002"), QString::fromLatin1(c.descricao), QStringLiteral("P"), QString::fromLatin1(c.rotina),
             QString::fromLatin1(c.percentual), QString::fromLatin1(c.tabela), QString::fromLatin1(c.incidir)});
    f.linha(f.Paga, QStringLiteral("0001"), QStringLiteral("01"), {}, 1500.0);
    // The stored 2 is the quantity for the routines that do not propose one of their own; others,
    // such as 07 with its 5, replace it.
    f.linha(f.Paga, QStringLiteral("0002"), QString::fromLatin1(c.rotina), QStringLiteral("2"));
    // Set by hand in place of an earlier family allowance row. It shows in the percentage over
    // earnings: 1.500,00 − 50,00 = 1.450,00.
    f.ctx.ValorSalarioFamilia = Moeda::fromUnits(50);
    MotorCalculo motor{Motor::CalcVerb, f.ctx, f.tabelas(), f.janela, f.ui, f.pergunta};
    f.irPara(f.Paga, QStringLiteral("0002"));
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    EXPECT_EQ(f.ctx.Resposta, QString::fromLatin1(c.proposta));
    const auto l = f.linhaDe(f.Paga, QStringLiteral("0002"));
    EXPECT_DOUBLE_EQ(l.base, c.base);
    EXPECT_DOUBLE_EQ(l.valor, c.valor);
}

// Where the rounding happens differs by routine. Hourly absences round just the base: 3.000,00 /
// 220 is stored as 13,64, but the value is 2 × 13,6363… = 27,27, not 27,28. Overtime multiplies
// the rounded value: 20,45 × 2 = 40,90. For length of service the complete periods multiply the
// percentage: 1.500,00 × 12 % × 7 = 1.260,00, and with 2 three-year periods 360,00. Routines 60 to
// 63 do the same over the salary: 3.000,00 × 1 % × 7 = 210,00.
INSTANTIATE_TEST_SUITE_P(
    Rotinas, MotorRotinasMensaisTest,
    ::testing::Values(
        CasoRotinaMensal{"03", "100", "", "", "DIAS", 100, "2", 200},
        CasoRotinaMensal{"15", "", "", "", "FALTAS HORAS", 13.64, "2", 27.27},
        CasoRotinaMensal{"16", "", "", "", "FALTAS DIAS", 100, "2", 200},
        CasoRotinaMensal{"07", "", "", "01", "DSR", 1500, "5", 300},
        CasoRotinaMensal{"21", "6", "", "01", "VALE TRANSPORTE", 1500, "6", 90},
        CasoRotinaMensal{"05", "10", "010", "", "PERC S/ PROV", 1450, "10", 145},
        CasoRotinaMensal{"9B", "", "", "", "SINDICAL", 48.33, "1,0", 48.33},
        CasoRotinaMensal{"36", "50", "", "", "REFLEXOS", 6.82, "", 0},
        CasoRotinaMensal{"0A", "", "", "", "FIXO", 0, "0", 0},
        // 7 anos de casa em períodos de 12 meses: 7, triênio → 6 → 2; bases na tabela 001.
        CasoRotinaMensal{"18", "12", "001", "01", "TRIENIO", 1500, "2", 360},
        CasoRotinaMensal{"18", "12", "001", "01", "ANUENIO", 1500, "7", 1260},
        // Horas sobre o salário (3.000,00 / 220 × 150 % = 20,4545... → 20,45), sobre o
        // reservatório (1.500,00 / 220 × 150 % → 10,23) e sobre os proventos (o total
        // substitui o valor-hora).
        CasoRotinaMensal{"02", "150", "006", "", "HORAS EXTRAS", 20.45, "2", 40.90},
        CasoRotinaMensal{"02", "150", "001", "01", "HORAS EXTRAS", 10.23, "2", 20.46},
        CasoRotinaMensal{"02", "150", "008", "", "HORAS EXTRAS", 1500, "2", 3000},
        CasoRotinaMensal{"05", "10", "006", "", "PERC S/ SALARIO", 3000, "10", 300},
        // 2.557 dias de casa em 01/01/2010: 7 anos, 3 biênios, 2 triênios, 1 quinquênio.
        CasoRotinaMensal{"60", "1", "006", "", "ANOS", 3000, "1", 210},
        CasoRotinaMensal{"61", "1", "006", "", "BIENIOS", 3000, "1", 90},
        CasoRotinaMensal{"62", "1", "006", "", "TRIENIOS", 3000, "1", 60},
        CasoRotinaMensal{"63", "1", "006", "", "QUINQUENIOS", 3000, "1", 30},
        CasoRotinaMensal{"09", "", "006", "", "SINDICAL", 100, "1,0", 100},
        CasoRotinaMensal{"9A", "", "", "01", "SINDICAL", 50, "1,0", 50},
        CasoRotinaMensal{"26", "", "", "", "DSR HORISTA", 3000, "5", 120000}));

} // namespace

namespace {

// Routine 04 asks twice, for the quantity and then for the unit value: 3 × 12,50 = 37,50. The
// quantity is stored before the second question, so cancelling there leaves reference 4 beside the
// earlier 37,50. Routine 30 copies reference, value and base from the month's advance, and with no
// advance the 99,00 of the row is cleared to 0,00.
TEST_F(MotorMensalTest, QuantidadeComValorUnitarioEAdiantamentoDoMes)
{
    f.funcionario({});
    f.verba({QStringLiteral("0004"), QStringLiteral("PECAS"), P, QStringLiteral("04"), {}, {}, {}, {}, false, false,
             false, false, true});
    f.verba({QStringLiteral("0030"), QStringLiteral("ADIANTAMENTO"), D, QStringLiteral("30")});
    f.linha(f.Paga, QStringLiteral("0004"), QStringLiteral("04"), QStringLiteral("2"), 10.0);
    f.linha(f.Paga, QStringLiteral("0030"), QStringLiteral("30"), {}, 99.0);
    f.pergunta.digitar(QStringLiteral("3")).digitar(QStringLiteral("12,5"));
    ASSERT_TRUE(recalcular(QStringLiteral("0004")).ok());
    EXPECT_EQ(f.pergunta.chamadas[0].proposta, QStringLiteral("2"));
    EXPECT_EQ(f.pergunta.chamadas[1].titulo, QStringLiteral("Vlr. unitário em reais - R$"));
    auto l = f.linhaDe(f.Paga, QStringLiteral("0004"));
    EXPECT_DOUBLE_EQ(l.base, 12.5);
    EXPECT_DOUBLE_EQ(l.valor, 37.5);
    // Cancelar o valor unitário guarda a nova quantidade e deixa base e valor.
    f.pergunta.digitar(QStringLiteral("4")).cancelar();
    ASSERT_TRUE(recalcular(QStringLiteral("0004")).ok());
    l = f.linhaDe(f.Paga, QStringLiteral("0004"));
    EXPECT_EQ(l.referencia, QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(l.valor, 37.5);

    // Sem adiantamento na competência: base 0 e valor 0.
    ASSERT_TRUE(recalcular(QStringLiteral("0030")).ok());
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0030")).valor, 0.0);
    // The advance carries its month and employee, and arrives already calculated: 40 % of 3.000,00
    // is 1.200,00. The three figures must reach the row as they are.
    FolhaTeste::inserir(f.PagN, {{cf::Competencia_SemAcento, QStringLiteral("01/10")},
                                 {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0001")},
                                 {cf::Referencia, QStringLiteral("40")}, {cf::Valor, 1200.0},
                                 {cf::Base_de_Calculo, 3000.0}});
    ASSERT_TRUE(recalcular(QStringLiteral("0030")).ok());
    l = f.linhaDe(f.Paga, QStringLiteral("0030"));
    EXPECT_DOUBLE_EQ(l.valor, 1200.0);
    EXPECT_DOUBLE_EQ(l.base, 3000.0);
    EXPECT_EQ(l.referencia, QStringLiteral("40"));
}

} // namespace

namespace {

// Employee 0001 has a row and 0002 has none, so the window's callback must run once. It takes the
// employee code from the register, which has to stand on 0002 at that moment; the row it inserts
// is then calculated in the same run, giving the fixed 42,00.
TEST_F(MotorMensalTest, LancaAsVerbasDoFuncionarioSemLinhasNoRecalculoDeVarios)
{
    FuncionarioTeste a;
    f.funcionario(a);
    FuncionarioTeste b;
    b.codigo = QStringLiteral("0002");
    f.funcionario(b);
    f.verba({QStringLiteral("0007"), QStringLiteral("FIXO"), P, QStringLiteral("0A"), {}, {}, {}, {}, false, false,
             false, false, false, 42});
    f.linha(f.Paga, QStringLiteral("0007"), QStringLiteral("0A"), {}, {}, a.codigo);
    int lancamentos = 0;
    f.janela.LancarVerbas = [&] {
        ++lancamentos;
        FolhaTeste::inserir(f.Paga, {{cf::Competencia_SemAcento, QStringLiteral("01/10")},
                                     {cf::Codigo_do_funcionario_SemAcento, f.Func.field(cf::Codigo_do_funcionario).asString()},
                                     {cf::Codigo_da_verba_SemAcento, QStringLiteral("0007")}});
        return platform::Status();
    };
    f.janela.ProcessamentoAutomatico = true;
    ASSERT_TRUE(f.Func.first().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    EXPECT_EQ(lancamentos, 1);
    ASSERT_TRUE(f.Func.last().ok());
    const auto l = f.linhas(f.Paga);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_DOUBLE_EQ(l[0].valor, 42.0);
}

// Dezembro de 2026 com o mês todo de férias (INSS de 191,68 sobre 2.400,00 nas férias)
// e um dia de salário (60,00): o mês desconta a contribuição progressiva de 2.460,00
// (197,08) menos a das férias.
TEST_F(MotorMensalTest, INSSDoMesComplementaAContribuicaoProgressivaDasFerias)
{
    // The bands add up: 1.621,00 × 7,5 % + 839,00 × 9 % = 197,085, taken as 197,08, less the
    // 191,68 of the holidays, leaves 5,40. The first rate on the 60,00 alone would give 4,50. The
    // reference is the effective rate, 5,40 / 60,00 = 9 %, written as 009,00.
    f.janela.PanelCompetencia = QStringLiteral("12/26");
    f.funcionario({});
    f.inss(QStringLiteral("12/26"), 1621.00, QStringLiteral("7,5"), 2902.84, QStringLiteral("9"), 4354.27,
           QStringLiteral("12"), 8475.55, QStringLiteral("14"));
    f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), P, QStringLiteral("01"), {}, {}, {}, {}, true});
    f.verba({QStringLiteral("0011"), QStringLiteral("INSS"), D, QStringLiteral("11")});
    f.linha(f.PagF, QStringLiteral("0011"), QStringLiteral("11"), {}, 191.68);
    ASSERT_TRUE(f.PagF.edit().ok());
    ASSERT_TRUE(f.PagF.field(cf::Base_de_Calculo).setValue(2400.0));
    ASSERT_TRUE(f.PagF.post().ok());
    f.linha(f.Paga, QStringLiteral("0001"), QStringLiteral("01"), {}, 60.0);
    f.linha(f.Paga, QStringLiteral("0011"), QStringLiteral("11"));
    ASSERT_TRUE(recalcular(QStringLiteral("0011")).ok());
    const auto l = f.linhaDe(f.Paga, QStringLiteral("0011"));
    EXPECT_DOUBLE_EQ(l.base, 60.0);
    EXPECT_DOUBLE_EQ(l.valor, 5.40);
    EXPECT_EQ(l.referencia, QStringLiteral("009,00"));
}

} // namespace

namespace {

// O salário do mês pelo histórico de salários: um reajuste datado depois da
// competência (01/10) não a alcança, e antes do primeiro reajuste vale o salário-base
// inicial do cadastro; entre dois reajustes vale o de antes; depois do último, o último.
TEST(MotorMensalSalarioTest, ReajusteDatadoDepoisNaoAlcancaOMes)
{
    struct Caso {
        const char *nome;
        std::vector<std::pair<QDate, double>> reajustes;
        double salario;
    };
    // An adjustment dated inside the month, 20/01, holds for the whole month, with no split by
    // days. With two adjustments, the one in force is the last that the month has reached:
    // 01/06/2009 gives 3.100,00 while 01/03/2010 has not arrived.
    const Caso casos[] = {
        {"sem histórico", {}, 3000},
        {"reajuste datado depois", {{QDate(2010, 12, 1), 3150}}, 3000},
        {"reajuste no meio do mês", {{QDate(2010, 1, 20), 3150}}, 3150},
        {"entre dois reajustes", {{QDate(2009, 6, 1), 3100}, {QDate(2010, 3, 1), 3300}}, 3100},
        {"depois do último", {{QDate(2009, 6, 1), 3100}, {QDate(2009, 12, 1), 3300}}, 3300},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        FolhaTeste f;
        // Built before the employee and the salary history exist, so the engine has to read them
        // when it calculates and not when it is created.
        MotorCalculo motor{Motor::CalcVerb, f.ctx, f.tabelas(), f.janela, f.ui, f.pergunta};
        f.funcionario({});
        for (const auto &[data, salario] : c.reajustes)
            FolhaTeste::inserir(f.SalAltr, {{cf::CodgEmpr, QStringLiteral("0001")},
                                            {cf::CodgFunc, QStringLiteral("0001")},
                                            {cf::Data, data},
                                            {cf::SalarioBase, salario}});
        f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), P, QStringLiteral("00"), {}, {}, {}, {1}, true, true,
                 true, true});
        f.linha(f.Paga, QStringLiteral("0001"), QString());
        ASSERT_TRUE(f.Paga.first().ok());
        ASSERT_TRUE(motor.RecalcularVerbas().ok());
        EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0001")).valor, c.salario);
    }
}

} // namespace
