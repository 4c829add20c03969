// Os livros do estoque pelo texto das páginas montadas.
#include "fiscal/estoque/livrosestoque.h"
#include "common/relatorios/tests/conferenciarelatorio.h"
#include "fiscal/estoque/tests/estoque_fixture.h"
#include "fiscal/livros/resumocfop.h"

#include <QFile>
#include "platform/report/exports.h"
#include "platform/report/render.h"
#include "platform/ui/tests/testapplication.h"
#include "platform/report/tests/layoutcheck.h"

// A configuração de fontes guarda caches até o fim do processo; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace fiscal::estoque {
namespace {

namespace cpt = testes::cpt;

QStringList linhasDaPagina(const platform::report::Page &p)
{
    QStringList r;
    for (const QString &l : platform::report::pageTextLines(p))
        r << l.simplified();
    return r;
}

class LivrosEstoqueTest : public ::testing::Test {
protected:
    testes::ExercicioEstoque ex;
    platform::db::Table rcpe{&ex.sessao}, itens{&ex.sessao};
    EmpresaEstoque empresa{QStringLiteral("COMERCIO ESTOQUE LTDA"), QStringLiteral("110.042.490.114"),
                           QStringLiteral("11.222.333/0001-81"), QStringLiteral("ESCRITORIO MODELO")};

