// O mapa fiscal: as contas de cada redução pelos totalizadores, as notas de saída
// que não repetem uma linha, o período com as duas pontas, os totais conferidos com
// uma soma independente, a tabela de trabalho refeita e travada durante a execução.
#include "fiscal/relatorios/mapafiscal.h"

#include "fiscal/relatorios/tests/relatorios_fixture.h"
#include "platform/db/tablelock.h"
#include "platform/ui/tests/testapplication.h"

namespace {

using namespace fiscal::relatorios;
using namespace fiscal::relatorios::testes;

class MapaFiscalTest : public testing::Test, public ExercicioRelatorios {
protected:
    platform::db::Table ecfm{&sessao}, ecfa{&sessao}, saidas{&sessao}, mapa{&sessao};
    void SetUp() override
    {
        criar(ecfm, "ECFM.DB");
        criar(ecfa, "ECFA.DB");
        criar(saidas, "SAID.DB");
        criar(mapa, "MAPAFISC.DB");
    }
    TabelasMapaFiscal tabelas() { return {&ecfm, &ecfa, &saidas, &mapa}; }

    void reducao(int dia, const char *maq, const char *z, const char *cooI, const char *cooF, double gtI, double gtF)
    {
        ASSERT_TRUE(ecfm.append().ok());
        ecfm.field(cpt::DtEmissao).setValue(QDate(2010, 3, 1).addDays(dia - 1));
        ecfm.field(cpt::NumrMaqn).setValue(QString::fromLatin1(maq));
        ecfm.field(cpt::NumrSerieFabric).setValue(QStringLiteral("BE0001"));
        ecfm.field(cpt::ModDocmFiscal).setValue(QStringLiteral("2D"));
        ecfm.field(cpt::NumrContadorRedZ).setValue(QString::fromLatin1(z));
        ecfm.field(cpt::NCOOID).setValue(QString::fromLatin1(cooI));
        ecfm.field(cpt::NCOOFD).setValue(QString::fromLatin1(cooF));
        if (gtI != 0)
            ecfm.field(cpt::VlrGrndTotalInicDia).setValue(gtI);
        ecfm.field(cpt::VlrGrndTotalFinDia).setValue(gtF);
        ASSERT_TRUE(ecfm.post().ok());
    }
    void analitico(int dia, const char *maq, const char *situacao, double aliq, double acumulado, double icms = 0)
    {
        ASSERT_TRUE(ecfa.append().ok());
        ecfa.field(cpt::DtEmissao).setValue(QDate(2010, 3, 1).addDays(dia - 1));
        ecfa.field(cpt::NumrMaqn).setValue(QString::fromLatin1(maq));
        ecfa.field(cpt::StucTrib).setValue(QString::fromLatin1(situacao));
        ecfa.field(cpt::AliqSubsTrib).setValue(aliq);
        ecfa.field(cpt::VlrAcumTotalizParcial).setValue(acumulado);
        ecfa.field(cpt::VlrIcms).setValue(icms);
        ASSERT_TRUE(ecfa.post().ok());
    }
    void nota(int dia, const char *serie, const char *n, const char *nA, double contabil, double isentas, double outras,
              double aliq, double icms, int mes = 3)
    {
        ASSERT_TRUE(saidas.append().ok());
        saidas.field(cpt::Data).setValue(QDate(2010, mes, 1).addDays(dia - 1));
        saidas.field(cpt::Serie).setValue(QString::fromLatin1(serie));
        saidas.field(cpt::Nota).setValue(QString::fromLatin1(n));
        if (*nA)
            saidas.field(cpt::NotaA).setValue(QString::fromLatin1(nA));
        saidas.field(cpt::Valor_Contabil).setValue(contabil);
        saidas.field(cpt::Isento_de_ICMS).setValue(isentas);
        saidas.field(cpt::Outras_ICMS).setValue(outras);
        saidas.field(cpt::Aliquota_do_ICMS).setValue(aliq);
        saidas.field(cpt::ICMS).setValue(icms);
        ASSERT_TRUE(saidas.post().ok());
    }
};

TEST_F(MapaFiscalTest, ReducoesComOsTotalizadoresENotasSemRepetir)
{
    // Dia 1 (a primeira ponta): duas alíquotas, cancelamento, desconto, ST, isentas e não tributadas.
    reducao(1, "001", "0101", "000100", "000180", 10000, 11000);
    analitico(1, "001", "0", 7, 300, 21);
    analitico(1, "001", "0", 18, 200, 36);
    analitico(1, "001", "7", 0, 50);
    analitico(1, "001", "8", 0, 20);
    analitico(1, "001", "1", 0, 100);
    analitico(1, "001", "5", 0, 80);
    analitico(1, "001", "9", 0, 30);
    analitico(1, "001", "X", 0, 999);  // situação desconhecida: nada
    // Dia 31 (a última ponta): sem linhas analíticas, grande total inicial vazio.
    reducao(31, "001", "0102", "000181", "000200", 0, 450.25);
    // Fora do período.
    reducao(32, "001", "0103", "000201", "000210", 450.25, 600);

    nota(1, "2D", "000100", "000180", 9999, 0, 0, 0, 0);      // igual à redução: não entra
    nota(10, "1", "55", "", 1000, 100, 50, 18, 153);          // nota do modelo 1
    nota(10, "1", "55", "", 1000, 100, 50, 18, 153);          // a segunda linha da mesma nota: não entra
    nota(1, "1", "77", "", 500, 0, 0, 12, 60, 4);             // abril: fora

    auto r = ImprimirMapaFiscal(tabelas(), QDate(2010, 3, 1), QDate(2010, 3, 31), true,
                                TituloMapaFiscal(QStringLiteral("COMERCIO TESTE LTDA"), QStringLiteral("01/03/2010"),
                                                 QStringLiteral("31/03/2010")),
                                QDateTime(QDate(2010, 4, 2), QTime(9, 30)));
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    ASSERT_EQ(r->linhas.size(), 3u);

    const LinhaMapaFiscal &d1 = r->linhas[0];
    EXPECT_EQ(d1.totalDia, reais(1000));
    EXPECT_EQ(d1.cancelamentos, reais(50));
    EXPECT_EQ(d1.descontos, reais(20));
    EXPECT_EQ(d1.contabil, reais(930));
    EXPECT_EQ(d1.st, reais(100));
    EXPECT_EQ(d1.isentas, reais(80));
    EXPECT_EQ(d1.naoTributadas, reais(30));
    EXPECT_EQ(d1.base, reais(720));
    EXPECT_DOUBLE_EQ(d1.aliquota, 18);  // a da última linha tributada
    EXPECT_EQ(d1.icms, reais(57));

    const LinhaMapaFiscal &nf = r->linhas[1];  // dia 10
    EXPECT_EQ(nf.cooInicial, u"55");
    EXPECT_EQ(nf.gtInicial, Currency());
    EXPECT_EQ(nf.gtFinal, Currency());
    EXPECT_EQ(nf.totalDia, reais(1000));
    EXPECT_EQ(nf.contabil, reais(1000));
    EXPECT_EQ(nf.base, reais(850));
    EXPECT_EQ(nf.icms, reais(153));

    const LinhaMapaFiscal &d31 = r->linhas[2];
    EXPECT_EQ(d31.totalDia, reais(450.25));
    EXPECT_EQ(d31.base, d31.contabil);  // sem linhas analíticas

    // Os totais conferem com a soma das contas feitas à mão.
    EXPECT_EQ(r->totais.totalDia, reais(1000 + 1000 + 450.25));
    EXPECT_EQ(r->totais.contabil, reais(930 + 1000 + 450.25));
    EXPECT_EQ(r->totais.base, reais(720 + 850 + 450.25));
    EXPECT_EQ(r->totais.icms, reais(57 + 153));

    EXPECT_EQ(mapa.recordCount(), 3);
    const QStringList l = linhasDaPagina(r->documento);
    const QString tudo = l.join(u'\n');
    EXPECT_TRUE(tudo.contains(u"MAPA FISCAL DE COMERCIO TESTE LTDA - PERÍODO DE 01/03/2010 A 31/03/2010"))
        << tudo.toStdString();
    EXPECT_TRUE(l.contains(u"01/03/2010 0101 000100 000180 10.000,00 11.000,00 1.000,00 50,00 20,00 930,00 100,00 80,00 "
                           u"30,00 720,00 18,00 57,00"));
    EXPECT_TRUE(l.contains(u"Totais 2450,25 50,00 20,00 2380,25 100,00 180,00 80,00 2020,25 210,00"));  // máscara "0.00"
    EXPECT_TRUE(tudo.contains(u"Folha: 1")) << tudo.toStdString();
    // Os títulos em dois níveis: o grupo numa linha, as colunas na seguinte.
    const qsizetype grupos = l.indexOf(u"COO - Nr. do Cupom Grande Total");
    ASSERT_GE(grupos, 0) << tudo.toStdString();
    EXPECT_EQ(l.value(grupos + 1), u"Data Redução Z Início do Dia Fim do Dia Início do Dia Fim do Dia Total do dia "
                                   u"Cancelamentos Descontos Vlr. Contábil Subst. Isenção Não-Trib. Base de Cálc. "
                                   u"Alíq. Tributo")
        << tudo.toStdString();
}

// O título de cada grupo fica sobre as suas duas colunas, acima dos títulos delas, e
// os valores das linhas saem debaixo dele; nada passa da margem direita da página.
TEST_F(MapaFiscalTest, TitulosDeGrupoAlinhadosComAsColunas)
{
    reducao(2, "001", "0101", "000100", "000180", 10000, 11000);
    auto r = ImprimirMapaFiscal(tabelas(), QDate(2010, 3, 1), QDate(2010, 3, 31), false, QStringLiteral("MAPA"));
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    const platform::report::Page &p = r->documento.pages.at(0);
    std::vector<const platform::report::TextItem *> textos;
    for (const auto &item : p.items)
        if (const auto *t = std::get_if<platform::report::TextItem>(&item))
            textos.push_back(t);
    const auto todos = [&](QStringView texto) {
        std::vector<QRectF> caixas;
        for (const auto *t : textos)
            if (t->text == texto)
                caixas.push_back(t->box);
        return caixas;
    };
    const double margemDireita = p.size.width() - platform::report::mm(10);
    for (const auto *t : textos)
        EXPECT_LE(t->origin.x() + platform::report::TextMetrics::width(t->font, t->text), margemDireita + 0.01)
            << t->text.toStdString();
    EXPECT_GT(p.size.width(), p.size.height());  // paisagem

    const auto inicios = todos(u"Início do Dia"), fins = todos(u"Fim do Dia");
    ASSERT_EQ(inicios.size(), 2u);
    ASSERT_EQ(fins.size(), 2u);
    // Em cada grupo: o título, a sua coluna de início e a de fim, e os valores do dia.
    const struct {
        const char16_t *grupo, *inicio, *fim;
    } casos[] = {{u"COO - Nr. do Cupom", u"000100", u"000180"}, {u"Grande Total", u"10.000,00", u"11.000,00"}};
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(QString::fromUtf16(casos[i].grupo).toStdString());
        const auto grupo = todos(casos[i].grupo);
        ASSERT_EQ(grupo.size(), 1u);
        const QRectF g = grupo[0];
        EXPECT_NEAR(g.left(), inicios[i].left(), 0.01);
        EXPECT_GE(g.right() + 0.01, fins[i].right());
        EXPECT_LT(g.right() - fins[i].right(), platform::report::mm(2));
        EXPECT_LE(g.bottom(), inicios[i].top() + 0.01);
        EXPECT_NEAR(inicios[i].top(), fins[i].top(), 0.01);
        for (const auto *valor : {casos[i].inicio, casos[i].fim}) {
            const auto v = todos(valor);
            ASSERT_EQ(v.size(), 1u) << QString::fromUtf16(valor).toStdString();
            EXPECT_GE(v[0].left() + 0.01, g.left());
            EXPECT_LE(v[0].right(), g.right() + 0.01);
            EXPECT_GT(v[0].top(), inicios[i].bottom() - 0.01);
        }
    }
}

