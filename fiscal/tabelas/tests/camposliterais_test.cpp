// Nenhum nome de campo escrito como texto fora do catálogo: o código de fiscal/,
// common/ e folha/ usa as constantes geradas (fiscal::campos, folha::campos). O teste
// lê os fontes do repositório e falha com arquivo e linha de cada texto igual a um
// nome de campo das tabelas que aquele código pode abrir: em fiscal/, as do catálogo
// fiscal e as da folha que o programa fiscal abre (marcadas AbertaPeloFiscal); em
// common/ e folha/, as dos dois catálogos inteiros. Ficam de fora os testes (conferem
// o nome gravado), as medições, as ferramentas, o código dos alvos que não alcançam a
// camada de datasets (platform_db, pelas dependências dos CMakeLists.txt: não abrem
// tabela, e um texto ali nunca é nome de campo, como os nomes dos meses das regras de
// datas), os textos brutos R"(...)" (instruções SQL) e o que a lista de exceções
// (camposliterais_permitidos.txt) justifica.
#include "common/tabelas/catalogofolha.h"
#include "fiscal/tabelas/catalogo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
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

// Os nomes de campo das tabelas que o código de uma pasta pode abrir: o programa
// fiscal, só as tabelas da folha que ele abre; o código comum e o da folha, todas.
std::set<std::string> NomesDeclarados(bool soAsDaFolhaQueOFiscalAbre)
{
    std::set<std::string> nomes;
    for (const auto &t : fiscal::tabelas::Catalogo())
        for (const auto &c : t.listaCampos())
            nomes.insert(c.nome);
    for (const auto &t : folha::tabelas::CatalogoFolha())
        if (!soAsDaFolhaQueOFiscalAbre || t.tem(common::tabelas::AbertaPeloFiscal))
            for (const auto &c : t.listaCampos())
                nomes.insert(c.nome);
    return nomes;
}

const std::set<std::string> &NomesParaOArquivo(const std::string &relativo, const std::set<std::string> &doFiscal,
                                               const std::set<std::string> &todos)
{
    return relativo.starts_with("fiscal/") ? doFiscal : todos;
}

// camposliterais_permitidos.txt: "arquivo | texto" (ou "pasta/ | texto"), comentários com "#".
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

// Os alvos dos CMakeLists.txt de `pastas` (vorn_library, vorn_program) e suas
// dependências (PUBLIC, PRIVATE, LIBS), pela pasta do CMakeLists.txt relativa à raiz.
struct AlvosDasPastas {
    std::map<std::string, std::string> alvoDaPasta;
    std::map<std::string, std::vector<std::string>> dependencias;
};

AlvosDasPastas LerAlvos(const fs::path &raiz, std::initializer_list<const char *> pastas)
{
    AlvosDasPastas alvos;
    for (const char *area : pastas) {
        if (!fs::is_directory(raiz / area))
            continue;
        for (const auto &e : fs::recursive_directory_iterator(raiz / area)) {
            if (!e.is_regular_file() || e.path().filename() != "CMakeLists.txt")
                continue;
            std::ifstream in(e.path());
            std::string texto, linha;
            while (std::getline(in, linha)) {
                if (const auto p = linha.find('#'); p != std::string::npos)
                    linha.erase(p);
                texto += linha + "\n";
            }
            // As listas postas em variáveis (set(nome ...)), para ler ${nome} nos alvos.
            std::map<std::string, std::vector<std::string>> variaveis;
            for (std::size_t i = texto.find("set("); i != std::string::npos; i = texto.find("set(", i + 1)) {
                if (i > 0 && (std::isalnum(static_cast<unsigned char>(texto[i - 1])) || texto[i - 1] == '_'))
                    continue;
                const std::size_t abre = i + 4;
                std::istringstream corpo(texto.substr(abre, texto.find(')', abre) - abre));
                std::string nome, palavra;
                corpo >> nome;
                while (corpo >> palavra)
                    variaveis[nome].push_back(palavra);
            }
            for (const char *comando : {"vorn_library(", "vorn_program("}) {
                const std::size_t inicio = texto.find(comando);
                if (inicio == std::string::npos)
                    continue;
                const std::size_t abre = inicio + std::string(comando).size();
                std::string lista = texto.substr(abre, texto.find(')', abre) - abre);
                for (const auto &[nome, valores] : variaveis) {
                    std::string junto;
                    for (const std::string &v : valores)
                        junto += v + " ";
                    for (std::size_t k = lista.find("${" + nome + "}"); k != std::string::npos;
                         k = lista.find("${" + nome + "}", k + junto.size()))
                        lista.replace(k, nome.size() + 3, junto);
                }
                std::istringstream argumentos(lista);
                std::string nome, palavra;
                argumentos >> nome;
                bool emDependencias = false;
                while (argumentos >> palavra) {
                    if (palavra == "PUBLIC" || palavra == "PRIVATE" || palavra == "LIBS")
                        emDependencias = true;
                    else if (palavra == "SOURCES" || palavra == "KIND" || palavra == "PCH" || palavra == "ENV")
                        emDependencias = false;
                    else if (emDependencias && palavra.find("::") == std::string::npos)
                        alvos.dependencias[nome].push_back(palavra);
                }
                alvos.alvoDaPasta[fs::relative(e.path().parent_path(), raiz).generic_string()] = nome;
            }
        }
    }
    return alvos;
}

bool AlcancaDatasets(const AlvosDasPastas &alvos, const std::string &alvo)
{
    std::set<std::string> vistos;
    std::vector<std::string> pendentes{alvo};
    while (!pendentes.empty()) {
        const std::string atual = pendentes.back();
        pendentes.pop_back();
        if (atual == "platform_db")
            return true;
        if (!vistos.insert(atual).second)
            continue;
        if (const auto d = alvos.dependencias.find(atual); d != alvos.dependencias.end())
            pendentes.insert(pendentes.end(), d->second.begin(), d->second.end());
    }
    return false;
}

