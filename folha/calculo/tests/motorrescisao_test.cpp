// O motor da rescisão: férias vencidas e proporcionais, 13º salário, multas do
// FGTS pela data, o terço das férias, o adiantamento do 13º já pago, o saldo de
// salário e o aviso, a passagem que desvia as bases do 13º e das férias, e os IRRF
// de cada base.
#include "folha/calculo/tests/folhateste.h"

using namespace folha::calculo;
using namespace folha::calculo::testes;

namespace {

// Shorthand for the earning and discount marks that the verba records take as their third
// argument. The side decides the total an amount enters: in the accumulation test below a holiday
// verba registered with Dr is taken off the holiday IRRF base instead of being added to it.
const QString Pr = QStringLiteral("P"), Dr = QStringLiteral("D");

// Fixture for the tests that need one prepared payroll and one engine. GoogleTest builds a new
// object for each test, so tables, accumulators and recorded questions start afresh. The
// parameterised and looped tests further down build their own FolhaTeste and engine instead.
class MotorRescisaoTest : public ::testing::Test {
protected:
    FolhaTeste f;
    // The order of the two members matters: the engine is built from f's context, tables, window
    // and question recorder, so f has to be constructed first. Tests go on changing f.janela and
    // inserting rows after this point and expect the engine to see it.
    MotorCalculo motor{Motor::CalcResc, f.ctx, f.tabelas(), f.janela, f.ui, f.pergunta};

    // Inserts the termination record of employee 0001. Passing the same date for notice and
    // departure makes the notice an indemnified one, whose days are projected past the departure;
    // a notice dated 30 days before the departure is a worked one. Absences are text because they
    // may carry a decimal comma.
    void rescisao(QDate aviso, QDate afastamento, const QString &faltasVencidas = QStringLiteral("0"),
                  const QString &faltasProporcionais = QStringLiteral("0"), double saldoFgts = 0)
    {
        FolhaTeste::inserir(f.Resc, {{cf::Codigo_do_Funcionario, QStringLiteral("0001")},
                                     {cf::Data_do_Aviso_Previo, aviso}, {cf::Data_do_Afastamento, afastamento},
                                     {cf::Faltas_p_Ferias_Vencidas, faltasVencidas},
                                     {cf::Faltas_p_Ferias_Proporc, faltasProporcionais},
                                     {cf::Saldo_40_Multa_FGTS, saldoFgts}});
    }
    // Adds a line to the termination payroll with an empty reference. Without a value the line is
    // one for the engine to fill in; with a value it serves as ready input for the bases and
    // totals of other lines.
    void linha(const QString &verba, const QString &rotina, QVariant valor = {})
    {
        f.linha(f.PagR, verba, rotina, {}, valor);
    }
    // Moves to the verba's line, recalculates it and returns what the engine proposed in the
    // latest question. The recorded calls pile up during a test, so a recalculation that asks
    // nothing returns the previous question's proposal; the result is empty only while no question
    // has been asked at all.
    QString proposta(const QString &verba)
    {
        f.irPara(f.PagR, verba);
        // EXPECT and not ASSERT, because the ASSERT macros contain a bare return and do not
        // compile in a function that returns a QString.
        EXPECT_TRUE(motor.RecalcularVerba().ok());
        return f.pergunta.chamadas.empty() ? QString() : f.pergunta.chamadas.back().proposta;
    }
    // Registers a verba with the first four flags off and the last one on. The first three flags
    // are the INSS, IRRF and FGTS incidences, and the last is set on the verbas whose confirmation
    // question the tests read. A test that needs incidences calls f.verba directly.
    void verbaPadrao(const QString &codigo, const QString &rotina, const QString &pd = QStringLiteral("P"))
    {
        f.verba({codigo, QStringLiteral("VERBA"), pd, rotina, {}, {}, {}, {}, false, false, false, false, true});
    }
};

struct CasoFeriasRescisao {
    int dias;
    bool indenizado;
    const char *faltas;
    const char *vencidas;
    const char *proporcionais;
    double base;
};

class MotorFeriasRescisaoTest : public ::testing::TestWithParam<CasoFeriasRescisao> {};

// Checks whole years (71) and months (72) since the last holiday period, and the cut for absences.
// The departure day counts: 729 days after 01/01/2008 is 30/12/2009, giving one year and twelve
// months, while 730 is 31/12/2009, which closes the second year and leaves zero months.
TEST_P(MotorFeriasRescisaoTest, AnosEMesesDesdeOUltimoPeriodo)
{
    const auto c = GetParam();
    FolhaTeste f;
    FuncionarioTeste func;
    func.admissao = QDate(2007, 1, 1);
    f.funcionario(func);
    // Um período de férias já concedido: a contagem começa no fim dele.
    const QDate inicio(2008, 1, 1);
    FolhaTeste::inserir(f.Feri, {{cf::Codigo_do_Funcionario, QStringLiteral("0001")}, {cf::PAA, inicio}});
    // An older period inserted after the newer one, so that taking the last row inserted would
    // give a wrong start. Counting from 2006 would add two years to the overdue holidays, and the
    // 228-day cases would no longer propose 0,00.
    FolhaTeste::inserir(f.Feri, {{cf::Codigo_do_Funcionario, QStringLiteral("0001")}, {cf::PAA, QDate(2006, 1, 1)}});
    const QDate afastamento = inicio.addDays(c.dias);
    // The indemnified case has notice and departure on one day, the worked case has the notice 30
    // days earlier. With 228 days the departure is 16/08/2008; the indemnified notice carries the
    // count to 15/09/2008, which is why the same number of days gives 8,00 or 9,00.
    FolhaTeste::inserir(f.Resc, {{cf::Codigo_do_Funcionario, QStringLiteral("0001")},
                                 {cf::Data_do_Aviso_Previo, c.indenizado ? afastamento : afastamento.addDays(-30)},
                                 {cf::Data_do_Afastamento, afastamento},
                                 {cf::Faltas_p_Ferias_Vencidas, QString::fromLatin1(c.faltas)},
                                 {cf::Faltas_p_Ferias_Proporc, QString::fromLatin1(c.faltas)}});
    // 71 is registered before 72, and the checks below depend on this order: the first question
    // must be that of the overdue holidays and the second that of the proportional ones.
    for (const char *r : {"71", "72"}) {
        f.verba({QStringLiteral("00") + QString::fromLatin1(r), QStringLiteral("FERIAS"), QStringLiteral("P"),
                 QString::fromLatin1(r), {}, {}, {}, {}, false, false, false, false, true});
        f.linha(f.PagR, QStringLiteral("00") + QString::fromLatin1(r), QString::fromLatin1(r));
    }
    MotorCalculo motor{Motor::CalcResc, f.ctx, f.tabelas(), f.janela, f.ui, f.pergunta};
    ASSERT_TRUE(f.PagR.first().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    // ASSERT stops the case here when a question is missing, as the next checks index the recorded
    // calls directly.
    ASSERT_EQ(f.pergunta.chamadas.size(), 2u);
    EXPECT_EQ(f.pergunta.chamadas[0].titulo, QStringLiteral("Qtde. de férias vencidas"));
    EXPECT_EQ(f.pergunta.chamadas[0].proposta, QString::fromLatin1(c.vencidas));
    EXPECT_EQ(f.pergunta.chamadas[1].proposta, QString::fromLatin1(c.proporcionais));
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("0071")).base, c.base);
}

