// O motor da folha semanal e quinzenal: o intervalo de dias na proposta do
// salário, sem o teto de 30 dias; o valor horário sem arredondar; o INSS do
// intervalo só limitado ao teto; as cotas do cadastro no salário-família; as
// rotinas que este motor não calcula (o IRRF da rotina 12 ele calcula); e a exigência
// de um intervalo.
#include "folha/calculo/tests/folhateste.h"

#include "platform/errors/abort.h"

using namespace folha::calculo;
using namespace folha::calculo::testes;

namespace {

const QString Ps = QStringLiteral("P"), Ds = QStringLiteral("D");

class MotorSemanalTest : public ::testing::Test {
protected:
    FolhaTeste f;
    MotorCalculo motor{Motor::CalcVrbM, f.ctx, f.tabelas(), f.janela, f.ui, f.pergunta};

    void intervalo(const char *de, const char *a)
    {
        FolhaTeste::inserir(f.PagC, {{cf::Competencia_SemAcento, f.janela.PanelCompetencia},
                                     {cf::DiaInic, QString::fromLatin1(de)}, {cf::DiaFinl, QString::fromLatin1(a)}});
    }
    void linha(const QString &verba, const QString &rotina, const QString &ref = {}, QVariant valor = {})
    {
        f.linha(f.PagQ, verba, rotina, ref, valor);
    }
    platform::Status recalcular(const QString &verba)
    {
        f.irPara(f.PagQ, verba);
        return motor.RecalcularVerba();
    }
};

TEST_F(MotorSemanalTest, SemIntervaloNadaECalculado)
{
    f.funcionario({});
    f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), Ps, QStringLiteral("00")});
    linha(QStringLiteral("0001"), QStringLiteral("00"));
    const auto s = motor.RecalcularVerba();
    EXPECT_TRUE(platform::ui::isSilentAbort(s));
    EXPECT_EQ(f.ui.mensagens(), QStringList{QStringLiteral("Primeiramente, informe o intervalo de dias.")});
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagQ, QStringLiteral("0001")).valor, 0.0);
}

TEST_F(MotorSemanalTest, SalarioDoIntervaloSemTetoDeTrintaDias)
{
    f.funcionario({});
    f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), Ps, QStringLiteral("00"), {}, {}, {}, {}, false, false,
             false, false, true});
    intervalo("01", "07");
    linha(QStringLiteral("0001"), QStringLiteral("00"));
    ASSERT_TRUE(recalcular(QStringLiteral("0001")).ok());
    EXPECT_EQ(f.pergunta.chamadas.back().proposta, QStringLiteral("7,00"));
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagQ, QStringLiteral("0001")).valor, 700.0);

    ASSERT_TRUE(f.PagC.edit().ok());
    ASSERT_TRUE(f.PagC.field(cf::DiaFinl).setValue(QStringLiteral("31")));
    ASSERT_TRUE(f.PagC.post().ok());
    ASSERT_TRUE(recalcular(QStringLiteral("0001")).ok());
    EXPECT_EQ(f.pergunta.chamadas.back().proposta, QStringLiteral("31,00"));
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagQ, QStringLiteral("0001")).valor, 3100.0);  // 31/30 do salário
}

TEST_F(MotorSemanalTest, HorasComValorHorarioSemArredondar)
{
    FuncionarioTeste func;
    func.salario = 1000;
    f.funcionario(func);
    intervalo("01", "07");
    f.verba({QStringLiteral("0002"), QStringLiteral("HORAS"), Ps, QStringLiteral("02"), QStringLiteral("150"),
             QStringLiteral("006"), {}, {}, false, false, false, false, true});
    f.verba({QStringLiteral("0005"), QStringLiteral("PERC S/ PROV"), Ps, QStringLiteral("05"), QStringLiteral("10"),
             QStringLiteral("008")});
    linha(QStringLiteral("0002"), QStringLiteral("02"));
    linha(QStringLiteral("0005"), QStringLiteral("05"));
    f.pergunta.digitar(QStringLiteral("10"));
    ASSERT_TRUE(f.PagQ.first().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagQ, QStringLiteral("0002")).valor, 68.18);  // a mensal daria 68,20
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagQ, QStringLiteral("0005")).valor, 0.0);    // sem a tabela 008
}

