#include "platform/process/PgDump.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

#include "platform/process/ResponsiveProcess.h"

QString pgConnectionValue(const QString& value) {
    QString quoted = value;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

namespace {

// A name pattern of the tools that matches exactly this name (no wildcards, case kept).
QString exactPattern(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString lastLines(const QByteArray& output) {
    const QString text = QString::fromLocal8Bit(output).trimmed();
    return text.size() > 600 ? text.right(600) : text;
}

QStringList connectionArguments(const PgDumpTarget& target) {
    QStringList arguments{QStringLiteral("--no-password")};
    if (!target.host.isEmpty())
        arguments << QStringLiteral("--host=") + target.host;
    if (!target.port.isEmpty())
        arguments << QStringLiteral("--port=") + target.port;
    if (!target.user.isEmpty())
        arguments << QStringLiteral("--username=") + target.user;
    return arguments;
}

// The tool's environment (the password, when given, and nothing of a password
// this program was started with) and the tie of its life to this program's.
bool prepareTool(QProcess& process, const QString& tool, const QString& password, QString* error,
                 const QString& sessionName = QString()) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        *error = tool + QStringLiteral(" was not found (package postgresql-client)");
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("PGPASSWORD"));
    if (!password.isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), password);
    if (!sessionName.isEmpty())
        environment.insert(QStringLiteral("PGAPPNAME"), sessionName);
    process.setProcessEnvironment(environment);
    process.setProgram(program);
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        // Runs in the child before the tool starts: it dies with the program,
        // even when the program was killed before this line ran.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    });
    return true;
}

QString finished(QProcess& process, const QString& tool, int timeoutMs) {
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        return tool + QStringLiteral(" did not finish within %1 minutes").arg(timeoutMs / 60000.0, 0, 'g', 3);
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return tool + QStringLiteral(" ended with code %1: %2")
                          .arg(process.exitCode())
                          .arg(lastLines(process.readAllStandardError()));
    return {};
}

QString runTool(const QString& tool, const QString& password, const QStringList& arguments, int timeoutMs,
                const QString& sessionName = QString()) {
    QProcess process;
    QString error;
    if (!prepareTool(process, tool, password, &error, sessionName))
        return error;
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    if (!startAndWaitResponsive(process, timeoutMs))
        return tool + QStringLiteral(" could not be started: ") + process.errorString();
    return finished(process, tool, timeoutMs);
}

} // namespace

QString runPgDump(const PgDumpTarget& target, const QString& file, int timeoutMs) {
    QStringList arguments{QStringLiteral("-Fc"), QStringLiteral("--file=") + file};
    arguments << connectionArguments(target);
    if (!target.schema.isEmpty())
        arguments << QStringLiteral("--schema=") + exactPattern(target.schema);
    arguments << QStringLiteral("--dbname=dbname=") + pgConnectionValue(target.database);
    return runTool(QStringLiteral("pg_dump"), target.password, arguments, timeoutMs, target.sessionName);
}

namespace {

// A named pipe psql reads after the dump's script: this program opens it only
// once pg_restore has ended, and closes it empty when pg_restore read the dump
// to its end, else after a "\q" that ends psql before its COMMIT. Until then
// psql waits at the pipe, so its transaction is committed only after a
// script that was whole. Removed with the object.
class RestoreDecision {
public:
    explicit RestoreDecision(const QString& folder)
    {
        for (int attempt = 0; attempt < 20 && m_path.isEmpty(); ++attempt) {
            const QString path = folder + QStringLiteral("/.restore-%1-%2.end")
                                              .arg(::getpid())
                                              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
            if (::mkfifo(QFile::encodeName(path).constData(), 0600) == 0)
                m_path = path;
            else if (errno != EEXIST)
                break;
        }
    }
    ~RestoreDecision()
    {
        if (!m_path.isEmpty())
            ::unlink(QFile::encodeName(m_path).constData());
    }
    RestoreDecision(const RestoreDecision&) = delete;
    RestoreDecision& operator=(const RestoreDecision&) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    bool told() const { return m_told; }

    // Tells psql, once it waits at the pipe (false until then: try again).
    bool tell(bool commit)
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false; // ENXIO: psql has not reached the pipe yet
        if (!commit) {
            const char quit[] = "\\q\n";
            [[maybe_unused]] const ssize_t written = ::write(fd, quit, sizeof quit - 1);
        }
        ::close(fd);
        m_told = true;
        return true;
    }

private:
    QString m_path;
    bool m_told = false;
};

} // namespace

