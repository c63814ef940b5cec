// The wire to a PostgreSQL server. Over TCP every session of the program asks
// for TLS and for SCRAM with channel binding, whatever SSL setting its data
// source has or lacks; a check of the server's certificate that the data
// source asks for stays; the local socket stays as the data source has it.
// A relay at the server's address that wants a password (in clear, as MD5,
// or over TLS with a certificate of its own) gets none from any session of
// the program: the driver's, the gate's probe, the query tool's, pg_dump's
// or psql's.
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <odbcinst.h>
#include <sys/stat.h>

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
    const Pairs writtenRequired{{"SSLmode", "require"}, {"pqopt", "channel_binding='require'"}};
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
           "sslrootcert='/etc/ssl/practice root.crt' keepalives='1' channel_binding='require'"}}},
        {"db.practice.lan",
         "",
         "sslmode=verify-ca sslrootcert=/root.crt",
         {{"sslmode", "verify-ca"}, {"channel_binding", "require"}, {"sslrootcert", "/root.crt"}},
         {{"SSLmode", "verify-ca"}, {"pqopt", "sslrootcert='/root.crt' channel_binding='require'"}}},
        // A socket folder with an address, or a host of its options' own, goes over TCP.
        {"/var/run/postgresql",
         "",
         "hostaddr=127.0.0.1",
         {{"sslmode", "require"}, {"channel_binding", "require"}, {"hostaddr", "127.0.0.1"}},
         {{"SSLmode", "require"}, {"pqopt", "hostaddr='127.0.0.1' channel_binding='require'"}}},
        {"/var/run/postgresql",
         "disable",
         "host=db.practice.lan",
         required,
         {{"SSLmode", "require"}, {"pqopt", "host='db.practice.lan' channel_binding='require'"}}},
        {"",
         "",
         "service=practice",
         {{"sslmode", "require"}, {"channel_binding", "require"}, {"service", "practice"}},
         {{"SSLmode", "require"}, {"pqopt", "service='practice' channel_binding='require'"}}},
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
        {"", "", "hostaddr=", {{"hostaddr", ""}}, {{"pqopt", "hostaddr="}}},
    };
    // Where the machine's own service file would name the service, the case
    // above would say what that file says.
    const QTemporaryDir noServices;
    qputenv("PGSERVICEFILE", QFile::encodeName(noServices.filePath(QStringLiteral("none"))));
    qputenv("PGSYSCONFDIR", QFile::encodeName(noServices.path()));
    const auto services = qScopeGuard([] {
        qunsetenv("PGSERVICEFILE");
        qunsetenv("PGSYSCONFDIR");
    });
    for (const Case& c : cases) {
        const ServerWire::Settings settings{QString::fromLatin1(c.host),
                                            QString::fromLatin1(c.sslMode),
                                            QString::fromLatin1(c.pqopt)};
        SCOPED_TRACE(std::string(c.host) + " | " + c.sslMode + " | " + c.pqopt);
        EXPECT_EQ(describe(ServerWire::libpqOptions(settings)).toStdString(), describe(c.libpq).toStdString());
        EXPECT_EQ(describe(ServerWire::dataSourceAttributes(settings)).toStdString(),
                  describe(c.written).toStdString());
        // The driver is told the same (over the socket the data source's SSL
        // mode is its own), and its statement logs are off.
        Pairs driver = c.written;
        if (!ServerWire::overTcp(settings))
            driver.removeIf(
                [](const auto& attribute) { return attribute.first == QLatin1String("SSLmode"); });
        EXPECT_EQ(describe(ServerWire::driverAttributes(settings)).toStdString(),
                  describe(driver + Pairs{{"CommLog", "0"}, {"Debug", "0"}}).toStdString());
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
        {"db.practice.lan", "", "channel_binding='require' application_name='Tolvarin ws-1 (ana)'"},
        {"db.practice.lan", "application_name=isql keepalives=1",
         "keepalives='1' channel_binding='require' application_name='Tolvarin ws-1 (ana)'"},
        {"", "", "application_name='Tolvarin ws-1 (ana)'"},
        {"/var/run/postgresql", "Application_Name=x user='a;b'",
         "user='a;b' application_name='Tolvarin ws-1 (ana)'"},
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
        EXPECT_EQ(pqopt.join(QStringLiteral(" | ")).toStdString(), c.named);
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

// libpq's environment and its connection services: conninfo first, then a
// service's group, then PGHOST and PGHOSTADDR, as libpq takes them. A
// service that cannot be told (not found, a file that is no plain file)
// counts as TCP; nothing waits on a FIFO.
TEST(ServerWire, AServiceOrTheEnvironmentTakesTheSessionOntoTcpAsLibpqDoes) {
    const QTemporaryDir folder;
    const QString user = folder.filePath(QStringLiteral("user.conf"));
    const QString system = folder.filePath(QStringLiteral("etc"));
    ASSERT_TRUE(QDir().mkpath(system));
    const auto write = [](const QString& path, const char* text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    write(user, "# the practice's services\n"
                "[relay]\nhostaddr=127.0.0.1\n"
                "[named]\n  host=db.practice.lan  \n"
                "[local]\ndbname=tolvarin\n"
                "[other]\nhostaddr=10.0.0.9\n");
    write(system + QStringLiteral("/pg_service.conf"), "[central]\nhostaddr=10.0.0.1\n[relay]\nhost=/run/pg\n");
    const QString fifo = folder.filePath(QStringLiteral("fifo.conf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const char* const variables[] = {"PGHOST", "PGHOSTADDR", "PGSERVICE", "PGSERVICEFILE", "PGSYSCONFDIR"};
    const auto clear = [&] {
        for (const char* name : variables)
            qunsetenv(name);
    };
    const auto cleared = qScopeGuard(clear);
    struct Case {
        const char* host;
        const char* pqopt;
        Pairs environment;
        bool tcp;
    };
    const Case cases[] = {
        {"/run/pg", "", {}, false},
        {"/run/pg", "", {{"PGHOSTADDR", "127.0.0.1"}}, true},
        {"", "", {{"PGHOST", "127.0.0.1"}}, true},
        {"", "", {{"PGHOST", "/run/pg"}}, false},
        {"/run/pg", "", {{"PGHOST", "db.practice.lan"}}, false}, // the data source's server comes first
        {"/run/pg", "service=relay", {}, true},
        {"/run/pg", "", {{"PGSERVICE", "relay"}}, true},
        {"", "", {{"PGSERVICE", "named"}}, true},
        {"/run/pg", "", {{"PGSERVICE", "named"}}, false}, // the service's host is the data source's
        {"/run/pg", "", {{"PGSERVICE", "local"}}, false},  // a group ends where the next begins
        {"/run/pg", "service=local hostaddr=", {{"PGHOSTADDR", "127.0.0.1"}}, true},
        {"/run/pg", "", {{"PGSERVICE", "missing"}}, true},
        {"/run/pg", "", {{"PGSERVICE", "central"}}, true},                  // the system's file
        {"/run/pg", "", {{"PGSERVICE", "relay"}, {"PGSERVICEFILE", "none"}}, false}, // the system's relay
        {"/run/pg", "", {{"PGSERVICE", "relay"}, {"PGSERVICEFILE", "fifo"}}, true},
    };
    for (const Case& c : cases) {
        clear();
        qputenv("PGSERVICEFILE", QFile::encodeName(user));
        qputenv("PGSYSCONFDIR", QFile::encodeName(system));
        std::string shown = std::string(c.host) + " | " + c.pqopt;
        for (auto [name, value] : c.environment) {
            if (name == QLatin1String("PGSERVICEFILE"))
                value = folder.filePath(value == QLatin1String("fifo") ? QStringLiteral("fifo.conf")
                                                                        : QStringLiteral("none.conf"));
            qputenv(name.toLatin1().constData(), QFile::encodeName(value));
            shown += " " + (name + QLatin1Char('=') + value).toStdString();
        }
        SCOPED_TRACE(shown);
        const ServerWire::Settings settings{QString::fromLatin1(c.host), QString(), QString::fromLatin1(c.pqopt)};
        EXPECT_EQ(ServerWire::overTcp(settings), c.tcp);
        // Over TCP every session asks for channel binding; the driver too.
        EXPECT_EQ(ServerWire::libpqOptions(settings).contains(qMakePair(QStringLiteral("channel_binding"),
                                                                        QStringLiteral("require"))),
                  c.tcp);
        EXPECT_EQ(describe(ServerWire::driverAttributes(settings)).contains(QStringLiteral("channel_binding='require'")),
                  c.tcp);
    }
}

// The run's server, over TCP, through data sources as an administrator may
// have left them: TLS whatever the data source says; a certificate check it
// asks for is made, and a root certificate that does not vouch for the
// server's certificate stops the connection, of the driver and of libpq.
TEST(ServerWire, TheServerIsReachedOverTlsAndTheCertificateCheckOfTheDataSourceIsMade) {
    TOLVARIN_REQUIRE_DATA_SOURCE("TOLVARIN_PG");
    const int port = qEnvironmentVariableIntValue("TOLVARIN_TEST_PG_PORT");
    const QString otherRoot = testenv::fixturesDir() + QStringLiteral("/tls/selfsigned.crt");
    // A path is quoted as libpq reads it: a checkout's path may hold blanks.
    const auto rootOption = [](const QString& path) {
        return ServerWire::conninfo({qMakePair(QStringLiteral("sslrootcert"), path)});
    };
    struct Case {
        QString host, sslMode, pqopt;
        bool connects, encrypted;
    };
    const QList<Case> cases{
        {QStringLiteral("127.0.0.1"), {}, {}, true, true},
        {QStringLiteral("127.0.0.1"), QStringLiteral("disable"), {}, true, true},
        {QStringLiteral("localhost"), QStringLiteral("verify-full"), rootOption(testenv::serverRootCertificate()),
         true, true},
        {QStringLiteral("127.0.0.1"), QStringLiteral("verify-full"), rootOption(otherRoot), false, false},
        {QStringLiteral("127.0.0.1"), QStringLiteral("verify-ca"), rootOption(otherRoot), false, false},
        // A path with a blank written without quotes does not read: told so.
        {QStringLiteral("127.0.0.1"), QStringLiteral("verify-full"),
         QStringLiteral("sslrootcert=") + testenv::root() + QStringLiteral("/a folder/root.crt"), false, false},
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

// A workstation connected to the server, whose data source is then pointed
// at a relay (the program reads it again for each session), with the
// practice's password typed at the gate and in ~/.pgpass for any host.
class ServerWireRelay : public testing::Test {
protected:
    void SetUp() override {
        TOLVARIN_REQUIRE_DATA_SOURCE("TOLVARIN_PG");
        ASSERT_TRUE(OdbcInstaller::writeUserDataSource(
            dataSource, QString::fromLatin1(DataSourceSetup::kPostgresDriver),
            testenv::serverDataSourceAttributes(qEnvironmentVariableIntValue("TOLVARIN_TEST_PG_PORT"),
                                                qEnvironmentVariable("TOLVARIN_TEST_PG_DB", "tolvarin_pg"),
                                                qEnvironmentVariable("TOLVARIN_TEST_PG_USER", "tolvarin"))));
        ASSERT_TRUE(workstation.open(dataSource)) << workstation.lastError().message().toStdString();
        AppSettings.sqlLoginPassword = password; // as the gate keeps it for the backup tools
    }
    void TearDown() override { AppSettings.sqlLoginPassword.clear(); }

    // Every session of the program through the data source, its route
    // (Servername, SSLmode, pqopt) pointed at the relay's port: the driver's
    // (as the start and the gate's trial open it, with the password typed
    // and with ~/.pgpass), the gate's probe, the backup's pg_dump, the query
    // tool's session and the restore's psql. None gives the relay a password.
    void noSessionGivesThePassword(fakepg::FakePostgres& server, const QString& host, const QString& sslMode,
                                   const QString& pqopt) {
        const QString port = QString::number(server.port());
        const Pairs route{{QStringLiteral("Servername"), host},
                          {QStringLiteral("Port"), port},
                          {QStringLiteral("SSLmode"), sslMode},
                          {QStringLiteral("pqopt"), pqopt}};
        for (const auto& [key, value] : route)
            ASSERT_TRUE(SQLWritePrivateProfileString(dataSource.toUtf8().constData(), key.toUtf8().constData(),
                                                     value.toUtf8().constData(), "odbc.ini"));
        ASSERT_TRUE(OdbcInstaller::writeUserDataSource(QStringLiteral("TOLVARIN_RELAY"),
                                                       QString::fromLatin1(DataSourceSetup::kPostgresDriver),
                                                       route + Pairs{{QStringLiteral("Database"),
                                                                      QStringLiteral("tolvarin")}}));
        {
            QFile pgpass(testenv::root() + QStringLiteral("/.pgpass"));
            ASSERT_TRUE(pgpass.open(QIODevice::Append));
            pgpass.write("*:" + port.toUtf8() + ":*:practice:" + password.toUtf8() + '\n');
        }
        // A login name the driver cannot take as UID goes as a libpq option.
        for (const char* login : {"practice", "reception;desk"}) {
            odbc::Connection typed;
            EXPECT_FALSE(
                typed.open(QStringLiteral("TOLVARIN_RELAY"), sqlLoginAttributes(QString::fromLatin1(login), password)));
        }
        odbc::Connection fromPgpass;
        EXPECT_FALSE(fromPgpass.open(QStringLiteral("TOLVARIN_RELAY"), {{QStringLiteral("UID"), QStringLiteral("practice")}}));
        const SqlDialect& dialect = SqlDialect::forConnection(workstation);
        QString why;
        EXPECT_FALSE(dialect.asksForPassword(workstation, QStringLiteral("practice"), &why).has_value());
        EXPECT_FALSE(dialect.backupDatabase(workstation, folder.filePath(QStringLiteral("backup.dump")), 60000, &why));
        CancelHandle cancel;
        EXPECT_FALSE(
            dialect.typedStatement(workstation, QStringLiteral("SELECT 1"), TypedStatementRun::ReadOnly)(cancel).ok());
        PgDumpTarget restore;
        restore.host = host;
        restore.port = port;
        restore.database = QStringLiteral("tolvarin");
        restore.user = QStringLiteral("practice");
        restore.password = password;
        restore.wire = ServerWire::libpqOptions(dataSource);
        EXPECT_FALSE(runPgRestore(restore, folder.filePath(QStringLiteral("none.dump")), {}, {}, 60000).isEmpty());

        EXPECT_GT(server.startups() + server.encryptionRequests(), 0) << "the relay was asked";
        EXPECT_FALSE(server.passwordSent()) << server.afterStartup().toHex().toStdString();
        EXPECT_FALSE(server.afterStartup().contains(password.toUtf8()));
    }

    const QString password = QStringLiteral("the-practice-password");
    const QString dataSource = QStringLiteral("TOLVARIN_RELAYED");
    odbc::Connection workstation;
    QTemporaryDir folder{testenv::root() + QStringLiteral("/relay-XXXXXX")};
};

// The relay is asked by each session of the program in turn, through data
// sources that say nothing of SSL, "disable" or "require" (how the relay of a
// practice's review got a password each time).
TEST_F(ServerWireRelay, ARelayThatWantsAPasswordGetsNoneFromAnySessionOfTheProgram) {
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
    for (const Relay& relay : relays) {
        for (const char* sslMode : {"", "disable", "require"}) {
            SCOPED_TRACE(std::string(relay.what) + ", SSLmode " + sslMode);
            fakepg::FakePostgres server(relay.reply, relay.certificate);
            noSessionGivesThePassword(server, QStringLiteral("127.0.0.1"), QString::fromLatin1(sslMode), QString());
        }
    }
}

// A data source that names a socket folder (or no server at all) is still
// taken onto TCP by an address in its options, by libpq's environment or by
// a connection service: each session then asks for TLS and channel binding
// as over any TCP route, and the relay at the address gets no password.
TEST_F(ServerWireRelay, EveryRouteOntoTcpAsksForTlsWhateverSettingTakesItThere) {
    const QTemporaryDir sockets; // a folder where no server listens
    const QString services = folder.filePath(QStringLiteral("services.conf"));
    {
        QFile file(services);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[relay]\nhostaddr=127.0.0.1\n");
    }
    struct Route {
        const char* what;
        QString host;
        QString pqopt;
        Pairs environment;
    };
    const Route routes[] = {
        {"an address in pqopt", sockets.path(), QStringLiteral("hostaddr=127.0.0.1"), {}},
        {"PGHOSTADDR", sockets.path(), QString(), {{"PGHOSTADDR", "127.0.0.1"}}},
        {"PGHOST without a server", QString(), QString(), {{"PGHOST", "127.0.0.1"}}},
        {"a service in pqopt", sockets.path(), QStringLiteral("service=relay"), {{"PGSERVICEFILE", services}}},
        {"PGSERVICE", sockets.path(), QString(), {{"PGSERVICE", "relay"}, {"PGSERVICEFILE", services}}},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        for (const auto& [name, value] : route.environment)
            qputenv(name.toLatin1().constData(), QFile::encodeName(value));
        const auto restored = qScopeGuard([&] {
            for (const auto& [name, value] : route.environment)
                qunsetenv(name.toLatin1().constData());
        });
        fakepg::FakePostgres server(fakepg::kCleartext);
        noSessionGivesThePassword(server, route.host, QString(), route.pqopt);
    }
}

} // namespace
