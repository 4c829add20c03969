// O diário no caixa: só as linhas da conta caixa no período (a do último dia entra, a
// do dia seguinte não), o histórico do lote quando a linha não tem o seu, o crédito
// como saída, e as recusas do pedido.
#include "fiscal/caixa/diarionocaixa.h"
#include "fiscal/regras/tests/regras_fixture.h"
#include "fiscal/tabelas/campos.h"

#include <gtest/gtest.h>

namespace fiscal::testes {
namespace {

using namespace fiscal::caixa;
namespace c = fiscal::campos;
using platform::text::Currency;

TEST(DiarioNoCaixaTest, Recusas)
{
    EXPECT_EQ(RecusaDiarioCaixa({QDate(), QDate(2010, 1, 31), QStringLiteral("100.040-7")}),
              QStringLiteral("Data inicial inválida."));
    EXPECT_EQ(RecusaDiarioCaixa({QDate(2010, 1, 1), QDate(2010, 1, 31), QString()}),
              QStringLiteral("Conta caixa não informada."));
    EXPECT_EQ(RecusaDiarioCaixa({QDate(2010, 1, 1), QDate(2010, 1, 31), QStringLiteral("1000407")}),
              QStringLiteral("Máscara da conta caixa informada incorretamente."));
    EXPECT_EQ(MensagemDiarioCaixa({0, 0}), QStringLiteral("Integração realizada com sucesso.\n\nTotal de registros "
                                                          "integrados: \nEntrada: 0\nSaída: 0\n\nTotal Geral: 0"));
}

class DiarioNoCaixaDadosTest : public ModuloTeste {
protected:
    platform::db::Table lotes{&amb.sessao}, linhas{&amb.sessao};

    void SetUp() override
    {
        ModuloTeste::SetUp();
        abrir({&dm2->Caixa});
        for (auto [t, arquivo] : {std::pair{&lotes, "LOTD0001.DB"}, std::pair{&linhas, "DIAR0001.DB"}}) {
            t->setDatabaseName(amb.pasta.path());
            t->setTableName(QString::fromLatin1(arquivo));
            ASSERT_TRUE(t->open().ok());
        }
    }

    qint64 lote(const QDate &dia, const char *hist)
    {
        EXPECT_TRUE(lotes.append().ok());
        lotes.field(c::Data).setAsDate(dia);
        lotes.field(c::Hist1).setAsString(QString::fromLatin1(hist));
        EXPECT_TRUE(lotes.post().ok());
        return lotes.field(c::Lote).asInteger();
    }

    void linha(qint64 l, const QDate &dia, const char *conta, const char *dc, double valor, const char *h1 = "",
               const char *h2 = "")
    {
        ASSERT_TRUE(linhas.append().ok());
        linhas.field(c::Lote).setAsInteger(l);
        linhas.field(c::Data).setAsDate(dia);
        linhas.field(c::CodCta).setAsString(QString::fromLatin1(conta));
        linhas.field(c::DebCred).setAsString(QString::fromLatin1(dc));
        linhas.field(QString::fromLatin1(*dc == 'D' ? "ValorDeb" : "ValorCred")).setAsCurrency(Currency::fromDouble(valor));
        linhas.field(c::Hist1).setAsString(QString::fromLatin1(h1));
        linhas.field(c::Hist2).setAsString(QString::fromLatin1(h2));
        ASSERT_TRUE(linhas.post().ok());
    }
};

TEST_F(DiarioNoCaixaDadosTest, LinhasDaContaNoPeriodo)
{
    const qint64 l1 = lote(QDate(2010, 1, 31), "VENDA DO DIA");
    linha(l1, QDate(2010, 1, 31), "100.040-7", "D", 200, "", "SO O SEGUNDO");
    linha(l1, QDate(2010, 1, 31), "300.010-1", "C", 200);
    const qint64 l2 = lote(QDate(2010, 1, 15), "PAGAMENTO");
    linha(l2, QDate(2010, 1, 15), "100.040-7", "C", 150, "ALUGUEL ", "JANEIRO");
    const qint64 l3 = lote(QDate(2010, 2, 1), "FORA");
    linha(l3, QDate(2010, 2, 1), "100.040-7", "D", 9);

    auto r = IntegrarDiarioNoCaixa(lotes, linhas, dm2->Caixa,
                                   {QDate(2010, 1, 1), QDate(2010, 1, 31), QStringLiteral("100.040-7")});
    ASSERT_TRUE(r) << r.error().text().toStdString();
    EXPECT_EQ(r->entradas, 1);
    EXPECT_EQ(r->saidas, 1);
    auto &cx = dm2->Caixa;
    ASSERT_EQ(cx.recordCount(), 2);
    ASSERT_TRUE(cx.first().ok());
    EXPECT_EQ(cx.field(c::Descricao).asString(), QStringLiteral("ALUGUEL JANEIRO"));
    EXPECT_EQ(cx.field(c::Entrada_Saida).asString(), QStringLiteral("S"));
    EXPECT_EQ(cx.field(c::Saida).asCurrency(), Currency::fromUnits(150));
    EXPECT_EQ(cx.field(c::Entrada).asCurrency(), Currency());
    EXPECT_EQ(cx.field(c::CodOperacao).asString(), QStringLiteral("55"));
    ASSERT_TRUE(cx.next().ok());
    EXPECT_EQ(cx.field(c::Descricao).asString(), QStringLiteral("VENDA DO DIA"));
    EXPECT_EQ(cx.field(c::Entrada).asCurrency(), Currency::fromUnits(200));
}

} // namespace
} // namespace fiscal::testes