// The bases follow the absence bands on a salary of 3.000,00, or 100,00 a day: up to 5 absences
// keep 30 days, 6 to 14 leave 24 (2.400,00), 15 to 23 leave 18 (1.800,00), 24 to 32 leave 12
// (1.200,00), and 33 leave nothing. The values on both sides of a limit pin the comparison: 5 and
// 6, 14 and 15, 32 and 33.
INSTANTIATE_TEST_SUITE_P(
    Rescisao, MotorFeriasRescisaoTest,
    ::testing::Values(CasoFeriasRescisao{729, false, "0", "1,00", "12,00", 3000},
                      CasoFeriasRescisao{730, false, "0", "2,00", "0,00", 3000},
                      // 7 meses e 16 dias: a fração de mais de 14 dias é um mês.
                      CasoFeriasRescisao{228, false, "5", "0,00", "8,00", 3000},
                      // Com os 30 dias do aviso indenizado: 8 meses e 15 dias.
                      CasoFeriasRescisao{228, true, "6", "0,00", "9,00", 2400},
                      CasoFeriasRescisao{228, true, "14", "0,00", "9,00", 2400},
                      CasoFeriasRescisao{228, true, "15", "0,00", "9,00", 1800},
                      CasoFeriasRescisao{228, true, "32", "0,00", "9,00", 1200},
                      CasoFeriasRescisao{228, true, "33", "0,00", "9,00", 0},
                      // Faltas fracionárias: na faixa que as contém, não zero.
                      CasoFeriasRescisao{228, true, "5,5", "0,00", "9,00", 2400}));

TEST(MotorRescisaoBasesTest, HoristaEDiaristaPelaRemuneracaoDoMes)
{
    // As férias (71, 72), o 13º (70) e o saldo de salário (75) de um horista (10,00 a
    // hora, 220 horas no mês, 8 no dia) e de um diarista (100,00 a diária): as férias
    // de 30 dias valem o mês (2.200,00 e 3.000,00), não a diária × as horas do dia.
    struct Caso {
        // Employee type: "2" is the hourly worker and "5" the daily one. It changes what the
        // salary below means, an hour's pay or a day's pay.
        const char *tipo;
        double salario;
        double ferias, decimo, dia;
    };
    // Hourly: 10,00 × 220 hours = 2.200,00 for the month and 10,00 × 8 = 80,00 for the day. Daily:
    // 100,00 × 30 = 3.000,00 for the month and 100,00 for the day, with no multiplication by
    // hours. The 13º uses the same monthly amount as the holidays.
    for (const Caso c : {Caso{"2", 10, 2200, 2200, 80}, Caso{"5", 100, 3000, 3000, 100}}) {
        FolhaTeste f;
        FuncionarioTeste func;
        func.tipo = QString::fromLatin1(c.tipo);
        func.salario = c.salario;
        f.funcionario(func);
        // The absence fields stay unset, and the holiday bases are still expected at the full
        // month, so an unset count has to act as no absences.
        FolhaTeste::inserir(f.Resc, {{cf::Codigo_do_Funcionario, QStringLiteral("0001")},
                                     {cf::Data_do_Aviso_Previo, QDate(2009, 12, 1)},
                                     {cf::Data_do_Afastamento, QDate(2010, 1, 15)}});
        for (const char *r : {"71", "72", "70", "75"}) {
            f.verba({QStringLiteral("00") + QString::fromLatin1(r), QStringLiteral("VERBA"), QStringLiteral("P"),
                     QString::fromLatin1(r)});
            f.linha(f.PagR, QStringLiteral("00") + QString::fromLatin1(r), QString::fromLatin1(r));
        }
        MotorCalculo motor{Motor::CalcResc, f.ctx, f.tabelas(), f.janela, f.ui, f.pergunta};
        ASSERT_TRUE(f.PagR.first().ok());
        ASSERT_TRUE(motor.RecalcularVerbas().ok());
        // The employee type is appended to the message because both cases run in one test, and a
        // failure would not otherwise tell which of them broke.
        EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("0071")).base, c.ferias) << c.tipo;
        EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("0072")).base, c.ferias) << c.tipo;
        EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("0070")).base, c.decimo) << c.tipo;
        EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("0075")).base, c.dia) << c.tipo;
    }
}

