// Rules of the clinical record that the pages apply: the value ranges of
// measured fields (matching table rows to the list of fields, and testing a
// typed value) and the body-mass index of the clinical picture.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// One measured field of the value-range list: which field, and its limits
// (a permitted range of 0 to 0 is not set).
struct ValueRangeEntry {
    QString section;   // "KLIN" clinical picture, "EXET" examinations
    QString label;
    QString fieldName; // the upper-case name of the edit (= its column)
    double validFrom = 0, validUpto = 0, normalFrom = 0, normalUpto = 0;
};

// A row of the value-range table as read.
struct ValueRangeRow {
    QString fieldName;
    double validFrom = 0, validUpto = 0, normalFrom = 0, normalUpto = 0;
};

// For each row in the order read, the first entry whose field name equals the
// row's name with its edge blanks removed (case counts) takes the row's limits;
// a row naming no entry changes nothing, and a later row wins over an earlier one.
void applyValueRangeRows(QList<ValueRangeEntry>& entries, const QList<ValueRangeRow>& rows);

enum class ValueCheck {
    NotTested, // no permitted range (either limit 0, or limits reversed)
    Refused,   // outside the permitted range
    Normal,    // inside the normal range: shown green
    Abnormal,  // permitted but outside the normal range: shown red
};
// A value typed (0 included) against the entry's ranges.
ValueCheck checkValueRange(const ValueRangeEntry& entry, double value);

// Weight (kg) over the square of the height (m), to the nearest tenth; 0 while
// the height is 0; an empty value when the result does not fit the column
// (KBmi, 5 digits with 1 decimal), so that saving the row never fails on it.
QVariant bodyMassIndex(double weightKg, double heightM);
