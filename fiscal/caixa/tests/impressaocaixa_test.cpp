// A impressão do livro caixa: uma linha cujo histórico ou conta falta no cadastro
// sai com a descrição vazia; o saldo anterior e o saldo corrido de cada leiaute (o
// por conta parte do saldo da própria conta); um cabeçalho por dia; as folhas
// numeradas a partir da inicial; os totais do sintético; cada leiaute em A4, com os
// valores sem o ponto dos milhares, o CNPJ e a inscrição mascarados e os totais do
// período.
#include "fiscal/caixa/impressaocaixa.h"
#include "common/relatorios/tests/conferenciarelatorio.h"
#include "fiscal/caixa/livrocaixa.h"
#include "fiscal/caixa/tests/caixa_fixture.h"
#include "fiscal/tabelas/campos.h"
#include "platform/ui/tests/testapplication.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

// A configuração de fontes guarda caches até o fim do processo; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace fiscal::testes {
namespace {

using namespace fiscal::caixa;
namespace c = fiscal::campos;

Currency valorReais(double v) { return Currency::fromDouble(v); }

QStringList textos(const platform::report::Document &doc)
{
    QStringList t;
    for (const auto &p : doc.pages)
        for (const auto &item : p.items)
            if (const auto *ti = std::get_if<platform::report::TextItem>(&item))
                t << ti->text;
    return t;
}

TEST(FolhasCaixaTest, NumeroEPeriodo)
{
    EXPECT_EQ(NumeroFolhaCaixa(2, 1), QStringLiteral("0002"));
    EXPECT_EQ(NumeroFolhaCaixa(2, 2), QStringLiteral("0003"));
    EXPECT_EQ(NumeroFolhaCaixa(9999, 1), QStringLiteral("9999"));
    EXPECT_EQ(NumeroFolhaCaixa(9999, 2), QStringLiteral("10000"));
    EXPECT_EQ(SufixoPeriodoCaixa(QDate(2004, 12, 31)), QStringLiteral("31-12-2004"));
}

// O endereço do site à direita do cabeçalho de toda folha dos três leiautes, na linha
// do título; sem endereço configurado, a linha do título traz só o título.
TEST(FolhasCaixaTest, EnderecoDoSiteNoCabecalhoDeCadaFolha)
{
    // Linhas bastantes para o livro passar de uma folha em todo leiaute.
    LivroCaixaDoPeriodo livro;
    for (int i = 0; i < 90; ++i) {
        const QDate dia(2010, 3, 1 + i / 4);
        livro.linhas.push_back({i, dia, QStringLiteral("NF %1").arg(i), QStringLiteral("0010"),
                                QStringLiteral("VENDAS"), QStringLiteral("0100"), QStringLiteral("CAIXA"), {},
                                valorReais(10), {}, valorReais(10 * (i + 1))});
        livro.sinteticas.push_back({QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("HISTORICO"),
                                    valorReais(10), {}});
    }
    const QString site = QStringLiteral("https://www.vorn.com.br");
    struct Caso {
        LeiauteCaixa leiaute;
        QString site;
        QString linhaDoTitulo;
    };
    const Caso casos[] = {
        {LeiauteCaixa::Simples, site, QStringLiteral("LIVRO CAIXA https://www.vorn.com.br")},
        {LeiauteCaixa::Analitico, site, QStringLiteral("LIVRO CAIXA https://www.vorn.com.br")},
        {LeiauteCaixa::SinteticoPorHistorico, site, QStringLiteral("LIVRO CAIXA https://www.vorn.com.br")},
        {LeiauteCaixa::Simples, {}, QStringLiteral("LIVRO CAIXA")},
        {LeiauteCaixa::Analitico, {}, QStringLiteral("LIVRO CAIXA")},
        {LeiauteCaixa::SinteticoPorHistorico, {}, QStringLiteral("LIVRO CAIXA")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QStringLiteral("leiaute %1, site '%2'").arg(int(c.leiaute)).arg(c.site).toStdString());
        EmpresaLivroCaixa empresa{QStringLiteral("COMERCIO TESTE LTDA")};
        empresa.site = c.site;
        const auto doc = ImprimirLivroCaixa(livro, empresa, {c.leiaute, QDate(2010, 3, 1), QDate(2010, 3, 31)});
        ASSERT_GE(doc.pageCount(), 2);
        const QStringList falhas = comum::testes::FalhasDoRelatorio(doc, QStringLiteral("caixa"));
        EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
        for (int i = 0; i < doc.pageCount(); ++i) {
            const auto &pagina = doc.pages[size_t(i)];
            const QStringList linhas = platform::report::pageTextLines(pagina);
            // A primeira linha é a de "Processado por:" quando há escritório; aqui não há.
            ASSERT_FALSE(linhas.isEmpty());
            EXPECT_EQ(linhas.first().simplified(), c.linhaDoTitulo) << "folha " << i + 1;
            // O endereço encosta na margem direita, como o número da folha abaixo dele.
            for (const auto &item : pagina.items)
                if (const auto *ti = std::get_if<platform::report::TextItem>(&item); ti && ti->text == site) {
                    EXPECT_EQ(ti->align, platform::report::Align::Right);
                    EXPECT_GT(ti->box.left(), pagina.size.width() / 2) << "folha " << i + 1;
                }
        }
    }
}

class ImpressaoCaixaTest : public CaixaTeste {
protected:
    void lancar(const QDate &dia, double entrada, double saida, const char *hist, const char *conta,
                const char *complemento = "")
    {
        auto &cx = dm2->Caixa;
        ASSERT_TRUE(cx.append().ok());
        cx.field(c::Data).setAsDate(dia);
        cx.field(c::Entrada).setAsCurrency(valorReais(entrada));
        cx.field(c::Saida).setAsCurrency(valorReais(saida));
        cx.field(c::Diario_Conta_Creditada).setAsString(QString::fromLatin1(hist));
        cx.field(c::Diario_Conta_Debitada).setAsString(QString::fromLatin1(conta));
        cx.field(c::Descricao).setAsString(QString::fromLatin1(complemento));
        ASSERT_TRUE(cx.post().ok());
    }

