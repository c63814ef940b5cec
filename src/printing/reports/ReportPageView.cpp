/*
 * Draws a column of report pages in a scroll area and keeps the scroll position, zoom and stored
 * page images in step. The layout rests on scale(), which gives screen pixels per printer unit,
 * and pageStep(), the distance between page tops; scroll ranges, hit tests and painting are worked
 * out from these two. paintEvent finds the pages that meet the viewport and takes their images
 * from pageImage, which paints only what m_painted lacks. A change of paper, zoom or layout must
 * empty m_painted first, then renew the scroll bars, then ask for a repaint.
 */
#include "printing/reports/ReportPageView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace {

constexpr int kGap = 12;          // screen pixels around and between the pages
constexpr int kPaintedPages = 6;  // pages kept painted at the zoom in use
constexpr double kMinFactor = 0.01;
constexpr double kMaxFactor = 10;

} // namespace

ReportPageView::ReportPageView(QWidget* parent) : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(20);
}

void ReportPageView::setPaper(const QRectF& paper, const QRectF& content, double dpi)
{
    m_paper = paper;
    m_content = content;
    // scale() divides by m_dpi at a custom zoom, so a resolution of zero or less is replaced here.
    m_dpi = dpi > 0 ? dpi : 1200;
    m_painted.clear();
    updateScrollBars();
    viewport()->update();
}

void ReportPageView::setPageCount(int pages, bool laidOutAgain)
{
    if (laidOutAgain)
        m_painted.clear();
    if (pages == m_pages && !laidOutAgain)
        return;
    m_pages = pages;
    updateScrollBars();
    viewport()->update();
    // The first page to arrive turns the current page from -1 to 0 without any scrolling, so
    // scrollContentsBy would not report it; m_lastCurrent keeps a change from being told twice.
    const int current = currentPage();
    if (current != m_lastCurrent) {
        m_lastCurrent = current;
        Q_EMIT currentPageChanged(current);
    }
}

void ReportPageView::setZoomMode(ZoomMode mode)
{
    m_mode = mode;
    m_painted.clear();
    updateScrollBars();
    viewport()->update();
    // Sent even when the mode is the same as before: a click on a fit button already checked
    // unchecks it, and the preview's showZoom then checks it again.
    Q_EMIT zoomChanged();
}

double ReportPageView::zoomFactor() const
{
    // The inverse of the last line of scale(): at 0.1 pixels per unit, 1200 dpi and a 96 dpi
    // screen, a fitted page has the factor 0.1 * 1200 / 96 = 1.25.
    return m_mode == ZoomMode::Custom ? m_factor : scale() * m_dpi / logicalDpiX();
}

void ReportPageView::setZoomFactor(double factor)
{
    // Read before m_factor changes, because currentPage divides the scroll value by a page step
    // that depends on the zoom. showPage comes after updateScrollBars, since a scroll bar cuts a
    // value to its range.
    const int page = currentPage();
    m_factor = std::clamp(factor, kMinFactor, kMaxFactor);
    m_mode = ZoomMode::Custom;
    m_painted.clear();
    updateScrollBars();
    showPage(page);
    viewport()->update();
    Q_EMIT zoomChanged();
}

double ReportPageView::scale() const
{
    if (m_paper.isEmpty())
        return 1;
    // One gap is left free on each side. A viewport 1024 pixels wide and a paper of 10000 units
    // give (1024 - 24) / 10000 = 0.1; the lower bound of 1 keeps the scale positive in a tiny
    // window.
    const QSize room = viewport()->size() - QSize(2 * kGap, 2 * kGap);
    const double width = std::max(1, room.width()) / m_paper.width();
    switch (m_mode) {
    case ZoomMode::FitToWidth:
        return width;
    case ZoomMode::FitInView:
        return std::min(width, std::max(1, room.height()) / m_paper.height());
    case ZoomMode::Custom:
        break;
    }
    return m_factor * logicalDpiX() / m_dpi;
}

double ReportPageView::pageStep() const
{
    return m_paper.height() * scale() + kGap;
}

