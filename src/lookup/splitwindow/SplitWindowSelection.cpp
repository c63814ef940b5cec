// The selection view of the tree-and-list window: the records picked in the
// list or the tree, kept as rows of an in-memory table whose IDs and records
// are handed back to the creator; and the search of a record in the tree.
#include <QGuiApplication>
#include <QHeaderView>
#include <QSplitter>
#include <QTreeWidget>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "framework/DbfServer.h"
#include "grid/ArrayServer.h"
#include "grid/VeltoBBrowser.h"
#include "lookup/splitwindow/SplitWindow.h"
#include "menus/controls/TreeAndListViews.h"
#include "menus/menu/VeltoMenu.h"

// Builds the empty table behind the selection view, with columns named after the ID, code and
// description fields; the other methods read the rows by these names. It must run before
// VIEWCREATE(), which binds the grid to it.
void VELTOSPLITWINDOW::VIEWCREATEARRAYSERVER() {
    const VELTOSPLITWINDOWPARAMETERS& p = *OPARAMS;
    QList<ArrayField> structure;
    for (const QString& field : {p.CFIELDID, p.CFIELDCODE, p.CFIELDNAME}) {
        ArrayField column{field, QLatin1Char('C'), 50, 0};
        // Nineteen digits hold the largest positive 64-bit ID, 9223372036854775807.
        if (field == p.CFIELDID)
            column = {field, QLatin1Char('N'), 19, 0};
        // With DBF data the column takes the type and length of the real field. Positions count
        // from 1, so a field the table lacks keeps the defaults above.
        if (!LAPPSQL && OLISTSERVERDBF && OLISTSERVERDBF->fieldPos(field) > 0) {
            const DbfField f = OLISTSERVERDBF->table().field(OLISTSERVERDBF->fieldPos(field));
            column = {field, f.type.toUpper(), f.length, 0};
        }
        structure << column;
    }
    OVIEWARRAYSERVER = std::make_shared<VELTOARRAYSERVER>(structure);
}

void VELTOSPLITWINDOW::VIEWCREATE() {
    OVIEW = new VELTOBBROWSER(this, QStringLiteral("VIEW"));
    OVIEW->SETGRIDLAYOUT(QStringLiteral("NONE"));
    m_rightSplitter->addWidget(OVIEW);
    // Without columns of its own the view shows those of the list.
    OVIEW->SETDATAPROFILE(OVIEWARRAYSERVER,
                          OPARAMS->AVIEWCOLS.isEmpty() ? OPARAMS->ALISTCOLS : OPARAMS->AVIEWCOLS);
    OVIEW->horizontalHeader()->setStretchLastSection(true);
    connect(OVIEW, &VELTOBBROWSER::cellDoubleClicked, this, [this] {
        // Set before the call because CELLDOUBLECLICK() gets no argument that tells which grid was
        // clicked.
        m_doubleClicked = OVIEW;
        CELLDOUBLECLICK();
    });
}

void VELTOSPLITWINDOW::VIEWPOPUPCREATE() {
    m_viewPopup = makePopup(OVIEW, m_viewItems);
    // The second argument names the item, and CONTROLVIEWPOPUPITEMS() enables it by the same
    // string, so the two must change together.
    m_viewItems->ADDITEM(greekOrEnglish(QStringLiteral("Αποεπιλογή"), QStringLiteral("UnSelect")),
                         QStringLiteral("VIEWUNSELECTONE"));
    m_viewItems->ADDITEM(
        greekOrEnglish(QStringLiteral("Αποπιλογή Ολων"), QStringLiteral("UnSelect All")),
        QStringLiteral("VIEWUNSELECTALL"));
    m_viewPopup->ADDMENU(QStringLiteral("Dummy"), m_viewItems);
}

void VELTOSPLITWINDOW::CONTROLVIEWPOPUPITEMS() {
    if (!m_viewPopup || !OVIEWARRAYSERVER)
        return;
    const bool rows = OVIEWARRAYSERVER->LastRec() > 0;
    m_viewPopup->SETENABLESTATE(QStringLiteral("VIEWUNSELECTONE"), rows);
    m_viewPopup->SETENABLESTATE(QStringLiteral("VIEWUNSELECTALL"), rows);
}

// Puts the creator's earlier selection into the view. These records skip the checks of
// VIEWAPPEND(): last level, the creator's method and duplicates.
void VELTOSPLITWINDOW::VIEWLOADEXISTINGDATA() {
    if (OPARAMS->AEXISTINGDATA.isEmpty() || !OVIEWARRAYSERVER)
        return;
    for (const SplitRecord& record : std::as_const(OPARAMS->AEXISTINGDATA))
        OVIEWARRAYSERVER->Append({record.id, record.code, record.name});
    OVIEW->REFRESH();
    VIEWCREATESELECTEDFEEDBACK();
    CONTROLVIEWPOPUPITEMS();
}

