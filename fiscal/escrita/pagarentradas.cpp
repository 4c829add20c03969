/*
 * Compares the accounts payable of a company with its purchases book and returns the differences
 * as messages. One grouped query adds up the titles of each note number; its rows are then walked
 * and each number is searched in the book. The query object is borrowed: it is pointed at the
 * year's folder for the duration and given back closed, with its former folder.
 */
#include "fiscal/escrita/pagarentradas.h"

#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/query.h"

#include <QScopeGuard>

namespace fiscal::escrita {

namespace cp = fiscal::campos;

platform::Result<QStringList> ConferirPagarComEntradas(platform::db::Query &consulta, platform::db::Dataset &entradas,
                                                      const QString &pastaExercicio, const QString &codigoEmpresa)
{
    const auto arquivo = tabelas::NomeArquivoEmpresa(QStringLiteral("Pgar"), codigoEmpresa);
    if (!arquivo)
        return arquivo.error();
    const QString pastaAnterior = consulta.databaseName();
    // Set up before the folder changes, so every later return, including the error ones, closes
    // the query and restores the folder.
    const auto restaurar = qScopeGuard([&consulta, pastaAnterior] {
        consulta.close();
        consulta.setDatabaseName(pastaAnterior);
    });
    const QString nf = QStringLiteral("P.") + cp::NFNUMR;
    consulta.close();
    consulta.setDatabaseName(pastaExercicio);
    consulta.clearParams();
    // The column order matters: the loop reads the number as field 0 and the sum as field 1.
    consulta.setSql(QStringLiteral("SELECT ") + nf + QStringLiteral(", SUM(P.") + cp::VALOR + QStringLiteral(") AS Valor FROM \"")
                    + *arquivo + QStringLiteral("\" P GROUP BY ") + nf);
    if (auto s = consulta.open(); !s)
        return s.error();
    QStringList erros;
    if (auto s = consulta.first(); !s)
        return s.error();
    while (!consulta.isEmpty() && !consulta.eof()) {
        const QString numero = consulta.field(0).asString();
        // Titles without a note number form a group of their own, which has no note to be compared
        // with.
        if (!numero.isEmpty()) {
            const auto achou = entradas.locate(cp::Nota, {numero});
            if (!achou)
                return achou.error();
            if (!*achou)
                erros << QStringLiteral("NF: ") + numero + QStringLiteral(" lançada no Contas a Pagar não está lançada ")
                             + QStringLiteral("no livro reg. entradas.");
            else if (entradas.field(cp::Valor_Contabil).asCurrency().roundedHalfUp(2)
                     != consulta.field(1).asCurrency().roundedHalfUp(2))
                erros << QStringLiteral("Soma da NF: ") + numero + QStringLiteral(" lançada no Contas a Pagar é ")
                             + QStringLiteral("diferente do valor lançado no livro reg. entradas.");
        }
        if (auto s = consulta.next(); !s)
            return s.error();
    }
    return erros;
}

} // namespace fiscal::escrita
