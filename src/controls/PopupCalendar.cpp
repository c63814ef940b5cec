/*
 * Pairs a date edit with a small button that opens a modal month popup, and writes the picked day
 * back into the edit. The button's left release calls GETCALENDAR with the edit's parsed date; the
 * popup shows one month, held in NMONTH and NYEAR, and the arrow handlers change these and
 * repaint. Painting and clicking both rebuild the same day boxes from that month, so a click hits
 * the day that is drawn there. The result travels through DRETDATE, which a null date marks as
 * cancelled.
 */
#include "controls/PopupCalendar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "controls/ControlPictures.h"
#include "controls/DateTimeFunctions.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "core/PracticeTime.h"
#include "core/RuntimeDefaults.h"
#include "gui/DialogResource.h"

namespace {
constexpr int kColumnStep = 25;
constexpr int kRowStep = 20;
} // namespace

// The button is a child of the owner, not of the edit, because it sits outside the edit's
// rectangle and a child would be clipped there. Only an edit without an owner holds the button
// itself.
CALENDARSLE::CALENDARSLE(QWidget* owner) : QLineEdit(owner) {
    OCALENDARPB = new CALENDARPB(owner ? owner : this, this);
    connect(this, &QLineEdit::textChanged, this, &CALENDARSLE::changed);
    placeButton();
}

CALENDARSLE::~CALENDARSLE() {
    // A button parented to the owner would outlive the edit and keep a pointer to it, so it is
    // deleted here. One parented to the edit is left to Qt's deletion of children.
    if (OCALENDARPB && OCALENDARPB->parent() != this)
        delete OCALENDARPB;
}

QVariant CALENDARSLE::controlValue() const {
    return parseAppDate(text().trimmed());
}

void CALENDARSLE::setControlValue(const QVariant& value) {
    setText(formatAppDate(value.toDate()));
}

void CALENDARSLE::placeButton() {
    if (!OCALENDARPB)
        return;
    // The position is in the owner's coordinates. An edit at x 10, 80 wide and 20 high gets a 21
    // by 21 button at x 92.
    OCALENDARPB->setGeometry(x() + width() + 2, y(), height() + 1, height() + 1);
}

void CALENDARSLE::showEvent(QShowEvent* event) {
    QLineEdit::showEvent(event);
    if (OCALENDARPB)
        OCALENDARPB->show();
}

void CALENDARSLE::hideEvent(QHideEvent* event) {
    QLineEdit::hideEvent(event);
    // Qt also sends a hide event when the window is minimized, while isVisible() stays true; the
    // button is then left alone.
    if (OCALENDARPB && !isVisible())
        OCALENDARPB->hide();
}

void CALENDARSLE::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && OCALENDARPB) {
        OCALENDARPB->setEnabled(isEnabled());
        if (isEnabled())
            OCALENDARPB->show();
    }
}

void CALENDARSLE::moveEvent(QMoveEvent* event) {
    QLineEdit::moveEvent(event);
    placeButton();
}

void CALENDARSLE::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeButton();
}

CALENDARPB::CALENDARPB(QWidget* owner, CALENDARSLE* edit) : QPushButton(owner), OCALENDARSLE(edit) {
    setObjectName(QStringLiteral("CALENDARPB"));
    // Without a focus policy, pressing the button leaves the focus where it was.
    setFocusPolicy(Qt::NoFocus);
    const QIcon picture = controlPicture(QStringLiteral("CALENDAR"));
    if (picture.isNull())
        setText(QStringLiteral("..."));
    else
        setIcon(picture);
}

void CALENDARPB::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QDate chosen =
            GETCALENDAR(parentWidget(), OCALENDARSLE->controlValue().toDate(),
                        OCALENDARSLE->mapToGlobal(OCALENDARSLE->rect().bottomLeft()));
        // A null date, from Cancel or from an empty edit closed without a choice, leaves the text
        // as it is.
        if (chosen.isValid()) {
            OCALENDARSLE->setControlValue(chosen);
            OCALENDARSLE->setFocus();
        }
    }
    QPushButton::mouseReleaseEvent(event);
}

POPUPCALENDAR::POPUPCALENDAR(QWidget* parent, const QDate& date) : QDialog(parent) {
    DialogResource::build(this, QStringLiteral("DG_CALENDAR"));
    setObjectName(QStringLiteral("DG_CALENDAR"));
    setWindowTitle(QString());
    const std::pair<const char*, void (POPUPCALENDAR::*)()> buttons[] = {
        {"MINUSAYEAR", &POPUPCALENDAR::MINUSAYEAR},
        {"MINUSAMONTH", &POPUPCALENDAR::MINUSAMONTH},
        {"PLUSAMONTH", &POPUPCALENDAR::PLUSAMONTH},
        {"PLUSAYEAR", &POPUPCALENDAR::PLUSAYEAR}};
    const char* tips[] = {"Προηγούμενος Χρόνος", "Προηγούμενος Μήνας", "Επόμενoς Μήνας",
                          "Επόμενος Χρόνος"};
    int i = 0;
    for (const auto& [name, handler] : buttons) {
        if (auto* b = DialogResource::control<QPushButton>(this, QString::fromLatin1(name))) {
            connect(b, &QPushButton::clicked, this, handler);
            b->setToolTip(QString::fromUtf8(tips[i]));
        }
        // Counts on even when the dialog has no such button, so that tips and names stay in step.
        ++i;
    }
    // Keeps the date as given, even when null, so that closing without a choice does not turn an
    // empty field into today. Only DCURRENT, the marked day, falls back to today.
    DRETDATE = date;
    DCURRENT = date.isValid() ? date : practiceNow().date();
    NMONTH = DCURRENT.month();
    NYEAR = DCURRENT.year();
    PAINTCAPTION();
}

