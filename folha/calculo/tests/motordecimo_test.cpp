// Os motores do 13º salário: a 1ª parcela (metade de um doze avos por mês contado) e
// a 2ª parcela (os meses do ano, os adiantamentos já pagos descontados, as médias
// mantidas), com os exemplos de cálculo das rotinas; nenhum 13º negativo antes da
// admissão e nenhuma resposta herdada da linha anterior.
#include "folha/calculo/tests/folhateste.h"

using namespace folha::calculo;
using namespace folha::calculo::testes;

namespace {

const QString Pd = QStringLiteral("P"), Dd = QStringLiteral("D");

TabelasCalculo TabelasDecimo(FolhaTeste &f, bool segunda) { return f.tabelasDecimo(segunda); }

struct CasoPrimeiraParcela {
    QDate admissao;
    const char *tipo;
    const char *situacao;
    double salario;
    const char *proposta;
    double valor;
    double base;
};

class MotorPrimeiraParcelaTest : public ::testing::TestWithParam<CasoPrimeiraParcela> {};

TEST_P(MotorPrimeiraParcelaTest, MetadeDeUmDozeAvosPorMes)
{
    const auto c = GetParam();
    FolhaTeste f;
    f.janela.PanelCompetencia = QStringLiteral("11/10");
    FuncionarioTeste func;
    func.admissao = c.admissao;
    func.tipo = QString::fromLatin1(c.tipo);
    func.situacao = QString::fromLatin1(c.situacao);
    func.salario = c.salario;
    f.funcionario(func);
    f.verba({QStringLiteral("0035"), QStringLiteral("13 1A PARCELA"), Pd, QStringLiteral("35"), {}, {}, {}, {}, false,
             false, false, false, true});
    f.linha(f.PagD, QStringLiteral("0035"), QStringLiteral("35"));
    MotorCalculo motor{Motor::CalcDeci, f.ctx, TabelasDecimo(f, false), f.janela, f.ui, f.pergunta};
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    ASSERT_EQ(f.pergunta.chamadas.size(), 1u);
    EXPECT_EQ(f.pergunta.chamadas[0].proposta, QString::fromLatin1(c.proposta));
    const auto l = f.linhaDe(f.PagD, QStringLiteral("0035"));
    EXPECT_DOUBLE_EQ(l.valor, c.valor);
    EXPECT_DOUBLE_EQ(l.base, c.base);
}

INSTANTIATE_TEST_SUITE_P(
    PrimeiraParcela, MotorPrimeiraParcelaTest,
    ::testing::Values(CasoPrimeiraParcela{QDate(2005, 3, 1), "1", "01", 1500, "12,00", 750, 1500},
                      // Um mês por mês do calendário com 15 dias ou mais de trabalho: de
                      // 17/11 são 14 dias de novembro (não conta) e dezembro.
                      CasoPrimeiraParcela{QDate(2010, 11, 17), "1", "01", 1500, "1,00", 62.5, 1500},
                      CasoPrimeiraParcela{QDate(2010, 11, 16), "1", "01", 1500, "2,00", 125, 1500},
                      CasoPrimeiraParcela{QDate(2010, 10, 18), "1", "01", 1500, "2,00", 125, 1500},
                      CasoPrimeiraParcela{QDate(2010, 10, 17), "1", "01", 1500, "3,00", 187.5, 1500},
                      // 13 dias de setembro não contam: outubro a dezembro.
                      CasoPrimeiraParcela{QDate(2010, 9, 18), "1", "01", 1500, "3,00", 187.5, 1500},
                      CasoPrimeiraParcela{QDate(2010, 12, 2), "1", "01", 1000, "1,00", 41.67, 1000},
                      // Horista: salário-hora × horas mensais.
                      CasoPrimeiraParcela{QDate(2005, 3, 1), "2", "01", 10, "12,00", 1100, 2200},
                      // Diarista: a diária × 30 dias, não × as horas do dia.
                      CasoPrimeiraParcela{QDate(2005, 3, 1), "5", "01", 100, "12,00", 1500, 3000},
                      // Em férias: nenhum mês, mas a base é posta.
                      CasoPrimeiraParcela{QDate(2005, 3, 1), "1", "07", 1500, "0,00", 0, 1500},
                      // Admitido depois do ano: zero meses, não -1.
                      CasoPrimeiraParcela{QDate(2011, 2, 1), "1", "01", 1500, "0,00", 0, 1500}));

class MotorDecimoTest : public ::testing::Test {
protected:
    FolhaTeste f;
};

TEST_F(MotorDecimoTest, RotinaSoDeCalculoNaoHerdaARespostaDaLinhaAnterior)
{
    // O INSS da 1ª parcela não tem passo de referência: a alíquota é a da própria
    // linha, não os 12,00 meses que a linha do 13º acabou de propor.
    f.janela.PanelCompetencia = QStringLiteral("11/10");
    f.funcionario({});
    f.verba({QStringLiteral("0035"), QStringLiteral("13 1A PARCELA"), Pd, QStringLiteral("35"), {}, {}, {}, {}, true});
    f.verba({QStringLiteral("0011"), QStringLiteral("INSS"), Dd, QStringLiteral("11")});
    f.linha(f.PagD, QStringLiteral("0035"), QStringLiteral("35"));
    f.linha(f.PagD, QStringLiteral("0011"), QStringLiteral("11"), QStringLiteral("8"));
    MotorCalculo motor{Motor::CalcDeci, f.ctx, TabelasDecimo(f, false), f.janela, f.ui, f.pergunta};
    f.irPara(f.PagD, QStringLiteral("0035"));
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    f.irPara(f.PagD, QStringLiteral("0011"));
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    const auto l = f.linhaDe(f.PagD, QStringLiteral("0011"));
    EXPECT_EQ(l.referencia, QStringLiteral("8"));
    EXPECT_DOUBLE_EQ(l.base, 1500.0);
    EXPECT_DOUBLE_EQ(l.valor, 120.0);
}

TEST_F(MotorDecimoTest, PremioDaPrimeiraParcelaContaPeriodosInteiros)
{
    f.janela.PanelCompetencia = QStringLiteral("11/11");
    FuncionarioTeste func;
    func.admissao = QDate(2009, 3, 1);
    f.funcionario(func);
    f.verba({QStringLiteral("0001"), QStringLiteral("BASE"), Pd, QStringLiteral("01"), {}, {}, {}, {1}});
    f.verba({QStringLiteral("0018"), QStringLiteral("ANUENIO"), Pd, QStringLiteral("18"), QStringLiteral("12"),
             QStringLiteral("001"), QStringLiteral("01")});
    f.linha(f.PagD, QStringLiteral("0001"), QStringLiteral("01"), {}, 2000.0, QStringLiteral("0001"),
            QStringLiteral("11/11"));
    f.linha(f.PagD, QStringLiteral("0018"), QStringLiteral("18"), {}, {}, QStringLiteral("0001"),
            QStringLiteral("11/11"));
    MotorCalculo motor{Motor::CalcDeci, f.ctx, TabelasDecimo(f, false), f.janela, f.ui, f.pergunta};
    f.irPara(f.PagD, QStringLiteral("0018"));
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    const auto l = f.linhaDe(f.PagD, QStringLiteral("0018"));
    EXPECT_EQ(l.referencia, QStringLiteral("2"));  // 975 dias, 32,5 meses, 2 períodos de 12
    EXPECT_DOUBLE_EQ(l.valor, 40.0);
}

struct CasoSegundaParcela {
    QDate admissao;
    const char *proposta;
    double valor;
};

class MotorSegundaParcelaTest : public ::testing::TestWithParam<CasoSegundaParcela> {};

TEST_P(MotorSegundaParcelaTest, MesesDoAno)
{
    const auto c = GetParam();
    FolhaTeste f;
    f.janela.PanelCompetencia = QStringLiteral("12/10");
    FuncionarioTeste func;
    func.admissao = c.admissao;
    func.salario = 1200;
    f.funcionario(func);
    f.verba({QStringLiteral("0001"), QStringLiteral("13 SALARIO"), Pd, QStringLiteral("00"), {}, {}, {}, {}, false,
             false, false, false, true});
    f.linha(f.PgD2, QStringLiteral("0001"), QStringLiteral("00"), {}, {}, QStringLiteral("0001"), QStringLiteral("12/10"));
    MotorCalculo motor{Motor::CalcDec2, f.ctx, TabelasDecimo(f, true), f.janela, f.ui, f.pergunta};
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    ASSERT_EQ(f.pergunta.chamadas.size(), 1u);
    EXPECT_EQ(f.pergunta.chamadas[0].proposta, QString::fromLatin1(c.proposta));
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PgD2, QStringLiteral("0001")).valor, c.valor);
}

