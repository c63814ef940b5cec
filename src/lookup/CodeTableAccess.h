// The SQL side of a code table as its print, rename and browse windows see it:
// the table behind a table class name (a table class of the model, or a table
// registered for the selection dialogs such as the preset texts), its code,
// description and foreign-description columns with their widths, and its rows
// read with bound statements on the application connection.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

struct CodeTableRow {
    qint64 code = 0;
    QString name;    // as stored (not trimmed)
    QString engName; // empty when the table has no foreign description
};

class CodeTableAccess {
public:
    // The standard column names of the SQL code tables.
    static QString codeColumnDefault() { return QStringLiteral("BaID"); }
    static QString nameColumnDefault() { return QStringLiteral("BaName"); }
    static QString engNameColumnDefault() { return QStringLiteral("BaEngName"); }

    // Finds the table of a class name and reads its columns from the catalogue.
    // False for an unknown class, a missing table or no open connection.
    bool open(const QString& tableClass, const QString& codeColumn = QString(),
              const QString& nameColumn = QString(), const QString& engNameColumn = QString());
    bool isOpen() const { return !m_table.isEmpty(); }

    QString table() const { return m_table; }
    QString codeColumn() const { return m_code; }
    QString nameColumn() const { return m_name; }
    QString engNameColumn() const { return m_engName; }
    bool hasColumn(const QString& column) const;
    bool hasEngName() const { return hasColumn(m_engName); }
    // Width of a text column in characters (0 for an unknown column or no limit).
    int columnLength(const QString& column) const;

    // Every row, ordered by code; false after the SQL layer reported a failure.
    bool readRows(QList<CodeTableRow>* rows) const;
    // The number of rows; -1 after a reported failure.
    qint64 rowCount() const;

private:
    struct Column {
        QString name;
        int length = 0;
    };
    QString m_table;
    QString m_code;
    QString m_name;
    QString m_engName;
    QList<Column> m_columns;
};
