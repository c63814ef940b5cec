// What psql is given of a dump in a restore: the rows of the tables allowed,
// under COPY statements of the program's own, and the sequences' values;
// none of the dump's own statements, whatever its lines pretend to be.
#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>

#include "platform/process/PgDataFilter.h"

namespace {

PgDumpData practice() {
    return {QStringLiteral("tc_practice"),
            {{QStringLiteral("asthen"), {QStringLiteral("acode"), QStringLiteral("aonepon")}},
             {QStringLiteral("version"), {QStringLiteral("build")}}}};
}

struct Filtered {
    QByteArray script;
    bool taken = true;
    bool complete = false;
    QString error;
};

Filtered filter(const QList<QByteArray>& lines) {
    PgDataFilter filter(practice());
    Filtered result;
    for (const QByteArray& line : lines)
        if (!(result.taken = filter.take(line, &result.script)))
            break;
    result.complete = filter.complete();
    result.error = filter.error();
    return result;
}

} // namespace

TEST(PgDataFilter, TakesTheRowsOfTheProgramsTablesUnderItsOwnCopyAndNothingElse) {
    const Filtered result = filter({
        "SET statement_timeout = 0;",
        "SET client_encoding = 'UTF8';",
        "SELECT pg_catalog.set_config('search_path', '', false);",
        "COPY tc_practice.asthen (acode, aonepon) FROM stdin;",
        "1\tΠΑΠΑΔΟΠΟΥΛΟΣ",
        "2\t\\N",
        "\\.",
        "COPY tc_practice.zz_notes (note) FROM stdin;",
        "DROP TABLE tc_practice.asthen;",
        "\\.",
        "COPY other.asthen (acode, aonepon) FROM stdin;",
        "9\tOTHER",
        "\\.",
        "ALTER ROLE tc_practice PASSWORD 'taken';",
        "SELECT pg_catalog.setval('tc_practice.asthen_acode_seq', 2, true);",
        "SELECT pg_catalog.setval('other.asthen_acode_seq', 2, true);",
        "SELECT pg_catalog.setval('tc_practice.\"Evil\"''); DROP TABLE x; --', 2, true);",
    });
    EXPECT_TRUE(result.taken) << result.error.toStdString();
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.script.toStdString(),
              "SET client_encoding = 'UTF8';\n"
              "COPY \"tc_practice\".\"asthen\" (\"acode\", \"aonepon\") FROM STDIN;\n"
              "1\tΠΑΠΑΔΟΠΟΥΛΟΣ\n"
              "2\t\\N\n"
              "\\.\n"
              "SELECT pg_catalog.setval(c.oid, 2, true) FROM pg_catalog.pg_class AS c JOIN "
              "pg_catalog.pg_namespace "
              "AS n ON n.oid = c.relnamespace WHERE n.nspname = 'tc_practice' AND c.relname = "
              "'asthen_acode_seq' "
              "AND c.relkind = 'S';\n");
}

// A row that would end its table's rows early and let the lines after it be
// read as statements, a column the program's table lacks, or data that
// ends inside a table's rows: the restore stops there.
TEST(PgDataFilter, RefusesWhatNoSoundDumpOfTheProgramHolds) {
    const struct {
        const char* what;
        QList<QByteArray> lines;
        bool taken;
    } cases[] = {
        {"an end of rows with more on its line",
         {"COPY tc_practice.asthen (acode, aonepon) FROM stdin;", "\\.\r",
          "ALTER ROLE x PASSWORD 'y';"},
         false},
        {"an end of rows followed by a row's text",
         {"COPY tc_practice.asthen (acode) FROM stdin;", "\\.x"},
         false},
        {"a column the program's table lacks",
         {"COPY tc_practice.asthen (acode, evil) FROM stdin;"},
         false},
        {"a COPY line that does not read", {"COPY tc_practice.asthen (acode FROM stdin;"}, false},
        {"a row with a field more than its columns",
         {"COPY tc_practice.asthen (acode, aonepon) FROM stdin;", "1\tA\tEXTRA"},
         false},
        {"a row with a field fewer", {"COPY tc_practice.asthen (acode, aonepon) FROM stdin;", "1"}, false},
        {"a tab after an escaped backslash",
         {"COPY tc_practice.asthen (acode, aonepon) FROM stdin;", "1\tA\\\\\tB"},
         false},
        {"rows cut off", {"COPY tc_practice.asthen (acode, aonepon) FROM stdin;", "1\tA"}, true},
        {"another table's rows cut off", {"COPY tc_practice.zz (a) FROM stdin;", "1"}, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const Filtered result = filter(test.lines);
        EXPECT_EQ(result.taken, test.taken) << result.error.toStdString();
        EXPECT_FALSE(result.complete);
        EXPECT_FALSE(result.script.contains("ALTER ROLE"));
        if (!test.taken) {
            EXPECT_TRUE(PgDataFilter::damagedData(result.error)) << result.error.toStdString();
        }
    }
    // A tab or a backslash of the data, escaped, is no field of its own.
    const Filtered escaped = filter({"COPY tc_practice.asthen (acode, aonepon) FROM stdin;", "1\tA\\\tB\\\\", "\\."});
    EXPECT_TRUE(escaped.taken && escaped.complete) << escaped.error.toStdString();
}
