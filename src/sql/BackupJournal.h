// The journal of a backup under way on this workstation. Before the backup
// writes its first byte a note goes into the data folder (synced to the
// disk): the backup's file, the history row it is to get and, once one is
// begun, its zip, each with the file that held its name before, if any. The
// note goes when the job ends its own way, whatever its result. A note found
// at a later start is a job cut short (the program killed, a crash, the
// power): the start makes the backup history match what the folder holds and
// says what became of the backup.
//
// What a file under its name is tells how far the job went: a backup and its
// zip take their names by one rename once whole and on the disk
// (StagingFolder::publish), so a name that holds another file than before
// holds the whole new one. Whether its history row was written is read from
// the history itself, never from the note, so a row is never written twice.
#pragma once

#include <QString>

#include "sql/SqlMaintenance.h"

namespace odbc {
class Connection;
}

class BackupJournal {
public:
    // Notes the backup `record` describes (its file, start, database, name and
    // user; the finish and the size are the file's own when the history row is
    // written later) as one of the connection's data source.
    BackupJournal(odbc::Connection& connection, const BackupRecord& record);
    // The job ended its own way: the note goes.
    ~BackupJournal();
    BackupJournal(const BackupJournal&) = delete;
    BackupJournal& operator=(const BackupJournal&) = delete;

    // A zip of the backup is about to be written (backupZipName).
    void zipFollows(const QString& zipFile);
    // The backup's history row could not be written: the note stays for the
    // next start, which writes it (false: it was written after all).
    void leaveForNextStart(bool leave = true) { m_keep = leave; }

private:
    void write();

    QString m_path;
    QString m_dataSource;
    BackupRecord m_record;
    QString m_zip;
    QString m_fileBefore;
    QString m_zipBefore;
    bool m_keep = false;
};

// The notes of backups of the connection's data source that a program which
// is gone left: each backup whose file is whole gets its history row when it
// has none, and each is told (a backup not made, one recorded only now, a zip
// not made). The text to show, empty when there was nothing to tell. A note
// whose history row could not be written stays for the next start.
QString settleCutBackups(odbc::Connection& connection);

// The folder the notes are kept in (the data folder).
QString backupJournalFolder();
