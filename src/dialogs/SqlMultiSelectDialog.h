// VELTOSQLMULTISELECTDIALOG: the user builds a list of several rows of one SQL
// table, adding them one at a time by typing a code (looked up exactly) or
// the beginning of a description (picked in the pick-one dialog). OK hands
// back ARETURNARRAY, one {text, code, position} per line in list order;
// Cancel or Escape hand back the list passed in.
#pragma once

#include "dialogs/MultiSelectDialogBase.h"
#include "dialogs/SqlSearchDialog.h"

struct SqlMultiSelectParams {
    SqlSearchParams search;             // caption, labels, fields, table, key, orders, list columns
    QList<QVariantList> existingValues; // {text, value} (a position after them is ignored)
    bool stringCode = false;            // codes are texts
};

class VELTOSQLMULTISELECTDIALOG : public MultiSelectDialogBase {
    Q_OBJECT
public:
    VELTOSQLMULTISELECTDIALOG(QWidget* owner, const SqlMultiSelectParams& params);

    bool SEARCHBYCODE(const QVariant& code);
    void SEARCHUSINGCODE();
    void SEARCHBYCODESTRING();
    void SELECTTYPEIN();

    bool LSHOWLISTVIEW = false;
    SQLTable* ODATASERVER = nullptr;
    QStringList AORDERS;
    bool LSTRINGCODE = false;
    SqlCondition CBASEWHERE; // fixed condition; empty unless the opener sets it
    QVariant XSELECTEDKEY;
    QVariantList ARETURNVALUES;

protected:
    void codeLeft() override;
    void textLeft() override;
    bool englishTexts() const override;
    QLineEdit* focusAfterListChange() const override;

private:
    QVariant pickOne(int type, const QString& typed);
};
