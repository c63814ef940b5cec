// Plain types of the DBF table layer: field descriptions, formats, status codes
// and the layer-wide settings (ANSI mode, exclusive open, default driver).
#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/dbf/DbfCodePage.h"

// One column: name (up to 10 characters), type letter, length, decimals.
// Type letters: C character, N numeric, F float, D date, L logical, M memo;
// FoxPro tables also take I integer, B double and T date-time.
struct DbfField {
    QString name;
    QChar type;
    int length = 0;
    int decimals = 0;
    bool operator==(const DbfField&) const = default;
};
using DbfStructure = QList<DbfField>;

// dBASE III tables keep memos in .dbt files; FoxPro tables in .fpt files.
enum class DbfFormat { DBase3, FoxPro };

enum class DbfStatus {
    Ok,
    NotOpen,
    OpenFailed, // missing file, no permission
    InUse,      // opened exclusively elsewhere, or exclusive open refused
    Corrupt,    // bad header, bad field list, truncated file
    BadMemo,    // memo file missing or a memo block outside it
    ReadFailed,
    WriteFailed, // includes short writes (disk full)
    ReadOnly,
    NoSuchField,
    BadValue,     // a value that does not fit its field
    BadStructure, // a field list refused by create()
    Exists,       // create() found the file already there
    NoRecord,     // no current record (end of file, empty table)
    BadIndex,     // an index file that is damaged, or that does not match its table
};

// The last failure of a table: a status and its text in Greek and English.
struct DbfError {
    DbfStatus status = DbfStatus::Ok;
    QString greek;
    QString english;
    // {Greek, English, Turkish} for the language-text functions; Turkish as English.
    QStringList texts() const { return {greek, english, english}; }
};

// Driver names of the layer: "DBFCDX" gives FoxPro tables, "DBFNTX" dBASE III.
inline const QString DBF_DRIVER_CDX = QStringLiteral("DBFCDX");
inline const QString DBF_DRIVER_NTX = QStringLiteral("DBFNTX");

namespace dbfsettings {
// ANSI mode on: new tables are Windows 1253; off: DOS 737 (OEM). Default on.
bool ansi();
void setAnsi(bool on);
// Tables opened without an explicit mode open exclusively when this is set. Default off.
bool exclusive();
void setExclusive(bool on);
// The driver new tables get when none is named. Default "DBFCDX".
QString defaultDriver();
void setDefaultDriver(const QString& driver);
DbfFormat formatOfDriver(const QString& driver);
// A table opens its own CDX file (the table's name, extension .cdx) with it. Default on.
bool autoOpenIndex();
void setAutoOpenIndex(bool on);
DbfCodePage currentCodePage();
} // namespace dbfsettings
