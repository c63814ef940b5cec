#include "platform/sqlite/SqliteTypedStatement.h"

#include <QByteArray>
#include <QFile>
#include <sqlite3.h>

#include "platform/sqlitefiles/SqliteOwnFiles.h"
#include "platform/system/CancelHandle.h"

namespace {

odbc::Error sqliteError(sqlite3* db, int code)
{
    odbc::Error error = odbc::Error::local(
        QStringLiteral("HY000"), db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code)));
    error.records.first().nativeError = db ? sqlite3_extended_errcode(db) : code;
    return error;
}

// Attaching another file could make one; nothing else is refused (the
// connection is read-only and has no function that writes).
int authorize(void*, int action, const char*, const char*, const char*, const char*)
{
    return action == SQLITE_ATTACH || action == SQLITE_DETACH ? SQLITE_DENY : SQLITE_OK;
}

struct Handles {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    CancelHandle* cancel = nullptr;
    ~Handles()
    {
        if (cancel)
            cancel->uninstall();
        sqlite3_finalize(statement);
        sqlite3_close_v2(db);
    }
};

} // namespace

odbc::Error sqliteTypedStatement(const QString& database, const QString& extension, const QString& statement,
                                 SqliteTypedMode mode, CancelHandle& cancel, SqliteTypedRefusal* refusal)
{
    *refusal = SqliteTypedRefusal::None;
    Handles handles;
    const int flags = mode == SqliteTypedMode::Write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    sqliteownfiles::install();
    int rc = sqlite3_open_v2(QFile::encodeName(database).constData(), &handles.db, flags, nullptr);
    if (rc != SQLITE_OK)
        return sqliteError(handles.db, rc);
    sqlite3* db = handles.db;
    // Nothing of the file's own making (a trigger, a view, an index) calls a
    // function that is not marked innocuous.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (!cancel.install([db] { sqlite3_interrupt(db); }))
        return sqliteError(nullptr, SQLITE_INTERRUPT);
    handles.cancel = &cancel;
    sqlite3_busy_timeout(handles.db, 5000);
    if (!extension.isEmpty()) {
        // Loading is switched on for this one call from C, never for SQL.
        sqlite3_db_config(handles.db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
        char* message = nullptr;
        rc = sqlite3_load_extension(handles.db, QFile::encodeName(extension).constData(), nullptr, &message);
        sqlite3_free(message);
        sqlite3_db_config(handles.db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    }
    sqlite3_set_authorizer(handles.db, authorize, nullptr);

    const QByteArray text = statement.toUtf8();
    const char* tail = nullptr;
    rc = sqlite3_prepare_v2(handles.db, text.constData(), int(text.size()), &handles.statement, &tail);
    if (rc != SQLITE_OK)
        return sqliteError(handles.db, rc);
    // What follows the first statement must be blanks and comments only, as
    // SQLite itself reads them.
    if (tail && *tail) {
        sqlite3_stmt* second = nullptr;
        rc = sqlite3_prepare_v2(handles.db, tail, -1, &second, nullptr);
        const bool more = rc != SQLITE_OK || second;
        sqlite3_finalize(second);
        if (more) {
            *refusal = SqliteTypedRefusal::SeveralStatements;
            return {};
        }
    }
    if (mode == SqliteTypedMode::Compile || !handles.statement)
        return {};
    if (mode == SqliteTypedMode::ReadOnly && !sqlite3_stmt_readonly(handles.statement)) {
        *refusal = SqliteTypedRefusal::Writes;
        return {};
    }
    if (cancel.cancelled())
        return sqliteError(nullptr, SQLITE_INTERRUPT);
    while ((rc = sqlite3_step(handles.statement)) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE ? odbc::Error() : sqliteError(handles.db, rc);
}
