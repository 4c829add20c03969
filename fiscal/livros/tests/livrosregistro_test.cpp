// O livro de entradas: o período e o mês por extenso, os códigos de valores
// fiscais, a observação impressa, o número da folha e as páginas de um mês pequeno
// comparadas com o livro feito à mão (totais, resumos, linhas por tipo de empresa,
// sem movimento, quebra do resumo, trava dos resumos).
#include "fiscal/livros/livrosregistro.h"

#include "common/relatorios/tests/conferenciarelatorio.h"
#include "fiscal/livros/apuracaoipi.h"
#include "fiscal/livros/livroservicos.h"
#include "fiscal/livros/tests/livros_fixture.h"
#include "platform/report/exports.h"
#include "platform/ui/tests/testapplication.h"

#include <gtest/gtest.h>

#include <map>

// A configuração de fontes guarda caches até o fim do processo; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using namespace fiscal::livros;
using namespace fiscal::livros::testes;

TEST(PeriodoLivroTest, MesDoExercicio)
{
    EXPECT_EQ(PeriodoDoMes(12, 2008).inicio, QDate(2008, 12, 1));
    EXPECT_EQ(PeriodoDoMes(12, 2008).fim, QDate(2008, 12, 31));
    EXPECT_EQ(PeriodoDoMes(2, 2008).fim, QDate(2008, 2, 29));
    EXPECT_EQ(PeriodoDoMes(2, 2010).fim, QDate(2010, 2, 28));
    EXPECT_EQ(MesAnoPorExtenso(12, 2008), u"Dezembro/2008");
    EXPECT_EQ(MesAnoPorExtenso(3, 2010), u"Março/2010");
}

struct CasoCodigo {
    const char *nome;
    double base, isentas, outras;
    const char16_t *atual, *codigo;
};

void PrintTo(const CasoCodigo &c, std::ostream *o) { *o << c.nome; }

class CodigoValorFiscalTest : public testing::TestWithParam<CasoCodigo> {};

TEST_P(CodigoValorFiscalTest, PelasColunasDaLinha)
{
    const CasoCodigo &c = GetParam();
    EXPECT_EQ(CodigoValorFiscal(reais(c.base), reais(c.isentas), reais(c.outras), QString::fromUtf16(c.atual)),
              QString::fromUtf16(c.codigo));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CodigoValorFiscalTest,
    testing::Values(CasoCodigo{"ComBase", 100, 0, 0, u"", u"1"}, CasoCodigo{"ComBaseEOutras", 100, 0, 50, u"", u"1"},
                    CasoCodigo{"Isentas", 0, 100, 0, u"", u"2"}, CasoCodigo{"IsentasEOutras", 0, 100, 50, u"", u"3"},
                    CasoCodigo{"Outras", 0, 0, 50, u"2", u"3"}, CasoCodigo{"TudoZeroSemCodigo", 0, 0, 0, u"", u"3"},
                    CasoCodigo{"TudoZeroFicaOCodigo", 0, 0, 0, u"2", u"2"}),
    [](const testing::TestParamInfo<CasoCodigo> &i) { return std::string(i.param.nome); });

TEST(ObservacaoImpressaTest, NotasDoImpostoRetidoEDoIpi)
{
    EXPECT_EQ(ObservacaoImpressa(QStringLiteral(":"), reais(15), Currency()), u"I. Fnt: 15,00");
    EXPECT_EQ(ObservacaoImpressa(QStringLiteral("DEVOLUCAO"), Currency(), Currency()), u"DEVOLUCAO");
    EXPECT_EQ(ObservacaoImpressa(QStringLiteral("DEV"), reais(1.5), reais(2)), u"DEV I. Fnt: 1,50\nIpi ñ ap.: 2,00");
    EXPECT_EQ(ObservacaoImpressa(QStringLiteral(":"), Currency(), Currency()), u"");
}

TEST(NumeroFolhaTest, DaFolhaInicial)
{
    EXPECT_EQ(NumeroFolha(2, 1), u"0002");
    EXPECT_EQ(NumeroFolha(2, 2), u"0003");
    EXPECT_EQ(NumeroFolha(12345, 1), u"12345");
}

// O texto de uma página com os brancos repetidos reduzidos a um.
QString textoDaPagina(const platform::report::Page &pagina)
{
    QStringList linhas;
    for (const QString &l : platform::report::pageTextLines(pagina))
        linhas << l.simplified();
    return linhas.join(u'\n');
}

class LivroEntradasTest : public testing::Test, public ExercicioLivros {
protected:
    void SetUp() override { iniciar(); }

