#include "fiscal/balancos/razao.h"
#include "fiscal/balancos/tests/contabil_fixture.h"
#include "fiscal/balancos/tests/paginas.h"

namespace fiscal::balancos::testes {
namespace {

LinhaLote linha(const char *conta, char lado, double valor, const char *hist = "")
{
    LinhaLote l;
    l.CodCta = QString::fromLatin1(conta);
    l.DebCred = QString(QChar::fromLatin1(lado));
    (lado == 'D' ? l.ValorDeb : l.ValorCred) = reais(valor);
    l.Hist[0] = QString::fromLatin1(hist);
    return l;
}

struct Esperado {
    const char *conta, *contra, *lado;
    double debito, credito;
};

void confere(const std::vector<MovimentoRazao> &r, const std::vector<Esperado> &esperado)
{
    ASSERT_EQ(r.size(), esperado.size());
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].CodCta, QLatin1String(esperado[i].conta)) << i;
        EXPECT_EQ(r[i].CodCtaContrapartida, QLatin1String(esperado[i].contra)) << i;
        EXPECT_EQ(r[i].DebCred, QLatin1String(esperado[i].lado)) << i;
        EXPECT_EQ(r[i].ValorDeb, reais(esperado[i].debito)) << i;
        EXPECT_EQ(r[i].ValorCred, reais(esperado[i].credito)) << i;
    }
}

TEST(DesdobramentoLotes, FormasUmDoisETres)
{
    LoteRazao lote;
    lote.Data = QDate(2010, 5, 4);
    lote.CodigoRelatorioGerencial = 17;
    lote.Formula = 1;
    lote.linhas = {linha("A", 'D', 70), linha("B", 'C', 70)};
    std::vector<MovimentoRazao> r;
    DesdobrarLote(lote, true, r);
    confere(r, {{"A", "B", "D", 70, 0}, {"B", "A", "C", 0, 70}});
    EXPECT_EQ(r[0].NumLote, 17);
    EXPECT_EQ(r[0].Data, lote.Data);

    // Um débito de 300 e créditos de 100 e 200: o débito sai repartido primeiro.
    lote.Formula = 2;
    lote.linhas = {linha("D", 'D', 300), linha("C1", 'C', 100), linha("C2", 'C', 200)};
    r.clear();
    DesdobrarLote(lote, true, r);
    confere(r, {{"D", "C1", "D", 100, 0}, {"D", "C2", "D", 200, 0}, {"C1", "D", "C", 0, 100}, {"C2", "D", "C", 0, 200}});

    lote.Formula = 3;
    lote.linhas = {linha("D1", 'D', 40), linha("D2", 'D', 60), linha("K", 'C', 100)};
    r.clear();
    DesdobrarLote(lote, true, r);
    confere(r, {{"K", "D1", "C", 0, 40}, {"K", "D2", "C", 0, 60}, {"D1", "K", "D", 40, 0}, {"D2", "K", "D", 60, 0}});
}

TEST(DesdobramentoLotes, FormaQuatroSaiSemContrapartidaEOsHistoricosVemDoLoteOuDaLinha)
{
    LoteRazao lote;
    lote.Formula = 4;
    lote.Hist[0] = QStringLiteral("DO LOTE");
    lote.linhas = {linha("D1", 'D', 10, "L1"), linha("D2", 'D', 20, "L2"), linha("C1", 'C', 15, "L3"),
                   linha("C2", 'C', 15, "L4")};
    std::vector<MovimentoRazao> r;
    DesdobrarLote(lote, true, r);
    confere(r, {{"D1", "", "D", 10, 0}, {"D2", "", "D", 20, 0}, {"C1", "", "C", 0, 15}, {"C2", "", "C", 0, 15}});
    EXPECT_EQ(r[1].Hist[0], QStringLiteral("L2"));
    r.clear();
    DesdobrarLote(lote, false, r);
    EXPECT_EQ(r[1].Hist[0], QStringLiteral("DO LOTE"));
}

