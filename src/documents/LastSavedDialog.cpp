/*
 * Shows a list of found files and gives back the full path of the one picked. The caller passes
 * the rows together with the folder, file type and minutes that the heading mentions. The
 * constructor reads these before it builds the heading and the grid, which both depend on them. OK
 * and a double click end in the same method, which joins the row's folder and file name into
 * CSELECTEDFILE and sets LOKPRESSED.
 */
#include "documents/LastSavedDialog.h"

#include <QLabel>
#include <QPushButton>

#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "gui/DialogResource.h"
#include "grid/VeltoBBrowser.h"

// The field names are a contract with this dialog: the grid columns and OKBUTTON look them up by
// these spellings, so a rename has to be made in both places.
QList<ArrayField> LastSavedFileStructure() {
    return {{QStringLiteral("FName"), QLatin1Char('C'), 250, 0},
            {QStringLiteral("FFile"), QLatin1Char('C'), 250, 0},
            {QStringLiteral("FPath"), QLatin1Char('C'), 250, 0},
            {QStringLiteral("FDate"), QLatin1Char('D'), 8, 0},
            {QStringLiteral("FTime"), QLatin1Char('C'), 5, 0}};
}

VELTODOCLASTSAVED::VELTODOCLASTSAVED(QWidget* owner, const QVariantList& parameters) : VELTODIALOG(owner) {
    DialogResource::build(this, QStringLiteral("VeltoDocLastSaved"));
    using DialogResource::control;
    m_list = control<ESCVELTOBBROWSER>(this, QStringLiteral("LIST"));
    m_info = control<QLabel>(this, QStringLiteral("INFOTEXT"));
    m_ok = control<QPushButton>(this, QStringLiteral("OKBUTTON"));
    m_cancel = control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    connect(m_ok, &QPushButton::clicked, this, &VELTODOCLASTSAVED::OKBUTTON);
    connect(m_cancel, &QPushButton::clicked, this, &VELTODOCLASTSAVED::CANCELBUTTON);
    connect(m_list, &VELTOBBROWSER::cellDoubleClicked, this, [this] { OKBUTTON(); });

    OLIST = parameters.value(0).value<VELTOARRAYSERVER*>();
    CDIRECTORY = parameters.value(1).toString();
    CFILETYPE = parameters.value(2).toString();
    CMINUTES = parameters.value(3).toString();
    // A null list and an empty one are treated alike: the dialog still opens, but with OK
    // disabled.
    LHASDATA = OLIST && OLIST->LastRec() > 0;
    POSTINIT();
    SETCAPTIONS();
    PREPAREDATABROWSER();
    if (LHASDATA) {
        m_list->setCurrentRecord(0);
        m_list->setFocus();
    } else {
        m_ok->setEnabled(false);
        m_cancel->setFocus();
    }
}

void VELTODOCLASTSAVED::SETCAPTIONS() {
    setWindowTitle(greekOrEnglish(QStringLiteral("Επιλογή Αρχείου"), QStringLiteral("Select File")));
    const QString quote = QStringLiteral("\"");
    QString text = greekOrEnglish(QStringLiteral("Επιλογή "), QStringLiteral("Select ")) + CFILETYPE +
                   greekOrEnglish(QStringLiteral(" από τα σωσμένα αρχεία στον κατάλογο "),
                                  QStringLiteral(" from the saved files in directory ")) +
                   quote + CDIRECTORY + quote;
    // toInt gives 0 for empty or non-numeric text, so the time limit is mentioned only for a
    // positive number: "30" adds "the last 30 minutes", "0" adds nothing.
    if (CMINUTES.trimmed().toInt() > 0)
        text += greekOrEnglish(QStringLiteral(", τα τελευταία "), QStringLiteral(", the last ")) + CMINUTES +
                greekOrEnglish(QStringLiteral(" λεπτά"), QStringLiteral(" minutes"));
    m_info->setText(text);
}

void VELTODOCLASTSAVED::PREPAREDATABROWSER() {
    if (!OLIST)
        return;
    // The first column has no field of its own; its icon is worked out from FName for each row.
    const GridProfile profile{
        {QString(),
         [](const GridRecord& row, const QVariant&) -> QVariant {
             return VELTOGETFILEICON(row.value(QStringLiteral("FName")).toString());
         },
         3},
        {greekOrEnglish(QStringLiteral("Ημερομηνία"), QStringLiteral("Date")), QStringLiteral("FDate"), 9},
        {greekOrEnglish(QStringLiteral("Ωρα"), QStringLiteral("Time")), QStringLiteral("FTime"), 5},
        {greekOrEnglish(QStringLiteral("Ονομασία Αρχείου"), QStringLiteral("File Name")), QStringLiteral("FFile"), 40},
        {greekOrEnglish(QStringLiteral("Διαδρομή αρχείου"), QStringLiteral("Directory Path")), QStringLiteral("FPath"),
         40},
    };
    m_list->LREGISTRYMODE = true;
    // The rows stay the caller's; the grid only reads them.
    m_list->SETDATAPROFILE(std::shared_ptr<GridSource>(OLIST, [](GridSource*) {}), profile);
}

void VELTODOCLASTSAVED::OKBUTTON() {
    const int row = m_list->currentRecord();
    // A double click arrives here without passing the OK button, so disabling the button is not
    // enough and the row is checked again.
    if (!LHASDATA || row < 0)
        return;
    const QString folder = m_list->fieldValue(row, QStringLiteral("FPath")).toString().trimmed();
    // Both parts are trimmed, since padding in a field would otherwise end up inside the path. The
    // result is set before accept ends the dialog.
    CSELECTEDFILE = VELTOADDBACKSLASHTOPATHNAME(folder) + m_list->fieldValue(row, QStringLiteral("FFile")).toString().trimmed();
    LOKPRESSED = true;
    accept();
}

// Leaves LOKPRESSED and CSELECTEDFILE untouched, so cancelling reports no choice of its own.
void VELTODOCLASTSAVED::CANCELBUTTON() {
    reject();
}
