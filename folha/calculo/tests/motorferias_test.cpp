// O motor das férias: os dias de férias pelas faltas (em faixas contíguas), o
// horista em horas, os terços e o abono, o percentual sobre os dias de férias, o
// INSS dividido entre as duas competências do gozo e a contagem das faltas do
// período aquisitivo, que não regrava a folha mensal.
#include "folha/calculo/tests/folhateste.h"

using namespace folha::calculo;
using namespace folha::calculo::testes;

namespace {

// Kind a verba is registered with: P pays, D deducts.
const QString Pf = QStringLiteral("P"), Df = QStringLiteral("D");

// One holiday-days case. The absences go into the record as text, comma included, so an empty
// string and "5,5" are both inputs. The proposal is compared as text too, so its number of
// decimals is part of the expectation.
struct CasoDiasFerias {
    const char *faltas;
    QDate de, a;
    const char *tipo;
    const char *situacao;
    const char *proposta;
};

class MotorDiasFeriasTest : public ::testing::TestWithParam<CasoDiasFerias> {};

// The proposal is read from the recorded question: the verba is registered to ask for its quantity
// (the last flag), so the engine calls the question once and that call keeps what was offered. No
// answer is queued, because the check is on the offer and not on the resulting value.
TEST_P(MotorDiasFeriasTest, DiasDeFeriasPelasFaltas)
{
    const auto c = GetParam();
    FolhaTeste f;
    FuncionarioTeste func;
    func.tipo = QString::fromLatin1(c.tipo);
    func.situacao = QString::fromLatin1(c.situacao);
    func.salario = 10;
    f.funcionario(func);
    f.janela.PanelCompetencia = QStringLiteral("07/10");
    FolhaTeste::inserir(f.Feri, {{cf::Codigo_do_Funcionario, QStringLiteral("0001")}, {cf::PGDE, c.de},
                                 {cf::PGA, c.a}, {cf::Numero_de_Faltas, QString::fromLatin1(c.faltas)}});
    f.verba({QStringLiteral("0001"), QStringLiteral("FERIAS"), Pf, QStringLiteral("00"), {}, {}, {}, {}, false, false,
             false, false, true});
    f.linha(f.PgF2, QStringLiteral("0001"), QStringLiteral("00"), {}, {}, QStringLiteral("0001"), QStringLiteral("07/10"));
    MotorCalculo motor{Motor::CalcFeri, f.ctx, f.tabelas(), f.janela, f.ui, f.pergunta};
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    ASSERT_EQ(f.pergunta.chamadas.size(), 1u);
    EXPECT_EQ(f.pergunta.chamadas[0].proposta, QString::fromLatin1(c.proposta)) << c.faltas;
    // Expected for the whole list, even where the proposal is 0,00.
    EXPECT_TRUE(f.janela.RateioPendente);
}

// Bounds shared by the cases: counted from 1 July with both ends included, A30, A20 and A7 close
// holidays of 30, 20 and 7 days.
const QDate De(2010, 7, 1), A30(2010, 7, 30), A20(2010, 7, 20), A7(2010, 7, 7);

// The values sit on the edges of the bands: up to 5 absences give 30 days, 6 to 14 give 24, 15 to
// 23 give 18, 24 to 32 give 12, and 33 gives none. A shorter holiday shrinks in the same
// proportion: 8 absences over 20 days give 20 × 24 / 30 = 16, and 6 over 7 days give 5,6. For the
// hourly worker, 220 / 30 × 20 = 146,6667. Situations 02 and 07 get zero even with no absences.
INSTANTIATE_TEST_SUITE_P(
    Ferias, MotorDiasFeriasTest,
    ::testing::Values(CasoDiasFerias{"", De, A30, "1", "01", "30,00"}, CasoDiasFerias{"5", De, A30, "1", "01", "30,00"},
                      CasoDiasFerias{"6", De, A30, "1", "01", "24,00"}, CasoDiasFerias{"14", De, A30, "1", "01", "24,00"},
                      CasoDiasFerias{"15", De, A30, "1", "01", "18,00"}, CasoDiasFerias{"23", De, A30, "1", "01", "18,00"},
                      CasoDiasFerias{"24", De, A30, "1", "01", "12,00"}, CasoDiasFerias{"32", De, A30, "1", "01", "12,00"},
                      CasoDiasFerias{"33", De, A30, "1", "01", "0,00"},
                      // Faltas fracionárias caem na faixa que as contém.
                      CasoDiasFerias{"5,5", De, A30, "1", "01", "24,00"},
                      CasoDiasFerias{"10", De, A30, "1", "01", "24,00"}, CasoDiasFerias{"0", De, A20, "1", "01", "20,00"},
                      CasoDiasFerias{"8", De, A20, "1", "01", "16,00"}, CasoDiasFerias{"6", De, A7, "1", "01", "5,6"},
                      CasoDiasFerias{"0", De, A30, "1", "07", "0,00"}, CasoDiasFerias{"0", De, A30, "1", "02", "0,00"},
                      CasoDiasFerias{"0", De, A30, "2", "01", "220,00"},
                      CasoDiasFerias{"0", De, A20, "2", "01", "146,6667"},
                      // O horista conta as férias em horas: as horas do mês / 30 × os dias.
                      CasoDiasFerias{"5", De, A30, "2", "01", "220,00"},
                      CasoDiasFerias{"6", De, A30, "2", "01", "176,00"},
                      CasoDiasFerias{"32", De, A30, "2", "01", "88,00"},
                      // Sem direito, o horista ativo ou em licença-maternidade recebe um dia;
                      // o de férias ou afastado, nada.
                      CasoDiasFerias{"33", De, A30, "2", "01", "7,3333"},
                      CasoDiasFerias{"33", De, A30, "2", "05", "7,3333"},
                      CasoDiasFerias{"0", De, A30, "2", "07", "0,00"}));

class MotorFeriasTest : public ::testing::Test {
protected:
    FolhaTeste f;
    // Built from members of f, so f has to stay declared above it: members are initialised in
    // declaration order.
    MotorCalculo motor{Motor::CalcFeri, f.ctx, f.tabelas(), f.janela, f.ui, f.pergunta};