QString runPgRestore(const PgDumpTarget& target, const QString& file, const PgRestoreSteps& steps, int timeoutMs) {
    QProcess reader;
    QProcess writer;
    QString error;
    if (!prepareTool(reader, QStringLiteral("pg_restore"), QString(), &error) ||
        !prepareTool(writer, QStringLiteral("psql"), target.password, &error, target.sessionName))
        return error;
    RestoreDecision decision(QFileInfo(file).absolutePath());
    if (!decision.isValid())
        return QStringLiteral("the restore could not make its pipe beside the backup: ") +
               QString::fromLocal8Bit(std::strerror(errno));
    // The dump as the script that restores it: its objects dropped first.
    reader.setArguments({QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--no-owner"),
                         QStringLiteral("--no-privileges"), QStringLiteral("--file=-"), file});
    reader.setStandardInputFile(QProcess::nullDevice());
    reader.setStandardOutputProcess(&writer);
    // One transaction for the program's statements and the whole script; the
    // first error stops psql, and its session's end rolls the transaction back.
    QStringList arguments{QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"),
                          QStringLiteral("--set=ON_ERROR_STOP=1")};
    arguments << connectionArguments(target);
    arguments << QStringLiteral("--dbname=dbname=") + pgConnectionValue(target.database);
    for (const QString& statement : steps.once)
        arguments << QStringLiteral("--command=") + statement;
    arguments << QStringLiteral("--command=BEGIN");
    for (const QString& statement : steps.before)
        arguments << QStringLiteral("--command=") + statement;
    arguments << QStringLiteral("--file=-") << QStringLiteral("--file=") + decision.path();
    for (const QString& statement : steps.after)
        arguments << QStringLiteral("--command=") + statement;
    arguments << QStringLiteral("--command=COMMIT");
    writer.setArguments(arguments);
    writer.setStandardOutputFile(QProcess::nullDevice());

    QEventLoop loop;
    QObject::connect(&writer, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // Once pg_restore has ended, psql is told whether its script was whole as
    // soon as it waits at the pipe.
    QTimer ask;
    ask.setInterval(20);
    QObject::connect(&ask, &QTimer::timeout, [&] {
        if (decision.tell(reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0))
            ask.stop();
    });
    QObject::connect(&reader, &QProcess::finished, &ask, qOverload<>(&QTimer::start));
    writer.start();
    reader.start();
    if (!writer.waitForStarted() || !reader.waitForStarted()) {
        reader.kill();
        writer.kill();
        reader.waitForFinished(5000);
        writer.waitForFinished(5000);
        return QStringLiteral("pg_restore or psql could not be started");
    }
    if (writer.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    ask.stop();
    const QString written = finished(writer, QStringLiteral("psql"), timeoutMs);
    // pg_restore outlives psql only when psql failed (or time ran out): then
    // it is stopped, and psql's own message tells why.
    const bool readerStopped = reader.state() != QProcess::NotRunning &&
                               !reader.waitForFinished(written.isEmpty() ? 30000 : 0);
    if (readerStopped) {
        reader.kill();
        reader.waitForFinished(5000);
        if (!written.isEmpty())
            return written;
    }
    const QString read = finished(reader, QStringLiteral("pg_restore"), timeoutMs);
    if (!read.isEmpty())
        return read;
    if (written.isEmpty() && !decision.told())
        return QStringLiteral("psql ended before the restore's end"); // never committed without the word
    return written;
}

QString readPgDump(const QString& file, const std::function<void(const QByteArray& line)>& onLine, int timeoutMs) {
    QProcess process;
    QString error;
    if (!prepareTool(process, QStringLiteral("pg_restore"), QString(), &error))
        return error;
    process.setArguments({QStringLiteral("--file=-"), file});
    process.setStandardInputFile(QProcess::nullDevice());
    QByteArray pending;
    const auto take = [&] {
        pending += process.readAllStandardOutput();
        qsizetype start = 0;
        for (qsizetype end; (end = pending.indexOf('\n', start)) >= 0; start = end + 1)
            onLine(pending.mid(start, end - start));
        pending.remove(0, start);
    };
    QObject::connect(&process, &QProcess::readyReadStandardOutput, take);
    if (!startAndWaitResponsive(process, timeoutMs))
        return QStringLiteral("pg_restore could not be started: ") + process.errorString();
    take();
    if (!pending.isEmpty())
        onLine(pending);
    return finished(process, QStringLiteral("pg_restore"), timeoutMs);
}
