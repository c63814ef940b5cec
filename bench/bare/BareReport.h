// What the bare comparison programs of the start-up benchmark share: the
// clock, the figure reported to the descriptor TOLVARIN_BENCH_REPORT_FD
// names, the resident size, and the wait for a painted window. Qt alone.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <ctime>
#include <unistd.h>

namespace bare {

inline double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

inline bool report(double value)
{
    const int fd = qEnvironmentVariableIntValue("TOLVARIN_BENCH_REPORT_FD");
    const QByteArray text = QByteArray::number(value, 'f', 3) + '\n';
    return fd > 0 && write(fd, text.constData(), size_t(text.size())) == text.size();
}

inline double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Qt paints a widget as it handles the window system's expose event: the
// window is painted once it is exposed (measured as the program's log-in
// is). One pass of the event loop at a time, as the program's log-in is
// measured; the timer wakes a wait that nothing else ends.
inline void waitExposed(QWidget& window)
{
    QTimer wake;
    wake.start(50);
    while (!(window.windowHandle() && window.windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Reports the resident size once the program has been idle for four seconds
// and ends; the exit code.
inline int reportResidentWhenIdle()
{
    int code = 0;
    QTimer::singleShot(4000, QCoreApplication::instance(), [&code] {
        code = report(residentMb()) ? 0 : 4;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    return code;
}

} // namespace bare
