/*
 * Checks that a connection to the test's PostgreSQL data source works in the schema that the test
 * environment names, by asking the server over plain ODBC and comparing the two names.
 */
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include "common/TestEnv.h"

namespace {

// Connects to the data source and returns current_schema(), or an empty text.
QString currentSchema(const QString& dsn)
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    QString result;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    const QByteArray conn = ("DSN=" + dsn).toUtf8();
    // SQL_DRIVER_NOPROMPT makes an incomplete data source fail here and not open a dialog that
    // nobody answers.
    if (SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, (SQLCHAR*)conn.constData(), SQL_NTS, nullptr,
                                       0, nullptr, SQL_DRIVER_NOPROMPT))) {
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
        char buf[128] = {};
        SQLLEN len = 0;
        // Each call runs only if the one before succeeded, so a failure leaves the result empty,
        // which then differs from the expected name.
        if (SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)"SELECT current_schema()", SQL_NTS)) &&
            SQL_SUCCEEDED(SQLFetch(stmt)) &&
            SQL_SUCCEEDED(SQLGetData(stmt, 1, SQL_C_CHAR, buf, sizeof buf, &len)))
            result = QString::fromUtf8(buf);
        // ODBC wants children released first: statement, connection once disconnected,
        // environment.
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        SQLDisconnect(dbc);
    }
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return result;
}

TEST(Harness, EveryTestWorksInItsOwnPostgresSchema)
{
    // A missing server is a failure unless the variable is exactly "1".
    if (!testenv::postgresAvailable()) {
        if (qEnvironmentVariable("TOLVARIN_TEST_NO_PG") == "1")
            GTEST_SKIP() << "PostgreSQL tests switched off";
        FAIL() << "the throwaway PostgreSQL server is not running (use scripts/test)";
    }
    EXPECT_EQ(currentSchema(testenv::postgresDataSource()), testenv::postgresSchema());
}

} // namespace
