// Tabela de registros do arquivo: os 151 tipos de registro do leiaute EFD ICMS/IPI
// na ordem do leiaute, com o bloco, a ocorrência, a obrigatoriedade e os contadores
// de linhas gravadas, recusadas e com observação de uma execução. É dela que saem
// as contagens dos registros de encerramento (X990, 9900, 9990, 9999) e as
// estatísticas do log.txt. A tabela guarda também a hierarquia do leiaute (nível e
// registro pai de cada tipo) e, pelas linhas gravadas, os registros abertos em cada
// nível: é por eles que a ordem entre registros é verificada.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace sped {

/// Como um registro romperia a ordem entre registros.
struct QuebraOrdem {
    enum Tipo {
        Nenhuma,
        SemPai,            ///< filho sem o registro pai aberto (`referencia`: o pai)
        BlocoAnterior,     ///< registro de um bloco anterior ao do último gravado (`referencia`: o último)
        BlocoEncerrado,    ///< depois do encerramento do seu bloco (`referencia`: o X990)
        ArquivoEncerrado,  ///< depois do 9999 (`referencia`: o 9999)
        ForaDoInicio,      ///< 0000 depois de outros registros (`referencia`: o último)
        DepoisDoIrmao,     ///< filho depois de um irmão que o leiaute põe depois dele (`referencia`: o irmão)
        DepoisDePosterior, ///< depois de um registro que o leiaute põe ao menos duas posições depois dele,
                           ///< gravado no mesmo contexto (`referencia`: o de posição mais alta)
    };
    Tipo tipo = Nenhuma;
    int referencia = 0;
    explicit operator bool() const { return tipo != Nenhuma; }
};

/// Uma posição da tabela. A posição 0 não tem código e nunca recebe contagens.
struct SlotRegistro {
    char Codigo[4] = {};       ///< "0000" ... "9999"; vazio na posição 0
    char Bloco = 0;            ///< primeiro caractere do código; 0 na posição 0
    std::int32_t OK = 0;       ///< linhas deste registro gravadas no SPED.txt
    std::int32_t ERROS = 0;    ///< chamadas recusadas
    std::int32_t OBS = 0;      ///< chamadas com ao menos uma observação
    bool Obrigatorio = false;  ///< deve constar num arquivo completo
    std::string_view Ocorrencia; ///< "1", "V", "1:1" ou "1:N"
    std::int8_t Nivel = -1;    ///< nível hierárquico: 0 (0000, 9999), 1 (abertura e encerramento de bloco), 2-5
    std::int16_t Pai = -1;     ///< posição do registro pai; -1 no nível 0 e na posição 0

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

    /// Como uma linha do registro da posição `indice` gravada agora romperia a
    /// ordem entre registros, dadas as linhas já gravadas (Quebra::Nenhuma quando
    /// está em ordem). A regra é a do leiaute: rompe a ordem o registro gravado
    /// depois de um registro que fica ao menos duas posições depois dele na tabela
    /// (o registro logo seguinte não conta). Ela vale dentro do contexto do
    /// registro: as linhas gravadas desde o último registro do seu nível sob o
    /// mesmo pai (ou desde o registro do pai, quando não há irmão), de modo que um
    /// registro pode seguir os filhos de um irmão anterior ou do mesmo tipo: o
    /// C100 seguinte depois do C170 e do C190 da nota anterior está em ordem; o
    /// D110 depois do D190 do mesmo D100, ou do D190 gravado sem D100, e o 0001
    /// depois do 0015 gravado sem ele, não. Um registro sem o pai aberto tem a
    /// quebra de hierarquia. Uma quebra é relatada uma vez: os registros que
    /// seguem o registro fora de ordem como seguiriam um em ordem não repetem a
    /// observação.
    QuebraOrdem verificaOrdem(int indice) const;

    /// Posição do último registro gravado; 0 antes da primeira linha.
    int ultimoGravado() const { return m_ultimo; }

    /// Soma de `OK` das posições do bloco `bloco` ('0', 'C', 'D', 'E', 'H', '1', '9').
    long long somaBloco(char bloco) const;

    /// Soma de `OK` de todas as posições.
    long long somaGeral() const;

private:
    /// Posição do encerramento (X990) do bloco `bloco`.
    int encerramento(char bloco) const;

    static constexpr int Niveis = 6;     ///< níveis 0 a 5
    static constexpr int Blocos = 7;     ///< 0, C, D, E, H, 1, 9

    std::array<SlotRegistro, Tamanho> m_slots;
    // Estado da ordem, pelas linhas gravadas: o registro aberto em cada nível até
    // `m_profundidade` (-1: nada gravado; 0: nenhum registro naquele nível), a
    // posição mais alta gravada desde que o nível foi aberto (ou pulado), o último
    // registro gravado, os blocos já encerrados e o encerramento do arquivo (9999).
    std::array<int, Niveis> m_aberto{};
    std::array<int, Niveis> m_maisAlto{};
    int m_profundidade = -1;
    int m_ultimo = 0;
    std::array<bool, Blocos> m_blocoEncerrado{};
    bool m_arquivoEncerrado = false;
};

} // namespace sped
