/*
 * Moves the data of the DBF tables into an SQL database over ODBC and copies the annotation and
 * sound files that are named after record ids. The checks and the copy are separate steps that
 * walk the same dictionary and report progress through the two callbacks. CHECKIDS has to run
 * before COPYDATA: it fills m_newIds, the map from old to new ids that the copy uses for a
 * record's own id and for references to other tables. The copy puts the rows of all tables in one
 * transaction, so a failure in any table leaves none of them behind.
 */
#include "maintenance/DbfMigration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "platform/dbf/DbfTable.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlDialect.h"
#include "sql/SqlLiterals.h"

namespace {

const QString kMigrationCaution = QStringLiteral("Προσοχή!");

// A failure met while the copy's transaction holds the new rows is told once
// it has been rolled back: no other workstation waits on it meanwhile.
void warnAfterRollback(const QString& text)
{
    // The text is captured by value because the box may be shown after the caller's string is
    // gone.
    odbc::whenNoWorkHeld([text] { VELTOWARNINGBOX(text, kMigrationCaution); });
}
const QString kMigrationLineEnd = QStringLiteral("\r\n");

} // namespace

// Renamed files go to separate folders and the old ones are only read, so the old names stay
// available when the migration is run again.
DbfMigration::DbfMigration(odbc::Connection& connection, QList<DbfMigrationEntry> dictionary,
                           QString dataSourceName)
    : COLDANNOTATIONSPATH(dbfWorkFolder() + QStringLiteral("Annotations/")),
      CNEWANNOTATIONSPATH(dbfWorkFolder() + QStringLiteral("New Annotations/")),
      COLDSOUNDSPATH(dbfWorkFolder() + QStringLiteral("Sounds/")),
      CNEWSOUNDSPATH(dbfWorkFolder() + QStringLiteral("New Sounds/")), m_connection(connection),
      m_dictionary(std::move(dictionary)), m_dataSource(std::move(dataSourceName)) {}

namespace {

// Pads to the width used in the file names: 42 becomes 000042. A number with more than six digits
// is not cut.
QString sixDigits(qint64 id) {
    return QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0'));
}

// The DBF table's name as the file copies know it: upper case, no folder or extension.
bool dbfNamed(const DbfMigrationEntry& entry, const char* name) {
    return QFileInfo(entry.dbfFile.trimmed()).completeBaseName().toUpper() == QLatin1String(name);
}

// Copies `from` to `to`, replacing a copy an earlier run made.
bool copyReplacing(const QString& from, const QString& to) {
    // QFile::copy refuses to overwrite, so an existing target has to be removed first. The target
    // folder is created on demand.
    if (!QDir().mkpath(QFileInfo(to).absolutePath()))
        return false;
    if (QFileInfo::exists(to) && !QFile::remove(to))
        return false;
    return QFile::copy(from, to);
}

} // namespace

// Copies the files of one detail record under its new id and keeps the rest of the name. With
// master 12, old id 34 and new id 5, 000012_01_000034_2.Ann becomes 000012_01_000005_2.Ann. Kind 1
// means annotations, any other value sounds, whose names end after the id. No matching file counts
// as success; the first failed copy ends the loop and leaves the earlier copies in place.
bool DbfMigration::RENAMEDETAILFILES(qint64 master, qint64 oldDetail, qint64 newDetail, int kind) {
    const bool annotations = kind == 1;
    const QDir from(annotations ? COLDANNOTATIONSPATH : COLDSOUNDSPATH);
    const QString to = annotations ? CNEWANNOTATIONSPATH : CNEWSOUNDSPATH;
    const QString masterId = sixDigits(master);
    const QString oldId = sixDigits(oldDetail);
    bool result = true;
    for (const QString& name : from.entryList({masterId + QLatin1Char('*')}, QDir::Files, QDir::Name)) {
        // The pattern matches the master number alone; the detail id sits in the six characters
        // from position 10.
        if (name.mid(10, 6) != oldId)
            continue;
        const QString renamed = masterId + QLatin1Char('_') + name.mid(7, 2) + QLatin1Char('_') + sixDigits(newDetail) +
                                (annotations ? QLatin1Char('_') + name.mid(17, 1) + QStringLiteral(".Ann")
                                             : QStringLiteral(".Wav"));
        result = copyReplacing(from.filePath(name), QDir(to).filePath(renamed));
        if (!result)
            break;
    }
    return result;
}

