// Code someone wrote into the embedded database's file behind the program's
// back (a trigger, a view, a constraint, a default or an index expression
// calling the SQLite ODBC driver's blob_export) never runs on the program's
// connections: saving a patient, reading the view and the whole-file check
// write no file of the user's.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "common/HostileSchema.h"
#include "common/TestEnv.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"

TEST(PlantedCode, NothingPlantedInTheDatabaseFileWritesAFile) {
    const QString database = testenv::root() + QStringLiteral("/data/tolvarin.db");
    for (const char* kind : testenv::kHostileKinds) {
        SCOPED_TRACE(kind);
        const QString marker =
            testenv::root() + QStringLiteral("/written-by-the-") + QLatin1String(kind);
        {
            ScopedAppSqlConnection practice(testenv::sqliteDataSource());
            ASSERT_TRUE(practice.isOpen());
            ASSERT_TRUE(VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema().ok);
        }
        testenv::plantInSqliteFile(database, QLatin1String(kind), marker);
        {
            ScopedAppSqlConnection practice(testenv::sqliteDataSource());
            ASSERT_TRUE(practice.isOpen());
            odbc::Connection& db = *appSqlConnection();
            for (const char* sql :
                 {"INSERT INTO Asthen (AOnepon) VALUES ('ΝΕΟΣ')", "SELECT * FROM hostile_view",
                  "PRAGMA quick_check", "PRAGMA integrity_check"}) {
                odbc::Statement statement(db);
                statement.execute(QLatin1String(sql));
                while (statement.next()) {
                }
                statement.closeCursor();
                db.finishImplicit(true);
            }
        }
        EXPECT_FALSE(QFileInfo::exists(marker)) << "the planted code ran";
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(database + QLatin1String(suffix));
    }
}
