/*
 * Sets up the patient's appointment list. The constructor hands the base page its table, date
 * column and dialog, describes three columns whose values are computed from the row's fields, and
 * then lets rows grow with their notes.
 */
#include "patients/AppointmentsPage.h"

#include <QHeaderView>

#include "core/ClassRegistry.h"
#include "fields/FieldCatalogue.h"
#include "grid/RowHeights.h"
#include "grid/VeltoBBrowser.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlLookupArrays.h"
#include "sql/SqlQueries.h"
#include "lookup/LookupArrays.h"

TOLVARIN_REGISTER_CLASS(TABCONTROLAJENDA, VELTOSQLPAGEWINDOW, QWidget)

TABCONTROLAJENDA::TABCONTROLAJENDA(QWidget* owner)
    : PatientListPage(owner, QStringLiteral("Ajenda"), QStringLiteral("ADate"), QStringLiteral("DLGAJENDA"))
{
    const GridProfile profile{
        {QStringLiteral("Ημερομηνία"),
         [](const GridRecord& row, const QVariant&) -> QVariant { return SHOWASDATE(row.value(QStringLiteral("ADate"))); },
         11}, // the whole date in the program's font
        {QStringLiteral("Ιατρός"),
         [](const GridRecord& row, const QVariant&) -> QVariant {
             // The row holds only the doctor's id; the name is looked up in the doctors array
             // whenever the cell value is computed.
             return FINDSQLBANAME(row.value(QStringLiteral("DoctorID")), AppDoctorsArray());
         },
         20},
        {QStringLiteral("Σχόλια"),
         [](const GridRecord& row, const QVariant&) -> QVariant {
             return VELTOSQLMEMOCLEAR(row.value(QStringLiteral("Notes")).toString());
         },
         50, std::make_shared<VELTO_FS_MEMO>()},
    };
    // The column functions read these fields by name, so a field used above has to be listed here.
    PREPAREDATABROWSER({QStringLiteral("ID"), QStringLiteral("ADate"), QStringLiteral("DoctorID"), QStringLiteral("Notes")},
                       profile);
    // Notes break at word boundaries; a row grows to at most three lines.
    LIST->setWordWrap(true);
    LIST->SETROWHEIGHTMAX(3);
    VELTOBBROWSER* list = LIST;
    // The column is found by its caption on each call, so this text must match the caption in the
    // profile; the 3 matches the row height limit set above.
    fitRowsToColumnText(
        list, [list] { return list->GETCOLUMNBYCAPTION(QStringLiteral("Σχόλια")); }, VELTOBBROWSER::CALCROWHEIGHT(3));
}
