/*
 * Compares the tables that the program's classes expect with what the database catalogue holds,
 * and hands the findings to the text report. VELTOSQLCHECKTABLES drives it: it takes the names
 * from the class registry, tests that each table exists, creates an object through the installed
 * factory and sets the structure recorded by that object against the catalogue columns. Three
 * lists fill up on the way, and VELTOSQLDATABASECONDITION is called only when one of them has an
 * entry. The factory must be installed beforehand, since without it only absent tables can be
 * found.
 */
#include "sql/SqlStructureCheck.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/RuntimeDefaults.h"
#include "platform/settings/AppPaths.h"
#include "sql/SqlConnection.h"
#include "sql/SqlSelect.h"
#include "sql/SqlTable.h"

namespace {

// The function-local static is built on first use, so a setter that runs early finds it ready. It
// starts empty, and the check tests for that before calling it.
SqlTableFactory& factory()
{
    static SqlTableFactory create;
    return create;
}

std::function<void(const QString&)>& opener() {
    static std::function<void(const QString&)> open = [](const QString& path) {
        // Our own report: a regular, non-executable file we have just written.
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return open;
}

// Reads the entries recorded while the table class bound its columns: name, type letter, length,
// decimals. An empty type becomes a null QChar, because at(0) on an empty string is out of range.
DbfStructure programStructure(const VELTOSQLTABLE& table) {
    DbfStructure structure;
    for (const QVariantList& entry : table.VELTODBSTRUCT) {
        const QString type = entry.value(1).toString();
        structure << DbfField{entry.value(0).toString(), type.isEmpty() ? QChar() : type.at(0),
                              entry.value(2).toInt(), entry.value(3).toInt()};
    }
    return structure;
}

// The table's columns as the catalogue lists them; read once per table.
QList<SqlColumnInfo> catalogueColumns(const QString& table) {
    odbc::Connection* connection = appSqlConnection();
    if (!connection)
        return {};
    const QList<SqlColumnInfo> columns = appSqlDialect().tableColumns(*connection, table);
    connection->finishImplicit(true);
    return columns;
}

// The catalogue length goes in as both length and precision, since text types use the one and
// NUMERIC the other.
DbfStructure catalogueStructure(const QList<SqlColumnInfo>& columns) {
    DbfStructure structure;
    for (const SqlColumnInfo& column : columns)
        structure << sqlCatalogueColumn(column.name, column.typeName, column.length, column.length,
                                        column.decimals);
    return structure;
}

bool hasColumn(const QList<SqlColumnInfo>& columns, const QString& name) {
    return std::any_of(columns.begin(), columns.end(), [&](const SqlColumnInfo& info) {
        return info.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

void setSqlTableClassFactory(SqlTableFactory create)
{
    factory() = std::move(create);
}

void setSqlCheckReportOpener(std::function<void(const QString&)> open) {
    opener() = std::move(open);
}

QString sqlCheckReportPath() {
    QString folder =
        AppEnvironment.tempFolder.isEmpty() ? AppPaths::tempDir() : AppEnvironment.tempFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("SQLCheck.Txt");
}

bool VELTOSQLTABLEEXISTS(const QString& table) {
    if (table.trimmed().isEmpty() || !appSqlConnection())
        return false;
    SQLSelect select(appSqlDialect().tableExistsQuery(), nullptr, {table.trimmed()});
    // Exactly one row counts as found; a failed query and an empty result both read as no such
    // table.
    const bool exists = select.VELTOSQLEXECUTE() && select.RecCount() == 1;
    select.Close();
    return exists;
}

DbfStructure VELTOSQLGETTABLESTRUCTURE(const QString& table) {
    return catalogueStructure(catalogueColumns(table));
}

void VELTOSQLCHECKTABLES() {
    QStringList missingTables;
    QList<MissingColumn> missingColumns;
    QList<StructureDifference> differences;
    for (const QString& name : ClassRegistry::classNames()) {
        // Direct subclasses only.
        if (ClassRegistry::baseOf(name).compare(QLatin1String("VELTOSQLTABLE"),
                                                Qt::CaseInsensitive) != 0)
            continue;
        if (!VELTOSQLTABLEEXISTS(name)) {
            missingTables << name;
            continue;
        }
        // Creating the object binds its columns, and a missing one would otherwise raise a message
        // and could lead to the program's end. With the flag off the binding fails silently; it
        // goes back on at once so that later bindings report again.
        SQLColumnReportOn = false;
        const std::unique_ptr<VELTOSQLTABLE> table = factory() ? factory()(name) : nullptr;
        SQLColumnReportOn = true;
        if (!table)
            continue; // a class the factory cannot create is not examined
        const QList<SqlColumnInfo> columns = catalogueColumns(name);
        // VELTOFIELDNAME counts from 1. Columns that failed to bind are in the list too, as they
        // are recorded before binding.
        for (quint32 i = 1; i <= table->VELTOFCOUNT; ++i) {
            const QString column = table->VELTOFIELDNAME(int(i));
            if (!hasColumn(columns, column))
                missingColumns << MissingColumn{name, column};
        }
        VELTOCOMPARESQLSTRUCTURES(name, programStructure(*table), catalogueStructure(columns),
                                  differences);
        table->Close();
    }
    if (!missingTables.isEmpty() || !missingColumns.isEmpty() || !differences.isEmpty())
        VELTOSQLDATABASECONDITION(missingTables, missingColumns, differences);
}

bool VELTOSQLDATABASECONDITION(const QStringList& missingTables,
                               const QList<MissingColumn>& missingColumns,
                               const QList<StructureDifference>& differences) {
    const QString text = structureReportText(missingTables, missingColumns, differences);
    if (text.isEmpty())
        return true;
    const QString path = sqlCheckReportPath();
    AppPaths::ensurePrivateDir(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the report only in commit(), so a failed
    // write leaves the previous report in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        MSGBOX(
            GLT({QStringLiteral("Προσοχή"), QStringLiteral("Caution"), QStringLiteral("Dikkat")}),
            GLT({QStringLiteral("Δεν ήταν δυνατή η εγγραφή του αρχείου "),
                 QStringLiteral("The file could not be written: "),
                 QStringLiteral("Dosya yazılamadı: ")}) +
                path,
            QStringLiteral("*"), QStringLiteral("O"), 1, true);
    else
        opener()(path);
    return true;
}
