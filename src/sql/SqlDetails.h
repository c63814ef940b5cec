// Detail rows of a master record: whether any exist, and deleting them.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// One table that holds detail rows: its name, the column that holds the
// master's key, and a further condition (SQL text of the program's own) or "".
struct SqlDetail {
    QString table;
    QString keyColumn;
    QString condition;
};
using SqlDetails = QList<SqlDetail>;

// True when a detail table has a row for the key; stops at the first one.
bool CHECKFORSQLDETAILS(const QVariant& key, const SqlDetails& details);

namespace odbc {
class Connection;
}
// The same question inside the caller's open transaction on `connection`;
// nothing (after the failure report) when a count failed.
std::optional<bool> sqlDetailsExist(odbc::Connection& connection, const QVariant& key,
                                    const SqlDetails& details);

// Inside the open transaction of a write that gives a master row a detail row
// (an appointment of a patient): keeps the master row stored until that
// transaction ends, so a delete of it waits and then finds the new detail row,
// and says whether it is still stored. On SQLite the transaction's write lock
// does the keeping once the transaction has written; asked before its first
// write, the answer still holds, since a delete committed after it makes that
// write fail. Failed after the failure report.
enum class MasterRow { Stored, Gone, Failed };
MasterRow holdMasterRow(odbc::Connection& connection, const QString& table, const QString& keyColumn,
                        const QVariant& key);
// Deletes the key's rows of every detail table in one transaction: all of
// them or, when one DELETE fails, none (after the failure report). True when
// everything was deleted; each table's deletion is then logged.
bool DELETESQLDETAILRECORDS(const QVariant& key, const SqlDetails& details);

// The activity log's entry for a change (action 6: detail rows deleted), set by
// the activity log when it is switched on.
using SqlActivityLogger =
    std::function<void(int action, const QString& table, qint64 key, const QString& text)>;
void setSqlActivityLogger(SqlActivityLogger logger);
inline constexpr int SQL_LOG_DETAILS_DELETED = 6;
