// A ordem do recálculo de todas as linhas: os impostos e os totais saem iguais
// qualquer que seja o código das verbas (o INSS e o FGTS com código menor que o do
// terço de férias, da 1ª parcela ou do saldo de salário), e uma tabela de taxas sem a
// competência deixa só a sua linha como estava: o recálculo segue e termina com a
// lista das linhas deixadas.
#include "folha/calculo/tests/folhateste.h"

using namespace folha::calculo;
using namespace folha::calculo::testes;

namespace {

const QString Po = QStringLiteral("P"), Do = QStringLiteral("D");

/// As verbas dos totais, que todas as folhas usam.
void Totais(FolhaTeste &f, Table &linhas, const QString &competencia = {})
{
    f.verba({QStringLiteral("9997"), QStringLiteral("TOTAL PROV"), Po, QStringLiteral("90")});
    f.verba({QStringLiteral("9998"), QStringLiteral("TOTAL DESC"), Do, QStringLiteral("91")});
    f.verba({QStringLiteral("9999"), QStringLiteral("LIQUIDO"), Po, QStringLiteral("93")});
    for (const char *v : {"9997", "9998", "9999"})
        f.linha(linhas, QString::fromLatin1(v), QString(), {}, {}, QStringLiteral("0001"), competencia);
}

TEST(OrdemCalculoTest, FeriasComINSSEFGTSDeCodigoMenorQueOTerco)
{
    FolhaTeste f;
    FuncionarioTeste func;
    func.salario = 1200;
    f.funcionario(func);
    f.janela.PanelCompetencia = QStringLiteral("07/10");
    f.janela.PnelComp1 = QStringLiteral("07/10");
    f.inss2010(QStringLiteral("07/10"));
    FolhaTeste::inserir(f.Feri, {{cf::Codigo_do_Funcionario, QStringLiteral("0001")}, {cf::PGDE, QDate(2010, 7, 1)},
                                 {cf::PGA, QDate(2010, 7, 30)}});
    f.verba({QStringLiteral("0001"), QStringLiteral("FERIAS"), Po, QStringLiteral("00"), {}, {}, {}, {1}, true, true, true});
    f.verba({QStringLiteral("0002"), QStringLiteral("INSS"), Do, QStringLiteral("11")});
    f.verba({QStringLiteral("0003"), QStringLiteral("FGTS"), Po, QStringLiteral("14")});
    f.verba({QStringLiteral("0019"), QStringLiteral("1/3 FERIAS"), Po, QStringLiteral("19"), {}, {}, {}, {}, true, true,
             true});
    for (const char *v : {"0001", "0002", "0003", "0019"})
        f.linha(f.PgF2, QString::fromLatin1(v), QString(), {}, {}, QStringLiteral("0001"), QStringLiteral("07/10"));
    Totais(f, f.PgF2, QStringLiteral("07/10"));
    MotorCalculo motor{Motor::CalcFeri, f.ctx, f.tabelas(), f.janela, f.ui, f.pergunta};
    ASSERT_TRUE(f.PgF2.first().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PgF2, QStringLiteral("0019")).valor, 400.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PgF2, QStringLiteral("0002")).valor, 144.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PgF2, QStringLiteral("0003")).valor, 128.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PgF2, QStringLiteral("9997")).valor, 1600.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PgF2, QStringLiteral("9999")).valor, 1456.0);
    // As linhas continuam na ordem dos códigos.
    const auto l = f.linhas(f.PgF2);
    ASSERT_EQ(l.size(), 7u);
    EXPECT_EQ(l[1].verba, QStringLiteral("0002"));
}

