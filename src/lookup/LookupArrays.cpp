/*
 * Keeps the rows of each code table in one map under the upper-case class name, so "doctor" and
 * "DOCTOR" find the same array. The first access to the map, read or write, also starts a watch on
 * the tables; from then on a change told for one of them reloads its array through
 * RELOADLOOKUPARRAY.
 */
#include "lookup/LookupArrays.h"

#include <QHash>
#include <QObject>

#include "core/RowChanges.h"
#include "model/TableDefs.h"
#include "sql/SqlLookupArrays.h"

namespace {

// A code table written anywhere in the program is read again before the
// windows that show its names draw them anew.
void keepLookupArraysCurrent()
{
    // Set before the watch starts, so the accesses made by a reload return at once and the watch
    // is set up a single time.
    static QObject* keeper = nullptr;
    if (keeper)
        return;
    keeper = new QObject;
    QStringList tables;
    QHash<QString, QString> classOf; // upper-case table -> class
    for (const QString& tableClass : lookupTableClasses())
        if (const TableDef* table = findModelTable(tableClass)) {
            const QString name = QString::fromLatin1(table->sqlName);
            tables << name;
            // Changes are told by table name but arrays are kept by class, so this map leads from
            // one to the other.
            classOf.insert(name.toUpper(), tableClass);
        }
    watchRowChanges(
        keeper, tables,
        [classOf](const QSet<QString>& told) {
            for (const QString& table : told)
                if (classOf.contains(table))
                    RELOADLOOKUPARRAY(classOf.value(table));
        },
        true);
}

QHash<QString, QVariantList>& lookupArrays()
{
    static QHash<QString, QVariantList> arrays;
    keepLookupArraysCurrent();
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
    // A class the model does not know gets an empty array in place of its old rows.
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