// One row of the 13º table: the dismissal date, whether the notice is indemnified, the employee's
// situation code and the number of months expected in the proposal.
struct CasoDecimoRescisao {
    QDate demissao;
    bool indenizado;
    const char *situacao;
    const char *proposta;
};

class MotorDecimoRescisaoTest : public ::testing::TestWithParam<CasoDecimoRescisao> {};

// The question must propose the number of twelfths, and the line must then be worth that many
// twelfths of the salary. The dismissal date goes both into the employee record and into the
// termination record, so the two agree.
TEST_P(MotorDecimoRescisaoTest, MesesDoAnoAteADemissao)
{
    const auto c = GetParam();
    FolhaTeste f;
    f.janela.PanelCompetencia = QStringLiteral("02/10");
    FuncionarioTeste func;
    func.demissao = c.demissao;
    func.situacao = QString::fromLatin1(c.situacao);
    f.funcionario(func);
    FolhaTeste::inserir(f.Resc, {{cf::Codigo_do_Funcionario, QStringLiteral("0001")},
                                 {cf::Data_do_Aviso_Previo, c.indenizado ? c.demissao : c.demissao.addDays(-30)},
                                 {cf::Data_do_Afastamento, c.demissao}});
    f.verba({QStringLiteral("0070"), QStringLiteral("13 SALARIO"), QStringLiteral("P"), QStringLiteral("70"), {}, {},
             {}, {}, false, false, false, false, true});
    f.linha(f.PagR, QStringLiteral("0070"), QStringLiteral("70"));
    MotorCalculo motor{Motor::CalcResc, f.ctx, f.tabelas(), f.janela, f.ui, f.pergunta};
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    ASSERT_EQ(f.pergunta.chamadas.size(), 1u);
    EXPECT_EQ(f.pergunta.chamadas[0].proposta, QString::fromLatin1(c.proposta));
    // The expected value is worked out from the proposed months, so the table holds one number for
    // both checks: "3,00" gives 3.000,00 / 12 × 3 = 750,00. Both sides are rounded to cents.
    const double meses = LerNumero(QString::fromLatin1(c.proposta)).value();
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("0070")).valor,
                     ArredondarDuasCasas(MoedaDe(3000.0 / 12 * meses)).toDouble());
}

// The rows sit on the two sides of the 15-day limit, for worked days and for the projected notice
// alike. The last two rows repeat 14/02 with situation 03: the worked notice then gives no month
// at all, and the indemnified one gives 1,00 where situation 02 gives 3,00.
INSTANTIATE_TEST_SUITE_P(Rescisao, MotorDecimoRescisaoTest,
                         ::testing::Values(// Um mês por mês do calendário com 15 dias ou mais de
                                           // trabalho: janeiro sim, 14 dias de fevereiro não.
                                           CasoDecimoRescisao{QDate(2010, 2, 14), false, "02", "1,00"},
                                           CasoDecimoRescisao{QDate(2010, 2, 15), false, "02", "2,00"},
                                           // Os 15 dias de janeiro são um mês.
                                           CasoDecimoRescisao{QDate(2010, 1, 15), false, "02", "1,00"},
                                           CasoDecimoRescisao{QDate(2010, 1, 14), false, "02", "0,00"},
                                           CasoDecimoRescisao{QDate(2010, 3, 16), false, "02", "3,00"},
                                           // Com o aviso indenizado, até o fim do aviso projetado:
                                           // 14/02 + 30 dias = 16/03, e março tem 16 dias.
                                           CasoDecimoRescisao{QDate(2010, 2, 14), true, "02", "3,00"},
                                           // 31/01 + 30 dias = 02/03: fevereiro inteiro, 2 dias de março.
                                           CasoDecimoRescisao{QDate(2010, 1, 31), true, "02", "2,00"},
                                           // 15/03 + 30 dias = 14/04: 14 dias de abril não contam.
                                           CasoDecimoRescisao{QDate(2010, 3, 15), true, "02", "3,00"},
                                           CasoDecimoRescisao{QDate(2010, 2, 14), false, "03", "0,00"},
                                           CasoDecimoRescisao{QDate(2010, 2, 14), true, "03", "1,00"}));

// One row of the FGTS fine table. simples is the company's option flag, proposta the percentage
// expected as the line's reference, and base the amount that percentage applies to.
struct CasoMulta {
    const char *competencia;
    const char *rotina;
    bool simples;
    const char *proposta;
    double base;
};

class MotorMultaFGTSTest : public ::testing::TestWithParam<CasoMulta> {};

// Routines 79 and 80 take the balance informed in the termination record, 10.000,00, while 81 and
// 82 take the FGTS due on the month's own earnings. The balance and a 1.000,00 earning are present
// in all the cases, so a routine that picked the wrong source would show up in the base.
TEST_P(MotorMultaFGTSTest, PercentualEBasePelaData)
{
    const auto c = GetParam();
    FolhaTeste f;
    f.janela.PanelCompetencia = QString::fromLatin1(c.competencia);
    f.funcionario({});
    // The company row already exists, so it is changed through the dataset's sequence: position on
    // it, enter edit mode, set the field and post.
    ASSERT_TRUE(f.Empresas.first().ok());
    ASSERT_TRUE(f.Empresas.edit().ok());
    ASSERT_TRUE(f.Empresas.field(cf::Empresa_optante_Simples).setValue(c.simples));
    ASSERT_TRUE(f.Empresas.post().ok());
    FolhaTeste::inserir(f.Resc, {{cf::Codigo_do_Funcionario, QStringLiteral("0001")},
                                 {cf::Saldo_40_Multa_FGTS, 10000.0}});
    // The third flag gives this verba the FGTS incidence. Its 1.000,00 is what becomes 80,00 or
    // 85,00 of deposit in the cases of 81 and 82.
    f.verba({QStringLiteral("0001"), QStringLiteral("SALDO"), QStringLiteral("P"), QStringLiteral("01"), {}, {}, {}, {},
             false, false, true});
    f.verba({QStringLiteral("0079"), QStringLiteral("MULTA"), QStringLiteral("P"), QString::fromLatin1(c.rotina)});
    f.linha(f.PagR, QStringLiteral("0001"), QStringLiteral("01"), {}, 1000.0, QStringLiteral("0001"),
            f.janela.PanelCompetencia);
    f.linha(f.PagR, QStringLiteral("0079"), QString::fromLatin1(c.rotina), {}, {}, QStringLiteral("0001"),
            f.janela.PanelCompetencia);
    f.irPara(f.PagR, QStringLiteral("0079"));
    MotorCalculo motor{Motor::CalcResc, f.ctx, f.tabelas(), f.janela, f.ui, f.pergunta};
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    const auto l = f.linhaDe(f.PagR, QStringLiteral("0079"));
    // This verba is registered without the question flag, so the percentage is read from the
    // reference written on the line and not from a recorded question.
    EXPECT_EQ(l.referencia, QString::fromLatin1(c.proposta));
    EXPECT_DOUBLE_EQ(l.base, c.base);
}

