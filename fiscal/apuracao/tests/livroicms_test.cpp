// O livro de apuração do ICMS pelo texto das folhas: um mês feito à mão (linhas por
// CFOP, grupos, outros valores e saldo), os totais conferidos com uma soma à parte,
// um mês sem notas e o livro de um mês apurado das notas dos livros.
#include "fiscal/apuracao/livroicms.h"
#include "fiscal/apuracao/tests/fechamento_fixture.h"
#include "fiscal/tabelas/campos.h"
#include "platform/report/displayformat.h"
#include "platform/report/exports.h"
#include "platform/report/tests/layoutcheck.h"
#include "platform/ui/tests/testapplication.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace fiscal::apuracao::testes {
namespace {

QStringList textosLivro(std::initializer_list<const char *> textos)
{
    QStringList r;
    for (const char *t : textos)
        r << QString::fromUtf8(t);
    return r;
}

using platform::report::pageTextLines;

QString reaisTeste(Currency v)
{
    return platform::report::formatCurrency(v, u"#,##0.00");
}

// A primeira linha da folha que contém o texto, a partir de `desde`; -1 sem ela.
int indiceLinha(const QStringList &linhas, const QString &texto, int desde = 0)
{
    for (int i = desde; i < linhas.size(); ++i)
        if (linhas[i].contains(texto))
            return i;
    return -1;
}

// As palavras da linha depois do rótulo.
QStringList depoisDe(const QString &linha, const QString &rotulo)
{
    const int p = linha.indexOf(rotulo);
    if (p < 0)
        return {};
    return linha.mid(p + rotulo.size()).split(u' ', Qt::SkipEmptyParts);
}

struct LinhaMao {
    const char *cfop, *vc, *bc, *icms, *isentas, *outras;
};

// Março, folha 7: entradas do estado e de outros estados, saídas, e um CFOP 4999
// que entra no débito mas em nenhum grupo.
const LinhaMao kMesMao[] = {
    {"1102", "5000,00", "5000,00", "600,00", "0", "0"},
    {"1403", "1500,00", "0", "0", "0", "1500,00"},
    {"2102", "3000,00", "3000,00", "210,00", "0", "0"},
    {"4999", "100,00", "100,00", "18,00", "0", "0"},
    {"5102", "10000,00", "10000,00", "1800,00", "0", "0"},
    {"5405", "1234,56", "0", "0", "0", "1234,56"},
    {"6102", "2000,00", "2000,00", "240,00", "0", "0"},
};

DadosLivroIcms mesFeitoAMao()
{
    DadosLivroIcms d;
    d.razaoSocial = QStringLiteral("COMERCIAL EXEMPLO LTDA");
    d.inscricaoEstadual = QStringLiteral("110042490114");  // só os algarismos, como o cadastro guarda
    d.uf = QStringLiteral("SP");
    d.cnpj = QStringLiteral("11222333000181");  // como o cadastro guarda: só os algarismos
    d.exercicio = QStringLiteral("2026");
    d.mes = 3;
    d.folhaInicial = 7;
    for (const LinhaMao &l : kMesMao)
        d.cfops.push_back({QString::fromLatin1(l.cfop),
                           {Reais(l.vc), Reais(l.bc), Reais(l.icms), Reais(l.isentas), Reais(l.outras)}});
    d.outrosDebitos.historicos[0] = QStringLiteral("Diferença de alíquota");
    d.outrosDebitos.valores[0] = Reais("50");
    d.outrosDebitos.total = Reais("50");
    d.deducoes.historicos[0] = QStringLiteral("Incentivo cultural");
    d.deducoes.valores[0] = Reais("100");
    d.deducoes.total = Reais("100");
    // Débitos: 1.800 + 240 + 18 + 50 = 2.108; créditos: 600 + 210 = 810.
    d.saldo = CalcularSaldoIcms(Reais("2108"), Reais("810"), Reais("200"), Reais("100"));
    return d;
}

TEST(LivroApuracaoIcms, MesFeitoAMaoComTotaisConferidos)
{
    const DadosLivroIcms d = mesFeitoAMao();
    const platform::report::Document doc = LivroApuracaoIcms(d, QDateTime(QDate(2026, 4, 10), QTime(9, 0)));
    // Títulos sobre as suas colunas, sem textos colados nem encostados na moldura
    // (VORN_CAPTURA=<pasta> grava o livro em PDF para ser visto).
    const QStringList falhas = platform::report::checks::documentFaults(doc, QStringLiteral("livroicms"));
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
    EXPECT_NEAR(doc.pages[0].size.width(), platform::report::mm(215.9), 0.5) << "folha carta";
    EXPECT_NEAR(doc.pages[0].size.height(), platform::report::mm(279.4), 0.5);
    EXPECT_TRUE(platform::report::pageTextLines(doc.pages[0]).join(u'\n').contains(QStringLiteral("11.222.333/0001-81")));
    EXPECT_TRUE(platform::report::pageTextLines(doc.pages[0]).join(u'\n').contains(QStringLiteral("110.042.490.114")))
        << "a inscrição estadual com a máscara da UF";
    {
        // Os nomes das colunas de valores terminam onde terminam os valores da coluna.
        using platform::report::checks::inkOf;
        std::vector<double> finsDosValores;
        std::map<QString, double> finsDosTitulos;
        const QRegularExpression valor(QStringLiteral("^[0-9.]+,[0-9]{2}$"));
        for (const auto &item : doc.pages[0].items)
            if (const auto *t = std::get_if<platform::report::TextItem>(&item)) {
                if (valor.match(t->text).hasMatch())
                    finsDosValores.push_back(inkOf(*t).right);
                else
                    finsDosTitulos[t->text] = inkOf(*t).right;
            }
        for (const char16_t *titulo : {u"** CONTÁBEIS **", u"* BASE DE CÁLCULO", u"IMPOSTO CREDITADO *",
                                       u"* ISENTAS OU N/TRIBUTADAS", u"OUTRAS *"}) {
            const QString t = QString::fromUtf16(titulo);
            ASSERT_TRUE(finsDosTitulos.count(t)) << t.toStdString();
            const double fim = finsDosTitulos[t];
            EXPECT_TRUE(std::any_of(finsDosValores.begin(), finsDosValores.end(),
                                    [fim](double v) { return std::abs(v - fim) < platform::report::mm(0.5); }))
                << t.toStdString() << " fora da sua coluna";
        }
    }
    ASSERT_EQ(doc.pageCount(), 2);
    const QStringList p1 = pageTextLines(doc.pages[0]);
    const QStringList p2 = pageTextLines(doc.pages[1]);

    EXPECT_GE(indiceLinha(p1, QStringLiteral("REGISTRO DE APURAÇÃO DO ICMS")), 0);
    EXPECT_GE(indiceLinha(p1, QStringLiteral("COMERCIAL EXEMPLO LTDA")), 0);
    EXPECT_GE(indiceLinha(p1, QStringLiteral("110.042.490.114")), 0);
    EXPECT_GE(indiceLinha(p1, QStringLiteral("11.222.333/0001-81")), 0);
    EXPECT_TRUE(p1[indiceLinha(p1, QStringLiteral("FOLHA Nº"))].contains(QStringLiteral("0007")));
    EXPECT_TRUE(p1[indiceLinha(p1, QStringLiteral("MÊS/ANO"))].contains(QStringLiteral("Março/2026")));

    // A ordem da folha: entradas, suas linhas, subtotais; saídas, suas linhas, subtotais.
    const int entradas = indiceLinha(p1, QStringLiteral("ENTRADAS"));
    const int l1102 = indiceLinha(p1, QStringLiteral("1102"));
    const int l2102 = indiceLinha(p1, QStringLiteral("2102"));
    const int subEntradas = indiceLinha(p1, QStringLiteral("SUBTOTAIS ENTRADAS"));
    const int saidas = indiceLinha(p1, QStringLiteral("SAÍDAS"), subEntradas + 1);
    const int l5102 = indiceLinha(p1, QStringLiteral("5102"));
    const int l6102 = indiceLinha(p1, QStringLiteral("6102"));
    const int subSaidas = indiceLinha(p1, QStringLiteral("SUBTOTAIS SAÍDAS"));
    ASSERT_TRUE(entradas >= 0 && entradas < l1102 && l1102 < l2102 && l2102 < subEntradas && subEntradas < saidas &&
                saidas < l5102 && l5102 < l6102 && l6102 < subSaidas)
        << p1.join(u'\n').toStdString();
    EXPECT_EQ(indiceLinha(p1, QStringLiteral("4999")), -1);
    EXPECT_GE(indiceLinha(p1, QStringLiteral("OPERAÇÕES COM CRÉDITO DO IMPOSTO")), 0);
    EXPECT_GE(indiceLinha(p1, QStringLiteral("OPERAÇÕES COM DÉBITO DO IMPOSTO")), 0);
    EXPECT_EQ(depoisDe(p1[l1102], QStringLiteral("1102")),
              textosLivro({"5.000,00", "5.000,00", "600,00", "0,00", "0,00"}));
    EXPECT_EQ(depoisDe(p1[indiceLinha(p1, QStringLiteral("5405"))], QStringLiteral("5405")),
              textosLivro({"1.234,56", "0,00", "0,00", "0,00", "1.234,56"}));

    // Os totais contra uma soma feita à parte das linhas do mês.
    std::array<Currency, 5> somaEntradas{}, somaSaidas{}, grupo2{};
    for (const LinhaMao &l : kMesMao) {
        const Currency v[] = {Reais(l.vc), Reais(l.bc), Reais(l.icms), Reais(l.isentas), Reais(l.outras)};
        const char g = l.cfop[0];
        for (size_t i = 0; i < 5; ++i) {
            if (g == '1' || g == '2' || g == '3')
                somaEntradas[i] += v[i];
            if (g == '5' || g == '6' || g == '7')
                somaSaidas[i] += v[i];
            if (g == '2')
                grupo2[i] += v[i];
        }
    }
    const auto textos = [](const std::array<Currency, 5> &s) {
        QStringList t;
        for (Currency v : s)
            t << reaisTeste(v);
        return t;
    };
    const int totEntradas = indiceLinha(p1, QStringLiteral("TOTAIS"), subEntradas + 1);
    const int totSaidas = indiceLinha(p1, QStringLiteral("TOTAIS"), subSaidas + 1);
    ASSERT_TRUE(totEntradas > subEntradas && totEntradas < saidas && totSaidas > subSaidas);
    EXPECT_EQ(depoisDe(p1[totEntradas], QStringLiteral("TOTAIS")), textos(somaEntradas));
    EXPECT_EQ(depoisDe(p1[totSaidas], QStringLiteral("TOTAIS")), textos(somaSaidas));
    EXPECT_EQ(textos(somaEntradas), textosLivro({"9.500,00", "8.000,00", "810,00", "0,00", "1.500,00"}));
    EXPECT_EQ(textos(somaSaidas), textosLivro({"13.234,56", "12.000,00", "2.040,00", "0,00", "1.234,56"}));
    const int g200 = indiceLinha(p1, QStringLiteral("DE OUTROS"), subEntradas);
    ASSERT_GT(g200, subEntradas);
    EXPECT_EQ(depoisDe(p1[g200], QStringLiteral("DE OUTROS")), textos(grupo2));

    // O resumo da apuração, na folha seguinte.
    EXPECT_GE(indiceLinha(p2, QStringLiteral("RESUMO DA APURAÇÃO DO IMPOSTO")), 0);
    EXPECT_TRUE(p2[indiceLinha(p2, QStringLiteral("FOLHA Nº"))].contains(QStringLiteral("0008")));
    const struct {
        const char *rotulo, *valor;
    } linhas[] = {
        {"001 - POR SAÍDAS/PRESTAÇÕES COM DÉBITO DO IMPOSTO", "2.058,00"},
        {"002 - OUTROS DÉBITOS", "50,00"},
        {"Diferença de alíquota", "50,00"},
        {"003 - ESTORNO DE CRÉDITOS", "0,00"},
        {"004 - SUBTOTAL", "2.108,00"},
        {"005 - POR ENTRADAS/AQUISIÇÕES COM CRÉDITO DO IMPOSTO", "810,00"},
        {"008 - SUBTOTAL", "810,00"},
        {"009 - SALDO CREDOR DO PERÍODO ANTERIOR", "200,00"},
        {"010 - TOTAL", "1.010,00"},
        {"011 - SALDO DEVEDOR (DÉBITO MENOS CRÉDITO)", "1.098,00"},
        {"012 - DEDUÇÕES", "100,00"},
        {"Incentivo cultural", "100,00"},
        {"013 - IMPOSTO A RECOLHER", "998,00"},
        {"A TRANSPORTAR P/ O PERÍODO SEGUINTE", "0,00"},
    };
    for (const auto &l : linhas) {
        const int i = indiceLinha(p2, QString::fromUtf8(l.rotulo));
        ASSERT_GE(i, 0) << l.rotulo;
        EXPECT_EQ(depoisDe(p2[i], QString::fromUtf8(l.rotulo)).value(0), QString::fromUtf8(l.valor)) << l.rotulo;
    }
    for (const char *t : {"INFORMAÇÕES COMPLEMENTARES", "GUIAS DE RECOLHIMENTO", "GUIA DE INFORMAÇÃO (GIA)",
                          "ÓRGÃO ARRECADADOR", "LOCAL DA ENTREGA (BANCO/REPARTIÇÃO)", "OBSERVAÇÕES:"})
        EXPECT_GE(indiceLinha(p2, QString::fromUtf8(t)), 0) << t;

    // As palavras dos quadros, uma letra por linha na borda esquerda.
    qsizetype margem = 1000;
    for (const QString &l : p2)
        if (!l.trimmed().isEmpty())
            margem = std::min(margem, l.indexOf(l.trimmed()));
    QString vertical;
    for (const QString &l : p2) {
        const QString t = l.trimmed();
        if (!t.isEmpty() && l.indexOf(t) < margem + 3 && (t.size() == 1 || t[1] == u' '))
            vertical += t[0];
    }
    EXPECT_EQ(vertical, QStringLiteral("DÉBITOCRÉDITOSALDO")) << p2.join(u'\n').toStdString();
}

// Um mês sem notas: nenhuma linha de CFOP, subtotais zerados, e o saldo só dos
// outros valores e do saldo anterior.
TEST(LivroApuracaoIcms, MesSemNotas)
{
    DadosLivroIcms d;
    d.exercicio = QStringLiteral("2026");
    d.mes = 12;
    d.outrosCreditos.total = Reais("30");
    d.saldo = CalcularSaldoIcms(Reais("0"), Reais("30"), Reais("70"), Reais("0"));
    const platform::report::Document doc = LivroApuracaoIcms(d);
    ASSERT_EQ(doc.pageCount(), 2);
    const QStringList p1 = pageTextLines(doc.pages[0]);
    const QStringList p2 = pageTextLines(doc.pages[1]);
    const int cab = indiceLinha(p1, QStringLiteral("OUTRAS *"));
    const int sub = indiceLinha(p1, QStringLiteral("SUBTOTAIS ENTRADAS"));
    ASSERT_GT(cab, 0);
    EXPECT_EQ(sub, cab + 1) << p1.join(u'\n').toStdString();
    const QStringList zeros = textosLivro({"0,00", "0,00", "0,00", "0,00", "0,00"});
    EXPECT_EQ(depoisDe(p1[indiceLinha(p1, QStringLiteral("TOTAIS"), sub + 1)], QStringLiteral("TOTAIS")), zeros);
    EXPECT_TRUE(p1[indiceLinha(p1, QStringLiteral("MÊS/ANO"))].contains(QStringLiteral("Dezembro/2026")));
    EXPECT_EQ(depoisDe(p2[indiceLinha(p2, QStringLiteral("010 - TOTAL"))], QStringLiteral("010 - TOTAL")).value(0),
              QStringLiteral("100,00"));
    EXPECT_EQ(depoisDe(p2[indiceLinha(p2, QStringLiteral("A TRANSPORTAR"))],
                       QStringLiteral("A TRANSPORTAR P/ O PERÍODO SEGUINTE"))
                  .value(0),
              QStringLiteral("100,00"));
}

// O livro do mês apurado das notas: o resumo por CFOP e os históricos lidos das
// tabelas depois da apuração.
TEST_F(FechamentoTeste, LivroDoMesApuradoDasNotas)
{
    nota(dm2->Saidas, "10/02", "5102", "6000", "", "600");
    nota(dm2->Saidas, "12/02", "5102", "2000", "", "200");
    nota(dm2->Entradas, "14/02", "2102", "3000", "", "300");
    nota(dm2->Entradas, "15/03", "1102", "9999", "", "999");  // outro mês
    auto conjuntos = AbrirTabelasApuracaoIcms(*dm2, amb.pasta.path(), amb.pasta.path(), amb.codigo);
    ASSERT_TRUE(conjuntos.ok());
    const ConjuntosApuracaoIcms &c = *conjuntos;
    ASSERT_TRUE(GravarMes(*c.outrosValores, 2,
                          {{QString(fiscal::campos::ValorDeducoes1), Reais("100")},
                           {QString(fiscal::campos::TotalDeducoes), Reais("100")}})
                    .ok());
    ASSERT_TRUE(c.outrosValores->locate(fiscal::campos::Mes, {QStringLiteral("02")}).valueOr(false));
    ASSERT_TRUE(c.outrosValores->edit().ok());
    c.outrosValores->field(fiscal::campos::HistDeducoes1).setAsString(QStringLiteral("Programa de incentivo"));
    ASSERT_TRUE(c.outrosValores->post().ok());

    auto saldo = ApurarIcms(c, 2);
    ASSERT_TRUE(saldo.ok());
    auto dados = LerDadosLivroIcms(c, 2);
    ASSERT_TRUE(dados.ok());
    ASSERT_EQ(dados->cfops.size(), 2u);
    EXPECT_EQ(dados->cfops[0].cfop, QStringLiteral("2102"));
    EXPECT_EQ(dados->cfops[1].cfop, QStringLiteral("5102"));
    EXPECT_EQ(dados->cfops[1].valores.valorContabil, Reais("8000"));
    EXPECT_EQ(dados->deducoes.historicos[0], QStringLiteral("Programa de incentivo"));
    EXPECT_EQ(dados->deducoes.total, Reais("100"));

    DadosLivroIcms d = *dados;
    d.exercicio = amb.exercicio;
    d.saldo = saldo.valor();
    const QStringList p2 = pageTextLines(LivroApuracaoIcms(d).pages.at(1));
    const int i = indiceLinha(p2, QStringLiteral("013 - IMPOSTO A RECOLHER"));
    ASSERT_GE(i, 0);
    // 800 de débito - 300 de crédito - 100 de deduções.
    EXPECT_EQ(depoisDe(p2[i], QStringLiteral("013 - IMPOSTO A RECOLHER")).value(0), QStringLiteral("400,00"));
    EXPECT_GE(indiceLinha(p2, QStringLiteral("Programa de incentivo")), 0);
}

} // namespace
} // namespace fiscal::apuracao::testes

// A biblioteca de fontes do sistema guarda os seus caches até o fim do programa.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }
