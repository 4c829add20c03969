#include "fiscal/balancos/contabilizacaoautomatica.h"
#include "fiscal/regras/tests/regras_fixture.h"

namespace fiscal::balancos::testes {
namespace {

Currency reais(double v) { return Currency::fromDouble(v); }

class ContabilizacaoTest : public fiscal::testes::ModuloTeste {
protected:
    void SetUp() override
    {
        ModuloTeste::SetUp();
        abrir({&dm2->PlanCont, &dm2->PesqPlanCont, &dm2->LotD, &dm2->Diario});
        conta("111.102-0", "BANCO", "D", 0, "", "");
        conta("211.101-0", "FORNECEDOR A", "C", 1000, "S", "111.102-0");
        conta("211.201-0", "ADIANTAMENTO", "D", 250, "S", "111.102-0");
    }

    void conta(const char *codigo, const char *descricao, const char *natureza, double inicial, const char *automatica,
               const char *contra)
    {
        ASSERT_TRUE(dm2->PlanCont.append().ok());
        gravar(dm2->PlanCont, "CodCta", QString::fromLatin1(codigo));
        gravar(dm2->PlanCont, "DescrCta", QString::fromLatin1(descricao));
        gravar(dm2->PlanCont, "GrauCta", 5);
        gravar(dm2->PlanCont, "NatCta", QString::fromLatin1(natureza));
        gravar(dm2->PlanCont, "SaldoInicial", inicial);
        gravar(dm2->PlanCont, "ContabPagtoAutom", QString::fromLatin1(automatica));
        if (*contra)
            gravar(dm2->PlanCont, "ContaContraPartidaPagto", QString::fromLatin1(contra));
        ASSERT_TRUE(dm2->PlanCont.post().ok());
    }

    PedidoSaldos pedido() const
    {
        PedidoSaldos p;
        p.pastaExercicio = amb.pasta.path();
        p.codigoEmpresa = amb.codigo;
        p.exercicio = 2010;
        return p;
    }

    /// Prepara o mês e acerta o valor pago e a data de uma conta.
    void preparar(const char *codigo, double pago, QDate data)
    {
        auto saldos = FechamentoBalanco(&amb.sessao).Fechou(pedido(), QDate(2010, 3, 31));
        ASSERT_TRUE(saldos.ok());
        auto n = PrepararContabilizacao(dm2->PlanCont, *saldos, 3, 2010);
        ASSERT_TRUE(n.ok());
        EXPECT_EQ(*n, 2);
        ASSERT_TRUE(dm2->PlanCont.locate(QStringLiteral("CodCta"), {QString::fromLatin1(codigo)}).value());
        EXPECT_EQ(dm2->PlanCont.field(QStringLiteral("BaixarValor")).asCurrency(),
                  dm2->PlanCont.field(QStringLiteral("SaldoAtual")).asCurrency());
        ASSERT_TRUE(dm2->PlanCont.edit().ok());
        gravar(dm2->PlanCont, "BaixarValor", pago);
        dm2->PlanCont.field(QStringLiteral("DataBaixa")).setAsDate(data);
        ASSERT_TRUE(dm2->PlanCont.post().ok());
        ASSERT_TRUE(dm2->PlanCont.setFilter(FiltroContasABaixar()).ok());
        ASSERT_TRUE(dm2->PlanCont.setFiltered(true).ok());
    }

    ConjuntosContabilizacao conjuntos() { return {&dm2->PlanCont, &dm2->PesqPlanCont, &dm2->LotD, &dm2->Diario}; }

