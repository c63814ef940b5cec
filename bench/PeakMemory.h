// Peak memory of one piece of work: the work runs in a forked child whose
// peak resident size is reset to its start (clear_refs 5) and read back from
// VmHWM when it ends, so each measurement starts from the same process image.
#pragma once

#include <QByteArray>
#include <QFile>
#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace peakmemory {

inline long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    return -1;
}

struct Peak {
    long startKb = -1; // resident size when the work began
    long peakKb = -1;  // the highest resident size while it ran
    double peakMb() const { return peakKb / 1024.0; }
    double growthMb() const { return (peakKb - startKb) / 1024.0; }
};

// Runs `work` in a child process; the child's start and peak resident sizes.
inline Peak measure(const std::function<void()>& work)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        FILE* reset = std::fopen("/proc/self/clear_refs", "w");
        if (reset) {
            std::fputs("5", reset);
            std::fclose(reset);
        }
        Peak peak;
        peak.startKb = statusKb("VmRSS:");
        work();
        peak.peakKb = statusKb("VmHWM:");
        const ssize_t written = write(pipeFds[1], &peak, sizeof peak);
        _exit(written == sizeof peak ? 0 : 1);
    }
    close(pipeFds[1]);
    Peak peak;
    if (child < 0 || read(pipeFds[0], &peak, sizeof peak) != sizeof peak)
        peak = {};
    close(pipeFds[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return peak;
}

} // namespace peakmemory