    EmpresaLivro empresa(const QString &tipo = QStringLiteral("1"))
    {
        return {codigo, QStringLiteral("COMERCIO TESTE LTDA"), QStringLiteral("110.042.490.114"),
                QStringLiteral("11.222.333/0001-81"), tipo};
    }
    ParametrosLivro parametros(int mes = 3, int ano = 2010)
    {
        ParametrosLivro p;
        p.mes = mes;
        p.exercicio = ano;
        p.nomeEscritorio = QStringLiteral("ESCRITORIO MODELO");
        return p;
    }

    // O mês pequeno: três notas de março, uma de abril (fora do livro).
    void mesPequeno()
    {
        NotaTeste a{QDate(2010, 3, 2), QStringLiteral("1102")};
        a.nota = QStringLiteral("101"); a.contabil = 1000; a.baseIcms = 1000; a.icms = 180; a.impFonte = 15;
        NotaTeste b{QDate(2010, 3, 10), QStringLiteral("2102"), QStringLiteral("MG")};
        b.nota = QStringLiteral("202"); b.contabil = 500; b.baseIcms = 500; b.icms = 60;
        b.baseIpi = 450; b.ipi = 50; b.ipiNaoAproveitavel = 4;
        NotaTeste c{QDate(2010, 3, 20), QStringLiteral("1403")};
        c.nota = QStringLiteral("303"); c.contabil = 250; c.isentasIcms = 100; c.outrasIcms = 150;
        c.observacao = QStringLiteral("SUBST TRIB");
        NotaTeste abril{QDate(2010, 4, 1), QStringLiteral("1102")};
        abril.nota = QStringLiteral("404"); abril.contabil = 9999; abril.baseIcms = 9999;
        for (const NotaTeste &n : {a, b, c, abril})
            gravar(entradas, n);
    }

    static QStringList linhasCom(const QString &texto, const QString &trecho)
    {
        QStringList r;
        for (const QString &l : texto.split(u'\n'))
            if (l.contains(trecho))
                r << l.simplified();
        return r;
    }
};

