#include "lookup/LookupArrays.h"

#include <QHash>

#include "model/TableDefs.h"
#include "sql/SqlLookupArrays.h"

namespace {

QHash<QString, QVariantList>& lookupArrays()
{
    static QHash<QString, QVariantList> arrays;
    return arrays;
}

} // namespace

const QStringList& lookupTableClasses()
{
    static const QStringList classes{
        QStringLiteral("ACE"),     QStringLiteral("DIABIT"), QStringLiteral("BANAST"),
        QStringLiteral("CA"),      QStringLiteral("DIOURIT"), QStringLiteral("DOCTOR"),
        QStringLiteral("FIMPRAT"), QStringLiteral("STATIN"), QStringLiteral("SXIMA"),
        QStringLiteral("XOLIST"),  QStringLiteral("DOCCATEG")};
    return classes;
}

QVariantList LOOKUPARRAY(const QString& tableClass)
{
    return lookupArrays().value(tableClass.toUpper());
}

void SETLOOKUPARRAY(const QString& tableClass, const QVariantList& rows)
{
    lookupArrays().insert(tableClass.toUpper(), rows);
}

void RELOADLOOKUPARRAY(const QString& tableClass)
{
    const TableDef* table = findModelTable(tableClass);
    // Only the model's own tables are read: the name never comes from outside.
    SETLOOKUPARRAY(tableClass,
                   table ? FILLSQLBA(QString::fromLatin1(table->sqlName)) : QVariantList());
}

bool LOADARRAYS()
{
    for (const QString& tableClass : lookupTableClasses())
        RELOADLOOKUPARRAY(tableClass);
    return true;
}
