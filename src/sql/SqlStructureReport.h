// The pure parts of the table structure check: the server's column types
// mapped to the program's type letters, the comparison of the program's
// columns with the database's, and the report text "SQLCheck.Txt".
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "platform/dbf/DbfTypes.h"

// {table, program column, database column}.
struct StructureDifference {
    QString table;
    DbfField program;
    DbfField database;
};
// {table, column as written in the table class}.
using MissingColumn = QPair<QString, QString>;

// A catalogue column as the program types it. serverType is the type name
// in any case ("varchar", "NUMERIC", "character varying", "VARCHAR(15)");
// a length or precision inside the type name wins over the numbers given.
// Types without a mapping get the letter "?", length 0, so they always differ.
DbfField sqlCatalogueColumn(const QString& name, const QString& serverType, int length,
                            int precision, int scale);

// Appends to `differences` each program column whose database column (found
// by its FULLGREEKUPPER name) differs in type letter, length or decimals.
void VELTOCOMPARESQLSTRUCTURES(const QString& table, const DbfStructure& program,
                               const DbfStructure& database,
                               QList<StructureDifference>& differences);

// The report text, lines ending in CR LF; empty when all three lists are.
QString structureReportText(const QStringList& missingTables, const QList<MissingColumn>& missingColumns,
                            const QList<StructureDifference>& differences);
