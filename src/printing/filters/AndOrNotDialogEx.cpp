/*
 * Builds the side-by-side selection dialog and fills its lists through replaceable pick-many
 * pickers, one per storage mode. A click on an add button checks the mode, calls the matching
 * picker with the creator's parameters and puts an accepted choice into that button's list. The
 * pickers are shared by every dialog of this class, so replacing one also affects dialogs already
 * open.
 */
#include "printing/filters/AndOrNotDialogEx.h"

#include <QListWidget>
#include <QPushButton>

#include "core/Globals.h"
#include "gui/DialogResource.h"
#include "printing/filters/AndOrNotDialog.h"
#include "printing/filters/AndOrNotPickers.h"

using DialogResource::control;

namespace {

// Returns a reference into a static pair, index 0 for DBF and 1 for SQL, so the setter below can
// assign through it. The defaults are put in place on the first call.
AndOrNotMultiSelectPicker& pickerFor(bool sqlMode) {
    // The program's pick-many dialogs unless another picker is set.
    static AndOrNotMultiSelectPicker pickers[2] = {dbfPickManyPicker(), sqlPickManyPicker()};
    return pickers[sqlMode ? 1 : 0];
}

} // namespace

void setAndOrNotMultiSelectPicker(bool sqlMode, AndOrNotMultiSelectPicker picker) {
    pickerFor(sqlMode) = std::move(picker);
}

VELTOANDORNOTDIALOGEX::VELTOANDORNOTDIALOGEX(QWidget* owner, const QVariantList& params)
    : VELTOANDORNOTBASE(owner, params) {
    DialogResource::build(this, QStringLiteral("VELTOANDORNOTDIALOGEX"));
    setObjectName(QStringLiteral("VELTOANDORNOTDIALOGEX"));
    setWindowTitle(QString());
    const char* const names[][3] = {{"LISTBOXAND", "ADDANDBUTTON", "DELETEANDBUTTON"},
                                    {"LISTBOXOR", "ADDORBUTTON", "DELETEORBUTTON"},
                                    {"LISTBOXNOT", "ADDNOTBUTTON", "DELETENOTBUTTON"}};
    for (int k = 0; k < 3; ++k) {
        QListWidget* list = control<QListWidget>(this, QLatin1String(names[k][0]));
        m_lists[k] = list;
        // The mode is read at the click and not at construction, so a creator may still change
        // sqlMode after the dialog is built.
        connect(control<QPushButton>(this, QLatin1String(names[k][1])), &QPushButton::clicked, this,
                [this, list] {
                    if (sqlMode)
                        ADDDATATOLISTBOXSQL(list);
                    else
                        ADDDATATOLISTBOXDBF(list);
                });
        connect(control<QPushButton>(this, QLatin1String(names[k][2])), &QPushButton::clicked, this,
                [this, list] { DELETELISTBOXDATA(list); });
    }
    connect(control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &VELTOANDORNOTDIALOGEX::OKBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &VELTOANDORNOTDIALOGEX::CANCELBUTTON);
    VELTOTRANSLATE();
    LOADEXISTINGVALUESBASE(m_lists[0], m_lists[1], m_lists[2]);
}

void VELTOANDORNOTDIALOGEX::VELTOTRANSLATE() {
    translateAndOrNotCaptions(this, CWINDOWCAPTION, false);
    // This is the language test of translateAndOrNotCaptions turned round; the two must agree, or
    // captions of both languages would mix.
    if (!GLFORCEENGLISH && GNLANGUAGE == LANGUAGE_GREEK)
        return;
    for (const char* name : {"ADDANDBUTTON", "ADDORBUTTON", "ADDNOTBUTTON"})
        control<QPushButton>(this, QLatin1String(name))->setText(QStringLiteral("Add"));
    for (const char* name : {"DELETEANDBUTTON", "DELETEORBUTTON", "DELETENOTBUTTON"})
        control<QPushButton>(this, QLatin1String(name))->setText(QStringLiteral("Delete"));
}

void VELTOANDORNOTDIALOGEX::ADDDATATOLISTBOXSQL(QListWidget* list) {
    const AndOrNotMultiSelectPicker& picker = pickerFor(true);
    // An empty std::function set as picker turns the add button into a mere focus change; calling
    // it would throw.
    if (picker) {
        // The picker starts from the entries listed now and its choice replaces them.
        QVariantList params = AMULTISELECTPARAMETERS;
        const EntryList existing = CREATESUBARRAY(list);
        // The existing selection goes into element 11, so the list is padded with null values to
        // 12 elements first. With one parameter given, elements 1 to 10 stay null and 11 receives
        // the entries. Storing the padded list back is harmless to the next call, which overwrites
        // element 11 again.
        while (params.size() < 12)
            params.append(QVariant());
        params[11] = variantList(existing);
        AMULTISELECTPARAMETERS = params;
        // No value means the picker was not accepted, and the list stays as it is. An accepted but
        // empty choice does clear the list.
        if (const std::optional<EntryList> chosen =
                picker(this, params, NMULTISELECTHEIGHT, NMULTISELECTWIDTH, existing)) {
            CLEARLISTBOXDATA(list);
            UPDATELISTBOXDATA(list, *chosen);
        }
    }
    list->setFocus();
}

// The picker gets an empty existing selection here and the list is not cleared first, since the
// choice is added to the entries already listed.
void VELTOANDORNOTDIALOGEX::ADDDATATOLISTBOXDBF(QListWidget* list) {
    const AndOrNotMultiSelectPicker& picker = pickerFor(false);
    if (picker)
        if (const std::optional<EntryList> chosen =
                picker(this, AMULTISELECTPARAMETERS, NMULTISELECTHEIGHT, NMULTISELECTWIDTH, {}))
            UPDATELISTBOXDATA(list, *chosen);
    list->setFocus();
}
