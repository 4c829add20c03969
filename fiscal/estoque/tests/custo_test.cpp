// O custo médio das saídas e o saldo de cada item, conferidos com contas feitas à mão.
#include "fiscal/estoque/custo.h"
#include "fiscal/estoque/tests/estoque_fixture.h"

namespace fiscal::estoque {
namespace {

using testes::cpt::EtrdCustTotl;

class CustoMedioTest : public ::testing::Test {
protected:
    testes::ExercicioEstoque ex;
    platform::db::Table rcpe{&ex.sessao};

    void SetUp() override
    {
        ASSERT_TRUE(ex.pasta.isValid());
        ex.abrir(rcpe, ex.pasta.path(), "RCPE.DB");
    }

    // Uma linha: entrada (tipo "1", com custo) ou saída (tipo "2"/"3").
    void mov(qint64 item, int mes, int dia, const char *tipo, double qtde, double custo = 0)
    {
        const bool entrada = QByteArray(tipo) == "1";
        testes::ExercicioEstoque::linha(
            rcpe, {{testes::cpt::IDItem, item},
                   {testes::cpt::Data, QDate(2011, mes, dia)},
                   {testes::cpt::TipoNF, QString::fromLatin1(tipo)},
                   {testes::cpt::Nota, QString::number(mes * 100 + dia)},
                   {entrada ? testes::cpt::EtrdQtdeConv : testes::cpt::SaidQtdeConv, qtde},
                   {entrada ? testes::cpt::EtrdUndd : testes::cpt::SaidUndd, QStringLiteral("UN")},
                   {EtrdCustTotl, entrada ? QVariant(custo) : QVariant()}});
    }

    struct Linha {
        QString final;
        double saldo, medio;
        Currency custoSaldo, custoSaida;
        double custoSaidaUnitario;
    };
    // As linhas de `item` na ordem do índice do custo.
    std::vector<Linha> linhas(qint64 item)
    {
        std::vector<Linha> r;
        EXPECT_TRUE(rcpe.setIndexName(QStringLiteral("ID DATA TIPONF INDEX")).ok());
        for (auto s = rcpe.first(); !rcpe.eof(); s = rcpe.next())
            if (rcpe.field(testes::cpt::IDItem).asInteger() == item)
                r.push_back({rcpe.field(testes::cpt::SldoFinal).asString(), rcpe.field(testes::cpt::SldoQtde).asFloat(),
                             rcpe.field(testes::cpt::SldoCustUntr).asFloat(),
                             rcpe.field(testes::cpt::SldoCustTotl).asCurrency(),
                             rcpe.field(testes::cpt::SaidCustTotl).asCurrency(),
                             rcpe.field(testes::cpt::SaidCustUntr).asFloat()});
        return r;
    }
};

Currency reais(double v) { return Currency::fromDouble(v); }

TEST_F(CustoMedioTest, SaidaValorizadaPeloCustoMedioAnterior)
{
    // 10 un. por 100,00 e 10 un. por 140,00: médio 12,00; a saída de 5 custa 60,00.
    mov(1, 1, 5, "1", 10, 100);
    mov(1, 1, 6, "1", 10, 140);
    mov(1, 1, 7, "2", 5);
    ASSERT_TRUE(PassagemCustoMedio(rcpe).ok());
    const auto l = linhas(1);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_DOUBLE_EQ(l[0].medio, 10.0);
    EXPECT_DOUBLE_EQ(l[1].saldo, 20.0);
    EXPECT_DOUBLE_EQ(l[2].custoSaidaUnitario, 12.0);
    EXPECT_EQ(l[2].custoSaida, reais(60));
    EXPECT_DOUBLE_EQ(l[2].saldo, 15.0);
    EXPECT_EQ(l[2].custoSaldo, reais(180));
    EXPECT_DOUBLE_EQ(l[2].medio, 12.0);
    EXPECT_EQ(l[0].final, u"N");
    EXPECT_EQ(l[1].final, u"N");
    EXPECT_EQ(l[2].final, u"S");
}

TEST_F(CustoMedioTest, SaidaAntesDaEntradaESaldoZerado)
{
    // Item 1: saída de 5 sem estoque (custo zero, saldo -5), entrada de 10 por 100,00:
    // saldo 5 com custo 100,00, médio 20,00.
    mov(1, 2, 1, "2", 5);
    mov(1, 2, 2, "1", 10, 100);
    // Item 2: entra 10 por 100,00, sai 10 (saldo zero, médio fica 10,00), sai 2 por 20,00.
    mov(2, 2, 1, "1", 10, 100);
    mov(2, 2, 2, "3", 10);
    mov(2, 2, 3, "2", 2);
    ASSERT_TRUE(PassagemCustoMedio(rcpe).ok());
    const auto a = linhas(1);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].custoSaida, Currency());
    EXPECT_DOUBLE_EQ(a[0].saldo, -5.0);
    EXPECT_DOUBLE_EQ(a[1].saldo, 5.0);
    EXPECT_EQ(a[1].custoSaldo, reais(100));
    EXPECT_DOUBLE_EQ(a[1].medio, 20.0);
    const auto b = linhas(2);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[1].custoSaida, reais(100));
    EXPECT_DOUBLE_EQ(b[1].medio, 10.0);
    EXPECT_EQ(b[2].custoSaida, reais(20));
    EXPECT_EQ(b[2].custoSaldo, reais(-20));
    // Um "S" por item, na última linha dele.
    EXPECT_EQ(a[1].final, u"S");
    EXPECT_EQ(b[2].final, u"S");
    EXPECT_EQ(b[1].final, u"N");
}

