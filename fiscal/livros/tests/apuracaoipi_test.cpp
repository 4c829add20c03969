// A apuração do IPI: o período de cada forma, o saldo do período, o destino do
// crédito que sobra e a apuração gravada e impressa em cenários de um mês, com o
// crédito vindo do período anterior e a nova apuração que não deixa saldo antigo.
#include "fiscal/livros/apuracaoipi.h"

#include "fiscal/livros/tests/livros_fixture.h"
#include "platform/report/displayformat.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

namespace {

using namespace fiscal::livros;
using namespace fiscal::livros::testes;

TEST(SaldoIPITest, DestinoDoCreditoPorForma)
{
    EXPECT_EQ(DestinoDoSaldo(FormaIPI::Mensal, 3)->mes, u"04");
    EXPECT_EQ(DestinoDoSaldo(FormaIPI::Mensal, 3)->campo, QString(cpt::IPI_M_1D));
    EXPECT_EQ(DestinoDoSaldo(FormaIPI::Decendio1, 5)->mes, u"05");
    EXPECT_EQ(DestinoDoSaldo(FormaIPI::Decendio1, 5)->campo, QString(cpt::IPI_2D));
    EXPECT_EQ(DestinoDoSaldo(FormaIPI::Decendio2, 5)->campo, QString(cpt::IPI_3D));
    EXPECT_EQ(DestinoDoSaldo(FormaIPI::Decendio3, 9)->mes, u"10");
    EXPECT_FALSE(DestinoDoSaldo(FormaIPI::Mensal, 12).has_value());
    EXPECT_FALSE(DestinoDoSaldo(FormaIPI::Decendio3, 12).has_value());
    EXPECT_EQ(DestinoDoSaldo(FormaIPI::Decendio2, 12)->mes, u"12");
    EXPECT_EQ(DiasDaForma(FormaIPI::Decendio2).inicial, 11);
    EXPECT_EQ(DiasDaForma(FormaIPI::Decendio3).final, 31);
}

struct CasoIPI {
    const char *nome;
    FormaIPI forma;
    int mes;
    double creditos, debitos, saldoCredor;
    const char16_t *campoDestino;  ///< nulo: nada é levado
    const char16_t *mesDestino;
    double levado, ripi, totalCredito;
    const char16_t *resultado;
};

void PrintTo(const CasoIPI &c, std::ostream *o) { *o << c.nome; }

class ApuracaoIPITest : public testing::TestWithParam<CasoIPI>, public ExercicioLivros {
protected:
    void SetUp() override { iniciar(); }

    TabelasIPI tabelas() { return {&entradas, &saidas, &ipi, &ipiResumo, &ripi, &cipi}; }

    static ParametrosLivro parametros(int mes)
    {
        ParametrosLivro p;
        p.mes = mes;
        p.exercicio = 2010;
        return p;
    }
    static EmpresaLivro empresa()
    {
        return {QStringLiteral("0001"), QStringLiteral("INDUSTRIA TESTE LTDA"), QStringLiteral("110.042.490.114"),
                QStringLiteral("11.222.333/0001-81"), QStringLiteral("3")};
    }

    void nota(platform::db::Table &t, QDate data, const char *cfop, double valorIpi)
    {
        NotaTeste n{data, QString::fromLatin1(cfop)};
        n.contabil = valorIpi * 10;
        n.baseIpi = valorIpi * 10;
        n.ipi = valorIpi;
        gravar(t, n);
    }

    void saldo(const QString &mes, const char16_t *campo, double valor)
    {
        ASSERT_TRUE(cipi.locate(QString(cpt::Mes), {mes}).valueOr(false));
        ASSERT_TRUE(cipi.edit().ok());
        cipi.field(QString::fromUtf16(campo)).setValue(valor);
        ASSERT_TRUE(cipi.post().ok());
    }

    Currency noMes(platform::db::Table &t, const QString &mes, const QString &campo)
    {
        auto achou = t.locate(QString(cpt::Mes), {mes});
        if (!achou.ok() || !*achou || t.field(campo).isNull())
            return Currency();
        return t.field(campo).asCurrency();
    }

