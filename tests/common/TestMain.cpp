#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <execinfo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/TestEnv.h"
#include "core/ApplicationControl.h"
#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "core/RowChanges.h"
#include "core/SystemFunctions.h"
#include "platform/odbc/DriverLogs.h"
#include "platform/sound/SoundPlayer.h"

namespace {

std::unique_ptr<QTemporaryDir> g_root;
// The run's temporary folder, as the test program was started with it.
QByteArray g_runTemp;
// The program's own folder in it: everything the program and its tests put
// into a temporary folder is inside, so it all goes with this one folder.
QString g_processFolder;
std::deque<std::function<int(QDialog&)>> g_answers;
QStringList g_shown;
QString g_pgSchema;  // this test's own PostgreSQL schema, when the server is up
bool g_passwordSchema = false; // the schema was made in the password role's database too
int g_testCounter = 0;
QString g_privateDatabase; // this test's own database and role, when it asked for them
QString g_lastServerError;  // why the last statement of runOnPostgres failed

// The run's password file for its test role (scripts/pg-throwaway's DIR/pgpass).
QString runPasswordFile()
{
    const QString named = qEnvironmentVariable("TOLVARIN_TEST_PG_PASSFILE");
    return named.isEmpty() && !qEnvironmentVariableIsEmpty("TOLVARIN_TEST_PG_SOCKET_DIR")
               ? qEnvironmentVariable("TOLVARIN_TEST_PG_SOCKET_DIR") + QStringLiteral("/pgpass")
               : named;
}

// The test role's password: the last field of the file's first line.
QString runRolePassword()
{
    QFile file(runPasswordFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine()).trimmed().section(QLatin1Char(':'), 4);
}

QString pgpassPath()
{
    return g_root ? g_root->path() + QStringLiteral("/.pgpass") : QString();
}

void appendToPgpass(const QByteArray& lines)
{
    QFile pgpass(pgpassPath());
    if (pgpassPath().isEmpty() || !pgpass.open(QIODevice::Append))
        return;
    pgpass.write(lines);
    pgpass.close();
    // libpq ignores a password file that others may read.
    pgpass.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A data source section of the server's: as the program writes one for a
// practice's server, and the search path of the test's schema.
void writeServerSection(QTextStream& out, const QString& name, const QString& description, const QString& database,
                        const QString& role)
{
    out << "[" << name << "]\nDriver=PostgreSQL Unicode\nDescription=" << description << "\n";
    for (const auto& [key, value] :
         testenv::serverDataSourceAttributes(qEnvironmentVariableIntValue("TOLVARIN_TEST_PG_PORT"), database, role))
        out << key << "=" << value << "\n";
    // Every test works in a schema of its own, so tests running in parallel on
    // the one throwaway server never see each other's tables.
    out << "ConnSettings=SET search_path TO " << g_pgSchema << "\n\n";
}

// The name the harness's own sessions go by on the server, from their start:
// a test that lists the sessions on a database tells them from the program's.
constexpr const char* kHarnessSession = "Tolvarin test harness";

// Runs one statement on the test server's data source (another database of
// the server when named), as the server's test role; false on any failure.
// Its password goes with it: a test may write its own ~/.pgpass.
bool runOnPostgres(const QString& sql, const QString& database = QString())
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    bool ok = false;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    const QByteArray dsn = "DSN=TOLVARIN_PG;UID=" + qEnvironmentVariable("TOLVARIN_TEST_PG_USER", "tolvarin").toUtf8() +
                           ";Database=" +
                           (database.isEmpty() ? qEnvironmentVariable("TOLVARIN_TEST_PG_DB", "tolvarin_pg") : database)
                               .toUtf8() +
                           ";PWD={" + runRolePassword().toUtf8() + "}" +
                           ";pqopt={channel_binding=require application_name='" + kHarnessSession + "'}";
    const auto why = [](SQLSMALLINT type, SQLHANDLE handle) {
        SQLCHAR state[6] = {}, text[512] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &length)))
            g_lastServerError = QString::fromUtf8(reinterpret_cast<char*>(state)) + QStringLiteral(": ") +
                                QString::fromUtf8(reinterpret_cast<char*>(text));
    };
    if (SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, (SQLCHAR*)dsn.constData(), SQL_NTS, nullptr, 0,
                                       nullptr, SQL_DRIVER_NOPROMPT))) {
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
        const QByteArray text = sql.toUtf8();
        ok = SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)text.constData(), SQL_NTS));
        if (!ok)
            why(SQL_HANDLE_STMT, stmt);
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        SQLDisconnect(dbc);
    } else {
        why(SQL_HANDLE_DBC, dbc);
    }
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return ok;
}