INSTANTIATE_TEST_SUITE_P(SegundaParcela, MotorSegundaParcelaTest,
                         ::testing::Values(CasoSegundaParcela{QDate(2001, 1, 1), "12,00", 1200},
                                           CasoSegundaParcela{QDate(2010, 7, 10), "6,00", 600},
                                           // 12 dias de julho não são mês: agosto a dezembro.
                                           CasoSegundaParcela{QDate(2010, 7, 20), "5,00", 500},
                                           CasoSegundaParcela{QDate(2010, 7, 17), "6,00", 600},
                                           CasoSegundaParcela{QDate(2010, 8, 19), "4,00", 400},
                                           CasoSegundaParcela{QDate(2010, 12, 31), "0,00", 0},
                                           CasoSegundaParcela{QDate(2011, 2, 1), "0,00", 0}));

TEST(MotorSegundaParcelaTest, HoristaEDiaristaPerguntamAQuantidadeDoMes)
{
    // Horista: as horas do mês × o salário-hora; diarista: os 30 dias do mês × a
    // diária (não as horas de um dia).
    struct Caso {
        const char *tipo;
        double salario;
        const char *proposta;
        double base;
    };
    for (const Caso c : {Caso{"2", 10, "220", 2200}, Caso{"5", 100, "30", 3000}}) {
        FolhaTeste f;
        f.janela.PanelCompetencia = QStringLiteral("12/10");
        FuncionarioTeste func;
        func.tipo = QString::fromLatin1(c.tipo);
        func.salario = c.salario;
        f.funcionario(func);
        f.verba({QStringLiteral("0001"), QStringLiteral("13 SALARIO"), Pd, QStringLiteral("00")});
        f.linha(f.PgD2, QStringLiteral("0001"), QStringLiteral("00"), {}, {}, QStringLiteral("0001"),
                QStringLiteral("12/10"));
        MotorCalculo motor{Motor::CalcDec2, f.ctx, TabelasDecimo(f, true), f.janela, f.ui, f.pergunta};
        ASSERT_TRUE(motor.RecalcularVerba().ok());
        ASSERT_EQ(f.pergunta.chamadas.size(), 1u);
        EXPECT_EQ(f.pergunta.chamadas[0].titulo, QStringLiteral("Informações em qtde."));
        EXPECT_EQ(f.pergunta.chamadas[0].enunciado, QStringLiteral("Informe a qtde. de horas:"));
        EXPECT_EQ(f.pergunta.chamadas[0].proposta, QString::fromLatin1(c.proposta)) << c.tipo;
        const auto l = f.linhaDe(f.PgD2, QStringLiteral("0001"));
        EXPECT_DOUBLE_EQ(l.base, c.base) << c.tipo;
        EXPECT_DOUBLE_EQ(l.valor, c.base) << c.tipo;
    }
}

