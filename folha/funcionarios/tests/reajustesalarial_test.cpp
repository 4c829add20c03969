// O reajuste coletivo: o último salário do histórico vezes (1 + P/100) numa linha
// nova, arredondada a dois decimais na gravação; demitidos, filtros, "Não" na
// confirmação e quem não tem salário ficam de fora; o salário base não muda.
#include "folha/dados/tests/ambientedados.h"
#include "folha/funcionarios/reajustesalarial.h"
#include "folha/funcionarios/regrasfuncionarios.h"

using namespace folha::dados;
using namespace folha::funcionarios;
namespace campos = folha::campos;
using platform::text::Currency;

namespace {

// Exercises the collective raise at two levels. The parameterised cases cover the arithmetic
// alone, from the typed percentage to the rounded salary; ReajusteTest runs ReajustarSalarios on
// tables and reads the outcome back from the salary history. That history follows the current
// employee, so dm2->Func has to be positioned before dm1->SalAltr is read or written. The last
// test looks at nothing but the refusal messages.
struct CasoReajuste {
    double salario;
    // Kept as text so that the case also covers the parsing of the decimal comma and the minus
    // sign.
    const char *percentual;
    double esperado;
};

class SalarioReajustadoTest : public ::testing::TestWithParam<CasoReajuste> {};

TEST_P(SalarioReajustadoTest, ArredondadoNaGravacao)
{
    const auto p = PercentualDigitado(QString::fromLatin1(GetParam().percentual));
    // Stops the case here when the text is not accepted, because *p below needs a value.
    ASSERT_TRUE(p);
    // The rounding is done by the test because it belongs to the saving step: 1234.57 * 1.03 is
    // 1271.6071, which becomes 1271.61 with two decimals.
    EXPECT_EQ(SalarioReajustado(Currency::fromDouble(GetParam().salario), *p).roundedHalfUp(2),
              Currency::fromDouble(GetParam().esperado));
}

INSTANTIATE_TEST_SUITE_P(Casos, SalarioReajustadoTest,
                         ::testing::Values(CasoReajuste{1000.00, "10,5", 1105.00}, CasoReajuste{1234.57, "3", 1271.61},
                                           CasoReajuste{2000.00, "-5", 1900.00}, CasoReajuste{1500.00, "21,75", 1826.25}));

class ReajusteTest : public testes::AmbienteDados {
protected:
    void SetUp() override
    {
        testes::AmbienteDados::SetUp();
        ASSERT_NO_FATAL_FAILURE(empresaModelo());
        ASSERT_TRUE(dm2->Func.open().ok());
        // Without the situation filter, the dismissed employee stays visible to locate(), so
        // leaving him out is up to the raise itself.
        ASSERT_TRUE(TirarFiltroSituacao(dm2->Func).ok());
        ASSERT_TRUE(LigarHistoricosAoFuncionario(*dm1, *dm2).ok());
        ASSERT_TRUE(dm1->SalAltr.open().ok());
    }
    // A salary of zero leaves Salario_Base unset, which is how a test creates an employee without
    // a salary.
    void funcionario(const QString &codigo, const QString &nome, double salario, const QString &setor = {},
                     bool demitido = false)
    {
        ASSERT_TRUE(dm2->Func.append().ok());
        dm2->Func.field(campos::Codigo_da_empresa).setAsString(QStringLiteral("0001"));
        dm2->Func.field(campos::Codigo_do_funcionario).setAsString(codigo);
        dm2->Func.field(campos::Nome).setAsString(nome);
        dm2->Func.field(campos::Cargo).setAsString(QStringLiteral("Auxiliar"));
        dm2->Func.field(campos::Situacao).setAsString(demitido ? QStringLiteral("02") : QStringLiteral("01"));
        if (salario > 0)
            dm2->Func.field(campos::Salario_Base).setAsCurrency(Currency::fromDouble(salario));
        if (!setor.isEmpty())
            dm2->Func.field(campos::Setor).setAsString(setor);
        ASSERT_TRUE(dm2->Func.post().ok()) << dm2->Func.lastError().text().toStdString();
    }
    // Leaves both cursors where the search ended, and callers use that to check other fields of
    // the same employee. Without history rows it returns a zero Currency. It uses EXPECT because
    // ASSERT needs a function that returns void.
    Currency ultimoDoHistorico(const QString &nome)
    {
        EXPECT_TRUE(dm2->Func.locate(campos::Nome, {nome}).value());
        Currency ultimo;
        QDate maior;
        // Scans the whole history instead of trusting its order; with >=, the later row wins
        // between two of the same date.
        for (auto s = dm1->SalAltr.first(); s && !dm1->SalAltr.eof() && !dm1->SalAltr.isEmpty(); s = dm1->SalAltr.next())
            if (!maior.isValid() || dm1->SalAltr.field(campos::Data).asDate() >= maior) {
                maior = dm1->SalAltr.field(campos::Data).asDate();
                ultimo = dm1->SalAltr.field(campos::SalarioBase).asCurrency();
            }
        return ultimo;
    }
};

TEST_F(ReajusteTest, ReajustaOUltimoSalarioDosAtivosDoSetor)
{
    // One employee per situation: Ana has a base salary and no history, Bia gets a history row
    // below, Caio is in another sector, Davi is dismissed and Eva has no salary.
    funcionario(QStringLiteral("0001"), QStringLiteral("Ana"), 1000.00, QStringLiteral("ADM"));
    funcionario(QStringLiteral("0002"), QStringLiteral("Bia"), 900.00, QStringLiteral("ADM"));
    funcionario(QStringLiteral("0003"), QStringLiteral("Caio"), 1000.00, QStringLiteral("PRD"));
    funcionario(QStringLiteral("0004"), QStringLiteral("Davi"), 1000.00, QStringLiteral("ADM"), true);
    funcionario(QStringLiteral("0005"), QStringLiteral("Eva"), 0, QStringLiteral("ADM"));
    // Bia já teve um reajuste: o último salário é o do histórico.
    ASSERT_TRUE(dm2->Func.locate(campos::Nome, {QStringLiteral("Bia")}).value());
    // The row names no employee: the link to the current record, Bia, supplies that.
    gravar(dm1->SalAltr, {{campos::Data, QDate(2026, 6, 1)}, {campos::SalarioBase, 1234.57}});

    ParametrosReajuste p;
    p.data = QStringLiteral("01/12/2026");
    p.percentual = QStringLiteral("3");
    p.setor = QStringLiteral("ADM");
    const auto n = ReajustarSalarios(*dm1, *dm2, p, ui);
    ASSERT_TRUE(n.ok()) << n.error().message.toStdString();
    EXPECT_EQ(*n, 2);
    // Ana starts from her base salary, 1000 * 1.03 = 1030. Bia starts from 1234.57 in the history;
    // her base of 900 would have given 927.
    EXPECT_EQ(ultimoDoHistorico(QStringLiteral("Ana")), Currency::fromDouble(1030.00));
    EXPECT_EQ(ultimoDoHistorico(QStringLiteral("Bia")), Currency::fromDouble(1271.61));
    // These checks read the records left current by the lookup of Bia just above, so they must
    // come before the lookup of Caio.
    EXPECT_EQ(dm1->SalAltr.field(campos::MotivoAlteracao).asString(), QStringLiteral("REAJUSTE SALARIAL"));
    EXPECT_EQ(dm1->SalAltr.field(campos::Cargo).asString(), QStringLiteral("Auxiliar"));
    EXPECT_EQ(dm2->Func.field(campos::Salario_Base).asCurrency(), Currency::fromDouble(900.00));
    EXPECT_EQ(ultimoDoHistorico(QStringLiteral("Caio")), Currency());
    EXPECT_EQ(ultimoDoHistorico(QStringLiteral("Davi")), Currency());
    EXPECT_EQ(ultimoDoHistorico(QStringLiteral("Eva")), Currency());
}

TEST_F(ReajusteTest, ConfirmarCadaComNaoPulaOFuncionario)
{
    funcionario(QStringLiteral("0001"), QStringLiteral("Ana"), 1000.00);
    funcionario(QStringLiteral("0002"), QStringLiteral("Bia"), 1000.00);
    ParametrosReajuste p;
    p.data = QStringLiteral("01/12/2026");
    p.percentual = QStringLiteral("10,5");
    p.confirmarCada = true;
    // The answers are used in order: no for Ana, yes for Bia.
    ui.nao().sim();
    const auto n = ReajustarSalarios(*dm1, *dm2, p, ui);
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(*n, 1);
    EXPECT_EQ(ui.perguntas().first(), QStringLiteral("Confirma o reajuste do salário do\rfuncionário: Ana?"));
    EXPECT_EQ(ultimoDoHistorico(QStringLiteral("Ana")), Currency());
    EXPECT_EQ(ultimoDoHistorico(QStringLiteral("Bia")), Currency::fromDouble(1105.00));
}

TEST_F(ReajusteTest, EntradasInvalidasRecusadas)
{
    ParametrosReajuste p;
    p.data = QStringLiteral("31/02/2026");
    p.percentual = QStringLiteral("3");
    EXPECT_EQ(ReajustarSalarios(*dm1, *dm2, p, ui).error().message, MensagemDataReajusteInvalida());
    p.data = QStringLiteral("01/12/2026");
    p.percentual = QStringLiteral("abc");
    EXPECT_EQ(ReajustarSalarios(*dm1, *dm2, p, ui).error().message, MensagemPercentualInvalido());
    // Zero is a readable number, so it gets a different message from "abc".
    p.percentual = QStringLiteral("0");
    EXPECT_EQ(ReajustarSalarios(*dm1, *dm2, p, ui).error().message, MensagemInformePercentual());
}

} // namespace
