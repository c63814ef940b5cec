// A damaged SQLite database: a file whose index pages were overwritten.
#include <QFile>
#include <QLabel>

#include "maintenance/DatabaseMaintenanceWindow.h"
#include "maintenance/MaintenanceFixture.h"

namespace {

// Makes a database with a table and an index, then overwrites part of a page
// near its end (the index's pages come last).
QString damagedDatabase()
{
    const QString path = testenv::root() + QStringLiteral("/damaged.db");
    {
        odbc::Connection connection;
        // The rollback journal: every page is in the file itself once written.
        EXPECT_TRUE(connection.open(testenv::sqliteDataSource(), {{QStringLiteral("Database"), path},
                                                                  {QStringLiteral("JournalMode"), QStringLiteral("DELETE")}}));
        odbc::Statement statement(connection);
        for (const char* sql :
             {"PRAGMA page_size = 1024",
              "CREATE TABLE Patient (Id INTEGER PRIMARY KEY, Name TEXT)",
              "CREATE INDEX Patient_Name ON Patient (Name)",
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
              "INSERT INTO Patient SELECT i, 'NAME-' || i FROM n"}) {
            EXPECT_TRUE(statement.execute(QLatin1String(sql))) << sql;
            statement.closeCursor();
            connection.finishImplicit(true);
        }
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 pages = file.size() / 1024;
    EXPECT_GT(pages, 10);
    file.seek((pages - 3) * 1024 + 200);
    file.write(QByteArray(300, char(0xff)));
    return path;
}

} // namespace

TEST(DamagedDatabase, TheCheckSaysWhatIsWrong)
{
    const QString path = damagedDatabase();
    odbc::Connection damaged;
    ASSERT_TRUE(damaged.open(testenv::sqliteDataSource(), {{QStringLiteral("Database"), path}}));
    const IntegrityReport report = SqlMaintenance::forConnection(damaged).checkIntegrity(damaged);
    EXPECT_FALSE(report.healthy);
    ASSERT_FALSE(report.findings.isEmpty());

    QString text;
    testenv::expectModal(answerBox(&text));
    EXPECT_FALSE(VELTOSQLCHECKDATABASE(damaged, QStringLiteral("damaged"), true, true));
    EXPECT_TRUE(text.contains(QString::fromUtf8("σοβαρό πρόβλημα αξιοπιστίας"))) << text.toStdString();
    EXPECT_TRUE(text.contains(report.findings.first())) << text.toStdString();
}
