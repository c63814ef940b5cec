// Lays a report out from its definition, its rows and its variables: onto a
// paged device (PDF writer or printer), page after page, or into a
// QTextDocument for the editable and exported forms.
//
// The pages are laid out by one walk, used alike to paint every page in turn
// and, for a preview, to find where each page begins as the rows come (no
// painting) and to paint one page on its own: a preview's pages are the
// printed pages.
#pragma once

#include <QFont>
#include <QHash>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <memory>

#include "platform/report/ReportDefinition.h"

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QTextDocument;

namespace report {

class CellMeasure;

// The rows a report shows: column names and one value list per row.
struct ReportData {
    QStringList columns;
    QVector<QVariantList> rows;
};

class ReportRenderer {
public:
    // Variable names are compared ignoring case. `data` is read as it grows
    // (a preview's rows come while the first pages show).
    ReportRenderer(const ReportDefinition& definition, const ReportData& data, const QVariantMap& variables);
    ~ReportRenderer();

    // Paints every page on the device, whose first page is open; starts each
    // further page itself. The number of pages, or 0 with `error` set when a
    // expression could not be evaluated.
    int paint(QPagedPaintDevice& device, QString* error);
    // The same content as one flowing document (no page header or footer repeats).
    std::unique_ptr<QTextDocument> document(QString* error);

    // Page by page, for a preview. begin() sizes the page and its fonts for
    // `device` (the printer the pages are for; it outlives the renderer).
    // measureRows() takes the rows the data holds beyond those measured (at
    // most `count` of them, all when negative): their cells' texts and
    // widths, the columns fitted to them; a column that has to widen lays the
    // pages out anew. layOut() finds where the pages begin
    // as far as the measured rows reach; `last` when no row is to come, which
    // ends the last page with the closing lines. False with `error` when an
    // expression could not be evaluated.
    bool begin(QPaintDevice& device, QString* error);
    bool measureRows(QString* error, int count = -1);
    bool layOut(bool last, QString* error);
    // The pages laid out whole so far (all of them once the last is laid out).
    int pageCount() const;
    int measuredRows() const { return m_measured; }
    int heldRows() const { return int(m_data.rows.size()); }
    bool ended() const { return m_ended; }
    // How often the pages were laid out anew for a wider column.
    int relayouts() const { return m_relayouts; }
    // Paints page `page` (from 0) at the painter's origin, in the device's
    // units, fonts sized for the painter's device (one of the device's
    // resolution: the preview paints into an image of that resolution, scaled).
    void paintPage(QPainter& painter, int page, QString* error) const;

private:
    // Where a page begins: a row and how far into it (0 its group header,
    // 1 its cells, 2 + k its k-th detail line), or past the rows the k-th
    // closing line; with the group the rows before it were in.
    struct Position {
        int row = 0;
        int step = 0;
        QString lastGroup;
    };
    enum class Walk { Full, Open, End };
    Walk walkPage(int page, const Position& at, bool last, QPainter* painter, Position* next, QString* error) const;
    double rowHeight(int row) const;
    bool fitColumns();

    QVariant value(const Expression& expr, int row, int page, QString* error) const;
    QString text(const Expression& expr, int row, int page, QString* error) const;
    bool shown(const ReportLine& line, int row, int page, QString* error) const;

    const ReportDefinition& m_def;
    const ReportData& m_data;
    QHash<QString, int> m_columnIndex;
    QHash<QString, QVariant> m_variables;

    // The page, set by begin().
    QPaintDevice* m_device = nullptr;
    QRectF m_area;
    QFont m_font, m_bold, m_titleFont;
    double m_mm = 0, m_textHeight = 0, m_lineHeight = 0, m_titleHeight = 0, m_gap = 0, m_bottom = 0;
    QStringList m_captions;
    QVector<double> m_shares, m_minimums, m_widths, m_x;
    double m_captionHeight = 0;
    std::unique_ptr<CellMeasure> m_measure;
    // Each measured row's cell texts and their widths on one line, row after row.
    int m_measured = 0;
    QVector<QString> m_cells;
    QVector<double> m_cellWidths;
    mutable QVector<double> m_rowHeights; // below 0 until worked out for the columns' widths
    QVector<Position> m_pageStarts;       // of the pages laid out, the last one perhaps open
    bool m_ended = false;
    int m_relayouts = 0;
};

} // namespace report
