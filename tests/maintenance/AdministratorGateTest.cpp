#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <odbcinst.h>

#include "common/OwnPostgresServer.h"
#include "common/SqlDataSources.h"
#include "common/TestEnv.h"
#include "fixtures/FakePostgres.h"
#include "core/AppSettings.h"
#include "maintenance/AdministratorLogin.h"
#include "maintenance/UpgradeSecurityDialog.h"
#include "platform/odbc/OdbcInstaller.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/DataSourceSetup.h"
#include "sql/SqlAutoUpdate.h"

using testenv::expectModal;

namespace {

// The gate as the maintenance tools open it, on each server: the SQLite
// practice and the PostgreSQL role that must give its password.
class AdministratorGateTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        AppSettings.dataSourceName = QString::fromStdString(GetParam());
        scoped = std::make_unique<ScopedAppSqlConnection>(AppSettings.dataSourceName);
        ASSERT_TRUE(scoped->isOpen()) << scoped->error().message().toStdString();
        ASSERT_TRUE(VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema().ok);
        // Whatever the environment says, it decides nothing.
        qputenv("TOLVARIN_SQL_USER", "nobody");
    }
    void TearDown() override
    {
        qunsetenv("TOLVARIN_SQL_USER");
        AppSettings = ApplicationSettings();
        scoped.reset();
    }
    bool server() const { return GetParam() != "TOLVARIN"; }

    // Tries the gate once with what the user types; what the gate said.
    bool tryGate(const QString& user, const QString& password, QString* said)
    {
        DDUPDATESECURITY gate(nullptr, -1000, 0);
        gate.show();
        said->clear();
        testenv::typeLogin(user, password)(gate);
        return gate.LOKPRESSED;
    }

    testenv::TestApplication app;
    std::unique_ptr<ScopedAppSqlConnection> scoped;
};

std::function<int(QDialog&)> recordBox(QString* text)
{
    return [text](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            *text = box->text();
        dialog.reject();
        return int(QDialog::Rejected);
    };
}

TEST_P(AdministratorGateTest, OnlyTheAdministratorsOwnLoginOpensIt)
{
    const testenv::Administrator admin = testenv::makeAdministrator(app);
    struct Case {
        QString user, password;
        const char* message; // part of the refusal; nullptr: admitted
    };
    const QList<Case> cases =
        server() ? QList<Case>{{admin.user, admin.password + QStringLiteral("x"), "λάθος password"},
                               {admin.user, QString(), "λάθος password"},
                               {QStringLiteral("postgres"), admin.password, "λάθος username"},
                               {QString(), admin.password, "Πρέπει να συμπληρώσετε το username"},
                               {QStringLiteral(" ") + admin.user + QStringLiteral(" "), admin.password, nullptr}}
                 : QList<Case>{{admin.user, QStringLiteral("1234"), "κωδικός δεν είναι σωστός"},
                               {admin.user, QString(), "κωδικός δεν είναι σωστός"},
                               {QStringLiteral("nobody"), admin.password + QStringLiteral(" "), nullptr}};
    for (const Case& c : cases) {
        QString said;
        if (c.message)
            expectModal(recordBox(&said));
        AppSettings.sqlLoginPassword.clear();
        EXPECT_EQ(tryGate(c.user, c.password, &said), c.message == nullptr) << c.user.toStdString();
        if (c.message) {
            EXPECT_TRUE(said.contains(QString::fromUtf8(c.message))) << said.toStdString();
        }
        // The password a server accepted is kept in memory for the backup tools.
        EXPECT_EQ(AppSettings.sqlLoginPassword, server() && !c.message ? admin.password : QString());
    }
}

