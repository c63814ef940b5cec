/*
 * Drives a window that edits one master record, together with the tab pages showing its details.
 * OPEN binds the table and finds or appends the record. From then on the table's notifications
 * steer the window through NOTIFY, which saves the record being left and then reloads controls,
 * pages and caption for the one reached. OK and Cancel only set flags and close; CLOSE does the
 * saving or undoing. LOPENSTATE and LCLOSESTATE tell NOTIFY what to skip during opening and
 * closing, and non-modal windows are kept in a registry by table name and record number. The free
 * functions at the end open such windows and save one record while starting the next.
 */
#include "framework/DbfRecordWindow.h"

#include <QApplication>
#include <QHash>

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ResourceChecks.h"
#include "framework/DbfControls.h"
#include "framework/DbfFindWindow.h"
#include "framework/DbfPageWindow.h"
#include "framework/DbfServer.h"
#include "framework/OpenWindowRegistry.h"
#include "grid/VeltoBBrowser.h"
#include "sql/SqlLiterals.h"

TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTOMAINWINDOW, VELTOWINDOW)
TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTOMAINWINDOWDETAIL, VELTOMAINWINDOW)

namespace {

// Any mode other than 1 and 2 reads as View.
QString modeText(int mode) {
    switch (mode) {
    case 1:
        return greekOrEnglish(QStringLiteral("Εισαγωγή"), QStringLiteral("New"));
    case 2:
        return greekOrEnglish(QStringLiteral("Μεταβολή"), QStringLiteral("Edit"));
    default:
        return greekOrEnglish(QStringLiteral("Προβολή"), QStringLiteral("View"));
    }
}

} // namespace

VELTOMAINWINDOW::VELTOMAINWINDOW(QWidget* owner) : VELTOWINDOW(owner) {}

VELTOMAINWINDOW::~VELTOMAINWINDOW() {
    // Qt would drop the connection only in the QObject destructor, when this class's part is
    // already gone. A table that is a child of the window is destroyed at that late stage too, so
    // NOTIFY must be cut off here.
    if (m_server)
        disconnect(m_server, nullptr, this, nullptr);
}

bool VELTOMAINWINDOW::OPEN(VELTODBSERVER* table, const DbfRecordOpening& opening) {
    LLOCKEDSERVERS = opening.lockedServers;
    NUSERACTION = opening.mode;
    OFINDWINDOWBROWSER = opening.list;
    NEDITRECNO = opening.recno;
    NMASTERID = opening.masterId;
    if (!table)
        table = makeTable();
    m_server = table;
    // With LLOCKEDSERVERS the table keeps its present parent and may outlive the window.
    if (table && !LLOCKEDSERVERS)
        table->setParent(this); // the window's own table object ends with it
    if (!m_server || !m_server->isOpen()) {
        close();
        return false;
    }
    connect(m_server, &VELTODBSERVER::notified, this, &VELTOMAINWINDOW::NOTIFY);

    // While this is set, NOTIFY neither loads the controls nor unregisters the window; the
    // controls are loaded below, once the record is settled.
    LOPENSTATE = true;
    if (NUSERACTION == 1) {
        if (!APPENDRECORD()) {
            LOPENSTATE = false;
            LCLOSESTATE = true;
            close();
            return false;
        }
        // The append notification may already have registered the window through NOTIFY;
        // registerHere does nothing when the record number is unchanged.
        registerHere();
    } else if (NEDITRECNO > 0) {
        m_server->goTo(NEDITRECNO);
    }
    LOPENSTATE = false;
    if (NMOVEMENTORDER > 0)
        m_server->setOrder(NMOVEMENTORDER);
    loadControls();
    SETWINDOWCAPTION();
    TABACTIVATE();
    if (!LDYNAMICTABS)
        MAKERELATIONS();
    if (NUSERACTION == 1)
        POSTRECORDMOVE();
    else if (NUSERACTION == 3)
        DISABLEALLCONTROLS();
    return true;
}

bool VELTOMAINWINDOW::APPENDRECORD() {
    if (LAUTOCODE && !CKEYFIELDNAME.isEmpty()) {
        if (NKEYFIELDORDER == 0)
            NKEYFIELDORDER = 1;
        if (!m_server->VELTOGETNEWCODE(CKEYFIELDNAME, NKEYFIELDORDER))
            return false;
        POSTAPPEND();
        return true;
    }
    // The single NOTIFYAPPEND goes out after POSTAPPEND and the commit, so listeners do not react
    // to a half-filled record.
    m_server->suspendNotification();
    const bool appended = m_server->append();
    if (appended) {
        POSTAPPEND();
        m_server->VELTOCOMMIT();
    }
    m_server->resetNotification();
    if (appended)
        m_server->notify(VELTODBSERVER::NOTIFYAPPEND);
    return appended;
}