// The pairs fix the months in which the rates change. For 79 the fine is 50% from 10/01 to 10/11
// and 40% just outside. For 81 the month's deposit is 8,5% in 10/06 (1.000,00 gives 85,00) and 8%
// in 11/06 (80,00); a company in Simples has 8% already in 10/06.
INSTANTIATE_TEST_SUITE_P(Rescisao, MotorMultaFGTSTest,
                         ::testing::Values(CasoMulta{"09/01", "79", false, "40", 10000},
                                           CasoMulta{"10/01", "79", false, "50", 10000},
                                           CasoMulta{"10/11", "79", false, "50", 10000},
                                           CasoMulta{"11/11", "79", false, "40", 10000},
                                           CasoMulta{"05/10", "80", false, "20", 10000},
                                           CasoMulta{"10/06", "81", false, "50", 85},
                                           CasoMulta{"11/06", "81", false, "50", 80},
                                           CasoMulta{"10/06", "81", true, "50", 80},
                                           CasoMulta{"10/06", "82", false, "20", 85}));

// Runs the accumulation on its own and checks where each line's value went, then recalculates the
// four IRRF lines on those bases. The values were chosen so that a line sent to the wrong
// accumulator changes a total.
TEST_F(MotorRescisaoTest, PassagemDesviaAsBasesDoDecimoEDasFerias)
{
    f.funcionario({});
    f.irrf2010(QStringLiteral("01/10"));
    f.verba({QStringLiteral("0001"), QStringLiteral("SALDO"), Pr, QStringLiteral("75"), {}, {}, {}, {}, true, true, true});
    f.verba({QStringLiteral("0011"), QStringLiteral("INSS"), Dr, QStringLiteral("11")});
    // IRRF is marked but INSS is not, and the 1.000,00 must still reach the INSS base of the 13º:
    // for that base the routine decides, not the flag.
    f.verba({QStringLiteral("0070"), QStringLiteral("13 SAL"), Pr, QStringLiteral("70"), {}, {}, {}, {}, false, true});
    f.verba({QStringLiteral("0084"), QStringLiteral("INSS 13"), Dr, QStringLiteral("84")});
    f.verba({QStringLiteral("0071"), QStringLiteral("FER VENC"), Pr, QStringLiteral("71"), {}, {}, {}, {}, false, true});
    // Registered as a discount on purpose, to tell two accumulators apart: the holiday IRRF base
    // subtracts it, and the holiday total adds it.
    f.verba({QStringLiteral("0072"), QStringLiteral("FER PROP"), Dr, QStringLiteral("72"), {}, {}, {}, {}, false, true});
    // The advance is registered as an earning with FGTS incidence, yet it must end among the
    // discounts and outside the FGTS base, so routine 35 prevails over the registration.
    f.verba({QStringLiteral("0035"), QStringLiteral("ADIANT 13"), Pr, QStringLiteral("35"), {}, {}, {}, {}, false, false,
             true});
    f.verba({QStringLiteral("0014"), QStringLiteral("FGTS"), Pr, QStringLiteral("14")});
    f.verba({QStringLiteral("0079"), QStringLiteral("MULTA"), Pr, QStringLiteral("79")});
    for (const char *r : {"12", "85", "86", "87"})
        f.verba({QStringLiteral("00") + QString::fromLatin1(r), QStringLiteral("IRRF"), Dr, QString::fromLatin1(r)});
    linha(QStringLiteral("0001"), QStringLiteral("75"), 3000.0);
    linha(QStringLiteral("0011"), QStringLiteral("11"), 300.0);
    linha(QStringLiteral("0070"), QStringLiteral("70"), 1000.0);
    linha(QStringLiteral("0084"), QStringLiteral("84"), 90.0);
    linha(QStringLiteral("0071"), QStringLiteral("71"), 800.0);
    linha(QStringLiteral("0072"), QStringLiteral("72"), 400.0);
    linha(QStringLiteral("0035"), QStringLiteral("35"), 500.0);
    linha(QStringLiteral("0014"), QStringLiteral("14"), 240.0);
    linha(QStringLiteral("0079"), QStringLiteral("79"), 4000.0);
    for (const char *r : {"12", "85", "86", "87"})
        linha(QStringLiteral("00") + QString::fromLatin1(r), QString::fromLatin1(r));
    ASSERT_TRUE(f.PagR.first().ok());
    // Accumulates without recalculating, so the totals come from the values typed above. Earnings:
    // 3.000 + 1.000 + 800 = 4.800. Discounts: 300 + 90 + 400 + 500 = 1.290.
    ASSERT_TRUE(motor.AcumularReservatorios().ok());
    EXPECT_EQ(f.ctx.BaseINSS, Moeda::fromUnits(3000));
    EXPECT_EQ(f.ctx.BaseINSS13Salario, Moeda::fromUnits(1000));  // sem a marca de INSS
    EXPECT_EQ(f.ctx.BaseIRRF, Moeda::fromUnits(3000));
    EXPECT_EQ(f.ctx.BaseIRRF13Salario, Moeda::fromUnits(1000));
    EXPECT_EQ(f.ctx.BaseIRRFFerias, Moeda::fromUnits(400));       // 800 − 400
    EXPECT_EQ(f.ctx.TotalFerias, Moeda::fromUnits(1200));         // soma, seja provento ou desconto
    EXPECT_EQ(f.ctx.BaseFGTS, Moeda::fromUnits(3000));            // sem o adiantamento
    EXPECT_EQ(f.ctx.TotalProventos, Moeda::fromUnits(4800));      // sem 14, 79 e 35
    EXPECT_EQ(f.ctx.TotalDescontos, Moeda::fromUnits(1290));      // o adiantamento é desconto
    EXPECT_EQ(f.ctx.INSS13SalarioDescontado, Moeda::fromUnits(90));
    EXPECT_TRUE(motor.TextoRastreamento().contains(QStringLiteral("BASE DE CÁLCULO DO INSS SOBRE 13º SALÁRIO: ")));

    // As bases do IRRF de cada rotina (sem dependentes); a do salário (87) desconta o
    // INSS retido, como a 12.
    const std::vector<std::pair<const char *, double>> bases = {{"0012", 2700}, {"0085", 910}, {"0086", 400},
                                                                {"0087", 2700}};
    // Each base loses its own INSS: 3.000 − 300 = 2.700 for 12 and 87, 1.000 − 90 = 910 for the
    // 13º (85). The holiday base (86) has no INSS line of its own here and stays at 400.
    for (const auto &[verba, base] : bases) {
        f.irPara(f.PagR, QString::fromLatin1(verba));
        ASSERT_TRUE(motor.RecalcularVerba().ok()) << verba;
        EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QString::fromLatin1(verba)).base, base) << verba;
    }
}