TEST(RazaoPedido, DatasFaixaDoCaixaELetras)
{
    EXPECT_EQ(ConferirDatasRazao(QStringLiteral("1/1/2010"), QStringLiteral("31/01/2010"), 2010),
              QStringLiteral("Erro no intervalo de datas."));
    EXPECT_EQ(ConferirDatasRazao(QStringLiteral("01/12/2009"), QStringLiteral("31/01/2010"), 2010),
              QStringLiteral("Erro no intervalo de datas.\rAno diferente do exercício atual."));
    EXPECT_TRUE(ConferirDatasRazao(QStringLiteral("01/02/2010"), QStringLiteral("31/01/2010"), 2010).isEmpty());
    using Faixa = std::pair<QString, QString>;
    EXPECT_EQ(FaixaContasCaixa(true, QStringLiteral("0"), QStringLiteral("899.999-9")),
              Faixa(QStringLiteral("111.000-7"), QStringLiteral("111.999-9")));
    EXPECT_EQ(FaixaContasCaixa(false, QStringLiteral("111.000-7"), QStringLiteral("111.999-9")),
              Faixa(QStringLiteral("0"), QStringLiteral("899.999-9")));
    EXPECT_EQ(FaixaContasCaixa(true, QStringLiteral("1"), QStringLiteral("2")),
              Faixa(QStringLiteral("1"), QStringLiteral("2")));
    EXPECT_EQ(LetraSaldo(reais(-30), QStringLiteral("D")), QStringLiteral("C"));
    EXPECT_EQ(LetraSaldo(reais(30), QStringLiteral("C")), QStringLiteral("C"));
    EXPECT_EQ(LetraSaldo(reais(-30), QString()), QStringLiteral("D"));
    EXPECT_EQ(LetraSaldo(Currency(), QStringLiteral("D")), QString());
    EXPECT_EQ(NumeroFolhaContabil(2, 1), QStringLiteral("0002"));
    EXPECT_EQ(NumeroFolhaContabil(9999, 2), QStringLiteral("10000"));
}

class RazaoTest : public testing::Test {
protected:
    void SetUp() override { ex.iniciar(); }
    ExercicioContabil ex;

    Razao montar(const PedidoRazao &p)
    {
        auto r = MontarRazao(&ex.sessao, ex.pedido(), p);
        EXPECT_TRUE(r.ok());
        return r ? std::move(*r) : Razao{};
    }
    static PedidoRazao periodo(QDate inicio, QDate fim)
    {
        PedidoRazao p;
        p.dataInicial = inicio;
        p.dataFinal = fim;
        return p;
    }
};

TEST_F(RazaoTest, CadaContaFechaComOsTotaisQueImprime)
{
    ex.trimestreExemplo();
    // Um lote de forma 4 entra no razão, sem contrapartida.
    ex.lote(QDate(2010, 3, 25), {{"311.101-0", 'D', 10}, {"311.102-0", 'D', 20}, {"111.101-0", 'C', 15},
                                 {"111.102-0", 'C', 15}});
    const Razao r = montar(periodo(QDate(2010, 3, 1), QDate(2010, 3, 31)));
    QHash<QString, std::pair<Currency, Currency>> somas;
    for (const auto &m : r.movimentos) {
        somas[m.CodCta].first += m.ValorDeb;
        somas[m.CodCta].second += m.ValorCred;
    }
    for (const auto &c : r.saldos.contas)
        if (c.GrauCta == 5) {
            EXPECT_EQ(somas.value(c.CodCta).first, c.TotalDebitos) << c.CodCta.toStdString();
            EXPECT_EQ(somas.value(c.CodCta).second, c.TotalCreditos) << c.CodCta.toStdString();
        }
    EXPECT_EQ(somas.value(QStringLiteral("111.101-0")).second, reais(15));
}

