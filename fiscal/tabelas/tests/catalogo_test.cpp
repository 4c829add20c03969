// Conferência do catálogo gerado das tabelas do programa fiscal: contagens por
// assunto, tipos, chaves e índices, contra os números publicados da estrutura.
#include "fiscal/tabelas/catalogo.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace fiscal::tabelas;

namespace {

std::vector<std::string> dividir(const std::string &lista)
{
    std::vector<std::string> partes;
    std::stringstream ss(lista);
    for (std::string p; std::getline(ss, p, ';');)
        partes.push_back(p);
    return partes;
}

std::size_t caracteresUtf8(const char *s)
{
    std::size_t n = 0;
    for (; *s; ++s)
        if ((static_cast<unsigned char>(*s) & 0xC0) != 0x80)
            ++n;
    return n;
}

struct Grupo { GrupoTabela grupo; const char *nome; int tabelas; int campos; };

// Os números publicados da estrutura, mais os campos que as atualizações de
// estrutura acrescentam aos arquivos antigos e que um arquivo novo também precisa
// ter: 5 no cadastro de empresas (escritório), 3 em títulos a receber, 3 em títulos
// a pagar e 2 no controle de estoque (outros livros). Nos tipos, 13 textos a mais e
// o faturamento do ano anterior, que passa de texto a moeda.

const Grupo kGrupos[] = {
    {GrupoTabela::Escritorio, "escritorio", 17, 329 + 5},
    {GrupoTabela::Participantes, "participantes", 13, 107},
    {GrupoTabela::Livros, "livros", 3, 291},
    {GrupoTabela::OutrosLivros, "outros_livros", 15, 278 + 8},
    {GrupoTabela::ControleMensal, "controle_mensal", 24, 378},
    {GrupoTabela::Contabilidade, "contabilidade", 12, 324},
    {GrupoTabela::Sped, "sped", 21, 370},
    {GrupoTabela::Postos, "postos", 22, 330},
    {GrupoTabela::Sintegra, "sintegra", 27, 410},
    {GrupoTabela::Damef, "damef", 4, 307},
    {GrupoTabela::DesGia, "des_gia", 3, 204},
};

void PrintTo(const Grupo &g, std::ostream *os) { *os << g.nome; }

class ContagemPorGrupo : public testing::TestWithParam<Grupo> {};

} // namespace

