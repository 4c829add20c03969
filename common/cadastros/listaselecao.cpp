// As duas listas da filtragem de empresas.
#include "common/cadastros/listaselecao.h"

#include <QCollator>

#include <algorithm>

namespace common::cadastros {

void ListasSelecao::acrescentarDisponivel(ItemLista item)
{
    item.selecionado = false;
    // Um comparador próprio, na ordem da localidade como localeAwareCompare: o
    // comparador padrão do Qt fica guardado por thread e não é liberado na saída.
    const QCollator ordem;
    const auto lugar = std::upper_bound(m_disponiveis.begin(), m_disponiveis.end(), item,
                                        [&ordem](const ItemLista &a, const ItemLista &b) {
                                            return ordem.compare(a.texto, b.texto) < 0;
                                        });
    m_disponiveis.insert(lugar, std::move(item));
}

void ListasSelecao::acrescentarSelecionada(ItemLista item)
{
    item.selecionado = false;
    m_selecionadas.push_back(std::move(item));
}

void ListasSelecao::marcarSomente(std::vector<ItemLista> &lista, int indice)
{
    for (int i = 0; i < static_cast<int>(lista.size()); ++i)
        lista[static_cast<size_t>(i)].selecionado = i == indice;
}

bool ListasSelecao::mover(std::vector<ItemLista> &origem, bool paraSelecionadas)
{
    if (origem.empty())
        return false;
    int primeiro = -1;
    for (int i = 0; i < static_cast<int>(origem.size()); ++i)
        if (origem[static_cast<size_t>(i)].selecionado) {
            primeiro = i;
            break;
        }
    for (int i = static_cast<int>(origem.size()) - 1; i >= 0; --i) {
        if (!origem[static_cast<size_t>(i)].selecionado)
            continue;
        ItemLista item = std::move(origem[static_cast<size_t>(i)]);
        origem.erase(origem.begin() + i);
        if (paraSelecionadas)
            acrescentarSelecionada(std::move(item));
        else
            acrescentarDisponivel(std::move(item));
    }
    int marcar = primeiro < 0 ? 0 : primeiro;
    if (marcar >= static_cast<int>(origem.size()))
        marcar = static_cast<int>(origem.size()) - 1;
    marcarSomente(origem, marcar);
    return true;
}

bool ListasSelecao::incluir() { return mover(m_disponiveis, true); }

bool ListasSelecao::excluir() { return mover(m_selecionadas, false); }

void ListasSelecao::incluirTodas()
{
    for (ItemLista &item : m_disponiveis)
        acrescentarSelecionada(std::move(item));
    m_disponiveis.clear();
    marcarSomente(m_selecionadas, 0);
}

void ListasSelecao::excluirTodas()
{
    for (ItemLista &item : m_selecionadas)
        acrescentarDisponivel(std::move(item));
    m_selecionadas.clear();
    marcarSomente(m_disponiveis, 0);
}

} // namespace common::cadastros