TEST(OrdemCalculoTest, PrimeiraParcelaComFGTSDeCodigoMenor)
{
    FolhaTeste f;
    FuncionarioTeste func;
    func.salario = 1200;
    f.funcionario(func);
    f.janela.PanelCompetencia = QStringLiteral("11/10");
    f.verba({QStringLiteral("0014"), QStringLiteral("FGTS"), Po, QStringLiteral("14")});
    f.verba({QStringLiteral("0035"), QStringLiteral("13 1A PARCELA"), Po, QStringLiteral("35"), {}, {}, {}, {}, false,
             false, true});
    f.linha(f.PagD, QStringLiteral("0014"), QStringLiteral("14"));
    f.linha(f.PagD, QStringLiteral("0035"), QStringLiteral("35"));
    TabelasCalculo t = f.tabelas();
    t.Paga = t.Pg = t.Adian13 = &f.PagD;
    MotorCalculo motor{Motor::CalcDeci, f.ctx, t, f.janela, f.ui, f.pergunta};
    ASSERT_TRUE(f.PagD.first().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagD, QStringLiteral("0035")).valor, 600.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagD, QStringLiteral("0014")).valor, 48.0);
}

TEST(OrdemCalculoTest, RescisaoComINSSEFGTSAntesDoSaldoDeSalario)
{
    FolhaTeste f;
    f.funcionario({});
    f.inss2010(QStringLiteral("01/10"));
    f.janela.CalcularSaldoSalario = true;
    f.janela.DiasSaldoSalario = Moeda::fromUnits(15);
    FolhaTeste::inserir(f.Resc, {{cf::Codigo_do_Funcionario, QStringLiteral("0001")},
                                 {cf::Data_do_Aviso_Previo, QDate(2010, 1, 15)},
                                 {cf::Data_do_Afastamento, QDate(2010, 1, 15)}});
    f.verba({QStringLiteral("0011"), QStringLiteral("INSS"), Do, QStringLiteral("11")});
    f.verba({QStringLiteral("0014"), QStringLiteral("FGTS"), Po, QStringLiteral("14")});
    f.verba({QStringLiteral("0075"), QStringLiteral("SALDO"), Po, QStringLiteral("75"), {}, {}, {}, {}, true, true, true});
    for (const char *v : {"0011", "0014", "0075"})
        f.linha(f.PagR, QString::fromLatin1(v), QString());
    Totais(f, f.PagR);
    MotorCalculo motor{Motor::CalcResc, f.ctx, f.tabelas(), f.janela, f.ui, f.pergunta};
    ASSERT_TRUE(f.PagR.first().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("0075")).valor, 1500.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("0011")).valor, 135.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("0014")).valor, 120.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("9999")).valor, 1365.0);
}

// A dispensa de 15/12/2026 de quem recebeu 3.500,00 de 1ª parcela do 13º em
// novembro: o FGTS (8 % de 3.500,00 + 9.100,00 + 7.583,33 − 3.500,00 = 1.334,67) e a
// multa de 40 % sobre ele (533,87) saem iguais qualquer que seja o código da 1ª
// parcela, antes ou depois do FGTS e da multa.
struct CasoPrimeiraParcelaRescisao {
    const char *nome;
    const char *parcela, *fgts, *multa;
};

class PrimeiraParcelaRescisaoTest : public ::testing::TestWithParam<CasoPrimeiraParcelaRescisao> {};