TEST_P(AdministratorGateTest, NobodyGetsInWithoutTheRightToAdminister)
{
    if (server()) {
        // A role the server lets in with any password proves nothing: over
        // the local socket, the one way such a role still gets in.
        ASSERT_TRUE(OdbcInstaller::writeUserDataSource(
            QStringLiteral("TOLVARIN_SOCKET"), QString::fromLatin1(DataSourceSetup::kPostgresDriver),
            {{QStringLiteral("Servername"), qEnvironmentVariable("TOLVARIN_TEST_PG_SOCKET_DIR")},
             {QStringLiteral("Port"), qEnvironmentVariable("TOLVARIN_TEST_PG_PORT")},
             {QStringLiteral("Database"), qEnvironmentVariable("TOLVARIN_TEST_PG_DB", QStringLiteral("tolvarin_pg"))},
             {QStringLiteral("Username"), qEnvironmentVariable("TOLVARIN_TEST_PG_USER", QStringLiteral("tolvarin"))}}));
        scoped.reset();
        scoped = std::make_unique<ScopedAppSqlConnection>(QStringLiteral("TOLVARIN_SOCKET"));
        ASSERT_TRUE(scoped->isOpen()) << scoped->error().message().toStdString();
        QString said;
        expectModal(recordBox(&said));
        EXPECT_FALSE(tryGate(qEnvironmentVariable("TOLVARIN_TEST_PG_USER", QStringLiteral("tolvarin")),
                             QStringLiteral("anything"), &said));
        EXPECT_TRUE(said.contains(QStringLiteral("οποιοδήποτε password"))) << said.toStdString();
        return;
    }
    for (const bool loggedIn : {false, true}) {
        const testenv::Administrator doctor = testenv::makeAdministrator(app, 1);
        if (!loggedIn)
            app.doctorId = 0;
        QString said;
        expectModal(recordBox(&said));
        EXPECT_FALSE(tryGate(doctor.user, doctor.password, &said));
        EXPECT_TRUE(said.contains(loggedIn ? QStringLiteral("δεν έχει δικαίωμα διαχείρισης")
                                           : QStringLiteral("Δεν έχει συνδεθεί ιατρός")))
            << said.toStdString();
    }
}