    // Records the holiday and sets the window to the month it starts in. The year is fixed at /10,
    // so the dates passed have to be in 2010; the padding turns month 7 into "07/10". Call it
    // before linha, which stamps its rows with the competence it finds in the window at that
    // moment.
    void ferias(const QDate &de, const QDate &a)
    {
        f.janela.PanelCompetencia = QStringLiteral("%1/10").arg(de.month(), 2, 10, QLatin1Char('0'));
        FolhaTeste::inserir(f.Feri, {{cf::Codigo_do_Funcionario, QStringLiteral("0001")}, {cf::PGDE, de}, {cf::PGA, a}});
    }
    void linha(const QString &verba, const QString &rotina, const QString &ref = {}, QVariant valor = {})
    {
        f.linha(f.PgF2, verba, rotina, ref, valor, QStringLiteral("0001"), f.janela.PanelCompetencia);
    }
};

// Typing 29 over the proposed days shows the plain daily sum: 3.000,00 / 30 = 100,00, times 29 =
// 2.900,00. The holiday verba feeds reservoir 1, and the routine 19 row takes a third of it,
// 966,67. The abono does not follow the 29 days: it is a third of the month's 3.000,00, and its
// own third is 333,33.
TEST_F(MotorFeriasTest, FeriasDoMensalistaSemRegraDoSalarioInteiro)
{
    f.funcionario({});
    ferias(QDate(2010, 7, 1), QDate(2010, 7, 30));
    f.verba({QStringLiteral("0001"), QStringLiteral("FERIAS"), Pf, QStringLiteral("00"), {}, {}, {}, {1}, false, false,
             false, false, true});
    f.verba({QStringLiteral("0019"), QStringLiteral("1/3 FERIAS"), Pf, QStringLiteral("19")});
    f.verba({QStringLiteral("0020"), QStringLiteral("ABONO"), Pf, QStringLiteral("20")});
    f.verba({QStringLiteral("002A"), QStringLiteral("1/3 ABONO"), Pf, QStringLiteral("2A")});
    linha(QStringLiteral("0001"), QStringLiteral("00"));
    linha(QStringLiteral("0019"), QStringLiteral("19"));
    linha(QStringLiteral("0020"), QStringLiteral("20"));
    linha(QStringLiteral("002A"), QStringLiteral("2A"));
    // One answer is enough: of the four verbas, only 0001 is registered to ask.
    f.pergunta.digitar(QStringLiteral("29"));
    ASSERT_TRUE(f.PgF2.first().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    auto l = f.linhaDe(f.PgF2, QStringLiteral("0001"));
    EXPECT_DOUBLE_EQ(l.base, 100.0);
    EXPECT_DOUBLE_EQ(l.valor, 2900.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PgF2, QStringLiteral("0019")).valor, 966.67);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PgF2, QStringLiteral("0020")).valor, 1000.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PgF2, QStringLiteral("002A")).valor, 333.33);
    EXPECT_EQ(f.linhaDe(f.PgF2, QStringLiteral("0019")).referencia, QStringLiteral("0"));
}

