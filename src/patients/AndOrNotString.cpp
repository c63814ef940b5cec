/*
 * Turns an AND/OR/NOT selection into one line of text and registers that function for reports. The
 * selection is split into three lists, entryTexts takes the display text of each entry, and the
 * parts that are not blank are bracketed and joined.
 */
#include "patients/AndOrNotString.h"

#include <QStringList>

#include "core/VariantValues.h"
#include "platform/report/ReportFunctions.h"
#include "printing/filters/SelectionEntries.h"

namespace {

QStringList entryTexts(const EntryList& entries, int cut) {
    QStringList texts;
    for (const QVariantList& entry : entries) {
        QString text = entry.value(0).toString();
        // With a cut of 5, "Anna Maria" becomes "Anna " and, once trimmed, "Anna".
        if (cut > 0)
            text.truncate(cut);
        texts << text.trimmed();
    }
    return texts;
}

// Initialising this constant performs the registration at program start. An argument the report
// leaves out arrives as an invalid QVariant, so one argument alone means no cutting.
const bool andOrNotRegistered = report::registerFunction(
    QStringLiteral("ASSEMBLYANDORNOTSTRING"), 2, [](const QVariantList& a) -> QVariant {
        return ASSEMBLYANDORNOTSTRING(a.value(0), a.value(1));
    });

} // namespace

QString ASSEMBLYANDORNOTSTRING(const QVariant& selection, const QVariant& maxLength) {
    const std::optional<RelationLists> lists = relationLists(selection);
    if (!lists)
        return {};
    const int cut = isNumberValue(maxLength) ? int(maxLength.toDouble()) : 0;

    const QString andPart = entryTexts(lists->at(0), cut).join(QStringLiteral(" AND "));
    const QString orPart = entryTexts(lists->at(1), cut).join(QStringLiteral(" OR "));
    QStringList negated;
    for (const QString& text : entryTexts(lists->at(2), cut))
        negated << QStringLiteral(" NOT ") + text;
    const QString notPart = negated.join(QStringLiteral(" AND "));

    QString result;
    // A part of blanks only counts as empty.
    for (const QString& part : {andPart, orPart, notPart})
        if (!part.trimmed().isEmpty())
            result += QLatin1Char('[') + part + QStringLiteral("] AND ");
    // Each part ends in "] AND ": dropping five characters turns "[X] AND " into "[X]".
    if (!result.isEmpty())
        result.chop(5);
    return result;
}
