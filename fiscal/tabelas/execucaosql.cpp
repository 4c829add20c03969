// Execução dos comandos do console de consultas SQL.
#include "fiscal/tabelas/execucaosql.h"

#include "platform/db/query.h"

#include <QRegularExpression>

namespace fiscal::tabelas {

// Sorts a typed SQL command into reading or altering and runs it on the caller's query object.
// ExecutarSql takes its route from ComandoSomenteLeitura: a SELECT is opened and leaves its rows
// in the query, while other text needs the caller's confirmation and yields a count of changed
// rows. Failures return as the error of the result.
bool ComandoSomenteLeitura(const QString &sql)
{
    QString resto = sql;
    static const QRegularExpression inicio(
        QStringLiteral(R"(\A(?:\s+|--[^\n]*(?:\n|\z)|/\*.*?\*/)*)"), QRegularExpression::DotMatchesEverythingOption);
    resto.remove(inicio);
    static const QRegularExpression select(QStringLiteral(R"(\ASELECT\b)"), QRegularExpression::CaseInsensitiveOption);
    if (!select.match(resto).hasMatch())
        return false;
    // Um segundo comando depois de ";" não passa por consulta.
    QString semFim = resto.trimmed();
    // Closing semicolons go first, so "SELECT 1;" still counts as a query, while "SELECT 1; DELETE
    // FROM T" keeps an inner one and gives false.
    while (semFim.endsWith(u';'))
        semFim.chop(1);
    return !semFim.contains(u';');
}

QString TextoConfirmacaoAlteracao()
{
    return QStringLiteral("Este comando altera os dados das tabelas.\rDeseja executá-lo?");
}

QString TextoLinhasAlteradas(qint64 linhas)
{
    return QStringLiteral("Comando executado. Registros alterados: %1").arg(linhas);
}

QString TextoErroExecucao()
{
    return QStringLiteral("Erro na execução da query");
}

platform::Result<ResultadoSql> ExecutarSql(platform::db::Query &consulta, const QString &pasta, const QString &sql,
                                           const std::function<bool()> &confirmarAlteracao)
{
    // Closed before the checks, so the previous rows are gone even when this command is empty,
    // refused or fails.
    consulta.close();
    consulta.setDatabaseName(pasta);
    consulta.setSql(sql);
    ResultadoSql resultado;
    if (sql.trimmed().isEmpty())
        return platform::makeError(TextoErroExecucao(), QStringLiteral("Comando vazio."));
    if (ComandoSomenteLeitura(sql)) {
        if (platform::Status s = consulta.open(); !s)
            return s.error();
        resultado.comLinhas = true;
        return resultado;
    }
    // An empty callback counts as a refusal.
    if (!confirmarAlteracao || !confirmarAlteracao()) {
        resultado.cancelado = true;
        return resultado;
    }
    auto linhas = consulta.execSql();
    if (!linhas)
        return linhas.error();
    resultado.linhasAlteradas = *linhas;
    return resultado;
}

} // namespace fiscal::tabelas
