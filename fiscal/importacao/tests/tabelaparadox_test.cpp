// A leitura das tabelas Paradox: cabeçalho, nomes, tipos, linhas em vários blocos,
// valores vazios e negativos, e arquivos danificados que não passam dos limites.
#include "fiscal/importacao/tabelaparadox.h"

#include "fiscal/importacao/tests/paradoxteste.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace fiscal::importacao;
using teste::CampoTeste;

QList<CampoTeste> camposExemplo()
{
    return {{"Txt1", 0x01, 10}, {"Dt1", 0x02, 4}, {"Qt1", 0x04, 4}, {"Vl1", 0x05, 8}, {"Tx1", 0x06, 8},
            {"At1", 0x09, 1}, {"Raz\xE3o1", 0x01, 6}};
}

TEST(TabelaParadoxTest, LeCamposELinhasDeVariosBlocos)
{
    QList<QVariantList> linhas;
    for (int i = 0; i < 7; ++i)
        linhas << QVariantList{QByteArray(QByteArray("item ") + QByteArray::number(i)), QDate(2010, 3, 1 + i), i - 3,
                               1234.5 * (i - 2), 0.18, i % 2 == 0, QByteArray("a\xE7\xE3o")};
    linhas << QVariantList{QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    auto t = TabelaParadox::Ler(teste::TabelaParadoxTeste(camposExemplo(), linhas));
    ASSERT_TRUE(t) << t.error().text().toStdString();
    ASSERT_EQ(t->campos().size(), 7);
    EXPECT_EQ(t->campos()[6].nome, QStringLiteral("Razão1"));
    ASSERT_EQ(t->quantidade(), 8);
    EXPECT_EQ(t->valor(0, QStringLiteral("Txt1")).toString(), QStringLiteral("item 0"));
    EXPECT_EQ(t->valor(5, QStringLiteral("dt1")).toDate(), QDate(2010, 3, 6));
    EXPECT_EQ(t->valor(0, QStringLiteral("Qt1")).toLongLong(), -3);
    EXPECT_DOUBLE_EQ(t->valor(0, QStringLiteral("Vl1")).toDouble(), -2469.0);
    EXPECT_DOUBLE_EQ(t->valor(6, QStringLiteral("Vl1")).toDouble(), 4938.0);
    EXPECT_DOUBLE_EQ(t->valor(3, QStringLiteral("Tx1")).toDouble(), 0.18);
    EXPECT_EQ(t->valor(2, QStringLiteral("At1")).toBool(), true);
    EXPECT_EQ(t->valor(1, QStringLiteral("At1")).toBool(), false);
    EXPECT_EQ(t->valor(4, QStringLiteral("Razão1")).toString(), QStringLiteral("ação"));
    for (int c = 0; c < 7; ++c)
        EXPECT_FALSE(t->valor(7, c).isValid()) << c;
    EXPECT_FALSE(t->valor(0, QStringLiteral("Inexistente")).isValid());
}

TEST(TabelaParadoxTest, TabelaVaziaEArquivosDanificados)
{
    auto vazia = TabelaParadox::Ler(teste::TabelaParadoxTeste(camposExemplo(), {}));
    ASSERT_TRUE(vazia);
    EXPECT_EQ(vazia->quantidade(), 0);

    QList<QVariantList> linhas{{QByteArray("x"), QDate(2010, 1, 1), 1, 1.0, 1.0, true, QByteArray("y")}};
    const QByteArray bom = teste::TabelaParadoxTeste(camposExemplo(), linhas);
    EXPECT_FALSE(TabelaParadox::Ler(bom.left(40)));
    QByteArray laco = bom;
    teste::poe16(laco, 2048, 1);  // o bloco aponta para si mesmo
    auto t = TabelaParadox::Ler(laco);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->quantidade(), 1);
    QByteArray registroErrado = bom;
    teste::poe16(registroErrado, 0, 999);
    EXPECT_FALSE(TabelaParadox::Ler(registroErrado));

    // Bytes ao acaso no cabeçalho e nos blocos: erro ou leitura, nunca fora dos limites.
    std::mt19937 g(7);
    for (int i = 0; i < 2000; ++i) {
        QByteArray b = bom;
        for (int m = 0; m < 4; ++m)
            b[qsizetype(g() % quint32(b.size()))] = char(g());
        (void)TabelaParadox::Ler(b);
    }
}

} // namespace
