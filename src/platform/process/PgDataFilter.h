// What psql reads of a dump in a restore: the lines pg_restore --data-only
// writes, turned into a script of the program's own. A table's rows go in
// under a COPY statement made here from the names the restore allows, each
// row as data (a line that could end the rows early ends the restore), and a
// sequence's value through setval on a sequence of the schema; every other
// line of the dump (its SET statements, comments, large objects, anything
// else) is dropped. The dump's own statements never run. A row with more or
// fewer fields than its COPY has columns is damaged data.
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
    // Why a line was refused: it begins with kDamaged.
    QString error() const { return m_error; }

    // How every refusal begins, and what tells the restore's failure as the
    // backup's damaged data (a refusal of the filter, or a row the server
    // refused under the program's COPY).
    static const QString kDamaged;
    static bool damagedData(const QString& message);
    // The fields of a row of COPY's text format: its tabs and one, a tab
    // after a backslash being data.
    static qsizetype fieldsOf(QByteArrayView row);

    // A line longer than this is no row of the program's tables.
    static constexpr qsizetype kLongestLine = 256 * 1024 * 1024;

private:
    enum class State { Outside, Rows, Skipped };
    bool fail(const QString& why);
    bool takeCopy(QByteArrayView line, QByteArray* out);
    void takeSequenceValue(QByteArrayView line, QByteArray* out) const;

    PgDumpData m_data;
    State m_state = State::Outside;
    qsizetype m_columns = 0; // of the rows being taken
    QString m_table;
    QString m_error;
};