// The month's pay is rebuilt from the unit rate before it is divided: 10,00 × 220 hours =
// 2.200,00, and 100,00 × 30 days = 3.000,00. A third and a ninth are then taken from those
// figures.
TEST(MotorFeriasAbonoTest, AbonoDoHoristaEDoDiaristaPelaRemuneracaoDoMes)
{
    // O abono é um terço da remuneração do mês (10 dias), e o terço do abono um nono:
    // o horista de 10,00 a hora e 220 horas, 733,33 e 244,44; o diarista de 100,00
    // a diária, 1.000,00 e 333,33 (não um terço da hora ou da diária).
    struct Caso {
        const char *tipo;
        double salario;
        const char *abono, *terco;
    };
    for (const Caso c : {Caso{"2", 10, "733,33", "244,44"}, Caso{"5", 100, "1000", "333,33"}}) {
        FolhaTeste f;
        FuncionarioTeste func;
        func.tipo = QString::fromLatin1(c.tipo);
        func.salario = c.salario;
        f.funcionario(func);
        f.janela.PanelCompetencia = QStringLiteral("07/10");
        f.verba({QStringLiteral("0020"), QStringLiteral("ABONO"), Pf, QStringLiteral("20")});
        f.verba({QStringLiteral("002A"), QStringLiteral("1/3 ABONO"), Pf, QStringLiteral("2A")});
        f.linha(f.PgF2, QStringLiteral("0020"), QStringLiteral("20"), {}, {}, QStringLiteral("0001"), QStringLiteral("07/10"));
        f.linha(f.PgF2, QStringLiteral("002A"), QStringLiteral("2A"), {}, {}, QStringLiteral("0001"), QStringLiteral("07/10"));
        MotorCalculo motor{Motor::CalcFeri, f.ctx, f.tabelas(), f.janela, f.ui, f.pergunta};
        ASSERT_TRUE(f.PgF2.first().ok());
        ASSERT_TRUE(motor.RecalcularVerbas().ok());
        EXPECT_DOUBLE_EQ(f.linhaDe(f.PgF2, QStringLiteral("0020")).valor, LerNumero(QString::fromLatin1(c.abono)).value())
            << c.tipo;
        EXPECT_DOUBLE_EQ(f.linhaDe(f.PgF2, QStringLiteral("002A")).valor, LerNumero(QString::fromLatin1(c.terco)).value())
            << c.tipo;
    }
}

