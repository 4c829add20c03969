// As regras do cadastro de verbas.
#include "folha/verbas/regrasverbas.h"

#include "common/tabelas/camposfolha.h"
#include "folha/dados/tdm2.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/db/table.h"

namespace folha::verbas {

namespace campos = folha::campos;
using platform::Status;

QString MensagemCodigoQuatroCaracteres()
{
    return QStringLiteral("       Este código deve ter 4 caracteres.       ");
}

QString MensagemCodigoJaExistente()
{
    return QStringLiteral("       Código já existente.       ");
}

bool CodigoVerbaTemQuatroCaracteres(const QString &codigo)
{
    // Blanks count towards the length here: "12  " passes and "123" does not.
    return codigo.size() == 4;
}

// Opens a second table object on the same session, database and table, so the scan does not move
// the caller's row or disturb an edit in progress. Both codes are compared trimmed, and the row
// whose ID is `idAtual` is skipped, so a row saved again under its own code is not its own
// duplicate.
platform::Result<bool> CodigoVerbaEmUso(const platform::db::Table &verbas, const QString &codigo, qint64 idAtual)
{
    platform::db::Table outra(&verbas.session());
    outra.setDatabaseName(verbas.databaseName());
    outra.setTableName(verbas.tableName());
    if (Status s = outra.open(); !s)
        return s.error();
    const QString procurado = codigo.trimmed();
    for (Status s = outra.first(); !outra.eof() && !outra.isEmpty(); s = outra.next()) {
        if (!s)
            return s.error();
        if (outra.field(campos::Codigo_SemAcento).asString().trimmed() == procurado
            && outra.field(campos::ID).asInteger() != idAtual)
            return true;
    }
    return false;
}

void InstalarCodigoUnicoVerba(dados::TDM2 &dm2, common::Interacao &ui)
{
    // The handler already installed is kept by copy and runs only once the code proves unique.
    // `ui` is held by reference, so it must outlive this handler.
    auto anterior = dm2.Verbas.events().beforePost;
    dm2.Verbas.events().beforePost = [anterior, &ui](platform::db::Dataset &ds) -> Status {
        auto &tabela = static_cast<platform::db::Table &>(ds);
        const QString codigo = ds.field(campos::Codigo_SemAcento).asString();
        // A row being inserted, or one without an ID, has no stored copy to skip, so -1 takes the
        // place of the ID.
        const qint64 id = ds.state() == platform::db::DatasetState::Insert || ds.field(campos::ID).isNull()
                              ? -1
                              : ds.field(campos::ID).asInteger();
        const auto emUso = CodigoVerbaEmUso(tabela, codigo, id);
        if (!emUso)
            return emUso.error();
        if (*emUso) {
            ui.mensagem(MensagemCodigoJaExistente());
            // The returned error stops the post, after the message has been shown and before the
            // earlier handler runs.
            return platform::db::abortError();
        }
        return anterior ? anterior(ds) : Status();
    };
}

} // namespace folha::verbas
