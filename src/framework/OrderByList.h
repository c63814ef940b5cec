// ORDER BY lists made only of a window's own columns: each item is a column of
// the allowed list, optionally followed by ASC or DESC; anything else is
// refused, so no typed or stored text reaches the statement.
#pragma once

#include <QString>
#include <QStringList>

// The ORDER BY text of the items, or "" when an item is not allowed
// (`refused` then names it).
QString sqlOrderByFrom(const QStringList& items, const QStringList& allowedColumns, QString* refused = nullptr);
