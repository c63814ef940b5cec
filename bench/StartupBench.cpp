// The program's own start-up, measured from outside: a new process from its
// exec to the painted log-in window, beside new processes of two bare Qt
// programs built beside it: one that shows a like log-in over a like main
// window with menus and a toolbar (like_main_window, the fair comparison) and
// one that shows an empty window (empty_qt_window); also right after a run
// that SIGTERM ended; the time to a usable log-in with the splash screen as
// the program shows it (what the user waits for); and the resident memory of
// the idle main window after the log-in, beside that of the two bare programs
// idle (on a PostgreSQL practice also beside the like main window with two
// bare libpq sessions open on its server).
//
//   TOLVARIN_BENCH_DSN=PRACTICE StartupBench       (an X display, or QT_QPA_PLATFORM)
//
// Each iteration starts a child process: startup_child (bench/child), the
// program linked as the program is, without this benchmark's own libraries,
// which runs the start-up as main() does (see there). The children share a
// settings, data and temporary folder of their own, made by a first, untimed
// start.
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdio>

#include "BenchStart.h"
#include "ChildProcess.h"

namespace {

using childprocess::Child;
using childprocess::programChild;
using childprocess::runChild;

QString emptyWindowProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/empty_qt_window");
}

QString likeMainWindowProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/like_main_window");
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

// The fair comparison: a like log-in over a like main window with its menus
// and toolbar (like_main_window).
void likeMainWindow(benchmark::State& state)
{
    timeToWindow(state, likeMainWindowProgram(), "--show");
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

void likeMainWindowIdle(benchmark::State& state)
{
    residentWhenIdle(state, likeMainWindowProgram(), "--idle");
}

// The same with two libpq sessions open on the practice's server over TLS,
// as the program's two connections: what the server's client libraries keep
// (run with TOLVARIN_BENCH_PG, the server's libpq connection text).
void likeMainWindowIdleWithLibpq(benchmark::State& state)
{
    residentWhenIdle(state, likeMainWindowProgram(), "--idle-pg");
}

void mainWindowIdle(benchmark::State& state)
{
    residentWhenIdle(state, programChild(), "--child=idle");
}

BENCHMARK(emptyQtWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(likeMainWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(startupToLogin)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(startupAfterSigterm)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(startupToUsableLogin)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(emptyQtWindowIdle)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(likeMainWindowIdle)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(mainWindowIdle)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!benchArguments(&argc, argv) || benchDataSource("StartupBench").isEmpty())
        return 2;
    programrun::PrivateFolders folders;
    if (!childprocess::firstStart()) {
        std::fprintf(stderr, "StartupBench: the program did not reach its log-in window\n");
        return 1;
    }
    if (!qEnvironmentVariableIsEmpty("TOLVARIN_BENCH_PG"))
        benchmark::RegisterBenchmark("likeMainWindowIdleWithLibpq", likeMainWindowIdleWithLibpq)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
