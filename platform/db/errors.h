// Error kinds of the dataset layer. Every failure comes back as a platform::Error
// whose `code` is one of these values; the message is the text callers show or,
// where stored code compares it, the engine's own text ("Key violation.").
#pragma once

#include "platform/errors/abort.h"
#include "platform/errors/result.h"

#include <QString>

struct sqlite3;

namespace platform::db {

enum class DbErrorCode : int {
    None = 0,
    KeyViolation = 1001,   ///< a unique key (primary or secondary) already holds the value
    TableNotFound,         ///< the table file does not exist
    IndexNotFound,         ///< a named index is not declared on the table
    CorruptFile,           ///< the file is not a table file, or it failed its integrity check
    Busy,                  ///< another process holds the file locked past the busy timeout
    FieldNotFound,         ///< a field name that the table does not have
    InvalidState,          ///< the operation does not fit the dataset's state (closed, browse...)
    InvalidValue,          ///< a value that does not convert to the field's kind
    FilterSyntax,          ///< a filter expression that does not parse
    SqlError,              ///< any other SQLite failure
    Aborted = kSilentAbortCode,  ///< the silent abort: an event cancelled the operation without a message
    RecordLocked,          ///< another process has the row in edit
    RecordChanged,         ///< another process changed the row since it was read for edit
    TableInUse,            ///< another process has the table open (restructure refused)
    BatchFailed,           ///< an earlier write of the open transaction failed: it was undone
    LockUnavailable,       ///< the table's locks cannot be taken (lock file not usable, no locks on the file system)
    PartlyWritten,         ///< a write over several files stopped after some of them were made permanent
    RestorePending,        ///< a restore is swapping the files of the table's data folder, or stopped doing it
};

/// The engine's texts of a row in edit elsewhere, a row changed under an edit, and a
/// table that another workstation has open.
inline const QString &recordLockedText()
{
    static const QString text = QStringLiteral("Record locked by another user.");
    return text;
}
inline const QString &recordChangedText()
{
    static const QString text = QStringLiteral("Couldn't perform the edit because another user changed the record.");
    return text;
}
inline const QString &tableInUseText()
{
    static const QString text = QStringLiteral("Table is busy.");
    return text;
}

/// The engine's text of a unique-key failure; callers compare it exactly.
inline const QString &keyViolationText()
{
    static const QString text = QStringLiteral("Key violation.");
    return text;
}

inline Error dbError(DbErrorCode code, QString message, QString context = {})
{
    return Error{std::move(message), std::move(context), static_cast<int>(code)};
}

/// The silent abort: cancels the current operation; callers end without a message.
inline Error abortError() { return ui::silentAbort(); }

inline bool isError(const Error &e, DbErrorCode code) { return e.code == static_cast<int>(code); }
inline bool isSilentAbort(const Error &e) { return isError(e, DbErrorCode::Aborted); }
inline bool isKeyViolation(const Error &e) { return isError(e, DbErrorCode::KeyViolation); }

/// Turns the last SQLite failure of `db` (result `rc`) into an Error: unique and
/// primary-key constraint failures become "Key violation.", busy/locked become Busy,
/// a file that is not a database becomes CorruptFile.
Error sqliteError(sqlite3 *db, int rc, const QString &context = {});

} // namespace platform::db
