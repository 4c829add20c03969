// A conferência do catálogo acusa cada tipo de declaração incoerente, nomeando a
// tabela e o campo ou índice; um catálogo coerente passa sem problemas.
#include "common/tabelas/conferenciacatalogo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace common::tabelas;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using enum TipoCampo;

constexpr DefCampo kCamposTeste[] = {
    {"ID", AutoIncremento, 0}, {"Código", Texto, 4}, {"Valor", Moeda, 0}, {"Foto", Grafico, 1}};
constexpr DefIndice kIndices[] = {{"", "ID", false}, {"CODIGO INDEX", "Código", false}};

DefTabela tabela(const char *nome, std::span<const DefCampo> campos, std::span<const DefIndice> indices)
{
    return {nome, EscopoTabela::Sistema, GrupoTabela::Escritorio, campos.data(), campos.size(), indices.data(),
            indices.size(), 0u};
}

struct Caso {
    const char *rotulo;
    std::vector<DefCampo> campos;
    std::vector<DefIndice> indices;
    const char *problema;
};

class Incoerencia : public testing::TestWithParam<Caso> {};

TEST_P(Incoerencia, EAcusadaComTabelaECampo)
{
    const Caso &c = GetParam();
    const DefTabela t[] = {tabela("TESTE.DB", c.campos, c.indices)};
    EXPECT_THAT(ConferirCatalogo(t), ElementsAre(std::string("TESTE.DB: ") + c.problema));
}

const Caso kCasos[] = {
    {"CampoRepetidoEmOutraCaixa", {{"Nome", Texto, 10}, {"NOME", Texto, 10}}, {}, "campo \"NOME\" repetido"},
    {"TextoSemTamanho", {{"Nome", Texto, 0}}, {}, "campo \"Nome\" de texto sem tamanho"},
    {"MoedaComTamanho", {{"Valor", Moeda, 8}}, {}, "campo \"Valor\" com tamanho num tipo que não o tem"},
    {"GraficoComTamanhoNegativo", {{"Foto", Grafico, -1}}, {}, "campo \"Foto\" com tamanho negativo"},
    {"NomeLongo", {{"Um nome de campo comprido demais", Texto, 1}}, {},
     "campo \"Um nome de campo comprido demais\" com mais de 25 caracteres"},
    {"IndiceComCampoAusente", {{"Nome", Texto, 10}}, {{"NOME INDEX", "Nome;Data", false}},
     "índice \"NOME INDEX\" usa o campo \"Data\", que a tabela não declara"},
    {"IndiceRepetido", {{"Nome", Texto, 10}}, {{"NOME INDEX", "Nome", false}, {"nome index", "Nome", true}},
     "índice \"nome index\" repetido"},
    {"ChaveForaDaOrdem", {{"A", Texto, 1}, {"B", Texto, 1}}, {{"", "B", false}},
     "chave primária: o campo \"B\" não é o campo 1 da tabela"},
    {"ChaveDepoisDeIndice", {{"A", Texto, 1}}, {{"A INDEX", "A", false}, {"", "A", false}},
     "chave primária depois de outro índice"},
    {"ChaveComCampoAusente", {{"A", Texto, 1}}, {{"", "A;Z", false}},
     "chave primária usa o campo \"Z\", que a tabela não declara"},
};
INSTANTIATE_TEST_SUITE_P(Catalogo, Incoerencia, testing::ValuesIn(kCasos),
                         [](const auto &info) { return std::string(info.param.rotulo); });

TEST(ConferenciaCatalogo, CatalogoCoerentePassaEAcusaTabelaRepetida)
{
    const DefTabela boas[] = {tabela("A.DB", kCamposTeste, kIndices), tabela("B.DB", kCamposTeste, {})};
    EXPECT_THAT(ConferirCatalogo(boas), IsEmpty());
    const DefTabela repetidas[] = {tabela("A.DB", kCamposTeste, kIndices), tabela("A.DB", kCamposTeste, kIndices)};
    EXPECT_THAT(ConferirCatalogo(repetidas), ElementsAre("A.DB: tabela declarada duas vezes"));
}

} // namespace
