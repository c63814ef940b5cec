#include "sql/SqlDamage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/settings/AppPaths.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"
#include "sql/SqlStartup.h"

namespace {

bool g_damageMet = false;
bool g_damageReported = false;
QString g_finding;     // what the statement that met it was told
QString g_markedRun;   // the data source whose marker this run left
int g_run = 0;         // start-ups so far: a report queued for an earlier one goes

QString findingOf(const odbc::Error& error)
{
    return error.state() + QStringLiteral(": ") + error.message();
}

} // namespace

void watchForDatabaseDamage(odbc::Connection& connection)
{
    odbc::Connection* watched = &connection;
    connection.setFailureObserver([watched](const odbc::Error& error) {
        if (g_damageMet || !SqlDialect::forConnection(*watched).isDamage(error.state(), error.nativeError()))
            return;
        g_damageMet = true;
        g_finding = findingOf(error);
        // Reported from the message loop, not from inside the statement that
        // met it (which may run while a window paints).
        if (QCoreApplication::instance())
            QTimer::singleShot(0, QCoreApplication::instance(), [run = g_run] {
                if (run == g_run && !g_damageReported) {
                    reportDatabaseDamage();
                    sqlQuitProgram();
                }
            });
    });
}

void startDamageWatch()
{
    ++g_run;
    g_damageMet = false;
    g_damageReported = false;
    g_finding.clear();
}

bool databaseDamageMet()
{
    return g_damageMet;
}

void reportDatabaseDamage(const QString& found)
{
    g_damageMet = true;
    if (g_damageReported)
        return;
    g_damageReported = true;
    const QString finding = found.isEmpty() ? g_finding : found;
    const QString text =
        GLT({QStringLiteral("Η βάση δεδομένων ") + AppSqlDatabaseName +
                 QStringLiteral(" είναι κατεστραμμένη και δεν χρησιμοποιήθηκε· τίποτα δεν γράφτηκε "
                                "σε αυτήν. Εκτελέστε τον έλεγχο της βάσης από τη Συντήρηση σε "
                                "αντίγραφό της, ή επαναφέρετε το τελευταίο αντίγραφο ασφαλείας."),
             QStringLiteral("The database ") + AppSqlDatabaseName +
                 QStringLiteral(" is damaged and was not used; nothing was written to it. Run the "
                                "database check of the Maintenance on a copy of it, or restore "
                                "the last backup."),
             QStringLiteral("Veritabanı ") + AppSqlDatabaseName +
                 QStringLiteral(" hasarlı ve kullanılmadı; içine hiçbir şey yazılmadı. Bakım "
                                "menüsündeki veritabanı denetimini bir kopyası üzerinde "
                                "çalıştırın veya son yedeği geri yükleyin.")}) +
        CR + CR + finding.left(500);
    MSGBOX(AppEnglish ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"), text, QStringLiteral("*"),
           QStringLiteral("O"), 1, true);
}

bool databaseStorageSound(odbc::Connection& connection)
{
    const QString query = SqlDialect::forConnection(connection).storageCheckQuery();
    if (query.isEmpty())
        return true;
    odbc::Statement statement(connection);
    QString finding;
    if (!statement.execute(query))
        finding = findingOf(statement.lastError());
    else if (statement.next())
        finding = statement.getString(0).trimmed();
    statement.closeCursor();
    connection.rollback();
    if (finding.compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0)
        return true;
    reportDatabaseDamage(finding);
    return false;
}

QString runningMarkerFile(const QString& dataSource)
{
    return AppPaths::dataDir() + QStringLiteral("/") + dataSource + QStringLiteral(".running");
}

bool lastRunEndedUnclean(const QString& dataSource)
{
    return QFile::exists(runningMarkerFile(dataSource));
}

void markRunStarted(const QString& dataSource)
{
    const QString file = runningMarkerFile(dataSource);
    AppPaths::ensurePrivateDir(AppPaths::dataDir());
    QFile marker(file);
    if (marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        marker.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n');
    g_markedRun = dataSource;
}

void markRunEndedCleanly()
{
    if (!g_markedRun.isEmpty() && !g_damageMet)
        QFile::remove(runningMarkerFile(g_markedRun));
    g_markedRun.clear();
}
