// As listagens de período: o resumo por UF e CFOP com as entradas e as saídas em
// linhas separadas, o mapa das retenções federais e os controles da substituição
// tributária, com os totais conferidos com somas independentes das notas.
#include "fiscal/relatorios/listagensperiodo.h"

#include "fiscal/relatorios/tests/relatorios_fixture.h"
#include "platform/ui/tests/testapplication.h"

namespace {

using namespace fiscal::relatorios;
using namespace fiscal::relatorios::testes;

const PeriodoListagem kMarco{QDate(2010, 3, 1), QDate(2010, 3, 31)};
const QDateTime kAgora(QDate(2010, 4, 2), QTime(9, 30));

class ListagensPeriodoTest : public testing::Test, public ExercicioRelatorios {
protected:
    platform::db::Table entradas{&sessao}, saidas{&sessao}, servicos{&sessao};
    void SetUp() override
    {
        criar(entradas, "ENTR.DB");
        criar(saidas, "SAID.DB");
        criar(servicos, "SERV.DB");
    }

    void servico(int dia, const char *nota, double contabil, double ir, double csll, double cofins, double pis,
                 double inss)
    {
        ASSERT_TRUE(servicos.append().ok());
        const auto put = [&](const QString &c, const QVariant &v) { servicos.field(c).setValue(v); };
        const QDate d(2010, 3, 1);
        put(cpt::Data, d.addDays(dia - 1));
        put(cpt::Dia_Mes, d.addDays(dia - 1).toString(QStringLiteral("dd/MM")));
        put(cpt::Especie, QStringLiteral("NFS"));
        put(cpt::Serie, QStringLiteral("A"));
        put(cpt::Nota, QString::fromLatin1(nota));
        put(cpt::UF, QStringLiteral("SP"));
        put(cpt::Valor_Contabil, contabil);
        put(cpt::IMPFONTE, ir);
        put(cpt::VlrRetidoCSSL, csll);
        put(cpt::VlrRetidoCofins, cofins);
        put(cpt::VlrRetidoPis, pis);
        put(cpt::VlrRetidoInss, inss);
        ASSERT_TRUE(servicos.post().ok());
    }
};

TEST_F(ListagensPeriodoTest, ResumoUFCFOPComEntradasESaidasSeparadas)
{
    const NotaRel ent[] = {
        {QDate(2010, 3, 1), QStringLiteral("1"), {}, QStringLiteral("1102"), QStringLiteral("SP"), {}, 1000, 1000, 180},
        {QDate(2010, 3, 31), QStringLiteral("2"), {}, QStringLiteral("1102"), QStringLiteral("SP"), {}, 500, 0, 0, 500},
        {QDate(2010, 3, 10), QStringLiteral("3"), {}, QStringLiteral("2102"), QStringLiteral("MG"), {}, 300, 300, 36},
        {QDate(2010, 4, 1), QStringLiteral("4"), {}, QStringLiteral("1102"), QStringLiteral("SP"), {}, 9999, 9999, 999},
    };
    for (const NotaRel &n : ent)
        gravarNota(entradas, n);
    gravarNota(saidas,
               {QDate(2010, 3, 5), QStringLiteral("7"), {}, QStringLiteral("1102"), QStringLiteral("SP"), {}, 200, 0,
                0, 0, 200},
               false);
    gravarNota(saidas,
               {QDate(2010, 3, 6), QStringLiteral("8"), {}, QStringLiteral("5102"), QStringLiteral("SP"), {}, 800, 800,
                144},
               false);

    auto r = ConsultarResumoUFCFOP(consulta, pasta.path(), codigo, kMarco);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    ASSERT_EQ(r->size(), 4u);
    // MG antes de SP; o 1102 de SP duas vezes, uma por livro.
    EXPECT_EQ((*r)[0].uf, u"MG");
    EXPECT_EQ((*r)[1].cfop, u"1102");
    EXPECT_EQ((*r)[2].cfop, u"1102");
    EXPECT_EQ((*r)[3].cfop, u"5102");
    Currency somaEntradas = reais(1000) + reais(500);  // as duas pontas do período
    const bool primeiroEntradas = (*r)[1].contabil == somaEntradas;
    const LinhaUFCFOP &e = primeiroEntradas ? (*r)[1] : (*r)[2];
    const LinhaUFCFOP &s = primeiroEntradas ? (*r)[2] : (*r)[1];
    EXPECT_EQ(e.contabil, somaEntradas);
    EXPECT_EQ(e.base, reais(1000));
    EXPECT_EQ(e.icms, reais(180));
    EXPECT_EQ(e.isentas, reais(500));
    EXPECT_EQ(s.contabil, reais(200));
    EXPECT_EQ(s.outras, reais(200));

    const auto doc = ImprimirResumoUFCFOP(*r, QStringLiteral("COMERCIO TESTE LTDA"), PeriodoResumoUFCFOP(kMarco), kAgora);
    const QStringList l = linhasDaPagina(doc);
    const QString tudo = l.join(u'\n');
    EXPECT_TRUE(tudo.contains(u"RESUMO FISCAL POR UF/CFOP")) << tudo.toStdString();
    EXPECT_TRUE(l.contains(u"Período: 01/03/2010 - 31/03/2010"));
    EXPECT_TRUE(tudo.contains(u"Data: 02/04/2010"));
    EXPECT_TRUE(l.contains(u"UF CFOP Vlr. Contábil BC Icms Icms Isentas Outras"));
    EXPECT_TRUE(l.contains(u"MG 2102 300,00 300,00 36,00 0,00 0,00"));
    EXPECT_TRUE(l.contains(u"SP 1102 1500,00 1000,00 180,00 500,00 0,00"));
    EXPECT_TRUE(l.contains(u"SP 1102 200,00 0,00 0,00 0,00 200,00"));
    EXPECT_FALSE(tudo.contains(u"9999"));
}

// A página inteira em ordem: título e data, empresa e folha, período, os títulos das
// colunas entre dois traços e as linhas por UF e CFOP das duas pontas juntas (uma
// saída de AM antes das entradas de MG; no mesmo CFOP, a entrada antes da saída),
// com os valores na máscara "0.00" (sem o ponto dos milhares) e sem linha de totais.
TEST_F(ListagensPeriodoTest, ResumoUFCFOPPaginaEmOrdem)
{
    const QString sp = QStringLiteral("SP");
    gravarNota(entradas, {QDate(2010, 3, 2), QStringLiteral("1"), {}, QStringLiteral("2102"), QStringLiteral("MG"), {}, 300, 300, 36});
    gravarNota(entradas, {QDate(2010, 3, 3), QStringLiteral("2"), {}, QStringLiteral("1403"), sp, {}, 1000, 1000, 180});
    gravarNota(saidas, {QDate(2010, 3, 4), QStringLiteral("3"), {}, QStringLiteral("1403"), sp, {}, 50, 0, 0, 0, 50}, false);
    gravarNota(saidas, {QDate(2010, 3, 5), QStringLiteral("4"), {}, QStringLiteral("6102"), QStringLiteral("AM"), {}, 700, 700, 84}, false);
    gravarNota(saidas, {QDate(2010, 3, 6), QStringLiteral("5"), {}, QStringLiteral("5102"), sp, {}, 800, 0, 0, 800}, false);

    auto r = ConsultarResumoUFCFOP(consulta, pasta.path(), codigo, kMarco);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    const auto doc = ImprimirResumoUFCFOP(*r, QStringLiteral("COMERCIO TESTE LTDA"), PeriodoResumoUFCFOP(kMarco), kAgora);
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList esperadas = {
        QStringLiteral("RESUMO FISCAL POR UF/CFOP Data: 02/04/2010"),
        QStringLiteral("COMERCIO TESTE LTDA Folha: 1"),
        QStringLiteral("Período: 01/03/2010 - 31/03/2010"),
        QStringLiteral("UF CFOP Vlr. Contábil BC Icms Icms Isentas Outras"),
        QStringLiteral("AM 6102 700,00 700,00 84,00 0,00 0,00"),
        QStringLiteral("MG 2102 300,00 300,00 36,00 0,00 0,00"),
        QStringLiteral("SP 1403 1000,00 1000,00 180,00 0,00 0,00"),
        QStringLiteral("SP 1403 50,00 0,00 0,00 0,00 50,00"),
        QStringLiteral("SP 5102 800,00 0,00 0,00 800,00 0,00"),
    };
    EXPECT_EQ(linhasDaPagina(doc).join(u'\n').toStdString(), esperadas.join(u'\n').toStdString());

    // Os traços: dois, entre o período e a primeira linha, um acima e outro abaixo
    // dos títulos das colunas.
    const auto &pagina = doc.pages[0];
    double yPeriodo = -1, yTitulos = -1, yPrimeira = -1;
    for (const auto &item : pagina.items)
        if (const auto *t = std::get_if<platform::report::TextItem>(&item)) {
            if (t->text.startsWith(u"Período") && yPeriodo < 0)
                yPeriodo = t->box.bottom();
            else if (t->text == u"CFOP" && yTitulos < 0)
                yTitulos = t->box.center().y();
            else if (t->text == u"AM" && yPrimeira < 0)
                yPrimeira = t->box.top();
        }
    ASSERT_GT(yPeriodo, 0);
    ASSERT_GT(yTitulos, yPeriodo);
    ASSERT_GT(yPrimeira, yTitulos);
    std::vector<double> tracos;
    for (const auto &item : pagina.items)
        if (const auto *l = std::get_if<platform::report::LineItem>(&item); l && l->line.dy() == 0)
            tracos.push_back(l->line.y1());
    std::sort(tracos.begin(), tracos.end());
    ASSERT_EQ(tracos.size(), 2u);
    EXPECT_GE(tracos[0], yPeriodo);
    EXPECT_LT(tracos[0], yTitulos);
    EXPECT_GT(tracos[1], yTitulos);
    EXPECT_LE(tracos[1], yPrimeira);
}

TEST_F(ListagensPeriodoTest, ResumoUFCFOPSemNotasNoPeriodo)
{
    gravarNota(entradas, {QDate(2010, 2, 28), QStringLiteral("1"), {}, QStringLiteral("1102"), QStringLiteral("SP"), {}, 10});
    auto r = ConsultarResumoUFCFOP(consulta, pasta.path(), codigo, kMarco);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r->empty());
    EXPECT_EQ(MensagemSemRegistros(), u"Não existem registros a exibir.");
}

