/*
 * Edits a DBF code table in place: the list and the edits under it work on one table object, so
 * they are tied together by its current record. OPEN prepares the searches, the grid and the
 * controls, then listens to the table's notices. From there tableNotice drives the window: it
 * saves what was typed before a record is left and reloads the edits after an append or a file
 * change. Typed text goes straight to the current record, and saveCurrent commits it. m_newRecno
 * marks an appended record that is still unsaved, and m_cancelled decides whether closing saves or
 * discards.
 */
#include "lookup/FindHelpFilesDbf.h"

#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "framework/DbfGridSource.h"
#include "framework/DbfServer.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"
#include "lookup/HelpTable.h"

TOLVARIN_REGISTER_CLASS(DWHELPFILESBROWSE, VELTOBBROWSER, QWidget)
TOLVARIN_REGISTER_CLASS(_DWFINDHELPFILES, VELTOFINDWINDOW, QWidget)

namespace {

const QString kCode = QStringLiteral("F_CODE");
const QString kName = QStringLiteral("F1_NAME");
// An optional field: its position is tested with fieldPos() > 0 before the window reads it or
// enables its edit.
const QString kEnglish = QStringLiteral("FENG_NAME");

// Texts this window picks itself: English only when English is forced.
QString forcedEnglishOr(const QString& greek, const QString& english) {
    return GLFORCEENGLISH ? english : greek;
}

} // namespace

DWHELPFILESBROWSE::DWHELPFILESBROWSE(QWidget* owner) : VELTOBBROWSER(owner) {}

