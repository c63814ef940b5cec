/*
 * Draws one month as a grid and turns mouse and key input into moves of a single date, m_current.
 * The moves check the date range first and end in setCURRENTDATE, which only schedules a repaint.
 * The paint fetches the holidays from the owner window, records where the month and year stand in
 * the caption for later clicks, and emits highlighted. The year edit lives until the focus returns
 * to the calendar; its text is read at that moment.
 */
#include "controls/MonthCalendar.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QToolTip>

#include "controls/DateTimeFunctions.h"
#include "core/Globals.h"
#include "core/PracticeTime.h"
#include "fields/FieldCatalogue.h"

namespace {

const QColor kRed(255, 0, 0);
const QColor kGrey(192, 192, 192);
const QColor kDarkGrey(128, 128, 128);

// First command id of the month menu in the current language. Month m has the id base + m - 1, so
// GETMONTH and EDITMONTH must both take the base from here. Forced English wins over the chosen
// language.
int languageBase() {
    if (GLFORCEENGLISH || GNLANGUAGE == LANGUAGE_ENGLISH)
        return 4001;
    return GNLANGUAGE == LANGUAGE_TURKISH ? 5001 : 3001;
}

QString dayText(int day) {
    return QString::number(day).rightJustified(2, u' ');
}

QFont holidayFont() {
    QFont font(QStringLiteral("Times New Roman"), 10, QFont::Bold);
    return font;
}

} // namespace

PECALENDARSLE::PECALENDARSLE(QWidget* owner) : RIGHTSLE(owner) {}

// Handing the focus to the calendar is what ends the edit: the calendar's focusInEvent runs
// HANDLEYEARSLE, which reads the text and removes this control.
int PECALENDARSLE::PROCESSENTER() {
    if (parentWidget())
        parentWidget()->setFocus();
    return 1;
}

PECALENDAR::PECALENDAR(QWidget* owner, const QSize& size) : QWidget(owner) {
    resize(size);
    setupGrid(size);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events come only while a button is held, and the holiday tooltips
    // would not follow the pointer.
    setMouseTracking(true);
    m_current = practiceNow().date();
    const Qt::DayOfWeek first = QLocale().firstDayOfWeek();
    // 1 puts Sunday in the first column, 2 Monday. A locale whose week starts on another day also
    // gets 2.
    m_firstDay = first == Qt::Sunday ? 1 : 2;
}

// Rounds the grid down so that seven columns fit without a remainder. The default 225 x 141 gives
// a width of 224 with cells of 32, and a height of 116 rounded to 114, from which cellHeight()
// makes 16.
void PECALENDAR::setupGrid(const QSize& size) {
    m_gridWidth = size.width() / 7 * 7;
    m_gridHeight = qMax(0, size.height() - NHEADERHEIGHT) / 6 * 6;
}

void PECALENDAR::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setupGrid(size());
}

// Null when the parent window does not implement CalendarOwner; the calendar then works without
// holidays from outside and without reporting a choice.
CalendarOwner* PECALENDAR::calendarOwner() const {
    return dynamic_cast<CalendarOwner*>(parentWidget());
}

// Does not look at the date range: callers test with refused() or clamp beforehand. Setting the
// same date again causes no repaint.
void PECALENDAR::setCURRENTDATE(const QDate& date) {
    if (!date.isValid() || date == m_current)
        return;
    m_current = date;
    update();
}

void PECALENDAR::setDATERANGE(std::shared_ptr<WMDATERANGE> range) {
    m_range = std::move(range);
    // A date outside goes to the nearer bound; an open bound limits nothing.
    if (m_range)
        setCURRENTDATE(m_range->clamp(m_current));
}

// A null range limits nothing, so then only invalid dates are refused.
bool PECALENDAR::refused(const QDate& date) const {
    return !date.isValid() || (m_range && !m_range->contains(date));
}

int PECALENDAR::CASTDATE2COLUMN(const QDate& date) const {
    // Shifts the weekday number so that the first day of the week is column 1. With m_firstDay 2,
    // weekday 1 gives 0 and wraps to column 7.
    int column = weekdayNumber(date) - (m_firstDay - 1);
    if (column <= 0)
        column += 7;
    return column;
}

