// Um mês de uma empresa pequena, de ponta a ponta: a folha mensal, as férias de um
// funcionário (o INSS das férias entra na faixa da mensal), a rescisão de outro, e
// o 13º salário (a 1ª parcela de novembro descontada na 2ª de dezembro).
#include "folha/calculo/tests/folhateste.h"

using namespace folha::calculo;
using namespace folha::calculo::testes;

namespace {

class MesEmpresaTest : public ::testing::Test {
protected:
    FolhaTeste f;

    void irParaFuncionario(const QString &codigo)
    {
        auto r = f.Func.locate(cf::Codigo_do_funcionario, {codigo});
        ASSERT_TRUE(r.ok() && *r);
    }
    platform::Status recalcularTodas(Motor motor, TabelasCalculo t, Table &linhas)
    {
        MotorCalculo m{motor, f.ctx, t, f.janela, f.ui, f.pergunta};
        EXPECT_TRUE(linhas.first().ok());
        return m.RecalcularVerbas();
    }
    double valor(Table &t, const char *verba) { return f.linhaDe(t, QString::fromLatin1(verba)).valor; }
};

TEST_F(MesEmpresaTest, MensalFeriasRescisaoEDecimoTerceiro)
{
    const QString P = QStringLiteral("P"), D = QStringLiteral("D");
    for (const char *c : {"11/10", "12/10"}) {
        f.inss2010(QString::fromLatin1(c));
        f.irrf2010(QString::fromLatin1(c));
    }
    f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), P, QStringLiteral("00"), {}, {}, {}, {1}, true, true, true});
    f.verba({QStringLiteral("0019"), QStringLiteral("1/3 FERIAS"), P, QStringLiteral("19"), {}, {}, {}, {}, true, true, true});
    f.verba({QStringLiteral("0011"), QStringLiteral("INSS"), D, QStringLiteral("11")});
    f.verba({QStringLiteral("0012"), QStringLiteral("IRRF"), D, QStringLiteral("12")});
    f.verba({QStringLiteral("0014"), QStringLiteral("FGTS"), P, QStringLiteral("14")});
    f.verba({QStringLiteral("0035"), QStringLiteral("13 SALARIO ADIANT"), P, QStringLiteral("35")});
    f.verba({QStringLiteral("0070"), QStringLiteral("13 RESCISAO"), P, QStringLiteral("70")});
    f.verba({QStringLiteral("0075"), QStringLiteral("SALDO SALARIO"), P, QStringLiteral("75"), {}, {}, {}, {}, true, true, true});
    f.verba({QStringLiteral("0084"), QStringLiteral("INSS 13"), D, QStringLiteral("84")});
    f.verba({QStringLiteral("9997"), QStringLiteral("TOTAL PROV"), P, QStringLiteral("90")});
    f.verba({QStringLiteral("9998"), QStringLiteral("TOTAL DESC"), D, QStringLiteral("91")});
    f.verba({QStringLiteral("9999"), QStringLiteral("LIQUIDO"), P, QStringLiteral("93")});

    FuncionarioTeste a;
    a.codigo = QStringLiteral("000A");
    a.salario = 2000;
    a.admissao = QDate(2005, 3, 1);
    f.funcionario(a);
    FuncionarioTeste b;
    b.codigo = QStringLiteral("000B");
    f.funcionario(b);
    FuncionarioTeste c;
    c.codigo = QStringLiteral("000C");
    c.admissao = QDate(2009, 3, 1);
    c.demissao = QDate(2010, 11, 15);
    c.situacao = QStringLiteral("02");
    f.funcionario(c);
    f.janela.PanelCompetencia = QStringLiteral("11/10");
    const auto mensal = {"0001", "0011", "0012", "0014", "9997", "9998", "9999"};

    // Férias de B em novembro, antes da folha mensal.
    FolhaTeste::inserir(f.Feri, {{cf::Codigo_do_Funcionario, b.codigo}, {cf::PGDE, QDate(2010, 11, 1)},
                                 {cf::PGA, QDate(2010, 11, 30)}});
    for (const char *v : {"0001", "0019", "0011", "0012", "9997", "9998", "9999"})
        f.linha(f.PgF2, QString::fromLatin1(v), QString(), {}, {}, b.codigo);
    f.janela.PnelComp1 = QStringLiteral("11/10");
    irParaFuncionario(b.codigo);
    ASSERT_TRUE(recalcularTodas(Motor::CalcFeri, f.tabelas(), f.PgF2).ok());
    EXPECT_DOUBLE_EQ(valor(f.PgF2, "0001"), 3000.0);
    EXPECT_DOUBLE_EQ(valor(f.PgF2, "0019"), 1000.0);
    EXPECT_DOUBLE_EQ(valor(f.PgF2, "0011"), 381.41);  // 4.000,00 limitado a 3.467,40 × 11 %
    EXPECT_DOUBLE_EQ(valor(f.PgF2, "0012"), 308.56);
    EXPECT_DOUBLE_EQ(valor(f.PgF2, "9999"), 4000.0 - 381.41 - 308.56);
    // O rateio leva o INSS das férias para a folha de férias da competência.
    const auto inssFerias = f.linhaDe(f.PgF2, QStringLiteral("0011"));
    f.linha(f.PagF, QStringLiteral("0011"), QStringLiteral("11"), inssFerias.referencia, inssFerias.valor, b.codigo);
    ASSERT_TRUE(f.PagF.edit().ok());
    ASSERT_TRUE(f.PagF.field(cf::Base_de_Calculo).setValue(inssFerias.base));
    ASSERT_TRUE(f.PagF.post().ok());

    // Folha mensal de A e B.
    for (const QString &func : {a.codigo, b.codigo})
        for (const char *v : mensal)
            f.linha(f.Paga, QString::fromLatin1(v), QString(), {}, {}, func);
    irParaFuncionario(a.codigo);
    f.janela.ProcessamentoAutomatico = true;
    ASSERT_TRUE(recalcularTodas(Motor::CalcVerb, f.tabelas(), f.Paga).ok());
    f.janela.ProcessamentoAutomatico = false;
    irParaFuncionario(a.codigo);
    EXPECT_DOUBLE_EQ(valor(f.Paga, "0001"), 2000.0);
    EXPECT_DOUBLE_EQ(valor(f.Paga, "0011"), 220.0);
    EXPECT_DOUBLE_EQ(valor(f.Paga, "0012"), 21.07);
    EXPECT_DOUBLE_EQ(valor(f.Paga, "0014"), 160.0);
    EXPECT_DOUBLE_EQ(valor(f.Paga, "9998"), 241.07);
    EXPECT_DOUBLE_EQ(valor(f.Paga, "9999"), 1758.93);
    irParaFuncionario(b.codigo);
    EXPECT_DOUBLE_EQ(valor(f.Paga, "0001"), 0.0);  // o mês todo em férias
    EXPECT_DOUBLE_EQ(valor(f.Paga, "0011"), 0.0);  // o teto já foi usado nas férias

    // Rescisão de C: saldo de 15 dias, 13º com aviso indenizado, INSS de cada base.
    FolhaTeste::inserir(f.Resc, {{cf::Codigo_do_Funcionario, c.codigo}, {cf::Data_do_Aviso_Previo, c.demissao},
                                 {cf::Data_do_Afastamento, c.demissao}});
    f.janela.CalcularSaldoSalario = true;
    f.janela.DiasSaldoSalario = Moeda::fromUnits(15);
    for (const char *v : {"0075", "0070", "0011", "0084", "0014", "9997", "9998", "9999"})
        f.linha(f.PagR, QString::fromLatin1(v), QString(), {}, {}, c.codigo);
    irParaFuncionario(c.codigo);
    ASSERT_TRUE(recalcularTodas(Motor::CalcResc, f.tabelas(), f.PagR).ok());
    EXPECT_DOUBLE_EQ(valor(f.PagR, "0075"), 1500.0);
    EXPECT_DOUBLE_EQ(valor(f.PagR, "0070"), 3000.0);  // 319 dias: 11 meses + 1 do aviso
    EXPECT_DOUBLE_EQ(valor(f.PagR, "0011"), 135.0);   // 1.500,00 a 9 %
    EXPECT_DOUBLE_EQ(valor(f.PagR, "0084"), 330.0);   // 3.000,00 a 11 %
    EXPECT_DOUBLE_EQ(valor(f.PagR, "0014"), 120.0);
    EXPECT_DOUBLE_EQ(valor(f.PagR, "9999"), 4500.0 - 135.0 - 330.0);

    // 13º de A: 1ª parcela em novembro, 2ª em dezembro com a 1ª descontada.
    irParaFuncionario(a.codigo);
    f.linha(f.PagD, QStringLiteral("0035"), QString(), {}, {}, a.codigo);
    TabelasCalculo t1 = f.tabelas();
    t1.Paga = t1.Pg = &f.PagD;
    ASSERT_TRUE(recalcularTodas(Motor::CalcDeci, t1, f.PagD).ok());
    EXPECT_DOUBLE_EQ(valor(f.PagD, "0035"), 1000.0);

    f.janela.PanelCompetencia = QStringLiteral("12/10");
    for (const char *v : {"0001", "0035", "0011", "9997", "9998", "9999"})
        f.linha(f.PgD2, QString::fromLatin1(v), QString(), {}, {}, a.codigo);
    TabelasCalculo t2 = f.tabelas();
    t2.Paga = t2.Pg = &f.PgD2;
    ASSERT_TRUE(recalcularTodas(Motor::CalcDec2, t2, f.PgD2).ok());
    EXPECT_DOUBLE_EQ(valor(f.PgD2, "0001"), 2000.0);
    EXPECT_DOUBLE_EQ(valor(f.PgD2, "0035"), 1000.0);
    EXPECT_DOUBLE_EQ(valor(f.PgD2, "0011"), 220.0);   // o INSS sobre o 13º inteiro
    EXPECT_DOUBLE_EQ(valor(f.PgD2, "9998"), 1220.0);
    EXPECT_DOUBLE_EQ(valor(f.PgD2, "9999"), 780.0);
    // Só o resumo do recálculo automático da folha mensal; nenhum aviso.
    EXPECT_EQ(f.ui.mensagens(),
              QStringList{QStringLiteral("Recálculo concluído: 3 funcionário(s) calculado(s), 0 com as verbas padrão "
                                         "lançadas.")})
        << f.ui.mensagens().join(QLatin1Char('|')).toStdString();
}

} // namespace
