/*
 * Shows the detail rows that belong to the record of an owning window and lets the user add,
 * change and delete them. MAKERELATIONS builds the SELECT from the master's link value, listRows
 * fills the list in use (plain table, grid or data browser), and goRow and showRow bring one row
 * into the entry controls. The user's own moves come in through rowChanged, which asks
 * PRERECORDMOVE first; m_moving mutes it while the code moves the list. Rows are stored either
 * from the controls or by the editor named in SDIALOG, and both ways end in a new read that looks
 * for the stored key.
 */
#include "framework/SqlPageWindow.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>
#include <utility>

#include "core/RowChanges.h"
#include "framework/DataWindowBehaviour.h"
#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "framework/AjendaDialog.h"
#include "framework/DataBrowse.h"
#include "framework/OrderByList.h"
#include "framework/RecordDelete.h"
#include "framework/SqlRecordDialog.h"
#include "framework/SqlRecordWindow.h"
#include "framework/SqlBrowseRows.h"
#include "framework/SqlRowsModel.h"
#include "grid/ListTabKeys.h"
#include "grid/VeltoBBrowser.h"
#include "gui/IconClasses.h"
#include "gui/WindowGeometry.h"
#include "menus/menu/VeltoMenu.h"
#include "model/ModelTables.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlCondition.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"
#include "sql/SqlSelect.h"

TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTOSQLPAGEWINDOW, QWidget)

namespace {

// A master value that links no detail rows: none, an empty text or zero.
bool pageNoLinkValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    // Text is judged as text: "0" is a link value, while a number 0 is not.
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().isEmpty();
    // A type that does not convert to a number, such as a date, gives 0 here and so counts as no
    // link.
    return value.toDouble() == 0;
}

// The wait pointer for as long as the page works.
struct SqlPageBusyPointer {
    // Qt stacks override cursors, so each one set needs exactly one restore. The active flag lets
    // restore() run early, before a modal dialog, without the destructor taking off a second
    // cursor.
    SqlPageBusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~SqlPageBusyPointer() { restore(); }
    void restore()
    {
        if (active)
            QApplication::restoreOverrideCursor();
        active = false;
    }
    bool active = true;
};

// Finds signals, slots and invokable methods, inherited ones too, so a class can offer an optional
// method without a common base class. The signature is normalized first, so spaces in it do not
// matter; a null object gives false.
bool pageHasInvokable(const QObject* object, const char* signature)
{
    return object && object->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature)) >= 0;
}

// One text side makes it a text comparison without outer spaces, so "12 " equals 12. Otherwise
// both are compared as numbers, where a missing value equals 0; goKey therefore turns such keys
// away before it compares.
bool pageSameValue(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().trimmed() == b.toString().trimmed();
    return a.toDouble() == b.toDouble();
}

} // namespace

// Out of line: the record window's class is complete only here.
void VELTOSQLPAGEWINDOW::setRecordWindow(VELTOSQLMAINWINDOW* window)
{
    m_owner = window;
    // The menu is looked for again in POSTINIT. Repeated calls do no harm, because keepOwnerMenu
    // returns when it finds the menu it already has.
    keepOwnerMenu();
}

VELTOSQLMAINWINDOW* VELTOSQLPAGEWINDOW::recordWindow() const
{
    return m_owner;
}

VELTOSQLPAGEWINDOW::VELTOSQLPAGEWINDOW(QWidget* parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("PageBrowser"));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model belongs to the page and not to the view, so it outlives the view that setBrowser
    // or setDataBrowse deletes.
    m_model = new SqlRowsModel(this);
    m_view->setModel(m_model);
    m_layout->addWidget(m_view, 1);
    m_form = new QFormLayout;
    m_layout->addLayout(m_form);
    m_buttons = new QHBoxLayout;
    m_layout->addLayout(m_buttons);
    // This has to follow setModel, which gives the view a new selection model; a connection made
    // earlier would hang on the old one.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) { rowChanged(now.row()); });
    connect(m_view, &QTableView::doubleClicked, this, [this] { CELLDOUBLECLICK(); });
    openRowOnEnter(m_view);
    tabLeavesReadOnlyList(m_view);
}

// Makes a button in the row under the list. The button also joins m_pageButtons, which
// ENABLEDISABLECONTROLS opens whenever the page is writable, with or without rows.
QPushButton* VELTOSQLPAGEWINDOW::addButton(const QString& name, const QStringList& caption,
                                           std::function<void()> slot)
{
    auto* button = new QPushButton(GLT(caption), this);
    button->setObjectName(name);
    m_buttons->addWidget(button);
    connect(button, &QPushButton::clicked, this, [slot = std::move(slot)] { slot(); });
    m_pageButtons << button;
    return button;
}

