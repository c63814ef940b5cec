#include "platform/process/PgDump.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "platform/process/ResponsiveProcess.h"
#include "platform/settings/AppPaths.h"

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

// One field of a password-file line: ":" and "\" escaped.
QString passFileField(const QString& value) {
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char(':'), QStringLiteral("\\:"));
    return escaped.isEmpty() ? QStringLiteral("*") : escaped;
}

QString lastLines(const QByteArray& output) {
    const QString text = QString::fromLocal8Bit(output).trimmed();
    return text.size() > 600 ? text.right(600) : text;
}

// pg_dump takes the schema as a pattern, pg_restore as a plain name.
QStringList connectionArguments(const PgDumpTarget& target, bool schemaPattern) {
    QStringList arguments{QStringLiteral("--no-password")};
    if (!target.host.isEmpty())
        arguments << QStringLiteral("--host=") + target.host;
    if (!target.port.isEmpty())
        arguments << QStringLiteral("--port=") + target.port;
    if (!target.user.isEmpty())
        arguments << QStringLiteral("--username=") + target.user;
    if (!target.schema.isEmpty())
        arguments << QStringLiteral("--schema=") + (schemaPattern ? exactPattern(target.schema) : target.schema);
    return arguments;
}

QString runTool(const QString& tool, const PgDumpTarget& target, QStringList arguments, int timeoutMs) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return tool + QStringLiteral(" was not found (package postgresql-client)");
    QProcess process;
    // The password, when the target has one, in a file only this user reads.
    QTemporaryFile passFile;
    if (!target.password.isEmpty()) {
        const QString folder = AppPaths::tempDir();
        AppPaths::ensurePrivateDir(folder);
        passFile.setFileTemplate(QDir(folder).filePath(QStringLiteral("pgpass-XXXXXX")));
        if (!passFile.open())
            return QStringLiteral("the password file could not be written: ") + passFile.errorString();
        passFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        passFile.write((QStringList{passFileField(target.host), passFileField(target.port),
                                    passFileField(target.database), passFileField(target.user),
                                    passFileField(target.password)}
                            .join(QLatin1Char(':')) +
                        QLatin1Char('\n'))
                           .toUtf8());
        passFile.flush();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PGPASSFILE"), passFile.fileName());
        process.setProcessEnvironment(environment);
    }
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    if (!startAndWaitResponsive(process, timeoutMs))
        return tool + QStringLiteral(" could not be started: ") + process.errorString();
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

} // namespace

QString runPgDump(const PgDumpTarget& target, const QString& file, int timeoutMs) {
    QStringList arguments{QStringLiteral("-Fc"), QStringLiteral("--file=") + file};
    arguments << connectionArguments(target, true)
              << QStringLiteral("--dbname=dbname=") + pgConnectionValue(target.database);
    return runTool(QStringLiteral("pg_dump"), target, arguments, timeoutMs);
}

QString runPgRestore(const PgDumpTarget& target, const QString& file, int timeoutMs) {
    QStringList arguments{QStringLiteral("--clean"), QStringLiteral("--if-exists"),
                          QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                          QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error")};
    arguments << connectionArguments(target, false)
              << QStringLiteral("--dbname=dbname=") + pgConnectionValue(target.database) << file;
    return runTool(QStringLiteral("pg_restore"), target, arguments, timeoutMs);
}
