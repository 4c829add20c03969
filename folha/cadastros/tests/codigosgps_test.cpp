// A lista dos códigos de pagamento da GPS do cadastro de empresas.
#include "folha/cadastros/codigosgps.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace folha::cadastros {
namespace {

// A lista traz cada código uma vez, na ordem, como "código -  descrição" ou só o
// código; as linhas a mais de uma descrição começam com brancos e não são códigos.
TEST(CodigosGps, ListaDoCadastroNaOrdemComADescricaoOficial)
{
    auto linhas = LinhasCodigosGps();
    ASSERT_TRUE(linhas.ok()) << linhas.error().text().toStdString();
    QStringList codigos;
    const QRegularExpression formato(QStringLiteral("^(\\d{4})( -  \\S.*)?$"));
    for (const QString &l : *linhas) {
        if (ContinuacaoCodigoGps(l)) {
            EXPECT_FALSE(codigos.isEmpty()) << l.toStdString();
            EXPECT_FALSE(l.trimmed().isEmpty()) << l.toStdString();
            continue;
        }
        const auto m = formato.match(l);
        ASSERT_TRUE(m.hasMatch()) << l.toStdString();
        codigos << m.captured(1);
    }
    const QStringList esperados = QStringLiteral(
        "1007 1104 1120 1147 1201 1406 1457 1503 1554 1600 1651 1708 2003 2100 2119 2208 2216 2305 2321 2402 2429 "
        "2437 2500 2607 2615 2631 2640 2658 2682 2704 2712 2801 2810 2909 2917 3000 3107 3204 4006 4103 4200 4308 "
        "6009 6106 6203 6300 6408 6432 6440 6459 6467 8001 8109 8133 8141 8150 8168 8176 8206 8257 9008")
                                      .split(QLatin1Char(' '));
    EXPECT_EQ(codigos, esperados);

    struct Caso {
        const char *linha;
    };
    const Caso casos[] = {
        {"1007 -  Contribuinte Individual – Recolhimento Mensal NIT/PIS/PASEP"},
        {"1120 -  Contribuinte Individual – Recolhimento Mensal – Com dedução de 45% (Lei nº 9.876/1999) – "
         "NIT/PIS/PASEP"},
        {"1406 -  Facultativo Mensal - NIT/PIS/PASEP"},
    };
    for (const Caso &c : casos)
        EXPECT_TRUE(linhas->contains(QString::fromUtf8(c.linha))) << c.linha;
}

} // namespace
} // namespace folha::cadastros
