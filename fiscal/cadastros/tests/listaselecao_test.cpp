// As listas da filtragem de empresas: ordem de chegada, marcação seguinte e botões.
#include "fiscal/cadastros/listaselecao.h"

#include <gtest/gtest.h>

using namespace fiscal::cadastros;

namespace {

QStringList nomes(std::initializer_list<const char *> lista)
{
    QStringList t;
    for (const char *n : lista)
        t << QString::fromUtf8(n);
    return t;
}

QStringList textos(const std::vector<ItemLista> &lista)
{
    QStringList t;
    for (const ItemLista &i : lista)
        t << i.texto;
    return t;
}

class ListasSelecaoTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char *nome : {"Delta", "Alfa", "Charlie", "Bravo"})
            listas.acrescentarDisponivel({QString::fromUtf8(nome), QString::fromUtf8(nome).left(1), false});
    }
    void marcar(std::vector<ItemLista> &lista, std::initializer_list<int> indices)
    {
        for (int i : indices)
            lista[static_cast<size_t>(i)].selecionado = true;
    }
    ListasSelecao listas;
};

TEST_F(ListasSelecaoTest, DisponiveisFicamEmOrdem)
{
    EXPECT_EQ(textos(listas.disponiveis()), nomes({"Alfa", "Bravo", "Charlie", "Delta"}));
}

TEST_F(ListasSelecaoTest, VariasIncluidasChegamEmOrdemInversaComOObjeto)
{
    marcar(listas.disponiveis(), {0, 1, 2});
    ASSERT_TRUE(listas.incluir());
    EXPECT_EQ(textos(listas.selecionadas()), nomes({"Charlie", "Bravo", "Alfa"}));
    EXPECT_EQ(listas.selecionadas()[0].objeto.toString(), QStringLiteral("C"));
    EXPECT_EQ(textos(listas.disponiveis()), nomes({"Delta"}));
    // O índice do primeiro marcado (0) fica marcado na lista de origem.
    EXPECT_TRUE(listas.disponiveis()[0].selecionado);
}

TEST_F(ListasSelecaoTest, MarcaOUltimoQuandoOIndicePassouDoFim)
{
    marcar(listas.disponiveis(), {3});
    ASSERT_TRUE(listas.incluir());
    ASSERT_EQ(listas.disponiveis().size(), 3u);
    EXPECT_TRUE(listas.disponiveis()[2].selecionado);
    EXPECT_FALSE(listas.disponiveis()[0].selecionado);
}

TEST_F(ListasSelecaoTest, ExcluidaVoltaAoLugarDaOrdem)
{
    listas.incluirTodas();
    EXPECT_FALSE(listas.podeIncluir());
    EXPECT_TRUE(listas.podeExcluir());
    EXPECT_EQ(textos(listas.selecionadas()), nomes({"Alfa", "Bravo", "Charlie", "Delta"}));
    for (auto &i : listas.selecionadas())
        i.selecionado = false;
    marcar(listas.selecionadas(), {2});
    ASSERT_TRUE(listas.excluir());
    listas.selecionadas()[0].selecionado = true;
    listas.selecionadas()[1].selecionado = false;
    listas.selecionadas()[2].selecionado = false;
    ASSERT_TRUE(listas.excluir());
    EXPECT_EQ(textos(listas.disponiveis()), nomes({"Alfa", "Charlie"}));
}

TEST_F(ListasSelecaoTest, UltimaDisponivelIncluidaDesligaIncluir)
{
    listas.excluirTodas();
    marcar(listas.disponiveis(), {0, 1, 2, 3});
    ASSERT_TRUE(listas.incluir());
    EXPECT_TRUE(listas.disponiveis().empty());
    EXPECT_FALSE(listas.podeIncluir());
    EXPECT_FALSE(listas.incluir()) << "lista vazia: nada a fazer";
}

} // namespace
