// The first listing of a session, measured in a new process each time: the
// program starts as main() starts it, logs in, opens the patient list by the
// shell's command and times from its search button to the painted list
// (startup_child --child=first-list / first-search, see there), the first
// listing after the start and the same listing again in that session.
//
//   TOLVARIN_BENCH_DSN=PRACTICE FirstListBench       (an X display, or QT_QPA_PLATFORM)
//
//   firstList        the list of every patient, the session's first; its
//                    counter later_ms: the same, listed again
//   firstNameSearch  a surname's first letters, the session's first search;
//                    later_ms: the same, searched again
//
// What a session reads for the first time (the database's pages, which the
// system's file cache holds from the runs before, its statements, the
// server's plans) shows in the first figure and not in the later one.
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "BenchStart.h"
#include "ChildProcess.h"

namespace {

// Each iteration one new process.
void listings(benchmark::State& state, const char* mode)
{
    double later = 0;
    for (auto _ : state) {
        childprocess::Child child(childprocess::programChild(), mode);
        const double first = child.figure();
        const double again = child.figure();
        if (!child.endedWell() || first < 0 || again < 0) {
            state.SkipWithError("the program did not list its patients");
            break;
        }
        state.SetIterationTime(first / 1000.0);
        later += again;
    }
    state.counters["later_ms"] = benchmark::Counter(later, benchmark::Counter::kAvgIterations);
}

void firstList(benchmark::State& state)
{
    listings(state, "--child=first-list");
}

void firstNameSearch(benchmark::State& state)
{
    listings(state, "--child=first-search");
}

BENCHMARK(firstList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(firstNameSearch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!benchArguments(&argc, argv) || benchDataSource("FirstListBench").isEmpty())
        return 2;
    programrun::PrivateFolders folders;
    if (!childprocess::firstStart()) {
        std::fprintf(stderr, "FirstListBench: the program did not reach its log-in window\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
