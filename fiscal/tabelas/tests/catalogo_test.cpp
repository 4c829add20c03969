// O catálogo das tabelas do programa fiscal: estrutura coerente, listas de
// atualização que chegam à mesma estrutura, a conferência dos nomes de campo e as
// disposições de tabela de que os arquivos dos usuários dependem.
#include "fiscal/tabelas/catalogo.h"

#include "common/tabelas/conferenciacatalogo.h"
#include "fiscal/tabelas/atualizacaoestrutura.h"

#include <QString>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace fiscal::tabelas;

namespace {

const DefCampo *campoDeclarado(const DefTabela &t, const std::string &nome)
{
    const QString procurado = QString::fromStdString(nome);
    for (const DefCampo &c : t.listaCampos())
        if (QString::fromUtf8(c.nome).compare(procurado, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

std::string aparado(std::string s)
{
    const auto inicio = s.find_first_not_of(' ');
    const auto fim = s.find_last_not_of(' ');
    return inicio == std::string::npos ? std::string() : s.substr(inicio, fim - inicio + 1);
}

/// Os itens de uma cláusula de ALTER TABLE, separados pelas vírgulas de fora dos
/// parênteses ("NUMERIC(18,2)" fica inteiro).
std::vector<std::string> itensDaClausula(const std::string &clausula)
{
    std::vector<std::string> itens(1);
    int profundidade = 0;
    for (char c : clausula) {
        profundidade += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (c == ',' && profundidade == 0)
            itens.emplace_back();
        else
            itens.back() += c;
    }
    return itens;
}

/// O tipo e o tamanho que a cláusula de ALTER TABLE dá ao campo ("CHARACTER(4)").
std::pair<TipoCampo, int> tipoDaClausula(std::string tipo)
{
    for (char &c : tipo)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (tipo.rfind("CHARACTER(", 0) == 0)
        return {TipoCampo::Texto, std::stoi(tipo.substr(10))};
    if (tipo == "MONEY")
        return {TipoCampo::Moeda, 0};
    if (tipo.rfind("NUMERIC", 0) == 0)
        return {TipoCampo::Numero, 0};
    if (tipo == "DATE")
        return {TipoCampo::Data, 0};
    if (tipo == "INTEGER")
        return {TipoCampo::Inteiro, 0};
    return {TipoCampo::Grafico, -1};
}

} // namespace

TEST(Catalogo, EstruturaCoerente)
{
    EXPECT_THAT(common::tabelas::ConferirCatalogo(Catalogo()), testing::IsEmpty());
}

// Um arquivo novo nasce do catálogo; um antigo, das listas de atualização: os dois
// caminhos precisam chegar à mesma estrutura.
TEST(Catalogo, AtualizacoesUsamTabelasECamposDeclarados)
{
    for (const ListaAtualizacao &lista : ListasAtualizacao()) {
        const DefTabela *t = CarregarEstrutura(lista.tabela);
        ASSERT_NE(t, nullptr) << "lista de atualização de " << lista.tabela << ", que o catálogo não declara";
        for (const PassoAtualizacao &p : lista.lista()) {
            SCOPED_TRACE(std::string(lista.tabela) + ": " + (p.clausula[0] ? p.clausula : p.campo));
            if (p.tipo == PassoAtualizacao::Tipo::Chave) {
                // A chave nova é a do catálogo.
                const DefIndice *chave = nullptr;
                for (std::size_t i = 0; i < t->quantidadeIndices; ++i)
                    if (t->indices[i].primario())
                        chave = &t->indices[i];
                ASSERT_NE(chave, nullptr);
                EXPECT_STREQ(chave->campos, p.clausula);
                continue;
            }
            const DefCampo *sonda = campoDeclarado(*t, p.campo);
            ASSERT_NE(sonda, nullptr) << lista.tabela << ": o passo confere o campo " << p.campo
                                      << ", que o catálogo não declara";
            if (p.tipo == PassoAtualizacao::Tipo::Alargar || p.sonda == PassoAtualizacao::Sonda::TamanhoDiferente) {
                EXPECT_EQ(sonda->tamanho, p.tamanho) << lista.tabela << "." << p.campo;
            }
            for (const std::string &item : itensDaClausula(p.clausula)) {
                const std::string clausula = aparado(item);
                if (clausula.empty())
                    continue;
                std::istringstream palavras(clausula);
                std::string acao, campo, tipo;
                palavras >> acao >> campo >> tipo;
                for (char &c : acao)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                if (acao == "DROP")
                    continue;  // o campo volta no ADD seguinte, com o tamanho novo
                ASSERT_EQ(acao, "ADD") << clausula;
                const DefCampo *c = campoDeclarado(*t, campo);
                ASSERT_NE(c, nullptr) << lista.tabela << ": a atualização acrescenta " << campo
                                      << ", que o catálogo não declara";
                const auto [tipoEsperado, tamanho] = tipoDaClausula(tipo);
                EXPECT_EQ(c->tipo, tipoEsperado) << lista.tabela << "." << campo << " (" << tipo << ")";
                if (tipoEsperado == TipoCampo::Texto) {
                    EXPECT_EQ(c->tamanho, tamanho) << lista.tabela << "." << campo << " (" << tipo << ")";
                }
            }
        }
    }
}

TEST(Catalogo, ConferenciaDosCamposPeloNomeDoArquivo)
{
    struct Caso { const char *arquivo; const char *campo; bool declarado; };
    const Caso casos[] = {
        {"/dados/2024/ENTR0001.DB", "Valor Contábil", true},   // tabela de empresa
        {"/dados/2024/entr0001.db", "valor contábil", true},   // sem distinção de caixa
        {"/dados/2024/ENTR0001.DB", "Valor Contabil", false},  // sem o acento é outro nome
        {"/dados/ENTR.DB", "Nota", true},                      // o modelo
        {"/dados/EMPRESA2.DB", "Razão Social", true},          // tabela do sistema
        {"/dados/EMPRESA2.DB", "RazaoSocial", false},
        {"/folha/EMPRESAS.DB", "EmpresaInativa", true},        // catálogo da folha
        {"/folha/EMPRESAS.DB", "Inativa", false},
        {"/tmp/TRABALHO.DB", "Qualquer", true},                // fora dos catálogos: não há como julgar
        {"", "Qualquer", true},                                // consulta
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CampoDeclarado(QString::fromUtf8(c.arquivo), QString::fromUtf8(c.campo)), c.declarado)
            << c.arquivo << " " << c.campo;
    ASSERT_NE(EstruturaDoArquivo(QStringLiteral("/x/SAID0042.DB")), nullptr);
    EXPECT_STREQ(EstruturaDoArquivo(QStringLiteral("/x/SAID0042.DB"))->nome, "SAID.DB");
    // Só tabelas de empresa têm o código no nome.
    EXPECT_EQ(EstruturaDoArquivo(QStringLiteral("/x/EMPRESA20001.DB")), nullptr);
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
