// The table and column definitions as data (built from TableColumns.h), the
// caption rule of column labels, and the column field descriptor classes
// (ASTHEN_ACODE, CURE_CMES2, ...), one per column.
#pragma once

#include <QList>
#include <QString>

#include "fields/FieldBase.h"
#include "model/TableColumns.h"

struct ColumnDef {
    const char* name; // as spelled in the column list
    char type;        // C N L M
    int length;
    int decimals;
    bool required;

    bool isDate() const { return type == 'C' && length == 23; }
};

struct TableDef {
    const char* className;   // DOCCATEG
    const char* sqlName;     // DocCateg
    const char* displayName; // the table's hyper-label
    const char* restriction; // of the first read; "" for none
    QList<ColumnDef> columns;

    QString defaultTableName() const; // "dbo"."DocCateg"
    QString keyColumn() const { return QString::fromLatin1(columns.first().name); }
    // 1-based position of a column, names compared without regard to case; 0 if none.
    int position(const QString& column) const;
    QStringList columnNames() const;
};

// Every table of the model, in the order of MODEL_TABLES.
const QList<TableDef>& modelTables();
// The table of a class name or SQL table name (case ignored), the model's or
// one registered beside it; nullptr if none.
const TableDef* findModelTable(const QString& name);
// A table defined beside its subsystem (kept alive by the caller for the run);
// it is found by findModelTable, never written into the model's schema.
void registerTableDef(const TableDef* table);

// "S_SCode" -> "S Scode": underscores become blanks, each word capitalised.
QString columnCaption(const QString& columnName);
// The hyper-label of column `position` (1-based) of a table.
HyperLabel columnLabel(const TableDef& table, int position);

// Base of the column field descriptor classes: everything from the column's row.
class ModelColumnSpec : public FIELDSPEC {
public:
    ModelColumnSpec(const char* className, int position);
    ModelColumnSpec(const TableDef& table, int position);
};

// A new column field descriptor by table class and column (case ignored); nullptr if none.
std::unique_ptr<FIELDSPEC> createColumnSpec(const QString& className, const QString& column);

#define MODEL_COLUMN_POSITIONS(Class, Upper, Name, Type, Length, Decimals, Required) Class##_POS_##Upper,
#define MODEL_TABLE_POSITIONS(Class, Sql, Display, Restriction, Columns)                           \
    enum Class##_Position : int { Class##_POS_NONE = 0, Columns(MODEL_COLUMN_POSITIONS) };
MODEL_TABLES(MODEL_TABLE_POSITIONS)
#undef MODEL_TABLE_POSITIONS

#define MODEL_COLUMN_SPEC(Class, Upper, Name, Type, Length, Decimals, Required)                    \
    class Class##_##Upper : public ModelColumnSpec {                                               \
    public:                                                                                        \
        Class##_##Upper() : ModelColumnSpec(#Class, Class##_POS_##Upper) {}                        \
    };
#define MODEL_TABLE_SPECS(Class, Sql, Display, Restriction, Columns) Columns(MODEL_COLUMN_SPEC)
MODEL_TABLES(MODEL_TABLE_SPECS)
#undef MODEL_TABLE_SPECS
