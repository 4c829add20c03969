// A impressão da DAMEF: as três folhas com os valores da declaração nas linhas
// certas, o bloco do exterior sem transferências, e o texto da colagem das contas.
#include "fiscal/damef/impressaodamef.h"

#include "fiscal/tabelas/campos.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

namespace fiscal::damef {
namespace {

/// Os textos impressos de uma folha, na ordem das faixas e dos elementos.
QStringList textos(const platform::report::Page &p)
{
    QStringList r;
    for (const auto &b : p.bands)
        for (const auto &c : b.cells)
            r << c.text;
    return r;
}

/// Os `n` textos que seguem o primeiro `rotulo` a partir de `de`.
QStringList depois(const QStringList &t, const QString &rotulo, int n, int de = 0)
{
    const int i = int(t.indexOf(rotulo, de));
    return i < 0 ? QStringList{QStringLiteral("<sem %1>").arg(rotulo)} : t.mid(i + 1, n);
}

TEST(ImpressaoDamef, TresFolhasComOsValoresNasLinhasDosRotulos)
{
    DeclaracaoDamef d = DeclaracaoZerada();
    d.entradas[QStringLiteral("IntVlrContabil_Compras")] = Currency::fromDouble(1234.5);
    d.entradas[QStringLiteral("IntVlrIcms_Compras")] = Currency::fromDouble(222.21);
    d.entradas[QStringLiteral("ExtVlrOutras_Outros")] = Currency::fromDouble(80);
    d.saidas[QStringLiteral("ForaVlrBCIcms_Vendas")] = Currency::fromDouble(500);
    d.totais[QString(campos::DO_Fretes)] = Currency::fromDouble(70);
    d.totais[QString(campos::Said_SubContr)] = Currency::fromDouble(15);
    RecalcularTotais(d);
    const EmpresaDamef e{QStringLiteral("0001"), QStringLiteral("Padaria São João Ltda."),
                         QStringLiteral("12.345.678/0001-95"), QStringLiteral("0620012345678")};
    const auto doc = ImprimirDamef(d, e, QDate(2026, 1, 1), QDate(2026, 12, 31));
    ASSERT_EQ(doc.pageCount(), 3);

    const QStringList entradas = textos(doc.pages[0]);
    EXPECT_TRUE(entradas.contains(QStringLiteral("ENTRADAS")));
    EXPECT_EQ(depois(entradas, QStringLiteral("Empresa:"), 1), QStringList{e.razaoSocial});
    EXPECT_EQ(depois(entradas, QStringLiteral("Período:"), 3),
              (QStringList{QStringLiteral("01/01/2026"), QStringLiteral("a"), QStringLiteral("31/12/2026")}));
    EXPECT_EQ(depois(entradas, QStringLiteral("Compras"), 4),
              (QStringList{QStringLiteral("1.234,50"), QStringLiteral("0,00"), QStringLiteral("222,21"),
                           QStringLiteral("0,00")}));
    // Do exterior não há transferências: dois blocos com a linha, três sub-totais.
    EXPECT_EQ(entradas.count(QStringLiteral("Transferências")), 2);
    EXPECT_EQ(entradas.count(QStringLiteral("Sub - Total")), 3);
    const int exterior = int(entradas.indexOf(QStringLiteral("Do Exterior")));
    EXPECT_EQ(depois(entradas, QStringLiteral("Outros"), 4, exterior).last(), QStringLiteral("80,00"));
    EXPECT_EQ(depois(entradas, QStringLiteral("Total"), 4),
              (QStringList{QStringLiteral("1.234,50"), QStringLiteral("0,00"), QStringLiteral("222,21"),
                           QStringLiteral("80,00")}));

    const QStringList saidas = textos(doc.pages[1]);
    EXPECT_TRUE(saidas.contains(QStringLiteral("Operações com Débitos de ICMS")));
    const int fora = int(saidas.indexOf(QStringLiteral("De Outros Estados")));
    EXPECT_EQ(depois(saidas, QStringLiteral("Vendas"), 2, fora).last(), QStringLiteral("500,00"));

    const QStringList totais = textos(doc.pages[2]);
    EXPECT_TRUE(totais.contains(QStringLiteral("Microempresa e Empresa de Pequeno Porte")));
    EXPECT_EQ(depois(totais, QStringLiteral("Fretes / Carretos:"), 1), QStringList{QStringLiteral("70,00")});
    EXPECT_EQ(depois(totais, QStringLiteral("TOTAL:"), 1), QStringList{QStringLiteral("70,00")});
    EXPECT_EQ(depois(totais, QStringLiteral("Valor Contábil:"), 2),
              (QStringList{QStringLiteral("1.234,50"), QStringLiteral("0,00")}));
    EXPECT_EQ(depois(totais, QStringLiteral("Subcontratação de serviço de transporte "), 2),
              (QStringList{QStringLiteral("0,00"), QStringLiteral("15,00")}));
    EXPECT_EQ(depois(totais, QStringLiteral("TOTAL"), 2),
              (QStringList{QStringLiteral("0,00"), QStringLiteral("15,00")}));
}

TEST(ImpressaoDamef, ColagemConfirmaAsCatorzeContasComSeusRotulos)
{
    QStringList contas;
    for (int i = 1; i <= 14; ++i)
        contas << QStringLiteral("3.1.%1").arg(i);
    contas[5].clear();
    const QString t = TextoColarConfiguracao(contas);
    EXPECT_TRUE(t.startsWith(QStringLiteral("O sistema irá colar a configuração existente na memória.\rConfirma a "
                                            "operação?\r\rConfiguração:\r\rPro-Labore: 3.1.1\rSalários/Comissões: "
                                            "3.1.2\r")));
    EXPECT_TRUE(t.contains(QStringLiteral("\rTributos/Taxas: \rAluguéis/Condomínios: 3.1.7\r")));
    EXPECT_TRUE(t.endsWith(QStringLiteral("\rDespesas Gerais: 3.1.13\rOutras: 3.1.14")));
    EXPECT_EQ(t.count(u'\r'), 5 + 13);
}

} // namespace
} // namespace fiscal::damef