    void SetUp() override
    {
        ASSERT_TRUE(ex.pasta.isValid());
        ex.abrir(rcpe, ex.pasta.path(), "RCPE.DB");
        ex.abrir(itens, ex.pasta.path(), "ITEM.DB");
    }
    /// Um item do cadastro com o saldo da última impressão.
    void item(double saldoImpressao)
    {
        testes::ExercicioEstoque::linha(itens, {{cpt::DscrItem, QStringLiteral("PRODUTO")},
                                                {cpt::SaldoImpressao, saldoImpressao}});
    }
    /// O SaldoImpressao gravado de cada item, lido de novo do arquivo.
    std::map<qint64, double> saldosGravados()
    {
        std::map<qint64, double> r;
        platform::db::Table t{&ex.sessao};
        t.setDatabaseName(itens.databaseName());
        t.setTableName(itens.tableName());
        EXPECT_TRUE(t.open().ok());
        EXPECT_TRUE(t.first().ok());
        while (!t.eof()) {
            r[t.field(cpt::ID).asInteger()] = t.field(cpt::SaldoImpressao).asFloat();
            if (!t.next().ok())
                break;
        }
        return r;
    }
    void mov(qint64 item, const QDate &d, const char *tipo, double qtde, double custo = 0, const char *nota = "000010")
    {
        const bool entrada = QByteArray(tipo) == "1";
        testes::ExercicioEstoque::linha(rcpe, {{cpt::IDItem, item},
                                               {cpt::DscrItem, QString(QStringLiteral("PRODUTO ") + QString::number(item))},
                                               {cpt::Data, d},
                                               {cpt::TipoNF, QString::fromLatin1(tipo)},
                                               {cpt::Especie_SemAcento, QStringLiteral("NF")},
                                               {cpt::Serie_SemAcento, QStringLiteral("1")},
                                               {cpt::Nota, QString::fromLatin1(nota)},
                                               {cpt::CFOP, entrada ? QStringLiteral("1102") : QStringLiteral("5102")},
                                               {cpt::CodgEtrdSaid, QStringLiteral("1")},
                                               {cpt::Qtde, qtde},
                                               {cpt::Undd, QStringLiteral("UN")},
                                               {cpt::VlrContabil, custo},
                                               {entrada ? cpt::EtrdQtdeConv : cpt::SaidQtdeConv, qtde},
                                               {entrada ? cpt::EtrdUndd : cpt::SaidUndd, QStringLiteral("UN")},
                                               {cpt::EtrdCustTotl, entrada ? QVariant(custo) : QVariant()}});
    }
};

TEST_F(LivrosEstoqueTest, LivroDoMesComSaldoDeAberturaEFolhasNumeradas)
{
    mov(1, QDate(2011, 1, 10), "1", 10, 100);          // abertura de fevereiro: 10
    mov(1, QDate(2011, 2, 3), "1", 5, 50, "000011");
    mov(1, QDate(2011, 2, 9), "2", 3, 0, "000012");
    mov(2, QDate(2011, 1, 15), "1", 7, 70);            // sem linha em fevereiro: não sai
    auto livro = ImprimirLivroRcpe(rcpe, itens, empresa, 2, 2011, 2);
    ASSERT_TRUE(livro.ok()) << livro.error().message.toStdString();
    {
        const QStringList falhasDaFolha = platform::report::checks::documentFaults(livro->documento, QStringLiteral("livrorcpe"));
        EXPECT_TRUE(falhasDaFolha.isEmpty()) << falhasDaFolha.join(u'\n').toStdString();
    }
    ASSERT_EQ(livro->itens.size(), 1u);
    EXPECT_DOUBLE_EQ(livro->itens.at(1).saldo(), 12.0);
    ASSERT_GE(livro->documento.pageCount(), 1);
    const QStringList f = linhasDaPagina(livro->documento.pages[0]);
    const QString tudo = f.join(u'\n');
    EXPECT_TRUE(f.contains(u"REGISTRO DE CONTROLE DA PRODUÇÃO E DO ESTOQUE")) << tudo.toStdString();
    EXPECT_TRUE(tudo.contains(u"Folha nº 0002"));
    EXPECT_TRUE(tudo.contains(u"Período: Fevereiro de 2011"));
    EXPECT_TRUE(tudo.contains(u"Item: 1 - PRODUTO 1"));
    // Os títulos das colunas, linha a linha: série sobre subsérie, codificação e código (a).
    for (const char16_t *titulo : {u"SÉRIE", u"SUB CODIFICAÇÃO CÓD.",
                                   u"ESPÉCIE SÉRIE NÚMERO DATA CONTÁBIL FISCAL E/S (a) QUANTIDADE UN. VALOR IPI Observações"})
        EXPECT_TRUE(f.contains(QString::fromUtf16(titulo))) << QString::fromUtf16(titulo).toStdString() << '\n' << tudo.toStdString();
    EXPECT_TRUE(tudo.contains(u"NF 1 000011 03/02/2011 1102 1 1 5 UN 50,00 0,00"));
    EXPECT_TRUE(tudo.contains(u"TOTAIS DO PERÍODO: ENTRADA: 5 SAÍDA: 3 DIFERENÇA: 2 SALDO: 12"));
    EXPECT_FALSE(tudo.contains(u"PRODUTO 2"));
    EXPECT_TRUE(tudo.contains(u"Processado por: ESCRITORIO MODELO"));
}

// O livro grava no cadastro o saldo de abertura do mês impresso de cada item: o
// saldo das linhas de antes do mês, inclusive de item sem linha no mês, e zero ao
// item sem movimento (o saldo de uma impressão anterior não fica); linhas de item
// fora do cadastro não gravam nada. Imprimir outro mês grava a abertura dele.
TEST_F(LivrosEstoqueTest, LivroGravaOSaldoDeAberturaDoMesNoCadastroDeItens)
{
    for (const double anterior : {0.0, 99.0, 5.0})
        item(anterior);  // os itens 1, 2 e 3
    mov(1, QDate(2011, 1, 10), "1", 10, 100);
    mov(1, QDate(2011, 1, 12), "1", 10, 140, "000011");
    mov(1, QDate(2011, 1, 15), "2", 5, 0, "000012");
    mov(1, QDate(2011, 2, 10), "1", 5, 80, "000013");
    mov(1, QDate(2011, 2, 20), "2", 3, 0, "000014");
    mov(2, QDate(2011, 1, 5), "2", 2, 0, "000015");
    mov(2, QDate(2011, 1, 20), "1", 4, 40, "000016");  // abertura 2, sem linha em fevereiro
    mov(9, QDate(2011, 1, 20), "1", 4, 40, "000017");  // item fora do cadastro
    const struct {
        int mes;
        std::map<qint64, double> saldos;
    } casos[] = {{2, {{1, 15.0}, {2, 2.0}, {3, 0.0}}}, {3, {{1, 17.0}, {2, 2.0}, {3, 0.0}}}, {1, {{1, 0.0}, {2, 0.0}, {3, 0.0}}}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.mes);
        auto livro = ImprimirLivroRcpe(rcpe, itens, empresa, caso.mes, 2011, 2);
        ASSERT_TRUE(livro.ok()) << livro.error().message.toStdString();
        EXPECT_EQ(saldosGravados(), caso.saldos);
    }
}