void VELTOSQLPAGEWINDOW::makeButtons()
{
    m_new = addButton(QStringLiteral("PageNewButton"),
                      {QStringLiteral("Νέα"), QStringLiteral("New"), QStringLiteral("Yeni")}, [this] { NEWBUTTON(); });
    m_save = addButton(QStringLiteral("PageSaveButton"),
                       {QStringLiteral("Αποθήκευση"), QStringLiteral("Save"), QStringLiteral("Kaydet")},
                       [this] { SAVEBUTTON(); });
    m_delete = addButton(QStringLiteral("PageDeleteButton"),
                         {QStringLiteral("Διαγραφή"), QStringLiteral("Delete"), QStringLiteral("Sil")},
                         [this] { DELETEBUTTON(); });
    // Delete stands in both lists. The dynamic controls are set after the page buttons in
    // ENABLEDISABLECONTROLS, so the stricter rule, writable and a row shown, is the one that holds
    // for it.
    ADYNAMICCONTROLS << m_delete;
}

void VELTOSQLPAGEWINDOW::POSTINIT(const QList<ControlSpec>& controls)
{
    // The controls and buttons must exist before POSTINIT() runs, since with an owner it reads the
    // rows, loads the controls and enables them.
    m_controls.build(controls, this, m_form);
    makeButtons();
    POSTINIT();
}

void VELTOSQLPAGEWINDOW::POSTINIT()
{
    // The choice between in-place entry and an editor is made here, so SDIALOG has to be set
    // before this call.
    LUSEDIALOG = !SDIALOG.isEmpty();
    if (const auto eye = createIcon(QStringLiteral("VELTO_EYE")))
        setWindowIcon(eye->icon);
    if (m_browse) {
        // Only values not set by the page are filled in. With neither set the buffer is 12 and at
        // most 8 * 12 = 96; a granularity of 20 alone gives a maximum of 160.
        if (NBUFFERGRANULARITY <= 0)
            NBUFFERGRANULARITY = 12;
        if (NBUFFERMAXIMUM <= 0)
            NBUFFERMAXIMUM = 8 * NBUFFERGRANULARITY;
        m_browse->setBuffer(NBUFFERGRANULARITY, NBUFFERMAXIMUM);
    }
    keepOwnerMenu();
    // Without an owner there is no master value to read by, so the first read waits for a later
    // SETRELATIONS.
    if (m_owner)
        SETRELATIONS();
    watchRowChanges(this, QStringList{CTABLE} + AWATCHEDTABLES, [this](const QSet<QString>&) { refreshAfterNotice(); });
}

// Answers a notice that a watched table changed. Equal serials mean that the list was read after
// the last change noted, for instance by this page's own save, and a second read would bring
// nothing new.
void VELTOSQLPAGEWINDOW::refreshAfterNotice()
{
    // Entries not stored yet stay as typed; the list is drawn anew (names
    // looked up at drawing) and read again at the next move.
    if (m_readSerial == rowChangeSerial() || hasUnsavedChanges() || !m_owner || m_listSql.isEmpty()) {
        if (m_view)
            m_view->viewport()->update();
        return;
    }
    // The key is taken before the read, because MAKERELATIONS moves to the first or last row. If
    // the row is gone afterwards, the page falls back to the first one.
    const QVariant key = currentKey();
    MAKERELATIONS();
    ENABLEDISABLECONTROLS();
    if (!goKey(key) && rowCount() > 0)
        goRow(0);
    refreshOwnerTabMark();
}

VELTOMENU* VELTOSQLPAGEWINDOW::ownerMenu() const
{
    return m_ownerMenu;
}

// The page shows no menu of its own: the record window's stays (that of the
// window around the page it lies on, for a page on a page), and the item the
// user highlights there while the page shows is noted.
void VELTOSQLPAGEWINDOW::keepOwnerMenu()
{
    // The search starts at the owner, or at the parent when there is none, and climbs until a
    // window with a menu is found. The nearest such window wins.
    VELTOMENU* menu = nullptr;
    for (QWidget* w = m_owner ? static_cast<QWidget*>(m_owner.data()) : parentWidget(); w && !menu;
         w = w->parentWidget())
        if (auto* window = qobject_cast<VELTOWINDOW*>(w))
            menu = window->MENU;
    if (!menu || menu == m_ownerMenu)
        return;
    m_ownerMenu = menu;
    QList<VELTOMENU*> menus = menu->findChildren<VELTOMENU*>();
    // findChildren returns the submenus but not the menu itself, so it is added by hand.
    menus.prepend(menu);
    for (VELTOMENU* part : std::as_const(menus))
        connect(part->QMENU(), &QMenu::hovered, this, [this, top = QPointer<VELTOMENU>(menu)](QAction* action) {
            // Connections to an earlier menu are not cut. The comparison with m_ownerMenu keeps
            // them silent, and isVisible keeps pages behind other tabs from answering.
            if (top && top == m_ownerMenu && isVisible())
                MENUSELECT(top->GETMETHODBYID(VELTOMENU::itemIdOf(action)));
        });
}

// Puts a data browser in place of the present list. Deleting the old view also ends its selection
// model and the connections made to it, so the row signal is connected anew below.
void VELTOSQLPAGEWINDOW::setDataBrowse(VELTODATABROWSE* list)
{
    m_layout->removeWidget(m_view);
    delete m_view;
    // The old view may have been the grid this pointed to; other methods also take a set
    // OBROWSEWINDOW as the sign that a grid is in use.
    OBROWSEWINDOW = nullptr;
    list->setParent(this);
    m_dataBrowse = list;
    m_browse = new SqlBrowseRows(list, this);
    m_view = list->BROWSER();
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabLeavesReadOnlyList(m_view);
    m_layout->insertWidget(0, list, 1);
    // A double click edits through the data browser itself.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) { rowChanged(now.row()); });
}

