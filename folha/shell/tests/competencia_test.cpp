// Competência, datas e percentuais da folha: as mensagens da conferência, a janela
// do ano de dois dígitos, os acertos de data, a contagem de dias e a escolha do
// afastamento que vale na competência.
#include "folha/shell/competencia.h"

#include "common/interacao/tests/interacaogravada.h"
#include "platform/errors/abort.h"

#include <gtest/gtest.h>

using namespace folha::shell;

namespace {

const QString kExemplo = QStringLiteral("01/09");

// Each row pairs an input with a fragment of the message it should raise. An empty fragment
// doubles as the mark of a valid competência, so no separate flag is needed.
struct CasoVerComp {
    const char *competencia;
    const char *trecho;  ///< trecho da mensagem; vazio: válida
};

} // namespace

class VerCompTest : public testing::TestWithParam<CasoVerComp> {};


// One body serves every row. VerComp both talks to the user through the recorded interaction and
// returns a status, and the two must agree: either success with nothing shown, or failure with
// exactly one message.
TEST_P(VerCompTest, MensagemECancelamento)
{
    const CasoVerComp caso = GetParam();
    common::testes::InteracaoGravada ui;
    const auto s = VerComp(ui, QString::fromUtf8(caso.competencia), kExemplo);
    if (*caso.trecho == 0) {
        EXPECT_TRUE(s.ok());
        EXPECT_TRUE(ui.mensagens().isEmpty());
        return;
    }
    ASSERT_FALSE(s.ok());
    // The refusal has already been shown to the user by VerComp, so the status it returns must be
    // the silent kind; otherwise a caller reporting errors would have a second thing to show.
    EXPECT_TRUE(platform::ui::isSilentAbort(s));
    // ASSERT stops the test here because front() below may not be called on an empty list.
    ASSERT_EQ(ui.mensagens().size(), 1);
    EXPECT_TRUE(ui.mensagens().front().contains(QString::fromUtf8(caso.trecho))) << ui.mensagens().front().toStdString();
    // The example passed in closes every refusal, whichever check failed.
    EXPECT_TRUE(ui.mensagens().front().endsWith(kExemplo));
}

// A non-numeric month gets the same answer as 00 and 13. The texts "12/1" and "" are too short,
// and there only the example part of the message is checked.
INSTANTIATE_TEST_SUITE_P(Competencias, VerCompTest,
                         testing::Values(CasoVerComp{"12/10", ""}, CasoVerComp{"13/10", "Mês inválido."},
                                         CasoVerComp{"00/10", "Mês inválido."}, CasoVerComp{"ab/10", "Mês inválido."},
                                         CasoVerComp{"12-10", "Separador Inválido."},
                                         CasoVerComp{"12/1", "Exemplo:"}, CasoVerComp{"", "Exemplo:"},
                                         CasoVerComp{"12/x9", "Ano inválido."}));

// Apart from the empty text, each refused row breaks a single rule of the form 010,00. The two
// invalid-character messages differ in blanks and final dot, depending on whether the bad
// character sits before or after the comma, so the texts are compared whole.
TEST(PercVerdadeiroTest, UmaMensagemNoMaximo)
{
    struct Caso {
        const char *texto;
        bool ok;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"", false, ""},
        {"10,00", false, "Este campo deve ter 6 caracteres.\r      Exemplo:  010,00"},
        {"010.00", false, "O separador de casas decimais deve ser a vírgula."},
        {"0a0,00", false, "  Campo com caracteres inválidos.  "},
        {"010,0x", false, "Campo com caracteres inválidos"},
        {"010,00", true, ""},
    };
    for (const Caso &c : casos) {
        common::testes::InteracaoGravada ui;
        EXPECT_EQ(PercVerdadeiro(ui, QString::fromUtf8(c.texto)), c.ok) << c.texto;
        // No message does not mean accepted: the empty text is refused in silence, while 010,00
        // passes in silence. The result and the message list are therefore checked separately.
        const QStringList esperadas = *c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{};
        EXPECT_EQ(ui.mensagens(), esperadas) << c.texto;
    }
}

