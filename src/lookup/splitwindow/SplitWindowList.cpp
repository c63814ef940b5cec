// The list pane of the tree-and-list window: the records one level below the
// selected tree item, its popup and which commands it allows, and the record
// maintenance from the list (new and edit through the table's record window,
// delete after the checks).
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSplitter>
#include <QTreeWidget>
#include <algorithm>

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "framework/DbfRecordWindow.h"
#include "framework/DbfServer.h"
#include "framework/SqlRecordWindow.h"
#include "grid/GridSource.h"
#include "grid/VeltoBBrowser.h"
#include "lookup/splitwindow/SplitWindow.h"
#include "lookup/splitwindow/SplitWindowSupport.h"
#include "menus/controls/TreeAndListViews.h"
#include "menus/menu/VeltoMenu.h"
#include "sql/SqlExecute.h"

namespace {

// Reports a name in the parameter object that does not resolve, such as a creator method or a
// record window class. It only informs the user; each caller decides how to go on.
void splitParameterError(const QString& text) {
    MSGBOX(QStringLiteral("Parameter Error"), text, QStringLiteral("!"), QStringLiteral("O"), 1,
           true);
}

} // namespace

// Needs m_splitter to exist already. A data profile is set only when a list source is already
// open; without one the grid stays without columns until a load sets its profile.
void VELTOSPLITWINDOW::LISTCREATE() {
    OLIST = new VELTOBBROWSER(this, QStringLiteral("LIST"));
    OLIST->SETGRIDLAYOUT(QStringLiteral("NONE"));
    // Any value other than 1 or 2 leaves the grid's own selection mode as it is.
    if (OPARAMS->NSELECTIONMODE == 1)
        OLIST->setSelectionMode(QAbstractItemView::SingleSelection);
    else if (OPARAMS->NSELECTIONMODE == 2)
        OLIST->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The inner vertical splitter exists only with selection on, so m_rightSplitter is null
    // otherwise. It leaves room under the list for the selection view.
    if (OPARAMS->LSELECTIONENABLE) {
        m_rightSplitter = new QSplitter(Qt::Vertical, m_splitter);
        m_rightSplitter->setChildrenCollapsible(false);
        m_rightSplitter->addWidget(OLIST);
        m_splitter->addWidget(m_rightSplitter);
    } else {
        m_splitter->addWidget(OLIST);
    }
    if (LAPPSQL && OLISTSERVERSQL)
        OLIST->SETDATAPROFILE(OLISTSERVERSQL, OPARAMS->ALISTCOLS);
    else if (OLISTSERVERDBF)
        OLIST->SETDATAPROFILE(OLISTSERVERDBF->table(), OPARAMS->ALISTCOLS);
    OLIST->horizontalHeader()->setStretchLastSection(true);
    connect(OLIST, &VELTOBBROWSER::cellDoubleClicked, this, [this] {
        // CELLDOUBLECLICK takes no argument, so the grid that was clicked is noted here first.
        m_doubleClicked = OLIST;
        CELLDOUBLECLICK();
    });
}

// The second argument of each ADDITEM is both the slot to run and the key by which
// CONTROLLISTPOPUPITEMS enables the item, so the two places must keep the same names.
void VELTOSPLITWINDOW::LISTPOPUPCREATE() {
    m_listPopup = makePopup(OLIST, m_listItems);
    VELTOMENU* m = m_listItems;
    m->ADDITEM(greekOrEnglish(QStringLiteral("Nέα Εγγραφή"), QStringLiteral("New")),
               QStringLiteral("LISTNEW"));
    m->ADDSEPARATOR();
    m->ADDITEM(greekOrEnglish(QStringLiteral("Μεταβολή"), QStringLiteral("Edit")),
               QStringLiteral("LISTEDIT"), {}, 0, false, false, false, 7);
    m->ADDITEM(greekOrEnglish(QStringLiteral("Διαγραφή"), QStringLiteral("Delete")),
               QStringLiteral("LISTDELETE"), {}, 0, false, false, false, 87);
    m->ADDSEPARATOR();
    m->ADDITEM(
        greekOrEnglish(QStringLiteral("Εκτύπωση Κατά Κωδικό"), QStringLiteral("Print by Code")),
        QStringLiteral("LISTPRINTBYCODE"));
    m->ADDITEM(greekOrEnglish(QStringLiteral("Εκτύπωση Κατά Περιγραφή"),
                              QStringLiteral("Print by Description")),
               QStringLiteral("LISTPRINTBYNAME"));
    m->ADDSEPARATOR();
    m->ADDITEM(greekOrEnglish(QStringLiteral("Επιλογή"), QStringLiteral("Select")),
               QStringLiteral("LISTSELECT"));
    m_listPopup->ADDMENU(QStringLiteral("Dummy"), m_listItems);
    // Called last, so that the creator gets the popup with all its standard items in place.
    callPopupCustomize(QStringLiteral("LIST"), m_listPopup);
}

