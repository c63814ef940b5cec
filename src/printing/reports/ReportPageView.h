// The pages of a report preview, one under the other on a grey ground, each
// painted only while it is in view (from a small store of painted pages):
// a preview of any length costs the pages looked at. The pages are told
// by their number as the report's layout makes them; each is painted by the
// caller's function into an image of the printer's resolution, scaled to the
// zoom, so it shows what the printer gets.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QList>
#include <QRectF>
#include <functional>

class ReportPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { FitToWidth, FitInView, Custom };
    // Paints page `page` (from 0) at the painter's origin, in printer units.
    using PagePainter = std::function<void(QPainter& painter, int page)>;

    explicit ReportPageView(QWidget* parent = nullptr);

    // The paper and the part of it the report draws on, in printer units of
    // `dpi` dots per inch.
    void setPaper(const QRectF& paper, const QRectF& content, double dpi);
    void setPagePainter(PagePainter painter) { m_painter = std::move(painter); }
    // The pages there are now; `laidOutAgain` when those shown before changed.
    void setPageCount(int pages, bool laidOutAgain = false);
    int pageCount() const { return m_pages; }

    ZoomMode zoomMode() const { return m_mode; }
    void setZoomMode(ZoomMode mode);
    // 1 shows the page at its size on paper.
    double zoomFactor() const;
    void setZoomFactor(double factor);

    // The page in view (from 0): the one across the middle of the view.
    int currentPage() const;
    void showPage(int page);

Q_SIGNALS:
    void zoomChanged();
    void currentPageChanged(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Screen pixels per printer unit.
    double scale() const;
    double pageStep() const; // a page and the gap below it, in screen pixels
    void updateScrollBars();
    QImage pageImage(int page);

    PagePainter m_painter;
    QRectF m_paper;
    QRectF m_content;
    double m_dpi = 1200;
    int m_pages = 0;
    ZoomMode m_mode = ZoomMode::FitToWidth;
    double m_factor = 1;
    int m_lastCurrent = -1;
    struct Painted {
        int page;
        double scale;
        QImage image;
    };
    QList<Painted> m_painted; // the newest first
};
