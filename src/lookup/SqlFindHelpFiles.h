// VELTOSQLFINDHELPFILES: a small maintenance window over one SQL code table
// (code BaId, name BaName): the rows in a grid, found by code or by the start
// of the name, a new row, deleting the current row after a warning and
// saving a changed name. Searches bind their values (a name is a LIKE prefix
// with its wildcards escaped). DWSQLHELPFILESBROWSE is its grid part.
//
//   auto* w = ClassRegistry::create("VELTOSQLFINDHELPFILES", owner);
//   QMetaObject::invokeMethod(w, "INIT", Q_RETURN_ARG(bool, ok),
//                             Q_ARG(QVariantList, {"SXIMA", QVariantList{QVariant(QVariantList{"Cure",
//                             "Sxima", ""})}}));
#pragma once

#include <QModelIndex>
#include <QVariantList>

#include "framework/VeltoWindow.h"
#include "lookup/CodeTableAccess.h"
#include "sql/SqlCondition.h"
#include "sql/SqlDetails.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class VELTOBBROWSER;

class DWSQLHELPFILESBROWSE : public QWidget {
    Q_OBJECT
public:
    explicit DWSQLHELPFILESBROWSE(QWidget* owner = nullptr);
    VELTOBBROWSER* grid() const { return m_grid; }

private:
    VELTOBBROWSER* m_grid = nullptr;
};

class VELTOSQLFINDHELPFILES : public VELTOWINDOW {
    Q_OBJECT
public:
    explicit VELTOSQLFINDHELPFILES(QWidget* owner = nullptr);

    // {table class name[, tables whose rows use the codes: {table, code column,
    // extra condition} each]}; false (after a message) when the table cannot
    // be opened. A code some row still uses is not deleted.
    Q_INVOKABLE bool INIT(const QVariantList& parameters);

    int NWHICHINDEX = 1; // 1 search by code, 2 by name

    void POSTINIT();
    void ENADISCONTROLS();
    void ENADISBUTTON(bool empty);
    void POSTAPPEND() {}
    qint64 SLEF_CODE() const;
    void setSLEF_CODE(qint64 code);
    QString SLEF1_TITLE() const;
    void setSLEF1_TITLE(const QString& text);
    qint64 BAID() const { return m_currentCode; }
    QString BANAME() const;
    void setBANAME(const QString& name);

    // The rows the grid shows now (all fetched).
    int rowCount() const;
    VELTOBBROWSER* grid() const;

public Q_SLOTS:
    void CHANGEINDEX();
    void NEWLISTBUTTON();
    void NEWBUTTON();
    void DELETEBUTTON();
    void OKBUTTON();
    void CANCELBUTTON();
    void PRINTBUTTON();

private Q_SLOTS:
    void currentRowChanged(const QModelIndex& current);

private:
    QWidget* part(const char* name) const;
    // Lists the rows again; the row of `code` (or the last row when none) becomes current.
    void requery(qint64 code = -1);
    void showRow(int row);
    // Runs one change and commits it; false after the SQL layer's report.
    bool write(const QString& sql, const QVariantList& params);

    QString m_tableClass;
    SqlDetails m_details;
    CodeTableAccess m_table;
    QWidget* m_panel = nullptr;
    DWSQLHELPFILESBROWSE* m_browse = nullptr;
    QString m_sort;
    SqlCondition m_where;
    qint64 m_currentCode = 0;
};
