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

// Whether a data source can be used in this run: PostgreSQL ones are
// switched off by TOLVARIN_TEST_NO_PG=1 and missing when the server is not up.
enum class DataSourceUse { Use, SwitchedOff, Missing };
inline DataSourceUse dataSourceUse(const std::string& dataSource)
{
    if (dataSource == "TOLVARIN_PW" && usePasswordRole())
        return DataSourceUse::Use;
    if (dataSource == "TOLVARIN" || (dataSource == "TOLVARIN_PG" && postgresAvailable()))
        return DataSourceUse::Use;
    if (qEnvironmentVariable("TOLVARIN_TEST_NO_PG") == QLatin1String("1"))
        return DataSourceUse::SwitchedOff;
    return DataSourceUse::Missing;
}

// True when the data source can be used in this run; a missing server is a
// failure of the current test.
inline bool requireDataSource(const std::string& dataSource)
{
    const DataSourceUse use = dataSourceUse(dataSource);
    if (use == DataSourceUse::Missing)
        ADD_FAILURE() << "the throwaway PostgreSQL server is not running (use scripts/test)";
    return use == DataSourceUse::Use;
}

} // namespace testenv

// Skips the current test when its data source is switched off and fails it
// when its server is missing; either way it returns from the calling function
// (from SetUp: the test's body is not run, as a failure beside a skip would run it).
#define TOLVARIN_REQUIRE_DATA_SOURCE(dsn)                                                          \
    do {                                                                                           \
        switch (testenv::dataSourceUse(dsn)) {                                                     \
        case testenv::DataSourceUse::Use:                                                          \
            break;                                                                                 \
        case testenv::DataSourceUse::SwitchedOff:                                                  \
            GTEST_SKIP() << "PostgreSQL tests switched off or unavailable";                        \
        case testenv::DataSourceUse::Missing:                                                      \
            GTEST_FAIL() << "the throwaway PostgreSQL server is not running (use scripts/test)"; \
        }                                                                                          \
    } while (0)
