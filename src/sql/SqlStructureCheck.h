// The table structure check: every table class (a direct subclass of
// VELTOSQLTABLE in the class registry) against the database's catalogue. What differs goes into the report "SQLCheck.Txt" in the
// temporary folder, which is then opened. It changes nothing in the database.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/dbf/DbfTypes.h"
#include "sql/SqlStructureReport.h"

class VELTOSQLTABLE;

// How the check creates a table class by name (nullptr: not a table class it
// can create); the start-up installs the model's factory.
using SqlTableFactory = std::function<std::unique_ptr<VELTOSQLTABLE>(const QString& className)>;
void setSqlTableClassFactory(SqlTableFactory factory);

void VELTOSQLCHECKTABLES();
// True when the database has a table of that name.
bool VELTOSQLTABLEEXISTS(const QString& table);
// The table's columns as the program types them; empty when there is no table.
DbfStructure VELTOSQLGETTABLESTRUCTURE(const QString& table);
// Writes the report and opens it when there is something to say; always true.
bool VELTOSQLDATABASECONDITION(const QStringList& missingTables,
                               const QList<MissingColumn>& missingColumns,
                               const QList<StructureDifference>& differences);
// The report file.
QString sqlCheckReportPath();
// How the report is opened (the desktop's program for text files by default).
void setSqlCheckReportOpener(std::function<void(const QString& path)> opener);
