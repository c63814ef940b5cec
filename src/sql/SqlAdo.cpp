/*
 * Keeps a second ODBC connection in one pointer and runs simple statements and single-value
 * selects on it. VELTOSQLADOCONNECT fills the pointer and dropAppAdoConnection empties it; while
 * it is null the statement functions give false, 0 or empty text. Statement texts pass through the
 * application connection's dialect before they run. A failed connect or version check ends with a
 * message, the quit path and false.
 */
#include "sql/SqlAdo.h"

#include <sqlext.h>

#include "core/AppSettings.h"
#include "core/ApplicationControl.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/RuntimeDefaults.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDamage.h"
#include "sql/StartupConnections.h"
#include "sql/SqlExecute.h"
#include "sql/SqlStartup.h"

namespace {

std::unique_ptr<odbc::Connection> g_ado;

// Reads digits with at most one point and stops at the first other character: "03.81.19041" gives
// 3.81. Text that does not begin with a number gives 0.
double leadingVersionNumber(const QString& text) {
    int end = 0;
    bool point = false;
    const QString t = text.trimmed();
    while (end < t.size() && (t.at(end).isDigit() || (!point && t.at(end) == QLatin1Char('.')))) {
        point = point || t.at(end) == QLatin1Char('.');
        ++end;
    }
    return t.left(end).toDouble();
}

// Runs a select on the second connection and gives its first value (null when none).
QVariant firstValue(const QString& select) {
    if (!g_ado)
        return {};
    odbc::Error error;
    // The error is kept apart from the value, so a select that finds no row stays silent while one
    // that fails is reported.
    const QVariant value = odbc::firstValue(*g_ado, select, {}, &error);
    if (!error.isEmpty())
        reportSqlFailure(error, select, true);
    return value;
}

} // namespace

odbc::Connection* appAdoConnection() {
    return g_ado.get();
}

void dropAppAdoConnection() {
    g_ado.reset();
}

bool VELTOSQLADOCONNECT(ApplicationControl* app) {
    // A connection prepared earlier for this purpose is taken over if there is one; it may come
    // back not yet open, which the test below allows for.
    std::unique_ptr<odbc::Connection> connection = startupconnections::take(
        startupconnections::Purpose::Second, AppSettings.dataSourceName, sqlLoginAttributes());
    if (!connection)
        connection = std::make_unique<odbc::Connection>();
    if (connection->isOpen() || connection->open(AppSettings.dataSourceName, sqlLoginAttributes())) {
        // The watch is set before the connection is stored, so no caller can get it from
        // appAdoConnection unwatched.
        watchForDatabaseDamage(*connection);
        g_ado = std::move(connection);
        return true;
    }
    const odbc::Error error = connection->lastError();
    MSGBOX(GLFORCEENGLISH ? QStringLiteral("Warning!") : QStringLiteral("Προσοχή!"),
           (GLFORCEENGLISH ? QStringLiteral("The Connection with the database using OLEDB failed")
                       : QStringLiteral("Η σύνδεση με την βάση, χρησιμοποιώντας OLE DB απέτυχε")) +
               CR + CR + error.state() + QStringLiteral(": ") + error.message(),
           QStringLiteral("*"), QStringLiteral("O"), 1, true);
    // A connection left from an earlier successful call goes too, so after a failed connect
    // appAdoConnection gives null.
    g_ado.reset();
    VELTOAPPLQUIT(app);
    return false;
}

bool VELTOSQLADOCHECKVERSION(ApplicationControl* app) {
    // The second connection's components are the ODBC driver manager's.
    const QString installed = g_ado ? g_ado->infoText(SQL_DM_VER) : QString();
    const QString minimum = AppEnvironment.requiredAdoVersion.isEmpty()
                                ? QStringLiteral("2.8")
                                : AppEnvironment.requiredAdoVersion;
    if (leadingVersionNumber(installed) >= leadingVersionNumber(minimum))
        return true;
    const QString page = updatesWebPage();
    const QString text =
        GLFORCEENGLISH
            ? QStringLiteral("The Microsoft Data Access Components (MDAC) version by MS Windows in "
                             "your workstation") +
                  CR + QStringLiteral("is ") + installed +
                  QStringLiteral(" and needs an immediate update from") + CR +
                  QStringLiteral("the appropriate Microsοft web page, otherwise the program will") +
                  CR + QStringLiteral("not FUNCTION correctly. A newer ADO version can also be") +
                  CR + QStringLiteral("obtained from our updates web page (") + page +
                  QStringLiteral(")")
            : QStringLiteral(
                  "Η έκδοση του Microsoft Data Access Components (MDAC) των Windows του σταθμού "
                  "εργασίας σας") +
                  CR + QStringLiteral("είναι η ") + installed +
                  QStringLiteral(" και χρειάζεται άμεσα αναβάθμιση") + CR +
                  QStringLiteral("για τη σωστή λειτουργία του προγράμματος. ") + CR + CR +
                  QStringLiteral("Νεότερη έκδοση του MDAC μπορείτε να βρείτε στο site της ") + CR +
                  QStringLiteral("Microsoft ή και στην σελίδα αναβαθμίσεων της εταιρίας μας") + CR +
                  QStringLiteral("(") + page + QStringLiteral(").");
    MSGBOX(GLFORCEENGLISH ? QStringLiteral("Warning!") : QStringLiteral("Προσοχή!"), text,
           QStringLiteral("*"), QStringLiteral("O"), 1, true);
    // The application connection is closed before the quit path starts; the second connection is
    // not touched here.
    dropAppSqlConnection();
    VELTOAPPLQUIT(app);
    return false;
}

bool VELTOSQLADOSTATEMENT(const QString& text) {
    if (!g_ado)
        return false;
    odbc::Statement statement(*g_ado);
    const bool ok = statement.execute(appSqlDialect().normalize(text));
    // The count is read before finishImplicit ends the work. An UPDATE that matches no row runs
    // without error and is finished as a success, yet the function gives false.
    const qint64 rows = ok ? statement.rowsAffected() : 0;
    if (!ok)
        reportSqlFailure(statement.lastError(), statement.lastStatement(), false);
    return g_ado->finishImplicit(ok) && rows > 0;
}

qint64 VELTOSQLADOSELECTLONG(const QString& select) {
    // A null value converts to 0, so the caller cannot tell a stored 0 from no row or a failed
    // select.
    return firstValue(appSqlDialect().normalize(select)).toLongLong();
}

QString VELTOSQLADOSELECTSTRING(const QString& select) {
    const QVariant value = firstValue(appSqlDialect().normalize(select));
    return value.isNull() ? QString() : value.toString();
}
