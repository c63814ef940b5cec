/*
 * Looks up fields by name and reads pages of rows through the cursor of an open table. Both rows()
 * methods note where the cursor stands, walk it over the page and put it back, including the
 * position past the last row. The tables number fields from 1, while the lists built here count
 * from 0.
 */
#include "grid/GridSource.h"

#include "platform/dbf/DbfTable.h"
#include "platform/odbc/OdbcResultSet.h"

QVariant GridRecord::value(const QString& field) const
{
    if (!m_names || !m_values)
        return {};
    // The first match wins when names differ only in case; a row shorter than the names gives an
    // invalid value.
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
    // The cursor moves below are internal, so notification stays suspended until the position is
    // restored.
    m_table.SuspendNotification();
    // Row 0 of the grid is record 1 of the table.
    if (m_table.GoTo(first + 1)) {
        while (int(result.size()) < count && m_table.Found()) {
            QVariantList row;
            for (int i = 1; i <= m_table.FCount(); ++i)
                row << m_table.FieldGet(i);
            result << row;
            // The base class Skip is named outright, so an override in a table class does not run
            // here.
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
    // Rows are counted by skipping from the top because record numbers need not follow the active
    // order; row 500 is reached by skipping 500.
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
    // The end is noted as a flag of its own and rebuilt by stepping past the last row, not by
    // record number.
    if (keptEof) {
        m_table.goBottom();
        m_table.skip(1);
    } else {
        m_table.goTo(kept);
    }
    return result;
}
