// A fetched row kept compactly: its values packed one after another in one
// byte array (texts as UTF-8), so a result set that keeps every row it has
// read costs little more than the texts themselves. Unpacking gives back the
// same values (type and null-ness included).
#pragma once

#include <QByteArray>
#include <QVariant>
#include <QVector>

namespace odbc {

QByteArray packRow(const QVector<QVariant>& values);
// `columns`: how many values to expect (room is made for them at once).
QVector<QVariant> unpackRow(const QByteArray& packed, int columns = 0);

} // namespace odbc