// Checks five proposals of one termination against lines prepared together. Each call to proposta
// recalculates a single line, so the title read at the end belongs to the last call, that of 0019.
TEST_F(MotorRescisaoTest, TercoAdiantamentoSaldoEAviso)
{
    f.funcionario({});
    rescisao(QDate(2010, 1, 15), QDate(2010, 1, 15));
    // The window supplies the days of the salary balance: 15 days of a 3.000,00 salary are
    // 3.000,00 / 30 × 15 = 1.500,00.
    f.janela.CalcularSaldoSalario = true;
    f.janela.DiasSaldoSalario = Moeda::fromUnits(15);
    f.verba({QStringLiteral("0071"), QStringLiteral("FER VENC"), Pr, QStringLiteral("71")});
    verbaPadrao(QStringLiteral("0073"), QStringLiteral("73"));
    verbaPadrao(QStringLiteral("0035"), QStringLiteral("35"), Dr);
    verbaPadrao(QStringLiteral("0075"), QStringLiteral("75"));
    verbaPadrao(QStringLiteral("0078"), QStringLiteral("78"));
    verbaPadrao(QStringLiteral("0019"), QStringLiteral("19"));
    // The {1} ties this verba to a reservoir, and routine 19 proposes a third of what the
    // reservoir holds. Without such a verba it has nothing to propose, as the test of the
    // whole-valued third shows.
    f.verba({QStringLiteral("0R01"), QStringLiteral("BASE"), Pr, QStringLiteral("01"), {}, {}, {}, {1}});
    linha(QStringLiteral("0071"), QStringLiteral("71"), 1000.0);
    linha(QStringLiteral("0073"), QStringLiteral("73"));
    linha(QStringLiteral("0035"), QStringLiteral("35"));
    linha(QStringLiteral("0075"), QStringLiteral("75"));
    linha(QStringLiteral("0078"), QStringLiteral("78"));
    linha(QStringLiteral("0R01"), QStringLiteral("01"), 1000.0);
    linha(QStringLiteral("0019"), QStringLiteral("19"));
    // 1ª parcela: duas linhas no ano (vale a última), uma de outro ano; e o
    // adiantamento pago nas férias.
    f.linha(f.PagD, QStringLiteral("0035"), QStringLiteral("35"), {}, 100.0, QStringLiteral("0001"), QStringLiteral("11/09"));
    f.linha(f.PagD, QStringLiteral("0035"), QStringLiteral("35"), {}, 200.0, QStringLiteral("0001"), QStringLiteral("01/10"));
    f.linha(f.PagD, QStringLiteral("0035"), QStringLiteral("35"), {}, 250.0, QStringLiteral("0001"), QStringLiteral("01/10"));
    f.linha(f.PgF, QStringLiteral("0035"), QStringLiteral("35"), {}, 50.0, QStringLiteral("0001"), QStringLiteral("01/10"));

    // A third of the 1.000,00 of overdue holidays. The proposal carries four decimals and the
    // confirmed line is stored in cents; routine 19 below proposes the same third with two
    // decimals.
    EXPECT_EQ(proposta(QStringLiteral("0073")), QStringLiteral("333,3333"));
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("0073")).valor, 333.33);
    // 250,00 from the last line of 2010 plus 50,00 paid with the holidays. The 100,00 of 11/09
    // stays out because of its year, and the 200,00 because a later line of the same year replaces
    // it.
    EXPECT_EQ(proposta(QStringLiteral("0035")), QStringLiteral("300,00"));
    EXPECT_EQ(proposta(QStringLiteral("0075")), QStringLiteral("15,00"));
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("0075")).valor, 1500.0);
    EXPECT_EQ(proposta(QStringLiteral("0078")), QStringLiteral("30,00"));
    EXPECT_EQ(proposta(QStringLiteral("0019")), QStringLiteral("333,33"));
    EXPECT_EQ(f.pergunta.chamadas.back().titulo, QStringLiteral("Rotina Mensal Incorreta"));
}