int PECALENDAR::CURRENTROWNUMBER() const {
    // Counts the empty cells before the 1st as days. If the 1st is in column 3, day 5 gives (5 + 3
    // - 2) / 7 + 1 = 1 and day 6 gives 2.
    return (m_current.day() + CASTDATE2COLUMN(FIRSTDAYOFMONTH(m_current)) - 2) / 7 + 1;
}

// Inverse of the row and column functions, always relative to the month of m_current. Cells before
// the 1st or after the last day yield dates of the neighbouring months, so callers that select a
// day must compare month and year. With the 1st in column 3, row 1 column 1 is two days before it.
QDate PECALENDAR::CASTROWCOL2DATE(int row, int column) const {
    const QDate first = FIRSTDAYOFMONTH(m_current);
    return first.addDays((row - 1) * 7 + (column - CASTDATE2COLUMN(first)));
}

// Rows and columns count from 1 for the days; row 0 is the line of weekday labels under the
// header.
QRect PECALENDAR::cellRect(int row, int column) const {
    return QRect((column - 1) * cellWidth(), NHEADERHEIGHT + row * cellHeight(), cellWidth(),
                 cellHeight());
}

// The result doubles as a truth value and, less 1, as the index into m_holidays. When a date is
// listed twice, the first entry wins.
int PECALENDAR::ISINHOLIDAY(const QDate& date) const {
    for (int i = 0; i < m_holidays.size(); ++i)
        if (m_holidays.at(i).date == date)
            return i + 1;
    return 0;
}

QStringList PECALENDAR::CREATECOLORARRAY(const QString& text) {
    QStringList pieces;
    if (text.isEmpty())
        return pieces;
    const QStringList parts = text.split(u',');
    for (int i = 0; i < parts.size(); ++i) {
        const QString piece = parts.at(i).trimmed();
        // Only an empty last piece is dropped: "255,0,0," still gives three pieces, while "255,,0"
        // keeps its empty middle one.
        if (i + 1 < parts.size() || !piece.isEmpty())
            pieces << piece;
    }
    return pieces;
}

// Takes "r,g,b" text. A wrong index or a count other than three falls back to grey; each part is
// bounded, and toInt() makes 0 of a part that is no number, so "300,-5,x" becomes 255, 0, 0.
QColor PECALENDAR::holidayColour(int index) const {
    if (index < 1 || index > m_holidays.size())
        return QColor(160, 160, 160);
    const QStringList rgb = CREATECOLORARRAY(m_holidays.at(index - 1).colour);
    if (rgb.size() != 3)
        return QColor(160, 160, 160);
    return QColor(qBound(0, rgb.at(0).toInt(), 255), qBound(0, rgb.at(1).toInt(), 255),
                  qBound(0, rgb.at(2).toInt(), 255));
}

// paintEvent splits this text at its last blank and measures its last four characters as the year,
// so the blank and the zero-padded year must stay at the end.
QString PECALENDAR::caption() const {
    const QString year = QString::number(m_current.year()).rightJustified(4, u'0');
    if (GLFORCEENGLISH || GNLANGUAGE == LANGUAGE_ENGLISH)
        return englishMonthName(m_current.month()) + u' ' + year;
    if (GNLANGUAGE == LANGUAGE_TURKISH)
        return TRMONTH(FIRSTDAYOFMONTH(m_current)) + u' ' + year;
    return GRMONTH(FIRSTDAYOFMONTH(m_current)) + u' ' + year;
}

QString PECALENDAR::weekdayLabel(int column) const {
    // Column 1 is the first day of the week: 2001-01-07 was a Sunday.
    const QDate day = QDate(2001, 1, 7).addDays(m_firstDay - 1 + column - 1);
    if (GLFORCEENGLISH || GNLANGUAGE == LANGUAGE_ENGLISH)
        return englishDayName(day).left(3);
    if (GNLANGUAGE == LANGUAGE_TURKISH)
        return GETDOWTUR(day, true);
    return CDOWGRK(day).left(3);
}

