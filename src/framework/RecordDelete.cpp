/*
 * Deletes a record and everything that hangs on it in one transaction, and offers the messages and
 * the log entry that go with it. In deleteRecordWithDetails a single flag carries the outcome from
 * step to step: the caller's cascade, the detail tables, the row itself, the check for rows that
 * must keep it, then the log entries. The first failure skips the remaining steps and ends in a
 * rollback. Open lists hear of the change only after the commit.
 */
#include "framework/RecordDelete.h"

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/RowChanges.h"

#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"

namespace {

RecordActivityLogger g_recordLogger;

} // namespace

bool runInTransaction(odbc::Connection& db, const QString& sql, const QVariantList& params, qint64* rows)
{
    // The row count is taken before the cursor is closed, and a failed statement leaves `rows`
    // untouched, so callers set it beforehand.
    odbc::Statement st(db);
    if (!st.execute(sql, params)) {
        reportSqlFailure(st.lastError(), sql, false);
        return false;
    }
    if (rows)
        *rows = st.rowsAffected();
    st.closeCursor();
    return true;
}

void setRecordActivityLogger(RecordActivityLogger logger)
{
    g_recordLogger = std::move(logger);
}

bool recordActivityLog(int action, const QString& table, qint64 key, const QString& description)
{
    // An installed logger replaces AppVeltoLog completely, and its false answer undoes the
    // deletion that asked for the entry.
    if (g_recordLogger)
        return g_recordLogger(action, table, key, description);
    // The program's log object writes through the store the data floor
    // installed at start-up; without one nothing is logged.
    return !AppVeltoLog || AppVeltoLog->AUTOLOG(action, table, static_cast<qint32>(key), description);
}

DeleteResult deleteRecordWithDetails(const QString& table, const QString& keyColumn, const QVariant& key,
                                     const SqlDetails& details, int action, const QString& description,
                                     const std::function<bool()>& cascade, const SqlDetails& keptBy)
{
    odbc::Connection* db = appSqlConnection();
    if (!db || !db->isOpen())
        return DeleteResult::Failed;
    db->beginTransaction();
    // No cascade counts as success. One that answers false skips every later step and reaches the
    // rollback below.
    bool ok = !cascade || cascade();
    for (const SqlDetail& detail : details) {
        if (!ok)
            break;
        QString sql = QStringLiteral("DELETE FROM ") + detail.table + QStringLiteral(" WHERE ") + detail.keyColumn +
                      QStringLiteral(" = ?");
        // The condition joins the statement as plain SQL: table LINES, key column ORDERID and
        // condition KIND = 2 give DELETE FROM LINES WHERE ORDERID = ? AND KIND = 2. A condition
        // containing OR needs its own brackets, because AND binds tighter.
        if (!detail.condition.isEmpty())
            sql += QStringLiteral(" AND ") + detail.condition;
        if (!(ok = runInTransaction(*db, sql, {key})))
            break;
    }
    qint64 rows = 0;
    if (ok)
        ok = runInTransaction(*db,
                 QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + keyColumn +
                     QStringLiteral(" = ?"),
                 {key}, &rows);
    // Looked at again after the DELETE: a detail row written before it is
    // seen now, and one written after it waits for this transaction's end.
    bool kept = false;
    // The check is pointless when no row was deleted. An empty answer means the check itself
    // failed, which counts as a failure and not as "no details".
    if (ok && rows > 0 && !keptBy.isEmpty()) {
        const std::optional<bool> found = sqlDetailsExist(*db, key, keptBy);
        ok = found.has_value();
        kept = found.value_or(false);
    }
    // The rollback also brings back the detail rows deleted above, so it must come before any
    // return.
    if (kept) {
        db->rollback();
        return DeleteResult::KeptByDetails;
    }
    for (const SqlDetail& detail : details)
        if (ok)
            ok = recordActivityLog(SQL_LOG_DETAILS_DELETED, detail.table, key.toLongLong(), QString());
    // A row that was already missing gets no entry of its own, though its detail tables were
    // logged above.
    if (ok && rows > 0)
        ok = recordActivityLog(action, table, key.toLongLong(), description);
    if (ok && !db->commit()) {
        reportSqlFailure(db->lastError(), QStringLiteral("COMMIT"), false);
        db->rollback();
        return DeleteResult::Failed;
    }
    if (!ok) {
        // The failed step may have ended the transaction or lost the connection, and then there is
        // nothing left to roll back.
        if (db->inTransaction() && !db->isLost())
            db->rollback();
        return DeleteResult::Failed;
    }
    // Announced after the commit, so a list that reads again finds the final state. Detail tables
    // are named without a key, since the key at hand is the master row's.
    for (const SqlDetail& detail : details)
        noteRowChanged(detail.table);
    noteRowChanged(table, key);
    return rows > 0 ? DeleteResult::Deleted : DeleteResult::Missing;
}

void tellMasterRowGone(const QString& table, const QVariant& key)
{
    // Table and key are captured by value because the message may be shown after this function has
    // returned.
    odbc::whenNoWorkHeld([table, key] {
        noteRowChanged(table, key);
        MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
               greekOrEnglish(QStringLiteral("Η εγγραφή στην οποία ανήκει η καταχώρηση δεν υπάρχει πλέον: "
                                             "διαγράφηκε από άλλο σταθμό εργασίας.") +
                                  CR + QStringLiteral("Η καταχώρηση δεν αποθηκεύτηκε."),
                              QStringLiteral("The record this entry belongs to no longer exists: another "
                                             "workstation deleted it.") +
                                  CR + QStringLiteral("The entry was not saved.")),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    });
}

bool confirmRecordDeletion()
{
    // Greek puts the warning in the caption, while English puts it in the first line of the text.
    return MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή, Η Εγγραφή Θα Διαγραφεί"), QStringLiteral("Caution")),
                  greekOrEnglish(QStringLiteral("Θέλετε Να Προχωρήσουμε ;"),
                                 QStringLiteral("This record is about to be deleted") + CR +
                                     QStringLiteral("Are you sure ?")),
                  QStringLiteral("?"), QStringLiteral("YN"), 2, true)
        .toBool();
}
