// As rotinas que os motores de férias, rescisão e 13º salário fazem de outro jeito que
// a folha mensal: as bases dos totais antes do valor-hora, o valor-hora sem
// arredondar, a base 006 por tipo de salário, os terços, os anuênios da rescisão e
// as médias da 2ª parcela pelos meses do ano.
#include "folha/calculo/tests/folhateste.h"

using namespace folha::calculo;
using namespace folha::calculo::testes;

namespace {

struct CasoRotinaMotor {
    Motor motor;
    const char *rotina;
    const char *percentual, *tabela, *incidir;
    const char *descricao;
    double base;
    const char *proposta;
    const char *resposta;  // vazio: aceita a proposta
    double valor;
};

class RotinasDosMotoresTest : public ::testing::TestWithParam<CasoRotinaMotor> {};

TEST_P(RotinasDosMotoresTest, BasePropostaEValor)
{
    // Mensalista de 3.000,00 (220 horas, 8 por dia), admitido em 01/01/2003, com uma
    // linha de 1.500,00 (30 dias) no reservatório 1; competência 01/10.
    const auto c = GetParam();
    FolhaTeste f;
    FuncionarioTeste func;
    func.admissao = QDate(2003, 1, 1);
    f.funcionario(func);
    Table &linhas = c.motor == Motor::CalcFeri   ? f.PgF2
                    : c.motor == Motor::CalcResc ? f.PagR
                    : c.motor == Motor::CalcDeci ? f.PagD
                                                 : f.PgD2;
    const TabelasCalculo tabelas = c.motor == Motor::CalcDeci   ? f.tabelasDecimo(false)
                                   : c.motor == Motor::CalcDec2 ? f.tabelasDecimo(true)
                                                                : f.tabelas();
    f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), QStringLiteral("P"), QStringLiteral("01"), {}, {}, {}, {1}});
    f.verba({QStringLiteral("0002"), QString::fromLatin1(c.descricao), QStringLiteral("P"), QString::fromLatin1(c.rotina),
             QString::fromLatin1(c.percentual), QString::fromLatin1(c.tabela), QString::fromLatin1(c.incidir), {}, false,
             false, false, false, true});
    f.linha(linhas, QStringLiteral("0001"), QStringLiteral("01"), QStringLiteral("30"), 1500.0);
    f.linha(linhas, QStringLiteral("0002"), QString::fromLatin1(c.rotina), QStringLiteral("2"));
    if (*c.resposta)
        f.pergunta.digitar(QString::fromLatin1(c.resposta));
    MotorCalculo motor{c.motor, f.ctx, tabelas, f.janela, f.ui, f.pergunta};
    f.irPara(linhas, QStringLiteral("0002"));
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    ASSERT_EQ(f.pergunta.chamadas.size(), 1u);
    EXPECT_EQ(f.pergunta.chamadas[0].proposta, QString::fromLatin1(c.proposta));
    const auto l = f.linhaDe(linhas, QStringLiteral("0002"));
    EXPECT_DOUBLE_EQ(l.base, c.base);
    EXPECT_DOUBLE_EQ(l.valor, c.valor);
}

