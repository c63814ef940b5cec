// The integrity check shared among threads finds what SQLite's whole
// integrity check finds: damage only the walk of the whole file sees (pages
// no b-tree uses), damage only the check of a table's rows against its
// indexes sees, and nothing in a sound file.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/sqlite/SqliteIntegrity.h"

namespace {

void run(const QString& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << ": " << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

// SQLite's own answer, on one connection.
bool wholeCheckSaysSound(const QString& file) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    const bool sound =
        sqlite3_step(check) == SQLITE_ROW &&
        qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0 &&
        sqlite3_step(check) == SQLITE_DONE;
    sqlite3_finalize(check);
    sqlite3_close(db);
    return sound;
}

} // namespace

TEST(SqliteIntegrity, FindsWhatTheWholeCheckFinds) {
    const struct {
        const char* what;
        const char* damage; // run on the sound file
        bool sound;
    } cases[] = {
        {"a sound file", "", true},
        {"pages no b-tree uses (a table's entry gone from the schema)",
         "PRAGMA writable_schema = ON; DELETE FROM sqlite_master WHERE name = 'Notes'", false},
        {"an index that does not hold its table's rows",
         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE INDEX Asthen_Name ON "
         "Asthen (Town)' "
         "WHERE name = 'Asthen_Name'",
         false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("practice.db"));
        run(file,
            "CREATE TABLE Asthen (ACode INTEGER PRIMARY KEY, AOnepon TEXT NOT NULL, Town TEXT);"
            "CREATE INDEX Asthen_Name ON Asthen (AOnepon);"
            "CREATE TABLE Notes (Id INTEGER PRIMARY KEY, Note TEXT);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
            "INSERT INTO Asthen SELECT i, 'ΟΝΟΜΑ ' || i, 'ΠΟΛΗ ' || (3000 - i) FROM n;"
            "INSERT INTO Notes SELECT ACode, AOnepon FROM Asthen;");
        if (*test.damage)
            run(file, test.damage);
        ASSERT_EQ(wholeCheckSaysSound(file), test.sound);
        bool ran = false;
        const QStringList findings = sqliteIntegrityCheck(file, QString(), 3, &ran);
        EXPECT_TRUE(ran);
        EXPECT_EQ(findings.isEmpty(), test.sound) << findings.join(QLatin1Char('|')).toStdString();
    }
}
