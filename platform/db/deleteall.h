// Deleting every record a dataset shows.
#pragma once

#include "platform/errors/result.h"

namespace platform::db {

class Dataset;

/// Deletes every record `dataset` shows, from the first on: its filter and its
/// master range apply, so rows it does not show stay. Stops at the first failure,
/// which is returned; the records deleted before it stay deleted.
Status deleteAllRecords(Dataset &dataset);

} // namespace platform::db
