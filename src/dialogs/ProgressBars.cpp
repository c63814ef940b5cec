/*
 * Drives two kinds of progress bar. The first turns a count of items into single steps of a
 * standard bar, with NTOTAL set by the caller; the second stores a fraction and its text, then
 * paints both in paintEvent. DRAWBAR and ADVANCEEWE process waiting events, so other handlers can
 * run before they return.
 */
#include "dialogs/ProgressBars.h"

#include <QCoreApplication>
#include <QPainter>
#include <cmath>

VELTOPROGRESSBAR::VELTOPROGRESSBAR(QWidget* owner) : QProgressBar(owner)
{
    setTextVisible(false);
    // SETUP comes first because RESET takes the range from NBARRANGE.
    SETUP();
    RESET();
}

void VELTOPROGRESSBAR::SETUP()
{
    NBARUNITSIZE = 1;
    NBARRANGE = 100;
}

void VELTOPROGRESSBAR::RESET()
{
    setRange(0, NBARRANGE);
    setValue(0);
    NCOUNTER = 0;
    NINTCOUNTER = 0;
}

void VELTOPROGRESSBAR::ADVANCEBAR()
{
    if (NTOTAL <= 0)
        return;
    if (NTOTAL < NBARRANGE)
        setRange(0, NTOTAL);
    ++NCOUNTER;
    // The 64-bit product avoids overflow, and the division rounds down. With NTOTAL 200, item 1
    // gives 0 and no step, item 2 gives 1 and one step. With NTOTAL 50 the range is 0 to 50 and
    // each item moves one step.
    NPERCENT = double(qint64(NCOUNTER) * 100 / NTOTAL);
    if (NINTCOUNTER < NPERCENT) {
        setValue(qMin(maximum(), value() + 1));
        ++NINTCOUNTER;
    }
}

qint32 VELTOPROGRESSBAR::ADVANCEEWE()
{
    setValue(qMin(maximum(), value() + NBARUNITSIZE));
    QCoreApplication::processEvents();
    return value();
}

VELTOPROGRESSBAREX::VELTOPROGRESSBAREX(QWidget* owner) : QWidget(owner)
{
    const QPalette p = palette();
    filledText = p.color(QPalette::Active, QPalette::HighlightedText);
    emptyText = p.color(QPalette::Active, QPalette::Highlight);
    filledBackground = p.color(QPalette::Active, QPalette::Highlight);
    emptyBackground = p.color(QPalette::Active, QPalette::Light);
    DRAWBAR(0);
}

bool VELTOPROGRESSBAREX::DRAWBAR(double fraction)
{
    m_fraction = fraction;
    m_text = QString::number(qRound(fraction * 100)) + QStringLiteral(" %");
    ++m_paints;
    update();
    QCoreApplication::processEvents();
    return true;
}

bool VELTOPROGRESSBAREX::DRAWBAR_OLD(quint32 steps)
{
    const auto taken = [this] {
        // Rounding to whole percents saves repaints: of 1000, position 4 still counts as 0, while
        // position 8 becomes 0.01 and is drawn.
        return NBARTOTAL == 0 ? 0.0 : std::round(double(NBARPOSITION) / NBARTOTAL * 100) / 100;
    };
    const double before = taken();
    NBARPOSITION = qMin<quint32>(NBARPOSITION + steps, NBARTOTAL);
    const double after = taken();
    if (after != before)
        DRAWBAR(after);
    return true;
}

void VELTOPROGRESSBAREX::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect all = rect();
    // At width 200 and fraction 0.25 the split is 50. The text is drawn twice, once per clip, so
    // its colour changes exactly there.
    const int split = all.left() + int(all.width() * qMin(1.0, qMax(0.0, m_fraction)));
    const QRect filled(all.left(), all.top(), split - all.left(), all.height());
    const QRect empty(split, all.top(), all.right() - split + 1, all.height());
    painter.fillRect(filled, filledBackground);
    painter.fillRect(empty, emptyBackground);
    painter.save();
    painter.setClipRect(filled);
    painter.setPen(filledText);
    painter.drawText(all, Qt::AlignCenter, m_text);
    painter.restore();
    painter.setClipRect(empty);
    painter.setPen(emptyText);
    painter.drawText(all, Qt::AlignCenter, m_text);
}
