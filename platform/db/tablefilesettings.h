// The settings every table file gets on each connection that opens or attaches it.
#pragma once

#include <QString>

namespace platform::db {

/// The PRAGMA statements that give a table file the layer's settings (rollback
/// journal emptied at each commit, synced commits, freed content zeroed), for the
/// file attached as `schema` (quoted) or, empty, for the connection's own file.
QString tableFileSettings(const QString &schema);

} // namespace platform::db
