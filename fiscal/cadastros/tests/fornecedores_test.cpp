// O cadastro de fornecedores e clientes sobre os arquivos de verdade do primeiro
// módulo de dados: formatação e conferência do número, inscrição estadual,
// registro das alterações do SPED e as correções em lote.
#include "fiscal/cadastros/fornecedores.h"
#include "platform/db/deleteall.h"

#include "fiscal/cadastros/tests/modulocadastros_fixture.h"
#include "fiscal/tabelas/campos.h"

#include <gtest/gtest.h>

#include <ostream>

namespace c = fiscal::campos;
using namespace fiscal::cadastros;

namespace {

struct CasoFormatacao {
    const char *nome;
    const char *digitado;
    const char *formatado;
    const char *recusa;
};

void PrintTo(const CasoFormatacao &caso, std::ostream *os) { *os << caso.nome; }

class FormatacaoNumeroTest : public testing::TestWithParam<CasoFormatacao> {};

TEST_P(FormatacaoNumeroTest, FormataEConfere)
{
    const CasoFormatacao &caso = GetParam();
    const QString formatado = FormatarCnpjCpf(QString::fromUtf8(caso.digitado));
    EXPECT_EQ(formatado, QString::fromUtf8(caso.formatado));
    EXPECT_EQ(RecusaCnpjCpf(formatado), QString::fromUtf8(caso.recusa));
}

INSTANTIATE_TEST_SUITE_P(
    Fornecedores, FormatacaoNumeroTest,
    testing::Values(CasoFormatacao{"CnpjSemPontuacao", "11222333000181", "11.222.333/0001-81", ""},
                    CasoFormatacao{"CpfSemPontuacao", "12345678909", "123.456.789-09", ""},
                    CasoFormatacao{"QuatorzeComPontoNaoMuda", "123.456.789-09", "123.456.789-09", ""},
                    CasoFormatacao{"CnpjInvalido", "11222333000182", "11.222.333/0001-82",
                                   "Cnpj/Mf 11.222.333/0001-82 inválido!"},
                    CasoFormatacao{"CpfInvalido", "12345678900", "123.456.789-00", "Cpf/Mf 123.456.789-00 inválido!"},
                    CasoFormatacao{"VazioAceito", "", "", ""}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST(InscricaoEstadualTest, RegraDePernambucoEUf)
{
    // 0321418-40: dígitos 4 e 0 pelos pesos 8..2 e 9..2.
    EXPECT_TRUE(VerificaIEPE(QStringLiteral("0321418-40")));
    EXPECT_FALSE(VerificaIEPE(QStringLiteral("0321418-41")));
    EXPECT_FALSE(VerificaIEPE(QStringLiteral("03214184")));
    EXPECT_EQ(RecusaInscricaoEstadual(QStringLiteral("0321418-40"), QStringLiteral("pe")), QString());
    EXPECT_EQ(RecusaInscricaoEstadual(QStringLiteral("110.042.490.114"), QStringLiteral("SP")), QString());
    EXPECT_EQ(RecusaInscricaoEstadual(QStringLiteral("110.042.490.115"), QStringLiteral("SP")),
              QStringLiteral("Inscrição estadual inválida para SP"));
    EXPECT_EQ(RecusaInscricaoEstadual(QString(), QStringLiteral("SP")), QString());
}

TEST(ComparacaoFornecedorTest, OrdemDasLinhasEPerguntaSemLinha)
{
    DadosFornecedor antes;
    antes.razaoSocial = QStringLiteral("Antiga");
    antes.suframa = QStringLiteral("1");
    antes.endereco = QStringLiteral("Rua A");
    DadosFornecedor depois = antes;
    depois.telefone = QStringLiteral("5555");
    depois.contaFornecedor = QStringLiteral("111.111-1");
    EXPECT_FALSE(CompararFornecedor(antes, depois).perguntar);

    depois.estado = QStringLiteral("SP");
    const auto soUf = CompararFornecedor(antes, depois);
    EXPECT_TRUE(soUf.perguntar);
    EXPECT_TRUE(soUf.alteracoes.empty());

    depois.suframa = QStringLiteral("2");
    depois.razaoSocial = QStringLiteral("Nova");
    depois.endereco = QStringLiteral("Rua B");
    const auto r = CompararFornecedor(antes, depois);
    const std::vector<AlteracaoFornecedor> esperadas{{QStringLiteral("03"), QStringLiteral("Antiga")},
                                                     {QStringLiteral("10"), QStringLiteral("Rua A")},
                                                     {QStringLiteral("09"), QStringLiteral("1")}};
    EXPECT_EQ(r.alteracoes, esperadas);
}

TEST(PesquisaCnpjTest, DigitosGanhamAPontuacaoDoCadastro)
{
    EXPECT_EQ(PrefixoCnpjPontuado(QStringLiteral("11")), QStringLiteral("11"));
    EXPECT_EQ(PrefixoCnpjPontuado(QStringLiteral("1122233")), QStringLiteral("11.222.33"));
    EXPECT_EQ(PrefixoCnpjPontuado(QStringLiteral("11222333000181")), QStringLiteral("11.222.333/0001-81"));
}

class FornecedoresTest : public fiscal::cadastros::testes::ModuloCadastrosFixture {
protected:
    DadosFornecedor participante(const QString &cgc, const QString &nome)
    {
        DadosFornecedor d;
        d.cgc = cgc;
        d.razaoSocial = nome;
        d.estado = QStringLiteral("SP");
        d.porte = QStringLiteral("00");
        d.municipio = QStringLiteral("Campinas");
        return d;
    }
    TabelasFornecedor tabelas() { return {&dm1().Fornecedores(), &dm1().Forn_Alt()}; }

    int linhasAlteracao()
    {
        auto &alt = dm1().Forn_Alt();
        return alt.isActive() ? int(alt.recordCount()) : 0;
    }
};

TEST_F(FornecedoresTest, IncluiEAtualizaComRegistroDaAlteracao)
{
    const QString cgc = QStringLiteral("11.222.333/0001-81");
    ASSERT_TRUE(GravarFornecedor(tabelas(), participante(cgc, QStringLiteral("Antigo Nome")), QDate(2010, 3, 1)));
    auto &forn = dm1().Fornecedores();
    EXPECT_EQ(forn.recordCount(), 1);
    EXPECT_EQ(forn.field(c::Pais).asString(), QStringLiteral("BRASIL"));
    EXPECT_EQ(linhasAlteracao(), 0) << "uma inclusão não registra alteração";

    // Só o telefone: nenhuma linha de alteração.
    DadosFornecedor d = participante(cgc, QStringLiteral("Antigo Nome"));
    d.pais = QStringLiteral("BRASIL");
    d.telefone = QStringLiteral("1234");
    ASSERT_TRUE(GravarFornecedor(tabelas(), d, QDate(2010, 3, 2)));
    EXPECT_EQ(linhasAlteracao(), 0);

    d.razaoSocial = QStringLiteral("Novo Nome");
    ASSERT_TRUE(GravarFornecedor(tabelas(), d, QDate(2010, 3, 2)));
    ASSERT_EQ(linhasAlteracao(), 1);
    auto &alt = dm1().Forn_Alt();
    EXPECT_EQ(alt.field(c::Nr_Campo).asString(), QStringLiteral("03"));
    EXPECT_EQ(alt.field(c::Cont_Ant).asString(), QStringLiteral("Antigo Nome"));
    EXPECT_EQ(forn.field(c::Razao_Social).asString(), QStringLiteral("Novo Nome"));
    EXPECT_EQ(forn.recordCount(), 1);
}

TEST_F(FornecedoresTest, SegundaAlteracaoNoMesmoDiaNaoPerdeAGravacao)
{
    const QString cgc = QStringLiteral("11.222.333/0001-81");
    ASSERT_TRUE(GravarFornecedor(tabelas(), participante(cgc, QStringLiteral("Primeiro")), std::nullopt));
    DadosFornecedor d = participante(cgc, QStringLiteral("Segundo"));
    d.pais = QStringLiteral("BRASIL");
    ASSERT_TRUE(GravarFornecedor(tabelas(), d, QDate(2010, 5, 5)));
    d.razaoSocial = QStringLiteral("Terceiro");
    d.endereco = QStringLiteral("Rua Nova");
    // O mesmo campo na mesma data colidia com a chave e o participante ficava sem a gravação.
    ASSERT_TRUE(GravarFornecedor(tabelas(), d, QDate(2010, 5, 5)));
    EXPECT_EQ(dm1().Fornecedores().field(c::Razao_Social).asString(), QStringLiteral("Terceiro"));
    EXPECT_EQ(linhasAlteracao(), 2);
    auto &alt = dm1().Forn_Alt();
    ASSERT_TRUE(*alt.locate(QString(c::Nr_Campo), {QStringLiteral("03")}));
    EXPECT_EQ(alt.field(c::Cont_Ant).asString(), QStringLiteral("Primeiro"));
}

TEST_F(FornecedoresTest, CnpjComAspasEProcuraPeloComecoDosDigitos)
{
    ASSERT_TRUE(GravarFornecedor(tabelas(), participante(QStringLiteral("11.222.333/0001-81"), QStringLiteral("A")),
                                 std::nullopt));
    ASSERT_TRUE(GravarFornecedor(tabelas(), participante(QStringLiteral("12.'3"), QStringLiteral("B")), std::nullopt));
    auto &forn = dm1().Fornecedores();
    ASSERT_TRUE(*LocalizarFornecedor(forn, QStringLiteral("12.'3")));
    EXPECT_EQ(forn.field(c::Razao_Social).asString(), QStringLiteral("B"));
    // Os dígitos digitados na pesquisa acham o CNPJ pontuado gravado.
    ASSERT_TRUE(*LocalizarPeloComeco(forn, QString(c::CGC), PrefixoCnpjPontuado(QStringLiteral("1122233"))));
    EXPECT_EQ(forn.field(c::Razao_Social).asString(), QStringLiteral("A"));
}

TEST_F(FornecedoresTest, CorrecoesEmLote)
{
    auto inclui = [&](const char *cgc, const char *uf, const char *pais, const char *munp) {
        DadosFornecedor d = participante(QString::fromUtf8(cgc), QStringLiteral("X"));
        d.estado = QString::fromUtf8(uf);
        d.pais = QString::fromUtf8(pais);
        d.municipio = QString::fromUtf8(munp);
        ASSERT_TRUE(GravarFornecedor(tabelas(), d, std::nullopt));
    };
    inclui("1", "EX", "", "Campinas");
    inclui("2", "SP", "brasil", "Campinas");
    inclui("3", "MG", "BRASIL", "Campinas");
    auto &forn = dm1().Fornecedores();
    auto paises = PreencherPaisNacionais(forn);
    ASSERT_TRUE(paises);
    EXPECT_EQ(*paises, 2);
    ASSERT_TRUE(*LocalizarFornecedor(forn, QStringLiteral("1")));
    EXPECT_EQ(forn.field(c::Cod_Pais).asString(), QString()) << "estrangeiro fica como está";
    ASSERT_TRUE(*LocalizarFornecedor(forn, QStringLiteral("2")));
    EXPECT_EQ(forn.field(c::Cod_Pais).asString(), QStringLiteral("1058"));
    EXPECT_EQ(forn.field(c::Pais).asString(), QStringLiteral("BRASIL"));

    // Campinas existe em SP; o participante de MG não recebe o código de SP.
    municipio(QStringLiteral("3509502"), QStringLiteral("CAMPINAS"));
    auto r = PreencherCodigosMunicipio(forn, dm1().Munic());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->preenchidos, 1);
    EXPECT_EQ(r->naoEncontrados, (QStringList{QStringLiteral("Campinas - EX"), QStringLiteral("Campinas - MG")}));
    ASSERT_TRUE(*LocalizarFornecedor(forn, QStringLiteral("2")));
    EXPECT_EQ(forn.field(c::Cod_Mun).asString(), QStringLiteral("3509502"));

    EXPECT_EQ(RecusaContaUnica(QStringLiteral("111.111-")),
              QStringLiteral("A conta deve ser informada com nove dígitos no formato XXX.XXX-X."));
    ASSERT_TRUE(GravarContaUnica(forn, QString(c::CodCtaClie), QStringLiteral("111.111-1")));
    ASSERT_TRUE(forn.first());
    EXPECT_EQ(forn.field(c::CodCtaClie).asString(), QStringLiteral("111.111-1"));
    ASSERT_TRUE(platform::db::deleteAllRecords(forn));
    EXPECT_EQ(forn.recordCount(), 0);
}

} // namespace
