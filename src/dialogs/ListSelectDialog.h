// VELTOLISTSELECTDIALOG: one list in which the user marks any number of items
// (Shift and Control) out of a table's rows or the caller's items. OK hands
// back the marked items as {text, value, position}; anything else hands back
// the starting selection, whose positions are marked when the dialog opens.
#pragma once

#include <QDialog>

#include "sql/SqlCondition.h"

class QCheckBox;
class QListWidget;

struct ListSelectParams {
    QString caption;
    QString tableClass;   // table class of the rows (not used with items)
    QString displayField; // column of the item's text
    QString returnField;  // column of the item's value
    SqlCondition filter;  // condition on the rows; not applied to items
    QList<QVariantList> existing; // {text, value, position} rows; the positions are marked
    QList<QVariantList> items;    // the caller's {text, value} items (array mode)
    bool useItems = false;
};

class VELTOLISTSELECTDIALOG : public QDialog {
    Q_OBJECT
public:
    VELTOLISTSELECTDIALOG(QWidget* owner, const ListSelectParams& params);

    void SETEXCLUDE(bool on);
    void SHOWEXCLUDE();
    void HIDEEXCLUDE();
    void RESIZEWINDOW(int height, int width);
    void OKBUTTON();
    void CANCELBUTTON();
    QList<QVariantList> CREATERETURNARRAY() const;

    QListWidget* ITEMLIST() const { return m_list; }
    QCheckBox* excludeBox() const { return m_exclude; }

    bool LACCEPTCHANGES = false;
    bool LEXCLUDE = false;
    QList<QVariantList> ARETURNARRAY;
    QList<QVariantList> AEXISTINGVALUES;

public Q_SLOTS:
    void done(int result) override;

private:
    void LOADDATAVALUES();

    ListSelectParams m_p;
    QListWidget* m_list = nullptr;
    QCheckBox* m_exclude = nullptr;
};
