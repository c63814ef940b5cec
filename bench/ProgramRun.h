// The program itself, for the benchmarks that measure what its user waits for:
// the start-up exactly as main() runs it (without the splash screen's hold),
// the log-in as the practice's first doctor, then the work to measure inside
// the program's own message loop, with its main window, menus and toolbars up;
// afterwards the program ends its own way (a clean end).
//
// The program gets a settings, data and temporary folder of its own
// (PrivateFolders), so a benchmark never touches the user's settings.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <functional>
#include <unistd.h>

#include "app/App.h"
#include "app/LoginDialog.h"
#include "app/ProcessSetup.h"
#include "app/StartupScreens.h"
#include "core/ApplicationControl.h"
#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "core/SystemFunctions.h"

namespace programrun {

inline double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// Waits until the window system shows the window. Qt paints a widget, and
// sends the picture to the window system, as it handles the expose event, so
// the window is painted when this returns true; what the program does after
// that paint is not waited for. False after five seconds.
inline bool waitExposed(QWidget& window)
{
    // One pass of the event loop at a time: processEvents with a time limit
    // goes on with whatever comes next, up to the limit, so it would count
    // the program's work after the paint. The timer wakes a wait that
    // nothing else ends.
    QTimer wake;
    wake.start(50);
    const double deadline = monotonicMs() + 5000;
    while (!(window.windowHandle() && window.windowHandle()->isExposed())) {
        if (monotonicMs() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Waits until the window is shown and what came meanwhile is handled (up to
// 50 ms of events after its expose). False after five seconds.
inline bool waitPainted(QWidget& window)
{
    const double deadline = monotonicMs() + 5000;
    while (!(window.windowHandle() && window.windowHandle()->isExposed())) {
        if (monotonicMs() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    QCoreApplication::processEvents();
    return true;
}

// The posted events handled, the windows closed meanwhile deleted and the
// screen painted, in the order the program's event loop takes them once a
// click's handling returns to it: the deletions that handling asked for with
// the other posted events, the paint last (its update request is posted at
// the lowest priority). The benchmarks run inside a handler of that loop,
// where sendPostedEvents() and processEvents() leave deleteLater()'s
// deletions pending: they are asked for here, before the posted paint, as a
// closed work-area window marks again, when deleted, the area it covered,
// and painted before its deletion everything under it would be painted
// twice. Then each shown top-level widget paints whatever is still marked, as
// its update request makes it (a deletion may mark more after
// processEvents() returned), so that a span ends with everything it changed
// on screen and the next starts with nothing left unpainted (a press's
// immediate repaint of its button would paint all that was left). The
// request goes to the widget, not to its native window: the window's own
// update request repaints the whole window, every widget in it, which the
// program never asks for.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) {
            QEvent paint(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(window, &paint);
        }
}

// The title and texts of a dialog nobody expected, on stderr.
inline void describe(const char* program, QDialog& dialog)
{
    std::fprintf(stderr, "%s: unexpected %s \"%s\"\n", program, dialog.metaObject()->className(),
                 qPrintable(dialog.windowTitle()));
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            std::fprintf(stderr, "  %s\n", qPrintable(label->text()));
}

// Settings, data and temporary folders of the program's own, for its life;
// TOLVARIN_DSN names the practice's data source (TOLVARIN_BENCH_DSN, which
// the benchmark has checked, BenchStart.h).
class PrivateFolders {
public:
    PrivateFolders()
    {
        for (const char* folder : {"config", "data", "tmp"})
            QDir().mkpath(m_home.path() + u'/' + QLatin1String(folder));
        QFile::setPermissions(m_home.path() + QStringLiteral("/tmp"), QFile::ReadOwner | QFile::WriteOwner
                                                                         | QFile::ExeOwner);
        qputenv("TOLVARIN_CONFIG_HOME", QFile::encodeName(m_home.path() + QStringLiteral("/config")));
        qputenv("TOLVARIN_DATA_HOME", QFile::encodeName(m_home.path() + QStringLiteral("/data")));
        qputenv("TOLVARIN_TMPDIR", QFile::encodeName(m_home.path() + QStringLiteral("/tmp")));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_home.path() + QStringLiteral("/tmp")));
        qputenv("TOLVARIN_DSN", qgetenv("TOLVARIN_BENCH_DSN"));
    }
    QString path() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
};

// How the start-up's dialogs are answered.
enum class Start {
    ToLogin,    // the log-in window is the end: `atLogin` runs, then the log-in is cancelled
    AtLogin,    // `atLogin` runs, then the log-in window waits until the program is ended from outside
    LoggedIn,   // the first doctor logs in; `work` runs in the message loop
};

struct Hooks {
    std::function<void(QDialog&)> atLogin; // ToLogin, AtLogin: the painted log-in window
    std::function<int()> work;       // LoggedIn: the measured work; its result is the exit code
    bool firstStart = false;         // the one-time notices of a first start are accepted
    bool splash = false;             // the splash screen holds the start-up as in the program
};

// Runs the program; its exit code, or the result of `work`.
inline int run(int argc, char** argv, Start start, Hooks hooks)
{
    processsetup::beforeApplication();
    QApplication qtApp(argc, argv);
    const auto process = processsetup::afterApplication();
    if (!hooks.splash)
        SPLASHSCREEN::holdMs = 0;
    APP app;
    int result = 0;
    bool failed = false;
    setModalAnswerer([&](QDialog& dialog) {
        if (qobject_cast<VELTOOPENINGDIALOG*>(&dialog)) {
            // The opening dialog waits for the user's OK, given at once.
            waitPainted(dialog);
            dialog.findChild<QPushButton*>(QStringLiteral("OKBUTTON"))->click();
            return dialog.result();
        }
        auto* login = qobject_cast<DLGSTARTUP*>(&dialog);
        if (!login) {
            if (hooks.firstStart) {
                waitPainted(dialog);
                return int(QDialog::Accepted);
            }
            // A start-up that stops for a question is not the one measured.
            describe("benchmark", dialog);
            failed = true;
            _exit(3);
        }
        // The log-in's own paint is measured, not the main window's that
        // follows it.
        if (start == Start::LoggedIn)
            waitPainted(dialog);
        else
            waitExposed(dialog);
        if (start == Start::AtLogin) {
            if (hooks.atLogin)
                hooks.atLogin(dialog);
            // As a user leaves it; a signal ends the program its own way.
            while (!programEnding())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
            return dialog.result();
        }
        if (start == Start::ToLogin) {
            if (hooks.atLogin)
                hooks.atLogin(dialog);
            // No access: the program ends its own way.
            setModalAnswerer([](QDialog&) { return int(QDialog::Accepted); });
            login->findChild<QPushButton*>(QStringLiteral("CANCELBUTTON"))->click();
            return dialog.result();
        }
        login->findChild<QComboBox*>(QStringLiteral("DOCTORID"))->setCurrentIndex(1);
        login->findChild<QPushButton*>(QStringLiteral("OKBUTTON"))->click();
        if (dialog.result() == QDialog::Accepted)
            QTimer::singleShot(0, qApp, [&] {
                setModalAnswerer([](QDialog& unexpected) {
                    describe("benchmark", unexpected);
                    return int(QDialog::Rejected);
                });
                result = hooks.work ? hooks.work() : 0;
                setModalAnswerer([](QDialog&) { return int(QDialog::Accepted); });
                VELTOAPPLQUIT(applicationControl());
            });
        return dialog.result();
    });
    app.INITIALIZE();
    const int code = app.START();
    setModalAnswerer({});
    return failed ? 3 : start == Start::LoggedIn ? result : code;
}

// The work area of the program's main window.
inline QMdiArea* workArea()
{
    return GOMAINWINDOW ? GOMAINWINDOW->findChild<QMdiArea*>() : nullptr;
}

} // namespace programrun
