/*
 * Drives a search list in which the table and the grid follow each other. The table in play is
 * workingTable(): the window's own, or the custom one when LUSECUSTOMSERVER is set. OPEN connects
 * its notices and the grid's row changes, after which followGrid carries a picked row to the table
 * and showCurrentInGrid carries a table move to the grid, with m_following keeping the two from
 * answering each other. A search builds one key from the active definition's controls and seeks it
 * in that definition's order. The settings, ASEARCHING above all, must be filled in before OPEN.
 */
#include "framework/DbfFindWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ResourceChecks.h"
#include "core/TextFunctions.h"
#include "framework/ControlTable.h"
#include "framework/DbfGridSource.h"
#include "framework/DbfRecordWindow.h"
#include "framework/DbfServer.h"
#include "framework/OpenWindowRegistry.h"
#include "framework/RecordDelete.h"
#include "grid/VeltoBBrowser.h"
#include "gui/TextLimit.h"

TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTOFINDWINDOW, VELTOWINDOW)

namespace {

// The working table sits still while a block runs under the busy pointer.
class BusyPointer {
public:
    // Qt stacks override cursors, so each one set needs its own restore; tying the pair to a scope
    // covers the early returns as well.
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

// The fraction is cut and blanks are added on the left: 7.9 with length 4 gives three blanks and
// "7". A number longer than the length is not shortened.
QString numberText(const QVariant& value, int length) {
    return QString::number(qint64(value.toDouble())).rightJustified(length, u' ');
}

// A null date still takes eight places, so whatever follows it in a joined key keeps its position.
QString eightDigits(const QDate& date) {
    return date.isNull() ? QStringLiteral("        ") : date.toString(QStringLiteral("yyyyMMdd"));
}

QString controlText(const QWidget* control) {
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    return {};
}

QVariant controlValue(const DbfSearchControl& entry) {
    if (auto* box = qobject_cast<const QCheckBox*>(entry.control.data()))
        return box->isChecked();
    const QString text = controlText(entry.control);
    if (entry.kind == u"N")
        return text.trimmed().toDouble();
    if (entry.kind == u"D" || entry.kind == u"DS") {
        bool ok = false;
        const QDate date = ControlTable::parseDate(text, &ok);
        // Text that does not parse as a date counts as no date, which emptyKey and searchKey then
        // recognise by isNull.
        return ok ? date : QDate();
    }
    return text;
}

// Tells SEARCHBUTTON that nothing was asked for. A number of 0 counts as empty, so a search for
// the value 0 shows the list from its top instead of seeking.
bool emptyKey(const QVariant& key) {
    switch (key.typeId()) {
    case QMetaType::QDate:
        return key.toDate().isNull();
    case QMetaType::QString:
        // An empty date of a "DS" search is eight blanks.
        return key.toString().trimmed().isEmpty();
    default:
        return key.toDouble() == 0;
    }
}

} // namespace

VELTOFINDWINDOW::VELTOFINDWINDOW(QWidget* owner) : VELTOWINDOW(owner) {}

VELTOFINDWINDOW::~VELTOFINDWINDOW() = default;

VELTODBSERVER* VELTOFINDWINDOW::server() const {
    return m_server;
}

VELTODBSERVER* VELTOFINDWINDOW::workingTable() const {
    return LUSECUSTOMSERVER ? OCUSTOMSERVER.data() : m_server.data();
}

// The walk starts at the list itself and climbs through its parents, so the list may sit at any
// depth inside the window.
VELTOFINDWINDOW* VELTOFINDWINDOW::ownerOf(QWidget* list) {
    for (QWidget* w = list; w; w = w->parentWidget())
        if (auto* find = qobject_cast<VELTOFINDWINDOW*>(w))
            return find;
    return nullptr;
}

void VELTOFINDWINDOW::OPEN(VELTODBSERVER* table) {
    m_server = table;
    // The window becomes the table's QObject parent, so the table is destroyed with it. A custom
    // table is not taken over here.
    if (table)
        table->setParent(this);
    LSAVEPOSITIONANDDIMENSION = true;
    VELTODBSERVER* working = workingTable();
    if (!working)
        return;
    connect(working, &VELTODBSERVER::notified, this, &VELTOFINDWINDOW::NOTIFY);
    if (OBROWSEWINDOW) {
        connect(OBROWSEWINDOW, &VELTOBBROWSER::cellDoubleClicked, this, [this] { EDITBUTTON(); });
        if (QItemSelectionModel* selection = OBROWSEWINDOW->selectionModel())
            connect(selection, &QItemSelectionModel::currentRowChanged, this,
                    [this](const QModelIndex& current) { followGrid(current.row()); });
    }
    // NLOOPINDEX counts from 1. When it is out of range, value() yields an empty definition, whose
    // order is 0.
    if (!ASEARCHING.isEmpty())
        working->setOrder(ASEARCHING.value(NLOOPINDEX - 1).order);
    if (LSEARCHATOPEN) {
        LINITIALSEARCH = true;
        SEARCHBUTTON();
        LINITIALSEARCH = false;
    }
    // Comes after the opening search, so the window starts on the first or last record even when
    // that search found another.
    if (LMOVETOBOTTOM)
        working->goBottom();
    else
        working->goTop();
    SETINDEXPROPERTIES();
    ENABLEDISABLECONTROLS();
    PREPAREDETAILINFOARRAY();
}

void VELTOFINDWINDOW::SETFOCUSTOSEARCHCONTROL() {
    if (NLOOPINDEX >= 1 && NLOOPINDEX <= ASEARCHING.size() &&
        !ASEARCHING.at(NLOOPINDEX - 1).controls.isEmpty())
        if (QWidget* first = ASEARCHING.at(NLOOPINDEX - 1).controls.first().control)
            first->setFocus();
}

void VELTOFINDWINDOW::CHANGEINDEX() {
    // Steps round the definitions, numbered from 1: with three of them 2 becomes 3, and 3 becomes
    // 4 and so wraps to 1. Arriving at 1 by the increment means the index was 0, and that case
    // goes to the last definition instead.
    ++NLOOPINDEX;
    if (NLOOPINDEX == 1)
        NLOOPINDEX = int(ASEARCHING.size());
    else if (NLOOPINDEX > ASEARCHING.size())
        NLOOPINDEX = 1;
    SETINDEXPROPERTIES();
}

void VELTOFINDWINDOW::SETINDEXPROPERTIES() {
    CHECKSEARCHCONTROLS();
    if (OSEARCHBUTTON && NLOOPINDEX >= 1 && NLOOPINDEX <= ASEARCHING.size())
        OSEARCHBUTTON->setText(GLT(ASEARCHING.at(NLOOPINDEX - 1).caption));
    SETCONTROLPROPERTIES();
}

void VELTOFINDWINDOW::CHECKSEARCHCONTROLS() {
    // Everything is hidden before the active controls are shown, so a control shared by several
    // definitions ends up visible.
    for (const DbfSearchDefinition& definition : std::as_const(ASEARCHING))
        for (const DbfSearchControl& entry : definition.controls)
            if (entry.control)
                entry.control->hide();
    if (NLOOPINDEX < 1 || NLOOPINDEX > ASEARCHING.size())
        return;
    for (const DbfSearchControl& entry : ASEARCHING.at(NLOOPINDEX - 1).controls)
        if (entry.control)
            entry.control->show();
    SETFOCUSTOSEARCHCONTROL();
}

void VELTOFINDWINDOW::SETCONTROLPROPERTIES() {
    if (NLOOPINDEX < 1 || NLOOPINDEX > ASEARCHING.size())
        return;
    for (const DbfSearchControl& entry : ASEARCHING.at(NLOOPINDEX - 1).controls) {
        if (auto* edit = qobject_cast<QLineEdit*>(entry.control.data())) {
            // The picture's length serves as the typing limit, for text entries alone; a picture
            // of 20 characters lets 20 be typed.
            if (!entry.picture.isEmpty() && entry.kind == u"C")
                limitTextLength(edit, int(entry.picture.size()));
            const QVariant& v = entry.initial;
            // Null dates, null values and a numeric 0 appear as an empty edit. Switching
            // definitions comes through here too, so whatever was typed in these controls is
            // replaced by the starting values.
            edit->setText(
                v.typeId() == QMetaType::QDate
                    ? (v.toDate().isNull() ? QString()
                                           : v.toDate().toString(QStringLiteral("dd-MM-yyyy")))
                    : (v.isNull() || (entry.kind == u"N" && v.toDouble() == 0) ? QString()
                                                                               : v.toString()));
            // With the text selected, the first key typed replaces the starting value.
            edit->selectAll();
        } else if (auto* box = qobject_cast<QCheckBox*>(entry.control.data())) {
            box->setChecked(entry.initial.toBool());
        } else if (auto* combo = qobject_cast<QComboBox*>(entry.control.data())) {
            combo->setCurrentText(entry.initial.toString());
        }
    }
}

// The type of the key depends on the definition. A lone number without a length and a lone "D"
// date are returned as values; the other cases are joined, in the order of the controls, into one
// text that must match how the index key is composed.
QVariant VELTOFINDWINDOW::searchKey() const {
    if (NLOOPINDEX < 1 || NLOOPINDEX > ASEARCHING.size())
        return QString();
    const QList<DbfSearchControl>& entries = ASEARCHING.at(NLOOPINDEX - 1).controls;
    const bool single = entries.size() == 1;
    QString key;
    for (const DbfSearchControl& entry : entries) {
        const QVariant value = controlValue(entry);
        const bool withLength = entry.length != 0;
        if (entry.kind == u"C") {
            const QString text = value.toString();
            if (withLength) {
                // left() shortens but does not pad: with length 5, "ABCDEFG" adds "ABCDE" while
                // "AB" adds just "AB".
                key += text.left(entry.length);
            } else if (single) {
                const QString trimmed = text.trimmed();
                // In the split search the first part is padded to the width it has in the index.
                // With NLEADPARTLENGTH 5, parts "AB" and "CD" give "AB", three blanks and "CD".
                // Text without a blank inside is sought whole.
                if (NLOOPINDEX == NSPLITSEARCHINDEX && trimmed.contains(u' '))
                    key += SPLITNAME(trimmed, 0).trimmed().leftJustified(NLEADPARTLENGTH, u' ') +
                           SPLITNAME(trimmed, 1).trimmed();
                else
                    key += trimmed;
            } else {
                // In a joined key without a length the text goes in untrimmed, since its blanks
                // may be holding the place of the next part.
                key += text;
            }
        } else if (entry.kind == u"N") {
            if (single)
                return withLength ? QVariant(numberText(value, entry.length)) : value;
            // Inside a joined key a 0 adds nothing, so a number left blank shortens the key
            // instead of asking for records that hold 0.
            if (value.toDouble() != 0)
                key += numberText(value, entry.length);
        } else if (entry.kind == u"D") {
            if (single)
                return value;
            if (!value.toDate().isNull())
                key += eightDigits(value.toDate());
        } else if (entry.kind == u"DS") {
            // Unlike "D", this kind adds its eight places even without a date. A key made up of
            // such blanks alone is still taken as empty by emptyKey.
            key += eightDigits(value.toDate());
        }
    }
    return key;
}

bool VELTOFINDWINDOW::SEARCHBUTTON() {
    VELTODBSERVER* working = workingTable();
    if (!working)
        return false;
    BusyPointer busy;
    // The key is read before the table is touched, so the notices caused by the order, filter and
    // moves below cannot affect it.
    const QVariant key = searchKey();
    const QList<DbfSearchControl> entries = NLOOPINDEX >= 1 && NLOOPINDEX <= ASEARCHING.size()
                                                ? ASEARCHING.at(NLOOPINDEX - 1).controls
                                                : QList<DbfSearchControl>();
    // The order must be active before the seek, because the key is composed for it. Without a
    // valid definition the table goes to order 0.
    working->setOrder(entries.isEmpty() ? 0 : ASEARCHING.at(NLOOPINDEX - 1).order);
    // The filter is set again at each search and the grid reread, so the seek and the row lookup
    // that follow work on the same set of records.
    if (CBASEFILTER) {
        working->setFilter(CBASEFILTER);
        working->goTop();
        REFRESHBROWSER();
    }
    bool found = false;
    // An empty key shows the list from its top. The result stays false and no message appears, so
    // false does not by itself mean a failed search.
    if (emptyKey(key)) {
        if (!CBASEFILTER)
            working->goTop();
        REFRESHBROWSER();
    } else {
        found = working->seek(key, true);
        if (!found && !LMUTENOTFOUNDMESSAGE)
            VELTOWARNINGBOX(
                greekOrEnglish(QStringLiteral("Δεν Βρέθηκαν Εγγραφές Για Τα Κριτήρια Που Δώσατε"),
                               QStringLiteral("No records found matching the search elements")));
        // Runs after a miss too: the seek is a soft one and may leave the table on a nearby
        // record, which the grid then shows. At end of file the call does nothing.
        showCurrentInGrid();
    }
    if (!entries.isEmpty() && entries.last().control)
        entries.last().control->setFocus();
    ENABLEDISABLECONTROLS();
    return found;
}

void VELTOFINDWINDOW::REFRESHBROWSER() {
    if (!OBROWSEWINDOW)
        return;
    // Rereading may change the grid's current row. The flag keeps followGrid from moving the table
    // then, and showCurrentInGrid afterwards puts the grid back on the table's record.
    m_following = true;
    OBROWSEWINDOW->REFRESH();
    m_following = false;
    showCurrentInGrid();
}

void VELTOFINDWINDOW::followGrid(int row) {
    VELTODBSERVER* working = workingTable();
    if (m_following || !working || !OBROWSEWINDOW || row < 0)
        return;
    const qint64 recno = OBROWSEWINDOW->fieldValue(row, DbfServerSource::kRecnoField).toLongLong();
    // Skipping the record the table is already on avoids a needless move and its notices. During
    // goTo the flag stops NOTIFY from searching the grid for a row the user has just picked;
    // POSTRECORDMOVE still runs.
    if (recno > 0 && recno != working->recNo()) {
        m_following = true;
        working->goTo(recno);
        m_following = false;
    }
}

void VELTOFINDWINDOW::showCurrentInGrid() {
    VELTODBSERVER* working = workingTable();
    if (!OBROWSEWINDOW || !working || working->eof())
        return;
    // Rows are compared one by one by record number, so the cost grows with the list. When no row
    // matches, the grid's current row stays as it was.
    const int rows = OBROWSEWINDOW->knownRows(true);
    for (int row = 0; row < rows; ++row)
        if (OBROWSEWINDOW->fieldValue(row, DbfServerSource::kRecnoField).toLongLong() ==
            working->recNo()) {
            m_following = true;
            OBROWSEWINDOW->setCurrentRecord(row);
            m_following = false;
            return;
        }
}

void VELTOFINDWINDOW::NEWBUTTON() {
    SHOWMAINWINDOW(1, 0);
    ENABLEDISABLECONTROLS();
}

void VELTOFINDWINDOW::EDITBUTTON() {
    VELTODBSERVER* working = workingTable();
    if (working)
        EDITBUTTON(working->NAME(), working->eof() ? 0 : working->recNo());
}

void VELTOFINDWINDOW::EDITBUTTON(const QString& tableKey, qint64 recno) {
    // A record that already has a window is brought forward instead of being opened a second time.
    if (QWidget* open = CHECKREGISTERWINDOW(tableKey, recno)) {
        ACTIVATEREGISTERWINDOW(open);
        return;
    }
    SHOWMAINWINDOW(2, recno);
}

void VELTOFINDWINDOW::VIEWBUTTON() {
    VELTODBSERVER* working = workingTable();
    if (working)
        SHOWMAINWINDOW(3, working->eof() ? 0 : working->recNo());
}

VELTOMAINWINDOW* VELTOFINDWINDOW::SHOWMAINWINDOW(int mode, qint64 recno) {
    // The data check comes last because it may show a message; a missing class name or low
    // resources end the call before it.
    if (SMAINWINDOWNAME.isEmpty() || VELTORESOURCESARELOW() || !AREDATATOMODIFY(mode))
        return nullptr;
    BusyPointer busy;
    QWidget* owner = mdiArea() ? static_cast<QWidget*>(mdiArea()) : parentWidget();
    QObject* made = ClassRegistry::create(SMAINWINDOWNAME, nullptr);
    auto* window = qobject_cast<VELTOMAINWINDOW*>(made);
    // The registry may give null or an object of another class. Deleting covers both, since
    // deleting null does nothing.
    if (!window) {
        delete made;
        return nullptr;
    }
    // With LLOCKSERVERS the record window works on the list's own table, so its moves are seen
    // here as well. Otherwise it gets a separate table object, or null when SMAINTABLE is empty.
    VELTODBSERVER* table = LLOCKSERVERS
                               ? workingTable()
                               : (SMAINTABLE.isEmpty() ? nullptr : createDbfTable(SMAINTABLE));
    window->LOPENASMODAL = LOPENASMODAL;
    DbfRecordOpening opening;
    opening.lockedServers = LLOCKSERVERS;
    opening.mode = mode;
    opening.list = OBROWSEWINDOW;
    opening.recno = recno;
    // The guard turns null if the window is destroyed while being shown, so the caller is not
    // handed a dangling pointer.
    QPointer<VELTOMAINWINDOW> guard(window);
    if (!window->OPEN(table, opening))
        return nullptr;
    showDataWindow(window, owner);
    return guard.data();
}

bool VELTOFINDWINDOW::AREDATATOMODIFY(int mode) {
    // Mode 1 adds a record and so is allowed on an empty list; editing (2) and viewing (3) need
    // one.
    if (mode > 1 && !AREANYDATAINLIST()) {
        MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
               greekOrEnglish(QStringLiteral("Δεν υπάρχουν δεδομένα"),
                              QStringLiteral("There are no data")),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        return false;
    }
    return true;
}

bool VELTOFINDWINDOW::AREANYDATAINLIST() {
    VELTODBSERVER* working = workingTable();
    LDATAFOUND = working && working->RECORDCOUNT(true) > 0;
    return LDATAFOUND;
}

bool VELTOFINDWINDOW::ENABLEDISABLECONTROLS() {
    const bool any = AREANYDATAINLIST();
    for (const QPointer<QWidget>& control : std::as_const(ADYNAMICCONTROLS))
        if (control)
            control->setEnabled(any);
    return any;
}

bool VELTOFINDWINDOW::CHECKFORDETAILS() {
    VELTODBSERVER* working = workingTable();
    // The leading :: calls the free function; without it the name would resolve to this method.
    return working && ::CHECKFORDETAILS(working->fieldGet(CKEYFIELDNAME), ADETAILINFORMATION);
}

void VELTOFINDWINDOW::SHOWCANNOTBEDELETEDMESSAGE() {
    VELTOWARNINGBOX(greekOrEnglish(QStringLiteral("Η εγγραφή δεν μπορεί να διαγραφεί") + CR +
                                       QStringLiteral("Υπάρχουν συνδεδεμένες πληροφορίες"),
                                   QStringLiteral("This record cannot be deleted") + CR +
                                       QStringLiteral("Connected information were found")));
}

bool VELTOFINDWINDOW::DELETEBUTTON() {
    VELTODBSERVER* working = workingTable();
    if (!working || working->eof())
        return false;
    // The order matters: the details check comes before the question, so the user is not asked
    // about a record that must stay. After a yes, the detail hook runs while the master record is
    // still there to read its key from.
    if (!CANBEDELETED()) {
        if (!LCUSTOMCANNOTBEDELETEDMESSAGE)
            SHOWCANNOTBEDELETEDMESSAGE();
        return false;
    }
    if (!confirmRecordDeletion())
        return false;
    DELETEDETAILRECORDS();
    working->VELTODELETE();
    REFRESHBROWSER();
    ENABLEDISABLECONTROLS();
    return true;
}

void VELTOFINDWINDOW::NOTIFY(int code) {
    if (code == VELTODBSERVER::NOTIFYRECORDCHANGE || code == VELTODBSERVER::NOTIFYGOTOP ||
        code == VELTODBSERVER::NOTIFYGOBOTTOM) {
        // The flag silences just the grid update. The hook below runs for moves that began in the
        // grid as well, so a derived window can rely on it for each of these notices.
        if (!m_following)
            showCurrentInGrid();
        POSTRECORDMOVE();
    } else if (code == VELTODBSERVER::NOTIFYAPPEND || code == VELTODBSERVER::NOTIFYFILECHANGE) {
        REFRESHBROWSER();
    }
}

void VELTOFINDWINDOW::CLOSE() {
    // Disconnecting first keeps notices sent during closing from reaching a window that is going
    // away.
    if (VELTODBSERVER* working = workingTable())
        disconnect(working, nullptr, this, nullptr);
    // With LUSECUSTOMSERVER set, no table is closed here.
    if (!LUSECUSTOMSERVER && m_server)
        m_server->close();
    VELTOWINDOW::CLOSE();
}

void VELTOFINDWINDOW::moveInList(VELTOBBROWSER::RecordMove move)
{
    if (OBROWSEWINDOW)
        OBROWSEWINDOW->moveCurrentRecord(move);
}
