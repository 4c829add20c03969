/*
 * Empties the given tables and refills them through a callback inside one TransactionGroup: every
 * connection joins before the first delete, and commit runs only after the callback succeeds.
 */
#include "folha/fechamento/substituirlinhas.h"

#include "platform/db/deleteall.h"
#include "platform/db/table.h"
#include "platform/db/transactiongroup.h"

namespace folha::fechamento {

platform::Status SubstituirLinhas(platform::db::Table &t, const std::function<platform::Status()> &gravarLinhas)
{
    // The braces select the initializer_list overload; passing t alone would call this same
    // function again.
    return SubstituirLinhas({&t}, gravarLinhas);
}

platform::Status SubstituirLinhas(std::initializer_list<platform::db::Table *> tabelas,
                                  const std::function<platform::Status()> &gravarLinhas)
{
    platform::db::TransactionGroup gravacao;
    for (platform::db::Table *t : tabelas)
        if (platform::Status s = gravacao.add(t->connection()); !s)
            return s;
    for (platform::db::Table *t : tabelas)
        if (platform::Status s = platform::db::deleteAllRecords(*t); !s)
            return s;
    if (platform::Status s = gravarLinhas(); !s)
        return s;
    return gravacao.commit();
}

} // namespace folha::fechamento