// Must agree with weekdayLabel: Sunday and Saturday are the outer columns when the week starts on
// Sunday, otherwise the last two.
bool PECALENDAR::isWeekendColumn(int column) const {
    return m_firstDay == 1 ? (column == 1 || column == 7) : (column == 6 || column == 7);
}

void PECALENDAR::paintEvent(QPaintEvent*) {
    // Asked on each paint, before anything is drawn, so the list fits the month shown. A returned
    // list replaces one given through setHOLIDAY, even when it is empty.
    if (auto* owner = calendarOwner())
        if (auto holidays = owner->ONMONTHYEARMOVE(m_current))
            m_holidays = *holidays;
    QPainter painter(this);
    const QColor face = palette().color(QPalette::Button);
    painter.fillRect(rect(), face);

    // Header box: light upper and left edges, grey lower and right edges.
    const int right = gridRight();
    const int top = NHEADERHEIGHT;
    painter.setPen(Qt::white);
    painter.drawLine(0, top - 1, 0, 0);
    painter.drawLine(0, 0, right, 0);
    painter.setPen(kDarkGrey);
    painter.drawLine(right, 0, right, top - 1);
    painter.drawLine(right, top - 1, 0, top - 1);

    // Grid lines.
    for (int i = 1; i <= 6; ++i) {
        // Each line is a white and a dark pair of pixels. The first one parts the labels from week
        // 1, the sixth week 5 from week 6.
        const int y = top + i * cellHeight();
        painter.setPen(Qt::white);
        painter.drawLine(0, y, right, y);
        painter.setPen(kDarkGrey);
        painter.drawLine(0, y + 1, right, y + 1);
    }
    for (int i = 1; i <= 6; ++i) {
        const int x = i * cellWidth();
        painter.setPen(Qt::white);
        painter.drawLine(x, top, x, top + m_gridHeight);
        painter.setPen(kDarkGrey);
        painter.drawLine(x + 1, top, x + 1, top + m_gridHeight);
    }

    // Caption, centred; the month and year areas answer the mouse.
    const QString text = caption();
    const QFontMetrics metrics(font());
    const QRect captionRect(0, 0, width(), NHEADERHEIGHT - 2);
    const int x = captionRect.width() / 2 - metrics.horizontalAdvance(text) / 2;
    const int y = captionRect.height() / 2 - metrics.height() / 2;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(x, y, metrics.horizontalAdvance(text) + 1, metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop, text);
    const QString monthPart = text.left(text.lastIndexOf(u' ') + 1);
    const int monthWidth = metrics.horizontalAdvance(monthPart);
    // mouseReleaseEvent, EDITMONTH and EDITYEAR use these two rectangles. Before the first paint
    // they are empty and no click hits them.
    m_monthRect = QRect(QPoint(x, y), QPoint(x + monthWidth, captionRect.bottom()));
    m_yearRect = QRect(
        QPoint(x + monthWidth, y),
        QPoint(x + monthWidth + metrics.horizontalAdvance(text.right(4)), captionRect.bottom()));

    // Weekday labels.
    for (int i = 0; i < 7; ++i) {
        const QRect label(i * m_gridWidth / 7, top + 1, cellWidth(), cellHeight());
        painter.setPen(isWeekendColumn(i + 1) ? kRed : QColor(Qt::black));
        painter.drawText(label, Qt::AlignCenter, weekdayLabel(i + 1));
    }

    // Day numbers.
    const QDate first = FIRSTDAYOFMONTH(m_current);
    const int days = first.daysInMonth();
    int row = 1;
    int column = CASTDATE2COLUMN(first);
    for (int day = 1; day <= days; ++day) {
        const QDate date(first.year(), first.month(), day);
        // Moved down two pixels to clear the pair of grid lines at the cell's top.
        const QRect cell = cellRect(row, column).adjusted(0, 2, 0, 2);
        const int holiday = ISINHOLIDAY(date);
        painter.setFont(font());
        if (holiday) {
            // Three pixels on the left keep the vertical lines visible; the -2 takes back the
            // downward shift at the bottom edge.
            painter.fillRect(cell.adjusted(3, 0, 0, -2), holidayColour(holiday));
            painter.setFont(holidayFont());
            painter.setPen(kRed);
        } else {
            // Grey marks a refused day only when it is no holiday; a holiday stays red outside the
            // range too.
            painter.setPen(refused(date) ? kGrey : QColor(Qt::black));
        }
        painter.drawText(cell, Qt::AlignCenter, dayText(day));
        if (++column > 7) {
            column = 1;
            ++row;
        }
    }
    // The last day drawn may have been a holiday, which leaves its bold font in the painter.
    painter.setFont(font());

    // Arrows.
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    const QPoint left[3] = {{10, 13}, {14, 9}, {14, 17}};
    const QPoint rightArrow[3] = {{right - 10, 13}, {right - 14, 9}, {right - 14, 17}};
    painter.drawPolygon(left, 3, Qt::WindingFill);
    painter.drawPolygon(rightArrow, 3, Qt::WindingFill);

    // The current day.
    const QRect cell = cellRect(CURRENTROWNUMBER(), CURRENTCOLUMNNUMBER()).adjusted(1, 1, -1, -1);
    // Drawn last, because the fill has to cover the number already painted in this cell by the
    // loop.
    painter.fillRect(cell, palette().color(QPalette::Highlight));
    painter.setPen(ISINHOLIDAY(m_current) ? kRed : palette().color(QPalette::HighlightedText));
    painter.drawText(cell.adjusted(0, 2, 0, 2), Qt::AlignCenter, dayText(m_current.day()));
    // Sent from within the paint, so also when the window is merely redrawn. A slot that changes
    // the date only schedules another paint.
    Q_EMIT highlighted(m_current);
}

