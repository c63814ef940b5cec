/*
 * Supplies the parts of the record walks that need no template: the comparison GOREC applies to
 * each record, the caution box for a bad mode, and a DBF count that moves the table.
 */
#include "framework/RecordCounting.h"

#include <QDate>

#include "core/Globals.h"
#include "core/MessageBox.h"

namespace dataserver {

// The order of the tests decides the kind: one text makes both sides text, so the number 12
// matches "1" unless exact. An empty sought text matches everything when not exact.
bool matches(const QVariant& value, const QVariant& sought, bool exact) {
    if (value.typeId() == QMetaType::QString || sought.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        const QString wanted = sought.toString();
        return exact ? text == wanted : text.startsWith(wanted);
    }
    if (value.typeId() == QMetaType::QDate || sought.typeId() == QMetaType::QDate)
        return value.toDate() == sought.toDate();
    if (value.typeId() == QMetaType::Bool || sought.typeId() == QMetaType::Bool)
        return value.toBool() == sought.toBool();
    return value.toDouble() == sought.toDouble();
}

void invalidArgumentsMessage() {
    const QString ending = QStringLiteral(" - Function DataServer:GetSpecificRecNo");
    MSGBOX((GLFORCEENGLISH ? QStringLiteral("Caution!!!") : QStringLiteral("Προσοχή!!!")) + ending,
           GLFORCEENGLISH ? QStringLiteral("Invalid Parameters") : QStringLiteral("Λάθος Παράμετροι"),
           QStringLiteral("*"), QStringLiteral("O"), 1, true);
}

} // namespace dataserver

qint64 RECORDCOUNT_IDLE(DbfTable& table, bool anyRecord) {
    table.goTop();
    qint64 count = 0;
    while (!table.eof()) {
        ++count;
        if (anyRecord)
            break;
        table.skip(1);
    }
    // The caller's position is lost here, so note recNo() beforehand if it matters.
    table.goTop();
    return count;
}
