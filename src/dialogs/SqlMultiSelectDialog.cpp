/*
 * Turns what is left in the code edit or the text edit into one more line of the list being built.
 * Leaving the code edit runs codeLeft, leaving the text edit runs textLeft. A number is looked up
 * directly, while a text code or a description first goes through pickOne, whose key is then
 * looked up. Each path ends in SEARCHBYCODE, which must succeed before COPYTOSELECTED, since it
 * loads the text and the code that are copied. Afterwards the entry is cleared and an edit gets
 * the focus for the next one.
 */
#include "dialogs/SqlMultiSelectDialog.h"

#include <QLineEdit>

#include "controls/RightSle.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "fields/FieldCatalogue.h"

VELTOSQLMULTISELECTDIALOG::VELTOSQLMULTISELECTDIALOG(QWidget* owner, const SqlMultiSelectParams& params)
    : MultiSelectDialogBase(owner, QStringLiteral("VeltoSQLMultiSelectDialog"))
{
    setObjectName(QStringLiteral("VELTOSQLMULTISELECTDIALOG"));
    takeSearchParams(*this, params.search);
    LSHOWLISTVIEW = params.search.showListView;
    AEXISTINGVALUES = params.existingValues;
    LSTRINGCODE = params.stringCode;
    if (LSTRINGCODE)
        codeEdit()->setFieldSpec(std::make_shared<VELTO_FS_C15>());
    else
        codeEdit()->setFieldSpec(std::make_shared<VELTO_FS_SEARCHCODE>());
    POSTINIT();
    ARETURNVALUES = {emptyCode(), QString()};
}

bool VELTOSQLMULTISELECTDIALOG::englishTexts() const
{
    return GLFORCEENGLISH || GNLANGUAGE != LANGUAGE_GREEK;
}

QLineEdit* VELTOSQLMULTISELECTDIALOG::focusAfterListChange() const
{
    return codeEdit();
}

bool VELTOSQLMULTISELECTDIALOG::SEARCHBYCODE(const QVariant& code)
{
    // A key from pickOne is compared here too. It comes from CKEYFIELDNAME, so with numeric codes
    // that column and the first of AFIELDS have to hold the same values.
    const QString column = LSTRINGCODE ? CKEYFIELDNAME : AFIELDS.value(0);
    SqlLookupResult found;
    if (ODATASERVER)
        found = lookupTableRows(*ODATASERVER, CBASEWHERE.andAlso(SqlCondition::equals(column, code)),
                                AORDERS.value(0), 2);
    // Reading two rows at most is enough to tell a unique code from an ambiguous one: 0 or 2 rows
    // fail, as does having no table. The failure clears what an earlier hit left, so an old pair
    // cannot pass for the new result.
    if (found.rows.size() != 1) {
        XSELECTEDKEY = QVariant();
        XSEARCHCODE = emptyCode();
        setSEARCHTEXT(QString());
        ARETURNVALUES = {emptyCode(), QString()};
        return false;
    }
    XSELECTEDKEY = code;
    XSEARCHCODE = found.value(0, AFIELDS.value(0));
    setSEARCHTEXT(found.value(0, AFIELDS.value(1)).toString());
    ARETURNVALUES = {XSEARCHCODE, SEARCHTEXT()};
    return true;
}

void VELTOSQLMULTISELECTDIALOG::codeLeft()
{
    if (LSTRINGCODE)
        SEARCHBYCODESTRING();
    else
        SEARCHUSINGCODE();
}

void VELTOSQLMULTISELECTDIALOG::textLeft()
{
    SELECTTYPEIN();
}

void VELTOSQLMULTISELECTDIALOG::SEARCHUSINGCODE()
{
    if (!editmark::changed(codeEdit()))
        return;
    // The fraction is cut off, so 12.7 is looked up and added as 12, and text that is no number
    // becomes 0. A miss on 0 gives no message, because an emptied edit reads as 0 as well.
    const qint64 code = qint64(SEARCHCODE().toDouble());
    if (SEARCHBYCODE(code)) {
        COPYTOSELECTED(SEARCHTEXT(), code);
    } else if (code != 0) {
        MSGBOX(GLT({QStringLiteral("Προσοχή"), QStringLiteral("Caution"), QStringLiteral("Caution")}),
               GLT({QStringLiteral("Δεν βρέθηκε εγγραφή με αυτόν τον κωδικό"),
                    QStringLiteral("Νο record found with this code"), QStringLiteral("Νο record found with this code")}),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    }
    resetEdits(emptyCode(), QString());
    codeEdit()->setFocus();
}

QVariant VELTOSQLMULTISELECTDIALOG::pickOne(int type, const QString& typed)
{
    // Type 1 searches by the code, anything else by the name. A height of 0 keeps runTablePickOne
    // from resizing the dialog.
    const int i = type == 1 ? 0 : 1;
    return runTablePickOne(this, CDIALOGCAPTION, ODATASERVER, CBASEWHERE, CKEYFIELDNAME, AORDERS.value(i),
                           AFIELDS.value(i), typed.trimmed(), LISTCOLUMNS, listSizeSet() ? NLISTHEIGHT : 0,
                           NLISTWIDTH, AFIELDS.value(1));
}

void VELTOSQLMULTISELECTDIALOG::SEARCHBYCODESTRING()
{
    // A newly typed code makes the old text stale. Emptying it is also what lets the test below
    // open the pick-one dialog.
    if (editmark::changed(codeEdit())) {
        editmark::markUnchanged(codeEdit());
        XSEARCHCODE = QString();
        setSEARCHTEXT(QString());
    }
    const QString typed = codeEdit()->text();
    if (!typed.trimmed().isEmpty() && SEARCHTEXT().isEmpty()) {
        const QVariant key = pickOne(1, typed);
        // XSEARCHCODE is copied rather than the key, because the key column can differ from the
        // code column.
        if (!isEmptySelectValue(key) && SEARCHBYCODE(key))
            COPYTOSELECTED(SEARCHTEXT(), XSEARCHCODE);
        setSEARCHTEXT(QString());
        XSEARCHCODE = QString();
        setSEARCHCODE(QString());
        codeEdit()->setFocus();
    }
}

void VELTOSQLMULTISELECTDIALOG::SELECTTYPEIN()
{
    // An empty XSEARCHCODE means that the typed text has not been matched to a row yet. Without
    // this reset, the test below would return early on a code from before the change.
    if (editmark::changed(textEdit())) {
        XSEARCHCODE = emptyCode();
        editmark::markUnchanged(textEdit());
    }
    if (!isEmptySelectValue(XSEARCHCODE) || SEARCHTEXT().trimmed().isEmpty())
        return;
    const QVariant key = pickOne(2, SEARCHTEXT());
    if (!isEmptySelectValue(key) && SEARCHBYCODE(key))
        COPYTOSELECTED(SEARCHTEXT(), XSEARCHCODE);
    XSEARCHCODE = emptyCode();
    setSEARCHTEXT(QString());
    textEdit()->setFocus();
}
