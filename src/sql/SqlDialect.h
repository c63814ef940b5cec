// What differs between the database servers the program runs on, in one class
// per server, chosen once per connection from SQLGetInfo(SQL_DBMS_NAME).
// Statement texts never test the server themselves; they ask the dialect.
#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcError.h"
#include "sql/SqlCondition.h"
#include "sql/StatementText.h"

namespace odbc {
class Connection;
}
class CancelHandle;

// One column of a table as the server's catalogue describes it.
struct SqlColumnInfo {
    QString name;     // as stored (PostgreSQL: lower case)
    QString typeName; // upper case, without length: "VARCHAR", "NUMERIC", "INTEGER", ...
    int length = 0;   // characters or digits; 0 when the type has none
    int decimals = 0;
};

// What became of a statement an administrator typed (SqlDialect::compileTyped,
// runTypedReadOnly).
struct TypedStatementOutcome {
    enum class Refusal {
        None,
        SeveralStatements,      // more than one statement: nothing ran
        MayWrite,               // not a statement that only reads: it did not run
        ReachesPastTheStatement, // calls `detail`, a function that acts past the statement: not sent
        // read-only: calls `detail`, functions outside the server's catalogue
        // or not marked read-only (volatile) by the server: not run
        CallsFunctionsThatMayAct,
        FunctionsNotKnown,       // read-only: what it calls could not be found out (`detail` says why): not run
    };
    Refusal refusal = Refusal::None;
    QString detail;
    odbc::Error error; // the server's, when it failed
    bool ok() const { return refusal == Refusal::None && error.isEmpty(); }
};

// How a typed statement is to go (SqlDialect::typedStatement).
enum class TypedStatementRun {
    Compile,  // checked by the server, nothing run
    ReadOnly, // run where nothing can be written
    Commit,   // a writing statement the user agreed to: run and committed
};
// A typed statement ready to go on a worker thread: it uses no connection of
// the program's, and the handle stops it on the server.
using TypedStatementJob = std::function<TypedStatementOutcome(CancelHandle&)>;

// A column of a declared type text: "NUMERIC(10, 2)" gives NUMERIC, 10, 2; a text
// that is no such type keeps its whole text (upper case) as the type name.
SqlColumnInfo parseDeclaredType(const QString& name, const QString& declared);

// How long an embedded database's statement waits for a write lock another
// program holds before it fails (and the user is asked whether to try again);
// the SQLite driver waits so long twice over for a write.
inline constexpr int kSqliteBusyTimeoutMs = 500;

class SqlDialect {
public:
    enum class Kind { SQLite, PostgreSQL };
    virtual ~SqlDialect() = default;

    // The dialect of a server name as SQL_DBMS_NAME reports it ("SQLite",
    // "PostgreSQL"); an unknown name gets the SQLite dialect.
    static const SqlDialect& forDbmsName(const QString& dbmsName);
    static const SqlDialect& forConnection(const odbc::Connection& connection);

    virtual Kind kind() const = 0;
    virtual QString name() const = 0;

    // " LIMIT n", to end a SELECT that wants at most n rows (the servers' TOP n).
    QString limitClause(int rows) const { return QStringLiteral(" LIMIT %1").arg(rows); }
    // The function that replaces NULL by a value (the servers' ISNULL).
    QString coalesceFunction() const { return QStringLiteral("COALESCE"); }
    // The LIKE operator that ignores the case of ASCII letters ("LIKE" on SQLite, "ILIKE").
    virtual QString likeIgnoringCase() const = 0;
    // A text expression (the program's own) compared and ordered by its bytes,
    // which is code point order: as it stands on SQLite, with COLLATE "C" on
    // PostgreSQL. An index on that form serves both a prefix search and the
    // order.
    virtual QString inByteOrder(const QString& expression) const = 0;
    // Whether the server orders the texts of `expression` (a term of an
    // order) by their bytes in UTF-8 on `connection`: on SQLite every text,
    // on PostgreSQL those of inByteOrder()'s form while the server keeps its
    // texts in UTF-8.
    virtual bool comparesInByteOrder(const odbc::Connection& connection, const QString& expression) const = 0;
    // `expression` (the program's own, e.g. "greek_upper(AOnepon)") starts with
    // `prefix`, written so that an index on that expression serves it: a LIKE
    // on PostgreSQL (index in byte order: COLLATE "C" or text_pattern_ops), a
    // range in binary order on SQLite (whose LIKE does not use an index on an
    // expression).
    virtual SqlCondition startsWithIndexed(const QString& expression, const QString& prefix) const = 0;
    // The text of `expression` after its first blank, without leading blanks;
    // empty when it has no blank.
    virtual QString textAfterFirstBlank(const QString& expression) const = 0;
    // Where the text `needle` (an SQL text literal) first stands in the text
    // `expression`, counting from 1; 0 when it is not there (the servers'
    // CHARINDEX, with its arguments in that order).
    virtual QString positionOf(const QString& needle, const QString& expression) const = 0;
    // The rows of `table` whose `columns` (those of one index, comma-separated)
    // hold values that meet `condition`, a condition on those columns alone.
    // On PostgreSQL the condition is tested on the index's own entries (an
    // index-only scan, which computes no indexed expression again) and the
    // rows are then read by the values found; elsewhere it is the condition.
    virtual SqlCondition onIndexEntries(const QString& table, const QString& columns,
                                        const SqlCondition& condition) const = 0;
    // Drops the owner prefix "dbo." and the [..] brackets around names, outside
    // string literals, so statements written for the old server run here.
    QString normalize(const QString& statement) const;