TEST_F(MotorSemanalTest, INSSDoIntervaloSoLimitadoAoTeto)
{
    f.funcionario({});
    intervalo("01", "15");
    f.inss(QStringLiteral("01/10"), 1000, QStringLiteral("8"), 2000, QStringLiteral("9"), 3000, QStringLiteral("10"),
           3038.99, QStringLiteral("11"));
    f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), Ps, QStringLiteral("01"), {}, {}, {}, {}, true});
    f.verba({QStringLiteral("0011"), QStringLiteral("INSS"), Ds, QStringLiteral("11")});
    f.linha(f.PagF, QStringLiteral("0011"), QStringLiteral("11"));
    ASSERT_TRUE(f.PagF.edit().ok());
    ASSERT_TRUE(f.PagF.field(cf::Base_de_Calculo).setValue(2000.0));
    ASSERT_TRUE(f.PagF.post().ok());
    linha(QStringLiteral("0001"), QStringLiteral("01"), {}, 1500.0);
    linha(QStringLiteral("0011"), QStringLiteral("11"));
    ASSERT_TRUE(recalcular(QStringLiteral("0011")).ok());
    const auto l = f.linhaDe(f.PagQ, QStringLiteral("0011"));
    EXPECT_DOUBLE_EQ(l.base, 1500.0);  // a mensal reduziria a 1.038,99
    EXPECT_EQ(l.referencia, QStringLiteral("11"));
    EXPECT_DOUBLE_EQ(l.valor, 165.0);
}

TEST_F(MotorSemanalTest, SalarioFamiliaPelasCotasDoCadastro)
{
    FuncionarioTeste func;
    func.cotaSalarioFamilia = 2;
    f.funcionario(func);
    intervalo("01", "07");
    f.salfam(QStringLiteral("01/10"), 1000, 30, 2000, 10);
    f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), Ps, QStringLiteral("01"), {}, {}, {}, {}, true});
    f.verba({QStringLiteral("0013"), QStringLiteral("SAL FAM"), Ps, QStringLiteral("13")});
    linha(QStringLiteral("0001"), QStringLiteral("01"), QStringLiteral("7"), 700.0);
    linha(QStringLiteral("0013"), QStringLiteral("13"));
    f.ctx.ValorSalarioFamilia = Moeda::fromUnits(99);
    ASSERT_TRUE(recalcular(QStringLiteral("0013")).ok());
    const auto l = f.linhaDe(f.PagQ, QStringLiteral("0013"));
    EXPECT_EQ(l.referencia, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(l.valor, 14.0);  // 30 / 30 × 7 dias × 2 cotas
    EXPECT_EQ(f.ctx.ValorSalarioFamilia, Moeda::fromUnits(99));  // nada guardado
}

TEST_F(MotorSemanalTest, RotinasQueASemanalNaoCalcula)
{
    f.funcionario({});
    intervalo("01", "07");
    f.irrf2010(QStringLiteral("01/10"));
    f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), Ps, QStringLiteral("01"), {}, {}, {}, {}, false, true});
    f.verba({QStringLiteral("001A"), QStringLiteral("IRRF"), Ds, QStringLiteral("1A")});
    f.verba({QStringLiteral("009B"), QStringLiteral("SINDICAL"), Ds, QStringLiteral("9B")});
    f.verba({QStringLiteral("0012"), QStringLiteral("IRRF"), Ds, QStringLiteral("12")});
    linha(QStringLiteral("0001"), QStringLiteral("01"), {}, 5000.0);
    linha(QStringLiteral("001A"), QStringLiteral("1A"));
    linha(QStringLiteral("009B"), QStringLiteral("9B"));
    linha(QStringLiteral("0012"), QStringLiteral("12"));
    ASSERT_TRUE(f.PagQ.first().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagQ, QStringLiteral("0001")).valor, 5000.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagQ, QStringLiteral("001A")).valor, 0.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagQ, QStringLiteral("009B")).valor, 0.0);
    // O IRRF da rotina 12 a semanal calcula, como a mensal: 27,5% de 5.000,00 - 692,78.
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagQ, QStringLiteral("0012")).valor, 682.22);
}

} // namespace
