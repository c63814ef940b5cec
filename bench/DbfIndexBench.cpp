// A CDX index over a 100,000-record DBF table: building it from the records
// (key expression UPPER(NAME)+STR(CODE,8)) and seeking 10,000 keys through
// the table, against the bare operation: sorting the same 100,000 key texts in
// memory and looking the 10,000 keys up in the sorted array.
//   build/DbfIndexBench
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "platform/dbf/DbfTable.h"
#include "BenchStart.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kSeeks = 10000;
// Yields keys of 38 characters, 30 for NAME and 8 for the code; the key texts practice() builds
// must match it character for character, or the seeks miss.
const QString kExpression = QStringLiteral("UPPER(NAME)+STR(CODE,8)");

const QStringList kSurnames = {QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ"), QStringLiteral("ΓΕΩΡΓΙΟΥ"), QStringLiteral("ΝΙΚΟΛΑΟΥ"),
                               QStringLiteral("Οικονόμου"),    QStringLiteral("Ιωάννου"),  QStringLiteral("Smith"),
                               QStringLiteral("Αλεξίου"),      QStringLiteral("ΚΩΝΣΤΑΝΤΙΝΟΥ")};

// The folder owns the directory on disk, so the table's path is good only as long as this object
// lives.
struct Practice {
    QTemporaryDir folder;
    QString table;
    QStringList keys;  // the key text of every record, as the expression makes it
    QStringList seeks; // keys to look up
};

Practice& practice() {
    // Built on the first call and kept until the program exits, so both benchmarks work on the
    // same records and the same keys.
    static Practice p = [] {
        Practice made;
        made.table = made.folder.filePath(QStringLiteral("patients.dbf"));
        DbfTable::create(made.table, {{"NAME", u'C', 30, 0}, {"CODE", u'N', 8, 0}, {"BIRTH", u'D', 8, 0}},
                         DbfFormat::FoxPro);
        DbfTable table;
        table.open(made.table, DbfTable::OpenMode::Exclusive);
        // The fixed seed gives the same names, codes and seeks on each run, which keeps timings
        // comparable.
        QRandomGenerator random(3);
        for (int i = 0; i < kRecords; ++i) {
            const QString name = kSurnames.at(int(random.bounded(kSurnames.size()))) + QLatin1Char(' ') +
                                 QString::number(random.bounded(5000));
            const int code = int(random.bounded(10000000));
            table.appendRow({name, code, QDate(1930, 1, 1).addDays(random.bounded(30000))});
            // Repeats the index expression by hand: name "Smith 42" with code 1234 becomes "SMITH
            // 42", 22 blanks, then four blanks and "1234". Names are cut or padded to the field's
            // 30 characters; codes stay below 10,000,000, so they fit in 8.
            made.keys << name.toUpper().leftJustified(30, QLatin1Char(' '), true) +
                             QString::number(code).rightJustified(8);
        }
        table.close();
        // Drawn with repetition from existing keys, so a key may come up twice but each one has a
        // record.
        for (int i = 0; i < kSeeks; ++i)
            made.seeks << made.keys.at(int(random.bounded(kRecords)));
        return made;
    }();
    return p;
}

void BM_CdxBuildAndSeek(benchmark::State& state) {
    Practice& p = practice();
    const QString cdx = DbfTable::structuralIndexPathFor(p.table);
    for (auto _ : state) {
        // Drops the index of the previous iteration while the table is closed, so that each
        // iteration builds from nothing. The removal is timed too.
        QFile::remove(cdx);
        DbfTable table;
        table.open(p.table, DbfTable::OpenMode::Exclusive);
        if (!table.createIndex(cdx, kExpression, QStringLiteral("NAMECODE")))
            state.SkipWithError(table.error().english.toStdString().c_str());
        table.setOrder(1);
        int found = 0;
        for (const QString& key : p.seeks)
            found += table.seek(key) ? 1 : 0;
        // Every key sought belongs to a record, so fewer than 10,000 hits is an error, not a
        // result.
        if (found != kSeeks)
            state.SkipWithError("a key was not found");
        benchmark::DoNotOptimize(found);
    }
}

void BM_InMemorySortAndSearch(benchmark::State& state) {
    Practice& p = practice();
    for (auto _ : state) {
        // Encoding the keys counts in the time. Sorting and searching both compare CP1253 bytes,
        // so the sought keys are encoded the same way.
        std::vector<QByteArray> sorted;
        sorted.reserve(size_t(kRecords));
        for (const QString& key : p.keys)
            sorted.push_back(dbfcodepage::encode(key, DbfCodePage::Cp1253));
        std::sort(sorted.begin(), sorted.end());
        int found = 0;
        for (const QString& key : p.seeks)
            found += std::binary_search(sorted.begin(), sorted.end(), dbfcodepage::encode(key, DbfCodePage::Cp1253))
                         ? 1
                         : 0;
        benchmark::DoNotOptimize(found);
    }
}

} // namespace

BENCHMARK(BM_CdxBuildAndSeek)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InMemorySortAndSearch)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!benchArguments(&argc, argv))
        return 2;
    // Fills the table before any benchmark starts, and only once the arguments are accepted.
    practice();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
