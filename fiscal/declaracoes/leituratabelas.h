// A leitura das tabelas de que as declarações montam os registros: a tabela aberta
// com o erro que nomeia o arquivo, e as linhas percorridas da atual ao fim.
#pragma once

#include "platform/db/table.h"
#include "platform/errors/result.h"

#include <QString>

#include <optional>

namespace fiscal::declaracoes {

/// Abre a tabela `arquivo` da pasta `pasta`, na primeira linha; o erro nomeia o arquivo.
inline platform::Status AbrirTabelaFonte(platform::db::Table &t, const QString &pasta, const QString &arquivo)
{
    t.setDatabaseName(pasta);
    t.setTableName(arquivo);
    // Já aberta, volta à primeira linha; aberta agora, já está nela.
    if (t.isActive())
        return t.first();
    if (const platform::Status s = t.open(); !s)
        return platform::makeError(s.error().text(), QStringLiteral("Tabela %1").arg(arquivo));
    return {};
}

/// Passa por todas as linhas da tabela, da atual ao fim, chamando `f` em cada uma.
/// As leituras da passagem formam uma só leitura do arquivo (a trava e o diário
/// conferidos uma vez, não a cada lote de linhas): `f` só lê a linha, sem esperar.
template <class F>
platform::Status PercorrerAteOFim(platform::db::Table &t, F &&f)
{
    std::optional<platform::db::ReadTogether> juntas;
    if (const auto conexao = t.connection())
        juntas.emplace(*conexao);
    while (!t.eof()) {
        f();
        if (const platform::Status s = t.next(); !s)
            return s;
    }
    return {};
}

} // namespace fiscal::declaracoes
