/*
 * Carries one database row through the life of its window. OPEN ties m_row to the table and key,
 * inserts the row first in mode 1, and reads it into the controls. Entries typed there and values
 * given to FIELDPUT meet in writeCurrentRow, through which COMMITNEWANDSETTOEDIT, REAPPEND,
 * DATASAVE and saveRow all store. OK and Cancel only set flags and call close(); QUERYCLOSE then
 * picks saveRow or discardRow by LACCEPTCHANGES, and either can refuse and keep the window open.
 * CLOSE ends the registration and tells the caller how it went.
 */
#include "framework/SqlRecordWindow.h"

#include <QMdiArea>
#include <QTableView>

#include "core/ApplicationControl.h"
#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/RowChanges.h"
#include "core/MessageBox.h"
#include "framework/OpenWindowRegistry.h"
#include "framework/RecordDelete.h"
#include "framework/SqlFindWindow.h"
#include "framework/SqlPageWindow.h"
#include "framework/VeltoTabWidget.h"
#include "platform/odbc/OdbcConnection.h"
#include "sql/SqlConnection.h"
#include "sql/SqlQueries.h"
#include "sql/SqlRunningNumbers.h"

namespace {

bool emptyRecordKey(const QVariant& key)
{
    if (!key.isValid() || key.isNull())
        return true;
    if (key.typeId() == QMetaType::QString)
        return key.toString().trimmed().isEmpty();
    return key.toLongLong() == 0 && key.toDouble() == 0;
}

bool writeSucceeded(RecordRow::WriteResult result)
{
    return result == RecordRow::WriteResult::Written || result == RecordRow::WriteResult::Unchanged;
}

void showRecordGoneMessage()
{
    MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
           greekOrEnglish(QStringLiteral("Η τρέχουσα εγγραφή που επεξεργάζεστε, δεν υπάρχει πλέον"),
                          QStringLiteral("The record you are now processing, is no longer exists")),
           QStringLiteral("*"), QStringLiteral("O"), 1, true);
}

// A write while the window stays open: a conflict or a row gone is told (a
// failure was reported by the table layer); the entries stay either way.
bool storedOrTold(RecordRow::WriteResult result)
{
    if (result == RecordRow::WriteResult::Conflict)
        VELTOWARNINGBOX(greekOrEnglish(
            QStringLiteral("Αλλος χρήστης έχει μεταβάλει την εγγραφή και δεν επιτρέπεται να σωθεί."),
            QStringLiteral("The record has been changed by another user and it is not allowed to be saved.")));
    else if (result == RecordRow::WriteResult::Missing)
        showRecordGoneMessage();
    return writeSucceeded(result);
}

// The calling find window lists its rows again, without a not-found message.
void searchAgainQuietly(VELTOSQLFINDWINDOW* find)
{
    // The earlier setting is put back rather than false, so a list that was already muted stays
    // muted.
    const bool mute = find->LMUTENOTFOUNDMESSAGE;
    find->LMUTENOTFOUNDMESSAGE = true;
    find->SEARCHBUTTON();
    find->LMUTENOTFOUNDMESSAGE = mute;
}

} // namespace

TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTOWINDOW, QMdiSubWindow)
TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTOSQLMAINWINDOW, VELTOWINDOW)

VELTOSQLMAINWINDOW::VELTOSQLMAINWINDOW(QWidget* owner) : VELTOWINDOW(owner)
{
    addButton(QStringLiteral("OKButton"), {QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("Tamam")},
              [this] { OKBUTTON(); });
    addButton(QStringLiteral("CancelButton"),
              {QStringLiteral("Ακύρωση"), QStringLiteral("Cancel"), QStringLiteral("İptal")},
              [this] { CANCELBUTTON(); });
}

VELTOSQLMAINWINDOW::~VELTOSQLMAINWINDOW()
{
    // Covers a window destroyed without passing through CLOSE, which clears the flag when it has
    // unregistered. Otherwise the registry would keep an entry for a window that is gone.
    if (m_registered)
        UNREGISTERWINDOW(tableClass(), XKEYFIELDVALUE);
}

