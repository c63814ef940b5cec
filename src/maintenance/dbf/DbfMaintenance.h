// The DBF maintenance over the data dictionary: which data files, index files
// and tags are missing, creating missing data files, building index files or
// tags, erasing every compound index file, packing every data file, and the
// test that no other workstation holds a data file. Every file lies where
// dbfFilePath() puts it (the work folder), for the checks and the builds alike.
//
// A data file counts as free when it opens exclusively and takes the file lock.
// Failures are shown as warnings where they happen. Long work reports into an
// optional progress target (the maintenance dialog).
#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QWidget;
struct DbfDictionaryField;

// What the maintenance reports its progress to.
class DbfMaintenanceProgress {
public:
    virtual ~DbfMaintenanceProgress() = default;
    virtual int NNUMBEROFMISSINGNTX() const = 0;
    virtual int NNUMBEROFOVERALLNTX() const = 0;
    virtual int NNUMBEROFDKFILES() const = 0;
    // Bar 1 runs over the tables, bar 2 within one table: position 0, range 1 to `range`.
    virtual void resetBar1(int range) = 0;
    virtual void advanceBar1() = 0;
    virtual void resetBar2(int range) = 0;
    virtual void advanceBar2() = 0;
    virtual void setMonitor(const QString& text) = 0;
    // One step of bar 2 (called during index builds).
    virtual void SHOWPROGRESS() = 0;
    virtual void CLEARPROGRESSMONITOR() = 0;
};

// Table positions count from 1; a missing index is {table, order} (with CDX
// files {table, 1} for the whole file).
using DbfMissingIndexes = QList<QPair<int, int>>;

// Build results: 1 built, 0 an index or tag refused, -1 a data file not available.
bool VELTOCHECKUSERACTIVITY(QWidget* owner = nullptr, const QString& folder = QString(),
                            const QString& message = QString());
QList<int> VELTOCHECKALLTABLES();
bool VELTOCHECKTABLE(const QString& title, const QString& file);
DbfMissingIndexes VELTOCHECKALLINDEXES();
bool VELTOCHECKINDEX(const QString& orderName);
// True when the table's CDX file exists, matches the table and holds that many tags.
bool VELTOCHECKORDER(const QString& file, int orders);
void VELTOCREATEALLMISSINGTABLES(const QList<int>& missing);
bool VELTOCREATETABLE(const QString& title, const QString& file, const QList<DbfDictionaryField>& fields);
int VELTOCREATEALLMISSINGINDEXES(const DbfMissingIndexes& missing, DbfMaintenanceProgress* target);
int VELTOCREATEINDEX(int table, int order, DbfMaintenanceProgress* target);
int VELTOCREATEORDERTAGS(int table, DbfMaintenanceProgress* target);
int VELTOCREATEALLINDEXES(DbfMaintenanceProgress* target);
bool VELTODELETEALLINDEXES(DbfMaintenanceProgress* target);
bool VELTOPACKALLFILES(DbfMaintenanceProgress* target);
// Reads every memo of every data file; the records whose memo does not read
// (one that reaches past the end of a memo file cut short, one damaged
// inside it) are named in one warning per data file. False when one was found.
bool VELTOCHECKMEMOS(DbfMaintenanceProgress* target);

// Set when a compound-index build met a data file whose structure differs from
// its dictionary entry (kept for the run).
bool dbfStructureMismatchFound();
