// The database of a tool's own practice (ToolPractice.h), opened as the
// program opens its own: the practice's embedded data source made on the
// first run, the connection of the run, the schema at the program's level.
// And the two statements the tools fill it with their sample rows by.
#pragma once

#include <QString>
#include <QVariantList>

#include <cstdio>
#include <memory>

#include "ToolPractice.h"
#include "core/AppSettings.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"

class ToolDatabase {
public:
    // False, with the reason printed under the tool's name, when the
    // practice or its database cannot be had.
    bool open(const QString& keptFolder, const char* tool) {
        if (!practice.open(keptFolder) || !practice.makeDataSource())
            return false;
        m_connection = std::make_unique<ScopedAppSqlConnection>(practice.dataSource());
        if (!m_connection->isOpen() ||
            !VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema().ok) {
            std::fprintf(stderr, "%s: the practice in %s cannot be opened\n", tool,
                         qPrintable(practice.folder()));
            return false;
        }
        AppSettings.dataSourceName = practice.dataSource();
        AppSettings.sqlStorage = true;
        AppSettings.applicationId = 14;
        return true;
    }

    // The first value of a query, as a whole number (0 when it fails).
    static qint64 number(const QString& sql, const QVariantList& params = {}) {
        const qint64 value = odbc::firstValue(*appSqlConnection(), sql, params).toLongLong();
        appSqlConnection()->commit();
        return value;
    }
    static bool empty(const char* table) {
        return number(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)) == 0;
    }
    // One statement, committed; a failure is printed and rolled back.
    static bool run(const QString& sql, const QVariantList& params = {}) {
        odbc::Statement statement(*appSqlConnection());
        if (statement.execute(sql, params) && appSqlConnection()->commit())
            return true;
        std::fprintf(stderr, "the tool's practice: %s: %s\n", qPrintable(sql),
                     qPrintable(statement.lastError().message()));
        appSqlConnection()->rollback();
        return false;
    }

    ToolPractice practice;

private:
    std::unique_ptr<ScopedAppSqlConnection> m_connection;
};