bool VELTOSQLMAINWINDOW::OPEN(const RecordOpening& opening)
{
    LLOCKEDSERVERS = opening.lockedServers;
    NUSERACTION = opening.mode;
    OFINDWINDOWBROWSER = opening.browser;
    XKEYFIELDVALUE = opening.key;
    // Done here and not in the constructor: the concrete window sets CTABLE and CKEYFIELDNAME in
    // its own constructor, which runs after this class's.
    m_row = RecordRow(CTABLE, CKEYFIELDNAME);

    LALLOWOPENWINDOW = true;
    // In mode 1 the key passed in is replaced by that of the inserted row. A 0 from APPENDRECORD
    // fails the key test below, so no read is tried.
    if (NUSERACTION == 1)
        XKEYFIELDVALUE = APPENDRECORD();
    if (emptyRecordKey(XKEYFIELDVALUE) || !REFRESHDATA()) {
        // Must be false before close(): QUERYCLOSE then agrees at once, with nothing saved,
        // discarded or asked, and CLOSE emits no recordClosed for a record that was never shown.
        LALLOWOPENWINDOW = false;
        VELTORECORDDOESNOTEXISTMESSAGE();
        close();
        return false;
    }
    SETWINDOWCAPTION();
    MAKERELATIONS();
    POSTRECORDMOVE();
    if (NUSERACTION == 3)
        DISABLEALLCONTROLS();
    PREPAREDETAILINFOARRAY();
    // A modal window stays out of the registry, and m_registered stays false so that neither CLOSE
    // nor the destructor removes an entry this window did not make.
    if (!LOPENASMODAL) {
        REGISTERWINDOW(tableClass(), XKEYFIELDVALUE, this);
        m_registered = true;
    }
    SETINITIALFOCUS();
    return true;
}

void VELTOSQLMAINWINDOW::DISABLEALLCONTROLS()
{
    VELTOWINDOW::DISABLEALLCONTROLS();
    for (const QPointer<QWidget>& extra : AEXTRAVIEWDISABLE)
        if (extra)
            extra->setEnabled(false);
}

QVariant VELTOSQLMAINWINDOW::NOTIFY(int code, const QVariant&)
{
    if ((code == 3 || code == 4 || code == 5) && !LCLOSESTATE) {
        MAKERELATIONS();
        SETWINDOWCAPTION();
        POSTRECORDMOVE();
    }
    return {};
}

void VELTOSQLMAINWINDOW::FIELDPUT(const QString& column, const QVariant& value)
{
    // Upper case makes "Name" and "NAME" one entry, for FIELDGET too; a second put of a column
    // replaces the first.
    m_put.insert(column.toUpper(), value);
}

QVariant VELTOSQLMAINWINDOW::FIELDGET(const QString& column) const
{
    // Looks for the entry rather than its value, so a null that was put hides the value read,
    // while a column never put falls through to the row.
    const auto put = m_put.constFind(column.toUpper());
    return put != m_put.cend() ? put.value() : m_row.value(column);
}

void VELTOSQLMAINWINDOW::UPDATEBUFFERDATASET()
{
    REFRESHDATA();
}

void VELTOSQLMAINWINDOW::EDITCANCEL()
{
    PREUNDO();
    m_put.clear();
    // A program that is ending, or a connection already lost, reads nothing
    // more: the entries go back to the row as it was read.
    const odbc::Connection* db = appSqlConnection();
    // REFRESHDATA stands last so that it runs only with a usable connection. When it succeeds it
    // has loaded the controls itself, so the load below is for the other cases alone.
    if (programEnding() || !db || db->isLost() || !REFRESHDATA())
        m_controls.load(m_row.values());
    POSTUNDO();
}

