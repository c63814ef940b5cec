#include "framework/RecordRow.h"

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"

bool isAuditColumn(const QString& column)
{
    const QString upper = column.toUpper();
    return upper.contains(QLatin1String("LASTUSER")) || upper.contains(QLatin1String("LASTUPDATE")) ||
           upper.contains(QLatin1String("LASTTIME"));
}

namespace {

odbc::Connection* connectionOrApp(odbc::Connection* connection)
{
    return connection ? connection : appSqlConnection();
}

// Ends the work of a statement run outside a transaction.
void endImplicit(odbc::Connection& connection, bool ok)
{
    connection.finishImplicit(ok);
}

} // namespace

bool RecordRow::read(const QVariant& key, odbc::Connection* connection)
{
    m_key = key;
    m_columns.clear();
    m_values.clear();
    odbc::Connection* db = connectionOrApp(connection);
    if (!db)
        return false;
    const QString sql = QStringLiteral("SELECT * FROM ") + m_table + QStringLiteral(" WHERE ") + m_keyColumn +
                        QStringLiteral(" = ?");
    odbc::Statement st(*db);
    if (!st.execute(sql, {key})) {
        endImplicit(*db, false);
        reportSqlFailure(st.lastError(), sql, true);
        return false;
    }
    if (st.next())
        for (int i = 0; i < st.columnCount(); ++i) {
            m_columns << st.columnName(i);
            m_values.insert(st.columnName(i).toUpper(), st.value(i));
        }
    st.closeCursor();
    endImplicit(*db, true);
    return !m_columns.isEmpty();
}

bool RecordRow::recordExists(const QString& table, const QString& keyColumn, const QVariant& key,
                             odbc::Connection* connection)
{
    odbc::Connection* db = connectionOrApp(connection);
    if (!db)
        return false;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + keyColumn +
                        QStringLiteral(" = ?");
    odbc::Statement st(*db);
    const bool ok = st.execute(sql, {key}) && st.next();
    const qint64 n = ok ? st.getInt64(0) : -1;
    st.closeCursor();
    endImplicit(*db, ok);
    if (!ok)
        reportSqlFailure(st.lastError(), sql, true);
    return n == 1;
}

bool RecordRow::changedSinceRead(odbc::Connection* connection) const
{
    RecordRow fresh(m_table, m_keyColumn);
    if (!fresh.read(m_key, connection))
        return false; // a vanished row is the caller's other question
    for (const QString& column : m_columns) {
        if (isAuditColumn(column))
            continue;
        const QVariant a = value(column);
        const QVariant b = fresh.value(column);
        if (a.isNull() != b.isNull())
            return true;
        if (a.isNull())
            continue;
        if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
            if (a.toString() != b.toString()) // in full, never by prefix
                return true;
        } else if (a.toDouble() != b.toDouble()) {
            return true;
        }
    }
    return false;
}

RecordRow::WriteResult RecordRow::write(const QHash<QString, QVariant>& changes, odbc::Connection* connection)
{
    odbc::Connection* db = connectionOrApp(connection);
    if (!db || m_columns.isEmpty())
        return WriteResult::Failed;
    if (changes.isEmpty())
        return WriteResult::Unchanged;
    QStringList sets;
    QVariantList params;
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        sets << it.key() + QStringLiteral(" = ?");
        params << it.value();
    }
    QString sql = QStringLiteral("UPDATE ") + m_table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                  QStringLiteral(" WHERE ") + m_keyColumn + QStringLiteral(" = ?");
    params << m_key;
    // The row is written only as it was read: every compared column still holds
    // its value, so a change by another workstation leaves 0 rows changed.
    for (const QString& column : m_columns) {
        if (isAuditColumn(column) || column.compare(m_keyColumn, Qt::CaseInsensitive) == 0)
            continue;
        const QVariant read = value(column);
        if (read.isNull()) {
            sql += QStringLiteral(" AND ") + column + QStringLiteral(" IS NULL");
        } else {
            sql += QStringLiteral(" AND ") + column + QStringLiteral(" = ?");
            params << read;
        }
    }
    odbc::Statement st(*db);
    if (!st.execute(sql, params)) {
        endImplicit(*db, false);
        reportSqlFailure(st.lastError(), sql, false);
        return WriteResult::Failed;
    }
    const qint64 rows = st.rowsAffected();
    st.closeCursor();
    if (rows != 1) {
        endImplicit(*db, false);
        return recordExists(m_table, m_keyColumn, m_key, db) ? WriteResult::Conflict : WriteResult::Missing;
    }
    if (!db->inTransaction() && !db->commit()) {
        reportSqlFailure(db->lastError(), QStringLiteral("COMMIT"), false);
        db->rollback();
        return WriteResult::Failed;
    }
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        m_values.insert(it.key().toUpper(), it.value());
    return WriteResult::Written;
}

bool askLeaveAfterOtherUserChange()
{
    const QString english =
        QStringLiteral("The record has been changed by another user and it is not allowed to be saved.\r\rDo you "
                       "wish to leave the window without saving your changes ?");
    return MSGBOX(GLT({QStringLiteral("Προσοχή"), QStringLiteral("Caution"), QStringLiteral("Caution")}),
                  GLT({QStringLiteral("Αλλος χρήστης έχει μεταβάλει την εγγραφή και δεν επιτρέπεται να σωθεί.\r\r"
                                      "Θέλετε να εγκαταλείψετε το παράθυρο χωρίς να σώσετε τις αλλαγές σας ;"),
                       english, english}),
                  QStringLiteral("*"), QStringLiteral("YN"), 2, true)
        .toBool();
}
