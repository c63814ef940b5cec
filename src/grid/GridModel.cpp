/*
 * Turns the values of the paged base model into what the view shows, using one look per column.
 * data() gets each value through rawValue(), so text, tooltip and icon start from the same source
 * value. Setting looks emits nothing; refreshLooks() tells the view to repaint.
 */
#include "grid/GridModel.h"

#include <QDate>
#include <QFont>

#include "core/RuntimeDefaults.h"

void GridModel::refreshLooks()
{
    // An empty model has no valid corner indexes to report.
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QVariant GridModel::rawValue(int row, int column) const
{
    // The qualified call avoids this class's data(), which itself calls rawValue() and would
    // recurse without end.
    return GRANULARITYDATABROWSER::data(index(row, column), Qt::DisplayRole);
}

QVariant GridModel::data(const QModelIndex& idx, int role) const
{
    if (!idx.isValid())
        return {};
    // There may be fewer looks than columns; a column without one gets the defaults below.
    const GridColumnLook* look = idx.column() < m_looks.size() ? &m_looks.at(idx.column()) : nullptr;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        const QVariant value = rawValue(idx.row(), idx.column());
        // A field descriptor comes before the type checks, so it also decides how logicals and
        // dates read.
        if (look && look->spec)
            return look->spec->TRANSFORM(value);
        // The picture is delivered under DecorationRole, so the cell has no text beside it.
        if (value.typeId() == QMetaType::QIcon)
            return QString();
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
        // A date without a field of its own shows as the program shows dates.
        if (value.typeId() == QMetaType::QDate)
            return formatAppDate(value.toDate());
        return value.toString();
    }
    case Qt::DecorationRole: {
        // A computed column may give a picture (a file type's icon).
        const QVariant value = rawValue(idx.row(), idx.column());
        return value.typeId() == QMetaType::QIcon ? value : QVariant();
    }
    case Qt::TextAlignmentRole:
        return look ? QVariant(int(look->alignment)) : QVariant();
    case Qt::FontRole:
        if (look && look->bold) {
            QFont font;
            font.setPointSize(8);
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::BackgroundRole:
        return look && look->background.isValid() ? QVariant(look->background) : QVariant();
    default:
        // Other roles, editing included, get nothing and are not passed on to the base model.
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole)
        return QString(); // captions show no tooltip
    // Captions are centred whatever the alignment of their column's cells.
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return GRANULARITYDATABROWSER::headerData(section, orientation, role);
}