TEST_F(LivroEntradasTest, MesPequenoComoOLivroFeitoAMao)
{
    mesPequeno();
    auto livro = ImprimirLivroEntradas(tabelasEntradas(), empresa(QStringLiteral("3")), parametros());
    ASSERT_TRUE(livro.ok()) << livro.error().text().toStdString();
    capturarLivro(livro->documento, "livroentradas");
    ASSERT_EQ(livro->documento.pageCount(), 1);
    const QString t = platform::report::exportText(livro->documento);

    for (const char *esperado : {"R E G I S T R O D E E N T R A D A S", "EMPRESA: COMERCIO TESTE LTDA",
                                 "INSCR. EST. 110.042.490.114", "INSCR. CGC(MF): 11.222.333/0001-81", "FOLHA Nº 0002",
                                 "MÊS/ANO : Março/2010", "Processado por: ESCRITORIO MODELO"})
        EXPECT_EQ(linhasCom(t, QString::fromUtf8(esperado).section(u' ', 0, 0)).filter(QString::fromUtf8(esperado)).size(),
                  1)
            << esperado << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(u"S E M"));
    EXPECT_FALSE(t.contains(u"404"));  // a nota de abril não é do livro

    // Documentos: as notas na ordem da data, com os códigos de valores fiscais.
    EXPECT_LT(t.indexOf(u"FORNECEDOR 101"), t.indexOf(u"FORNECEDOR 202"));
    EXPECT_LT(t.indexOf(u"FORNECEDOR 202"), t.indexOf(u"FORNECEDOR 303"));
    EXPECT_EQ(linhasCom(t, QStringLiteral("02/03 NF")), QStringList{QStringLiteral("02/03 NF 1 101 02/03 SP 1.000,00 1102 ICMS 1 1.000,00 180,00 I. Fnt: 15,00")});
    EXPECT_EQ(linhasCom(t, QStringLiteral("20/03 NF")), QStringList{QStringLiteral("20/03 NF 1 303 20/03 SP 250,00 1403 ICMS 3 0,00 0,00 SUBST TRIB")});

    // Totais feitos à mão: contábil 1.750, base 1.500, isentas 100, outras 150, ICMS 240.
    EXPECT_EQ(linhasCom(t, QStringLiteral("ICMS .......:")),
              QStringList{QStringLiteral("ICMS .......: 1.750,00 SOMA 1 1.500,00 SOMA 2 100,00 SOMA 3 150,00 IMP.: 240,00")});
    EXPECT_EQ(linhasCom(t, QStringLiteral("IPI ...........:")),
              QStringList{QStringLiteral("IPI ...........: SOMA 1 450,00 SOMA 2 0,00 SOMA 3 0,00 IMP.: 50,00")});
    EXPECT_EQ(linhasCom(t, QStringLiteral("IPI NÃO APROV.:")), QStringList{QStringLiteral("IPI NÃO APROV.: 4,00 I. RET.: 15,00")});
    EXPECT_TRUE(linhasCom(t, QStringLiteral("FATURAMENTO")).isEmpty());

    // Resumo por CFOP e por UF.
    EXPECT_EQ(linhasCom(t, QStringLiteral("1102 ")).last(), u"1102 1.000,00 1.000,00 180,00 0,00 0,00");
    EXPECT_EQ(linhasCom(t, QStringLiteral("1403 ")).last(), u"1403 250,00 0,00 0,00 100,00 150,00");
    EXPECT_EQ(linhasCom(t, QStringLiteral("SUB-TOTAL")),
              (QStringList{QStringLiteral("SUB-TOTAL 1.250,00 1.000,00 180,00 100,00 150,00"),
                           QStringLiteral("SUB-TOTAL 500,00 500,00 60,00 0,00 0,00"), QStringLiteral("SUB-TOTAL 0,00 0,00 0,00 0,00 0,00")}));
    EXPECT_EQ(linhasCom(t, QStringLiteral("TOTAIS")),
              (QStringList{QStringLiteral("TOTAIS 1.750,00 1.500,00 240,00 100,00 150,00"),
                           QStringLiteral("TOTAIS 1.750,00 1.500,00 240,00 100,00 150,00")}));
    EXPECT_EQ(linhasCom(t, QStringLiteral("MG ")).last(), u"MG 500,00 500,00 60,00 0,00 0,00");
    EXPECT_LT(t.indexOf(u"RESUMO MENSAL DA ESCRITURAÇÃO POR CÓDIGO FISCAL"),
              t.indexOf(u"RESUMO MENSAL DA ESCRITURAÇÃO POR UNIDADE DA FEDERAÇÃO"));

    // Os totais conferem com uma soma independente das linhas de março.
    Currency contabil, imposto;
    ASSERT_TRUE(entradas.cancelRange().ok());
    ASSERT_TRUE(entradas.first().ok());
    for (; !entradas.eof(); (void)entradas.next())
        if (entradas.field(QString::fromUtf16(cpt::Data)).asDate().month() == 3) {
            contabil += entradas.field(QString::fromUtf16(cpt::Valor_Contabil)).asCurrency();
            if (!entradas.field(QString::fromUtf16(cpt::ICMS)).isNull())
                imposto += entradas.field(QString::fromUtf16(cpt::ICMS)).asCurrency();
        }
    EXPECT_EQ(livro->icms.entradas.contabil, contabil);
    EXPECT_EQ(livro->icms.entradas.imposto, imposto);
}

// A impressão grava os códigos de valores fiscais e ":" na observação em branco de cada
// linha impressa; a observação preenchida e as linhas fora do mês ficam como estavam.
TEST_F(LivroEntradasTest, GravaCodigosEDoisPontosNasObservacoesEmBranco)
{
    mesPequeno();
    ASSERT_TRUE(ImprimirLivroEntradas(tabelasEntradas(), empresa(), parametros()).ok());
    ASSERT_TRUE(entradas.setIndexName(QStringLiteral("DATA INDEX")).ok());
    ASSERT_TRUE(entradas.first().ok());
    const auto campo = [&](const char16_t *c) { return entradas.field(QString::fromUtf16(c)).asString(); };
    EXPECT_EQ(campo(cpt::Cod_de_Vlr_Fiscal_ICMS), u"1");
    EXPECT_EQ(campo(cpt::Cod_de_Vlr_Fiscal_IPI), u"3");
    EXPECT_EQ(campo(cpt::Observacoes), u":");
    ASSERT_TRUE(entradas.next().ok());
    EXPECT_EQ(campo(cpt::Cod_de_Vlr_Fiscal_IPI), u"1");
    EXPECT_EQ(campo(cpt::Observacoes), u":");
    ASSERT_TRUE(entradas.next().ok());
    EXPECT_EQ(campo(cpt::Cod_de_Vlr_Fiscal_ICMS), u"3");
    EXPECT_EQ(campo(cpt::Observacoes), u"SUBST TRIB");
    ASSERT_TRUE(entradas.next().ok());  // abril: fora do livro, fica como estava
    EXPECT_EQ(campo(cpt::Cod_de_Vlr_Fiscal_ICMS), u"");
    EXPECT_TRUE(entradas.field(QString::fromUtf16(cpt::Observacoes)).isNull());
}

