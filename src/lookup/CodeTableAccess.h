// A code table as its print, rename and browse windows see it: the table behind
// a table class name, its code, description and foreign-description columns
// with their widths, and its rows. In SQL storage the class is a table class of
// the model (or a table registered for the selection dialogs, such as the
// preset texts), read with bound statements on the application connection; in
// DBF storage it is a registered DBF table class (HELP), which opens its file.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class VELTODBSERVER;

struct CodeTableRow {
    qint64 code = 0;
    QString name;    // as stored (not trimmed)
    QString engName; // empty when the table has no foreign description
};

class CodeTableAccess {
public:
    // The standard column names of the code tables in the current storage mode.
    static QString codeColumnDefault();
    static QString nameColumnDefault();
    static QString engNameColumnDefault();

    // Finds the table of a class name and reads its columns from the catalogue.
    // False for an unknown class, a missing table or no open connection.
    bool open(const QString& tableClass, const QString& codeColumn = QString(),
              const QString& nameColumn = QString(), const QString& engNameColumn = QString());
    bool isOpen() const { return !m_table.isEmpty(); }
    bool isDbf() const { return m_dbf != nullptr; }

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
    bool openDbf(const QString& tableClass);
    bool readDbfRows(QList<CodeTableRow>* rows) const;

    struct Column {
        QString name;
        int length = 0;
    };
    QString m_table;
    QString m_code;
    QString m_name;
    QString m_engName;
    QList<Column> m_columns;
    std::shared_ptr<VELTODBSERVER> m_dbf;
};