// Puts a grid in place of the present list. The profile is kept because listRows hands it to the
// grid again with each read.
void VELTOSQLPAGEWINDOW::setBrowser(VELTOBBROWSER* grid, const GridProfile& profile)
{
    m_layout->removeWidget(m_view);
    delete m_view;
    m_view = grid;
    OBROWSEWINDOW = grid;
    m_profile = profile;
    grid->setParent(this);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_layout->insertWidget(0, grid, 1);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) { rowChanged(now.row()); });
    connect(grid, &VELTOBBROWSER::cellDoubleClicked, this, [this] { CELLDOUBLECLICK(); });
}

QVariant VELTOSQLPAGEWINDOW::masterValue() const
{
    // Read from the owner's row at each call, so a changed link value counts from the next read
    // on. Without an owner the result is invalid, which pageNoLinkValue treats as no link.
    return m_owner ? m_owner->row().value(CRELATIONMASTERFIELDNAME) : QVariant();
}

// --- the rows ------------------------------------------------------------------

int VELTOSQLPAGEWINDOW::rowCount() const
{
    // The choice between data browser, grid and own model is repeated in valueAt, keyAt,
    // setViewRow and listRows. Another kind of list would have to be added in all of them.
    if (m_browse)
        return m_browse->rowCount(true);
    return OBROWSEWINDOW ? OBROWSEWINDOW->knownRows(true) : m_model->rowCount();
}

int VELTOSQLPAGEWINDOW::currentRow() const
{
    // This is the row the view stands on, while m_shownRow is the row last put into the controls.
    // The two differ while rowChanged decides about a move.
    const QModelIndex index = m_view->currentIndex();
    return index.isValid() ? index.row() : -1;
}

QVariant VELTOSQLPAGEWINDOW::valueAt(int row, const QString& column) const
{
    if (row < 0 || row >= rowCount())
        return {};
    if (m_browse)
        return m_browse->value(row, column);
    return OBROWSEWINDOW ? OBROWSEWINDOW->fieldValue(row, column) : m_model->value(row, column);
}

QVariant VELTOSQLPAGEWINDOW::keyAt(int row) const
{
    // The model knows its key column from listRows. This way passes by the range test of valueAt,
    // and showRow(-1) comes through here, so the model's keyAt has to cope with a row of -1.
    return OBROWSEWINDOW || m_browse ? valueAt(row, CKEYFIELDNAME) : m_model->keyAt(row);
}

// Moves the list and the controls together. A row out of range empties the controls and gives
// false, so goRow(0) on an empty list clears the page.
bool VELTOSQLPAGEWINDOW::goRow(int row)
{
    if (row < 0 || row >= rowCount()) {
        showRow(-1);
        return false;
    }
    // setViewRow is muted by m_moving, so rowChanged does not load the row; showRow does it, once.
    setViewRow(row);
    showRow(row);
    return true;
}

void VELTOSQLPAGEWINDOW::setViewRow(int row)
{
    // Without the flag each move made by the code would pass through rowChanged and ask
    // PRERECORDMOVE as if the user had moved.
    m_moving = true;
    if (row < 0) {
        m_view->clearSelection();
        m_view->setCurrentIndex({});
    } else if (OBROWSEWINDOW)
        OBROWSEWINDOW->setCurrentRecord(row);
    else if (m_browse)
        m_browse->setCurrentRow(row);
    else
        m_view->setCurrentIndex(m_model->index(row, 0));
    m_moving = false;
}

// Looks through the rows from the top and takes the first match, so the cost grows with the list.
// A key of -1 passes the first test but normally matches no row, which the editors use to say that
// the new row is not in this list.
bool VELTOSQLPAGEWINDOW::goKey(const QVariant& key)
{
    if (pageNoLinkValue(key))
        return false;
    for (int row = 0, n = rowCount(); row < n; ++row)
        if (pageSameValue(keyAt(row), key))
            return goRow(row);
    return false;
}

// Handles a move made by the user. Moves by the code, a signal for the row already shown, and the
// loss of the current row during a new entry are passed over. Choosing the shown row number still
// counts as a move while an entry is pending.
void VELTOSQLPAGEWINDOW::rowChanged(int row)
{
    // A new entry stays while no row is chosen.
    if (m_moving || (row == m_shownRow && !m_pendingNew) || (row < 0 && m_pendingNew))
        return;
    // With neither a row shown nor an entry pending there is nothing to leave, and the hook is not
    // asked. On a refusal the view goes back to m_shownRow, which is -1 for a pending entry and so
    // clears the selection.
    if (m_shownRow >= 0 || m_pendingNew) {
        // Key and read count are taken before the hook, which may save and so renumber the rows.
        // If m_reads goes from 4 to 5 meanwhile, row 7 may now be another record, and the key
        // decides.
        const QVariant target = keyAt(row);
        const int reads = m_reads;
        if (!PRERECORDMOVE()) {
            // The move is refused: the row shown stays the current one, untouched.
            setViewRow(m_shownRow);
            return;
        }
        m_pendingNew = false;
        // The hook stored the row and read the rows again: the row asked for
        // is found by its key.
        if (reads != m_reads) {
            if (!goKey(target))
                goRow(0);
            return;
        }
    }
    showRow(row);
}