// Adds one record to the selection and returns true only when a row was added. The tests run in
// order: last level (in single selection only), the creator's check, then duplicates. With a
// last-level length of 8, the code "01.02" has 5 characters and is refused.
bool VELTOSPLITWINDOW::VIEWAPPEND(qint64 id, const QString& code, const QString& name) {
    if (!OVIEWARRAYSERVER)
        return false;
    const VELTOSPLITWINDOWPARAMETERS& p = *OPARAMS;
    bool allowed = true;
    // Only records of the last level, told by the trimmed code's length (a
    // code read without padding would pass a test for blanks inside it).
    if (p.NSELECTIONMODE == 1 && p.LSELECTONLYLASTLEVEL &&
        code.trimmed().size() != lengthOf(levels())) {
        allowed = false;
        MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
               greekOrEnglish(
                   QStringLiteral("Επιτρέπεται η επιλογή εγγραφών μόνο από το τελαυταίο επίπεδο"),
                   QStringLiteral("You are allowed to select records only from the last level")),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    }
    // The creator's check runs foreign code that may destroy this window. The pointer then turns
    // null, and the method leaves before it touches a member again.
    QPointer<VELTOSPLITWINDOW> self(this);
    if (allowed && !p.SMETHODCANBESELECTED.isEmpty()) {
        bool exists = false;
        // `exists` separates a method name the creator does not have from a real refusal, so that
        // each gets its own message.
        allowed = callOwnerCheck(p.SMETHODCANBESELECTED, id, code, &exists);
        if (!self)
            return false;
        if (!exists)
            MSGBOX(QStringLiteral("Parameter Error"),
                   QStringLiteral("The Method : ") + p.SMETHODCANBESELECTED +
                       QStringLiteral(" Does not exist on : ") + ownerClassName(),
                   QStringLiteral("!"), QStringLiteral("O"), 1, true);
        else if (!allowed)
            MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
                   greekOrEnglish(QStringLiteral("Δεν επιτρέπεται αυτή η επιλογή"),
                                  QStringLiteral("This selection is not allowed")),
                   QStringLiteral("!"), QStringLiteral("O"), 1, true);
    }
    // The duplicate test comes last because it shows a message itself; a record already refused
    // does not get a second one.
    if (!allowed || VIEWALREADYEXISTS(id, code, name))
        return false;
    OVIEWARRAYSERVER->Append({id, code, name});
    OVIEW->REFRESH();
    // The ID list and the records must be renewed before OKBUTTON is called, since the creator may
    // read them there.
    VIEWCREATESELECTEDFEEDBACK();
    CONTROLVIEWPOPUPITEMS();
    if (p.NSELECTIONMODE == 1)
        callOwnerNoArgs(QStringLiteral("OKBUTTON")); // may end this window: nothing may follow here
    return true;
}

// Only the ID decides; code and description serve the message. Shows that message itself when the
// record is found.
bool VELTOSPLITWINDOW::VIEWALREADYEXISTS(qint64 id, const QString& code, const QString& name) {
    bool found = false;
    // `row` counts from 1 to LastRec(), while FieldGet() takes rows from 0, hence the `row - 1`.
    for (int row = 1; row <= OVIEWARRAYSERVER->LastRec() && !found; ++row)
        found = OVIEWARRAYSERVER->FieldGet(row - 1, OPARAMS->CFIELDID).toLongLong() == id;
    if (found)
        MESSAGE(MESSAGE_ALREADY_SELECTED, false,
                QStringLiteral("( ") + code.trimmed() + QStringLiteral(" ) - ") + name.trimmed());
    return found;
}

// Rebuilds both results from the rows of the view, so it must run after each change to them. IDs
// 12, 15 and 20 give "12, 15, 20"; an empty view gives an empty string and no records.
void VELTOSPLITWINDOW::VIEWCREATESELECTEDFEEDBACK() {
    QStringList ids;
    ASELECTEDDATA.clear();
    for (int row = 0; row < OVIEWARRAYSERVER->LastRec(); ++row) {
        const SplitRecord record{OVIEWARRAYSERVER->FieldGet(row, OPARAMS->CFIELDID).toLongLong(),
                                 OVIEWARRAYSERVER->FieldGet(row, OPARAMS->CFIELDCODE).toString(),
                                 OVIEWARRAYSERVER->FieldGet(row, OPARAMS->CFIELDNAME).toString()};
        ids << QString::number(record.id);
        ASELECTEDDATA << record;
    }
    CSELECTEDIDLIST = ids.join(QStringLiteral(", "));
}

void VELTOSPLITWINDOW::VIEWUNSELECTONE() {
    if (!OVIEWARRAYSERVER || OVIEWARRAYSERVER->LastRec() == 0)
        return;
    // Without a current row the first one is removed. GoTo() counts from 1, the grid from 0.
    const int row = qMax(OVIEW->currentRecord(), 0);
    if (OVIEWARRAYSERVER->GoTo(row + 1))
        OVIEWARRAYSERVER->Delete();
    OVIEW->REFRESH();
    // The row above becomes current: after row 4 goes it is row 3, and after row 0 it stays 0.
    OVIEW->setCurrentRecord(qMax(row - 1, 0));
    VIEWCREATESELECTEDFEEDBACK();
    CONTROLVIEWPOPUPITEMS();
    OVIEW->setFocus();
}

void VELTOSPLITWINDOW::VIEWUNSELECTALL() {
    if (!OVIEWARRAYSERVER || !MESSAGE(MESSAGE_UNSELECT_ALL, true))
        return;
    OVIEWARRAYSERVER->Zap();
    OVIEW->REFRESH();
    VIEWCREATESELECTEDFEEDBACK();
    CONTROLVIEWPOPUPITEMS();
}

// Finds a record anywhere in the tree, makes it current and, with `edit`, opens it.
bool VELTOSPLITWINDOW::SEARCH(qint64 id, bool edit) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QTreeWidgetItem* item = TREESCANFORID(id);
    QGuiApplication::restoreOverrideCursor();
    if (!item) {
        MESSAGE(MESSAGE_NOT_FOUND, false);
        return false;
    }
    // Making the item current also loads its list through the tree's signal. It must come before
    // TREEEDIT(), which works on the current item.
    OTREE->setCurrentItem(item);
    OTREE->scrollToItem(item);
    if (edit)
        TREEEDIT();
    return true;
}
