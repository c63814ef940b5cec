// SqlStatementSource: a listed statement read a page at a time (GridSource.h).
#include <algorithm>
#include <climits>

#include <QCoreApplication>
#include <QSet>

#include "core/VariantValues.h"
#include "grid/GridSource.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"

namespace {
constexpr int kHead = 256;           // the first page: a few screens of rows
constexpr int kLargestWindow = 8192; // what a driver holds at most for one statement
constexpr int kReadPlaces = 512;     // rows known near the pages read, besides those learned
constexpr int kLearnFrom = 20000;    // rows from which a list learns its places while idle
constexpr int kLearnedPlaces = 128;  // places learned over the whole list, at most
constexpr int kComparedPlaces = 160; // places a saved row is compared with, at most
constexpr int kComparedAtOnce = 12;  // of them in one statement to a server: 160 in two
constexpr int kWalkedOverTheIndex = 64; // rows beyond which a page's first row is sought over the index alone

// Rows between two places learned while idle: a jump walks at most half of them.
int learningStep(int count)
{
    return qMax(2048, (count + kLearnedPlaces - 1) / kLearnedPlaces);
}

bool holdsNull(const QVariantList& values)
{
    for (const QVariant& value : values)
        if (value.isNull())
            return true;
    return false;
}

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
    applyOrder();
    return true;
}

void SqlStatementSource::setChangeTables(const QStringList& tables)
{
    m_changeTables = tables;
}

void SqlStatementSource::setRowKey(const QString& column)
{
    m_rowKey = isSqlIdentifier(column) ? column : QString();
    applyOrder();
}

void SqlStatementSource::setEveryRowOf(const QString& table)
{
    m_everyRowOf = isSqlIdentifier(table) ? table : QString();
}

void SqlStatementSource::applyOrder()
{
    QList<ListOrder::Term> terms = ListOrder::termsOf(orderKeysExpanded(m_orderBy, m_orderKeys));
    if (!m_rowKey.isEmpty()) {
        bool whole = false;
        for (const ListOrder::Term& term : std::as_const(terms))
            whole = whole || term.expression.compare(m_rowKey, Qt::CaseInsensitive) == 0;
        if (!whole)
            terms << ListOrder::Term{m_rowKey, false};
    }
    const bool smallest =
        m_connection && SqlDialect::forConnection(*m_connection).kind() == SqlDialect::Kind::SQLite;
    m_order = ListOrder(terms, smallest);
    refresh();
}

void SqlStatementSource::refresh()
{
    m_statement.reset();
    m_head.clear();
    m_headRead = false;
    m_count = -1;
    m_countMark = QVariant();
    m_headMark = QVariant();
    m_places.clear();
    m_anchors.clear();
    m_lastAnchor = -1;
    m_learned = false;
    m_next = -1;
    m_window = 0;
    m_atEnd = false;
    m_placedRow = -1;
}

bool SqlStatementSource::sameListing(const SqlStatementSource& other) const
{
    return m_select == other.m_select && m_selectParams == other.m_selectParams &&
           m_where.text() == other.m_where.text() && m_where.params() == other.m_where.params() &&
           m_order.orderBy() == other.m_order.orderBy() && m_rowKey == other.m_rowKey &&
           m_changeTables == other.m_changeTables && m_connection == other.m_connection;
}

void SqlStatementSource::takePlacesFrom(const SqlStatementSource& earlier, const QVariant& written,
                                        int listedBefore)
{
    if (!sameListing(earlier) || earlier.m_count < 0 || !written.isValid())
        return;
    m_earlierPlaces = earlier.m_places;
    m_earlierAnchors = earlier.m_anchors;
    m_earlierCount = earlier.m_count;
    m_earlierNames = earlier.m_names;
    m_earlierMark = earlier.m_countMark;
    m_writtenListedBefore = listedBefore;
    m_earlierLearned = earlier.m_learned;
    m_written = written;
    m_writtenValuesThen.clear();
    if (earlier.m_heldKey.isValid() && earlier.m_heldKey.toString().trimmed() == written.toString().trimmed()) {
        m_writtenValuesThen = earlier.m_heldValues;
        if (earlier.m_heldPlace >= 0) // learned while the row was edited
            m_earlierPlaces.insert(earlier.m_heldPlace, earlier.m_heldValues);
    }
}

void SqlStatementSource::noteRowBeforeWrite(const QVariant& key)
{
    m_heldKey = QVariant();
    m_heldValues.clear();
    m_heldPlace = -1;
    m_heldSought = false;
    if (!keyed() || m_lost || !key.isValid() || m_count < 0)
        return;
    const int term = keyTerm();
    const QString wanted = key.toString().trimmed();
    for (const QVariantList& values : std::as_const(m_places))
        if (values.value(term).toString().trimmed() == wanted)
            return; // its place is known: the places say where it stood
    m_heldValues = orderValuesOf(key);
    if (!m_heldValues.isEmpty())
        m_heldKey = key;
}