    struct LinhaVista { QString conta, lado; Currency valor; QString operacao, usuario; };
    std::vector<LinhaVista> linhasDoLote(qint64 lote)
    {
        std::vector<LinhaVista> r;
        platform::db::Table linhas(&amb.sessao);
        linhas.setDatabaseName(amb.pasta.path());
        linhas.setTableName(dm2->Diario.tableName());
        EXPECT_TRUE(linhas.open().ok());
        for (auto s = linhas.first(); !linhas.eof() && !linhas.isEmpty(); s = linhas.next())
            if (linhas.field(QStringLiteral("Lote")).asInteger() == lote) {
                const QString lado = texto(linhas, "DebCred");
                r.push_back({texto(linhas, "CodCta"), lado,
                             linhas.field(lado == u"D" ? QStringLiteral("ValorDeb") : QStringLiteral("ValorCred")).asCurrency(),
                             texto(linhas, "CodOperacao"), texto(linhas, "Usuario")});
            }
        return r;
    }
};

TEST_F(ContabilizacaoTest, FornecedorCredorPagoEmParteViraUmLoteDeDuasLinhas)
{
    preparar("211.101-0", 400, QDate(2010, 3, 10));
    // O adiantamento (devedor) fica de fora com valor zero.
    ASSERT_TRUE(dm2->PlanCont.setFiltered(false).ok());
    ASSERT_TRUE(dm2->PlanCont.locate(QStringLiteral("CodCta"), {QStringLiteral("211.201-0")}).value());
    ASSERT_TRUE(dm2->PlanCont.edit().ok());
    gravar(dm2->PlanCont, "BaixarValor", 0);
    ASSERT_TRUE(dm2->PlanCont.post().ok());
    ASSERT_TRUE(dm2->PlanCont.setFiltered(true).ok());

    // A janela mostra a passagem em curso: a conferência das contrapartidas, depois a gravação.
    QStringList passagens;
    Continuar acompanhar = [](int, int) { return true; };
    acompanhar.fase = [&](const QString &p) { passagens << p; };
    ASSERT_TRUE(Contabilizar(conjuntos(), acompanhar).ok());
    EXPECT_EQ(passagens, (QStringList{QStringLiteral("Verificando Contas"), QStringLiteral("Contabilizando ...")}));
    ASSERT_EQ(dm2->LotD.recordCount(), 1);
    ASSERT_TRUE(dm2->LotD.first().ok());
    EXPECT_EQ(dm2->LotD.field(QStringLiteral("Data")).asDate(), QDate(2010, 3, 10));
    // O módulo de dados somou o lote pelas suas linhas.
    ASSERT_TRUE(dm2->LotD.refresh().ok());
    EXPECT_EQ(dm2->LotD.field(QStringLiteral("TotalDebitos")).asCurrency(), reais(400));
    EXPECT_EQ(dm2->LotD.field(QStringLiteral("Formula")).asInteger(), 1);
    EXPECT_EQ(texto(dm2->LotD, "Situacao"), QStringLiteral("CORRETO"));
    const qint64 lote = dm2->LotD.field(QStringLiteral("Lote")).asInteger();
    const auto linhas = linhasDoLote(lote);
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].conta, QStringLiteral("211.101-0"));
    EXPECT_EQ(linhas[0].lado, QStringLiteral("D"));
    EXPECT_EQ(linhas[0].valor, reais(400));
    EXPECT_EQ(linhas[1].conta, QStringLiteral("111.102-0"));
    EXPECT_EQ(linhas[1].lado, QStringLiteral("C"));
    EXPECT_EQ(linhas[1].valor, reais(400));
    for (const auto &l : linhas) {
        EXPECT_EQ(l.operacao, QStringLiteral("02"));
        EXPECT_EQ(l.usuario, QStringLiteral("Sistema"));
    }
    // A conta paga sai da lista; fica o saldo de 600,00 e nada a baixar.
    EXPECT_EQ(dm2->PlanCont.recordCount(), 0);
    ASSERT_TRUE(dm2->PlanCont.setFiltered(false).ok());
    ASSERT_TRUE(dm2->PlanCont.locate(QStringLiteral("CodCta"), {QStringLiteral("211.101-0")}).value());
    EXPECT_EQ(dm2->PlanCont.field(QStringLiteral("SaldoAtual")).asCurrency(), reais(600));
    EXPECT_EQ(dm2->PlanCont.field(QStringLiteral("BaixarValor")).asCurrency(), Currency());
    // O saldo do diário confere: o fechamento seguinte dá os mesmos 600,00.
    auto saldos = FechamentoBalanco(&amb.sessao).Fechou(pedido(), QDate(2010, 3, 31));
    ASSERT_TRUE(saldos.ok());
    EXPECT_EQ(saldos->conta(QStringLiteral("211.101-0"))->SaldoAtual, reais(600));
}

