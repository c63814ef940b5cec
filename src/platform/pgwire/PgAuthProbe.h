// Asks a PostgreSQL server how it lets a role into a database, without
// logging in: the probe sends the start-up message of the server's protocol
// and reads the first answer. A request for a password (or any credential)
// ends the probe there: the server takes a client that leaves at that point
// for one without a password to give, and logs no failed log-in. A server
// that lets the role in at once is told apart without any log-in attempt.
#pragma once

#include <QString>

namespace pgwire {

enum class LoginAsk {
    Credentials, // the server asks for a password (or another proof)
    Nothing,     // the server lets the role in without asking (trust, peer)
    Unknown,     // no answer to judge by (see `detail`)
};

struct ProbeTarget {
    // A host name or address, or a folder holding the server's socket (a
    // path starting with "/"); empty means the usual socket folder.
    QString host;
    int port = 5432;
    QString user;
    QString database;
    // Whether a client of this server starts by asking for an encrypted
    // channel ("prefer", "require", "verify-ca", "verify-full"): the probe then
    // asks too, and gives Unknown when the server agrees, since it opens no
    // encrypted channel itself.
    bool asksEncryption = false;
    int timeoutMs = 5000;
};

struct ProbeResult {
    LoginAsk ask = LoginAsk::Unknown;
    QString detail; // why Unknown: the connection's or the server's words
};

ProbeResult probeLogin(const ProbeTarget& target);

} // namespace pgwire
