#include "framework/RecordRow.h"

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/RowChanges.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlTable.h"

namespace {

// For a name already in upper case: the search that ignores case costs more
// than the rest of the comparison on a row of a hundred columns.
bool isAuditUpper(const QString& upper) {
    return upper.contains(QLatin1String("LASTUSER")) || upper.contains(QLatin1String("LASTUPDATE")) ||
           upper.contains(QLatin1String("LASTTIME"));
}

odbc::Connection* connectionOrApp(odbc::Connection* connection) {
    return connection ? connection : appSqlConnection();
}

// Ends the work of a statement run outside a transaction.
void endImplicit(odbc::Connection& connection, bool ok) {
    connection.finishImplicit(ok);
}

bool isWholeNumber(const QVariant& value) {
    const int type = value.typeId();
    return type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong ||
           type == QMetaType::ULongLong;
}

} // namespace

bool isAuditColumn(const QString& column) {
    return isAuditUpper(column.toUpper());
}

bool RecordRow::read(const QVariant& key, odbc::Connection* connection) {
    return readRow(key, connection, true);
}

bool RecordRow::readRow(const QVariant& key, odbc::Connection* connection, bool endWork) {
    m_key = key;
    m_columns.clear();
    m_values.clear();
    m_set.reset();
    m_readFailed = false;
    odbc::Connection* db = connectionOrApp(connection);
    if (!db)
        return false;
    auto set = std::make_shared<SQLTable>(db);
    set->setReadLeftOpen(!endWork);
    // A number key is bound, so every row of the table is read by one
    // statement text, whose result columns the connection keeps; a text key
    // stays a literal, which the server takes as the column's own type.
    if (isWholeNumber(key))
        set->Where(m_keyColumn + QStringLiteral(" = ?"), {key});
    else
        set->Where(m_keyColumn + QStringLiteral(" = ") + ASSQLSTRING(key));
    if (!set->open(m_table, {}, db)) {
        m_readFailed = true;
        endImplicit(*db, false);
        reportSqlFailure(set->ErrInfo(), set->selectText(), true);
        return false;
    }
    // Every row is fetched, so the cursor is closed before the read ends.
    const qint64 rows = set->LastRec();
    if (endWork)
        endImplicit(*db, true);
    if (rows < 1)
        return false;
    set->GoTop();
    m_values.reserve(set->FCount());
    for (int i = 1; i <= set->FCount(); ++i) {
        m_columns << set->FieldName(i);
        m_values.insert(set->FieldNameUpper(i), set->GetData(i));
    }
    const int keyPosition = set->FieldPos(m_keyColumn);
    if (keyPosition > 0)
        set->SetPrimaryKey(keyPosition);
    m_set = std::move(set);
    return true;
}

bool RecordRow::RECORDEXISTS(const QString& table, const QString& keyColumn, const QVariant& key,
                             odbc::Connection* connection) {
    odbc::Connection* db = connectionOrApp(connection);
    if (!db)
        return false;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table +
                        QStringLiteral(" WHERE ") + keyColumn + QStringLiteral(" = ?");
    odbc::Statement st(*db);
    const bool ok = st.execute(sql, {key}) && st.next();
    const qint64 n = ok ? st.getInt64(0) : -1;
    st.closeCursor();
    endImplicit(*db, ok);
    if (!ok)
        reportSqlFailure(st.lastError(), sql, true);
    return n == 1;
}

std::optional<bool> RecordRow::CHANGESFOUND(odbc::Connection* connection) const {
    return comparedWithStored(connection, true);
}