// Loads the row from CTABLE by its key and not from the list, so the controls can show columns
// that the list does not select.
void VELTOSQLPAGEWINDOW::showRow(int row)
{
    m_shownRow = row;
    if (!m_controls.specs().isEmpty()) {
        const QVariant key = keyAt(row);
        // Made anew before the read, so that a missing or unreadable row does not leave the
        // previous record behind for SAVEBUTTON to write.
        m_current = RecordRow(CTABLE, CKEYFIELDNAME);
        if (key.isValid() && m_current.read(key))
            m_controls.load(m_current.values());
        else
            m_controls.load({});
    }
    // Runs for row -1 and on pages without controls as well, so the hook must be ready for no row.
    POSTRECORDMOVE();
}

QString VELTOSQLPAGEWINDOW::orderBy() const
{
    QString refused;
    QString order = ALISTCOLUMNS.isEmpty() ? checkedOrderBy(AORDERBY.join(QStringLiteral(", ")))
                                           : sqlOrderByFrom(AORDERBY, ALISTCOLUMNS, &refused);
    // Rows without a value come after the others in a descending order on
    // both servers (PostgreSQL would put them first).
    order.replace(QStringLiteral(" DESC"), QStringLiteral(" DESC NULLS LAST"));
    return order;
}

void VELTOSQLPAGEWINDOW::MAKERELATIONS()
{
    // A pending entry is dropped by the read. Whoever wants to keep it must store it first, as
    // SAVEBUTTON does, or not call this, as refreshAfterNotice does.
    m_pendingNew = false;
    // rowChanged compares this count to learn that the row numbers may have moved.
    ++m_reads;
    // More than five order columns bring a warning and leave m_orderBy as it was; an empty
    // AORDERBY also leaves it, so an order set elsewhere stays.
    if (AORDERBY.size() > 5)
        VELTOWARNINGBOX(QStringLiteral("Αριθμός Order Columns > 5 !!!"));
    else if (!AORDERBY.isEmpty())
        m_orderBy = orderBy();

    SqlCondition where;
    bool none = false;
    if (!CRELATIONMASTERFIELDNAME.isEmpty() && !CRELATIONDETAILFIELDNAME.isEmpty()) {
        const QVariant master = masterValue();
        none = pageNoLinkValue(master); // a master without a link value has no detail rows
        where = SqlCondition::equals(CRELATIONDETAILFIELDNAME, master);
    }
    if (!CBASEWHERE.isEmpty())
        where = SqlCondition::fixed(CBASEWHERE).andAlso(where);

    QString sql = QStringLiteral("SELECT ") +
                  (ALISTCOLUMNS.isEmpty() ? QStringLiteral("*") : ALISTCOLUMNS.join(QStringLiteral(", "))) +
                  QStringLiteral(" FROM ") + CTABLE;
    // The statement still runs for a master without a link, so the rows of the previous master
    // leave the list. The fixed condition is left out here, and so are the parameters below, since
    // the text then has no markers.
    if (none)
        sql += QStringLiteral(" WHERE 1 = 0");
    else if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.text();
    listRows(sql, none ? QVariantList() : where.params());
    m_shownRow = -1;
    const int n = rowCount();
    // The key to stand on serves one read only. Emptying it here also tells standOnStored that the
    // read took place.
    const QVariant at = std::exchange(m_listAt, QVariant());
    if (n > 0) {
        // Without a wanted key, or when that key is not among the rows, the page opens on the last
        // row if LMOVETOBOTTOM is set and on the first otherwise.
        if (!at.isValid() || !goKey(at))
            goRow(LMOVETOBOTTOM ? n - 1 : 0);
    } else {
        showRow(-1);
    }
}

void VELTOSQLPAGEWINDOW::listRows(const QString& sql, const QVariantList& params)
{
    // The serial is taken before the SELECT. A change noted during the read then leaves an older
    // serial here, and the next notice reads again.
    m_readSerial = rowChangeSerial();
    m_listSql = sql;
    m_listParams = params;
    // Filling a list changes its current row; without the flag rowChanged would act on a list that
    // is only half set up.
    m_moving = true;
    if (m_browse) {
        // The data browser gets the order apart from the statement, whereas the other two lists
        // get it appended as ORDER BY.
        m_browse->select(sql, params, m_orderBy, CKEYFIELDNAME, ALISTCAPTIONS);
    } else {
        const QString ordered = m_orderBy.isEmpty() ? sql : sql + QStringLiteral(" ORDER BY ") + m_orderBy;
        if (OBROWSEWINDOW) {
            SQLSelect rows(ordered, nullptr, params);
            rows.VELTOSQLEXECUTE();
            OBROWSEWINDOW->SETDATAPROFILE(rows, m_profile);
        } else {
            m_model->select(ordered, params, ALISTCAPTIONS, CKEYFIELDNAME);
        }
    }
    m_moving = false;
}