TEST_F(LivrosEstoqueTest, LivroDeMuitasLinhasNumeraAsFolhasSeguintes)
{
    for (int i = 0; i < 120; ++i)
        mov(1, QDate(2011, 12, 1 + i % 31), "1", 1, 1);
    auto livro = ImprimirLivroRcpe(rcpe, itens, empresa, 12, 2011, 2);
    ASSERT_TRUE(livro.ok());
    ASSERT_GE(livro->documento.pageCount(), 2);
    EXPECT_TRUE(linhasDaPagina(livro->documento.pages[1]).join(u'\n').contains(u"Folha nº 0003"));
    EXPECT_EQ(PeriodoDoMesEstoque(2, 2012).second, QDate(2012, 2, 29));
    EXPECT_EQ(PeriodoDoMesEstoque(12, 2011).second, QDate(2011, 12, 31));
}

TEST_F(LivrosEstoqueTest, FichaUmItemPorFolhaECmvGeralIgualASomaDasSaidas)
{
    mov(1, QDate(2011, 3, 1), "1", 10, 100);
    mov(1, QDate(2011, 3, 1), "1", 10, 140);
    mov(1, QDate(2011, 3, 2), "2", 5);   // 60,00
    mov(2, QDate(2011, 3, 5), "1", 4, 10);
    mov(2, QDate(2011, 3, 6), "2", 1);   // 2,50
    mov(2, QDate(2011, 4, 6), "2", 1);   // fora do período
    auto ficha = ImprimirFichaEstoque(rcpe, empresa, QDate(2011, 3, 1), QDate(2011, 3, 31));
    ASSERT_TRUE(ficha.ok()) << ficha.error().message.toStdString();
    EXPECT_EQ(ficha->cmv, Currency::fromDouble(62.5));
    EXPECT_EQ(ficha->compras, Currency::fromDouble(250));
    ASSERT_EQ(ficha->documento.pageCount(), 2);
    const QString p1 = linhasDaPagina(ficha->documento.pages[0]).join(u'\n');
    const QString p2 = linhasDaPagina(ficha->documento.pages[1]).join(u'\n');
    EXPECT_TRUE(p1.contains(u"FICHA DE CONTROLE DE ESTOQUE")) << p1.toStdString();
    EXPECT_TRUE(p1.contains(u"Período: de 01/03/2011 a 31/03/2011"));
    EXPECT_TRUE(p1.contains(u"Item: 1 Descrição: PRODUTO 1"));
    EXPECT_TRUE(p1.contains(u"02/03/2011 0,000 0,00 0,00 5,000 UN 12,00 60,00 15,000 UN 12,00 180,00"));
    EXPECT_TRUE(p1.contains(u"TOTAIS: 20,000 UN 240,00 5,000 UN 60,00")) << p1.toStdString();
    EXPECT_FALSE(p1.contains(u"PRODUTO 2"));
    EXPECT_TRUE(p2.contains(u"Item: 2 Descrição: PRODUTO 2"));
    // O resumo leva a unidade ao lado das quantidades gerais.
    EXPECT_TRUE(p2.contains(u"QTDE. (GERAL) 24,000 UN COMPRAS GERAL 250,00")) << p2.toStdString();
    EXPECT_TRUE(p2.contains(u"QTDE. (GERAL) 6,000 UN CMV GERAL 62,50"));
    EXPECT_TRUE(p2.contains(u"Página: 2"));
    // As páginas saem em PDF pela camada de relatórios.
    const QString pdf = ex.pasta.path() + QStringLiteral("/ficha.pdf");
    ASSERT_TRUE(platform::report::writePdf(ficha->documento, pdf).ok());
    QFile arquivo(pdf);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(arquivo.read(5).startsWith("%PDF"));
}

