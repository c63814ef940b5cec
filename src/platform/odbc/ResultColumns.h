// The result columns of a statement as the driver gives them, and the kept
// copies a connection answers with when the same statement text runs again.
#pragma once

#include <QHash>
#include <QString>
#include <QVector>
#include <sql.h>

namespace odbc {

// How a column's values are read: by its SQL type (valueKindOf).
enum class ValueKind { Text = 0, Integer = 1, Floating = 2, Binary = 3 };

struct ResultColumn {
    QString name;
    QString upperName;
    SQLSMALLINT sqlType = 0;
    ValueKind kind = ValueKind::Text;
    qint64 size = 0;
};
using ResultColumns = QVector<ResultColumn>;

// By statement text, for one PostgreSQL session. The driver answers the three
// questions asked of each column (name, type, size) slowly enough that a row
// of a hundred columns costs more to be told its columns than to be read, and
// a record window reads the same row by the same text when it opens and again
// when it saves. A kept entry holds only while nothing in this process changed
// a catalogue since it was kept (every CREATE, ALTER, DROP of the program's own
// ends them all) and the statement still gives as many columns; the session's
// end clears them.
class ResultColumnCache {
public:
    const ResultColumns* find(const QString& sql, int count) const;
    void keep(const QString& sql, const ResultColumns& columns);
    void clear() { m_kept.clear(); }

    // Called for each statement that may change a catalogue, on any connection.
    static void noteCatalogueChanged();

private:
    static constexpr int kMaxKept = 64; // a row read by key has a text of its own
    quint64 m_generation = 0;           // of the catalogue changes the entries were kept at
    QHash<QString, ResultColumns> m_kept;
};

} // namespace odbc
