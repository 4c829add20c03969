// Nenhum nome de campo escrito como texto fora do catálogo: o código de fiscal/ e
// common/ usa as constantes geradas (fiscal::campos, folha::campos). O teste lê os
// fontes do repositório e falha com arquivo e linha de cada texto igual a um nome de
// campo declarado. Ficam de fora os testes (conferem o nome gravado), as medições, as
// ferramentas, os textos brutos R"(...)" (instruções SQL) e o que a lista de
// exceções (camposliterais_permitidos.txt) justifica.
#include "common/tabelas/catalogofolha.h"
#include "fiscal/tabelas/catalogo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Literal {
    int linha;
    std::string texto;
};

// Os textos entre aspas de um fonte C++, com a linha onde começam. Pula comentários,
// caracteres ('a'), textos brutos e as linhas #include; um texto com barra invertida
// não é nome de campo e é descartado.
std::vector<Literal> Literais(const std::string &fonte)
{
    std::vector<Literal> saida;
    const std::size_t n = fonte.size();
    int linha = 1;
    bool inicioLinha = true;
    for (std::size_t i = 0; i < n;) {
        const char c = fonte[i];
        if (c == '\n') {
            ++linha;
            inicioLinha = true;
            ++i;
            continue;
        }
        if (inicioLinha && c == '#') {
            std::size_t fim = fonte.find('\n', i);
            fim = fim == std::string::npos ? n : fim;
            const std::string diretiva = fonte.substr(i, fim - i);
            if (diretiva.find("include") != std::string::npos) {
                i = fim;
                continue;
            }
        }
        if (c != ' ' && c != '\t')
            inicioLinha = false;
        if (fonte.compare(i, 2, "//") == 0) {
            const std::size_t fim = fonte.find('\n', i);
            i = fim == std::string::npos ? n : fim;
            continue;
        }
        if (fonte.compare(i, 2, "/*") == 0) {
            const std::size_t fim = fonte.find("*/", i + 2);
            const std::size_t ate = fim == std::string::npos ? n : fim + 2;
            linha += static_cast<int>(std::count(fonte.begin() + static_cast<long>(i), fonte.begin() + static_cast<long>(ate), '\n'));
            i = ate;
            continue;
        }
        if (c == 'R' && i + 1 < n && fonte[i + 1] == '"') {
            const std::size_t abre = fonte.find('(', i + 2);
            if (abre != std::string::npos) {
                const std::string fecho = ")" + fonte.substr(i + 2, abre - i - 2) + "\"";
                const std::size_t fim = fonte.find(fecho, abre);
                const std::size_t ate = fim == std::string::npos ? n : fim + fecho.size();
                linha += static_cast<int>(std::count(fonte.begin() + static_cast<long>(i), fonte.begin() + static_cast<long>(ate), '\n'));
                i = ate;
                continue;
            }
        }
        if (c == '\'' || c == '"') {
            // Um apóstrofo entre algarismos separa milhares (1'000): não abre caractere.
            if (c == '\'' && i > 0 && i + 1 < n && std::isdigit(static_cast<unsigned char>(fonte[i - 1]))
                && std::isdigit(static_cast<unsigned char>(fonte[i + 1]))) {
                ++i;
                continue;
            }
            std::string texto;
            bool escape = false;
            std::size_t j = i + 1;
            for (; j < n && fonte[j] != c && fonte[j] != '\n'; ++j) {
                if (fonte[j] == '\\') {
                    escape = true;
                    ++j;
                    continue;
                }
                texto += fonte[j];
            }
            if (c == '"' && !escape)
                saida.push_back({linha, texto});
            i = j + 1;
            continue;
        }
        ++i;
    }
    return saida;
}

std::set<std::string> NomesDeclarados()
{
    std::set<std::string> nomes;
    for (const auto &t : fiscal::tabelas::Catalogo())
        for (const auto &c : t.listaCampos())
            nomes.insert(c.nome);
    for (const auto &t : folha::tabelas::CatalogoFolha())
        for (const auto &c : t.listaCampos())
            nomes.insert(c.nome);
    return nomes;
}

