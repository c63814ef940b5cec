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
#include <QScreen>
#include <QWidget>

#include "BareReport.h"

int main(int argc, char** argv)
{
    const bool idle = argc > 1 && QByteArray(argv[1]) == "--idle";
    QApplication app(argc, argv);
    QWidget window;
    if (const QScreen* screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    bare::waitExposed(window);
    if (!idle)
        return bare::report(bare::monotonicMs()) ? 0 : 4;
    QCoreApplication::processEvents();
    return bare::reportResidentWhenIdle();
}
