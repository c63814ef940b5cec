/*
 * Holds a table in memory as rows of values described by a field structure, with a cursor that may
 * stand one past the last row to mark the end. The rows come from a given list or are copied from
 * a query, column by column in order. Edits change the rows held here and are not sent back to the
 * query. Once an order is set, appended rows are put in their sorted place.
 */
#include "grid/ArrayServer.h"

#include <QDate>

#include "sql/SqlSelect.h"
#include "core/TextFunctions.h"

VELTOARRAYSERVER::VELTOARRAYSERVER(const QList<ArrayField>& structure, const QList<QVariantList>& rows)
    : m_structure(structure), m_rows(rows)
{
}

// Only the query's address is kept, so the query must still exist whenever LOADDATA runs.
VELTOARRAYSERVER::VELTOARRAYSERVER(const QList<ArrayField>& structure, SQLSelect& query)
    : m_structure(structure), m_query(&query)
{
    LOADDATA();
}

QList<ArrayField> VELTOARRAYSERVER::structureOf(const SQLSelect& query)
{
    QList<ArrayField> fields;
    for (int i = 1; i <= query.FCount(); ++i) {
        ArrayField f;
        f.name = query.FieldName(i);
        switch (query.FieldKind(i)) {
        case odbc::ValueKind::Integer:
        case odbc::ValueKind::Floating:
            f.type = QLatin1Char('N');
            break;
        // Kinds other than integer and floating are described as text, so 'L' and 'D' never come
        // from here.
        default:
            f.type = QLatin1Char('C');
        }
        fields << f;
    }
    return fields;
}

QVariant VELTOARRAYSERVER::emptyValue(QChar type)
{
    switch (type.toUpper().unicode()) {
    case 'N':
        return QVariant(0);
    case 'L':
        return QVariant(false);
    case 'D':
        return QVariant(QDate());
    default:
        return QVariant(QString());
    }
}

void VELTOARRAYSERVER::LOADDATA()
{
    if (!m_query)
        return;
    const int n = m_query->FCount();
    m_query->GoTop();
    while (!m_query->Eof() && m_query->Found()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 1; i <= n; ++i) {
            const QVariant value = m_query->GetData(i);
            // Query columns count from 1 and the structure from 0. A null becomes the blank of its
            // field's type, such as 0 for 'N', so readers need no null test.
            row << (value.isNull() ? emptyValue(m_structure.value(i - 1).type) : value);
        }
        m_rows << row;
        m_query->Skip(1);
    }
    m_current = 0;
}

QStringList VELTOARRAYSERVER::fieldNames() const
{
    QStringList names;
    for (const ArrayField& f : m_structure)
        names << f.name;
    return names;
}

QList<QVariantList> VELTOARRAYSERVER::rows(int first, int count)
{
    if (first < 0 || first >= m_rows.size())
        return {};
    // A count running past the end is cut: of 10 rows, rows(8, 5) gives the last 2.
    return m_rows.mid(first, count);
}

void VELTOARRAYSERVER::setOrder(const QString& field)
{
    // A negative index turns ordering off: the rows stay as they are and later appends go to the
    // end.
    m_orderField = fieldIndex(field);
    if (m_orderField < 0)
        return;
    // Values are compared as text, whatever the field's type, and rows with equal keys keep their
    // earlier order.
    std::stable_sort(m_rows.begin(), m_rows.end(), [this](const QVariantList& a, const QVariantList& b) {
        return compareNames(a.value(m_orderField).toString(), b.value(m_orderField).toString()) < 0;
    });
}

int VELTOARRAYSERVER::insertPosition(const QVariantList& values) const
{
    if (m_orderField < 0)
        return int(m_rows.size());
    const QString key = values.value(m_orderField).toString();
    int pos = 0;
    // Equal keys are passed over, so a new row goes after them: B added to A, B, B, C lands at 3.
    // The scan relies on rows already sorted by setOrder.
    while (pos < m_rows.size()
           && compareNames(m_rows.at(pos).value(m_orderField).toString(), key) <= 0)
        ++pos;
    return pos;
}

bool VELTOARRAYSERVER::GoTop()
{
    m_current = 0;
    return !m_rows.isEmpty();
}

bool VELTOARRAYSERVER::GoTo(int recno)
{
    if (recno < 1 || recno > m_rows.size())
        return false;
    m_current = recno - 1;
    return true;
}

bool VELTOARRAYSERVER::Skip(int rows)
{
    const int target = m_current + rows;
    // The upper bound is the row count itself, the end position. With 3 rows, Skip(1) from 2 moves
    // to 3 and returns false; Skip(-1) from 0 stays at 0 and also returns false.
    m_current = qBound(0, target, int(m_rows.size()));
    return target >= 0 && target < m_rows.size();
}

QVariant VELTOARRAYSERVER::FieldGet(const QString& field) const
{
    return FieldGet(m_current, field);
}

QVariant VELTOARRAYSERVER::FieldGet(int row, const QString& field) const
{
    const int i = fieldIndex(field);
    // An unknown field gives an invalid value, while a known field outside the rows gives its
    // type's blank, so reading at the end is allowed.
    if (i < 0 || row < 0 || row >= m_rows.size())
        return i < 0 ? QVariant() : emptyValue(m_structure.at(i).type);
    return m_rows.at(row).value(i);
}

bool VELTOARRAYSERVER::FieldPut(const QString& field, const QVariant& value)
{
    const int i = fieldIndex(field);
    if (i < 0 || Eof())
        return false;
    m_rows[m_current][i] = value;
    return true;
}

void VELTOARRAYSERVER::Append(const QVariantList& values)
{
    QVariantList row = values;
    // Short rows are filled before the position is sought, so a missing order field sorts as its
    // blank.
    while (row.size() < m_structure.size())
        row << emptyValue(m_structure.at(row.size()).type);
    const int pos = insertPosition(row);
    m_rows.insert(pos, row);
    m_current = pos;
}

void VELTOARRAYSERVER::Delete()
{
    // The cursor keeps its number, so the following row moves under it; deleting the last row
    // leaves it at the end.
    if (!Eof())
        m_rows.removeAt(m_current);
}

void VELTOARRAYSERVER::Zap()
{
    m_rows.clear();
    m_current = 0;
}