TEST_F(MapaFiscalTest, SemReducoesESemNotasImprimeCabecalhoETotaisZerados)
{
    nota(10, "1", "55", "", 1000, 0, 0, 18, 180);
    // Uma execução anterior deixou linhas: são apagadas.
    ASSERT_TRUE(mapa.append().ok());
    mapa.field(cpt::DtEmissao).setValue(QDate(2009, 1, 1));
    ASSERT_TRUE(mapa.post().ok());

    auto r = ImprimirMapaFiscal(tabelas(), QDate(2010, 3, 1), QDate(2010, 3, 31), false, QStringLiteral("MAPA FISCAL"));
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_TRUE(r->linhas.empty());
    EXPECT_EQ(mapa.recordCount(), 0);
    ASSERT_EQ(r->documento.pageCount(), 1);
    EXPECT_TRUE(linhasDaPagina(r->documento).contains(u"Totais 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00"));
}

TEST_F(MapaFiscalTest, OutraExecucaoComATabelaTravadaRecebeOAviso)
{
    reducao(5, "001", "0101", "1", "2", 0, 100);
    auto caminho = sessao.tablePath(mapa.databaseName(), mapa.tableName());
    ASSERT_TRUE(caminho.ok());
    auto outra = platform::db::TableLock::acquire(*caminho);
    ASSERT_TRUE(outra.ok());
    auto r = ImprimirMapaFiscal(tabelas(), QDate(2010, 3, 1), QDate(2010, 3, 31), false, {});
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().text().contains(MensagemMapaFiscalEmUso())) << r.error().text().toStdString();
    EXPECT_EQ(mapa.recordCount(), 0);  // nada escrito
    outra->reset();
    EXPECT_TRUE(ImprimirMapaFiscal(tabelas(), QDate(2010, 3, 1), QDate(2010, 3, 31), false, {}).ok());
}

} // namespace
