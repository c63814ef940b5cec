// The lookup arrays of the code tables: one program-wide array per table class
// ("DOCTOR", "DIABIT", ...), rows {name, id} after the blank row {" ", 0}, in
// the server's row order. Start-up loads them all; the code-table window of a
// table reloads its array when it closes. Combo boxes take the array current
// when their page is built; grid columns look names up in it at each drawing.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// The eleven table classes in their loading order.
const QStringList& lookupTableClasses();

// The current array of a table class; empty when it was never loaded or its
// last load failed.
QVariantList LOOKUPARRAY(const QString& tableClass);
// Replaces the array of a table class (the loaders, and tests).
void SETLOOKUPARRAY(const QString& tableClass, const QVariantList& rows);
// Reads the table again (FILLSQLBA) and replaces its array; a failed read
// leaves the array empty and has been reported by the SQL layer.
void RELOADLOOKUPARRAY(const QString& tableClass);
// Loads the eleven arrays; always true.
bool LOADARRAYS();

// The two arrays most windows read.
inline QVariantList AppDoctorsArray() { return LOOKUPARRAY(QStringLiteral("DOCTOR")); }
inline QVariantList AppDocCategArray() { return LOOKUPARRAY(QStringLiteral("DOCCATEG")); }
