// O LMC impresso: os dias do mês do combustível, as folhas numeradas da inicial, as
// linhas que não cabem numa folha levadas a uma folha de continuação, o número da
// nota como digitado e o quadro 8 (ganhos menos perdas); o texto das páginas.
#include "fiscal/combustiveis/livrolmc.h"
#include "common/relatorios/tests/conferenciarelatorio.h"
#include "fiscal/combustiveis/tests/postos_fixture.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"
#include "platform/report/tests/layoutcheck.h"

#include <gtest/gtest.h>

// A configuração de fontes guarda caches até o fim do processo; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace fiscal::testes {
namespace {

using namespace fiscal::combustiveis;

QString textoDaFolhaLmc(const platform::report::Page &pagina)
{
    QStringList linhas;
    for (const QString &l : platform::report::pageTextLines(pagina))
        linhas << l.simplified();
    return linhas.join(u'\n');
}

class LivroLmcTest : public PostoTeste {
protected:
    ParametrosLMC parametros(int mes, int ano, int folha = 2)
    {
        ParametrosLMC p;
        p.codigoItem = QStringLiteral("GASOLINA");
        p.descricaoItem = QStringLiteral("GASOLINA COMUM");
        p.mes = mes;
        p.exercicio = ano;
        p.folhaInicial = folha;
        return p;
    }
    TabelasLMC tabelas() { return {&dm3->TbLMC1, &dm3->TbLMC2, &dm3->TbLMC3, &dm3->TbLMC4, &dm3->TbLMC5}; }
};

TEST_F(LivroLmcTest, UmaFolhaPorDiaNumeradaDaInicial)
{
    amb.exercicio = QStringLiteral("2008");
    for (const QDate &d : {QDate(2008, 1, 31), QDate(2008, 2, 1), QDate(2008, 2, 29), QDate(2008, 3, 1)}) {
        novoDia(d);
        abertura(1, 1000);
    }
    auto r = ImprimirLivroLMC(tabelas(), parametros(2, 2008, 10));
    ASSERT_TRUE(r) << r.error().message.toStdString();
    {
        const QStringList falhasDaFolha = platform::report::checks::documentFaults(r->documento, QStringLiteral("livrolmc"));
        EXPECT_TRUE(falhasDaFolha.isEmpty()) << falhasDaFolha.join(u'\n').toStdString();
    }
    ASSERT_EQ(r->dias.size(), 2u);
    EXPECT_EQ(r->dias[0].data, QDate(2008, 2, 1));
    EXPECT_EQ(r->dias[1].data, QDate(2008, 2, 29));
    ASSERT_EQ(r->documento.pageCount(), 2);
    const QString primeira = textoDaFolhaLmc(r->documento.pages[0]);
    EXPECT_TRUE(primeira.contains(u"LIVRO DE MOVIMENTAÇÃO DE COMBUSTÍVEL - (LMC)")) << primeira.toStdString();
    EXPECT_TRUE(primeira.contains(u"Fl. Nrº 10")) << primeira.toStdString();
    EXPECT_TRUE(primeira.contains(u"1 - Produto: GASOLINA COMUM")) << primeira.toStdString();
    EXPECT_TRUE(primeira.contains(u"01/02/2008")) << primeira.toStdString();
    EXPECT_TRUE(textoDaFolhaLmc(r->documento.pages[1]).contains(u"Fl. Nrº 11"));
}

TEST_F(LivroLmcTest, LinhasAlemDaFolhaVaoParaAContinuacao)
{
    novoDia(QDate(2010, 3, 5));
    abertura(1, 1000);
    for (int i = 1; i <= 4; ++i)
        recebimento(QStringLiteral("00012") + QString::number(i), QDate(2010, 3, 4), 1, 100);
    for (int b = 1; b <= 8; ++b)
        bico(1, b, 1000 + b, 1000, 0, 0);
    ASSERT_TRUE(TotalizarLMC(dm3->TbLMC1, dm3->TbLMC2, dm3->TbLMC3, dm3->TbLMC4, dm3->TbLMC5));
    auto r = ImprimirLivroLMC(tabelas(), parametros(3, 2010));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->folhas.size(), 2u);
    EXPECT_EQ(r->folhas[0].bicos.size(), 7u);
    EXPECT_EQ(r->folhas[0].recebimentos.size(), 3u);
    EXPECT_EQ(r->folhas[1].bicos.size(), 1u);
    EXPECT_EQ(r->folhas[1].bicos[0].bico, 8);
    EXPECT_EQ(r->folhas[1].recebimentos.size(), 1u);
    EXPECT_EQ(r->folhas[1].numero, 3);
    EXPECT_EQ(r->continuacoes, QStringList{QStringLiteral("05/03/2010: 2 folhas")});
    ASSERT_EQ(r->documento.pageCount(), 2);
    const QString primeira = textoDaFolhaLmc(r->documento.pages[0]);
    // O número da nota sai como foi digitado, zeros à esquerda incluídos.
    EXPECT_TRUE(primeira.contains(u"Nota Fiscal nº 000121 de 04/03/2010")) << primeira.toStdString();
    // Os totais são do dia inteiro: as vendas dos oito bicos (1 + 2 + ... + 8).
    EXPECT_TRUE(primeira.contains(u"5.7 - Vendas no dia 36,000")) << primeira.toStdString();
    EXPECT_TRUE(primeira.contains(u"6 - Estoque Escritural (4.4 - 5.7) 1364,000")) << primeira.toStdString();
    const QString segunda = textoDaFolhaLmc(r->documento.pages[1]);
    EXPECT_TRUE(segunda.contains(u"000124")) << segunda.toStdString();
    EXPECT_TRUE(segunda.contains(u"Continuação da folha de 05/03/2010")) << segunda.toStdString();
}