// Family allowance paid by days. One dependant with the quota mark gives 30,00 for a full 30 days,
// so a day is worth 1,00 and the expected value equals the number of days counted.
TEST_F(MotorRescisaoTest, SalarioFamiliaContaOsDiasDaVerba4819)
{
    f.funcionario({});
    f.salfam(QStringLiteral("01/10"), 1000, 30, 2000, 10);
    FolhaTeste::inserir(f.Depen, {{cf::Codigo_da_empresa_SemAcento, QStringLiteral("0001")},
                                  {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0001")}, {cf::Cota_SF, true},
                                  {cf::Situacao, true}});
    f.verba({QStringLiteral("0013"), QStringLiteral("SAL FAM"), Pr, QStringLiteral("13")});
    linha(QStringLiteral("0013"), QStringLiteral("13"));
    // The empty answer shows that no question was asked, since the verba lacks the question flag.
    // The call also does the recalculation that the next line checks.
    ASSERT_TRUE(proposta(QStringLiteral("0013")).isEmpty());
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("0013")).valor, 30.0);  // sem a 4819: 30 dias
    f.verba({QStringLiteral("4819"), QStringLiteral("DIAS"), Pr, QStringLiteral("01")});
    // The days come from the reference of the lines, not from their value, and are added up over
    // repeated lines: 12,5 + 3 = 15,5 days, hence 15,50.
    f.linha(f.PagR, QStringLiteral("4819"), QStringLiteral("01"), QStringLiteral("12,5"));
    f.linha(f.PagR, QStringLiteral("4819"), QStringLiteral("01"), QStringLiteral("3"));
    // RecalcularVerba works on the current line, so the test goes back to 0013 after inserting the
    // two lines of days.
    f.irPara(f.PagR, QStringLiteral("0013"));
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("0013")).valor, 15.5);
}

// Follows one full recalculation in which each result feeds the next: the salary balance, then the
// INSS on it, then the IRRF on the balance less that INSS. The lines are laid out in this order
// for that reason.
TEST_F(MotorRescisaoTest, IRRFDoSalarioDescontaOINSSRetido)
{
    FuncionarioTeste func;
    func.salario = 5000;
    f.funcionario(func);
    f.inss2010(QStringLiteral("01/10"));
    f.irrf2010(QStringLiteral("01/10"));
    rescisao(QDate(2010, 1, 15), QDate(2010, 1, 15));
    f.janela.CalcularSaldoSalario = true;
    f.janela.DiasSaldoSalario = Moeda::fromUnits(15);
    f.verba({QStringLiteral("0001"), QStringLiteral("SALDO"), Pr, QStringLiteral("75"), {}, {}, {}, {}, true, true, true});
    // This verba has INSS incidence but no IRRF. It raises the INSS base to 2.500,00 + 1.500,00 =
    // 4.000,00 and leaves the IRRF base at 2.500,00, from which the whole INSS withheld is still
    // taken, including the part owed to this line.
    f.verba({QStringLiteral("0002"), QStringLiteral("OUTRO"), Pr, QStringLiteral("01"), {}, {}, {}, {}, true});
    f.verba({QStringLiteral("0011"), QStringLiteral("INSS"), Dr, QStringLiteral("11")});
    f.verba({QStringLiteral("0087"), QStringLiteral("IRRF"), Dr, QStringLiteral("87")});
    linha(QStringLiteral("0001"), QStringLiteral("75"));
    linha(QStringLiteral("0002"), QStringLiteral("01"), 1500.0);
    linha(QStringLiteral("0011"), QStringLiteral("11"));
    linha(QStringLiteral("0087"), QStringLiteral("87"));
    ASSERT_TRUE(f.PagR.first().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("0001")).valor, 2500.0);
    // At 11% the 4.000,00 would give 440,00; the lower 381,41 shows that the contribution stops at
    // the ceiling of the table.
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("0011")).valor, 381.41);
    // (2.500,00 − 381,41) × 7,5 % − 112,43 = 46,46; sem o INSS seriam 94,06.
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("0087")).base, 2118.59);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("0087")).valor, 46.46);
}

// A third that comes out exact, (800,00 + 400,00) / 3 = 400,00, is proposed with two decimals, not
// as "400" or "400,0000". The extra decimals appear when the division leaves them, as in 333,3333.
TEST_F(MotorRescisaoTest, TercoDeValorInteiroPropostoComCentavos)
{
    f.funcionario({});
    rescisao(QDate(2010, 1, 15), QDate(2010, 1, 15));
    f.verba({QStringLiteral("0071"), QStringLiteral("FER VENC"), Pr, QStringLiteral("71")});
    f.verba({QStringLiteral("0072"), QStringLiteral("FER PROP"), Pr, QStringLiteral("72")});
    verbaPadrao(QStringLiteral("0073"), QStringLiteral("73"));
    verbaPadrao(QStringLiteral("0019"), QStringLiteral("19"));
    linha(QStringLiteral("0071"), QStringLiteral("71"), 800.0);
    linha(QStringLiteral("0072"), QStringLiteral("72"), 400.0);
    linha(QStringLiteral("0073"), QStringLiteral("73"));
    linha(QStringLiteral("0019"), QStringLiteral("19"));
    EXPECT_EQ(proposta(QStringLiteral("0073")), QStringLiteral("400,00"));
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("0073")).valor, 400.0);
    // Na rescisão a proposta vazia (sem reservatório) vira "0" antes da pergunta.
    EXPECT_EQ(proposta(QStringLiteral("0019")), QStringLiteral("0"));
}

