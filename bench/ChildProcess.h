// The children the benchmarks start as new processes: startup_child (the
// program's start-up as main() runs it, bench/child) and the bare programs
// beside it, each reporting its figures on a pipe.
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ProgramRun.h"

extern char** environ;

namespace childprocess {

// A child started with a pipe on which it reports its figures.
struct Child {
    pid_t pid = 0;
    int reports = -1; // the pipe's read end
    double started = 0;

    Child(const QString& program, const char* argument)
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return;
        const QByteArray path = QFile::encodeName(program);
        char* childArgv[] = {const_cast<char*>(path.constData()), const_cast<char*>(argument), nullptr};
        qputenv("TOLVARIN_BENCH_REPORT_FD", QByteArray::number(pipeFds[1]));
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        started = programrun::monotonicMs();
        if (posix_spawn(&pid, path.constData(), &actions, nullptr, childArgv, environ) != 0)
            pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        reports = pipeFds[0];
    }
    ~Child()
    {
        if (reports >= 0)
            close(reports);
    }
    // The next figure the child reports (a line), or a negative number.
    double figure()
    {
        QByteArray line;
        char c = 0;
        while (pid && !line.endsWith('\n') && read(reports, &c, 1) == 1)
            line.append(c);
        return line.isEmpty() ? -1 : line.trimmed().toDouble();
    }
    // True when the child ended with exit code 0.
    bool endedWell()
    {
        int status = 0;
        return pid && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

// Starts `program` with `argument`; the figure it reported, or a negative
// number. `started`: when it was started.
inline double runChild(const QString& program, const char* argument, double* started = nullptr)
{
    Child child(program, argument);
    const double figure = child.figure();
    if (!child.endedWell())
        return -1;
    if (started)
        *started = child.started;
    return figure;
}

// The program's start-up as a child, built beside the benchmarks.
inline QString programChild()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/startup_child");
}

// The first start writes the workstation's settings into the folders the
// children share (PrivateFolders); it is not timed. False when the program
// did not reach its log-in window.
inline bool firstStart()
{
    qputenv("TOLVARIN_BENCH_FIRST_START", "1");
    const bool started = runChild(programChild(), "--child=login") >= 0;
    qunsetenv("TOLVARIN_BENCH_FIRST_START");
    return started;
}

} // namespace childprocess
