// The record a dialog reads and writes by column name: the owner window's
// row (its buffer, committed by the owner) or any other holder of values.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>

struct RecordAccess {
    std::function<QVariant(const QString& column)> get;
    std::function<void(const QString& column, const QVariant& value)> put;
    bool isBound() const { return bool(get) && bool(put); }
};