RecordRow::WriteResult VELTOSQLMAINWINDOW::writeCurrentRow(bool closing)
{
    // Must come before the changes are gathered, so that what the hook sets with FIELDPUT goes
    // into this same write.
    PRECOMMIT();
    QHash<QString, QVariant> changes = m_controls.changedValues();
    for (auto it = m_put.cbegin(); it != m_put.cend(); ++it) {
        bool typed = false;
        // Names are compared without regard to case because m_put holds upper case and the
        // controls may not. The user's entry wins: with Name typed as "A" and NAME put as "B",
        // only "A" is written.
        for (auto c = changes.cbegin(); c != changes.cend() && !typed; ++c)
            typed = c.key().compare(it.key(), Qt::CaseInsensitive) == 0;
        if (!typed)
            changes.insert(it.key(), it.value());
    }
    // A window closing with nothing to write leaves as it is, though its row
    // went in without a read (a new row inserted as the window closes).
    if (closing && changes.isEmpty())
        return RecordRow::WriteResult::Unchanged;
    const bool inserting = NUSERACTION == 1;
    const RecordRow::WriteResult result = m_row.write(changes);
    if (inserting && result == RecordRow::WriteResult::Written)
        noteRowInserted();
    // After a conflict, a missing row or a failure the put values and the controls are left alone,
    // so a later attempt sends the same entries again.
    if (writeSucceeded(result)) {
        m_put.clear();
        // What is stored now is the new start; a closing window shows it no more.
        if (!closing)
            m_controls.load(m_row.values());
    }
    return result;
}

void VELTOSQLMAINWINDOW::noteRowInserted()
{
    m_insertedAt = rowChangeSerial();
}

VELTOSQLFINDWINDOW* VELTOSQLMAINWINDOW::callingFindWindow() const
{
    // The search starts at the browser itself and climbs its parents, so it finds the window
    // whether the browser is that window or a grid nested inside it. With no browser the answer is
    // null.
    for (QObject* o = OFINDWINDOWBROWSER.data(); o; o = o->parent())
        if (auto* find = qobject_cast<VELTOSQLFINDWINDOW*>(o))
            return find;
    return nullptr;
}

bool VELTOSQLMAINWINDOW::COMMITNEWANDSETTOEDIT()
{
    if (NUSERACTION != 1)
        return true;
    if (!storedOrTold(writeCurrentRow()))
        return false;
    UPDATEBUFFERDATASET();
    // From here on the row counts as an existing one: a later Cancel undoes entries through
    // EDITCANCEL, where in mode 1 discardRow would delete the row.
    NUSERACTION = 2;
    SETWINDOWCAPTION();
    return true;
}

bool VELTOSQLMAINWINDOW::REAPPEND()
{
    // Either answer clears LFIRSTTIME and stays in LOKREAPPEND, so an OK repeated after a failed
    // write does not ask again. A No returns true: OK goes on, and the row is stored by saveRow as
    // the window closes.
    if (LFIRSTTIME) {
        if (LAPPENDCONFIRM) {
            LOKREAPPEND = MSGBOX(greekOrEnglish(QStringLiteral("Ερώτηση..."), QStringLiteral("Question...")),
                                 greekOrEnglish(QStringLiteral("Θέλετε επαναλαμβανόμενη καταχώρηση;"),
                                                QStringLiteral("Do you want repeated append ?")),
                                 QStringLiteral("?"), QStringLiteral("YN"), 2)
                              .toBool();
        } else {
            LOKREAPPEND = true;
        }
        LFIRSTTIME = false;
    }
    if (!LOKREAPPEND)
        return true;
    // A successful write reloads the controls, so the close that follows finds no changes and
    // writes nothing more, unless PRECOMMIT puts values again.
    if (!storedOrTold(writeCurrentRow()))
        return false;
    if (VELTOSQLFINDWINDOW* find = callingFindWindow())
        searchAgainQuietly(find);
    return true;
}

bool VELTOSQLMAINWINDOW::DATASAVE()
{
    if (!LACCEPTCHANGES)
        return true;
    if (!storedOrTold(writeCurrentRow()))
        return false;
    // The search runs before the rows are counted, so the last row is that of the fresh list: with
    // 5 rows the current index goes to row 4. An empty list, or a browser that is no table view,
    // gets no selection.
    if (NUSERACTION == 1 && !LLOCKEDSERVERS)
        if (VELTOSQLFINDWINDOW* find = callingFindWindow()) {
            searchAgainQuietly(find);
            if (auto* view = qobject_cast<QTableView*>(OFINDWINDOWBROWSER.data()); view && view->model())
                if (const int rows = view->model()->rowCount(); rows > 0)
                    view->setCurrentIndex(view->model()->index(rows - 1, 0));
        }
    return true;
}