TEST_F(MotorDecimoTest, AdiantamentosDoAnoDescontadosNaSegundaParcela)
{
    f.janela.PanelCompetencia = QStringLiteral("12/10");
    f.funcionario({});
    f.verba({QStringLiteral("0001"), QStringLiteral("13 SALARIO"), Pd, QStringLiteral("00")});
    f.verba({QStringLiteral("0035"), QStringLiteral("ADIANT 13"), Pd, QStringLiteral("35")});
    f.verba({QStringLiteral("9998"), QStringLiteral("TOTAL DESC"), Dd, QStringLiteral("91")});
    f.verba({QStringLiteral("9999"), QStringLiteral("LIQUIDO"), Pd, QStringLiteral("93")});
    // 1ª parcela de 2009 (outro ano), a de 2010 lançada duas vezes (vale a última),
    // e o adiantamento pago com as férias de julho.
    f.linha(f.PagD, QStringLiteral("0035"), QStringLiteral("35"), {}, 450.0, QStringLiteral("0001"), QStringLiteral("11/09"));
    f.linha(f.PagD, QStringLiteral("0035"), QStringLiteral("35"), {}, 500.0, QStringLiteral("0001"), QStringLiteral("11/10"));
    f.linha(f.PagD, QStringLiteral("0035"), QStringLiteral("35"), {}, 600.0, QStringLiteral("0001"), QStringLiteral("11/10"));
    f.linha(f.PagD, QStringLiteral("0035"), QStringLiteral("35"), {}, 700.0, QStringLiteral("0002"), QStringLiteral("11/10"));
    f.linha(f.PgF, QStringLiteral("0035"), QStringLiteral("35"), {}, 300.0, QStringLiteral("0001"), QStringLiteral("07/10"));
    for (const char *v : {"0001", "0035", "9998", "9999"})
        f.linha(f.PgD2, QString::fromLatin1(v), QString(), {}, {}, QStringLiteral("0001"), QStringLiteral("12/10"));
    MotorCalculo motor{Motor::CalcDec2, f.ctx, TabelasDecimo(f, true), f.janela, f.ui, f.pergunta};
    ASSERT_TRUE(f.PgD2.first().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PgD2, QStringLiteral("0001")).valor, 3000.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PgD2, QStringLiteral("0035")).valor, 900.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PgD2, QStringLiteral("9998")).valor, 900.0);  // o adiantamento é desconto
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PgD2, QStringLiteral("9999")).valor, 2100.0);
    ASSERT_TRUE(f.PgD2.first().ok());
    ASSERT_TRUE(f.PgD2.next().ok());
    EXPECT_EQ(f.PgD2.field(cf::Provento_Desconto).asString(), QStringLiteral("D"));
}