TEST_F(LivroEntradasTest, MesSemMovimento)
{
    auto livro = ImprimirLivroEntradas(tabelasEntradas(), empresa(), parametros(7));
    ASSERT_TRUE(livro.ok()) << livro.error().text().toStdString();
    EXPECT_TRUE(livro->semMovimento);
    ASSERT_EQ(livro->documento.pageCount(), 1);
    const QString t = platform::report::exportText(livro->documento);
    EXPECT_EQ(linhasCom(t, QStringLiteral("S E M")), QStringList{QStringLiteral("* * * S E M M O V I M E N T O * * *")});
    EXPECT_EQ(linhasCom(t, QStringLiteral("ICMS .......:")),
              QStringList{QStringLiteral("ICMS .......: 0,00 SOMA 1 0,00 SOMA 2 0,00 SOMA 3 0,00 IMP.: 0,00")});
    EXPECT_EQ(icms.recordCount(), 0);
    EXPECT_EQ(ufs.recordCount(), 0);
    EXPECT_EQ(icmsResumo.recordCount(), 1);
}

// O ano do período e o do cabeçalho são um só: dezembro de 2008 lê só as notas de
// dezembro de 2008, mesmo com notas de dezembro de outro ano na tabela.
TEST_F(LivroEntradasTest, AnoDoCabecalhoEAnoDosDadosConcordam)
{
    NotaTeste de2008{QDate(2008, 12, 31), QStringLiteral("1102")};
    de2008.nota = QStringLiteral("2008"); de2008.contabil = 10; de2008.baseIcms = 10; de2008.icms = 1;
    NotaTeste de2009{QDate(2009, 12, 1), QStringLiteral("1102")};
    de2009.nota = QStringLiteral("2009"); de2009.contabil = 20; de2009.baseIcms = 20; de2009.icms = 2;
    gravar(entradas, de2008);
    gravar(entradas, de2009);
    auto livro = ImprimirLivroEntradas(tabelasEntradas(), empresa(), parametros(12, 2008));
    ASSERT_TRUE(livro.ok());
    const QString t = platform::report::exportText(livro->documento);
    EXPECT_TRUE(t.contains(u"Dezembro/2008"));
    EXPECT_TRUE(t.contains(u"FORNECEDOR 2008"));
    EXPECT_FALSE(t.contains(u"FORNECEDOR 2009"));
    EXPECT_EQ(livro->icms.entradas.contabil, reais(10));
}

TEST_F(LivroEntradasTest, LinhaDoFaturamentoDaMicroempresa)
{
    mesPequeno();
    const auto faturamento = [&](const QString &esperado) {
        auto livro = ImprimirLivroEntradas(tabelasEntradas(), empresa(QStringLiteral("2")), parametros());
        ASSERT_TRUE(livro.ok());
        const QString t = platform::report::exportText(livro->documento);
        EXPECT_EQ(linhasCom(t, QStringLiteral("FATURAMENTO ME")), QStringList{esperado});
        EXPECT_TRUE(linhasCom(t, QStringLiteral("IPI ...........:")).isEmpty());
    };
    faturamento(QStringLiteral("FATURAMENTO ME ...........: Faturamento Receita Bruta Acumulada ...........: Faturamento"));
    ExercicioLivros::linha(receitas, QStringLiteral("03"), 0, 800);
    faturamento(QStringLiteral("FATURAMENTO ME ...........: SEM MOVIMENTO Receita Bruta Acumulada ...........: 800,00"));
    ASSERT_TRUE(receitas.first().ok());
    ASSERT_TRUE(receitas.edit().ok());
    receitas.field(QString::fromUtf16(cpt::Base_de_Calculo)).setValue(1234.5);
    ASSERT_TRUE(receitas.post().ok());
    faturamento(QStringLiteral("FATURAMENTO ME ...........: 1.234,50 Receita Bruta Acumulada ...........: 800,00"));
}

