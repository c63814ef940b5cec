/*
 * Sets up the patient's document list and opens the file behind a row. The constructor describes
 * the columns and the fields they need; a double click goes to OPENRELATIVEFILE, which reads the
 * stored path of the current row and either opens it or falls back to the edit dialog.
 */
#include "patients/DocumentsPage.h"

#include <QApplication>
#include <QIcon>

#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"
#include "grid/VeltoBBrowser.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlLookupArrays.h"
#include "lookup/LookupArrays.h"

TOLVARIN_REGISTER_CLASS(TABCONTROLDOCUMENTS, VELTOSQLPAGEWINDOW, QWidget)

TABCONTROLDOCUMENTS::TABCONTROLDOCUMENTS(QWidget* owner)
    : PatientListPage(owner, QStringLiteral("Documents"), QStringLiteral("DocDate"), QStringLiteral("VELTODOCDIALOG"))
{
    const GridProfile profile{
        {QStringLiteral(" "),
         [](const GridRecord& row, const QVariant&) -> QVariant {
             const QString file = row.value(QStringLiteral("DocFile")).toString().trimmed();
             // A row without a file gets an invalid QVariant instead of an icon.
             return file.isEmpty() ? QVariant() : QVariant(VELTOGETFILEICON(file));
         },
         3},
        {QStringLiteral("Ημερομηνία"),
         [](const GridRecord& row, const QVariant&) -> QVariant {
             return SHOWASDATE(row.value(QStringLiteral("DocDate")));
         },
         11}, // the whole date in the program's font
        {QStringLiteral("Ιατρός"),
         [](const GridRecord& row, const QVariant&) -> QVariant {
             return FINDSQLBANAME(row.value(QStringLiteral("DoctorID")), AppDoctorsArray());
         },
         20},
        {QStringLiteral("Κατηγορία"),
         [](const GridRecord& row, const QVariant&) -> QVariant {
             return FINDSQLBANAME(row.value(QStringLiteral("CategoryID")), AppDocCategArray());
         },
         20},
        {QStringLiteral("Σχόλια"), QStringLiteral("Comments"), 50},
    };
    // DocFile has no text column of its own, but the icon column and OPENRELATIVEFILE both read it
    // from the row, so it must stay in this list.
    PREPAREDATABROWSER({QStringLiteral("ID"), QStringLiteral("DocDate"), QStringLiteral("DoctorID"),
                        QStringLiteral("CategoryID"), QStringLiteral("DocFile"), QStringLiteral("Comments")},
                       profile);
}

void TABCONTROLDOCUMENTS::CELLDOUBLECLICK()
{
    OPENRELATIVEFILE();
}

void TABCONTROLDOCUMENTS::OPENRELATIVEFILE()
{
    const int row = currentRow();
    // A negative row means there is no current one, as in an empty list.
    if (row < 0)
        return;
    const QString file = valueAt(row, QStringLiteral("DocFile")).toString().trimmed();
    // With no path to open, the double click acts as the edit button for that row.
    if (file.isEmpty()) {
        EDITBUTTON();
        return;
    }
    // The path as stored; the opener reports a missing file or folder itself.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors are stacked, so each one set needs its restore. The early returns lie
    // before the cursor is set; one added between these calls would leave the wait cursor on for
    // the whole application.
    VELTOOPENFILE(file);
    QApplication::restoreOverrideCursor();
}
