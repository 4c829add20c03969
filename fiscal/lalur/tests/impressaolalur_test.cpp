#include "fiscal/lalur/impressaolalur.h"
#include "fiscal/balancos/tests/paginas.h"
#include "fiscal/lalur/tests/lalur_fixture.h"

#include <gtest/gtest.h>

namespace fiscal::lalur {
namespace {

using balancos::testes::LinhasDaPagina;
using balancos::testes::TextoDoDocumento;
using testes::reais;

balancos::EmpresaContabil empresa()
{
    balancos::EmpresaContabil e;
    e.razaoSocial = QStringLiteral("COMERCIO TESTE LTDA");
    e.razaoSocial60 = QStringLiteral("COMERCIO TESTE LIMITADA - MATRIZ");
    e.cnpj = QStringLiteral("12.345.678/0001-90");
    e.inscricaoEstadual = QStringLiteral("16.123.456-7");
    e.escritorio = QStringLiteral("ESCRITORIO CONTABIL");
    return e;
}

const std::vector<Ajuste> kAjustes = {
    {QDate(2010, 1, 5), QStringLiteral("MULTAS INDEDUTIVEIS"), QStringLiteral("JANEIRO"), reais(1000), {}, {}},
    {QDate(2010, 2, 9), QStringLiteral("BRINDES"), {}, reais(250.5), {}, {}},
    {QDate(2010, 3, 20), QStringLiteral("PREJUIZO DE 2009"), {}, {}, {}, reais(200)},
};

TEST(ImpressaoLalur, DemonstracaoNumeraOsAjustesDeCadaColuna)
{
    Demonstracao d;
    d.Mes = QStringLiteral("03");
    d.LucroPrejuizoLiqExerc = reais(50000);
    d.TotalAdicoes = reais(1250.5);
    d.TotalCompensacoes = reais(200);
    RecalcularLucroReal(d);
    d.Historico[0] = QStringLiteral("Lucro Real em UFIR:");
    QStringList vistas;
    for (const LinhaDemonstracao &l : LinhasDemonstracao(d, kAjustes))
        vistas << (l.item + u'|' + l.texto + u'|' + (l.valor ? ValorContabil(*l.valor) : QString()));
    // Sem exclusões: o título e o total do item 3, sem linhas numeradas.
    const QStringList esperadas = {
        QStringLiteral("|DEMONSTRAÇÃO DO LUCRO REAL|"),
        QStringLiteral("|1. Lucro Líquido ou Prejuízo Líquido do Exercício|50000,00"),
        QStringLiteral("|2. Mais: Adições|"),
        QStringLiteral("2.1|MULTAS INDEDUTIVEIS|1000,00"),
        QStringLiteral("2.2|BRINDES|250,50"),
        QStringLiteral("|Total das Adições|1250,50"),
        QStringLiteral("|3. Menos: Exclusões|"),
        QStringLiteral("|Total das Exclusões|0,00"),
        QStringLiteral("|4. SubTotal|51250,50"),
        QStringLiteral("|5. Menos: Compensações|"),
        QStringLiteral("5.1|PREJUIZO DE 2009|200,00"),
        QStringLiteral("|Total das Compensações|200,00"),
        QStringLiteral("|6. Lucro Real ou Prejuízo Fiscal a Compensar|51050,50"),
        QStringLiteral("||"),
        QStringLiteral("|Lucro Real em UFIR:|"),
    };
    ASSERT_EQ(vistas.size(), esperadas.size() + kLinhasInformacao - 1);
    EXPECT_EQ(vistas.mid(0, esperadas.size()), esperadas);

    const auto doc = ImprimirLalurDemonstracao({d}, kAjustes, empresa(), {QStringLiteral("31/03/2010"), 7});
    const QStringList pagina = LinhasDaPagina(doc);
    // A demonstração imprime a razão social do cadastro, não a de 60 caracteres.
    EXPECT_TRUE(pagina.contains(QStringLiteral("EMPRESA: COMERCIO TESTE LTDA FOLHA Nº 0007"))) << pagina.join(u'\n').toStdString();
    EXPECT_TRUE(pagina.contains(QStringLiteral("2.2 BRINDES 250,50")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("6. Lucro Real ou Prejuízo Fiscal a Compensar 51.050,50")));
}

TEST(ImpressaoLalur, AjustesUmaLinhaPorAjusteDoPeriodo)
{
    const auto doc = ImprimirLalurAjustes(kAjustes, empresa(), {QStringLiteral("31/03/2010"), 1});
    const QString texto = TextoDoDocumento(doc);
    EXPECT_TRUE(texto.contains(QStringLiteral("EMPRESA: COMERCIO TESTE LIMITADA - MATRIZ FOLHA Nº 0001"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("DATA: 31/03/2010")));
    EXPECT_TRUE(texto.contains(QStringLiteral("05/01/2010 MULTAS INDEDUTIVEIS JANEIRO 1.000,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("20/03/2010 PREJUIZO DE 2009 200,00")));
}

// A inscrição estadual gravada só com os algarismos sai com a máscara da UF.
TEST(ImpressaoLalur, InscricaoEstadualComAMascaraDaUf)
{
    balancos::EmpresaContabil e = empresa();
    e.inscricaoEstadual = QStringLiteral("0623079040081");
    e.uf = QStringLiteral("MG");
    const QString texto = TextoDoDocumento(ImprimirLalurAjustes(kAjustes, e, {QStringLiteral("31/03/2010"), 1}));
    EXPECT_TRUE(texto.contains(QStringLiteral("INSCR. EST. 062.307.904/0081"))) << texto.toStdString();
}

TEST(ImpressaoLalur, ParteBComSaldoCorridoPorConta)
{
    const auto linha = [](const char *conta, double anterior, QDate data, double deb, double cred) {
        LinhaParteB l;
        l.CodCta = QString::fromLatin1(conta);
        l.DescrCta = QStringLiteral("CONTA ") + l.CodCta;
        l.SaldoInicial = reais(anterior);
        l.Data = data;
        l.ValorDeb = reais(deb);
        l.ValorCred = reais(cred);
        l.DebCred = deb ? QStringLiteral("D") : QStringLiteral("C");
        return l;
    };
    std::vector<LinhaParteB> linhas = {linha("911.001-0", 50000, QDate(2010, 6, 30), 0, 1005),
                                       linha("911.001-0", 50000, QDate(2010, 12, 31), 60000, 0),
                                       linha("911.004-0", -700, QDate(2010, 12, 31), 0, 100)};
    linhas[0].Hist = {QStringLiteral("Correção monetária do saldo"), QStringLiteral("(102 ÷ 100) = 1,0201")};
    linhas[0].LalurMesRef = QStringLiteral("Junho/2010");
    linhas[0].LalurValorCorrigir = reais(50000);
    linhas[0].LalurCoeficiente = 1.0201;
    EXPECT_EQ(SaldosCorridosParteB(linhas), (std::vector<Currency>{reais(51005), reais(-8995), reais(-600)}));

    const auto doc = ImprimirLalurParteB(linhas, empresa(), {QStringLiteral("31/12/2010"), 1});
    ASSERT_EQ(doc.pageCount(), 1);
    const QString texto = TextoDoDocumento(doc);
    EXPECT_TRUE(texto.contains(QStringLiteral("911.001-0 CONTA 911.001-0 Saldo Anterior: 50.000,00 C"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("911.004-0 CONTA 911.004-0 Saldo Anterior: 700,00 D")));
    EXPECT_TRUE(texto.contains(
        QStringLiteral("30/06/2010 Correção monetária do saldo Junho/2010 50.000,00 1,0201 1.005,00 51.005,00 C C")));
    EXPECT_TRUE(texto.contains(QStringLiteral("(102 ÷ 100) = 1,0201")));
    EXPECT_TRUE(texto.contains(QStringLiteral("31/12/2010 60.000,00 8.995,00 D D")));
}

} // namespace
} // namespace fiscal::lalur