    void mesDeMarco()
    {
        lancar(QDate(2010, 2, 10), 500, 0, "0010", "0100");
        lancar(QDate(2010, 2, 11), 0, 100, "0020", "0200");
        lancar(QDate(2010, 3, 5), 100, 0, "0010", "0100", "NF 1");
        lancar(QDate(2010, 3, 5), 0, 30, "0020", "0200", "NF 2");
        lancar(QDate(2010, 3, 6), 7, 0, "9999", "0777", "SEM CADASTRO");
        lancar(QDate(2010, 4, 1), 1, 0, "0010", "0100");
        ASSERT_TRUE(RecalculaSaldoDeTudo(dm2->Caixa));
    }

    LivroCaixaDoPeriodo ler(LeiauteCaixa leiaute, const QString &conta = {})
    {
        PedidoLivroCaixa p{leiaute, QDate(2010, 3, 1), QDate(2010, 3, 31), conta};
        auto r = LerLivroCaixa(dm2->Caixa, &historicos, &contas, p);
        EXPECT_TRUE(r) << r.error().text().toStdString();
        return r ? *r : LivroCaixaDoPeriodo{};
    }
};

TEST_F(ImpressaoCaixaTest, AnaliticoSaldoAnteriorELinhaSemCadastro)
{
    mesDeMarco();
    const auto livro = ler(LeiauteCaixa::Analitico);
    EXPECT_EQ(livro.saldoAnterior, valorReais(400));
    ASSERT_EQ(livro.linhas.size(), 3u);
    EXPECT_EQ(livro.linhas[0].descrHist, QStringLiteral("VENDA A VISTA"));
    EXPECT_EQ(livro.linhas[0].saldo, valorReais(500));
    EXPECT_EQ(livro.linhas[1].saldo, valorReais(470));
    // A linha cujo histórico e conta faltam nos cadastros sai, com a descrição vazia.
    EXPECT_EQ(livro.linhas[2].complemento, QStringLiteral("SEM CADASTRO"));
    EXPECT_EQ(livro.linhas[2].descrHist, QString());
    EXPECT_EQ(livro.linhas[2].descrConta, QString());
    EXPECT_EQ(livro.linhas[2].saldo, valorReais(477));

    PedidoLivroCaixa p{LeiauteCaixa::Analitico, QDate(2010, 3, 1), QDate(2010, 3, 31)};
    p.vezavInicial = 9999;
    const QStringList t = textos(ImprimirLivroCaixa(livro, {QStringLiteral("COMERCIO TESTE LTDA")}, p));
    EXPECT_TRUE(t.contains(QStringLiteral("9999")));
    EXPECT_TRUE(t.contains(QStringLiteral("FOLHA Nº")));
    EXPECT_TRUE(t.contains(QStringLiteral("Saldo anterior:")));
    EXPECT_TRUE(t.contains(QStringLiteral("400,00")));
    EXPECT_EQ(t.count(QStringLiteral("Movimento do Caixa de 05/03/2010")), 1);
    EXPECT_EQ(t.count(QStringLiteral("Movimento do Caixa de 06/03/2010")), 1);
    EXPECT_TRUE(t.contains(QStringLiteral("SEM CADASTRO")));
    EXPECT_TRUE(t.contains(QStringLiteral("477,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("Analítico - Período de 01/03/2010 a 31/03/2010")));
}

TEST_F(ImpressaoCaixaTest, SaldoAnteriorZeroNaoSai)
{
    lancar(QDate(2010, 3, 5), 100, 0, "0010", "0100");
    ASSERT_TRUE(RecalculaSaldoDeTudo(dm2->Caixa));
    const auto livro = ler(LeiauteCaixa::Simples);
    EXPECT_EQ(livro.saldoAnterior, Currency());
    const QStringList t = textos(ImprimirLivroCaixa(livro, {}, {LeiauteCaixa::Simples, QDate(2010, 3, 1),
                                                               QDate(2010, 3, 31)}));
    EXPECT_FALSE(t.contains(QStringLiteral("Saldo anterior:")));
    EXPECT_TRUE(t.contains(QStringLiteral("0002")));
}

TEST_F(ImpressaoCaixaTest, PorContaParteDoSaldoDaPropriaConta)
{
    mesDeMarco();
    const auto livro = ler(LeiauteCaixa::AnaliticoPorConta, QStringLiteral("0200"));
    // Antes de março a conta 0200 teve só a saída de 100,00.
    EXPECT_EQ(livro.saldoAnterior, valorReais(-100));
    ASSERT_EQ(livro.linhas.size(), 1u);
    EXPECT_EQ(livro.linhas[0].saldo, valorReais(-130));
}

TEST_F(ImpressaoCaixaTest, SinteticoSomaPorContaEPorHistorico)
{
    mesDeMarco();
    lancar(QDate(2010, 3, 20), 50, 0, "0010", "0100");
    const auto porConta = ler(LeiauteCaixa::SinteticoPorConta);
    ASSERT_EQ(porConta.sinteticas.size(), 3u);
    EXPECT_EQ(porConta.sinteticas[0].codigo, QStringLiteral("0100"));
    EXPECT_EQ(porConta.sinteticas[0].entradas, valorReais(150));
    EXPECT_EQ(porConta.sinteticas[1].saidas, valorReais(30));
    EXPECT_EQ(porConta.sinteticas[2].descricao, QString());
    const auto porHist = ler(LeiauteCaixa::SinteticoPorHistorico);
    ASSERT_EQ(porHist.sinteticas.size(), 3u);
    EXPECT_EQ(porHist.sinteticas[0].descricao, QStringLiteral("VENDA A VISTA"));
    const QStringList t = textos(ImprimirLivroCaixa(porHist, {}, {LeiauteCaixa::SinteticoPorHistorico,
                                                                 QDate(2010, 3, 1), QDate(2010, 3, 31)}));
    EXPECT_TRUE(t.contains(QStringLiteral("Descrição do Histórico")));
    EXPECT_TRUE(t.contains(QStringLiteral("150,00")));
    EXPECT_FALSE(t.contains(QStringLiteral("SALDO")));
}

// Cada leiaute do livro de uma empresa pequena: Carta sem nada cortado, os valores com a
// máscara "0.00" (sem o ponto dos milhares) nas linhas e no saldo anterior, o CNPJ e a
// inscrição com as máscaras e quem processou (a linha não sai sem escritório). O livro
// termina na última linha, com o seu saldo: nenhuma linha de totais.
TEST_F(ImpressaoCaixaTest, TodosOsLeiautesEmCartaLegiveisSemLinhaDeTotais)
{
    lancar(QDate(2010, 2, 10), 2000, 0, "0010", "0100");
    lancar(QDate(2010, 3, 5), 15000, 0, "0010", "0100", "NF 1");
    lancar(QDate(2010, 3, 6), 0, 1234.5, "0020", "0200", "NF 2");
    ASSERT_TRUE(RecalculaSaldoDeTudo(dm2->Caixa));
    EmpresaLivroCaixa empresa{QStringLiteral("COMERCIO TESTE LTDA"), QStringLiteral("11222333000181"),
                              QStringLiteral("110042490114"), QString(), QStringLiteral("ESCRITORIO MODELO"),
                              QStringLiteral("SP")};
    struct Caso {
        LeiauteCaixa leiaute;
        const char *conta;
        const char16_t *saldoFinal;  // o da última linha; nulo no sintético
        std::vector<const char16_t *> linhas;  // impressas assim, inteiras
    };
    const Caso casos[] = {
        {LeiauteCaixa::Simples, "", u"15765,50",
         {u"Saldo anterior: 2000,00", u"NF 1 15000,00 0,00 17000,00", u"NF 2 0,00 1234,50 15765,50"}},
        {LeiauteCaixa::Analitico, "", u"15765,50",
         {u"Saldo anterior: 2000,00", u"VENDA A VISTA 15000,00 0,00 17000,00",
          u"COMPRA A VISTA 0,00 1234,50 15765,50"}},
        {LeiauteCaixa::AnaliticoPorConta, "0100", u"17000,00",
         {u"Saldo anterior: 2000,00", u"VENDA A VISTA 15000,00 0,00 17000,00"}},
        {LeiauteCaixa::SinteticoPorHistorico, "", nullptr,
         {u"0010 VENDA A VISTA 15000,00 0,00", u"0020 COMPRA A VISTA 0,00 1234,50"}},
        {LeiauteCaixa::SinteticoPorConta, "", nullptr,
         {u"0100 VENDAS 15000,00 0,00", u"0200 COMPRAS 0,00 1234,50"}},
    };
    // Um valor com o ponto dos milhares ("15.000,00"), em qualquer linha impressa.
    const QRegularExpression comMilhar(QStringLiteral("\\d\\.\\d{3},\\d{2}"));
    for (const Caso &c : casos) {
        const QString nome = QStringLiteral("caixa %1").arg(int(c.leiaute));
        SCOPED_TRACE(nome.toStdString());
        const auto livro = ler(c.leiaute, QString::fromLatin1(c.conta));
        PedidoLivroCaixa p{c.leiaute, QDate(2010, 3, 1), QDate(2010, 3, 31), QString::fromLatin1(c.conta)};
        const auto doc = ImprimirLivroCaixa(livro, empresa, p);
        const QStringList falhas = comum::testes::FalhasDoRelatorio(doc, nome);
        EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
        ASSERT_GE(doc.pageCount(), 1);
        EXPECT_NEAR(doc.pages[0].size.width(), platform::report::mm(215.9), 1);
        EXPECT_NEAR(doc.pages[0].size.height(), platform::report::mm(279.4), 1);
        const QString texto = comum::testes::TextoDoRelatorio(doc);
        EXPECT_TRUE(texto.contains(QStringLiteral("11.222.333/0001-81"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("110.042.490.114"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Processado por: ESCRITORIO MODELO"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(comMilhar)) << texto.toStdString();
        const QStringList impressas = texto.split(u'\n');
        for (const char16_t *linha : c.linhas)
            EXPECT_TRUE(impressas.contains(QString::fromUtf16(linha))) << QString::fromUtf16(linha).toStdString();
        // O livro simples: "CNPJ(MF):" e o período sem a legenda "RELATÓRIO:".
        const bool simples = c.leiaute == LeiauteCaixa::Simples;
        EXPECT_EQ(texto.contains(QStringLiteral("INSCR. CNPJ(MF):")), !simples) << texto.toStdString();
        EXPECT_EQ(texto.contains(QStringLiteral("RELATÓRIO:")), !simples) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("CNPJ(MF):"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("Totais:"))) << texto.toStdString();
        // O último saldo impresso é o saldo final do período.
        if (c.saldoFinal)
            EXPECT_TRUE(c.linhas.empty() || QString::fromUtf16(c.linhas.back()).endsWith(QString::fromUtf16(c.saldoFinal)))
                << texto.toStdString();
    }
    // Sem CNPJ na empresa: o analítico deixa a legenda de fora; o sintético a traz sempre.
    empresa.cnpj.clear();
    for (const LeiauteCaixa l : {LeiauteCaixa::Analitico, LeiauteCaixa::SinteticoPorConta}) {
        const QString texto = comum::testes::TextoDoRelatorio(
            ImprimirLivroCaixa(ler(l), empresa, {l, QDate(2010, 3, 1), QDate(2010, 3, 31)}));
        EXPECT_EQ(texto.contains(QStringLiteral("INSCR. CNPJ(MF):")), l != LeiauteCaixa::Analitico) << texto.toStdString();
    }
    empresa.processadoPor.clear();
    const auto semEscritorio = ImprimirLivroCaixa(ler(LeiauteCaixa::Simples), empresa,
                                                  {LeiauteCaixa::Simples, QDate(2010, 3, 1), QDate(2010, 3, 31)});
    EXPECT_FALSE(comum::testes::TextoDoRelatorio(semEscritorio).contains(QStringLiteral("Processado por")));
}

} // namespace
} // namespace fiscal::testes
