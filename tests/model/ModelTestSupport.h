// Helpers of the model's database tests: the program's schema on a test's data source.
#pragma once

#include <gtest/gtest.h>

#include "platform/odbc/OdbcConnection.h"
#include "sql/SqlAutoUpdate.h"

namespace modeltest {

// Brings the connection's database to the program's schema level; false (with
// a test failure) when a level fails.
inline bool applySchema(odbc::Connection& db)
{
    const SchemaUpgrade upgrade = VELTOSQLAUTOUPDATE(db).upgradeSchema();
    if (!upgrade.ok)
        ADD_FAILURE() << upgrade.failedStatement.toStdString() << ": " << upgrade.error.message().toStdString();
    return upgrade.ok;
}

} // namespace modeltest
