// VELTOTREESELECTDIALOG: a modal pick-one dialog over the records of a DBF
// table whose key in an index order equals a given key (the whole table for
// an empty key), shown in the grid; hands back the key field's value and the
// record number of the record picked. The order scope stays on the table.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "grid/GridProfile.h"

class DbfTable;
class ESCVELTOBBROWSER;

struct TreeSelectParams {
    QString caption; // the subject, after "Επιλογή "
    DbfTable* table = nullptr;
    QString keyField; // the field handed back
    int order = 0;    // the index order whose key is compared
    QString unused;
    QVariant key; // empty: every record
    QStringList headers;
    QStringList columns; // field names
    QList<int> widths;
    QList<GridExpression> expressions; // per column: a computed value instead of the field, or none
};

class VELTOTREESELECTDIALOG : public QDialog {
    Q_OBJECT
public:
    VELTOTREESELECTDIALOG(QWidget* owner, const TreeSelectParams& params);

    void FILLARRAYSERVER();
    void PREPAREDATABROWSER();
    void OKBUTTON();
    void CANCELBUTTON();
    void CELLDOUBLECLICK() { OKBUTTON(); }
    void RESIZEWINDOW(int height, int width);

    ESCVELTOBBROWSER* grid() const { return m_grid; }

    QString CDIALOGCAPTION;
    QString CKEYFIELDNAME;
    int NORDERNUMBER = 0;
    QVariant XKEY;
    bool LATLEASTONERECORD = false;
    QVariant XRETURNKEY;
    qint64 NSELECTEDRECNO = 0;

private:
    TreeSelectParams m_p;
    ESCVELTOBBROWSER* m_grid = nullptr;
};
