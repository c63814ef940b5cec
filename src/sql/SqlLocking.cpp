/*
 * Keeps two workstations from editing one record by storing a row per locked record in a lock
 * table. A request first scans for such a row, removes it when its session is dead and otherwise
 * names the holder; it then takes the dialect's own hold and inserts the lock row, where a unique
 * key settles a race. Unlocking deletes the row and then releases the hold. The session text last
 * written is shared by all objects, and the reconnect step uses it to find the lost session's
 * rows.
 */
#include "sql/SqlLocking.h"

#include "core/MessageBox.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlQueries.h"

namespace {
// The session this workstation's lock rows name, kept for a reconnect.
QString g_ownLockSession;
} // namespace

VELTOSQLLOCKING::VELTOSQLLOCKING(const QString& table, qint64 userId, const QString& userTable)
{
    INIT(table, userId, userTable);
}

void VELTOSQLLOCKING::INIT(const QString& table, qint64 userId, const QString& userTable)
{
    NUSERID = userId;
    CUSERTABLENAME = userTable;
    // Upper case gives "Patients" and "PATIENTS" the same lock rows, since the name is compared as
    // text.
    CCLIENTTABLENAME = table.toUpper();
}

QString VELTOSQLLOCKING::rowCondition(qint64 row) const
{
    return QStringLiteral("WHERE ") + CTABLECOLUMNNAME + QStringLiteral(" = ") + ASSQLSTRING(CCLIENTTABLENAME) +
           QStringLiteral(" AND ") + CROWCOLUMNNAME + QStringLiteral(" = ") + ASSQLSTRING(row);
}

QString VELTOSQLLOCKING::userName(qint64 userId) const
{
    return VELTOSQLSELECTSTRING(QStringLiteral("SELECT BaName FROM ") + CUSERTABLENAME + QStringLiteral(" WHERE BaId = ") +
                                ASSQLSTRING(userId));
}

QString VELTOSQLLOCKING::GETUSERNAME() const
{
    return userName(NUSERID);
}

bool VELTOSQLLOCKING::SCANROWLOCK(qint64 row) const
{
    odbc::Connection* connection = appSqlConnection();
    if (!connection)
        return false;
    // No report of its own: a scan that fails counts the row as free.
    odbc::Statement scan(*connection);
    const bool found = scan.execute(QStringLiteral("SELECT ") + CSESSIONCOLUMNNAME + QStringLiteral(" FROM ") +
                                    CLOCKTABLENAME + QLatin1Char(' ') + rowCondition(row)) &&
                       scan.next();
    const QString session = found ? scan.getString(0) : QString();
    scan.closeCursor();
    // A bare odbc::Statement does not pass through SQLStatement, so its work outside a transaction
    // is ended here by hand.
    if (!connection->isLost())
        connection->finishImplicit(true);
    if (!found)
        return false;
    if (SqlDialect::forConnection(*connection).lockSessionAlive(*connection, session, CCLIENTTABLENAME, row))
        return true;
    // The holder's session has ended (a crash, a lost connection): its lock goes.
    odbc::Statement drop(*connection);
    // The condition repeats the session just read, so a lock that another workstation has put in
    // place of the dead one meanwhile is not deleted. SQL equality never matches NULL, hence the
    // separate IS NULL form.
    const bool dropped =
        drop.execute(QStringLiteral("DELETE FROM ") + CLOCKTABLENAME + QLatin1Char(' ') + rowCondition(row) +
                         QStringLiteral(" AND ") +
                         (session.isEmpty() ? CSESSIONCOLUMNNAME + QStringLiteral(" IS NULL")
                                            : CSESSIONCOLUMNNAME + QStringLiteral(" = ?")),
                     session.isEmpty() ? QVariantList() : QVariantList{session});
    if (!connection->isLost())
        connection->finishImplicit(dropped);
    return false;
}