// Row and column are written even when the answer is false, except when the cells have no size;
// callers therefore start them at 0. With 32 x 16 cells, the point (40, 60) gives column 40 / 32 +
// 1 = 2 and row 35 / 16 = 2.
bool PECALENDAR::ISMOUSEINCALENDAR(const QPoint& point, int& row, int& column) const {
    if (cellHeight() <= 0 || cellWidth() <= 0)
        return false;
    row = (point.y() - NHEADERHEIGHT) / cellHeight();
    column = point.x() / cellWidth() + 1;
    return point.y() > NHEADERHEIGHT + cellHeight() && row > 0 && column > 0;
}

void PECALENDAR::mouseMoveEvent(QMouseEvent* event) {
    int row = 0, column = 0;
    if (m_holidays.isEmpty() || !ISMOUSEINCALENDAR(event->position().toPoint(), row, column))
        return;
    const QDate date = CASTROWCOL2DATE(row, column);
    // The tooltip is set only when the pointer reaches another date, not on each pixel of
    // movement.
    if (date != DMOUSEDATE) {
        const int holiday = ISINHOLIDAY(date);
        setToolTip(holiday ? m_holidays.at(holiday - 1).tip : QString());
        DMOUSEDATE = date;
    }
}

void PECALENDAR::mousePressEvent(QMouseEvent* event) {
    int row = 0, column = 0;
    if (!ISMOUSEINCALENDAR(event->position().toPoint(), row, column))
        return;
    const QDate date = CASTROWCOL2DATE(row, column);
    if (event->button() == Qt::RightButton && ISINHOLIDAY(date))
        if (auto* owner = calendarOwner())
            owner->ONHOLIDAYDATERIGHTCLICK(date);
}

void PECALENDAR::mouseReleaseEvent(QMouseEvent* event) {
    // If the calendar lacks the focus, taking it ends an open year edit through focusInEvent
    // before the click is judged.
    setFocus();
    const QPoint point = event->position().toPoint();
    if (point.y() > NHEADERHEIGHT) {
        int row = 0, column = 0;
        ISMOUSEINCALENDAR(point, row, column);
        if (row > 0 && column > 0) {
            const QDate date = CASTROWCOL2DATE(row, column);
            // A click on a blank cell belongs to a neighbouring month and must not turn the page.
            if (!refused(date) && date.month() == m_current.month() &&
                date.year() == m_current.year())
                setCURRENTDATE(date);
        }
        return;
    }
    // The arrows answer over a strip 20 pixels wide at either end of the header, and they take
    // precedence over the month and year areas.
    if (point.x() < 20)
        MOVEMONTHS(-1);
    else if (point.x() > gridRight() - 20)
        MOVEMONTHS(1);
    else if (m_monthRect.contains(point))
        EDITMONTH();
    else if (m_yearRect.contains(point))
        EDITYEAR();
}

