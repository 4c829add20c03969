#include "fiscal/lalur/parteb.h"
#include "fiscal/lalur/tests/lalur_fixture.h"
#include "fiscal/regras/tests/regras_fixture.h"

namespace fiscal::lalur {
namespace {

using testes::reais;

TEST(LalurParteB, CoeficienteEValorDaCorrecao)
{
    struct Caso {
        int anterior, atual;
        const char *coeficiente;
        double saldo, correcao;
    };
    // A razão cortada na quarta casa mais 0,0001: 102/100 dá 1,0201 e 4/3 dá 1,3334.
    for (const Caso &c : {Caso{100, 102, "1,0201", 50000, 1005}, Caso{3, 4, "1,3334", 300, 100.02},
                          Caso{100, 100, "1,0001", 12345.67, 1.23}, Caso{200, 100, "0,5001", 1000, -499.90}}) {
        SCOPED_TRACE(c.coeficiente);
        auto k = CoeficienteCorrecao(c.anterior, c.atual);
        ASSERT_TRUE(k.ok());
        EXPECT_EQ(TextoCoeficiente(*k), QString::fromLatin1(c.coeficiente));
        EXPECT_EQ(ValorCorrecao(reais(c.saldo), *k), reais(c.correcao));
    }
    EXPECT_EQ(HistoricoCoeficiente(102, 100, 10201), QStringLiteral("(102 ÷ 100) = 1,0201"));
}

TEST(LalurParteB, ConferenciasParamNoPrimeiroCampoQueFalta)
{
    const auto existe = [](const QString &c) { return c == u"311.101-0"; };
    const PedidoCorrecao certo{QStringLiteral("31/12/2010"), QStringLiteral("Dezembro/2010"),
                               QStringLiteral("311.101-0"), 100, 102};
    EXPECT_FALSE(ConferirPedido(certo, existe).has_value());
    struct Caso {
        PedidoCorrecao pedido;
        const char *mensagem;
        CampoCorrecao campo;
    };
    const auto com = [&](auto mudar) {
        PedidoCorrecao p = certo;
        mudar(p);
        return p;
    };
    const std::vector<Caso> casos = {
        {com([](PedidoCorrecao &p) { p.data.clear(); p.mesReferencia.clear(); }), "Data não preenchida.",
         CampoCorrecao::Data},
        {com([](PedidoCorrecao &p) { p.data = QStringLiteral("31/02/2010"); }), "Data inválida.", CampoCorrecao::Data},
        {com([](PedidoCorrecao &p) { p.mesReferencia = QStringLiteral("  "); p.ufirAnterior = 0; }),
         "Mês de Referência não preenchido.", CampoCorrecao::MesReferencia},
        {com([](PedidoCorrecao &p) { p.contraPartida.clear(); }), "Conta contrapartida não preenchida.",
         CampoCorrecao::ContraPartida},
        {com([](PedidoCorrecao &p) { p.contraPartida = QStringLiteral("999.999-9"); }),
         "Conta 999.999-9 não existente.", CampoCorrecao::ContraPartida},
        {com([](PedidoCorrecao &p) { p.ufirAnterior = 0; }), "Ufir Anterior não preenchida.",
         CampoCorrecao::UfirAnterior},
        {com([](PedidoCorrecao &p) { p.ufirAtual = 0; }), "Ufir Atual não preenchida.", CampoCorrecao::UfirAtual},
    };
    for (const Caso &c : casos) {
        const auto r = ConferirPedido(c.pedido, existe);
        ASSERT_TRUE(r.has_value()) << c.mensagem;
        EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r->campo, c.campo) << c.mensagem;
    }
}

class CorrecaoParteB : public fiscal::testes::ModuloTeste {
protected:
    void SetUp() override
    {
        ModuloTeste::SetUp();
        abrir({&dm2->PlanCont, &dm2->LotD, &dm2->Diario});
        conta("311.101-0", "CORRECAO MONETARIA", "N", "N", 0);
        conta("911.001-0", "PROVISAO INDEDUTIVEL", "S", "S", 50000);
        conta("911.002-0", "SEM CORRECAO", "S", "N", 1000);
        conta("911.003-0", "SALDO ZERO", "S", "S", 0);
        conta("911.004-0", "SALDO NEGATIVO", "S", "S", -700);
        conta("111.101-0", "CAIXA FORA DA PARTE B", "N", "S", 900);
    }

