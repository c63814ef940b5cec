// Deleting a code of the code-table window: the reference check, the question
// and the delete in either storage mode.
#include <QApplication>
#include <QVariantMap>

#include "core/ActivityLog.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "framework/DbfServer.h"
#include "framework/RecordDelete.h"
#include "grid/VeltoBBrowser.h"
#include "lookup/FindHelpFiles.h"
#include "model/TableDefs.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"
#include "sql/SqlTable.h"

namespace {

// Does nothing without an open transaction or on a lost connection, so a failure path can call it
// without first finding out what failed.
void rollBack(odbc::Connection& db)
{
    if (db.inTransaction() && !db.isLost())
        db.rollback();
}

} // namespace

// Answers true when the selected code is still referred to. Without a selected row it answers
// false, which CANBEDELETED turns into true, so a caller has to test for a selection itself as
// DELETEBUTTON does.
bool VELTOFINDHELPFILES::CHECKFORDETAILS()
{
    const QVariant code = currentCode();
    if (!code.isValid())
        return false;
    if (sqlTable())
        return CHECKFORSQLDETAILS(code, ADETAILINFORMATION);
    // The leading :: picks the global function; the plain name would find this method instead.
    return ::CHECKFORDETAILS(code, ADBFDETAILINFORMATION);
}

bool VELTOFINDHELPFILES::CANBEDELETED()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool details = CHECKFORDETAILS();
    QApplication::restoreOverrideCursor();
    return !details;
}

void VELTOFINDHELPFILES::showInUseMessage()
{
    VELTOWARNINGBOX(GLT({QStringLiteral("Η εγγραφή δεν μπορεί να διαγραφεί") + CR +
                             QStringLiteral("Υπάρχουν συνδεδεμένες πληροφορίες"),
                         QStringLiteral("This record cannot be deleted") + CR +
                             QStringLiteral("Connected information were found"),
                         QStringLiteral("0003 - This record cannot be deleted") + CR +
                             QStringLiteral("Connected information were found")}));
}

// The check before the question only spares the user a pointless confirmation. In SQL mode a
// reference can still appear while the question is open, so deleteSqlRow tests again within the
// delete and its outcome selects the message.
bool VELTOFINDHELPFILES::DELETEBUTTON()
{
    const QVariant code = currentCode();
    if (!code.isValid())
        return false;
    if (!CANBEDELETED()) {
        showInUseMessage();
        return false;
    }
    const QString title = GLT({QStringLiteral("Προσοχή"), QStringLiteral("Caution"), QStringLiteral("Caution")});
    const QString text =
        GLT({QStringLiteral("Η εγγραφή θα διαγραφεί\rΠριν προχωρήσετε, σιγουρευτείτε οτι η εγγραφή\r"
                            "δεν επηρεάζει τα υπόλοιπα αρχεία της εφαρμογής\rΘέλετε να συνεχίσετε ;"),
             QStringLiteral("This record is about to be deleted\rBefore you proceed please make certain that by "
                            "deleting\rthis record you do not affect other application data\rDo you wish to "
                            "continue ?"),
             QStringLiteral("0002 - This record is about to be deleted\rBefore you proceed please make certain "
                            "that by deleting\rthis record you do not affect other application data\rDevam etmek "
                            "istiyor musunuz ?")});
    if (!MSGBOX(title, text, QStringLiteral("?"), QStringLiteral("YN"), 2, true).toBool())
        return false;

    bool deleted = false;
    if (sqlTable()) {
        // Composed before the delete, while the row is still selected and its name can be read. It
        // stays empty when activity logging is off.
        QString description;
        if (AppActivityLogOn && AppVeltoLog)
            description = AppVeltoLog->GETEXPRESSION(tableClass())(
                QVariantMap{{QStringLiteral("BAID"), code}, {QStringLiteral("BANAME"), currentName()}});
        // The row to stand on afterwards: the one below the deleted one, else the one above.
        const int row = LIST->currentRecord();
        // Read now, because the search below rebuilds the list. With five rows, deleting row 2
        // picks the code of row 3, and deleting row 4 picks that of row 3. A sole row leaves this
        // invalid.
        QVariant next;
        if (row + 1 < listedRows())
            next = LIST->fieldValue(row + 1, codeColumn());
        else if (row > 0)
            next = LIST->fieldValue(row - 1, codeColumn());
        const DeleteOutcome outcome = deleteSqlRow(code, description);
        if (outcome == DeleteOutcome::Referenced)
            showInUseMessage();
        else if (outcome == DeleteOutcome::Guarded)
            showGuardMessage();
        deleted = outcome == DeleteOutcome::Deleted;
        // Runs after a failed delete too, so the list also shows what other workstations changed
        // meanwhile. The selection then goes to the neighbour, or back to the same code if it was
        // not deleted.
        SEARCHBUTTON();
        GOKEY(deleted ? next : code);
    } else {
        deleted = deleteDbfRow();
    }
    LIST->setFocus();
    ENABLEDISABLECONTROLS();
    return deleted;
}

