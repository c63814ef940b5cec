/*
 * Turns the table definitions into working table objects and creates them by class name. A table
 * class's constructor calls initModelTable, which names the quoted columns, sets the restriction,
 * opens the table and binds a field descriptor to each column. createTableClass first asks the
 * class registry whether the name is a VELTOSQLTABLE class, then looks for a factory among the
 * model's own classes and last among those added through registerTableClassFactory.
 */
#include "model/ModelTables.h"

#include <QHash>
#include <functional>

#include "core/ClassRegistry.h"

namespace {

using ColumnSpecs = QList<std::shared_ptr<const FIELDSPEC>>;

// The column field descriptors of every table, made once: a bound descriptor is
// only read, so every object of a table class shares its table's.
const ColumnSpecs& columnSpecs(const TableDef& def)
{
    // The key is the address of the definition, so only a reference to an element of modelTables()
    // is found. A copied definition gets the empty list, and initModelTable then makes fresh
    // descriptors for it.
    static const QHash<const TableDef*, ColumnSpecs> specs = [] {
        QHash<const TableDef*, ColumnSpecs> all;
        for (const TableDef& table : modelTables()) {
            ColumnSpecs& list = all[&table];
            for (int position = 1; position <= table.columns.size(); ++position)
                list << std::make_shared<const ModelColumnSpec>(table, position);
        }
        return all;
    }();
    static const ColumnSpecs none;
    const auto found = specs.constFind(&def);
    return found == specs.constEnd() ? none : *found;
}

} // namespace

void initModelTable(VELTOSQLTABLE& table, const TableDef& def, const QString& tableName,
                    odbc::Connection* connection)
{
    QStringList columns;
    for (const ColumnDef& column : def.columns)
        columns << QStringLiteral("\"%1\"").arg(QLatin1String(column.name));
    // The restriction is set before the first read, so a table of the
    // patient's rows starts empty however many rows the table holds.
    table.Where(QLatin1String(def.restriction));
    table.INIT(tableName.isEmpty() ? def.defaultTableName() : tableName, columns, connection);
    // After a failed open the object is left without key and field bindings; the caller sees the
    // failure through Status().
    if (table.Status())
        return;
    table.SetPrimaryKey(1);
    const ColumnSpecs& specs = columnSpecs(def);
    for (int position = 1; position <= def.columns.size(); ++position)
        table.SETDATAFIELD(position, DataField(QLatin1String(def.columns.at(position - 1).name),
                                               position <= specs.size()
                                                   ? specs.at(position - 1)
                                                   : std::make_shared<const ModelColumnSpec>(def, position)));
}

HyperLabel tableHyperLabel(const TableDef& def)
{
    const QString display = QLatin1String(def.displayName);
    return {display, display, QString(), display};
}

// Every table class belongs to the class tree under VELTOSQLTABLE.
#define MODEL_TABLE_REGISTER(Class, Sql, Display, Restriction, Columns)                           \
    TOLVARIN_REGISTER_ABSTRACT_CLASS(Class, VELTOSQLTABLE)
MODEL_TABLES(MODEL_TABLE_REGISTER)
#undef MODEL_TABLE_REGISTER

namespace {

using TableFactory = std::function<std::unique_ptr<VELTOSQLTABLE>()>;

QList<QPair<QString, TableFactory>>& registeredTableFactories()
{
    // Being local to the function, the list is built on first use, so a registration made during
    // static initialisation elsewhere finds it ready.
    static QList<QPair<QString, TableFactory>> factories;
    return factories;
}

} // namespace

void registerTableClassFactory(const QString& className, TableFactory factory)
{
    registeredTableFactories().append({className, std::move(factory)});
}

std::unique_ptr<VELTOSQLTABLE> createTableClass(const QString& className)
{
    const QString wanted = className.trimmed();
    // A factory alone is not enough: a class added through registerTableClassFactory must also be
    // in the registry under VELTOSQLTABLE, or the result is nullptr.
    if (!ClassRegistry::contains(wanted) || !ClassRegistry::derivesFrom(wanted, QStringLiteral("VELTOSQLTABLE")))
        return nullptr;
    using Factory = std::function<std::unique_ptr<VELTOSQLTABLE>()>;
#define MODEL_TABLE_FACTORY(Class, Sql, Display, Restriction, Columns)                            \
    {QStringLiteral(#Class), [] { return std::unique_ptr<VELTOSQLTABLE>(new Class()); }},
    static const QList<QPair<QString, Factory>> factories = {MODEL_TABLES(MODEL_TABLE_FACTORY)};
#undef MODEL_TABLE_FACTORY
    for (const auto& [name, factory] : factories)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return factory();
    // Searched second, so a factory registered under the name of a model class is not reached; of
    // two registered under one name, the earlier wins.
    for (const auto& [name, factory] : registeredTableFactories())
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return factory();
    return nullptr;
}