void VELTOMAINWINDOW::SETWINDOWCAPTION() {
    QString caption = modeText(NUSERACTION);
    // If BWINDOWCAPTION gives "Order 12" in mode 2, the title becomes "Order 12 - Edit", or just
    // "Order 12" with LJUSTTHEUSERCAPTION. If it gives only blanks, the title is "Edit", or empty
    // with LJUSTTHEUSERCAPTION.
    if (BWINDOWCAPTION && m_server) {
        const QString own = BWINDOWCAPTION(*m_server, *this).trimmed();
        if (LJUSTTHEUSERCAPTION)
            caption = own;
        else if (!own.isEmpty())
            caption = own + QStringLiteral(" - ") + caption;
    }
    setWindowTitle(caption.trimmed());
}

void VELTOMAINWINDOW::loadControls() {
    if (m_server)
        loadDbfRecord(m_controls, *m_server);
}

void VELTOMAINWINDOW::storeControls() {
    // View mode writes nothing, even when the window is closed through OK.
    if (m_server && NUSERACTION != 3)
        storeDbfChanges(m_controls, *m_server);
}

bool VELTOMAINWINDOW::OKBUTTON(bool skipValidation) {
    if (!skipValidation && !(m_controls.validate() && DATAVALIDATION()))
        return false;
    // In repeated entry the window stays open and REAPPEND takes over the saving; a true result
    // therefore does not mean that the window has closed.
    if (NUSERACTION == 1 && LREAPPEND) {
        REAPPEND();
        return true;
    }
    LCLOSESTATE = true;
    LACCEPTCHANGES = true;
    close();
    return true;
}

void VELTOMAINWINDOW::CANCELBUTTON() {
    LCLOSESTATE = true;
    LACCEPTCHANGES = false;
    close();
}

void VELTOMAINWINDOW::REAPPEND() {
    // The question is asked at most once per window; LOKREAPPEND keeps the answer for the later
    // presses of OK.
    if (LFIRSTTIME) {
        LOKREAPPEND = !LAPPENDCONFIRM ||
                      MSGBOX(greekOrEnglish(QStringLiteral("Θέλετε επαναλαμβανόμενη καταχώρηση;"),
                                            QStringLiteral("Do you want repeated append ?")),
                             QString(), QStringLiteral("*"), QStringLiteral("YN"), 1)
                          .toBool();
        LFIRSTTIME = false;
    }
    if (!LOKREAPPEND)
        return;
    storeControls();
    if (!m_server->VELTOCOMMIT())
        return; // the record stays on screen as the table holds it
    refreshList(false);
    // The old number has to go before the append, because NOTIFY registers an appended record only
    // while m_registeredRecno is 0.
    unregisterHere();
    if (APPENDRECORD())
        registerHere();
    loadControls();
}

void VELTOMAINWINDOW::COMMITNEWANDSETTOEDIT() {
    if (NUSERACTION != 1)
        return;
    PRECOMMIT();
    storeControls();
    // Mode 2 is set only after a successful commit. From then on Cancel re-reads the record
    // instead of deleting it; after a failed commit the record still counts as new and Cancel
    // removes it.
    if (m_server->VELTOCOMMIT()) {
        loadControls();
        NUSERACTION = 2;
        SETWINDOWCAPTION();
    }
}

void VELTOMAINWINDOW::refreshList(bool full) {
    if (auto* grid = qobject_cast<VELTOBBROWSER*>(OFINDWINDOWBROWSER.data()))
        grid->REFRESH();
    Q_UNUSED(full)
}

void VELTOMAINWINDOW::REFRESHFINDBROWSER() {
    if (!OFINDWINDOWBROWSER)
        return;
    refreshList(true);
    // A record just added becomes the current one in the find window's table as well.
    if (NUSERACTION == 1)
        if (VELTOFINDWINDOW* find = VELTOFINDWINDOW::ownerOf(OFINDWINDOWBROWSER))
            find->workingTable()->goTo(m_server->recNo());
}

