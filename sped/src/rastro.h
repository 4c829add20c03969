// Rastro do registro em curso: o cabeçalho e, por campo, o rótulo, o argumento como
// chegou e o campo formatado. Quase todo registro é aceito sem observação, e então
// o rastro não vai a lugar nenhum; por isso ele é guardado em partes (o rótulo por
// referência, o argumento e o campo copiados) e só vira texto quando um relato o
// escreve no erro.txt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sped {

// Fim de linha dos arquivos gerados e do rastro.
inline constexpr std::string_view FimLinha = "\r\n";

/// Quantos caracteres de um argumento o rastro ecoa; o resto é cortado, com a marca.
inline constexpr std::size_t LimiteEco = 300;

/// Acrescenta a `saida` o argumento como o rastro e as observações o mostram:
/// caracteres de controle e bytes que Windows-1252 não define escritos como \t, \r,
/// \n ou \xHH (um argumento não abre linhas no erro.txt) e, passados LimiteEco
/// caracteres, cortado com a marca " [...] (argumento cortado: N caracteres recebidos)".
/// `total`: o tamanho do argumento recebido, quando `recebido` é só o seu começo.
void EcoaArgumento(std::string &saida, std::string_view recebido, std::size_t total);
inline void EcoaArgumento(std::string &saida, std::string_view recebido)
{
    EcoaArgumento(saida, recebido, recebido.size());
}

/// Rótulo de um campo, preenchido com brancos até `largura` quando escrito.
struct Rotulo {
    std::string_view texto;
    int largura = 0;

    void acrescenta(std::string &saida) const
    {
        saida += texto;
        if (static_cast<int>(texto.size()) < largura)
            saida.append(static_cast<std::size_t>(largura) - texto.size(), ' ');
    }
};

class Rastro {
public:
    Rastro() { m_dados.reserve(4096); m_itens.reserve(64); }

    /// Uma linha pronta (o cabeçalho do registro), sem o fim de linha.
    void linha(std::string_view texto);

    /// A linha de um campo: "\t" + rótulo preenchido + "\t" + argumento ecoado +
    /// " -> " + campo. O texto do rótulo precisa viver até o registro terminar (um
    /// literal, ou um texto local do gravador); o argumento e o campo são copiados.
    void campo(const Rotulo &rotulo, std::string_view recebido, std::string_view campo);

    bool empty() const { return m_itens.empty(); }
    void clear()
    {
        m_itens.clear();
        m_dados.clear();
    }

    /// Acrescenta a `saida` as linhas do rastro, cada uma terminada por CR LF.
    void escreve(std::string &saida) const;

private:
    struct Item {
        Rotulo rotulo;
        std::uint32_t inicio = 0;         // em m_dados: o argumento (ou a linha pronta), depois o campo
        std::uint32_t recebido = 0;       // bytes guardados do argumento (até LimiteEco)
        std::uint32_t campo = 0;          // bytes do campo
        std::size_t recebidoTotal = 0;    // tamanho do argumento recebido
        bool pronta = false;              // linha pronta: só `recebido` bytes de texto
    };

    std::vector<Item> m_itens;
    std::string m_dados;
};

} // namespace sped