class LivroInventarioTest : public ::testing::Test {
protected:
    testes::ExercicioEstoque ex;
    platform::db::Table inv{&ex.sessao}, resumo{&ex.sessao};
    void SetUp() override
    {
        ASSERT_TRUE(ex.pasta.isValid());
        ex.abrir(inv, ex.pasta.path(), "INVE.DB");
        ex.abrir(resumo, ex.pasta.path(), "INVERESU.DB");
        const struct {
            const char *cvf, *descricao;
            double total;
        } linhas[] = {{"1", "PARAFUSO", 100}, {"1", "ARRUELA", 50}, {"2", "LIVRO", 30}, {"", "SEM CODIGO", 999}};
        for (const auto &l : linhas)
            testes::ExercicioEstoque::linha(inv, {{cpt::CVF, QString::fromLatin1(l.cvf)},
                                                  {cpt::Discriminacao, QString::fromLatin1(l.descricao)},
                                                  {cpt::Classificacao, QStringLiteral("7318.15.00")},
                                                  {cpt::Unidade, QStringLiteral("UN")},
                                                  {cpt::AliqTrib, QStringLiteral("18")},
                                                  {cpt::Qtde_Final, QStringLiteral("10")},
                                                  {cpt::Valor_Unitario, l.total / 10},
                                                  {cpt::Valor_Total, l.total}});
    }
};

TEST_F(LivroInventarioTest, TotaisPorCodigoDeValorFiscal)
{
    auto livro = ImprimirLivroInventario(inv, resumo, {QStringLiteral("COMERCIO ESTOQUE LTDA"), QStringLiteral("ISENTO"),
                                                       QStringLiteral("11.222.333/0001-81"), {}},
                                         QDate(2011, 12, 31), false, 15);
    ASSERT_TRUE(livro.ok()) << livro.error().message.toStdString();
    {
        const QStringList falhasDaFolha = platform::report::checks::documentFaults(livro->documento, QStringLiteral("livroinventario"));
        EXPECT_TRUE(falhasDaFolha.isEmpty()) << falhasDaFolha.join(u'\n').toStdString();
    }
    EXPECT_EQ(livro->totais.tributadas, Currency::fromDouble(150));
    EXPECT_EQ(livro->totais.isentas, Currency::fromDouble(30));
    EXPECT_EQ(livro->totais.outras, Currency());
    EXPECT_EQ(livro->totais.total(), Currency::fromDouble(180));
    ASSERT_EQ(resumo.recordCount(), 1);
    ASSERT_TRUE(resumo.first().ok());
    EXPECT_EQ(resumo.field(cpt::Total).asCurrency(), Currency::fromDouble(180));
    const QStringList f = linhasDaPagina(livro->documento.pages[0]);
    const QString tudo = f.join(u'\n');
    EXPECT_TRUE(tudo.contains(u"R E G I S T R O D E I N V E N T Á R I O")) << tudo.toStdString();
    EXPECT_TRUE(tudo.contains(u"FOLHA Nº 0015"));
    EXPECT_TRUE(tudo.contains(u"Estoques existentes em: 31/12/2011"));
    // Ordem da descrição dentro do grupo; a linha sem código não sai nem soma.
    const qsizetype arruela = f.indexOf(u"7318.15.00 ARRUELA 18 UN 10 5,00 50,00");
    const qsizetype parafuso = f.indexOf(u"7318.15.00 PARAFUSO 18 UN 10 10,00 100,00");
    ASSERT_GE(arruela, 0);
    EXPECT_GT(parafuso, arruela);
    EXPECT_GT(f.indexOf(u"*** Tributadas *** 150,00"), parafuso);
    EXPECT_TRUE(f.contains(u"*** Isentas *** 30,00"));
    EXPECT_TRUE(f.contains(u"*** Outras *** 0,00"));
    EXPECT_TRUE(f.contains(u"*** T O T A L *** 180,00"));
    EXPECT_FALSE(tudo.contains(u"SEM CODIGO"));
}

TEST_F(LivroInventarioTest, OutraExecucaoComOResumoTravadoERecusada)
{
    auto outra = livros::TravaResumos::Tomar({&resumo});
    ASSERT_TRUE(outra.ok());
    auto recusado = ImprimirLivroInventario(inv, resumo, {}, QDate(2011, 12, 31), false, 2);
    ASSERT_FALSE(recusado.ok());
    EXPECT_EQ(recusado.error().message, livros::MensagemResumoEmUso());
    EXPECT_EQ(resumo.recordCount(), 0);
    outra->reset();
    EXPECT_TRUE(ImprimirLivroInventario(inv, resumo, {}, QDate(2011, 12, 31), true, 2).ok());
}