// O terço das férias da rescisão é proposto com as quatro casas da moeda, vírgula
// decimal e sem os milhares (as férias vencidas e proporcionais de 7.000,00 cada da
// padaria: 4666,6667, não 4.666,67), e a proposta confirmada grava a linha em
// centavos.
TEST_F(MotorRescisaoTest, TercoDasFeriasPropostoComQuatroCasas)
{
    f.funcionario({});
    rescisao(QDate(2010, 1, 15), QDate(2010, 1, 15));
    f.verba({QStringLiteral("0071"), QStringLiteral("FER VENC"), Pr, QStringLiteral("71")});
    f.verba({QStringLiteral("0072"), QStringLiteral("FER PROP"), Pr, QStringLiteral("72")});
    verbaPadrao(QStringLiteral("0073"), QStringLiteral("73"));
    linha(QStringLiteral("0071"), QStringLiteral("71"), 7000.0);
    linha(QStringLiteral("0072"), QStringLiteral("72"), 7000.0);
    linha(QStringLiteral("0073"), QStringLiteral("73"));
    // (7.000,00 + 7.000,00) / 3, kept to four decimals in the question. The line checked below
    // holds the same amount rounded to 4.666,67.
    EXPECT_EQ(proposta(QStringLiteral("0073")), QStringLiteral("4666,6667"));
    EXPECT_EQ(f.pergunta.chamadas.back().titulo, QStringLiteral("Confirmação de Vlr. em reais - R$"));
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("0073")).valor, 4666.67);
}

// Na rescisão a resposta passa de uma linha à seguinte: a linha de rotina sem passo
// (00) propõe o que a de férias vencidas (06) deixou, pelo "Recalcular verb&as" e
// linha a linha. Um "NNN" apaga só a sua linha: a seguinte não o herda.
TEST_F(MotorRescisaoTest, LinhaSemPassoPropoeARespostaDaLinhaAnterior)
{
    struct Caso {
        const char *nome;
        bool todas;                             ///< "Recalcular verb&as" (senão, linha a linha)
        std::optional<QString> respostaFerias;  ///< digitada na linha 0020 (nada: a proposta)
        QStringList propostas, restantes;
    };
    const QStringList linhas = {QStringLiteral("0020"), QStringLiteral("0021")};
    const Caso casos[] = {
        {"todas", true, std::nullopt, {QStringLiteral("10,00"), QStringLiteral("10,00")}, linhas},
        {"todas, resposta digitada", true, QStringLiteral("4,00"), {QStringLiteral("10,00"), QStringLiteral("4,00")},
         linhas},
        {"linha a linha", false, QStringLiteral("4,00"), {QStringLiteral("10,00"), QStringLiteral("4,00")}, linhas},
        {"linha apagada", true, QStringLiteral("NNN"), {QStringLiteral("10,00"), QStringLiteral("0")},
         {QStringLiteral("0021")}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        FolhaTeste f;
        // A new payroll and engine per case, hiding the fixture's own, so an answer kept from one
        // case cannot reach the next. Within a case both lines must share this engine, because it
        // is what carries the answer from one RecalcularVerba call to the other.
        MotorCalculo motor{Motor::CalcResc, f.ctx, f.tabelas(), f.janela, f.ui, f.pergunta};
        f.funcionario({});
        FolhaTeste::inserir(f.Resc, {{cf::Codigo_do_Funcionario, QStringLiteral("0001")},
                                     {cf::Data_do_Aviso_Previo, QDate(2010, 1, 15)},
                                     {cf::Data_do_Afastamento, QDate(2010, 1, 15)}});
        for (const auto &[codigo, rotina] : {std::pair{"0020", "06"}, std::pair{"0021", "00"}})
            f.verba({QString::fromLatin1(codigo), QStringLiteral("VERBA"), Pr, QString::fromLatin1(rotina), {}, {}, {},
                     {}, false, false, false, false, true});
        f.linha(f.PagR, QStringLiteral("0020"), QString());
        f.linha(f.PagR, QStringLiteral("0021"), QString(), QStringLiteral("2"), 100.0);
        if (caso.respostaFerias)
            f.pergunta.digitar(*caso.respostaFerias);
        if (caso.todas) {
            ASSERT_TRUE(f.PagR.first().ok());
            ASSERT_TRUE(motor.RecalcularVerbas().ok());
        } else {
            // Goes through the same lines one by one, positioning before each call, and must
            // produce the same proposals as the full pass.
            for (const QString &v : linhas) {
                f.irPara(f.PagR, v);
                ASSERT_TRUE(motor.RecalcularVerba().ok());
            }
        }
        QStringList propostas;
        for (const auto &ch : f.pergunta.chamadas)
            propostas << ch.proposta;
        EXPECT_EQ(propostas, caso.propostas);
        QStringList restantes;
        for (const auto &l : f.linhas(f.PagR))
            restantes << l.verba;
        EXPECT_EQ(restantes, caso.restantes);
        // A linha sem passo fica com a referência que tinha.
        if (restantes.contains(QStringLiteral("0021")))
            EXPECT_EQ(f.linhaDe(f.PagR, QStringLiteral("0021")).referencia, QStringLiteral("2"));
    }
}

// A dispensa de novembro de 2026 de quem tem três anos completos: o aviso indenizado
// de 39 dias, e as férias proporcionais do período aquisitivo de janeiro até o fim
// do aviso projetado (11 meses e 24 dias) em 12/12.
TEST_F(MotorRescisaoTest, AvisoPeloTempoDeServicoEFeriasAteOFimDoAvisoProjetado)
{
    f.janela.PanelCompetencia = QStringLiteral("11/26");
    FuncionarioTeste func;
    func.admissao = QDate(2023, 1, 2);
    f.funcionario(func);
    FolhaTeste::inserir(f.Feri, {{cf::Codigo_do_Funcionario, QStringLiteral("0001")}, {cf::PAA, QDate(2026, 1, 2)}});
    // Notice and departure on the same day, so the notice is indemnified. Three complete years
    // give 30 + 3 × 3 = 39 days, and 16/11 plus 39 days is 25/12/2026.
    rescisao(QDate(2026, 11, 16), QDate(2026, 11, 16));
    verbaPadrao(QStringLiteral("4821"), QStringLiteral("78"));
    verbaPadrao(QStringLiteral("4831"), QStringLiteral("72"));
    linha(QStringLiteral("4821"), QStringLiteral("78"));
    linha(QStringLiteral("4831"), QStringLiteral("72"));
    EXPECT_EQ(proposta(QStringLiteral("4821")), QStringLiteral("39,00"));
    // 39 days at 3.000,00 / 30 = 100,00 a day.
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("4821")).valor, 3900.0);
    // Counted only to the departure, 02/01 to 16/11 would be 10 months and 15 days, or 11,00.
    // Reaching 12,00 depends on the projected notice.
    EXPECT_EQ(proposta(QStringLiteral("4831")), QStringLiteral("12,00"));
    EXPECT_EQ(f.pergunta.chamadas.back().titulo, QStringLiteral("Qtde. de mêses p/ Férias Proporc."));
}

