// Small fixture tables of the condition tests: run a statement, and the ids of
// the rows a condition selects, on the application connection.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"

namespace fixturerows {

inline void exec(const QString& sql, const QVariantList& params = {}) {
    odbc::Statement st(*appSqlConnection());
    ASSERT_TRUE(st.execute(sql, params)) << st.lastError().message().toStdString();
    st.closeCursor();
    appSqlConnection()->commit();
}

// SELECT ID FROM table [WHERE condition] ORDER BY ID.
inline QList<int> selectedIds(const QString& table, const QString& condition,
                              const QVariantList& params = {}) {
    QString sql = QStringLiteral("SELECT ID FROM ") + table;
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    odbc::Statement st(*appSqlConnection());
    EXPECT_TRUE(st.execute(sql + QStringLiteral(" ORDER BY ID"), params))
        << st.lastError().message().toStdString();
    QList<int> ids;
    while (st.next())
        ids << int(st.getInt64(0));
    st.closeCursor();
    appSqlConnection()->commit();
    return ids;
}

} // namespace fixturerows
