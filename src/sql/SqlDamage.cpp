#include "sql/SqlDamage.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <condition_variable>
#include <mutex>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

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
int g_commitsWaiting = 0; // commits inside their painted wait for the check
StorageCheckWaitNote g_waitNote;
QPointer<QEventLoop> g_waitLoop; // the innermost painted wait, ended with the check

// Runs `report` from the message loop once no commit is waiting for the
// check: a commit's painted wait runs the loop inside that commit, where no
// message may wait for the user.
void reportWhenNoCommitWaits(std::function<void()> report)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QTimer::singleShot(g_commitsWaiting > 0 ? 50 : 0, app, [report = std::move(report)]() mutable {
        if (g_commitsWaiting > 0)
            reportWhenNoCommitWaits(std::move(report));
        else
            report();
    });
}

// The bytes a thread of this process has read so far (its rchar), -1 when
// the system does not say.
qint64 bytesReadByThread(pid_t thread)
{
    QFile io(QStringLiteral("/proc/self/task/%1/io").arg(thread));
    if (thread <= 0 || !io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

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
    // What its advance is measured by: its thread, what that thread had read
    // when the check began, and the file's bytes.
    pid_t thread = 0;
    qint64 readBefore = -1;
    qint64 fileBytes = 0;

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
    reportWhenNoCommitWaits([run = g_run] {
        if (run != g_run)
            return;
        reportDatabaseDamage(); // once a run: a refused commit may have shown it
        endProgramWithoutQuestions();
    });
}

bool checkEnded()
{
    BackgroundCheck& check = backgroundCheck();
    const std::lock_guard lock(check.mutex);
    return check.done;
}

// Waits for the check's end with the windows painted (user input waits), the
// note shown once the wait lasts; the verdict is then taken as ever.
void waitPainted()
{
    // Only the windows' own thread paints; a commit elsewhere waits as ever.
    QCoreApplication* app = QCoreApplication::instance();
    if (!qobject_cast<QGuiApplication*>(app) || QThread::currentThread() != app->thread() || checkEnded())
        return;
    ++g_commitsWaiting;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QEventLoop loop;
    QPointer<QEventLoop> outer = g_waitLoop;
    g_waitLoop = &loop;
    bool shown = false;
    QElapsedTimer waited;
    waited.start();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (checkEnded()) {
            loop.quit();
            return;
        }
        // A wait of a moment shows nothing but the cursor; a commit waiting
        // inside another's wait leaves the note to it.
        if (!shown && waited.elapsed() >= 300 && g_waitNote.show && g_waitLoop == &loop && !outer) {
            g_waitNote.show(GLT(
                {QStringLiteral("Η βάση δεδομένων ελέγχεται ολόκληρη, γιατί το πρόγραμμα δεν τερματίστηκε "
                                "κανονικά την προηγούμενη φορά. Η αποθήκευση θα γίνει μόλις τελειώσει ο έλεγχος."),
                 QStringLiteral("The whole database is being checked, because the program did not end normally "
                                "last time. The save goes ahead as soon as the check has ended."),
                 QStringLiteral("Program geçen sefer normal kapanmadığı için veritabanının tamamı denetleniyor. "
                                "Kayıt, denetim biter bitmez yapılacak.")}));
            shown = true;
        }
        if (shown && g_waitNote.advance)
            g_waitNote.advance(storageCheckAdvance());
    });
    tick.start(50);
    if (!checkEnded())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    g_waitLoop = outer;
    if (shown && g_waitNote.close)
        g_waitNote.close();
    QGuiApplication::restoreOverrideCursor();
    --g_commitsWaiting;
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
    if (storageCheckPending())
        waitPainted();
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
        reportWhenNoCommitWaits([run = g_run] {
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
    MSGBOX(GLFORCEENGLISH ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"), text, QStringLiteral("*"),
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
    check.thread = 0;
    check.readBefore = -1;
    check.fileBytes = 0;
    check.worker = std::thread([dataSource = connection.dataSourceName(), attributes, run = g_run] {
        stepwatch::reached("storage check");
        odbc::Connection own;
        const bool opened = own.open(dataSource, attributes);
        own.markAsWorkingOnItsOwn();
        if (opened) {
            const qint64 bytes =
                odbc::firstValue(own, SqlDialect::forConnection(own).storageCheckSizeQuery()).toLongLong();
            own.rollback();
            const pid_t thread = pid_t(::syscall(SYS_gettid));
            const qint64 before = bytesReadByThread(thread);
            BackgroundCheck& measured = backgroundCheck();
            const std::lock_guard lock(measured.mutex);
            measured.thread = thread;
            measured.readBefore = before;
            measured.fileBytes = bytes;
        }
        QString finding = opened ? storageFinding(own) : findingOf(own.lastError());
        own.close();
        BackgroundCheck& ended = backgroundCheck();
        {
            const std::lock_guard lock(ended.mutex);
            ended.finding = finding;
            ended.done = true;
        }
        ended.ended.notify_all();
        // The verdict is taken on the main thread, as soon as its loop runs;
        // a commit waiting for it goes on at once.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [run] {
                if (g_waitLoop)
                    g_waitLoop->quit();
                if (run == g_run)
                    takeVerdict();
            }, Qt::QueuedConnection);
    });
}

bool storageCheckPending()
{
    return backgroundCheck().pending;
}

int storageCheckAdvance()
{
    BackgroundCheck& check = backgroundCheck();
    if (!check.pending)
        return -1;
    pid_t thread = 0;
    qint64 before = -1;
    qint64 bytes = 0;
    {
        const std::lock_guard lock(check.mutex);
        if (check.done)
            return -1;
        thread = check.thread;
        before = check.readBefore;
        bytes = check.fileBytes;
    }
    const qint64 read = bytesReadByThread(thread);
    if (before < 0 || read < before || bytes <= 0)
        return -1;
    return int(qMin<qint64>(99, (read - before) * 100 / (2 * bytes)));
}

void setStorageCheckWaitNote(StorageCheckWaitNote note)
{
    g_waitNote = std::move(note);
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
    // The marker is the run's that left it: one another run on the data
    // source wrote over it since stays for that run.
    if (!g_markedRun.isEmpty() && !g_damageMet && sound) {
        QFile marker(runningMarkerFile(g_markedRun));
        const bool ours = marker.open(QIODevice::ReadOnly) &&
                          marker.readLine(64).trimmed() == QByteArray::number(QCoreApplication::applicationPid());
        marker.close();
        if (ours)
            marker.remove();
    }
    g_markedRun.clear();
}
