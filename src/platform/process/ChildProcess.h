// A program started from an argument list (never through a shell) and watched
// by its process id: its end and exit code are read without blocking, and a
// bounded wait is available. The object never stops the program it started.
#pragma once

#include <QString>
#include <QStringList>

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program` (looked up on PATH when it holds no "/") with `arguments`
    // in `workingFolder` (empty: the caller's). False with startError() set on failure.
    bool start(const QString& program, const QStringList& arguments,
               const QString& workingFolder = QString());

    qint64 pid() const { return m_pid; }
    bool started() const { return m_pid > 0; }
    // errno of the last failed start; 0 when the last start succeeded.
    int startError() const { return m_startError; }

    // True while the program runs; collects its exit status once it has ended.
    bool isRunning();
    bool hasEnded() { return started() && !isRunning(); }
    // The exit code once ended (128 + signal number for a killed program); -1 before.
    int exitCode() const { return m_exitCode; }

    // Waits at most `msecs` for the end; true when the program has ended.
    bool waitForEnd(int msecs);

private:
    qint64 m_pid = 0;
    int m_startError = 0;
    int m_exitCode = -1;
    bool m_reaped = false;
};

namespace processerrors {
// The Windows error code whose meaning is nearest to an errno of a failed start
// (2 file not found, 3 path not found, 5 access denied, 8 out of memory,
// 193 not a program); 31 (general failure) for anything else.
int windowsCodeForErrno(int errnum);
// The system's own text for an errno.
QString systemText(int errnum);
} // namespace processerrors