// Each load makes a new source from the unchanged CSQLSELECT and the given condition, so
// conditions of earlier tree items do not pile up. A failing query is reported, and the method
// still goes on to set the current record and the popup state.
void VELTOSPLITWINDOW::LISTLOAD_SQL(const SqlCondition& condition) {
    splitwindow::BusyPointer busy;
    OLISTSERVERSQL = std::make_shared<SqlStatementSource>(CSQLSELECT, condition);
    OLISTSERVERSQL->setOrderBy(OPARAMS->CORDERBYCODE);
    OLIST->SETDATAPROFILE(OLISTSERVERSQL, OPARAMS->ALISTCOLS);
    if (!OLISTSERVERSQL->ok())
        MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
               OLISTSERVERSQL->lastError(), QStringLiteral("*"), QStringLiteral("O"), 1, true);
    OLIST->setCurrentRecord(0);
    CONTROLLISTPOPUPITEMS();
}

void VELTOSPLITWINDOW::LISTLOAD_DBF(const QString& lowest, const QString& highest,
                                    const DbfRecordFilter& filter) {
    splitwindow::BusyPointer busy;
    // Range and filter are kept in members because applyDbfListScope has to set them again after a
    // deletion, when no caller passes them.
    m_dbfLowest = lowest;
    m_dbfHighest = highest;
    m_dbfFilter = filter;
    applyDbfListScope();
    OLIST->REFRESH();
    OLIST->setCurrentRecord(0);
    CONTROLLISTPOPUPITEMS();
}

// Puts the stored range and filter on the list server. The order of steps matters: the old scope
// goes first, the code order is chosen before the scope whose bounds are codes, and goTop comes
// last so that the server stands inside the new range.
void VELTOSPLITWINDOW::applyDbfListScope() {
    VELTODBSERVER* server = OLISTSERVERDBF;
    if (!server || !server->isOpen())
        return;
    server->table().clearScope();
    // Codes another table object changed (a record window) count from now on.
    server->table().reindex();
    server->setOrder(OPARAMS->NORDERTAGCODE);
    // An empty filter must be cleared explicitly, or the one of the previous load would go on
    // hiding records.
    if (m_dbfFilter)
        server->setFilter(m_dbfFilter);
    else
        server->clearFilter();
    server->table().setScope(m_dbfLowest, m_dbfHighest);
    server->goTop();
}

void VELTOSPLITWINDOW::LISTREFRESH() {
    OLIST->REFRESH();
}

int VELTOSPLITWINDOW::listCurrentRow() const {
    return OLIST ? OLIST->currentRecord() : -1;
}

