/*
 * Turns the two bounds into dates once, at construction, so later comparisons need only QDate.
 */
#include "controls/DateRange.h"

#include "core/RuntimeDefaults.h"

namespace {
QDate boundOf(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    if (value.metaType().id() == QMetaType::QString)
        return parseAppDate(value.toString());
    return {};
}
} // namespace

WMDATERANGE::WMDATERANGE(const QVariant& minimum, const QVariant& maximum)
    : m_min(boundOf(minimum)), m_max(boundOf(maximum)) {}

// A null date sorts before every real one, so with a lower bound set it becomes that bound.
QDate WMDATERANGE::clamp(const QDate& date) const {
    if (isBelow(date))
        return m_min;
    if (isAbove(date))
        return m_max;
    return date;
}