TEST_F(ListagensPeriodoTest, MapaDeRetencoesComOsTotaisDasColunas)
{
    servico(1, "10", 1000, 15, 10, 30, 6.5, 110);
    servico(15, "11", 2000, 30, 20, 60, 13, 0);
    servico(31, "12", 500.5, 0, 0, 0, 0, 55.06);
    ASSERT_TRUE(servicos.append().ok());  // abril: fora
    servicos.field(cpt::Data).setValue(QDate(2010, 4, 1));
    servicos.field(cpt::Valor_Contabil).setValue(777.0);
    ASSERT_TRUE(servicos.post().ok());

    auto r = ConsultarRetencoes(consulta, pasta.path(), codigo, kMarco);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    ASSERT_EQ(r->size(), 3u);
    Currency contabil, inss;
    for (const LinhaRetencao &l : *r) {
        contabil += l.contabil;
        inss += l.inss;
    }
    EXPECT_EQ(contabil, reais(3500.5));
    EXPECT_EQ(inss, reais(165.06));
    const auto doc = ImprimirMapaRetencoes(*r, QStringLiteral("SERVICOS LTDA"),
                                           QStringLiteral("Período: 01/03/2010 a 31/03/2010"), kAgora);
    const QStringList l = linhasDaPagina(doc);
    const QString tudo = l.join(u'\n');
    EXPECT_TRUE(l.contains(u"MAPA PARA CONTROLE DE RETENÇÃO DE IMPOSTOS FEDERAIS")) << tudo.toStdString();
    EXPECT_TRUE(l.contains(u"01/03 NFS A 10 SP 1.000,00 15,00 10,00 30,00 6,50 110,00"));
    EXPECT_TRUE(l.contains(u"TOTAIS: 3500,50 45,00 30,00 90,00 19,50 165,06"));
    EXPECT_TRUE(tudo.contains(u"Pág. 1")) << tudo.toStdString();
    EXPECT_TRUE(l.contains(u"Dia/Mês Dados NF Valor Contábil I. Renda Contrib. Social Cofins Pis Inss"))
        << tudo.toStdString();
}

TEST_F(ListagensPeriodoTest, MapaDeRetencoesSemServicosImprimeTotaisZerados)
{
    auto r = ConsultarRetencoes(consulta, pasta.path(), codigo, kMarco);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r->empty());
    const QStringList l = linhasDaPagina(ImprimirMapaRetencoes(*r, {}, {}, kAgora));
    EXPECT_TRUE(l.contains(u"TOTAIS: 0,00 0,00 0,00 0,00 0,00 0,00")) << l.join(u'\n').toStdString();
}

} // namespace
