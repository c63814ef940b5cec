// What a restore that does not happen tells the user: in Greek, naming the
// backup, never the zip layer's or the driver's own words (a backup's
// damaged rows told as such, a copy that could not be kept with its
// reason); and after the
// server went away, the choice every other work offers (Reconnect or End)
// before anything else.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <zip.h>

#include "common/OwnPostgresServer.h"
#include "maintenance/BackupFiles.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/StandaloneBackup.h"
#include "sql/BackupFolder.h"

using testenv::expectModal;

namespace {

// A zip of one entry of that name and content.
bool writeZip(const QString& file, const char* name, const QByteArray& content) {
    int error = 0;
    zip_t* raw = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!raw)
        return false;
    zip_source_t* data =
        zip_source_buffer(raw, content.constData(), zip_uint64_t(content.size()), 0);
    const bool added = zip_file_add(raw, name, data, 0) >= 0;
    return zip_close(raw) == 0 && added;
}

} // namespace

TEST_P(MaintenanceTest, AZipThatDoesNotOpenIsRefusedInGreekNamingIt) {
    const QString root = testenv::root();
    QFile broken(root + QStringLiteral("/broken.Zip"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a zip at all");
    broken.close();
    ASSERT_TRUE(
        writeZip(root + QStringLiteral("/escape.Zip"), "../../escape.db", "SQLite format 3"));
    // Packs to a few hundred KB; past the room a backup of that size may take.
    ASSERT_TRUE(
        writeZip(root + QStringLiteral("/bomb.Zip"), "bomb.Bak", QByteArray(80 << 20, '\0')));
    const auto before = snapshot();

    const std::pair<QString, const char*> cases[] = {
        {root + QStringLiteral("/broken.Zip"), "δεν ανοίγει ως zip"},
        {root + QStringLiteral("/escape.Zip"), "βγαίνει έξω από τον φάκελο"},
        {root + QStringLiteral("/bomb.Zip"), "πολύ περισσότερα δεδομένα"},
    };
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file.toStdString());
        QString text;
        expectModal(answerBox(&text));
        EXPECT_FALSE(
            VELTOSQLRESTORE(AppSettings.dataSourceName, file, 0, QStringLiteral("κωδικός"), true));
        EXPECT_TRUE(text.contains(QString::fromUtf8(reason))) << text.toStdString();
        EXPECT_TRUE(text.contains(file)) << text.toStdString();
        for (const char* english : {"archive", "entry", "bytes"})
            EXPECT_FALSE(text.contains(QLatin1String(english))) << text.toStdString();
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/escape.db")));
}

// By keys, as under a window manager: the file typed and Return; once the
// refusal is answered the keyboard is back on the backup file, so the next
// file typed goes there and not into the database's name.
TEST_P(MaintenanceTest, ARefusedRestoreGivesTheKeyboardBackToTheBackupFile) {
    const QString broken = testenv::root() + QStringLiteral("/broken.Zip");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a zip at all");
    file.close();
    DDVELTORESTORE dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* backup = dialog.findChild<QLineEdit*>(QStringLiteral("BACKUPFILE"));
    ASSERT_EQ(QApplication::focusWidget(), backup);
    backup->clear();
    QTest::keyClicks(backup, broken);
    expectModal(answerBox(nullptr));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(testenv::pendingModals(), 0) << "Return did not start the restore";
    EXPECT_EQ(QApplication::focusWidget(), backup);
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("SQLDATABASE"))->text(),
              AppSettings.dataSourceName);
}

// The server restarted since the last statement: the restore first offers
// Reconnect, then says it did not happen (in Greek, not the driver's
// "connection lost (08S01)"), and once connected again it runs.
TEST(RestoreAfterALostConnection, OffersReconnectAndThenRuns) {
    TOLVARIN_REQUIRE_DATA_SOURCE("TOLVARIN_PG");
    testenv::OwnPostgresServer server;
    ASSERT_GT(server.port(), 0);
    const QString dataSource = QStringLiteral("TOLVARIN_OWN");
    ASSERT_TRUE(server.writeDataSource(dataSource));
    testenv::TestApplication app;
    ScopedAppSqlConnection connection(dataSource);
    ASSERT_TRUE(connection.isOpen()) << connection.error().message().toStdString();
    ASSERT_TRUE(VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema().ok);
    AppSettings.dataSourceName = dataSource;
    AppSqlDatabaseName = QStringLiteral("PRACTICE");
    const QString backup = testenv::root() + QStringLiteral("/data/own.Bak");
    QString reason;
    ASSERT_TRUE(takeDatabaseBackup(*appSqlConnection(), backup, &reason)) << reason.toStdString();

    server.halt();
    server.resume();
    bool offered = false;
    QString told;
    expectModal([&](QDialog& box) {
        auto* reconnect = box.findChild<QPushButton*>(QStringLiteral("RECONNECT"));
        offered = reconnect != nullptr;
        if (reconnect)
            reconnect->click();
        return box.result();
    });
    expectModal(answerBox(&told));
    EXPECT_FALSE(VELTOSQLRESTORE(dataSource, backup, 0, QString(), true));
    EXPECT_TRUE(offered) << "no Reconnect";
    EXPECT_TRUE(told.contains(QString::fromUtf8("Διακόπηκε η επικοινωνία"))) << told.toStdString();
    EXPECT_TRUE(told.contains(backup)) << told.toStdString();
    for (const char* raw : {"08S01", "SQLExecDirect", "connection"})
        EXPECT_FALSE(told.contains(QLatin1String(raw))) << told.toStdString();

    QString done;
    expectModal(answerBox(nullptr, QMessageBox::Yes));
    expectModal(answerBox(&done));
    EXPECT_TRUE(VELTOSQLRESTORE(dataSource, backup, 0, QString(), true)) << done.toStdString();
    AppSettings = ApplicationSettings();
    AppSqlDatabaseName.clear();
}

