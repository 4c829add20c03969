// A pesquisa de funcionários: todos os da empresa (demitidos também), começando no
// primeiro sem demissão; localizar pelo começo do nome sem diferença de maiúsculas;
// ao fechar, sem filtro e na linha escolhida.
#include "folha/dados/tests/ambientedados.h"
#include "folha/funcionarios/pesquisafuncionario.h"

using namespace folha::dados;
using namespace folha::funcionarios;
namespace campos = folha::campos;

namespace {

class PesquisaFuncionarioTest : public testes::AmbienteDados {
protected:
    void SetUp() override
    {
        testes::AmbienteDados::SetUp();
        ASSERT_NO_FATAL_FAILURE(empresaModelo());
        ASSERT_TRUE(dm2->Func.open().ok());
        funcionario(QStringLiteral("0001"), QStringLiteral("ALICE"), QStringLiteral("02"), QDate(2020, 1, 10));
        funcionario(QStringLiteral("0002"), QStringLiteral("Bruno"), QStringLiteral("06"), {});
        funcionario(QStringLiteral("0003"), QStringLiteral("João"), QStringLiteral("01"), {});
    }
    void funcionario(const QString &codigo, const QString &nome, const QString &situacao, const QDate &demissao)
    {
        ASSERT_TRUE(dm2->Func.append().ok());
        dm2->Func.field(campos::Codigo_da_empresa).setAsString(QStringLiteral("0001"));
        dm2->Func.field(campos::Codigo_do_funcionario).setAsString(codigo);
        dm2->Func.field(campos::Nome).setAsString(nome);
        dm2->Func.field(campos::Situacao).setAsString(situacao);
        if (demissao.isValid())
            dm2->Func.field(campos::Data_de_demissao).setAsDate(demissao);
        ASSERT_TRUE(dm2->Func.post().ok());
    }
};

TEST_F(PesquisaFuncionarioTest, AbreNoPrimeiroSemDemissaoEMostraTodos)
{
    // O filtro das situações do módulo esconde o demitido e o afastado.
    EXPECT_EQ(dm2->Func.recordCount(), 1);
    ASSERT_TRUE(AbrirPesquisaFuncionario(dm2->Func, QStringLiteral("0001")).ok());
    EXPECT_EQ(dm2->Func.recordCount(), 3);
    EXPECT_EQ(dm2->Func.field(campos::Nome).asString(), QStringLiteral("Bruno"));

    ASSERT_TRUE(LocalizarFuncionario(dm2->Func, campos::Nome, QStringLiteral("jo")).value());
    EXPECT_EQ(dm2->Func.field(campos::Nome).asString(), QStringLiteral("João"));
    ASSERT_TRUE(LocalizarFuncionario(dm2->Func, campos::Nome, QStringLiteral("al")).value());
    EXPECT_EQ(dm2->Func.field(campos::Codigo_do_funcionario).asString(), QStringLiteral("0001"));
    EXPECT_FALSE(LocalizarFuncionario(dm2->Func, campos::Nome, QStringLiteral("zz")).value());

    ASSERT_TRUE(FecharPesquisaFuncionario(dm2->Func).ok());
    EXPECT_FALSE(dm2->Func.isFiltered());
    EXPECT_EQ(dm2->Func.field(campos::Nome).asString(), QStringLiteral("ALICE"));
    EXPECT_EQ(dm2->Func.recordCount(), 3);
}

// O código da empresa é um valor comparado, não um pedaço de expressão de filtro.
TEST_F(PesquisaFuncionarioTest, CodigoDaEmpresaComAspasNaoAbreOFiltro)
{
    ASSERT_TRUE(AbrirPesquisaFuncionario(dm2->Func, QStringLiteral("0' or '1'='1")).ok());
    EXPECT_TRUE(dm2->Func.isEmpty());
}

} // namespace
