// The bare comparison of the start-up benchmark: a Qt program that shows an
// empty window and nothing else, as large as the program's main window (the
// screen's working area, maximized), so both pay for the same window surface.
// Built with Qt Widgets alone, none of the program's libraries.
//
//   empty_qt_window --show   reports the moment its window is painted
//   empty_qt_window --idle   reports its resident size (MB) once the window
//                            has been idle for four seconds
//
// The figure goes to the file descriptor named by TOLVARIN_BENCH_REPORT_FD.
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <ctime>
#include <unistd.h>

namespace {

double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

bool report(double value)
{
    const int fd = qEnvironmentVariableIntValue("TOLVARIN_BENCH_REPORT_FD");
    const QByteArray text = QByteArray::number(value, 'f', 3) + '\n';
    return fd > 0 && write(fd, text.constData(), size_t(text.size())) == text.size();
}

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    const bool idle = argc > 1 && QByteArray(argv[1]) == "--idle";
    QApplication app(argc, argv);
    QWidget window;
    if (const QScreen* screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    // Qt paints a widget as it handles the window system's expose event: the
    // window is painted once it is exposed (measured as the program's log-in).
    // One pass of the event loop at a time, as the program's log-in is
    // measured; the timer wakes a wait that nothing else ends.
    QTimer wake;
    wake.start(50);
    while (!(window.windowHandle() && window.windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!idle)
        return report(monotonicMs()) ? 0 : 4;
    QCoreApplication::processEvents();
    int code = 0;
    QTimer::singleShot(4000, &app, [&code] {
        code = report(residentMb()) ? 0 : 4;
        QCoreApplication::quit();
    });
    QApplication::exec();
    return code;
}
