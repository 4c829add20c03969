#include "fiscal/balancos/diario.h"
#include "fiscal/balancos/tests/contabil_fixture.h"
#include "fiscal/balancos/tests/paginas.h"

namespace fiscal::balancos::testes {
namespace {

class DiarioTest : public testing::Test {
protected:
    void SetUp() override { ex.iniciar(); }
    ExercicioContabil ex;
};

TEST_F(DiarioTest, LinhasDoPeriodoComDebitosPrimeiroETotaisPorDiaEDoPeriodo)
{
    ex.trimestreExemplo();
    // Crédito gravado antes do débito: sai depois dele.
    ex.lote(QDate(2010, 3, 10), {{"111.101-0", 'C', 25, "01", "", "TARIFA"}, {"311.101-0", 'D', 25, "01", "", "TARIFA"}});
    // A parte B do LALUR não entra no diário.
    ex.lote(QDate(2010, 3, 10), {{"900.001-0", 'D', 999}, {"911.001-0", 'C', 999}});
    const auto linhas = LerDiario(&ex.sessao, ex.pasta.path(), ex.codigo, QDate(2010, 1, 10), QDate(2010, 3, 10), true);
    ASSERT_TRUE(linhas.ok());
    ASSERT_EQ(linhas->size(), 8u);  // 10/01, 15/02 e dois lotes de 10/03; 20/03 fica de fora
    EXPECT_EQ((*linhas)[6].DebCred, QStringLiteral("D"));
    EXPECT_EQ((*linhas)[6].CodCta, QStringLiteral("311.101-0"));
    EmpresaContabil empresa;
    empresa.razaoSocial = QStringLiteral("ACME LTDA");
    const auto doc = ImprimirDiario(*linhas, empresa, {QDate(2010, 1, 10), QDate(2010, 3, 10), 3});
    const QString texto = TextoDoDocumento(doc);
    EXPECT_TRUE(texto.contains(QStringLiteral("LIVRO DIÁRIO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("FOLHA Nº 0003")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Lançamentos de 10/01/2010")));
    EXPECT_TRUE(texto.contains(QStringLiteral("ALUGUEL JANEIRO 311.101-0 100,00 D")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Totais de 10/01/2010 100,00 100,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Totais de 10/03/2010 425,00 425,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Totais: 1.025,00 1.025,00")));
    EXPECT_FALSE(texto.contains(QStringLiteral("900.001-0")));
    EXPECT_EQ(DiarioParaPlanilha(*linhas).count(QStringLiteral("\r\n")), 8);
}

// Os totais do dia e do período com o separador de milhar, como os valores das linhas.
TEST_F(DiarioTest, TotaisComSeparadorDeMilhar)
{
    ex.trimestreExemplo();
    ex.lote(QDate(2010, 3, 5), {{"111.101-0", 'D', 40920.90, "01", "", "VENDA"}, {"411.101-0", 'C', 40920.90, "01", "", "VENDA"}});
    const auto linhas = LerDiario(&ex.sessao, ex.pasta.path(), ex.codigo, QDate(2010, 1, 10), QDate(2010, 3, 10), true);
    ASSERT_TRUE(linhas.ok());
    EmpresaContabil empresa;
    empresa.razaoSocial = QStringLiteral("ACME LTDA");
    const QString texto = TextoDoDocumento(ImprimirDiario(*linhas, empresa, {QDate(2010, 1, 10), QDate(2010, 3, 10), 1}));
    EXPECT_TRUE(texto.contains(QStringLiteral("VENDA 111.101-0 40.920,90 D"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Totais de 05/03/2010 40.920,90 40.920,90"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Totais: 41.920,90 41.920,90"))) << texto.toStdString();
}

// O histórico digitado numa linha abaixo de outras em branco sai no livro, na sua linha.
TEST_F(DiarioTest, HistoricoDepoisDeLinhasEmBrancoSaiNoLivro)
{
    LinhaDiario l;
    l.Lote = 2;
    l.Data = QDate(2010, 3, 15);
    l.CodCta = QStringLiteral("111.101-0");
    l.DebCred = QStringLiteral("D");
    l.ValorDeb = Currency::fromUnits(100);
    l.Hist[2] = QStringLiteral("HIST LOTE UM");
    EmpresaContabil empresa;
    empresa.razaoSocial = QStringLiteral("ACME LTDA");
    const QString texto = TextoDoDocumento(ImprimirDiario({l}, empresa, {QDate(2010, 3, 1), QDate(2010, 3, 31), 1}));
    EXPECT_TRUE(texto.contains(QStringLiteral("HIST LOTE UM"))) << texto.toStdString();
}

} // namespace
} // namespace fiscal::balancos::testes
