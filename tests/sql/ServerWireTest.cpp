// The wire to a PostgreSQL server. Over TCP every session of the program asks
// for TLS and for SCRAM with channel binding, whatever SSL setting its data
// source has or lacks; a check of the server's certificate that the data
// source asks for stays; the local socket stays as the data source has it.
// A relay at the server's address that wants a password (in clear, as MD5,
// or over TLS with a certificate of its own) gets none from any session of
// the program: the driver's, the gate's probe, the query tool's, pg_dump's
// or psql's.
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <odbcinst.h>

#include "common/SqlDataSources.h"
#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "fixtures/FakePostgres.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcInstaller.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/pgwire/PgAuthProbe.h"
#include "platform/process/PgDump.h"
#include "platform/system/CancelHandle.h"
#include "sql/DataSourceSetup.h"
#include "sql/ServerWire.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlStartup.h"

namespace {

using Pairs = QList<QPair<QString, QString>>;

QString describe(const Pairs& pairs) {
    QStringList out;
    for (const auto& [key, value] : pairs)
        out << key + QLatin1Char('=') + value;
    return out.join(QStringLiteral("; "));
}

TEST(ServerWire, EachDataSourceGetsTheWireItsHostNeeds) {
    struct Case {
        const char* host;
        const char* sslMode;
        const char* pqopt;
        Pairs libpq;   // what a libpq session of the program is given
        Pairs written; // what a data source the program writes holds
    };
    const Pairs required{{"sslmode", "require"}, {"channel_binding", "require"}};
    const Pairs writtenRequired{{"SSLmode", "require"}, {"pqopt", "channel_binding=require"}};
    const Case cases[] = {
        // Over TCP, whatever the data source says of SSL, or when it says nothing.
        {"db.practice.lan", "", "", required, writtenRequired},
        {"127.0.0.1", "disable", "", required, writtenRequired},
        {"localhost", "Prefer", "channel_binding=disable", required, writtenRequired},
        {"127.0.0.1", "allow", "sslmode=disable", required, writtenRequired},
        {"/var/run/postgresql,db", "", "", required, writtenRequired},
        // A certificate check stays, with the root certificate; other options stay.
        {"db.practice.lan",
         "verify-full",
         "sslrootcert='/etc/ssl/practice root.crt' keepalives=1",
         {{"sslmode", "verify-full"},
          {"channel_binding", "require"},
          {"sslrootcert", "/etc/ssl/practice root.crt"}},
         {{"SSLmode", "verify-full"},
          {"pqopt",
           "sslrootcert='/etc/ssl/practice root.crt' keepalives=1 channel_binding=require"}}},
        {"db.practice.lan",
         "",
         "sslmode=verify-ca sslrootcert=/root.crt",
         {{"sslmode", "verify-ca"}, {"channel_binding", "require"}, {"sslrootcert", "/root.crt"}},
         {{"SSLmode", "verify-ca"}, {"pqopt", "sslrootcert=/root.crt channel_binding=require"}}},
        // Options that do not read go on to libpq, which refuses them.
        {"db.practice.lan",
         "",
         "sslrootcert='/open",
         required,
         {{"SSLmode", "require"}, {"pqopt", "sslrootcert='/open channel_binding=require"}}},
        // The local socket: as the data source has it.
        {"", "", "", {}, {}},
        {"/var/run/postgresql", "disable", "", {{"sslmode", "disable"}}, {{"SSLmode", "disable"}}},
        {"/var/run/postgresql", "", "user='a;b'", {}, {{"pqopt", "user='a;b'"}}},
    };
    for (const Case& c : cases) {
        const ServerWire::Settings settings{QString::fromLatin1(c.host),
                                            QString::fromLatin1(c.sslMode),
                                            QString::fromLatin1(c.pqopt)};
        SCOPED_TRACE(std::string(c.host) + " | " + c.sslMode + " | " + c.pqopt);
        EXPECT_EQ(describe(ServerWire::libpqOptions(settings)), describe(c.libpq));
        EXPECT_EQ(describe(ServerWire::dataSourceAttributes(settings)), describe(c.written));
        // The driver is told the same (over the socket the data source's SSL
        // mode is its own), and its statement logs are off.
        Pairs driver = c.written;
        if (ServerWire::isLocalSocket(settings.host))
            driver.removeIf(
                [](const auto& attribute) { return attribute.first == QLatin1String("SSLmode"); });
        EXPECT_EQ(describe(ServerWire::driverAttributes(settings)),
                  describe(driver + Pairs{{"CommLog", "0"}, {"Debug", "0"}}));
    }
    EXPECT_FALSE(
        ServerWire::parseConninfo(QStringLiteral("sslrootcert='/open channel_binding=require")));
}

// A session name goes into pqopt as application_name, over the wire's
// own options and in place of a name the data source gave.
TEST(ServerWire, TheSessionIsNamedInTheOptionsOfItsStart) {
    const QString name = QStringLiteral("Tolvarin ws-1 (ana)");
    struct Case {
        const char* host;
        const char* pqopt;
        const char* named; // the driver's pqopt
    };
    const Case cases[] = {
        {"db.practice.lan", "", "channel_binding=require application_name='Tolvarin ws-1 (ana)'"},
        {"db.practice.lan", "application_name=isql keepalives=1",
         "keepalives=1 channel_binding=require application_name='Tolvarin ws-1 (ana)'"},
        {"", "", "application_name='Tolvarin ws-1 (ana)'"},
        {"/var/run/postgresql", "Application_Name=x user='a;b'",
         "user=a;b application_name='Tolvarin ws-1 (ana)'"},
        // Options that do not read stay for libpq to refuse.
        {"/var/run/postgresql", "user='a", "user='a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " | " + c.pqopt);
        QStringList pqopt;
        for (const auto& [key, value] : ServerWire::driverAttributes(
                 {QString::fromLatin1(c.host), QString(), QString::fromLatin1(c.pqopt)}, name))
            if (key == QLatin1String("pqopt"))
                pqopt << value;
        EXPECT_EQ(pqopt.join(QStringLiteral(" | ")), QString::fromLatin1(c.named));
    }
}

TEST(ServerWire, OptionTextsReadAsLibpqReadsThem) {
    const Pairs odd{
        {"sslrootcert", "/a b/it's \\ here"}, {"application_name", ""}, {"keepalives", "1"}};
    EXPECT_EQ(ServerWire::parseConninfo(ServerWire::conninfo(odd)), odd);
    struct Case {
        const char* text;
        std::optional<Pairs> read;
    };
    const Case cases[] = {
        {"", Pairs{}},
        {"  a=1   b = '2 3' ", Pairs{{"a", "1"}, {"b", "2 3"}}},
        {"a=x\\ y c='\\'q\\''", Pairs{{"a", "x y"}, {"c", "'q'"}}},
        {"a", std::nullopt},
        {"=1", std::nullopt},
        {"a=1 b", std::nullopt},
        {"a='1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerWire::parseConninfo(QString::fromLatin1(c.text)), c.read) << c.text;
    EXPECT_FALSE(ServerWire::parseConninfo(QStringLiteral("a=") + QString(5000, QLatin1Char('x'))));
}

// The run's server, over TCP, through data sources as an administrator may
// have left them: TLS whatever the data source says; a certificate check it
// asks for is made, and a root certificate that does not vouch for the
// server's certificate stops the connection, of the driver and of libpq.
TEST(ServerWire, TheServerIsReachedOverTlsAndTheCertificateCheckOfTheDataSourceIsMade) {
    TOLVARIN_REQUIRE_DATA_SOURCE("TOLVARIN_PG");
    const int port = qEnvironmentVariableIntValue("TOLVARIN_TEST_PG_PORT");
    const QString otherRoot = testenv::fixturesDir() + QStringLiteral("/tls/selfsigned.crt");
    struct Case {
        QString host, sslMode, pqopt;
        bool connects, encrypted;
    };
    const QList<Case> cases{
        {QStringLiteral("127.0.0.1"), {}, {}, true, true},
        {QStringLiteral("127.0.0.1"), QStringLiteral("disable"), {}, true, true},
        {QStringLiteral("localhost"), QStringLiteral("verify-full"),
         QStringLiteral("sslrootcert=") + testenv::serverRootCertificate(), true, true},
        {QStringLiteral("127.0.0.1"), QStringLiteral("verify-full"),
         QStringLiteral("sslrootcert=") + otherRoot, false, false},
        {QStringLiteral("127.0.0.1"), QStringLiteral("verify-ca"),
         QStringLiteral("sslrootcert=") + otherRoot, false, false},
        // The socket, as it is: no TLS there.
        {qEnvironmentVariable("TOLVARIN_TEST_PG_SOCKET_DIR"), {}, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            (c.host + QLatin1Char(' ') + c.sslMode + QLatin1Char(' ') + c.pqopt).toStdString());
        Pairs attributes{{QStringLiteral("Servername"), c.host},
                         {QStringLiteral("Port"), QString::number(port)},
                         {QStringLiteral("Database"),
                          qEnvironmentVariable("TOLVARIN_TEST_PG_DB", "tolvarin_pg")},
                         {QStringLiteral("Username"),
                          qEnvironmentVariable("TOLVARIN_TEST_PG_USER", "tolvarin")}};
        if (!c.sslMode.isEmpty())
            attributes << qMakePair(QStringLiteral("SSLmode"), c.sslMode);
        if (!c.pqopt.isEmpty())
            attributes << qMakePair(QStringLiteral("pqopt"), c.pqopt);
        ASSERT_TRUE(OdbcInstaller::writeUserDataSource(
            QStringLiteral("TOLVARIN_WIRE"), QString::fromLatin1(DataSourceSetup::kPostgresDriver),
            attributes));
        odbc::Connection db;
        EXPECT_EQ(db.open(QStringLiteral("TOLVARIN_WIRE")), c.connects)
            << db.lastError().message().toStdString();
        if (db.isOpen()) {
            EXPECT_EQ(
                odbc::firstValue(
                    db, QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"))
                    .toBool(),
                c.encrypted);
            // Named as the workstation from its start (reset_val holds what
            // the session started with), not only by a statement after it.
            EXPECT_EQ(odbc::firstValue(db, QStringLiteral("SELECT reset_val FROM pg_settings WHERE "
                                                          "name = 'application_name'"))
                          .toString()
                          .toStdString(),
                      workstationSessionName().toStdString());
        } else {
            EXPECT_FALSE(ServerWire::refusalText(db.lastError().message()).isEmpty())
                << db.lastError().message().toStdString();
        }
        // The gate's probe goes as the driver does.
        pgwire::ProbeTarget probe;
        probe.host = c.host;
        probe.port = port;
        probe.user = qEnvironmentVariable("TOLVARIN_TEST_PG_USER", "tolvarin");
        probe.database = qEnvironmentVariable("TOLVARIN_TEST_PG_DB", "tolvarin_pg");
        probe.wire = ServerWire::libpqOptions(QStringLiteral("TOLVARIN_WIRE"));
        const pgwire::ProbeResult asked = pgwire::probeLogin(probe);
        if (!c.connects)
            EXPECT_TRUE(asked.ask == pgwire::LoginAsk::Unknown &&
                        asked.detail.contains(QStringLiteral("certificate")))
                << asked.detail.toStdString();
        else
            EXPECT_EQ(int(asked.ask),
                      int(c.encrypted ? pgwire::LoginAsk::Credentials : pgwire::LoginAsk::Nothing))
                << asked.detail.toStdString();
    }
}

// The relay is asked by each session of the program in turn, through data
// sources that say nothing of SSL, "disable" or "require" (how the relay of a
// practice's review got a password each time).
TEST(ServerWire, ARelayThatWantsAPasswordGetsNoneFromAnySessionOfTheProgram) {
    TOLVARIN_REQUIRE_DATA_SOURCE("TOLVARIN_PG");
    const QString password = QStringLiteral("the-practice-password");
    const QString dataSource = QStringLiteral("TOLVARIN_RELAYED");
    struct Relay {
        const char* what;
        QByteArray reply;
        const char* certificate;
    };
    const Relay relays[] = {
        {"in clear, a cleartext password", fakepg::kCleartext, nullptr},
        {"in clear, an MD5 password", fakepg::kMd5, nullptr},
        {"over TLS for another name, a cleartext password", fakepg::kCleartext, "otherhost.crt"},
        {"over TLS for 127.0.0.1, an MD5 password", fakepg::kMd5, "selfsigned.crt"},
    };
    // A workstation connected to the server, whose data source is then
    // pointed at the relay (the program reads it again for each session).
    ASSERT_TRUE(OdbcInstaller::writeUserDataSource(
        dataSource, QString::fromLatin1(DataSourceSetup::kPostgresDriver),
        testenv::serverDataSourceAttributes(
            qEnvironmentVariableIntValue("TOLVARIN_TEST_PG_PORT"),
            qEnvironmentVariable("TOLVARIN_TEST_PG_DB", "tolvarin_pg"),
            qEnvironmentVariable("TOLVARIN_TEST_PG_USER", "tolvarin"))));
    odbc::Connection workstation;
    ASSERT_TRUE(workstation.open(dataSource)) << workstation.lastError().message().toStdString();
    const SqlDialect& dialect = SqlDialect::forConnection(workstation);
    AppSettings.sqlLoginPassword = password; // as the gate keeps it for the backup tools
    const auto forget = qScopeGuard([] { AppSettings.sqlLoginPassword.clear(); });
    QTemporaryDir folder(testenv::root() + QStringLiteral("/relay-XXXXXX"));

    for (const Relay& relay : relays) {
        for (const char* sslMode : {"", "disable", "require"}) {
            SCOPED_TRACE(std::string(relay.what) + ", SSLmode " + sslMode);
            fakepg::FakePostgres server(relay.reply, relay.certificate);
            const QByteArray port = QByteArray::number(server.port());
            ASSERT_TRUE(SQLWritePrivateProfileString(dataSource.toUtf8().constData(), "Port",
                                                     port.constData(), "odbc.ini"));
            ASSERT_TRUE(SQLWritePrivateProfileString(dataSource.toUtf8().constData(), "SSLmode",
                                                     sslMode, "odbc.ini"));
            ASSERT_TRUE(SQLWritePrivateProfileString(dataSource.toUtf8().constData(), "pqopt", "",
                                                     "odbc.ini"));
            // The driver's connection, as the start and the gate's trial open
            // it: with the password typed, and with the one of ~/.pgpass.
            ASSERT_TRUE(OdbcInstaller::writeUserDataSource(
                QStringLiteral("TOLVARIN_RELAY"),
                QString::fromLatin1(DataSourceSetup::kPostgresDriver),
                {{QStringLiteral("Servername"), QStringLiteral("127.0.0.1")},
                 {QStringLiteral("Port"), QString::fromLatin1(port)},
                 {QStringLiteral("Database"), QStringLiteral("tolvarin")},
                 {QStringLiteral("SSLmode"), QString::fromLatin1(sslMode)}}));
            {
                QFile pgpass(testenv::root() + QStringLiteral("/.pgpass"));
                ASSERT_TRUE(pgpass.open(QIODevice::Append));
                pgpass.write("127.0.0.1:" + port + ":*:practice:" + password.toUtf8() + '\n');
            }
            // A login name the driver cannot take as UID goes as a libpq option.
            for (const char* login : {"practice", "reception;desk"}) {
                odbc::Connection typed;
                EXPECT_FALSE(typed.open(QStringLiteral("TOLVARIN_RELAY"),
                                        sqlLoginAttributes(QString::fromLatin1(login), password)));
            }
            odbc::Connection fromPgpass;
            EXPECT_FALSE(fromPgpass.open(QStringLiteral("TOLVARIN_RELAY"),
                                         {{QStringLiteral("UID"), QStringLiteral("practice")}}));
            // The gate's probe, the backup's pg_dump and the query tool's session.
            QString why;
            EXPECT_FALSE(
                dialect.asksForPassword(workstation, QStringLiteral("practice"), &why).has_value());
            EXPECT_FALSE(dialect.backupDatabase(
                workstation, folder.filePath(QStringLiteral("backup.dump")), 60000, &why));
            CancelHandle cancel;
            EXPECT_FALSE(dialect
                             .typedStatement(workstation, QStringLiteral("SELECT 1"),
                                             TypedStatementRun::ReadOnly)(cancel)
                             .ok());
            // The restore's psql.
            PgDumpTarget restore;
            restore.host = QStringLiteral("127.0.0.1");
            restore.port = QString::fromLatin1(port);
            restore.database = QStringLiteral("tolvarin");
            restore.user = QStringLiteral("practice");
            restore.password = password;
            restore.wire = ServerWire::libpqOptions(dataSource);
            EXPECT_FALSE(
                runPgRestore(restore, folder.filePath(QStringLiteral("none.dump")), {}, {}, 60000)
                    .isEmpty());

            EXPECT_GT(server.startups() + server.encryptionRequests(), 0) << "the relay was asked";
            EXPECT_FALSE(server.passwordSent()) << server.afterStartup().toHex().toStdString();
            EXPECT_FALSE(server.afterStartup().contains(password.toUtf8()));
        }
    }
}

} // namespace