bool DbfMigration::RENAMEMASTERFILES(qint64 master, int kind) {
    const bool annotations = kind == 1;
    const QDir from(annotations ? COLDANNOTATIONSPATH : COLDSOUNDSPATH);
    const QString to = annotations ? CNEWANNOTATIONSPATH : CNEWSOUNDSPATH;
    bool result = true;
    for (const QString& name : from.entryList({sixDigits(master) + QLatin1Char('*')}, QDir::Files, QDir::Name)) {
        // Keeps the master's own files and leaves out the longer names of detail records:
        // 000012_01.Wav has 13 characters and is copied, 000012_01_000034.Wav has 20 and is
        // skipped.
        if (name.trimmed().size() > (annotations ? 15 : 13))
            continue;
        result = copyReplacing(from.filePath(name), QDir(to).filePath(name));
        if (!result)
            break;
    }
    return result;
}

void DbfMigration::status(const QString& text) {
    if (onStatus)
        onStatus(text);
}

void DbfMigration::table(const QString& title, int done) {
    if (onTable)
        onTable(title, done, int(m_dictionary.size()));
}

QString DbfMigration::columnOf(const DbfMigrationField& field) {
    const QString column = field.column.trimmed();
    return column == QStringLiteral("*") ? field.dbfName.trimmed() : column;
}

// Leaves out the same fields as copyEntry and keeps their order, so that the n-th column named
// here belongs to the n-th value bound there.
QString DbfMigration::MAKECOLUMNSSTRING(const QList<DbfMigrationField>& fields) const {
    QStringList columns;
    for (const DbfMigrationField& field : fields)
        if (const QString column = columnOf(field); !column.isEmpty())
            columns << column;
    return columns.join(QStringLiteral(", "));
}

// Entries without an SQL table advance the progress but are not passed to the step. The first step
// that returns false ends the walk.
bool DbfMigration::eachTable(const std::function<bool(const QString& name)>& step) {
    int done = 0;
    for (const DbfMigrationEntry& entry : m_dictionary) {
        const QString name = entry.sqlTable.trimmed();
        table(entry.title.trimmed(), done++);
        if (!name.isEmpty() && !step(name))
            return false;
    }
    return true;
}

// The tables must be empty because the copy inserts rows with ids of its own, which could collide
// with those of existing rows.
bool DbfMigration::ISDATABASEEMPTY() {
    status(QStringLiteral("Ελεγχος ύπαρξης δεδομένων..."));
    return eachTable([this](const QString& name) {
        odbc::Statement count(m_connection);
        const bool ran =
            count.execute(QStringLiteral("SELECT COUNT(*) FROM ") + name) && count.next();
        const qint64 rows = ran ? count.getInt64(0) : 0;
        count.closeCursor();
        m_connection.finishImplicit(ran);
        // A table that cannot be counted is named by the table check.
        if (rows == 0)
            return true;
        VELTOWARNINGBOX(QStringLiteral("Η εργασία δεν μπορεί να εκτελεστεί γιατί βρέθηκαν ") + CR +
                            CR + QStringLiteral("δεδομένα στη βάση ( ") + name +
                            QStringLiteral(" ).") + kMigrationLineEnd +
                            QStringLiteral("Φροντίστε ώστε η βάση να είναι άδεια."),
                        kMigrationCaution);
        return false;
    });
}

bool DbfMigration::CHECKTABLES() {
    status(QStringLiteral("Ελεγχος ύπαρξης των Tables..."));
    const SqlDialect& dialect = SqlDialect::forConnection(m_connection);
    return eachTable([&](const QString& name) {
        if (!odbc::firstValue(m_connection, dialect.tableExistsQuery(), {name}).isNull())
            return true;
        VELTOWARNINGBOX(QStringLiteral("Ο απαιτούμενος πίνακας ") + name.toUpper() +
                            QStringLiteral(" δεν βρέθηκε") + kMigrationLineEnd +
                            QStringLiteral("στην βάση ") + m_dataSource,
                        kMigrationCaution);
        return false;
    });
}

