// The program's own start-up, measured from outside: a new process from its
// exec to the painted log-in window, beside a new process of a bare Qt program
// that shows an empty window (empty_qt_window, built beside it); and the
// resident memory of the idle main window after the log-in, beside that of
// the idle empty window.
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
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ProgramRun.h"

extern char** environ;

namespace {

// Starts `program` with `argument`; the figure it reported, or a negative
// number. `started`: when it was started.
double runChild(const QString& program, const char* argument, double* started = nullptr)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    const QByteArray path = QFile::encodeName(program);
    char* childArgv[] = {const_cast<char*>(path.constData()), const_cast<char*>(argument), nullptr};
    qputenv("TOLVARIN_BENCH_REPORT_FD", QByteArray::number(pipeFds[1]));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t child = 0;
    const double start = programrun::monotonicMs();
    const int spawned = posix_spawn(&child, path.constData(), &actions, nullptr, childArgv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    QByteArray answer;
    char buffer[64];
    for (ssize_t n; spawned == 0 && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0
        || answer.isEmpty())
        return -1;
    if (started)
        *started = start;
    return answer.trimmed().toDouble();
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
BENCHMARK(emptyQtWindowIdle)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(mainWindowIdle)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    programrun::PrivateFolders folders;
    // The first start writes the workstation's settings; it is not timed.
    qputenv("TOLVARIN_BENCH_FIRST_START", "1");
    const bool started = runChild(programChild(), "--child=login") >= 0;
    qunsetenv("TOLVARIN_BENCH_FIRST_START");
    if (!started) {
        std::fprintf(stderr, "StartupBench: the program did not reach its log-in window\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