TEST_P(ContagemPorGrupo, TabelasECamposConferem)
{
    int tabelas = 0, campos = 0;
    for (const DefTabela &t : Catalogo())
        if (t.grupo == GetParam().grupo) {
            ++tabelas;
            campos += static_cast<int>(t.quantidadeCampos);
        }
    EXPECT_EQ(tabelas, GetParam().tabelas);
    EXPECT_EQ(campos, GetParam().campos);
}
INSTANTIATE_TEST_SUITE_P(Catalogo, ContagemPorGrupo, testing::ValuesIn(kGrupos),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST(Catalogo, TotaisPorEscopoETipo)
{
    std::map<EscopoTabela, int> porEscopo;
    std::map<TipoCampo, int> porTipo;
    for (const DefTabela &t : Catalogo()) {
        ++porEscopo[t.escopo];
        for (const DefCampo &c : t.listaCampos())
            ++porTipo[c.tipo];
    }
    EXPECT_EQ(Catalogo().size(), 161u);
    EXPECT_EQ(porEscopo[EscopoTabela::Instalacao], 2);
    EXPECT_EQ(porEscopo[EscopoTabela::Sistema], 87);
    EXPECT_EQ(porEscopo[EscopoTabela::Empresa], 72);
    EXPECT_EQ(porTipo[TipoCampo::Texto], 1722 + 13 - 1);
    EXPECT_EQ(porTipo[TipoCampo::Moeda], 866 + 1);
    EXPECT_EQ(porTipo[TipoCampo::Numero], 280);
    EXPECT_EQ(porTipo[TipoCampo::Logico], 189);
    EXPECT_EQ(porTipo[TipoCampo::Data], 115);
    EXPECT_EQ(porTipo[TipoCampo::AutoIncremento], 113);
    EXPECT_EQ(porTipo[TipoCampo::Inteiro], 36);
    EXPECT_EQ(porTipo[TipoCampo::Hora], 3);
    EXPECT_EQ(porTipo[TipoCampo::Memo], 2);
    EXPECT_EQ(porTipo[TipoCampo::Grafico], 2);
}

TEST(Catalogo, ChavesEIndicesSaoCoerentes)
{
    int semIndice = 0, secundarios = 0;
    for (const DefTabela &t : Catalogo()) {
        SCOPED_TRACE(t.nome);
        std::set<std::string> nomesCampos, nomesIndices;
        for (const DefCampo &c : t.listaCampos()) {
            EXPECT_TRUE(nomesCampos.insert(c.nome).second) << "campo repetido " << c.nome;
            EXPECT_LE(caracteresUtf8(c.nome), 25u) << c.nome;
            EXPECT_EQ(c.tamanho > 0, c.tipo == TipoCampo::Texto || c.tipo == TipoCampo::Memo) << c.nome;
        }
        if (t.quantidadeIndices == 0)
            ++semIndice;
        for (std::size_t i = 0; i < t.quantidadeIndices; ++i) {
            const DefIndice &ix = t.indices[i];
            const auto campos = dividir(ix.campos);
            for (const auto &c : campos)
                EXPECT_TRUE(nomesCampos.count(c)) << "índice " << ix.nome << " usa " << c;
            if (ix.primario()) {
                EXPECT_EQ(i, 0u) << "a chave primária vem primeiro";
                for (std::size_t k = 0; k < campos.size(); ++k)
                    EXPECT_EQ(campos[k], t.campos[k].nome) << "a chave primária abre a tabela";
            } else {
                ++secundarios;
                EXPECT_TRUE(nomesIndices.insert(ix.nome).second) << "índice repetido " << ix.nome;
            }
        }
    }
    EXPECT_EQ(semIndice, 9);
    EXPECT_EQ(secundarios, 123);
}

TEST(Catalogo, EntradasESaidasDividemOsPrimeiros62Campos)
{
    const DefTabela *entr = CarregarEstrutura("ENTR.DB");
    const DefTabela *said = CarregarEstrutura("SAID.DB");
    ASSERT_TRUE(entr && said);
    EXPECT_EQ(entr->quantidadeCampos, 106u);
    EXPECT_EQ(said->quantidadeCampos, 114u);
    for (int i = 0; i < 62; ++i) {
        EXPECT_STREQ(entr->campos[i].nome, said->campos[i].nome);
        EXPECT_EQ(entr->campos[i].tipo, said->campos[i].tipo);
        EXPECT_EQ(entr->campos[i].tamanho, said->campos[i].tamanho);
    }
}

TEST(Catalogo, ConsultaIgnoraCaixaEExtensao)
{
    struct Caso { const char *pedido; const char *achado; };
    const Caso casos[] = {
        {"sitdocf.db", "SITDOCF.DB"}, {"Entr", "ENTR.DB"}, {"Empresa2.DB", "EMPRESA2.DB"},
        {"dcca.Db", "DCCA.DB"},
    };
    for (const Caso &c : casos) {
        const DefTabela *t = CarregarEstrutura(c.pedido);
        ASSERT_NE(t, nullptr) << c.pedido;
        EXPECT_STREQ(t->nome, c.achado);
    }
    EXPECT_EQ(CarregarEstrutura("NAOEXISTE.DB"), nullptr);
    EXPECT_EQ(CarregarEstrutura(""), nullptr);
}

TEST(Catalogo, IndicesParticulares)
{
    const DefTabela *dcca = CarregarEstrutura("DCCA.DB");
    ASSERT_TRUE(dcca && dcca->quantidadeIndices == 2);
    EXPECT_STREQ(dcca->indices[1].nome, "CCA INDEX");
    EXPECT_STREQ(dcca->indices[1].campos, "CCA;DebCred");
    EXPECT_TRUE(dcca->indices[1].descendente);

    const DefTabela *sped = CarregarEstrutura("SPEDPRMT.DB");
    ASSERT_TRUE(sped && sped->quantidadeIndices >= 1);
    EXPECT_STREQ(sped->indices[0].campos, "ID;CodgEmpr");
    EXPECT_EQ(sped->quantidadeCampos, 165u);

    const DefTabela *empresa = CarregarEstrutura("EMPRESA2.DB");
    ASSERT_TRUE(empresa);
    EXPECT_EQ(empresa->quantidadeCampos, 120u + 5);
    EXPECT_STREQ(empresa->campos[1].nome, "Código");
    EXPECT_EQ(empresa->campos[1].tamanho, 4);
}
