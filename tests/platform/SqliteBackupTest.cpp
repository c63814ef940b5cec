// The SQLite backup is the database as its connections see it: rows still in
// the write-ahead log included, and nothing of what the target file held.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/sqlite/SqliteBackup.h"

namespace {

struct Db {
    sqlite3* handle = nullptr;
    explicit Db(const QString& path) { sqlite3_open(QFile::encodeName(path).constData(), &handle); }
    ~Db() { sqlite3_close_v2(handle); }
    void exec(const char* sql) { ASSERT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
    QString text(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        QString value;
        if (sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return value;
    }
};

TEST(SqliteBackup, CopiesLoggedRowsAndNothingOfAnOlderLongerTarget)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("practice.db"));
    const QString target = folder.filePath(QStringLiteral("practice.Bak"));
    for (const bool readerHoldsTheLog : {false, true}) {
        SCOPED_TRACE(readerHoldsTheLog ? "a reader holds the log" : "quiet");
        QFile::remove(source);
        Db db(source);
        db.exec("PRAGMA journal_mode = WAL");
        db.exec("PRAGMA wal_autocheckpoint = 0");
        db.exec("CREATE TABLE Asthen (ACode INTEGER PRIMARY KEY, AOnepon TEXT)");
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                "INSERT INTO Asthen SELECT i, 'ΟΝΟΜΑ ' || i FROM n");
        // A reader whose snapshot holds log frames keeps the log from being
        // emptied: the page copy takes over.
        Db reader(source);
        if (readerHoldsTheLog) {
            reader.exec("BEGIN");
            ASSERT_EQ(reader.text("SELECT COUNT(*) FROM Asthen"), QStringLiteral("500"));
        }
        // The file copy: an older, longer file where the backup goes. (The
        // page copy writes into a new database only.)
        QFile::remove(target);
        if (!readerHoldsTheLog) {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(4 << 20, 'x'));
            old.close();
        }

        ASSERT_EQ(sqliteOnlineBackup(source, target), QString());
        if (readerHoldsTheLog)
            reader.exec("COMMIT");

        Db copy(target);
        EXPECT_EQ(copy.text("PRAGMA integrity_check"), QStringLiteral("ok"));
        EXPECT_EQ(copy.text("SELECT COUNT(*) || ' ' || MAX(AOnepon) FROM Asthen"), QStringLiteral("500 ΟΝΟΜΑ 99"));
        EXPECT_EQ(QFile(target).size(), copy.text("SELECT page_count * page_size FROM pragma_page_count, "
                                                  "pragma_page_size").toLongLong())
            << "the older file's bytes are gone";
    }
}

// A database of many stretches, the last one short, is copied byte for byte
// while another connection holds it open: every stretch where it belongs,
// nothing past the end.
TEST(SqliteBackup, ADatabaseOfManyStretchesIsCopiedByteForByte)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("practice.db"));
    const QString target = folder.filePath(QStringLiteral("practice.Bak"));
    Db db(source);
    db.exec("PRAGMA journal_mode = WAL");
    db.exec("CREATE TABLE Documents (DCode INTEGER PRIMARY KEY, Body BLOB)");
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
            "INSERT INTO Documents SELECT i, randomblob(3000 + i) FROM n");
    // Stretches of 40 kB: about 30 of them, the last one short.
    setSqliteCopyStretch(40 * 1024);
    const QString error = sqliteOnlineBackup(source, target);
    setSqliteCopyStretch(0);
    ASSERT_EQ(error, QString());

    QFile original(source), copied(target);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && copied.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    ASSERT_GT(bytes.size(), 25 * 40 * 1024);
    ASSERT_NE(bytes.size() % (40 * 1024), 0);
    EXPECT_TRUE(copied.readAll() == bytes) << "the copy differs from the database";
    Db copy(target);
    EXPECT_EQ(copy.text("PRAGMA integrity_check"), QStringLiteral("ok"));
    EXPECT_EQ(copy.text("SELECT COUNT(*) FROM Documents"), QStringLiteral("300"));
}

} // namespace