// A dispensa de 15/12/2026 de quem tem sete anos completos: o aviso indenizado de 51
// dias vai até 04/02/2027, e o 13º conta os doze meses de 2026 e janeiro de 2027:
// 7.000,00 / 12 x 13 = 7.583,33.
TEST_F(MotorRescisaoTest, DecimoTerceiroAteOFimDoAvisoProjetado)
{
    f.janela.PanelCompetencia = QStringLiteral("12/26");
    FuncionarioTeste func;
    func.salario = 7000;
    func.admissao = QDate(2019, 3, 1);
    func.demissao = QDate(2026, 12, 15);
    f.funcionario(func);
    // The notice length matters to the result: seven complete years give 30 + 7 × 3 = 51 days.
    // With a plain 30 days the projection would end on 14/01/2027, one day short of the 15 that
    // make January count, and the proposal would be 12,00.
    rescisao(QDate(2026, 12, 15), QDate(2026, 12, 15));
    verbaPadrao(QStringLiteral("4810"), QStringLiteral("70"));
    linha(QStringLiteral("4810"), QStringLiteral("70"));
    EXPECT_EQ(proposta(QStringLiteral("4810")), QStringLiteral("13,00"));
    EXPECT_EQ(f.pergunta.chamadas.back().titulo, QStringLiteral("Informações em mêses p/ cálculo"));
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("4810")).valor, 7583.33);
}

// O 13º da rescisão de dezembro já teve a 1ª parcela (3.500,00) paga e depositada no
// FGTS em novembro: a base do FGTS leva só o resto do 13º.
TEST_F(MotorRescisaoTest, FGTSDoDecimoTerceiroSemAPrimeiraParcelaJaDepositada)
{
    f.janela.PanelCompetencia = QStringLiteral("12/26");
    FuncionarioTeste func;
    func.salario = 7000;
    f.funcionario(func);
    // The fifth argument onwards holds the reservoir lists and then the INSS, IRRF and FGTS flags.
    // The first four verbas carry FGTS; 5003 does not, and is still expected to lower the base
    // through its routine 35. In the accumulation test the 13º has no FGTS mark, and there the
    // advance leaves the base untouched.
    const VerbaTeste verbas[] = {
        {QStringLiteral("4819"), QStringLiteral("SALDO DE SALARIO"), Pr, QStringLiteral("75"), {}, {}, {}, {}, true, true, true},
        {QStringLiteral("4821"), QStringLiteral("AVISO INDENIZADO"), Pr, QStringLiteral("78"), {}, {}, {}, {}, false, false, true},
        {QStringLiteral("4810"), QStringLiteral("13 RESCISAO"), Pr, QStringLiteral("70"), {}, {}, {}, {}, true, true, true},
        {QStringLiteral("4811"), QStringLiteral("13 AVISO"), Pr, QStringLiteral("7B"), {}, {}, {}, {}, false, true, true},
        {QStringLiteral("5003"), QStringLiteral("1A PARC 13"), Dr, QStringLiteral("35")},
        {QStringLiteral("0014"), QStringLiteral("FGTS"), Pr, QStringLiteral("14")},
        {QStringLiteral("4841"), QStringLiteral("MULTA 40% FGTS RESCISAO"), Pr, QStringLiteral("81")},
    };
    for (const VerbaTeste &v : verbas)
        f.verba(v);
    linha(QStringLiteral("4819"), QStringLiteral("75"), 5600.0);
    linha(QStringLiteral("4821"), QStringLiteral("78"), 7000.0);
    linha(QStringLiteral("4810"), QStringLiteral("70"), 7000.0);
    linha(QStringLiteral("4811"), QStringLiteral("7B"), 583.33);
    linha(QStringLiteral("5003"), QStringLiteral("35"), 3500.0);
    linha(QStringLiteral("0014"), QStringLiteral("14"));
    linha(QStringLiteral("4841"), QStringLiteral("81"));
    f.irPara(f.PagR, QStringLiteral("0014"));
    // Recalculating the single FGTS line also refreshes the accumulators, since the test reads
    // BaseFGTS next without a separate accumulation call.
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    // 5.600,00 + 7.000,00 + 7.000,00 + 583,33 = 20.183,33, less the 3.500,00 of the first
    // instalment. The amount is parsed from text so that the comparison is between exact money
    // values, not a rounded double.
    EXPECT_EQ(f.ctx.BaseFGTS, Moeda::parse("16683.33").value());
    EXPECT_TRUE(motor.TextoRastreamento().contains(QStringLiteral("SUBTRAINDO: 5003 - 1A PARC 13")));
    // 8% of 16.683,33 is 1.334,6664, stored as 1.334,67.
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("0014")).valor, 1334.67);
    // The fine of routine 81 rests on the month's FGTS, so the reduced base reaches it too: 40% of
    // 1.334,67 is 533,868, stored as 533,87. Without the subtraction the deposit would be 1.614,67
    // and the fine 645,87.
    f.irPara(f.PagR, QStringLiteral("4841"));
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("4841")).valor, 533.87);
}

} // namespace
