// A listagem de notas: o período com as duas pontas, o CNPJ exato, o CNPJ com aspas
// ou com SQL que não acha nada e não quebra nada, a ordem, o total conferido com
// uma soma independente e os textos do filtro, do título e das cópias em imagem.
#include "fiscal/relatorios/listagemnotas.h"

#include "fiscal/relatorios/tests/relatorios_fixture.h"
#include "platform/ui/tests/testapplication.h"

namespace {

using namespace fiscal::relatorios;
using namespace fiscal::relatorios::testes;

class ListagemNotasTest : public testing::Test, public ExercicioRelatorios {
protected:
    platform::db::Table entradas{&sessao}, saidas{&sessao};
    const std::vector<NotaRel> notas = {
        {QDate(2010, 2, 28), QStringLiteral("9"), QStringLiteral("11222333000181"), QStringLiteral("1102"),
         QStringLiteral("SP"), QStringLiteral("NF"), 999},
        {QDate(2010, 3, 1), QStringLiteral("10"), QStringLiteral("11222333000181"), QStringLiteral("1102"),
         QStringLiteral("SP"), QStringLiteral("NFE"), 100.10},
        {QDate(2010, 3, 15), QStringLiteral("11"), QStringLiteral("44555666000199"), QStringLiteral("2102"),
         QStringLiteral("MG"), QStringLiteral("NF"), 250.55},
        {QDate(2010, 3, 31), QStringLiteral("12"), QStringLiteral("11222333000181"), QStringLiteral("1102"),
         QStringLiteral("SP"), QStringLiteral("CTE"), 49.35},
        {QDate(2010, 4, 1), QStringLiteral("13"), QStringLiteral("11222333000181"), QStringLiteral("1102"),
         QStringLiteral("SP"), QStringLiteral("NF"), 7},
    };

    void SetUp() override
    {
        criar(entradas, "ENTR.DB");
        criar(saidas, "SAID.DB");
        for (const NotaRel &n : notas)
            gravarNota(entradas, n);
        NotaRel s = notas[2];
        s.nota = QStringLiteral("500");
        s.contabil = 3000;
        gravarNota(saidas, s, false);
    }

    FiltroListagemNotas marco(const QString &cnpj = {}) const
    {
        FiltroListagemNotas f;
        f.dataInicial = QStringLiteral("01/03/2010");
        f.dataFinal = QStringLiteral("31/03/2010");
        f.cnpj = cnpj;
        return f;
    }
};

TEST_F(ListagemNotasTest, PeriodoComAsDuasPontasETotalConferido)
{
    auto r = ConsultarNotasListagem(consulta, pasta.path(), codigo, marco());
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    ASSERT_EQ(r->size(), 3u);
    EXPECT_EQ((*r)[0].nota, u"10");
    EXPECT_EQ((*r)[2].nota, u"12");  // o último dia entra

    Currency soma;
    for (const NotaRel &n : notas)
        if (n.data >= QDate(2010, 3, 1) && n.data <= QDate(2010, 3, 31))
            soma += reais(n.contabil);
    EXPECT_EQ(soma, reais(400));
    const auto doc = ImprimirListagemNotas(*r, false, LinhaFiltroListagem(marco(), QStringLiteral("2010")),
                                           QDateTime(QDate(2010, 4, 2), QTime(9, 30)));
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList l = linhasDaPagina(doc);
    const QString tudo = l.join(u'\n');
    EXPECT_TRUE(l.contains(u"LISTAGEM DE NFs DE ENTRADAS Folha: 1")) << tudo.toStdString();
    EXPECT_TRUE(l.contains(u"Período de 01/03/2010 a 31/03/2010 - Exerc.: 2010"));
    EXPECT_TRUE(tudo.contains(u"Data/Hora: 02/04/2010 09:30"));
    EXPECT_TRUE(l.contains(u"15/03 44.555.666/0001-99 PARCEIRO 11 2102 250,55 NF 11"));
    EXPECT_TRUE(l.contains(u"Total: 400,00")) << tudo.toStdString();
}

// Os valores e o total saem com a máscara "0.00": sem o ponto dos milhares.
TEST_F(ListagemNotasTest, ValoresETotalSemOPontoDosMilhares)
{
    NotaRel grande = notas[1];
    grande.data = QDate(2010, 3, 20);
    grande.nota = QStringLiteral("20");
    grande.contabil = 1234567.89;
    gravarNota(saidas, grande, false);
    FiltroListagemNotas f = marco();
    f.saidas = true;
    auto r = ConsultarNotasListagem(consulta, pasta.path(), codigo, f);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    const auto doc = ImprimirListagemNotas(*r, true, LinhaFiltroListagem(f, QStringLiteral("2010")),
                                           QDateTime(QDate(2010, 4, 2), QTime(9, 30)));
    const QStringList l = linhasDaPagina(doc);
    const char16_t *esperadas[] = {
        u"15/03 44.555.666/0001-99 PARCEIRO 500 2102 3000,00 NF 500",
        u"20/03 11.222.333/0001-81 PARCEIRO 20 1102 1234567,89 NFE 20",
        u"Total: 1237567,89",
    };
    for (const char16_t *linha : esperadas)
        EXPECT_TRUE(l.contains(QString::fromUtf16(linha))) << QString::fromUtf16(linha).toStdString() << "\n"
                                                            << l.join(u'\n').toStdString();
}

TEST_F(ListagemNotasTest, CnpjExatoSoAsNotasDoParceiro)
{
    auto r = ConsultarNotasListagem(consulta, pasta.path(), codigo, marco(QStringLiteral("11222333000181")));
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r->size(), 2u);
    // Um pedaço do CNPJ não acha nada: a comparação é exata.
    auto parte = ConsultarNotasListagem(consulta, pasta.path(), codigo, marco(QStringLiteral("11222333")));
    ASSERT_TRUE(parte.ok());
    EXPECT_TRUE(parte->empty());
    EXPECT_EQ(LinhaFiltroListagem(marco(QStringLiteral("11222333000181")), QStringLiteral("2010")),
              u"Período de 01/03/2010 a 31/03/2010 - CNPJ: 11222333000181 - Exerc.: 2010");
}

