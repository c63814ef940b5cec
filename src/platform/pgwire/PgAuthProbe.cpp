#include "platform/pgwire/PgAuthProbe.h"

#include <QDir>
#include <QUuid>

#include "platform/postgres/PqLibrary.h"

namespace pgwire {

ProbeResult probeLogin(const ProbeTarget& target)
{
    ProbeResult result;
    if (!pqapi::load()) {
        result.detail = pqapi::loadError();
        return result;
    }
    const pqapi::Functions& pq = pqapi::fn();
    // No password at all: a password file that is not there (libpq would
    // otherwise read ~/.pgpass and log in, or fail a log-in with a stale one).
    PGconn* connection = pqapi::connect(
        {{"host", target.host.trimmed()},
         {"port", QString::number(target.port)},
         {"dbname", target.database},
         {"user", target.user},
         {"passfile", QDir::rootPath() + QStringLiteral("nonexistent-") + QUuid::createUuid().toString(QUuid::Id128)},
         {"connect_timeout", QString::number(qMax(2, (target.timeoutMs + 999) / 1000))},
         {"application_name", QStringLiteral("tolvarin login check")}},
        target.wire);
    if (!connection) {
        result.detail = QStringLiteral("out of memory");
        return result;
    }
    if (pq.PQstatus(connection) == CONNECTION_OK) {
        // In without being asked for anything (or with a password of the
        // environment's PGPASSWORD, which the server did ask for).
        result.ask = pq.PQconnectionUsedPassword(connection) ? LoginAsk::Credentials : LoginAsk::Nothing;
    } else if (pq.PQconnectionNeedsPassword(connection) || pq.PQconnectionUsedPassword(connection)) {
        result.ask = LoginAsk::Credentials;
    } else {
        result.detail = QString::fromUtf8(pq.PQerrorMessage(connection)).trimmed();
    }
    pq.PQfinish(connection);
    return result;
}

} // namespace pgwire
