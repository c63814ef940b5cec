#include "grid/GridSource.h"

#include <climits>

#include <QCoreApplication>

#include "platform/dbf/DbfTable.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"
#include "platform/odbc/OdbcResultSet.h"

QVariant GridRecord::value(const QString& field) const
{
    if (!m_names || !m_values)
        return {};
    for (int i = 0; i < m_names->size(); ++i)
        if (m_names->at(i).compare(field, Qt::CaseInsensitive) == 0)
            return m_values->value(i);
    return {};
}

int GridSource::fieldIndex(const QString& name) const
{
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// --- SQL statement ---------------------------------------------------------

namespace {
constexpr int kFirstWindow = 256;    // a few screens of rows
constexpr int kLargestWindow = 8192; // what a driver holds at most for one statement
} // namespace

SqlStatementSource::SqlStatementSource(const QString& select, const SqlCondition& where,
                                       odbc::Connection* connection)
    : m_select(select), m_where(where), m_connection(connection ? connection : appSqlConnection())
{
}

SqlStatementSource::SqlStatementSource(const QString& select, const QVariantList& selectParams,
                                       const SqlCondition& where, odbc::Connection* connection)
    : SqlStatementSource(select, where, connection)
{
    m_selectParams = selectParams;
}

SqlStatementSource::~SqlStatementSource() = default;

bool SqlStatementSource::setOrderBy(const QString& orderBy, const QHash<QString, QStringList>& keys)
{
    const QString checked = checkedOrderBy(orderBy);
    if (!orderBy.trimmed().isEmpty() && checked.isEmpty())
        return false;
    m_orderBy = checked;
    m_orderKeys = keys;
    m_statement.reset();
    m_next = -1;
    m_anchorRow = -1;
    m_anchorCondition.clear();
    m_anchorParams.clear();
    m_beforeCondition.clear();
    m_beforeParams.clear();
    return true;
}

QList<SqlStatementSource::OrderTerm> SqlStatementSource::orderTerms() const
{
    QList<OrderTerm> terms;
    for (const QString& term : orderKeysExpanded(m_orderBy, m_orderKeys).split(QStringLiteral(", "))) {
        OrderTerm t{term, term.endsWith(QLatin1String(" DESC"))};
        if (t.descending)
            t.expression.chop(5);
        else if (t.expression.endsWith(QLatin1String(" ASC")))
            t.expression.chop(4);
        terms << t;
    }
    return terms;
}

bool SqlStatementSource::nullsFirst(bool descending) const
{
    // SQLite takes NULL as the smallest value, PostgreSQL as the largest.
    const bool smallest = SqlDialect::forConnection(*m_connection).kind() == SqlDialect::Kind::SQLite;
    return smallest != descending;
}

bool SqlStatementSource::execute(const QString& sql, const QVariantList& params)
{
    m_statement.reset();
    m_next = -1;
    m_atEnd = false;
    if (m_lost)
        return false; // told once; after a reconnect the window lists its rows from a new source
    m_error.clear();
    if (!m_connection) {
        m_error = QStringLiteral("no connection");
        return false;
    }
    if (!m_where.isValid()) {
        m_error = QStringLiteral("invalid condition");
        return false;
    }
    m_statement = std::make_unique<odbc::Statement>(*m_connection);
    const bool ok = m_statement->execute(sql, params);
    if (!m_connection->isLost())
        m_connection->finishImplicit(ok);
    if (!ok) {
        odbc::Error error = m_statement->lastError();
        m_error = error.message();
        m_statement.reset();
        if (sqlConnectionLost(error) || m_connection->isLost()) {
            m_lost = true;
            if (!sqlConnectionLost(error))
                error = odbc::Error::local(QStringLiteral("08S01"), error.message());
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [error, sql] { reportSqlFailure(error, sql, true); },
                Qt::QueuedConnection);
        }
        return false;
    }
    m_names = m_statement->columnNames();
    return true;
}

