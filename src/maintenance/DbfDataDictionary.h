// The data dictionary of the DBF storage mode: one entry per table of the
// installation (title, file, fields, index orders, the settings of the
// duplicate-key check, the SQL table of the migration), read by the DBF
// maintenance, the duplicate-key check, the maintenance dialog, the NTX-to-CDX
// transfer, the phone-number tools and the DBF-to-SQL migration. Nothing fills
// it in this edition: every tool that walks it finds no table.
//
// File names: a name holding a folder separator is used as it is; any other
// lies in the DBF work folder (the program's data folder). The extension is
// appended to either.
#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

#include "platform/dbf/DbfTypes.h"

// A field description (its elements: name, type, length, decimals, the SQL
// column of the migration, the phone flag).
struct DbfDictionaryField {
    QString dbfName;
    QString column; // the migration's column: "*" the field's own name, empty not copied
    QChar type = u'C';
    int length = 0;
    int decimals = 0;
    // Present only in six-element descriptions; a phone field when true.
    std::optional<bool> phone{};
};

// A field that holds the record id of another entry's table (migration).
struct DbfDictionaryReference {
    QString field;    // DBF field name
    QString sqlTable; // the referred entry's SQL table
};

// An index order: an NTX file name (without extension) or a tag of the
// table's CDX file, with its key expression (the report language).
struct DbfDictionaryOrder {
    std::optional<QString> name; // no value: not looked for as an NTX file
    QString key;
};

struct DbfDictionaryEntry {
    QString title;
    QString dbfFile; // without extension (the migration may give it whole)
    QList<DbfDictionaryField> fields;
    QString sqlTable; // empty: not migrated
    bool identity = false;
    QString idField; // DBF field holding the record id (renumbered); empty: ids kept
    QList<DbfDictionaryReference> references;
    QList<DbfDictionaryOrder> orders{};
    // The duplicate-key check: the order it reads (1-based in `orders`; none:
    // the table is not checked), how many records from the highest key down,
    // and expressions evaluated on the current record: its key, a description
    // added to a duplicate's line, and one that is false for a blank record.
    std::optional<int> duplicateOrder{};
    int duplicateLimit = 0;
    QString keyExpression{};
    QString descriptionExpression{};
    QString notBlankExpression{};
    // True when the entry holds more than its first four elements.
    bool extended = false;

    DbfStructure structure() const;
};

// The program-wide data dictionary (empty in this edition).
inline QList<DbfDictionaryEntry> AppDbfDataDictionary;

// The folder of the DBF tables: the data folder, ending with a separator.
QString dbfWorkFolder();
// `name` with the extension, in the work folder unless it names a folder itself.
QString dbfFilePath(const QString& name, const QString& extension);
// True when the tables use single-order NTX files (the DBF layer's default
// driver is "DBFNTX"), false for compound CDX files.
bool dbfUsesNtxFiles();

// Structure comparison of a data file with its entry: 1 the same, 2 fields
// missing or narrower in the file (an upgrade brings it in line), 3 at least
// one conflict (each appended to AppStructureConflicts). A file that cannot be
// opened gives 3 with no conflict appended.
int DIFFERENCESINSTRUCTURE(const DbfDictionaryEntry& entry);
