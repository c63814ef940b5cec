// Where a grid's rows come from. A source gives its field names and the rows
// of a page; the grid reads pages as the view needs them, so a large source is
// never read whole. Four sources: an SQL statement (paged on the server), a
// table class, a DBF table and rows held in memory (VELTOARRAYSERVER).
#pragma once

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "grid/ListOrder.h"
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
    // How many rows the source gives, where it can tell without reading them
    // all; -1 when it cannot (the grid then reads on until a page comes back short).
    virtual int rowCount() { return -1; }
    // The rows may have changed: the next count and pages are taken afresh.
    virtual void refresh() {}
    // One small step of learning, while the program is idle, where rows stand
    // in a long list, so that a later jump there reads little; false once
    // there is nothing more to learn.
    virtual bool learnPlaces() { return false; }
    // True for rows held in memory (the grid then moves to the first row when bound).
    virtual bool isArray() const { return false; }
    // Position in the field list, names compared without regard to case; -1 when none.
    int fieldIndex(const QString& name) const;
};

// A SELECT read a page at a time. ORDER BY is applied outside the statement
// and only in the checked form of checkedOrderBy(). The source counts its
// rows once (a first page that comes back short counts them itself), so the
// grid's scroll bar covers the whole list.
//
// With a row key (setRowKey: the column that tells the rows apart) the order
// is made whole with the key, and a page is read from the nearest row whose
// order values it knows: the top, the end (in the reversed order), a row read
// before or a row placed by positionOf(), through the index that serves the
// order, stepping over only the rows between that row and the page. In a long
// list it also learns, while idle, the order values of every so many rows
// (learnPlaces), so that a jump into the middle or a saved row's place costs
// a walk of at most that many index entries: the same at 300,000 rows as at
// 3,000. Without a row key pages are read by OFFSET from the top, in windows
// that grow while the rows are read in order.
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
    // The column (one of the statement's, a plain name) whose value tells the
    // rows apart; it ends the order.
    void setRowKey(const QString& column);
    // The tables the statement reads: another connection's writes to them
    // are what keeps a saved row from being placed among the rows known
    // (none given: its writes to any table).
    void setChangeTables(const QStringList& tables);
    // The statement lists every row of `table` once, nothing joined and no
    // condition of its own: its rows are counted by the count the database
    // keeps of the table where it keeps one (SqlDialect::keptRowCount(), read
    // in one look-up however many rows there are), else by reading them.
    void setEveryRowOf(const QString& table);
    // False with the failure in lastError() when the statement failed. A
    // failure because the connection to the server is gone takes the
    // program's one road for it (the question to connect again or end), once
    // the event loop is back: the rows may be asked for while the grid
    // paints. The source reads nothing more; after a reconnect the windows
    // list their rows again (a row-change notice for every table).
    bool ok() const { return m_error.isEmpty(); }
    QString lastError() const { return m_error; }
    bool connectionLost() const { return m_lost; }
    // Statements run so far (reads, counts and look-ups), and the rows the
    // server stepped over (OFFSET) to reach the pages asked for (for tests
    // that check the paging).
    int statementsRun() const { return m_runs; }
    qint64 rowsStepped() const { return m_stepped; }
    // The rows positionOf() counted (those between a known row and the row placed).
    qint64 rowsCounted() const { return m_counted; }

    QStringList fieldNames() const override;
    QList<QVariantList> rows(int first, int count) override;
    int rowCount() override;
    void refresh() override;
    bool learnPlaces() override;

    // The row (0-based) whose `column` (the row key) holds `key`, in the rows'
    // order, found from the nearest row whose place is known without counting
    // the rows before it; from the top only when no such row is known. -1 when
    // there is no such row, no row key, or the row's order values hold a NULL
    // (whose place differs between servers).
    int positionOf(const QString& column, const QVariant& key);
    // The same statement, conditions and order as `other`.
    bool sameListing(const SqlStatementSource& other) const;
    // Takes over where the rows of `earlier` (the same listing, read before
    // one row was written: the one whose key is `written`) stood, for
    // positionOf(written): the rows known there stand one place on or back
    // where that row went or left. Used only when the new count differs from
    // the old one by what that one row explains; else forgotten.
    // `listedBefore` says how many of the earlier rows held that key: 0 for a
    // row the save inserted, 1 for one edited in a listing of every row of
    // its table, -1 when unknown (then 1 when its place was known there).
    // While no other connection has changed the database since the earlier
    // count (where the server tells it), the count is that count with the
    // written row's rows of now in place of those of then, not counted again.
    void takePlacesFrom(const SqlStatementSource& earlier, const QVariant& written, int listedBefore = -1);
    // Before the row of `key` is edited from this listing: its order values
    // as they stand, unless its place is known, so that after the write the
    // rows known here stand one place back past where it was.
    // While idle it then learns where that row stands (learnPlaces), unless
    // it knows.
    void noteRowBeforeWrite(const QVariant& key);
    // After this program wrote the row of `key` (no other row of the
    // listing's tables told changed since it was read): its place, when it
    // stands where it stood, the count holding too: its place was known, its
    // order values are those it had there, and no other connection has
    // changed the database since the rows were counted (where the server
    // tells it). The row there is read again when it is next asked for.
    // -1 where the rows must be listed again.
    int placeKept(const QVariant& key);
    // After this program inserted the row of `key`, since the rows were
    // read (no other row told changed since): its place among the rows
    // known, found as positionOf() finds it, the rows from there one place
    // on and the count one more, when no other connection has changed the
    // database since the rows were counted (where the server tells it). -1
    // where the rows must be listed again (the row is not in the listing).
    int placeInserted(const QVariant& key);

