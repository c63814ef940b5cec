/*
 * Writes activity log rows to the table VeltoLog over the application connection and supplies the
 * statement that creates the table. installSqlActivityLog ties both sides together: the log gets a
 * store to write through, and the SQL layer gets a callback that turns its own events into log
 * entries.
 */
#include "sql/SqlActivityLog.h"

#include "sql/SqlConnection.h"
#include "sql/SqlDetails.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlQueries.h"
#include "sql/SqlStructureCheck.h"

bool SqlActivityLogStore::insertRow(const ActivityLogRow& row)
{
    // Without an application connection the row is dropped and the caller gets false; nothing is
    // queued for later.
    if (!appSqlConnection())
        return false;
    // Values are bound; the texts are cut to their columns so a long name
    // cannot make the row fail.
    SQLStatement insert(
        QStringLiteral("INSERT INTO VeltoLog ( LogDate, LogTime, Computer, UserID, ActionID, "
                       "TableName, Descr ) VALUES ( ?, ?, ?, ?, ?, ?, ? )"),
        nullptr,
        {DATE2SQL(row.date), row.time.left(8), row.computer.left(20).trimmed(),
         QVariant(row.userId), QVariant(row.action), row.table.left(50).trimmed(),
         row.description.left(200).trimmed()});
    const bool ok = insert.VELTOSQLEXECUTE();
    insert.FreeStmt(0);
    return ok;
}

bool SqlActivityLogStore::tableExists()
{
    return VELTOSQLTABLEEXISTS(QStringLiteral("VeltoLog"));
}

QString veltoLogCreateStatement()
{
    // The widths 8, 20, 50 and 200 match the cuts insertRow makes, so a change here needs the same
    // change there.
    return QStringLiteral("CREATE TABLE VeltoLog ( ") +
           appSqlDialect().identityKeyColumn(QStringLiteral("ID")) +
           QStringLiteral(", LogDate VARCHAR(23), LogTime VARCHAR(8) DEFAULT ' ' NOT NULL, "
                          "Computer VARCHAR(20) DEFAULT ' ' NOT NULL, UserID INTEGER DEFAULT 0 NOT NULL, "
                          "ActionID INTEGER DEFAULT 0 NOT NULL, TableName VARCHAR(50) DEFAULT ' ' NOT NULL, "
                          "Descr VARCHAR(200) DEFAULT ' ' NOT NULL )");
}

bool SqlActivityLogStore::createTable()
{
    return appSqlConnection() && VELTOSQLSTATEMENT(veltoLogCreateStatement());
}

void installSqlActivityLog()
{
    VELTOLOG::setStore(std::make_shared<SqlActivityLogStore>());
    // The log object is looked up at each call, so events that come while it is null are dropped.
    // The key is narrowed to 32 bits.
    setSqlActivityLogger([](int action, const QString& table, qint64 key, const QString& text) {
        if (AppVeltoLog)
            AppVeltoLog->AUTOLOG(action, table, static_cast<qint32>(key), text);
    });
}
