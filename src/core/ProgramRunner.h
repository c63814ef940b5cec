// RUNPROGRAM: starts another program and lets its owner ask later whether it
// still runs, what it returned and its identifiers. It never waits by itself
// and never stops the program. The command line is split like a Windows
// command line (blanks separate, double quotes group) and run without a shell.
#pragma once

#include <QString>
#include <memory>

class ChildProcess;

class RUNPROGRAM {
public:
    RUNPROGRAM();
    ~RUNPROGRAM();
    RUNPROGRAM(const RUNPROGRAM&) = delete;
    RUNPROGRAM& operator=(const RUNPROGRAM&) = delete;

    // Ignored when empty; otherwise both the command line and the task name.
    void setCOMMANDLINE(const QString& commandLine);
    QString COMMANDLINE() const { return m_commandLine; }
    // Ignored when empty.
    void setTASKNAME(const QString& taskName);
    QString TASKNAME() const { return m_taskName; }
    // The window title proposed to the started program (kept; the desktop decides).
    void setTITLE(const QString& title) { m_title = title; }
    QString TITLE() const { return m_title; }

    void CREATE() { LAUNCH(); }
    // Starts the command line; on failure NERROR and PSZERROR tell why.
    void LAUNCH();
    // Starts the task name as a program without arguments; on failure PSZERROR tells why.
    void LAUNCH1();

    // True while the started program runs.
    bool ISTASK();
    bool STILLRUNNING() { return ISTASK(); }
    bool RUNNING() { return ISTASK(); }
    // 259 (still active) while it runs, its exit code once it has ended, 0 before any start.
    int RETURNCODE();
    qint64 TASKID() const;
    qint64 PROCESSID() const { return TASKID(); }
    // The started program's main thread, which on this system has the process id.
    qint64 THREADID() const { return TASKID(); }
    qint64 HANDLE() const { return TASKID(); }

    int NERROR = 0;   // Windows-style code of the last failed LAUNCH (2 file, 3 path, 5 access)
    QString PSZERROR; // the system's text for the last failed start

private:
    bool launch(const QString& program, const QStringList& arguments, bool setCode);

    QString m_commandLine;
    QString m_taskName;
    QString m_title;
    int m_returnCode = 0;
    std::unique_ptr<ChildProcess> m_process;
};

// The system's text of the calling thread's last start failure (empty when none).
QString LASTPROCERRORASTEXT();
// Sub-language shifted left by 10 bits, or-ed with the primary language.
int MAKELANGID(int primaryLanguage, int subLanguage);

inline constexpr int STILL_ACTIVE = 259;
