// A server that goes away in the middle of a restore or a backup, on a server
// of the test's own that it stops and starts: the user is told in Greek (the
// server's own words kept in the program's log), offered Reconnect as other
// work offers it, and once connected again the restore's hold on the other
// workstations is gone and the database is as it was.
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

#include <optional>

#include "common/OwnPostgresServer.h"
#include "core/StepWatch.h"
#include "maintenance/BackupFiles.h"
#include "maintenance/BackupRunDialog.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/StandaloneBackup.h"
#include "platform/settings/AppPaths.h"

using testenv::expectModal;

namespace {

// The practice on a server of the test's own, its application connection
// open on it.
class ServerGoneTest : public testing::Test, protected MaintenanceDatabase {
protected:
    void SetUp() override {
        TOLVARIN_REQUIRE_DATA_SOURCE("TOLVARIN_PG");
        // Started only for a test that runs: a run without PostgreSQL has no script to start it with.
        ownServer.emplace();
        ASSERT_GT(server().port(), 0);
        ASSERT_TRUE(server().writeDataSource(kDataSource));
        scoped = std::make_unique<ScopedAppSqlConnection>(kDataSource);
        ASSERT_TRUE(scoped->isOpen()) << scoped->error().message().toStdString();
        ASSERT_TRUE(VELTOSQLAUTOUPDATE(db()).upgradeSchema().ok);
        AppSettings.dataSourceName = kDataSource;
        AppSqlDatabaseName = QStringLiteral("PRACTICE");
        exec(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΠΡΙΝ')"));
    }
    void TearDown() override {
        stepwatch::setWatcher({});
        scoped.reset();
        AppSettings = ApplicationSettings();
        AppSqlDatabaseName.clear();
    }

    // The Reconnect box: its text kept, Reconnect pressed.
    static std::function<int(QDialog&)> reconnect(QString* text,
                                                  const std::function<void()>& first = {}) {
        return [=](QDialog& box) {
            if (first)
                first();
            if (auto* message = qobject_cast<QMessageBox*>(&box))
                *text = message->text();
            auto* button = box.findChild<QPushButton*>(QStringLiteral("RECONNECT"));
            EXPECT_NE(button, nullptr) << "no Reconnect";
            if (button)
                button->click();
            return box.result();
        };
    }
    QString log() const {
        QFile file(AppPaths::dataDir() + QStringLiteral("/tolvarin.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    static inline const QString kDataSource = QStringLiteral("TOLVARIN_GONE");
    testenv::OwnPostgresServer& server() { return *ownServer; }
    std::optional<testenv::OwnPostgresServer> ownServer;
};

} // namespace

// The server stops while the restore's copy of the database is taken, and
// stays down at the first Reconnect.
TEST_F(ServerGoneTest, DuringARestoreTheUserIsToldInGreekAndTheOthersAreLetInOnceConnected) {
    const QString backup = testenv::root() + QStringLiteral("/data/gone.Bak");
    QString reason;
    ASSERT_TRUE(takeDatabaseBackup(db(), backup, &reason)) << reason.toStdString();
    exec(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΜΕΤΑ')"));
    stepwatch::setWatcher([&](const char* step) {
        if (qstrcmp(step, "restore-copy-kept") == 0)
            server().halt();
    });
    QString whileDown, thenUp, told;
    expectModal(answerBox(nullptr, QMessageBox::Yes)); // the summary
    expectModal(reconnect(&whileDown));
    expectModal(reconnect(&thenUp, [&] { server().resume(); }));
    expectModal(answerBox(&told));
    EXPECT_FALSE(VELTOSQLRESTORE(kDataSource, backup, 0, QString(), true));

    EXPECT_TRUE(thenUp.contains(QString::fromUtf8("Ο server δεν απαντά ακόμη")))
        << thenUp.toStdString();
    EXPECT_TRUE(told.contains(QString::fromUtf8("Ο server της βάσης δεδομένων σταμάτησε")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromUtf8("η βάση έμεινε όπως ήταν"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromUtf8("Οι άλλοι σταθμοί μπορούν πάλι να συνδεθούν")))
        << told.toStdString();
    for (const QString& shown : {whileDown, thenUp, told})
        for (const char* raw : {"psql", "FATAL", "57P01", "08001", "08S01", "Connection refused"})
            EXPECT_FALSE(shown.contains(QLatin1String(raw))) << shown.toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("terminating connection"))) << log().toStdString();
    // As it was, and the hold gone: the limit back, the marker dropped.
    EXPECT_EQ(first(QStringLiteral("SELECT COUNT(*) FROM Asthen")), QStringLiteral("2"));
    EXPECT_EQ(first(QStringLiteral(
                  "SELECT datconnlimit FROM pg_database WHERE datname = current_database()")),
              QStringLiteral("-1"));
    EXPECT_EQ(first(QStringLiteral(
                  "SELECT COUNT(*) FROM pg_namespace WHERE nspname = 'tolvarin_restore'")),
              QStringLiteral("0"));

    // Tried again, it runs.
    stepwatch::setWatcher({});
    expectModal(answerBox(nullptr, QMessageBox::Yes));
    expectModal(answerBox(nullptr));
    EXPECT_TRUE(VELTOSQLRESTORE(kDataSource, backup, 0, QString(), true));
    EXPECT_EQ(first(QStringLiteral("SELECT COUNT(*) FROM Asthen")), QStringLiteral("1"));
}

// Another workstation is there; while the user reads which, the server
// restarts: Retry connects again first, then looks again.
TEST_F(ServerGoneTest, RetryAfterALostConnectionReconnectsFirst) {
    const QString backup = testenv::root() + QStringLiteral("/data/gone.Bak");
    QString reason;
    ASSERT_TRUE(takeDatabaseBackup(db(), backup, &reason)) << reason.toStdString();
    auto other = workstation(QStringLiteral("WS-B"));
    QString asked;
    expectModal([&](QDialog& box) { // the other workstation is listed
        server().halt();
        server().resume();
        other.reset();
        return testenv::clickButton(QMessageBox::Retry)(box);
    });
    expectModal(reconnect(&asked));
    expectModal(answerBox(nullptr, QMessageBox::No)); // the summary, once nobody else is there
    EXPECT_FALSE(VELTOSQLRESTORE(kDataSource, backup, 0, QString(), true));
    EXPECT_TRUE(asked.contains(QString::fromUtf8("Διακόπηκε η επικοινωνία")))
        << asked.toStdString();
    EXPECT_EQ(testenv::pendingModals(), 0);
    for (const QString& shown : testenv::shownModals())
        EXPECT_FALSE(shown.contains(QLatin1String("08S01"))) << shown.toStdString();
    EXPECT_EQ(first(QStringLiteral(
                  "SELECT COUNT(*) FROM pg_namespace WHERE nspname = 'tolvarin_restore'")),
              QStringLiteral("0"));
}

// The server is down when the backup starts: said so, without a word about
// the folder, the cause in the log.
TEST_F(ServerGoneTest, DuringABackupTheFolderIsNotBlamed) {
    DLGSQLBACKUP run(nullptr);
    run.CBACKUPFILENAME = testenv::root() + QStringLiteral("/data/never.Bak");
    stepwatch::setWatcher([&](const char* step) {
        if (qstrcmp(step, "backup-started") == 0)
            server().halt();
    });
    QString told;
    expectModal(answerBox(&told, QMessageBox::Cancel));
    EXPECT_FALSE(run.GETSQLBACKUP());
    stepwatch::setWatcher({});
    server().resume();
    // Halted before pg_dump connects: the server is told as not answering.
    EXPECT_TRUE(told.contains(QString::fromUtf8("Ο server της βάσης δεδομένων δεν απάντησε")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QString::fromUtf8("φάκελος"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("pg_dump"))) << told.toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("pg_dump"))) << log().toStdString();
}

// The server restarted after the last statement of the program's own session:
// pg_dump takes the backup on a session of its own, and the backup is recorded
// once the program is connected again, where it said "connection lost (08S01)".
TEST_F(ServerGoneTest, ABackupAfterARestartIsRecordedOnceConnectedAgain) {
    server().halt();
    server().resume();
    DLGSQLBACKUP run(nullptr);
    run.CBACKUPFILENAME = testenv::root() + QStringLiteral("/data/after.Bak");
    QString asked;
    expectModal(reconnect(&asked));
    EXPECT_TRUE(run.GETSQLBACKUP());
    EXPECT_TRUE(asked.contains(QString::fromUtf8("Διακόπηκε η επικοινωνία"))) << asked.toStdString();
    for (const QString& shown : testenv::shownModals())
        EXPECT_FALSE(shown.contains(QLatin1String("08S01"))) << shown.toStdString();
    EXPECT_EQ(first(QStringLiteral("SELECT COUNT(*) FROM BackupSet")), QStringLiteral("1"));
}
