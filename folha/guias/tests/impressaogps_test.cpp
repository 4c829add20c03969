// O formulário da GPS pelo texto das folhas (uma folha por guia, duas vias, os
// quadros com os valores da guia e o aviso) e o demonstrativo do controle mensal.
#include "folha/guias/guiagps.h"

#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

// A biblioteca de fontes do sistema guarda os seus caches até o fim do programa.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace folha::guias {
namespace {

using platform::report::pageTextLines;

int vezesNaFolha(const platform::report::Page &p, const QString &texto)
{
    int n = 0;
    for (const QString &l : pageTextLines(p))
        n += int(l.count(texto));
    return n;
}

GuiaGps guiaTeste(const char *nome, const char *valor)
{
    GuiaGps g;
    g.campo1a = QString::fromUtf8(nome);
    g.campo3 = QStringLiteral("2100");
    g.campo4 = QStringLiteral("03/2010");
    g.campo5 = QStringLiteral("12345678000190");
    g.campo6 = *Moeda::parse(valor);
    g.campo9 = *Moeda::parse("50");
    g.campo10Valor = *Moeda::parse("4,505");
    g.campo11Valor = g.campo6 + g.campo9 + g.campo10Valor;
    g.observacao1 = QStringLiteral("01/10 a 03/10  OBS");
    return g;
}

TEST(ImpressaoGps, UmaFolhaPorGuiaComDuasVias)
{
    const auto doc = ImpressaoGps({guiaTeste("PADARIA BOM PÃO", "1234,56"), guiaTeste("MERCADO DOIS", "100")});
    ASSERT_EQ(doc.pageCount(), 2);
    const auto &p = doc.pages[0];
    for (const char *t : {"Guia da Previdência Social - GPS", "1. Nome ou Razão Social/Fone/Endereço:",
                          "(Uso exclusivo INSS)", "12. Autenticação Bancária", "Instruções para preenchimento",
                          "seja igual ou superior ao valor mínimo fixado.", "PADARIA BOM PÃO", "1.234,56", "2100",
                          "03/2010", "12345678000190", "01/10 a 03/10  OBS"})
        EXPECT_EQ(vezesNaFolha(p, QString::fromUtf8(t)), 2) << t;
    // Total: 1234,56 + 50 + 4,505 impresso com dois decimais.
    EXPECT_EQ(vezesNaFolha(p, QStringLiteral("1.289,07")), 2);
    EXPECT_EQ(vezesNaFolha(p, QStringLiteral("4,51")), 2);
    EXPECT_EQ(vezesNaFolha(p, QStringLiteral("MERCADO DOIS")), 0);
    EXPECT_EQ(vezesNaFolha(doc.pages[1], QStringLiteral("MERCADO DOIS")), 2);
}

TEST(ImpressaoGps, DemonstrativoUmaLinhaPorMes)
{
    EmpresaGps e;
    e.codigo = QStringLiteral("0001");
    e.razaoSocial = QStringLiteral("PADARIA BOM PÃO");
    e.cgcMf = QStringLiteral("12345678000190");
    std::vector<LinhaControleGps> c(2);
    c[0].mes.competencia = QStringLiteral("01/10");
    c[0].mes.segurados = c[0].mes.totalLiquido = *Moeda::parse("10");
    c[0].saldo.mesAcumulado = TextoMesAcumulado();
    c[1].mes.competencia = QStringLiteral("02/10");
    c[1].mes.segurados = c[1].mes.totalLiquido = *Moeda::parse("27,35");
    c[1].saldo.sTotalLiquido = *Moeda::parse("37,35");
    c[1].saldo.mesAcumulado = QStringLiteral("01/10 a 02/10");
    const auto doc = DemonstrativoGps(e, c, QDateTime(QDate(2010, 3, 5), QTime(10, 0)));
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList linhas = pageTextLines(doc.pages[0]);
    const QString tudo = linhas.join(u'\n');
    for (const char *t : {"DEMONSTRATIVO DE GPS ACUMULADA", "Empresa: 0001 - PADARIA BOM PÃO", "CGC/MF: 12345678000190",
                          "LÍQ. A RECOLHER", "Valores acumulados em mês posterior.", "05/03/2010"})
        EXPECT_TRUE(tudo.contains(QString::fromUtf8(t))) << t;
    const auto linha = std::find_if(linhas.begin(), linhas.end(), [](const QString &l) { return l.trimmed().startsWith(u"02/10"); });
    ASSERT_NE(linha, linhas.end()) << tudo.toStdString();
    EXPECT_TRUE(linha->contains(QStringLiteral("27,35"))) << linha->toStdString();
    EXPECT_TRUE(linha->contains(QStringLiteral("01/10 a 02/10")));
    EXPECT_TRUE(linha->contains(QStringLiteral("37,35")));
}

} // namespace
} // namespace folha::guias
