/*
 * Serves a grid with blocks of rows read straight from a DBF table, then puts the table back where
 * it was. fieldNames and rows must agree on the columns: the table's fields in order, then the
 * record number.
 */
#include "framework/DbfGridSource.h"

#include "framework/DbfServer.h"

const QString DbfServerSource::kRecnoField = QStringLiteral("RECNO_");

QStringList DbfServerSource::fieldNames() const {
    QStringList names;
    if (!m_table)
        return names;
    for (int i = 1; i <= m_table->fieldCount(); ++i)
        names << m_table->fieldName(i);
    names << kRecnoField;
    return names;
}

QList<QVariantList> DbfServerSource::rows(int first, int count) {
    QList<QVariantList> result;
    if (!m_table || !m_table->isOpen() || first < 0)
        return result;
    // Read through the table itself: its clients hear of no move, and what the
    // user typed into the current record stays pending.
    DbfTable& table = m_table->table();
    const qint64 kept = table.recNo();
    const bool keptEof = table.eof();
    table.goTop();
    // Rows are counted from 0 in the active order, so first = 20 skips the 20 rows before it.
    if (first > 0)
        table.skip(first);
    while (int(result.size()) < count && !table.eof()) {
        QVariantList row;
        for (int i = 1; i <= table.fieldCount(); ++i)
            row << table.fieldGet(i);
        row << table.recNo();
        result << row;
        table.skip(1);
    }
    // End of file is no record that goTo could return to, so it is reached again by stepping past
    // the last one.
    if (keptEof) {
        table.goBottom();
        table.skip(1);
    } else {
        table.goTo(kept);
    }
    return result;
}
