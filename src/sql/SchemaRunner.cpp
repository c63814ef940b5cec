/*
 * Schema upgrades run one script at a time, each in its own transaction that ends by writing the
 * script's level into Version. upgradeSchema compares the recorded level with the highest script
 * number and loads the scripts only when the database is behind. Within each transaction it takes
 * a turn, where the dialect has a statement for that, and reads the level again before acting.
 * insertWhenTableEmpty follows the same order of transaction, turn, write and commit for a table's
 * first row.
 */
#include "sql/SchemaRunner.h"

#include <QDateTime>

#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SchemaScripts.h"
#include "sql/SqlDialect.h"

namespace {

// The dialect's name in lower case must match the folder of its scripts, such as postgresql.
QString dialectFolder(odbc::Connection& connection) {
    return SqlDialect::forConnection(connection).name().toLower();
}

bool hasVersionTable(odbc::Connection& connection) {
    return !odbc::firstValue(connection, SqlDialect::forConnection(connection).tableExistsQuery(),
                             {QStringLiteral("Version")})
                .isNull();
}

} // namespace

int schemaLevel(odbc::Connection& connection, odbc::Error* error) {
    // Asked first so that a database without the table gives 0; -1 is left for a SELECT that
    // fails.
    if (!hasVersionTable(connection))
        return 0;
    odbc::Statement statement(connection);
    int level = 0;
    const bool read = statement.execute(QStringLiteral("SELECT MAX(Build) FROM Version"));
    if (read && statement.next())
        level = int(statement.getInt64(0));
    if (!read && error)
        *error = statement.lastError();
    statement.closeCursor();
    connection.finishImplicit(read);
    return read ? level : -1;
}

int programSchemaLevel(odbc::Connection& connection) {
    return SchemaScripts::latestLevel(dialectFolder(connection));
}

// With the database at 5 and scripts up to 8, levels 6, 7 and 8 commit one after another. If 7
// fails, the result is not ok and holds fromLevel 5, toLevel 6 and the statement that failed.
SchemaUpgrade upgradeSchema(odbc::Connection& connection) {
    SchemaUpgrade result;
    result.fromLevel = result.toLevel = schemaLevel(connection, &result.error);
    if (result.toLevel < 0) {
        result.failedStatement = QStringLiteral("SELECT MAX(Build) FROM Version");
        return result;
    }
    // A database at the program's level (every start but the first after an
    // update) has nothing to run: the scripts are not read.
    if (result.toLevel >= programSchemaLevel(connection)) {
        result.ok = true;
        return result;
    }
    const QList<SchemaScript> scripts =
        SchemaScripts::load(dialectFolder(connection));
    for (const SchemaScript& script : scripts) {
        // toLevel moves during the loop: if the wait at script 6 ends with the database at 8,
        // scripts 7 and 8 are skipped here.
        if (script.level <= result.toLevel)
            continue;
        connection.beginTransaction();
        // Workstations starting together take turns; the one that waited finds
        // the level already there.
        const QString serialize = SqlDialect::forConnection(connection).serializeStatement();
        if (!serialize.isEmpty()) {
            odbc::Statement turn(connection);
            turn.execute(serialize, {QStringLiteral("tolvarin-schema")});
            turn.closeCursor();
        }
        const int reached = schemaLevel(connection, &result.error);
        if (reached >= script.level) {
            connection.commit();
            result.toLevel = reached;
            continue;
        }
        if (reached < 0) {
            connection.rollback();
            result.failedStatement = QStringLiteral("SELECT MAX(Build) FROM Version");
            return result;
        }
        QStringList statements = script.statements;
        // Last in the same transaction, so the level is recorded only together with the script's
        // changes. An UPDATE adds no row, so Version's row must come from the scripts.
        statements << QStringLiteral("UPDATE Version SET Build = %1, LastUpdate = '%2'")
                          .arg(script.level)
                          .arg(odbc::dateTimeText(QDateTime::currentDateTime()));
        for (const QString& text : statements) {
            odbc::Statement statement(connection);
            if (!statement.execute(text)) {
                result.failedStatement = text;
                result.error = statement.lastError();
                break;
            }
        }
        if (result.failedStatement.isEmpty() && connection.commit()) {
            result.toLevel = script.level;
            continue;
        }
        // With no failed statement it was the commit that failed, and its reason is on the
        // connection.
        if (result.failedStatement.isEmpty())
            result.error = connection.lastError();
        connection.rollback();
        // Another workstation may have brought the database up meanwhile.
        const int now = schemaLevel(connection);
        if (now >= script.level) {
            // The next script commits only while failedStatement is empty, so a leftover text
            // would roll back a script that had succeeded.
            result.failedStatement.clear();
            result.error = {};
            result.toLevel = now;
            continue;
        }
        return result;
    }
    result.ok = true;
    return result;
}

bool insertWhenTableEmpty(odbc::Connection& connection, const QString& table,
                          const QString& columns, const QString& values, odbc::Error* error) {
    connection.beginTransaction();
    const QString serialize = SqlDialect::forConnection(connection).serializeStatement();
    bool ok = true;
    if (!serialize.isEmpty()) {
        odbc::Statement turn(connection);
        ok = turn.execute(serialize, {QStringLiteral("tolvarin-first-row-") + table});
        if (!ok && error)
            *error = turn.lastError();
        turn.closeCursor();
    }
    // One statement that reads and writes: on SQLite it takes the write lock
    // before it reads, elsewhere the turn above orders it.
    if (ok) {
        odbc::Statement insert(connection);
        // The three texts are filled in one pass, so a "%1" inside the values stays as it is.
        ok = insert.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 WHERE NOT EXISTS "
                                           "(SELECT 1 FROM %1)")
                                .arg(table, columns, values));
        if (!ok && error)
            *error = insert.lastError();
    }
    if (ok && !connection.commit()) {
        ok = false;
        if (error)
            *error = connection.lastError();
    }
    // A refused turn, insert or commit ends here, so the transaction is closed on each path.
    if (!ok)
        connection.rollback();
    return ok;
}
