// A leitura das tabelas de que as declarações montam os registros: a tabela aberta
// com o erro que nomeia o arquivo, e as linhas percorridas da atual ao fim.
#pragma once

#include "platform/db/table.h"
#include "platform/errors/result.h"

#include <QString>

namespace fiscal::declaracoes {

/// Abre a tabela `arquivo` da pasta `pasta`, na primeira linha; o erro nomeia o arquivo.
inline platform::Status AbrirTabelaFonte(platform::db::Table &t, const QString &pasta, const QString &arquivo)
{
    t.setDatabaseName(pasta);
    t.setTableName(arquivo);
    if (const platform::Status s = t.open(); !s)
        return platform::makeError(s.error().text(), QStringLiteral("Tabela %1").arg(arquivo));
    return t.first();
}

/// Passa por todas as linhas da tabela, da atual ao fim, chamando `f` em cada uma.
template <class F>
platform::Status PercorrerAteOFim(platform::db::Table &t, F &&f)
{
    while (!t.eof()) {
        f();
        if (const platform::Status s = t.next(); !s)
            return s;
    }
    return {};
}

} // namespace fiscal::declaracoes
