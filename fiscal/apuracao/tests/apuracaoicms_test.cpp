// A apuração do ICMS: o saldo do mês, o saldo credor que passa de um mês ao outro,
// os grupos do livro e as entradas sem CFOP.
#include "fiscal/apuracao/apuracaoicms.h"
#include "fiscal/apuracao/tests/fechamento_fixture.h"
#include "fiscal/tabelas/travaresumos.h"

namespace fiscal::apuracao::testes {
namespace {

TEST(SaldoIcms, DevedorCredorEDeducoes)
{
    const struct {
        const char *d, *c, *s, *x, *devedor, *recolher, *transportar;
    } casos[] = {
        {"1000", "300", "200", "100", "500", "400", "0"},
        {"300", "500", "0", "0", "0", "0", "200"},
        {"300", "300", "0", "0", "0", "0", "0"},
        // Deduções maiores que o saldo devedor: nada a recolher e nada a transportar.
        {"1000", "900", "0", "300", "100", "0", "0"},
        {"100", "50", "80", "10", "0", "0", "30"},
    };
    for (const auto &c : casos) {
        const SaldoIcms s = CalcularSaldoIcms(Reais(c.d), Reais(c.c), Reais(c.s), Reais(c.x));
        EXPECT_EQ(s.saldoDevedor, Reais(c.devedor)) << c.d << " " << c.c;
        EXPECT_EQ(s.impostoARecolher, Reais(c.recolher)) << c.d << " " << c.c;
        EXPECT_EQ(s.saldoATransportar, Reais(c.transportar)) << c.d << " " << c.c;
    }
    EXPECT_EQ(NomeMesLivro(3), QStringLiteral("Março/"));
}

class ApuracaoIcmsTeste : public FechamentoTeste {
protected:
    ConjuntosApuracaoIcms abrirApuracao()
    {
        auto c = AbrirTabelasApuracaoIcms(*dm2, amb.pasta.path(), amb.pasta.path(), amb.codigo);
        EXPECT_TRUE(c.ok()) << (c.ok() ? std::string() : c.error().text().toStdString());
        return c.ok() ? *c : ConjuntosApuracaoIcms{};
    }