bool VELTOSQLLOCKING::CREATEROWLOCK(qint64 row)
{
    odbc::Connection* connection = appSqlConnection();
    if (!connection)
        return false;
    const SqlDialect& dialect = SqlDialect::forConnection(*connection);
    if (!dialect.holdRowLock(*connection, CCLIENTTABLENAME, row))
        return showHolder(row);
    // The session text is remembered in the same expression that writes it, so g_ownLockSession
    // equals the row's OL_Session, by which takeBackAfterReconnect() searches.
    SQLStatement insert(QStringLiteral("INSERT INTO ") + CLOCKTABLENAME + QStringLiteral(" ( ") + CTABLECOLUMNNAME +
                        QStringLiteral(", ") + CROWCOLUMNNAME + QStringLiteral(", ") + CUSERCOLUMNNAME +
                        QStringLiteral(", ") + CSESSIONCOLUMNNAME + QStringLiteral(" ) VALUES ( ") +
                        ASSQLSTRING(CCLIENTTABLENAME) + QStringLiteral(", ") + ASSQLSTRING(row) +
                        QStringLiteral(", ") + ASSQLSTRING(NUSERID) + QStringLiteral(", ") +
                        ASSQLSTRING(g_ownLockSession = dialect.lockSession(*connection)) + QStringLiteral(" )"));
    // Another workstation that locked the row a moment earlier wins (unique key of the lock table).
    bool taken = false;
    if (insert.executeAllowingUniqueViolation(&taken))
        return true;
    // Without its lock row the hold must not stay, or it would go on blocking a record that nobody
    // has locked.
    if (!connection->isLost())
        dialect.releaseRowLock(*connection, CCLIENTTABLENAME, row);
    if (taken)
        showHolder(row);
    return false;
}

bool VELTOSQLLOCKING::UNLOCKROW(qint64 row)
{
    // The condition names table and row but no session, so call this only for a row that this
    // object has locked.
    const bool ok =
        VELTOSQLSTATEMENT(QStringLiteral("DELETE FROM ") + CLOCKTABLENAME + QLatin1Char(' ') + rowCondition(row));
    if (odbc::Connection* connection = appSqlConnection(); connection && !connection->isLost())
        SqlDialect::forConnection(*connection).releaseRowLock(*connection, CCLIENTTABLENAME, row);
    return ok;
}

// The result is a constant false, so a refused lock request can return this call directly.
bool VELTOSQLLOCKING::showHolder(qint64 row) const
{
    const qint64 holder = VELTOSQLSELECTEXPRLONG(QStringLiteral("SELECT ") + CUSERCOLUMNNAME + QStringLiteral(" FROM ") +
                                                 CLOCKTABLENAME + QLatin1Char(' ') + rowCondition(row));
    VELTOWARNINGBOX(QStringLiteral("Η Εγγραφή Χρησιμοποιήται Από τον Χρήστη\r(") + QString::number(holder) +
                    QStringLiteral(")  ") + userName(holder).trimmed());
    return false;
}

void VELTOSQLLOCKING::takeBackAfterReconnect()
{
    odbc::Connection* connection = appSqlConnection();
    if (!connection || g_ownLockSession.isEmpty())
        return;
    const SqlDialect& dialect = SqlDialect::forConnection(*connection);
    const QString now = dialect.lockSession(*connection);
    if (now == g_ownLockSession)
        return;
    // The list is read to its end and the cursor closed before the loop, which runs other
    // statements on the same connection and changes the column this SELECT filters on.
    QList<QPair<QString, qint64>> held;
    odbc::Statement rows(*connection);
    // A static method cannot read the name members, so a change to CLOCKTABLENAME or the column
    // names must be repeated in these two statements.
    if (rows.execute(QStringLiteral("SELECT OL_TableName, OL_RowId FROM VELTOLOCKS WHERE OL_Session = ?"),
                     {g_ownLockSession}))
        while (rows.next())
            held << qMakePair(rows.getString(0), rows.getInt64(1));
    rows.closeCursor();
    connection->finishImplicit(true);
    for (const auto& [table, row] : held) {
        if (!dialect.holdRowLock(*connection, table, row))
            continue; // another session holds it already
        odbc::Statement move(*connection);
        const bool moved = move.execute(QStringLiteral("UPDATE VELTOLOCKS SET OL_Session = ? WHERE OL_TableName = ? "
                                                       "AND OL_RowId = ? AND OL_Session = ?"),
                                        {now, table, row, g_ownLockSession});
        move.closeCursor();
        connection->finishImplicit(moved);
    }
    // Set only after the loop, because the SELECT and each UPDATE still need the old text; the
    // next reconnect then starts from the new session.
    g_ownLockSession = now;
}

bool VELTOSQLLOCKING::LOCKROW(qint64 row)
{
    // The scan must come first: it clears a dead session's row, which would otherwise make the
    // INSERT fail on the unique key.
    if (SCANROWLOCK(row))
        return showHolder(row);
    return CREATEROWLOCK(row);
}
