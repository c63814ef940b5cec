/*
 * Shows bookings in a grid of time slots, with the time in column 0 and one column for each
 * selected person. The owner supplies the query and the person columns, then calls DATAREFRESH,
 * which tidies the columns, resets the slot model, places each booking of the query and finally
 * sets widths, fonts and colours. A second view over the left edge repeats the time column and is
 * kept in step by signals and the geometry handlers. Mouse events first move the current cell, and
 * the commands and the popup then take their booking from that cell.
 */
#include "framework/ScheduleBrowser.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include "core/Globals.h"
#include "platform/odbc/OdbcResultSet.h"

// The commands sit in a second menu under the single entry Dummy, so a search for BOXCOPY or
// DAYDELETE has to go one level down.
VELTOSCHEDULEBROWSERPOPUPMENU::VELTOSCHEDULEBROWSERPOPUPMENU(QObject* owner) : VELTOMENU(owner) {
    auto* items = new VELTOMENU(owner);
    items->ADDITEM(QStringLiteral("Διαγραφή Κελιού"), QStringLiteral("BOXDELETE"));
    items->ADDITEM(QStringLiteral("Αντιγραφή Κελιού"), QStringLiteral("BOXCOPY"));
    items->ADDSEPARATOR();
    items->ADDITEM(QStringLiteral("Διαγραφή Ημέρας"), QStringLiteral("DAYDELETE"));
    items->ADDITEM(QStringLiteral("Αντιγραφή Ημέρας"), QStringLiteral("DAYCOPY"));
    ADDMENU(QStringLiteral("Dummy"), items);
}

namespace {

// Shows the busy pointer for the length of a scope.
class BusyPointer {
public:
    // Qt keeps override pointers on a stack, so scopes may nest, as when the owner's double-click
    // method calls DATAREFRESH while COMMANDMANAGER still holds one.
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the pointer twice for one setting.
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

} // namespace

// The order matters: the frozen view shares the model and listens for its reset, so both must be
// in place before DATACREATE resets it for the first time.
VELTOSCHEDULEBROWSER::VELTOSCHEDULEBROWSER(QWidget* owner, const QString& controlName)
    : VELTOBBROWSER(owner, controlName), m_slots(new ScheduleSlotModel(this)) {
    SETDEFAULTVALUES();
    setModel(m_slots);
    setUpFrozenColumn();
    DATACREATE();
    DATACLEAR();
}

void VELTOSCHEDULEBROWSER::setUpFrozenColumn() {
    // A second view of the same slots over the left edge, showing the time
    // column only; it scrolls up and down with the grid, never sideways.
    m_frozen = new QTableView(this);
    m_frozen->setObjectName(QStringLiteral("FROZENCOLUMN"));
    m_frozen->setModel(m_slots);
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setSelectionMode(QAbstractItemView::NoSelection); // the time column cannot be selected
    m_frozen->verticalHeader()->hide();
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both views need the same scroll mode, because the scroll bar values passed between them
    // count rows in one mode and pixels in the other.
    m_frozen->setVerticalScrollMode(verticalScrollMode());
    m_frozen->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    // The viewport and the second view are siblings; without this the grid's cells could cover the
    // time column.
    viewport()->stackUnder(m_frozen);
    // The bars drive each other without looping, since a slider emits valueChanged only when its
    // value really changes.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column == 0) {
            m_frozen->setColumnWidth(0, size);
            placeFrozenColumn();
        }
    });
    // Row heights are copied one by one, or the times would drift away from their slots.
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { m_frozen->setRowHeight(row, size); });
    // Connected after both views were given the model, so it runs after their own reset handling.
    // A reset may bring new columns, which have to be hidden again: with four columns, 1 to 3 are
    // hidden and 0 stays.
    connect(m_slots, &QAbstractItemModel::modelReset, this, [this] {
        for (int column = 1; column < m_slots->columnCount(); ++column)
            m_frozen->setColumnHidden(column, true);
        m_frozen->setColumnWidth(0, columnWidth(0));
        placeFrozenColumn();
    });
    m_frozen->show();
}

void VELTOSCHEDULEBROWSER::placeFrozenColumn() {
    if (!m_frozen)
        return;
    m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // The view covers the header and the cells but stops above the horizontal scroll bar. With a
    // row header 30 wide, a frame of 1, a header 24 high and a viewport of 400, it starts at 31, 1
    // and is 424 high.
    m_frozen->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), columnWidth(0),
                          viewport()->height() + horizontalHeader()->height());
    m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void VELTOSCHEDULEBROWSER::resizeEvent(QResizeEvent* event) {
    // The base class goes first, because the placement reads the sizes it has just set.
    VELTOBBROWSER::resizeEvent(event);
    placeFrozenColumn();
}

void VELTOSCHEDULEBROWSER::updateGeometries() {
    VELTOBBROWSER::updateGeometries();
    placeFrozenColumn();
}