    static Currency campo(platform::db::Table &t, const char *nome)
    {
        return t.field(QString::fromUtf8(nome)).asCurrency();
    }
};

// Janeiro termina credor; o saldo passa a fevereiro, que com as deduções paga 400,00.
TEST_F(ApuracaoIcmsTeste, SaldoCredorPassaAoMesSeguinte)
{
    nota(dm2->Saidas, "10/01", "5102", "3000", "", "300");
    nota(dm2->Entradas, "11/01", "1102", "5000", "", "500");
    nota(dm2->Saidas, "10/02", "5102", "6000", "", "600");
    nota(dm2->Saidas, "12/02", "5102", "2000", "", "200");
    nota(dm2->Saidas, "13/02", "4999", "2000", "", "200");  // débito fora dos grupos
    nota(dm2->Entradas, "14/02", "2102", "3000", "", "300");
    ConjuntosApuracaoIcms c = abrirApuracao();
    ASSERT_TRUE(GravarMes(*c.outrosValores, 2, {{QStringLiteral("TotalDeducoes"), Reais("100")}}).ok());

    auto janeiro = ApurarIcms(c, 1);
    ASSERT_TRUE(janeiro.ok());
    EXPECT_EQ(janeiro.valor().saldoATransportar, Reais("200"));
    EXPECT_EQ(valor(*c.compensacoes, 2, "ICMS M/1D"), Reais("200"));
    EXPECT_EQ(valor(*c.controle, 1, "ICMS a recolher"), Reais("0"));

    auto fevereiro = ApurarIcms(c, 2);
    ASSERT_TRUE(fevereiro.ok());
    EXPECT_EQ(fevereiro.valor().debitos, Reais("1000"));
    EXPECT_EQ(fevereiro.valor().creditos, Reais("300"));
    EXPECT_EQ(fevereiro.valor().saldoDevedor, Reais("500"));
    EXPECT_EQ(fevereiro.valor().impostoARecolher, Reais("400"));
    EXPECT_EQ(valor(*c.controle, 2, "ICMS"), Reais("400"));
    EXPECT_EQ(valor(*c.controle, 2, "ICMS acumulado no ano"), Reais("400"));
    EXPECT_EQ(valor(*c.compensacoes, 3, "ICMS M/1D"), Reais("0"));

    // O resumo do mês: uma linha por CFOP, com as notas do mesmo CFOP somadas.
    platform::db::Table &resumo = *c.resumoMes;
    EXPECT_EQ(resumo.recordCount(), 3);
    ASSERT_TRUE(resumo.locate(QStringLiteral("CFOP"), {QStringLiteral("5102")}).valueOr(false));
    EXPECT_EQ(campo(resumo, "Valor Contábil"), Reais("8000"));
    EXPECT_EQ(campo(resumo, "ICMS"), Reais("800"));
    EXPECT_EQ(resumo.field(QStringLiteral("Decêndio")).asString(), QStringLiteral("M"));
    // O resumo do livro: grupos 200 e 500, o 4999 fora dos grupos.
    platform::db::Table &livro = *c.resumoLivro;
    ASSERT_TRUE(livro.first().ok());
    EXPECT_EQ(livro.recordCount(), 1);
    EXPECT_EQ(campo(livro, "ICMS200"), Reais("300"));
    EXPECT_EQ(campo(livro, "ICMS500"), Reais("800"));
    EXPECT_EQ(campo(livro, "TICMSSaídas"), Reais("800"));
    EXPECT_EQ(campo(livro, "TSubTotalEntradas"), Reais("300"));
    EXPECT_EQ(campo(livro, "SaldoCredor"), Reais("200"));
    EXPECT_EQ(campo(livro, "TotalCrédito"), Reais("500"));
    EXPECT_EQ(campo(livro, "ImpostoaRecolher"), Reais("400"));

    // Dezembro não passa saldo a nenhum mês.
    nota(dm2->Entradas, "11/12", "1102", "5000", "", "500");
    ASSERT_TRUE(GravarMes(*c.compensacoes, 1, {{QStringLiteral("ICMS M/1D"), Reais("9")}}).ok());
    ASSERT_TRUE(ApurarIcms(c, 12).ok());
    EXPECT_EQ(valor(*c.compensacoes, 1, "ICMS M/1D"), Reais("9"));
}

// O crédito de uma entrada nunca vira débito: a entrada sem CFOP impede a apuração, e
// uma entrada com CFOP de saída continua crédito.
TEST_F(ApuracaoIcmsTeste, EntradaSemCfopImpedeEEntradaContaComoCredito)
{
    nota(dm2->Saidas, "10/03", "5102", "3000", "", "300");
    nota(dm2->Entradas, "11/03", "", "1000", "", "100");
    ConjuntosApuracaoIcms c = abrirApuracao();
    auto r = ApurarIcms(c, 3);
    ASSERT_FALSE(r.ok());
    ASSERT_GE(r.achados().size(), 2u);
    EXPECT_TRUE(r.achados()[0].mensagem.contains(QStringLiteral("está com o campo CFOP em branco.")));
    EXPECT_EQ(valor(*c.controle, 3, "ICMS"), Reais("0"));

    ASSERT_TRUE(dm2->Entradas.locate(QStringLiteral("CFOP"), {QString()}).valueOr(false) ||
                dm2->Entradas.last().ok());
    ASSERT_TRUE(dm2->Entradas.edit().ok());
    dm2->Entradas.field(QStringLiteral("CFOP")).setAsString(QStringLiteral("5949"));
    ASSERT_TRUE(dm2->Entradas.post().ok());
    auto certo = ApurarIcms(c, 3);
    ASSERT_TRUE(certo.ok());
    EXPECT_EQ(certo.valor().debitos, Reais("300"));
    EXPECT_EQ(certo.valor().creditos, Reais("100"));
    EXPECT_EQ(valor(*c.controle, 3, "ICMS"), Reais("200"));
}

} // namespace
} // namespace fiscal::apuracao::testes

namespace fiscal::apuracao::testes {
namespace {

// O resumo do livro é de todas as empresas: enquanto um livro impresso (noutra
// estação) o tem, a apuração avisa e não o grava por cima; solto, ela segue.
TEST_F(ApuracaoIcmsTeste, ResumoDoLivroEmUsoNaoEGravadoPorCima)
{
    nota(dm2->Saidas, "10/03", "5102", "3000", "", "300");
    ConjuntosApuracaoIcms c = abrirApuracao();
    {
        auto outra = tabelas::TravaResumos::Tomar({c.resumoLivro});
        ASSERT_TRUE(outra.ok());
        auto r = ApurarIcms(c, 3);
        ASSERT_FALSE(r.ok());
        ASSERT_FALSE(r.achados().empty());
        EXPECT_TRUE(r.achados().back().mensagem.contains(tabelas::MensagemResumoEmUso()));
        EXPECT_EQ(c.resumoLivro->recordCount(), 0);
    }
    auto r = ApurarIcms(c, 3);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(c.resumoLivro->recordCount(), 1);
}

} // namespace
} // namespace fiscal::apuracao::testes
