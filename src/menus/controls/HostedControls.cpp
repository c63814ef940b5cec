/*
 * Sets up a link-like label, an animated picture, a calendar and a clock on top of plain Qt
 * widgets. The link label applies its default look in its constructor; the calendar and the clock
 * get theirs when their init or default-settings call is made. Both take their starting value from
 * practiceNow(). The label and the clock get their background from one helper that reads the
 * application palette.
 */
#include "menus/controls/HostedControls.h"

#include <QApplication>
#include <QMouseEvent>
#include <QMovie>
#include <QPalette>
#include <QTextCharFormat>

#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/ClassRegistry.h"
#include "core/PracticeTime.h"

TOLVARIN_REGISTER_CLASS(VELTOANIMATEDGIF, QLabel, QWidget)
TOLVARIN_REGISTER_CLASS(VELTODBIHYPERLINK, QLabel, QWidget)

namespace {
// Reads the colour from the application palette, not the widget's own, so repeated calls do not
// build on colours set earlier. Window and Base both get it, because a label paints its background
// from one and an edit field from the other.
void setBackground(QWidget* w, QPalette::ColorRole role) {
    QPalette p = w->palette();
    const QColor colour = QApplication::palette().color(role);
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
    // Without this a plain label leaves its background to its parent and the Window colour would
    // not show.
    w->setAutoFillBackground(true);
}
} // namespace

VELTODBIHYPERLINK::VELTODBIHYPERLINK(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    VELTODEFAULTSETTINGS();
}

void VELTODBIHYPERLINK::VELTODEFAULTSETTINGS(const QString& text, bool windowBackground) {
    // The default argument is a null string and keeps the present caption; an empty but non-null
    // string clears it.
    if (!text.isNull())
        setText(text);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    // setBackground copies the widget's palette afterwards, so the link colour set here survives
    // it.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::Link));
    setPalette(p);
    setBackground(this, windowBackground ? QPalette::Base : QPalette::Button);
}

QColor VELTODBIHYPERLINK::backgroundColour() const {
    return palette().color(QPalette::Window);
}

// The click counts on release, and only inside the label: pressing and then dragging off before
// letting go emits nothing.
void VELTODBIHYPERLINK::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

VELTOANIMATEDGIF::VELTOANIMATEDGIF(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
}

// The new movie is checked before the old one is touched, so a failed load leaves the earlier
// animation in place. A successful load does not start it; VELTOSTART does.
bool VELTOANIMATEDGIF::VELTOANIMATEDGIFINIT(const QString& fileName) {
    auto* movie = new QMovie(fileName, QByteArray(), this);
    if (!movie->isValid()) {
        delete movie;
        const bool english = GLFORCEENGLISH || GNLANGUAGE != LANGUAGE_GREEK;
        MSGBOX(english ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"),
               english ? QStringLiteral("A problem occured in creating the animated gif")
                       : QStringLiteral("Πρόβλημα με τη δημιουργία του animated gif"),
               QStringLiteral("*"), QStringLiteral("O"), 1, true);
        return false;
    }
    delete m_movie;
    m_movie = movie;
    setMovie(m_movie);
    return true;
}

// Works without a loaded movie too: the label shows and LISPLAYING turns true, so the flag tells
// what was asked for, not that frames are running.
void VELTOANIMATEDGIF::VELTOSTART() {
    show();
    if (m_movie)
        m_movie->start();
    m_playing = true;
}

void VELTOANIMATEDGIF::VELTOSTOP() {
    if (m_movie)
        m_movie->stop();
    hide();
    m_playing = false;
}

VELTODBIDATE::VELTODBIDATE(QWidget* parent) : QCalendarWidget(parent) {}

bool VELTODBIDATE::VELTODBIDATEINIT() {
    VELTODEFAULTSETTINGS();
    return true;
}

void VELTODBIDATE::VELTODEFAULTSETTINGS() {
    const bool english = GLFORCEENGLISH;
    setFirstDayOfWeek(Qt::Monday);
    setGridVisible(true);
    m_monthNames = (english ? QStringLiteral("Jan;Feb;Mar;Apr;May;Jun;Jul;Aug;Sep;Oct;Nov;Dec")
                            : QStringLiteral("Ιαν;Φεβ;Μαρ;Απρ;Μαι;Ιουν;Ιουλ;Αυγ;Σεπ;Οκτ;Νοε;Δεκ"))
                       .split(QLatin1Char(';'));
    m_dayHeader = (english ? QStringLiteral("M;T;W;T;F;S;S") : QStringLiteral("Δ;Τ;Τ;Π;Π;Σ;Κ"))
                      .split(QLatin1Char(';'));
    m_todayText = english ? QStringLiteral("Today") : QStringLiteral("Σήμερα");
    // The picker's own names come from its locale; the day headers are the
    // one-letter forms above.
    setLocale(QLocale(english ? QLocale::English : QLocale::Greek));
    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
    SETDATE(QDate());
}

void VELTODBIDATE::SETDATE(const QDate& date) {
    const QDate shown = date.isValid() ? date : practiceNow().date();
    setSelectedDate(shown);
    // Set separately so that a calendar paged to another month comes back even when the selected
    // date stays the same.
    setCurrentPage(shown.year(), shown.month());
}

VELTODBICLOCK::VELTODBICLOCK(QWidget* parent) : QTimeEdit(parent) {}

bool VELTODBICLOCK::VELTODBICLOCKINIT() {
    VELTODEFAULTSETTINGS();
    return true;
}

void VELTODBICLOCK::VELTODEFAULTSETTINGS() {
    setReadOnly(true);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setDisplayFormat(QStringLiteral("HH:mm:ss")); // seconds shown, no AM/PM
    setTime(practiceNow().time());
    VELTOSETCOLORFORTABPAGE();
}

void VELTODBICLOCK::VELTOSETCOLORFORTABPAGE() {
    setBackground(this, QPalette::Base);
}

// Overwrites the same palette roles as VELTOSETCOLORFORTABPAGE, so the last call wins. The default
// settings choose the tab page colour; call this after them.
void VELTODBICLOCK::VELTOSETCOLORFORWINDOW() {
    setBackground(this, QPalette::Button);
}
