/*
 * Builds SQL statements and fills a report's in-memory data with column names and rows, either
 * from a query or from a DBF table. The query path works in steps: the statement text goes to
 * SqlRows, open() runs it and sets the columns, and repeated read() calls append rows until the
 * cursor runs out. The DBF path does everything in one readDbf() call and returns failures as
 * text.
 */
#include "printing/reports/ReportSources.h"

#include <QRegularExpression>

#include "core/Glt.h"
#include "core/TempDbf.h"
#include "platform/dbf/DbfTable.h"
#include "sql/SqlSelect.h"

namespace reportsources {

QString sqlStatement(const QString& select, const QString& condition, const QString& order)
{
    QString statement = select.trimmed();
    if (!condition.trimmed().isEmpty()) {
        // The word boundaries keep a name such as WHEREABOUTS from counting as a clause. With
        // condition "A=1 OR B=2", "SELECT * FROM T" gains " WHERE A=1 OR B=2", while "SELECT *
        // FROM T WHERE C=3" gains " AND ( A=1 OR B=2 )"; without the brackets the OR would escape
        // the AND.
        static const QRegularExpression where(QStringLiteral("\\bWHERE\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
        statement += where.match(statement).hasMatch()
                         ? QStringLiteral(" AND ( ") + condition.trimmed() + QStringLiteral(" )")
                         : QStringLiteral(" WHERE ") + condition.trimmed();
    }
    if (!order.trimmed().isEmpty())
        statement += QStringLiteral(" ORDER BY ") + order.trimmed();
    return statement;
}

SqlRows::SqlRows(const QString& statement) : m_select(std::make_unique<SQLSelect>(statement)) {}

SqlRows::~SqlRows() = default;

// Must succeed before read(), which only appends. A failed statement leaves `out` as it was.
bool SqlRows::open(report::ReportData* out)
{
    if (!m_select->VELTOSQLEXECUTE())
        return false;
    out->columns.clear();
    out->rows.clear();
    for (int c = 1; c <= m_select->FCount(); ++c)
        out->columns.append(m_select->FieldName(c));
    return true;
}

bool SqlRows::read(report::ReportData* out, int count)
{
    const int columns = m_select->FCount();
    // The cursor moves on after each stored row, so the next call resumes there. With 20 rows and
    // a count of 10, the second call already returns false, although it added 10 rows.
    for (int n = 0; n < count && m_select->Found(); ++n, m_select->Skip()) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 1; c <= columns; ++c)
            row.append(m_select->GetData(c));
        out->rows.append(row);
    }
    return !atEnd();
}

bool SqlRows::atEnd() const
{
    return !m_select->Found();
}

void SqlRows::close()
{
    m_select->Close();
}

bool readDbf(const QString& path, const QString& filter, report::ReportData* out, QString* error,
             const QString& order)
{
    // The filter is parsed before the table is opened, so a malformed one fails without touching
    // the file or `out`.
    const report::Expression condition(filter);
    if (!condition.isValid()) {
        *error = condition.error();
        return false;
    }
    DbfTable table;
    if (!table.open(path, DbfTable::OpenMode::Shared, true)) {
        *error = GLT(table.error().texts());
        return false;
    }
    // A temporary table's orders live in memory: they are built again here so
    // the report reads the rows in the order (tag) the caller named.
    if (!order.trimmed().isEmpty()) {
        tempdbf::applyTempDbfOrders(table);
        if (!table.setOrder(order.trimmed())) {
            *error = GLT(table.error().texts());
            return false;
        }
    }
    out->columns.clear();
    out->rows.clear();
    for (int f = 1; f <= table.fieldCount(); ++f)
        out->columns.append(table.fieldName(f));
    for (table.goTop(); !table.eof(); table.skip()) {
        if (!filter.trimmed().isEmpty()) {
            QString reason;
            const bool passes = condition.test(
                [&](const QString& name, bool* found) {
                    // Only the part after the last dot is looked up: "CUST.NAME" finds field NAME,
                    // and a name without a dot is used whole.
                    const int pos = table.fieldPos(name.mid(name.lastIndexOf(QLatin1Char('.')) + 1));
                    *found = pos > 0;
                    return pos > 0 ? table.fieldGet(pos) : QVariant();
                },
                &reason);
            // An evaluation error ends the whole read rather than skipping the record; rows
            // gathered so far stay in `out`, so use them only when the result is true.
            if (!reason.isEmpty()) {
                *error = reason;
                return false;
            }
            if (!passes)
                continue;
        }
        QVariantList row;
        for (int f = 1; f <= table.fieldCount(); ++f)
            row.append(table.fieldGet(f));
        out->rows.append(row);
    }
    table.close();
    return true;
}

} // namespace reportsources
