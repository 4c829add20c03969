// As regras do cadastro de empresas da folha: o texto das pesquisas de sindicato e de
// CBO é um valor (aspas, "%" e "_" não mudam o comando nem casam com tudo), o código
// ao sair do campo, a referência dos itens e o município pelo nome.
#include "folha/cadastros/regrasempresafolha.h"

#include "folha/cadastros/tests/tabelasfolha_fixture.h"

using namespace folha::cadastros;
namespace cf = folha::campos;

namespace {

class PesquisasFolhaTest : public folha::testes::TabelasFolhaTeste {
protected:
    void SetUp() override
    {
        cbo = tabela("CBO.DB");
        linha(*cbo, {{cf::CoCbo, QStringLiteral("223505")}, {cf::NoCbo, QStringLiteral("ENFERMEIRO")}});
        linha(*cbo, {{cf::CoCbo, QStringLiteral("411005")}, {cf::NoCbo, QStringLiteral("AUXILIAR DE ESCRITORIO")}});
        linha(*cbo, {{cf::CoCbo, QStringLiteral("999999")}, {cf::NoCbo, QStringLiteral("TAXA 100% D'AGUA")}});
        linha(*cbo, {{cf::CoCbo, QStringLiteral("317110")}, {cf::NoCbo, QStringLiteral("TÉCNICO DE INFORMÁTICA")}});
        sind = tabela("CADSIND.DB");
        linha(*sind, {{cf::Cnpj, QStringLiteral("11111111000111")}, {cf::Nome, QStringLiteral("SIND. DOS COMERCIARIOS")}});
        linha(*sind, {{cf::Cnpj, QStringLiteral("22222222000122")}, {cf::Nome, QStringLiteral("SIND \"RURAL\" O'NEIL")}});
        consulta = std::make_unique<platform::db::Query>(&sessao);
        consulta->setDatabaseName(pasta.path());
    }
    QStringList codigos(const QString &campo)
    {
        QStringList l;
        EXPECT_TRUE(consulta->first().ok());
        while (!consulta->eof()) {
            l << consulta->field(campo).asString();
            EXPECT_TRUE(consulta->next().ok());
        }
        return l;
    }
    std::unique_ptr<platform::db::Table> cbo, sind;
    std::unique_ptr<platform::db::Query> consulta;
};

struct CasoPesquisa {
    const char *nome;
    const char *texto;
    QStringList esperados;
};

class PesquisaCBO : public PesquisasFolhaTest, public ::testing::WithParamInterface<CasoPesquisa> {};

// A pesquisa de CBO com o texto como valor: minúsculas e acentos em maiúsculas, e os
// caracteres do comando (apóstrofo, "%", "_") são só letras procuradas.
TEST_P(PesquisaCBO, TextoDigitadoEUmValor)
{
    const CasoPesquisa &c = GetParam();
    const platform::Status s = PesquisarCBO(*consulta, QString::fromUtf8(c.texto));
    ASSERT_TRUE(s.ok()) << s.error().text().toStdString();
    EXPECT_EQ(codigos(cf::CoCbo), c.esperados);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PesquisaCBO,
    ::testing::Values(CasoPesquisa{"minusculas", "enferm", {QStringLiteral("223505")}},
                      CasoPesquisa{"apostrofo", "D'AGUA", {QStringLiteral("999999")}},
                      CasoPesquisa{"apostrofoSozinho", "'", {QStringLiteral("999999")}},
                      CasoPesquisa{"porcentoLiteral", "%", {QStringLiteral("999999")}},
                      CasoPesquisa{"sublinhadoNaoCasaTudo", "_", {}},
                      CasoPesquisa{"injecao", "' OR '1'='1", {}},
                      CasoPesquisa{"acentoMinusculoAchaMaiusculo", "técnico de inf", {QStringLiteral("317110")}}),
    [](const ::testing::TestParamInfo<CasoPesquisa> &i) { return std::string(i.param.nome); });

TEST_F(PesquisasFolhaTest, SindicatosPorParteDoNomeComAspasNoTexto)
{
    ASSERT_TRUE(PesquisarSindicatos(*consulta, QStringLiteral("\"RURAL\" O'")).ok());
    EXPECT_EQ(codigos(cf::Cnpj), QStringList{QStringLiteral("22222222000122")});
    ASSERT_TRUE(PesquisarSindicatos(*consulta, QStringLiteral("COMERC")).ok());
    EXPECT_EQ(codigos(cf::Cnpj), QStringList{QStringLiteral("11111111000111")});
    ASSERT_TRUE(PesquisarSindicatos(*consulta, QStringLiteral("%")).ok());
    EXPECT_TRUE(codigos(cf::Cnpj).isEmpty()) << "o % digitado não casa com todos";
    ASSERT_TRUE(TodosSindicatos(*consulta).ok());
    EXPECT_EQ(codigos(cf::Cnpj).size(), 2);
}

TEST(PadraoLike, EscapaOsCaracteresDoPadrao)
{
    EXPECT_EQ(PadraoLikeContem(QStringLiteral("a%b_c\\")), QStringLiteral("%a\\%b\\_c\\\\%"));
}

TEST(ReferenciaItem, SoNumeroComVirgulaDecimal)
{
    EXPECT_TRUE(ReferenciaValida(QStringLiteral("1,5")));
    EXPECT_TRUE(ReferenciaValida(QStringLiteral("30")));
    EXPECT_FALSE(ReferenciaValida(QStringLiteral("1.5")));
    EXPECT_FALSE(ReferenciaValida(QString()));
    EXPECT_FALSE(ReferenciaValida(QStringLiteral("abc")));
}

class CodigoEmpresaFolhaTest : public folha::testes::TabelasFolhaTeste {
protected:
    void SetUp() override
    {
        empresas = tabela("EMPRESAS.DB");
        linha(*empresas, {{cf::Codigo, QStringLiteral("0001")}, {cf::Razao_Social, QStringLiteral("ALFA")}});
    }
    std::unique_ptr<platform::db::Table> empresas;
};

TEST_F(CodigoEmpresaFolhaTest, TamanhoEDuplicadoNaInclusao)
{
    EXPECT_EQ(*ConferirCodigoEmpresa(QStringLiteral("001"), *empresas, true), SituacaoCodigoFolha::Tamanho);
    EXPECT_EQ(*ConferirCodigoEmpresa(QStringLiteral("0001"), *empresas, true), SituacaoCodigoFolha::Repetido);
    EXPECT_EQ(*ConferirCodigoEmpresa(QStringLiteral("0001"), *empresas, false), SituacaoCodigoFolha::Valido);
    EXPECT_EQ(*ConferirCodigoEmpresa(QStringLiteral("0002"), *empresas, true), SituacaoCodigoFolha::Valido);
}

TEST_F(CodigoEmpresaFolhaTest, FiltroDasInativasVoltaSoSemOCadastroAberto)
{
    linha(*empresas, {{cf::Codigo, QStringLiteral("0002")}, {cf::Razao_Social, QStringLiteral("BETA")},
                      {cf::EmpresaInativa, QStringLiteral("S")}});
    ASSERT_TRUE(ReporFiltroEmpresasAtivas(*empresas, false).ok());
    EXPECT_EQ(empresas->recordCount(), 2) << "com o cadastro aberto as inativas aparecem";
    ASSERT_TRUE(ReporFiltroEmpresasAtivas(*empresas, true).ok());
    EXPECT_EQ(empresas->recordCount(), 1);
    EXPECT_EQ(empresas->field(cf::Codigo).asString(), QStringLiteral("0001"));
}

TEST_F(CodigoEmpresaFolhaTest, MunicipioPeloNomeInteiro)
{
    auto munic = tabela("MUNIC.DB");
    linha(*munic, {{cf::CoMunicipio, QStringLiteral("3550308")}, {cf::NoMunicipio, QStringLiteral("SAO PAULO")}});
    EXPECT_EQ(*CodigoMunicipioPorNome(*munic, QStringLiteral("sao paulo")), QStringLiteral("3550308"));
    EXPECT_EQ(*CodigoMunicipioPorNome(*munic, QStringLiteral("SAO")), QString());
    EXPECT_EQ(*CodigoMunicipioPorNome(*munic, QStringLiteral("CAMPINAS")), QString());
}

TEST_F(CodigoEmpresaFolhaTest, ExameDaReferenciaNomeiaCadaItemComErro)
{
    auto paga = tabela("PAGA.DB");
    linha(*paga, {{cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0007")},
                  {cf::Competencia_SemAcento, QStringLiteral("05/10")},
                  {cf::Codigo_da_verba_SemAcento, QStringLiteral("001")},
                  {cf::Descricao_da_verba, QStringLiteral("SALARIO")},
                  {cf::Referencia, QStringLiteral("1.5")}});
    linha(*paga, {{cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0007")},
                  {cf::Competencia_SemAcento, QStringLiteral("05/10")},
                  {cf::Codigo_da_verba_SemAcento, QStringLiteral("002")},
                  {cf::Referencia, QStringLiteral("1,5")}});
    const QDateTime quando(QDate(2010, 6, 1), QTime(9, 30, 0));
    const auto r = ExaminarReferencias({{QStringLiteral("Folha de Salários - Funcionário: "), paga.get()}},
                                       [&] { return quando; });
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->erros, 1);
    EXPECT_TRUE(r->texto.startsWith(QStringLiteral("Exame iniciado em 01/06/2010 às 09:30:00 hs.\r\n\r\n")));
    EXPECT_TRUE(r->texto.contains(QStringLiteral("Folha de Salários - Funcionário: 0007 - Competência: 05/10 - Verba: "
                                                 "001 SALARIO - Referência com erro: 1.5\r\n")));
    EXPECT_TRUE(r->texto.endsWith(QStringLiteral("\r\nExame finalizado em 01/06/2010 às 09:30:00 hs.\r\n")));
}

// Uma tabela que não pôde ser aberta não passa por "nenhum erro".
TEST_F(CodigoEmpresaFolhaTest, ExameComTabelaFechadaNaoDizQueNaoHaErro)
{
    auto paga = tabela("PAGA.DB");
    paga->close();
    const auto r = ExaminarReferencias({{QStringLiteral("Folha de Salários - Funcionário: "), paga.get()}},
                                       [] { return QDateTime(QDate(2010, 6, 1), QTime(9, 30)); });
    EXPECT_FALSE(r.ok());
}

TEST(InscricaoEmpresaFolha, CnpjOuCpfPeloDigitoVerificador)
{
    EXPECT_TRUE(RecusaInscricaoEmpresa(QStringLiteral("11222333000181")).isEmpty());
    EXPECT_TRUE(RecusaInscricaoEmpresa(QStringLiteral("")).isEmpty());
    EXPECT_TRUE(RecusaInscricaoEmpresa(QStringLiteral("52998224725")).isEmpty());
    EXPECT_EQ(RecusaInscricaoEmpresa(QStringLiteral("11222333000182")), QStringLiteral("Cnpj/Mf 11222333000182 inválido!"));
    EXPECT_EQ(RecusaInscricaoEmpresa(QStringLiteral("52998224726")), QStringLiteral("Cpf/Mf 52998224726 inválido!"));
    EXPECT_EQ(RecusaInscricaoEmpresa(QStringLiteral("1122233300018")), QStringLiteral("Cnpj/Mf 1122233300018 inválido!"));
}

} // namespace