// The test at work, as a crash report can name it (OnTestStart writes it).
char g_testAtWork[512] = "(before the first test)";

void writeToStderr(const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= size_t(written);
    }
}

const char* crashSignalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "a signal";
    }
}

// A crash says which test and where, then the program dies of the signal, as
// CTest reports it. Only calls safe in a signal handler: a crash inside malloc
// or under any other lock (a fork's handlers take them) must not hang the run.
extern "C" void reportCrash(int signalNumber)
{
    writeToStderr("\n*** the test program crashed (");
    writeToStderr(crashSignalName(signalNumber));
    writeToStderr(") in ");
    writeToStderr(g_testAtWork);
    writeToStderr("\n");
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    writeToStderr("(addr2line -f -C -e PROGRAM ADDRESS names a frame of the program)\n");
    // SA_RESETHAND put the default action back: the signal, raised again,
    // ends the program once this handler returns.
    ::raise(signalNumber);
}

void reportCrashes()
{
    // A stack of its own, so a stack overflow is reported as well.
    static char alternateStack[64 * 1024];
    stack_t stack = {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
    // backtrace() loads its unwinder on first use: done here, not in the handler.
    void* frame = nullptr;
    backtrace(&frame, 1);
    struct sigaction action = {};
    action.sa_handler = reportCrash;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        sigaction(signalNumber, &action, nullptr);
}

// The program's folder goes when the program has ended, whichever way it
// ended (a crash, a kill): a process of its own, not a child the test run
// waits for or kills with the program, removes it once the program's end of
// a pipe closes. Made before any thread runs.
void removeWhenEnded(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    int ends[2];
    if (path.isEmpty() || ::pipe2(ends, O_CLOEXEC) != 0)
        return;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::fork() != 0)
            _exit(0);
        ::setsid();
        // It holds nothing of the program's: not the test run's output (which
        // the run reads until every writer has closed it), not the pipe's
        // other end.
        const int nothing = ::open("/dev/null", O_RDWR);
        for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            ::dup2(nothing, descriptor);
        ::dup2(ends[0], 3);
        ::close_range(4, ~0U, 0);
        char byte;
        while (::read(3, &byte, 1) < 0 && errno == EINTR) {
        }
        ::execl("/bin/rm", "rm", "-rf", "--", path.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(ends[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    // The write end stays open for the program's life; CLOEXEC keeps it from
    // the programs the tests start.
}

QString describe(QDialog& dialog)
{
    if (auto* box = qobject_cast<QMessageBox*>(&dialog))
        // The text as the user reads it: the invisible break points of long words left out.
        return box->windowTitle() + QStringLiteral(": ") + QString(box->text()).remove(QChar(0x200B));
    return dialog.windowTitle().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className())
                                          : dialog.windowTitle();
}

int answerNextModal(QDialog& dialog)
{
    g_shown << describe(dialog);
    if (g_answers.empty()) {
        ADD_FAILURE() << "unexpected modal dialog: " << describe(dialog).toStdString();
        return QDialog::Rejected;
    }
    auto answer = std::move(g_answers.front());
    g_answers.pop_front();
    return answer(dialog);
}

void writeOdbcIni(const QString& path, const QString& dataDir)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream out(&file);
    out << "[TOLVARIN]\nDriver=SQLite3\nDescription=Tolvarin test database\nDatabase="
        << dataDir << "/tolvarin.db\nTimeout=5000\n"
        // greek_upper() comes from the extension built beside the test programs.
        << "LoadExt=" << QCoreApplication::applicationDirPath() << "/tolvarin_greek_upper.so\n\n";
    if (testenv::postgresAvailable()) {
        writeServerSection(
            out, QStringLiteral("TOLVARIN_PG"), QStringLiteral("Tolvarin test server"),
            g_privateDatabase.isEmpty() ? qEnvironmentVariable("TOLVARIN_TEST_PG_DB", "tolvarin_pg") : g_privateDatabase,
            g_privateDatabase.isEmpty() ? qEnvironmentVariable("TOLVARIN_TEST_PG_USER", "tolvarin") : g_privateDatabase);
        // The role that logs in with a password of its own, in its own database (see usePasswordRole).
        writeServerSection(out, QStringLiteral("TOLVARIN_PW"), QStringLiteral("Tolvarin test server, password login"),
                           QStringLiteral("tolvarin_pw"), QStringLiteral("tolvarin_pw"));
    }
}

class PerTestEnvironment : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo& test) override
    {
        std::snprintf(g_testAtWork, sizeof g_testAtWork, "%s.%s", test.test_suite_name(), test.name());
        // The test's folder in the program's own; what the test and the
        // programs it starts put into "the temporary folder" goes inside it,
        // so it goes with it, even from a child killed on purpose.
        g_root = std::make_unique<QTemporaryDir>(g_processFolder + QStringLiteral("/test-XXXXXX"));
        const QString root = g_root->path();
        for (const char* sub : {"config", "data", "tmp", "systmp"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        qputenv("TMPDIR", (root + "/systmp").toLocal8Bit());
        // Qt's own settings (the file dialog's) as well: its path is read once
        // a process, so it is set again for each test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root + "/.config");
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, root + "/.config");
        qputenv("TOLVARIN_CONFIG_HOME", (root + "/config").toLocal8Bit());
        qputenv("TOLVARIN_DATA_HOME", (root + "/data").toLocal8Bit());
        qputenv("TOLVARIN_TMPDIR", (root + "/tmp").toLocal8Bit());
        qputenv("ODBCINI", (root + "/odbc.ini").toLocal8Bit());
        qputenv("HOME", root.toLocal8Bit());
        // PostgreSQL passwords come from this test's ~/.pgpass alone.
        qunsetenv("PGPASSFILE");
        qunsetenv("PGPASSWORD");
        // The process id alone is not enough: ids come round again over a
        // run, and a process killed on purpose leaves its schema behind.
        static const QString run = QString::number(QRandomGenerator::system()->generate(), 16);
        g_pgSchema = QStringLiteral("t%1_%2_%3").arg(getpid()).arg(++g_testCounter).arg(run);
        if (testenv::postgresAvailable())
            testenv::addPasswordsOf(runPasswordFile());
        writeOdbcIni(root + "/odbc.ini", root + "/data");
        // unixODBC caches what it read of odbc.ini for 20 seconds, keyed by the
        // short file name: a write through the installer API empties that cache,
        // so this test's data sources are read from its own file.
        SQLWritePrivateProfileString("TOLVARIN", "Description", "Tolvarin test database", "odbc.ini");
        if (testenv::postgresAvailable() && !runOnPostgres("CREATE SCHEMA " + g_pgSchema))
            ADD_FAILURE() << "could not create the test schema on the throwaway PostgreSQL: "
                          << g_lastServerError.toStdString();

        g_answers.clear();
        g_shown.clear();
        setModalAnswerer(answerNextModal);
        // A dialog that waits for the user while a connection holds a
        // transaction or the locks of its statements fails the test.
        setModalWaitViolationHandler([](const QString& dialog, const QStringList& held) {
            ADD_FAILURE() << "a dialog waits for the user while the server holds work: "
                          << dialog.toStdString() << " [" << held.join(QStringLiteral("; ")).toStdString() << "]";
        });
        dropRowChanges();
        setSoundPlayer([](const QString&) {});
        // CI runs the tests as root: each test sees an ordinary user unless it
        // plays root itself.
        setRootCheck([] { return false; });
        GNLANGUAGE = LANGUAGE_GREEK;
        GLFORCEENGLISH = false;
        GOMAINWINDOW = nullptr;
        GLCONTINUE = true;
        setProgramEnding(false);
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        EXPECT_EQ(g_answers.size(), 0u) << "queued dialog answers were never used";
        g_answers.clear();
        QApplication::closeAllWindows();
        if (testenv::postgresAvailable())
            runOnPostgres("DROP SCHEMA IF EXISTS " + g_pgSchema + " CASCADE");
        if (g_passwordSchema)
            runOnPostgres("DROP SCHEMA IF EXISTS " + g_pgSchema + " CASCADE", QStringLiteral("tolvarin_pw"));
        g_passwordSchema = false;
        if (!g_privateDatabase.isEmpty()) {
            runOnPostgres("DROP DATABASE IF EXISTS " + g_privateDatabase + " WITH (FORCE)");
            runOnPostgres("DROP ROLE IF EXISTS " + g_privateDatabase);
            g_privateDatabase.clear();
        }
        g_root.reset();
    }
};

} // namespace