TEST_F(MotorDecimoTest, AdiantamentoDigitadoFicaComSeisCaracteresNaReferencia)
{
    f.janela.PanelCompetencia = QStringLiteral("12/10");
    f.funcionario({});
    f.verba({QStringLiteral("0035"), QStringLiteral("ADIANT 13"), Dd, QStringLiteral("35"), {}, {}, {}, {}, false,
             false, false, false, true});
    f.linha(f.PgD2, QStringLiteral("0035"), QStringLiteral("35"), {}, {}, QStringLiteral("0001"), QStringLiteral("12/10"));
    f.pergunta.digitar(QStringLiteral("1234,56"));
    MotorCalculo motor{Motor::CalcDec2, f.ctx, TabelasDecimo(f, true), f.janela, f.ui, f.pergunta};
    ASSERT_TRUE(motor.RecalcularVerba().ok());
    EXPECT_EQ(f.pergunta.chamadas[0].proposta, QStringLiteral("0,00"));
    const auto l = f.linhaDe(f.PgD2, QStringLiteral("0035"));
    EXPECT_EQ(l.referencia, QStringLiteral("1234,5"));
    EXPECT_DOUBLE_EQ(l.valor, 1234.56);
}

TEST_F(MotorDecimoTest, MediasFicamNaSegundaParcela)
{
    f.janela.PanelCompetencia = QStringLiteral("12/10");
    FuncionarioTeste func;
    func.salario = 1000;
    f.funcionario(func);
    f.verba({QStringLiteral("0005"), QStringLiteral("ADICIONAL"), Pd, QStringLiteral("05"), QStringLiteral("10"),
             QStringLiteral("006"), {}, {}, false, false, false, false, true});
    f.verba({QStringLiteral("0050"), QStringLiteral("COMISSAO/13"), Pd, QStringLiteral("01")});
    f.linha(f.PgD2, QStringLiteral("0005"), QStringLiteral("05"), {}, 150.0, QStringLiteral("0001"), QStringLiteral("12/10"));
    f.linha(f.PgD2, QStringLiteral("0005"), QStringLiteral("05"), {}, {}, QStringLiteral("0001"), QStringLiteral("12/10"));
    f.linha(f.PgD2, QStringLiteral("0050"), QStringLiteral("01"), {}, 321.0, QStringLiteral("0001"), QStringLiteral("12/10"));
    f.pergunta.digitar(QStringLiteral("99")).digitar(QStringLiteral("10"));
    MotorCalculo motor{Motor::CalcDec2, f.ctx, TabelasDecimo(f, true), f.janela, f.ui, f.pergunta};
    ASSERT_TRUE(f.PgD2.first().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    ASSERT_EQ(f.pergunta.chamadas.size(), 2u);
    EXPECT_EQ(f.pergunta.chamadas[0].titulo, QStringLiteral("Confirmação do valor da média obtida"));
    EXPECT_EQ(f.pergunta.chamadas[0].proposta, QStringLiteral("150"));
    auto l = f.linhas(f.PgD2);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_DOUBLE_EQ(l[0].valor, 150.0);  // a média fica, digite-se o que for
    EXPECT_DOUBLE_EQ(l[1].valor, 100.0);  // 1.000 / 12 × 12 meses × 10 %
    EXPECT_DOUBLE_EQ(l[2].valor, 321.0);  // o valor digitado não se perde
    // Recalcular de novo mantém os valores já obtidos.
    ASSERT_TRUE(f.PgD2.first().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    l = f.linhas(f.PgD2);
    EXPECT_DOUBLE_EQ(l[1].valor, 100.0);
    EXPECT_DOUBLE_EQ(l[2].valor, 321.0);
}

TEST_F(MotorDecimoTest, PremioDaSegundaParcelaSemOPercentualNoValor)
{
    f.janela.PanelCompetencia = QStringLiteral("12/10");
    FuncionarioTeste func;
    func.admissao = QDate(2004, 3, 1);
    func.tipoFgts = QStringLiteral("06");
    f.funcionario(func);
    f.verba({QStringLiteral("0001"), QStringLiteral("BASE"), Pd, QStringLiteral("01"), {}, {}, {}, {1}});
    for (const char *p : {"12", "24", "36"})
        f.verba({QStringLiteral("18") + QString::fromLatin1(p), QStringLiteral("PREMIO"), Pd, QStringLiteral("18"),
                 QString::fromLatin1(p), QStringLiteral("001"), QStringLiteral("01")});
    f.verba({QStringLiteral("0014"), QStringLiteral("FGTS"), Pd, QStringLiteral("14")});
    f.linha(f.PgD2, QStringLiteral("0001"), QStringLiteral("01"), {}, 2000.0, QStringLiteral("0001"), QStringLiteral("12/10"));
    for (const char *p : {"12", "24", "36"})
        f.linha(f.PgD2, QStringLiteral("18") + QString::fromLatin1(p), QStringLiteral("18"), {}, {},
                QStringLiteral("0001"), QStringLiteral("12/10"));
    f.linha(f.PgD2, QStringLiteral("0014"), QStringLiteral("14"), {}, {}, QStringLiteral("0001"), QStringLiteral("12/10"));
    MotorCalculo motor{Motor::CalcDec2, f.ctx, TabelasDecimo(f, true), f.janela, f.ui, f.pergunta};
    ASSERT_TRUE(f.PgD2.first().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    for (const char *p : {"12", "24", "36"}) {
        const auto l = f.linhaDe(f.PgD2, QStringLiteral("18") + QString::fromLatin1(p));
        EXPECT_EQ(l.referencia, QStringLiteral("6")) << p;  // 2466 dias, 82,2 meses
        EXPECT_DOUBLE_EQ(l.valor, 120.0) << p;
    }
    // Doméstico optante: o FGTS do 13º é "0".
    EXPECT_EQ(f.linhaDe(f.PgD2, QStringLiteral("0014")).referencia, QStringLiteral("0"));
}

// A 1ª parcela (1.191,67) já foi depositada no FGTS em novembro: a 2ª parcela deposita
// o FGTS do resto do 13º (2.383,33), seja a verba do adiantamento desconto sem FGTS
// (a do cadastro padrão) ou provento marcado para o FGTS.
TEST(MotorSegundaParcelaFGTSTest, DepositaSoOQueFaltaDoDecimoTerceiro)
{
    for (const bool adiantamentoComFgts : {false, true}) {
        FolhaTeste f;
        f.janela.PanelCompetencia = QStringLiteral("12/26");
        f.funcionario({});
        f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), Pd, QStringLiteral("00"), {}, {}, {}, {}, true, true,
                 true});
        f.verba({QStringLiteral("5003"), QStringLiteral("1A PARC 13"), adiantamentoComFgts ? Pd : Dd,
                 QStringLiteral("35"), {}, {}, {}, {}, false, false, adiantamentoComFgts});
        f.verba({QStringLiteral("0014"), QStringLiteral("FGTS"), Pd, QStringLiteral("14")});
        f.linha(f.PgD2, QStringLiteral("0001"), QStringLiteral("00"), {}, 2383.33);
        f.linha(f.PgD2, QStringLiteral("5003"), QStringLiteral("35"), {}, 1191.67);
        f.linha(f.PgD2, QStringLiteral("0014"), QStringLiteral("14"));
        MotorCalculo motor{Motor::CalcDec2, f.ctx, TabelasDecimo(f, true), f.janela, f.ui, f.pergunta};
        f.irPara(f.PgD2, QStringLiteral("0014"));
        ASSERT_TRUE(motor.RecalcularVerba().ok());
        const auto l = f.linhaDe(f.PgD2, QStringLiteral("0014"));
        EXPECT_DOUBLE_EQ(l.base, 1191.66) << adiantamentoComFgts;
        EXPECT_DOUBLE_EQ(l.valor, 95.33) << adiantamentoComFgts;
    }
}

} // namespace
