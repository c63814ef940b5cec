// Starting a workstation on a PostgreSQL server whose role logs in with a
// password (scram-sha-256 over TCP, the password in ~/.pgpass): a start that
// cannot connect says why in the server's words, offers the data source as it
// is and leaves it unchanged, so the next start after the repair works.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlext.h>

#include "common/SqlDataSources.h"
#include "common/TestApplication.h"
#include "common/TestEnv.h"
#include "fixtures/FakePostgres.h"
#include "core/AppSettings.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcInstaller.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/DataSourceSetup.h"
#include "sql/OdbcChecks.h"
#include "sql/SqlAdo.h"
#include "sql/SqlConnection.h"
#include "sql/SqlStartup.h"

namespace {

const QString kDataSource = QStringLiteral("TOLVARIN_PW");
const QString kRole = QStringLiteral("tolvarin_pw");

QString readPassword(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()).trimmed() : QString();
}

QByteArray odbcIni() {
    QFile file(qEnvironmentVariable("ODBCINI"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ServerLoginTest : public testing::Test {
protected:
    void SetUp() override {
        TOLVARIN_REQUIRE_DATA_SOURCE("TOLVARIN_PG");
        AppSettings.sqlStorage = true;
        AppSettings.dataSourceName = kDataSource;
        AppSettings.sqlLoginName.clear();
        AppSettings.sqlLoginPassword.clear();
        AppSettings.backupDays = 3;
    }
    void TearDown() override {
        dropAppAdoConnection();
        dropAppSqlConnection();
    }

    // The workstation's data source, as the connection dialog writes it.
    void writeDataSource(int port, const QString& schema = {}) {
        OdbcInstaller::Attributes attributes{
            {QStringLiteral("Description"), QStringLiteral("Tolvarin database")},
            {QStringLiteral("Servername"), QStringLiteral("127.0.0.1")},
            {QStringLiteral("Port"), QString::number(port)},
            {QStringLiteral("Database"), kRole},
            {QStringLiteral("Username"), kRole}};
        // Tests that share the server keep to a schema of their own.
        if (!schema.isEmpty())
            attributes << qMakePair(QStringLiteral("ConnSettings"),
                                    QStringLiteral("SET search_path TO ") + schema);
        ASSERT_TRUE(OdbcInstaller::writeUserDataSource(
            kDataSource, QString::fromLatin1(DataSourceSetup::kPostgresDriver), attributes));
        m_port = port;
    }

    void writePgpass(const QString& password) {
        QFile file(testenv::root() + QStringLiteral("/.pgpass"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("127.0.0.1:%1:%2:%2:%3\n").arg(m_port).arg(kRole, password).toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

    // One start that cannot connect: the dialog shows the data source as it is
    // with the server's message and is cancelled; the start then stops with
    // that message. The data source is left as it was.
    void expectRefusedStart(const QString& serverMessage) {
        const QByteArray before = odbcIni();
        const qsizetype shown = testenv::shownModals().size();
        QString reasonShown;
        bool filled = false;
        testenv::expectModal([&](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), QStringLiteral("DDODBCCONNECT"));
            if (auto* reason = dialog.findChild<QLabel*>(QStringLiteral("reason")))
                reasonShown = reason->text();
            auto* server = dialog.findChild<QRadioButton*>(QStringLiteral("server"));
            auto* host = dialog.findChild<QLineEdit*>(QStringLiteral("host"));
            auto* port = dialog.findChild<QSpinBox*>(QStringLiteral("port"));
            auto* database = dialog.findChild<QLineEdit*>(QStringLiteral("database"));
            auto* user = dialog.findChild<QLineEdit*>(QStringLiteral("user"));
            filled = server && server->isChecked() && host && host->text() == QStringLiteral("127.0.0.1") &&
                     port && port->value() == m_port && database && database->text() == kRole &&
                     user && user->text() == kRole;
            dialog.reject();
            return dialog.result();
        });
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        EXPECT_FALSE(VELTOODBCCHECK());
        EXPECT_TRUE(reasonShown.contains(serverMessage)) << reasonShown.toStdString();
        EXPECT_TRUE(filled) << "the dialog shows the data source as it is";
        ASSERT_EQ(testenv::shownModals().size(), shown + 2);
        const QString box = testenv::shownModals().last();
        EXPECT_TRUE(box.startsWith(QStringLiteral("Προσοχή: Η σύνδεση με τη βάση δεν μπορεί να επιτευχθεί")));
        EXPECT_TRUE(box.contains(serverMessage)) << box.toStdString();
        EXPECT_EQ(odbcIni(), before) << "the data source is unchanged";
    }

    // A start that connects: nothing asked, the schema made or found.
    void expectWorkingStart() {
        const int shown = int(testenv::shownModals().size());
        ASSERT_TRUE(VELTOODBCCHECK()) << testenv::shownModals().join("\n").toStdString();
        testenv::TestApplication app;
        ASSERT_TRUE(VELTOSQLCONNECTATSTART(&app, QString()))
            << testenv::shownModals().join("\n").toStdString();
        EXPECT_EQ(testenv::shownModals().size(), shown);
        EXPECT_EQ(appSqlConnection()->infoText(SQL_USER_NAME), kRole);
        dropAppAdoConnection();
        dropAppSqlConnection();
    }

    int m_port = 0;
};

TEST_F(ServerLoginTest, AMissingOrWrongPasswordIsReportedInTheServersWordsAndTheNextStartWorks) {
    const QString password = readPassword(qEnvironmentVariable("TOLVARIN_TEST_PG_PASSWORD_FILE"));
    ASSERT_FALSE(password.isEmpty()) << "the throwaway server's password role (scripts/test)";
    const int port = qEnvironmentVariableIntValue("TOLVARIN_TEST_PG_PORT");
    // A schema of this test's own in the role's database.
    const QString schema = testenv::postgresSchema();
    {
        odbc::Connection admin;
        ASSERT_TRUE(admin.openDriver(QString::fromLatin1(DataSourceSetup::kPostgresDriver),
                                     {{QStringLiteral("Servername"), QStringLiteral("127.0.0.1")},
                                      {QStringLiteral("Port"), QString::number(port)},
                                      {QStringLiteral("Database"), kRole},
                                      {QStringLiteral("Username"), QStringLiteral("tolvarin")}}))
            << admin.lastError().message().toStdString();
        odbc::Statement create(admin);
        ASSERT_TRUE(create.execute(QStringLiteral("CREATE SCHEMA %1 AUTHORIZATION %2").arg(schema, kRole)))
            << create.lastError().message().toStdString();
        admin.finishImplicit(true);
    }
    writeDataSource(port, schema);

    // No ~/.pgpass yet, then a wrong password in it.
    expectRefusedStart(QStringLiteral("no password supplied"));
    writePgpass(QStringLiteral("not-the-password"));
    expectRefusedStart(QStringLiteral("password authentication failed for user \"tolvarin_pw\""));

    writePgpass(password);
    expectWorkingStart();
    expectWorkingStart(); // and again, on the schema the first one made
}

// A relay at the server's address that wants the password (in clear, or
// over TLS with a certificate for another name) gets none from a start whose
// data source, written before the program required TLS, says nothing of
// SSL: the start says why in the user's language.
TEST_F(ServerLoginTest, ARelayAtTheServersAddressGetsNoPasswordAndTheStartSaysWhy) {
    struct Relay {
        QByteArray reply;
        const char* certificate;
        const char* said;
    };
    const Relay relays[] = {
        {fakepg::kCleartext, nullptr, "Ο server δεν δέχεται κρυπτογραφημένη σύνδεση (TLS)"},
        {fakepg::kMd5, "otherhost.crt", "Ο server δεν απέδειξε ότι γνωρίζει τον κωδικό του χρήστη"},
    };
    for (const Relay& relay : relays) {
        SCOPED_TRACE(relay.said);
        fakepg::FakePostgres server(relay.reply, relay.certificate);
        writeDataSource(server.port());
        writePgpass(QStringLiteral("the-practice-password"));
        expectRefusedStart(QString::fromUtf8(relay.said));
        EXPECT_FALSE(server.passwordSent()) << server.afterStartup().toHex().toStdString();
        EXPECT_FALSE(server.afterStartup().contains("the-practice-password"));
    }
}

TEST_F(ServerLoginTest, AStartWhileTheServerIsDownWorksOnceItIsUp) {
    // A server of this test's own, so stopping it disturbs no other test.
    const QString script = qEnvironmentVariable("TOLVARIN_TEST_PG_THROWAWAY");
    ASSERT_FALSE(script.isEmpty()) << "scripts/test names the throwaway server's script";
    QTemporaryDir folder(testenv::serverFolderParent() + QStringLiteral("/tolvarin-pgdown.XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    auto run = [&](const QString& command) {
        QProcess process;
        process.start(script, {command, folder.path()});
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    const int port = run(QStringLiteral("start")).toInt();
    ASSERT_GT(port, 0);
    writeDataSource(port);
    writePgpass(readPassword(folder.path() + QStringLiteral("/tolvarin_pw.password")));
    run(QStringLiteral("halt"));

    expectRefusedStart(QStringLiteral("Connection refused"));

    run(QStringLiteral("resume"));
    expectWorkingStart();
    run(QStringLiteral("stop"));
}

} // namespace