// Looks for the column each copied field will be written to, comparing in upper case so that the
// server's spelling does not matter. Stops with a warning at the first one missing.
bool DbfMigration::CHECKFIELDS() {
    status(QStringLiteral("Ελεγχος ύπαρξης των Fields..."));
    const SqlDialect& dialect = SqlDialect::forConnection(m_connection);
    bool result = false; // an empty dictionary has nothing to copy
    int done = 0;
    for (const DbfMigrationEntry& entry : m_dictionary) {
        table(entry.title.trimmed(), done++);
        result = true;
        const QString name = entry.sqlTable.trimmed();
        if (name.isEmpty())
            continue;
        QStringList present;
        for (const SqlColumnInfo& column : dialect.tableColumns(m_connection, name))
            present << column.name.trimmed().toUpper();
        for (const DbfMigrationField& field : entry.fields) {
            const QString column = columnOf(field).toUpper();
            if (!column.isEmpty() && !present.contains(column)) {
                VELTOWARNINGBOX(QStringLiteral("Το απαιτούμενο πεδίο ") + column +
                                    QStringLiteral(" δεν βρέθηκε") + kMigrationLineEnd +
                                    QStringLiteral("στoν πίνακα ") + name +
                                    QStringLiteral(" της βάσης ") + m_dataSource,
                                kMigrationCaution);
                return false;
            }
        }
    }
    return result;
}

// Sets m_lastError and arranges the warning itself, so callers only have to return false.
bool DbfMigration::openTable(DbfTable& dbf, const DbfMigrationEntry& entry) {
    if (dbf.open(entry.dbfFile.trimmed(), DbfTable::OpenMode::Shared, /*readOnly=*/true))
        return true;
    m_lastError = entry.dbfFile.trimmed() + QStringLiteral(": ") + GLT(dbf.error().texts());
    warnAfterRollback(m_lastError);
    return false;
}

// Gives each record its DBF record number as new id: a record with id 57 in third place is stored
// as 57 -> 3. This is done for all tables before any row is copied, since a reference may point to
// a table that comes later in the dictionary.
bool DbfMigration::CHECKIDS() {
    status(QStringLiteral("Διόρθωση προβληματικών ID..."));
    m_newIds.clear();
    int done = 0;
    for (const DbfMigrationEntry& entry : m_dictionary) {
        table(entry.title.trimmed(), done++);
        if (entry.sqlTable.trimmed().isEmpty() || entry.idField.trimmed().isEmpty())
            continue;
        DbfTable dbf;
        if (!openTable(dbf, entry))
            return false;
        // The key is the SQL table name in upper case, the form in which copyEntry looks it up.
        QHash<qint64, qint64>& ids = m_newIds[entry.sqlTable.trimmed().toUpper()];
        const bool glasses = dbfNamed(entry, "GLASSES") && dbf.fieldPos(QStringLiteral("ACODE1")) > 0;
        for (dbf.goTop(); !dbf.eof(); dbf.skip()) {
            const qint64 old = qint64(dbf.fieldGet(entry.idField.trimmed()).toDouble());
            ids.insert(old, dbf.recNo());
            // A failed copy ends only its own loop.
            if (glasses) {
                // Detail files are found by the master's number, which stays as it is in the new
                // name; only the detail id changes.
                const qint64 master = qint64(dbf.fieldGet(QStringLiteral("ACODE1")).toDouble());
                RENAMEDETAILFILES(master, old, dbf.recNo(), 1);
                RENAMEDETAILFILES(master, old, dbf.recNo(), 2);
            }
        }
        dbf.close();
    }
    return true;
}

// A rollback takes back the rows of all tables, but not the sound files already copied to the new
// folder. Those are replaced on the next run.
bool DbfMigration::COPYDATA() {
    status(QStringLiteral("Μεταφορά δεδομένων..."));
    m_oldDates.clear();
    m_connection.beginTransaction();
    int done = 0;
    for (const DbfMigrationEntry& entry : m_dictionary) {
        table(entry.title.trimmed(), done++);
        if (entry.sqlTable.trimmed().isEmpty())
            continue;
        if (!copyEntry(entry)) {
            m_connection.rollback();
            return false;
        }
    }
    if (m_connection.commit())
        return true;
    // The message is taken before the rollback, which is a further call on the same connection and
    // could change its last error.
    m_lastError = m_connection.lastError().message();
    m_connection.rollback();
    VELTOWARNINGBOX(m_lastError, kMigrationCaution);
    return false;
}