TEST_F(ListagemNotasTest, CnpjComAspasOuSqlNaoAchaNadaENaoQuebraNada)
{
    const QString textos[] = {QStringLiteral("11'222"), QStringLiteral("' OR '1'='1"),
                              QStringLiteral("x'); DELETE FROM \"ENTR0001.DB\"; --"), QStringLiteral("\"")};
    for (const QString &cnpj : textos) {
        auto r = ConsultarNotasListagem(consulta, pasta.path(), codigo, marco(cnpj));
        ASSERT_TRUE(r.ok()) << cnpj.toStdString() << ": " << r.error().text().toStdString();
        EXPECT_TRUE(r->empty()) << cnpj.toStdString();
    }
    // O livro continua inteiro.
    auto todas = ConsultarNotasListagem(consulta, pasta.path(), codigo,
                                        {QStringLiteral("01/01/2010"), QStringLiteral("31/12/2010")});
    ASSERT_TRUE(todas.ok());
    EXPECT_EQ(todas->size(), notas.size());
}

TEST_F(ListagemNotasTest, OrdemPorEspecieESaidas)
{
    FiltroListagemNotas f = marco();
    f.porEspecie = true;
    auto r = ConsultarNotasListagem(consulta, pasta.path(), codigo, f);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r->size(), 3u);
    EXPECT_EQ((*r)[0].especie, u"CTE");
    EXPECT_EQ((*r)[1].especie, u"NF");
    EXPECT_EQ((*r)[2].especie, u"NFE");

    f.saidas = true;
    auto s = ConsultarNotasListagem(consulta, pasta.path(), codigo, f);
    ASSERT_TRUE(s.ok());
    ASSERT_EQ(s->size(), 1u);
    EXPECT_EQ((*s)[0].nota, u"500");
    EXPECT_EQ(TituloListagem(true), u"LISTAGEM DE NFs DE SAÍDAS");
}

TEST_F(ListagemNotasTest, DatasInvalidasEInicioDepoisDoFim)
{
    FiltroListagemNotas f = marco();
    int campo = -1;
    EXPECT_TRUE(ConferirDatasListagem(f, &campo).isEmpty());
    EXPECT_EQ(campo, 0);
    f.dataInicial = QStringLiteral("32/03/2010");
    EXPECT_EQ(ConferirDatasListagem(f, &campo), u"Data inicial inválida.");
    EXPECT_EQ(campo, 1);
    f.dataInicial = QStringLiteral("01/03/2010");
    f.dataFinal = QStringLiteral("  /  /    ");
    EXPECT_EQ(ConferirDatasListagem(f, &campo), u"Data final inválida.");
    EXPECT_EQ(campo, 2);
    EXPECT_FALSE(ConsultarNotasListagem(consulta, pasta.path(), codigo, f).ok());

    // Início depois do fim: nada, e o aviso de filtro vazio.
    f.dataInicial = QStringLiteral("31/03/2010");
    f.dataFinal = QStringLiteral("01/03/2010");
    auto r = ConsultarNotasListagem(consulta, pasta.path(), codigo, f);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r->empty());
    EXPECT_EQ(MensagemListagemVazia(), u"Não existe registros com o filtro informado.");
}

TEST_F(ListagemNotasTest, NomeDasCopiasEmImagemSemAsBarras)
{
    EXPECT_EQ(NomeJpgListagem(QStringLiteral("31/03/2010")), u"31032010");
}

TEST_F(ListagemNotasTest, CodigoDeEmpresaInvalidoNaoChegaAConsulta)
{
    auto r = ConsultarNotasListagem(consulta, pasta.path(), QStringLiteral("0\"; X"), marco());
    EXPECT_FALSE(r.ok());
}

} // namespace
