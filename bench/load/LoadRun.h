// What the load runs of bench/load share: the program runs as a parent that
// starts one child process a workstation (the same program with --child), each
// child writes its lines ("word value") to a file of its own, and the parent
// reads them all once every child has ended.
//
//   <program> [--dsn NAME] [--processes N] [--seconds S] [its own options]
#pragma once

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "core/AppSettings.h"
#include "core/ApplicationControl.h"
#include "platform/odbc/DriverLogs.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "../tools/ToolArguments.h"
#include "../tools/ToolPractice.h"

namespace loadrun {

class LoadApplication : public ApplicationControl {
public:
    void QUIT() override { quit = true; }
    bool quitRequested() const override { return quit; }
    qint64 currentDoctorId() const override { return doctor; }
    bool quit = false;
    qint64 doctor = 1;
};

inline QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
                                          : QStringLiteral("?");
}

// A statement on the application connection, committed; a failure is printed.
inline bool run(const QString& sql, const QVariantList& params = {})
{
    odbc::Connection& db = *appSqlConnection();
    odbc::Statement statement(db);
    const bool ok = statement.execute(sql, params);
    if (!ok)
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(statement.lastError().message()));
    statement.closeCursor();
    db.finishImplicit(ok);
    return ok;
}

inline qint64 number(const QString& sql, const QVariantList& params = {})
{
    const qint64 value = odbc::firstValue(*appSqlConnection(), sql, params).toLongLong();
    appSqlConnection()->finishImplicit(true);
    return value;
}

inline double percentile(QList<double> values, double p)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(qMin(values.size() - 1, qsizetype(p * double(values.size()))));
}

// Writes a child's lines to its file; its exit code.
inline int writeLines(const QString& file, const QStringList& lines)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return 2;
    out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return 0;
}

// What the children wrote, and what went wrong with them.
struct Children {
    QList<QStringList> lines; // one list a child
    QStringList failures;     // a child that ended with an error
    QString loadBefore;
    QString loadHighest; // the highest load average seen while they ran
};

// Starts `processes` children for `seconds` and waits for all of them.
inline Children runChildren(const QString& dataSource, int processes, int seconds)
{
    Children result;
    QTemporaryDir folder;
    result.loadBefore = result.loadHighest = loadAverage();
    QList<QProcess*> children;
    for (int k = 0; k < processes; ++k) {
        auto* process = new QProcess;
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--dsn"), dataSource, QStringLiteral("--seconds"), QString::number(seconds),
                        QStringLiteral("--child"), folder.filePath(QStringLiteral("child-%1.txt").arg(k))});
        children << process;
    }
    for (QProcess* process : children)
        while (!process->waitForFinished(5000)) {
            const QString now = loadAverage();
            if (now.section(QLatin1Char(' '), 0, 0).toDouble() >
                result.loadHighest.section(QLatin1Char(' '), 0, 0).toDouble())
                result.loadHighest = now;
        }
    for (int k = 0; k < processes; ++k) {
        if (children[k]->exitCode() != 0)
            result.failures << QStringLiteral("process %1 ended with %2").arg(k).arg(children[k]->exitCode());
        QFile in(folder.filePath(QStringLiteral("child-%1.txt").arg(k)));
        result.lines << (in.open(QIODevice::ReadOnly | QIODevice::Text)
                             ? QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                             : QStringList());
    }
    qDeleteAll(children);
    return result;
}

struct Options {
    QString dataSource;
    int seconds = 0;
    // A value of the program's own options, or `fallback`.
    std::function<QString(const char* name, const QString& fallback)> value;
};

// The program's main: the application connection on --dsn, then `child`
// (with --child, the file it writes to) or `parent`. `ownOptions` are the
// options of the run's own that take a value, `usage` its command line.
// Without --dsn the run makes a practice of its own in a temporary folder
// (never the user's), which its children are given.
inline int main(int argc, char** argv, int defaultSeconds, const char* usage, const QStringList& ownOptions,
                const std::function<int(const Options&, const QString& resultFile)>& child,
                const std::function<int(const Options&)>& parent)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const ToolArguments arguments(QCoreApplication::arguments().mid(1),
                                  QStringList{QStringLiteral("--dsn"), QStringLiteral("--processes"),
                                              QStringLiteral("--seconds"), QStringLiteral("--child")} +
                                      ownOptions);
    if (const auto code = arguments.refused(usage))
        return *code;
    const std::optional<qint64> processes = arguments.number(QStringLiteral("--processes"), 8);
    const std::optional<qint64> seconds = arguments.number(QStringLiteral("--seconds"), defaultSeconds);
    if (!arguments.words.isEmpty() || !processes || *processes < 1 || *processes > 256 || !seconds ||
        *seconds < 1 || *seconds > 24 * 3600)
        return toolUsage(usage);
    ToolPractice practice;
    if (!arguments.has(QStringLiteral("--dsn")) && (!practice.open(QString()) || !practice.makeDataSource()))
        return 2;
    QTemporaryDir driverFolder;
    odbc::switchOffDriverLogs(driverFolder.path());
    Options options;
    options.value = [arguments](const char* name, const QString& fallback) {
        return arguments.value(QLatin1String(name), fallback);
    };
    options.dataSource = arguments.value(QStringLiteral("--dsn"), practice.dataSource());
    options.seconds = int(*seconds);
    AppSettings.dataSourceName = options.dataSource;
    ScopedAppSqlConnection connection(options.dataSource);
    if (!connection.isOpen()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(options.dataSource), qPrintable(connection.error().message()));
        return 2;
    }
    const QString resultFile = arguments.value(QStringLiteral("--child"));
    return resultFile.isEmpty() ? parent(options) : child(options, resultFile);
}

} // namespace loadrun
