// The tables and columns the program's own schema scripts give a database at
// a level, read from the scripts themselves (CREATE TABLE, ALTER TABLE ... ADD
// COLUMN or RENAME TO, DROP TABLE). A backup is this program's database only
// when it has all of them and no other.
#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// Table name -> its column names; every name in lower case.
using SchemaShape = QMap<QString, QSet<QString>>;

// The shape of the scripts of a dialect folder ("sqlite", "postgresql") up to `level`.
SchemaShape schemaShapeAt(const QString& dialectFolder, int level);
// The shape the statements give (for tests).
SchemaShape schemaShapeOf(const QStringList& statements);
// What `actual` lacks of `expected`, one "table" or "table.column" a line;
// empty when nothing is missing.
QStringList missingFromShape(const SchemaShape& expected, const SchemaShape& actual);
// What `actual` has of `expected`'s tables beyond their columns, one
// "table.column" a line; empty when nothing is more.
QStringList beyondShape(const SchemaShape& expected, const SchemaShape& actual);

// The statements of the scripts of a dialect folder up to `level`, in the
// order the upgrade runs them: they make the program's schema at that level.
QStringList schemaStatementsAt(const QString& dialectFolder, int level);

// The names (lower case) of what the scripts make beside tables and
// columns: indexes and functions, as they stand at the end of `statements`.
struct SchemaNames {
    QSet<QString> indexes;
    QSet<QString> functions;
};
SchemaNames schemaNamesOf(const QStringList& statements);