// Runs the last statement again with its old parameters, for the data browser only. A new master
// value is not picked up this way; that takes MAKERELATIONS.
VELTOSQLPAGEWINDOW* VELTOSQLPAGEWINDOW::REFRESHBROWSER(bool keepRow)
{
    if (!LREFRESHPAGEBROWSER || !m_browse || m_listSql.isEmpty())
        return this;
    // Painting is held back so that the list does not flash through the first row before it stands
    // on the kept one.
    m_view->setUpdatesEnabled(false);
    const QVariant key = keepRow && !CKEYFIELDNAME.isEmpty() ? currentKey() : QVariant();
    listRows(m_listSql, m_listParams);
    m_shownRow = -1;
    if (!goKey(key) && rowCount() > 0)
        goRow(0);
    m_view->setUpdatesEnabled(true);
    return this;
}

void VELTOSQLPAGEWINDOW::SETRELATIONS()
{
    MAKERELATIONS();
    // Comes after the read, because what is enabled depends on whether rows were found.
    ENABLEDISABLECONTROLS();
}

bool VELTOSQLPAGEWINDOW::AREANYDATAINPAGE() const
{
    return rowCount() > 0;
}

bool VELTOSQLPAGEWINDOW::ENABLEDISABLECONTROLS()
{
    LDATAFOUND = AREANYDATAINPAGE();
    // Without an owner, or with the owner in mode 3 (the view mode), the page is read-only.
    const bool writable = m_owner && m_owner->NUSERACTION != 3;
    for (const QPointer<QPushButton>& button : std::as_const(m_pageButtons))
        if (button)
            button->setEnabled(writable);
    // A pending entry counts as a row. On an empty page with LDISABLEWITHOUTROWS set the controls
    // are closed; New sets m_pendingNew, and this same line then opens them.
    const bool rowShown = LDATAFOUND || m_pendingNew;
    for (const QPointer<QWidget>& control : std::as_const(ADYNAMICCONTROLS))
        if (control)
            control->setEnabled(writable && rowShown);
    // In-place controls stay open for a new entry on a page without rows,
    // unless the page closes them until New.
    const bool open = writable && (rowShown || !LDISABLEWITHOUTROWS);
    // Controls also listed in ADYNAMICCONTROLS are left out, since the looser rule here would undo
    // the state they were just given.
    for (const ControlSpec& spec : m_controls.specs())
        if (QWidget* w = m_controls.widget(spec.name); w && !ADYNAMICCONTROLS.contains(w))
            w->setEnabled(open);
    setTabMark(LDATAFOUND);
    return LDATAFOUND;
}

void VELTOSQLPAGEWINDOW::ENABLEALLCONTROLS()
{
    m_allControls.enable(m_controls, this);
}

void VELTOSQLPAGEWINDOW::DISABLEALLCONTROLS()
{
    m_allControls.disable(m_controls, this);
}

void VELTOSQLPAGEWINDOW::setTabMark(bool rowsPresent)
{
    // An owner without the LSHOWTABCHECKS property gives an invalid value, which reads as false,
    // so marks appear only where the owner asks for them.
    if (STABSYMNAME.isEmpty() || !m_owner || !m_owner->property("LSHOWTABCHECKS").toBool())
        return;
    auto* tabs = m_owner->findChild<VeltoTabWidget*>();
    const int index = tabs ? tabs->indexOfPage(STABSYMNAME) : -1;
    if (index < 0)
        return;
    // The icon is made on the first call that gets this far and then shared by all pages.
    static const QIcon check = [] {
        const auto icon = createIcon(QStringLiteral("BLACKSMALLCHECKICON"));
        return icon ? icon->icon : QIcon();
    }();
    tabs->setTabIcon(index, rowsPresent ? check : QIcon());
}

void VELTOSQLPAGEWINDOW::refreshOwnerTabMark()
{
    // The owner finds the page by its class name. metaObject() names the actual derived class,
    // provided that class has its own Q_OBJECT.
    if (pageHasInvokable(m_owner, "TABSETPAGEIMAGE(QString)"))
        QMetaObject::invokeMethod(m_owner, "TABSETPAGEIMAGE", Qt::DirectConnection,
                                  Q_ARG(QString, QString::fromLatin1(metaObject()->className())));
}

// --- in-place editing ------------------------------------------------------------

void VELTOSQLPAGEWINDOW::NEWBUTTON()
{
    if (LUSEDIALOG) {
        RUNDIALOG(1);
        return;
    }
    if (!mayLeavePage())
        return;
    // Set before the selection is cleared and before ENABLEDISABLECONTROLS, which needs it to open
    // the controls on an empty page.
    m_pendingNew = true; // stored only by Save
    m_moving = true;
    m_view->clearSelection();
    m_view->setCurrentIndex({});
    m_moving = false;
    m_shownRow = -1;
    // The controls are emptied before POSTAPPEND, or the defaults that hook puts in would be
    // wiped.
    m_controls.load({});
    ENABLEDISABLECONTROLS(); // the controls are open for the new entry
    POSTAPPEND();
    if (LSTORENEWATONCE) {
        // The row as POSTAPPEND made it: it holds only defaults, so no check
        // of the entries stands before it. A failed insert (told by the
        // statement layer) leaves nothing typed behind: the page shows its
        // rows as before.
        PRECOMMIT();
        if (!insertRow()) {
            cancelNew();
            return;
        }
        m_pendingNew = false;
        standOnStored(NNEWKEYVALUE);
    }
    if (LFOCUSFIRSTAFTERNEW && !m_controls.specs().isEmpty())
        if (QWidget* first = m_controls.widget(m_controls.specs().first().name))
            first->setFocus();
}

