/*
 * Runs a page of detail records inside a record window. MAKERELATIONS scopes the detail table to
 * the master's link value, and the grid and the declared controls then show that scope. New
 * records are either appended in place and linked to the master, or entered through the class
 * named by SDIALOG, which may be a modal dialog or a full record window. Both of those report back
 * to RUNDIALOGPOSTSAVE, which rebuilds the scope and returns to the saved record. The relation
 * settings must be in place before OPEN, since it builds the scope at once.
 */
#include "framework/DbfPageWindow.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QMdiArea>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "framework/DbfControls.h"
#include "framework/DbfGridSource.h"
#include "framework/DbfRecordDialog.h"
#include "framework/DbfRecordWindow.h"
#include "framework/DbfServer.h"
#include "framework/OpenWindowRegistry.h"
#include "grid/VeltoBBrowser.h"
#include "gui/WindowGeometry.h"
#include "sql/SqlLiterals.h"

TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTOPAGEWINDOW, QWidget)

VELTOPAGEWINDOW::VELTOPAGEWINDOW(QWidget* parent) : QWidget(parent) {
    m_layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    m_layout->addLayout(m_form);
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    m_layout->addLayout(m_buttons);
}

VELTOPAGEWINDOW::~VELTOPAGEWINDOW() = default;

void VELTOPAGEWINDOW::declareControls(const QList<ControlSpec>& specs) {
    m_controls.build(specs, this, m_form);
}

QPushButton* VELTOPAGEWINDOW::addButton(const QString& name, const QStringList& caption,
                                        std::function<void()> slot) {
    auto* button = new QPushButton(GLT(caption), this);
    button->setObjectName(name);
    m_buttons->addWidget(button);
    connect(button, &QPushButton::clicked, this, [slot = std::move(slot)] { slot(); });
    return button;
}

void VELTOPAGEWINDOW::setBrowser(VELTOBBROWSER* browser) {
    OBROWSEWINDOW = browser;
    // Position 0 puts the grid above the form and buttons, and the stretch of 1 gives it the spare
    // height.
    m_layout->insertWidget(0, browser, 1);
}

void VELTOPAGEWINDOW::OPEN(VELTOMAINWINDOW* owner, VELTODBSERVER* detail) {
    m_owner = owner;
    m_server = detail;
    if (detail) {
        // The page becomes the table's QObject parent, so the table is destroyed with it.
        detail->setParent(this);
        connect(detail, &VELTODBSERVER::notified, this, &VELTOPAGEWINDOW::NOTIFY);
    }
    if (OBROWSEWINDOW) {
        connect(OBROWSEWINDOW, &VELTOBBROWSER::cellDoubleClicked, this, [this] { EDITBUTTON(); });
        if (QItemSelectionModel* selection = OBROWSEWINDOW->selectionModel())
            connect(selection, &QItemSelectionModel::currentRowChanged, this,
                    [this](const QModelIndex& current) {
                        const qint64 recno =
                            OBROWSEWINDOW->fieldValue(current.row(), DbfServerSource::kRecnoField)
                                .toLongLong();
                        // Rereading the grid can bring up the row the table is already on; the
                        // comparison spares a move and another load of the controls.
                        if (m_server && recno > 0 && recno != m_server->recNo())
                            m_server->goTo(recno);
                    });
    }
    // The scope comes first, because the count that enables the controls and the record the hook
    // sees both depend on it.
    MAKERELATIONS();
    ENABLEDISABLECONTROLS();
    POSTRECORDMOVE();
}

QVariant VELTOPAGEWINDOW::masterValue(const QString& field) const {
    return m_owner && m_owner->server() ? m_owner->server()->fieldGet(field) : QVariant();
}

VELTOPAGEWINDOW* VELTOPAGEWINDOW::MAKERELATIONS() {
    if (!m_server || !CRELATIONEXPR || !m_owner || !m_owner->server())
        return this;
    const QVariant link = CRELATIONEXPR(*m_owner->server());
    // A master without a link value has no detail rows: scope to nothing.
    const QVariant scope = link.isNull() ? QVariant(QStringLiteral("\x01")) : link;
    // The same value at both ends leaves the records whose key matches the link. The filter and
    // the move come after it, so the first or last record is taken from within the scope.
    m_server->VELTOSETSCOPE(NRELATIONORDER, scope, scope);
    if (CBASEFILTER)
        m_server->setFilter(CBASEFILTER);
    if (LMOVETOBOTTOM)
        m_server->goBottom();
    else
        m_server->goTop();
    REFRESHBROWSER();
    return this;
}

bool VELTOPAGEWINDOW::AREANYDATAINPAGE() {
    LDATAFOUND = m_server && m_server->RECORDCOUNT(true) > 0;
    return LDATAFOUND;
}

