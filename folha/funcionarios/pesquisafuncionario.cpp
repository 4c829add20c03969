// A pesquisa de funcionários.
#include "folha/funcionarios/pesquisafuncionario.h"

#include "common/tabelas/camposfolha.h"
#include "platform/db/field.h"
#include "platform/db/table.h"

namespace folha::funcionarios {

namespace campos = folha::campos;
using platform::Status;
using platform::db::Dataset;
using platform::db::Table;

// Narrows an employee table to one company for a search, moves the cursor as text is typed, and
// then takes the restriction off again. The functions share nothing but the table itself, its
// filter callback and its current row. Opening has to come first, because locating does not open
// the table.
Status AbrirPesquisaFuncionario(Table &func, const QString &empresa, const QStringList &situacoes)
{
    if (!func.isActive())
        if (Status s = func.open(); !s)
            return s;
    // A row being edited or inserted is left alone; only a browsing table is reread.
    if (func.state() == platform::db::DatasetState::Browse)
        if (Status s = func.refresh(); !s)
            return s;
    const QString codigo = empresa.trimmed();
    // An expression left from before would still hide rows beside the callback.
    if (Status s = func.setFilter(QString()); !s)
        return s;
    // The captures are copies because the callback outlives this call.
    if (Status s = func.setFilterCallback([codigo, situacoes](Dataset &d) {
            return d.field(campos::Codigo_da_empresa).asString().trimmed() == codigo
                && (situacoes.isEmpty() || situacoes.contains(d.field(campos::Situacao).asString().trimmed()));
        });
        !s)
        return s;
    if (Status s = func.setFiltered(true); !s)
        return s;
    for (Status s = func.first(); !func.eof() && !func.isEmpty(); s = func.next()) {
        if (!s)
            return s;
        if (func.field(campos::Data_de_demissao).isNull())
            return {};
    }
    // With no undismissed employee in view, the first row is used.
    return func.first();
}

platform::Result<bool> LocalizarFuncionario(Table &func, const QString &campo, const QString &texto)
{
    // Empty text is a prefix of everything, so it must not move the cursor.
    if (texto.isEmpty())
        return false;
    platform::db::LocateOptions opcoes;
    opcoes.caseInsensitive = true;
    opcoes.partialKey = true;
    return func.locate(campo, {texto}, opcoes);
}

Status FecharPesquisaFuncionario(Table &func)
{
    if (!func.isActive())
        return {};
    // Taken before the filter goes, while the chosen row is still current.
    const auto atual = func.bookmark();
    if (Status s = func.setFiltered(false); !s)
        return s;
    if (Status s = func.setFilterCallback({}); !s)
        return s;
    return atual.isValid() ? func.gotoBookmark(atual) : Status();
}

} // namespace folha::funcionarios