    // Runs an INSERT and gives the key the server gave the new row, read back
    // on the same connection; -1 on failure (the connection's lastError() holds
    // the diagnostics, `failedStatement` the text). Does not end the transaction.
    qint64 insertReturningKey(odbc::Connection& connection, const QString& insert, const QVariantList& params,
                              const QString& keyColumn, QString* failedStatement = nullptr) const;

    // The INSERT as it must run to give the new key (PostgreSQL: RETURNING key).
    virtual QString insertKeyStatement(const QString& insert, const QString& keyColumn) const = 0;
    // True when that statement itself returns the key as a row; otherwise
    // identityQuery() reads it on the same connection right after the insert.
    virtual bool keyReturnedByInsert() const = 0;
    virtual QString identityQuery() const = 0;

    // A statement with one text parameter that makes other connections asking
    // with the same text wait until this transaction ends (PostgreSQL: an
    // advisory transaction lock); empty where writers are serialised anyway.
    virtual QString serializeStatement() const = 0;
    // Ends a SELECT of rows that must stay while this transaction lasts: a
    // delete of them waits for its end (PostgreSQL: FOR KEY SHARE, which
    // leaves ordinary updates free); empty where the transaction's write lock
    // keeps every other writer out once it has written (SQLite).
    virtual QString rowKeepingClause() const = 0;
    // An expression (a value of its own in any SELECT) that changes whenever
    // another connection commits a change to any of `tables` (plain names;
    // none: to any table), and not with this connection's own: SQLite's
    // data_version (of the whole file), the server's sum of the other
    // sessions' counts of their writes to those tables (ChangeStamp, kept by
    // the schema's triggers). Read in the statement that counts or reads
    // rows, it is the mark of what that statement saw. Empty where the
    // database gives no such value.
    virtual QString othersChangesMark(const QStringList& tables = {}) const = 0;
    // A statement with one parameter, a table's name in lower case, whose one
    // value is the number of that table's rows as the database keeps it while
    // rows come and go (SQLite: RowCount, kept by the schema's triggers); no
    // row for a table it keeps no count of. Empty where the database keeps
    // none and counts a table's rows quickly enough itself.
    virtual QString keptRowCount() const = 0;

    // The dialect of a data source before it is connected, by its driver.
    static const SqlDialect& forDataSource(const QString& dataSource);
    // What every connection to such a data source asks of its driver, after
    // the caller's own attributes (`given`), which stand but never weaken it.
    // SQLite: the wait for another program's write lock is kept short
    // (kSqliteBusyTimeoutMs, the driver's Timeout, whatever the data source
    // says), so a window never stands frozen behind it, and the file is kept
    // in write-ahead logging (JournalMode WAL) whatever journal the data
    // source names, so readers and a writer never wait for each other.
    // PostgreSQL: the wire the program demands (ServerWire), the caller's
    // libpq options (pqopt) kept in it, the session named as this workstation
    // (application_name) from its start, and the driver's logs off.
    virtual odbc::Attributes connectionAttributes(const QString& dataSource, const odbc::Attributes& given) const = 0;
    // Makes a new session ready before any statement of the program runs on
    // it. PostgreSQL: the search path becomes the program's schema alone (the
    // server's catalogue, pg_catalog, is still searched first), so nothing in
    // another role's schema is ever found, and that schema is noted on the
    // connection (setSessionSchema) for the calls of the program's functions.
    virtual void prepareSession(odbc::Connection& connection) const = 0;
    // The program's greek_upper() of a text expression (the program's own, a
    // column name), written so that only the program's function answers it:
    // on PostgreSQL qualified with the session's schema, its argument cast to
    // the function's exact type (text), so no overload made elsewhere, such as
    // a greek_upper(character varying), is ever chosen. SQLite: as it stands,
    // the form its index is made on.
    virtual QString greekUpper(const odbc::Connection& connection, const QString& expression) const = 0;