namespace testenv {

QString runTempFolder()
{
    return g_processFolder;
}

QString serverFolderParent()
{
    return qEnvironmentVariable("TOLVARIN_TEST_PG_SOCKET_DIR",
                                g_runTemp.isEmpty() ? QStringLiteral("/tmp") : QFile::decodeName(g_runTemp));
}

QString root()
{
    return g_root ? g_root->path() : QString();
}

QString fixturesDir()
{
    // The build links the fixtures folder beside the test programs.
    return QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/fixtures")).canonicalFilePath();
}

QString sanitizers()
{
    return QStringLiteral(TOLVARIN_TEST_SANITIZERS);
}

QString largeScreenPlatform()
{
    const QString config = root() + QStringLiteral("/screen.json");
    QFile file(config);
    file.open(QIODevice::WriteOnly);
    file.write(R"({"screens":[{"name":"big","x":0,"y":0,"width":1280,"height":1024,)"
               R"("logicalDpiX":96,"logicalDpiY":96,"dpr":1}]})");
    return QStringLiteral("offscreen:configfile=") + config;
}

void expectModal(std::function<int(QDialog&)> answer)
{
    g_answers.push_back(std::move(answer));
}

int pendingModals()
{
    return static_cast<int>(g_answers.size());
}

QStringList shownModals()
{
    return g_shown;
}

std::function<int(QDialog&)> clickButton(int standardButton)
{
    return [standardButton](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        EXPECT_NE(box, nullptr) << "expected a message box";
        if (!box)
            return int(QDialog::Rejected);
        QAbstractButton* button = box->button(QMessageBox::StandardButton(standardButton));
        EXPECT_NE(button, nullptr) << "the box has no such button: " << box->windowTitle().toStdString() << ": "
                                   << box->text().toStdString();
        if (button)
            button->click();
        return box->result();
    };
}

std::function<int(QDialog&)> acceptSaveAs(QString* proposed, const QString& name)
{
    return [proposed, name](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        EXPECT_NE(files, nullptr) << "expected the save dialog";
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_NE(edit, nullptr);
        if (!files || !edit)
            return int(QDialog::Rejected);
        if (proposed)
            *proposed = QDir(files->directory()).filePath(edit->text());
        if (!name.isEmpty())
            edit->setText(name);
        QMetaObject::invokeMethod(files, "accept");
        return dialog.result();
    };
}

std::function<int(QDialog&)> closeBox()
{
    return [](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    };
}

bool postgresAvailable()
{
    return !qEnvironmentVariableIsEmpty("TOLVARIN_TEST_PG_PORT");
}

QString postgresSchema()
{
    return g_pgSchema;
}

QString postgresDataSource()
{
    return QStringLiteral("TOLVARIN_PG");
}

QString sqliteDataSource()
{
    return QStringLiteral("TOLVARIN");
}

QString passwordRolePassword()
{
    QFile file(qEnvironmentVariable("TOLVARIN_TEST_PG_PASSWORD_FILE"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

bool usePasswordRole()
{
    if (!postgresAvailable() || passwordRolePassword().isEmpty())
        return false;
    if (!g_passwordSchema) {
        g_passwordSchema = runOnPostgres("CREATE SCHEMA " + g_pgSchema + " AUTHORIZATION tolvarin_pw",
                                         QStringLiteral("tolvarin_pw"));
        // The program's connections find the password where libpq looks: ~/.pgpass.
        appendToPgpass((QStringLiteral("*:*:tolvarin_pw:tolvarin_pw:") + passwordRolePassword() + '\n').toUtf8());
    }
    return g_passwordSchema;
}

QString folderOfAnotherUser()
{
    const QString shared = root() + QStringLiteral("/shared-tmp");
    const QString theirs = shared + QStringLiteral("/tolvarin-0");
    if (::geteuid() != 0 || !QDir().mkpath(shared) || ::chmod(QFile::encodeName(shared).constData(), 01777) != 0 ||
        !QDir().mkdir(theirs) || ::chmod(QFile::encodeName(theirs).constData(), 0777) != 0 ||
        ::chown(QFile::encodeName(theirs).constData(), 65534, 65534) != 0)
        return {};
    return theirs;
}

QList<QPair<QString, QString>> serverDataSourceAttributes(int port, const QString& database, const QString& role)
{
    return {{QStringLiteral("Servername"), qEnvironmentVariable("TOLVARIN_TEST_PG_HOST", "127.0.0.1")},
            {QStringLiteral("Port"), QString::number(port)},
            {QStringLiteral("Database"), database},
            {QStringLiteral("Username"), role},
            {QStringLiteral("SSLmode"), QStringLiteral("require")},
            {QStringLiteral("pqopt"), QStringLiteral("channel_binding=require")},
            {QStringLiteral("CommLog"), QStringLiteral("0")}};
}

QString passwordLogin(const QString& role)
{
    // A role name in the password file has its ":" and "\" escaped.
    QString field = role;
    field.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char(':'), QStringLiteral("\\:"));
    const QString password = runRolePassword();
    appendToPgpass((QStringLiteral("*:*:*:") + field + QLatin1Char(':') + password + QLatin1Char('\n')).toUtf8());
    return QStringLiteral(" LOGIN PASSWORD '") + password + QLatin1Char('\'');
}

QString testRolePassword()
{
    return runRolePassword();
}

void addPasswordsOf(const QString& pgpassFile)
{
    QFile file(pgpassFile);
    if (file.open(QIODevice::ReadOnly))
        appendToPgpass(file.read(1 << 16));
}

QString serverRootCertificate()
{
    const QString named = qEnvironmentVariable("TOLVARIN_TEST_PG_ROOT_CERT");
    return named.isEmpty() ? qEnvironmentVariable("TOLVARIN_TEST_PG_SOCKET_DIR") + QStringLiteral("/root.crt")
                           : named;
}

bool usePrivatePostgresDatabase()
{
    if (!postgresAvailable())
        return false;
    if (!g_privateDatabase.isEmpty())
        return true;
    const QString name = g_pgSchema;
    if (!runOnPostgres("CREATE ROLE " + name + passwordLogin(name)) ||
        !runOnPostgres("CREATE DATABASE " + name + " OWNER " + name) ||
        !runOnPostgres("CREATE SCHEMA " + name + " AUTHORIZATION " + name, name))
        return false;
    // The server ends a session a moment after its client left: the test
    // starts once the one that made the schema is gone, so that nothing but
    // the test's own sessions is ever on its database.
    if (!runOnPostgres(QStringLiteral("SELECT COUNT(pg_terminate_backend(pid, 60000)) FROM pg_stat_activity WHERE "
                                      "datname = '%1' AND application_name = '%2'")
                           .arg(name, QLatin1String(kHarnessSession))))
        return false;
    g_privateDatabase = name;
    writeOdbcIni(root() + "/odbc.ini", root() + "/data");
    SQLWritePrivateProfileString("TOLVARIN", "Description", "Tolvarin test database", "odbc.ini");
    return true;
}

} // namespace testenv

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_runTemp = qgetenv("TMPDIR");
    // The program's own folder, named after it, made before anything else.
    const QString runTemp = g_runTemp.isEmpty() ? QDir::tempPath() : QFile::decodeName(g_runTemp);
    QTemporaryDir process(runTemp + u'/' + QFileInfo(QFile::decodeName(argv[0])).fileName() +
                          QStringLiteral("-XXXXXX"));
    if (!process.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder in %s\n", qPrintable(runTemp));
        return 1;
    }
    g_processFolder = process.path();
    removeWhenEnded(g_processFolder);
    reportCrashes();
    // Qt's runtime folder, else made as <temporary folder>/runtime-<user> and left there.
    const QString runtime = g_processFolder + QStringLiteral("/runtime");
    QDir().mkdir(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    QApplication app(argc, argv);
    // As the program does: the PostgreSQL driver leaves no logs in /tmp.
    const QString odbcSystem = g_processFolder + QStringLiteral("/odbc");
    QDir().mkdir(odbcSystem);
    odbc::switchOffDriverLogs(odbcSystem);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new PerTestEnvironment);
    return RUN_ALL_TESTS();
}
