/*
 * Derives the names of a temporary DBF table from the one full path VELTOGETUNIQUETEMPFILENAME
 * returns; an empty path leaves them all empty.
 */
#include "framework/TempDbfNames.h"

#include <QFileInfo>

#include "core/FileFunctions.h"

TempDbfNames uniqueTempDbfNames(const QString& folder, const QString& baseName) {
    TempDbfNames names;
    names.CTEMPDBFFULLNAME = VELTOGETUNIQUETEMPFILENAME(folder, baseName, QStringLiteral("DBF"));
    if (names.CTEMPDBFFULLNAME.isEmpty())
        return names;
    const QFileInfo file(names.CTEMPDBFFULLNAME);
    names.CTEMPDBFNAME = file.fileName();
    // Only the file's own extension changes: a folder may contain "DBF" too.
    names.CTEMPORDERNAME = file.completeBaseName();
    // With folder/A1.DBF the three characters of the suffix are cut and folder/A1.CDX results.
    names.CTEMPCDXFULLNAME =
        names.CTEMPDBFFULLNAME.left(names.CTEMPDBFFULLNAME.size() - file.suffix().size()) +
        QStringLiteral("CDX");
    return names;
}
