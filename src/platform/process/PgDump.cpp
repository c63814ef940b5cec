#include "platform/process/PgDump.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryFile>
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

QString runPgRestore(const PgDumpTarget& target, const QString& file, const PgRestoreSteps& steps, int timeoutMs) {
    // The dump first becomes the script that restores it (its objects dropped
    // first), written whole beside the dump: psql commits only after a script
    // that pg_restore finished. Fed through a pipe, a pg_restore that failed
    // half-way would end psql's input early, and psql would commit the half.
    QTemporaryFile script(QFileInfo(file).absolutePath() + QStringLiteral("/.restore-XXXXXX.sql"));
    if (!script.open())
        return QStringLiteral("the restore's script could not be written beside the backup: ") + script.errorString();
    script.close();
    QElapsedTimer clock;
    clock.start();
    QString error = runTool(QStringLiteral("pg_restore"), QString(),
                            {QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--no-owner"),
                             QStringLiteral("--no-privileges"), QStringLiteral("--file=") + script.fileName(), file},
                            timeoutMs);
    if (!error.isEmpty())
        return error;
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
    arguments << QStringLiteral("--file=") + script.fileName();
    for (const QString& statement : steps.after)
        arguments << QStringLiteral("--command=") + statement;
    arguments << QStringLiteral("--command=COMMIT");
    const int left = int(qMax<qint64>(1000, timeoutMs - clock.elapsed()));
    return runTool(QStringLiteral("psql"), target.password, arguments, left, target.sessionName);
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