bool VELTOPAGEWINDOW::ENABLEDISABLECONTROLS() {
    return ENABLEDISABLECONTROLS(AREANYDATAINPAGE());
}

bool VELTOPAGEWINDOW::ENABLEDISABLECONTROLS(bool enable) {
    // Buttons and labels are left out, so on an empty page the button that adds a record stays
    // usable unless it is listed in ADYNAMICCONTROLS.
    for (const ControlSpec& spec : m_controls.specs())
        if (spec.kind != ControlKind::Button && spec.kind != ControlKind::Label)
            if (QWidget* w = m_controls.widget(spec.name))
                w->setEnabled(enable);
    for (const QPointer<QWidget>& control : std::as_const(ADYNAMICCONTROLS))
        if (control)
            control->setEnabled(enable);
    LDATAFOUND = enable;
    return enable;
}

void VELTOPAGEWINDOW::DISABLEALLCONTROLS() {
    m_controls.disableAll({});
    // findChildren also goes into nested widgets, so buttons placed outside the declared controls
    // and the button row are disabled too.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setEnabled(false);
    for (const QPointer<QWidget>& control : std::as_const(AEXTRAVIEWDISABLE))
        if (control)
            control->setEnabled(false);
}

VELTOPAGEWINDOW* VELTOPAGEWINDOW::REFRESHBROWSER() {
    if (OBROWSEWINDOW)
        OBROWSEWINDOW->REFRESH();
    loadControls();
    return this;
}

void VELTOPAGEWINDOW::loadControls() {
    if (m_server)
        loadDbfRecord(m_controls, *m_server);
}

VELTOPAGEWINDOW* VELTOPAGEWINDOW::NEWBUTTON() {
    if (!SDIALOG.isEmpty()) {
        RUNDIALOG(1);
        return this;
    }
    if (!m_server)
        return this;
    // Adding a record moves the table several times. With notices held back, the controls are not
    // reloaded from a half-filled record.
    m_server->suspendNotification();
    bool ok = false;
    if (LAUTOCODE) {
        // Order 1 is taken when no key order was set, and the field keeps that value for later
        // calls.
        if (NKEYFIELDORDER == 0)
            NKEYFIELDORDER = 1;
        ok = m_server->VELTOGETNEWCODE(CKEYFIELDNAME, NKEYFIELDORDER);
        // Taking a code works in the key's order, so the relation's order is put back before the
        // record is filled.
        m_server->setOrder(NRELATIONORDER);
    } else {
        ok = m_server->append();
    }
    if (ok) {
        // Either name may be left empty when both tables call the field the same: with just the
        // detail name "CODE" set, master and detail both become "CODE".
        const QString master = CRELATIONMASTERFIELDNAME.isEmpty() ? CRELATIONDETAILFIELDNAME
                                                                  : CRELATIONMASTERFIELDNAME;
        const QString detail = CRELATIONDETAILFIELDNAME.isEmpty() ? CRELATIONMASTERFIELDNAME
                                                                  : CRELATIONDETAILFIELDNAME;
        // The link is written before the hook and the commit, so the hook sees a linked record and
        // the record falls inside this master's scope.
        if (!master.isEmpty())
            m_server->fieldPut(detail, masterValue(master));
        POSTAPPEND();
        m_server->VELTOCOMMIT();
    }
    // Kept because rebuilding the scope moves to the first or last row; goTo then returns to the
    // new record.
    const qint64 added = m_server->recNo();
    m_server->resetNotification();
    // Taking a code cleared the scope and the filter: the page shows its master's rows again.
    MAKERELATIONS();
    if (ok)
        m_server->goTo(added);
    REFRESHBROWSER();
    ENABLEDISABLECONTROLS(true);
    return this;
}

void VELTOPAGEWINDOW::EDITBUTTON() {
    if (!SDIALOG.isEmpty())
        RUNDIALOG(2);
}

VELTOPAGEWINDOW* VELTOPAGEWINDOW::OKBUTTON() {
    // At end of file there is no record to take the values, so the page is just reread.
    if (m_server && !m_server->eof()) {
        storeDbfChanges(m_controls, *m_server);
        m_server->VELTOCOMMIT();
    }
    REFRESHBROWSER();
    return this;
}

bool VELTOPAGEWINDOW::DELETEBUTTON() {
    if (!m_server || m_server->eof())
        return false;
    const bool yes =
        MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή, Η Εγγραφή Θα Διαγραφεί"),
                              QStringLiteral("Caution, This Record Is About To Be Deleted")),
               greekOrEnglish(QStringLiteral("Θέλετε Να Προχωρήσουμε ;"),
                              QStringLiteral("Are you sure ?")),
               QStringLiteral("?"), QStringLiteral("YN"), 2, true)
            .toBool();
    if (!yes)
        return false;
    // The deletion's own notices are held back and a single file-change notice follows for other
    // listeners. This page's NOTIFY does not react to that code, hence the direct refresh below.
    m_server->suspendNotification();
    m_server->VELTODELETE();
    m_server->resetNotification();
    m_server->notify(VELTODBSERVER::NOTIFYFILECHANGE);
    REFRESHBROWSER();
    ENABLEDISABLECONTROLS();
    return true;
}