// O valor das vendas em reais sai com a máscara do livro, "0.00" (sem o ponto do milhar),
// numa folha A4 sem nada cortado.
TEST_F(LivroLmcTest, ValorDasVendasSemMilharEmA4)
{
    novoDia(QDate(2010, 3, 5));
    abertura(1, 1000);
    bico(1, 1, 1010, 1000, 0, 0);
    ASSERT_TRUE(TotalizarLMC(dm3->TbLMC1, dm3->TbLMC2, dm3->TbLMC3, dm3->TbLMC4, dm3->TbLMC5));
    ASSERT_TRUE(dm3->TbLMC1.first().ok());
    ASSERT_TRUE(dm3->TbLMC1.edit().ok());
    dm3->TbLMC1.field(fiscal::campos::VlrVendasDia).setValue(15000.0);
    dm3->TbLMC1.field(fiscal::campos::VlrAcumuladoMes).setValue(1234567.89);
    ASSERT_TRUE(dm3->TbLMC1.post().ok());
    auto r = ImprimirLivroLMC(tabelas(), parametros(3, 2010));
    ASSERT_TRUE(r);
    const QStringList falhas = comum::testes::FalhasDoRelatorio(r->documento, QStringLiteral("lmc"));
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
    const QString texto = comum::testes::TextoDoRelatorio(r->documento);
    // Os valores do quadro 10 com duas casas e sem o ponto do milhar.
    EXPECT_TRUE(texto.contains(QStringLiteral("15000,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("1234567,89"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("15.000,00"))) << texto.toStdString();
}

TEST(PerdasGanhosTest, GanhosMenosPerdas)
{
    DiaImpressoLMC d;
    d.perdas = 2;
    d.ganhos = 5;
    EXPECT_DOUBLE_EQ(PerdasGanhos(d), 3);
    d.perdas = 7.5;
    EXPECT_DOUBLE_EQ(PerdasGanhos(d), -2.5);
}

TEST_F(LivroLmcTest, MesSemDiasDaUmaFolhaVazia)
{
    auto r = ImprimirLivroLMC(tabelas(), parametros(4, 2010));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->folhas.empty());
    EXPECT_LE(r->documento.pageCount(), 1);
}

} // namespace
} // namespace fiscal::testes