// Each server's instantiation of MaintenanceTest is made in DatabaseMaintenanceTest.cpp.

namespace {

// A dump of the practice's schema made without compression, so that its
// rows can be changed in place; empty on failure.
QString uncompressedDump(const QString& file)
{
    QProcess dump;
    dump.start(QStandardPaths::findExecutable(QStringLiteral("pg_dump")),
               {QStringLiteral("-Fc"), QStringLiteral("-Z0"), QStringLiteral("--file=") + file,
                QStringLiteral("--host=") + qEnvironmentVariable("TOLVARIN_TEST_PG_HOST", "127.0.0.1"),
                QStringLiteral("--port=") + qEnvironmentVariable("TOLVARIN_TEST_PG_PORT"),
                QStringLiteral("--username=") +
                    OdbcInstaller::attribute(testenv::postgresDataSource(), QStringLiteral("Username")),
                QStringLiteral("--schema=") + testenv::postgresSchema(),
                OdbcInstaller::attribute(testenv::postgresDataSource(), QStringLiteral("Database"))});
    return dump.waitForFinished(60000) && dump.exitCode() == 0 ? file : QString();
}

} // namespace

// A backup whose rows are damaged: a row with a field more than its table
// has columns is refused when the backup is looked at, a value its column
// cannot take when the server reads it. Both are told as the backup's
// damaged data, never as psql's own trouble, and the database stays.
TEST_P(MaintenanceTest, ABackupWithDamagedRowsIsToldAsDamaged)
{
    if (!SqlDialect::forConnection(db()).checksLogins())
        return; // an embedded backup's damage is its file's, found by SQLite's own check
    exec(QStringLiteral("INSERT INTO Asthen (AOnepon, AFilo) VALUES ('XXFIELDXX', 987654321)"));
    const QString clean = uncompressedDump(testenv::root() + QStringLiteral("/clean.dump"));
    ASSERT_FALSE(clean.isEmpty());
    QFile read(clean);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray dump = read.readAll();
    exec(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΜΕΤΑ ΤΟ BACKUP')"));
    const auto before = snapshot({QStringLiteral("BackupSet")});
    struct Case {
        const char* file;
        QByteArray row, damaged;
        bool summary; // the damage is found only as the server reads the rows
        const char* told;
    };
    const Case cases[] = {
        {"extra-field.dump", "XXFIELDXX", "XX\tIELDXX", false, "Το backup είναι κατεστραμμένο"},
        {"bad-value.dump", "987654321", "98765432x", true, "Τα δεδομένα του backup είναι κατεστραμμένα"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(dump.count(c.row), 1);
        const QString file = testenv::root() + QLatin1Char('/') + QLatin1String(c.file);
        QFile write(file);
        ASSERT_TRUE(write.open(QIODevice::WriteOnly));
        write.write(QByteArray(dump).replace(c.row, c.damaged));
        write.close();
        QString told;
        if (c.summary)
            expectModal(answerBox(nullptr, QMessageBox::Yes));
        expectModal(answerBox(&told));
        EXPECT_FALSE(VELTOSQLRESTORE(AppSettings.dataSourceName, file, 0, QString(), true));
        EXPECT_EQ(testenv::pendingModals(), 0);
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.told))) << told.toStdString();
        EXPECT_FALSE(told.contains(QLatin1String("stopped reading"))) << told.toStdString();
        EXPECT_EQ(snapshot({QStringLiteral("BackupSet")}), before);
    }
}

// The backup folder, where a server's restore keeps its copy of the
// database, is one every user may write into: the restore says why no copy
// was kept and stops before anything is replaced.
TEST_P(MaintenanceTest, ACopyThatCannotBeKeptSaysWhy)
{
    if (!SqlDialect::forConnection(db()).checksLogins())
        return; // an embedded database's copy is kept beside it, whose folder is checked first
    const QString backup = testenv::root() + QStringLiteral("/data/chosen.Bak");
    QString reason;
    ASSERT_TRUE(takeDatabaseBackup(db(), backup, &reason)) << reason.toStdString();
    exec(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΜΕΝΕΙ')"));
    const auto before = snapshot({QStringLiteral("BackupSet")});
    const QString folder = backupfolder::current();
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
    const auto closed = qScopeGuard([&] { QFile::setPermissions(folder, QFileDevice::Permissions(0x7700)); });
    QString told;
    expectModal(answerBox(nullptr, QMessageBox::Yes));
    expectModal(answerBox(&told));
    EXPECT_FALSE(VELTOSQLRESTORE(AppSettings.dataSourceName, backup, 0, QString(), true));
    EXPECT_TRUE(told.contains(QString::fromUtf8("Δεν φυλάχτηκε αντίγραφο της βάσης"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromUtf8("όλοι οι χρήστες του υπολογιστή"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QLatin1String("Unknown error"))) << told.toStdString();
    EXPECT_EQ(snapshot({QStringLiteral("BackupSet")}), before);
}
