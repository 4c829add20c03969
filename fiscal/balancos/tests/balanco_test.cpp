#include "fiscal/balancos/balanco.h"
#include "fiscal/balancos/tests/contabil_fixture.h"
#include "fiscal/balancos/tests/paginas.h"

namespace fiscal::balancos::testes {
namespace {

class BalancoTest : public testing::Test {
protected:
    void SetUp() override
    {
        ex.iniciar();
        ex.trimestreExemplo();
        auto s = FechamentoBalanco(&ex.sessao).Fechou(ex.pedido(), QDate(2010, 3, 31));
        ASSERT_TRUE(s.ok());
        saldos = std::move(*s);
    }
    ExercicioContabil ex;
    SaldosPlano saldos;
};

TEST_F(BalancoTest, SoAtivoEPassivoComSaldoESinteticasNaVariante)
{
    const auto ls = LinhasBalanco(saldos, TipoBalanco::Patrimonial);
    ASSERT_FALSE(ls.empty());
    for (const auto &l : ls) {
        EXPECT_LE(l.CodCta, QStringLiteral("299.999-9"));
        EXPECT_NE(l.SaldoAtual, Currency());
    }
    EXPECT_EQ(ls.front().CodCta, QStringLiteral("100.000-7"));
    Currency analiticasAtivo;
    for (const auto &l : ls)
        if (l.GrauCta == 5 && l.CodCta.startsWith(u'1'))
            analiticasAtivo += saldos.conta(l.CodCta)->naturezaDevedora() ? l.SaldoAtual : -l.SaldoAtual;
    // O total do ativo é a soma das suas analíticas, com a depreciação subtraída.
    EXPECT_EQ(ls.front().SaldoAtual, analiticasAtivo);
    for (const auto &l : LinhasBalanco(saldos, TipoBalanco::SomenteSinteticas))
        EXPECT_LT(l.GrauCta, 5) << l.CodCta.toStdString();
}

TEST(BalancoTitulos, TituloEDataPorVariante)
{
    EmpresaContabil empresa;
    empresa.registroJunta = QDate(2010, 3, 15);
    struct Caso { TipoBalanco tipo; int mes; const char *centro; const char *titulo; const char *data; };
    for (const Caso &c : {Caso{TipoBalanco::Patrimonial, 12, "", "BALANÇO PATRIMONIAL", "Data: 31/12/2010"},
                          Caso{TipoBalanco::BalanceteMensal, 3, "0002", "BALANCETE MENSAL DE MARÇO/2010 / CENTRO DE CUSTO 0002",
                               "Data: 31/03/2010"},
                          Caso{TipoBalanco::BalanceteMensal, 2, "", "BALANCETE MENSAL DE FEVEREIRO/2010", "Data: 28/02/2010"},
                          Caso{TipoBalanco::Abertura, 3, "", "BALANÇO DE ABERTURA", "Data: 15/03/2010"},
                          Caso{TipoBalanco::Abertura, 4, "", "BALANÇO DE ABERTURA", "Data: 01/04/2010"}}) {
        PedidoBalanco p;
        p.tipo = c.tipo;
        p.mes = c.mes;
        p.exercicio = 2010;
        p.centroCusto = QString::fromLatin1(c.centro);
        EXPECT_EQ(TituloBalanco(p), QString::fromUtf8(c.titulo));
        EXPECT_EQ(LinhaDataBalanco(p, empresa), QString::fromUtf8(c.data));
    }
}

// As imagens do portal: a pasta "Balanco" e o nome mês-ano nos balanços do último dia;
// a abertura não grava imagens.
TEST(BalancoTitulos, ImagensDoPortalPorVariante)
{
    struct Caso { TipoBalanco tipo; int mes; const char *tipoJpg; const char *nomeJpg; };
    for (const Caso &c : {Caso{TipoBalanco::Patrimonial, 3, "Balanco", "03-2010.jpg"},
                          Caso{TipoBalanco::BalanceteMensal, 12, "Balanco", "12-2010.jpg"},
                          Caso{TipoBalanco::SomenteSinteticas, 1, "Balanco", "01-2010.jpg"},
                          Caso{TipoBalanco::Abertura, 3, "", ""}}) {
        PedidoBalanco p;
        p.tipo = c.tipo;
        p.mes = c.mes;
        p.exercicio = 2010;
        EXPECT_EQ(TipoImagemBalanco(p), QString::fromLatin1(c.tipoJpg)) << c.mes;
        EXPECT_EQ(NomeImagemBalanco(p), QString::fromLatin1(c.nomeJpg)) << c.mes;
    }
}

TEST_F(BalancoTest, PaginasComPassivoNovaPaginaEAssinaturas)
{
    // O resultado do trimestre (500 de receita menos 150 de despesas) encerrado no
    // passivo: os dois lados conferem e o balanço é assinado.
    ex.lote(QDate(2010, 3, 31), {{"411.101-0", 'D', 350}, {"211.102-0", 'C', 350}});
    auto s = FechamentoBalanco(&ex.sessao).Fechou(ex.pedido(), QDate(2010, 3, 31));
    ASSERT_TRUE(s.ok());
    saldos = std::move(*s);
    EmpresaContabil empresa;
    empresa.razaoSocial = QStringLiteral("ACME LTDA");
    empresa.nomeSocio = QStringLiteral("JOAO DA SILVA");
    empresa.nomeContador = QStringLiteral("MARIA SOUZA");
    PedidoBalanco p;
    p.mes = 3;
    p.exercicio = 2010;
    p.folhaInicial = 2;
    p.imprimirSaldoAnterior = false;
    const auto ls = LinhasBalanco(saldos, p.tipo);
    EXPECT_EQ(ValorAssinaturaBalanco(ls), QStringLiteral("3150,00 realizado"));
    const auto doc = ImprimirBalanco(ls, empresa, p);
    ASSERT_EQ(doc.pageCount(), 2);
    const QString primeira = LinhasDaPagina(doc, 0).join(u'\n');
    EXPECT_TRUE(primeira.contains(QStringLiteral("BALANÇO PATRIMONIAL")));
    EXPECT_TRUE(primeira.contains(QStringLiteral("Folha nº 0002")));
    EXPECT_FALSE(primeira.contains(QStringLiteral("Saldo Anterior")));
    EXPECT_TRUE(primeira.contains(QStringLiteral("111.202-0 DEPRECIACAO ACUMULADA 350,00")));
    EXPECT_FALSE(primeira.contains(QStringLiteral("PASSIVO")));
    const QString segunda = LinhasDaPagina(doc, 1).join(u'\n');
    EXPECT_TRUE(segunda.contains(QStringLiteral("200.000-7 PASSIVO 3.150,00")));
    EXPECT_TRUE(AvisoBalancoNaoConfere(ls, p).isEmpty());
    EXPECT_TRUE(segunda.contains(QStringLiteral("3150,00 realizado")));
    EXPECT_TRUE(segunda.contains(QStringLiteral("JOAO DA SILVA")));
    EXPECT_TRUE(segunda.contains(QStringLiteral("MARIA SOUZA")));
}

// O balanço de abertura sai só com o saldo atual, também quando o pedido traz a
// coluna do saldo anterior ligada (o padrão dos outros balanços).
TEST_F(BalancoTest, AberturaSemColunaDoSaldoAnterior)
{
    PedidoBalanco p;
    p.tipo = TipoBalanco::Abertura;
    p.mes = 3;
    p.exercicio = 2010;
    ASSERT_TRUE(p.imprimirSaldoAnterior);
    const auto doc = ImprimirBalanco(LinhasBalanco(saldos, p.tipo), EmpresaContabil(), p);
    ASSERT_GE(doc.pageCount(), 1);
    const QString primeira = LinhasDaPagina(doc, 0).join(u'\n');
    EXPECT_TRUE(primeira.contains(QStringLiteral("BALANÇO DE ABERTURA")));
    EXPECT_TRUE(primeira.contains(QStringLiteral("Saldo Atual")));
    EXPECT_FALSE(primeira.contains(QStringLiteral("Saldo Anterior")));
}

// Antes do encerramento o ativo (3.150,00) e o passivo (2.800,00) diferem: há o aviso
// antes de imprimir e o balanço sai sem o termo de exatidão nem as assinaturas; o
// balancete mensal, que não se assina, não pergunta.
TEST_F(BalancoTest, LadosQueNaoConferemNaoSaoAssinados)
{
    EmpresaContabil empresa;
    empresa.razaoSocial = QStringLiteral("ACME LTDA");
    empresa.nomeSocio = QStringLiteral("JOAO DA SILVA");
    PedidoBalanco p;
    p.mes = 3;
    p.exercicio = 2010;
    const auto ls = LinhasBalanco(saldos, p.tipo);
    EXPECT_EQ(DiferencaAtivoPassivo(ls), reais(350));
    const QString aviso = AvisoBalancoNaoConfere(ls, p);
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("Ativo (3.150,00) e Passivo (2.800,00) não conferem: diferença de 350,00.")))
        << aviso.toStdString();
    const QString texto = TextoDoDocumento(ImprimirBalanco(ls, empresa, p));
    EXPECT_FALSE(texto.contains(QStringLiteral("Reconhecemos a exatidão"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("realizado")));
    EXPECT_FALSE(texto.contains(QStringLiteral("JOAO DA SILVA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Ativo (3.150,00) e Passivo (2.800,00) não conferem")));
    p.tipo = TipoBalanco::BalanceteMensal;
    EXPECT_TRUE(AvisoBalancoNaoConfere(LinhasBalanco(saldos, p.tipo), p).isEmpty());
}

} // namespace
} // namespace fiscal::balancos::testes
