// The data of a practice kept in DBF tables moved into an empty SQL database:
// the checks (the database is empty and has every table and column the data
// dictionary names), the renumbering of record ids, and the copy.
//
// The DBF files are only read: record ids are renumbered in the copy (each
// record's id becomes its record number) and every field that refers to a
// renumbered table gets the new id. The copy runs in one transaction, so a
// failure leaves the database empty. Dates the older servers could not hold
// (before 1753) are copied as they are and listed in the outcome.
//
// The annotation and sound files named after record ids (six-digit master
// id, "_", two characters, "_", six-digit detail id ...) are copied, never
// moved, from "Annotations" and "Sounds" into "New Annotations" and "New
// Sounds": a glasses record's files under its new id, a patient's own files
// (the short names) as they are.
#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "maintenance/DbfDataDictionary.h"

namespace odbc {
class Connection;
}
class DbfTable;

// The migration reads the program's one data dictionary.
using DbfMigrationField = DbfDictionaryField;
using DbfMigrationReference = DbfDictionaryReference;
using DbfMigrationEntry = DbfDictionaryEntry;

struct DbfMigrationOldDate {
    QString table;
    qint64 record = 0;
    QString field;
    QDate date;
};

class DbfMigration {
public:
    DbfMigration(odbc::Connection& connection, QList<DbfMigrationEntry> dictionary,
                 QString dataSourceName);

    // What the run is doing: a step text, the table under way.
    std::function<void(const QString& status)> onStatus;
    std::function<void(const QString& table, int done, int total)> onTable;

    bool ISDATABASEEMPTY();
    bool CHECKTABLES();
    bool CHECKFIELDS();
    // Reads the ids of the tables that are renumbered (the DBF files stay as
    // they are) and copies the glasses records' files under their new ids.
    bool CHECKIDS();
    // Inserts every record in one transaction; false (nothing kept) on the first failure.
    bool COPYDATA();

    // The files of one detail record copied under its new id; of a master
    // record, as they are. Kind 1 annotations, any other sounds. False when
    // a copy failed (it ends that loop only).
    bool RENAMEDETAILFILES(qint64 master, qint64 oldDetail, qint64 newDetail, int kind);
    bool RENAMEMASTERFILES(qint64 master, int kind);
    // The folders of the files (under the DBF tables' folder).
    QString COLDANNOTATIONSPATH;
    QString CNEWANNOTATIONSPATH;
    QString COLDSOUNDSPATH;
    QString CNEWSOUNDSPATH;

    static QString columnOf(const DbfMigrationField& field);
    QString MAKECOLUMNSSTRING(const QList<DbfMigrationField>& fields) const;

    QList<DbfMigrationOldDate> oldDates() const { return m_oldDates; }
    QString lastError() const { return m_lastError; }

private:
    // Runs `step` for each entry with an SQL table, showing its title; stops
    // at the first false.
    bool eachTable(const std::function<bool(const QString& name)>& step);
    bool copyEntry(const DbfMigrationEntry& entry);
    bool openTable(DbfTable& table, const DbfMigrationEntry& entry);
    void status(const QString& text);
    void table(const QString& title, int done);

    odbc::Connection& m_connection;
    QList<DbfMigrationEntry> m_dictionary;
    QString m_dataSource;
    // Per SQL table (upper case): old id -> new id.
    QHash<QString, QHash<qint64, qint64>> m_newIds;
    QList<DbfMigrationOldDate> m_oldDates;
    QString m_lastError;
};
