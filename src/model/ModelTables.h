// The table classes of the practice database (DOCTOR, ASTHEN, CURE, ...), one
// per table, all on VELTOSQLTABLE and all written from the column definitions
// of TableColumns.h. Each class:
//   - is created with no arguments (or another table name), opens on the
//     application connection, under its restriction ("ID = -1", "ACode = -1")
//     when it has one, binds every column with its column field descriptor, key = column 1;
//   - has one get and one set operation per column, named like the column in
//     upper case (CURE::CMES2() reads position 18, CURE::CMES2(v) writes it).
#pragma once

#include <functional>
#include <memory>

#include "model/TableDefs.h"
#include "sql/SqlTable.h"

// Runs the common initialiser of a table class on `table` (the steps every
// class shares); `tableName` empty means the class's default table.
void initModelTable(VELTOSQLTABLE& table, const TableDef& def, const QString& tableName,
                    odbc::Connection* connection);
// The hyper-label of a table: its display name as name, caption and help
// context, and no description.
HyperLabel tableHyperLabel(const TableDef& def);

#define MODEL_COLUMN_ACCESSORS(Class, Upper, Name, Type, Length, Decimals, Required)               \
    QVariant Upper() const { return FieldGet(int(Class##_POS_##Upper)); }                          \
    bool Upper(const QVariant& value) { return FieldPut(int(Class##_POS_##Upper), value); }

#define MODEL_TABLE_CLASS(Class, Sql, Display, Restriction, Columns)                               \
    class Class : public VELTOSQLTABLE {                                                           \
    public:                                                                                        \
        explicit Class(const QString& tableName = QString(), odbc::Connection* connection = nullptr) \
        {                                                                                          \
            initModelTable(*this, definition(), tableName, connection);                            \
        }                                                                                          \
        static const TableDef& definition()                                                        \
        {                                                                                          \
            static const TableDef& def = *findModelTable(QStringLiteral(#Class));                  \
            return def;                                                                            \
        }                                                                                          \
        static HyperLabel HYPERLABEL() { return tableHyperLabel(definition()); }                   \
        QString className() const override { return QStringLiteral(#Class); }                      \
        Columns(MODEL_COLUMN_ACCESSORS)                                                            \
    };
MODEL_TABLES(MODEL_TABLE_CLASS)
#undef MODEL_TABLE_CLASS

// A new object of the named table class (name compared without regard to case),
// created through the program's class registry; nullptr for a name that is
// not a registered table class of the model.
std::unique_ptr<VELTOSQLTABLE> createTableClass(const QString& className);
// Table classes kept beside their subsystem (the document templates' tables)
// make themselves known here, so createTableClass (and with it the structure
// check) creates them like the model's own.
void registerTableClassFactory(const QString& className,
                               std::function<std::unique_ptr<VELTOSQLTABLE>()> factory);