void PECALENDAR::mouseDoubleClickEvent(QMouseEvent* event) {
    int row = 0, column = 0;
    if (!ISMOUSEINCALENDAR(event->position().toPoint(), row, column))
        return;
    const QDate date = CASTROWCOL2DATE(row, column);
    if (refused(date) || date.month() != m_current.month() || date.year() != m_current.year())
        return;
    // The release of the first click has normally made this day the current one, so m_current is
    // handed over.
    closeWith(m_current);
}

// A null date tells the owner that the dialog was left without a choice.
void PECALENDAR::closeWith(const QDate& date) {
    if (auto* owner = calendarOwner())
        owner->calendarClosed(date);
}

void PECALENDAR::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Right:
        MOVEDAYS(1);
        break;
    case Qt::Key_Left:
        MOVEDAYS(-1);
        break;
    case Qt::Key_Up:
        MOVEDAYS(-7);
        break;
    case Qt::Key_Down:
        MOVEDAYS(7);
        break;
    case Qt::Key_PageUp:
        MOVEMONTHS(-1);
        break;
    case Qt::Key_PageDown:
        MOVEMONTHS(1);
        break;
    case Qt::Key_Home:
        MOVEFIRSTOFMONTH();
        break;
    case Qt::Key_End:
        MOVELASTOFMONTH();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        closeWith(m_current);
        break;
    case Qt::Key_Escape:
        closeWith(QDate());
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void PECALENDAR::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Any return of the focus, whether by Enter in the edit or a click on the calendar, takes over
    // the typed year.
    HANDLEYEARSLE();
}

// A step that would leave the range is dropped, not shortened to the bound. It may cross into
// another month, which the next paint then shows.
void PECALENDAR::MOVEDAYS(int days) {
    const QDate date = m_current.addDays(days);
    if (!refused(date))
        setCURRENTDATE(date);
}

void PECALENDAR::MOVEMONTHS(int months) {
    // QDate::addMonths keeps the day, or takes the month's last day when it has none.
    const QDate date = m_current.addMonths(months);
    // Refused as a whole: if the range ends on 10 March, one month on from 15 February does
    // nothing.
    if (!refused(date))
        setCURRENTDATE(date);
}

void PECALENDAR::MOVEYEARS(int years) {
    // 29 February becomes 28 February when the target year has no leap day.
    const QDate date = m_current.addYears(years);
    if (!refused(date))
        setCURRENTDATE(date);
}

void PECALENDAR::MOVEFIRSTOFMONTH() {
    QDate date = FIRSTDAYOFMONTH(m_current);
    // Unlike the steps above, Home and End go as far as the range permits: with a range starting
    // on the 10th of this month, Home lands on the 10th.
    if (m_range && !m_range->contains(date))
        date = m_range->clamp(date);
    setCURRENTDATE(date);
}

void PECALENDAR::MOVELASTOFMONTH() {
    QDate date = LASTDAYOFMONTH(m_current);
    if (m_range && !m_range->contains(date))
        date = m_range->clamp(date);
    setCURRENTDATE(date);
}

int PECALENDAR::GETMONTH(int commandId) {
    return commandId - languageBase() + 1;
}

// Ignores ids outside the twelve of the current language. The choice becomes a difference in
// months, so the year stays: March chosen in June moves by -3.
void PECALENDAR::monthCommand(int commandId) {
    const int base = languageBase();
    if (commandId >= base && commandId < base + 12)
        MOVEMONTHS(GETMONTH(commandId) - m_current.month());
}

void PECALENDAR::EDITMONTH() {
    // A menu that has deleted itself on closing leaves the QPointer null, and deleting null does
    // nothing.
    delete m_monthMenu.data();
    m_monthMenu = new QMenu(this);
    m_monthMenu->setAttribute(Qt::WA_DeleteOnClose);
    const int base = languageBase();
    for (int month = 1; month <= 12; ++month) {
        QAction* item = m_monthMenu->addAction(monthNameOfLanguage(month, GNLANGUAGE));
        item->setData(base + month - 1);
    }
    connect(m_monthMenu.data(), &QMenu::triggered, this,
            [this](QAction* item) { monthCommand(item->data().toInt()); });
    // popup() returns at once; the choice arrives later through the triggered connection.
    m_monthMenu->popup(mapToGlobal(m_monthRect.bottomLeft()));
}

