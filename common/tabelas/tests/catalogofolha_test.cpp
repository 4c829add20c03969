// O catálogo da folha: as tabelas que o programa fiscal abre na pasta da folha
// têm os campos e as chaves que o fiscal lê e grava.
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/conferenciacatalogo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string_view>

using common::tabelas::DefTabela;
using common::tabelas::EscopoTabela;
using common::tabelas::TipoCampo;
using folha::tabelas::CarregarEstruturaFolha;
using folha::tabelas::CatalogoFolha;

namespace {

const common::tabelas::DefCampo *campo(const DefTabela &t, std::string_view nome)
{
    for (const auto &c : t.listaCampos())
        if (nome == c.nome)
            return &c;
    return nullptr;
}

struct CasoCampo {
    const char *rotulo;
    const char *tabela;
    const char *campo;
    TipoCampo tipo;
    int tamanho;
};

class CampoDaFolha : public testing::TestWithParam<CasoCampo> {};

TEST_P(CampoDaFolha, TemTipoETamanhoDeclarados)
{
    const auto &caso = GetParam();
    const DefTabela *t = CarregarEstruturaFolha(caso.tabela);
    ASSERT_NE(t, nullptr);
    const auto *c = campo(*t, caso.campo);
    ASSERT_NE(c, nullptr) << caso.campo;
    EXPECT_EQ(c->tipo, caso.tipo);
    EXPECT_EQ(c->tamanho, caso.tamanho);
}

const CasoCampo kCampos[] = {
    {"CodigoDaEmpresa", "EMPRESAS.DB", "Código", TipoCampo::Texto, 4},
    {"RazaoSocial", "EMPRESAS.DB", "Razão Social", TipoCampo::Texto, 35},
    {"CorreioAlargado", "EMPRESAS.DB", "Correio Eletrônico", TipoCampo::Texto, 250},
    {"CapitalEmReais", "EMPRESAS.DB", "Capital Nominal", TipoCampo::Moeda, 0},
    {"CampoAcrescidoNoFim", "EMPRESAS.DB", "EmpresaInativa", TipoCampo::Texto, 1},
    {"CodigoMunicipio", "MUNIC.DB", "CoMunicipio", TipoCampo::Texto, 7},
    {"NomeMunicipio", "MUNIC.DB", "NoMunicipio", TipoCampo::Texto, 40},
    {"TextoDoMenu", "RLTRTXT.DB", "Texto3", TipoCampo::Texto, 200},
};
INSTANTIATE_TEST_SUITE_P(Catalogo, CampoDaFolha, testing::ValuesIn(kCampos),
                         [](const auto &info) { return std::string(info.param.rotulo); });

TEST(CatalogoFolha, EmpresasTemCamposNaOrdemEChaves)
{
    const DefTabela *t = CarregarEstruturaFolha("Empresas.db");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->escopo, EscopoTabela::Sistema);
    // 134 campos declarados e os três que a atualização de estrutura acrescenta.
    ASSERT_EQ(t->listaCampos().size(), 137u);
    EXPECT_STREQ(t->listaCampos()[0].nome, "NUMEMPRESA");
    EXPECT_STREQ(t->listaCampos()[136].nome, "EmpresaInativa");
    ASSERT_EQ(t->listaIndices().size(), 3u);
    EXPECT_TRUE(t->listaIndices()[0].primario());
    EXPECT_STREQ(t->listaIndices()[0].campos, "NUMEMPRESA");
    EXPECT_STREQ(t->listaIndices()[2].nome, "CODIGO INDEX");
    EXPECT_STREQ(t->listaIndices()[2].campos, "Código");
}

TEST(CatalogoFolha, EstruturaCoerente)
{
    EXPECT_THAT(common::tabelas::ConferirCatalogo(CatalogoFolha()), testing::IsEmpty());
}

TEST(CatalogoFolha, NomesSemDistincaoDeCaixaENomesAusentes)
{
    EXPECT_EQ(CarregarEstruturaFolha("munic"), CarregarEstruturaFolha("MUNIC.DB"));
    EXPECT_EQ(CarregarEstruturaFolha("RltrTxt.db"), CarregarEstruturaFolha("RLTRTXT.DB"));
    EXPECT_EQ(CarregarEstruturaFolha("EMPRESA2.DB"), nullptr);
    EXPECT_EQ(CatalogoFolha().size(), 3u);
}

} // namespace
