// Kinds of values as the run time's exact comparison sees them.
#pragma once

#include <QVariant>

// A number of any width (not a logical, not a text of digits).
inline bool isNumberValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}
