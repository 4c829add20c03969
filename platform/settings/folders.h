// Folders and files made under a data folder that several users share through a
// group (the data folder given to the group, its folders passing their group to new
// files): whatever the umask of the program that makes them, a new folder or file
// is as writable by the group as the folder that holds it, so that another user's
// program can write the tables made there.
#pragma once

#include "platform/errors/result.h"

#include <QString>

namespace platform::settings {

/// Makes `folder` and each missing folder above it. A folder made here gets the
/// group's read, write and search bits when the folder that holds it lets the group
/// write, whatever the umask (the set-group-id bit passes down as the system gives
/// it). An existing folder is left as it is. Fails with "Não foi possível criar a
/// pasta." and the folder.
Status makeFolder(const QString &folder);

/// Gives a new `file` its folder's read and write bits, whatever the creator's umask.
/// Only the file's owner (or root) changes them.
void takeFolderPermissions(const QString &file);

} // namespace platform::settings