// Stores the entries as a new row in one transaction with the check of the master row and the log
// entry, and leaves the new key in NNEWKEYVALUE. On failure it rolls back and returns false; the
// controls are not touched.
bool VELTOSQLPAGEWINDOW::insertRow()
{
    odbc::Connection* db = appSqlConnection();
    if (!db)
        return false;
    // The link column goes first, and values.first() is used below as the master's value, so this
    // order must stay.
    QStringList columns{CRELATIONDETAILFIELDNAME};
    QVariantList values{masterValue()};
    QStringList marks{QStringLiteral("?")};
    // Controls without a column are for display or help and are not stored. With link MID and
    // columns CODE and NOTE the text becomes (MID, CODE, NOTE) VALUES (?, ?, ?), one mark for each
    // value.
    for (const ControlSpec& spec : m_controls.specs())
        if (!spec.column.isEmpty()) {
            columns << spec.column;
            values << m_controls.value(spec);
            marks << QStringLiteral("?");
        }
    const SqlDialect& dialect = SqlDialect::forConnection(*db);
    const QString insert = QStringLiteral("INSERT INTO ") + CTABLE + QStringLiteral(" (") +
                           columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                           marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    const QString sql = dialect.insertKeyStatement(insert, CKEYFIELDNAME);
    // The key comes from this insert on this connection, never from MAX(ID).
    db->beginTransaction();
    odbc::Statement st(*db);
    qint64 key = 0;
    bool ok = st.execute(sql, values);
    // Either the insert itself returns the key as a row, or a second statement asks the connection
    // for it. In both cases a key that cannot be read makes the insert fail as a whole.
    if (ok && dialect.keyReturnedByInsert()) {
        ok = st.next();
        key = ok ? st.getInt64(0) : 0;
        st.closeCursor();
    } else if (ok) {
        st.closeCursor();
        odbc::Statement identity(*db);
        ok = identity.execute(dialect.identityQuery()) && identity.next();
        key = ok ? identity.getInt64(0) : 0;
        identity.closeCursor();
    }
    // The master row stays stored until the new row is in: a delete of it on
    // another workstation waits for this transaction, then finds the row.
    MasterRow master = MasterRow::Stored;
    if (ok && m_owner && !CRELATIONMASTERFIELDNAME.isEmpty() && !pageNoLinkValue(values.first()))
        master = holdMasterRow(*db, m_owner->CTABLE, CRELATIONMASTERFIELDNAME, values.first());
    // Any outcome but Stored undoes the insert. Only Gone brings a message from here.
    if (master != MasterRow::Stored) {
        db->rollback();
        if (master == MasterRow::Gone)
            tellMasterRowGone(m_owner->CTABLE, values.first());
        return false;
    }
    // Logged before the commit, so row and log entry are stored together or not at all.
    if (ok)
        ok = recordActivityLog(LOG_NEW_RECORD, CTABLE, key, QString());
    if (ok && db->commit()) {
        // Key and notice are given out only after the commit, so that readers who follow the
        // notice can find the row.
        NNEWKEYVALUE = key;
        noteRowChanged(CTABLE, key);
        return true;
    }
    // The error is copied before the rollback, which could replace it. The insert's own error
    // comes first; the connection's serves for a later step such as the commit.
    const odbc::Error error = st.lastError().isEmpty() ? db->lastError() : st.lastError();
    if (db->inTransaction())
        db->rollback();
    reportSqlFailure(error, sql, false);
    return false;
}

bool VELTOSQLPAGEWINDOW::SAVEBUTTON()
{
    if (!m_controls.validate() || !DATAVALIDATION())
        return false;
    QVariant goTo;
    if (m_pendingNew) {
        PRECOMMIT();
        // On failure m_pendingNew stays set, so the entries remain and Save can be pressed again.
        if (!insertRow())
            return false;
        m_pendingNew = false;
        goTo = NNEWKEYVALUE;
    } else {
        // With no row shown there is nothing to store, and that counts as success.
        if (m_current.isEmpty())
            return true;
        PRECOMMIT();
        // Collected after PRECOMMIT, so values the hook puts into the controls are stored too.
        const QHash<QString, QVariant> changes = m_controls.changedValues();
        const auto result = m_current.write(changes);
        if (result == RecordRow::WriteResult::Failed)
            return false;
        // When another user changed the row, the owner asks. On a refusal the entries stay and the
        // stored row becomes the new base for comparison; otherwise the code goes on and the read
        // below replaces the entries with the stored row.
        if (result == RecordRow::WriteResult::Conflict && m_owner && !m_owner->MSGOTHERUSERHASCHANGED()) {
            m_current.takeStoredRowAsRead(); // the next Save stores the entries
            return false;
        }
        goTo = m_current.key();
    }
    standOnStored(goTo);
    return true;
}

