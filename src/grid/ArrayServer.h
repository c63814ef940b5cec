// VELTOARRAYSERVER: rows held in memory with a field structure, the server a
// grid shows when it was handed a query (the query is copied once, NULLs
// replaced by the empty value of the field's type) and the row store of the
// selection dialogs (append, delete, an optional order on one field).
#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QVariant>

#include "grid/GridSource.h"

class SQLSelect;

struct ArrayField {
    QString name;
    QChar type = QLatin1Char('C'); // C M N L D
    int length = 10;
    int decimals = 0;
};

class VELTOARRAYSERVER : public GridSource {
public:
    VELTOARRAYSERVER(const QList<ArrayField>& structure, const QList<QVariantList>& rows = {});
    // Copies every row of the query (LOADDATA); the query is left past its last row.
    VELTOARRAYSERVER(const QList<ArrayField>& structure, SQLSelect& query);

    // The structure a query reports: its columns with their kinds.
    static QList<ArrayField> structureOf(const SQLSelect& query);
    // The empty value of a field type: "" for C and M, 0 for N, false for L, the empty date for D.
    static QVariant emptyValue(QChar type);

    void LOADDATA();

    QStringList fieldNames() const override;
    QList<QVariantList> rows(int first, int count) override;
    bool isArray() const override { return true; }
    const QList<ArrayField>& structure() const { return m_structure; }

    // Keeps the rows in the program's order of names of one field's texts
    // (compareNames; empty: append order).
    void setOrder(const QString& field);

    // The current row and the common server operations.
    int LastRec() const { return int(m_rows.size()); }
    int RecNo() const { return m_current + 1; }
    bool Eof() const { return m_current >= m_rows.size(); }
    bool GoTop();
    bool GoTo(int recno);
    bool Skip(int rows = 1);
    QVariant FieldGet(const QString& field) const;
    QVariant FieldGet(int row, const QString& field) const;
    bool FieldPut(const QString& field, const QVariant& value);
    // Appends a row of values in structure order and makes it current.
    void Append(const QVariantList& values);
    // Deletes the current row; the next one becomes current.
    void Delete();
    void Zap();

private:
    int insertPosition(const QVariantList& values) const;

    QList<ArrayField> m_structure;
    QList<QVariantList> m_rows;
    SQLSelect* m_query = nullptr;
    int m_orderField = -1;
    int m_current = 0;
};
