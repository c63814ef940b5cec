// Conversion between the stored bytes of a DBF field and the values the program
// works with: QString (C), double (N F B), qint64 (I), QDate (D), bool (L), QDateTime (T).
#pragma once

#include <QByteArray>
#include <QVariant>

#include "platform/dbf/DbfTypes.h"

namespace dbfvalue {

// A non-memo field's value; character texts lose their trailing blanks.
QVariant decode(const DbfField& field, const char* bytes, DbfCodePage codePage);
// The bytes of a non-memo field; false when the value does not fit (too wide a
// number, a value of the wrong kind). An invalid QVariant stores a blank field.
bool encode(const DbfField& field, const QVariant& value, DbfCodePage codePage, QByteArray& out);
// The value a blank field reads as (also the value at end of file).
QVariant blank(const DbfField& field);
// The sortable key text of a stored field, used by orders built on field lists.
QString keyPart(const DbfField& field, const char* bytes, DbfCodePage codePage);
// The key text a value looks up in such an order.
QString keyOfValue(const DbfField& field, const QVariant& value);

} // namespace dbfvalue
