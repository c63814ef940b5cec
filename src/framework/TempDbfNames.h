// The names of a window's temporary DBF table: a fresh file in a folder (made
// by exclusive creation, so no other window or workstation gets it), its index
// file beside it and the order name.
#pragma once

#include <QString>

struct TempDbfNames {
    QString CTEMPDBFFULLNAME; // folder/NAMEn.DBF
    QString CTEMPCDXFULLNAME; // the same file name with the extension CDX
    QString CTEMPDBFNAME;     // NAMEn.DBF
    QString CTEMPORDERNAME;   // NAMEn
};

// An empty folder means the per-user temporary folder. All names are empty
// when no file could be created.
TempDbfNames uniqueTempDbfNames(const QString& folder, const QString& baseName);
