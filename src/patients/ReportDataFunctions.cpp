/*
 * Adds six lookups to the report function registry while static objects are initialised, so report
 * definitions find them by name without a set-up call. The last-visit tests share one helper that
 * takes a table and a date column; the text lookups share another that takes a choice list.
 * Nothing is cached between calls: each one runs its query or builds its entry list again.
 */
#include "patients/ReportDataFunctions.h"

#include <QDate>
#include <QDateTime>

#include "core/VariantValues.h"
#include "model/FixedArrays.h"
#include "platform/report/ReportFunctions.h"
#include "printing/filters/SelectionEntries.h"
#include "sql/SqlConnection.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlSelect.h"

namespace {

// A date-time loses its time of day here, so a visit stored with 14:30 still equals the plain date
// it is compared with.
QDate asDate(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    default:
        return SQL2DATE(value);
    }
}

// The table and its visit-date column are the program's own constants.
bool isLastVisit(const char* table, const char* dateColumn, const QVariant& patientCode,
                 const QVariant& date) {
    // Both arguments are checked before the database is touched, so an empty date or a code that
    // is no number costs no query.
    const QDate wanted = asDate(date);
    bool numeric = false;
    const double code = patientCode.toDouble(&numeric);
    if (!wanted.isValid() || !numeric || !appSqlConnection())
        return false;
    // MAX gives one row even for a patient without visits, with a null in it. The row count alone
    // therefore proves nothing, and the validity of the date read from it decides below. The code
    // is rounded because it may come as a double.
    SQLSelect query(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE ACode = ?")
                        .arg(QLatin1String(dateColumn), QLatin1String(table)),
                    nullptr, {qRound64(code)});
    QDate last;
    if (query.Execute() && query.RecCount() == 1)
        last = SQL2DATE(query.GETSQLDATA(1, QString()));
    query.Close();
    return last.isValid() && last == wanted;
}

// Turns the list into text and code pairs for FINDHELPNAME and brings the code to the integer form
// first: 2.0 and "2" both become 2. Blank text becomes an empty variant, and text that is no
// number goes on unchanged.
QString codeText(const ChoiceList& list, const QVariant& code) {
    EntryList entries;
    for (const ChoiceEntry& entry : list)
        entries << QVariantList{entry.text, entry.code};
    // Report numbers arrive as doubles, stored codes sometimes as texts of digits.
    QVariant id = code;
    bool numeric = false;
    const double value = code.toDouble(&numeric);
    if (code.isValid() && !code.isNull() && (isNumberValue(code) || numeric))
        id = int(qRound(value));
    else if (code.typeId() == QMetaType::QString)
        id = code.toString().trimmed().isEmpty() ? QVariant() : code;
    return FINDHELPNAME(id, entries);
}

// The value exists only so that its initialiser runs the registrations. Using &= instead of &&
// lets the later ones run even when an earlier one fails.
const bool reportDataRegistered = [] {
    using report::registerFunction;
    // Adapts a two-argument test to the registry's argument list. QList::value() gives an invalid
    // variant for an absent argument instead of reading past the end.
    const auto logical = [](bool (*test)(const QVariant&, const QVariant&)) {
        return [test](const QVariantList& a) -> QVariant { return test(a.value(0), a.value(1)); };
    };
    const auto text = [](QString (*name)(const QVariant&)) {
        return [name](const QVariantList& a) -> QVariant { return name(a.value(0)); };
    };
    bool ok = registerFunction(QStringLiteral("RPISLASTKLPICTREC"), 2, logical(&RPISLASTKLPICTREC));
    ok &= registerFunction(QStringLiteral("RPISLASTCUREREC"), 2, logical(&RPISLASTCUREREC));
    ok &= registerFunction(QStringLiteral("RPISLASTEXETASREC"), 2, logical(&RPISLASTEXETASREC));
    ok &= registerFunction(QStringLiteral("RPGETFYLO"), 1, text(&RPGETFYLO));
    ok &= registerFunction(QStringLiteral("RPGETSCHOOL"), 1, text(&RPGETSCHOOL));
    ok &= registerFunction(QStringLiteral("RPGETOIKKATAST"), 1, text(&RPGETOIKKATAST));
    return ok;
}();

} // namespace

bool RPISLASTKLPICTREC(const QVariant& patientCode, const QVariant& date) {
    return isLastVisit("Klpict", "KDate", patientCode, date);
}

bool RPISLASTCUREREC(const QVariant& patientCode, const QVariant& date) {
    return isLastVisit("Cure", "CDate", patientCode, date);
}

bool RPISLASTEXETASREC(const QVariant& patientCode, const QVariant& date) {
    return isLastVisit("Exetas", "ExDate", patientCode, date);
}

QString RPGETFYLO(const QVariant& code) {
    return codeText(FYLOARRAY, code);
}

QString RPGETSCHOOL(const QVariant& code) {
    return codeText(SCHOOLARRAY, code);
}

QString RPGETOIKKATAST(const QVariant& code) {
    return codeText(OIKKATASTARRAY, code);
}
