// Temporary DBF tables that reports, printouts and exports fill: creation from
// a structure with index orders, unique names in the per-user temporary folder,
// and the clean-up of the files this program made there.
//
// Index keys are field lists ("NAME" or "NAME+CODE"). The layer keeps orders in
// memory, so the orders given at creation are remembered by table and rebuilt
// by applyTempDbfOrders() when the caller opens the table.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/dbf/DbfTable.h"

// Creates the table (closed afterwards) in the program's temporary folder.
// file: path with or without ".DBF"; the file-name part is upper-cased and
// every ".DBF" removed, giving the base name; the table is base + ".Dbf".
// structure: adjusted in place (numbers cut to 19 digits, SQL date texts become dates).
// driver: 1 FoxPro tables ("DBFCDX"), 2 dBASE III ("DBFNTX"). The two logicals are unused.
bool VELTOCREATETEMPDBF(const QString& file, DbfStructure& structure,
                        const QStringList& indexKeys = {}, bool reserved1 = false,
                        bool reserved2 = false, int driver = 1);
// The seven-argument form: `silent` suppresses the failure message and the space warning.
bool VELTOCREATETEMPDBF(const QString& file, DbfStructure& structure, const QStringList& indexKeys,
                        bool reserved1, bool reserved2, int driver, bool silent);

// What a DBF can hold of an SQL result's columns: numbers cut to 19 digits, SQL
// date texts (a C 23 or 48 column named ...DATE...) become D 8 dates.
void adjustSqlStructureForDbf(DbfStructure& structure);

namespace tempdbf {

struct OrderDefinition {
    QString tag; // file-name part of the base name + its number: LIST1, LIST2 ...
    QStringList fields;
};

// The table path VELTOCREATETEMPDBF makes of a file text ("…/list.dbf" -> "…/LIST.Dbf").
QString tablePathFor(const QString& file);
// Orders given when the table at `tablePath` was created; empty when none.
QList<OrderDefinition> ordersOf(const QString& tablePath);
// Adds those orders to an open table; the number of orders added.
int applyTempDbfOrders(DbfTable& table);

// Reserves a fresh table name in the temporary folder: NAME.Dbf, else NAME1.Dbf,
// NAME2.Dbf ..., each tried by exclusive creation (an empty file stands in until
// VELTOCREATETEMPDBF replaces it). Returns the full path, empty on failure.
QString reserveUniqueName(const QString& name);
// Deletes the temporary tables (and their memo files) this program created,
// and nothing else. Returns how many files were removed.
int cleanUp();

} // namespace tempdbf