TEST_F(RazaoTest, SaldoCorrenteComLetraEContasSemMovimentoDeFora)
{
    ex.conta({"111.103-0", "APLICACAO", 5, "D", "111.100-0", 50});
    ex.lote(QDate(2010, 4, 2), {{"311.101-0", 'D', 80, "01", "", "RESGATE"}, {"111.103-0", 'C', 80, "01", "", "RESGATE"}});
    PedidoRazao p = periodo(QDate(2010, 4, 1), QDate(2010, 4, 30));
    p.contaInicial = QStringLiteral("111.103-0");
    p.contaFinal = QStringLiteral("111.103-0");
    p.imprimirHistoricos = true;
    const Razao r = montar(p);
    ASSERT_EQ(r.movimentos.size(), 1u);
    EmpresaContabil empresa;
    empresa.razaoSocial = QStringLiteral("ACME LTDA");
    empresa.escritorio = QStringLiteral("ESCRITORIO MODELO");
    const auto doc = ImprimirRazao(r, empresa, p);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString texto = LinhasDaPagina(doc).join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("Processado por: ESCRITORIO MODELO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("LIVRO RAZÃO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("FOLHA Nº 0002")));
    EXPECT_TRUE(texto.contains(QStringLiteral("111.103-0 APLICACAO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Saldo Anterior 50,00 D")));
    EXPECT_TRUE(texto.contains(QStringLiteral("02/04/2010 311.101-0 ALUGUEL")));
    // O saldo devedor que virou credor leva o lado na letra, sem sinal.
    EXPECT_TRUE(texto.contains(QStringLiteral("80,00 30,00 C"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("-30,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("RESGATE")));
    // Sem movimento na faixa, um razão vazio.
    p.dataInicial = QDate(2010, 5, 1);
    p.dataFinal = QDate(2010, 5, 31);
    EXPECT_TRUE(montar(p).movimentos.empty());
}

TEST_F(RazaoTest, CaixaTiraTransferenciasEComecaDoSaldoAnteriorDasAnaliticas)
{
    ex.trimestreExemplo();
    ex.lote(QDate(2010, 3, 12), {{"111.102-0", 'D', 90}, {"111.101-0", 'C', 90}});  // transferência
    PedidoRazao p = periodo(QDate(2010, 3, 1), QDate(2010, 3, 31));
    p.formatoCaixa = true;
    p.contaInicial = QStringLiteral("111.100-0");
    p.contaFinal = QStringLiteral("111.102-0");
    const Razao r = montar(p);
    // Caixa 1.000 + 400 de janeiro e fevereiro, banco 500: cada analítica uma vez.
    EXPECT_EQ(r.saldoAnteriorCaixa, reais(1900));
    ASSERT_EQ(r.movimentos.size(), 1u);
    EXPECT_EQ(r.movimentos[0].ValorCred, reais(400));
    EmpresaContabil empresa;
    const auto doc = ImprimirCaixa(r, empresa, p);
    const QString texto = LinhasDaPagina(doc).join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("LIVRO CAIXA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Saldo Anterior 1900,00 D")));
    EXPECT_TRUE(texto.contains(QStringLiteral("10/03/2010 FORNECEDOR A")));
    EXPECT_TRUE(texto.contains(QStringLiteral("400,00 1500,00 D")));
}

TEST_F(RazaoTest, CentroDeCustoLimitaMovimentosESaldos)
{
    ex.lote(QDate(2010, 6, 1), {{"311.101-0", 'D', 70, "01", "0001"}, {"111.101-0", 'C', 70, "01", "0001"}});
    ex.lote(QDate(2010, 6, 2), {{"311.101-0", 'D', 30, "01", "0002"}, {"111.101-0", 'C', 30, "01", "0002"}});
    PedidoRazao p = periodo(QDate(2010, 6, 1), QDate(2010, 6, 30));
    p.centroCusto = QStringLiteral("0002");
    const Razao r = montar(p);
    ASSERT_EQ(r.movimentos.size(), 2u);
    EXPECT_EQ(r.saldos.conta(QStringLiteral("111.101-0"))->TotalCreditos, reais(30));
    EXPECT_EQ(TituloRazao(p.centroCusto), QStringLiteral("LIVRO RAZÃO / CENTRO DE CUSTO 0002"));
}

} // namespace
} // namespace fiscal::balancos::testes
