/*
 * Runs the edit of one table record from opening to closing. OPEN takes over the table, appends a
 * linked record in new mode, then goes to the record by number and fills the controls. The OK and
 * Cancel handlers write nothing themselves: they set LOKPRESSED and end in done, which saves,
 * deletes or re-reads the record.
 */
#include "framework/DbfRecordDialog.h"

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "framework/DbfControls.h"
#include "framework/DbfServer.h"
#include "sql/SqlLiterals.h"

TOLVARIN_REGISTER_CLASS(VELTODBFDIALOG, VELTODIALOG, QWidget)

VELTODBFDIALOG::VELTODBFDIALOG(QWidget* owner) : VELTODIALOG(owner) {
    addButton(QStringLiteral("OKButton"),
              {QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK")},
              [this] { OKBUTTON(); });
    addButton(QStringLiteral("CancelButton"),
              {QStringLiteral("Ακύρωση"), QStringLiteral("Cancel"), QStringLiteral("İptal")},
              [this] { CANCELBUTTON(); });
}

bool VELTODBFDIALOG::OPEN(VELTODBSERVER* table, const DbfDialogOpening& opening) {
    NUSERACTION = opening.mode;
    NDETAILRECNO = opening.recno;
    NMASTERID = opening.masterId;
    CRELFIELDNAME = opening.relationField;
    NDETAILID = opening.detailId;
    CKEYFIELDNAME = opening.keyField;
    NKEYFIELDORDER = opening.keyOrder;
    m_server = table;
    if (table)
        table->setParent(this);
    // Kept apart from the live title so that SETWINDOWCAPTION can be called again without piling
    // up suffixes.
    CINITIALCAPTION = windowTitle();
    POSTINIT();
    if (!m_server || !m_server->isOpen())
        return false;
    if (NUSERACTION == 1 && !APPENDRECORD())
        return false;
    SETWINDOWCAPTION();
    if (!REFRESHDATA())
        return false;
    if (NUSERACTION == 3)
        DISABLEALLCONTROLS();
    return true;
}

bool VELTODBFDIALOG::APPENDRECORD() {
    if (NKEYFIELDORDER == 0)
        NKEYFIELDORDER = 1;
    if (CKEYFIELDNAME.isEmpty()) {
        // Without a key field, notifications are held back until the link value and whatever
        // POSTAPPEND writes are committed, so listeners hear of the append once the row is
        // complete.
        m_server->suspendNotification();
        bool ok = m_server->append();
        if (ok) {
            m_server->fieldPut(CRELFIELDNAME, NMASTERID);
            POSTAPPEND();
            ok = m_server->VELTOCOMMIT();
        }
        m_server->resetNotification();
        if (ok)
            m_server->notify(VELTODBSERVER::NOTIFYAPPEND);
        NDETAILRECNO = m_server->recNo();
        return ok;
    }
    if (!m_server->VELTOGETNEWCODE(CKEYFIELDNAME, NKEYFIELDORDER))
        return false;
    m_server->fieldPut(CRELFIELDNAME, NMASTERID);
    if (!m_server->VELTOCOMMIT())
        return false;
    // Here the hook runs after the commit, unlike in the branch without a key field. NDETAILID is
    // read after it, and so reflects the key as the hook leaves it.
    POSTAPPEND();
    NDETAILID = qint64(m_server->fieldGet(CKEYFIELDNAME).toDouble());
    NDETAILRECNO = m_server->recNo();
    return true;
}

bool VELTODBFDIALOG::REFRESHDATA() {
    if (NDETAILRECNO <= 0 || !m_server->goTo(NDETAILRECNO) || m_server->eof())
        return false;
    loadControls();
    return true;
}

void VELTODBFDIALOG::SETWINDOWCAPTION() {
    static const QStringList greek = {QStringLiteral(" - Εισαγωγή"), QStringLiteral(" - Μεταβολή"),
                                      QStringLiteral(" - Προβολή")};
    static const QStringList english = {QStringLiteral(" - New"), QStringLiteral(" - Edit"),
                                        QStringLiteral(" - View")};
    // Modes outside 1 to 3 are clamped: 0 takes index 0 and reads as New, 5 takes index 2 and
    // reads as View.
    const int i = qBound(1, NUSERACTION, 3) - 1;
    setWindowTitle(CINITIALCAPTION + greekOrEnglish(greek.at(i), english.at(i)));
}

void VELTODBFDIALOG::DISABLEALLCONTROLS() {
    m_controls.disableAll({QStringLiteral("OKButton"), QStringLiteral("CancelButton")});
    for (const QPointer<QWidget>& control : std::as_const(AEXTRAVIEWDISABLE))
        if (control)
            control->setEnabled(false);
}

void VELTODBFDIALOG::loadControls() {
    loadDbfRecord(m_controls, *m_server);
}

void VELTODBFDIALOG::storeControls() {
    storeDbfChanges(m_controls, *m_server);
}

bool VELTODBFDIALOG::OKBUTTON() {
    if (NUSERACTION == 3) {
        LOKPRESSED = false;
        done(Rejected); // view mode writes nothing
        return true;
    }
    if (!(m_controls.validate() && DATAVALIDATION()))
        return false;
    LOKPRESSED = true;
    done(Accepted);
    return true;
}

void VELTODBFDIALOG::CANCELBUTTON() {
    LOKPRESSED = false;
    done(Rejected);
}

void VELTODBFDIALOG::done(int result) {
    // LCLOSESTATE lets the record be settled once, even if done is entered again. LOKPRESSED
    // starts out false, so an end that did not pass through OKBUTTON counts as a cancel.
    if (!LCLOSESTATE && m_server) {
        LCLOSESTATE = true;
        if (LOKPRESSED) {
            PRECOMMIT();
            storeControls();
            // After a failed commit the result passed on is still Accepted, so only LOKPRESSED
            // tells the caller whether the record was saved.
            if (m_server->VELTOCOMMIT())
                POSTCOMMIT();
            else
                LOKPRESSED = false; // the table's message said why; nothing was saved
            NDETAILRECNO = m_server->recNo();
        } else if (NUSERACTION == 1) {
            // The record was already appended at opening, so cancelling a new one means deleting
            // it.
            m_server->VELTODELETE();
        } else {
            m_server->refresh();
        }
    }
    VELTODIALOG::done(result);
}
