// An updatable result set over one ODBC statement: the rows of a SELECT with a
// current row, a row buffer, movement, write-back and delete by key, a status
// and notifications to clients (windows, grids).
//
// Rows are fetched from the server as the result set moves forward and kept,
// so moving back, GoBottom and RecCount work on any driver; a result set is as
// large as its selection, which callers keep to what they show.
//
//   odbc::ResultSet rs(connection);
//   rs.setSelect("SELECT BaId, BaName FROM Doctor", {});
//   rs.setTable("Doctor", 1);              // write-back and delete by column 1
//   if (rs.Execute()) for (; !rs.Eof(); rs.Skip()) { rs.FieldPut("BaName", ...); rs.Update(); }
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcError.h"
#include "platform/odbc/OdbcStatement.h"

namespace odbc {

// Notification codes sent to clients.
enum NotifyCode {
    NOTIFYFIELDCHANGE = 1,  // a buffer value was changed (description: column number)
    NOTIFYINTENTTOMOVE = 2, // may the current row be left? a client answers false to refuse
    NOTIFYRECORDCHANGE = 3, // the current row changed (description: rows moved)
    NOTIFYFILECHANGE = 4,   // the selection was run again
    NOTIFYDELETE = 5,       // the current row was deleted
};

// How the last Update() ended. Changed and Deleted are write conflicts: the
// row is no longer as it was read, and nothing was written.
enum class WriteResult {
    Written,  // written (or nothing to write)
    Changed,  // another connection changed a written column since it was read
    Deleted,  // another connection deleted the row (or changed its key)
    Refused,  // a value was refused before anything was sent (see ErrInfo())
    Failed,   // the statement failed (see ErrInfo())
};

// The state of the last failed operation: SQL state and its description.
struct ResultStatus {
    QString Caption;     // SQL state
    QString Description; // message, with the native error
    int nativeError = 0;
};

class ResultSet {
public:
    using Client = std::function<bool(int code, const QVariant& description)>;

    explicit ResultSet(Connection* connection = nullptr);
    virtual ~ResultSet();
    ResultSet(const ResultSet&) = delete;
    ResultSet& operator=(const ResultSet&) = delete;

    void setConnection(Connection* connection) { m_connection = connection; }
    Connection* connection() const { return m_connection; }
    void setSelect(const QString& sql, const QVariantList& params = {});
    QString selectText() const { return m_sql; }
    QVariantList selectParams() const { return m_params; }
    // The table that Update and Delete write to and the key column (1-based).
    void setTable(const QString& table, int keyColumn = 1);
    void SetPrimaryKey(int column) { m_keyColumn = column; }
    int primaryKey() const { return m_keyColumn; }
    QString Name() const { return m_table; }
    // NULL values read as the blank of the column's kind (text "", number 0).
    void setNullAsBlank(bool on) { m_nullAsBlank = on; }

    // Runs the SELECT and stands on the first row; false with ErrInfo() set.
    virtual bool Execute();
    void Close();
    bool isOpen() const { return m_open; }

    // Movement. Skip and GoTop/GoBottom ask clients (NOTIFYINTENTTOMOVE) first.
    bool GoTop();
    bool GoBottom();
    bool GoTo(qint64 recno);
    virtual bool Skip(qint64 rows = 1);
    bool Eof() const { return m_open && m_current >= m_rows.size() && m_allFetched; }
    bool BOF() const { return m_bof; }
    // 1-based number of the current row; LastRec()+1 at end of file.
    virtual qint64 RecNo() const { return m_current + 1; }
    qint64 LastRec();
    qint64 RecCount() { return LastRec(); }
    // True when the result set stands on a row.
    bool Found() const { return m_open && m_current < m_rows.size(); }

