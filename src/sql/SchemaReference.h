// The program's own schema at a level, as each server keeps it: what a backup
// is held against before it may become the practice's database. It comes
// from the program's scripts alone (sql/SchemaScripts.h), so every level the
// scripts reach is known without a list of its own.
//
// SQLite: the objects the scripts make (sqlite_master), made for the while in
// a database in memory opened through the practice's own data source (its
// driver and its extension, as the practice's database was made); a backup
// holds exactly these, or it is not restored.
//
// PostgreSQL: a restore makes the schema by the scripts themselves, in its
// own transaction, and takes only the rows of the tables they make.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/process/PgDump.h"

namespace odbc {
class Connection;
}

// One object of an SQLite database as sqlite_master lists it.
struct SchemaObject {
    QString type; // table, index, trigger, view
    QString name;
    QString table; // the table an index or trigger belongs to
    QString sql;   // its definition as SQLite keeps it; empty for an index SQLite made itself
    bool operator==(const SchemaObject&) const = default;
};

// The objects of the connection's database, read from sqlite_master (nothing
// of theirs runs). False in `ok` when they could not be read.
QList<SchemaObject> sqliteSchemaObjects(odbc::Connection& connection, bool* ok);

// The program's schema at `level`: the objects the scripts make (`made`) and
// those SQLite adds of itself when the statistics are refreshed (`statistics`,
// which a practice's database may hold or not). False with the reason.
bool sqliteReferenceSchema(const QString& dataSource, int level, QList<SchemaObject>* made,
                           QList<SchemaObject>* statistics, QString* error);

// How a database's objects differ from the program's own.
struct SchemaDifference {
    QList<SchemaObject> foreign; // objects the program does not make
    QList<SchemaObject> changed; // objects of the program's names with another definition
    QList<SchemaObject> missing; // objects the program makes that are not there
};
SchemaDifference compareWithReference(const QList<SchemaObject>& made,
                                      const QList<SchemaObject>& statistics,
                                      const QList<SchemaObject>& actual);

// PostgreSQL: what a restore into `schema` would take with the tables
// `tables` and the program's own functions at `level` that is not theirs
// (a view, a foreign key, a default, an index, a function of any schema
// that depends on them, a table's place in a publication), one row each:
// the object as the server describes it, and the statement its owner may
// run to take it away first (empty where there is none to give).
QString pgDependentsQuery(const QString& schema, const QStringList& tables, int level);

// PostgreSQL, in a restore's transaction: the tables of `schema` now
// (`tablesNow`) and the program's own functions there dropped, with nothing
// else (anything that depends on them stops the restore first: raised as
// "tolvarin-dependents"), then the program's schema at `level` made there
// by its scripts, its tables empty for the dump's rows.
QStringList pgProgramSchemaStatements(const QString& schema, const QStringList& tablesNow,
                                      int level);
// What a restore takes of a dump made at `level`: the rows of the program's
// tables at that level, into `schema`.
PgDumpData pgProgramData(const QString& schema, int level);
