// VELTOSQLSELECTDIALOG: the modal dialog in which the user picks one row of an
// SQL result. The opener hands a SELECT of the program's own (SQL form) or a
// table object (table form), a fixed condition with bound values, an optional
// search key and the column it is compared with, the order, the key column
// and the list columns. All matching rows are read into the list before the
// dialog shows; XRETURNKEY holds the key of the row picked.
//
// The search key reaches SQL only as a bound value: a number or date as
// "column >= ?", a text as "column LIKE ? ESCAPE '!'" with its %, _ and !
// escaped. Column names and the order must be plain identifiers.
#pragma once

#include <QDialog>
#include <QHash>
#include <functional>

#include "dialogs/SelectListSupport.h"

class QPushButton;
class QTreeWidget;
class SQLTable;

struct SqlSelectDialogParams {
    QString caption;               // subject of the list
    QString select;                // SQL form: the SELECT the dialog adds WHERE and ORDER BY to
    SQLTable* table = nullptr;     // table form: the table read (its name and columns)
    SqlCondition baseWhere;        // fixed condition, applied when not empty
    QString keyField;              // column handed back for the chosen row
    QString orderBy;               // ORDER BY list (without the words)
    QHash<QString, QStringList> orderKeys; // columns of it ordered by these expressions (orderKeysExpanded)
    QString orderExpr;             // column the search key is compared with
    QVariant key;                  // empty, a number, a date or a text
    QStringList headers;
    QStringList columns;           // column name, "_name" for a computed column, or empty
    QList<int> widths;             // 0 hides the column
    QList<SelectColumnBlock> codeBlocks;
    odbc::Connection* connection = nullptr; // the application connection when none
};

class VELTOSQLSELECTDIALOG : public QDialog {
    Q_OBJECT
public:
    VELTOSQLSELECTDIALOG(QWidget* owner, const SqlSelectDialogParams& params);

    void RESIZEWINDOW(int height, int width);
    // Shows the dialog modally while the continue flag is set; returns the dialog's result.
    int SHOW(int showState = 3);
    void OKBUTTON();
    void CANCELBUTTON();
    void LOAD();

    // The condition and statement LOAD runs (for the openers' tests).
    SqlCondition condition() const;
    QString statement() const;

    bool LATLEASTONERECORD = false;
    QVariant XRETURNKEY;

    QTreeWidget* list() const { return m_list; }
    QPushButton* okButton() const { return m_ok; }

private:
    void CREATELISTCOLUMNS();
    void SETLISTIMAGEANDSTYLE();

    SelectListColumns listColumns() const;

    SqlSelectDialogParams m_p;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