std::optional<bool> RecordRow::comparedWithStored(odbc::Connection* connection, bool endWork) const {
    RecordRow fresh(m_table, m_keyColumn);
    if (!fresh.readRow(m_key, connection, endWork)) {
        if (fresh.m_readFailed)
            return std::nullopt; // reported; not known, so not written
        return false;            // a vanished row is the caller's other question
    }
    // Both rows are kept by upper-case column: compared key by key.
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        if (isAuditUpper(it.key()))
            continue;
        const QVariant& a = it.value();
        const QVariant b = fresh.m_values.value(it.key());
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

bool RecordRow::takeStoredRowAsRead(odbc::Connection* connection) {
    RecordRow stored(m_table, m_keyColumn);
    if (!stored.read(m_key, connection))
        return false;
    *this = std::move(stored);
    return true;
}

RecordRow::WriteResult RecordRow::write(const QHash<QString, QVariant>& changes,
                                        odbc::Connection* connection) {
    const WriteResult result = writeChanges(changes, connection);
    // Open lists of the table show the row as stored: the entries written
    // (the row was as read, so only those columns changed), or what the other
    // workstation left when the write found the row changed (any column).
    if (result == WriteResult::Written)
        noteRowChanged(m_table, m_key, changes.keys());
    else if (result == WriteResult::Conflict || result == WriteResult::Missing)
        noteRowChanged(m_table, m_key);
    return result;
}

RecordRow::WriteResult RecordRow::writeChanges(const QHash<QString, QVariant>& changes,
                                               odbc::Connection* connection) {
    odbc::Connection* db = connectionOrApp(connection);
    if (!db || !m_set || m_set->connection() != db)
        return WriteResult::Failed;
    if (changes.isEmpty())
        return WriteResult::Unchanged;
    // A column the window does not write may have changed elsewhere as well:
    // the whole row is compared first, as the conflict question says. When it
    // cannot be read (a lost connection: the user was asked whether to connect
    // again) nothing is written; the entries stay for the user's next save.
    // The row is read again in the write's own transaction: one transaction
    // for the comparison and the write, as a client of the server sends them.
    const std::optional<bool> changed = comparedWithStored(db, false);
    if (!changed)
        return WriteResult::Failed;
    if (*changed) {
        endImplicit(*db, false);
        return WriteResult::Conflict;
    }
    bool stamps = false;
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        if (isAuditColumn(it.key())) {
            m_set->FieldPut(it.key(), it.value());
            stamps = true;
        }
    if (stamps && !m_set->takeServerValuesAsRead()) {
        endImplicit(*db, false);
        if (RECORDEXISTS(m_table, m_keyColumn, m_key, db)) {
            reportSqlFailure(m_set->ErrInfo(), m_set->lastStatement(), false);
            return WriteResult::Failed;
        }
        return WriteResult::Missing;
    }
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        if (!isAuditColumn(it.key()) && !m_set->FieldPut(it.key(), it.value())) {
            endImplicit(*db, false);
            reportSqlFailure(
                odbc::Error::local(
                    QStringLiteral("42S22"),
                    QStringLiteral("Column '%1' not found in table %2").arg(it.key(), m_table)),
                QString(), false);
            return WriteResult::Failed;
        }
    if (!m_set->Update()) {
        endImplicit(*db, false);
        if (m_set->lastWriteConflict())
            return m_set->lastWriteResult() == odbc::WriteResult::Deleted ? WriteResult::Missing
                                                                          : WriteResult::Conflict;
        if (m_set->lastWriteResult() == odbc::WriteResult::Refused) {
            VELTOWARNINGBOX(m_set->ErrInfo().message());
            return WriteResult::Failed;
        }
        // Another program holding the embedded database's file: the user may
        // have the write tried again, the entries as they are.
        switch (askRetryWhenBusy(m_set->ErrInfo())) {
        case BusyAnswer::Retry:
            return writeChanges(changes, connection);
        case BusyAnswer::GaveUp:
            return WriteResult::Failed;
        case BusyAnswer::NotBusy:
            break;
        }
        reportSqlFailure(m_set->ErrInfo(), m_set->lastStatement(), false);
        return WriteResult::Failed;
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

bool askLeaveAfterOtherUserChange() {
    const QString english = QStringLiteral(
        "The record has been changed by another user and it is not allowed to be saved.\r\rDo you "
        "wish to leave the window without saving your changes ?");
    return MSGBOX(
               GLT({QStringLiteral("Προσοχή"), QStringLiteral("Caution"),
                    QStringLiteral("Caution")}),
               GLT({QStringLiteral(
                        "Αλλος χρήστης έχει μεταβάλει την εγγραφή και δεν επιτρέπεται να σωθεί.\r\r"
                        "Θέλετε να εγκαταλείψετε το παράθυρο χωρίς να σώσετε τις αλλαγές σας ;"),
                    english, english}),
               QStringLiteral("*"), QStringLiteral("YN"), 2, true)
        .toBool();
}
