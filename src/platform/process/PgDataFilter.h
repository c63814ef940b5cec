// What psql reads of a dump in a restore: the lines pg_restore --data-only
// writes, turned into a script of the program's own. A table's rows go in
// under a COPY statement made here from the names the restore allows, each
// row as data (a line that could end the rows early ends the restore), and a
// sequence's value through setval on a sequence of the schema; every other
// line of the dump (its SET statements, comments, large objects, anything
// else) is dropped. The dump's own statements never run.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "platform/process/PgDump.h"

class PgDataFilter {
public:
    explicit PgDataFilter(PgDumpData data);

    // Takes one line of pg_restore's output (without its line end) and
    // appends what psql is to read of it to `out`. False, with error(), when
    // the line cannot come from a sound dump of the tables allowed; nothing
    // more is taken then.
    bool take(QByteArrayView line, QByteArray* out);
    // Whether the script ended where a dump's may: outside a table's rows.
    bool complete() const { return m_error.isEmpty() && m_state == State::Outside; }
    QString error() const { return m_error; }

    // A line longer than this is no row of the program's tables.
    static constexpr qsizetype kLongestLine = 256 * 1024 * 1024;

private:
    enum class State { Outside, Rows, Skipped };
    bool fail(const QString& why);
    bool takeCopy(QByteArrayView line, QByteArray* out);
    void takeSequenceValue(QByteArrayView line, QByteArray* out) const;

    PgDumpData m_data;
    State m_state = State::Outside;
    QString m_error;
};