TEST_P(PrimeiraParcelaRescisaoTest, MultaDoFGTSSemAParcelaJaDepositada)
{
    const auto c = GetParam();
    FolhaTeste f;
    FuncionarioTeste func;
    func.salario = 7000;
    func.admissao = QDate(2023, 1, 2);
    func.demissao = QDate(2026, 12, 15);
    f.funcionario(func);
    f.janela.PanelCompetencia = QStringLiteral("12/26");
    f.janela.CalcularSaldoSalario = true;
    f.janela.DiasSaldoSalario = Moeda::fromUnits(15);
    FolhaTeste::inserir(f.Resc, {{cf::Codigo_do_Funcionario, QStringLiteral("0001")},
                                 {cf::Data_do_Aviso_Previo, QDate(2026, 12, 15)},
                                 {cf::Data_do_Afastamento, QDate(2026, 12, 15)}});
    const QString parcela = QString::fromLatin1(c.parcela), fgts = QString::fromLatin1(c.fgts),
                  multa = QString::fromLatin1(c.multa);
    f.verba({QStringLiteral("4810"), QStringLiteral("13 RESCISAO"), Po, QStringLiteral("70"), {}, {}, {}, {}, false, false,
             true});
    f.verba({QStringLiteral("4819"), QStringLiteral("SALDO"), Po, QStringLiteral("75"), {}, {}, {}, {}, false, false, true});
    f.verba({QStringLiteral("4821"), QStringLiteral("AVISO"), Po, QStringLiteral("78"), {}, {}, {}, {}, false, false, true});
    f.verba({parcela, QStringLiteral("1A PARC 13"), Do, QStringLiteral("35")});
    f.verba({fgts, QStringLiteral("FGTS"), Po, QStringLiteral("14")});
    f.verba({multa, QStringLiteral("MULTA"), Po, QStringLiteral("81")});
    // As linhas na ordem dos códigos, como a folha as lança.
    QStringList codigos = {QStringLiteral("4810"), QStringLiteral("4819"), QStringLiteral("4821"), parcela, fgts, multa};
    codigos.sort();
    for (const QString &v : codigos)
        f.linha(f.PagR, v, QString());
    // A 1ª parcela paga em novembro.
    f.linha(f.PagD, QStringLiteral("5001"), QStringLiteral("35"), {}, 3500.0, QStringLiteral("0001"),
            QStringLiteral("11/26"));
    TabelasCalculo t = f.tabelas();
    t.Adian13 = &f.PagD;
    MotorCalculo motor{Motor::CalcResc, f.ctx, t, f.janela, f.ui, f.pergunta};
    ASSERT_TRUE(f.PagR.first().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("4810")).valor, 7583.33);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("4819")).valor, 3500.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, QStringLiteral("4821")).valor, 9100.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, parcela).valor, 3500.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, fgts).valor, 1334.67);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.PagR, multa).valor, 533.87);
}

INSTANTIATE_TEST_SUITE_P(
    Rescisao, PrimeiraParcelaRescisaoTest,
    ::testing::Values(CasoPrimeiraParcelaRescisao{"ParcelaDepoisDaMulta", "5003", "8001", "4841"},
                      CasoPrimeiraParcelaRescisao{"ParcelaAntesDeTudo", "0003", "8001", "4841"},
                      CasoPrimeiraParcelaRescisao{"MultaEFGTSAntesDeTudo", "5003", "0002", "0001"}),
    [](const auto &i) { return std::string(i.param.nome); });

/// O mês de 04/10 com salário de 4.000,00 e as tabelas de INSS e de IRRF.
class TabelaFaltandoTest : public ::testing::Test {
protected:
    FolhaTeste f;
    MotorCalculo motor{Motor::CalcVerb, f.ctx, f.tabelas(), f.janela, f.ui, f.pergunta};

    void mes(const QStringList &funcionarios)
    {
        f.janela.PanelCompetencia = QStringLiteral("04/10");
        f.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), Po, QStringLiteral("00"), {}, {}, {}, {1}, true, true,
                 true});
        f.verba({QStringLiteral("0011"), QStringLiteral("INSS"), Do, QStringLiteral("11")});
        f.verba({QStringLiteral("0012"), QStringLiteral("IRRF"), Do, QStringLiteral("12")});
        f.verba({QStringLiteral("8001"), QStringLiteral("FGTS"), Po, QStringLiteral("14")});
        f.verba({QStringLiteral("9997"), QStringLiteral("TOTAL PROV"), Po, QStringLiteral("90")});
        f.verba({QStringLiteral("9998"), QStringLiteral("TOTAL DESC"), Do, QStringLiteral("91")});
        f.verba({QStringLiteral("9999"), QStringLiteral("LIQUIDO"), Po, QStringLiteral("93")});
        for (const QString &codigo : funcionarios) {
            FuncionarioTeste func;
            func.codigo = codigo;
            func.salario = 4000;
            f.funcionario(func);
            for (const char *v : {"0001", "0011", "0012", "8001", "9997", "9998", "9999"})
                f.linha(f.Paga, QString::fromLatin1(v), QString(), {}, {}, codigo);
        }
        ASSERT_TRUE(f.Func.first().ok());
    }
    void confereFuncionario()
    {
        EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0001")).valor, 4000.0);
        EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0011")).valor, 381.41);
        EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0012")).valor, 0.0);
        EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("8001")).valor, 320.0);
        EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("9997")).valor, 4000.0);
        EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("9998")).valor, 381.41);
        EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("9999")).valor, 3618.59);
    }
};

