#include "fiscal/lalur/partea.h"
#include "fiscal/lalur/valoreslalur.h"
#include "fiscal/lalur/tests/lalur_fixture.h"
#include "fiscal/regras/tests/regras_fixture.h"

#include <map>

namespace fiscal::lalur {
namespace {

using testes::reais;

DadosImpostoRenda dados(int ufir = 1)
{
    DadosImpostoRenda d;
    d.ufirAtual = ufir;
    d.aliquotaIR = QStringLiteral("15");
    d.municipio = QStringLiteral("JOAO PESSOA");
    d.contato = QStringLiteral("MARIA SOCIA");
    d.contabilista = QStringLiteral("JOSE CONTADOR");
    d.crc = QStringLiteral("PB-1234");
    d.mes = QStringLiteral("03");
    d.exercicio = 2010;
    return d;
}

/// As linhas não vazias, pelo número da linha (1 a 30).
std::map<int, QString> preenchidas(const LinhasInformacao &l)
{
    std::map<int, QString> r;
    for (int i = 0; i < kLinhasInformacao; ++i)
        if (!l[static_cast<size_t>(i)].isEmpty())
            r[i + 1] = l[static_cast<size_t>(i)];
    return r;
}

const QString kLocal = QStringLiteral("JOAO PESSOA, 31 de Março de 2010.");

TEST(LalurParteA, AjustesDoMesDaoSubtotalELucroReal)
{
    const std::vector<Ajuste> ajustes = {
        {QDate(2010, 3, 5), QStringLiteral("MULTAS INDEDUTIVEIS"), {}, reais(1000), {}, {}},
        {QDate(2010, 3, 9), QStringLiteral("DIVIDENDOS RECEBIDOS"), {}, {}, reais(300), {}},
        {QDate(2010, 3, 20), QStringLiteral("PREJUIZO DE 2009"), {}, {}, {}, reais(200)},
    };
    Demonstracao d;
    d.LucroPrejuizoLiqExerc = reais(50000);
    d.TotalAdicoes = SomaAjustes(ajustes, ColunaAjuste::Adicoes);
    d.TotalExclusoes = SomaAjustes(ajustes, ColunaAjuste::Exclusoes);
    d.TotalCompensacoes = SomaAjustes(ajustes, ColunaAjuste::Compensacoes);
    RecalcularLucroReal(d);
    EXPECT_EQ(d.TotalAdicoes, reais(1000));
    EXPECT_EQ(d.TotalExclusoes, reais(300));
    EXPECT_EQ(d.TotalCompensacoes, reais(200));
    EXPECT_EQ(d.SubTotal, reais(50700));
    EXPECT_EQ(d.LucroReal, reais(50500));
}

TEST(LalurParteA, ImpostoEAdicionalNasLinhasDeInformacao)
{
    struct Caso {
        double lucroReal;
        double imposto, adicional;
        std::map<int, QString> linhas;
    };
    const auto assinaturas = [](int inicio, std::map<int, QString> linhas) {
        linhas[inicio] = QStringLiteral("Reconhecemos a exatidão desta Demonstração.");
        linhas[inicio + 1] = kLocal;
        linhas[inicio + 5] = QStringLiteral("MARIA SOCIA");
        linhas[inicio + 6] = QStringLiteral("Titular/Sócio Gerente");
        linhas[inicio + 10] = QStringLiteral("JOSE CONTADOR");
        linhas[inicio + 11] = QStringLiteral("Contabilista - CRC nº: PB-1234");
        return linhas;
    };
    const std::vector<Caso> casos = {
        {50500, 7575, 3050,
         assinaturas(11, {{1, QStringLiteral("Lucro Real em UFIR:")},
                          {2, QStringLiteral("50500,00 ÷ 1,0000 = 50500 UFIR")},
                          {4, QStringLiteral("Cálculo do Imposto:")},
                          {5, QStringLiteral("50500,00 x 15% = 7575,00")},
                          {7, QStringLiteral("Cálculo do Adicional:")},
                          {8, QStringLiteral("50500,00 - 20000,00 = 30500,00")},
                          {9, QStringLiteral("30500,00 x 10% = 3050,00")}})},
        {15000, 2250, 0,
         assinaturas(7, {{1, QStringLiteral("Lucro Real em UFIR:")},
                         {2, QStringLiteral("15000,00 ÷ 1,0000 = 15000 UFIR")},
                         {4, QStringLiteral("Cálculo do Imposto:")},
                         {5, QStringLiteral("15000,00 x 15% = 2250,00")}})},
        {-8000, 0, 0,
         assinaturas(4, {{1, QStringLiteral("Prejuízo Fiscal em UFIR:")},
                         {2, QStringLiteral("-8000,00 ÷ 1,0000 = -8000 UFIR")}})},
        {0, 0, 0, assinaturas(1, {})},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.lucroReal);
        auto r = CalcularImpostoRenda(reais(c.lucroReal), dados());
        ASSERT_TRUE(r.ok()) << r.error().message.toStdString();
        EXPECT_EQ(r->imposto, reais(c.imposto));
        EXPECT_EQ(r->adicional, reais(c.adicional));
        EXPECT_EQ(preenchidas(r->linhas), c.linhas);
        // Calcular de novo dá as mesmas linhas: nada sobra da vez anterior.
        EXPECT_EQ(CalcularImpostoRenda(reais(c.lucroReal), dados())->linhas, r->linhas);
    }
}

TEST(LalurParteA, ConversaoEmUfirArredondaNaQuartaCasa)
{
    // 1.000,00 / 3 = 333,3333...; -1.000,00 / 3 também se afasta do zero igual.
    auto r = CalcularImpostoRenda(reais(1000), dados(3));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->linhas[1], QStringLiteral("1000,00 ÷ 3,0000 = 333,3333 UFIR"));
    r = CalcularImpostoRenda(reais(-1000), dados(3));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->ufir, Currency::fromRaw(-3333333));
    // Metades para longe do zero, também abaixo de zero.
    for (const auto &[a, b, esperado] : {std::tuple{5, 10, 1}, std::tuple{-5, 10, -1}, std::tuple{-4, 10, 0},
                                         std::tuple{-15, 10, -2}, std::tuple{14, -10, -1}})
        EXPECT_EQ(DividirArredondando(a, b), esperado) << a << "/" << b;
}

