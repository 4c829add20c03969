// Utilidades da janela principal: a listagem do menu (um nível por coluna, sem os
// itens ocultos) e a cópia de uma grade (tabulação, CR LF, linha atual de volta).
#include "folha/shell/utilitariosprincipal.h"

#include "folha/cadastros/tests/tabelasfolha_fixture.h"

using namespace folha::shell;
namespace cf = folha::campos;

namespace {

TEST(ListagemMenuFolha, NiveisEmColunasSemOcultos)
{
    const auto linhas = LinhasListagemMenu(MenuFolha::padrao());
    ASSERT_FALSE(linhas.empty());
    EXPECT_EQ(linhas[0].Texto1, QStringLiteral("Arquivo"));
    EXPECT_EQ(linhas[1].Texto2, QStringLiteral("Cadastro de Empresas"));
    bool submenu = false, separador = false;
    for (const auto &l : linhas) {
        EXPECT_EQ(int(!l.Texto1.isEmpty()) + int(!l.Texto2.isEmpty()) + int(!l.Texto3.isEmpty()), 1);
        EXPECT_NE(l.Texto3, QStringLiteral("Folha de Pro-Labore dos Sócios")) << "item oculto";
        submenu = submenu || l.Texto3 == u"Cadastro";
        separador = separador || l.Texto2 == u"-";
    }
    EXPECT_TRUE(submenu);
    EXPECT_TRUE(separador);
}

class CopiaGradeTest : public folha::testes::TabelasFolhaTeste {};

TEST_F(CopiaGradeTest, LinhasComTabulacaoEVoltaALinhaAtual)
{
    auto cbo = tabela("CBO.DB");
    linha(*cbo, {{cf::CoCbo, QStringLiteral("1")}, {cf::NoCbo, QStringLiteral("UM")}});
    linha(*cbo, {{cf::CoCbo, QStringLiteral("2")}, {cf::NoCbo, QStringLiteral("DOIS")}});
    ASSERT_TRUE(cbo->first().ok());
    const auto texto = CopiarDBGrid(*cbo, {cf::CoCbo, cf::NoCbo});
    ASSERT_TRUE(texto.ok());
    EXPECT_EQ(*texto, QStringLiteral("1\tUM\r\n2\tDOIS\r\n"));
    EXPECT_EQ(cbo->field(cf::CoCbo).asString(), QStringLiteral("1"));
    auto vazia = tabela("NACION.DB");
    EXPECT_EQ(*CopiarDBGrid(*vazia, {cf::CoCbo}), QString());
}

} // namespace
