// Whole-record and whole-table work on DBF tables: copying a record's fields
// into another table, emptying a table, appending every record of one table to
// another with progress and cancel, and the remote-table list.
//
// Fields are matched by name, so tables whose fields stand in another order
// still copy correctly; a field that one side lacks is reported, never filled
// from a neighbour.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ProgressSteps;
class QObject;
class VELTODBSERVER;

// Fields of `source` the target lacks and fields of `target` the source lacks.
struct DbfFieldMismatch {
    QStringList missingInTarget;
    QStringList missingInSource;
    bool empty() const { return missingInTarget.isEmpty() && missingInSource.isEmpty(); }
};
DbfFieldMismatch dbfFieldMismatch(const VELTODBSERVER& source, const VELTODBSERVER& target);

// Copies the fields the two current records share; neither appends nor
// commits. Answers the fields that could not be matched.
DbfFieldMismatch VELTORECORDCOPY(const VELTODBSERVER& source, VELTODBSERVER& target);
// Empties the table of a registered table class opened exclusively; false
// (after a message) when somebody else has it open.
bool VELTOZAPDBF(const QString& tableClass);
// What an emptying that could not have the file alone tells.
void showZapFailedMessage();
// Appends every visible record of `source` to `target`, field by field name.
// A field missing on either side is reported once before anything is copied
// (and nothing is copied); Cancel in the progress window stops before the next
// record (false, the records appended so far stay).
bool VELTOSERVER2DBFAPPEND(VELTODBSERVER& source, VELTODBSERVER& target,
                           ProgressSteps* progress = nullptr);

// The remote-table list: {table class, type}; type 1 is a master table.
struct RemoteTable {
    QString tableClass;
    int type = 0;
};
inline QList<RemoteTable> AppRemoteTables;
int GETREMOTETABLETYPE(const QObject* table);
bool ISREMOTETABLEMASTER(const QObject* table);
