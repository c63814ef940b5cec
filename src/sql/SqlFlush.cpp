/*
 * Replaces an ODBC connection by a freshly opened one, either the application's or one the caller
 * owns, and offers a small text cleaner beside it. Both paths close the old connection, then share
 * one helper that opens the new one and shows a message on failure. The new object takes the old
 * one's place even when it did not open, so callers must test the result, not the pointer.
 */
#include "sql/SqlFlush.h"

#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "sql/SqlConnection.h"
#include "sql/SqlStartup.h"

namespace {

// Opens a new connection; shows the failure. The new object is returned either way.
std::unique_ptr<odbc::Connection> reopen(const QString& dataSource, const QString& user,
                                         const QString& password, bool* opened) {
    auto connection = std::make_unique<odbc::Connection>();
    *opened = connection->open(dataSource, sqlLoginAttributes(user, password));
    if (!*opened)
        MSGBOX(GLFORCEENGLISH ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"),
               (GLFORCEENGLISH ? QStringLiteral("A problem occured in connection with database ")
                           : QStringLiteral("Παρουσιάστηκε πρόβλημα στην σύνδεση με τη βάση ")) +
                   dataSource + QStringLiteral("\r\r") + connection->lastError().state() +
                   QStringLiteral(": ") + connection->lastError().message(),
               QStringLiteral("*"), QStringLiteral("O"), 1, true);
    return connection;
}

} // namespace

bool FLUSHSQLDATA() {
    return FLUSHSQLDATA(AppSettings.dataSourceName, AppSettings.sqlLoginName,
                        AppSettings.sqlLoginPassword);
}

bool FLUSHSQLDATA(const QString& dataSource, const QString& user, const QString& password) {
    // Closing first: the old connection's open work ends before the new one starts.
    if (odbc::Connection* old = appSqlConnection())
        old->close();
    bool opened = false;
    setAppSqlConnection(reopen(dataSource, user, password, &opened));
    return opened;
}

bool FLUSHSQLDATAEXTCONN(const QString& dataSource, const QString& user, const QString& password,
                         std::unique_ptr<odbc::Connection>& connection) {
    if (connection)
        connection->close();
    bool opened = false;
    // The assignment destroys the old connection object, so raw pointers or references to it
    // dangle from here on.
    connection = reopen(dataSource, user, password, &opened);
    return opened;
}

QString VELTOSQLMEMOCLEARALL(const QString& text) {
    QString out = text;
    // Replaced one for one, so the length stays the same: CR LF between two words becomes two
    // blanks.
    for (QChar& c : out)
        if (c == QChar(0) || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return out;
}
