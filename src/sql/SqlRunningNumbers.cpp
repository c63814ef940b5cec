/*
 * Gives out running numbers as the highest number present plus one. VELTOSQLINSERTNEWRECAA does
 * this inside a transaction: it waits for its turn, reads the maximum, inserts the row, reads its
 * key back and commits, and it starts over when another workstation was quicker. GETNEXTSQLCODE
 * and GETLASTSQLCODE only read and reserve nothing.
 */
#include "sql/SqlRunningNumbers.h"

#include <thread>

#include "core/Globals.h"
#include "core/MessageBox.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlSelect.h"
#include "sql/SqlTransaction.h"

namespace {

// Retry stands for a clash that a freshly read number can cure, GiveUp for a failure that would
// only repeat itself.
enum class Attempt { Done, Retry, GiveUp };

// Number columns may arrive as text or as a number, so " 12.00 " and 12.0 both give 12. Text that
// is no number gives 0. The way through double keeps whole numbers exact up to 2^53.
qint64 asNumber(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? qRound64(value.toString().trimmed().toDouble())
                                                : qRound64(value.toDouble());
}

} // namespace

// The scope and the further columns and values go into the SQL text as they are given. The values
// must match the columns in number and order, and the scope must be a complete condition without
// WHERE.
qint64 VELTOSQLINSERTNEWRECAA(const QString& table, const QString& keyColumn, const QString& numberColumn,
                              const QString& furtherColumns, const QString& furtherValues, const QString& scope)
{
    odbc::Connection* connection = appSqlConnection();
    if (!connection)
        return 0;
    VELTOSQLTRANSACTION transaction(connection, QStringLiteral("VELTO_SQL_NEW_AA"));
    transaction.LWAITSHOW = false;
    const QString scopeWhere = scope.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + scope;
    const QString scopeAnd = scope.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ") + scope;
    qint64 result = 0;

    auto attempt = [&]() -> Attempt {
        if (!transaction.OPEN())
            return Attempt::GiveUp;
        // Workstations numbering the same scope take turns; the unique index
        // stays the guard where the server has no such turn-taking.
        const QString serialize = SqlDialect::forConnection(*connection).serializeStatement();
        if (!serialize.isEmpty()) {
            // The turn is bound to a text such as "ORDERS|BRANCH = 2", so different scopes do not
            // wait for each other. The table name is put in capitals but the scope is not, so
            // callers have to write the same scope in the same way to share a turn. It must come
            // before MAX is read, or two workstations could read the same maximum.
            SQLSelect turn(serialize, connection, {table.toUpper() + QLatin1Char('|') + scope});
            const bool ok = turn.VELTOSQLEXECUTE();
            turn.Close();
            if (!ok) {
                transaction.CLOSE(false);
                return Attempt::GiveUp;
            }
        }
        SQLSelect next(QStringLiteral("SELECT MAX( ") + numberColumn + QStringLiteral(" ) + 1 FROM ") + table +
                       scopeWhere);
        if (!next.VELTOSQLEXECUTE()) {
            transaction.CLOSE(false);
            return Attempt::GiveUp;
        }
        const qint64 number = next.Found() ? asNumber(next.GETSQLDATA(1, 1)) : 1;
        next.Close();

        QString columns = numberColumn;
        QString values = ASSQLSTRING(number);
        if (!furtherColumns.trimmed().isEmpty()) {
            columns += QStringLiteral(", ") + furtherColumns;
            values += QStringLiteral(", ") + furtherValues;
        }
        SQLStatement insert(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" ( ") + columns +
                            QStringLiteral(" ) VALUES ( ") + values + QStringLiteral(" )"));
        bool taken = false;
        // Without turns, two workstations may both read 41 and both insert 42. The second one
        // meets the unique index, rolls back, reads 42 on its next attempt and inserts 43. A lost
        // connection is not retried.
        if (!insert.executeAllowingUniqueViolation(&taken)) {
            transaction.CLOSE(false);
            return taken && !connection->isLost() ? Attempt::Retry : Attempt::GiveUp;
        }
        if (insert.NumSuccessfulRows() == 0)
            return transaction.CLOSE(false) ? Attempt::Retry : Attempt::GiveUp;

        // Read before the commit, so a key that cannot be told for certain can still be undone:
        // any count other than one row rolls the insert back.
        SQLSelect readBack(QStringLiteral("SELECT ") + keyColumn + QStringLiteral(" FROM ") + table +
                           QStringLiteral(" WHERE ") + numberColumn + QStringLiteral(" = ") + ASSQLSTRING(number) +
                           scopeAnd);
        if (!readBack.VELTOSQLEXECUTE()) {
            transaction.CLOSE(false);
            return Attempt::GiveUp;
        }
        if (readBack.RecCount() != 1) {
            readBack.Close();
            return transaction.CLOSE(false) ? Attempt::Retry : Attempt::GiveUp;
        }
        const qint64 key = asNumber(readBack.GETSQLDATA(keyColumn, 0));
        readBack.Close();
        // The commit is checked: a row that did not reach the database has no key.
        if (!transaction.CLOSE(true))
            return connection->isLost() ? Attempt::GiveUp : Attempt::Retry;
        result = key;
        return Attempt::Done;
    };

    // The bound is included, so a limit of 10 allows 11 attempts.
    for (int counter = 0; counter <= VELTO_SQL_NEW_AA_ATTEMPTS; ++counter) {
        const Attempt outcome = attempt();
        if (outcome == Attempt::Done)
            return result;
        if (outcome == Attempt::GiveUp)
            return 0;
        std::this_thread::yield();
    }
    // Reached only when each attempt ended in a clash; after GiveUp the function has already
    // returned without this message.
    MSGBOX(GLFORCEENGLISH ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"),
           GLFORCEENGLISH ? QStringLiteral("Attempt Time Expired...") : QStringLiteral("Ο χρόνος προσπάθειας έληξε..."),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
    return 0;
}

// Two callers may get the same number until one of them has written its row.
qint64 GETNEXTSQLCODE(const QString& table, const QString& column, const QString& condition)
{
    // MAX ignores NULLs on every server (a descending order puts them first on some).
    QString sql = QStringLiteral("SELECT MAX( ") + column + QStringLiteral(" ) FROM ") + table;
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    SQLSelect select(sql);
    qint64 next = 1;
    // MAX over no rows still returns one row, holding NULL, so Found() alone is not enough. In
    // that case, and after a failed query, the result stays 1.
    if (select.VELTOSQLEXECUTE() && select.Found() && !select.GetData(1).isNull())
        next = asNumber(select.GetData(1)) + 1;
    select.Close();
    if (select.connection() && !select.connection()->isLost())
        select.connection()->finishImplicit(true);
    return next;
}

// With 41 as the highest number the next is 42 and the result 41; an empty table gives 0.
qint64 GETLASTSQLCODE(const QString& table, const QString& column, const QString& condition)
{
    return GETNEXTSQLCODE(table, column, condition) - 1;
}
