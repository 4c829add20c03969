// O livro caixa: a ordem do livro (entradas antes das saídas no mesmo dia), o saldo
// corrido conferido linha a linha com uma soma feita à parte depois de lançar,
// alterar e apagar no meio do mês, o recálculo parcial, o estouro de caixa e as
// exclusões.
#include "fiscal/caixa/livrocaixa.h"
#include "fiscal/regras/tests/regras_fixture.h"
#include "fiscal/tabelas/campos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace fiscal::testes {
namespace {

using namespace fiscal::caixa;
namespace c = fiscal::campos;

Currency reais(double v) { return Currency::fromDouble(v); }

TEST(OrdemDoLivroTest, EntradasAntesDasSaidasNoMesmoDia)
{
    const QDate dia(2010, 3, 5);
    std::vector<MovimentoCaixa> m{{1, dia, QStringLiteral("S"), {}, reais(80)},
                                  {2, dia, QStringLiteral("e"), reais(100), {}},
                                  {3, dia.addDays(-1), QStringLiteral("S"), {}, reais(5)},
                                  {4, dia, QStringLiteral("E"), reais(1), {}}};
    std::sort(m.begin(), m.end(), AntesNoLivro);
    std::vector<qint64> ids;
    for (const auto &x : m)
        ids.push_back(x.id);
    EXPECT_EQ(ids, (std::vector<qint64>{3, 2, 4, 1}));
    const auto saldos = SaldosCorridos(m, reais(10));
    EXPECT_EQ(saldos, (std::vector<Currency>{reais(5), reais(105), reais(106), reais(26)}));
}

TEST(SaldoAnteriorTest, TextoEConferencia)
{
    EXPECT_EQ(TextoSaldoAnterior(reais(1234.5)), QStringLiteral("1234,5"));
    EXPECT_EQ(TextoSaldoAnterior(reais(-10)), QStringLiteral("-10"));
    EXPECT_EQ(TextoSaldoAnterior(reais(0.07)), QStringLiteral("0,07"));
    EXPECT_EQ(CaracteresInvalidosSaldo(QStringLiteral("1.000,00")), QStringLiteral("  ."));
    EXPECT_EQ(CaracteresInvalidosSaldo(QStringLiteral("1a0b")), QStringLiteral("  a  b"));
    EXPECT_EQ(CaracteresInvalidosSaldo(QStringLiteral("-1000,5")), QString());
    EXPECT_EQ(LerSaldoAnterior(QStringLiteral("1000,00")), reais(1000));
    EXPECT_EQ(LerSaldoAnterior(QStringLiteral("-10,5")), reais(-10.5));
    EXPECT_EQ(LerSaldoAnterior(QString()), Currency());
    EXPECT_FALSE(LerSaldoAnterior(QStringLiteral("1-0")).has_value());
}

TEST(MesDaExclusaoTest, DoisAlgarismosDe01A12)
{
    struct Caso { const char *resposta; std::optional<int> mes; };
    for (const Caso &k : {Caso{"06", 6}, Caso{"12", 12}, Caso{"6", {}}, Caso{"13", {}}, Caso{"00", {}},
                          Caso{"ab", {}}, Caso{"1.", {}}, Caso{"", {}}})
        EXPECT_EQ(MesDaExclusao(QString::fromLatin1(k.resposta)), k.mes) << k.resposta;
}

class LivroCaixaTest : public ModuloTeste {
protected:
    void SetUp() override
    {
        ModuloTeste::SetUp();
        abrir({&dm2->Caixa});
        ASSERT_EQ(dm2->Caixa.indexName(), QStringLiteral("DATA E/S INDEX"));
    }

    qint64 lancar(const QDate &dia, std::optional<double> entrada, std::optional<double> saida)
    {
        auto &cx = dm2->Caixa;
        EXPECT_TRUE(cx.append().ok());
        cx.field(c::Data).setAsDate(dia);
        if (entrada)
            cx.field(c::Entrada).setAsCurrency(reais(*entrada));
        if (saida)
            cx.field(c::Saida).setAsCurrency(reais(*saida));
        EXPECT_TRUE(cx.post().ok()) << cx.lastError().text().toStdString();
        return cx.field(c::ID).asInteger();
    }

