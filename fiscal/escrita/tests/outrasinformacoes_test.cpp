// As outras informações da nota: o local de saída da própria empresa, o local de
// entrega copiado do participante, a transportadora formatada e achada, e a que não
// está cadastrada com o seu CNPJ na pergunta.
#include "fiscal/escrita/outrasinformacoes.h"

#include "fiscal/escrita/tests/escrita_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace fiscal::escrita;
namespace cp = fiscal::campos;

class OutrasInformacoesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ex.iniciar();
        ex.empresa(cp::Inscricao_Estadual, QStringLiteral("110.042.490.114"));
        ASSERT_TRUE(s().insert().ok());
        s().field(cp::Nota).setAsString(QStringLiteral("000010"));
        s().field(cp::CGCCPF).setAsString(QStringLiteral("123.456.789-09"));
        s().field(cp::UF).setAsString(QStringLiteral("RJ"));
    }
    platform::db::Table &s() { return ex.dm2->Saidas; }
    testes::ExercicioEscrita ex;
};

TEST_F(OutrasInformacoesTest, SaidaDaPropriaEmpresaEEntregaDoParticipante)
{
    OutrasInformacoes o(ex.conjuntos(Livro::Saidas));
    s().field(cp::Saida_Cnpj).setAsString(QStringLiteral("11.222.333/0001-81"));
    s().field(cp::Cod_Mun_Col).setAsString(QStringLiteral("3550308"));
    EXPECT_TRUE(o.SairLocal(LocalArmazenagem::Saida).achado);
    EXPECT_EQ(s().field(cp::Saida_IE).asString(), QStringLiteral("110.042.490.114"));
    EXPECT_EQ(s().field(cp::Saida_UF).asString(), QStringLiteral("SP"));
    EXPECT_TRUE(s().field(cp::Cod_Mun_Col).asString().isEmpty());

    s().field(cp::Entrega_Cnpj).setAsString(QString());
    EXPECT_TRUE(o.EntrarEntrega());
    EXPECT_EQ(s().field(cp::Entrega_Cnpj).asString(), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(s().field(cp::Entrega_UF).asString(), QStringLiteral("RJ"));
    EXPECT_FALSE(o.EntrarEntrega()) << "preenchido fica como está";
}

TEST_F(OutrasInformacoesTest, TransportadoraFormatadaAchadaOuOferecida)
{
    OutrasInformacoes o(ex.conjuntos(Livro::Saidas));
    s().field(cp::Transp_CnpjCpf).setAsString(QStringLiteral("11222333000181"));
    EXPECT_TRUE(o.SairTransportadora().achado);
    EXPECT_EQ(s().field(cp::Transp_CnpjCpf).asString(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(s().field(cp::Transp_UF).asString(), QStringLiteral("SP"));

    s().field(cp::Transp_CnpjCpf).setAsString(QStringLiteral("98765432000198"));
    const SaidaParticipante p = o.SairTransportadora();
    EXPECT_FALSE(p.achado);
    EXPECT_EQ(p.pergunta, QStringLiteral("Tabela: Livro Saídas.\r\rCliente/Fornecedor não cadastrado. \rCNPJ: "
                                         "98.765.432/0001-98\rNF: 000010\rDeseja cadastrá-lo agora ?"));
    s().field(cp::Transp_CnpjCpf).setAsString(QString());
    EXPECT_TRUE(o.SairTransportadora().achado) << "vazio não pergunta";
}

// Nas entradas: o CNPJ da transportadora e o do local de saída são procurados como
// foram digitados, a pergunta fala do fornecedor, e o local de entrega é digitado sem
// pesquisa nem cópia do fornecedor.
TEST_F(OutrasInformacoesTest, EntradasProcuramComoDigitadoEEntregaSemPesquisa)
{
    platform::db::Table &e = ex.dm2->Entradas;
    ASSERT_TRUE(e.insert().ok());
    e.field(cp::Nota).setAsString(QStringLiteral("000020"));
    e.field(cp::CGCCPF).setAsString(QStringLiteral("11.222.333/0001-81"));
    OutrasInformacoes o(ex.conjuntos(Livro::Entradas));

    e.field(cp::Transp_CnpjCpf).setAsString(QStringLiteral("11222333000181"));
    const SaidaParticipante p = o.SairTransportadora();
    EXPECT_FALSE(p.achado) << "o cadastro guarda o CNPJ com a máscara";
    EXPECT_EQ(e.field(cp::Transp_CnpjCpf).asString(), QStringLiteral("11222333000181"));
    EXPECT_EQ(p.pergunta, QStringLiteral("Tabela: Livro Entradas.\r\rFornecedor não cadastrado. \rCNPJ: "
                                         "11222333000181\rNF: 000020\rDeseja cadastrá-lo agora ?"));
    e.field(cp::Transp_CnpjCpf).setAsString(QStringLiteral("11.222.333/0001-81"));
    EXPECT_TRUE(o.SairTransportadora().achado);
    EXPECT_EQ(e.field(cp::Transp_UF).asString(), QStringLiteral("SP"));

    e.field(cp::Saida_Cnpj).setAsString(QStringLiteral("11.222.333/0001-81"));
    EXPECT_TRUE(o.SairLocal(LocalArmazenagem::Saida).achado);
    EXPECT_EQ(e.field(cp::Saida_UF).asString(), QStringLiteral("SP"));

    e.field(cp::Entrega_Cnpj).setAsString(QString());
    EXPECT_FALSE(o.EntrarEntrega());
    EXPECT_TRUE(e.field(cp::Entrega_Cnpj).asString().isEmpty()) << "o fornecedor não vira local de entrega";
    e.field(cp::Entrega_Cnpj).setAsString(QStringLiteral("98765432000198"));
    EXPECT_TRUE(o.SairLocal(LocalArmazenagem::Entrega).achado) << "sem pesquisa";
    EXPECT_EQ(e.field(cp::Entrega_Cnpj).asString(), QStringLiteral("98765432000198"));
}

} // namespace

// Nas entradas a entrega é da própria empresa e fica como digitada; o local de saída
// achado no cadastro não troca o município escolhido; o não achado é "Fornecedor".
TEST_F(OutrasInformacoesTest, EntradasEntregaDigitadaESaidaSemMunicipio)
{
    platform::db::Table &e = ex.dm2->Entradas;
    ASSERT_TRUE(e.insert().ok());
    e.field(cp::Nota).setAsString(QStringLiteral("000020"));
    e.field(cp::CGCCPF).setAsString(QStringLiteral("123.456.789-09"));
    e.field(cp::UF).setAsString(QStringLiteral("RJ"));
    OutrasInformacoes o(ex.conjuntos(Livro::Entradas));

    e.field(cp::Entrega_Cnpj).setAsString(QStringLiteral("11.222.333/0001-81"));
    e.field(cp::Entrega_IE).setAsString(QStringLiteral("ISENTO"));
    e.field(cp::Cod_Mun_Entg).setAsString(QStringLiteral("3304557"));
    EXPECT_TRUE(o.SairLocal(LocalArmazenagem::Entrega).achado);
    EXPECT_EQ(e.field(cp::Cod_Mun_Entg).asString(), QStringLiteral("3304557"));
    EXPECT_EQ(e.field(cp::Entrega_IE).asString(), QStringLiteral("ISENTO"));
    e.field(cp::Entrega_Cnpj).setAsString(QString());
    EXPECT_FALSE(o.EntrarEntrega()) << "o fornecedor não é o local de entrega";
    EXPECT_TRUE(e.field(cp::Entrega_Cnpj).asString().isEmpty());

    e.field(cp::Saida_Cnpj).setAsString(QStringLiteral("11.222.333/0001-81"));
    e.field(cp::Cod_Mun_Col).setAsString(QStringLiteral("3550308"));
    EXPECT_TRUE(o.SairLocal(LocalArmazenagem::Saida).achado);
    EXPECT_EQ(e.field(cp::Saida_IE).asString(), QStringLiteral("110.042.490.114"));
    EXPECT_EQ(e.field(cp::Saida_UF).asString(), QStringLiteral("SP"));
    EXPECT_EQ(e.field(cp::Cod_Mun_Col).asString(), QStringLiteral("3550308"));

    e.field(cp::Transp_CnpjCpf).setAsString(QStringLiteral("98.765.432/0001-98"));
    EXPECT_EQ(o.SairTransportadora().pergunta,
              QStringLiteral("Tabela: Livro Entradas.\r\rFornecedor não cadastrado. \rCNPJ: "
                             "98.765.432/0001-98\rNF: 000020\rDeseja cadastrá-lo agora ?"));
}