bool VELTOSQLMAINWINDOW::REFRESHDATA()
{
    // When the read fails the controls are not touched and keep what they show.
    if (!LOADDATASET())
        return false;
    m_controls.load(m_row.values());
    return true;
}

qint64 VELTOSQLMAINWINDOW::APPENDRECORD()
{
    // A running number field takes precedence, and CINSERTINTO is then not looked at. With neither
    // set, the 0 returned makes OPEN give up as for an empty key.
    if (!CRECAAFIELDNAME.isEmpty())
        return VELTOSQLINSERTNEWRECAA(CTABLE, CKEYFIELDNAME, CRECAAFIELDNAME, CRECAAFIELDS, CRECAAVALUES,
                                      CRECAAFILTER);
    if (CINSERTINTO.isEmpty()) {
        MSGBOX(QStringLiteral("Προσοχή"), QStringLiteral("Δεν έχει δηλωθεί το INSERT INTO statement..."),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        return 0;
    }
    return VELTOSQLINSERTROW(CTABLE, CINSERTINTO, CKEYFIELDNAME);
}

void VELTOSQLMAINWINDOW::SETWINDOWCAPTION()
{
    QString word;
    if (NUSERACTION == 1)
        word = GLT({QStringLiteral("Εισαγωγή"), QStringLiteral("New"), QStringLiteral("Yeni")});
    else if (NUSERACTION == 2)
        word = GLT({QStringLiteral("Μεταβολή"), QStringLiteral("Edit"), QStringLiteral("Değişme")});
    else if (NUSERACTION == 3)
        word = GLT({QStringLiteral("Προβολή"), QStringLiteral("View"), QStringLiteral("Gösterme")});
    if (!BWINDOWCAPTION) {
        setWindowTitle(word.trimmed());
        return;
    }
    // An answer that is not text leaves the present title as it is.
    const QVariant answer = BWINDOWCAPTION();
    if (answer.typeId() != QMetaType::QString)
        return;
    QString text = answer.toString().trimmed();
    // In mode 2 with English words, "Item 12" becomes "Item 12 - Edit", and an empty answer gives
    // "Edit" without the dash.
    if (!LJUSTTHEUSERCAPTION)
        text += (text.isEmpty() ? QString() : QStringLiteral(" - ")) + word;
    setWindowTitle(text.trimmed());
}

void VELTOSQLMAINWINDOW::addPage(const QString& caption, std::function<VELTOSQLPAGEWINDOW*(QWidget*)> factory)
{
    VeltoTabWidget* tabControl = tabs();
    tabControl->addLazyPage(caption, [this, factory](QWidget* parent) -> QWidget* {
        VELTOSQLPAGEWINDOW* page = factory(parent);
        page->setRecordWindow(this);
        APAGEOBJECTS.append(page);
        // A page built before OPEN has set this flag waits for OPEN's own MAKERELATIONS, which
        // reaches it through APAGEOBJECTS. One built later is tied to the row here. The factory
        // must return a page, since it is used at once.
        if (LALLOWOPENWINDOW) {
            page->MAKERELATIONS();
            page->ENABLEDISABLECONTROLS();
        }
        return page;
    });
}

void VELTOSQLMAINWINDOW::MAKERELATIONS()
{
    // The list holds guarded pointers: a page destroyed in the meantime reads as null and is
    // passed over.
    for (const auto& page : APAGEOBJECTS)
        if (page) {
            page->MAKERELATIONS();
            page->ENABLEDISABLECONTROLS();
            page->POSTRECORDMOVE();
        }
}

bool VELTOSQLMAINWINDOW::OKBUTTON(bool skipValidation)
{
    if (NUSERACTION != 3) {
        if (m_tabs && !m_tabs->mayLeaveCurrent())
            return false;
        // skipValidation leaves out both the controls' checks and DATAVALIDATION, but not the
        // current page's say above. DATAVALIDATION runs only once the controls have passed.
        if (!skipValidation && !(m_controls.validate() && DATAVALIDATION()))
            return false;
        if (NUSERACTION == 1 && LREAPPEND && !REAPPEND())
            return false; // the write failed: the entries stay
    }
    // Set before close() because QUERYCLOSE reads it to choose between saving and discarding. It
    // is taken back on refusal, so that a later close by other means is not treated as an OK.
    LACCEPTCHANGES = true;
    if (!close()) {
        LACCEPTCHANGES = false; // the window stays open with the user's entries
        return false;
    }
    return true;
}

void VELTOSQLMAINWINDOW::CANCELBUTTON()
{
    LACCEPTCHANGES = false;
    // Tells discardRow that the user chose to cancel, so it does not ask about unsaved changes. A
    // refused close clears it, and the question can come again.
    m_cancelPressed = true;
    if (!close())
        m_cancelPressed = false;
}

bool VELTOSQLMAINWINDOW::MSGOTHERUSERHASCHANGED()
{
    return askLeaveAfterOtherUserChange();
}

bool VELTOSQLMAINWINDOW::QUERYCLOSE()
{
    if (!LALLOWOPENWINDOW)
        return true;
    // In mode 1 this path still goes through discardRow, so the row inserted at opening is
    // deleted.
    if (programEnding()) {
        // Nothing is asked: the entries go as with Cancel.
        LACCEPTCHANGES = false;
        m_cancelPressed = true;
    }
    if (LACCEPTCHANGES)
        return saveRow();
    return discardRow();
}

bool VELTOSQLMAINWINDOW::saveRow()
{
    if (NUSERACTION == 3)
        return true; // view mode never writes
    switch (writeCurrentRow(true)) {
    case RecordRow::WriteResult::Written:
    case RecordRow::WriteResult::Unchanged:
        break;
    case RecordRow::WriteResult::Conflict:
        // Yes leaves without saving (the other workstation's row stays); No
        // stays with the entries, and the next OK stores them over that row.
        if (MSGOTHERUSERHASCHANGED()) {
            m_saved = false;
            EDITCANCEL();
            return true;
        }
        m_row.takeStoredRowAsRead();
        return false;
    // The window may close since there is no row left to write to. m_saved stays false and neither
    // POSTCOMMIT nor the activity log runs.
    case RecordRow::WriteResult::Missing:
        showRecordGoneMessage();
        return true;
    case RecordRow::WriteResult::Failed:
        return false; // reported; the entries stay on screen
    }
    // Reached for Unchanged as well as Written, so an OK that altered nothing still runs the hook,
    // is logged and reports the window as saved.
    POSTCOMMIT();
    recordActivityLog(NUSERACTION, CTABLE, XKEYFIELDVALUE.toLongLong(), CLOGDESCRIPTION);
    m_saved = true;
    return true;
}

bool VELTOSQLMAINWINDOW::discardRow()
{
    // Entries on the page shown count as the window's own.
    const bool pageEdited = m_tabs && m_tabs->currentHasUnsavedChanges();
    if (!m_cancelPressed && NUSERACTION != 3 &&
        (!m_controls.changedColumns().isEmpty() || pageEdited || ownEntriesChanged())) {
        const QVariant leave = MSGBOX(
            GLT({QStringLiteral("Προσοχή"), QStringLiteral("Caution"), QStringLiteral("Dikkat")}),
            GLT({QStringLiteral("Οι αλλαγές σας δεν θα σωθούν.\rΘέλετε να κλείσετε το παράθυρο ;"),
                 QStringLiteral("Your changes will not be saved.\rDo you want to close the window ?"),
                 QStringLiteral("Değişiklikleriniz kaydedilmeyecek.\rPencereyi kapatmak istiyor musunuz ?")}),
            QStringLiteral("?"), QStringLiteral("YN"), 2);
        if (!leave.toBool())
            return false;
    }
    // Only mode 1 has a row of its own to take back, made at opening; the other modes just drop
    // the entries.
    if (NUSERACTION != 1) {
        EDITCANCEL();
        return true;
    }
    // Runs while the row is still stored, so the hook can work with it before the delete.
    PREDELETE();
    switch (deleteRecordWithDetails(CTABLE, CKEYFIELDNAME, XKEYFIELDVALUE, ADETAILINFORMATION, LOG_CANCEL_NEW,
                                    CLOGDESCRIPTION)) {
    case DeleteResult::Deleted:
        return true;
    case DeleteResult::Missing:
        MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
               greekOrEnglish(QStringLiteral("Δεν έγινε διαγραφή! Ειδοποιήστε την Velto!"),
                              QStringLiteral("The delete failed! Contact Velto!")),
               QStringLiteral("*"), QStringLiteral("O"), 1, true);
        return true;
    // Nothing was removed, so the window stays open and the user can try again.
    case DeleteResult::Failed:
    case DeleteResult::KeptByDetails: // not asked for here
        return false;
    }
    return true;
}

