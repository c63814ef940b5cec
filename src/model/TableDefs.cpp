/*
 * Turns the MODEL_TABLES macro list into run-time rows and looks tables and columns up in them. A
 * search goes through the model's own rows first and then through tables registered by pointer.
 * Column positions count from 1, so labels and field descriptors subtract one before they index a
 * row's column list.
 */
#include "model/TableDefs.h"

#include <memory>

QString TableDef::defaultTableName() const
{
    return QStringLiteral("\"dbo\".\"%1\"").arg(QLatin1String(sqlName));
}

// The added one keeps 0 free for "not found", the value of each table's _POS_NONE enumerator.
int TableDef::position(const QString& column) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (column.compare(QLatin1String(columns.at(i).name), Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

QStringList TableDef::columnNames() const
{
    QStringList names;
    for (const ColumnDef& column : columns)
        names << QString::fromLatin1(column.name);
    return names;
}

const QList<TableDef>& modelTables()
{
#define MODEL_COLUMN_ROW(Class, Upper, Name, Type, Length, Decimals, Required)                     \
    ColumnDef{Name, Type, Length, Decimals, Required},
#define MODEL_TABLE_ROW(Class, Sql, Display, Restriction, Columns)                                 \
    TableDef{#Class, Sql, Display, Restriction, {Columns(MODEL_COLUMN_ROW)}},
    // Built on the first call and const afterwards, so the element pointers that findModelTable
    // returns stay valid.
    static const QList<TableDef> tables = {MODEL_TABLES(MODEL_TABLE_ROW)};
#undef MODEL_TABLE_ROW
#undef MODEL_COLUMN_ROW
    return tables;
}

namespace {

QList<const TableDef*>& registeredTableDefs()
{
    // A local static exists from its first use, so tables may register during static
    // initialisation in any order.
    static QList<const TableDef*> defs;
    return defs;
}

bool namesTable(const TableDef& table, const QString& name)
{
    return name.compare(QLatin1String(table.className), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String(table.sqlName), Qt::CaseInsensitive) == 0;
}

} // namespace

void registerTableDef(const TableDef* table)
{
    registeredTableDefs().append(table);
}

const TableDef* findModelTable(const QString& name)
{
    for (const TableDef& table : modelTables())
        if (namesTable(table, name))
            return &table;
    for (const TableDef* table : registeredTableDefs())
        if (namesTable(*table, name))
            return table;
    return nullptr;
}

QString columnCaption(const QString& columnName)
{
    // "A__B" splits into "A", "" and "B"; the empty word is skipped but joined again, so both
    // blanks stay.
    QStringList words = QString(columnName).replace(u'_', u' ').split(u' ');
    for (QString& word : words)
        if (!word.isEmpty())
            word = word.left(1).toUpper() + word.mid(1).toLower();
    return words.join(u' ');
}

HyperLabel columnLabel(const TableDef& table, int position)
{
    // Position must lie between 1 and the column count; the 0 of a failed lookup must be caught
    // before, as createColumnSpec does.
    const QString name = QString::fromLatin1(table.columns.at(position - 1).name);
    return {name, columnCaption(name), QStringLiteral(""),
            QLatin1String(table.sqlName) + u'_' + name};
}

ModelColumnSpec::ModelColumnSpec(const char* className, int position)
    : ModelColumnSpec(*findModelTable(QLatin1String(className)), position)
{
}

ModelColumnSpec::ModelColumnSpec(const TableDef& table, int position)
    : FIELDSPEC(columnLabel(table, position), QChar::fromLatin1(table.columns.at(position - 1).type),
                table.columns.at(position - 1).length, table.columns.at(position - 1).decimals)
{
    if (table.columns.at(position - 1).required)
        SETREQUIRED(true);
}

std::unique_ptr<FIELDSPEC> createColumnSpec(const QString& className, const QString& column)
{
    const TableDef* table = findModelTable(className);
    // findModelTable also accepts SQL names; this test narrows the match to the class name.
    if (!table || QLatin1String(table->className).compare(className, Qt::CaseInsensitive) != 0)
        return nullptr;
    const int position = table->position(column);
    if (position == 0)
        return nullptr;
    return std::make_unique<ModelColumnSpec>(*table, position);
}
