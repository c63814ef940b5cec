/*
 * Reads code tables into arrays of {name, code} rows and finds a name in such an array by its
 * code; a separate helper words a logical value. The two fill functions only choose the columns
 * and leave the reading to fillArray(). Arrays filled with names only can't serve FINDHELPNAME,
 * which skips rows without a code.
 */
#include "framework/CodeTables.h"

#include "core/Globals.h"
#include "core/Glt.h"
#include "core/TextFunctions.h"
#include "core/VariantValues.h"

namespace {

bool codeIsText(const QVariant& value) {
    return value.typeId() == QMetaType::QString;
}

// Exact equality of the run time: values of different kinds differ, numbers
// compare by value.
bool codesMatch(const QVariant& rowCode, const QVariant& code) {
    // Text matches only text, with outer blanks ignored: "05 " equals "05", but the text "5"
    // doesn't match the number 5.
    if (codeIsText(code))
        return codeIsText(rowCode) && rowCode.toString().trimmed() == code.toString().trimmed();
    // Compared as doubles, so an integer 5 matches a 5.0 read from a table.
    if (isNumberValue(code))
        return isNumberValue(rowCode) && rowCode.toDouble() == code.toDouble();
    return rowCode.typeId() == code.typeId() && rowCode == code;
}

// Tells "nothing chosen" from a code whose row is gone: empty text and zero count as unset.
bool isUnsetCode(const QVariant& code) {
    if (codeIsText(code))
        return isEmptyText(code.toString());
    return isNumberValue(code) && code.toDouble() == 0;
}

// Opens the table, reads it from top to end and closes it again. A table that can't be opened
// gives an empty array, without even the blank first row.
QVariantList fillArray(const DbfTableClass& tableClass, const QString& codeField,
                       const QString& nameField, bool namesOnly, const DbfRecordTest& filter,
                       bool foreignAllowed) {
    QVariantList array;
    std::unique_ptr<DbfTable> table = tableClass ? tableClass() : nullptr;
    if (!table || !table->isOpen())
        return array;
    QString name = nameField;
    if (foreignAllowed && AppForeignCodeNames && table->fieldPos(QStringLiteral("FENG_NAME")) > 0)
        name = QStringLiteral("FENG_NAME");
    const QString blank = QStringLiteral(" ");
    // The blank row lets a user choose nothing, and its code 0 counts as unset. The QVariant
    // wrapper keeps each row nested; a bare list would be appended value by value.
    array << QVariant(namesOnly ? QVariantList{blank} : QVariantList{blank, 0});
    for (table->goTop(); !table->eof(); table->skip()) {
        if (filter && !filter(*table))
            continue;
        const QVariant nameValue = table->fieldGet(name);
        const QVariant codeValue = table->fieldGet(codeField);
        // A row lacking a needed value is skipped. The code matters only when it is stored.
        if (!nameValue.isValid() || (!namesOnly && !codeValue.isValid()))
            continue;
        const QString text = nameValue.toString().isEmpty() ? blank : nameValue.toString();
        array << QVariant(namesOnly ? QVariantList{text} : QVariantList{text, codeValue});
    }
    table->close();
    return array;
}

} // namespace

// The first matching row wins, and a match with an empty name gives "". With the rows {" ", 0} and
// {"A", 3}, code 3 gives "A", code 0 gives "" and code 7 gives the deleted mark.
QString FINDHELPNAME(const QVariant& code, const QVariantList& array) {
    if (!code.isValid())
        return {};
    for (const QVariant& element : array) {
        const QVariantList row = element.toList();
        if (row.size() < 2 || !codesMatch(row.at(1), code))
            continue;
        const QString name = row.at(0).toString();
        return isEmptyText(name) ? QString() : name;
    }
    if (isUnsetCode(code))
        return {};
    return GLT({QStringLiteral("<Διεγραμμένο>"), QStringLiteral("<Deleted>"),
                QStringLiteral("<Deleted>")});
}

QVariantList FILLDBFBA(const DbfTableClass& tableClass, bool namesOnly,
                       const DbfRecordTest& filter) {
    return fillArray(tableClass, QStringLiteral("F_CODE"), QStringLiteral("F1_NAME"), namesOnly,
                     filter, true);
}

// The foreign name column may replace only F1_NAME or F_NAME, in either letter case; other name
// columns are read as given. `keepFirstName` set to true prevents the replacement, and leaving it
// unset counts as false.
QVariantList FILLDBFBACUSTOM(const DbfTableClass& tableClass, const QString& codeField,
                             const QString& nameField, bool namesOnly, const DbfRecordTest& filter,
                             std::optional<bool> keepFirstName) {
    const QString upper = nameField.toUpper();
    const bool foreignAllowed =
        !keepFirstName.value_or(false) &&
        (upper == QLatin1String("F1_NAME") || upper == QLatin1String("F_NAME"));
    return fillArray(tableClass, codeField, nameField, namesOnly, filter, foreignAllowed);
}

// The style picks the pair of words: "has" with false gives "HAS NOT" in English, or "" with
// `emptyWhenFalse`. An invalid value counts as false, and an unknown style gives "" for both
// values.
QString SHOWLOGICVALUE(const QVariant& value, const QString& style, bool emptyWhenFalse) {
    const bool yes = style.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
    const bool has = style.compare(QLatin1String("HAS"), Qt::CaseInsensitive) == 0;
    const bool on = value.isValid() && value.toBool();
    if (!on && emptyWhenFalse)
        return {};
    if (yes)
        return on ? greekOrEnglish(QStringLiteral("ΝΑΙ"), QStringLiteral("YES"))
                  : greekOrEnglish(QStringLiteral("ΟΧΙ"), QStringLiteral("NO"));
    if (has)
        return on ? greekOrEnglish(QStringLiteral("ΕΧΕΙ"), QStringLiteral("HAS"))
                  : greekOrEnglish(QStringLiteral("ΔΕΝ ΕΧΕΙ"), QStringLiteral("HAS NOT"));
    return {};
}