void VELTOMAINWINDOW::CLOSEREFRESHFINDBROWSERONNEW() {
    VELTOFINDWINDOW* find = VELTOFINDWINDOW::ownerOf(OFINDWINDOWBROWSER);
    if (!find || !find->workingTable())
        return;
    VELTODBSERVER* working = find->workingTable();
    // A find window working on its own table is moved to the new record in every case, one on a
    // custom server only if LNOTIFYCUSTOMSERVERFROMMAIN allows it.
    const bool reposition = find->LUSECUSTOMSERVER ? find->LNOTIFYCUSTOMSERVERFROMMAIN : true;
    // Under a filter the search is run again; otherwise an append notification is enough. The move
    // to the new record comes afterwards, so that it has the last word on the position.
    if (working->hasFilter())
        find->SEARCHBUTTON();
    else
        working->notify(VELTODBSERVER::NOTIFYAPPEND);
    if (reposition)
        working->goTo(m_server->recNo());
    find->REFRESHBROWSER();
}

void VELTOMAINWINDOW::MAKERELATIONS() {
    for (const QPointer<VELTOPAGEWINDOW>& page : std::as_const(APAGEOBJECTS))
        if (page) {
            // The page is scoped to the current master record first, so its controls are set for
            // the right detail rows.
            page->MAKERELATIONS();
            page->ENABLEDISABLECONTROLS();
        }
}

void VELTOMAINWINDOW::DISABLEALLCONTROLS() {
    // OK and Cancel stay enabled so that a window in view mode can still be closed with them.
    m_controls.disableAll({QStringLiteral("OKButton"), QStringLiteral("CancelButton")});
    for (const QPointer<VELTOPAGEWINDOW>& page : std::as_const(APAGEOBJECTS))
        if (page)
            page->DISABLEALLCONTROLS();
    for (const QPointer<QWidget>& control : std::as_const(AEXTRAVIEWDISABLE))
        if (control)
            control->setEnabled(false);
}

bool VELTOMAINWINDOW::MOVERECORD(qint64 step) {
    if (!m_server || NUSERACTION == 1)
        return false;
    // The record left is saved on the way out: check what would be saved first.
    if (NUSERACTION == 2 && !m_controls.changedColumns().isEmpty() &&
        !(m_controls.validate() && DATAVALIDATION()))
        return false;
    // A step past either end stops at the last or first record: with ten rows and the ninth
    // current, a step of 5 reaches eof and goBottom lands on the tenth. The result is true in that
    // case too.
    m_server->skip(step);
    if (m_server->eof())
        m_server->goBottom();
    else if (m_server->bof())
        m_server->goTop();
    return true;
}

bool VELTOMAINWINDOW::AUTODELETEDETAILRECORDS() {
    if (ADETAILINFORMATION.isEmpty())
        return true;
    const QVariant key = m_server->fieldGet(CKEYFIELDNAME);
    // A null, a text of blanks only and a numeric 0 all count as no key. Going on with such a
    // value could match detail rows that belong to no particular master.
    const bool empty =
        key.isNull() || (key.typeId() == QMetaType::QString ? key.toString().trimmed().isEmpty()
                                                            : key.toDouble() == 0);
    if (CKEYFIELDNAME.isEmpty() || empty) {
        const QString table = m_server->ASSTRING() + u'.' + CKEYFIELDNAME;
        MSGBOX(
            greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
            greekOrEnglish(
                QStringLiteral("Το ID πεδίο ") + table + QStringLiteral(" δεν έχει τιμή. ") +
                    QStringLiteral(
                        "Δεν επιτρέπεται να διαγραφούν οι πιθανές σχετιζόμενες εγγραφές. ") +
                    QStringLiteral("Παρακαλούμε, επικοινωνήστε με την Velto."),
                QStringLiteral("The ID field ") + table + QStringLiteral(" has no value. ") +
                    QStringLiteral("It is not allowed to delete the possible related records. ") +
                    QStringLiteral("Please, contact Velto.")),
            QStringLiteral("*"), QStringLiteral("O"), 1, true);
        return true; // nothing can belong to a record without a key
    }
    // The leading :: selects the free function, not a member of the same name.
    return ::DELETEDETAILRECORDS(key, ADETAILINFORMATION);
}

