/*
 * Builds the paths of the DBF tables and compares a table's file on disk with its dictionary
 * entry. The comparison turns the entry's file name into a path, opens that file, takes its field
 * list and closes it again before judging field by field. Conflicts go into the program-wide
 * AppStructureConflicts, which is appended to and not cleared here, so a caller that wants only
 * the conflicts of one run has to empty it first.
 */
#include "maintenance/DbfDataDictionary.h"

#include "maintenance/StructureErrorsDialog.h"
#include "platform/dbf/DbfTable.h"
#include "platform/settings/AppPaths.h"

DbfStructure DbfDictionaryEntry::structure() const {
    DbfStructure structure;
    for (const DbfDictionaryField& field : fields)
        structure.append({field.dbfName.trimmed(), field.type.toUpper(), field.length, field.decimals});
    return structure;
}

QString dbfWorkFolder() {
    QString folder = AppPaths::dataDir();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString dbfFilePath(const QString& name, const QString& extension) {
    const QString trimmed = name.trimmed();
    return (trimmed.contains(u'/') ? trimmed : dbfWorkFolder() + trimmed) + extension;
}

bool dbfUsesNtxFiles() {
    return dbfsettings::defaultDriver().compare(DBF_DRIVER_NTX, Qt::CaseInsensitive) == 0;
}

int DIFFERENCESINSTRUCTURE(const DbfDictionaryEntry& entry) {
    DbfTable table;
    if (!table.open(dbfFilePath(entry.dbfFile, QStringLiteral(".DBF")), DbfTable::OpenMode::Default, true))
        return 3;
    const DbfStructure file = table.structure();
    table.close();
    int same = 0, conflicting = 0;
    for (const DbfDictionaryField& described : entry.fields) {
        const QString name = described.dbfName.trimmed().toUpper();
        const QChar type = described.type.toUpper();
        const auto found = std::find_if(file.begin(), file.end(), [&](const DbfField& f) {
            return f.name.toUpper() == name;
        });
        if (found == file.end())
            continue; // missing: an upgrade adds it
        // Only an exact match counts as same. A file field of length 20 described as 30 enters
        // neither branch, which leaves the result at 2; described as 10 it is a conflict, because
        // existing values might not fit.
        if (found->type.toUpper() == type && found->length == described.length &&
            found->decimals == described.decimals) {
            ++same;
        } else if (found->type.toUpper() != type || described.length < found->length ||
                   described.decimals < found->decimals) {
            ++conflicting;
            AppStructureConflicts.append(QVariantList{
                entry.dbfFile.trimmed().toUpper(), found->name.toUpper(), QString(found->type.toUpper()),
                found->length, found->decimals, name, QString(type), described.length, described.decimals});
        }
    }
    if (conflicting > 0)
        return 3;
    // Fields that exist only in the file are not counted, so an extra column there still gives 1.
    return same == entry.fields.size() ? 1 : 2;
}