    // Columns (1-based; 0 when no such column).
    int FCount() const { return int(m_columns.size()); }
    QString FieldName(int column) const;
    // The name in upper case, as it was worked out once for the result's columns.
    QString FieldNameUpper(int column) const
    {
        return column >= 1 && column <= m_columns.size() ? m_columns[column - 1].upperName : QString();
    }
    int FieldPos(const QString& name) const;
    // How a column's values are read (its kind by SQL type).
    ValueKind FieldKind(int column) const
    {
        return column >= 1 && column <= m_columns.size() ? m_columns[column - 1].kind : ValueKind::Text;
    }
    // The buffer of the current row (changed by FieldPut) and the fetched value.
    virtual QVariant FieldGet(int column) const;
    QVariant FieldGet(const QString& name) const { return FieldGet(FieldPos(name)); }
    virtual bool FieldPut(int column, const QVariant& value);
    bool FieldPut(const QString& name, const QVariant& value) { return FieldPut(FieldPos(name), value); }
    QVariant GetData(int column) const;
    QVariant GetData(const QString& name) const { return GetData(FieldPos(name)); }
    bool isModified() const { return !m_dirty.isEmpty() && m_dirty.contains(true); }

    // Writes the changed buffer values of the current row by its key, only
    // while those columns still hold the values read (UPDATE table SET c = ?
    // WHERE key = ? AND c = <read> / c IS NULL). Does not commit. False on a
    // conflict, with lastWriteResult() Changed or Deleted and status 01001.
    virtual bool Update();
    WriteResult lastWriteResult() const { return m_writeResult; }
    bool lastWriteConflict() const {
        return m_writeResult == WriteResult::Changed || m_writeResult == WriteResult::Deleted;
    }
    // After a conflict the user chose to keep his values: the server's current
    // values of the changed columns become the values read, the buffer keeps
    // the changes, and the next Update() overwrites. False when the row is gone.
    bool takeServerValuesAsRead();
    // Deletes the current row by its key; the next row becomes current.
    bool Delete();
    // Ends the connection's implicit transaction (commit), unless a named one is open.
    bool Commit();

    const std::optional<ResultStatus>& Status() const { return m_status; }
    void clearStatus() { m_status.reset(); }
    const Error& ErrInfo() const { return m_error; }
    bool ErrorFlag() const { return !m_error.isEmpty(); }
    // The text and the values of the last statement run (select, update or delete).
    QString lastStatement() const { return m_lastStatement; }

    // Notifications.
    int RegisterClient(Client client);
    void UnRegisterClient(int id);
    bool Notify(int code, const QVariant& description = QVariant());
    void SuspendNotification() { ++m_suspended; }
    void ResetNotification() { m_suspended = qMax(0, m_suspended - 1); }

protected:
    // The blank value of a column, used for NULL when NullAsBlank is on.
    virtual QVariant blankValue(int column) const;
    void setFailure(const Error& error, const QString& statement);

    void setWriteResult(WriteResult result) { m_writeResult = result; }
    // Buffer columns changed since the row was read (0-based flags).
    const QVector<bool>& changedColumns() const { return m_dirty; }
    bool fetchUpTo(qint64 index);
    // Packs the row fetched last into m_rows, where it waits unpacked.
    void packLastFetched();
    // Packs the current row as read (after a write) in its place.
    void storeCurrentRow();
    bool runOnCurrentRow(const QString& sql, const QVariantList& params); // true when row `index` (0-based) exists
    void loadBuffer();

private:
    // True when the current row's key is still in the table.
    bool rowExists();

    Connection* m_connection = nullptr;
    std::unique_ptr<Statement> m_statement;
    QString m_sql;
    QVariantList m_params;
    QString m_table;
    int m_keyColumn = 1;
    bool m_nullAsBlank = false;

    ResultColumns m_columns;
    QVector<QByteArray> m_rows; // every row fetched, packed (PackedRow.h)
    QVector<QVariant> m_read;   // the current row as it was read
    QVector<QVariant> m_lastFetched; // the row fetched last, as the statement gave it
    qint64 m_lastFetchedAt = -1;     // its index in m_rows
    bool m_lastFetchedPacked = true; // m_rows holds it packed too (else an empty placeholder)
    QVector<QVariant> m_buffer;
    QVector<bool> m_dirty;
    qint64 m_current = 0;
    bool m_allFetched = true;
    bool m_open = false;
    bool m_bof = false;

    std::optional<ResultStatus> m_status;
    WriteResult m_writeResult = WriteResult::Written;
    Error m_error;
    QString m_lastStatement;
    QVector<QPair<int, Client>> m_clients;
    int m_nextClientId = 1;
    int m_suspended = 0;
};

} // namespace odbc
