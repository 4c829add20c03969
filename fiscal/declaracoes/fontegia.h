// A leitura, nas tabelas do exercício, das empresas da GIA: o cadastro, as linhas
// dos livros de entradas e saídas do período e as bases da receita e as
// compensações de ICMS de cada mês. Só lê: nenhuma tabela é alterada.
#pragma once

#include "fiscal/declaracoes/gia.h"

#include <functional>

namespace platform::db {
class Session;
}

namespace fiscal::declaracoes {

struct OrigemGia {
    platform::db::Session *sessao = nullptr;
    QString pastaDados, pastaExercicio;
    /// A empresa escolhida no diálogo.
    QString codigoEmpresa;
    /// "Exportar empresas subsequentes": também as de código maior, em ordem.
    bool subsequentes = false;
    /// Antes de ler os livros de cada empresa que exporta: ela, a sua posição (a
    /// primeira é 0) e quantas exportam.
    std::function<void(const EmpresaGia &empresa, int posicao, int total)> andamento;
};

/// As empresas do pedido, com os seus livros do período de `opcoes`. As que não
/// exportam (sem regime ou sem ICMS) vêm sem os livros. Falha quando uma tabela
/// não abre, nomeando-a.
platform::Result<std::vector<EmpresaGia>> LerEmpresasGia(const OrigemGia &origem, const OpcoesGia &opcoes);

} // namespace fiscal::declaracoes
