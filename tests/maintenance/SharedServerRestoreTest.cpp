// The restore of a server's database beside what other sessions do: a
// writer that comes in while the restore's copy is made, and the short-lived
// sessions this workstation's own helpers leave behind them.
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "core/StepWatch.h"
#include "maintenance/BackupFiles.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/StandaloneBackup.h"

using testenv::expectModal;

namespace {

// The practice's database on the server, to itself, for its restores.
class SharedServerRestoreTest : public MaintenanceTest {
protected:
    void TearDown() override
    {
        stepwatch::setWatcher({});
        MaintenanceTest::TearDown();
    }

    // The database's own settings for every role (pg_db_role_setting), as the
    // server keeps them; empty when it has none.
    QString databaseSettings()
    {
        return first(QStringLiteral("SELECT COALESCE((SELECT array_to_string(setconfig, ' ') FROM pg_db_role_setting "
                                    "WHERE setrole = 0 AND setdatabase = (SELECT oid FROM pg_database WHERE "
                                    "datname = current_database())), '')"));
    }
};

// One psql session of a role that runs its commands and ends, at the first
// error if there is one.
class PsqlSession {
public:
    PsqlSession(const QString& role, const QString& database, const QStringList& commands)
    {
        QStringList arguments{QStringLiteral("-XAtq"), QStringLiteral("--set=ON_ERROR_STOP=1"),
                              QStringLiteral("--host=") + qEnvironmentVariable("TOLVARIN_TEST_PG_HOST", "127.0.0.1"),
                              QStringLiteral("--port=") + qEnvironmentVariable("TOLVARIN_TEST_PG_PORT"),
                              QStringLiteral("--username=") + role, QStringLiteral("--dbname=") + database};
        for (const QString& command : commands)
            arguments << QStringLiteral("--command=") + command;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PGAPPNAME"), QStringLiteral("psql of ") + role);
        m_process.setProcessEnvironment(environment);
        m_process.start(QStandardPaths::findExecutable(QStringLiteral("psql")), arguments);
        m_process.waitForStarted();
    }
    ~PsqlSession()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Whether it ended within `ms`, events going on meanwhile.
    bool endsWithin(int ms)
    {
        return QTest::qWaitFor([&] { return m_process.state() == QProcess::NotRunning; }, ms);
    }
    QString output() { return QString::fromUtf8(m_process.readAllStandardOutput()).trimmed(); }
    QString errors() { return QString::fromUtf8(m_process.readAllStandardError()).trimmed(); }

private:
    QProcess m_process;
};

} // namespace

