// The list of one level of a category tree: the rows of the level's table
// under a condition of bound values, sorted by one of its own columns, in a
// QTableView; the current row's code and description.
#pragma once

#include <QString>
#include <QTableView>
#include <QVariantList>

class SqlRowsModel;

class CategoryBrowser : public QTableView {
    Q_OBJECT
public:
    CategoryBrowser(const QString& table, const QString& codeColumn, const QString& descrColumn,
                    QWidget* parent = nullptr);

    QString table() const { return m_table; }
    QString codeColumn() const { return m_code; }
    QString descrColumn() const { return m_descr; }

    // The condition (with ? marks for `params`); "" for every row.
    void setCondition(const QString& condition, const QVariantList& params = {});
    // Rows of no parent: the code column equals '-1'.
    void setNoRows();
    // Rows whose code column begins with `code`.
    void setChildrenOf(const QString& code);
    // Sorted by a column of the table (the program's own name).
    void setOrderBy(const QString& column) { m_orderBy = column; }

    // Reads the rows again; the current row stays where its code is, else the first.
    bool refresh();
    int rowCountShown() const;
    void goTop();
    bool goKey(const QString& code);
    QString currentCode() const;
    QString currentDescr() const;

Q_SIGNALS:
    void currentRowMoved();

private:
    QString m_table;
    QString m_code;
    QString m_descr;
    QString m_condition;
    QVariantList m_params;
    QString m_orderBy;
    SqlRowsModel* m_model;
};