QList<int> VELTOSPLITWINDOW::listSelectedRows() const {
    QList<int> rows;
    if (!OLIST || !OLIST->selectionModel())
        return rows;
    // Qt gives the selected rows in no promised order, hence the sort: a user who picks rows 5, 2
    // and 3 gets 2, 3, 5.
    for (const QModelIndex& index : OLIST->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

QVariant VELTOSPLITWINDOW::listValue(int row, const QString& field) const {
    return OLIST ? OLIST->fieldValue(row, field) : QVariant();
}

// Derives the allowed commands from the row count, the tree level and the selection parameters.
// With 4 rows, selection on and LMANAGERWHENSELECT off, only LISTSELECT stays enabled; with
// selection off, the edit, delete and print items are on and LISTSELECT is off. Must run after
// every change of the list's rows or of the tree item.
void VELTOSPLITWINDOW::CONTROLLISTPOPUPITEMS() {
    const VELTOSPLITWINDOWPARAMETERS& p = *OPARAMS;
    const bool rows = OLIST && OLIST->knownRows() > 0;
    const bool lastLevel = GETTREERECORDLEVEL() == levels();
    bool newFlag = true;
    bool edit = rows;
    bool select = false;
    bool others = rows;
    if (p.LSELECTIONENABLE) {
        select = rows;
        if (!p.LMANAGERWHENSELECT)
            newFlag = edit = others = false;
    }
    // The list shows records one level below the tree item. On level 3 of 3 a new record would
    // need a fourth level, so it is refused whatever the other flags say.
    if (lastLevel)
        newFlag = false;
    const auto set = [this](const char* item, bool on) {
        m_listPopup->SETENABLESTATE(QString::fromLatin1(item), on);
    };
    set("LISTNEW", newFlag);
    for (const char* item : {"LISTEDIT", "LISTDELETE", "LISTPRINTBYCODE", "LISTPRINTBYNAME"})
        set(item, edit);
    set("LISTSELECT", select);
    CONTROLDYNAMICCONTROLS(others, newFlag);
    callPopupControlItems(QStringLiteral("LIST"), m_listPopup, edit);
}

// The creator's buttons follow the popup: the control named NEWBUTTON, in any case, takes newFlag
// and the rest take others. A control that has been destroyed leaves a null pointer in the list
// and is passed over.
void VELTOSPLITWINDOW::CONTROLDYNAMICCONTROLS(bool others, bool newFlag) {
    for (const QPointer<QWidget>& control : std::as_const(OPARAMS->ADYNAMICCONTROLS))
        if (control)
            control->setEnabled(
                control->objectName().compare(QStringLiteral("NEWBUTTON"), Qt::CaseInsensitive) == 0
                    ? newFlag
                    : others);
}

// Goes by the parameter alone, not by the rows; the next CONTROLLISTPOPUPITEMS sets LISTSELECT
// again with the row count taken into account.
void VELTOSPLITWINDOW::CONTROLSELECTIONITEMS() {
    const bool on = OPARAMS->LSELECTIONENABLE;
    m_treePopup->SETENABLESTATE(QStringLiteral("TREESELECT"), on);
    m_listPopup->SETENABLESTATE(QStringLiteral("LISTSELECT"), on);
}

void VELTOSPLITWINDOW::LISTNEW() {
    LISTDATAMANAGER(1);
}

void VELTOSPLITWINDOW::LISTEDIT() {
    LISTDATAMANAGER(2);
}

void VELTOSPLITWINDOW::LISTDELETE() {
    LISTDATAMANAGER(3);
}

void VELTOSPLITWINDOW::NEWBUTTON() {
    LISTNEW();
}

void VELTOSPLITWINDOW::EDITBUTTON() {
    LISTEDIT();
}

void VELTOSPLITWINDOW::DELETEBUTTON() {
    LISTDELETE();
}

void VELTOSPLITWINDOW::CELLDOUBLECLICK() {
    // When no grid was noted, as in a call from outside the grids' signals, the focused widget
    // decides. The note is cleared at once so that a later call cannot act on an old grid.
    QWidget* grid = m_doubleClicked ? m_doubleClicked.data() : focusWidget();
    m_doubleClicked = nullptr;
    if (grid && grid == OLIST) {
        // Selection comes before the creator's double-click method, and editing is the default
        // when neither is set.
        if (OPARAMS->LSELECTIONENABLE)
            LISTSELECT();
        else if (OPARAMS->SONLISTDOUBLECLICKMETHOD.isEmpty())
            LISTEDIT();
        else if (!callOwnerNoArgs(OPARAMS->SONLISTDOUBLECLICKMETHOD))
            splitParameterError(QStringLiteral("The Method : ") +
                                OPARAMS->SONLISTDOUBLECLICKMETHOD +
                                QStringLiteral(" Does not exist on : ") + ownerClassName());
    } else if (grid && grid == OVIEW) {
        VIEWUNSELECTONE();
    }
}

// Returns the result of the last VIEWAPPEND, not of all: rows giving true, true, false return
// false. With no row selected it returns false.
bool VELTOSPLITWINDOW::LISTSELECT() {
    const QList<int> rows = listSelectedRows();
    // All values are read before the first VIEWAPPEND, since that call can run the creator's code
    // and even end this window, after which the list must not be touched.
    QList<SplitRecord> records;
    for (int row : rows)
        records << SplitRecord{listValue(row, OPARAMS->CFIELDID).toLongLong(),
                               listValue(row, OPARAMS->CFIELDCODE).toString(),
                               listValue(row, OPARAMS->CFIELDNAME).toString()};
    bool result = false;
    QPointer<VELTOSPLITWINDOW> self(this);
    for (const SplitRecord& record : std::as_const(records)) {
        result = VIEWAPPEND(record.id, record.code, record.name);
        // In mode 1 the creator's OK may have ended this window: nothing more runs on it.
        if (!self)
            return result;
        // Mode 1 takes one record: the first one accepted ends the loop, while a refused one lets
        // the next be tried.
        if (result && OPARAMS->NSELECTIONMODE == 1)
            break;
    }
    return result;
}

// Common entry for new (1), edit (2) and delete (3). Several selected rows stop all three. New
// needs no current row, so it also works on an empty list and leaves id and recno at 0.
void VELTOSPLITWINDOW::LISTDATAMANAGER(int action) {
    if (listSelectedRows().size() > 1) {
        MESSAGE(MESSAGE_MULTI_SELECTED, false);
        return;
    }
    const qint64 treeId = GETTREERECORDID();
    const int row = listCurrentRow();
    qint64 id = 0;
    qint64 recno = 0;
    if (action != 1) {
        if (row < 0 || OLIST->knownRows() == 0) {
            MESSAGE(MESSAGE_NOT_SELECTED, false);
            return;
        }
        id = listValue(row, OPARAMS->CFIELDID).toLongLong();
        if (!LAPPSQL)
            recno = dbfRecnoOfId(OTREESERVERDBF, id);
    }
    if (action == 3) {
        // The checks come before the question, so the user is not asked about a record that cannot
        // go. LISTDELETERECORD reads the current row again, so the row must not move in between.
        if (LISTCANDELETE() &&
            MESSAGE(MESSAGE_DELETE, true,
                    QStringLiteral("( ") +
                        listValue(row, OPARAMS->CFIELDCODE).toString().trimmed() +
                        QStringLiteral(" ) - ") +
                        listValue(row, OPARAMS->CFIELDNAME).toString().trimmed()))
            LISTDELETERECORD();
        return;
    }
    // The two lists differ in layout: position 4 holds the record's ID for SQL but the tree
    // record's ID for DBF, where the record is found by recno at position 3. A change here must be
    // matched in the OPENMAINWINDOW method concerned.
    if (LAPPSQL)
        OPENMAINWINDOW_SQL(QStringLiteral("LIST"), {false, action, QVariant(), 0, id, treeId});
    else
        OPENMAINWINDOW_DBF(QStringLiteral("LIST"), {false, action, QVariant(), recno, treeId});
}

// Prefers the owner given in the parameters, then the creator if it is a widget, then the
// top-level window around this one.
QWidget* VELTOSPLITWINDOW::recordWindowOwner() const {
    if (OPARAMS->OMAINWINDOWOWNER)
        return OPARAMS->OMAINWINDOWOWNER;
    if (auto* owner = qobject_cast<QWidget*>(OOWNER.data()))
        return owner;
    return window();
}

// Returns null after a message when the class cannot be made or does not derive from baseClass.
// That check is what makes the static_cast in both callers valid. Any origin but TREE calls back
// to the list.
VELTOWINDOW* VELTOSPLITWINDOW::makeRecordWindow(const QString& origin, const char* baseClass) {
    QObject* made = ClassRegistry::create(OPARAMS->SMAINWINDOW, nullptr);
    auto* window = qobject_cast<VELTOWINDOW*>(made);
    if (!window || !made->inherits(baseClass)) {
        delete made;
        splitParameterError(QStringLiteral("The Class : ") + OPARAMS->SMAINWINDOW +
                            QStringLiteral(" is not a record window"));
        return nullptr;
    }
    window->LOPENASMODAL = OPARAMS->LMAINWINDOWMODAL;
    window->SPOSTSAVEMETHOD = origin == QLatin1String("TREE")
                                  ? QStringLiteral("UPDATECALLEDFROMTREE")
                                  : QStringLiteral("UPDATECALLEDFROMLIST");
    window->OPOSTSAVEOWNER = this;
    return window;
}

void VELTOSPLITWINDOW::OPENMAINWINDOW_SQL(const QString& origin, const QVariantList& info) {
    auto* window = static_cast<VELTOSQLMAINWINDOW*>(makeRecordWindow(origin, "VELTOSQLMAINWINDOW"));
    if (!window)
        return;
    RecordOpening opening;
    opening.lockedServers = info.value(0).toBool();
    opening.mode = info.value(1).toInt();
    opening.recno = info.value(3).toLongLong();
    // A new record has no key yet, so the key stays unset in mode 1.
    if (opening.mode != 1)
        opening.key = info.value(4);
    opening.extra = {info.value(5)};
    // The window may be destroyed while OPEN runs; the guard then turns null and keeps deleteLater
    // off a dead object.
    QPointer<VELTOSQLMAINWINDOW> guard(window);
    auto* busy = new splitwindow::BusyPointer;
    const bool open = window->OPEN(opening);
    // Ended by hand right after OPEN. A local object would last until the end of the method, and
    // so through showDataWindow as well.
    delete busy;
    if (open)
        showDataWindow(window, recordWindowOwner());
    else if (guard)
        guard->deleteLater();
}

// The record window works on a table object of its own, made here, not on the list's server. This
// is why applyDbfListScope reindexes before it reads codes.
void VELTOSPLITWINDOW::OPENMAINWINDOW_DBF(const QString& origin, const QVariantList& info) {
    auto* window = static_cast<VELTOMAINWINDOW*>(makeRecordWindow(origin, "VELTOMAINWINDOW"));
    if (!window)
        return;
    DbfRecordOpening opening;
    opening.lockedServers = info.value(0).toBool();
    opening.mode = info.value(1).toInt();
    opening.list = OLIST;
    opening.recno = info.value(3).toLongLong();
    opening.masterId = info.value(4).toLongLong();
    QPointer<VELTOMAINWINDOW> guard(window);
    if (window->OPEN(createDbfTable(OPARAMS->SDATASERVER), opening))
        showDataWindow(window, recordWindowOwner());
    else if (guard)
        guard->deleteLater();
}

// Brings the tree in line with the saved record first, then reloads the list from the selected
// item. The record is looked for only among that item's direct children, which are the ones the
// list shows.
void VELTOSPLITWINDOW::UPDATECALLEDFROMLIST(QObject* window) {
    SplitRecord saved;
    int action = 0;
    if (!savedRecord(window, &saved, &action))
        return;
    QTreeWidgetItem* parent = selectedItem();
    if (!parent)
        return;
    const QString text = TREEASSEMBLYITEMTEXT(saved.code, saved.name);
    if (action == 1) {
        reinsertItem(nullptr, saved, text, parent);
        parent->setExpanded(true);
    } else {
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem* child = parent->child(i);
            if (valueOf(child).id != saved.id)
                continue;
            // An unchanged code keeps its place, so the item is updated where it stands. A change
            // from 0102 to 0105, say, can alter the position, so the item is inserted anew.
            // Trimming keeps padding from counting as a change.
            if (valueOf(child).code.trimmed() == saved.code.trimmed()) {
                updateItem(child, text, saved);
            } else {
                reinsertItem(child, saved, text, parent);
            }
            // The loop must stop here, because reinsertItem may have replaced the child and
            // changed the sequence being walked.
            break;
        }
    }
    treeListLoad(selectedItem());
    // The list stands on the saved record when it is one of its rows.
    for (int row = 0; row < OLIST->knownRows(true); ++row)
        if (listValue(row, OPARAMS->CFIELDID).toLongLong() == saved.id) {
            // If no row has the saved ID, the list stays where the reload left it.
            OLIST->setCurrentRecord(row);
            break;
        }
}

// Each refusal shows its own message, so a caller only has to stop on false. The creator's check
// comes last, after the tests the window can make itself.
bool VELTOSPLITWINDOW::LISTCANDELETE() {
    if (listSelectedRows().size() > 1) {
        MESSAGE(MESSAGE_CANNOT_DELETE_MULTI, false);
        OLIST->setFocus();
        return false;
    }
    const int row = listCurrentRow();
    const qint64 id = listValue(row, OPARAMS->CFIELDID).toLongLong();
    QTreeWidgetItem* item = TREEITEMFINDBYID(id);
    if (!item) {
        // The list and the tree are out of step: nothing is deleted unchecked.
        MESSAGE(MESSAGE_NOT_FOUND, false);
        OLIST->setFocus();
        return false;
    }
    // The tree is asked because the list holds a single level and cannot show whether a record has
    // others below it.
    if (TREEITEMHASCHILDREN(item)) {
        MESSAGE(MESSAGE_CANNOT_DELETE_CHILDREN, false);
        OLIST->setFocus();
        return false;
    }
    if (!CANBEDELETED(id, listValue(row, OPARAMS->CFIELDCODE).toString())) {
        MESSAGE(MESSAGE_CANNOT_DELETE, false);
        return false;
    }
    return true;
}

bool VELTOSPLITWINDOW::CANBEDELETED(qint64 id, const QString& code) {
    const QString method = OPARAMS->SMETHODCANBEDELETED;
    if (method.isEmpty())
        return true;
    // Both a refusal and a missing method come back as false; exists tells them apart.
    bool exists = false;
    const bool answer = callOwnerCheck(method, id, code, &exists);
    if (exists)
        return answer;
    splitParameterError(QStringLiteral("The Method : ") + method +
                        QStringLiteral(" Does not exist on : ") + ownerClassName());
    return true;
}

// Deletes without asking; LISTDATAMANAGER has done the checks and the question. Tree and list
// change only after a successful delete, the tree item first. Popup state and focus are restored
// either way.
bool VELTOSPLITWINDOW::LISTDELETERECORD() {
    const qint64 id = listValue(listCurrentRow(), OPARAMS->CFIELDID).toLongLong();
    const bool deleted = LAPPSQL ? LISTDELETERECORD_SQL(id) : LISTDELETERECORD_DBF(id);
    if (deleted) {
        TREEITEMDELETEBYID(id);
        treeListLoad(selectedItem());
    }
    CONTROLLISTPOPUPITEMS();
    OLIST->setFocus();
    return deleted;
}

bool VELTOSPLITWINDOW::LISTDELETERECORD_SQL(qint64 id) {
    return DELETERECORD_SQL(id);
}

bool VELTOSPLITWINDOW::LISTDELETERECORD_DBF(qint64 id) {
    // The record number is looked up through the tree's server, since the list's server carries
    // the range and filter of the current load. The number is then used on the list's server; 0
    // means the ID was not found.
    const qint64 recno = dbfRecnoOfId(OTREESERVERDBF, id);
    if (recno == 0 || !OLISTSERVERDBF || !OLISTSERVERDBF->goTo(recno))
        return false;
    const bool deleted = OLISTSERVERDBF->VELTODELETE();
    // Runs whether or not the delete worked, to set the range again and return the server to its
    // top.
    applyDbfListScope();
    return deleted;
}

bool VELTOSPLITWINDOW::DELETERECORD_SQL(qint64 id) {
    if (CSQLDELETE.isEmpty())
        return false;
    // The ID is bound to the placeholder, while the field name has to be part of the text because
    // SQL cannot bind names. For ID 42 the condition is the ID field = ?, with 42 passed
    // separately.
    return SQLStatement(CSQLDELETE + QStringLiteral(" WHERE ") + OPARAMS->CFIELDID +
                            QStringLiteral(" = ?"),
                        nullptr, {id})
        .VELTOSQLEXECUTE();
}
