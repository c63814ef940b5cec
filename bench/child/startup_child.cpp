// The child StartupBench starts: the program's start-up as main() runs it,
// linked as the program is (no benchmark or test library in the process, so
// neither its start nor its resident size is the harness's).
//
//   startup_child --child=login   runs the start-up without the splash screen's
//       hold, reports the moment its log-in window is painted and cancels the
//       log-in, so the program ends its own way (a clean end);
//   startup_child --child=idle [--idle-ms=N]   logs in as the practice's first
//       doctor and reports its resident size once the main window has been idle
//       N ms (default four seconds: past the splash screen's three, so the main
//       window is all there is).
//
// A figure goes to the descriptor TOLVARIN_BENCH_REPORT_FD names.
#include <QEventLoop>
#include <QTimer>
#include <unistd.h>

#include "PeakMemory.h"
#include "ProgramRun.h"

namespace {

void report(double value)
{
    const int fd = qEnvironmentVariableIntValue("TOLVARIN_BENCH_REPORT_FD");
    const QByteArray text = QByteArray::number(value, 'f', 3) + '\n';
    if (fd <= 0 || write(fd, text.constData(), size_t(text.size())) != text.size())
        _exit(4);
}

} // namespace

int main(int argc, char** argv)
{
    int idleMs = 4000;
    bool idle = false;
    bool login = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith("--idle-ms="))
            idleMs = argument.mid(10).toInt();
        idle = idle || argument == "--child=idle";
        login = login || argument == "--child=login";
    }
    if (idle == login)
        return 2;
    programrun::Hooks hooks;
    hooks.firstStart = qEnvironmentVariableIsSet("TOLVARIN_BENCH_FIRST_START");
    if (login) {
        hooks.atLogin = [] { report(programrun::monotonicMs()); };
        return programrun::run(argc, argv, programrun::Start::ToLogin, hooks);
    }
    hooks.work = [idleMs] {
        QEventLoop loop;
        QTimer::singleShot(idleMs, &loop, &QEventLoop::quit);
        loop.exec();
        report(double(peakmemory::statusKb("VmRSS:")) / 1024.0);
        return 0;
    };
    return programrun::run(argc, argv, programrun::Start::LoggedIn, hooks);
}
