// A pesquisa avançada de nota: o número completado, a faixa achada pelo fim, as
// conferências com as mensagens do histórico e as cores dos livros, os valores
// comparados em centavos, o número com aspas que não chega ao SQL, e a troca das
// datas (recusada fora do exercício; o livro de serviços da empresa incluído).
#include "fiscal/notas/pesquisanf.h"
#include "fiscal/regras/tests/regras_fixture.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

namespace fiscal::testes {
namespace {

using namespace fiscal::notas;
namespace c = fiscal::campos;

const QDateTime kAgora(QDate(2010, 3, 10), QTime(14, 5, 6));

LinhaNF linhaNF(const char *nota, const char *cfop, const char *uf, double contabil, double icms = 0, double ipi = 0,
                const char *tipo = "", QDate data = QDate(2010, 3, 5))
{
    LinhaNF l;
    l.nota = QString::fromLatin1(nota);
    l.cfop = QString::fromLatin1(cfop);
    l.uf = QString::fromLatin1(uf);
    l.contabil = Currency::fromDouble(contabil);
    l.icms = Currency::fromDouble(icms);
    l.ipi = Currency::fromDouble(ipi);
    l.tipoNF = QString::fromLatin1(tipo);
    l.data = data;
    return l;
}

TEST(PesquisaNFTest, NumeroCompletadoEVizinhos)
{
    EXPECT_EQ(NumeroNFPesquisado(QStringLiteral("45")), QStringLiteral("000045"));
    EXPECT_EQ(NumeroNFPesquisado(QStringLiteral("1234567")), QStringLiteral("1234567"));
    EXPECT_EQ(NumeroNFVizinho(QStringLiteral("000045"), 1), QStringLiteral("000046"));
    EXPECT_EQ(NumeroNFVizinho(QStringLiteral("000045"), -1), QStringLiteral("000044"));
    EXPECT_FALSE(NumeroNFVizinho(QString(), 1).has_value());
    EXPECT_FALSE(NumeroNFVizinho(QStringLiteral("A1"), 1).has_value());
}

TEST(PesquisaNFTest, SaidaComEstoqueQueConfereDaSoUmaLinhaOk)
{
    LinhasNF l;
    l[size_t(LivroNF::Saidas)] = {linhaNF("000123", "5102", "PB", 1000, 180, 50)};
    l[size_t(LivroNF::RCPE)] = {linhaNF("000123", "5102", "PB", 600, 108, 30, "2"),
                                linhaNF("000123", "5102", "PB", 400, 72, 20, "2")};
    const auto r = ConferirNF(QStringLiteral("000123"), l, QStringLiteral("PB"), kAgora);
    EXPECT_EQ(r.historico, QStringList{QStringLiteral("Data/Hora conferência: 10/03/2010 14:05:06 *** NF: 000123 *** ok")});
    EXPECT_EQ(r.luzes[size_t(LivroNF::Saidas)], LuzLivro::Verde);
    EXPECT_EQ(r.luzes[size_t(LivroNF::RCPE)], LuzLivro::Verde);
    EXPECT_EQ(r.luzes[size_t(LivroNF::Entradas)], LuzLivro::Preta);
}

TEST(PesquisaNFTest, ValoresEmCentavosSemDiferencaFalsa)
{
    // 0,10 somado trinta vezes em ponto flutuante não dá 3,00; em centavos dá.
    LinhasNF l;
    l[size_t(LivroNF::Saidas)] = {linhaNF("7", "5102", "PB", 3)};
    for (int i = 0; i < 30; ++i)
        l[size_t(LivroNF::RCPE)].push_back(linhaNF("7", "5102", "PB", 0.10, 0, 0, "2"));
    const auto r = ConferirNF(QStringLiteral("000007"), l, QStringLiteral("PB"), kAgora);
    EXPECT_EQ(r.historico.size(), 1);
    l[size_t(LivroNF::RCPE)].pop_back();
    const auto d = ConferirNF(QStringLiteral("000007"), l, QStringLiteral("PB"), kAgora);
    ASSERT_EQ(d.historico.size(), 2);
    EXPECT_EQ(d.historico[1], QStringLiteral("Data/Hora pesquisa: 10/03/2010 14:05:06 *** NF: 7 *** "
                                             " Valor Contábil lançado incorretamente no RCPE - Livro Reg. NF = 3 - RCPE = 2,9"));
    EXPECT_EQ(d.luzes[size_t(LivroNF::RCPE)], LuzLivro::Vermelha);
}

struct CasoNF {
    const char *nome;
    LivroNF livro;
    const char *cfop;
    const char *uf;
    const char *mensagem;
};

class ConferenciaCfopTest : public testing::TestWithParam<CasoNF> {};

TEST_P(ConferenciaCfopTest, UmaLinhaDeFalhaEOLivroVermelho)
{
    const CasoNF &caso = GetParam();
    LinhasNF l;
    l[size_t(caso.livro)] = {linhaNF("000050", caso.cfop, caso.uf, 10)};
    // O estoque confere com o livro: só a falha do CFOP sobra.
    l[size_t(LivroNF::RCPE)] = {
        linhaNF("000050", caso.cfop, caso.uf, 10, 0, 0, caso.livro == LivroNF::Entradas ? "1" : "2")};
    const auto r = ConferirNF(QStringLiteral("000050"), l, QStringLiteral("PB"), kAgora);
    ASSERT_EQ(r.historico.size(), 2) << r.historico.join(u'\n').toStdString();
    EXPECT_EQ(r.historico[1], QStringLiteral("Data/Hora pesquisa: 10/03/2010 14:05:06 *** NF: 000050 *** ")
                                  + QString::fromUtf8(caso.mensagem));
    EXPECT_EQ(r.luzes[size_t(caso.livro)], LuzLivro::Vermelha);
}

INSTANTIATE_TEST_SUITE_P(
    Cfops, ConferenciaCfopTest,
    testing::Values(
        CasoNF{"SaidaInterestadualNaPropriaUF", LivroNF::Saidas, "6102", "PB",
               " CFOP lançado incorretamente no Livro Reg. Saídas - Outra UF"},
        CasoNF{"SaidaInternaParaOutraUF", LivroNF::Saidas, "5102", "PE",
               " CFOP lançado incorretamente no Livro Reg. Saídas - Outra UF"},
        CasoNF{"EntradaComCfopDeSaida", LivroNF::Entradas, "5102", "PE",
               " CFOP lançado incorretamente no Livro Reg. Entradas - Início dif. de 1, 2 ou 3"},
        CasoNF{"EntradaInternaDeOutraUF", LivroNF::Entradas, "1102", "PE",
               " CFOP lançado incorretamente no Livro Reg. Entradas - Outra UF"}),
    [](const testing::TestParamInfo<CasoNF> &i) { return std::string(i.param.nome); });

// Achada num livro só e sem nenhuma linha no estoque: as somas do estoque são zero, e
// cada valor do livro que não é zero dá a sua linha com o estoque em vermelho.
TEST(PesquisaNFTest, SemLinhasNoEstoqueCadaValorDoLivroEDiferenca)
{
    const QString prefixo = QStringLiteral("Data/Hora pesquisa: 10/03/2010 14:05:06 *** NF: 000123 *** ");
    struct Caso {
        const char *nome;
        LivroNF livro;
        LinhaNF linha;
        QStringList falhas;
    } casos[] = {
        {"saida so com o valor contabil", LivroNF::Saidas, linhaNF("000123", "5102", "PB", 1000),
         {QStringLiteral(" Valor Contábil lançado incorretamente no RCPE - Livro Reg. NF = 1000 - RCPE = 0")}},
        {"entrada com icms e ipi", LivroNF::Entradas, linhaNF("000123", "1102", "PB", 1250.5, 180, 12.25),
         {QStringLiteral(" Valor Contábil lançado incorretamente no RCPE - Livro Reg. NF = 1250,5 - RCPE = 0"),
          QStringLiteral(" Valor do Icms lançado incorretamente no RCPE - Livro Reg. NF = 180 - RCPE = 0"),
          QStringLiteral(" Valor do Ipi lançado incorretamente no RCPE - Livro Reg. NF = 12,25 - RCPE = 0")}},
        {"saida de valor zero", LivroNF::Saidas, linhaNF("000123", "5102", "PB", 0), {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        LinhasNF l;
        l[size_t(c.livro)] = {c.linha};
        const auto r = ConferirNF(QStringLiteral("000123"), l, QStringLiteral("PB"), kAgora);
        QStringList esperado{QStringLiteral("Data/Hora conferência: 10/03/2010 14:05:06 *** NF: 000123 *** ok")};
        for (const QString &f : c.falhas)
            esperado << prefixo + f;
        EXPECT_EQ(r.historico.join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
        EXPECT_EQ(r.luzes[size_t(LivroNF::RCPE)], c.falhas.isEmpty() ? LuzLivro::Preta : LuzLivro::Vermelha);
        EXPECT_EQ(r.luzes[size_t(c.livro)], LuzLivro::Verde);
    }
}

TEST(PesquisaNFTest, NadaAchadoEEstoqueDeTipoErrado)
{
    const auto nada = ConferirNF(QStringLiteral("000099"), LinhasNF{}, QStringLiteral("PB"), kAgora);
    EXPECT_EQ(nada.historico, QStringList{QStringLiteral("Data/Hora pesquisa: 10/03/2010 14:05:06 *** NF: 000099 *** "
                                                         " NF não encontrada ou foi lançada incorretamente")});
    LinhasNF l;
    l[size_t(LivroNF::Entradas)] = {linhaNF("1", "1102", "PB", 10)};
    l[size_t(LivroNF::RCPE)] = {linhaNF("1", "1102", "PB", 10, 0, 0, "2", QDate(2010, 3, 6))};
    const auto r = ConferirNF(QStringLiteral("000001"), l, QStringLiteral("PB"), kAgora);
    EXPECT_TRUE(r.historico.contains(QStringLiteral("Data/Hora pesquisa: 10/03/2010 14:05:06 *** NF: 1 *** "
                                                    " Tipo de NF lançado incorretamente no RCPE")));
    EXPECT_TRUE(r.historico.contains(QStringLiteral("Data/Hora pesquisa: 10/03/2010 14:05:06 *** NF: 1 *** "
                                                    " Data lançada incorretamente, diferentes no Livro Reg. Entradas e RCPE")));
    EXPECT_EQ(r.luzes[size_t(LivroNF::Entradas)], LuzLivro::Vermelha);
}

TEST(PesquisaNFTest, NovaDataConferida)
{
    EXPECT_FALSE(RecusaNovaDataNF(QStringLiteral("15/03/2010"), 2010).has_value());
    EXPECT_EQ(RecusaNovaDataNF(QString(), 2010), QStringLiteral("'' não é uma data válida."));
    EXPECT_EQ(RecusaNovaDataNF(QStringLiteral("31/02/2010"), 2010), QStringLiteral("'31/02/2010' não é uma data válida."));
    EXPECT_EQ(RecusaNovaDataNF(QStringLiteral("15/03/2009"), 2010),
              QStringLiteral("A data informada é de um exercício diferente do atual."));
}

class PesquisaNFDadosTest : public ModuloTeste {
protected:
    platform::db::Table &livro(const char *prefixo)
    {
        auto t = std::make_unique<platform::db::Table>(&amb.sessao);
        t->setDatabaseName(amb.pasta.path());
        t->setTableName(QString::fromLatin1(prefixo) + amb.codigo + QStringLiteral(".DB"));
        EXPECT_TRUE(t->open().ok()) << prefixo;
        m_livros.push_back(std::move(t));
        return *m_livros.back();
    }
    void documento(platform::db::Table &t, const char *nota, const char *notaA, const char *cfop = nullptr)
    {
        ASSERT_TRUE(t.append().ok());
        t.field(c::Nota).setAsString(QString::fromLatin1(nota));
        t.field(c::NotaA).setAsString(QString::fromLatin1(notaA));
        t.field(c::Data).setAsDate(QDate(2010, 3, 5));
        if (cfop)
            t.field(c::CFOP).setAsString(QString::fromLatin1(cfop));
        ASSERT_TRUE(t.post().ok()) << t.lastError().text().toStdString();
    }
    std::vector<std::unique_ptr<platform::db::Table>> m_livros;
};

TEST_F(PesquisaNFDadosTest, AchaAFaixaPeloFimENaoDeixaOTextoChegarAoSql)
{
    documento(livro("Said"), "000040", "000045", "5102");
    documento(livro("Serv"), "000045", "");
    documento(livro("Entr"), "000046", "", "1102");
    ConsultasNF consultas(&amb.sessao);
    ASSERT_TRUE(consultas.pesquisar(amb.pasta.path(), amb.codigo, NumeroNFPesquisado(QStringLiteral("45"))).ok());
    auto l = consultas.linhas();
    ASSERT_TRUE(l) << l.error().message.toStdString();
    EXPECT_EQ((*l)[size_t(LivroNF::Saidas)].size(), 1u);
    EXPECT_EQ((*l)[size_t(LivroNF::Servicos)].size(), 1u);
    EXPECT_TRUE((*l)[size_t(LivroNF::Entradas)].empty());
    // Um número com aspas é só um valor procurado.
    ASSERT_TRUE(consultas.pesquisar(amb.pasta.path(), amb.codigo, QStringLiteral("1' OR '1'='1")).ok());
    auto nada = consultas.linhas();
    ASSERT_TRUE(nada);
    for (const auto &livroAchado : *nada)
        EXPECT_TRUE(livroAchado.empty());
    EXPECT_FALSE(consultas.pesquisar(amb.pasta.path(), QStringLiteral("../x"), QStringLiteral("1")).ok());
}

TEST_F(PesquisaNFDadosTest, TrocaADataNosLivrosAchadosComServicos)
{
    platform::db::Table &saidas = livro("Said");
    platform::db::Table &servicos = livro("Serv");
    platform::db::Table &estoque = livro("RCPE");
    documento(saidas, "000045", "", "5102");
    documento(servicos, "000045", "");
    documento(estoque, "000045", "", "5102");
    documento(saidas, "000046", "", "5102");
    auto n = AlterarDatasNF(&amb.sessao, amb.pasta.path(), amb.codigo, QStringLiteral("000045"), QDate(2010, 3, 20),
                            MudancaData::Data, {false, true, true, true});
    ASSERT_TRUE(n) << n.error().message.toStdString();
    EXPECT_EQ(*n, 3);
    for (platform::db::Table *t : {&saidas, &servicos}) {
        ASSERT_TRUE(t->refresh().ok());
        ASSERT_TRUE(t->locate(c::Nota, {QStringLiteral("000045")}).value());
        EXPECT_EQ(t->field(c::Data).asDate(), QDate(2010, 3, 20));
        EXPECT_EQ(t->field(c::Dia_Mes).asString(), QStringLiteral("20/03"));
        EXPECT_EQ(t->field(c::Emissao).asString(), QStringLiteral("20/03"));
    }
    ASSERT_TRUE(saidas.locate(c::Nota, {QStringLiteral("000046")}).value());
    EXPECT_EQ(saidas.field(c::Data).asDate(), QDate(2010, 3, 5));
    ASSERT_TRUE(estoque.refresh().ok());
    ASSERT_TRUE(estoque.first().ok());
    EXPECT_EQ(estoque.field(c::Data).asDate(), QDate(2010, 3, 20));
    // A emissão não mexe no estoque nem na data.
    auto e = AlterarDatasNF(&amb.sessao, amb.pasta.path(), amb.codigo, QStringLiteral("000045"), QDate(2010, 3, 25),
                            MudancaData::Emissao, {false, true, false, true});
    ASSERT_TRUE(e);
    EXPECT_EQ(*e, 1);
    ASSERT_TRUE(saidas.refresh().ok());
    ASSERT_TRUE(saidas.locate(c::Nota, {QStringLiteral("000045")}).value());
    EXPECT_EQ(saidas.field(c::Emissao).asString(), QStringLiteral("25/03"));
    EXPECT_EQ(saidas.field(c::Data).asDate(), QDate(2010, 3, 20));
}

} // namespace
} // namespace fiscal::testes
