/*
 * Feeds a table view with the rows of a SELECT, one page per statement. select fixes the statement
 * and its order, reads one row to learn the column names and whether the statement works, then
 * gives the model a callback to fetch for the further pages. fetch repeats the stored statement
 * with another limit and offset, so statement, values and column names must stay unchanged until
 * the next select. A failed page sets m_failed, which stops all reading until then.
 */
#include "framework/SqlBrowseRows.h"

#include <QTableView>

#include "fields/StepwiseGridModel.h"
#include "framework/DataBrowse.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"

SqlBrowseRows::SqlBrowseRows(VELTODATABROWSE* list, QObject* parent)
    : QObject(parent), m_list(list), m_model(new GRANULARITYDATABROWSER(this))
{
    list->BROWSER()->setModel(m_model);
    list->BROWSER()->setSelectionMode(QAbstractItemView::SingleSelection);
}

QTableView* SqlBrowseRows::view() const
{
    return m_list->BROWSER();
}

void SqlBrowseRows::setBuffer(int granularity, int maximum)
{
    m_model->IVELTOBUFFERGRANULARITY(granularity);
    m_model->IVELTOBUFFERMAXIMUM(maximum);
}

bool SqlBrowseRows::select(const QString& select, const QVariantList& params, const QString& orderBy,
                           const QString& key, const QStringList& captions)
{
    odbc::Connection* db = appSqlConnection();
    // Pages by OFFSET need one fixed order: the key ends every order.
    QString order = orderBy.trimmed();
    // Only the first word of each term is compared, so NAME DESC counts as NAME. With the key ID
    // that order becomes NAME DESC, ID; an empty key adds nothing.
    bool keyed = key.isEmpty();
    for (const QString& term : order.split(QLatin1Char(','), Qt::SkipEmptyParts))
        keyed = keyed || term.simplified().section(QLatin1Char(' '), 0, 0).compare(key, Qt::CaseInsensitive) == 0;
    if (!keyed)
        order += (order.isEmpty() ? QString() : QStringLiteral(", ")) + key;
    m_statement = db ? SqlDialect::forConnection(*db).normalize(select) : select;
    if (!order.isEmpty())
        m_statement += QStringLiteral(" ORDER BY ") + order;
    m_params = params;
    // Emptied so that the next fetch takes the names from the new statement's result.
    m_columns.clear();
    m_failed = false;

    // The first step is read now: it tells the columns, and whether the statement works.
    const QList<QVariantList> first = fetch(0, 1);
    // Captions go by position, and a missing or empty one falls back to the column's name.
    QStringList headers;
    for (int i = 0; i < m_columns.size(); ++i)
        headers << (i < captions.size() && !captions.at(i).isEmpty() ? captions.at(i) : m_columns.at(i));
    if (m_failed) {
        m_model->setRowSource({headers, {}, {}});
        return false;
    }
    m_model->setRowSource({headers, [this](int from, int count) { return fetch(from, count); }, {}});
    // The row read as a test is not kept; the model reads it again with its first page.
    if (m_model->canFetchMore({}))
        m_model->fetchMore({});
    return true;
}

QList<QVariantList> SqlBrowseRows::fetch(int first, int count)
{
    QList<QVariantList> rows;
    odbc::Connection* db = appSqlConnection();
    // After one failure the model may ask again as the view scrolls; it then gets no rows and the
    // error is not reported a second time.
    if (!db || m_failed)
        return rows;
    const SqlDialect& dialect = SqlDialect::forConnection(*db);
    QString sql = m_statement + dialect.limitClause(count);
    if (first > 0)
        sql += QStringLiteral(" OFFSET %1").arg(first);
    odbc::Statement st(*db);
    const bool ok = st.execute(sql, m_params);
    if (ok) {
        if (m_columns.isEmpty())
            for (int i = 0; i < st.columnCount(); ++i)
                m_columns << st.columnName(i).toUpper();
        while (st.next())
            rows.append(QVariantList(st.row().cbegin(), st.row().cend()));
        st.closeCursor();
    }
    db->finishImplicit(ok);
    if (!ok) {
        m_failed = true;
        reportSqlFailure(st.lastError(), sql, true);
    }
    return rows;
}

int SqlBrowseRows::rowCount(bool all) const
{
    while (all && m_model->canFetchMore({}))
        m_model->fetchMore({});
    return m_model->rowCount();
}

QVariant SqlBrowseRows::value(int row, const QString& column) const
{
    // Names were stored in capitals, so the lookup ignores case.
    const int index = int(m_columns.indexOf(column.toUpper()));
    if (row < 0 || row >= m_model->rowCount() || index < 0)
        return {};
    return m_model->data(m_model->index(row, index));
}

int SqlBrowseRows::currentRow() const
{
    const QModelIndex index = view()->currentIndex();
    return index.isValid() ? index.row() : -1;
}

bool SqlBrowseRows::setCurrentRow(int row)
{
    while (row >= m_model->rowCount() && m_model->canFetchMore({}))
        m_model->fetchMore({});
    if (row < 0 || row >= m_model->rowCount())
        return false;
    view()->setCurrentIndex(m_model->index(row, 0));
    return true;
}
