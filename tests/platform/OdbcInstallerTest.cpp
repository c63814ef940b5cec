/*
 * Checks that ODBC data sources can be looked up, written and removed in the user's ini file, and
 * that the driver manager opens them as written. Entries are written through OdbcInstaller, read
 * back through it or from the file itself, and opened with the bare ODBC API or with
 * odbc::Connection. The databases are SQLite files under the test root, so the files and tables
 * found there show which entry the driver really used. The tests share one ini file, which must
 * already hold TOLVARIN; a test that writes an entry uses a name of its own and removes it at the
 * end.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include "common/TestEnv.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcInstaller.h"
#include "platform/odbc/OdbcStatement.h"

namespace {

// Opens the data source with the bare ODBC API and runs one statement.
bool opensAndRuns(const QString& dsn, const char* statement) {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    // The version has to be set before a connection handle is allocated; the driver manager
    // refuses the allocation otherwise.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    const QByteArray text = "DSN=" + dsn.toUtf8();
    bool ok = false;
    // With SQL_DRIVER_NOPROMPT an incomplete data source fails at once and no dialog opens.
    // SQL_SUCCEEDED also accepts success with a warning.
    if (SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, (SQLCHAR*)text.constData(), SQL_NTS, nullptr,
                                       0, nullptr, SQL_DRIVER_NOPROMPT))) {
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
        // ODBC connections start in autocommit mode, so the statement takes effect without a
        // commit.
        ok = SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)statement, SQL_NTS));
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        SQLDisconnect(dbc);
    }
    // Handles go in the reverse order of their making: statement, connection, environment. A
    // connection must be disconnected before its handle can be freed, which the branch above has
    // done if it was ever opened.
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return ok;
}

} // namespace

TEST(OdbcInstaller, SeesTheDataSourcesOfTheUsersIniIgnoringCase) {
    EXPECT_TRUE(OdbcInstaller::dataSourceExists(QStringLiteral("TOLVARIN")));
    EXPECT_TRUE(OdbcInstaller::dataSourceExists(QStringLiteral("Tolvarin")));
    // A name that only begins like a known one is no match, and neither is the empty name.
    EXPECT_FALSE(OdbcInstaller::dataSourceExists(QStringLiteral("TOLVARIN_NONE")));
    EXPECT_FALSE(OdbcInstaller::dataSourceExists(QString()));
    EXPECT_EQ(OdbcInstaller::attribute(QStringLiteral("TOLVARIN"), QStringLiteral("Driver")),
              QStringLiteral("SQLite3"));
    // A key that the section does not hold reads as an empty string.
    EXPECT_TRUE(
        OdbcInstaller::attribute(QStringLiteral("TOLVARIN"), QStringLiteral("Regional")).isEmpty());
    EXPECT_TRUE(OdbcInstaller::installedDrivers().contains(QStringLiteral("SQLite3")));
}

TEST(OdbcInstaller, AMissingDataSourceIsWrittenIntoTheUsersIniAndOpens) {
    const QString dsn = QStringLiteral("TOLVARIN_NEW");
    const QString db = testenv::root() + QStringLiteral("/data/new.db");
    QString error;
    ASSERT_TRUE(OdbcInstaller::writeUserDataSource(
        dsn, QStringLiteral("SQLite3"),
        {{QStringLiteral("Description"), QStringLiteral("Practice data")},
         {QStringLiteral("Database"), db}},
        &error))
        << error.toStdString();

    EXPECT_TRUE(OdbcInstaller::dataSourceExists(dsn));
    EXPECT_EQ(OdbcInstaller::attribute(dsn, QStringLiteral("Database")), db);
    // Reading the file that ODBCINI names shows that the entry really reached the disk, which the
    // lookups above could not prove by themselves.
    QFile ini(qEnvironmentVariable("ODBCINI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains("[TOLVARIN_NEW]")) << text.constData();
    EXPECT_TRUE(text.contains("[TOLVARIN]")) << "the other data sources stay";

    // SQLite makes a missing database file when something is first written, so the new table also
    // proves that the Database path was used.
    EXPECT_TRUE(opensAndRuns(dsn, "CREATE TABLE t (a INTEGER)"));
    EXPECT_TRUE(QFile::exists(db));

    EXPECT_TRUE(OdbcInstaller::removeUserDataSource(dsn));
    EXPECT_FALSE(OdbcInstaller::dataSourceExists(dsn));
}

// The driver manager keeps what it read of odbc.ini in a cache of its own,
// which the installer's writes do not clear: a data source written after the
// program looked for it, or changed after it was opened, is reached as
// written in the same run.
TEST(OdbcInstaller, ADataSourceWrittenAfterTheDriverManagerReadItOpensAsWrittenInTheSameRun) {
    const QString dsn = QStringLiteral("TOLVARIN_LATE");
    const QString first = testenv::root() + QStringLiteral("/data/first.db");
    const QString second = testenv::root() + QStringLiteral("/data/second.db");
    odbc::Connection connection;
    // This failing call is needed: it makes the driver manager look for the name before it is
    // written, so that a remembered miss could spoil the open below.
    EXPECT_FALSE(connection.open(dsn)) << "not written yet";
    // IM002 is the ODBC state for a data source name that was not found. Another state would mean
    // that the open failed for some other reason.
    EXPECT_EQ(connection.lastError().state(), QStringLiteral("IM002"));
    // A failed ASSERT leaves only the lambda, not the test, so the opens that follow still run and
    // report.
    const auto write = [&](const QString& database) {
        ASSERT_TRUE(OdbcInstaller::writeUserDataSource(dsn, QStringLiteral("SQLite3"),
                                                       {{QStringLiteral("Database"), database}}));
    };
    write(first);
    ASSERT_TRUE(connection.open(dsn)) << connection.lastError().message().toStdString();
    // The table is made in first.db only and serves as the mark by which the two files are told
    // apart.
    ASSERT_TRUE(odbc::Statement(connection).execute(QStringLiteral("CREATE TABLE Marker (A INTEGER)")));
    // The table must be in first.db for good before the connection closes. If it were lost, the
    // missing Marker below would prove nothing.
    connection.commit();
    connection.close();

    write(second);
    ASSERT_TRUE(connection.open(dsn)) << connection.lastError().message().toStdString();
    odbc::Statement marker(connection);
    // A stale entry would open first.db again, where Marker exists, and the SELECT would succeed.
    // It has to fail because second.db is new and empty.
    EXPECT_FALSE(marker.execute(QStringLiteral("SELECT A FROM Marker"))) << "the file written last, not the first";
    marker.closeCursor();
    connection.close();
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_EQ(OdbcInstaller::attribute(dsn, QStringLiteral("Database")), second) << "the file says the same";
    EXPECT_TRUE(OdbcInstaller::removeUserDataSource(dsn));
}

// A data source written in this run goes to the driver in the connection
// string: its paths reach the SQLite driver, which has no wide entry points,
// whole, in whatever folder a user keeps them, and so do the texts it gives
// back (the file's name, messages).
TEST(OdbcInstaller, ADataSourceWrittenThisRunInAGreekFolderOpensItsFileAndItsExtension) {
    // Greek letters, blanks, a percent sign and single quotes each can go wrong on the way through
    // a connection string, so one path carries them all.
    const QString folder = testenv::root() + QStringLiteral("/Έγγραφα/my 100% 'practice'");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString extension = folder + QStringLiteral("/tolvarin_greek_upper.so");
    // The extension is copied so that the LoadExt path has the same difficult letters as the
    // database path. QFile::copy does not overwrite, so the folder must not hold the file from an
    // earlier run.
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/tolvarin_greek_upper.so"),
                            extension));
    const QString db = folder + QStringLiteral("/tolvarin.db");
    const QString dsn = QStringLiteral("TOLVARIN_GREEK");
    ASSERT_TRUE(OdbcInstaller::writeUserDataSource(
        dsn, QStringLiteral("SQLite3"), {{QStringLiteral("Database"), db}, {QStringLiteral("LoadExt"), extension}}));

    odbc::Connection connection;
    ASSERT_TRUE(connection.open(dsn)) << connection.lastError().message().toStdString();
    // The statement is gone when the lambda returns, so none is left open at the commit.
    const auto run = [&connection](const QString& sql) {
        odbc::Statement statement(connection);
        EXPECT_TRUE(statement.execute(sql)) << sql.toStdString() << ": "
                                            << statement.lastError().message().toStdString();
    };
    run(QStringLiteral("CREATE TABLE Asthen (BaName VARCHAR(40))"));
    // The index calls greek_upper, which SQLite does not have by itself, so this works only if the
    // extension was loaded from the Greek folder.
    run(QStringLiteral("CREATE INDEX Asthen_NameKey ON Asthen (greek_upper(BaName))"));
    ASSERT_TRUE(connection.commit());
    EXPECT_TRUE(QFile::exists(db)) << "the file in the folder named, not in one of mangled letters";
    EXPECT_EQ(connection.infoText(SQL_DATABASE_NAME), db);

    odbc::Statement missing(connection);
    // The table is missing on purpose: SQLite repeats its name in the message, which shows whether
    // Greek text survives the way there and back.
    EXPECT_FALSE(missing.execute(QStringLiteral("SELECT * FROM Ιατρός")));
    EXPECT_TRUE(missing.lastError().message().contains(QStringLiteral("Ιατρός")))
        << missing.lastError().message().toStdString();
    // ODBC refuses to disconnect while a transaction is open, so it is ended before the close.
    connection.rollback();
    connection.close();
    EXPECT_TRUE(OdbcInstaller::removeUserDataSource(dsn));
}

TEST(OdbcInstaller, RefusesNamesAndValuesThatWouldBreakTheIniFile) {
    const OdbcInstaller::Attributes plain{{QStringLiteral("Database"), QStringLiteral("x.db")}};
    // A closing bracket would end the section line early and a line break would start a new line
    // in the file. A leading blank and an empty name are refused as well.
    for (const QString& name : {QStringLiteral("A]B"), QStringLiteral("A\nB"), QStringLiteral(" A"),
                                QStringLiteral("")}) {
        QString error;
        EXPECT_FALSE(
            OdbcInstaller::writeUserDataSource(name, QStringLiteral("SQLite3"), plain, &error))
            << name.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    // Written as it stands, this value would open a second section named Evil. The error argument
    // is left out here, so a refusal must work without one.
    EXPECT_FALSE(OdbcInstaller::writeUserDataSource(
        QStringLiteral("OK"), QStringLiteral("SQLite3"),
        {{QStringLiteral("Database"), QStringLiteral("x.db\n[Evil]")}}));
    // The refusal covers the whole entry: not even a section without attributes may be left
    // behind.
    EXPECT_FALSE(OdbcInstaller::dataSourceExists(QStringLiteral("OK")));
}