void PECALENDAR::EDITYEAR() {
    if (m_yearEdit)
        return;
    m_yearEdit = new PECALENDARSLE(this);
    m_yearEdit->setGeometry(m_yearRect.left(), m_yearRect.top(), m_yearRect.width() + 1,
                            m_yearRect.height());
    m_yearEdit->FocusSelect = 0;
    m_yearEdit->setPROCESSENTERKEY(true);
    m_yearEdit->setOBEYFOCUS(true);
    m_yearSpinner = new QSpinBox(this);
    m_yearSpinner->setObjectName(QStringLiteral("YEARSPINNER"));
    m_yearSpinner->setGeometry(m_yearEdit->geometry().right() + 1, m_yearRect.top(), 20, 20);
    // Years of the range's bounds, with a fixed limit where a bound is open. HANDLEYEARSLE checks
    // the typed text against the same limits.
    m_yearSpinner->setRange(m_range && m_range->MIN().isValid() ? m_range->MIN().year() : 1752,
                            m_range && m_range->MAX().isValid() ? m_range->MAX().year() : 2999);
    m_yearSpinner->setValue(m_current.year());
    // Starting point for the differences below. The value is set before connecting, so this first
    // setValue does not touch the edit.
    m_spinnerYear = m_yearSpinner->value();
    connect(m_yearSpinner.data(), &QSpinBox::valueChanged, this, [this](int value) {
        // The step is applied to the text, so a typed year is kept: with 2020 typed, the spinner
        // going from 2024 to 2025 gives 2021.
        const int delta = value - m_spinnerYear;
        m_spinnerYear = value;
        if (m_yearEdit)
            m_yearEdit->setText(QString::number(m_yearEdit->text().trimmed().toInt() + delta)
                                    .rightJustified(4, u'0'));
    });
    m_yearEdit->setText(QString::number(m_current.year()).rightJustified(4, u'0'));
    m_yearEdit->show();
    m_yearSpinner->show();
    m_yearEdit->setFocus();
}

void PECALENDAR::HANDLEYEARSLE() {
    if (!m_yearEdit)
        return;
    bool ok = false;
    const int year = m_yearEdit->text().trimmed().toInt(&ok);
    // A text that is no year within the spinner's range is ignored.
    if (ok && m_yearSpinner && year >= m_yearSpinner->minimum() && year <= m_yearSpinner->maximum())
        MOVEYEARS(year - m_current.year());
    m_yearEdit->hide();
    // Deleted later, because this may run inside the edit's own PROCESSENTER. Clearing the pointer
    // at once lets EDITYEAR open a new edit and makes a second call harmless.
    m_yearEdit->deleteLater();
    m_yearEdit = nullptr;
    if (m_yearSpinner) {
        m_yearSpinner->hide();
        m_yearSpinner->deleteLater();
        m_yearSpinner = nullptr;
    }
}

VELTOPECALENDAR::VELTOPECALENDAR(QWidget* owner, const QSize& size) : PECALENDAR(owner, size) {
    // Looks up the owner's method by name at each signal, so both settings can change at run time.
    // The method must be known to the meta-object and take no arguments; otherwise nothing is
    // called. It runs directly, that is, during the paint.
    connect(this, &PECALENDAR::highlighted, this, [this] {
        QObject* owner = parentWidget();
        if (!LALLOWFIREMETHOD || !owner)
            return;
        const QByteArray method = SONCALENDARCHANGEMETHOD.toLatin1();
        if (owner->metaObject()->indexOfMethod(method + "()") >= 0)
            QMetaObject::invokeMethod(owner, method.constData(), Qt::DirectConnection);
    });
}

// Leaves out the base class's closeWith; Enter and Escape still report to the owner, as
// keyPressEvent is inherited.
void VELTOPECALENDAR::mouseDoubleClickEvent(QMouseEvent*) {}