    /// Confere cada linha, na ordem do conjunto, com a soma feita aqui à parte:
    /// as linhas lidas pelo ID, reordenadas por data, tipo e ID.
    void conferirSaldos(Currency inicial = {})
    {
        auto &cx = dm2->Caixa;
        std::vector<MovimentoCaixa> linhas;
        std::map<qint64, Currency> gravado;
        std::vector<qint64> ordemDoConjunto;
        ASSERT_TRUE(cx.first().ok());
        while (!cx.eof() && !cx.isEmpty()) {
            const qint64 id = cx.field(c::ID).asInteger();
            linhas.push_back({id, cx.field(c::Data).asDate(), cx.field(c::Entrada_Saida).asString(),
                              cx.field(c::Entrada).asCurrency(), cx.field(c::Saida).asCurrency()});
            gravado[id] = cx.field(c::Saldo).asCurrency();
            ordemDoConjunto.push_back(id);
            ASSERT_TRUE(cx.next().ok());
        }
        std::vector<MovimentoCaixa> ordenadas = linhas;
        std::stable_sort(ordenadas.begin(), ordenadas.end(), [](const auto &a, const auto &b) {
            if (a.data != b.data)
                return a.data < b.data;
            if (a.entradaSaida != b.entradaSaida)
                return a.entradaSaida == QStringLiteral("E");
            return a.id < b.id;
        });
        Currency soma = inicial;
        for (size_t i = 0; i < ordenadas.size(); ++i) {
            EXPECT_EQ(ordenadas[i].id, ordemDoConjunto[i]) << "posição " << i;
            soma += ordenadas[i].entrada - ordenadas[i].saida;
            EXPECT_EQ(gravado[ordenadas[i].id], soma) << "ID " << ordenadas[i].id;
        }
    }