    // A query of one parameter that names this session on the server for the
    // other workstations to see (PostgreSQL: application_name); empty where
    // the server has no sessions (SQLite). A session opened on a data source
    // had the name from its start already; one opened on the driver alone
    // (a trial login) gets it here.
    virtual QString sessionNameQuery() const = 0;
    // The rights the connection's role lacks on the schema it works in and on
    // the tables and sequences of the schema's owner there (those of another
    // role are foreignObjects), one line each in the form a GRANT takes them
    // ("SELECT, UPDATE ON TABLE asthen, ajenda"); empty when it has them all
    // or the server has no rights (SQLite).
    virtual QStringList missingRights(odbc::Connection& connection) const = 0;
    // The rights a role that does not own the schema holds beyond what it
    // needs, with which it could make what the owner's sessions run (CREATE
    // on the schema), one line each in the form a REVOKE takes them ("CREATE
    // ON SCHEMA public"); empty for the owner, a superuser or a server
    // without rights (SQLite).
    virtual QStringList excessRights(odbc::Connection& connection) const = 0;
    // What another role made in the schema the session works in: functions,
    // aggregates, procedures and operators (which the owner's sessions would
    // call, finding them by name), tables, views and sequences (on which only
    // their owner grants), whose owner is neither the schema's owner, a member
    // of that role nor a superuser. One DROP statement each, in an order in
    // which they can be run ("DROP OPERATOR "public".=(character varying,
    // character varying)"), without the closing semicolon; empty where the
    // server has no roles (SQLite). Read through the catalogue's own
    // functions and operators alone, so nothing it finds takes part in it.
    // False, with the server's words in `why`, when the catalogue could not
    // be read: then nobody knows what is there.
    virtual bool foreignObjects(odbc::Connection& connection, QStringList* drops, QString* why) const = 0;
    // A failure that says the role may not do what the statement asked.
    virtual bool isPermissionDenied(const QString& state) const = 0;

    // The server's version text (sqlite_version() / server_version).
    virtual QString serverVersionQuery() const = 0;
    // One parameter, the table name; gives one row when the table exists.
    virtual QString tableExistsQuery() const = 0;
    // The definition of an integer key column that the server numbers.
    virtual QString identityKeyColumn(const QString& column) const = 0;
    // After rows went in with keys of their own: the statement that makes the
    // server's next key follow the highest one, never moving it back; empty
    // where the server does so itself (SQLite's AUTOINCREMENT). Names are the
    // program's own constants.
    virtual QString identityCatchUpStatement(const QString& table, const QString& column) const = 0;
    // Statements that take the server's next key of a table for a row that is
    // inserted later with that key, so no other insert gets it; run in order in
    // one transaction, the last one a SELECT of the key. The key lies past the
    // highest one stored, and the server's numbering never moves back.
    // Names are the program's own constants.
    virtual QStringList reserveKeyStatements(const QString& table, const QString& column) const = 0;
    // How the server quotes and comments, to count the statements of a typed text.
    virtual StatementSyntax statementSyntax() const = 0;
    // A statement an administrator typed, made ready on the program's
    // connection (the server, login and schema it works with) to go on a
    // connection of its own, closed after it, that takes exactly one
    // statement. SQLite: the database file opened through SQLite, without
    // the ODBC driver's functions (some of which write files), read-only
    // unless it is to commit. PostgreSQL: a session of its own, read-only
    // unless it is to commit; read-only, a function that acts past the
    // statement is refused before anything is sent, and one outside the
    // server's catalogue (itself or behind a view) before it runs.
    virtual TypedStatementJob typedStatement(odbc::Connection& connection, const QString& statement,
                                             TypedStatementRun run) const = 0;
    // The same, run at once on the calling thread.
    TypedStatementOutcome compileTyped(odbc::Connection& connection, const QString& statement) const;
    TypedStatementOutcome runTypedReadOnly(odbc::Connection& connection, const QString& statement) const;
    // The columns of a table (not a view) from the catalogue, in their order;
    // empty when there is no such table or the query failed.
    virtual QList<SqlColumnInfo> tableColumns(odbc::Connection& connection,
                                              const QString& table) const = 0;
    // The same, read once on a connection until a statement that may change
    // the catalogue runs on it (for the checks before each write: PostgreSQL
    // takes ten milliseconds and more to answer from information_schema).
    QList<SqlColumnInfo> keptTableColumns(odbc::Connection& connection, const QString& table) const;
    // Copies the whole database into `file`, a new empty file the caller made
    // (SQLite: the online backup API; PostgreSQL: pg_dump of the connection's schema in
    // its custom format). Waits at most `timeoutMs`, keeping windows painted.
    // False with the reason in `reason`; the connection is left outside a
    // transaction either way.
    virtual bool backupDatabase(odbc::Connection& connection, const QString& file, int timeoutMs,
                                QString* reason) const = 0;
    // The ending of such a backup's file name ("db", "dump").
    virtual QString backupSuffix() const = 0;
    // Whether the server itself checks a login and its password (PostgreSQL);
    // false for an embedded database file, which has no logins (SQLite).
    virtual bool checksLogins() const = 0;
    // Whether the server would ask `user` for a password on the connection's
    // data source, found out without logging in (so without a failed log-in
    // in the server's log): true, false (the server lets the role in as it
    // is), or no answer (`why` says why). Only where checksLogins().
    virtual std::optional<bool> asksForPassword(odbc::Connection& connection, const QString& user,
                                                QString* why) const = 0;

