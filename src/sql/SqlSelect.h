// The result set the program reads query results through: a SELECT on a
// connection (the application connection by default) with the program's own
// operations: the reporting execute, value reading with a default for NULL,
// finding a row by value, and write-back and delete with their reports.
#pragma once

#include <QString>
#include <QVariant>

#include "platform/odbc/OdbcResultSet.h"

class SQLSelect : public odbc::ResultSet {
public:
    explicit SQLSelect(const QString& sql = QString(), odbc::Connection* connection = nullptr,
                       const QVariantList& params = {});

    // Runs the SELECT without a report; stands on the first row.
    bool Execute() override;
    // A successful read outside a transaction is not ended when the caller
    // writes next in the same transaction (the caller ends it).
    void setReadLeftOpen(bool open) { m_readLeftOpen = open; }
    // Runs the SELECT; a failure is reported (or ends the program).
    bool VELTOSQLEXECUTE();

    // The value of a column of the current row, or `defaultValue` when it is NULL.
    QVariant GETSQLDATA(int column, const QVariant& defaultValue) const;
    QVariant GETSQLDATA(const QString& column, const QVariant& defaultValue) const;
    // Makes the first row whose column equals `value` exactly the current row.
    bool GOKEY(const QVariant& column, const QVariant& value);
    // Writes the current row back and commits; failures are shown. A non-empty
    // key column name checks that the key did not change.
    bool VELTOSQLUPDATE(const QVariant& keyColumn = QVariant());
    // Deletes the current row and commits; failures are shown.
    bool VELTOSQLDELETE(const QVariant& unused = QVariant());

private:
    bool m_readLeftOpen = false;
};

// Exact comparison of two values: texts in full, numbers by value.
bool sqlValuesEqual(const QVariant& a, const QVariant& b);
