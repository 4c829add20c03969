#include "fiscal/balancos/listagenscontabeis.h"
#include "fiscal/balancos/tests/contabil_fixture.h"
#include "fiscal/balancos/tests/paginas.h"

#include <variant>

namespace fiscal::balancos::testes {
namespace {

namespace rpt = platform::report;

EmpresaContabil empresaTeste()
{
    EmpresaContabil e;
    e.razaoSocial = QStringLiteral("ACME LTDA");
    e.razaoSocial60 = QStringLiteral("ACME COMERCIO E SERVICOS DE CONTABILIDADE LTDA");
    e.inscricaoEstadual = QStringLiteral("111.222.333.444");
    e.cnpj = QStringLiteral("12.345.678/0001-90");
    e.escritorio = QStringLiteral("ESCRITORIO MODELO");
    return e;
}

/// A caixa do texto `texto` na página; nula quando não está lá.
std::optional<QRectF> caixaDoTexto(const rpt::Page &p, const QString &texto)
{
    for (const rpt::PageItem &item : p.items)
        if (const auto *t = std::get_if<rpt::TextItem>(&item); t && t->text == texto)
            return t->box;
    return std::nullopt;
}

TEST(PlanilhaLancamentos, UmaPaginaPautadaComOCabecalhoDaEmpresa)
{
    const rpt::Document doc = ImprimirPlanilhaLancamentos(empresaTeste());
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList linhas = LinhasDaPagina(doc);
    const QString texto = linhas.join(u'\n');
    for (const char *esperado : {"Processado por: ESCRITORIO MODELO", "PLANILHA DE LANÇAMENTOS CONTÁBEIS",
                                 "EMPRESA: ACME COMERCIO E SERVICOS DE CONTABILIDADE LTDA",
                                 "INSCR. EST. 111.222.333.444 INSCR. CNPJ(MF): 12.345.678/0001-90",
                                 "Mês ________________",
                                 "Dia Débito Crédito Cód. Hist. Complemento do Histórico Valor"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // A pauta: linhas horizontais para escrever, todas dentro da página.
    int horizontais = 0;
    for (const rpt::PageItem &item : doc.pages[0].items)
        if (const auto *l = std::get_if<rpt::LineItem>(&item); l && l->line.dy() == 0) {
            ++horizontais;
            EXPECT_LE(l->line.y1(), doc.pages[0].size.height());
        }
    EXPECT_GE(horizontais, 30);
}

class RelacaoCCATest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        tabelas::teste::AbrirTabelaDoCatalogo(hcca, pasta.path(), "HCCA.DB", QStringLiteral("0001"));
        tabelas::teste::AbrirTabelaDoCatalogo(dcca, pasta.path(), "DCCA.DB", QStringLiteral("0001"));
        // Gravados fora de ordem: a relação ordena por código, lado e conta.
        cabecalho("0002", "SEM LINHAS", "010");
        cabecalho("0001", "PAGAMENTO DE FORNECEDOR", "025");
        linha("0001", "211.101-0", "C", "", "BAIXA DO FORNECEDOR");
        linha("0001", "311.101-0", "D", "VALOR DO JUROS", "JUROS PAGOS");
        linha("0001", "111.101-0", "D", "", "SAIDA DO CAIXA SEM VARIAVEL");
    }
    void cabecalho(const char *cca, const char *descricao, const char *hist)
    {
        ASSERT_TRUE(hcca.append().ok());
        hcca.field(QStringLiteral("CCA")).setAsString(QString::fromUtf8(cca));
        hcca.field(QStringLiteral("DescrCCA")).setAsString(QString::fromUtf8(descricao));
        hcca.field(QStringLiteral("CodHist")).setAsString(QString::fromUtf8(hist));
        ASSERT_TRUE(hcca.post().ok());
    }
    void linha(const char *cca, const char *conta, const char *lado, const char *variavel, const char *obs)
    {
        ASSERT_TRUE(dcca.append().ok());
        dcca.field(QStringLiteral("CCA")).setAsString(QString::fromUtf8(cca));
        dcca.field(QStringLiteral("CodCta")).setAsString(QString::fromUtf8(conta));
        dcca.field(QStringLiteral("DebCred")).setAsString(QString::fromUtf8(lado));
        dcca.field(QStringLiteral("Variavel")).setAsString(QString::fromUtf8(variavel));
        dcca.field(QStringLiteral("Observacoes")).setAsString(QString::fromUtf8(obs));
        ASSERT_TRUE(dcca.post().ok());
    }
    QTemporaryDir pasta;
    platform::db::Session sessao;
    platform::db::Table hcca{&sessao}, dcca{&sessao};
};

TEST_F(RelacaoCCATest, CodigosEmOrdemDebitosAntesDosCreditosECodigoSemLinhasUmaVez)
{
    const auto linhas = LerRelacaoCCA(&sessao, pasta.path(), QStringLiteral("0001"));
    ASSERT_TRUE(linhas.ok()) << linhas.error().text().toStdString();
    const rpt::Document doc = ImprimirRelacaoCCA(*linhas, empresaTeste(), {QDate(2010, 3, 31), 7});
    const QStringList texto = LinhasDaPagina(doc);
    const auto onde = [&](const char *l) { return texto.indexOf(QString::fromUtf8(l)); };
    EXPECT_GE(onde("RELAÇÃO DE CCA"), 0);
    EXPECT_TRUE(texto.join(u'\n').contains(QStringLiteral("DATA: 31/03/2010")));
    EXPECT_TRUE(texto.join(u'\n').contains(QStringLiteral("FOLHA Nº 0007")));
    const int c1 = onde("CCA: 0001 PAGAMENTO DE FORNECEDOR Hist.: 025");
    const int caixa = onde("111.101-0 D SAIDA DO CAIXA SEM VARIAVEL");
    const int juros = onde("311.101-0 D VALOR DO JUROS JUROS PAGOS");
    const int fornecedor = onde("211.101-0 C BAIXA DO FORNECEDOR");
    const int c2 = onde("CCA: 0002 SEM LINHAS Hist.: 010");
    ASSERT_GE(c1, 0) << texto.join(u'\n').toStdString();
    EXPECT_LT(c1, caixa);
    EXPECT_LT(caixa, juros);
    EXPECT_LT(juros, fornecedor);
    EXPECT_LT(fornecedor, c2);
    // O código sem linhas sai uma vez, e nada de linha inventada debaixo dele.
    EXPECT_EQ(texto.filter(QStringLiteral("CCA: 0002")).size(), 1);
    EXPECT_EQ(c2, texto.size() - 1);

    // Sem variável, a observação começa na coluna da variável.
    const auto semVariavel = caixaDoTexto(doc.pages[0], QStringLiteral("SAIDA DO CAIXA SEM VARIAVEL"));
    const auto variavel = caixaDoTexto(doc.pages[0], QStringLiteral("VALOR DO JUROS"));
    const auto comVariavel = caixaDoTexto(doc.pages[0], QStringLiteral("JUROS PAGOS"));
    ASSERT_TRUE(semVariavel && variavel && comVariavel);
    EXPECT_DOUBLE_EQ(semVariavel->left(), variavel->left());
    EXPECT_GT(comVariavel->left(), variavel->right());
    EXPECT_GT(semVariavel->width(), comVariavel->width());
}

TEST(RelacaoCCA, EmpresaSemCodigoValidoNaoLe)
{
    platform::db::Session sessao;
    EXPECT_FALSE(LerRelacaoCCA(&sessao, QStringLiteral("."), QStringLiteral("../x")).ok());
}

struct CasoHistorico {
    const char *nome;
    std::array<const char *, 5> linhas;
    int impressas;
};

class HistoricosPadroesTest : public testing::TestWithParam<CasoHistorico> {};

TEST_P(HistoricosPadroesTest, OBlocoVaiAteAUltimaLinhaPreenchida)
{
    const CasoHistorico &caso = GetParam();
    HistoricoPadrao h;
    h.CodHist = QStringLiteral("001");
    for (size_t i = 0; i < 5; ++i)
        h.DescrHist[i] = QString::fromUtf8(caso.linhas[i]);
    const HistoricoPadrao depois{QStringLiteral("002"), {QStringLiteral("SEGUINTE")}};
    const rpt::Document doc = ImprimirHistoricosPadroes({h, depois}, empresaTeste(), {QDate(2010, 3, 31), 1});
    std::vector<double> alturas;
    for (const rpt::PrintedBand &b : doc.pages[0].bands)
        if (b.kind == rpt::BandKind::Detail)
            alturas.push_back(b.rect.height());
    ASSERT_EQ(alturas.size(), 2u);
    EXPECT_DOUBLE_EQ(alturas[0], 2 + 11.0 * caso.impressas);
    EXPECT_DOUBLE_EQ(alturas[1], 2 + 11.0);
    // O próximo histórico começa logo depois da última linha impressa.
    const auto codigo = caixaDoTexto(doc.pages[0], QStringLiteral("001"));
    const auto seguinte = caixaDoTexto(doc.pages[0], QStringLiteral("002"));
    ASSERT_TRUE(codigo && seguinte);
    EXPECT_DOUBLE_EQ(seguinte->top() - codigo->top(), 2 + 11.0 * caso.impressas);
}

INSTANTIATE_TEST_SUITE_P(
    Linhas, HistoricosPadroesTest,
    testing::Values(CasoHistorico{"SoAPrimeira", {"PAGTO", "", "", "", ""}, 1},
                    CasoHistorico{"PrimeiraETerceira", {"PAGTO", "", "REF. NF", "", ""}, 3},
                    CasoHistorico{"Todas", {"A", "B", "C", "D", "E"}, 5},
                    CasoHistorico{"SoAQuintaComAPrimeiraVazia", {"", "", "", "", "FIM"}, 5},
                    CasoHistorico{"Nenhuma", {"", "", "", "", ""}, 1}),
    [](const testing::TestParamInfo<CasoHistorico> &info) { return std::string(info.param.nome); });

TEST(HistoricosPadroes, LidosNaOrdemDoCodigoComDataEFolha)
{
    QTemporaryDir pasta;
    platform::db::Session sessao;
    platform::db::Table t(&sessao);
    tabelas::teste::AbrirTabelaDoCatalogo(t, pasta.path(), "HISTCONT.DB", {});
    for (const char *codigo : {"030", "001", "010"}) {
        ASSERT_TRUE(t.append().ok());
        t.field(QStringLiteral("CodHist")).setAsString(QString::fromUtf8(codigo));
        t.field(QStringLiteral("DescrHist1")).setAsString(QStringLiteral("HISTORICO ") + QString::fromUtf8(codigo));
        ASSERT_TRUE(t.post().ok());
    }
    ASSERT_TRUE(t.setIndexName(QStringLiteral("CODHIST INDEX")).ok());
    const auto h = LerHistoricosPadroes(t);
    ASSERT_TRUE(h.ok());
    const rpt::Document doc = ImprimirHistoricosPadroes(*h, empresaTeste(), {QDate(2010, 2, 28), 12});
    const QStringList texto = LinhasDaPagina(doc);
    const int a = texto.indexOf(QStringLiteral("001 HISTORICO 001"));
    const int b = texto.indexOf(QStringLiteral("010 HISTORICO 010"));
    const int c = texto.indexOf(QStringLiteral("030 HISTORICO 030"));
    EXPECT_TRUE(a >= 0 && a < b && b < c) << texto.join(u'\n').toStdString();
    const QString tudo = texto.join(u'\n');
    EXPECT_TRUE(tudo.contains(QStringLiteral("RELAÇÃO DE HISTÓRICOS PADRÕES")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("DATA: 28/02/2010")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("FOLHA Nº 0012")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("Processado por: ESCRITORIO MODELO")));

    // Sem históricos, a página sai assim mesmo, com o cabeçalho.
    const rpt::Document vazio = ImprimirHistoricosPadroes({}, empresaTeste(), {QDate(2010, 2, 28), 1});
    ASSERT_EQ(vazio.pageCount(), 1);
    EXPECT_TRUE(TextoDoDocumento(vazio).contains(QStringLiteral("RELAÇÃO DE HISTÓRICOS PADRÕES")));
}

} // namespace
} // namespace fiscal::balancos::testes
