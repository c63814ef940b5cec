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
    return true;
}

bool SqlStatementSource::open(int offset)
{
    if (m_lost)
        return false; // told once; the program is ending
    m_statement.reset();
    m_next = -1;
    m_atEnd = false;
    m_error.clear();
    if (!m_connection) {
        m_error = QStringLiteral("no connection");
        return false;
    }
    if (!m_where.isValid()) {
        m_error = QStringLiteral("invalid condition");
        return false;
    }
    const SqlDialect& dialect = SqlDialect::forConnection(*m_connection);
    QString sql = QStringLiteral("SELECT * FROM (%1) grid_rows").arg(dialect.normalize(m_select));
    if (!m_where.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_where.text();
    if (!m_orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderKeysExpanded(m_orderBy, m_orderKeys);
    // Drivers that build a statement's whole result before the first fetch
    // (the SQLite driver inside a transaction, psqlodbc by default) would read
    // every row to show one page: the statement asks for a window of rows,
    // small at first and growing while the user reads on in order.
    m_window = offset == m_windowEnd && m_window > 0 ? qMin(m_window * 2, kLargestWindow) : kFirstWindow;
    sql += dialect.limitClause(m_window);
    if (offset > 0)
        sql += QStringLiteral(" OFFSET %1").arg(offset);
    m_statement = std::make_unique<odbc::Statement>(*m_connection);
    ++m_runs;
    const bool ok = m_statement->execute(sql, m_selectParams + m_where.params());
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
    m_next = offset;
    m_windowEnd = offset + m_window;
    return true;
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
    // The order's terms: an expression (the program's own) and its direction.
    QStringList expressions;
    QList<bool> descending;
    for (const QString& term : orderKeysExpanded(m_orderBy, m_orderKeys).split(QStringLiteral(", "))) {
        const bool desc = term.endsWith(QLatin1String(" DESC"));
        QString expression = term;
        if (desc)
            expression.chop(5);
        else if (expression.endsWith(QLatin1String(" ASC")))
            expression.chop(4);
        expressions << expression;
        descending << desc;
    }
    const QVariantList params = m_selectParams + m_where.params();
    // The row's own values of the order.
    QVariantList values;
    {
        odbc::Statement row(*m_connection);
        const QString sql = QStringLiteral("SELECT %1 FROM %2")
                                .arg(expressions.join(QStringLiteral(", ")),
                                     fromClause(column + QStringLiteral(" = ?")));
        if (row.execute(sql, params + QVariantList{key}) && row.next())
            for (int i = 0; i < expressions.size(); ++i)
                values << row.value(i);
        row.closeCursor();
        if (!m_connection->isLost())
            m_connection->finishImplicit(true);
    }
    if (values.size() != expressions.size())
        return -1;
    for (const QVariant& value : std::as_const(values))
        if (value.isNull())
            return -1;
    // The rows before it: a row value compared where every term runs the same
    // way (an index serves it), else term by term.
    QString before;
    QVariantList beforeParams;
    if (!descending.contains(!descending.first())) {
        const QString markers = QStringList(expressions.size(), QStringLiteral("?")).join(QStringLiteral(", "));
        before = expressions.size() == 1
                     ? QStringLiteral("%1 %2 ?").arg(expressions.first(), descending.first() ? u">" : u"<")
                     : QStringLiteral("(%1) %2 (%3)")
                           .arg(expressions.join(QStringLiteral(", ")), descending.first() ? u">" : u"<", markers);
        beforeParams = values;
    } else {
        QStringList alternatives;
        for (int i = 0; i < expressions.size(); ++i) {
            QStringList parts;
            for (int j = 0; j < i; ++j) {
                parts << expressions.at(j) + QStringLiteral(" = ?");
                beforeParams << values.at(j);
            }
            parts << expressions.at(i) + (descending.at(i) ? QStringLiteral(" > ?") : QStringLiteral(" < ?"));
            beforeParams << values.at(i);
            alternatives << QStringLiteral("(") + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        }
        before = alternatives.join(QStringLiteral(" OR "));
    }
    qint64 first = -1;
    {
        odbc::Statement count(*m_connection);
        if (count.execute(QStringLiteral("SELECT COUNT(*) FROM ") + fromClause(before), params + beforeParams)
            && count.next())
            first = count.getInt64(0);
        count.closeCursor();
        if (!m_connection->isLost())
            m_connection->finishImplicit(true);
    }
    if (first < 0 || first > INT_MAX)
        return -1;
    // The row is among those with the same values of the order, from there on.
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
    if (m_names.isEmpty() && !m_statement)
        const_cast<SqlStatementSource*>(this)->open(0);
    return m_names;
}

QList<QVariantList> SqlStatementSource::rows(int first, int count)
{
    QList<QVariantList> result;
    if (first < 0 || count <= 0)
        return result;
    if (!m_statement || first != m_next) {
        if (!open(first))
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
