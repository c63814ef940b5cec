/*
 * Turns catalogue columns into the program's own field form, compares two structures and lays out
 * the result as plain text. sqlCatalogueColumn makes the database side comparable by giving it the
 * program's type letters and upper-case names; VELTOCOMPARESQLSTRUCTURES relies on that when it
 * matches by name, and structureReportText prints the collected differences after the missing
 * tables and columns. The functions work on their arguments and keep no state between calls.
 */
#include "sql/SqlStructureReport.h"

#include "core/TextFunctions.h"
#include "sql/SqlDialect.h"

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// Cuts as well as pads: a name longer than the width loses its end, so the report's columns stay
// aligned.
QString padded(const QString& text, int width) {
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

QString numberField(int value) {
    return QString::number(value).rightJustified(4, QLatin1Char(' '));
}

// With numbers of up to four digits the result is 13 characters long: a C column of 15 gives "C,
// 15,    0".
QString describe(const DbfField& field) {
    return QString(field.type) + QStringLiteral(", ") + numberField(field.length) +
           QStringLiteral(", ") + numberField(field.decimals);
}

} // namespace

DbfField sqlCatalogueColumn(const QString& name, const QString& serverType, int length,
                            int precision, int scale) {
    // SQLite's catalogue gives the declared type text, "NUMERIC(11, 0)".
    const SqlColumnInfo declared = parseDeclaredType(name, serverType);
    const QString type = declared.typeName;
    // For "NUMERIC(11, 0)" the declared 11 replaces both length and precision, and 0 the scale. A
    // bare type name brings no length, so the caller's numbers stay.
    if (declared.length > 0) {
        length = precision = declared.length;
        scale = declared.decimals;
    }
    DbfField field{FULLGREEKUPPER(name).trimmed(), QLatin1Char('C'), 0, 0};
    if (type == QLatin1String("VARCHAR") || type == QLatin1String("CHAR") ||
        type == QLatin1String("CHARACTER VARYING") || type == QLatin1String("CHARACTER") ||
        type == QLatin1String("NVARCHAR") || type == QLatin1String("NCHAR")) {
        field.length = length;
    } else if (type == QLatin1String("TEXT")) {
        // The catalogue's length is dropped here: a program column matches a TEXT column only when
        // it is declared as M, 10, 0.
        field = {field.name, QLatin1Char('M'), 10, 0};
    } else if (type == QLatin1String("SMALLINT") || type == QLatin1String("BIT")) {
        // Logicals are SMALLINT 1/0.
        field = {field.name, QLatin1Char('L'), 1, 0};
    } else if (type == QLatin1String("NUMERIC") || type == QLatin1String("DECIMAL")) {
        field = {field.name, QLatin1Char('N'), precision, scale};
    } else if (type == QLatin1String("INT") || type == QLatin1String("INTEGER") ||
               type == QLatin1String("BIGINT")) {
        // An integer key matches a numeric program column of 11 without decimals.
        field = {field.name, QLatin1Char('N'), 11, 0};
    } else if (type == QLatin1String("DATETIME") || type.startsWith(QLatin1String("TIMESTAMP"))) {
        field = {field.name, QLatin1Char('C'), 23, 0};
    } else {
        field = {field.name, QLatin1Char('?'), 0, 0};
    }
    return field;
}

void VELTOCOMPARESQLSTRUCTURES(const QString& table, const DbfStructure& program,
                               const DbfStructure& database,
                               QList<StructureDifference>& differences) {
    for (const DbfField& column : program) {
        // The stored names were already put in this form by sqlCatalogueColumn, so only the
        // program's name is converted before the exact comparison.
        const QString name = FULLGREEKUPPER(column.name);
        for (const DbfField& stored : database) {
            if (stored.name != name)
                continue;
            if (column.type.toUpper() != stored.type || column.length != stored.length ||
                column.decimals != stored.decimals)
                differences << StructureDifference{table, column, stored};
            // The first match settles the column. A program column without a match adds nothing
            // here, as VELTOSQLCHECKTABLES lists it as missing; database columns unknown to the
            // program are passed over.
            break;
        }
    }
}

QString structureReportText(const QStringList& missingTables,
                            const QList<MissingColumn>& missingColumns,
                            const QList<StructureDifference>& differences) {
    QString text;
    auto line = [&text](const QString& content) { text += content + kLineEnd; };
    if (!missingTables.isEmpty()) {
        line(QString(26, QLatin1Char('-')));
        line(QStringLiteral("ΛΕΙΠΟΥΝ ΤΑ ΠΑΡΑΚΑΤΩ TABLES"));
        line(QString(26, QLatin1Char('-')));
        line(missingTables.join(QStringLiteral(", ")));
        line(QString());
    }
    if (!missingColumns.isEmpty()) {
        QStringList entries;
        for (const auto& [table, column] : missingColumns)
            entries << table + QLatin1Char(':') + column;
        line(QString(25, QLatin1Char('-')));
        line(QStringLiteral("ΛΕΙΠΟΥΝ ΤΑ ΠΑΡΑΚΑΤΩ ΠΕΔΙΑ"));
        line(QString(25, QLatin1Char('-')));
        line(entries.join(QStringLiteral(", ")));
        line(QString());
    }
    if (!differences.isEmpty()) {
        // A full row is 20 + 1 + 20 + 1 + 18 + 1 + 18 = 79 characters wide.
        const QString rule(79, QLatin1Char('-'));
        line(QString(14, QLatin1Char('-')));
        line(QStringLiteral("ΔΙΑΦΟΡΕΣ ΔΟΜΗΣ"));
        line(rule);
        line(QStringLiteral(
            "TABLE               |FIELD               |PROGRAM STRUCTURE |DATABASE STRUCTURE"));
        line(rule);
        // The five blanks after the program's structure bring the 13 characters of describe() to
        // the 18 of the heading "PROGRAM STRUCTURE ".
        for (const StructureDifference& d : differences)
            line(padded(d.table, 20) + QLatin1Char('|') + padded(d.program.name, 20) +
                 QLatin1Char('|') + describe(d.program) + QStringLiteral("     |") +
                 describe(d.database));
        line(rule);
    }
    return text;
}
