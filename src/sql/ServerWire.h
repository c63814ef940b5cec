// How every session of the program reaches a PostgreSQL server.
//
// Over TCP (the loopback address included: another user of the computer may
// answer on a port the server left free) a session asks for TLS, at least
// libpq's sslmode "require" ("verify-ca" and "verify-full" of the data source
// stay, with its root certificate), and for SCRAM with channel binding
// (channel_binding "require"). So no password goes to a server that cannot
// prove over that very channel that it knows the role's password, and no
// patient row travels in clear, whatever SSL setting the data source has or
// lacks, whichever of the data source's settings, a service file or libpq's
// environment takes it onto TCP. A session over the local socket (a host that
// is empty or a folder, and no address) stays as the data source has it. The ODBC driver, libpq sessions of the
// program's own and the pg_dump, pg_restore and psql it starts are all told
// the same.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace ServerWire {

// libpq connection options: keyword, value.
using Options = QList<QPair<QString, QString>>;

// What a data source says about its wire.
struct Settings {
    QString host;    // Servername
    QString sslMode; // SSLmode, as written
    QString pqopt;   // the driver's further libpq options, a conninfo text
};
Settings settingsOf(const QString& dataSource);

// True for a host libpq reaches over the local socket: none, or a folder.
bool isLocalSocket(const QString& host);
// Whether a session of the data source goes over TCP, as libpq routes it:
// its server or an address (hostaddr) in its options, a service named there
// or by PGSERVICE (read from libpq's service files), then PGHOST and
// PGHOSTADDR where nothing before sets them. True as well where the route
// cannot be told: a service that is not found or whose file cannot be read.
bool overTcp(const Settings& settings);

// The libpq options of a session: sslmode, channel_binding and the
// data source's other TLS options (its root certificate among them).
Options libpqOptions(const Settings& settings);
Options libpqOptions(const QString& dataSource);

// What the ODBC driver is told for a session, over the data source's own
// settings: the same wire (SSLmode, and pqopt with the data source's other
// libpq options kept; over the local socket pqopt as it stands), and its
// statement logs off (CommLog and Debug write every statement into files of
// the shared temporary folder). A session name, where given, is the
// session's application_name from its start.
QList<QPair<QString, QString>> driverAttributes(const Settings& settings,
                                                const QString& sessionName = QString());

// What a data source the program writes says of its wire, so that other
// programs on the data source (isql) are as safe: over TCP SSLmode and pqopt.
QList<QPair<QString, QString>> dataSourceAttributes(const Settings& settings);

// libpq's conninfo text of options ("keyword='value' ...", every value
// quoted), and back.
// A text that does not read as one gives nothing.
QString conninfo(const Options& options);
std::optional<Options> parseConninfo(const QString& text);

// What the user is told of a connection the wire's demands refused
// (libpq's message): the server gave no TLS, did not prove it knows the
// password, or showed a certificate the root certificate does not vouch for;
// or of options of the data source that libpq cannot read. Empty for any
// other failure.
QString refusalText(const QString& message);
// A failure's words (libpq's, a tool's, the driver's) as the user is shown
// them wherever a session of the program met it (the start-up, the gate,
// the backup, the restore, the query tool): that text first, where there is
// one, then the words.
QString explained(const QString& words);
// A failed connection as the start-up shows it: explained, with the
// driver's state before its message.
QString failureText(const QString& state, const QString& message);

} // namespace ServerWire
