// A DBF table class as the data functions take it: a function that creates
// the table object, which opens its own file (not open: the table could not
// be opened). The functions close every table they create before they return.
#pragma once

#include <functional>
#include <memory>

#include "platform/dbf/DbfTable.h"

using DbfTableClass = std::function<std::unique_ptr<DbfTable>()>;
// A test over the open table's current record.
using DbfRecordTest = std::function<bool(DbfTable& table)>;
