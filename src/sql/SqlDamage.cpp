#include "sql/SqlDamage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/ApplicationControl.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/StepWatch.h"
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

// What the dialect's whole-file check says of the file: empty when it is
// sound (or the server checks its own storage), else what was found.
QString storageFinding(odbc::Connection& connection)
{
    const QString query = SqlDialect::forConnection(connection).storageCheckQuery();
    if (query.isEmpty())
        return {};
    odbc::Statement statement(connection);
    QString finding;
    if (!statement.execute(query))
        finding = findingOf(statement.lastError());
    else if (statement.next())
        finding = statement.getString(0).trimmed();
    statement.closeCursor();
    connection.rollback();
    return finding.compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0 ? QString() : finding;
}

// The whole-file check beside the start-up. The worker writes `done`,
// `finding` and signals `ended`; the main thread takes the verdict.
struct BackgroundCheck {
    enum class Verdict { None, Sound, Damaged };
    std::mutex mutex;
    std::condition_variable ended;
    std::thread worker;
    bool pending = false; // started; its verdict not yet taken
    bool done = false;
    QString finding;      // empty: sound
    int run = 0;
    Verdict verdict = Verdict::None;

    ~BackgroundCheck()
    {
        if (worker.joinable())
            worker.join();
    }
};

BackgroundCheck& backgroundCheck()
{
    static BackgroundCheck check;
    return check;
}

// Shown from the message loop, never from inside the statement or commit that
// met it (which may run while a window paints); the program then ends.
void reportFromTheLoop()
{
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [run = g_run] {
            if (run != g_run)
                return;
            reportDatabaseDamage(); // once a run: a refused commit may have shown it
            endProgramWithoutQuestions();
        });
}

// Waits for the worker and takes its verdict, once (main thread).
BackgroundCheck::Verdict takeVerdict()
{
    BackgroundCheck& check = backgroundCheck();
    if (check.pending) {
        {
            std::unique_lock lock(check.mutex);
            check.ended.wait(lock, [&check] { return check.done; });
        }
        check.worker.join();
        check.pending = false;
        check.verdict = check.finding.isEmpty() ? BackgroundCheck::Verdict::Sound : BackgroundCheck::Verdict::Damaged;
        if (check.verdict == BackgroundCheck::Verdict::Damaged && check.run == g_run && !g_damageMet) {
            g_damageMet = true;
            g_finding = check.finding;
            reportFromTheLoop();
        }
    }
    return check.verdict;
}

// Before a commit of changed work on a watched connection.
odbc::Error commitGate()
{
    if (!storageCheckPending() && backgroundCheck().verdict != BackgroundCheck::Verdict::Damaged)
        return {};
    if (awaitStorageCheck())
        return {};
    return odbc::Error::local(QStringLiteral("HY000"),
                              QStringLiteral("Not written: the database is damaged. ") + g_finding.left(500));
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
    connection.setCommitGate(commitGate);
}

void startDamageWatch()
{
    // A check of an earlier start-up (tests start several) ends first.
    if (storageCheckPending())
        takeVerdict();
    backgroundCheck().verdict = BackgroundCheck::Verdict::None;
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
    const QString finding = storageFinding(connection);
    if (finding.isEmpty())
        return true;
    reportDatabaseDamage(finding);
    return false;
}

void startStorageCheck(odbc::Connection& connection, const odbc::Attributes& attributes)
{
    if (SqlDialect::forConnection(connection).storageCheckQuery().isEmpty())
        return;
    BackgroundCheck& check = backgroundCheck();
    if (check.pending)
        takeVerdict();
    check.pending = true;
    check.done = false;
    check.finding.clear();
    check.run = g_run;
    check.verdict = BackgroundCheck::Verdict::None;
    check.worker = std::thread([dataSource = connection.dataSourceName(), attributes, run = g_run] {
        stepwatch::reached("storage check");
        odbc::Connection own;
        const bool opened = own.open(dataSource, attributes);
        own.markAsWorkingOnItsOwn();
        QString finding = opened ? storageFinding(own) : findingOf(own.lastError());
        own.close();
        BackgroundCheck& ended = backgroundCheck();
        {
            const std::lock_guard lock(ended.mutex);
            ended.finding = finding;
            ended.done = true;
        }
        ended.ended.notify_all();
        // The verdict is taken on the main thread, as soon as its loop runs.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [run] {
                if (run == g_run)
                    takeVerdict();
            }, Qt::QueuedConnection);
    });
}

bool storageCheckPending()
{
    return backgroundCheck().pending;
}

bool awaitStorageCheck()
{
    BackgroundCheck& check = backgroundCheck();
    if (check.pending) {
        bool ended = false;
        {
            const std::lock_guard lock(check.mutex);
            ended = check.done;
        }
        // A commit that waits shows it.
        const bool cursor = !ended && qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (cursor)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        takeVerdict();
        if (cursor)
            QGuiApplication::restoreOverrideCursor();
    }
    return check.verdict != BackgroundCheck::Verdict::Damaged;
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
    const bool sound = awaitStorageCheck();
    if (!g_markedRun.isEmpty() && !g_damageMet && sound)
        QFile::remove(runningMarkerFile(g_markedRun));
    g_markedRun.clear();
}