void ReportPageView::updateScrollBars()
{
    const double s = scale();
    const int contentWidth = int(std::ceil(m_paper.width() * s)) + 2 * kGap;
    // Each page brings the gap below it, and the last term is the gap above the first: three pages
    // of 1000 pixels need 3 * 1012 + 12 = 3048.
    const int contentHeight = int(std::ceil(m_pages * pageStep())) + kGap;
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

int ReportPageView::currentPage() const
{
    if (m_pages == 0)
        return -1;
    // The top gap is taken off so that page 0 starts at 0. With a step of 1012, a view 800 high
    // and a scroll value of 700, the middle is 1088 and the page is 1.
    const double middle = verticalScrollBar()->value() + viewport()->height() / 2.0 - kGap;
    return std::clamp(int(middle / pageStep()), 0, m_pages - 1);
}

void ReportPageView::showPage(int page)
{
    if (m_pages == 0)
        return;
    // Callers may pass a page before the first or after the last, as the preview's previous and
    // next buttons do; it becomes the nearest real one.
    page = std::clamp(page, 0, m_pages - 1);
    verticalScrollBar()->setValue(int(page * pageStep()));
}

QImage ReportPageView::pageImage(int page)
{
    const double s = scale();
    // Comparing the doubles exactly works because the same paper, view and zoom give the same
    // scale. A hit moves to the front, so the image dropped below is the one unused for longest.
    for (int i = 0; i < m_painted.size(); ++i)
        if (m_painted[i].page == page && m_painted[i].scale == s) {
            m_painted.move(i, 0);
            return m_painted.first().image;
        }
    // At least one pixel each way, since a QPainter cannot paint on an image without size.
    const QSize size(std::max(1, int(std::ceil(m_content.width() * s))),
                     std::max(1, int(std::ceil(m_content.height() * s))));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The image measures text as the printer does (its resolution), the
    // painter scaling the printer's units down to the screen's.
    const int dotsPerMeter = int(std::lround(m_dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    if (m_painter) {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.scale(s, s);
        m_painter(painter, page);
    }
    m_painted.prepend({page, s, image});
    while (m_painted.size() > kPaintedPages)
        m_painted.removeLast();
    return image;
}

void ReportPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    if (m_pages == 0 || m_paper.isEmpty())
        return;
    const double s = scale();
    const double step = pageStep();
    const double paperWidth = m_paper.width() * s;
    const double left = std::max(double(kGap), (viewport()->width() - paperWidth) / 2) - horizontalScrollBar()->value();
    const double top = kGap - verticalScrollBar()->value();
    // With a step of 1012, a scroll value of 2100 and a view 800 high, top is -2088: first is 2088
    // / 1012, rounded down to 2, and last is 2888 / 1012, also 2.
    const int first = std::max(0, int(std::floor(-top / step)));
    const int last = std::min(m_pages - 1, int(std::floor((viewport()->height() - top) / step)));
    for (int page = first; page <= last; ++page) {
        const QRectF paper(left, top + page * step, paperWidth, m_paper.height() * s);
        painter.fillRect(paper.translated(3, 3), palette().shadow());
        painter.fillRect(paper, Qt::white);
        // The image covers only the content rectangle, so it is moved in by the scaled margin.
        // Whole pixels let it be drawn without resampling.
        const QPointF origin = paper.topLeft() + (m_content.topLeft() - m_paper.topLeft()) * s;
        painter.drawImage(origin.toPoint(), pageImage(page));
    }
}

void ReportPageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const int page = currentPage();
    // A custom scale does not depend on the size of the view, so its images stay usable; a fitted
    // one changes with it.
    if (m_mode != ZoomMode::Custom)
        m_painted.clear();
    updateScrollBars();
    if (m_mode != ZoomMode::Custom && page >= 0)
        showPage(page);
    if (m_mode != ZoomMode::Custom)
        Q_EMIT zoomChanged();
}

void ReportPageView::scrollContentsBy(int, int)
{
    viewport()->update();
    const int current = currentPage();
    if (current != m_lastCurrent) {
        m_lastCurrent = current;
        Q_EMIT currentPageChanged(current);
    }
}

void ReportPageView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Home && event->modifiers() & Qt::ControlModifier) {
        showPage(0);
        return;
    }
    if (event->key() == Qt::Key_End && event->modifiers() & Qt::ControlModifier) {
        // Without pages this passes -1, which showPage ignores.
        showPage(m_pages - 1);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}
