// The child StartupBench starts: the program's start-up as main() runs it,
// linked as the program is (no benchmark or test library in the process, so
// neither its start nor its resident size is the harness's).
//
//   startup_child --child=login   runs the start-up without the splash screen's
//       hold, reports the moment its log-in window is painted and cancels the
//       log-in, so the program ends its own way (a clean end); a start that
//       reads the whole database file beside it (the last run did not end
//       its own way) reports -1;
//   startup_child --child=usable   the same with the splash screen as the
//       program shows it: the moment the log-in window is usable (no splash
//       screen above it, and it has the keyboard);
//   startup_child --child=held    reports when its log-in window is painted
//       and waits there until a signal ends the program;
//   startup_child --child=idle [--idle-ms=N]   logs in as the practice's first
//       doctor and reports its resident size once the main window has been idle
//       N ms (default four seconds: past the splash screen's three, so the main
//       window is all there is);
//   startup_child --child=first-list   logs in, opens the patient list as the
//       shell's command does and reports the milliseconds from its search
//       button to the painted list of every patient, the first listing of the
//       session, then the same listing again;
//   startup_child --child=first-search   the same with a surname's first
//       letters typed (the first name search of the session, then again).
//
// A figure goes to the descriptor TOLVARIN_BENCH_REPORT_FD names.
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <unistd.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include "PeakMemory.h"
#include "ProgramRun.h"
#include "patients/PatientSearchWindow.h"
#include "sql/SqlDamage.h"

namespace {

void report(double value)
{
    const int fd = qEnvironmentVariableIntValue("TOLVARIN_BENCH_REPORT_FD");
    const QByteArray text = QByteArray::number(value, 'f', 3) + '\n';
    if (fd <= 0 || write(fd, text.constData(), size_t(text.size())) != text.size())
        _exit(4);
}

// No splash screen above the log-in, and the log-in has the keyboard.
bool usable(QWidget& login)
{
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() == Qt::SplashScreen)
            return false;
    return login.windowHandle() && QGuiApplication::focusWindow() == login.windowHandle();
}

// The event loop left to itself for `ms`, as between a user's keys.
void idleFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The patient list opened by the shell's command, then twice the time from
// its search button to the painted list (`name` typed in its name field).
// Under valgrind --tool=callgrind --collect-atstart=no each listing is
// collected and written on its own.
int timeListings(const QString& name)
{
    idleFor(500);
    QMetaObject::invokeMethod(GOMAINWINDOW, "OPENASTHEN");
    programrun::settle();
    auto* list = GOMAINWINDOW->findChild<DWFINDASTHEN*>();
    auto* search = list ? list->findChild<QPushButton*>(QStringLiteral("SEARCHBUTTON")) : nullptr;
    auto* field = list ? list->findChild<QLineEdit*>(QStringLiteral("SF_NAME")) : nullptr;
    if (!search || !field)
        return 5;
    list->LMUTENOTFOUNDMESSAGE = true;
    field->setText(name);
    for (int i = 0; i < 2; ++i) {
        idleFor(200);
#if __has_include(<valgrind/callgrind.h>)
        CALLGRIND_TOGGLE_COLLECT;
#endif
        const double pressed = programrun::monotonicMs();
        search->click();
        programrun::settle();
        const double painted = programrun::monotonicMs();
#if __has_include(<valgrind/callgrind.h>)
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS;
#endif
        report(painted - pressed);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int idleMs = 4000;
    QByteArray mode;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith("--idle-ms="))
            idleMs = argument.mid(10).toInt();
        else if (argument.startsWith("--child="))
            mode = argument.mid(8);
    }
    programrun::Hooks hooks;
    hooks.firstStart = qEnvironmentVariableIsSet("TOLVARIN_BENCH_FIRST_START");
    if (mode == "login" || mode == "held") {
        hooks.atLogin = [](QDialog&) { report(storageCheckPending() ? -1 : programrun::monotonicMs()); };
        return programrun::run(argc, argv, mode == "login" ? programrun::Start::ToLogin : programrun::Start::AtLogin,
                               hooks);
    }
    if (mode == "usable") {
        hooks.splash = true;
        hooks.atLogin = [](QDialog& login) {
            // Without a window manager no window may ever get the keyboard.
            const double deadline = programrun::monotonicMs() + 20000;
            while (!usable(login) && !programEnding() && programrun::monotonicMs() < deadline)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
            report(usable(login) ? programrun::monotonicMs() : -1);
        };
        return programrun::run(argc, argv, programrun::Start::ToLogin, hooks);
    }
    if (mode == "first-list" || mode == "first-search") {
        const QString name = mode == "first-search" ? QStringLiteral("ΚΑΡΑΓ") : QString();
        hooks.work = [name] { return timeListings(name); };
        return programrun::run(argc, argv, programrun::Start::LoggedIn, hooks);
    }
    if (mode != "idle")
        return 2;
    hooks.work = [idleMs] {
        idleFor(idleMs);
        report(double(peakmemory::statusKb("VmRSS:")) / 1024.0);
        return 0;
    };
    return programrun::run(argc, argv, programrun::Start::LoggedIn, hooks);
}