// While the restore's copy is made the connection limit leaves a few places
// open, and psql holds every table in a share lock. A clerk's psql that comes
// in through such a place and starts to write waits for those locks a second
// at most: its statement fails (it never committed, so nothing of it is
// lost) and it leaves, and the restore goes on to its end. The lock wait of
// the copy is the database's for the while only: its own setting (none, or
// a value of its own) is as before afterwards.
TEST_P(SharedServerRestoreTest, AWriterThatComesInDuringTheCopyGivesUpAndTheRestoreEnds)
{
    const QString database = first(QStringLiteral("SELECT current_database()"));
    const ClerkRole clerk(testenv::postgresSchema() + QStringLiteral("_clerk"));
    const QString backup = testenv::root() + QStringLiteral("/data/before-the-writer.Bak");
    QString reason;
    ASSERT_TRUE(takeDatabaseBackup(db(), backup, &reason)) << reason.toStdString();
    for (const QString& own : {QString(), QStringLiteral("2500ms")}) {
        SCOPED_TRACE(own.isEmpty() ? "the database waits for locks as the server does" : "the database's own wait");
        if (!own.isEmpty())
            exec(QStringLiteral("ALTER DATABASE %1 SET lock_timeout = '%2'").arg(database, own));
        const QString settingsBefore = databaseSettings();
        ASSERT_EQ(settingsBefore.isEmpty(), own.isEmpty()) << settingsBefore.toStdString();
        exec(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('AFTER THE BACKUP')"));

        std::unique_ptr<PsqlSession> writer;
        bool gaveUp = false;
        stepwatch::setWatcher([&](const char* step) {
            if (qstrcmp(step, "restore-copy-open") != 0 || writer)
                return;
            writer = std::make_unique<PsqlSession>(
                clerk.name(), database,
                QStringList{QStringLiteral("SHOW lock_timeout"),
                            QStringLiteral("INSERT INTO %1.asthen (aonepon) VALUES ('DURING THE COPY')")
                                .arg(testenv::postgresSchema())});
            gaveUp = writer->endsWithin(20000);
        });
        QString done;
        expectModal(answerBox(nullptr, QMessageBox::Yes));
        expectModal(answerBox(&done));
        EXPECT_TRUE(VELTOSQLRESTORE(AppSettings.dataSourceName, backup, 0, QString(), true)) << done.toStdString();
        stepwatch::setWatcher({});
        ASSERT_NE(writer, nullptr) << "the copy left no place open";
        EXPECT_TRUE(gaveUp) << "the writer still waited at the restore's locks";
        EXPECT_EQ(writer->output().toStdString(), "1s") << "the lock wait of the writer's session";
        EXPECT_TRUE(writer->errors().contains(QStringLiteral("lock timeout"))) << writer->errors().toStdString();
        EXPECT_EQ(first(QStringLiteral("SELECT COUNT(*) FROM Asthen WHERE AOnepon IN ('AFTER THE BACKUP', "
                                       "'DURING THE COPY')"))
                      .toStdString(),
                  "0");
        EXPECT_EQ(databaseSettings().toStdString(), settingsBefore.toStdString());
        EXPECT_EQ(first(QStringLiteral("SELECT datconnlimit FROM pg_database WHERE datname = current_database()"))
                      .toStdString(),
                  "-1");
    }
}

// Right after a backup (its pg_dump) or the administrator gate (its trial
// connection) a session of this workstation's own can still be on the server
// for a moment: the restore looks again until it has ended instead of naming
// this workstation among the others. A session of another workstation, one
// of this workstation's name but another role, or one that stays, still
// stops it, named.
TEST_P(SharedServerRestoreTest, ARestoreWaitsForTheEndOfThisWorkstationsOwnHelpersOnly)
{
    const ClerkRole clerk(testenv::postgresSchema() + QStringLiteral("_clerk"));
    const QString backup = testenv::root() + QStringLiteral("/data/helpers.Bak");

    // The backup's pg_dump goes by this workstation's name: held at a table
    // another session locks, it is seen there.
    auto locker = workstation(QStringLiteral("locker"));
    locker->beginTransaction();
    {
        odbc::Statement lock(*locker);
        ASSERT_TRUE(lock.execute(QStringLiteral("LOCK TABLE Doctor IN ACCESS EXCLUSIVE MODE")));
    }
    auto watch = workstation(QStringLiteral("watch"));
    QString dumpSession;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!dumpSession.isEmpty())
            return;
        dumpSession = odbc::firstValue(*watch, QStringLiteral("SELECT application_name FROM pg_stat_activity WHERE "
                                                              "datname = current_database() AND wait_event_type = "
                                                              "'Lock'"))
                          .toString();
        if (!dumpSession.isEmpty())
            locker->rollback();
    });
    look.start(20);
    QString reason;
    EXPECT_TRUE(takeDatabaseBackup(db(), backup, &reason)) << reason.toStdString();
    look.stop();
    EXPECT_EQ(dumpSession.toStdString(), workstationSessionName().toStdString());
    locker.reset();
    watch.reset();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return SqlMaintenance::forConnection(db()).otherSessions(db(), {&db()}).isEmpty(); }, 20000));

    // A session of this workstation's own that ends while the restore looks again.
    auto helper = workstation(workstationSessionName());
    int waits = 0;
    stepwatch::setWatcher([&](const char* step) {
        if (qstrcmp(step, "restore-own-helpers-wait") != 0)
            return;
        ++waits;
        helper.reset();
    });
    QString summary, done;
    expectModal(answerBox(&summary, QMessageBox::Yes));
    expectModal(answerBox(&done));
    EXPECT_TRUE(VELTOSQLRESTORE(AppSettings.dataSourceName, backup, 0, QString(), true)) << done.toStdString();
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(summary.contains(QString::fromUtf8("Θα προχωρήσετε;"))) << summary.toStdString();

    struct Other {
        const char* what;
        QString name;
        odbc::Attributes login;
        bool waited;
    };
    const Other others[] = {
        {"another workstation", QStringLiteral("Tolvarin OTHER-PC (anna)"), {}, false},
        {"this workstation's name, another role", workstationSessionName(), {{QStringLiteral("UID"), clerk.name()}},
         false},
        {"this workstation's name, a session that stays", workstationSessionName(), {}, true},
    };
    for (const Other& other : others) {
        SCOPED_TRACE(other.what);
        auto session = workstation(other.name, other.login);
        waits = 0;
        stepwatch::setWatcher([&](const char* step) { waits += qstrcmp(step, "restore-own-helpers-wait") == 0; });
        QString refusal;
        expectModal(answerBox(&refusal, QMessageBox::Cancel));
        EXPECT_FALSE(VELTOSQLRESTORE(AppSettings.dataSourceName, backup, 0, QString(), true));
        EXPECT_TRUE(refusal.contains(QString::fromUtf8("• ") + other.name)) << refusal.toStdString();
        EXPECT_EQ(waits, other.waited ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Server, SharedServerRestoreTest, testing::Values(std::string("TOLVARIN_PG")));
