/*
 * Paints a schedule grid of hours against days from a map of named properties instead of fixed
 * fields. The constructor seeds enough of them for a usable picture, the default settings lay the
 * program's look over that, and single properties can be changed at any time. paintEvent reads the
 * map afresh on each paint and keeps no copies, so a change needs only a repaint to show. The day
 * range is held apart from the map.
 */
#include "menus/controls/MultiDayView.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

#include "core/Globals.h"

namespace {

// A property that was never set arrives as an invalid variant, which reads as an empty name and
// size 0; it then gives Sans Serif at 8 points. The size check also keeps zero and negative sizes
// from setPointSize, which accepts only positive ones.
QFont fontOf(const QVariant& name, const QVariant& size) {
    QFont f(name.toString().isEmpty() ? QStringLiteral("Sans Serif") : name.toString());
    f.setPointSize(size.toInt() > 0 ? size.toInt() : 8);
    return f;
}

constexpr int kHours = 24;
// The start is included and the end is not: rows 8 to 17 are prime, and the row beginning at 18:00
// is already non-prime.
constexpr int kPrimeFrom = 8;
constexpr int kPrimeTo = 18;

} // namespace

// These values let the widget paint before VELTODEFAULTSETTINGS is called. DISPLAYALLDAY is not
// among them and reads as false, so there is no all-day row until it is set.
VELTOMDAYS::VELTOMDAYS(QWidget* parent) : QWidget(parent) {
    // The control's own day names until the defaults say otherwise.
    SETPROPERTY(QStringLiteral("DAYNAMES"),
                QStringLiteral("Sunday;Monday;Tuesday;Wednesday;Thursday;Friday;Saturday"));
    SETPROPERTY(QStringLiteral("TIMETEXTWIDTH"), 50);
    SETPROPERTY(QStringLiteral("HEADERHEIGHT"), 20);
    SETPROPERTY(QStringLiteral("PRIMETIMECOLOR"), QColor(255, 255, 255));
    SETPROPERTY(QStringLiteral("NONPRIMECOLOR"), QColor(245, 245, 245));
    SETPROPERTY(QStringLiteral("ALLDAYBACKCOLOR"), QColor(211, 211, 211));
    SETPROPERTY(QStringLiteral("HEADERBACKCOLOR"), QColor(230, 230, 230));
    SETPROPERTY(QStringLiteral("HEADERBACKCOLORTO"), QColor(230, 230, 230));
    SETPROPERTY(QStringLiteral("BORDERCOLOR"), QColor(192, 192, 192));
    setMinimumSize(200, 200);
}

// Stores the name in capitals, as PROPERTY looks it up, so callers may use any case. update() only
// schedules a paint, so a run of calls does not paint once per call.
void VELTOMDAYS::SETPROPERTY(const QString& name, const QVariant& value) {
    m_properties.insert(name.toUpper(), value);
    update();
}

void VELTOMDAYS::setDays(const QDate& first, int count) {
    m_first = first;
    // paintEvent divides the width by this count, so zero and negative counts become 1.
    m_count = std::max(1, count);
    update();
}

