// The patient window's pages that list the patient's rows of one table and
// edit them in a dialog (appointments, documents): a grid over the rows whose
// ACode is the patient's, newest first, and the buttons New, Change and
// Delete, the last two enabled only while there are rows. After a delete or a
// save in the dialog the page asks the patient window to mark its tab again.
#pragma once

#include "framework/SqlPageWindow.h"

class PatientListPage : public VELTOSQLPAGEWINDOW {
    Q_OBJECT
public:
    // The grid LIST of the page.
    VELTOBBROWSER* LIST = nullptr;

    bool DELETEBUTTON() override;
    void POSTDIALOG() override;

protected:
    // `owner` is the patient window whose row gives ACode.
    PatientListPage(QWidget* owner, const QString& table, const QString& dateColumn, const QString& dialog);
    // Builds the grid (its last column takes the rest of the width) and the
    // buttons, then reads the rows.
    void PREPAREDATABROWSER(const QStringList& columns, const GridProfile& profile);
};
