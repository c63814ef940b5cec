// The DBF search pair over one DBF table. VELTOSELECTDIALOG lists the records
// of one index order from a soft seek of the key on, while the compared field
// begins with the key (an empty key lists the whole table), and hands back
// the key field and record number of the row picked. VELTOSEARCHDIALOG finds
// one record by its numeric code (an exact seek) or by the beginning of its
// name (through VELTOSELECTDIALOG). English texts only under the forced-English flag.
#pragma once

#include <QDialog>

#include "dialogs/SearchDialogBase.h"

class DbfTable;
class QPushButton;
class QTreeWidget;

struct DbfSelectParams {
    QString caption;
    DbfTable* table = nullptr;
    QString keyField;  // field handed back
    int order = 0;     // index order listed
    QString orderExpr; // field the key is compared with
    QVariant key;      // empty: the whole table
    SelectListColumns list;
};

class VELTOSELECTDIALOG : public QDialog {
    Q_OBJECT
public:
    VELTOSELECTDIALOG(QWidget* owner, const DbfSelectParams& params);

    void RESIZEWINDOW(int height, int width);
    void OKBUTTON();
    void CANCELBUTTON();

    bool LATLEASTONERECORD = false;
    QVariant XRETURNKEY;
    qint64 NSELECTEDRECNO = 0;

    QTreeWidget* list() const { return m_list; }
    QPushButton* okButton() const { return m_ok; }

private:
    void LOAD();

    DbfSelectParams m_p;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// The parameters of the DBF search and pick-many dialogs: index order numbers as orders.
using DbfSearchParams = SearchParamsOf<DbfTable, int>;

class VELTOSEARCHDIALOG : public SearchDialogBase {
    Q_OBJECT
public:
    VELTOSEARCHDIALOG(QWidget* owner, const DbfSearchParams& params);

    bool SEARCHBYCODE(const QVariant& code) override;
    QVariant RUNSELECTDIALOG(int type, const QVariant& value) override;

    DbfTable* ODATASERVER = nullptr;
    QList<int> AORDERS;

protected:
    QVariant typedCode() const override;
    QVariant codeResetValue() const override { return qint64(0); }
    QVariant nameResetValue() const override { return QString(); }
    bool englishTexts() const override;
};

// The list dialog over a DBF table as the search and pick-many dialogs open it.
QVariant runDbfSelect(QWidget* owner, const DbfSelectParams& params, int height, int width);