// The third comes from reservoir 1, here 2.000,00 / 3 = 666,67, and not from the 5,00 stored in
// the row. The second half empties the reservoir by zeroing the holiday row: an engine that held
// on to the earlier 666,67 would be caught there.
TEST_F(MotorFeriasTest, TercoSobreOReservatorioUm)
{
    f.funcionario({});
    ferias(QDate(2010, 7, 1), QDate(2010, 7, 30));
    f.verba({QStringLiteral("0001"), QStringLiteral("FERIAS"), Pf, QStringLiteral("01"), {}, {}, {}, {1}});
    f.verba({QStringLiteral("0019"), QStringLiteral("1/3 FERIAS"), Pf, QStringLiteral("19"), {}, {}, {}, {}, false,
             false, false, false, true});
    linha(QStringLiteral("0001"), QStringLiteral("01"), {}, 2000.0);
    linha(QStringLiteral("0019"), QStringLiteral("19"), {}, 5.0);
    f.irPara(f.PgF2, QStringLiteral("0019"));
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    EXPECT_EQ(f.pergunta.chamadas.back().proposta, QStringLiteral("666,67"));
    // Sem reservatório: a caixa vem vazia (a resposta vazia vira "0" depois dela) e o
    // valor fica 0.
    ASSERT_TRUE(f.PgF2.first().ok());
    ASSERT_TRUE(f.PgF2.edit().ok());
    ASSERT_TRUE(f.PgF2.field(cf::Valor).setValue(0.0));
    ASSERT_TRUE(f.PgF2.post().ok());
    f.irPara(f.PgF2, QStringLiteral("0019"));
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    EXPECT_EQ(f.pergunta.chamadas.back().proposta, QString());
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PgF2, QStringLiteral("0019")).valor, 0.0);
    EXPECT_EQ(f.linhaDe(f.PgF2, QStringLiteral("0019")).referencia, QStringLiteral("0"));
}

// The days come from the reference of the holiday row, 20,00, and not from the 30 days of the
// holiday record: 3.000,00 / 30 × 20 × 10 % = 200,00, where 30 days would give 300,00.
TEST_F(MotorFeriasTest, PercentualSobreOsDiasDeFerias)
{
    f.funcionario({});
    ferias(QDate(2010, 7, 1), QDate(2010, 7, 30));
    f.verba({QStringLiteral("0001"), QStringLiteral("FERIAS"), Pf, QStringLiteral("01")});
    f.verba({QStringLiteral("0005"), QStringLiteral("ADICIONAL"), Pf, QStringLiteral("05"), QStringLiteral("10"),
             QStringLiteral("006")});
    linha(QStringLiteral("0001"), QStringLiteral("01"), QStringLiteral("20,00"), 1.0);
    linha(QStringLiteral("0005"), QStringLiteral("05"));
    f.irPara(f.PgF2, QStringLiteral("0005"));
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    const auto l = f.linhaDe(f.PgF2, QStringLiteral("0005"));
    EXPECT_DOUBLE_EQ(l.base, 3000.0);
    EXPECT_DOUBLE_EQ(l.valor, 200.0);
}

