// VELTOMULTISELECTDIALOG: the DBF form of the pick-many dialog. Codes are
// found by an exact seek in the code order, names are listed by
// VELTOSELECTDIALOG and "..." opens VELTOSEARCHDIALOG. English texts only
// under the forced-English flag.
#pragma once

#include "dialogs/DbfSearchDialogs.h"
#include "dialogs/MultiSelectDialogBase.h"

struct DbfMultiSelectParams {
    DbfSearchParams search;             // caption, labels, fields, table, key, orders, list columns
    QList<QVariantList> existingValues; // {text, value}
    bool charCodes = false;             // codes are texts
};

class VELTOMULTISELECTDIALOG : public MultiSelectDialogBase {
    Q_OBJECT
public:
    VELTOMULTISELECTDIALOG(QWidget* owner, const DbfMultiSelectParams& params);

    bool SEARCHBYCODE(const QVariant& code);
    void SEARCHUSINGCODE();
    void SELECTTYPEIN();
    void SELECTBUTTON();

    DbfTable* ODATASERVER = nullptr;
    QList<int> AORDERS;
    bool LUSECHARCODES = false;
    QVariant XCODEINITVALUE;

protected:
    void codeLeft() override { SEARCHUSINGCODE(); }
    void textLeft() override { SELECTTYPEIN(); }
    bool englishTexts() const override;
    QLineEdit* focusAfterListChange() const override;

private:
    DbfSearchParams m_search;
};
