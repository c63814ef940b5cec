// A DBF table object as a grid's data source, in its active order and filter.
// Each row also carries its record number as the last field (RECNO_), so the
// window can put the table on the row the user picked.
#pragma once

#include <QPointer>

#include "grid/GridSource.h"

class VELTODBSERVER;

class DbfServerSource : public GridSource {
public:
    explicit DbfServerSource(VELTODBSERVER* table) : m_table(table) {}
    QStringList fieldNames() const override;
    QList<QVariantList> rows(int first, int count) override;

    static const QString kRecnoField;

private:
    QPointer<VELTODBSERVER> m_table;
};
