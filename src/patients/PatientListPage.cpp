/*
 * Gives the patient window's list pages their common setup, grid, buttons and tab mark. The
 * constructor sets the table, relation, order and dialog that the base class works with; a derived
 * page then calls PREPAREDATABROWSER with its columns.
 */
#include "patients/PatientListPage.h"

#include <QHeaderView>
#include <QPushButton>

#include "core/ClassRegistry.h"
#include "framework/SqlRecordWindow.h"
#include "grid/VeltoBBrowser.h"

TOLVARIN_REGISTER_ABSTRACT_CLASS(PatientListPage, VELTOSQLPAGEWINDOW)

PatientListPage::PatientListPage(QWidget* owner, const QString& table, const QString& dateColumn,
                                 const QString& dialog)
    : VELTOSQLPAGEWINDOW(owner)
{
    CTABLE = table;
    CRELATIONMASTERFIELDNAME = QStringLiteral("ACode");
    CRELATIONDETAILFIELDNAME = QStringLiteral("Acode");
    CKEYFIELDNAME = QStringLiteral("ID");
    // Rows of the same date are ordered by ID, the higher one first, so their order stays fixed.
    AORDERBY = {dateColumn + QStringLiteral(" DESC"), QStringLiteral("ID Desc")};
    SDIALOG = dialog;
    // The lists show the names of the doctors and document categories.
    AWATCHEDTABLES = {QStringLiteral("Doctor"), QStringLiteral("DocCateg")};
    // The cast gives null when the owner is not a VELTOSQLMAINWINDOW.
    setRecordWindow(qobject_cast<VELTOSQLMAINWINDOW*>(owner));
}

void PatientListPage::PREPAREDATABROWSER(const QStringList& columns, const GridProfile& profile)
{
    ALISTCOLUMNS = columns;
    LIST = new VELTOBBROWSER(this, QStringLiteral("LIST"));
    setBrowser(LIST, profile);
    LIST->horizontalHeader()->setStretchLastSection(true);
    addButton(QStringLiteral("NEWBUTTON"), {QStringLiteral("Νέο"), QStringLiteral("New"), QStringLiteral("Yeni")},
              [this] { NEWBUTTON(); });
    // Change and Delete go into ADYNAMICCONTROLS because they need a row; New stays out, so it can
    // be used on an empty list.
    ADYNAMICCONTROLS << addButton(QStringLiteral("EDITBUTTON"),
                                  {QStringLiteral("Μεταβολή"), QStringLiteral("Change"), QStringLiteral("Değiştir")},
                                  [this] { EDITBUTTON(); });
    ADYNAMICCONTROLS << addButton(QStringLiteral("DELETEBUTTON"),
                                  {QStringLiteral("Διαγραφή"), QStringLiteral("Delete"), QStringLiteral("Sil")},
                                  [this] { DELETEBUTTON(); });
    // Comes last, when the grid and the buttons exist.
    POSTINIT();
}

bool PatientListPage::DELETEBUTTON()
{
    const bool deleted = VELTOSQLPAGEWINDOW::DELETEBUTTON();
    // A delete that did not take place leaves the rows, and so the mark, as they were.
    if (deleted)
        refreshOwnerTabMark();
    return deleted;
}

void PatientListPage::POSTDIALOG()
{
    refreshOwnerTabMark();
}