bool SqlStatementSource::open(int offset, int wanted)
{
    if (!m_connection)
        return execute(QString(), {}); // its failure
    const SqlDialect& dialect = SqlDialect::forConnection(*m_connection);
    // From a placed row on, the rows are those not before it: the server
    // seeks them instead of stepping over every row before the window.
    const bool anchored = m_anchorRow > 0 && offset >= m_anchorRow;
    QString sql = QStringLiteral("SELECT * FROM ") + fromClause(anchored ? m_anchorCondition : QString());
    if (!m_orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderKeysExpanded(m_orderBy, m_orderKeys);
    // Drivers that build a statement's whole result before the first fetch
    // (the SQLite driver inside a transaction, psqlodbc by default) would read
    // every row to show one page: the statement asks for a window of rows,
    // small at first and growing while the user reads on in order. (Every
    // first window has the same size: the server's order among rows with
    // equal values may follow the window asked for.)
    if (offset == m_windowEnd && m_window > 0)
        m_window = qMin(m_window * 2, kLargestWindow);
    else
        m_window = qBound(kFirstWindow, wanted, kLargestWindow);
    sql += dialect.limitClause(m_window);
    if (const int skipped = anchored ? offset - m_anchorRow : offset; skipped > 0) {
        sql += QStringLiteral(" OFFSET %1").arg(skipped);
        m_stepped += skipped;
    }
    ++m_runs;
    if (!execute(sql, m_selectParams + m_where.params() + (anchored ? m_anchorParams : QVariantList())))
        return false;
    m_next = offset;
    m_windowEnd = offset + m_window;
    return true;
}

bool SqlStatementSource::readsBackwards(int first) const
{
    // Nearer the placed row than the top: stepping back from the row costs
    // less than stepping over every row from the top.
    return m_anchorRow > 0 && first >= 0 && first < m_anchorRow && m_anchorRow - first < first;
}

QList<QVariantList> SqlStatementSource::rowsBefore(int first, int count)
{
    // The rows before the placed row in the reversed order: its neighbour
    // first. The window ends at `first`, counted back from the row.
    QList<QVariantList> result;
    QStringList reversed;
    for (const OrderTerm& term : orderTerms())
        reversed << term.expression + (term.descending ? QString() : QStringLiteral(" DESC"));
    const int skipped = m_anchorRow - first - count;
    QString sql = QStringLiteral("SELECT * FROM ") + fromClause(m_beforeCondition) + QStringLiteral(" ORDER BY ") +
                  reversed.join(QStringLiteral(", ")) +
                  SqlDialect::forConnection(*m_connection).limitClause(count);
    if (skipped > 0) {
        sql += QStringLiteral(" OFFSET %1").arg(skipped);
        m_stepped += skipped;
    }
    ++m_runs;
    if (!execute(sql, m_selectParams + m_where.params() + m_beforeParams))
        return result;
    while (int(result.size()) < count && m_statement->next()) {
        const QVector<QVariant>& row = m_statement->row();
        result.prepend(QVariantList(row.begin(), row.end()));
    }
    m_statement.reset(); // the cursor of the rows from the row on is opened again when asked for
    m_next = -1;
    m_window = 0;
    return result;
}

QString SqlStatementSource::fromClause(const QString& condition) const
{
    const SqlDialect& dialect = SqlDialect::forConnection(*m_connection);
    QString from = QStringLiteral("(%1) grid_rows").arg(dialect.normalize(m_select));
    QStringList conditions;
    if (!m_where.isEmpty())
        conditions << QStringLiteral("(") + m_where.text() + QLatin1Char(')');
    if (!condition.isEmpty())
        conditions << QStringLiteral("(") + condition + QLatin1Char(')');
    if (!conditions.isEmpty())
        from += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return from;
}

int SqlStatementSource::positionOf(const QString& column, const QVariant& key)
{
    if (!m_connection || !m_where.isValid() || !isSqlIdentifier(column) || m_orderBy.isEmpty() || !key.isValid())
        return -1;
    const QList<OrderTerm> terms = orderTerms();
    const QVariantList params = m_selectParams + m_where.params();
    // The row's own values of the order.
    QVariantList values;
    {
        QStringList expressions;
        for (const OrderTerm& term : terms)
            expressions << term.expression;
        odbc::Statement row(*m_connection);
        const QString sql = QStringLiteral("SELECT %1 FROM %2")
                                .arg(expressions.join(QStringLiteral(", ")),
                                     fromClause(column + QStringLiteral(" = ?")));
        if (row.execute(sql, params + QVariantList{key}) && row.next())
            for (int i = 0; i < terms.size(); ++i)
                values << row.value(i);
        row.closeCursor();
        if (!m_connection->isLost())
            m_connection->finishImplicit(true);
    }
    if (values.size() != terms.size())
        return -1;
    for (const QVariant& value : std::as_const(values))
        if (value.isNull())
            return -1;
    // The rows before it, counted term by term so that an index on the order
    // serves each count: those equal on the terms before term i and before it
    // on term i (a NULL too, where the server puts NULL first); and the rows
    // that share all its values.
    QStringList counts;
    QVariantList countParams;
    const auto count = [&](const QString& condition, const QVariantList& conditionParams) {
        counts << QStringLiteral("(SELECT COUNT(*) FROM %1)").arg(fromClause(condition));
        countParams << params << conditionParams;
    };
    QStringList equal;
    QVariantList equalParams;
    for (int i = 0; i < terms.size(); ++i) {
        const OrderTerm& term = terms.at(i);
        const QString prefix = equal.isEmpty() ? QString() : equal.join(QStringLiteral(" AND ")) + QStringLiteral(" AND ");
        count(prefix + term.expression + (term.descending ? QStringLiteral(" > ?") : QStringLiteral(" < ?")),
              equalParams + QVariantList{values.at(i)});
        if (nullsFirst(term.descending))
            count(prefix + term.expression + QStringLiteral(" IS NULL"), equalParams);
        equal << term.expression + QStringLiteral(" = ?");
        equalParams << values.at(i);
    }
    // Its values, the last as a closed range: a column equal to a value would
    // let SQLite put the value in place of the column inside the terms before
    // (an expression over that column), which the index then no longer serves.
    const OrderTerm& last = terms.last();
    QStringList same = equal.mid(0, equal.size() - 1);
    same << QStringLiteral("%1 >= ? AND %1 <= ?").arg(last.expression);
    const QVariantList sameParams = params + equalParams + QVariantList{values.last()};
    const QString sql = QStringLiteral("SELECT %1, (SELECT COUNT(*) FROM %2)")
                            .arg(counts.join(QStringLiteral(" + ")), fromClause(same.join(QStringLiteral(" AND "))));
    qint64 first = -1;
    qint64 sharing = 0;
    {
        odbc::Statement counted(*m_connection);
        if (counted.execute(sql, countParams + sameParams) && counted.next()) {
            first = counted.getInt64(0);
            sharing = counted.getInt64(1);
        }
        counted.closeCursor();
        if (!m_connection->isLost())
            m_connection->finishImplicit(true);
    }
    if (first < 0 || first > INT_MAX || sharing < 1)
        return -1;
    // The rows from it on: not before it on the first term, and past it there
    // or not before it on the next, and so on (a NULL too, where the server
    // puts NULL last).
    QString from;
    QVariantList fromParams;
    for (qsizetype i = terms.size() - 1; i >= 0; --i) {
        const OrderTerm& term = terms.at(i);
        const QString atLeast = term.expression + (term.descending ? QStringLiteral(" <= ?") : QStringLiteral(" >= ?"));
        QString condition = atLeast;
        QVariantList conditionParams{values.at(i)};
        if (!from.isEmpty()) {
            condition += QStringLiteral(" AND (%1 %2 ? OR (%3))")
                             .arg(term.expression, term.descending ? u"<" : u">", from);
            conditionParams << values.at(i) << fromParams;
        }
        if (!nullsFirst(term.descending)) {
            condition = QStringLiteral("%1 IS NULL OR (%2)").arg(term.expression, condition);
        }
        from = condition;
        fromParams = conditionParams;
    }
    // The rows before it, the same way round: before it on the first term,
    // or equal there and before it on the next, and so on, the last strictly
    // (a NULL too, where the server puts NULL first; but not on the first
    // term, where "IS NULL OR" would keep the index from serving the range:
    // those rows stand at the top, beyond the rows read back, see rows()).
    QString before;
    QVariantList beforeParams;
    for (qsizetype i = terms.size() - 1; i >= 0; --i) {
        const OrderTerm& term = terms.at(i);
        const QString below = term.descending ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
        QString condition;
        QVariantList conditionParams{values.at(i)};
        if (before.isEmpty()) {
            condition = term.expression + below;
        } else {
            condition = term.expression + (term.descending ? QStringLiteral(" >= ?") : QStringLiteral(" <= ?")) +
                        QStringLiteral(" AND (%1%2 OR (%3))").arg(term.expression, below, before);
            conditionParams << values.at(i) << beforeParams;
        }
        if (i > 0 && nullsFirst(term.descending))
            condition = QStringLiteral("%1 IS NULL OR (%2)").arg(term.expression, condition);
        before = condition;
        beforeParams = conditionParams;
    }
    m_anchorRow = int(first);
    m_anchorCondition = from;
    m_anchorParams = fromParams;
    m_beforeCondition = before;
    m_beforeParams = beforeParams;
    m_statement.reset();
    m_next = -1;
    if (sharing == 1)
        return int(first); // it alone has its values: it stands right after the rows before it
    // Among the rows with the same values, from there on.
    const int keyColumn = fieldIndex(column);
    if (keyColumn < 0)
        return -1;
    const QString wanted = key.toString().trimmed();
    int row = int(first);
    for (int step = 0; step < 4; ++step) {
        const QList<QVariantList> page = rows(row, kFirstWindow);
        for (int i = 0; i < page.size(); ++i)
            if (page.at(i).value(keyColumn).toString().trimmed() == wanted)
                return row + i;
        if (page.size() < kFirstWindow)
            break;
        row += int(page.size());
    }
    return -1;
}

QStringList SqlStatementSource::fieldNames() const
{
    // The names alone: a statement that reads no row, so that a grid bound
    // to the source and sent straight to a row reads no page at the top.
    if (m_names.isEmpty() && !m_statement && m_connection) {
        auto* self = const_cast<SqlStatementSource*>(this);
        if (self->execute(QStringLiteral("SELECT * FROM ") + fromClause(QString()) +
                              SqlDialect::forConnection(*m_connection).limitClause(0),
                          m_selectParams + m_where.params()))
            self->m_statement.reset();
    }
    return m_names;
}

QList<QVariantList> SqlStatementSource::rows(int first, int count)
{
    QList<QVariantList> result;
    if (first < 0 || count <= 0)
        return result;
    if (readsBackwards(first)) {
        const int before = qMin(count, m_anchorRow - first);
        result = rowsBefore(first, before);
        if (int(result.size()) == before) {
            if (count > before)
                result += rows(m_anchorRow, count - before);
            return result;
        }
        // Fewer: the page reaches the rows without a value of the order's
        // first term at the top (or rows went meanwhile); it is read from the top.
        result.clear();
    }
    if (!m_statement || first != m_next) {
        if (!open(first, count))
            return result;
    }
    while (int(result.size()) < count && !m_atEnd) {
        if (!m_statement->next()) {
            const int next = first + int(result.size());
            if (next == m_windowEnd && m_statement->atEnd()) {
                if (open(next)) // the window was full: the rows go on in the next one
                    continue;
                break;
            }
            m_atEnd = true;
            break;
        }
        const QVector<QVariant>& row = m_statement->row();
        result.append(QVariantList(row.begin(), row.end()));
    }
    m_next = first + int(result.size());
    if (m_atEnd)
        m_statement.reset(); // every row is read: the cursor goes
    return result;
}

// --- table class -----------------------------------------------------------

QStringList SqlTableSource::fieldNames() const
{
    QStringList names;
    for (int i = 1; i <= m_table.FCount(); ++i)
        names << m_table.FieldName(i);
    return names;
}

QList<QVariantList> SqlTableSource::rows(int first, int count)
{
    QList<QVariantList> result;
    if (!m_table.isOpen() || first < 0)
        return result;
    const qint64 kept = m_table.RecNo();
    m_table.SuspendNotification();
    if (m_table.GoTo(first + 1)) {
        while (int(result.size()) < count && m_table.Found()) {
            QVariantList row;
            for (int i = 1; i <= m_table.FCount(); ++i)
                row << m_table.FieldGet(i);
            result << row;
            m_table.odbc::ResultSet::Skip(1);
        }
    }
    if (!m_table.GoTo(kept)) { // it stood at the end
        m_table.GoBottom();
        m_table.odbc::ResultSet::Skip(1);
    }
    m_table.ResetNotification();
    return result;
}

// --- DBF table -------------------------------------------------------------

QStringList DbfTableSource::fieldNames() const
{
    QStringList names;
    for (int i = 1; i <= m_table.fieldCount(); ++i)
        names << m_table.fieldName(i);
    return names;
}

QList<QVariantList> DbfTableSource::rows(int first, int count)
{
    QList<QVariantList> result;
    if (!m_table.isOpen() || first < 0)
        return result;
    const qint64 kept = m_table.recNo();
    const bool keptEof = m_table.eof();
    m_table.goTop();
    if (first > 0)
        m_table.skip(first);
    while (int(result.size()) < count && !m_table.eof()) {
        QVariantList row;
        for (int i = 1; i <= m_table.fieldCount(); ++i)
            row << m_table.fieldGet(i);
        result << row;
        m_table.skip(1);
    }
    if (keptEof) {
        m_table.goBottom();
        m_table.skip(1);
    } else {
        m_table.goTo(kept);
    }
    return result;
}