void VELTOSQLPAGEWINDOW::standOnStored(const QVariant& key)
{
    // The rows read again stand on the row stored: it is read and shown once.
    m_listAt = key;
    MAKERELATIONS();
    // MAKERELATIONS empties m_listAt when it reads, so a key still in it means that no read
    // happened, and the page only has to move.
    if (std::exchange(m_listAt, QVariant()).isValid())
        goKey(key); // the rows were not read again
    ENABLEDISABLECONTROLS();
}

bool VELTOSQLPAGEWINDOW::DELETEBUTTON()
{
    const QVariant key = currentKey();
    // A pending entry has no stored row yet; cancelNew is the way to drop it.
    if (pageNoLinkValue(key) || m_pendingNew)
        return false;
    const bool yes = MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή, Η Εγγραφή Θα Διαγραφεί"),
                                           QStringLiteral("Caution, This Record Is About To Be Deleted")),
                            greekOrEnglish(QStringLiteral("Θέλετε Να Προχωρήσουμε ;"), QStringLiteral("Are you sure ?")),
                            QStringLiteral("?"), QStringLiteral("YN"), 2, true)
                         .toBool();
    if (!yes)
        return false;
    // The row goes by its own key, and the log names that key.
    const bool deleted =
        deleteRecordWithDetails(CTABLE, CKEYFIELDNAME, key, {}, LOG_DELETE) == DeleteResult::Deleted;
    // Read again whatever the result, so a row already deleted elsewhere leaves the list too.
    MAKERELATIONS();
    ENABLEDISABLECONTROLS();
    return deleted;
}

bool VELTOSQLPAGEWINDOW::hasUnsavedChanges() const
{
    // With no row shown the controls are empty, not edited: nothing to store.
    return m_pendingNew ||
           (m_shownRow >= 0 && !m_controls.specs().isEmpty() && !m_controls.changedColumns().isEmpty());
}

void VELTOSQLPAGEWINDOW::cancelNew()
{
    if (!m_pendingNew)
        return;
    // Cleared before the move, so the rows are shown as normal rows again. The page goes to the
    // first row, since New has already set m_shownRow to -1.
    m_pendingNew = false;
    if (!goRow(0))
        showRow(-1);
    ENABLEDISABLECONTROLS();
}

// Checks the entries but does not store them; true means that they are acceptable, not that they
// were saved.
bool VELTOSQLPAGEWINDOW::mayLeavePage()
{
    if (!m_pendingNew && m_controls.changedColumns().isEmpty())
        return true;
    return m_controls.validate() && DATAVALIDATION();
}

// --- the row editor ----------------------------------------------------------------

void VELTOSQLPAGEWINDOW::EDITBUTTON()
{
    if (LUSEDIALOG && currentRow() >= 0)
        RUNDIALOG(2);
}

void VELTOSQLPAGEWINDOW::CELLDOUBLECLICK()
{
    // Only the grid opens the editor from here; a double click in the plain table does nothing.
    if (OBROWSEWINDOW)
        EDITBUTTON();
}