TEST(CompetenciaDatasTest, JanelaDoAnoEPassos)
{
    // The two-digit window turns between 49 and 50: 49 is read as 2049 and 50 as 1950.
    EXPECT_EQ(AnoCom4Digitos(QStringLiteral("05/49")), QStringLiteral("2049"));
    EXPECT_EQ(AnoCom4Digitos(QStringLiteral("05/50")), QStringLiteral("1950"));
    // Year 00 is read as 2000, a leap year, hence day 29; 2010 is not, hence 28. Month 13 yields
    // an empty text instead of a date.
    EXPECT_EQ(DataUltimoDiaMes(QStringLiteral("02/00")), QStringLiteral("29/02/2000"));
    EXPECT_EQ(DataUltimoDiaMes(QStringLiteral("02/10")), QStringLiteral("28/02/2010"));
    EXPECT_EQ(DataUltimoDiaMes(QStringLiteral("13/10")), QString());
    EXPECT_EQ(CompAno4(QStringLiteral("03/95")), QStringLiteral("03/1995"));
    EXPECT_EQ(PeriodoComTraco(QStringLiteral("03/95")), QStringLiteral("03-1995"));
    // Both steps cross the year: back from January 2010 to December 2009, and forward again. A
    // month without its leading zero is not accepted and gives an empty text.
    EXPECT_EQ(CompetenciaAnteriorCurta(QStringLiteral("01/10")), QStringLiteral("12/09"));
    EXPECT_EQ(ProximaCompetenciaCurta(QStringLiteral("12/09")), QStringLiteral("01/10"));
    EXPECT_EQ(ProximaCompetenciaCurta(QStringLiteral("1/10")), QString());
}

TEST(CompetenciaDatasTest, AcertosDeData)
{
    // Only a day past the end of its month is adjusted, here 31 down to 28; a date that exists
    // comes back unchanged, and one that cannot be read gives no value.
    EXPECT_EQ(CorrigeDataSeNecessario(QStringLiteral("31/02/2010")), QStringLiteral("28/02/2010"));
    EXPECT_EQ(CorrigeDataSeNecessario(QStringLiteral("15/02/2010")), QStringLiteral("15/02/2010"));
    EXPECT_FALSE(CorrigeDataSeNecessario(QStringLiteral("xx/02/2010")));
    EXPECT_FALSE(CorrigeDataSeNecessario(QStringLiteral("10/13/2010")));  // mês impossível: não cai em laço
    // This window is not the one used for competências: here 50 is still 2050 and 1951 starts at
    // 51, whereas AnoCom4Digitos already reads 50 as 1950.
    EXPECT_EQ(VerDataStr(QStringLiteral("01/01/50")), QStringLiteral("01/01/2050"));
    EXPECT_EQ(VerDataStr(QStringLiteral("01/01/51")), QStringLiteral("01/01/1951"));
    // A full date is moved by a whole century when it falls outside the 1951 to 2050 window,
    // keeping day and month: 1949 becomes 2049 and 2051 becomes 1951.
    EXPECT_EQ(VerDataVar(QDate(1949, 3, 1)), QDate(2049, 3, 1));
    EXPECT_EQ(VerDataVar(QDate(2051, 3, 1)), QDate(1951, 3, 1));
}

TEST(CompetenciaDatasTest, DiasEntreDatasEVencimento)
{
    // With true, a whole month counts as 30 days, whether it has 28 or 31. With false the real
    // days are counted with both ends included, so 1 to 31 March gives 31.
    EXPECT_EQ(DiferencaEntreDatas(true, QStringLiteral("02/10"), QDate(2010, 2, 1), QDate(2010, 2, 28)), 30);
    EXPECT_EQ(DiferencaEntreDatas(true, QStringLiteral("03/10"), QDate(2010, 3, 1), QDate(2010, 3, 31)), 30);
    EXPECT_EQ(DiferencaEntreDatas(false, QStringLiteral("03/10"), QDate(2010, 3, 1), QDate(2010, 3, 31)), 31);
    EXPECT_EQ(CalcularDataVencimentoIrrf(QDate(2010, 12, 8)), QDate(2010, 12, 15));  // quarta
    EXPECT_EQ(CalcularDataVencimentoIrrf(QDate(2010, 12, 9)), QDate(2010, 12, 15));  // quinta
}

