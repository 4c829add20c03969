// Os demonstrativos mensais e os relatórios do ativo: o acumulado das compras desde
// a primeira linha, qualquer que seja a linha atual; a declaração assinada; as fichas
// e o controle da depreciação, e só o cabeçalho sem bens.
#include "fiscal/relatorios/demonstrativos.h"

#include "fiscal/relatorios/tests/relatorios_fixture.h"
#include "platform/report/tests/layoutcheck.h"
#include "platform/ui/tests/testapplication.h"

namespace {

using namespace fiscal::relatorios;
using namespace fiscal::relatorios::testes;

class DemonstrativosTest : public testing::Test, public ExercicioRelatorios {
protected:
    platform::db::Table receitas{&sessao}, compras{&sessao}, bens{&sessao};
    void SetUp() override
    {
        criar(receitas, "RECE.DB");
        criar(compras, "COMP.DB");
        criar(bens, "BENS.DB");
    }
    static CabecalhoDemonstrativo cabecalho()
    {
        CabecalhoDemonstrativo c;
        c.razaoSocial = QStringLiteral("COMERCIO TESTE LTDA");
        c.endereco = QStringLiteral("Rua das Flores, 120");
        c.cnpj = QStringLiteral("11.222.333/0001-81");
        c.inscricaoEstadual = QStringLiteral("244.123.456.789");
        c.pessoaContato = QStringLiteral("JOSE DA SILVA");
        c.exercicio = QStringLiteral("2010");
        c.agora = QDateTime(QDate(2010, 4, 2), QTime(9, 30));
        return c;
    }
    void mes(platform::db::Table &t, int m, const QString &campo, double valor, const QString &campo2 = {},
             double valor2 = 0)
    {
        ASSERT_TRUE(t.append().ok());
        t.field(cpt::Mes).setValue(QString::number(m).rightJustified(2, u'0'));
        t.field(campo).setValue(valor);
        if (!campo2.isEmpty())
            t.field(campo2).setValue(valor2);
        ASSERT_TRUE(t.post().ok());
    }
};

TEST_F(DemonstrativosTest, ComprasComOAcumuladoDesdeAPrimeiraLinha)
{
    const double valores[] = {100, 50, 0, 12.34, 1000};
    for (int m = 1; m <= 5; ++m)
        mes(compras, m, cpt::Compras_de_mercadorias, valores[m - 1]);
    ASSERT_TRUE(compras.setIndexName(QStringLiteral("MES INDEX")).ok());
    ASSERT_TRUE(compras.last().ok());  // a linha atual não muda o acumulado

    auto r = ImprimirComprasMensais(compras, cabecalho());
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    ASSERT_EQ(r->linhas.size(), 5u);
    Currency soma;
    for (size_t i = 0; i < 5; ++i) {
        soma += reais(valores[i]);
        EXPECT_EQ(r->linhas[i].acumulado, soma) << i;
    }
    const QStringList l = linhasDaPagina(r->documento);
    const QString tudo = l.join(u'\n');
    EXPECT_TRUE(l.contains(u"RELAÇÃO MENSAL DE COMPRA DE MERCADORIAS")) << tudo.toStdString();
    EXPECT_TRUE(l.contains(u"MÊS VALOR ACUMULADO"));
    EXPECT_TRUE(l.contains(u"01 100,00 100,00"));
    EXPECT_TRUE(l.contains(u"02 50,00 150,00"));
    EXPECT_TRUE(l.contains(u"03 0,00 150,00"));
    EXPECT_TRUE(l.contains(u"04 12,34 162,34"));
    // O acumulado com a máscara "0.00", sem o ponto dos milhares.
    EXPECT_TRUE(l.contains(u"05 1.000,00 1162,34")) << tudo.toStdString();
    EXPECT_TRUE(l.contains(u"INSCR. CGC(MF): 11.222.333/0001-81 INSCR. EST.: 244.123.456.789"));
    EXPECT_TRUE(l.contains(
        u"Declaramos que os valores acima representam, mês a mês, o valor das compras de mercadorias da empresa."));
    EXPECT_TRUE(l.contains(u"JOSE DA SILVA"));
}

TEST_F(DemonstrativosTest, FaturamentoComABaseEAAcumuladaGravadas)
{
    mes(receitas, 1, cpt::Base_de_Calculo, 1000, cpt::Base_de_Calculo_acumulada, 1000);
    mes(receitas, 2, cpt::Base_de_Calculo, 2500.5, cpt::Base_de_Calculo_acumulada, 3500.5);
    auto r = ImprimirFaturamentoMensal(receitas, cabecalho());
    ASSERT_TRUE(r.ok());
    const QStringList l = linhasDaPagina(r->documento);
    EXPECT_TRUE(l.contains(u"RELAÇÃO DE FATURAMENTO MENSAL")) << l.join(u'\n').toStdString();
    EXPECT_TRUE(l.contains(u"EXERCÍCIO: 2010"));
    EXPECT_TRUE(l.contains(u"ENDEREÇO Rua das Flores, 120"));
    EXPECT_TRUE(l.contains(u"MÊS VALOR VALOR ACUMULADO"));
    EXPECT_TRUE(l.contains(u"02 2.500,50 3.500,50"));
    EXPECT_TRUE(l.contains(
        u"Declaramos que os valores acima representam, mês a mês, o valor do faturamento bruto da empresa."));
}

TEST_F(DemonstrativosTest, FichasEControleDaDepreciacao)
{
    ASSERT_TRUE(bens.append().ok());
    bens.field(cpt::CodigoBem).setValue(QStringLiteral("B-01"));
    bens.field(cpt::DescricaoBem).setValue(QStringLiteral("CAMINHAO"));
    bens.field(cpt::ValorAquisicao).setValue(120000.0);
    bens.field(cpt::DeprLegalTaxaAnual).setValue(20.0);
    bens.field(cpt::DeprLegalDataInicial).setValue(QDate(2010, 1, 1));
    bens.field(cpt::VlrDeprLegal01).setValue(2000.0);
    bens.field(cpt::VlrDeprLegal12).setValue(2000.0);
    ASSERT_TRUE(bens.post().ok());

    auto fichas = ImprimirFichasBens(bens, cabecalho());
    ASSERT_TRUE(fichas.ok());
    const QString f = linhasDaPagina(*fichas).join(u'\n');
    EXPECT_TRUE(f.contains(u"ATIVO IMOBILIZADO - FICHAS DOS BENS")) << f.toStdString();
    EXPECT_TRUE(f.contains(u"Código: B-01"));
    EXPECT_TRUE(f.contains(u"Valor Aquisição: 120000,00")) << f.toStdString();
    EXPECT_TRUE(f.contains(u"Taxa anual: 20,00"));

    auto controle = ImprimirControleDepreciacao(bens, cabecalho());
    ASSERT_TRUE(controle.ok());
    const QStringList c = linhasDaPagina(*controle);
    EXPECT_TRUE(c.contains(u"CONTROLE DEPRECIAÇÃO/AMORTIZAÇÃO/EXAUSTÃO")) << c.join(u'\n').toStdString();
    EXPECT_TRUE(c.contains(
        u"B-01 CAMINHAO 01/01/2010 20,00 2000,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 2000,00"));
    // Os títulos inteiros, nenhum cortado pela largura da coluna.
    EXPECT_TRUE(c.contains(u"Código: Descrição: Início: Taxa anual: Taxa mensal: JAN FEV MAR ABRIL MAIO JUNHO JULHO "
                           u"AGOSTO SETEMBRO OUTUBRO NOVEMBRO DEZEMBRO"))
        << c.join(u'\n').toStdString();
    const QStringList falhas = platform::report::checks::documentFaults(*controle, QStringLiteral("controle"));
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

TEST_F(DemonstrativosTest, SemBensSoOCabecalho)
{
    auto fichas = ImprimirFichasBens(bens, cabecalho());
    ASSERT_TRUE(fichas.ok());
    ASSERT_EQ(fichas->pageCount(), 1);
    const QString f = linhasDaPagina(*fichas).join(u'\n');
    EXPECT_TRUE(f.contains(u"Exercício: 2010"));
    EXPECT_FALSE(f.contains(u"Código:"));
    auto controle = ImprimirControleDepreciacao(bens, cabecalho());
    ASSERT_TRUE(controle.ok());
    EXPECT_EQ(controle->pageCount(), 1);
}

// "Processado por:" e o escritório no alto dos quatro demonstrativos, só com escritório.
TEST_F(DemonstrativosTest, ProcessadoPorSoComEscritorio)
{
    for (const QString &escritorio : {QString(), QStringLiteral("ESCRITORIO MODELO")}) {
        CabecalhoDemonstrativo c = cabecalho();
        c.escritorio = escritorio;
        auto compras1 = ImprimirComprasMensais(compras, c);
        auto receitas1 = ImprimirFaturamentoMensal(receitas, c);
        auto fichas = ImprimirFichasBens(bens, c);
        auto controle = ImprimirControleDepreciacao(bens, c);
        ASSERT_TRUE(compras1.ok() && receitas1.ok() && fichas.ok() && controle.ok());
        for (const platform::report::Document *doc : {&compras1->documento, &receitas1->documento, &*fichas, &*controle}) {
            const QString texto = linhasDaPagina(*doc).join(u'\n');
            EXPECT_EQ(texto.contains(u"Processado por: ESCRITORIO MODELO"), !escritorio.isEmpty()) << texto.toStdString();
            EXPECT_EQ(texto.contains(u"Processado por"), !escritorio.isEmpty()) << texto.toStdString();
        }
    }
}

} // namespace
