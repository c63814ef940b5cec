// Where a grid's rows come from. A source gives its field names and the rows
// of a page; the grid reads pages as the view needs them, so a large source is
// never read whole. Four sources: an SQL statement (paged on the server), a
// table class, a DBF table and rows held in memory (VELTOARRAYSERVER).
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "sql/SqlCondition.h"

class DbfTable;
namespace odbc {
class Connection;
class ResultSet;
class Statement;
} // namespace odbc

// One row of a source as a callable column sees it: values by field name.
class GridRecord {
public:
    GridRecord(const QStringList* names, const QVariantList* values) : m_names(names), m_values(values) {}
    QVariant value(const QString& field) const;
    QVariant value(int index) const { return m_values ? m_values->value(index) : QVariant(); }
    const QVariantList& values() const { return *m_values; }

private:
    const QStringList* m_names;
    const QVariantList* m_values;
};

class GridSource {
public:
    virtual ~GridSource() = default;
    virtual QStringList fieldNames() const = 0;
    // Up to `count` rows from row `first` (0-based); fewer than asked means the end.
    virtual QList<QVariantList> rows(int first, int count) = 0;
    // True for rows held in memory (the grid then moves to the first row when bound).
    virtual bool isArray() const { return false; }
    // Position in the field list, names compared without regard to case; -1 when none.
    int fieldIndex(const QString& name) const;
};

// A SELECT read page by page: the first page opens a cursor that later pages
// continue; a page before the cursor is read again with OFFSET. ORDER BY is
// applied outside the statement and only in the checked form of checkedOrderBy().
// Once positionOf() has placed a row, pages from that place on are read from
// the row's order values (through the index that serves the order), not by
// skipping every row before them, and pages nearer it than the top are read
// back from it in the reversed order.
class SqlStatementSource : public GridSource {
public:
    explicit SqlStatementSource(const QString& select, const SqlCondition& where = {},
                                odbc::Connection* connection = nullptr);
    // A SELECT with ? markers of its own (a WHERE inside it), bound to `selectParams`
    // ahead of the values of `where`.
    SqlStatementSource(const QString& select, const QVariantList& selectParams, const SqlCondition& where = {},
                       odbc::Connection* connection = nullptr);
    ~SqlStatementSource() override;

    // The order of the rows; false (order unchanged) when it is not a plain list
    // of columns. Columns with `keys` are ordered by their expressions
    // (orderKeysExpanded).
    bool setOrderBy(const QString& orderBy, const QHash<QString, QStringList>& keys = {});
    QString orderBy() const { return m_orderBy; }
    // False with the failure in lastError() when the statement failed. A
    // failure because the connection to the server is gone takes the
    // program's one road for it (the question to connect again or end), once
    // the event loop is back: the rows may be asked for while the grid
    // paints. The source reads nothing more; after a reconnect the windows
    // list their rows again (a row-change notice for every table).
    bool ok() const { return m_error.isEmpty(); }
    QString lastError() const { return m_error; }
    bool connectionLost() const { return m_lost; }
    // Statements that read rows so far, and the rows the server stepped over
    // (OFFSET) to reach the windows asked for (for tests that check the paging).
    int statementsRun() const { return m_runs; }
    qint64 rowsStepped() const { return m_stepped; }

    QStringList fieldNames() const override;
    QList<QVariantList> rows(int first, int count) override;

    // The row (0-based) whose `column` holds `key`, in the rows' order, found
    // without reading the rows before it: the server counts them (through the
    // index that serves the order) and the row is looked for from there. -1
    // when there is no such row, no order, or the row's order values hold a
    // NULL (whose place differs between servers).
    int positionOf(const QString& column, const QVariant& key);

private:
    // The order's terms: expressions (the program's own) and directions.
    struct OrderTerm {
        QString expression;
        bool descending = false;
    };
    QList<OrderTerm> orderTerms() const;
    // True when the server puts NULL before every value in this direction.
    bool nullsFirst(bool descending) const;

    // Runs `sql` into m_statement, reporting a failure as open() does.
    bool execute(const QString& sql, const QVariantList& params);
    // Runs the statement for the window of rows that starts at `offset`,
    // `wanted` rows at least.
    bool open(int offset, int wanted = 0);
    // Whether the page at `first` is read back from the placed row.
    bool readsBackwards(int first) const;
    // `count` rows from `first`, all before the placed row, read back from it.
    QList<QVariantList> rowsBefore(int first, int count);
    // "(select) grid_rows WHERE ..." with `condition` added to the source's own.
    QString fromClause(const QString& condition) const;

    // A row placed by positionOf(): its position and its values of the order.
    // The rows from there on are those not before it in the order; the rows
    // near it before it are read in the reversed order, back from it.
    int m_anchorRow = -1;
    QString m_anchorCondition;
    QVariantList m_anchorParams;
    QString m_beforeCondition;
    QVariantList m_beforeParams;

    QString m_select;
    QVariantList m_selectParams;
    SqlCondition m_where;
    QString m_orderBy;
    QHash<QString, QStringList> m_orderKeys;
    odbc::Connection* m_connection;
    std::unique_ptr<odbc::Statement> m_statement;
    mutable QStringList m_names;
    int m_next = -1; // row the open cursor gives next
    int m_windowEnd = 0; // first row past the open cursor's window
    int m_window = 0;    // rows the next statement asks for
    bool m_atEnd = false;
    int m_runs = 0;
    qint64 m_stepped = 0;
    QString m_error;
    bool m_lost = false;
};

// A table class (or a query used directly) shown as it stands; reading a page
// leaves its current row where it was.
class SqlTableSource : public GridSource {
public:
    explicit SqlTableSource(odbc::ResultSet& table) : m_table(table) {}
    QStringList fieldNames() const override;
    QList<QVariantList> rows(int first, int count) override;
    odbc::ResultSet& table() const { return m_table; }

private:
    odbc::ResultSet& m_table;
};

// A DBF table in its active order; reading a page leaves its record where it was.
class DbfTableSource : public GridSource {
public:
    explicit DbfTableSource(DbfTable& table) : m_table(table) {}
    QStringList fieldNames() const override;
    QList<QVariantList> rows(int first, int count) override;
    DbfTable& table() const { return m_table; }

private:
    DbfTable& m_table;
};