private:
    struct Plan {
        bool forward = true;
        int place = -1; // the known row read from; -1: the top or the end
        bool inclusive = false;
        int skip = 0;
    };
    bool keyed() const { return !m_rowKey.isEmpty() && !m_order.isEmpty(); }
    // The statement's rows with the order's values after them.
    // `last`: one more column after them (the mark).
    QString selectWithOrderValues(const QString& condition, const QString& last = {}) const;
    // Runs `sql` into m_statement, reporting a failure as the reads do.
    bool execute(const QString& sql, const QVariantList& params);
    // Runs the statement `statement` makes of the mark's column (when
    // `wanted` and the database gives one: `marked`), or of none when the
    // database cannot give it.
    bool executeMarked(const std::function<QString(const QString& markColumn)>& statement,
                       const QVariantList& params, bool wanted, bool* marked);
    // The first page, which also names the fields and, short, counts the rows.
    bool readHead() const;
    // Reads `count` rows (fewer at the end) by `plan`; the order's values of
    // each row into `values`, the mark of other connections' commits, read
    // with them, into `mark` (none when no row came).
    QList<QVariantList> read(const Plan& plan, int first, int count, QList<QVariantList>* values = nullptr,
                             QVariant* mark = nullptr);
    Plan nearestPlan(int first, int count) const;
    // The order's values of the row `plan` reaches (its skip from its place);
    // empty when there is none or one of them is NULL.
    QVariantList orderValuesAt(const Plan& plan);
    // The first `count` values of the statement's next row, when it `ran`;
    // empty when there is none or one of them is NULL. The statement goes.
    // `after`: the value after them (the mark), when asked.
    QVariantList takeOrderValues(bool ran, qsizetype count, QVariant* after = nullptr);
    void rememberPlace(int row, const QVariantList& values, bool anchor = false);
    void trimPlaces(int around);
    // A value of the order as a parameter: a whole number as an integer, so
    // that it meets an integer column as one (an index is used).
    static QVariant asParameter(const QVariant& value);
    // `count` rows from `first` without a row key: OFFSET windows from the top.
    QList<QVariantList> rowsFromTop(int first, int count);
    bool openWindow(int offset, int wanted);
    // "(select) grid_rows WHERE ..." with `condition` added to the source's own.
    QString fromClause(const QString& condition) const;
    // `mark`: the mark of other connections' commits, read with the count.
    qint64 countWhere(const QList<ListOrder::Condition>& conditions, const QVariantList& extra = {},
                      QVariant* mark = nullptr);
    // The mark of other connections' commits to the tables read, as a
    // column of a statement that reads the rows ("" where the database keeps
    // none).
    QString markExpression() const;
    // The count the database keeps of the rows of setEveryRowOf()'s table; -1
    // where it keeps none. `mark` as countWhere's.
    qint64 keptCount(QVariant* mark);
    // The count of the earlier listing carried over a save (takePlacesFrom);
    // -1 where it must be counted again.
    qint64 carriedCount();
    // The order's values of the row whose key is `key`, as parameters; empty
    // when there is none or one of them is NULL. `mark`: the mark, read in
    // the same statement.
    QVariantList orderValuesOf(const QVariant& key, QVariant* mark = nullptr);
    // positionOf() from the row's order values when they are known (else read).
    int positionWith(const QString& column, const QVariant& key, const QVariantList& values);
    // The term of the order that is the row key.
    int keyTerm() const;
    // How many of `known` (in the order) stand before the order values
    // `values`: those of the row of `key` as it stands, or (no key) values
    // no row need hold now. -1 when a statement failed.
    qsizetype knownBefore(const QList<QPair<int, QVariantList>>& known, const QVariantList& values,
                          const QVariant& key);
    // Whether the server orders `values` (a row's values of the order) as
    // ListOrder::compareInByteOrder() compares them: each is a number, or a
    // text of a term the server orders by its UTF-8 bytes.
    bool textsInByteOrder(const QVariantList& values) const;
    void applyOrder();

    QString m_select;
    QVariantList m_selectParams;
    SqlCondition m_where;
    QString m_orderBy;
    QHash<QString, QStringList> m_orderKeys;
    QString m_rowKey;
    QString m_everyRowOf;
    ListOrder m_order;
    odbc::Connection* m_connection;
    std::unique_ptr<odbc::Statement> m_statement;
    mutable QStringList m_names;
    // The first rows, read when the source is first asked for anything.
    mutable QList<QVariantList> m_head;
    mutable bool m_headRead = false;
    int m_count = -1;
    // The mark of other connections' commits as the rows were counted, and
    // as the first page was read (SqlDialect::othersChangesMark).
    mutable QVariant m_countMark;
    mutable QVariant m_headMark;
    QStringList m_changeTables;
    bool m_marksUnavailable = false;
    // Rows whose order values are known, by place; those learned while idle
    // (every so many rows) are kept, the others only near the last pages read.
    QMap<int, QVariantList> m_places;
    QSet<int> m_anchors;
    int m_lastAnchor = -1;
    bool m_learned = false;
    // What takePlacesFrom() took over.
    QMap<int, QVariantList> m_earlierPlaces;
    QSet<int> m_earlierAnchors;
    int m_earlierCount = -1;
    QStringList m_earlierNames;
    bool m_carryTried = false;
    QVariant m_earlierMark;
    int m_writtenListedBefore = -1;
    bool m_earlierLearned = false;
    QVariant m_written;
    QVariantList m_writtenValuesThen; // its order values before the write, when its place was unknown
    // The row placeInserted() placed beyond the first page, as read there,
    // until anything else is placed or read afresh.
    int m_placedRow = -1;
    QVariantList m_placedValues;
    // noteRowBeforeWrite()'s row.
    QVariant m_heldKey;
    QVariantList m_heldValues;
    int m_heldPlace = -1;
    bool m_heldSought = false;
    // The open window of the reads without a row key.
    int m_next = -1;
    int m_windowEnd = 0;
    int m_window = 0;
    bool m_atEnd = false;
    int m_runs = 0;
    qint64 m_stepped = 0;
    qint64 m_counted = 0;
    mutable QString m_error;
    mutable bool m_lost = false;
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
