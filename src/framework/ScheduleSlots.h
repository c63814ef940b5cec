// The slot table of a day schedule: 96 quarter-hour rows (00:00 to 23:45), a
// time column and one column per person (or other resource). Bookings mark
// the cells of their column from their start slot up to, not including, their
// end slot, so a booking that ends when the next begins leaves it its slot.
// Successive bookings of a column alternate between two colour pairs.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

// One booking as the schedule places it.
struct ScheduleBooking {
    qint64 recordId = 0; // 0 when the bookings carry no id
    qint64 recordNo = 0; // position in the owner's data server (1-based)
    QVariant columnId;
    QString timeFrom; // "HH:MM"
    QString timeUpTo; // "HH:MM"
    QString comment;
};

// What a cell of a person column holds.
struct ScheduleCell {
    qint64 recordId = 0;
    qint64 recordNo = 0;
    QVariant columnId;
    QString comment; // first slot of a booking only
    QString toolTip; // first slot of a booking only
    bool engaged = false;
    int back = 0; // colour pair 1 or 2; 0 when free
};

class ScheduleSlotModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int SlotCount = 96;
    static constexpr int NineOClock = 36; // row of 09:00 (0-based)

    explicit ScheduleSlotModel(QObject* parent = nullptr);

    // The nearest quarter-hour time of an "HH:MM" text ("" stays ""; 09:53 -> "10:00",
    // 23:55 -> "24:00"); minutes that are no number give an empty minute part.
    static QString ROUNDTIME(const QString& time);

    // Empty slots for these column captions (the time column comes first).
    void reset(const QStringList& captions);
    // Marks the booking's cells in person column `column` (1-based) with colour
    // pair `pair`; false when its start lies past the last slot.
    bool place(const ScheduleBooking& booking, int column, int pair);
    // The row a start time falls in: the slot of that time, or the one before
    // the first later slot; -1 past the last slot.
    int startRow(const QString& time) const;

    QString timeFrom(int row) const;
    QString range(int row) const;
    bool isOddHour(int row) const { return (row / 4) % 2 == 1; }
    // Person column `column` (1-based) of a row; an empty cell outside the table.
    ScheduleCell cell(int column, int row) const;
    int personColumns() const { return int(m_captions.size()); }

    // The look the browser sets.
    QColor engagedFore[2] = {QColor(0, 0, 0), QColor(0, 0, 0)};
    QColor engagedBack[2];
    QColor timeBack = QColor(255, 255, 220);
    QColor oddHourBack = QColor(235, 235, 235);
    QFont font;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QStringList m_captions;
    QVector<QVector<ScheduleCell>> m_cells; // [row][column - 1]
};
