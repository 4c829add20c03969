// As duas listas da filtragem de empresas: as disponíveis (sempre em ordem
// alfabética) e as selecionadas (na ordem em que chegaram), com os movimentos de
// uma para a outra e a regra dos botões. Cada item é um texto com uma referência
// opcional ao objeto que representa; os movimentos levam os dois.
#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace common::cadastros {

struct ItemLista {
    QString texto;
    QVariant objeto;
    bool selecionado = false;
};

class ListasSelecao {
public:
    std::vector<ItemLista> &disponiveis() { return m_disponiveis; }
    std::vector<ItemLista> &selecionadas() { return m_selecionadas; }
    const std::vector<ItemLista> &disponiveis() const { return m_disponiveis; }
    const std::vector<ItemLista> &selecionadas() const { return m_selecionadas; }

    /// Acrescenta às disponíveis, no lugar que a ordem alfabética dá.
    void acrescentarDisponivel(ItemLista item);
    /// Acrescenta ao fim das selecionadas.
    void acrescentarSelecionada(ItemLista item);

    /// Inclui os itens marcados das disponíveis. Percorre do último ao primeiro, de
    /// modo que vários itens chegam às selecionadas em ordem inversa. Depois marca
    /// nas disponíveis o item do índice do primeiro marcado (0 quando não havia, o
    /// último quando passou do fim). False (nada feito) com a lista vazia.
    bool incluir();
    /// O mesmo das selecionadas para as disponíveis (onde a ordem as põe).
    bool excluir();
    /// Todas as disponíveis, em ordem, ao fim das selecionadas.
    void incluirTodas();
    void excluirTodas();

    bool podeIncluir() const { return !m_disponiveis.empty(); }
    bool podeExcluir() const { return !m_selecionadas.empty(); }

private:
    bool mover(std::vector<ItemLista> &origem, bool paraSelecionadas);
    static void marcarSomente(std::vector<ItemLista> &lista, int indice);

    std::vector<ItemLista> m_disponiveis;
    std::vector<ItemLista> m_selecionadas;
};

} // namespace common::cadastros
