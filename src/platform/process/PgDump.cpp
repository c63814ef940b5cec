#include "platform/process/PgDump.h"

#include <QProcess>
#include <QStandardPaths>

#include "platform/process/ResponsiveProcess.h"

namespace {

// A libpq connection value in single quotes, so a database name holding
// blanks, "=" or quotes stays one value.
QString connectionValue(const QString& value) {
    QString quoted = value;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// A pg_dump name pattern that matches exactly this name (no wildcards, case kept).
QString exactPattern(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString lastLines(const QByteArray& output) {
    const QString text = QString::fromLocal8Bit(output).trimmed();
    return text.size() > 600 ? text.right(600) : text;
}

} // namespace

QString runPgDump(const PgDumpTarget& target, const QString& file, int timeoutMs) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (program.isEmpty())
        return QStringLiteral("pg_dump was not found (package postgresql-client)");
    QStringList arguments{QStringLiteral("-Fc"), QStringLiteral("--no-password"),
                          QStringLiteral("--file=") + file};
    if (!target.host.isEmpty())
        arguments << QStringLiteral("--host=") + target.host;
    if (!target.port.isEmpty())
        arguments << QStringLiteral("--port=") + target.port;
    if (!target.user.isEmpty())
        arguments << QStringLiteral("--username=") + target.user;
    if (!target.schema.isEmpty())
        arguments << QStringLiteral("--schema=") + exactPattern(target.schema);
    arguments << QStringLiteral("--dbname=dbname=") + connectionValue(target.database);

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    if (!startAndWaitResponsive(process, timeoutMs))
        return QStringLiteral("pg_dump could not be started: ") + process.errorString();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        return QStringLiteral("pg_dump did not finish within %1 minutes")
            .arg(timeoutMs / 60000.0, 0, 'g', 3);
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("pg_dump ended with code %1: %2")
            .arg(process.exitCode())
            .arg(lastLines(process.readAllStandardError()));
    return {};
}
