// A restore puts the restored files in place of a data folder's files all or none
// (common/backup). While it swaps them, and after it stopped midway (the program
// killed, a power cut) until a program's start finishes or undoes the swap, its
// record lies in the data folder. No table under that folder opens then, for
// reading or writing, at this workstation or any other: a row written into a
// half-restored folder would go with the undo, and a row read there may belong to
// the backup or to the folder as it was.
#pragma once

#include "platform/errors/result.h"

#include <QString>

namespace platform::db {

/// The swap record of a restore into the data folder `folder` (its real path).
QString restoreRecordPath(const QString &folder);

/// The message of a restore that another workstation is running (its record locked).
QString restoreRunningText();
/// The message of a restore that stopped midway and is still to be undone; `why`
/// says what keeps it so and what to do.
QString restoreStoppedText(const QString &why);

/// Ok unless a restore's record lies in the folder of `table` or in one holding it:
/// then the refusal (RestorePending), with the message the programs' start gives.
Status refuseWhileRestorePending(const QString &table);

} // namespace platform::db
