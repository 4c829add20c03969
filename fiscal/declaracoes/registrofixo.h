// Registros de largura fixa dos arquivos de declaração, montados na memória.
//
// O layout de cada tipo de registro é o da sua tabela de preparação no catálogo
// (SINTEG50.DB e as demais): os campos depois da chave, na ordem e na largura
// declaradas. Um registro guarda a linha já em Windows-1252, com cada campo cortado
// à sua largura e completado com brancos; a ordem em que as linhas vão para o arquivo
// é a do índice de gravação da tabela (ou a ordem de inclusão).
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace fiscal::declaracoes {

struct CampoFixo {
    QString nome;
    int inicio = 0;   ///< posição na linha, a partir de 0
    int largura = 0;
};

class LayoutRegistro {
public:
    /// O layout da tabela `tabela` do catálogo ("SINTEG50.DB"): os campos depois do
    /// primeiro (a chave), menos os `omitidos`, cuja largura passa ao último campo.
    /// `limpa`: os valores passam por TirarCaracteresEspeciais ao serem guardados
    /// (menos os campos "Brancos"). `indice`: nome do índice do catálogo cuja ordem
    /// as linhas seguem no arquivo (vazio: a ordem de inclusão).
    LayoutRegistro(std::string_view tabela, bool limpa, std::string_view indice = {}, const QStringList &omitidos = {});

    /// Índice do campo `nome`; -1 quando o layout não o tem.
    int indice(const QString &nome) const;
    const CampoFixo &campo(int indice) const { return m_campos[static_cast<std::size_t>(indice)]; }
    int quantidadeCampos() const { return static_cast<int>(m_campos.size()); }
    int largura() const { return m_largura; }
    bool limpa() const { return m_limpa; }
    const std::vector<int> &chave() const { return m_chave; }
    const QString &tabela() const { return m_tabela; }

private:
    QString m_tabela;
    std::vector<CampoFixo> m_campos;
    std::vector<int> m_chave;
    int m_largura = 0;
    bool m_limpa = false;
};

/// Uma linha de largura fixa, em Windows-1252. A linha de um registro avulso é
/// dele; a de um registro de um ConjuntoRegistros fica nos blocos do conjunto, que
/// guardam as linhas lado a lado (um arquivo com um milhão de itens não faz um
/// milhão de alocações). Mover um registro não move a linha.
class Registro {
public:
    explicit Registro(const LayoutRegistro &layout);
    Registro(Registro &&) noexcept = default;
    Registro &operator=(Registro &&) noexcept = default;

    /// Guarda `valor` no campo `campo`: limpo quando o layout pede, em Windows-1252
    /// ("?" no lugar de um caractere que a página de código não tem), cortado à largura
    /// do campo e completado com brancos.
    void definir(int campo, QStringView valor);
    /// Guarda `n` no campo em algarismos, com zeros à esquerda até a largura; falso,
    /// sem mudar nada, quando os algarismos não cabem.
    bool definirAlgarismos(int campo, quint64 n);
    /// Se `n` cabe em algarismos no campo (o que definirAlgarismos aceita).
    bool cabemAlgarismos(int campo, quint64 n) const;
    /// Põe `bytes` (Windows-1252) a partir da posição `inicio`, sobre os campos que ali
    /// estiverem; o que passa do fim da linha fica de fora.
    void definirTrecho(int inicio, std::string_view bytes);
    /// O texto do campo, sem os brancos do fim.
    QString texto(int campo) const;
    /// Os bytes do campo, com os brancos.
    std::string_view bruto(int campo) const;
    std::string_view linha() const { return {m_dados, static_cast<std::size_t>(m_layout->largura())}; }
    const LayoutRegistro &layout() const { return *m_layout; }

private:
    friend class ConjuntoRegistros;
    Registro(const LayoutRegistro &layout, char *dados);

    const LayoutRegistro *m_layout;
    std::unique_ptr<char[]> m_propria;  ///< a linha de um registro avulso
    char *m_dados;
};

/// A ordem de gravação de linhas de um layout, pelo seu índice (sem distinção de
/// maiúsculas; as linhas de chave igual ficam na ordem de inclusão). Guarda só as
/// chaves, não as linhas.
class OrdemPorChave {
public:
    explicit OrdemPorChave(const LayoutRegistro &layout);
    void reservar(std::size_t n);
    /// A chave da próxima linha (uma linha inteira do layout).
    void acrescentar(std::string_view linha);
    std::size_t tamanho() const { return m_quantidade; }
    /// As posições de inclusão das linhas, na ordem do índice.
    std::vector<std::uint32_t> ordem() const;

private:
    std::size_t passo() const;

    std::vector<std::pair<int, int>> m_trechos;  ///< início e largura de cada campo da chave
    std::size_t m_largura = 0;
    std::vector<char> m_chaves;             ///< a chave de cada sequência de linhas de chave igual
    std::vector<std::uint32_t> m_inicios;   ///< a primeira linha de cada sequência
    std::size_t m_quantidade = 0;
};

/// As linhas preparadas de um tipo de registro.
class ConjuntoRegistros {
public:
    using Linhas = std::vector<Registro>;

public:
    explicit ConjuntoRegistros(const LayoutRegistro &layout) : m_layout(&layout) {}
    ConjuntoRegistros(ConjuntoRegistros &&) noexcept = default;
    ConjuntoRegistros &operator=(ConjuntoRegistros &&) noexcept = default;

    Registro &novo();
    /// Reserva lugar para `n` linhas (um tipo de registro com muitas linhas).
    void reservar(std::size_t n);
    void removerUltimo();
    void limpar();
    Linhas &linhas() { return m_linhas; }
    const Linhas &linhas() const { return m_linhas; }
    qsizetype tamanho() const { return static_cast<qsizetype>(m_linhas.size()); }
    bool vazio() const { return m_linhas.empty(); }
    const LayoutRegistro &layout() const { return *m_layout; }
    /// Põe as linhas na ordem do índice de gravação (sem distinção de maiúsculas; as
    /// linhas de chave igual ficam na ordem de inclusão).
    void ordenar();

private:
    const LayoutRegistro *m_layout;
    Linhas m_linhas;
    std::vector<std::unique_ptr<char[]>> m_blocos;
    std::size_t m_linhasNoBloco = 0;   ///< quantas linhas cabem no último bloco
    std::size_t m_usadasNoBloco = 0;   ///< quantas já estão nele
    std::size_t m_proximoBloco = 16;   ///< linhas do próximo bloco (dobra até 64 KiB)
};

} // namespace fiscal::declaracoes