void VELTOMAINWINDOW::CLOSE() {
    unregisterHere();
    // Must be set before any work on the table: NOTIFY then ignores moves, so a cancelled edit is
    // not stored on the way out and the controls are not reloaded.
    LCLOSESTATE = true;
    if (!m_server) {
        VELTOWINDOW::CLOSE();
        return;
    }
    if (LACCEPTCHANGES) {
        PRECOMMIT();
        storeControls();
        m_server->VELTOCOMMIT();
        POSTCOMMIT();
        if (OFINDWINDOWBROWSER) {
            refreshList(false);
            if (NUSERACTION == 1 && !LLOCKEDSERVERS)
                CLOSEREFRESHFINDBROWSERONNEW();
        }
        if (OPAGEWINDOW) {
            // A new record needs its page scoped again and the controls reconsidered; for an
            // existing one refreshing the rows is enough.
            if (NUSERACTION == 1) {
                OPAGEWINDOW->MAKERELATIONS();
                OPAGEWINDOW->ENABLEDISABLECONTROLS();
            } else {
                OPAGEWINDOW->REFRESHBROWSER();
            }
        }
        POSTSAVEEXTERNAL();
    } else {
        if (NUSERACTION == 1) {
            // A detail left behind would belong to nobody: keep the record then.
            if (DELETEDETAILRECORDS())
                m_server->VELTODELETE();
            else
                m_server->unlock();
            refreshList(true);
            if (VELTOFINDWINDOW* find = VELTOFINDWINDOW::ownerOf(OFINDWINDOWBROWSER))
                find->REFRESHBROWSER();
        } else {
            PREUNDO();
            // The re-read is kept silent so that table listeners do not treat the undo as a change
            // of record.
            m_server->suspendNotification();
            m_server->refresh();
            m_server->resetNotification();
            refreshList(false);
            POSTUNDO();
        }
        POSTCANCELEXTERNAL();
    }
    // Cut before the base class closes, so that no late notification reaches a window whose record
    // is already settled.
    disconnect(m_server, nullptr, this, nullptr);
    VELTOWINDOW::CLOSE();
}

void VELTOMAINWINDOW::registerHere() {
    // Modal windows stay out of the registry. For the others, a move from record 5 to 8 removes
    // the entry for 5 and adds one for 8, so a window holds one entry at a time.
    if (LOPENASMODAL || !m_server || m_registeredRecno == m_server->recNo())
        return;
    unregisterHere();
    m_registeredRecno = m_server->recNo();
    REGISTERWINDOW(m_server->NAME(), m_registeredRecno, this);
}

void VELTOMAINWINDOW::unregisterHere() {
    if (LOPENASMODAL || m_registeredRecno == 0 || !m_server)
        return;
    // Uses the remembered number, since the table may already stand on another record.
    UNREGISTERWINDOW(m_server->NAME(), m_registeredRecno, this);
    m_registeredRecno = 0;
}

void VELTOMAINWINDOW::NOTIFY(int code) {
    switch (code) {
    case VELTODBSERVER::NOTIFYAPPEND:
        if (!LCLOSESTATE && m_registeredRecno == 0)
            registerHere();
        break;
    case VELTODBSERVER::NOTIFYRECORDCHANGE:
    case VELTODBSERVER::NOTIFYGOTOP:
    case VELTODBSERVER::NOTIFYGOBOTTOM:
        if (LOPENSTATE || !LCLOSESTATE) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // During opening only the control load is skipped; relations, caption and the
            // POSTRECORDMOVE hook still follow the record.
            if (!LOPENSTATE)
                loadControls();
            MAKERELATIONS();
            SETWINDOWCAPTION();
            POSTRECORDMOVE();
            if (!LCLOSESTATE)
                registerHere();
            QApplication::restoreOverrideCursor();
        }
        break;
    // Sent while the old record is still current, which makes this the last chance to save its
    // edits.
    case VELTODBSERVER::NOTIFYINTENTTOMOVE:
        if (LCLOSESTATE)
            break;
        if (NUSERACTION == 2 && !m_server->bof()) {
            storeControls();
            if (m_server->hasPendingChanges()) {
                // Edits are committed only if the lock check passes. Otherwise the window is
                // brought to the front, the user is warned, and the refresh drops the edits. The
                // lock is released either way.
                if (m_server->rlockVerify()) {
                    m_server->commit();
                } else {
                    show();
                    raise();
                    VELTOWARNINGBOX(
                        m_server->ASSTRING() + QStringLiteral(" ") +
                        greekOrEnglish(
                            QStringLiteral("- Αλλος χρήστης έχει μεταβάλλει την Εγγραφή. "
                                           "Οι μεταβολές σας θα χαθούν"),
                            QStringLiteral("- The record has been modified by another user. "
                                           "Your changes will lost")));
                    m_server->refresh();
                }
                m_server->unlock();
            }
        }
        if (!LOPENSTATE)
            unregisterHere();
        break;
    default:
        break;
    }
}