void VELTOSQLMAINWINDOW::CLOSE()
{
    // Set first, so that a NOTIFY arriving during the close no longer refreshes pages or caption.
    LCLOSESTATE = true;
    if (m_registered) {
        // Done before recordClosed is emitted, so that a listener opening the same row does not
        // find this closing window in the registry.
        UNREGISTERWINDOW(tableClass(), XKEYFIELDVALUE);
        m_registered = false;
    }
    if (LALLOWOPENWINDOW)
        Q_EMIT recordClosed(m_saved, XKEYFIELDVALUE, m_insertedAt);
    // The caller that asked to be told hears of the save or the cancel.
    if (LACCEPTCHANGES)
        POSTSAVEEXTERNAL();
    else
        POSTCANCELEXTERNAL();
}

VELTOSQLMAINWINDOW* VELTOSQLOPENMAINWINDOW(const QString& windowClass, QWidget* owner, const QString& tableClass,
                                           const QVariant& key, const RecordOpening& opening)
{
    // A row already open is brought forward even when its window is not of the class asked for,
    // but the answer is then null. A window of a derived class is accepted.
    if (QWidget* open = CHECKREGISTERWINDOW(tableClass, key)) {
        ACTIVATEREGISTERWINDOW(open);
        auto* window = qobject_cast<VELTOSQLMAINWINDOW*>(open);
        if (window && ClassRegistry::derivesFrom(QString::fromLatin1(window->metaObject()->className()), windowClass))
            return window;
        return nullptr;
    }
    auto* window = qobject_cast<VELTOSQLMAINWINDOW*>(ClassRegistry::create(windowClass, nullptr));
    if (!window)
        return nullptr;
    if (!window->opensBeforeShown()) {
        showDataWindow(window, owner);
        // On failure OPEN has already closed the window, so there is nothing to undo here.
        if (!window->OPEN(opening))
            return nullptr;
        return window;
    }
    // Made whole before it is shown: it is laid out and painted once, and a
    // row that is gone never shows an empty window.
    if (!window->OPEN(opening))
        return nullptr;
    return showOpenedRecordWindow(window, owner);
}

VELTOSQLMAINWINDOW* showOpenedRecordWindow(VELTOSQLMAINWINDOW* window, QWidget* owner)
{
    // The work area's frame measures the caption again at every change of the
    // window's size or layout while it is being shown: the caption is given
    // once the window stands. A modal window's SHOW returns only when it is
    // gone: it keeps its caption.
    const QString caption = window->windowTitle();
    const bool held = !window->LOPENASMODAL;
    if (held)
        window->setWindowTitle(QString());
    // Guarded because a modal window may be destroyed before showDataWindow returns; the answer is
    // then null.
    const QPointer<VELTOSQLMAINWINDOW> shown(window);
    showDataWindow(window, owner);
    // A title set while the window was being shown is newer than the one held back, so it is kept.
    if (shown && held && shown->windowTitle().isEmpty())
        shown->setWindowTitle(caption);
    return shown.data();
}