// camposliterais_permitidos.txt: "arquivo | texto", comentários com "#".
std::multimap<std::string, std::string> Permitidos(const fs::path &arquivo, std::vector<std::string> &erros)
{
    std::multimap<std::string, std::string> lista;
    std::ifstream in(arquivo);
    if (!in) {
        erros.push_back("não abre " + arquivo.string());
        return lista;
    }
    std::string linha;
    int numero = 0;
    while (std::getline(in, linha)) {
        ++numero;
        if (const auto p = linha.find('#'); p != std::string::npos)
            linha.erase(p);
        const auto apara = [](std::string s) {
            s.erase(0, s.find_first_not_of(" \t"));
            s.erase(s.find_last_not_of(" \t") + 1);
            return s;
        };
        linha = apara(linha);
        if (linha.empty())
            continue;
        const auto barra = linha.find('|');
        if (barra == std::string::npos) {
            erros.push_back(arquivo.filename().string() + ":" + std::to_string(numero) + ": esperado 'arquivo | texto'");
            continue;
        }
        lista.emplace(apara(linha.substr(0, barra)), apara(linha.substr(barra + 1)));
    }
    return lista;
}

bool ForaDaVarredura(const std::string &relativo)
{
    for (const char *pasta : {"/tests/", "/bench/", "/ferramentas/"})
        if (relativo.find(pasta) != std::string::npos)
            return true;
    return false;
}

TEST(LiteraisTest, AchaOsTextosForaDeComentariosIncludesETextosBrutos)
{
    const std::string fonte = "#include \"Código\"\n"
                              "// ds.field(\"Razão Social\")\n"
                              "/* \"CFOP\"\n \"UF\" */ x(\"Data\");\n"
                              "auto s = R\"(SELECT \"Nota\" FROM ENTR)\"; int n = 1'000;\n"
                              "f(u\"Série\", 'a', \"a\\\"b\", \"\", u'/');\n"
                              "g(\"Nota\");\n";
    const std::vector<Literal> achados = Literais(fonte);
    std::vector<std::pair<int, std::string>> obtidos;
    for (const auto &l : achados)
        obtidos.emplace_back(l.linha, l.texto);
    const std::vector<std::pair<int, std::string>> esperados = {{4, "Data"}, {6, "Série"}, {6, ""}, {7, "Nota"}};
    EXPECT_EQ(obtidos, esperados);
}

TEST(LiteraisTest, NenhumNomeDeCampoEscritoComoTextoForaDoCatalogo)
{
    const char *raiz = std::getenv("VORN_SOURCE_DIR");
    ASSERT_NE(raiz, nullptr) << "VORN_SOURCE_DIR não definido (o CTest o define)";
    const fs::path fontes(raiz);
    const std::set<std::string> nomes = NomesDeclarados();
    ASSERT_GT(nomes.size(), 1000u);

    std::vector<std::string> erros;
    const auto permitidos =
        Permitidos(fontes / "fiscal/tabelas/tests/camposliterais_permitidos.txt", erros);
    for (const auto &e : erros)
        ADD_FAILURE() << e;
    std::set<std::pair<std::string, std::string>> usados;

    std::vector<fs::path> arquivos;
    for (const char *area : {"fiscal", "common"})
        for (const auto &e : fs::recursive_directory_iterator(fontes / area))
            if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
                arquivos.push_back(e.path());
    std::sort(arquivos.begin(), arquivos.end());
    ASSERT_GT(arquivos.size(), 50u);

    for (const auto &arquivo : arquivos) {
        const std::string relativo = fs::relative(arquivo, fontes).generic_string();
        if (ForaDaVarredura(relativo))
            continue;
        std::ifstream in(arquivo, std::ios::binary);
        std::stringstream conteudo;
        conteudo << in.rdbuf();
        for (const auto &l : Literais(conteudo.str())) {
            if (!nomes.contains(l.texto))
                continue;
            const auto [de, ate] = permitidos.equal_range(relativo);
            if (std::any_of(de, ate, [&](const auto &p) { return p.second == l.texto; })) {
                usados.emplace(relativo, l.texto);
                continue;
            }
            ADD_FAILURE() << relativo << ":" << l.linha << ": \"" << l.texto
                          << "\" é nome de campo do catálogo: use a constante de fiscal/tabelas/campos.h "
                             "ou common/tabelas/camposfolha.h";
        }
    }
    for (const auto &[arquivo, texto] : permitidos)
        if (!usados.contains({arquivo, texto}))
            ADD_FAILURE() << "camposliterais_permitidos.txt: \"" << texto << "\" em " << arquivo
                          << " não aparece mais; tire a linha da lista";
}

} // namespace