int SqlStatementSource::keyTerm() const
{
    for (int i = 0; i < m_order.terms().size(); ++i)
        if (m_order.terms().at(i).expression.compare(m_rowKey, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariantList SqlStatementSource::orderValuesOf(const QVariant& key, QVariant* mark)
{
    QStringList expressions;
    for (const ListOrder::Term& term : m_order.terms())
        expressions << term.expression;
    bool marked = false;
    const bool ran = executeMarked(
        [&](const QString& markColumn) {
            return QStringLiteral("SELECT %1%2 FROM %3")
                .arg(expressions.join(QStringLiteral(", ")),
                     markColumn.isEmpty() ? QString() : QStringLiteral(", ") + markColumn,
                     fromClause(m_rowKey + QStringLiteral(" = ?")));
        },
        m_selectParams + m_where.params() + QVariantList{key}, mark != nullptr, &marked);
    const QVariantList values = takeOrderValues(ran, expressions.size(), marked ? mark : nullptr);
    QVariantList params;
    for (const QVariant& value : std::as_const(values))
        params << asParameter(value);
    return params;
}

qsizetype SqlStatementSource::knownBefore(const QList<QPair<int, QVariantList>>& known, const QVariantList& values,
                                          const QVariant& key)
{
    // Each statement reads one row, or a few by their keys, once, and asks of
    // it side by side whether the row of `key` (which holds `values`) stands
    // after each of a few known rows spread over those still in question;
    // without a key, whether each such known row stands before `values`. The
    // first answer "no" narrows the question to the rows between that known
    // row and the one before it. A server answers twelve at a time (two
    // statements for the most known rows compared, where each statement is a
    // round trip); the embedded database one, halving, as each comparison
    // costs it more to prepare than a statement costs to send.
    // The embedded database orders numbers by value and texts in byte order,
    // and so does a server whose order's texts are all in byte order (in
    // UTF-8): the row of `key`, whose values were just read, is compared with
    // the known rows here, with no statement at all.
    const bool embedded =
        m_connection && SqlDialect::forConnection(*m_connection).kind() == SqlDialect::Kind::SQLite;
    // Without a key the known rows are those of a listing read before a
    // write: compared here only while no other connection has written since
    // (else the server tells which of them are gone).
    if ((embedded || textsInByteOrder(values)) &&
        (key.isValid() || (m_countMark.isValid() && m_countMark == m_earlierMark))) {
        qsizetype before = 0;
        bool compared = true;
        for (const auto& row : known) {
            const std::optional<int> c = m_order.compareInByteOrder(values, row.second, !embedded);
            if (!c) {
                compared = false;
                break;
            }
            if (*c > 0)
                ++before;
        }
        if (compared)
            return before;
    }
    const qsizetype atOnce = embedded ? 1 : kComparedAtOnce;
    const int term = keyTerm();
    const QVariantList selected = m_selectParams + m_where.params();
    const auto isTrue = [](const ListOrder::Condition& condition) {
        return QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(condition.text);
    };
    qsizetype below = 0;
    qsizetype above = known.size();
    while (below < above) {
        const qsizetype span = above - below;
        const qsizetype asked = qMin<qsizetype>(span, atOnce);
        QList<qsizetype> probes;
        for (qsizetype i = 1; i <= asked; ++i) // evenly spread; every row when they are few
            probes << below + i * (span + 1) / (asked + 1) - 1;
        QList<bool> after(probes.size(), false);
        if (key.isValid()) {
            QStringList columns;
            QVariantList params;
            for (const qsizetype probe : std::as_const(probes)) {
                const ListOrder::Condition beyond = m_order.beyond(known.at(probe).second, true);
                columns << isTrue(beyond);
                params << beyond.params;
            }
            if (!execute(QStringLiteral("SELECT %1 FROM %2")
                             .arg(columns.join(QStringLiteral(", ")), fromClause(m_rowKey + QStringLiteral(" = ?"))),
                         params + selected + QVariantList{key}))
                return -1;
            if (m_statement->next()) // no row: none stands before it
                for (qsizetype i = 0; i < probes.size(); ++i)
                    after[i] = m_statement->getInt64(int(i)) > 0;
        } else {
            const ListOrder::Condition before = m_order.beyond(values, false);
            QStringList marks;
            QVariantList keys;
            for (const qsizetype probe : std::as_const(probes)) {
                marks << QStringLiteral("?");
                keys << known.at(probe).second.value(term);
            }
            if (!execute(QStringLiteral("SELECT %1, %2 FROM %3")
                             .arg(m_rowKey, isTrue(before),
                                  fromClause(QStringLiteral("%1 IN (%2)").arg(m_rowKey, marks.join(QStringLiteral(", "))))),
                         before.params + selected + keys))
                return -1;
            QSet<QString> standBefore; // a known row gone meanwhile stands nowhere
            while (m_statement->next())
                if (m_statement->getInt64(1) > 0)
                    standBefore.insert(m_statement->getString(0).trimmed());
            for (qsizetype i = 0; i < probes.size(); ++i)
                after[i] = standBefore.contains(keys.at(i).toString().trimmed());
        }
        m_statement.reset();
        const qsizetype passed = after.indexOf(false) < 0 ? probes.size() : after.indexOf(false);
        if (passed > 0)
            below = probes.at(passed - 1) + 1;
        if (passed < probes.size())
            above = probes.at(passed);
    }
    return below;
}

bool SqlStatementSource::textsInByteOrder(const QVariantList& values) const
{
    if (!m_connection || values.size() < m_order.terms().size())
        return false;
    const SqlDialect& dialect = SqlDialect::forConnection(*m_connection);
    for (qsizetype i = 0; i < m_order.terms().size(); ++i)
        if (!isNumberValue(values.at(i)) && !dialect.comparesInByteOrder(*m_connection, m_order.terms().at(i).expression))
            return false;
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

QString SqlStatementSource::selectWithOrderValues(const QString& condition, const QString& last) const
{
    QString sql = QStringLiteral("SELECT grid_rows.*");
    if (keyed())
        for (int i = 0; i < m_order.terms().size(); ++i)
            sql += QStringLiteral(", %1 AS grid_k%2").arg(m_order.terms().at(i).expression).arg(i);
    if (!last.isEmpty())
        sql += QStringLiteral(", ") + last + QStringLiteral(" AS grid_mark");
    return sql + QStringLiteral(" FROM ") + fromClause(condition);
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
    ++m_runs;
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
    return true;
}

QVariant SqlStatementSource::asParameter(const QVariant& value)
{
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        if (number == double(qint64(number)) && qAbs(number) < 1e15)
            return qint64(number);
    }
    return value;
}

void SqlStatementSource::rememberPlace(int row, const QVariantList& values, bool anchor)
{
    if (row < 0 || values.size() != m_order.terms().size() || holdsNull(values))
        return;
    QVariantList params;
    for (const QVariant& value : values)
        params << asParameter(value);
    m_places.insert(row, params);
    if (anchor)
        m_anchors.insert(row);
}

void SqlStatementSource::trimPlaces(int around)
{
    // The rows known near the latest pages stay; the farthest go.
    if (m_places.size() - m_anchors.size() <= kReadPlaces)
        return;
    QList<int> read;
    for (auto it = m_places.cbegin(); it != m_places.cend(); ++it)
        if (!m_anchors.contains(it.key()))
            read << it.key();
    std::sort(read.begin(), read.end(), [around](int a, int b) { return qAbs(a - around) > qAbs(b - around); });
    for (qsizetype i = 0; i < read.size() - kReadPlaces; ++i)
        m_places.remove(read.at(i));
}

bool SqlStatementSource::readHead() const
{
    if (m_headRead)
        return !m_lost && m_error.isEmpty();
    auto* self = const_cast<SqlStatementSource*>(this);
    m_headRead = true;
    if (!m_connection)
        return self->execute(QString(), {}); // its failure
    // After a save the list goes to the saved row: when the count follows
    // from the last listing's, the first page is read only if it is shown.
    if (m_earlierCount >= kHead && !m_earlierNames.isEmpty()) {
        const qint64 carried = self->carriedCount();
        self->m_carryTried = true; // once: else the rows are counted
        if (carried >= 0) {
            self->m_count = int(qMin<qint64>(carried, INT_MAX));
            m_names = m_earlierNames;
            return true;
        }
        if (!m_error.isEmpty() || m_lost)
            return false;
    }
    QList<QVariantList> values;
    Plan top;
    // The mark with the rows, in the same statement; a listing with no rows
    // has none (a saved row is then placed by listing again).
    QVariant mark;
    const QList<QVariantList> rows = self->read(top, 0, kHead, &values, &mark);
    if (!m_error.isEmpty())
        return false;
    m_head = rows;
    m_headMark = mark;
    if (rows.size() < kHead) {
        self->m_count = int(rows.size());
        m_countMark = mark;
    }
    return true;
}

QString SqlStatementSource::markExpression() const
{
    // Not inside a transaction of the program's: a mark the database cannot
    // give would spoil it.
    if (!m_connection || m_lost || m_marksUnavailable || m_connection->inTransaction())
        return {};
    return SqlDialect::forConnection(*m_connection).othersChangesMark(m_changeTables);
}

bool SqlStatementSource::executeMarked(const std::function<QString(const QString& markColumn)>& statement,
                                       const QVariantList& params, bool wanted, bool* marked)
{
    const QString mark = wanted ? markExpression() : QString();
    *marked = !mark.isEmpty();
    if (execute(statement(mark), params) || mark.isEmpty() || m_lost)
        return m_statement != nullptr;
    // A database whose schema keeps no mark (not the program's own): the
    // rows are read without one, and saved rows placed by listing again.
    m_marksUnavailable = true;
    *marked = false;
    return execute(statement(QString()), params);
}

qint64 SqlStatementSource::keptCount(QVariant* mark)
{
    if (m_everyRowOf.isEmpty() || !m_selectParams.isEmpty() || !m_where.isEmpty() || !m_connection || m_lost)
        return -1;
    const QString sql = SqlDialect::forConnection(*m_connection).keptRowCount();
    if (sql.isEmpty())
        return -1;
    // A database below the level that keeps the count, or one without a
    // count of this table, is counted as any statement is. The mark of other
    // connections' commits comes in the same statement, as with a count.
    const QString marked = markExpression();
    ++m_runs;
    odbc::Statement statement(*m_connection);
    const bool ran = statement.execute(QStringLiteral("SELECT (%1)%2").arg(sql, marked.isEmpty() ? QString()
                                                                               : QStringLiteral(", ") + marked),
                                       {m_everyRowOf.toLower()});
    const bool row = ran && statement.next();
    const qint64 kept = row && !statement.value(0).isNull() ? statement.getInt64(0) : -1;
    if (kept >= 0 && !marked.isEmpty())
        *mark = statement.value(1);
    statement.closeCursor();
    if (!m_connection->isLost())
        m_connection->finishImplicit(ran);
    return kept;
}

qint64 SqlStatementSource::carriedCount()
{
    if (m_carryTried || m_earlierCount < 0 || !m_written.isValid() || !m_earlierMark.isValid() || !keyed())
        return -1;
    int before = m_writtenListedBefore;
    if (before < 0) {
        // Listed there when its place or its values were known there.
        const int term = keyTerm();
        const QString wanted = m_written.toString().trimmed();
        for (const QVariantList& values : std::as_const(m_earlierPlaces))
            if (values.value(term).toString().trimmed() == wanted)
                before = 1;
        if (!m_writtenValuesThen.isEmpty())
            before = 1;
        if (before < 0)
            return -1;
    }
    QVariant mark;
    const qint64 now = countWhere({ListOrder::Condition{m_rowKey + QStringLiteral(" = ?"), {m_written}}}, {}, &mark);
    if (now < 0 || mark != m_earlierMark)
        return -1; // another connection changed the database meanwhile
    m_countMark = mark;
    return qMax<qint64>(0, m_earlierCount - before + now);
}

QStringList SqlStatementSource::fieldNames() const
{
    readHead();
    return m_names;
}

int SqlStatementSource::rowCount()
{
    if (m_count >= 0 || !readHead())
        return m_count;
    if (m_count >= 0)
        return m_count;
    if (const qint64 carried = carriedCount(); carried >= 0) {
        m_count = int(qMin<qint64>(carried, INT_MAX));
        return m_count;
    }
    QVariant mark;
    qint64 counted = keptCount(&mark);
    if (counted < 0)
        counted = countWhere({}, {}, &mark);
    if (counted >= 0) {
        m_count = int(qMin<qint64>(counted, INT_MAX));
        // The first page was read before: another connection's commit
        // between the two leaves its rows' places off by what it wrote, which
        // no later mark would tell. The count then holds no mark: a saved
        // row is placed only by listing the rows again.
        m_countMark = !m_headMark.isValid() || mark == m_headMark ? mark : QVariant();
    }
    return m_count;
}

qint64 SqlStatementSource::countWhere(const QList<ListOrder::Condition>& conditions, const QVariantList& extra,
                                      QVariant* mark)
{
    // One count, or the sum of several (each served by the index).
    QStringList counts;
    QVariantList params;
    const QVariantList own = m_selectParams + m_where.params();
    if (conditions.isEmpty()) {
        counts << QStringLiteral("(SELECT COUNT(*) FROM %1)").arg(fromClause(QString()));
        params << own;
    }
    for (const ListOrder::Condition& condition : conditions) {
        counts << QStringLiteral("(SELECT COUNT(*) FROM %1)").arg(fromClause(condition.text));
        params << own << condition.params;
    }
    bool marked = false;
    if (!executeMarked(
            [&](const QString& markColumn) {
                return QStringLiteral("SELECT ") + counts.join(QStringLiteral(" + ")) +
                       (markColumn.isEmpty() ? QString() : QStringLiteral(", ") + markColumn);
            },
            params + extra, mark != nullptr, &marked))
        return -1;
    const bool row = m_statement->next();
    const qint64 counted = row ? m_statement->getInt64(0) : -1;
    if (row && marked)
        *mark = m_statement->value(1);
    m_statement.reset();
    return counted;
}

SqlStatementSource::Plan SqlStatementSource::nearestPlan(int first, int count) const
{
    // The top, the end (read back in the reversed order), or the nearest row
    // known before the page or after it: the one with the fewest rows between.
    Plan best;
    best.skip = first;
    const auto consider = [&best](const Plan& plan) {
        if (plan.skip < best.skip)
            best = plan;
    };
    const int last = first + count - 1;
    if (m_count >= 0)
        consider(Plan{false, -1, false, m_count - 1 - last});
    auto below = m_places.upperBound(first);
    if (below != m_places.cbegin()) {
        --below;
        const int row = below.key();
        consider(row == first ? Plan{true, row, true, 0} : Plan{true, row, false, first - row - 1});
    }
    const auto above = m_places.lowerBound(last);
    if (above != m_places.cend()) {
        const int row = above.key();
        consider(row == last ? Plan{false, row, true, 0} : Plan{false, row, false, row - last - 1});
    }
    return best;
}

QList<QVariantList> SqlStatementSource::read(const Plan& plan, int first, int count, QList<QVariantList>* values,
                                             QVariant* mark)
{
    QList<QVariantList> result;
    ListOrder::Condition condition;
    if (plan.place >= 0)
        condition = m_order.beyond(m_places.value(plan.place), plan.forward, plan.inclusive);
    bool marked = false;
    if (!executeMarked(
            [&](const QString& markColumn) {
                QString sql = selectWithOrderValues(condition.text, markColumn);
                if (!m_order.isEmpty())
                    sql += QStringLiteral(" ORDER BY ") + m_order.orderBy(!plan.forward);
                sql += SqlDialect::forConnection(*m_connection).limitClause(count);
                if (plan.skip > 0)
                    sql += QStringLiteral(" OFFSET %1").arg(plan.skip);
                return sql;
            },
            m_selectParams + m_where.params() + condition.params, mark != nullptr, &marked))
        return result;
    m_stepped += plan.skip;
    const int marks = marked ? 1 : 0;
    const int extra = (keyed() ? int(m_order.terms().size()) : 0) + marks;
    if (m_names.isEmpty())
        m_names = m_statement->columnNames().mid(0, m_statement->columnNames().size() - extra);
    QList<QVariantList> orderValues;
    while (int(result.size()) < count && m_statement->next()) {
        const QVector<QVariant>& row = m_statement->row();
        result.append(QVariantList(row.begin(), row.end() - extra));
        if (extra > marks)
            orderValues.append(QVariantList(row.end() - extra, row.end() - marks));
        if (marks && !mark->isValid())
            *mark = row.last();
    }
    m_statement.reset();
    if (!plan.forward) {
        std::reverse(result.begin(), result.end());
        std::reverse(orderValues.begin(), orderValues.end());
    }
    // Where the rows read stand: certain when the page came whole, or short
    // from the top.
    if (extra > marks && !result.isEmpty() && (int(result.size()) == count || (plan.forward && plan.place < 0)))
    {
        for (int i = 0; i < orderValues.size(); ++i)
            rememberPlace(first + i, orderValues.at(i));
        trimPlaces(first);
    }
    if (values)
        *values = orderValues;
    return result;
}

QList<QVariantList> SqlStatementSource::rows(int first, int count)
{
    if (first < 0 || count <= 0 || !readHead())
        return {};
    if (m_count >= 0)
        count = qMin(count, m_count - first);
    if (count <= 0)
        return {};
    if (first + count <= m_head.size())
        return m_head.mid(first, count);
    if (first < m_head.size()) {
        // The first page's rows as read, the rest after them.
        const int held = int(m_head.size()) - first;
        return m_head.mid(first) + rows(first + held, count - held);
    }
    if (!keyed())
        return rowsFromTop(first, count);
    if (rowCount() < 0)
        return {};
    if (first == m_placedRow && count == 1)
        return {m_placedValues}; // the row just inserted, read as it was placed
    Plan plan = nearestPlan(first, count);
    if (plan.skip > kWalkedOverTheIndex) {
        // A row known inside the page (the row just placed there): the rows
        // before it are read back from it and the rest on from it.
        const auto inside = m_places.upperBound(first);
        if (inside != m_places.cend() && inside.key() < first + count) {
            const int known = inside.key();
            QList<QVariantList> before = rows(first, known - first);
            if (int(before.size()) == known - first && m_error.isEmpty())
                return before + rows(known, first + count - known);
        }
    }
    if (plan.skip > kWalkedOverTheIndex) {
        // Far from every row known: the page's first row (its last, read
        // back) is found over the order's index alone, then the page from it.
        const int target = plan.forward ? first : first + count - 1;
        const QVariantList values = orderValuesAt(plan);
        if (!values.isEmpty()) {
            rememberPlace(target, values);
            plan = Plan{plan.forward, target, true, 0};
        }
    }
    QList<QVariantList> result = read(plan, first, count);
    if (int(result.size()) < count && plan.place >= 0 && m_error.isEmpty()) {
        // Short from a known row: the page reaches the rows without a value
        // of the order's first term at an end (or rows went meanwhile). It is
        // read from that end.
        Plan fromEnd;
        fromEnd.skip = first;
        if (m_count - first - count < first)
            fromEnd = Plan{false, -1, false, m_count - first - count};
        result = read(fromEnd, first, count);
    }
    return result;
}

QVariantList SqlStatementSource::orderValuesAt(const Plan& plan)
{
    // The order's values alone, read from the index that serves the order
    // (in SQLite without reading the rows themselves). From a known row the
    // walk is over the first term alone, so that the server steps over the
    // index without computing the term again for each row: it starts at the
    // rows that share the known row's first term and skips those up to it.
    ListOrder::Condition condition;
    qint64 skip = plan.skip;
    if (plan.place >= 0) {
        const QVariantList& values = m_places.value(plan.place);
        condition = m_order.firstTermBeyond(values.value(0), plan.forward, true);
        const ListOrder::Condition upTo = m_order.beyondOnTheRest(values, !plan.forward, true);
        const qint64 sharing = countWhere({ListOrder::Condition{
            QStringLiteral("(%1) AND (%2)").arg(m_order.firstTermEqual(values.value(0)).text, upTo.text),
            m_order.firstTermEqual(values.value(0)).params + upTo.params}});
        if (sharing < 1)
            return {};
        skip += sharing;
    }
    QStringList expressions;
    for (const ListOrder::Term& term : m_order.terms())
        expressions << term.expression;
    QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3%4")
                      .arg(expressions.join(QStringLiteral(", ")), fromClause(condition.text), m_order.orderBy(!plan.forward),
                           SqlDialect::forConnection(*m_connection).limitClause(1));
    if (skip > 0) {
        sql += QStringLiteral(" OFFSET %1").arg(skip);
        m_stepped += skip;
    }
    return takeOrderValues(execute(sql, m_selectParams + m_where.params() + condition.params), expressions.size());
}

QVariantList SqlStatementSource::takeOrderValues(bool ran, qsizetype count, QVariant* after)
{
    QVariantList values;
    if (ran && m_statement->next()) {
        for (int i = 0; i < count; ++i)
            values << m_statement->value(i);
        if (after)
            *after = m_statement->value(int(count));
    }
    m_statement.reset();
    if (values.size() != count || holdsNull(values))
        return {};
    return values;
}

bool SqlStatementSource::learnPlaces()
{
    if (!keyed() || m_lost)
        return false;
    if (m_heldKey.isValid() && !m_heldSought) {
        // The row being edited from the list first: its save finds it here.
        // Held on its own: the places read stay as they were for a
        // later placing.
        m_heldSought = true;
        const QMap<int, QVariantList> read = m_places;
        m_heldPlace = positionOf(m_rowKey, m_heldKey);
        if (m_heldPlace >= 0)
            m_heldValues = m_places.value(m_heldPlace);
        m_places = read;
        return true;
    }
    if (m_learned)
        return false;
    const int total = rowCount();
    if (total < kLearnFrom || m_places.isEmpty()) {
        m_learned = true;
        return false;
    }
    if (m_lastAnchor < 0) {
        // From the first row known (the first without a NULL in the order).
        m_lastAnchor = m_places.firstKey();
        m_anchors.insert(m_lastAnchor);
        return true;
    }
    const int step = learningStep(total);
    const int target = m_lastAnchor + step;
    if (target >= total) {
        m_learned = true;
        return false;
    }
    const QVariantList values = orderValuesAt(Plan{true, m_lastAnchor, false, step - 1});
    if (values.isEmpty()) {
        m_learned = true; // the rest stand where a walk from here cannot go on
        return false;
    }
    rememberPlace(target, values, true);
    m_lastAnchor = target;
    return true;
}

int SqlStatementSource::positionOf(const QString& column, const QVariant& key)
{
    return positionWith(column, key, {});
}

int SqlStatementSource::positionWith(const QString& column, const QVariant& key, const QVariantList& values)
{
    if (!keyed() || column.compare(m_rowKey, Qt::CaseInsensitive) != 0 || !key.isValid() || rowCount() < 0)
        return -1;
    const QString wanted = key.toString().trimmed();
    const int term = keyTerm();

    // The rows whose places are known, in the order: those of the listing
    // before the row was written, when the count says that row alone changed,
    // else this listing's own.
    QList<QPair<int, QVariantList>> known;
    int left = -1; // where the written row stood before
    const bool taken = m_written.isValid() && m_written.toString().trimmed() == wanted;
    const QMap<int, QVariantList>& places = taken ? m_earlierPlaces : m_places;
    const QSet<int>& anchors = taken ? m_earlierAnchors : m_anchors;
    QList<int> read;
    QVariantList leftValues; // its order values there
    for (auto it = places.cbegin(); it != places.cend(); ++it) {
        if (taken && it.value().value(term).toString().trimmed() == wanted) {
            left = it.key();
            leftValues = it.value();
        }
        else if (!anchors.contains(it.key()))
            read << it.key();
    }
    // Those learned over the whole list, and the rows read spread among the rest.
    QList<int> compared;
    for (const int row : anchors)
        if (row != left && places.contains(row))
            compared << row;
    const qsizetype room = qMax<qsizetype>(0, kComparedPlaces - compared.size());
    for (qsizetype i = 0; i < qMin(room, read.size()); ++i)
        compared << read.at(room >= read.size() ? i : i * (read.size() - 1) / qMax<qsizetype>(1, room - 1));
    std::sort(compared.begin(), compared.end());
    compared.erase(std::unique(compared.begin(), compared.end()), compared.end());
    for (const int row : std::as_const(compared))
        known << qMakePair(row, places.value(row));
    // Whether the earlier listing held the row, and where among the known
    // rows it stood: by its place, or by its values read before the write.
    const bool wasListed = left >= 0 || !m_writtenValuesThen.isEmpty() || m_writtenListedBefore == 1;
    if (taken) {
        if (left < 0)
            leftValues = m_writtenValuesThen;
        // Other rows came or went as well, or where it stood is unknown:
        // the known places are not known here.
        if (m_count - m_earlierCount != (wasListed ? 0 : 1) || (wasListed && leftValues.isEmpty()))
            known.clear();
        m_earlierPlaces.clear();
        m_earlierAnchors.clear();
        m_writtenValuesThen.clear();
        m_written = QVariant();
        if (known.isEmpty())
            m_earlierLearned = false;
    }

    // The row's values of the order.
    const QVariantList params = values.isEmpty() ? orderValuesOf(key) : values;
    if (params.isEmpty())
        return -1;

    // How many of the known rows stood before it and stand before it now:
    // the same when its values are those it had; else asked of the server, a
    // few known rows at a time (knownBefore).
    const bool same = taken && wasListed && !known.isEmpty() && leftValues == params;
    qsizetype passedThen = known.size(); // none stood after a row not listed then
    if (taken && left >= 0)
        passedThen = std::count_if(known.cbegin(), known.cend(), [left](const auto& row) { return row.first < left; });
    else if (taken && wasListed && !known.isEmpty())
        passedThen = same ? knownBefore(known, params, key) : knownBefore(known, leftValues, QVariant());
    if (passedThen < 0)
        return -1;
    const qsizetype passed = same ? passedThen : knownBefore(known, params, key);
    if (passed < 0)
        return -1;
    const bool stayed = same && left >= 0;

    // Where the known rows stand now: one place back past where the row
    // left, one on past where it went.
    if (taken)
        for (int i = 0; i < known.size(); ++i)
            known[i].first += (i >= passedThen ? -1 : 0) + (i >= passed ? 1 : 0);
    qint64 place = -1;
    if (stayed) {
        place = left; // nothing else came or went, and it kept its values
    } else if (passed > 0) {
        // Counted from the nearest known row before it: the rows between.
        const auto& from = known.at(passed - 1);
        const qint64 between = countWhere(m_order.between(from.second, params));
        if (between >= 0) {
            place = from.first + 1 + between;
            m_counted += between;
        }
    } else {
        place = countWhere(m_order.countsBefore(params));
        m_counted += qMax<qint64>(place, 0);
    }
    if (place < 0 || place > INT_MAX)
        return -1;
    if (taken && !known.isEmpty()) {
        // They stay known here, as the places learned while idle did there.
        for (const auto& row : std::as_const(known))
            rememberPlace(row.first, row.second, true);
        m_lastAnchor = *std::max_element(m_anchors.cbegin(), m_anchors.cend());
        m_learned = m_earlierLearned;
    }
    rememberPlace(int(place), params);
    return int(place);
}

int SqlStatementSource::placeKept(const QVariant& key)
{
    m_placedRow = -1;
    if (!keyed() || m_lost || !key.isValid() || m_count < 0 || !m_countMark.isValid())
        return -1;
    const QString wanted = key.toString().trimmed();
    const int term = keyTerm();
    int place = -1;
    QVariantList then;
    for (auto it = m_places.cbegin(); it != m_places.cend() && place < 0; ++it)
        if (it.value().value(term).toString().trimmed() == wanted) {
            place = it.key();
            then = it.value();
        }
    if (place < 0 && m_heldPlace >= 0 && m_heldKey.toString().trimmed() == wanted) {
        place = m_heldPlace;
        then = m_heldValues;
    }
    if (place < 0 || place >= m_count)
        return -1;
    // Gone from the listing (its conditions no longer hold) or moved, or
    // another connection's commit since the count: none.
    QVariant mark;
    const QVariantList now = orderValuesOf(key, &mark);
    if (now.isEmpty() || now != then || mark != m_countMark)
        return -1;
    m_places.insert(place, now);
    if (place < m_head.size()) {
        const QList<QVariantList> row = read(Plan{true, place, true, 0}, place, 1);
        if (row.size() != 1)
            return -1;
        m_head[place] = row.first();
    }
    m_heldKey = QVariant();
    m_heldPlace = -1;
    return place;
}

int SqlStatementSource::placeInserted(const QVariant& key)
{
    m_placedRow = -1;
    if (!keyed() || m_lost || !key.isValid() || m_count < 0 || !m_countMark.isValid())
        return -1;
    // The row, its order values and the mark in one statement: its place is
    // found from the values, and the view is given the row from here.
    QVariantList row;
    QVariantList values;
    QVariant mark;
    bool marked = false;
    if (!executeMarked([&](const QString& markColumn) {
                           return selectWithOrderValues(m_rowKey + QStringLiteral(" = ?"), markColumn);
                       },
                       m_selectParams + m_where.params() + QVariantList{key}, true, &marked))
        return -1;
    const int marks = marked ? 1 : 0;
    const int extra = int(m_order.terms().size()) + marks;
    if (m_statement->next()) {
        const QVector<QVariant>& read = m_statement->row();
        row = QVariantList(read.begin(), read.end() - extra);
        for (auto it = read.end() - extra; it != read.end() - marks; ++it)
            values << asParameter(*it);
        if (marked)
            mark = read.last();
    }
    m_statement.reset();
    if (row.isEmpty() || holdsNull(values))
        return -1; // not in the listing (its conditions do not hold), or a NULL in its order
    if (mark != m_countMark)
        return -1; // another connection changed the database meanwhile: the rows are counted again
    // Placed among the rows known as they stood: those before it stand where
    // they stood, those from its place on one place further.
    const QMap<int, QVariantList> places = m_places;
    const int place = positionWith(m_rowKey, key, values);
    if (place < 0)
        return -1;
    m_places.clear();
    for (auto it = places.cbegin(); it != places.cend(); ++it)
        m_places.insert(it.key() < place ? it.key() : it.key() + 1, it.value());
    QSet<int> anchors;
    for (const int anchor : std::as_const(m_anchors))
        anchors.insert(anchor < place ? anchor : anchor + 1);
    m_anchors = anchors;
    if (m_lastAnchor >= place)
        ++m_lastAnchor;
    if (m_heldPlace >= place)
        ++m_heldPlace;
    const bool headWhole = m_head.size() == m_count;
    ++m_count;
    m_places.insert(place, values);
    if (place < m_head.size() || (headWhole && place == m_head.size())) {
        m_head.insert(place, row);
    } else {
        m_placedRow = place;
        m_placedValues = row;
    }
    return place;
}

// --- without a row key ------------------------------------------------------

bool SqlStatementSource::openWindow(int offset, int wanted)
{
    // Drivers that build a statement's whole result before the first fetch
    // (the SQLite driver inside a transaction, psqlodbc by default) would read
    // every row to show one page: the statement asks for a window of rows,
    // growing while the user reads on in order.
    if (offset == m_windowEnd && m_window > 0)
        m_window = qMin(m_window * 2, kLargestWindow);
    else
        m_window = qBound(kHead, wanted, kLargestWindow);
    QString sql = QStringLiteral("SELECT * FROM ") + fromClause(QString());
    if (!m_order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_order.orderBy();
    sql += SqlDialect::forConnection(*m_connection).limitClause(m_window);
    if (offset > 0) {
        sql += QStringLiteral(" OFFSET %1").arg(offset);
        m_stepped += offset;
    }
    if (!execute(sql, m_selectParams + m_where.params()))
        return false;
    m_next = offset;
    m_windowEnd = offset + m_window;
    return true;
}

QList<QVariantList> SqlStatementSource::rowsFromTop(int first, int count)
{
    QList<QVariantList> result;
    if (!m_statement || first != m_next) {
        // The head was the first window: the rows go on in the next.
        if (!m_statement && first == m_head.size() && m_window == 0) {
            m_windowEnd = first;
            m_window = kHead;
        }
        if (!openWindow(first, count))
            return result;
    }
    while (int(result.size()) < count && !m_atEnd) {
        if (!m_statement->next()) {
            const int next = first + int(result.size());
            if (next == m_windowEnd && m_statement->atEnd()) {
                if (openWindow(next, 0)) // the window was full: the rows go on in the next one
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