// Uma conta marcada sem saldo a baixar no mês não entra na contabilização e fica com
// a data de pagamento que tinha.
TEST_F(ContabilizacaoTest, ContaMarcadaSemSaldoNaoMudaADataDePagamento)
{
    conta("211.301-0", "FORNECEDOR QUITADO", "C", 0, "S", "111.102-0");
    ASSERT_TRUE(dm2->PlanCont.locate(QStringLiteral("CodCta"), {QStringLiteral("211.301-0")}).value());
    ASSERT_TRUE(dm2->PlanCont.edit().ok());
    dm2->PlanCont.field(QStringLiteral("DataBaixa")).setAsDate(QDate(2010, 1, 15));
    ASSERT_TRUE(dm2->PlanCont.post().ok());
    auto saldos = FechamentoBalanco(&amb.sessao).Fechou(pedido(), QDate(2010, 3, 31));
    ASSERT_TRUE(saldos.ok());
    auto n = PrepararContabilizacao(dm2->PlanCont, *saldos, 3, 2010);
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(*n, 2);
    ASSERT_TRUE(dm2->PlanCont.locate(QStringLiteral("CodCta"), {QStringLiteral("211.301-0")}).value());
    EXPECT_EQ(dm2->PlanCont.field(QStringLiteral("DataBaixa")).asDate(), QDate(2010, 1, 15));
    ASSERT_TRUE(dm2->PlanCont.locate(QStringLiteral("CodCta"), {QStringLiteral("211.101-0")}).value());
    EXPECT_EQ(dm2->PlanCont.field(QStringLiteral("DataBaixa")).asDate().month(), 3);
}

TEST_F(ContabilizacaoTest, ContaDevedoraECreditadaEAContrapartidaDebitada)
{
    preparar("211.101-0", 0, QDate(2010, 3, 10));
    ASSERT_TRUE(Contabilizar(conjuntos()).ok());
    ASSERT_EQ(dm2->LotD.recordCount(), 1);  // só o adiantamento, que ficou com o saldo
    ASSERT_TRUE(dm2->LotD.first().ok());
    EXPECT_EQ(dm2->LotD.field(QStringLiteral("Data")).asDate(), QDate(2010, 3, 1));  // sem data: dia 1º
    const auto linhas = linhasDoLote(dm2->LotD.field(QStringLiteral("Lote")).asInteger());
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].conta + linhas[0].lado, QStringLiteral("211.201-0C"));
    EXPECT_EQ(linhas[1].conta + linhas[1].lado, QStringLiteral("111.102-0D"));
    EXPECT_EQ(linhas[1].valor, reais(250));
}

TEST_F(ContabilizacaoTest, ContrapartidaQueFaltaParaTudoAntesDeGravar)
{
    preparar("211.201-0", 250, QDate(2010, 3, 31));
    ASSERT_TRUE(dm2->PlanCont.locate(QStringLiteral("CodCta"), {QStringLiteral("211.201-0")}).value());
    ASSERT_TRUE(dm2->PlanCont.edit().ok());
    gravar(dm2->PlanCont, "ContaContraPartidaPagto", QStringLiteral("999.999-9"));
    ASSERT_TRUE(dm2->PlanCont.post().ok());
    const Status s = Contabilizar(conjuntos());
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().message, QStringLiteral("Contra partida não existente. Conta 999.999-9"));
    EXPECT_EQ(dm2->LotD.recordCount(), 0);
}

TEST(ContabilizacaoDatas, DataDePagamentoNoMes)
{
    EXPECT_EQ(DataBaixaNoMes(QDate(2009, 11, 10), 3, 2010), QDate(2010, 3, 10));
    EXPECT_EQ(DataBaixaNoMes(QDate(2010, 1, 31), 2, 2010), QDate(2010, 2, 28));
    EXPECT_EQ(DataBaixaNoMes(QDate(), 4, 2010), QDate(2010, 4, 1));
    EXPECT_EQ(TituloContabilizacaoAutomatica(3, 2010), QStringLiteral("Contabilização Automática - 03/2010"));
}

} // namespace
} // namespace fiscal::balancos::testes