// The 3.000,00 of holidays are split by the two fractions, 1.500,00 to each month. The rate is
// picked on the month's total but applied to the holiday part alone: July falls in the 10 % band
// and August in the 11 % band, so the deduction is 150,00 + 165,00 = 315,00.
TEST_F(MotorFeriasTest, INSSDivididoEntreAsDuasCompetencias)
{
    FuncionarioTeste func;
    func.salario = 4000;
    f.funcionario(func);
    f.janela.PanelCompetencia = QStringLiteral("07/10");
    f.janela.PnelComp1 = QStringLiteral("07/10");
    f.janela.PnelComp2 = QStringLiteral("08/10");
    f.ctx.FracaoCompetencia1 = 0.5;
    f.ctx.FracaoCompetencia2 = 0.5;
    for (const char *c : {"07/10", "08/10"})
        f.inss(QString::fromLatin1(c), 1000, QStringLiteral("8"), 2000, QStringLiteral("9"), 3000, QStringLiteral("10"),
               4000, QStringLiteral("11"));
    f.verba({QStringLiteral("0001"), QStringLiteral("FERIAS"), Pf, QStringLiteral("01"), {}, {}, {}, {}, true});
    f.verba({QStringLiteral("0011"), QStringLiteral("INSS"), Df, QStringLiteral("11")});
    // O INSS da folha mensal de julho já tem base de 1.000,00.
    f.linha(f.Pg, QStringLiteral("0011"), QStringLiteral("11"), {}, 80.0, QStringLiteral("0001"), QStringLiteral("07/10"));
    // The base is written separately, as linha is given a reference and a value but no base. Pg
    // holds just this row, so edit() reaches it without locating.
    ASSERT_TRUE(f.Pg.edit().ok());
    ASSERT_TRUE(f.Pg.field(cf::Base_de_Calculo).setValue(1000.0));
    ASSERT_TRUE(f.Pg.post().ok());
    f.linha(f.PgF2, QStringLiteral("0001"), QStringLiteral("01"), {}, 3000.0, QStringLiteral("0001"), QStringLiteral("07/10"));
    f.linha(f.PgF2, QStringLiteral("0011"), QStringLiteral("11"), {}, {}, QStringLiteral("0001"), QStringLiteral("07/10"));
    f.irPara(f.PgF2, QStringLiteral("0011"));
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    EXPECT_EQ(f.ctx.BaseINSSCompetencia1, Moeda::fromUnits(1500));
    EXPECT_EQ(f.ctx.BaseINSSCompetencia2, Moeda::fromUnits(1500));
    EXPECT_EQ(f.ctx.AliquotaINSSCompetencia1, QStringLiteral("10"));  // 1.000 + 1.500
    EXPECT_EQ(f.ctx.AliquotaINSSCompetencia2, QStringLiteral("11"));  // 2.000 (metade do salário) + 1.500
    const auto l = f.linhaDe(f.PgF2, QStringLiteral("0011"));
    EXPECT_EQ(l.referencia, QStringLiteral("000"));
    EXPECT_DOUBLE_EQ(l.base, 3000.0);
    EXPECT_DOUBLE_EQ(l.valor, 315.0);
    ASSERT_TRUE(f.PgF2.last().ok());
    EXPECT_EQ(f.PgF2.field(cf::Obsv).asString(),
              QStringLiteral("Inss descontado das Férias: Comp. 07/10 B.C.: R$ 1500,00 Alíq.: 10 e Comp. 08/10 "
                             "B.C.: R$ 1500,00 Alíq.: 11"));
}

// Two routines in one run. The FGTS of type 06 ends with reference 0. The rounding registered as a
// deduction takes back the 0,37 of the earlier holiday payroll, 10/10, whose row carries another
// verba code, so the match cannot rest on 0024.
TEST_F(MotorFeriasTest, FGTSDoDomesticoEArredondamentoDasFeriasAnteriores)
{
    FuncionarioTeste func;
    func.tipoFgts = QStringLiteral("06");
    f.funcionario(func);
    ferias(QDate(2010, 11, 1), QDate(2010, 11, 30));
    f.verba({QStringLiteral("0014"), QStringLiteral("FGTS"), Pf, QStringLiteral("14")});
    f.verba({QStringLiteral("0024"), QStringLiteral("ARRED ANT"), Df, QStringLiteral("24")});
    f.linha(f.PgF, QStringLiteral("9999"), QStringLiteral("24"), {}, 0.37, QStringLiteral("0001"), QStringLiteral("10/10"));
    linha(QStringLiteral("0014"), QStringLiteral("14"));
    linha(QStringLiteral("0024"), QStringLiteral("24"));
    ASSERT_TRUE(f.PgF2.first().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    EXPECT_EQ(f.linhaDe(f.PgF2, QStringLiteral("0014")).referencia, QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PgF2, QStringLiteral("0024")).valor, 0.37);
}