// Um fonte fica fora da varredura quando o alvo da sua pasta (src/ e include/ são da
// pasta de cima) não alcança a camada de datasets. Sem alvo conhecido, é varrido.
bool NaoAbreTabelas(const AlvosDasPastas &alvos, const std::string &relativo)
{
    fs::path pasta = fs::path(relativo).parent_path();
    if (pasta.filename() == "src" || pasta.filename() == "include")
        pasta = pasta.parent_path();
    const auto alvo = alvos.alvoDaPasta.find(pasta.generic_string());
    return alvo != alvos.alvoDaPasta.end() && !AlcancaDatasets(alvos, alvo->second);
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

/// A raiz do repositório: três pastas acima deste fonte (fiscal/tabelas/tests).
fs::path RaizDosFontes() { return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path(); }

TEST(LiteraisTest, CodigoQueNaoAlcancaOsDatasetsNaoEVarrido)
{
    const fs::path raiz = RaizDosFontes();
    const AlvosDasPastas alvos = LerAlvos(raiz, {"platform", "common", "fiscal", "folha"});
    ASSERT_EQ(alvos.alvoDaPasta.at("common/regras"), "common_regras");
    EXPECT_TRUE(NaoAbreTabelas(alvos, "common/regras/calendario.cpp"));
    EXPECT_FALSE(NaoAbreTabelas(alvos, "common/relatorios/relacaocontrole.cpp"));
    EXPECT_FALSE(NaoAbreTabelas(alvos, "fiscal/dados/tdm1.cpp"));
    EXPECT_FALSE(NaoAbreTabelas(alvos, "fiscal/tabelas/catalogo.cpp"));
    // Alcance por dependência indireta: o programa só liga a integração.
    EXPECT_FALSE(NaoAbreTabelas(alvos, "fiscal/programa/main.cpp"));
    EXPECT_FALSE(NaoAbreTabelas(alvos, "pasta/sem/alvo.cpp"));
}

TEST(LiteraisTest, CadaPastaConfereOsNomesDasTabelasQuePodeAbrir)
{
    const std::set<std::string> doFiscal = NomesDeclarados(true);
    const std::set<std::string> todos = NomesDeclarados(false);
    // "Código do funcionário" só existe nas tabelas da folha que o fiscal não abre;
    // "Razão Social" está nas empresas da folha, que o fiscal abre.
    EXPECT_FALSE(doFiscal.contains("Código do funcionário"));
    EXPECT_TRUE(todos.contains("Código do funcionário"));
    EXPECT_TRUE(doFiscal.contains("Razão Social"));
    EXPECT_EQ(&NomesParaOArquivo("fiscal/dados/tdm1.cpp", doFiscal, todos), &doFiscal);
    EXPECT_EQ(&NomesParaOArquivo("common/relatorios/relacaocontrole.cpp", doFiscal, todos), &todos);
    EXPECT_EQ(&NomesParaOArquivo("folha/dados/tdm2.cpp", doFiscal, todos), &todos);
}

TEST(LiteraisTest, NenhumNomeDeCampoEscritoComoTextoForaDoCatalogo)
{
    const fs::path fontes = RaizDosFontes();
    const std::set<std::string> nomesDoFiscal = NomesDeclarados(true);
    const std::set<std::string> todosOsNomes = NomesDeclarados(false);
    ASSERT_GT(nomesDoFiscal.size(), 1000u);
    ASSERT_GT(todosOsNomes.size(), nomesDoFiscal.size());

    const AlvosDasPastas alvos = LerAlvos(fontes, {"platform", "common", "fiscal", "folha"});
    ASSERT_GT(alvos.alvoDaPasta.size(), 20u);

    std::vector<std::string> erros;
    const auto permitidos =
        Permitidos(fontes / "fiscal/tabelas/tests/camposliterais_permitidos.txt", erros);
    for (const auto &e : erros)
        ADD_FAILURE() << e;
    std::set<std::pair<std::string, std::string>> usados;

    std::vector<fs::path> arquivos;
    for (const char *area : {"fiscal", "common", "folha"}) {
        if (!fs::is_directory(fontes / area))
            continue;
        for (const auto &e : fs::recursive_directory_iterator(fontes / area))
            if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
                arquivos.push_back(e.path());
    }
    std::sort(arquivos.begin(), arquivos.end());
    ASSERT_GT(arquivos.size(), 50u);

    for (const auto &arquivo : arquivos) {
        const std::string relativo = fs::relative(arquivo, fontes).generic_string();
        if (ForaDaVarredura(relativo) || NaoAbreTabelas(alvos, relativo))
            continue;
        std::ifstream in(arquivo, std::ios::binary);
        std::stringstream conteudo;
        conteudo << in.rdbuf();
        const std::set<std::string> &nomes = NomesParaOArquivo(relativo, nomesDoFiscal, todosOsNomes);
        for (const auto &l : Literais(conteudo.str())) {
            if (!nomes.contains(l.texto))
                continue;
            // Uma entrada de arquivo, ou de pasta (terminada em "/"), vale para o texto.
            bool permitido = false;
            for (const auto &[chave, texto] : permitidos) {
                const bool cobre = chave == relativo || (chave.ends_with('/') && relativo.starts_with(chave));
                if (cobre && texto == l.texto) {
                    usados.emplace(chave, texto);
                    permitido = true;
                }
            }
            if (permitido)
                continue;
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
