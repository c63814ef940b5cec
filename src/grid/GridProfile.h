// The column profile a window hands its grid: one row per column, in the
// default display order. A column reads a field of the data source by name,
// or computes its value from the whole row (and the row's extra value).
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "fields/FieldBase.h"
#include "grid/GridSource.h"

using GridExpression = std::function<QVariant(const GridRecord& row, const QVariant& extra)>;

struct GridColumnProfile {
    QString caption;
    QString field;             // the field read by name, when there is no expression
    GridExpression expression; // the value of a computed column
    int width = 0;             // characters of NPIXELS pixels
    std::shared_ptr<const FIELDSPEC> spec; // types and formats the column; none when null
    QVariant extra;
    // Extended rows name the source of their own column (SETDATAPROFILEEX).
    std::shared_ptr<GridSource> server;

    GridColumnProfile() = default;
    GridColumnProfile(const QString& caption, const QString& field, int width,
                      std::shared_ptr<const FIELDSPEC> spec = {}, const QVariant& extra = {})
        : caption(caption), field(field), width(width), spec(std::move(spec)), extra(extra) {}
    GridColumnProfile(const QString& caption, GridExpression expression, int width,
                      std::shared_ptr<const FIELDSPEC> spec = {}, const QVariant& extra = {})
        : caption(caption), expression(std::move(expression)), width(width), spec(std::move(spec)),
          extra(extra) {}
};

using GridProfile = QList<GridColumnProfile>;

// One sortable column: its column number and its ascending and descending
// orders, each a list of columns of the data source (see checkedOrderBy()).
struct GridSortInfo {
    int column = 0;
    QString ascending;
    QString descending; // empty: the ascending order followed by " DESC"
};