    static QString linha(const QString &texto, const QString &trecho)
    {
        for (const QString &l : texto.split(u'\n'))
            if (l.contains(trecho))
                return l.simplified();
        return {};
    }
};

TEST_P(ApuracaoIPITest, GravaEImprimeOSaldo)
{
    const CasoIPI &c = GetParam();
    const int diaDoPeriodo = DiasDaForma(c.forma).inicial + 1;
    if (c.creditos > 0)
        nota(entradas, QDate(2010, c.mes, diaDoPeriodo), "1101", c.creditos);
    if (c.debitos > 0)
        nota(saidas, QDate(2010, c.mes, diaDoPeriodo), "5101", c.debitos);
    const QString mm = QString::number(c.mes).rightJustified(2, u'0');
    if (c.saldoCredor > 0)
        saldo(mm, c.forma == FormaIPI::Decendio2 ? cpt::IPI_2D : c.forma == FormaIPI::Decendio3 ? cpt::IPI_3D : cpt::IPI_M_1D,
              c.saldoCredor);
    // Um valor antigo no destino, que a apuração substitui.
    if (c.campoDestino && QString::fromUtf16(c.mesDestino) != mm)
        saldo(QString::fromUtf16(c.mesDestino), c.campoDestino, 55);

    auto r = ApurarIPI(tabelas(), empresa(), parametros(c.mes), c.forma);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_EQ(r->saldo.creditos, reais(c.creditos));
    EXPECT_EQ(r->saldo.debitos, reais(c.debitos));
    EXPECT_EQ(r->saldo.totalCredito, reais(c.totalCredito));
    if (c.campoDestino)
        EXPECT_EQ(noMes(cipi, QString::fromUtf16(c.mesDestino), QString::fromUtf16(c.campoDestino)), reais(c.levado));
    else
        EXPECT_EQ(noMes(cipi, QStringLiteral("01"), QString(cpt::IPI_M_1D)), Currency()) << "nada é levado";
    EXPECT_EQ(noMes(ripi, mm, QString(cpt::IPI)), reais(c.ripi));

    const QString t = platform::report::exportText(r->documento);
    EXPECT_EQ(linha(t, QStringLiteral("Resultado da Apuração")), QString::fromUtf16(c.resultado)) << t.toStdString();
    EXPECT_EQ(linha(t, QStringLiteral("Saldo Ipi a Compensar")),
              QStringLiteral("Saldo Ipi a Compensar Período Anterior ") + platform::report::formatCurrency(reais(c.saldoCredor), u"#,##0.00"));
    ASSERT_TRUE(ipiResumo.first().ok());
    EXPECT_EQ(ipiResumo.field(QString(cpt::SaldoCredor)).asCurrency(), reais(c.saldoCredor));
    EXPECT_EQ(ipiResumo.field(QString(cpt::TIPIEntradas)).asCurrency(), reais(c.creditos));
    EXPECT_EQ(ipiResumo.field(QString(cpt::TIPISaidas)).asCurrency(), reais(c.debitos));
}

INSTANTIATE_TEST_SUITE_P(
    Cenarios, ApuracaoIPITest,
    testing::Values(
        CasoIPI{"MarcoSobraCredito", FormaIPI::Mensal, 3, 1000, 400, 0, u"IPI M/1D", u"04", 600, 0, 1000,
                u"Resultado da Apuração (A Compensar) 600,00"},
        CasoIPI{"PrimeiroDecendioARecolher", FormaIPI::Decendio1, 5, 300, 800, 100, u"IPI 2D", u"05", 0, 400, 400,
                u"Resultado da Apuração (A Recolher) 400,00"},
        // O crédito vindo do período anterior também segue adiante quando sobra.
        CasoIPI{"CreditoAnteriorCobreODebito", FormaIPI::Mensal, 3, 100, 500, 600, u"IPI M/1D", u"04", 200, 0, 700,
                u"Resultado da Apuração (A Compensar) 200,00"},
        CasoIPI{"SegundoDecendioLevaAoTerceiro", FormaIPI::Decendio2, 6, 900, 100, 0, u"IPI 3D", u"06", 800, 0, 900,
                u"Resultado da Apuração (A Compensar) 800,00"},
        CasoIPI{"TerceiroDecendioLevaAoMesSeguinte", FormaIPI::Decendio3, 6, 900, 100, 0, u"IPI M/1D", u"07", 800, 0,
                900, u"Resultado da Apuração (A Compensar) 800,00"},
        CasoIPI{"DezembroNaoLevaNada", FormaIPI::Mensal, 12, 900, 100, 0, nullptr, nullptr, 0, 0, 900,
                u"Resultado da Apuração (A Compensar) 800,00"}),
    [](const testing::TestParamInfo<CasoIPI> &i) { return std::string(i.param.nome); });

// Uma nova apuração do mesmo mês, depois de corrigidas as notas, não deixa no
// período seguinte o crédito da apuração anterior.
TEST_F(ApuracaoIPITest, NovaApuracaoSubstituiOSaldoLevado)
{
    nota(entradas, QDate(2010, 3, 2), "1101", 1000);
    nota(saidas, QDate(2010, 3, 2), "5101", 400);
    ASSERT_TRUE(ApurarIPI(tabelas(), empresa(), parametros(3), FormaIPI::Mensal).ok());
    EXPECT_EQ(noMes(cipi, QStringLiteral("04"), QString(cpt::IPI_M_1D)), reais(600));
    nota(saidas, QDate(2010, 3, 3), "5101", 900);
    auto r = ApurarIPI(tabelas(), empresa(), parametros(3), FormaIPI::Mensal);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(noMes(cipi, QStringLiteral("04"), QString(cpt::IPI_M_1D)), Currency());
    EXPECT_EQ(noMes(ripi, QStringLiteral("03"), QString(cpt::IPI)), reais(300));
    EXPECT_EQ(linha(platform::report::exportText(r->documento), QStringLiteral("Resultado")),
              u"Resultado da Apuração (A Recolher) 300,00");
}

TEST_F(ApuracaoIPITest, NotasDoPeriodoPeloDiaEMes)
{
    nota(entradas, QDate(2010, 3, 11), "1101", 100);
    nota(entradas, QDate(2010, 4, 5), "1101", 1000);
    const auto creditos = [&](FormaIPI forma) {
        auto r = ApurarIPI(tabelas(), empresa(), parametros(3), forma);
        EXPECT_TRUE(r.ok());
        return r.ok() ? r->saldo.creditos : Currency();
    };
    EXPECT_EQ(creditos(FormaIPI::Decendio1), Currency());
    EXPECT_EQ(creditos(FormaIPI::Decendio2), reais(100));
    EXPECT_EQ(creditos(FormaIPI::Mensal), reais(100));
    ASSERT_TRUE(ipi.first().ok());
    EXPECT_EQ(ipi.recordCount(), 1);
    EXPECT_EQ(ipi.field(QString(cpt::Mes)).asString(), u"03");
}

TEST_F(ApuracaoIPITest, LivroComOsGruposETotais)
{
    nota(entradas, QDate(2010, 3, 2), "1101", 100);
    nota(entradas, QDate(2010, 3, 2), "2101", 50);
    nota(saidas, QDate(2010, 3, 2), "6101", 70);
    nota(saidas, QDate(2010, 3, 2), "7101", 5);
    auto r = ApurarIPI(tabelas(), empresa(), parametros(3), FormaIPI::Decendio1);
    ASSERT_TRUE(r.ok());
    capturarLivro(r->documento, "livroipi");
    const QString t = platform::report::exportText(r->documento);
    EXPECT_EQ(linha(t, QStringLiteral("REGISTRO DE APURAÇÃO")), u"REGISTRO DE APURAÇÃO DO IPI 1º DECÊNDIO");
    EXPECT_EQ(linha(t, QStringLiteral("FOLHA Nº")), u"INSCR. CGC(MF): 11.222.333/0001-81 FOLHA Nº 0002");
    EXPECT_EQ(linha(t, QStringLiteral("MÊS/ANO")), u"MÊS/ANO : Março/2010");
    EXPECT_TRUE(t.contains(u"200 - ENTRADAS E/OU AQUISIÇÕES DE SERVIÇOS DE OUTROS ESTADOS"));
    EXPECT_FALSE(t.contains(u"300 - "));
    QStringList totais;
    for (const QString &l : t.split(u'\n'))
        if (l.contains(u"TOTAL") && !l.contains(u"SUB-TOTAL"))
            totais << l.simplified();
    EXPECT_EQ(totais, (QStringList{QStringLiteral("TOTAL 1.500,00 1.500,00 150,00 0,00 0,00"),
                                   QStringLiteral("TOTAL 750,00 750,00 75,00 0,00 0,00")}));
    EXPECT_EQ(linha(t, QStringLiteral("7101")), u"7101 50,00 50,00 5,00 0,00 0,00");
}

TEST_F(ApuracaoIPITest, DiaInvalidoNaNotaEhErro)
{
    NotaTeste n{QDate(2010, 3, 2), QStringLiteral("1101")};
    gravar(entradas, n);
    ASSERT_TRUE(entradas.first().ok());
    ASSERT_TRUE(entradas.edit().ok());
    entradas.field(QString(cpt::Dia_Mes)).setValue(QStringLiteral("xx/03"));
    ASSERT_TRUE(entradas.post().ok());
    EXPECT_FALSE(ApurarIPI(tabelas(), empresa(), parametros(3), FormaIPI::Mensal).ok());
}

} // namespace