TEST(LalurParteA, RecusaUfirZeroEAliquotasQueNaoSaoNumeros)
{
    auto r = CalcularImpostoRenda(reais(50500), dados(0));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, QStringLiteral("Ufir p/Conversão não preenchida."));
    // Sem lucro nem prejuízo não há o que converter.
    EXPECT_TRUE(CalcularImpostoRenda(Currency(), dados(0)).ok());

    DadosImpostoRenda d = dados();
    d.aliquotaAdicional = QStringLiteral("10%");
    EXPECT_EQ(CalcularImpostoRenda(reais(50500), d).error().message, MensagemPercentualInvalido());
    d = dados();
    d.valorMinimoAdicional = QStringLiteral("vinte mil");
    EXPECT_EQ(CalcularImpostoRenda(reais(50500), d).error().message, MensagemValorMinimoInvalido());
}

TEST(LalurParteA, MesComDoisAlgarismos)
{
    for (const auto &[texto, mes] : {std::pair{"03", 3}, std::pair{"12", 12}, std::pair{"3", 0}, std::pair{"13", 0},
                                     std::pair{"00", 0}, std::pair{"ab", 0}, std::pair{"", 0}})
        EXPECT_EQ(MesDoisDigitos(QString::fromLatin1(texto)).value_or(0), mes) << texto;
}

class DemonstracaoTabela : public fiscal::testes::ModuloTeste {
protected:
    void SetUp() override
    {
        ModuloTeste::SetUp();
        abrir({&dm2->LalurADemo, &dm2->LalurParteA});
    }
};

TEST_F(DemonstracaoTabela, CadaMesAbertoTemUmaLinhaSo)
{
    auto criada = AbrirMesDemonstracao(dm2->LalurADemo, QStringLiteral("03"));
    ASSERT_TRUE(criada.ok()) << criada.error().message.toStdString();
    EXPECT_TRUE(*criada);
    Demonstracao d = LerDemonstracao(dm2->LalurADemo);
    EXPECT_EQ(d.Mes, QStringLiteral("03"));
    EXPECT_EQ(d.LucroReal, Currency());
    d.LucroPrejuizoLiqExerc = reais(50000);
    d.TotalAdicoes = reais(1000);
    RecalcularLucroReal(d);
    d.Historico[4] = QStringLiteral("linha cinco");
    ASSERT_TRUE(GravarDemonstracao(dm2->LalurADemo, d).ok());

    ASSERT_TRUE(AbrirMesDemonstracao(dm2->LalurADemo, QStringLiteral("05")).value());
    // Voltar a março acha a linha gravada, sem criar outra.
    EXPECT_FALSE(AbrirMesDemonstracao(dm2->LalurADemo, QStringLiteral("03")).value());
    EXPECT_EQ(dm2->LalurADemo.recordCount(), 2);
    const Demonstracao lida = LerDemonstracao(dm2->LalurADemo);
    EXPECT_EQ(lida.SubTotal, reais(51000));
    EXPECT_EQ(lida.Historico[4], QStringLiteral("linha cinco"));
    EXPECT_EQ(texto(dm2->LalurADemo, "CodigoEmpresa"), amb.codigo);
}

TEST_F(DemonstracaoTabela, AjustesLidosNoIntervaloDoMes)
{
    for (const auto &[dia, mes, adicao] : {std::tuple{31, 1, 10.0}, std::tuple{1, 3, 1000.0},
                                           std::tuple{31, 3, 0.5}, std::tuple{1, 4, 99.0}}) {
        ASSERT_TRUE(dm2->LalurParteA.append().ok());
        dm2->LalurParteA.field(QStringLiteral("Data")).setAsDate(QDate(2010, mes, dia));
        gravar(dm2->LalurParteA, "Adicoes", adicao);
        ASSERT_TRUE(dm2->LalurParteA.post().ok());
    }
    ASSERT_TRUE(dm2->LalurParteA.setIndexName(QStringLiteral("DATA INDEX")).ok());
    ASSERT_TRUE(dm2->LalurParteA.setRange({QDate(2010, 3, 1)}, {QDate(2010, 3, 31)}).ok());
    auto ajustes = LerAjustes(dm2->LalurParteA);
    ASSERT_TRUE(ajustes.ok());
    ASSERT_EQ(ajustes->size(), 2u);
    EXPECT_EQ(SomaAjustes(*ajustes, ColunaAjuste::Adicoes), reais(1000.5));
}

} // namespace
} // namespace fiscal::lalur
