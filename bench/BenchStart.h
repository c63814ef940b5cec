// How every benchmark program begins: its command line read by Google
// Benchmark, an argument it does not take refused before anything is opened,
// and the practice it runs on named by TOLVARIN_BENCH_DSN (a data source
// make-practice filled). There is no default: a benchmark that writes and
// deletes rows, or takes and restores backups, never works on the user's own
// practice for want of a name.
#pragma once

#include <QString>
#include <benchmark/benchmark.h>
#include <cstdio>

// False, having said why, when the command line holds an argument neither
// Google Benchmark nor the program takes.
inline bool benchArguments(int* argc, char** argv)
{
    benchmark::Initialize(argc, argv);
    return !benchmark::ReportUnrecognizedArguments(*argc, argv);
}

// The practice's data source; empty, having said why, when none is named.
inline QString benchDataSource(const char* program)
{
    const QString dsn = qEnvironmentVariable("TOLVARIN_BENCH_DSN");
    if (dsn.isEmpty())
        std::fprintf(stderr, "%s: set TOLVARIN_BENCH_DSN to a data source filled by make-practice\n", program);
    return dsn;
}