TEST_F(LivroEntradasTest, FolhasNumeradasEQuebraDoResumo)
{
    for (int i = 1; i <= 60; ++i) {
        NotaTeste n{QDate(2010, 3, 1 + i % 28), QStringLiteral("1102")};
        n.nota = QString::number(1000 + i);
        n.contabil = 10; n.baseIcms = 10; n.icms = 1.8;
        gravar(entradas, n);
    }
    ParametrosLivro p = parametros();
    auto livro = ImprimirLivroEntradas(tabelasEntradas(), empresa(), p);
    ASSERT_TRUE(livro.ok());
    const int paginas = livro->documento.pageCount();
    ASSERT_GE(paginas, 2);
    EXPECT_TRUE(textoDaPagina(livro->documento.pages[0]).contains(u"FOLHA Nº 0002"));
    EXPECT_TRUE(textoDaPagina(livro->documento.pages[1]).contains(u"FOLHA Nº 0003"));
    EXPECT_EQ(livro->icms.entradas.contabil, reais(600));
    EXPECT_EQ(livro->icms.entradas.imposto, reais(108));

    p.quebrarResumoCFOP = true;
    p.vezavInicial = 12345;
    auto quebrado = ImprimirLivroEntradas(tabelasEntradas(), empresa(), p);
    ASSERT_TRUE(quebrado.ok());
    const auto &paginasQ = quebrado->documento.pages;
    const QString ultima = textoDaPagina(paginasQ.back());
    EXPECT_TRUE(ultima.contains(u"RESUMO MENSAL DA ESCRITURAÇÃO POR CÓDIGO FISCAL"));
    EXPECT_FALSE(ultima.contains(u"FORNECEDOR"));
    EXPECT_TRUE(textoDaPagina(paginasQ.front()).contains(u"FOLHA Nº 12345"));
}

TEST_F(LivroEntradasTest, OutraExecucaoComOsResumosEhRecusada)
{
    mesPequeno();
    auto outra = TravaResumos::Tomar({&icmsResumo});
    ASSERT_TRUE(outra.ok());
    auto livro = ImprimirLivroEntradas(tabelasEntradas(), empresa(), parametros());
    ASSERT_FALSE(livro.ok());
    EXPECT_EQ(livro.error().message, MensagemResumoEmUso());
    EXPECT_EQ(icms.recordCount(), 0);  // nada foi refeito
    outra->reset();
    EXPECT_TRUE(ImprimirLivroEntradas(tabelasEntradas(), empresa(), parametros()).ok());
}

} // namespace

