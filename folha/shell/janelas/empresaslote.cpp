// A lista dupla das empresas de um lote.
#include "folha/shell/janelas/empresaslote.h"

#include "common/tabelas/camposfolha.h"
#include "platform/db/table.h"
#include "platform/ui/duallistdialog.h"

namespace folha::janelas {

// Builds the dual list from a second table object that takes its session, database and table name
// from cadastro, so the reading loop moves only that cursor. Each company becomes one text line,
// and the chosen lines are cut back into codes. An error from choosing the index or opening the
// table is returned before any window appears.
platform::Result<QStringList> SelecionarEmpresas(QWidget *dono, const platform::db::Table &cadastro)
{
    platform::ui::DualListRequest pedido;
    pedido.title = QStringLiteral("Selecione as empresas desejadas");
    pedido.availableLabel = QStringLiteral("&Disponível");
    pedido.selectedLabel = QStringLiteral("&Selecionado");
    platform::db::Table empresas(&cadastro.session());
    empresas.setDatabaseName(cadastro.databaseName());
    empresas.setTableName(cadastro.tableName());
    // A lista na ordem dos códigos, não na ordem em que as empresas foram cadastradas.
    if (platform::Status s = empresas.setIndexName(QStringLiteral("CODIGO INDEX")); !s)
        return s.error();
    if (platform::Status s = empresas.open(); !s)
        return s.error();
    // The code fills a column of four: "12" becomes "12", two spaces, the separating space and
    // then the name.
    for (platform::Status s = empresas.first(); s && !empresas.eof() && !empresas.isEmpty(); s = empresas.next())
        pedido.available << empresas.field(folha::campos::Codigo).asString().leftJustified(4, QLatin1Char(' '))
                                + QLatin1Char(' ') + empresas.field(folha::campos::Razao_Social).asString();
    empresas.close();
    // The table is already closed here, so it is not held open while the user chooses.
    const auto escolhidas = platform::ui::showDualList(dono, pedido);
    QStringList codigos;
    // Reverses the padding: the first four characters, trimmed, give "12" again. This depends on
    // codes of at most four characters and on the line layout built above.
    if (escolhidas)
        for (const QString &linha : *escolhidas)
            codigos << linha.left(4).trimmed();
    return codigos;
}

} // namespace folha::janelas
