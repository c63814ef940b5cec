// Asks a PostgreSQL server how it lets a role into a database, without
// logging in: the probe connects through libpq as the program's driver does
// (the same host, port, database, role and wire options, so an encrypted
// channel is asked for, refused or taken exactly as libpq takes it) but with no
// password to give, not even one of ~/.pgpass. A request for a password ends
// the attempt there: the server takes a client that leaves at that point for
// one without a password and logs no failed log-in. A server that lets the
// role in at once is told apart without any password sent.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace pgwire {

enum class LoginAsk {
    Credentials, // the server asks for a password (or another proof)
    Nothing,     // the server lets the role in without asking (trust, peer)
    Unknown,     // no answer to judge by (see `detail`)
};

struct ProbeTarget {
    // A host name or address, or a folder holding the server's socket (a
    // path starting with "/"); empty means libpq's usual socket folder.
    QString host;
    int port = 5432;
    QString user;
    QString database;
    // Further libpq options (keyword, value): sslmode, channel_binding,
    // sslrootcert. With sslmode "require" and above a server that will not
    // talk over an encrypted channel gets nothing in clear.
    QList<QPair<QString, QString>> wire;
    int timeoutMs = 5000;
};

struct ProbeResult {
    LoginAsk ask = LoginAsk::Unknown;
    QString detail; // why Unknown: libpq's or the server's words
};

ProbeResult probeLogin(const ProbeTarget& target);

} // namespace pgwire
