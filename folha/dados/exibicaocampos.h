// Como as janelas mostram os campos dos conjuntos dos módulos de dados da folha:
// rótulo, máscara de edição e campos só de leitura, por conjunto e campo. Empresas e
// Contador têm as suas máscaras no primeiro módulo.
#pragma once

#include "common/tabelas/nomecampo.h"
#include "platform/db/dataset.h"

#include <span>
#include <vector>

namespace folha::dados {

struct ExibicaoCampo {
    const char *conjunto;             ///< nome do conjunto ("Func", "LotD")
    common::tabelas::NomeCampo campo;
    const char *rotulo;               ///< vazio: o nome do campo
    const char *mascara;              ///< vazia: sem máscara
    bool somenteLeitura;
};

/// Os ajustes de todos os conjuntos dos dois módulos.
std::span<const ExibicaoCampo> ExibicoesCamposFolha();

/// Aplica a cada conjunto de `conjuntos` os ajustes que têm o seu nome: o rótulo e a
/// máscara quando dados, a leitura quando marcada; o resto do campo fica como estava.
void AplicarExibicoesCampos(const std::vector<platform::db::Dataset *> &conjuntos);

} // namespace folha::dados
