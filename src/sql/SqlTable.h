// Table classes: SQLTable is a result set over the listed columns of one table;
// VELTOSQLTABLE, the base of every table class of the program, works on the
// application connection, reads NULL as blank values, records the structure the
// program expects of the table and reports a column the database lacks.
//
// A table class:
//   class DOCTOR : public VELTOSQLTABLE {
//   public:
//       DOCTOR() {
//           INIT("Doctor", {"BaId", "BaName"});
//           if (!Status()) {
//               SetPrimaryKey(1);
//               SETDATAFIELD(1, DataField("BaId", HF_BAID()));
//               SETDATAFIELD(2, DataField("BaName", HF_BANAME()));
//           }
//       }
//   };
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "fields/FieldBase.h"
#include "sql/SqlDialect.h"
#include "sql/SqlSelect.h"

// A column binding: the column's name and its field descriptor.
class DataField {
public:
    DataField(const QString& name, const FIELDSPEC& spec)
        : m_name(name), m_spec(std::make_shared<FIELDSPEC>(spec)) {}
    DataField(const QString& name, std::shared_ptr<const FIELDSPEC> spec)
        : m_name(name), m_spec(std::move(spec)) {}
    QString Name() const { return m_name; }
    const FIELDSPEC& FieldSpec() const { return *m_spec; }
    std::shared_ptr<const FIELDSPEC> fieldSpecPointer() const { return m_spec; }

private:
    QString m_name;
    std::shared_ptr<const FIELDSPEC> m_spec;
};

class SQLTable : public SQLSelect {
public:
    explicit SQLTable(odbc::Connection* connection = nullptr);

    // Selects the listed columns of the table (all rows, or those of Where()).
    bool open(const QString& table, const QStringList& columns, odbc::Connection* connection);
    // Sets the selection condition (values through ASSQLSTRING); Refresh() runs it.
    void Where(const QString& condition) { Where(condition, {}); }
    // The same with the values of the condition's markers (?) bound, in order.
    void Where(const QString& condition, const QVariantList& values)
    {
        m_where = condition;
        m_whereValues = values;
    }
    QString whereCondition() const { return m_where; }
    bool Refresh();
    QString tableName() const { return m_table; }
    QStringList columnList() const { return m_columns; }
    // The listed columns the table lacks (upper case), selected as NULL.
    QStringList missingColumns() const { return m_missing; }

    // Binds a column: false when the table has no such column (ErrInfo() says why).
    virtual bool SetDataField(int position, const DataField& field);
    const DataField* dataField(int position) const;

    QVariant FieldGet(int column) const override;
    using SQLSelect::FieldGet;
    bool FieldPut(int column, const QVariant& value) override;
    using SQLSelect::FieldPut;

    // Always false; shows "AHA!" for each column whose buffer differs from the fetched value.
    bool CHANGED();

    // Refuses a text longer than its column (on every server alike; nothing is
    // written, ErrInfo() has SQL state 22001 and names the column), then writes.
    bool Update() override;

protected:
    QVariant blankValue(int column) const override;

private:
    // SELECT columns (all when none are listed) FROM the table [WHERE the condition].
    QString buildSelect(const QStringList& columns) const;

    QString m_table;
    QStringList m_columns;
    QString m_where;
    QVariantList m_whereValues;
    QStringList m_missing; // listed columns the table lacks (selected as NULL), upper case
    QList<std::optional<DataField>> m_fields;
    std::optional<QList<SqlColumnInfo>> m_catalogue; // the table's columns, read at the first write
};

// False only while the table-structure check creates table objects: a failed
// column binding is then passed over silently.
inline bool SQLColumnReportOn = true;

// The table-structure check of all tables, offered after a missing column.
void setSqlCheckTablesFunction(std::function<void()> check);

class VELTOSQLTABLE : public SQLTable {
public:
    VELTOSQLTABLE();

    // Opens the table on the application connection; a connection given is closed.
    void INIT(const QString& table, const QStringList& columns, odbc::Connection* connection = nullptr);
    bool SKIP(qint64 rows = 1);
    bool Skip(qint64 rows = 1) override { return SKIP(rows); }
    qint64 RECNO() const;
    bool VELTOSQLDELETE();
    QString VELTOFIELDNAME(int position) const;
    void SETDATAFIELD(int position, const DataField& field);
    void SETDATAFIELD_NOQUIT(int position, const DataField& field);

    bool LRETAINSCROLLUPDATETYPEONDELETE = false;
    quint32 VELTOFCOUNT = 0;
    // One entry per recorded column: {name, type letter, length, decimals, ""}.
    QList<QVariantList> VELTODBSTRUCT;

    // The name of the table class, for reports ("DOCTOR").
    virtual QString className() const;

private:
    void bind(int position, const DataField& field, bool quitOnMissing);
};
