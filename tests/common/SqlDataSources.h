// Data sources that SQL tests run on: the SQLite one always, the PostgreSQL one
// of the throwaway server. A PostgreSQL case fails when the server is not up,
// unless TOLVARIN_TEST_NO_PG=1 switches those cases off.
#pragma once

#include <QString>
#include <gtest/gtest.h>
#include <string>

#include "common/TestEnv.h"

namespace testenv {

inline std::vector<std::string> sqlDataSources()
{
    return {"TOLVARIN", "TOLVARIN_PG"};
}

// The same with the PostgreSQL role that logs in with a password, for what
// only an authenticated administrator may do.
inline std::vector<std::string> passwordDataSources()
{
    return {"TOLVARIN", "TOLVARIN_PW"};
}

inline std::string dataSourceTestName(const testing::TestParamInfo<std::string>& info)
{
    return info.param == "TOLVARIN" ? "SQLite" : "PostgreSQL";
}

// Call from SetUp: true when the data source can be used in this run.
inline bool requireDataSource(const std::string& dataSource)
{
    if (dataSource == "TOLVARIN_PW" && usePasswordRole())
        return true;
    if (dataSource == "TOLVARIN" || (dataSource == "TOLVARIN_PG" && postgresAvailable()))
        return true;
    if (qEnvironmentVariable("TOLVARIN_TEST_NO_PG") == QLatin1String("1"))
        return false;
    ADD_FAILURE() << "the throwaway PostgreSQL server is not running (use scripts/test)";
    return false;
}

} // namespace testenv

// Skips or fails the current test when its data source is not available.
#define TOLVARIN_REQUIRE_DATA_SOURCE(dsn)                                 \
    do {                                                                  \
        if (!testenv::requireDataSource(dsn))                             \
            GTEST_SKIP() << "PostgreSQL tests switched off or unavailable"; \
    } while (0)