// Copies one table with a single prepared INSERT, executed once per record. It neither commits nor
// rolls back: on false, COPYDATA undoes the whole transaction.
bool DbfMigration::copyEntry(const DbfMigrationEntry& entry) {
    const QString name = entry.sqlTable.trimmed();
    QList<DbfMigrationField> fields;
    for (const DbfMigrationField& field : entry.fields)
        if (!columnOf(field).isEmpty())
            fields << field;
    // An entry with no field to copy counts as done, and its DBF file is not even opened.
    if (fields.isEmpty())
        return true;
    QStringList marks;
    for (qsizetype i = 0; i < fields.size(); ++i)
        marks << QStringLiteral("?");
    const QString insert = QStringLiteral("INSERT INTO ") + name + QStringLiteral(" (") +
                           MAKECOLUMNSSTRING(fields) + QStringLiteral(") VALUES (") +
                           marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    // Which fields get new ids: the record's own id, and references.
    QHash<QString, QString> renumbered; // DBF field (upper case) -> SQL table (upper case)
    // Maps a field to the table whose ids it holds. The record's own id points to this table, a
    // reference to the table it refers to, so one lookup below serves both.
    if (!entry.idField.trimmed().isEmpty())
        renumbered.insert(entry.idField.trimmed().toUpper(), name.toUpper());
    for (const DbfMigrationReference& reference : entry.references)
        renumbered.insert(reference.field.trimmed().toUpper(),
                          reference.sqlTable.trimmed().toUpper());

    DbfTable dbf;
    if (!openTable(dbf, entry))
        return false;
    const bool patients = dbfNamed(entry, "ASTHEN") && dbf.fieldPos(QStringLiteral("ACODE1")) > 0;
    odbc::Statement statement(m_connection);
    if (!statement.prepare(insert)) {
        m_lastError = statement.lastError().message();
        warnAfterRollback(insert + CR + CR + m_lastError);
        return false;
    }
    for (dbf.goTop(); !dbf.eof(); dbf.skip()) {
        // Values are bound by position, so each record has to start with an empty list.
        statement.clearBindings();
        for (const DbfMigrationField& field : fields) {
            const QString dbfName = field.dbfName.trimmed().toUpper();
            QVariant value = dbf.fieldGet(dbfName);
            if (const auto it = renumbered.constFind(dbfName); it != renumbered.constEnd()) {
                const qint64 old = qint64(value.toDouble());
                // With 57 -> 3 in the map, 57 is written as 3. An id without an entry, or one of a
                // table whose ids are kept, goes in unchanged.
                value = m_newIds.value(*it).value(old, old);
            } else if (value.typeId() == QMetaType::QDate) {
                const QDate date = value.toDate();
                // Dates before 1753 are only noted with table, record and field; the row is still
                // sent with its date. An empty or invalid date is bound as null.
                if (date.isValid() && date.year() < 1753)
                    m_oldDates << DbfMigrationOldDate{name, dbf.recNo(), dbfName, date};
                value = date.isValid() ? QVariant(DATE2SQL(date)) : QVariant();
            } else if (value.typeId() == QMetaType::QString) {
                QString text = value.toString();
                // Null characters are dropped from text. Memo fields keep their leading and
                // trailing spaces, other text loses the padding of the fixed-width field.
                text.remove(QChar(0));
                value = dbf.field(dbf.fieldPos(dbfName)).type == QLatin1Char('M') ? text
                                                                                  : text.trimmed();
            }
            statement.addBindValue(value);
        }
        if (!statement.execute()) {
            m_lastError = statement.lastError().message();
            warnAfterRollback(insert + CR + CR + m_lastError);
            return false;
        }
        statement.closeCursor();
        // Sound files follow once the patient's row is in. The result is not looked at, so a
        // failed file copy does not stop the migration.
        if (patients)
            RENAMEMASTERFILES(qint64(dbf.fieldGet(QStringLiteral("ACODE1")).toDouble()), 2);
    }
    dbf.close();
    // Rows went in with their own keys: the server's next key follows them.
    QString idColumn;
    // Finds the SQL column that received the id. It stays empty when the entry names no id field
    // or that field is not copied, and then there is no key to catch up.
    for (const DbfMigrationField& field : fields)
        if (field.dbfName.trimmed().compare(entry.idField.trimmed(), Qt::CaseInsensitive) == 0)
            idColumn = columnOf(field);
    if (entry.identity && !idColumn.isEmpty()) {
        const QString catchUp =
            SqlDialect::forConnection(m_connection).identityCatchUpStatement(name, idColumn);
        // An empty statement means there is nothing to run for this database. Otherwise it runs
        // inside the copy's transaction, and its failure undoes the rows too.
        if (!catchUp.isEmpty()) {
            odbc::Statement next(m_connection);
            if (!next.execute(catchUp)) {
                m_lastError = next.lastError().message();
                warnAfterRollback(catchUp + CR + CR + m_lastError);
                return false;
            }
            next.closeCursor();
        }
    }
    return true;
}
