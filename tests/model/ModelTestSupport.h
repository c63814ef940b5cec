// Helpers of the model's database tests: the schema scripts applied to a
// test's data source.
#pragma once

#include <gtest/gtest.h>

#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SchemaScripts.h"
#include "sql/SqlDialect.h"

namespace modeltest {

inline QString schemaFolder(const odbc::Connection& db)
{
    return SqlDialect::forConnection(db).kind() == SqlDialect::Kind::PostgreSQL ? QStringLiteral("postgresql")
                                                                                 : QStringLiteral("sqlite");
}

// Runs every schema script of the program on the connection; false (with a
// test failure) when a statement fails.
inline bool applySchema(odbc::Connection& db)
{
    for (const SchemaScript& script : SchemaScripts::load(schemaFolder(db))) {
        for (const QString& statement : script.statements) {
            odbc::Statement st(db);
            if (!st.execute(statement)) {
                ADD_FAILURE() << statement.toStdString() << ": " << st.lastError().message().toStdString();
                db.rollback();
                return false;
            }
        }
    }
    return db.commit();
}

} // namespace modeltest
