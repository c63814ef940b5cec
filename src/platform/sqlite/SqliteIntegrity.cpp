#include "platform/sqlite/SqliteIntegrity.h"

#include <QFile>
#include <QMutex>
#include <algorithm>
#include <atomic>
#include <sqlite3.h>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sqlite/SqliteReadOnly.h"
#include "platform/sqlitefiles/SqliteOwnFiles.h"

namespace {

// One connection of the check's own, closed with the object.
class CheckConnection {
public:
    CheckConnection(const QString& file, const QString& extension) {
        // Read-only and immutable: the check writes nothing into the file
        // or beside it, and reads the file alone.
        sqliteownfiles::install();
        if (sqlite3_open_v2(sqliteReadOnlyUri(file).toLatin1().constData(), &m_db,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
            m_error = error();
            return;
        }
        // As every connection of the program: nothing of the file's own
        // making calls a function that is not marked innocuous.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        if (!extension.isEmpty()) {
            // Loading is switched on for this one call from C, never for SQL.
            sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
            char* message = nullptr;
            if (sqlite3_load_extension(m_db, QFile::encodeName(extension).constData(), nullptr,
                                       &message) != SQLITE_OK)
                m_error = QString::fromUtf8(message ? message : "the extension does not load");
            sqlite3_free(message);
            sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        }
    }
    ~CheckConnection() { sqlite3_close_v2(m_db); }
    CheckConnection(const CheckConnection&) = delete;
    CheckConnection& operator=(const CheckConnection&) = delete;

    bool isOpen() const { return m_db && m_error.isEmpty(); }
    QString openError() const { return m_error; }

    // The first column of every row of `sql`; false with the error in `rows`.
    bool column(const QByteArray& sql, QStringList* rows) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &statement, nullptr) !=
            SQLITE_OK) {
            *rows << error();
            return false;
        }
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            *rows << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) {
            *rows << error();
            return false;
        }
        return true;
    }

private:
    QString error() const {
        return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
    }

    sqlite3* m_db = nullptr;
    QString m_error;
};

QByteArray quotedName(const QString& name) {
    return '"' + name.toUtf8().replace('"', "\"\"") + '"';
}

// What a check's answer says is wrong: every row but a lone "ok".
QStringList findingsOf(const QStringList& rows) {
    return rows == QStringList{QStringLiteral("ok")} ? QStringList() : rows;
}

} // namespace

QStringList sqliteIntegrityCheck(const QString& file, const QString& extension, int threads,
                                 bool* ran) {
    *ran = false;
    // The tables, the largest first (its highest row id for its size), so
    // that the last to start are the short ones.
    QList<std::pair<qint64, QString>> tables;
    {
        CheckConnection first(file, extension);
        if (!first.isOpen())
            return {first.openError()};
        QStringList names;
        if (!first.column("SELECT name FROM sqlite_master WHERE type = 'table'", &names))
            return names;
        for (const QString& name : std::as_const(names)) {
            QStringList highest;
            first.column("SELECT MAX(rowid) FROM " + quotedName(name), &highest);
            tables.append({highest.value(0).toLongLong(), name});
        }
    }
    std::sort(tables.begin(), tables.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });

    // A part that does not run to its end (the file is damaged where it
    // reads) reports SQLite's error as a finding, as the whole check would.
    QMutex lock;
    QStringList findings;
    bool opened = true;
    const auto report = [&](bool connected, const QStringList& rows) {
        const QMutexLocker hold(&lock);
        opened = opened && connected;
        findings << findingsOf(rows);
    };
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    // The whole file's pages by one connection, every table by the others.
    workers.emplace_back([&] {
        CheckConnection connection(file, extension);
        QStringList rows;
        if (connection.isOpen())
            connection.column("PRAGMA quick_check", &rows);
        else
            rows << connection.openError();
        report(connection.isOpen(), rows);
    });
    for (int worker = 1; worker < std::max(2, threads); ++worker)
        workers.emplace_back([&] {
            CheckConnection connection(file, extension);
            if (!connection.isOpen()) {
                report(false, {connection.openError()});
                return;
            }
            for (int at; (at = next.fetch_add(1)) < int(tables.size());) {
                QStringList rows;
                connection.column(
                    "PRAGMA integrity_check(" + quotedName(tables.at(at).second) + ')', &rows);
                report(true, rows);
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    findings.removeDuplicates();
    *ran = opened;
    return findings;
}