// The table must hold both a code and a name field, since both columns are built from their
// positions. An English name is not listed even where the file has one; it appears in the edit
// below the list.
void DWHELPFILESBROWSE::SETSERVER(VELTODBSERVER* table) {
    // The grid reads the file's own field names (F_NAME behind F1_NAME).
    const QString code = table->fieldName(table->fieldPos(kCode));
    const QString name = table->fieldName(table->fieldPos(kName));
    SETDATAPROFILE(std::make_shared<DbfServerSource>(table),
                   {{forcedEnglishOr(QStringLiteral("Κωδικός"), QStringLiteral("Code")), code, 8},
                    {forcedEnglishOr(QStringLiteral("Ονομασία"), QStringLiteral("Description")),
                     name, 44}});
    // Typing belongs to the edits under the list, whose handlers write to the table, so the cells
    // themselves stay closed.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

_DWFINDHELPFILES::_DWFINDHELPFILES(QWidget* owner) : VELTOFINDWINDOW(owner) {
    setObjectName(QStringLiteral("_DWFINDHELPFILES"));
    m_panel = new QWidget(m_body);
    m_panel->setObjectName(QStringLiteral("_DWFindHelpFiles"));
    DialogResource::build(m_panel, QStringLiteral("_DWFindHelpFiles"));
    m_bodyLayout->insertWidget(0, m_panel, 1, Qt::AlignLeft | Qt::AlignTop);
    // The group boxes are siblings of the controls they frame. Sent to the back, they cannot cover
    // those controls or take their clicks.
    for (QGroupBox* frame : m_panel->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        frame->lower();
    setWindowTitle(QStringLiteral("Βοηθητικά Αρχεία"));
    if (const auto icon = createIcon(QStringLiteral("VELTO_EYE")))
        setWindowIcon(icon->icon);

    OSFDWHELPFILESBROWSE =
        DialogResource::control<DWHELPFILESBROWSE>(m_panel, QStringLiteral("DWHELPFILESBROWSE"));
    OBROWSEWINDOW = OSFDWHELPFILESBROWSE;
    OSEARCHBUTTON = DialogResource::control<QPushButton>(m_panel, QStringLiteral("NEWLISTBUTTON"));
    LMUTENOTFOUNDMESSAGE = true;
    LMOVETOBOTTOM = true;

    // The code is not typed by the user: NEWBUTTON obtains it from the table. The edit therefore
    // only shows it and is left out of the tab order.
    QLineEdit* code = edit("F_CODE");
    code->setReadOnly(true);
    code->setFocusPolicy(Qt::NoFocus);
    // textEdited is emitted for the user's typing and not for setText, so showing another record
    // in POSTRECORDMOVE does not mark that record as changed.
    for (const char* name : {"F1_NAME", "FENG_NAME"}) {
        QLineEdit* field = edit(name);
        const QString column = QString::fromLatin1(name);
        connect(field, &QLineEdit::textEdited, this, [this, column](const QString& text) {
            if (VELTODBSERVER* table = workingTable(); table && !m_loading)
                table->fieldPut(column, text);
        });
    }
    const QList<QPair<const char*, std::function<void()>>> buttons{
        {"NEWLISTBUTTON", [this] { NEWLISTBUTTON(); }}, {"NEWBUTTON", [this] { NEWBUTTON(); }},
        {"DELETEBUTTON", [this] { DELETEBUTTON(); }},   {"OKBUTTON", [this] { OKBUTTON(); }},
        {"PRINTBUTTON", [this] { PRINTBUTTON(); }}};
    for (const auto& [name, slot] : buttons)
        if (auto* b = DialogResource::control<QPushButton>(m_panel, QString::fromLatin1(name)))
            connect(b, &QPushButton::clicked, this, slot);
}

QLineEdit* _DWFINDHELPFILES::edit(const char* name) const {
    return DialogResource::control<QLineEdit>(m_panel, QString::fromLatin1(name));
}

bool _DWFINDHELPFILES::hasEnglishName() const {
    return workingTable() && workingTable()->fieldPos(kEnglish) > 0;
}

// A null or closed table leaves the window as it was. The searches and dynamic controls are filled
// before the base opening runs, and the notices are connected after it, so moves made while
// opening do not reach tableNotice. The last call then loads the record the table ended up on.
void _DWFINDHELPFILES::OPEN(VELTODBSERVER* table) {
    if (!table || !table->isOpen())
        return;
    // The orders the search and the new codes work in, whatever the table opened.
    m_codeOrder = dbfCodeTableCodeOrder(*table);
    m_nameOrder = dbfCodeTableNameOrder(*table);
    const QStringList codeCaption{QStringLiteral("Αναζήτηση από Κωδικό"),
                                  forcedEnglishOr(QStringLiteral("Αναζήτηση από Κωδικό"),
                                                  QStringLiteral("Search by code")),
                                  QStringLiteral("Αναζήτηση από Κωδικό")};
    const QStringList nameCaption{
        QStringLiteral("Αναζήτηση από Ονομασία"),
        forcedEnglishOr(QStringLiteral("Αναζήτηση από Ονομασία"),
                        QStringLiteral("Search by description")),
        QStringLiteral("Αναζήτηση από Ονομασία")};
    // The place in this list is the search mode that NWHICHINDEX() reports: entry 1 searches by
    // code, entry 2 by name. NLOOPINDEX = 1 therefore starts the window in the search by code.
    ASEARCHING = {{m_codeOrder, codeCaption, {{edit("SLEF_CODE"), QStringLiteral("N"), 0, {}, {}}}},
                  {m_nameOrder, nameCaption, {{edit("SLEF1_TITLE"), QStringLiteral("C"), 0, {}, {}}}}};
    NLOOPINDEX = 1;
    ADYNAMICCONTROLS = {m_panel->findChild<QPushButton*>(QStringLiteral("DELETEBUTTON")),
                        m_panel->findChild<QPushButton*>(QStringLiteral("PRINTBUTTON")),
                        edit("F1_NAME")};
    // The English edit joins the dynamic controls only when its field exists. Otherwise
    // ENADISBUTTON(false) would enable an edit that has no field behind it.
    if (table->fieldPos(kEnglish) > 0)
        ADYNAMICCONTROLS << edit("FENG_NAME");
    edit("FENG_NAME")->setEnabled(table->fieldPos(kEnglish) > 0);
    if (GLFORCEENGLISH) {
        m_panel->findChild<QGroupBox*>(QStringLiteral("GROUPBOX1"))->setTitle(QStringLiteral("Display Order"));
        for (const auto& [name, text] : QList<QPair<const char*, const char*>>{
                 {"NEWBUTTON", "New"}, {"DELETEBUTTON", "Delete"}, {"PRINTBUTTON", "Print"}})
            m_panel->findChild<QPushButton*>(QString::fromLatin1(name))
                ->setText(QString::fromLatin1(text));
    }
    OSFDWHELPFILESBROWSE->SETSERVER(table);
    VELTOFINDWINDOW::OPEN(table);
    connect(table, &VELTODBSERVER::notified, this, &_DWFINDHELPFILES::tableNotice);
    POSTRECORDMOVE();
}

void _DWFINDHELPFILES::tableNotice(int code) {
    // This has to run while the old record is still current, because saveCurrent works on
    // whichever record the table stands on.
    if (code == VELTODBSERVER::NOTIFYINTENTTOMOVE) {
        // Leaving a record keeps what was typed into it.
        saveCurrent();
    } else if (code == VELTODBSERVER::NOTIFYAPPEND || code == VELTODBSERVER::NOTIFYFILECHANGE) {
        ENABLEDISABLECONTROLS();
        POSTRECORDMOVE();
    }
}

// Loads the edits from the current record. At end of file, which includes an empty table, they are
// all cleared. Names are trimmed because DBF character fields are padded with blanks to their full
// width.
void _DWFINDHELPFILES::POSTRECORDMOVE() {
    VELTODBSERVER* table = workingTable();
    if (!table)
        return;
    m_loading = true;
    const bool none = table->eof();
    // The numeric field is read as a double and cut to a whole number, so a stored 12.0 is shown
    // as 12.
    const qint64 code = qint64(table->fieldGet(kCode).toDouble());
    edit("F_CODE")->setText(none ? QString() : QString::number(code));
    edit("F1_NAME")->setText(none ? QString() : table->fieldGet(kName).toString().trimmed());
    edit("FENG_NAME")->setText(none || !hasEnglishName()
                                   ? QString()
                                   : table->fieldGet(kEnglish).toString().trimmed());
    m_loading = false;
}

// Takes the reverse sense of setEnabled: true switches the controls off. Entries that are null, or
// whose widget has been destroyed, are passed over.
void _DWFINDHELPFILES::ENADISBUTTON(bool disable) {
    for (const QPointer<QWidget>& control : std::as_const(ADYNAMICCONTROLS))
        if (control)
            control->setEnabled(!disable);
}

// Returns true when there is nothing to save, so false means that the commit itself failed.
bool _DWFINDHELPFILES::saveCurrent() {
    VELTODBSERVER* table = workingTable();
    if (!table || table->eof())
        return true;
    // A new record is committed even if nothing was typed into it: New followed directly by OK
    // stores a record that has its code and no name.
    const bool isNew = m_newRecno != 0 && table->recNo() == m_newRecno;
    if (!table->hasPendingChanges() && !isNew)
        return true;
    if (isNew)
        m_newRecno = 0;
    return table->VELTOCOMMIT();
}

bool _DWFINDHELPFILES::NEWLISTBUTTON() {
    const bool found = SEARCHBUTTON();
    // The search may have moved the table whether or not it found a match, so the edits are
    // reloaded in both cases.
    POSTRECORDMOVE();
    return found;
}

bool _DWFINDHELPFILES::NEWBUTTON() {
    VELTODBSERVER* table = workingTable();
    if (!table)
        return false;
    // m_newRecno can remember a single record. An earlier new record, or text typed into an
    // existing one, must be settled before another record is appended.
    saveCurrent();
    REFRESHBROWSER();
    // Order 0 means that the table has no order by code; no new code is requested then and nothing
    // is appended.
    if (m_codeOrder == 0 || !table->VELTOGETNEWCODE(kCode, m_codeOrder)) {
        ENABLEDISABLECONTROLS();
        return false;
    }
    // The new record stays locked by this window until it is saved.
    m_newRecno = table->recNo();
    POSTRECORDMOVE();
    edit("F1_NAME")->setFocus();
    return true;
}

bool _DWFINDHELPFILES::DELETEBUTTON() {
    VELTODBSERVER* table = workingTable();
    QPushButton* button = m_panel->findChild<QPushButton*>(QStringLiteral("DELETEBUTTON"));
    if (!table || table->eof())
        return false;
    const QString title = forcedEnglishOr(QStringLiteral("Προσοχή, θα γίνει Διαγραφή"),
                                          QStringLiteral("Caution, this record will be deleted"));
    const QString text =
        GLFORCEENGLISH ? QStringLiteral("Before you proceed please make certain that by deleting") + CR +
                         QStringLiteral("this record you do not affect other application data.") +
                         CR + QStringLiteral("Do you wish to proceed ?")
                   : QStringLiteral("Πριν προχωρήσετε, σιγουρευτείτε οτι η εγγραφή") + CR +
                         QStringLiteral("δεν επηρεάζει τα υπόλοιπα αρχεία της εφαρμογής") + CR +
                         QStringLiteral("Θέλετε να προχωρήσουμε ;");
    bool deleted = false;
    if (MSGBOX(title, text, QStringLiteral("*"), QStringLiteral("YN"), 1).toBool()) {
        // Noted before the delete, which may leave the table on another record. If New appended
        // record 41, m_newRecno is 41 here and the record counts as unsaved.
        const qint64 recno = table->recNo();
        const bool wasNew = recno == m_newRecno;
        if (wasNew)
            m_newRecno = 0; // nothing of it is saved on the way out
        deleted = table->VELTODELETE();
        // The record survived, so it becomes the unsaved new record again and Cancel can still
        // remove it.
        if (!deleted && wasNew)
            m_newRecno = recno;
        REFRESHBROWSER();
        ENABLEDISABLECONTROLS();
        POSTRECORDMOVE();
    }
    if (button)
        button->setFocus();
    return deleted;
}

// Saving is left to CLOSE, so OK and the close box take the same path.
void _DWFINDHELPFILES::OKBUTTON() {
    close();
}

// QUERYCLOSE and CLOSE read the flag, so it has to be set for the duration of close(). It is reset
// afterwards, so that a later close of the same window saves again.
void _DWFINDHELPFILES::CANCELBUTTON() {
    m_cancelled = true;
    close();
    m_cancelled = false;
}

void _DWFINDHELPFILES::PRINTBUTTON() {
    VELTODBSERVER* table = workingTable();
    if (!table)
        return;
    // The print dialog receives names and not this table object, so typed text has to be stored
    // before it can be printed.
    saveCurrent();
    QObject* made = ClassRegistry::create(QStringLiteral("DDWPRINTHELPFILES"), this);
    auto* dialog = qobject_cast<QDialog*>(made);
    // The cast gives null both when no object was created and when the object is not a dialog;
    // deleting a null pointer does nothing.
    if (!dialog) {
        delete made;
        VELTOWARNINGBOX(greekOrEnglish(QStringLiteral("Η εκτύπωση δεν είναι διαθέσιμη"),
                                       QStringLiteral("Printing is not available")));
        return;
    }
    dialog->setProperty("CRPCAPTION", windowTitle());
    dialog->setProperty("CFILE", QString::fromLatin1(table->metaObject()->className()));
    dialog->setProperty("CINDEX", table->table().orderTag(table->order()));
    runModal(*dialog);
    delete dialog;
}

// Never refuses the close; it only does work after Cancel.
bool _DWFINDHELPFILES::QUERYCLOSE() {
    VELTODBSERVER* table = workingTable();
    if (!m_cancelled || !table)
        return true;
    // Cancel: what was typed goes, and so does a new record nobody saved.
    if (m_newRecno != 0) {
        // The typed text is discarded first, so that none of it is pending when the table goes to
        // the new record.
        table->refresh();
        if (table->table().goTo(m_newRecno) && table->rlock()) {
            table->deleteRecord();
            table->table().commit();
        }
        m_newRecno = 0;
    }
    // Also reached when no new record exists: it then discards what was typed into an existing
    // one.
    table->refresh();
    table->unlock();
    return true;
}

// The save comes before the unlock, so the record stays locked by this window until its text is
// written.
void _DWFINDHELPFILES::CLOSE() {
    if (!m_cancelled)
        saveCurrent();
    if (VELTODBSERVER* table = workingTable())
        table->unlock();
    VELTOFINDWINDOW::CLOSE();
}
