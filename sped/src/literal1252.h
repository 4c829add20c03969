// Literais de texto em Windows-1252, a página de código dos arquivos e das
// mensagens da biblioteca. Os fontes são UTF-8; um literal com acentos leva o
// sufixo _cp e vira, na compilação, os seus bytes Windows-1252:
// "Alíquota"_cp é "Al\xEDquota". Um caractere que a página de código não tem não
// compila. O tipo é const char * (um literal com o sufixo não é um arranjo).
#pragma once

#include <cstddef>

namespace sped::detalhe {

// Os caracteres de 0x80 a 0x9F (0: posição sem caractere).
inline constexpr char32_t kDe80a9F[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr char byte1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kDe80a9F[i] != 0 && kDe80a9F[i] == c)
            return static_cast<char>(0x80 + i);
    throw "caractere sem lugar no Windows-1252";
}

template <std::size_t N>
struct Bytes1252 {
    char bytes[N]{};
};

// Os bytes UTF-8 do literal, decodificados caractere a caractere.
template <char... utf8>
constexpr Bytes1252<sizeof...(utf8) + 1> converter()
{
    constexpr char origem[] = {utf8..., '\0'};
    Bytes1252<sizeof...(utf8) + 1> r;
    std::size_t saida = 0;
    for (std::size_t i = 0; i < sizeof(origem);) {
        const auto b = static_cast<unsigned char>(origem[i]);
        std::size_t tamanho = 1;
        char32_t c = b;
        if (b >= 0xF0) {
            tamanho = 4;
            c = b & 0x07u;
        } else if (b >= 0xE0) {
            tamanho = 3;
            c = b & 0x0Fu;
        } else if (b >= 0xC0) {
            tamanho = 2;
            c = b & 0x1Fu;
        }
        for (std::size_t k = 1; k < tamanho; ++k)
            c = (c << 6) | (static_cast<unsigned char>(origem[i + k]) & 0x3Fu);
        r.bytes[saida++] = byte1252(c);
        i += tamanho;
    }
    return r;
}

template <char... utf8>
inline constexpr auto kLiteral1252 = converter<utf8...>();

} // namespace sped::detalhe

// A forma de operador com os caracteres do literal como parâmetros do modelo, uma
// extensão que o GCC e o Clang aceitam (a forma do C++20, com uma classe como
// parâmetro, derruba o Clang 14 dentro de uma lista de inicialização).
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
#endif
template <typename C, C... utf8>
constexpr const char *operator""_cp()
{
    return sped::detalhe::kLiteral1252<utf8...>.bytes;
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

static_assert("ç€"_cp[0] == '\xE7' && "ç€"_cp[1] == '\x80' && "ç€"_cp[2] == '\0');
