// Os literais com acentos compilam para os bytes Windows-1252 que os arquivos e as
// mensagens levam; um literal com acentos sem o sufixo sairia em UTF-8 no arquivo.
#include "sped/src/literal1252.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(Literal1252Test, CompilaParaOsBytesDaPaginaDeCodigo)
{
    struct Caso {
        std::string_view literal, bytes;
    };
    for (const Caso &c : {Caso{"Alíquota do ICMS"_cp, "Al\xEDquota do ICMS"}, Caso{"ÇÃÕÉçãõé"_cp, "\xC7\xC3\xD5\xC9\xE7\xE3\xF5\xE9"},
                          Caso{"€ ‚ “x” – — ™ Ÿ"_cp, "\x80 \x82 \x93x\x94 \x96 \x97 \x99 \x9F"},
                          Caso{"º ª ° ÿ"_cp, "\xBA \xAA \xB0 \xFF"}, Caso{"\tsó\n"_cp, "\ts\xF3\n"}})
        EXPECT_EQ(c.literal, c.bytes);
}

// Os literais de texto de um fonte: o que está entre aspas fora de comentários e
// de literais de caractere, com o que vem logo depois da aspa final.
struct LiteralNoFonte {
    std::string texto;
    int linha;
    bool comSufixo;
};

std::vector<LiteralNoFonte> literaisDoFonte(const std::string &s)
{
    std::vector<LiteralNoFonte> r;
    int linha = 1;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\n') {
            ++linha;
        } else if (s.compare(i, 2, "//") == 0) {
            i = s.find('\n', i) - 1;
        } else if (s.compare(i, 2, "/*") == 0) {
            const std::size_t fim = s.find("*/", i + 2);
            for (std::size_t k = i; k < fim; ++k)
                linha += s[k] == '\n';
            i = fim + 1;
        } else if (c == '"' || c == '\'') {
            const bool bruto = c == '"' && i > 0 && s[i - 1] == 'R';
            std::size_t j = i + 1;
            if (bruto) {
                const std::string delimitador = ")" + s.substr(j, s.find('(', j) - j) + "\"";
                j = s.find(delimitador, j) + delimitador.size() - 1;
            } else {
                while (j < s.size() && s[j] != c)
                    j += s[j] == '\\' ? 2 : 1;
            }
            if (c == '"')
                r.push_back({s.substr(i, j + 1 - i), linha, s.compare(j + 1, 3, "_cp") == 0});
            for (std::size_t k = i; k < j; ++k)
                linha += s[k] == '\n';
            i = j;
        }
    }
    return r;
}

TEST(Literal1252Test, NenhumLiteralComAcentosSemOSufixo)
{
    // A pasta sped/, uma acima da deste fonte.
    const std::filesystem::path sped = std::filesystem::path(__FILE__).parent_path().parent_path();
    int fontes = 0;
    for (const auto &e : std::filesystem::recursive_directory_iterator(sped)) {
        const auto ext = e.path().extension();
        if (ext != ".cpp" && ext != ".h")
            continue;
        ++fontes;
        std::ifstream f(e.path());
        std::stringstream conteudo;
        conteudo << f.rdbuf();
        for (const LiteralNoFonte &l : literaisDoFonte(conteudo.str())) {
            const bool acentos = std::any_of(l.texto.begin(), l.texto.end(),
                                             [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; });
            EXPECT_TRUE(!acentos || l.comSufixo) << e.path().string() << ":" << l.linha << ": " << l.texto;
        }
    }
    EXPECT_GT(fontes, 20);
}

} // namespace