TEST(CompetenciaDatasTest, TextosPorExtensoEIntervalo)
{
    EXPECT_EQ(CompPorExtenso(QStringLiteral("12/10")), QStringLiteral("Dezembro/2010"));
    EXPECT_EQ(CompPorExtenso(QStringLiteral("03/95")), QStringLiteral("Março/1995"));
    EXPECT_EQ(DataPorExtenso(QDate(2010, 12, 9)), QStringLiteral("09 de Dezembro de 2010"));
    // Both ends belong to the interval. The last case, 12/49, lies outside 01/50 to 12/99 whether
    // it is taken as 1949 or as 2049.
    EXPECT_TRUE(CompetenciaFazParteDoIntervalo(QStringLiteral("01/10"), QStringLiteral("01/10"), QStringLiteral("12/10")));
    EXPECT_TRUE(CompetenciaFazParteDoIntervalo(QStringLiteral("12/10"), QStringLiteral("01/10"), QStringLiteral("12/10")));
    EXPECT_FALSE(CompetenciaFazParteDoIntervalo(QStringLiteral("12/49"), QStringLiteral("01/50"), QStringLiteral("12/99")));
}

TEST(CompetenciaFuncionarioTest, DemissaoEFiltros)
{
    // Month and year must both match, and a null date means there was no dismissal.
    EXPECT_TRUE(FuncionarioFoiDemitidoNoMes(QStringLiteral("03/10"), QDate(2010, 3, 15)));
    EXPECT_FALSE(FuncionarioFoiDemitidoNoMes(QStringLiteral("03/10"), QDate(2011, 3, 15)));
    EXPECT_FALSE(FuncionarioFoiDemitidoNoMes(QStringLiteral("03/10"), QDate()));
    const QString filtro = FiltroFuncionariosCompetencia(QStringLiteral("02/10"));
    // The competência becomes literal dates inside the filter text: 02/10 supplies 28/02/2010 as
    // the upper limit and 01/02/2010 as the lower one.
    EXPECT_TRUE(filtro.contains(QStringLiteral(" <= '28/02/2010' and ((")));
    EXPECT_TRUE(filtro.contains(QStringLiteral(" >= '01/02/2010') or (")));
    EXPECT_TRUE(filtro.endsWith(QStringLiteral("='02')")));
    EXPECT_EQ(FiltroSituacoesFixas().count(QStringLiteral(" or ")), 2);
}

// Um funcionário demitido na competência não recebe afastamentos antigos: só o que
// cruza a competência vai para o cadastro.
TEST(EscolherAfastamentoTest, SoOQueCruzaACompetencia)
{
    const QString comp = QStringLiteral("03/10");
    const std::vector<Afastamento> linhas = {
        {QDate(2010, 3, 5), QDate(2010, 3, 20), {}, {}},   // cruza
        {QDate(2004, 1, 2), QDate(2004, 2, 1), {}, {}},    // antigo, encerrado
    };
    EXPECT_EQ(EscolherAfastamento(linhas, comp), std::optional<std::size_t>(0));

    const std::vector<Afastamento> antigos = {{QDate(2004, 1, 2), QDate(2004, 2, 1), {}, {}}};
    EXPECT_FALSE(EscolherAfastamento(antigos, comp));

    const std::vector<Afastamento> abertos = {
        {QDate(2009, 11, 1), QDate(), {}, {}},                    // aberto desde antes: vale
        {QDate(2010, 4, 1), QDate(), {}, {}},                     // começa depois: não vale
        {{}, {}, QDate(2010, 1, 10), QDate(2010, 5, 9)},          // maternidade que cruza
    };
    // Rows 0 and 2 both cross March 2010, so this also settles the choice between them: the first
    // match is not simply taken, and the maternity period wins.
    EXPECT_EQ(EscolherAfastamento(abertos, comp), std::optional<std::size_t>(2));
}