// Opens the editor for a new (1) or existing (2) row. The class named by SDIALOG decides the way:
// record window, appointment dialog or ordinary dialog.
void VELTOSQLPAGEWINDOW::RUNDIALOG(int mode)
{
    if (!LUSEDIALOG || (m_owner && m_owner->NUSERACTION == 3))
        return;
    SqlPageBusyPointer busy;
    // A document needs a stored master row to hang on, and so does any new
    // row of a master that is not stored yet (no link value).
    if (mode == 1 && m_owner && m_owner->NUSERACTION == 1 &&
        (ClassRegistry::derivesFrom(SDIALOG, QStringLiteral("VELTODOCDIALOG")) || pageNoLinkValue(masterValue())) &&
        pageHasInvokable(m_owner, "COMMITNEWANDSETTOEDIT()"))
        QMetaObject::invokeMethod(m_owner, "COMMITNEWANDSETTOEDIT", Qt::DirectConnection);
    // Read after the owner may have stored its new record, because only then does the master have
    // its link value. It is also what the dialog's master is compared with afterwards.
    NMASTERID = masterValue();
    // No row is made for a master that links none: it would belong to nobody.
    if (!CRELATIONMASTERFIELDNAME.isEmpty() && pageNoLinkValue(NMASTERID))
        return;
    const QVariant key = mode == 1 ? QVariant(0) : currentKey();
    if (mode != 1 && pageNoLinkValue(key))
        return;
    if (ClassRegistry::derivesFrom(SDIALOG, QStringLiteral("VELTOSQLMAINWINDOW"))) {
        runRecordWindow(mode, key);
        return;
    }
    if (ClassRegistry::derivesFrom(SDIALOG, QStringLiteral("VELTOAJENDADIALOG"))) {
        // The wait pointer is taken off before the dialog runs, or it would stay for as long as
        // the user works in it.
        busy.restore();
        runAppointmentDialog(mode, key);
        return;
    }
    QObject* made = ClassRegistry::create(SDIALOG, this);
    std::unique_ptr<QDialog> dialog(qobject_cast<QDialog*>(made));
    if (!dialog) {
        // The cast gave null, so the unique_ptr holds nothing and the object has to be deleted
        // here.
        delete made;
        return;
    }
    bool opened = true;
    auto* recordDialog = qobject_cast<VELTOSQLDIALOG*>(dialog.get());
    // A dialog's own opening (one that sets up more than the row) comes first.
    if (pageHasInvokable(dialog.get(), "OPEN(int,QVariant,QVariant,QString)")) {
        QMetaObject::invokeMethod(dialog.get(), "OPEN", Qt::DirectConnection, Q_RETURN_ARG(bool, opened),
                                  Q_ARG(int, mode), Q_ARG(QVariant, NMASTERID), Q_ARG(QVariant, key),
                                  Q_ARG(QString, CKEYFIELDNAME));
    } else if (recordDialog) {
        if (!SDIALOGTABLE.isEmpty())
            recordDialog->OSERVER = std::shared_ptr<VELTOSQLTABLE>(createTableClass(SDIALOGTABLE));
        opened = recordDialog->OPEN(mode, NMASTERID, key, CKEYFIELDNAME);
    } else {
        // Other dialogs get the same values as properties; LOKPRESSED, NDETAILID and NMASTERID are
        // read back the same way after the run.
        dialog->setProperty("NUSERACTION", mode);
        dialog->setProperty("NMASTERID", NMASTERID);
        dialog->setProperty("NDETAILID", key);
        dialog->setProperty("CKEYFIELDNAME", CKEYFIELDNAME);
    }
    busy.restore();
    if (opened)
        runModal(*dialog);
    const bool saved = opened && (recordDialog ? recordDialog->LOKPRESSED : dialog->property("LOKPRESSED").toBool());
    // The results are copied while the dialog still lives; it is destroyed before the page reads
    // its rows. If the master went from 5 to 8, the row is no longer in this list, the search
    // fails and the first row is shown.
    QVariant target = recordDialog ? recordDialog->NDETAILID : dialog->property("NDETAILID");
    const QVariant master = recordDialog ? recordDialog->NMASTERID : dialog->property("NMASTERID");
    if (saved && !pageSameValue(master, NMASTERID))
        target = mode == 1 ? QVariant(-1) : key; // the row went to another master
    dialog.reset();
    if (saved)
        RUNDIALOGPOSTSAVE(target);
}

bool VELTOSQLPAGEWINDOW::runRecordWindow(int mode, const QVariant& key)
{
    RecordOpening opening;
    opening.mode = mode;
    // A record window gets no key for a new row, while the dialogs get 0.
    opening.key = mode == 1 ? QVariant() : key;
    if (ClassRegistry::derivesFrom(SDIALOG, QStringLiteral("VELTOSQLMAINWINDOWDETAIL")))
        opening.extra = {NMASTERID};
    QWidget* shell = windowlayout::shellArea();
    if (!shell && m_owner)
        shell = m_owner->mdiArea();
    VELTOSQLMAINWINDOW* window = VELTOSQLOPENMAINWINDOW(SDIALOG, shell, CTABLE.toUpper(), opening.key, opening);
    if (!window)
        return false;
    // The window may stay open after this method returns, so the page is refreshed by this notice;
    // true means opened, not saved.
    window->setPostSaveNotice(this, [this](VELTOWINDOW* saved) { RUNWINDOWPOSTSAVE(saved); });
    return true;
}

// An appointment dialog takes {mode, master, key, 0, NAJENDALINKID} and no table object.
bool VELTOSQLPAGEWINDOW::runAppointmentDialog(int mode, const QVariant& key)
{
    QObject* made = ClassRegistry::create(SDIALOG, this);
    std::unique_ptr<VELTOAJENDADIALOG> dialog(qobject_cast<VELTOAJENDADIALOG*>(made));
    if (!dialog) {
        delete made;
        return false;
    }
    dialog->PREINIT({mode, NMASTERID, key, 0, NAJENDALINKID});
    dialog->POSTINIT();
    runModal(*dialog);
    const bool saved = dialog->LOKPRESSED;
    QVariant target = dialog->NDETAILID;
    if (saved && !pageSameValue(dialog->NMASTERID, NMASTERID))
        target = mode == 1 ? QVariant(-1) : key; // the row went to another master
    dialog.reset();
    if (saved)
        RUNDIALOGPOSTSAVE(target);
    return saved;
}

void VELTOSQLPAGEWINDOW::RUNDIALOGPOSTSAVE(const QVariant& key)
{
    MAKERELATIONS();
    ENABLEDISABLECONTROLS();
    // Also right for an empty list, where goRow(0) clears the controls.
    if (!goKey(key))
        goRow(0);
    if (m_view)
        m_view->setFocus();
    // Comes last, when rows, controls and focus are settled, so the hook may change them.
    POSTDIALOG();
}

void VELTOSQLPAGEWINDOW::RUNWINDOWPOSTSAVE(VELTOWINDOW* window)
{
    auto* record = qobject_cast<VELTOSQLMAINWINDOW*>(window);
    // Without a positive numeric key there is no stored row to stand on, and the page is left as
    // it is.
    if (record && record->XKEYFIELDVALUE.toDouble() > 0)
        RUNDIALOGPOSTSAVE(record->XKEYFIELDVALUE);
}