TEST_F(TabelaFaltandoTest, SemOIRRFDaCompetenciaORestoDaFolhaECalculado)
{
    f.inss2010(QStringLiteral("04/10"));
    f.irrf2010(QStringLiteral("03/10"));
    mes({QStringLiteral("0001")});
    ASSERT_TRUE(f.Paga.first().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    confereFuncionario();
    EXPECT_EQ(f.ui.mensagens().first(), QStringLiteral("Tabela de IRRF: Competência não encontrada."));
    ASSERT_EQ(motor.LinhasDeixadas().size(), 1u);
    EXPECT_EQ(motor.LinhasDeixadas()[0].verba, QStringLiteral("0012"));
    EXPECT_EQ(motor.LinhasDeixadas()[0].tabela.toUpper(), QStringLiteral("IRRF.DB"));
    EXPECT_TRUE(f.ui.mensagens().last().contains(QStringLiteral("Funcionário 0001, verba 0012")));
}

TEST_F(TabelaFaltandoTest, NoProcessamentoAutomaticoOsSeguintesSaoCalculadosEAMensagemSaiUmaVez)
{
    f.inss2010(QStringLiteral("04/10"));
    mes({QStringLiteral("0001"), QStringLiteral("0002")});
    f.janela.ProcessamentoAutomatico = true;
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    EXPECT_EQ(f.ui.mensagens().count(QStringLiteral("Tabela de IRRF: Competência não encontrada.")), 1);
    EXPECT_EQ(motor.LinhasDeixadas().size(), 2u);
    ASSERT_TRUE(f.Func.last().ok());
    confereFuncionario();
}

TEST_F(TabelaFaltandoTest, SemOINSSAMensagemSaiEOResto)
{
    f.irrf2010(QStringLiteral("04/10"));
    mes({QStringLiteral("0001")});
    ASSERT_TRUE(f.Paga.first().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    EXPECT_EQ(f.ui.mensagens().first(), QStringLiteral("Tabela de INSS: Competência não encontrada."));
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("0011")).valor, 0.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("8001")).valor, 320.0);
    EXPECT_DOUBLE_EQ(f.linhaDe(f.Paga, QStringLiteral("9999")).valor, 4000.0 - f.linhaDe(f.Paga, QStringLiteral("0012")).valor);
}

TEST(PerguntaDaLinhaTest, CadaPerguntaDizOFuncionarioEAVerba)
{
    FolhaTeste f;
    FuncionarioTeste a, b;
    b.codigo = QStringLiteral("0002");
    f.funcionario(a);
    f.funcionario(b);
    f.verba({QStringLiteral("0005"), QStringLiteral("HORAS EXTRAS"), Po, QStringLiteral("01"), {}, {}, {}, {}, false,
             false, false, false, true});
    f.linha(f.Paga, QStringLiteral("0005"), QStringLiteral("01"), {}, 10.0, a.codigo);
    f.linha(f.Paga, QStringLiteral("0005"), QStringLiteral("01"), {}, 20.0, b.codigo);
    f.janela.ProcessamentoAutomatico = false;
    MotorCalculo motor{Motor::CalcVerb, f.ctx, f.tabelas(), f.janela, f.ui, f.pergunta};
    ASSERT_TRUE(f.Func.last().ok());
    ASSERT_TRUE(motor.RecalcularVerbas().ok());
    ASSERT_EQ(f.pergunta.chamadas.size(), 1u);
    EXPECT_EQ(f.pergunta.chamadas[0].linha.funcionario, QStringLiteral("0002"));
    EXPECT_EQ(f.pergunta.chamadas[0].linha.verba, QStringLiteral("0005"));
    EXPECT_EQ(f.pergunta.chamadas[0].linha.descricao, QStringLiteral("VERBA 0005"));
}

} // namespace