void VELTOSCHEDULEBROWSER::SETDEFAULTVALUES() {
    ODATASERVER = nullptr;
    ASELECTEDCOLUMS.clear();
    // These are default field names of the query, which the owner may replace. An empty record id
    // field is also a valid setting: bookings are then known by their record number.
    SFIELDRECORDID = QStringLiteral("RECORDID");
    SFIELDCOLUMNID = QStringLiteral("USERID");
    SFIELDDATE = QStringLiteral("JOBDATE");
    SFIELDTIMEFROM = QStringLiteral("TIMEFROM");
    SFIELDTIMEUPTO = QStringLiteral("TIMEUPTO");
    SFIELDCOMMENT = QStringLiteral("COMMENT");
    SFILLCOMMENTMETHOD = {};
    SDOUBLECLICKMETHOD = {};
    OENGAGEDFORECOLOR1 = QColor(0, 0, 0);
    OENGAGEDBACKCOLOR1 = QColor(255, 200, 150);
    OENGAGEDFORECOLOR2 = QColor(0, 0, 0);
    OENGAGEDBACKCOLOR2 = QColor(190, 220, 255);
    LCANEDITDATA = false;
    DSELECTEDDATE = QDate();
}

void VELTOSCHEDULEBROWSER::DATAREFRESH() {
    PREPARECOLUMSARRAY();
    DATALOAD();
}

void VELTOSCHEDULEBROWSER::PREPARECOLUMSARRAY() {
    QList<QPair<QString, QVariant>> kept;
    // Columns without a caption are dropped and the rest move up: A, an empty one and B become
    // person columns 1 and 2. The counters in ACOLUMNSINFO follow the same order.
    for (const auto& column : std::as_const(ASELECTEDCOLUMS))
        if (!column.first.isEmpty())
            kept << column;
    ASELECTEDCOLUMS = kept;
    ACOLUMNSINFO = QVector<int>(kept.size(), 0);
}

void VELTOSCHEDULEBROWSER::DATALOAD() {
    const BusyPointer busy;
    DATACREATE();
    DATACLEAR();
    // A query that is absent, closed or empty still gives a full grid, only without bookings.
    if (ODATASERVER && ODATASERVER->isOpen() && ODATASERVER->LastRec() > 0)
        DATAUPDATE();
    PREPAREDATABROWSER();
    PREPAREBROWSERLAYOUT();
    // Set last, because a model reset clears the current cell. With no person columns the minimum
    // is 0, so the time column is taken.
    setCurrentIndex(
        m_slots->index(ScheduleSlotModel::NineOClock, qMin(1, m_slots->columnCount() - 1)));
}

void VELTOSCHEDULEBROWSER::DATACREATE() {
    QStringList captions;
    for (const auto& column : std::as_const(ASELECTEDCOLUMS))
        captions << column.first;
    m_slots->reset(captions);
}

void VELTOSCHEDULEBROWSER::DATACLEAR() {
    // The slots are the model's own rows; a reset leaves all 96 of them empty.
    QStringList captions;
    for (const auto& column : std::as_const(ASELECTEDCOLUMS))
        captions << column.first;
    // Directly after DATACREATE the counts agree and no second reset happens; in a reload it is
    // DATACREATE that empties the slots.
    if (m_slots->personColumns() != captions.size())
        m_slots->reset(captions);
}

int VELTOSCHEDULEBROWSER::personColumnOf(const QVariant& columnId) const {
    // Ids are compared as trimmed text, so the number 7 matches "7 ". The first match wins, and 0
    // can mean "not shown" because column 0 holds the times.
    const QString wanted = columnId.toString().trimmed();
    for (int i = 0; i < ASELECTEDCOLUMS.size(); ++i)
        if (ASELECTEDCOLUMS.at(i).second.toString().trimmed() == wanted)
            return i + 1;
    return 0;
}

void VELTOSCHEDULEBROWSER::DATAUPDATE() {
    ACOLUMNSINFO = QVector<int>(ASELECTEDCOLUMS.size(), 0);
    odbc::ResultSet& server = *ODATASERVER;
    // The walk does not move the windows bound to the query on each row.
    server.SuspendNotification();
    for (server.GoTop(); !server.Eof(); server.Skip()) {
        ScheduleBooking booking;
        booking.recordId =
            SFIELDRECORDID.isEmpty() ? 0 : server.FieldGet(SFIELDRECORDID).toLongLong();
        booking.recordNo = server.RecNo();
        booking.columnId = server.FieldGet(SFIELDCOLUMNID);
        booking.timeFrom = server.FieldGet(SFIELDTIMEFROM).toString().trimmed();
        booking.timeUpTo = server.FieldGet(SFIELDTIMEUPTO).toString().trimmed();
        // The method receives no arguments, so it has to read the query's current row; it must be
        // called inside this walk.
        booking.comment =
            SFILLCOMMENTMETHOD ? SFILLCOMMENTMETHOD() : server.FieldGet(SFIELDCOMMENT).toString();
        const int column = personColumnOf(booking.columnId);
        // Skipped before the counter moves, so a booking that is not shown does not disturb the
        // colour order of its column.
        if (column == 0 || m_slots->startRow(ScheduleSlotModel::ROUNDTIME(booking.timeFrom)) < 0)
            continue;
        // Bookings of one person alternate in query order: the first gets pair 1, the second pair
        // 2, the third pair 1 again.
        const int pair = ++ACOLUMNSINFO[column - 1] % 2 == 0 ? 2 : 1;
        m_slots->place(booking, column, pair);
    }
    // Must be reached after every walk, so the loop has no early return.
    server.ResetNotification();
}

