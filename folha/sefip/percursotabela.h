// A leitura das tabelas da folha pelos arquivos do governo: cada linha de um arquivo
// da pasta (todas, ou as de um campo igual a um valor, ligado como parâmetro), na
// ordem pedida. Um arquivo que não existe não tem linhas.
#pragma once

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/tablefile.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QStringList>

#include <optional>
#include <utility>

namespace folha::sefip {

/// O nome entre aspas e o campo com o apelido da tabela ("T."), como as consultas os pedem.
inline QString Aspas(const QString &nome) { return QLatin1Char('"') + nome + QLatin1Char('"'); }
inline QString CampoT(const QString &nome) { return QStringLiteral("T.") + Aspas(nome); }

/// O texto do campo sem brancos nas pontas.
inline QString Texto(platform::db::Dataset &q, const QString &campo) { return q.field(campo).asString().trimmed(); }

/// O valor do campo; vazio quando o campo não tem valor.
inline std::optional<platform::text::Currency> ValorOuVazio(platform::db::Dataset &q, const QString &campo)
{
    const platform::db::Field &f = q.field(campo);
    return f.isNull() ? std::nullopt : std::optional<platform::text::Currency>(f.asCurrency());
}

/// "SELECT <colunas> FROM <arquivo> T [WHERE T.<filtro> = :ValorFiltro] [ORDER BY <ordem>]",
/// linha a linha; sem `colunas`, todas.
template <typename F>
platform::Status PercorrerColunas(platform::db::Session &sessao, const QString &pasta, const QString &arquivo,
                                  const QStringList &colunas, const QString &filtro, const QString &valorFiltro,
                                  const QString &ordem, F &&linha)
{
    if (!platform::db::TableFile(pasta, arquivo).exists())
        return {};
    platform::db::Query q(&sessao);
    q.setDatabaseName(pasta);
    QStringList lista;
    for (const QString &c : colunas)
        lista << CampoT(c);
    QString sql = QStringLiteral("SELECT ") + (lista.isEmpty() ? QStringLiteral("*") : lista.join(QStringLiteral(", ")))
                  + QStringLiteral(" FROM ") + Aspas(arquivo) + QStringLiteral(" T");
    if (!filtro.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + CampoT(filtro) + QStringLiteral(" = :ValorFiltro");
        q.setParam(QStringLiteral("ValorFiltro"), valorFiltro);
    }
    q.setSql(ordem.isEmpty() ? sql : sql + QStringLiteral(" ORDER BY ") + ordem);
    if (platform::Status s = q.open(); !s)
        return s;
    for (platform::Status s = q.first(); !q.eof() && !q.isEmpty(); s = q.next()) {
        if (!s)
            return s;
        linha(q);
    }
    return {};
}

/// "SELECT * FROM <arquivo> T [WHERE T.<filtro> = :ValorFiltro] [ORDER BY <ordem>]", linha a linha.
template <typename F>
platform::Status PercorrerArquivo(platform::db::Session &sessao, const QString &pasta, const QString &arquivo,
                                  const QString &filtro, const QString &valorFiltro, const QString &ordem, F &&linha)
{
    return PercorrerColunas(sessao, pasta, arquivo, {}, filtro, valorFiltro, ordem, std::forward<F>(linha));
}

} // namespace folha::sefip