// The gate finds out whether the server asks for a password without logging
// in: ten openings, and a refused trusted role, leave no failed log-in in the
// server's log. After a wrong password the role stays typed and the password
// field is emptied and focused.
TEST(AdministratorGateLog, OpeningsLeaveNoFailedLoginInTheServersLog)
{
    TOLVARIN_REQUIRE_DATA_SOURCE("TOLVARIN_PG");
    // A server of this test's own, whose log no other test writes into.
    const QString script = qEnvironmentVariable("TOLVARIN_TEST_PG_THROWAWAY");
    ASSERT_FALSE(script.isEmpty()) << "scripts/test names the throwaway server's script";
    QTemporaryDir folder(testenv::serverFolderParent() + QStringLiteral("/tolvarin-pggate.XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    const auto server = [&](const QString& command) {
        QProcess process;
        process.start(script, {command, folder.path()});
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    const int port = server(QStringLiteral("start")).toInt();
    ASSERT_GT(port, 0);
    QFile passwordFile(folder.path() + QStringLiteral("/tolvarin_pw.password"));
    ASSERT_TRUE(passwordFile.open(QIODevice::ReadOnly));
    const QString password = QString::fromUtf8(passwordFile.readAll()).trimmed();
    QFile pgpass(testenv::root() + QStringLiteral("/.pgpass"));
    ASSERT_TRUE(pgpass.open(QIODevice::Append));
    pgpass.write(QStringLiteral("127.0.0.1:%1:tolvarin_pw:tolvarin_pw:%2\n").arg(port).arg(password).toUtf8());
    pgpass.close();
    pgpass.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner); // or libpq ignores it
    const auto dataSource = [&](const QString& name, const QString& host, const QString& role,
                                const QString& database) {
        EXPECT_TRUE(OdbcInstaller::writeUserDataSource(
            name, QString::fromLatin1(DataSourceSetup::kPostgresDriver),
            {{QStringLiteral("Servername"), host},
             {QStringLiteral("Port"), QString::number(port)},
             {QStringLiteral("Database"), database},
             {QStringLiteral("Username"), role}}));
    };
    dataSource(QStringLiteral("TOLVARIN_GATE_PW"), QStringLiteral("127.0.0.1"), QStringLiteral("tolvarin_pw"),
               QStringLiteral("tolvarin_pw"));
    // A trusted role gets in over the server's socket only.
    dataSource(QStringLiteral("TOLVARIN_GATE_TRUST"), folder.path(), QStringLiteral("tolvarin"),
               QStringLiteral("tolvarin_pg"));
    testenv::TestApplication app;
    const auto gate = [](const QString& user, const QString& typed) {
        DDUPDATESECURITY dialog(nullptr, -1000, 0);
        dialog.show();
        testenv::typeLogin(user, typed)(dialog);
        return dialog.LOKPRESSED;
    };
    {
        ScopedAppSqlConnection scoped(QStringLiteral("TOLVARIN_GATE_PW"));
        ASSERT_TRUE(scoped.isOpen()) << scoped.error().message().toStdString();
        for (int opening = 0; opening < 10; ++opening)
            EXPECT_TRUE(gate(QStringLiteral("tolvarin_pw"), password)) << opening;

        // A wrong password: the role stays, the password is emptied and focused.
        DDUPDATESECURITY dialog(nullptr, -1000, 0);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        expectModal(testenv::clickButton(QMessageBox::Ok));
        testenv::typeLogin(QStringLiteral("tolvarin_pw"), password + QStringLiteral("x"))(dialog);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("USER"))->text(), QStringLiteral("tolvarin_pw"));
        auto* passwordEdit = dialog.findChild<QLineEdit*>(QStringLiteral("PASSWORD"));
        EXPECT_TRUE(passwordEdit->text().isEmpty());
        EXPECT_TRUE(passwordEdit->hasFocus());
    }
    {
        ScopedAppSqlConnection scoped(QStringLiteral("TOLVARIN_GATE_TRUST"));
        ASSERT_TRUE(scoped.isOpen()) << scoped.error().message().toStdString();
        QString said;
        expectModal(recordBox(&said));
        EXPECT_FALSE(gate(QStringLiteral("tolvarin"), QStringLiteral("anything")));
        EXPECT_TRUE(said.contains(QStringLiteral("οποιοδήποτε password"))) << said.toStdString();
    }
    QFile log(folder.path() + QStringLiteral("/server.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(log.readAll());
    EXPECT_EQ(written.count(QStringLiteral("password authentication failed")), 1)
        << "only the password typed wrong:\n" << written.toStdString();
    server(QStringLiteral("stop"));
}

// A server that talks over an encrypted channel, to a data source that
// requires one: the gate asks the server each time. One good password opens
// it; once pg_hba.conf lets the role in on trust, "totally-wrong" does not
// (the server no longer proves that it knows the password, and gets none):
// nothing from the earlier opening is taken for an answer, and nothing of it
// is kept in the settings.
TEST(AdministratorGateEncrypted, TheServerIsAskedAtEveryOpeningAndATrustRuleAfterAGoodPasswordAdmitsNobody)
{
    TOLVARIN_REQUIRE_DATA_SOURCE("TOLVARIN_PG");
    testenv::OwnPostgresServer server;
    ASSERT_GT(server.port(), 0);
    ASSERT_TRUE(server.writeDataSource(QStringLiteral("TOLVARIN_GATE_OWNER")));
    // As the server's superuser: a certificate made by the server itself (so
    // its files are the server's own), then encryption on, and later trust.
    const auto asSuperuser = [](const QString& sql) {
        odbc::Connection owner;
        ASSERT_TRUE(owner.open(QStringLiteral("TOLVARIN_GATE_OWNER"))) << owner.lastError().message().toStdString();
        odbc::Statement statement(owner);
        EXPECT_TRUE(statement.execute(sql)) << sql.toStdString() << statement.lastError().message().toStdString();
        statement.closeCursor();
        owner.commit();
    };
    asSuperuser(QStringLiteral("COPY (SELECT 1) TO PROGRAM 'openssl req -x509 -newkey rsa:2048 -nodes -keyout "
                               "server.key -out server.crt -days 2 -subj /CN=127.0.0.1 2>/dev/null && "
                               "echo ssl = on >> postgresql.conf'"));
    asSuperuser(QStringLiteral("SELECT pg_reload_conf()"));
    QFile passwordFile(server.folder() + QStringLiteral("/tolvarin_pw.password"));
    ASSERT_TRUE(passwordFile.open(QIODevice::ReadOnly));
    const QString password = QString::fromUtf8(passwordFile.readAll()).trimmed();
    ASSERT_TRUE(OdbcInstaller::writeUserDataSource(
        QStringLiteral("TOLVARIN_GATE_SSL"), QString::fromLatin1(DataSourceSetup::kPostgresDriver),
        {{QStringLiteral("Servername"), QStringLiteral("127.0.0.1")},
         {QStringLiteral("Port"), QString::number(server.port())},
         {QStringLiteral("Database"), QStringLiteral("tolvarin_pw")},
         {QStringLiteral("Username"), QStringLiteral("tolvarin_pw")},
         {QStringLiteral("SSLmode"), QStringLiteral("require")}}));
    const auto opens = [&](const QString& typed) {
        odbc::Connection trial;
        const bool open = trial.open(QStringLiteral("TOLVARIN_GATE_SSL"),
                                     {{QStringLiteral("UID"), QStringLiteral("tolvarin_pw")},
                                      {QStringLiteral("PWD"), typed}});
        return open;
    };
    // The reload takes its time: encryption is on once a session gets in with it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opens(password); }, 20000)) << "the server talks over TLS";

    testenv::TestApplication app;
    AppSettings.dataSourceName = QStringLiteral("TOLVARIN_GATE_SSL");
    ScopedAppSqlConnection scoped(AppSettings.dataSourceName,
                                  {{QStringLiteral("UID"), QStringLiteral("tolvarin_pw")},
                                   {QStringLiteral("PWD"), password}});
    ASSERT_TRUE(scoped.isOpen()) << scoped.error().message().toStdString();
    const auto gate = [](const QString& typed) {
        DDUPDATESECURITY dialog(nullptr, -1000, 0);
        dialog.show();
        testenv::typeLogin(QStringLiteral("tolvarin_pw"), typed)(dialog);
        return dialog.LOKPRESSED;
    };
    EXPECT_TRUE(gate(password));
    QString said;
    expectModal(recordBox(&said));
    EXPECT_FALSE(gate(password + QStringLiteral("x"))) << "a wrong password";
    said.clear();

    asSuperuser(QStringLiteral("COPY (SELECT 1) TO PROGRAM 'sed -i s/scram-sha-256/trust/ pg_hba.conf'"));
    asSuperuser(QStringLiteral("SELECT pg_reload_conf()"));
    // A client that asks no proof of the server sees the reload.
    const auto trusted = [&] {
        odbc::Connection plain;
        return plain.openDriver(QString::fromLatin1(DataSourceSetup::kPostgresDriver),
                                {{QStringLiteral("Servername"), QStringLiteral("127.0.0.1")},
                                 {QStringLiteral("Port"), QString::number(server.port())},
                                 {QStringLiteral("Database"), QStringLiteral("tolvarin_pw")},
                                 {QStringLiteral("UID"), QStringLiteral("tolvarin_pw")},
                                 {QStringLiteral("PWD"), QStringLiteral("totally-wrong")}});
    };
    ASSERT_TRUE(QTest::qWaitFor(trusted, 20000)) << "the server lets the role in on trust";
    EXPECT_FALSE(opens(QStringLiteral("totally-wrong"))) << "the program's own connection asks for the proof";
    expectModal(recordBox(&said));
    EXPECT_FALSE(gate(QStringLiteral("totally-wrong")));
    EXPECT_TRUE(said.contains(QStringLiteral("δεν απέδειξε ότι γνωρίζει τον κωδικό"))) << said.toStdString();
    AppSettings = ApplicationSettings();

    for (QDirIterator settings(qEnvironmentVariable("TOLVARIN_CONFIG_HOME"), QDir::Files, QDirIterator::Subdirectories);
         settings.hasNext();) {
        QFile file(settings.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("AdminGatePasswordTrial")) << file.fileName().toStdString();
    }
}

// A relay at the server's address that wants the password typed at the gate
// (in clear, or over TLS with a certificate of its own, as cleartext or MD5)
// gets none, whatever SSL setting the data source has; the gate stays closed
// and says why.
TEST(AdministratorGateRelay, AServerThatCannotProveItselfGetsNoPassword)
{
    TOLVARIN_REQUIRE_DATA_SOURCE("TOLVARIN_PW");
    testenv::TestApplication app;
    AppSettings.dataSourceName = QStringLiteral("TOLVARIN_PW");
    ScopedAppSqlConnection scoped(AppSettings.dataSourceName);
    ASSERT_TRUE(scoped.isOpen()) << scoped.error().message().toStdString();
    const QByteArray port = qgetenv("TOLVARIN_TEST_PG_PORT");
    const auto pointAt = [](const QByteArray& port, const char* sslMode) {
        EXPECT_TRUE(SQLWritePrivateProfileString("TOLVARIN_PW", "Port", port.constData(), "odbc.ini"));
        EXPECT_TRUE(SQLWritePrivateProfileString("TOLVARIN_PW", "SSLmode", sslMode, "odbc.ini"));
        EXPECT_TRUE(SQLWritePrivateProfileString("TOLVARIN_PW", "pqopt", "", "odbc.ini"));
    };
    const auto back = qScopeGuard([&] { pointAt(port, "require"); });
    struct Relay {
        QByteArray reply;
        const char* certificate;
        const char* sslMode;
        const char* said;
    };
    const Relay relays[] = {
        {fakepg::kCleartext, nullptr, "", "κρυπτογραφημένη σύνδεση (TLS)"},
        {fakepg::kMd5, nullptr, "disable", "κρυπτογραφημένη σύνδεση (TLS)"},
        {fakepg::kCleartext, "otherhost.crt", "require", "δεν απέδειξε ότι γνωρίζει τον κωδικό"},
        {fakepg::kMd5, "selfsigned.crt", "", "δεν απέδειξε ότι γνωρίζει τον κωδικό"},
    };
    for (const Relay& relay : relays) {
        SCOPED_TRACE(std::string(relay.certificate ? relay.certificate : "no TLS") + ", SSLmode " + relay.sslMode);
        fakepg::FakePostgres server(relay.reply, relay.certificate);
        pointAt(QByteArray::number(server.port()), relay.sslMode);
        QString said;
        expectModal(recordBox(&said));
        DDUPDATESECURITY gate(nullptr, -1000, 0);
        gate.show();
        testenv::typeLogin(QStringLiteral("tolvarin_pw"), testenv::passwordRolePassword())(gate);
        EXPECT_FALSE(gate.LOKPRESSED);
        EXPECT_TRUE(said.contains(QString::fromUtf8(relay.said))) << said.toStdString();
        EXPECT_GT(server.encryptionRequests() + server.startups(), 0) << "the relay was asked";
        EXPECT_FALSE(server.passwordSent()) << server.afterStartup().toHex().toStdString();
        EXPECT_TRUE(AppSettings.sqlLoginPassword.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, AdministratorGateTest, testing::ValuesIn(testenv::passwordDataSources()),
                         testenv::dataSourceTestName);

} // namespace
