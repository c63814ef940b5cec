/*
 * Starts child processes for RUNPROGRAM and keeps the outcome for later questions. LAUNCH and
 * LAUNCH1 both go through launch, which stores the process on success and the error on failure;
 * ISTASK then polls the process and refreshes the return code. The last start error is kept per
 * thread, shared by the objects used on that thread.
 */
#include "core/ProgramRunner.h"

#include <QFileInfo>
#include <QProcess>

#include <cerrno>

#include "platform/process/ChildProcess.h"

namespace {
thread_local int lastStartError = 0;

// A program named with a folder that does not exist is "path not found".
int nearestCode(const QString& program, int errnum) {
    // For "/opt/none/tool" with no folder /opt/none the answer is 3; a bare name has no folder to
    // test and takes the general code.
    if (errnum == ENOENT && program.contains(u'/') &&
        !QFileInfo(QFileInfo(program).absolutePath()).isDir())
        return 3;
    return processerrors::windowsCodeForErrno(errnum);
}
} // namespace

RUNPROGRAM::RUNPROGRAM() = default;
RUNPROGRAM::~RUNPROGRAM() = default;

void RUNPROGRAM::setCOMMANDLINE(const QString& commandLine) {
    if (commandLine.isEmpty())
        return;
    // The case is kept: file names are case-sensitive here.
    m_commandLine = commandLine;
    m_taskName = commandLine;
}

void RUNPROGRAM::setTASKNAME(const QString& taskName) {
    if (!taskName.isEmpty())
        m_taskName = taskName;
}

bool RUNPROGRAM::launch(const QString& program, const QStringList& arguments, bool setCode) {
    auto process = std::make_unique<ChildProcess>();
    if (!process->start(program, arguments)) {
        // Set before PSZERROR is filled, because LASTPROCERRORASTEXT reads it. m_process is
        // untouched, so a program started earlier can still be asked about.
        lastStartError = process->startError();
        if (setCode)
            NERROR = nearestCode(program, lastStartError);
        PSZERROR = LASTPROCERRORASTEXT();
        return false;
    }
    lastStartError = 0;
    m_process = std::move(process);
    return true;
}

void RUNPROGRAM::LAUNCH() {
    if (m_commandLine.isEmpty())
        return;
    QStringList words = QProcess::splitCommand(m_commandLine);
    if (words.isEmpty())
        return;
    const QString program = words.takeFirst();
    launch(program, words, true);
}

void RUNPROGRAM::LAUNCH1() {
    if (m_taskName.isEmpty())
        return;
    // The whole task name is the program, blanks included, and NERROR keeps its value.
    launch(m_taskName, {}, false);
}

bool RUNPROGRAM::ISTASK() {
    if (!m_process)
        return false;
    const bool running = m_process->isRunning();
    m_returnCode = running ? STILL_ACTIVE : m_process->exitCode();
    return running;
}

int RUNPROGRAM::RETURNCODE() {
    // Polls first so that the code is current; with no process it stays 0.
    ISTASK();
    return m_returnCode;
}

qint64 RUNPROGRAM::TASKID() const {
    return m_process ? m_process->pid() : 0;
}

QString LASTPROCERRORASTEXT() {
    return lastStartError ? processerrors::systemText(lastStartError) : QString();
}

int MAKELANGID(int primaryLanguage, int subLanguage) {
    // MAKELANGID(9, 1) gives 1 * 1024 + 9 = 1033.
    return (subLanguage << 10) | primaryLanguage;
}
