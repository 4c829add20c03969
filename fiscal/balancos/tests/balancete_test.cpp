#include "fiscal/balancos/balancete.h"
#include "fiscal/balancos/tests/contabil_fixture.h"
#include "fiscal/balancos/tests/paginas.h"
#include "fiscal/tabelas/linhasiniciais.h"
#include "platform/db/tablefile.h"

namespace fiscal::balancos::testes {
namespace {

class BalanceteTest : public testing::Test {
protected:
    void SetUp() override { ex.iniciar(); }
    ExercicioContabil ex;
    FechamentoBalanco motor{&ex.sessao};

    std::vector<LinhaBalancete> linhas(QDate inicio, QDate fim)
    {
        auto s = motor.BalanceteVerificacao(ex.pedido(), inicio, fim);
        EXPECT_TRUE(s.ok());
        return s ? LinhasBalancete(*s) : std::vector<LinhaBalancete>{};
    }
    static const LinhaBalancete *achar(const std::vector<LinhaBalancete> &ls, const char *codigo)
    {
        for (const auto &l : ls)
            if (l.CodCta == QLatin1String(codigo))
                return &l;
        return nullptr;
    }
};

TEST_F(BalanceteTest, ListaAsContasComAlgumValorEOsDebitosFechamComODiario)
{
    ex.trimestreExemplo();
    const auto ls = linhas(QDate(2010, 3, 1), QDate(2010, 3, 31));
    // O resultado do exercício está zerado: fica de fora; o aluguel só tem saldo
    // anterior e entra.
    EXPECT_EQ(achar(ls, "595.000-7"), nullptr);
    ASSERT_NE(achar(ls, "311.101-0"), nullptr);
    EXPECT_EQ(achar(ls, "311.101-0")->SaldoInicial, reais(100));
    // Uma conta só com movimento no período entra.
    EXPECT_EQ(achar(ls, "311.102-0")->TotalDebitos, reais(50));
    Currency debitos, creditos;
    for (const auto &l : ls)
        if (l.GrauCta == 5) {
            debitos += l.TotalDebitos;
            creditos += l.TotalCreditos;
        }
    // Março: pagamento ao fornecedor (400) e depreciação (50).
    EXPECT_EQ(debitos, reais(450));
    EXPECT_EQ(creditos, reais(450));
    // Os grupos de grau 1 repetem a soma das suas analíticas.
    EXPECT_EQ(achar(ls, "100.000-7")->TotalCreditos + achar(ls, "200.000-7")->TotalCreditos
                  + achar(ls, "300.000-7")->TotalCreditos + achar(ls, "400.000-7")->TotalCreditos,
              creditos);
}

TEST_F(BalanceteTest, ContaForaDoPlanoEntraNaListaENasSomas)
{
    ex.lote(QDate(2010, 3, 5), {{"111.105-0", 'D', 30}, {"411.101-0", 'C', 30}});
    const auto ls = linhas(QDate(2010, 3, 1), QDate(2010, 3, 31));
    const LinhaBalancete *fora = achar(ls, "111.105-0");
    ASSERT_NE(fora, nullptr);
    EXPECT_TRUE(fora->foraDoPlano);
    EXPECT_EQ(fora->DescrCta, QStringLiteral("CONTA NÃO CADASTRADA NO PLANO DE CONTAS"));
    EXPECT_EQ(fora->TotalDebitos, reais(30));
    // No lugar do seu código, entre as contas do ativo.
    EXPECT_LT(fora - ls.data(), achar(ls, "111.200-0") - ls.data());
}

struct CasoResumo {
    const char *nome;
    double ativoAnt, passivoAnt, receitasAnt, despesasAnt, resultadoAnt;
    bool janeiro;
    QStringList esperado;
};

class ResumoBalanceteTest : public testing::TestWithParam<CasoResumo> {};

TEST_P(ResumoBalanceteTest, ObservacoesDoResumo)
{
    const CasoResumo &c = GetParam();
    const auto linha = [](const char *codigo, double anterior, double atual) {
        LinhaBalancete l;
        l.CodCta = QString::fromLatin1(codigo);
        l.SaldoInicial = reais(anterior);
        l.SaldoAtual = reais(atual);
        return l;
    };
    const std::vector<LinhaBalancete> ls = {linha("100.000-7", c.ativoAnt, 900), linha("200.000-7", c.passivoAnt, 700),
                                            linha("300.000-7", c.despesasAnt, 100),
                                            linha("400.000-7", c.receitasAnt, 300),
                                            linha("595.000-7", c.resultadoAnt, 0)};
    const ResumoBalancete r = ResumirBalancete(ls, c.janeiro);
    EXPECT_EQ(r.observacoes, c.esperado);
    EXPECT_EQ(r.diferencaAtivoPassivo(), reais(200));
    EXPECT_EQ(r.diferencaReceitasDespesas(), reais(200));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ResumoBalanceteTest,
    testing::Values(CasoResumo{"Confere", 500, 500, 0, 0, 0, true, {}},
                    CasoResumo{"JaneiroSemResultadoAnterior", 500, 400, 0, 0, 0, true,
                               {QStringLiteral("Saldo anterior Ativo e Passivo não confere!")}},
                    CasoResumo{"JaneiroComTudoAnterior", 500, 400, 10, 0, 5, true,
                               {QStringLiteral("Saldo inicial Ativo e Passivo não confere!"),
                                QStringLiteral("Receitas/Despesas com saldo inicial!"),
                                QStringLiteral("Resultado do exercício com saldo inicial!")}},
                    CasoResumo{"MarcoComReceitaAnterior", 500, 400, 10, 10, 0, false, {}},
                    CasoResumo{"MarcoSemResultadoAnterior", 500, 400, 0, 0, 0, false,
                               {QStringLiteral("Saldo anterior Ativo e Passivo não confere!")}}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(BalanceteTest, PaginasComTituloPeriodoFolhaEQuebrasPorGrupo)
{
    ex.trimestreExemplo();
    const auto ls = linhas(QDate(2010, 1, 1), QDate(2010, 3, 31));
    EmpresaContabil empresa;
    empresa.razaoSocial = QStringLiteral("ACME LTDA");
    empresa.razaoSocial60 = QStringLiteral("ACME COMERCIO E SERVICOS LTDA");
    empresa.cnpj = QStringLiteral("12.345.678/0001-95");
    empresa.nirc = QStringLiteral("35200000001");
    PedidoBalancete p{QDate(2010, 1, 1), QDate(2010, 3, 31), QStringLiteral("0001"), 5};
    const auto doc = ImprimirBalancete(ls, empresa, p);
    // Ativo, passivo, despesas e receitas, cada grupo na sua página.
    ASSERT_EQ(doc.pageCount(), 4);
    const QString primeira = LinhasDaPagina(doc, 0).join(u'\n');
    EXPECT_TRUE(primeira.contains(QStringLiteral("BALANCETE DE VERIFICAÇÃO / CENTRO DE CUSTO 0001")));
    EXPECT_TRUE(primeira.contains(QStringLiteral("Período: De 01/01/2010 a 31/03/2010")));
    EXPECT_TRUE(primeira.contains(QStringLiteral("Folha nº 0005")));
    EXPECT_TRUE(primeira.contains(QStringLiteral("ACME COMERCIO E SERVICOS LTDA")));
    EXPECT_TRUE(primeira.contains(QStringLiteral("CNPJ: 12.345.678/0001-95")));
    EXPECT_TRUE(primeira.contains(QStringLiteral("111.101-0 CAIXA D 1.000,00 500,00 100,00 1.400,00")));
    EXPECT_TRUE(LinhasDaPagina(doc, 1).join(u'\n').contains(QStringLiteral("Folha nº 0006")));
    EXPECT_TRUE(LinhasDaPagina(doc, 1).join(u'\n').contains(QStringLiteral("200.000-7 PASSIVO C")));
    const QString ultima = LinhasDaPagina(doc, 3).join(u'\n');
    EXPECT_TRUE(ultima.contains(QStringLiteral("RESUMO PARA VERIFICAÇÃO")));
    EXPECT_TRUE(ultima.contains(QStringLiteral("100.000-7 Ativo: 3150,00")));
    EXPECT_TRUE(ultima.contains(QStringLiteral("200.000-7 Passivo: 2800,00")));
    EXPECT_TRUE(ultima.contains(QStringLiteral("Diferença R-D: 350,00")));
    EXPECT_FALSE(ultima.contains(QStringLiteral("Outras Observações:")));
}

TEST_F(BalanceteTest, PlanilhaLevaAsNoveColunasDeTodasAsLinhas)
{
    ex.trimestreExemplo();
    const auto ls = linhas(QDate(2010, 1, 1), QDate(2010, 3, 31));
    const QStringList planilha = BalanceteParaPlanilha(ls).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(planilha.size(), static_cast<qsizetype>(ls.size()));
    EXPECT_EQ(planilha.first(), QStringLiteral("100.000-7\tATIVO\t1\tD\t\t3.200,00\t500,00\t550,00\t3.150,00"));
}

} // namespace
} // namespace fiscal::balancos::testes

namespace fiscal::balancos::testes {
namespace {

// O mês de uma empresa pequena no plano geral entregue com o programa: o capital
// integralizado no caixa, uma compra a prazo de mercadorias, uma venda à vista e o
// aluguel. O balancete confere com a soma feita à mão e o resumo lê o ativo em
// 100.000-7, o passivo em 200.000-7, as despesas em 300.000-7 e as receitas em 400.000-7.
TEST(BalanceteNoPlanoGeral, MesDeUmaEmpresaPequenaConfereComASomaAMao)
{
    ExercicioContabil ex;
    ex.iniciar(false);
    ASSERT_TRUE(tabelas::GarantirPlanoGeral(ex.sessao, platform::db::tablePath(ex.pasta.path(), QStringLiteral("Cont0001.DB")))
                    .ok());
    ASSERT_TRUE(ex.plano.refresh().ok());
    ex.lote(QDate(2010, 1, 2), {{"111.101-5", 'D', 97500}, {"231.101-5", 'C', 97500}});    // capital
    ex.lote(QDate(2010, 1, 5), {{"113.101-5", 'D', 12000}, {"211.101-5", 'C', 12000}});    // compra a prazo
    ex.lote(QDate(2010, 1, 20), {{"111.101-5", 'D', 8000}, {"411.102-3", 'C', 8000}});     // venda à vista
    ex.lote(QDate(2010, 1, 20), {{"311.102-3", 'D', 5000}, {"113.101-5", 'C', 5000}});     // custo da venda
    ex.lote(QDate(2010, 1, 31), {{"312.101-5", 'D', 1500}, {"111.101-5", 'C', 1500}});     // aluguel
    auto saldos = FechamentoBalanco(&ex.sessao).BalanceteVerificacao(ex.pedido(), QDate(2010, 1, 1), QDate(2010, 1, 31));
    ASSERT_TRUE(saldos.ok()) << saldos.error().text().toStdString();
    const auto linhas = LinhasBalancete(*saldos);
    const auto saldo = [&](const char *conta) {
        for (const auto &l : linhas)
            if (l.CodCta == QLatin1String(conta))
                return l.SaldoAtual;
        return Currency();
    };
    // À mão: caixa 97.500 + 8.000 - 1.500 = 104.000; mercadorias 12.000 - 5.000 = 7.000.
    EXPECT_EQ(saldo("111.101-5"), reais(104000));
    EXPECT_EQ(saldo("113.101-5"), reais(7000));
    EXPECT_EQ(saldo("100.000-7"), reais(111000));
    EXPECT_EQ(saldo("200.000-7"), reais(109500));   // 97.500 + 12.000
    EXPECT_EQ(saldo("300.000-7"), reais(6500));     // 5.000 + 1.500
    EXPECT_EQ(saldo("400.000-7"), reais(8000));
    const ResumoBalancete resumo = ResumirBalancete(linhas, true);
    EXPECT_EQ(resumo.ativo, reais(111000));
    EXPECT_EQ(resumo.passivo, reais(109500));
    EXPECT_EQ(resumo.despesas, reais(6500));
    EXPECT_EQ(resumo.receitas, reais(8000));
    // O ativo menos o passivo é o resultado ainda não encerrado.
    EXPECT_EQ(resumo.diferencaAtivoPassivo(), resumo.diferencaReceitasDespesas());
    EXPECT_TRUE(resumo.observacoes.isEmpty()) << resumo.observacoes.join(u'|').toStdString();
    EmpresaContabil empresa;
    empresa.razaoSocial = QStringLiteral("ACME LTDA");
    const QString texto = TextoDoDocumento(ImprimirBalancete(linhas, empresa, {QDate(2010, 1, 1), QDate(2010, 1, 31), {}, 1}));
    EXPECT_TRUE(texto.contains(QStringLiteral("100.000-7 Ativo: 111000,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("111.101-5 CAIXA D 0,00 105.500,00 1.500,00 104.000,00"))) << texto.toStdString();
}

} // namespace
} // namespace fiscal::balancos::testes