TEST_F(CustoMedioTest, CorteApuraCadaItemAteADataEDeixaAsLinhasPosteriores)
{
    // O item 1 tem uma linha depois do corte; o item 2, que vem depois no índice,
    // é apurado até o corte assim mesmo.
    mov(1, 1, 10, "1", 10, 50);
    mov(1, 3, 10, "2", 4);
    mov(2, 1, 5, "1", 8, 80);
    mov(2, 1, 20, "2", 2);
    mov(2, 2, 5, "2", 1);
    ASSERT_TRUE(ApurarCMV(rcpe, QDate(2011, 1, 31)).ok());
    const auto a = linhas(1);
    EXPECT_EQ(a[0].final, u"S");
    EXPECT_DOUBLE_EQ(a[0].saldo, 10.0);
    EXPECT_TRUE(a[1].final.isEmpty());      // depois do corte: como estava
    EXPECT_EQ(a[1].custoSaida, Currency());
    const auto b = linhas(2);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].final, u"N");
    EXPECT_EQ(b[1].final, u"S");
    EXPECT_EQ(b[1].custoSaida, reais(20));
    EXPECT_DOUBLE_EQ(b[1].saldo, 6.0);
    EXPECT_EQ(b[1].custoSaldo, reais(60));
    EXPECT_TRUE(b[2].final.isEmpty());

    // Um corte antes de todas as linhas não muda nenhuma.
    ASSERT_TRUE(rcpe.first().ok());
    ASSERT_TRUE(ApurarCMV(rcpe, QDate(2010, 12, 31)).ok());
    EXPECT_EQ(linhas(2)[1].final, u"S");
}

TEST_F(CustoMedioTest, EventoAntesDeGravarDesligadoDuranteAPassagem)
{
    mov(1, 1, 5, "1", 10, 100);
    mov(1, 1, 6, "2", 1);
    int chamadas = 0;
    rcpe.events().beforePost = [&chamadas](platform::db::Dataset &) {
        ++chamadas;
        return platform::Status{};
    };
    ASSERT_TRUE(PassagemCustoMedio(rcpe).ok());
    EXPECT_EQ(chamadas, 0);
    ASSERT_TRUE(rcpe.edit().ok());
    ASSERT_TRUE(rcpe.post().ok());
    EXPECT_EQ(chamadas, 1);  // de volta depois da passagem
}

TEST_F(CustoMedioTest, CmvDoPeriodo)
{
    mov(1, 1, 5, "1", 10, 100);
    mov(1, 2, 6, "2", 3);   // 30,00
    mov(1, 3, 6, "2", 2);   // 20,00
    mov(2, 3, 1, "1", 4, 10);
    mov(2, 3, 31, "3", 1);  // 2,50
    OpcoesCustoMedio o;
    o.arredondarQuantidades = true;
    std::vector<int> etapas;
    o.progresso = [&etapas](int etapa, int, int) { etapas.push_back(etapa); };
    ASSERT_TRUE(PassagemCustoMedio(rcpe, o).ok());
    EXPECT_EQ(etapas.size(), 10u);
    auto marco = CMVDoPeriodo(rcpe, QDate(2011, 3, 1), QDate(2011, 3, 31));
    ASSERT_TRUE(marco.ok());
    EXPECT_EQ(*marco, reais(22.5));
    auto janeiro = CMVDoPeriodo(rcpe, QDate(2011, 1, 1), QDate(2011, 1, 31));
    ASSERT_TRUE(janeiro.ok());
    EXPECT_EQ(*janeiro, Currency());
    EXPECT_TRUE(MensagemCMV(*marco).endsWith(u"é de:\r22,50"));
}

} // namespace
} // namespace fiscal::estoque