    // A read-only query whose first row is "ok" when the database's storage is
    // sound (SQLite: PRAGMA quick_check); empty where the server checks its own.
    virtual QString storageCheckQuery() const = 0;
    // A query giving the bytes of the file that check reads (SQLite: page
    // count times page size); empty where there is no such check.
    virtual QString storageCheckSizeQuery() const = 0;
    // A failure that means the database's storage is damaged (SQLite: corrupt
    // or not a database; PostgreSQL: data or index corrupted).
    virtual bool isDamage(const QString& state, int nativeError) const = 0;
    // The name of the database that SQL_DATABASE_NAME reports, as a data source
    // name is compared with it (SQLite reports the file: its name without ".db").
    virtual QString databaseName(const QString& reported) const = 0;

    // Row locks (VELTOLOCKS) belong to the session that took them, so the locks
    // of a workstation that died are released. PostgreSQL: a session-level
    // advisory lock on (table, row) that the server drops with the session;
    // SQLite: the holder's process (host, boot, process id and start time).
    // The text stored with a lock to name this connection's session.
    virtual QString lockSession(odbc::Connection& connection) const = 0;
    // Ties the lock of a row to this session; false when a live session holds it.
    virtual bool holdRowLock(odbc::Connection& connection, const QString& table, qint64 row) const = 0;
    virtual void releaseRowLock(odbc::Connection& connection, const QString& table, qint64 row) const = 0;
    // True while the session a lock row names still lives (a session this
    // program cannot judge, such as a process on another computer, counts as living).
    virtual bool lockSessionAlive(odbc::Connection& connection, const QString& session, const QString& table,
                                  qint64 row) const = 0;

    // A statement refused because another program holds the database's
    // write lock (SQLite's busy, past its short wait); never on a server,
    // where a statement waits for the rows it needs.
    virtual bool isBusy(int nativeError, const QString& message) const = 0;
    // A unique-key violation (the retry signal of running numbers).
    virtual bool isUniqueViolation(const QString& state, int nativeError,
                                   const QString& message) const = 0;
    // A write refused for want of space on the disk that holds the database
    // (SQLite: SQLITE_FULL, "database or disk is full"; PostgreSQL: 53100).
    virtual bool isDiskFull(const QString& state, int nativeError, const QString& message) const = 0;
    // What the user is told of it (ServerTexts.h): the database's file, or
    // the server, whose disk is full, and that nothing was stored.
    virtual QString diskFullText(const odbc::Connection& connection) const = 0;
    // Why the session may not write the practice's data (`error`: the failed
    // write), in the server's terms: the embedded database's file (which one
    // is read-only or closed to the user) or the role on the server.
    virtual QString writeRefusedText(const odbc::Connection& connection, const odbc::Error& error) const = 0;
    // The database in use as the user is told of it: "SQLite <file>",
    // "PostgreSQL server <host>"; the server's kind alone without a connection.
    virtual QString serverInUse(const odbc::Connection* connection) const = 0;
};