// Overwrites the listed names, so an owner's own values for them must be set after this call.
// Names outside the table, such as TIMEBORDER, keep what they had.
void VELTOMDAYS::VELTODEFAULTSETTINGS() {
    const QVariantMap values{
        {QStringLiteral("TIMEDEFINITION"), 1},
        {QStringLiteral("TIMETYPE"), 1},
        {QStringLiteral("TIMETEXTWIDTH"), 100},
        {QStringLiteral("MILITARYTIME"), true},
        {QStringLiteral("MONTHNAMES"), QString()},
        {QStringLiteral("DATEFORMAT"), QStringLiteral("D n M")},
        {QStringLiteral("DISPLAYALLDAY"), true},
        {QStringLiteral("TASKBARS"), true},
        {QStringLiteral("TASKBARWIDTH"), 6},
        {QStringLiteral("CUSTOMMENU"), true},
        {QStringLiteral("FONTNAME"), QStringLiteral("MS Sans Serif")},
        {QStringLiteral("FONTSIZE"), 8},
        {QStringLiteral("PRIMETIMECOLOR"), QColor(244, 244, 244)},
        {QStringLiteral("NONPRIMECOLOR"), QColor(235, 235, 235)},
        {QStringLiteral("ALLDAYBACKCOLOR"), QColor(172, 168, 153)},
        {QStringLiteral("HEADERHEIGHT"), 20},
        {QStringLiteral("ALLDAYHEIGHT"), 10},
        {QStringLiteral("SELECTEDFORECOLOR"), QColor(0, 0, 0)},
        {QStringLiteral("SELECTEDBACKCOLOR"), QColor(230, 230, 230)},
        {QStringLiteral("BORDERTYPE"), 3},
        {QStringLiteral("BORDERCOLOR"), QColor(192, 192, 192)},
        {QStringLiteral("HOURFONTNAME"), QStringLiteral("MS Sans Serif")},
        {QStringLiteral("HOURFONTSIZE"), 10},
        {QStringLiteral("TIMEFILLTYPE"), 3},
        {QStringLiteral("TIMEFONTNAME"), QStringLiteral("MS Sans Serif")},
        {QStringLiteral("TIMEFONTSIZE"), 10},
        {QStringLiteral("HEADERLINEBREAK"), true},
        {QStringLiteral("HEADERFILLTYPE"), 2},
        {QStringLiteral("HEADERFONTNAME"), QStringLiteral("MS Sans Serif")},
        {QStringLiteral("HEADERFONTSIZE"), 8},
        {QStringLiteral("HEADERBACKCOLOR"), QColor(190, 190, 190)},
        {QStringLiteral("HEADERBACKCOLORTO"), QColor(255, 255, 255)},
        {QStringLiteral("TITLEDATE"), false},
        {QStringLiteral("TITLELINEBREAK"), true},
        {QStringLiteral("TITLEPOSITION"), 0},
        {QStringLiteral("TITLEFILLTYPE"), 3},
        {QStringLiteral("TITLEFONTNAME"), QStringLiteral("MS Sans Serif")},
        {QStringLiteral("TITLEFONTSIZE"), 8},
        {QStringLiteral("TITLETEXT"), QString()},
    };
    // Goes straight into the map without SETPROPERTY's change to capitals, so the names in the
    // table must be written in capitals or PROPERTY will not find them.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        m_properties.insert(it.key(), it.value());
    if (!(GLFORCEENGLISH && GNLANGUAGE != LANGUAGE_GREEK))
        m_properties.insert(
            QStringLiteral("DAYNAMES"),
            QStringLiteral("Κυριακή;Δευτέρα;Τρίτη;Τετάρτη;Πέμπτη;Παρασκευή;Σάββατο"));
    update();
}

// Width 0 makes paintEvent leave out the hour labels and start the first day at the left edge.
// Call it after VELTODEFAULTSETTINGS, which sets the width back to 100. The button colour is read
// once here and does not follow a later palette change.
void VELTOMDAYS::VELTOHIDETIMEBAR() {
    const QColor face = palette().color(QPalette::Button);
    SETPROPERTY(QStringLiteral("TIMEBORDER"), 1);
    SETPROPERTY(QStringLiteral("TIMETEXTWIDTH"), 0);
    for (const char* name : {"SELECTEDFORECOLOR", "TIMEFORECOLOR", "TIMEBACKCOLOR",
                             "TIMEBACKCOLORTO", "SELECTEDTIMECOLOR"})
        SETPROPERTY(QString::fromLatin1(name), face);
}

// With the constructor's names, Wednesday 5 March gives 3 % 7 = 3 and "Wednesday 5/3"; a Sunday
// gives 7 % 7 = 0, the first name. DAYNAMES must therefore hold its names in that order, separated
// by semicolons.
QString VELTOMDAYS::headerText(const QDate& day) const {
    const QStringList names =
        PROPERTY(QStringLiteral("DAYNAMES")).toString().split(QLatin1Char(';'));
    // Qt counts Monday as 1 and Sunday as 7; the names start with Sunday.
    const int index = day.dayOfWeek() % 7;
    // A list with too few names leaves the name empty instead of reading past its end; the day and
    // month still show.
    const QString name = index < names.size() ? names.at(index) : QString();
    return name + QLatin1Char(' ') + QString::number(day.day()) + QLatin1Char('/') +
           QString::number(day.month());
}

