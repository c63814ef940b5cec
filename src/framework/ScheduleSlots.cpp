/*
 * Lays bookings out over a fixed table of 96 quarter-hour rows that a Qt view can show. reset
 * makes empty cells for the captions, place copies a booking into the cells between its rounded
 * start and end, and data reads the cells back as text and colours. reset has to run first, since
 * place refuses a column that has no caption. Times are compared as text, which follows the clock
 * because hours and minutes are padded to two digits.
 */
#include "framework/ScheduleSlots.h"

#include "core/Globals.h"

ScheduleSlotModel::ScheduleSlotModel(QObject* parent) : QAbstractTableModel(parent) {
    // Two different pairs, so that a booking that follows another in the same
    // column stays visibly apart from it.
    engagedBack[0] = QColor(255, 200, 150);
    engagedBack[1] = QColor(190, 220, 255);
    font.setPointSize(7);
    m_cells.resize(SlotCount);
}

QString ScheduleSlotModel::ROUNDTIME(const QString& time) {
    if (time.isEmpty())
        return time;
    QString hour = time.left(2);
    const int minutes = time.mid(3, 2).trimmed().toInt();
    if (minutes == 0 || minutes == 15 || minutes == 30 || minutes == 45)
        return time;
    QString part;
    if (minutes >= 1 && minutes <= 7)
        part = QStringLiteral("00");
    else if (minutes <= 22)
        part = QStringLiteral("15");
    else if (minutes <= 37)
        part = QStringLiteral("30");
    else if (minutes <= 52)
        part = QStringLiteral("45");
    else if (minutes <= 59) {
        part = QStringLiteral("00");
        // Rounding up past the hour carries into it: 09:53 becomes 10:00. 23:55 becomes 24:00,
        // which matches no slot, so as an end it lets place run through the last row and as a
        // start it is refused.
        hour = QStringLiteral("%1").arg(hour.trimmed().toInt() + 1, 2, 10, QLatin1Char('0'));
    }
    return hour + QLatin1Char(':') + part;
}

void ScheduleSlotModel::reset(const QStringList& captions) {
    beginResetModel();
    m_captions = captions;
    for (QVector<ScheduleCell>& row : m_cells)
        row = QVector<ScheduleCell>(m_captions.size());
    endResetModel();
}

QString ScheduleSlotModel::timeFrom(int row) const {
    return QStringLiteral("%1:%2")
        .arg(row / 4, 2, 10, QLatin1Char('0'))
        .arg(15 * (row % 4), 2, 10, QLatin1Char('0'));
}

QString ScheduleSlotModel::range(int row) const {
    return row % 4 == 0 ? timeFrom(row) : QString::number(15 * (row % 4));
}

// The rows are walked in time order until one is equal or later. For 09:10 the row of 09:15 (37)
// is the first later one, so the answer is 36.
int ScheduleSlotModel::startRow(const QString& time) const {
    for (int row = 0; row < SlotCount; ++row) {
        const QString slot = timeFrom(row);
        if (slot == time)
            return row;
        if (slot > time)
            return row - 1; // -1 before the first slot: no place for it
    }
    return -1;
}

bool ScheduleSlotModel::place(const ScheduleBooking& booking, int column, int pair) {
    if (column < 1 || column > m_captions.size())
        return false;
    const QString start = ROUNDTIME(booking.timeFrom);
    const QString end = ROUNDTIME(booking.timeUpTo);
    const int first = startRow(start);
    if (first < 0)
        return false;
    // The end slot belongs to whatever follows; a booking that starts and ends
    // in the same slot still shows in it. An end before the start takes none.
    int last = first - 1;
    // 09:00 to 10:00 marks rows 36 to 39, because row 40 is no longer before the end. The bound on
    // the row stops an end of 24:00 at row 95.
    for (int row = first; row < SlotCount && timeFrom(row) < end; ++row)
        last = row;
    if (end == start)
        last = first;
    for (int row = first; row <= last; ++row) {
        // Person columns count from 1 because the time column is 0 in the model, while the cells
        // are stored from 0. A booking placed later overwrites the cells it shares with an earlier
        // one.
        ScheduleCell& cell = m_cells[row][column - 1];
        cell.recordId = booking.recordId;
        cell.recordNo = booking.recordNo;
        cell.columnId = booking.columnId;
        cell.engaged = true;
        cell.back = pair;
        cell.comment.clear();
        cell.toolTip.clear();
        if (row == first && !booking.comment.isEmpty()) {
            cell.comment = booking.comment;
            cell.toolTip = booking.comment;
        }
    }
    if (last >= first)
        Q_EMIT dataChanged(index(first, column), index(last, column));
    // A booking whose end lies before its start is accepted too, though it marks no cell.
    return true;
}

ScheduleCell ScheduleSlotModel::cell(int column, int row) const {
    if (row < 0 || row >= SlotCount || column < 1 || column > m_captions.size())
        return {};
    return m_cells[row][column - 1];
}

int ScheduleSlotModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : SlotCount;
}

int ScheduleSlotModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_captions.size()) + 1;
}

QVariant ScheduleSlotModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int row = index.row();
    if (index.column() == 0) {
        switch (role) {
        case Qt::DisplayRole:
            return range(row);
        case Qt::BackgroundRole:
            return timeBack;
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        case Qt::FontRole: {
            QFont bold = font;
            bold.setBold(true);
            return bold;
        }
        default:
            return {};
        }
    }
    const ScheduleCell c = cell(index.column(), row);
    switch (role) {
    case Qt::DisplayRole:
        return c.comment;
    case Qt::ToolTipRole:
        return c.toolTip.trimmed().isEmpty() ? QVariant() : QVariant(c.toolTip.trimmed());
    case Qt::BackgroundRole:
        // The pair is checked before it serves as an index, because place stores whatever number
        // it was given.
        if (c.engaged && (c.back == 1 || c.back == 2))
            return engagedBack[c.back - 1];
        // Row 36 is 09:00, an odd hour, and is shaded; an even hour leaves the background to the
        // view.
        return isOddHour(row) ? QVariant(oddHourBack) : QVariant();
    case Qt::ForegroundRole:
        if (c.engaged && (c.back == 1 || c.back == 2))
            return engagedFore[c.back - 1];
        return {};
    case Qt::FontRole:
        return font;
    default:
        return {};
    }
}

QVariant ScheduleSlotModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section == 0)
        return GLFORCEENGLISH ? QStringLiteral("Range") : QStringLiteral("Διάστημα");
    return m_captions.value(section - 1).trimmed();
}

Qt::ItemFlags ScheduleSlotModel::flags(const QModelIndex& index) const {
    if (index.column() == 0)
        return Qt::ItemIsEnabled; // the time column cannot be selected
    return QAbstractTableModel::flags(index);
}
