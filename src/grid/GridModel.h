// The grid's model: the stepwise model (pages of rows) with the grid's
// per-column look: display through the column's field descriptor, alignment,
// bold font, background, and the cell's text as its tooltip.
#pragma once

#include <QColor>
#include <QVector>
#include <memory>

#include "fields/FieldBase.h"
#include "fields/StepwiseGridModel.h"

struct GridColumnLook {
    std::shared_ptr<const FIELDSPEC> spec;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool bold = false;
    QColor background; // invalid: the view's own
};

class GridModel : public GRANULARITYDATABROWSER {
    Q_OBJECT
public:
    using GRANULARITYDATABROWSER::GRANULARITYDATABROWSER;

    void setLooks(QVector<GridColumnLook> looks) { m_looks = std::move(looks); }
    GridColumnLook& look(int column) { return m_looks[column]; }
    int lookCount() const { return int(m_looks.size()); }
    void refreshLooks();
    // The value of a cell as the source gave it.
    QVariant rawValue(int row, int column) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVector<GridColumnLook> m_looks;
};
