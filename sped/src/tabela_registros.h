// Tabela de registros do arquivo: os 151 tipos de registro do leiaute EFD ICMS/IPI
// na ordem do leiaute, com o bloco, a ocorrência, a obrigatoriedade e os contadores
// de linhas gravadas, recusadas e com observação de uma execução. É dela que saem
// as contagens dos registros de encerramento (X990, 9900, 9990, 9999), a verificação
// de ordem entre registros e as estatísticas do log.txt.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace sped {

/// Uma posição da tabela. A posição 0 não tem código e nunca recebe contagens.
struct SlotRegistro {
    char Codigo[4] = {};       ///< "0000" ... "9999"; vazio na posição 0
    char Bloco = 0;            ///< primeiro caractere do código; 0 na posição 0
    std::int32_t OK = 0;       ///< linhas deste registro gravadas no SPED.txt
    std::int32_t ERROS = 0;    ///< chamadas recusadas
    std::int32_t OBS = 0;      ///< chamadas com ao menos uma observação
    bool Obrigatorio = false;  ///< deve constar num arquivo completo
    std::string_view Ocorrencia; ///< "1", "V", "1:1" ou "1:N"

    std::string_view codigo() const { return Bloco ? std::string_view(Codigo, 4) : std::string_view(); }
};

class TabelaRegistros {
public:
    static constexpr int Tamanho = 152;  ///< posição 0 vazia + 151 registros

    TabelaRegistros();

    /// Códigos, ocorrências e obrigatoriedade do leiaute; zera todos os contadores.
    void reinicia();

    /// Posição do registro de código `codigo`; 0 quando o código não está na tabela.
    int IndiceRegistro(std::string_view codigo) const;

    SlotRegistro &operator[](int indice) { return m_slots[indice]; }
    const SlotRegistro &operator[](int indice) const { return m_slots[indice]; }

    /// Soma uma linha gravada ao registro da posição `indice`.
    void contaGravado(int indice, int linhas = 1);

    /// Verdadeiro quando alguma posição depois de `indice` (até a última) já tem
    /// linhas gravadas.
    bool ExisteRegistroPosterior(int indice) const { return m_maiorGravado > indice; }

    /// Soma de `OK` das posições do bloco `bloco` ('0', 'C', 'D', 'E', 'H', '1', '9').
    long long somaBloco(char bloco) const;

    /// Soma de `OK` de todas as posições.
    long long somaGeral() const;

private:
    std::array<SlotRegistro, Tamanho> m_slots;
    int m_maiorGravado = 0;  ///< maior posição com OK > 0 (os OK só crescem numa execução)
};

} // namespace sped