    void conta(const char *codigo, const char *descricao, const char *parteB, const char *correcao, double inicial)
    {
        ASSERT_TRUE(dm2->PlanCont.append().ok());
        gravar(dm2->PlanCont, "CodCta", QString::fromLatin1(codigo));
        gravar(dm2->PlanCont, "DescrCta", QString::fromLatin1(descricao));
        gravar(dm2->PlanCont, "GrauCta", 5);
        gravar(dm2->PlanCont, "NatCta", QStringLiteral("D"));
        gravar(dm2->PlanCont, "SaldoInicial", inicial);
        gravar(dm2->PlanCont, "ParteBLalurCta", QString::fromLatin1(parteB));
        gravar(dm2->PlanCont, "CorrCta", QString::fromLatin1(correcao));
        ASSERT_TRUE(dm2->PlanCont.post().ok());
    }

    balancos::SaldosPlano saldos()
    {
        balancos::PedidoSaldos p;
        p.pastaExercicio = amb.pasta.path();
        p.codigoEmpresa = amb.codigo;
        p.exercicio = 2010;
        auto r = balancos::FechamentoBalanco(&amb.sessao).Fechou(p, QDate(2010, 12, 31));
        EXPECT_TRUE(r.ok());
        return r.valueOr({});
    }

    PedidoCorrecao pedido(int anterior = 100, int atual = 102)
    {
        return {QStringLiteral("31/12/2010"), QStringLiteral("Dezembro/2010"), QStringLiteral("311.101-0"), anterior,
                atual};
    }
};

TEST_F(CorrecaoParteB, UmLotePorContaCorrigidaComOsCamposDoLalur)
{
    auto n = CorrigirParteB({&dm2->PlanCont, &dm2->LotD, &dm2->Diario}, saldos(), pedido());
    ASSERT_TRUE(n.ok()) << n.error().message.toStdString();
    EXPECT_EQ(*n, 1);
    EXPECT_FALSE(dm2->PlanCont.isFiltered());
    EXPECT_TRUE(dm2->PlanCont.filter().isEmpty());

    // O livro vai até a data final: na véspera do lançamento ainda não há movimento.
    auto antes = LerParteB(&amb.sessao, amb.pasta.path(), amb.codigo, QDate(2010, 12, 30));
    ASSERT_TRUE(antes.ok());
    EXPECT_TRUE(antes->empty());
    auto linhas = LerParteB(&amb.sessao, amb.pasta.path(), amb.codigo, QDate(2010, 12, 31));
    ASSERT_TRUE(linhas.ok()) << linhas.error().message.toStdString();
    // Só a linha da conta da parte B aparece na impressão; a contrapartida fica fora da faixa.
    ASSERT_EQ(linhas->size(), 1u);
    const LinhaParteB &l = linhas->front();
    EXPECT_EQ(l.CodCta, QStringLiteral("911.001-0"));
    EXPECT_EQ(l.DebCred, QStringLiteral("C"));
    EXPECT_EQ(l.ValorCred, reais(1005));
    EXPECT_EQ(l.LalurMesRef, QStringLiteral("Dezembro/2010"));
    EXPECT_EQ(l.LalurValorCorrigir, reais(50000));
    EXPECT_DOUBLE_EQ(l.LalurCoeficiente, 1.0201);
    EXPECT_EQ(l.Hist[0], QStringLiteral("Correção monetária do saldo"));
    EXPECT_EQ(l.Hist[1], QStringLiteral("(102 ÷ 100) = 1,0201"));
    EXPECT_EQ(l.SaldoInicial, reais(50000));

    platform::db::Table diario(&amb.sessao);
    diario.setDatabaseName(amb.pasta.path());
    diario.setTableName(dm2->Diario.tableName());
    ASSERT_TRUE(diario.open().ok());
    ASSERT_EQ(diario.recordCount(), 2);
    ASSERT_TRUE(diario.locate(QStringLiteral("DebCred"), {QStringLiteral("D")}).value());
    EXPECT_EQ(texto(diario, "CodCta"), QStringLiteral("311.101-0"));
    EXPECT_EQ(diario.field(QStringLiteral("ValorDeb")).asCurrency(), reais(1005));
    EXPECT_EQ(texto(diario, "CodOperacao"), QStringLiteral("05"));
    EXPECT_EQ(texto(diario, "Usuario"), QStringLiteral("Sistema"));
    EXPECT_EQ(diario.field(QStringLiteral("Data")).asDate(), QDate(2010, 12, 31));
}

TEST_F(CorrecaoParteB, UfirZeroNaoGravaNada)
{
    for (const auto &[anterior, atual] : {std::pair{0, 102}, std::pair{100, 0}}) {
        auto n = CorrigirParteB({&dm2->PlanCont, &dm2->LotD, &dm2->Diario}, saldos(), pedido(anterior, atual));
        EXPECT_FALSE(n.ok());
    }
    EXPECT_EQ(dm2->LotD.recordCount(), 0);
    EXPECT_EQ(dm2->Diario.recordCount(), 0);
}

} // namespace
} // namespace fiscal::lalur
