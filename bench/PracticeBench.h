// What the benchmarks over a practice share: the connection to the practice's
// data source and a spread of its patients.
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "BenchStart.h"

// The widget painted as the screen gets it: into its window's backing store,
// which stays from one paint to the next (a grab() would paint into a new
// pixmap of the window's size each time, a cost the screen does not have).
inline void paintOnScreen(QWidget* widget)
{
    widget->update();
    QCoreApplication::sendPostedEvents();
}

// `count` patient codes spread evenly over the practice, in code order.
inline QList<qint64> spreadPatients(int count)
{
    odbc::Statement st(*appSqlConnection());
    QList<qint64> all;
    if (st.execute(QStringLiteral("SELECT ACode FROM Asthen ORDER BY ACode")))
        while (st.next())
            all << st.getInt64(0);
    st.closeCursor();
    appSqlConnection()->commit();
    QList<qint64> spread;
    for (int i = 0; i < count && !all.isEmpty(); ++i)
        spread << all.at(qsizetype(i) * all.size() / count);
    return spread;
}

// Opens TOLVARIN_BENCH_DSN (BenchStart.h) as the application connection,
// picks 100 patients and runs the registered benchmarks; 1 when the practice
// cannot be opened or has no patients.
// `pick` chooses other patients than the spread.
inline int runPracticeBenchmarks(const char* program, int argc, char** argv, QList<qint64>* patients,
                                 QList<qint64> (*pick)() = nullptr)
{
    if (!benchArguments(&argc, argv))
        return 2;
    const QString dsn = benchDataSource(program);
    if (dsn.isEmpty())
        return 2;
    ScopedAppSqlConnection connection(dsn);
    if (!connection.isOpen()) {
        std::fprintf(stderr, "%s: %s: %s\n", program, qPrintable(dsn), qPrintable(connection.error().message()));
        return 1;
    }
    *patients = pick ? pick() : spreadPatients(100);
    if (patients->isEmpty()) {
        std::fprintf(stderr, "%s: no patients in %s (run make-practice first)\n", program, qPrintable(dsn));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
