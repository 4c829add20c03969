// The connections this thread has open to table files, for reads that name a file
// without a session (a table file's structure, read just before a dataset opens it).
#pragma once

#include "platform/db/connection.h"

#include <QString>

#include <memory>

namespace platform::db {

/// A connection to the file at `path` for reading it on this thread: one that a
/// session of this thread has open to it, else one opened for this and kept for
/// the next dataset that opens the file on this thread (Session::connection takes
/// it), so that a structure check and the open that follows it share one
/// connection. Only one such connection is kept; it is handed over only while the
/// path still names the file it was opened on.
Result<std::shared_ptr<Connection>> readingConnection(const QString &path);

} // namespace platform::db