void VELTOPAGEWINDOW::RUNDIALOG(int mode) {
    if (!m_server)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    NMASTERID = qint64(masterValue(CRELATIONMASTERFIELDNAME).toDouble());
    // A new record has no number or code yet, so both go to the dialog as 0.
    const qint64 recno = mode == 1 ? 0 : m_server->recNo();
    const qint64 code = mode == 1 || CKEYFIELDNAME.isEmpty()
                            ? 0
                            : qint64(m_server->fieldGet(CKEYFIELDNAME).toDouble());
    // A record window reports back through its post-save notice, so this branch returns without
    // waiting for a result. The dialog branch below reads its result as soon as SHOW returns.
    if (ClassRegistry::derivesFrom(SDIALOG, QStringLiteral("VELTOMAINWINDOW"))) {
        DbfRecordOpening opening;
        opening.mode = mode;
        opening.recno = recno;
        // The master's number is passed on just to classes derived from VELTOMAINWINDOWDETAIL; for
        // others the opening keeps its default.
        if (ClassRegistry::derivesFrom(SDIALOG, QStringLiteral("VELTOMAINWINDOWDETAIL")))
            opening.masterId = NMASTERID;
        QWidget* shell = windowlayout::shellArea();
        if (!shell && m_owner)
            shell = m_owner->mdiArea();
        VELTOMAINWINDOW* window =
            VELTOOPENMAINWINDOW(SDIALOG, shell, m_server->NAME(), recno, opening);
        if (window)
            window->setPostSaveNotice(this,
                                      [this](VELTOWINDOW* saved) { RUNWINDOWPOSTSAVE(saved); });
        QApplication::restoreOverrideCursor();
        return;
    }
    QObject* made = ClassRegistry::create(SDIALOG, this);
    auto* dialog = qobject_cast<VELTODBFDIALOG*>(made);
    if (!dialog) {
        delete made;
        QApplication::restoreOverrideCursor();
        return;
    }
    DbfDialogOpening opening{mode, recno,         NMASTERID,     CRELATIONDETAILFIELDNAME,
                             code, CKEYFIELDNAME, NKEYFIELDORDER};
    VELTODBSERVER* table = SDIALOGTABLE.isEmpty() ? nullptr : createDbfTable(SDIALOGTABLE);
    // Restored before the dialog appears, or the user would work in it under the busy pointer.
    QApplication::restoreOverrideCursor();
    if (dialog->OPEN(table, opening))
        dialog->SHOW();
    // The results are copied out before the dialog is deleted below.
    const bool saved = dialog->LOKPRESSED;
    qint64 target = dialog->NDETAILRECNO;
    // The user gave the record to another master, so it has left this page's scope. A new record
    // then gets -1, which leads to the last row; an edited one falls back to the record number it
    // was opened with.
    if (saved && dialog->NMASTERID != NMASTERID)
        target = mode == 1 ? -1 : recno;
    delete dialog;
    if (saved) {
        RUNDIALOGPOSTSAVE(target);
        if (target == -1)
            m_server->goBottom();
    }
}

void VELTOPAGEWINDOW::RUNDIALOGPOSTSAVE(qint64 recno) {
    MAKERELATIONS();
    ENABLEDISABLECONTROLS();
    // Must follow MAKERELATIONS, which has just moved the table to its first or last row. A value
    // of -1 or 0 leaves it there.
    if (recno > 0)
        m_server->goTo(recno);
    if (OBROWSEWINDOW) {
        OBROWSEWINDOW->REFRESH();
        OBROWSEWINDOW->setFocus();
    }
    POSTDIALOG();
}

void VELTOPAGEWINDOW::RUNWINDOWPOSTSAVE(VELTOWINDOW* window) {
    auto* record = qobject_cast<VELTOMAINWINDOW*>(window);
    // The number comes from the record window's own table, and the page then goes to that same
    // number in its detail table.
    if (record && record->server() && record->server()->recNo() > 0)
        RUNDIALOGPOSTSAVE(record->server()->recNo());
}

void VELTOPAGEWINDOW::NOTIFY(int code) {
    // Append and file-change notices are passed over; the methods here that add or delete refresh
    // the page themselves.
    if (code == VELTODBSERVER::NOTIFYRECORDCHANGE || code == VELTODBSERVER::NOTIFYGOTOP ||
        code == VELTODBSERVER::NOTIFYGOBOTTOM) {
        loadControls();
        POSTRECORDMOVE();
    }
}

VELTOMAINWINDOW* VELTOPAGEWINDOW::ownerWindow() const {
    return m_owner;
}
