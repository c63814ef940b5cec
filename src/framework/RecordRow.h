// One row of a table read by key, and the write that stores it only when the
// stored row still holds the values read. The row is held by the table layer
// (SQLTable), whose conditional write (UPDATE ... WHERE key AND each written
// column as read) tells a conflict from a write; the other compared columns
// are checked against a fresh reading just before.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class SQLTable;

namespace odbc {
class Connection;
}

// Columns that record who changed a row and when; they are never a conflict.
bool isAuditColumn(const QString& column);

class RecordRow {
public:
    enum class WriteResult { Written, Unchanged, Conflict, Missing, Failed };

    RecordRow() = default;
    RecordRow(QString table, QString keyColumn)
        : m_table(std::move(table)), m_keyColumn(std::move(keyColumn)) {}

    QString table() const { return m_table; }
    QString keyColumn() const { return m_keyColumn; }

    // Reads the row of the key; false when it is not stored (or the read failed,
    // which is reported).
    bool read(const QVariant& key, odbc::Connection* connection = nullptr);
    bool isEmpty() const { return m_columns.isEmpty(); }
    QStringList columns() const { return m_columns; }
    QVariant value(const QString& column) const { return m_values.value(column.toUpper()); }
    QHash<QString, QVariant> values() const { return m_values; }
    QVariant key() const { return m_key; }

    // Whether the stored row differs from the one read in a compared column;
    // nothing when the stored row could not be read (the failure is reported:
    // after a lost connection, the question whether to connect again).
    std::optional<bool> CHANGESFOUND(odbc::Connection* connection = nullptr) const;
    // Writes `changes` (column -> value) when the stored row is as read; the
    // values read are then the new ones. Audit columns take the stored values
    // as read first, so another workstation's stamp is never a conflict. Runs
    // inside the caller's transaction when one is open, else commits itself.
    // Failures (and a text too long for its column) are reported.
    WriteResult write(const QHash<QString, QVariant>& changes,
                      odbc::Connection* connection = nullptr);

    // After the conflict question, when the user stays with his entries: the
    // row as stored now becomes the row read, so his next save is compared
    // with what the other workstation left and can store his entries. Only
    // the columns he changed are written then; the others keep the other
    // workstation's values. False when the row is gone or could not be read;
    // the row read stays as it was then, so the next save tells that itself.
    bool takeStoredRowAsRead(odbc::Connection* connection = nullptr);

    static bool RECORDEXISTS(const QString& table, const QString& keyColumn, const QVariant& key,
                             odbc::Connection* connection = nullptr);

private:
    // `endWork` false leaves the read's transaction open for the write that follows.
    bool readRow(const QVariant& key, odbc::Connection* connection, bool endWork);
    std::optional<bool> comparedWithStored(odbc::Connection* connection, bool endWork) const;
    WriteResult writeChanges(const QHash<QString, QVariant>& changes, odbc::Connection* connection);

    QString m_table;
    QString m_keyColumn;
    QVariant m_key;
    QStringList m_columns;             // as the server names them
    QHash<QString, QVariant> m_values; // by upper-case column
    std::shared_ptr<SQLTable> m_set;   // the row as read, written back through the table layer
    bool m_readFailed = false;         // the last read() failed (reported), not a missing row
};

// The question after another workstation changed the row: true for Yes (leave
// without saving the entries), false for No (stay with them).
bool askLeaveAfterOtherUserChange();
