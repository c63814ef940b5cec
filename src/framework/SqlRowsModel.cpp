/*
 * Keeps the full result of one query in memory and serves it to Qt views and to lookups by key or
 * column name. Each select replaces rows, columns and captions together, and everything else reads
 * from them. Column names are held in upper case, so lookups ignore case.
 */
#include "framework/SqlRowsModel.h"

#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"
#include "sql/SqlLiterals.h"

bool SqlRowsModel::select(const QString& sql, const QVariantList& params, const QStringList& captions,
                          const QString& keyColumn)
{
    // The reset is closed on every path. With no connection or a failed query the model ends up
    // empty rather than showing the former rows.
    beginResetModel();
    m_rows.clear();
    m_columns.clear();
    m_captions = captions;
    m_keyColumn = -1;
    bool ok = false;
    if (odbc::Connection* db = appSqlConnection()) {
        odbc::Statement st(*db);
        ok = st.execute(sql, params);
        if (ok) {
            for (int i = 0; i < st.columnCount(); ++i)
                m_columns << st.columnName(i).toUpper();
            // Gives -1 when the result lacks the key column; keyAt then answers an invalid value
            // and rowOfKey -1.
            m_keyColumn = int(m_columns.indexOf(keyColumn.toUpper()));
            while (st.next())
                m_rows.append(st.row());
            st.closeCursor();
        }
        db->finishImplicit(ok);
        if (!ok)
            reportSqlFailure(st.lastError(), sql, true);
    }
    endResetModel();
    return ok;
}

void SqlRowsModel::clear()
{
    // Columns and captions stay, so the headers remain above the empty list.
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

QVariant SqlRowsModel::keyAt(int row) const
{
    return row >= 0 && row < m_rows.size() && m_keyColumn >= 0 ? m_rows[row].value(m_keyColumn) : QVariant();
}

int SqlRowsModel::rowOfKey(const QVariant& key) const
{
    // Keys are compared as text, so a number 12 matches "12". Among duplicates the first row wins.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_keyColumn >= 0 && m_rows[i].value(m_keyColumn).toString() == key.toString())
            return i;
    return -1;
}

QVariant SqlRowsModel::value(int row, const QString& column) const
{
    const int c = int(m_columns.indexOf(column.toUpper()));
    return row >= 0 && row < m_rows.size() && c >= 0 ? m_rows[row].value(c) : QVariant();
}

int SqlRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SqlRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant SqlRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // "2024-03-05 10:20:30.000" has 23 characters, a dash at 4 and a colon at 13, so it is
    // displayed as a date; the edit role returns the stored text.
    const QVariant v = m_rows[index.row()].value(index.column());
    // Stored dates show as dates.
    if (role == Qt::DisplayRole && v.typeId() == QMetaType::QString && v.toString().size() == 23 &&
        v.toString().at(4) == QLatin1Char('-') && v.toString().at(13) == QLatin1Char(':'))
        return SHOWASDATE(v);
    return v;
}

QVariant SqlRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Captions go by position; a column beyond the last caption shows its own name.
    return section < m_captions.size() ? QVariant(m_captions[section]) : QVariant(m_columns.value(section));
}
