// PECALENDAR: the owner-drawn month calendar of the calendar dialog. A header
// names the month and the year between two arrows, a row of weekday labels and
// six week rows follow; the current date is highlighted. Holidays get a fill,
// red bold digits and a tooltip; a date range greys and locks the days outside.
// The mouse and the keys move the day, the month and the year; the month name
// opens a month menu and the year an in-place year edit with a spinner.
#pragma once

#include <QDate>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QRect>
#include <QSpinBox>
#include <QWidget>
#include <memory>
#include <optional>

#include "controls/DateRange.h"
#include "controls/RightSle.h"

// What the calendar asks of the window that holds it.
class CalendarOwner {
public:
    virtual ~CalendarOwner() = default;
    // The holidays of the month about to be shown (nothing: keep the list).
    virtual std::optional<QList<CalendarHoliday>> ONMONTHYEARMOVE(const QDate& date) = 0;
    virtual void ONHOLIDAYDATERIGHTCLICK(const QDate& date) = 0;
    // A date was chosen (Enter, double-click) or, with a null date, Escape.
    virtual void calendarClosed(const QDate& chosen) = 0;
};

// The in-place year edit: Enter gives the focus back to the calendar.
class PECALENDARSLE : public RIGHTSLE {
    Q_OBJECT
public:
    explicit PECALENDARSLE(QWidget* owner = nullptr);
    int PROCESSENTER() override;
};

class PECALENDAR : public QWidget {
    Q_OBJECT
public:
    explicit PECALENDAR(QWidget* owner = nullptr, const QSize& size = QSize(225, 141));

    static constexpr int NHEADERHEIGHT = 25;

    QDate CURRENTDATE() const { return m_current; }
    void setCURRENTDATE(const QDate& date);
    std::shared_ptr<WMDATERANGE> DATERANGE() const { return m_range; }
    void setDATERANGE(std::shared_ptr<WMDATERANGE> range);
    void setHOLIDAY(const QList<CalendarHoliday>& holidays) { m_holidays = holidays; }
    const QList<CalendarHoliday>& holidays() const { return m_holidays; }
    int FIRSTDAYOFWEEK() const { return m_firstDay; }
    void setFIRSTDAYOFTHEWEEK(int day) { m_firstDay = day; }

    int CURRENTROWNUMBER() const;
    int CURRENTCOLUMNNUMBER() const { return CASTDATE2COLUMN(m_current); }
    int CASTDATE2COLUMN(const QDate& date) const;
    QDate CASTROWCOL2DATE(int row, int column) const;
    int ISINHOLIDAY(const QDate& date) const; // 1-based index, 0 none
    QColor holidayColour(int index) const;
    static QStringList CREATECOLORARRAY(const QString& text);

    int cellWidth() const { return m_gridWidth / 7; }
    int cellHeight() const { return m_gridHeight / 7; }
    QRect cellRect(int row, int column) const;
    int gridRight() const { return m_gridWidth; }
    QRect monthRect() const { return m_monthRect; }
    QRect yearRect() const { return m_yearRect; }
    bool ISMOUSEINCALENDAR(const QPoint& point, int& row, int& column) const;

    void MOVEDAYS(int days);
    void MOVEMONTHS(int months);
    void MOVEYEARS(int years);
    void MOVEFIRSTOFMONTH();
    void MOVELASTOFMONTH();
    void EDITMONTH();
    void EDITYEAR();
    void HANDLEYEARSLE();
    static int GETMONTH(int commandId);
    void monthCommand(int commandId);

    PECALENDARSLE* yearEdit() const { return m_yearEdit.data(); }
    QSpinBox* yearSpinner() const { return m_yearSpinner.data(); }
    QMenu* monthMenu() const { return m_monthMenu.data(); }
    // The caption over the grid: month name, a blank and the year.
    QString caption() const;
    QString weekdayLabel(int column) const;
    bool isWeekendColumn(int column) const;

Q_SIGNALS:
    // Every time the highlighted day is drawn.
    void highlighted(const QDate& date);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool refused(const QDate& date) const;
    void setupGrid(const QSize& size);
    CalendarOwner* calendarOwner() const;
    void closeWith(const QDate& date);

    QDate m_current;
    std::shared_ptr<WMDATERANGE> m_range;
    QList<CalendarHoliday> m_holidays;
    int m_firstDay = 2;
    int m_gridWidth = 0;
    int m_gridHeight = 0;
    QRect m_monthRect;
    QRect m_yearRect;
    QDate DMOUSEDATE;
    QPointer<PECALENDARSLE> m_yearEdit;
    QPointer<QSpinBox> m_yearSpinner;
    QPointer<QMenu> m_monthMenu;
    int m_spinnerYear = 0;
};

// The calendar that reports every change of the highlighted day to its owner
// (the owner's method named SONCALENDARCHANGEMETHOD); a double-click chooses nothing.
class VELTOPECALENDAR : public PECALENDAR {
    Q_OBJECT
public:
    explicit VELTOPECALENDAR(QWidget* owner = nullptr, const QSize& size = QSize(225, 141));
    bool LALLOWFIREMETHOD = true;
    QString SONCALENDARCHANGEMETHOD = QStringLiteral("ONCALENDARCHANGE");

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
