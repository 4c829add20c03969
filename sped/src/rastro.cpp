// O rastro guardado em partes e escrito sob demanda, e o eco de um argumento.
#include "sped/src/rastro.h"

#include <algorithm>

namespace sped {
namespace {


// Caracteres de controle e bytes que a página de código Windows-1252 não define.
bool ecoaComoVeio(unsigned char c)
{
    return c >= 32 && c != 0x7F && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D;
}

} // namespace

void EcoaArgumento(std::string &saida, std::string_view recebido, std::size_t total)
{
    // At most LimiteEco bytes are examined, and the cut is made on input bytes, before escapes
    // lengthen the text.
    const std::size_t ate = std::min(recebido.size(), LimiteEco);
    std::size_t trecho = 0;  // início do trecho ainda não copiado
    for (std::size_t i = 0; i < ate; ++i) {
        const auto c = static_cast<unsigned char>(recebido[i]);
        if (ecoaComoVeio(c))
            continue;
        // Copies the pending run of plain bytes in one go, then skips the byte that is about to be
        // escaped. For "ab", tab, "c", this appends "ab", the switch appends \t, and the append
        // after the loop adds "c".
        saida.append(recebido.data() + trecho, i - trecho);
        trecho = i + 1;
        switch (c) {
        case '\t': saida += "\\t"; break;
        case '\r': saida += "\\r"; break;
        case '\n': saida += "\\n"; break;
        default: {
            static constexpr char Hex[] = "0123456789ABCDEF";
            const char escrito[4] = {'\\', 'x', Hex[c >> 4], Hex[c & 0xF]};
            saida.append(escrito, 4);
        }
        }
    }
    saida.append(recebido.data() + trecho, ate - trecho);
    // Keeps the reported size from falling below what was actually received here.
    total = std::max(total, recebido.size());
    if (total > LimiteEco) {
        saida += " [...] (argumento cortado: ";
        saida += std::to_string(total);
        saida += " caracteres recebidos)";
    }
}

void Rastro::linha(std::string_view texto)
{
    Item item;
    // Items keep offsets, not pointers, because m_dados may move when it grows.
    item.inicio = static_cast<std::uint32_t>(m_dados.size());
    item.recebido = static_cast<std::uint32_t>(texto.size());
    item.pronta = true;
    m_dados += texto;
    m_itens.push_back(item);
}

void Rastro::campo(const Rotulo &rotulo, std::string_view recebido, std::string_view campo)
{
    Item item;
    item.rotulo = rotulo;
    item.inicio = static_cast<std::uint32_t>(m_dados.size());
    // The full size is saved before the cut. For a 450-byte argument 300 bytes are kept, and the
    // mark still reports 450.
    item.recebidoTotal = recebido.size();
    const std::string_view guardado = recebido.substr(0, LimiteEco);
    item.recebido = static_cast<std::uint32_t>(guardado.size());
    item.campo = static_cast<std::uint32_t>(campo.size());
    m_dados += guardado;
    m_dados += campo;
    m_itens.push_back(item);
}

void Rastro::escreve(std::string &saida) const
{
    for (const Item &item : m_itens) {
        // The argument and the field lie side by side, so one view covers both; a ready line has a
        // field size of zero. Reading doesn't empty the trace, which is left to clear.
        const std::string_view dados(m_dados.data() + item.inicio, item.recebido + item.campo);
        if (item.pronta) {
            saida += dados;
            saida += FimLinha;
            continue;
        }
        saida += '\t';
        item.rotulo.acrescenta(saida);
        saida += '\t';
        EcoaArgumento(saida, dados.substr(0, item.recebido), item.recebidoTotal);
        saida += " -> ";
        saida += dados.substr(item.recebido);
        saida += FimLinha;
    }
}

} // namespace sped