// A delete that affects no row does not say why. The reason is therefore asked afterwards in a
// fixed order: first a reference, then whether the row still exists.
VELTOFINDHELPFILES::DeleteOutcome VELTOFINDHELPFILES::deleteSqlRow(const QVariant& code,
                                                                   const QString& description)
{
    odbc::Connection* db = appSqlConnection();
    const TableDef* def = sqlTable() ? findModelTable(sqlTable()->className()) : nullptr;
    if (!db || !db->isOpen() || !def)
        return DeleteOutcome::Failed;
    const QString table = QString::fromLatin1(def->sqlName);
    const QString key = def->keyColumn();
    // Table and column names are the program's own; the code is bound.
    QString sql = QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + key + QStringLiteral(" = ?");
    // Values must follow the order of the question marks in the text. With two details the
    // statement has the form DELETE ... = ? AND NOT EXISTS (... = ?) AND NOT EXISTS (... = ?), and
    // the code is bound three times. A detail's condition is added as plain text without values,
    // so it must not contain a question mark of its own.
    QVariantList params{code};
    for (const SqlDetail& detail : ADETAILINFORMATION) {
        sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ") + detail.table + QStringLiteral(" WHERE ") +
               detail.keyColumn + QStringLiteral(" = ?");
        if (!detail.condition.isEmpty())
            sql += QStringLiteral(" AND ") + detail.condition;
        sql += QLatin1Char(')');
        params << code;
    }
    // The guard stands last in the statement, so its values are appended last. If its text is
    // empty, its values are dropped as well.
    QVariantList guardParams;
    const QString guard = deleteGuard(&guardParams);
    if (!guard.isEmpty()) {
        sql += QStringLiteral(" AND ") + guard;
        params << guardParams;
    }
    db->beginTransaction();
    // Deletes of one table wait for each other, so a guard such as "not the
    // last row" counts what the other workstation left.
    const QString serialize = appSqlDialect().serializeStatement();
    // The bound value contains the table name, so the wait concerns deletes of this table. A
    // dialect with an empty statement skips the step.
    if (!serialize.isEmpty() &&
        !runInTransaction(*db, serialize, {QStringLiteral("code table ") + table})) {
        rollBack(*db);
        return DeleteOutcome::Failed;
    }
    // Zero rows is a valid answer and leads to the questions below; only a statement that fails
    // returns Failed here.
    qint64 rows = 0;
    if (!runInTransaction(*db, sql, params, &rows)) {
        rollBack(*db);
        return DeleteOutcome::Failed;
    }
    if (rows > 0) {
        // The log entry goes with the delete: both are stored or neither.
        if (!recordActivityLog(LOG_DELETE, table, code.toLongLong(), description)) {
            rollBack(*db);
            return DeleteOutcome::Failed;
        }
        // If the commit fails, neither the delete nor its log entry may remain, so both are rolled
        // back together.
        if (!db->commit()) {
            reportSqlFailure(db->lastError(), QStringLiteral("COMMIT"), false);
            rollBack(*db);
            return DeleteOutcome::Failed;
        }
        return DeleteOutcome::Deleted;
    }
    // Ends the delete's transaction before the reason is looked up, so the queries below run
    // outside it.
    rollBack(*db);
    // Nothing deleted: say why.
    if (CHECKFORSQLDETAILS(code, ADETAILINFORMATION))
        return DeleteOutcome::Referenced;
    odbc::Statement st(*db);
    const QString exists = QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + key +
                           QStringLiteral(" = ?");
    if (!st.execute(exists, {code})) {
        reportSqlFailure(st.lastError(), exists, true);
        return DeleteOutcome::Failed;
    }
    const bool stillThere = st.next() && st.getInt64(0) > 0;
    st.closeCursor();
    db->commit();
    // Guarded is a conclusion, not a test: the row exists, no reference was found, and yet the
    // delete did not take it.
    return stillThere ? DeleteOutcome::Guarded : DeleteOutcome::Missing;
}

// Works through the table's current record, so the order and the position have to be restored for
// the list afterwards.
bool VELTOFINDHELPFILES::deleteDbfRow()
{
    VELTODBSERVER* table = dbfTable();
    const QVariant code = currentCode();
    if (!table || !code.isValid())
        return false;
    // Stand on the selected record: the code order finds it.
    const int order = table->order();
    table->setOrder(1);
    const bool found = table->seek(code) && table->found();
    bool deleted = false;
    if (found)
        deleted = table->VELTODELETE();
    // The delete may have moved the table, so the record it now stands on is noted and sought
    // again once the earlier order is back.
    const qint64 standing = table->recNo();
    table->setOrder(order);
    table->goTo(standing);
    // Read before the list is refreshed, as the list works on the same table. At end of file there
    // is no row to select and the value stays invalid.
    const QVariant next = table->eof() ? QVariant() : table->fieldGet(QStringLiteral("F_CODE"));
    LIST->REFRESH();
    LIST->knownRows(true);
    GOKEY(next);
    return deleted;
}