RecordFieldReader VELTOMAINWINDOW::recordFieldReader() {
    // The reader holds a guarded pointer of its own instead of the window, so it may outlive both;
    // once the table is gone it returns an invalid QVariant.
    QPointer<VELTODBSERVER> server = m_server;
    return [server](const QString& field) { return server ? server->fieldGet(field) : QVariant(); };
}

VELTOMAINWINDOW* VELTOOPENMAINWINDOW(const QString& windowClass, QWidget* owner,
                                     const QString& tableKey, qint64 recno,
                                     const DbfRecordOpening& opening, bool modal) {
    if (VELTORESOURCESARELOW())
        return nullptr;
    // recno serves only this search for an open window; the record to load comes from
    // opening.recno, so callers must keep the two in step. tableKey has to be the name that
    // registerHere files under, the table's NAME().
    if (!modal) {
        if (QWidget* open = CHECKREGISTERWINDOW(tableKey, recno)) {
            ACTIVATEREGISTERWINDOW(open);
            auto* window = qobject_cast<VELTOMAINWINDOW*>(open);
            // The window found is activated even when it is of another class, but the result is
            // then null. A null result thus does not prove that nothing was shown.
            return window &&
                           ClassRegistry::derivesFrom(
                               QString::fromLatin1(window->metaObject()->className()), windowClass)
                       ? window
                       : nullptr;
        }
    }
    QObject* made = ClassRegistry::create(windowClass, nullptr);
    auto* window = qobject_cast<VELTOMAINWINDOW*>(made);
    if (!window) {
        delete made;
        return nullptr;
    }
    window->LOPENASMODAL = modal;
    // If the window is deleted while it is being shown, the guard yields null instead of a
    // dangling pointer.
    QPointer<VELTOMAINWINDOW> guard(window);
    if (!window->OPEN(nullptr, opening))
        return nullptr;
    showDataWindow(window, owner);
    return guard.data();
}

bool OKNEW(VELTODBSERVER& table, QWidget* window, const QString& keyField, int order,
           bool skipChecks, bool blankNext) {
    auto* record = qobject_cast<VELTOMAINWINDOW*>(window);
    // Validation applies only to a record window; with any other widget, or none, the table is
    // committed as it stands.
    bool ok = skipChecks || !record || (record->controls().validate() && record->DATAVALIDATION());
    if (!ok)
        return false;
    if (record) {
        record->PRECOMMIT();
        record->storeControls();
    }
    if (!table.VELTOCOMMIT())
        return false;
    // The values are copied before the new record becomes current. Table fields count from 1 and
    // the list from 0, so field 1 is saved.at(0).
    QVariantList saved;
    for (int i = 1; i <= table.fieldCount(); ++i)
        saved << table.fieldGet(i);
    // A false result from here on means the current record has been saved but no next one was
    // made.
    if (!table.VELTOGETNEWCODE(keyField, order))
        return false;
    for (int i = 1; i <= table.fieldCount(); ++i) {
        // The key field already holds the new code and must be neither overwritten with the old
        // one nor blanked.
        if (table.fieldName(i).compare(keyField, Qt::CaseInsensitive) == 0)
            continue;
        if (!blankNext) {
            table.fieldPut(i, saved.at(i - 1));
            continue;
        }
        switch (table.fieldType(i).unicode()) {
        case 'D':
            table.fieldPut(i, QDate());
            break;
        case 'C':
        case 'M':
            table.fieldPut(i, QStringLiteral(" "));
            break;
        case 'N':
            table.fieldPut(i, 0);
            break;
        case 'L':
            table.fieldPut(i, false);
            break;
        default:
            break;
        }
    }
    if (record) {
        // A window that was editing now holds a new record, so a later Cancel deletes that record.
        // Dropping BWINDOWCAPTION leaves just the mode text as its title.
        if (record->NUSERACTION != 1) {
            record->NUSERACTION = 1;
            record->BWINDOWCAPTION = {};
        }
        record->SETWINDOWCAPTION();
        record->loadControls();
    }
    return true;
}
