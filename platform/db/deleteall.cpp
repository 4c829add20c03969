#include "platform/db/deleteall.h"

#include "platform/db/dataset.h"

namespace platform::db {

Status deleteAllRecords(Dataset &dataset)
{
    if (Status s = dataset.first(); !s)
        return s;
    while (!dataset.isEmpty())
        if (Status s = dataset.deleteRecord(); !s)
            return s;
    return {};
}

} // namespace platform::db
