/*
 * Holds one table, shared by the whole program, in which functions are stored and found by
 * trimmed, upper-cased name; a refused registration returns false and leaves the existing entry
 * alone.
 */
#include "platform/report/ReportFunctions.h"

#include <QHash>
#include <QStringList>

namespace report {

namespace {

// Built on first use, so a registration made while another file's static objects initialise
// already finds it.
QHash<QString, FunctionEntry>& functionTable() {
    static QHash<QString, FunctionEntry> table;
    return table;
}

bool isBuiltIn(const QString& name) {
    static const QStringList builtIn = {
        QStringLiteral("TRIM"),  QStringLiteral("ALLTRIM"), QStringLiteral("LTRIM"),
        QStringLiteral("RTRIM"), QStringLiteral("UPPER"),   QStringLiteral("LOWER"),
        QStringLiteral("LEFT"),  QStringLiteral("RIGHT"),   QStringLiteral("SUBSTR"),
        QStringLiteral("LEN"),   QStringLiteral("STR"),     QStringLiteral("VAL"),
        QStringLiteral("DTOC"),  QStringLiteral("DTOS"),    QStringLiteral("EMPTY"),   QStringLiteral("IIF"),
        QStringLiteral("PAGENO")};
    return builtIn.contains(name);
}

} // namespace

bool registerFunction(const QString& name, int parameterCount, Function function) {
    const QString key = name.trimmed().toUpper();
    if (key.isEmpty() || !function || parameterCount < 0 || isBuiltIn(key) ||
        functionTable().contains(key))
        return false;
    functionTable().insert(key, FunctionEntry{parameterCount, std::move(function)});
    return true;
}

// The pointer goes into the table itself; a later registration may move the entries, so do not
// keep it across one.
const FunctionEntry* findFunction(const QString& name) {
    const auto it = functionTable().constFind(name.trimmed().toUpper());
    return it == functionTable().constEnd() ? nullptr : &it.value();
}

} // namespace report
