/*
 * Adds records of one DBF table to a selection list, by typed code, by the beginning of a name or
 * through the search dialog. Leaving the code or text field starts the matching lookup, and what
 * is found goes through COPYTOSELECTED. AORDERS and AFIELDS run in parallel: entry 0 is the code,
 * entry 1 the name. XSEARCHCODE holds the code of the current record, and XCODEINITVALUE there
 * means that none is held. The lookups share the table's order and record position.
 */
#include "dialogs/DbfMultiSelectDialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "controls/RightSle.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "fields/FieldCatalogue.h"
#include "gui/DialogResource.h"
#include "platform/dbf/DbfTable.h"

VELTOMULTISELECTDIALOG::VELTOMULTISELECTDIALOG(QWidget* owner, const DbfMultiSelectParams& params)
    : MultiSelectDialogBase(owner, QStringLiteral("VELTOMULTISELECTDIALOG")), m_search(params.search)
{
    setObjectName(QStringLiteral("VELTOMULTISELECTDIALOG"));
    takeSearchParams(*this, m_search);
    AEXISTINGVALUES = params.existingValues;
    LUSECHARCODES = params.charCodes;
    if (!LUSECHARCODES)
        codeEdit()->setFieldSpec(std::make_shared<VELTO_FS_SEARCHCODE>());
    // The value for "no code": the lookups put it back into XSEARCHCODE, and SELECTTYPEIN compares
    // against it.
    XCODEINITVALUE = emptyCode();
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("SELECTBUTTON")), &QPushButton::clicked, this,
            &VELTOMULTISELECTDIALOG::SELECTBUTTON);
    POSTINIT();
}

bool VELTOMULTISELECTDIALOG::englishTexts() const
{
    return GLFORCEENGLISH;
}

QLineEdit* VELTOMULTISELECTDIALOG::focusAfterListChange() const
{
    return textEdit();
}

// The tests run left to right, so the code order is active before the seek. Success leaves the
// table on the record, from which code and name are read; failure clears both, so no earlier match
// lingers.
bool VELTOMULTISELECTDIALOG::SEARCHBYCODE(const QVariant& code)
{
    if (!ODATASERVER || !ODATASERVER->isOpen() || !ODATASERVER->setOrder(AORDERS.value(0)) ||
        !ODATASERVER->seek(code, false)) {
        XSEARCHCODE = XCODEINITVALUE;
        setSEARCHTEXT(QString());
        return false;
    }
    XSEARCHCODE = ODATASERVER->fieldGet(AFIELDS.value(0));
    setSEARCHTEXT(ODATASERVER->fieldGet(AFIELDS.value(1)).toString());
    return true;
}

void VELTOMULTISELECTDIALOG::SEARCHUSINGCODE()
{
    // Passing through the field without typing must not add or report anything.
    if (!editmark::changed(codeEdit()))
        return;
    const QVariant code = SEARCHCODE();
    // Numeric codes are sought as whole numbers with the fraction cut off: 12.7 is looked up, and
    // added, as 12.
    const QVariant typed = LUSECHARCODES ? code : QVariant(qint64(code.toDouble()));
    if (SEARCHBYCODE(typed)) {
        COPYTOSELECTED(SEARCHTEXT(), typed);
    } else if (!isEmptySelectValue(typed)) {
        MSGBOX(GLFORCEENGLISH ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"),
               GLFORCEENGLISH ? QStringLiteral("Νο record found with this code")
                          : QStringLiteral("Δεν βρέθηκε εγγραφή με αυτόν τον κωδικό"),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    }
    // Found or not, the fields are emptied and the focus returns to the code, ready for the next
    // one.
    XSEARCHCODE = XCODEINITVALUE;
    resetEdits(XCODEINITVALUE, QString());
    codeEdit()->setFocus();
}

void VELTOMULTISELECTDIALOG::SELECTTYPEIN()
{
    // Newly typed text no longer belongs to the code held, so the code is dropped and the text
    // counts as a name to look up.
    if (editmark::changed(textEdit())) {
        XSEARCHCODE = XCODEINITVALUE;
        editmark::markUnchanged(textEdit());
    }
    // A code still held means the text is the name of a record already picked, so leaving the
    // field must not open the list for it.
    if (!sameSelectValue(XSEARCHCODE, XCODEINITVALUE) || SEARCHTEXT().trimmed().isEmpty())
        return;
    const DbfSelectParams p{CDIALOGCAPTION, ODATASERVER,           CKEYFIELDNAME, AORDERS.value(1),
                            AFIELDS.value(1), SEARCHTEXT().trimmed(), LISTCOLUMNS};
    const QVariant key = runDbfSelect(this, p, listSizeSet() ? NLISTHEIGHT : 0, NLISTWIDTH);
    // The list hands back only the key, so the record is sought again by code to get its name. A
    // cancelled list gives an empty key and adds nothing.
    if (!isEmptySelectValue(key) && SEARCHBYCODE(key))
        COPYTOSELECTED(SEARCHTEXT(), key);
    XSEARCHCODE = XCODEINITVALUE;
    setSEARCHTEXT(QString());
    textEdit()->setFocus();
}

// Works on a copy of the stored parameters, so turning the list view off affects this search
// alone. The name is read from the record on which the table stands after the search, while the
// code comes from the dialog's return values.
void VELTOMULTISELECTDIALOG::SELECTBUTTON()
{
    DbfSearchParams p = m_search;
    p.showListView = false;
    VELTOSEARCHDIALOG search(this, p);
    if (listSizeSet())
        search.SETLISTDIALOGSIZE(NLISTHEIGHT, NLISTWIDTH);
    runModal(search);
    if (search.LSELECTED) {
        XSEARCHCODE = search.ARETURNVALUES.value(0);
        setSEARCHTEXT(ODATASERVER->fieldGet(AFIELDS.value(1)).toString());
        COPYTOSELECTED(SEARCHTEXT(), XSEARCHCODE);
    } else {
        XSEARCHCODE = XCODEINITVALUE;
        setSEARCHTEXT(QString());
    }
    textEdit()->setFocus();
}