void VELTOSCHEDULEBROWSER::PREPAREDATABROWSER() {
    ACOLUMNS.clear();
    ACOLUMNS << GridColumnProfile(GLFORCEENGLISH ? QStringLiteral("Range") : QStringLiteral("Διάστημα"),
                                  QStringLiteral("Range"), 9);
    for (int i = 0; i < ASELECTEDCOLUMS.size(); ++i)
        ACOLUMNS << GridColumnProfile(ASELECTEDCOLUMS.at(i).first.trimmed(),
                                      QStringLiteral("Comment") + QString::number(i + 1), 26);
    // Profile widths are multiplied by NPIXELS: if that were 8, the time column would be 72 pixels
    // wide and each person column 208.
    for (int i = 0; i < ACOLUMNS.size(); ++i)
        setColumnWidth(i, ACOLUMNS.at(i).width * NPIXELS);
    // Set directly as well, because sectionResized stays silent when the width has not changed.
    m_frozen->setColumnWidth(0, columnWidth(0));
    placeFrozenColumn();
}

void VELTOSCHEDULEBROWSER::PREPAREBROWSERLAYOUT() {
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionsClickable(false);
    LSORT_ENABLE = false;
    m_slots->font = font();
    m_slots->font.setPointSize(7);
    m_slots->engagedFore[0] = OENGAGEDFORECOLOR1;
    m_slots->engagedBack[0] = OENGAGEDBACKCOLOR1;
    m_slots->engagedFore[1] = OENGAGEDFORECOLOR2;
    m_slots->engagedBack[1] = OENGAGEDBACKCOLOR2;
    // The resize signal reports changes only, so after each load all heights are copied outright.
    for (int row = 0; row < m_slots->rowCount(); ++row)
        m_frozen->setRowHeight(row, rowHeight(row));
    viewport()->update();
}

bool VELTOSCHEDULEBROWSER::ISCELLENGAGED(int column, int row) const {
    // Callers count rows from 1 and the model from 0: row 1 is slot 0.
    return m_slots->cell(column, row - 1).engaged;
}

QString VELTOSCHEDULEBROWSER::GETCELLTOOLTIP(int column, int row) const {
    return m_slots->cell(column, row - 1).toolTip.trimmed();
}

int VELTOSCHEDULEBROWSER::currentPersonColumn() const {
    // No current cell and the time column both give 0, which callers treat as no person.
    return currentIndex().isValid() ? currentIndex().column() : 0;
}

qint64 VELTOSCHEDULEBROWSER::GETRECORDID() const {
    return m_slots->cell(currentPersonColumn(), currentIndex().row()).recordId;
}

qint64 VELTOSCHEDULEBROWSER::GETRECORDNO() const {
    return m_slots->cell(currentPersonColumn(), currentIndex().row()).recordNo;
}

int VELTOSCHEDULEBROWSER::CONTEXTMENUSHOW(const QPoint& globalPosition) {
    const int column = currentPersonColumn();
    // The menu opens only on a booked cell in a person column; the return value is 0 either way.
    if (CONTEXTMENU && column >= 1 && m_slots->cell(column, currentIndex().row()).engaged)
        CONTEXTMENU->SHOWASPOPUPOLD(this, globalPosition);
    return 0;
}

void VELTOSCHEDULEBROWSER::COMMANDMANAGER(int code) {
    const BusyPointer busy;
    // Both numbers are read before the owner's method runs, since that method may reload the grid
    // and move the current cell.
    const qint64 id = GETRECORDID();
    const qint64 recordNo = GETRECORDNO();
    // Without an id field a booking is known by its record number, which is
    // then what the owner receives.
    if (code == 5 && SDOUBLECLICKMETHOD) {
        // With an id field set, a booking without a positive id does nothing. It does not fall
        // back to the record number, which the owner would take for an id.
        if (!SFIELDRECORDID.isEmpty() && id > 0)
            SDOUBLECLICKMETHOD(id);
        else if (SFIELDRECORDID.isEmpty() && recordNo > 0)
            SDOUBLECLICKMETHOD(recordNo);
    }
    // Codes 1 to 4 (the popup's commands) change no data here.
}

void VELTOSCHEDULEBROWSER::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // The cell under the pointer becomes current first, because COMMANDMANAGER looks only at the
    // current cell.
    if (index.isValid())
        setCurrentIndex(index);
    VELTOBBROWSER::mouseDoubleClickEvent(event);
    if (index.isValid())
        COMMANDMANAGER(5);
}

void VELTOSCHEDULEBROWSER::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid())
        setCurrentIndex(index);
    CONTEXTMENUSHOW(event->globalPos());
    // Accepting the event keeps it from passing on to the parent widget, even when no menu was
    // shown.
    event->accept();
}
