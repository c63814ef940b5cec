/*
 * Matches value-range rows to entries, grades typed values and computes the body-mass index.
 * applyValueRangeRows() fills the limits that checkValueRange() reads; an entry no row names keeps
 * the limits it had.
 */
#include "model/ClinicalRules.h"

#include <cmath>

#include "model/TableDefs.h"

void applyValueRangeRows(QList<ValueRangeEntry>& entries, const QList<ValueRangeRow>& rows)
{
    for (const ValueRangeRow& row : rows) {
        const QString name = row.fieldName.trimmed();
        for (ValueRangeEntry& entry : entries) {
            if (entry.fieldName != name)
                continue;
            entry.validFrom = row.validFrom;
            entry.validUpto = row.validUpto;
            entry.normalFrom = row.normalFrom;
            entry.normalUpto = row.normalUpto;
            break;
        }
    }
}

ValueCheck checkValueRange(const ValueRangeEntry& entry, double value)
{
    // A permitted limit of 0 is no limit: with either one at 0 the range is
    // not tested. A range whose limits are reversed holds no value and tests
    // nothing.
    if (entry.validFrom == 0 || entry.validUpto == 0 || entry.validFrom > entry.validUpto)
        return ValueCheck::NotTested;
    // The limits belong to the range: with 10 to 200 permitted, 10 and 200 pass and 9.9 is
    // refused.
    if (value < entry.validFrom || value > entry.validUpto)
        return ValueCheck::Refused;
    if (value >= entry.normalFrom && value <= entry.normalUpto)
        return ValueCheck::Normal;
    return ValueCheck::Abnormal;
}

QVariant bodyMassIndex(double weightKg, double heightM)
{
    if (heightM == 0)
        return 0.0;
    const ColumnDef& column = findModelTable(QStringLiteral("KLPICT"))->columns.at(KLPICT_POS_KBMI - 1);
    const double scale = std::pow(10.0, column.decimals);
    // 70 kg at 1.75 m is 22.857; times 10 and rounded it is 229, so 22.9 is returned.
    const double bmi = std::round(weightKg / (heightM * heightM) * scale) / scale;
    // Length 5 with 1 decimal gives 10^4. The test follows the rounding, since 9999.96 rounds up
    // to 10000 and no longer fits.
    const double limit = std::pow(10.0, column.length - column.decimals);
    if (!std::isfinite(bmi) || std::fabs(bmi) >= limit)
        return {};
    return bmi;
}