// Four rows cover the ways a row can count. Routine 16 is in days and adds 2; routine 15 is in
// hours and adds 12 / 8 = 1,5; "abc" is not a number and adds nothing; 01/09 lies outside the
// period. The verba code is the same in all four, so the unit has to come from the routine.
TEST_F(MotorFeriasTest, FaltasDoPeriodoAquisitivoSemRegravarAFolha)
{
    f.funcionario({});
    for (auto [comp, rot, ref] : std::vector<std::tuple<const char *, const char *, const char *>>{
             {"03/10", "16", "2"}, {"04/10", "15", "12"}, {"05/10", "16", "abc"}, {"01/09", "16", "5"}})
        f.linha(f.Pg, QStringLiteral("0016"), QString::fromLatin1(rot), QString::fromLatin1(ref), {},
                QStringLiteral("0001"), QString::fromLatin1(comp));
    ASSERT_TRUE(f.Func.first().ok());
    auto r = motor.ContarFaltasPeriodoAquisitivo(QDate(2010, 1, 1), QDate(2010, 12, 31));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, MoedaDe(3.5));  // 2 dias + 12 horas / 8
    // Without this flag the loop would also pass when it met no row of 05/10. The text "abc" must
    // come out as it went in: the count reads the monthly payroll and writes nothing back.
    bool achou = false;
    for (auto s = f.Pg.first(); !f.Pg.eof(); s = f.Pg.next())
        if (f.Pg.field(cf::Competencia_SemAcento).asString() == QStringLiteral("05/10")) {
            achou = true;
            EXPECT_EQ(f.Pg.field(cf::Referencia).asString(), QStringLiteral("abc"));
        }
    EXPECT_TRUE(achou);
}

} // namespace

namespace {

// The reference holds six characters, so 220 / 30 × 20 = 146,6667 is stored as 146,66, cut and not
// rounded. The value is worked out from the stored text: 146,66 × 10,00 = 1.466,60, where the full
// figure would give 1.466,67. Reference and value in the row therefore agree.
TEST_F(MotorFeriasTest, HorasDoHoristaCortadasNosSeisCaracteresDaReferencia)
{
    FuncionarioTeste func;
    func.tipo = QStringLiteral("2");
    func.salario = 10;
    f.funcionario(func);
    ferias(QDate(2010, 7, 1), QDate(2010, 7, 20));
    f.verba({QStringLiteral("0001"), QStringLiteral("FERIAS"), Pf, QStringLiteral("00")});
    linha(QStringLiteral("0001"), QStringLiteral("00"));
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    const auto l = f.linhaDe(f.PgF2, QStringLiteral("0001"));
    EXPECT_EQ(l.referencia, QStringLiteral("146,66"));  // proposto 146,6667
    EXPECT_DOUBLE_EQ(l.valor, 1466.6);
}

struct CasoPropostaVazia {
    const char *rotina;
};

class MotorFeriasPropostaVaziaTest : public ::testing::TestWithParam<CasoPropostaVazia> {};

// With no stored reference or value and nothing in the reservoir, these routines have no number to
// offer. The empty answer is accepted and turned into "0" afterwards, so the row ends with
// reference 0 and value 0 and not with a failed conversion.
TEST_P(MotorFeriasPropostaVaziaTest, CaixaVemVaziaEARespostaVaziaViraZero)
{
    const QString rotina = QString::fromLatin1(GetParam().rotina);
    FolhaTeste f;
    f.funcionario({});
    f.janela.PanelCompetencia = QStringLiteral("07/10");
    f.verba({QStringLiteral("0009"), QStringLiteral("VERBA"), Pf, rotina, {}, {}, {}, {}, false, false, false, false,
             true});
    f.linha(f.PgF2, QStringLiteral("0009"), rotina, {}, {}, QStringLiteral("0001"), QStringLiteral("07/10"));
    MotorCalculo motor{Motor::CalcFeri, f.ctx, f.tabelas(), f.janela, f.ui, f.pergunta};
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    ASSERT_EQ(f.pergunta.chamadas.size(), 1u);
    EXPECT_EQ(f.pergunta.chamadas[0].proposta, QString());
    const auto l = f.linhaDe(f.PgF2, QStringLiteral("0009"));
    EXPECT_DOUBLE_EQ(l.valor, 0.0);
    EXPECT_EQ(l.referencia, QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Ferias, MotorFeriasPropostaVaziaTest,
                         ::testing::Values(CasoPropostaVazia{"19"}, CasoPropostaVazia{"01"}, CasoPropostaVazia{"15"},
                                           CasoPropostaVazia{"16"}));

} // namespace
