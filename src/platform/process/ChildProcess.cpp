/*
 * Spawns a program and follows it by process id. start() resets the state of the previous child,
 * isRunning() polls with waitpid and stores the exit code at the end, and waitForEnd() repeats
 * that poll until a deadline. An ended child can be waited for only once, so m_reaped guards every
 * later wait; a child given up before that goes to a detached thread that collects it.
 */
#include "platform/process/ChildProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <vector>

extern char** environ;

ChildProcess::~ChildProcess() {
    // The program keeps running; a thread collects its status when it ends so
    // it leaves no zombie behind.
    if (started() && !m_reaped) {
        const pid_t pid = static_cast<pid_t>(m_pid);
        std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    }
}

bool ChildProcess::start(const QString& program, const QStringList& arguments,
                         const QString& workingFolder) {
    m_startError = 0;
    // An empty name fails before the previous child is let go, so pid() still names that child; a
    // failed spawn further down leaves pid() at 0.
    if (program.isEmpty()) {
        m_startError = ENOENT;
        return false;
    }
    if (started() && !m_reaped) {
        // A second start replaces the first; its status is still collected.
        const pid_t old = static_cast<pid_t>(m_pid);
        std::thread([old] { waitpid(old, nullptr, 0); }).detach();
    }
    m_pid = 0;
    m_exitCode = -1;
    m_reaped = false;

    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(program));
    for (const QString& argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    // argv points into storage, which must stay unchanged until posix_spawnp returns.
    for (QByteArray& item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray folder = QFile::encodeName(workingFolder);
    if (!workingFolder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno, so rc is what startError()
    // keeps.
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        m_startError = rc;
        return false;
    }
    m_pid = pid;
    return true;
}

bool ChildProcess::isRunning() {
    if (!started() || m_reaped)
        return false;
    int status = 0;
    const pid_t rc = waitpid(static_cast<pid_t>(m_pid), &status, WNOHANG);
    if (rc == 0)
        return true;
    // Any result but 0 ends the watching, a failed waitpid too, and the exit code then stays -1. A
    // program killed by signal 9 gives 128 + 9 = 137.
    m_reaped = true;
    if (rc == static_cast<pid_t>(m_pid))
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status)
                                       : (WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1);
    return false;
}

bool ChildProcess::waitForEnd(int msecs) {
    if (!started())
        return false;
    QElapsedTimer timer;
    timer.start();
    // The poll comes before the clock is read, so an msecs of 0 asks once without sleeping.
    while (isRunning()) {
        if (timer.elapsed() >= msecs)
            return false;
        const timespec pause{0, 2 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return true;
}

namespace processerrors {

int windowsCodeForErrno(int errnum) {
    switch (errnum) {
    case ENOENT:
        return 2;
    case ENOTDIR:
    case ELOOP:
        return 3;
    case EACCES:
    case EPERM:
        return 5;
    case ENOMEM:
    case EAGAIN:
        return 8;
    case ENOEXEC:
        return 193;
    default:
        return 31;
    }
}

QString systemText(int errnum) {
    return QString::fromLocal8Bit(std::strerror(errnum));
}

} // namespace processerrors