void POPUPCALENDAR::PAINTCAPTION() {
    const QString month = GLFORCEENGLISH ? englishMonthName(NMONTH) : GRTOCMONTH(NMONTH);
    setWindowTitle(month + u' ' + QString::number(NYEAR));
    update();
}

void POPUPCALENDAR::MINUSAYEAR() {
    --NYEAR;
    PAINTCAPTION();
}

void POPUPCALENDAR::PLUSAYEAR() {
    ++NYEAR;
    PAINTCAPTION();
}

void POPUPCALENDAR::MINUSAMONTH() {
    // Going back from January 2024 gives month 0, which becomes December 2023.
    if (--NMONTH < 1) {
        NMONTH = 12;
        --NYEAR;
    }
    PAINTCAPTION();
}

void POPUPCALENDAR::PLUSAMONTH() {
    if (++NMONTH > 12) {
        NMONTH = 1;
        ++NYEAR;
    }
    PAINTCAPTION();
}

void POPUPCALENDAR::PB_CANCEL() {
    DRETDATE = QDate();
    done(QDialog::Rejected);
}

// Lays out one box per day. The first day's number less one is its column: 1 is the Sunday column,
// and 4 starts three columns, or 75 pixels, to the right. Without a DAY1 label, left is 19 and y
// is 36, so that day 1 has its box at (89, 34).
void POPUPCALENDAR::buildBoxes() {
    const int days = DAYSINMONTH(NMONTH, NYEAR);
    const QLabel* sunday = DialogResource::control<QLabel>(this, QStringLiteral("DAY1"));
    const int left = (sunday ? sunday->x() : 10) + 9;
    int y = (sunday ? sunday->geometry().bottom() : 30) + 6;
    int x = left + (_FIRSTDAYOFMONTH(NMONTH, NYEAR) - 1) * kColumnStep;
    ADAYBOXES.resize(days);
    for (int day = 1; day <= days; ++day) {
        ADAYBOXES[day - 1] = QRect(x - 5, y - 2, 15, 17);
        x += kColumnStep;
        // The next week starts a new row in the Sunday column.
        if (day < days && ISITASUNDAY(day + 1, NMONTH, NYEAR)) {
            y += kRowStep;
            x = left;
        }
    }
}

void POPUPCALENDAR::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // Rebuilt at each paint, since the arrows change only the month and year and then ask for a
    // repaint.
    buildBoxes();
    QPainter painter(this);
    const QFontMetrics metrics(font());
    for (int day = 1; day <= ADAYBOXES.size(); ++day) {
        const QDate date(NYEAR, NMONTH, day);
        const QRect box = ADAYBOXES.at(day - 1);
        const int x = box.left() + 5;
        QColor colour = weekdayNumber(date) == 1 ? QColor(Qt::red) : QColor(Qt::black);
        // Dark lines at the left and top and light ones at the right and bottom make the current
        // day look sunken. Its blue replaces the red of a Sunday.
        if (date == DCURRENT) {
            painter.setPen(Qt::black);
            painter.drawLine(box.bottomLeft(), box.topLeft());
            painter.drawLine(box.topLeft(), box.topRight());
            painter.setPen(Qt::white);
            painter.drawLine(box.bottomLeft(), box.bottomRight());
            painter.drawLine(box.bottomRight(), box.topRight());
            colour = Qt::blue;
        }
        painter.setPen(colour);
        // The offsets undo the box's margins of 5 and 2. The point is the text's baseline, hence
        // the ascent; two-digit days start 3 pixels further left to stay centred.
        painter.drawText(QPoint(day < 10 ? x : x - 3, box.top() + 2 + metrics.ascent()),
                         QString::number(day));
    }
}

void POPUPCALENDAR::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    QDialog::mousePressEvent(event);
    // Boxes are 15 by 17 in steps of 25 by 20, so they do not overlap and the first hit is the
    // only one. A click between them leaves the popup open.
    buildBoxes();
    for (int i = 0; i < ADAYBOXES.size(); ++i) {
        if (ADAYBOXES.at(i).contains(at)) {
            DRETDATE = QDate(NYEAR, NMONTH, i + 1);
            done(QDialog::Accepted);
            return;
        }
    }
}

QDate GETCALENDAR(QWidget* owner, const QDate& date, const QPoint& point) {
    POPUPCALENDAR popup(owner, date);
    popup.move(point);
    runModal(popup);
    return popup.RETDATE();
}

TOLVARIN_REGISTER_CLASS(CALENDARSLE, QLineEdit, QWidget)