namespace {

class LivroSaidasTest : public LivroEntradasTest {
protected:
    TabelasLivro tabelasSaidas()
    {
        TabelasLivro t = tabelasEntradas();
        t.livro = &saidas;
        t.receitas = nullptr;
        return t;
    }
};

// O livro de saídas grava o ":" nas observações em branco das saídas do mês, e só nelas.
TEST_F(LivroSaidasTest, GravaDoisPontosNasObservacoesEmBrancoDoMes)
{
    NotaTeste vazia{QDate(2010, 3, 5), QStringLiteral("5102")};
    vazia.nota = QStringLiteral("501"); vazia.contabil = 100; vazia.baseIcms = 100;
    NotaTeste comTexto{QDate(2010, 3, 6), QStringLiteral("5102")};
    comTexto.nota = QStringLiteral("502"); comTexto.contabil = 50; comTexto.observacao = QStringLiteral("DEVOLUCAO");
    NotaTeste abril{QDate(2010, 4, 1), QStringLiteral("5102")};
    abril.nota = QStringLiteral("503"); abril.contabil = 70;
    for (const NotaTeste &n : {vazia, comTexto, abril})
        gravar(saidas, n);
    NotaTeste entrada{QDate(2010, 3, 1), QStringLiteral("1102")};
    entrada.contabil = 77;
    gravar(entradas, entrada);

    auto livro = ImprimirLivroSaidas(tabelasSaidas(), empresa(), parametros());
    ASSERT_TRUE(livro.ok()) << livro.error().text().toStdString();
    ASSERT_TRUE(saidas.setIndexName(QStringLiteral("DATA INDEX")).ok());
    ASSERT_TRUE(saidas.first().ok());
    const auto obs = [](auto &t) -> platform::db::Field & { return t.field(QString::fromUtf16(cpt::Observacoes)); };
    EXPECT_EQ(obs(saidas).asString(), u":");
    ASSERT_TRUE(saidas.next().ok());
    EXPECT_EQ(obs(saidas).asString(), u"DEVOLUCAO");
    ASSERT_TRUE(saidas.next().ok());  // abril: fora do livro
    EXPECT_TRUE(obs(saidas).isNull());
    ASSERT_TRUE(entradas.first().ok());  // a entrada não passa pelo livro de saídas
    EXPECT_TRUE(obs(entradas).isNull());
}

TEST_F(LivroSaidasTest, MesDeSaidasComExportacao)
{
    NotaTeste b{QDate(2010, 10, 5), QStringLiteral("5102")};
    b.nota = QStringLiteral("000002"); b.contabil = 300; b.baseIcms = 300; b.icms = 54;
    b.baseIpi = 300; b.ipi = 30; b.impFonte = 3;
    NotaTeste a{QDate(2010, 10, 5), QStringLiteral("6102"), QStringLiteral("RJ")};
    a.nota = QStringLiteral("000001"); a.contabil = 1000; a.baseIcms = 1000; a.icms = 120;
    NotaTeste x{QDate(2010, 10, 9), QStringLiteral("7101"), QStringLiteral("EX")};
    x.nota = QStringLiteral("000003"); x.contabil = 2000; x.isentasIcms = 2000; x.descricaoCfop = QStringLiteral("1 EXPORT");
    for (const NotaTeste &n : {b, a, x})
        gravar(saidas, n);
    // Uma entrada do mesmo mês não entra no livro de saídas.
    NotaTeste entrada{QDate(2010, 10, 1), QStringLiteral("1102")};
    entrada.contabil = 77;
    gravar(entradas, entrada);

    auto livro = ImprimirLivroSaidas(tabelasSaidas(), empresa(QStringLiteral("3")), parametros(10));
    ASSERT_TRUE(livro.ok()) << livro.error().text().toStdString();
    capturarLivro(livro->documento, "livrosaidas");
    ASSERT_EQ(livro->documento.pageCount(), 2);  // o resumo por CFOP numa folha nova
    const QString folha1 = textoDaPagina(livro->documento.pages[0]);
    const QString folha2 = textoDaPagina(livro->documento.pages[1]);
    EXPECT_TRUE(folha1.contains(u"R E G I S T R O D E S A Í D A S")) << folha1.toStdString();
    EXPECT_TRUE(folha1.contains(u"MÊS/ANO : Outubro/2010"));
    EXPECT_FALSE(folha1.contains(u"CÓDIGO DE VALORES FISCAIS"));
    EXPECT_FALSE(folha1.contains(u"RESUMO MENSAL"));
    EXPECT_TRUE(folha2.contains(u"FOLHA Nº 0003"));
    // Duas notas do mesmo dia na ordem do número; a descrição do CFOP não sai.
    EXPECT_LT(folha1.indexOf(u"000001"), folha1.indexOf(u"000002"));
    EXPECT_FALSE(folha1.contains(u"EXPORT"));
    const QString t = folha1 + u'\n' + folha2;
    EXPECT_EQ(linhasCom(t, QStringLiteral("ICMS .......:")),
              QStringList{QStringLiteral("ICMS .......: 3.300,00 1.300,00 174,00 2.000,00 0,00")});
    EXPECT_EQ(linhasCom(t, QStringLiteral("IPI ...........:")),
              QStringList{QStringLiteral("IPI ...........: 300,00 30,00 0,00 0,00")});
    EXPECT_EQ(linhasCom(t, QStringLiteral("IPI NÃO APROV.:")), QStringList{QStringLiteral("IPI NÃO APROV.: 0,00 I. RET.: 3,00")});
    EXPECT_TRUE(folha2.contains(u"IMPOSTO DEBITADO"));
    EXPECT_EQ(linhasCom(folha2, QStringLiteral("700 - ")),
              QStringList{QStringLiteral("700 - SAÍDAS E/OU PRESTAÇÕES DE SERVIÇOS PARA O EXTERIOR")});
    EXPECT_EQ(linhasCom(folha2, QStringLiteral("SUB-TOTAL")),
              (QStringList{QStringLiteral("SUB-TOTAL 300,00 300,00 54,00 0,00 0,00"),
                           QStringLiteral("SUB-TOTAL 1.000,00 1.000,00 120,00 0,00 0,00"),
                           QStringLiteral("SUB-TOTAL 2.000,00 0,00 0,00 2.000,00 0,00")}));
    EXPECT_TRUE(folha2.contains(u"7101 2.000,00 0,00 0,00 2.000,00 0,00"));
    EXPECT_EQ(linhasCom(folha2, QStringLiteral("TOTAIS")).first(), u"TOTAIS 3.300,00 1.300,00 174,00 2.000,00 0,00");
    EXPECT_TRUE(folha2.contains(u"RJ 1.000,00 1.000,00 120,00 0,00 0,00"));

    // Outubro grava "10" nas linhas de trabalho; os resumos trazem os totais de saídas.
    ASSERT_TRUE(icms.first().ok());
    EXPECT_EQ(icms.field(QString::fromUtf16(cpt::Mes)).asString(), u"10");
    ASSERT_TRUE(ipi.first().ok());
    EXPECT_EQ(ipi.field(QString::fromUtf16(cpt::Mes)).asString(), u"10");
    EXPECT_EQ(livro->icms.saidas.contabil, reais(3300));
    EXPECT_EQ(livro->icms.entradas, ValoresFiscais{});
    ASSERT_TRUE(icmsResumo.first().ok());
    EXPECT_EQ(icmsResumo.field(QString::fromUtf16(cpt::TICMSSaidas)).asCurrency(), reais(174));
    // Os códigos de valores fiscais ficam gravados nas saídas, sem sair no livro.
    ASSERT_TRUE(saidas.setIndexName(QStringLiteral("DATA INDEX")).ok());
    ASSERT_TRUE(saidas.last().ok());
    EXPECT_EQ(saidas.field(QString::fromUtf16(cpt::Cod_de_Vlr_Fiscal_ICMS)).asString(), u"2");
}

TEST_F(LivroSaidasTest, MicroempresaSemLinhaDeFaturamento)
{
    ExercicioLivros::linha(receitas, QStringLiteral("03"), 500, 500);
    auto livro = ImprimirLivroSaidas(tabelasSaidas(), empresa(QStringLiteral("2")), parametros());
    ASSERT_TRUE(livro.ok());
    const QString t = platform::report::exportText(livro->documento);
    EXPECT_FALSE(t.contains(u"FATURAMENTO"));
    EXPECT_TRUE(t.contains(u"S E M    M O V I M E N T O"));
}


// Os quatro livros de uma empresa cujo cadastro guarda só os algarismos do CNPJ e da
// inscrição: as folhas carta retrato sem nada cortado, os documentos com as suas
// máscaras, os valores com milhar e "Processado por:" só com o escritório cadastrado.
class DocumentosDosLivrosTest : public LivroEntradasTest {};

TEST_F(DocumentosDosLivrosTest, MascarasEProcessadoPorEmTodosOsLivros)
{
    NotaTeste entrada{QDate(2010, 3, 2), QStringLiteral("1101")};
    // O maior valor de uma nota de um escritório pequeno ainda cabe na coluna "Valor Contábil".
    entrada.contabil = 1234567.89; entrada.baseIcms = 1234567.89; entrada.icms = 222222.22;
    entrada.baseIpi = 15000; entrada.ipi = 1500;
    gravar(entradas, entrada);
    NotaTeste saida{QDate(2010, 3, 5), QStringLiteral("5101")};
    saida.contabil = 15000; saida.baseIcms = 15000; saida.icms = 2700; saida.baseIpi = 15000; saida.ipi = 1500;
    gravar(saidas, saida);
    // O emitente de outro estado, com só os algarismos da inscrição: sai com a
    // máscara do seu estado, como a da empresa.
    NotaTeste deOutroEstado{QDate(2010, 3, 6), QStringLiteral("2101"), QStringLiteral("RJ")};
    deOutroEstado.nota = QStringLiteral("2"); deOutroEstado.contabil = 100; deOutroEstado.outrasIcms = 100;
    deOutroEstado.inscricao = QStringLiteral("81234567");
    gravar(entradas, deOutroEstado);
    ASSERT_TRUE(servicos.append().ok());
    servicos.field(QString::fromUtf16(cpt::Data)).setValue(QDate(2010, 3, 8));
    servicos.field(QString::fromUtf16(cpt::Dia_Mes)).setValue(QStringLiteral("08/03"));
    servicos.field(QString::fromUtf16(cpt::Nota)).setValue(QStringLiteral("7"));
    servicos.field(QString::fromUtf16(cpt::Aliquota_do_ISS)).setValue(QStringLiteral("5"));
    servicos.field(QString::fromUtf16(cpt::Valor_Contabil)).setValue(15000.0);
    servicos.field(QString::fromUtf16(cpt::Base_de_Calculo_do_ISS)).setValue(15000.0);
    servicos.field(QString::fromUtf16(cpt::ISS)).setValue(750.0);
    ASSERT_TRUE(servicos.post().ok());

    EmpresaLivro e{codigo, QStringLiteral("COMERCIO TESTE LTDA"), QStringLiteral("110042490114"),
                   QStringLiteral("11222333000181"), QStringLiteral("3"), QStringLiteral("SP")};
    for (const QString &escritorio : {QStringLiteral("ESCRITORIO MODELO"), QString()}) {
        ParametrosLivro p = parametros();
        p.nomeEscritorio = escritorio;
        std::vector<std::pair<const char *, platform::report::Document>> livros;
        auto ent = ImprimirLivroEntradas(tabelasEntradas(), e, p);
        ASSERT_TRUE(ent.ok()) << ent.error().text().toStdString();
        livros.emplace_back("entradas", std::move(ent->documento));
        TabelasLivro ts = tabelasEntradas();
        ts.livro = &saidas;
        auto sai = ImprimirLivroSaidas(ts, e, p);
        ASSERT_TRUE(sai.ok()) << sai.error().text().toStdString();
        livros.emplace_back("saídas", std::move(sai->documento));
        auto serv = ImprimirLivroServicos({&servicos, &issAliquotas, &issResumo}, e, p);
        ASSERT_TRUE(serv.ok()) << serv.error().text().toStdString();
        livros.emplace_back("serviços", std::move(serv->documento));
        auto ipiLivro = ApurarIPI({&entradas, &saidas, &ipi, &ipiResumo, &ripi, &cipi}, e, p, FormaIPI::Mensal);
        ASSERT_TRUE(ipiLivro.ok()) << ipiLivro.error().text().toStdString();
        livros.emplace_back("ipi", std::move(ipiLivro->documento));
        for (const auto &[nome, doc] : livros) {
            SCOPED_TRACE(nome);
            const QStringList falhas = comum::testes::FalhasDoRelatorio(doc, QString::fromUtf8(nome));
            EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
            ASSERT_GT(doc.pageCount(), 0);
            EXPECT_NEAR(doc.pages[0].size.width(), platform::report::mm(215.9), 0.5);
            EXPECT_NEAR(doc.pages[0].size.height(), platform::report::mm(279.4), 0.5);
            const QString t = comum::testes::TextoDoRelatorio(doc);
            EXPECT_TRUE(t.contains(QStringLiteral("11.222.333/0001-81"))) << t.toStdString();
            EXPECT_TRUE(t.contains(QStringLiteral("110.042.490.114"))) << t.toStdString();
            EXPECT_FALSE(t.contains(QStringLiteral("11222333000181"))) << t.toStdString();
            EXPECT_TRUE(t.contains(QStringLiteral("15.000,00"))) << t.toStdString();
            if (QByteArray(nome) == "entradas") {
                EXPECT_TRUE(t.contains(QStringLiteral("1.234.567,89"))) << t.toStdString();
                EXPECT_TRUE(t.contains(QStringLiteral("81.234.56-7"))) << t.toStdString();
                EXPECT_FALSE(t.contains(QStringLiteral("81234567"))) << t.toStdString();
            }
            if (escritorio.isEmpty()) {
                EXPECT_FALSE(t.contains(QStringLiteral("Processado por"))) << t.toStdString();
                continue;
            }
            // O lugar da linha na folha impressa: no livro de entradas a primeira linha de
            // cada folha; nos outros uma vez só, a última linha do livro, logo depois da
            // linha que fecha o livro.
            const QString processado = QStringLiteral("Processado por: ESCRITORIO MODELO");
            std::vector<QStringList> folhas;
            for (const auto &pagina : doc.pages) {
                QStringList linhas;
                for (const QString &l : platform::report::pageTextLines(pagina))
                    linhas << l.simplified();
                folhas.push_back(linhas);
            }
            ASSERT_FALSE(folhas.empty());
            const QString nomeLivro = QString::fromUtf8(nome);
            if (nomeLivro == u"entradas") {
                for (const QStringList &linhas : folhas)
                    EXPECT_EQ(linhas.value(0), processado) << linhas.join(u'\n').toStdString();
                continue;
            }
            const std::map<QString, QString> antes = {{QStringLiteral("saídas"), QStringLiteral("TOTAIS 15.000,00")},
                                                      {QStringLiteral("serviços"), QStringLiteral("TOTAL 15.000,00")},
                                                      {QStringLiteral("ipi"), QStringLiteral("Resultado da Apuração")}};
            EXPECT_EQ(t.count(QStringLiteral("Processado por")), 1) << t.toStdString();
            const QStringList &ultima = folhas.back();
            ASSERT_GE(ultima.size(), 2);
            EXPECT_EQ(ultima.last(), processado) << ultima.join(u'\n').toStdString();
            EXPECT_TRUE(ultima.at(ultima.size() - 2).startsWith(antes.at(nomeLivro))) << ultima.join(u'\n').toStdString();
        }
    }
}

} // namespace
