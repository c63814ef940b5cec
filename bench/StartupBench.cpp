// The program's own start-up, measured from outside: a new process from its
// exec to the painted log-in window, beside a new process of a bare Qt program
// that shows an empty window (empty_qt_window, built beside it), also right
// after a run that SIGTERM ended; the time to a usable log-in with the splash
// screen as the program shows it (what the user waits for); and the resident
// memory of the idle main window after the log-in, beside that of the idle
// empty window.
//
//   TOLVARIN_BENCH_DSN=PRACTICE StartupBench       (an X display, or QT_QPA_PLATFORM)
//
// Each iteration starts a child process: startup_child (bench/child), the
// program linked as the program is, without this benchmark's own libraries,
// which runs the start-up as main() does (see there). The children share a
// settings, data and temporary folder of their own, made by a first, untimed
// start.
#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ProgramRun.h"
#include "BenchStart.h"

extern char** environ;

namespace {

// A child started with a pipe on which it reports its figures.
struct Child {
    pid_t pid = 0;
    int reports = -1; // the pipe's read end
    double started = 0;

    Child(const QString& program, const char* argument)
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return;
        const QByteArray path = QFile::encodeName(program);
        char* childArgv[] = {const_cast<char*>(path.constData()), const_cast<char*>(argument), nullptr};
        qputenv("TOLVARIN_BENCH_REPORT_FD", QByteArray::number(pipeFds[1]));
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        started = programrun::monotonicMs();
        if (posix_spawn(&pid, path.constData(), &actions, nullptr, childArgv, environ) != 0)
            pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        reports = pipeFds[0];
    }
    ~Child()
    {
        if (reports >= 0)
            close(reports);
    }
    // The next figure the child reports (a line), or a negative number.
    double figure()
    {
        QByteArray line;
        char c = 0;
        while (pid && !line.endsWith('\n') && read(reports, &c, 1) == 1)
            line.append(c);
        return line.isEmpty() ? -1 : line.trimmed().toDouble();
    }
    // True when the child ended with exit code 0.
    bool endedWell()
    {
        int status = 0;
        return pid && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

// Starts `program` with `argument`; the figure it reported, or a negative
// number. `started`: when it was started.
double runChild(const QString& program, const char* argument, double* started = nullptr)
{
    Child child(program, argument);
    const double figure = child.figure();
    if (!child.endedWell())
        return -1;
    if (started)
        *started = child.started;
    return figure;
}

QString programChild()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/startup_child");
}

QString emptyWindowProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/empty_qt_window");
}

// Wall time from the child's start to its painted window.
void timeToWindow(benchmark::State& state, const QString& program, const char* argument)
{
    for (auto _ : state) {
        double started = 0;
        const double shown = runChild(program, argument, &started);
        if (shown < 0) {
            state.SkipWithError("the child did not show its window");
            break;
        }
        state.SetIterationTime((shown - started) / 1000.0);
    }
}

void residentWhenIdle(benchmark::State& state, const QString& program, const char* argument)
{
    double mb = 0;
    for (auto _ : state) {
        mb = runChild(program, argument);
        if (mb < 0) {
            state.SkipWithError("the child did not report its memory");
            break;
        }
    }
    state.counters["resident_MB"] = mb;
}

void emptyQtWindow(benchmark::State& state)
{
    timeToWindow(state, emptyWindowProgram(), "--show");
}

void startupToLogin(benchmark::State& state)
{
    timeToWindow(state, programChild(), "--child=login");
}

// The start after a run that a SIGTERM ended (the end of a session or a
// shutdown with the program open): that run ends its own way, so this start
// does not read the whole file (the child reports an error if it did).
void startupAfterSigterm(benchmark::State& state)
{
    for (auto _ : state) {
        {
            Child held(programChild(), "--child=held");
            const bool atLogin = held.figure() > 0;
            if (held.pid > 0) // a pid of 0 would signal the whole process group
                kill(held.pid, SIGTERM);
            if (!atLogin || !held.endedWell()) {
                state.SkipWithError("the program did not end its own way on SIGTERM");
                break;
            }
        }
        double started = 0;
        const double shown = runChild(programChild(), "--child=login", &started);
        if (shown < 0) {
            state.SkipWithError("the start after SIGTERM did not show its log-in, or read the whole file");
            break;
        }
        state.SetIterationTime((shown - started) / 1000.0);
    }
}

// What the user waits for: the log-in usable (no splash screen above it, the
// keyboard in it), with the splash screen as the program shows it.
void startupToUsableLogin(benchmark::State& state)
{
    timeToWindow(state, programChild(), "--child=usable");
}

void emptyQtWindowIdle(benchmark::State& state)
{
    residentWhenIdle(state, emptyWindowProgram(), "--idle");
}

void mainWindowIdle(benchmark::State& state)
{
    residentWhenIdle(state, programChild(), "--child=idle");
}

BENCHMARK(emptyQtWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(startupToLogin)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(startupAfterSigterm)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(startupToUsableLogin)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(emptyQtWindowIdle)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(mainWindowIdle)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!benchArguments(&argc, argv) || benchDataSource("StartupBench").isEmpty())
        return 2;
    programrun::PrivateFolders folders;
    // The first start writes the workstation's settings; it is not timed.
    qputenv("TOLVARIN_BENCH_FIRST_START", "1");
    const bool started = runChild(programChild(), "--child=login") >= 0;
    qunsetenv("TOLVARIN_BENCH_FIRST_START");
    if (!started) {
        std::fprintf(stderr, "StartupBench: the program did not reach its log-in window\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