// Os três livros do estoque de uma empresa cujo cadastro guarda só os algarismos do
// CNPJ e da inscrição: folhas carta (a ficha deitada) sem nada cortado, os
// documentos com as máscaras, os valores com milhar e "Processado por:" só com o
// escritório.
class LivrosEstoqueCartaTest : public LivrosEstoqueTest {
protected:
    platform::db::Table inv{&ex.sessao}, resumo{&ex.sessao};
};

TEST_F(LivrosEstoqueCartaTest, OsTresLivrosEmCartaComMascarasEProcessadoPor)
{
    mov(1, QDate(2011, 3, 1), "1", 1000, 1234567.89);
    mov(1, QDate(2011, 3, 2), "2", 10);
    ex.abrir(inv, ex.pasta.path(), "INVE.DB");
    ex.abrir(resumo, ex.pasta.path(), "INVERESU.DB");
    testes::ExercicioEstoque::linha(inv, {{cpt::CVF, QStringLiteral("1")}, {cpt::Discriminacao, QStringLiteral("PARAFUSO")},
                                          {cpt::Unidade, QStringLiteral("UN")}, {cpt::Qtde_Final, QStringLiteral("1000")},
                                          {cpt::Valor_Unitario, 15.0}, {cpt::Valor_Total, 15000.0}});
    EmpresaEstoque e{QStringLiteral("COMERCIO ESTOQUE LTDA"), QStringLiteral("110042490114"),
                     QStringLiteral("11222333000181"), QString(), QStringLiteral("SP")};
    for (const QString &escritorio : {QStringLiteral("ESCRITORIO MODELO"), QString()}) {
        e.escritorio = escritorio;
        std::vector<std::pair<const char *, platform::report::Document>> livros;
        auto rcpeLivro = ImprimirLivroRcpe(rcpe, itens, e, 3, 2011, 2);
        ASSERT_TRUE(rcpeLivro.ok()) << rcpeLivro.error().message.toStdString();
        livros.emplace_back("rcpe", std::move(rcpeLivro->documento));
        auto ficha = ImprimirFichaEstoque(rcpe, e, QDate(2011, 3, 1), QDate(2011, 3, 31));
        ASSERT_TRUE(ficha.ok()) << ficha.error().message.toStdString();
        livros.emplace_back("ficha", std::move(ficha->documento));
        auto inventario = ImprimirLivroInventario(inv, resumo, e, QDate(2011, 12, 31), true, 2);
        ASSERT_TRUE(inventario.ok()) << inventario.error().message.toStdString();
        livros.emplace_back("inventário", std::move(inventario->documento));
        for (const auto &[nome, doc] : livros) {
            SCOPED_TRACE(nome);
            const QStringList falhas = comum::testes::FalhasDoRelatorio(doc, QString::fromUtf8(nome));
            EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
            ASSERT_GT(doc.pageCount(), 0);
            const bool deitada = QByteArray(nome) == "ficha";
            EXPECT_NEAR(doc.pages[0].size.width(), platform::report::mm(deitada ? 279.4 : 215.9), 0.5);
            EXPECT_NEAR(doc.pages[0].size.height(), platform::report::mm(deitada ? 215.9 : 279.4), 0.5);
            const QString t = comum::testes::TextoDoRelatorio(doc);
            EXPECT_TRUE(t.contains(QStringLiteral("11.222.333/0001-81"))) << t.toStdString();
            EXPECT_TRUE(t.contains(QStringLiteral("110.042.490.114"))) << t.toStdString();
            EXPECT_TRUE(t.contains(QByteArray(nome) == "inventário" ? QStringLiteral("15.000,00")
                                                                     : QStringLiteral("1.234.567,89")))
                << t.toStdString();
            if (escritorio.isEmpty())
                EXPECT_FALSE(t.contains(QStringLiteral("Processado por"))) << t.toStdString();
            else
                EXPECT_TRUE(t.contains(QStringLiteral("Processado por: ESCRITORIO MODELO"))) << t.toStdString();
        }
    }
}

} // namespace
} // namespace fiscal::estoque