INSTANTIATE_TEST_SUITE_P(
    Motores, RotinasDosMotoresTest,
    ::testing::Values(
        // Férias: o valor-hora fica com todas as casas (2 × 20,4545... = 40,91, não
        // 2 × 20,45); os proventos viram valor-hora; o percentual sobre os 30 dias de
        // férias da primeira linha; o terço do reservatório 1 e o terço do abono.
        CasoRotinaMotor{Motor::CalcFeri, "02", "150", "006", "", "HORAS", 20.45, "2", "", 40.91},
        CasoRotinaMotor{Motor::CalcFeri, "02", "150", "008", "", "HORAS", 10.23, "2", "", 20.45},
        CasoRotinaMotor{Motor::CalcFeri, "05", "10", "006", "", "PERC", 3000, "10", "", 300},
        CasoRotinaMotor{Motor::CalcFeri, "15", "", "", "", "FALTAS", 13.64, "", "2", 27.27},
        CasoRotinaMotor{Motor::CalcFeri, "19", "", "", "", "1/3 FERIAS", 1500, "500", "", 500},
        CasoRotinaMotor{Motor::CalcFeri, "2A", "", "", "", "1/3 ABONO", 100, "333,33", "", 333.33},
        // Rescisão: proposta vazia nas horas; a base 006 do triênio é o salário do mês.
        CasoRotinaMotor{Motor::CalcResc, "02", "150", "008", "", "HORAS", 10.23, "0", "2", 20.45},
        CasoRotinaMotor{Motor::CalcResc, "05", "10", "006", "", "PERC", 3000, "10", "", 300},
        CasoRotinaMotor{Motor::CalcResc, "18", "12", "006", "", "TRIENIO", 3000, "2", "", 720},
        // 1ª parcela: horas sem proposta; anuênios em meses de casa, sem o fator do
        // percentual no valor.
        CasoRotinaMotor{Motor::CalcDeci, "02", "150", "008", "", "HORAS", 10.23, "", "2", 20.45},
        CasoRotinaMotor{Motor::CalcDeci, "05", "10", "006", "", "PERC", 3000, "10", "", 300},
        CasoRotinaMotor{Motor::CalcDeci, "18", "12", "001", "01", "ANUENIO", 1500, "7", "", 105},
        // 2ª parcela: o percentual pelos meses do ano (12 em 2010); a tabela 010 vale
        // aqui e não vale nas horas.
        CasoRotinaMotor{Motor::CalcDec2, "05", "10", "006", "", "MEDIA", 3000, "10", "", 300},
        CasoRotinaMotor{Motor::CalcDec2, "05", "10", "010", "", "MEDIA", 1500, "10", "", 150},
        CasoRotinaMotor{Motor::CalcDec2, "02", "150", "010", "", "HORAS", 0, "2", "", 0}));

} // namespace

namespace {

TEST(RotinasDosMotoresTest, PercentualSobreOSalarioDoHoristaEDoDiarista)
{
    // Na rescisão e no 13º, um percentual sobre o salário (tabela 006) é tomado sobre a
    // remuneração do mês: 10 % de 10,00 × 220 horas e de 100,00 × 30 dias, não da hora
    // ou da diária.
    struct Caso {
        const char *tipo;
        double salario, base;
    };
    for (const Motor m : {Motor::CalcResc, Motor::CalcDeci, Motor::CalcDec2})
        for (const Caso c : {Caso{"2", 10, 2200}, Caso{"5", 100, 3000}}) {
            FolhaTeste f;
            f.janela.PanelCompetencia = QStringLiteral("12/10");
            FuncionarioTeste func;
            func.tipo = QString::fromLatin1(c.tipo);
            func.salario = c.salario;
            f.funcionario(func);
            Table &linhas = m == Motor::CalcResc ? f.PagR : m == Motor::CalcDeci ? f.PagD : f.PgD2;
            const TabelasCalculo tabelas = m == Motor::CalcResc ? f.tabelas() : f.tabelasDecimo(m == Motor::CalcDec2);
            f.verba({QStringLiteral("0005"), QStringLiteral("ADICIONAL"), QStringLiteral("P"), QStringLiteral("05"),
                     QStringLiteral("10"), QStringLiteral("006")});
            f.linha(linhas, QStringLiteral("0005"), QStringLiteral("05"));
            MotorCalculo motor{m, f.ctx, tabelas, f.janela, f.ui, f.pergunta};
            ASSERT_TRUE(motor.RecalcularVerba().ok());
            const auto l = f.linhaDe(linhas, QStringLiteral("0005"));
            EXPECT_DOUBLE_EQ(l.base, c.base) << c.tipo << " " << static_cast<int>(m);
            EXPECT_DOUBLE_EQ(l.valor, c.base / 10) << c.tipo << " " << static_cast<int>(m);
        }
}

} // namespace