    Currency saldoDe(qint64 id)
    {
        auto &cx = dm2->Caixa;
        auto achou = cx.locate(c::ID, {id});
        EXPECT_TRUE(achou && *achou);
        return cx.field(c::Saldo).asCurrency();
    }
};

TEST_F(LivroCaixaTest, UmMesComLancamentoAlteracaoEExclusaoNoMeio)
{
    const QDate d(2010, 3, 1);
    lancar(d, 1000, {});
    // No mesmo dia, a saída lançada antes da entrada: a entrada soma primeiro.
    const qint64 pagamento = lancar(d.addDays(4), {}, 300);
    const qint64 recebimento = lancar(d.addDays(4), 120.5, {});
    const qint64 meio = lancar(d.addDays(9), {}, 50.25);
    const qint64 apagar = lancar(d.addDays(14), 75, {});
    lancar(d.addDays(14), {}, 900);
    lancar(d.addDays(30), 10, {});
    auto gravadas = RecalculaSaldoDeTudo(dm2->Caixa);
    ASSERT_TRUE(gravadas) << gravadas.error().text().toStdString();
    EXPECT_EQ(*gravadas, 7);
    conferirSaldos();
    EXPECT_EQ(saldoDe(recebimento), reais(1120.5));
    EXPECT_EQ(saldoDe(pagamento), reais(820.5));

    // Alteração no meio do mês: a saída do dia 10 vira uma entrada.
    ASSERT_TRUE(dm2->Caixa.locate(c::ID, {meio}).value());
    ASSERT_TRUE(dm2->Caixa.edit().ok());
    dm2->Caixa.field(c::Saida).setAsCurrency({});
    dm2->Caixa.field(c::Entrada).setAsCurrency(reais(49.75));
    ASSERT_TRUE(dm2->Caixa.post().ok());
    EXPECT_EQ(dm2->Caixa.field(c::Entrada_Saida).asString(), QStringLiteral("E"));
    // Exclusão no meio do mês.
    ASSERT_TRUE(dm2->Caixa.locate(c::ID, {apagar}).value());
    ASSERT_TRUE(dm2->Caixa.deleteRecord().ok());
    ASSERT_TRUE(RecalculaSaldoDeTudo(dm2->Caixa));
    conferirSaldos();
    EXPECT_EQ(saldoDe(meio), reais(870.25));
    // Um segundo recálculo nada tem a gravar.
    EXPECT_EQ(RecalculaSaldoDeTudo(dm2->Caixa).value(), 0);
}

TEST_F(LivroCaixaTest, ValorEmBrancoContaZeroEFicaGravadoZero)
{
    lancar(QDate(2010, 1, 2), {}, {});
    // Linha gravada por outro programa sem os valores e com o tipo errado.
    auto &cx = dm2->Caixa;
    ASSERT_TRUE(cx.first().ok());
    ASSERT_TRUE(cx.edit().ok());
    cx.field(c::Entrada).clear();
    ASSERT_TRUE(cx.post().ok());
    lancar(QDate(2010, 1, 2), 5, {});
    ASSERT_TRUE(RecalculaSaldoDeTudo(cx));
    ASSERT_TRUE(cx.first().ok());
    EXPECT_FALSE(cx.field(c::Entrada).isNull());
    EXPECT_EQ(cx.field(c::Entrada).asCurrency(), Currency());
    conferirSaldos();
}

TEST_F(LivroCaixaTest, RecalculoParcialGuardaOsSaldosDeFora)
{
    lancar(QDate(2010, 5, 20), 100, {});
    const qint64 junho1 = lancar(QDate(2010, 6, 1), 40, {});
    const qint64 junho2 = lancar(QDate(2010, 6, 15), {}, 15);
    const qint64 julho = lancar(QDate(2010, 7, 3), 1, {});
    ASSERT_TRUE(RecalculaSaldoDeTudo(dm2->Caixa));
    ASSERT_TRUE(RecalculaSaldoParcial(dm2->Caixa, QDate(2010, 6, 1), QDate(2010, 6, 30), reais(1000)));
    EXPECT_FALSE(dm2->Caixa.isEmpty());
    EXPECT_EQ(dm2->Caixa.recordCount(), 4);  // a faixa foi levantada
    EXPECT_EQ(saldoDe(junho1), reais(1040));
    EXPECT_EQ(saldoDe(junho2), reais(1025));
    EXPECT_EQ(saldoDe(julho), reais(126));
}

TEST_F(LivroCaixaTest, EstouroDeCaixa)
{
    const QDate d(2010, 2, 1);
    const qint64 primeira = lancar(d, 100, 30);
    EXPECT_EQ(dm2->Caixa.field(c::Entrada_Saida).asString(), QStringLiteral("S"));
    lancar(d.addDays(1), {}, 80);
    lancar(d.addDays(2), 20, {});
    ASSERT_TRUE(RecalculaSaldoDeTudo(dm2->Caixa));
    EXPECT_EQ(saldoDe(primeira), reais(70));
    ASSERT_TRUE(dm2->Caixa.locate(c::ID, {primeira}).value());
    EXPECT_TRUE(ProximoEstouroDeCaixa(dm2->Caixa).value());
    EXPECT_EQ(dm2->Caixa.field(c::Saldo).asCurrency(), reais(-10));
    // De novo sobre a linha negativa: fica nela.
    EXPECT_TRUE(ProximoEstouroDeCaixa(dm2->Caixa).value());
    EXPECT_EQ(dm2->Caixa.field(c::Saldo).asCurrency(), reais(-10));
    ASSERT_TRUE(dm2->Caixa.next().ok());
    EXPECT_FALSE(ProximoEstouroDeCaixa(dm2->Caixa).value());
    EXPECT_EQ(dm2->Caixa.field(c::Saldo).asCurrency(), reais(10));
}

TEST_F(LivroCaixaTest, Exclusoes)
{
    lancar(QDate(2010, 5, 31), 1, {});
    lancar(QDate(2010, 6, 1), 2, {});
    lancar(QDate(2010, 6, 30), {}, {});
    lancar(QDate(2010, 7, 1), {}, 0.01);
    lancar(QDate(2010, 7, 2), {}, {});
    qint64 ultimo = 0;
    EXPECT_EQ(ExcluirLancamentosDoMes(dm2->Caixa, 6, [&](qint64 f, qint64 t) { ultimo = f; EXPECT_EQ(t, 5); })
                  .value(), 2);
    EXPECT_EQ(ultimo, 5);
    EXPECT_EQ(dm2->Caixa.recordCount(), 3);
    // A linha de saída 0,01 fica; a zerada, que é a última, sai.
    EXPECT_EQ(ExcluirLancamentosZerados(dm2->Caixa).value(), 1);
    EXPECT_EQ(dm2->Caixa.recordCount(), 2);
    EXPECT_EQ(ExcluirTodosLancamentos(dm2->Caixa).value(), 2);
    EXPECT_TRUE(dm2->Caixa.isEmpty());
}

} // namespace
} // namespace fiscal::testes