// Later steps paint over earlier ones: background, hour rows, all-day band, then each day's header
// and its dividing line, which must come after the rows to stay visible across them.
void VELTOMDAYS::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int timeWidth = PROPERTY(QStringLiteral("TIMETEXTWIDTH")).toInt();
    const int headerHeight = PROPERTY(QStringLiteral("HEADERHEIGHT")).toInt();
    // The row is twice ALLDAYHEIGHT but at least 10 pixels: the default 10 gives 20, and a missing
    // value gives 10. When the row is switched off it takes no space.
    const int allDayHeight =
        PROPERTY(QStringLiteral("DISPLAYALLDAY")).toBool()
            ? std::max(10, PROPERTY(QStringLiteral("ALLDAYHEIGHT")).toInt() * 2)
            : 0;
    const QColor prime = PROPERTY(QStringLiteral("PRIMETIMECOLOR")).value<QColor>();
    const QColor nonPrime = PROPERTY(QStringLiteral("NONPRIMECOLOR")).value<QColor>();
    const QColor border = PROPERTY(QStringLiteral("BORDERCOLOR")).value<QColor>();
    const int top = headerHeight + allDayHeight;
    // Kept as a fraction so the rows fill the height: at 500 pixels with a 20 pixel header and a
    // 20 pixel all-day row, 460 / 24 is about 19.17, where whole pixels would leave 4 unused at
    // the bottom.
    const double hourHeight = double(height() - top) / kHours;
    const double dayWidth = double(width() - timeWidth) / m_count;

    p.fillRect(rect(), palette().color(QPalette::Base));
    for (int h = 0; h < kHours; ++h) {
        const QRectF row(timeWidth, top + h * hourHeight, width() - timeWidth, hourHeight);
        p.fillRect(row, h >= kPrimeFrom && h < kPrimeTo ? prime : nonPrime);
        // A missing or unreadable BORDERCOLOR gives an invalid colour, for which light grey stands
        // in.
        p.setPen(border.isValid() ? border : Qt::lightGray);
        p.drawLine(row.topLeft(), row.topRight());
        if (timeWidth > 0) {
            p.setFont(fontOf(PROPERTY(QStringLiteral("TIMEFONTNAME")),
                             PROPERTY(QStringLiteral("TIMEFONTSIZE"))));
            p.setPen(palette().color(QPalette::WindowText));
            // The 4 pixels keep the right-aligned text off the grid. Hours are padded to two
            // digits, so 8 reads "08:00".
            p.drawText(QRectF(0, row.top(), timeWidth - 4, hourHeight),
                       Qt::AlignRight | Qt::AlignTop,
                       QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')));
        }
    }
    if (allDayHeight > 0)
        p.fillRect(QRectF(timeWidth, headerHeight, width() - timeWidth, allDayHeight),
                   PROPERTY(QStringLiteral("ALLDAYBACKCOLOR")).value<QColor>());
    // The hour labels may have left their own font in the painter, so the header font is set after
    // them.
    p.setFont(fontOf(PROPERTY(QStringLiteral("HEADERFONTNAME")),
                     PROPERTY(QStringLiteral("HEADERFONTSIZE"))));
    for (int d = 0; d < m_count; ++d) {
        const QRectF head(timeWidth + d * dayWidth, 0, dayWidth, headerHeight);
        // Runs from top to bottom of the header; equal start and end colours, as the constructor
        // sets, give a flat fill.
        QLinearGradient fill(head.topLeft(), head.bottomLeft());
        fill.setColorAt(0, PROPERTY(QStringLiteral("HEADERBACKCOLOR")).value<QColor>());
        fill.setColorAt(1, PROPERTY(QStringLiteral("HEADERBACKCOLORTO")).value<QColor>());
        p.fillRect(head, fill);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(head, Qt::AlignCenter, headerText(m_first.addDays(d)));
        p.setPen(border.isValid() ? border : Qt::lightGray);
        // Drawn at the left edge of each day over the full height, so the last day gets no line at
        // its right.
        p.drawLine(QPointF(head.left(), 0), QPointF(head.left(), height()));
    }
}
