/*
 * Turns a report definition and its rows into pages on a paint device, or into one flowing text
 * document. For pages, begin sets the geometry and must come first; measureRows then evaluates
 * cells and widens columns, layOut finds where pages start, and paintPage draws one; paint does it
 * all in one go. Layout and painting share walkPage, which draws only when given a painter, so
 * both break at the same places. Expressions go through value, which keeps the first error in the
 * caller's string; that string must start empty, since later steps stop when it holds text.
 */
#include "platform/report/ReportRenderer.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QVariant>

#include "platform/report/ReportColumnLayout.h"

namespace report {

ReportRenderer::ReportRenderer(const ReportDefinition& definition, const ReportData& data,
                               const QVariantMap& variables)
    : m_def(definition), m_data(data)
{
    // Both maps are keyed in upper case and searched by exact match, so value expects names to
    // arrive upper-cased.
    for (int i = 0; i < data.columns.size(); ++i)
        m_columnIndex.insert(data.columns[i].toUpper(), i);
    for (auto it = variables.begin(); it != variables.end(); ++it)
        m_variables.insert(it.key().toUpper(), it.value());
}

// Looks a name up among the row's columns, then the variables, then PAGENO, RECNO and RECCOUNT, so
// a column or variable of the same name hides those numbers. Outside the rows, as with row -1 for
// an empty report, no column is seen.
QVariant ReportRenderer::value(const Expression& expr, int row, int page, QString* error) const
{
    const auto lookup = [&](const QString& name, bool* found) -> QVariant {
        *found = true;
        if (row >= 0 && row < m_data.rows.size()) {
            auto it = m_columnIndex.constFind(name);
            // A qualified name is tried whole first, then by the part after its last dot:
            // ASTHEN.ACODE finds a column ACODE when there is no column ASTHEN.ACODE.
            if (it == m_columnIndex.constEnd() && name.contains(QLatin1Char('.')))
                it = m_columnIndex.constFind(name.mid(name.lastIndexOf(QLatin1Char('.')) + 1));
            if (it != m_columnIndex.constEnd()) {
                const QVariant v = m_data.rows[row].value(*it);
                // NULL reads as the blank of its kind, as the record filters see it.
                if (!v.isValid())
                    return QString();
                if (v.isNull())
                    return v.typeId() == QMetaType::QString ? QVariant(QString()) : QVariant(0.0);
                return v;
            }
        }
        if (auto it = m_variables.constFind(name); it != m_variables.constEnd())
            return *it;
        if (name == QLatin1String("PAGENO"))
            return double(page);
        if (name == QLatin1String("RECNO"))
            return double(row + 1);
        if (name == QLatin1String("RECCOUNT"))
            return double(m_data.rows.size());
        *found = false;
        return {};
    };
    QString reason;
    QVariant v = expr.evaluate(lookup, &reason);
    if (!reason.isEmpty() && error && error->isEmpty())
        *error = QStringLiteral("%1: %2").arg(expr.text(), reason);
    return v;
}

QString ReportRenderer::text(const Expression& expr, int row, int page, QString* error) const
{
    return valueText(value(expr, row, page, error));
}

// A failed condition leaves its reason in `unknown`, not with the caller, so it hides the line
// without stopping the report. The result goes through toBool, so a non-zero number shows the line
// too.
bool ReportRenderer::shown(const ReportLine& line, int row, int page, QString*) const
{
    if (line.when.isEmpty())
        return true;
    // A switch on a variable the caller did not pass hides its line.
    QString unknown;
    return value(line.when, row, page, &unknown).toBool() && unknown.isEmpty();
}

ReportRenderer::~ReportRenderer() = default;

// Drops the cells, heights and page starts of an earlier run. The device is kept by pointer and
// measured against later, so it must outlive the layout and painting calls.
bool ReportRenderer::begin(QPaintDevice& device, QString* error)
{
    m_device = &device;
    // Device units in a millimetre: at 254 dpi it is 10, so each side margin of 12 mm takes 120.
    m_mm = device.logicalDpiX() / 25.4;
    m_area = QRectF(12 * m_mm, 10 * m_mm, device.width() - 24 * m_mm, device.height() - 20 * m_mm);
    m_font = QFont(QStringLiteral("DejaVu Sans"));
    m_font.setPointSizeF(m_def.fontSize);
    // The widths of the printer's device: a preview's image draws with them, unhinted.
    m_font.setHintingPreference(QFont::PreferNoHinting);
    m_bold = m_font;
    m_bold.setBold(true);
    m_titleFont = m_bold;
    m_titleFont.setPointSizeF(m_def.fontSize + 4);
    m_textHeight = QFontMetricsF(m_font, &device).height();
    // The extra 15% is added once per band, not per wrapped line: with a text height of 20 a line
    // takes 23, and a cell wrapped to 40 makes a row of 43.
    m_lineHeight = m_textHeight * 1.15;
    m_titleHeight = QFontMetricsF(m_titleFont, &device).height() * 1.3;
    m_gap = 1 * m_mm;
    m_bottom = m_area.bottom() - m_def.footer.size() * m_lineHeight - 2 * m_mm;

    // A column is at least as wide as its widest word, caption included,
    // where the page has the room; longer texts are broken into lines, never cut.
    m_captions.clear();
    m_shares.clear();
    m_minimums.clear();
    for (const ReportColumn& c : m_def.columns) {
        m_captions << c.caption;
        m_shares << c.width;
        // The gap is part of the column, half on each side of the text, so wrapping uses the width
        // less m_gap.
        m_minimums << widestWord(c.caption, m_bold, &device) + m_gap;
    }
    m_measure = std::make_unique<CellMeasure>(m_font, &device);
    m_measured = 0;
    m_cells.clear();
    m_cellWidths.clear();
    m_rowHeights.clear();
    m_pageStarts.clear();
    m_ended = false;
    m_relayouts = 0;
    fitColumns();
    return error == nullptr || error->isEmpty();
}

// The columns' widths from their minimums; true when they changed.
bool ReportRenderer::fitColumns()
{
    const QVector<double> widths = fittedColumnWidths(m_shares, m_minimums, m_area.width());
    if (widths == m_widths)
        return false;
    m_widths = widths;
    m_x.clear();
    double left = m_area.left();
    for (double width : m_widths) {
        m_x.append(left);
        left += width;
    }
    double tallest = 0;
    for (int c = 0; c < m_widths.size(); ++c)
        tallest = std::max(tallest, wrappedHeight(m_captions[c], m_bold, m_device, m_widths[c] - m_gap));
    m_captionHeight = m_lineHeight - m_textHeight + std::max(tallest, m_textHeight);
    // Heights depend on where texts wrap, so new widths make them all unknown again, written as
    // -1.
    m_rowHeights.fill(-1);
    return true;
}

// Measures the next `count` rows, or all remaining ones when it is negative: with 1000 rows held
// and 800 measured, a count of 500 stops at 1000.
bool ReportRenderer::measureRows(QString* error, int count)
{
    const int columns = int(m_def.columns.size());
    const int held = int(m_data.rows.size());
    const int rows = count < 0 ? held : std::min(held, m_measured + count);
    if (rows <= m_measured)
        return true;
    for (int row = m_measured; row < rows; ++row) {
        for (int c = 0; c < columns; ++c) {
            // Cells are evaluated as if on page 1 and their stored text is painted later, so a
            // column cannot show the page it lands on.
            const QString cell = text(m_def.columns[c].expr, row, 1, error);
            const double width = m_measure->width(cell);
            m_minimums[c] = std::max(m_minimums[c], m_measure->widestWord(cell, width) + m_gap);
            // Cells lie row after row in one list: cell c of a row is at row * columns + c, so
            // rows must be added whole and in order.
            m_cells.append(cell);
            m_cellWidths.append(width);
        }
        if (error && !error->isEmpty())
            return false;
    }
    m_measured = rows;
    m_rowHeights.resize(rows, -1);
    // A wider column moves every row: the pages are laid out again.
    if (fitColumns() && !m_pageStarts.isEmpty()) {
        m_pageStarts.clear();
        m_ended = false;
        ++m_relayouts;
    }
    return true;
}

// A row is as high as its tallest cell; a row whose cells each fit on one
// line, known from their widths, needs no layout to be measured.
double ReportRenderer::rowHeight(int row) const
{
    double& known = m_rowHeights[row];
    if (known >= 0)
        return known;
    const int columns = int(m_def.columns.size());
    const qsizetype first = qsizetype(row) * columns;
    bool single = true;
    for (int c = 0; c < columns && single; ++c)
        single = m_cellWidths[first + c] <= m_widths[c] - m_gap;
    if (single)
        return known = m_lineHeight;
    double tallest = 0;
    for (int c = 0; c < columns; ++c)
        tallest = std::max(tallest, wrappedHeight(m_cells[first + c], m_font, m_device, m_widths[c] - m_gap));
    return known = m_lineHeight - m_textHeight + std::max(tallest, m_textHeight);
}

// Extends the page starts as far as the measured rows reach. Pass `last` only when every row is
// measured, since it lets the summary follow and ends the report.
bool ReportRenderer::layOut(bool last, QString* error)
{
    if (m_ended)
        return true;
    if (m_pageStarts.isEmpty())
        m_pageStarts.append(Position{m_data.rows.isEmpty() ? -1 : 0, 0, QString()});
    // The last page laid out is walked again: rows measured since may go on it.
    for (;;) {
        Position next;
        const Walk walk = walkPage(int(m_pageStarts.size()), m_pageStarts.last(), last, nullptr, &next, error);
        if (error && !error->isEmpty())
            return false;
        if (walk == Walk::End)
            m_ended = true;
        if (walk != Walk::Full)
            return true;
        m_pageStarts.append(next);
    }
}

int ReportRenderer::pageCount() const
{
    // Until the end is reached the last page may still grow and is not counted: three starts give
    // 2 pages before it and 3 after.
    return int(m_pageStarts.size()) - (m_ended || m_pageStarts.isEmpty() ? 0 : 1);
}

// Places one page's content from `at` and says why it stopped: Full when a band did not fit, with
// `next` set to that band; Open when the measured rows ran out and more may come; End when the
// summary is done or an error occurred. A position's step is 0 for a row's group header, 1 for the
// row itself and 2 + k for detail line k; past the last row it is the index of the summary line.
// So row 7, step 3 resumes at the second detail line of row 7.
ReportRenderer::Walk ReportRenderer::walkPage(int page, const Position& at, bool last, QPainter* painter,
                                              Position* next, QString* error) const
{
    const int columns = int(m_def.columns.size());
    const int rows = m_measured;
    double y = m_area.top();
    // A line across the page (or across `room`), broken into lines when longer.
    const auto drawLine = [&](const QString& s, Qt::Alignment align, const QFont& f, double height,
                              const QRectF& room) {
        const double single = QFontMetricsF(f, m_device).height();
        const double used = height - single + wrappedHeight(s, f, m_device, room.width());
        if (painter) {
            painter->setFont(f);
            painter->drawText(QRectF(room.left(), y + (height - single) / 2, room.width(), used), s,
                              wrappedText(align | Qt::AlignTop));
        }
        // y moves on by the wrapped height with or without a painter; otherwise the page breaks
        // found by layOut would differ from the painted ones.
        y += used;
    };
    const auto drawRow = [&](const QString* texts, const QFont& f, double height) {
        if (!painter)
            return;
        painter->setFont(f);
        for (int c = 0; c < columns; ++c)
            painter->drawText(QRectF(m_x[c] + m_gap / 2, y + (m_lineHeight - m_textHeight) / 2, m_widths[c] - m_gap,
                                     height),
                              texts[c], wrappedText(m_def.columns[c].align | Qt::AlignTop));
    };

    // The page's head: title, header lines, captions; and its footer, which
    // depends on the page alone. The row the page begins with is the one its
    // expressions see.
    const int headRow = at.row < 0 ? -1 : std::min(at.row, int(m_data.rows.size()) - 1);
    const QString title = text(m_def.title, headRow, page, error);
    if (!title.isEmpty())
        drawLine(title, Qt::AlignHCenter, m_titleFont, m_titleHeight, m_area);
    for (const ReportLine& line : m_def.header)
        if (shown(line, headRow, page, error))
            drawLine(text(line.expr, headRow, page, error), line.align, line.bold ? m_bold : m_font, m_lineHeight,
                     m_area);
    y += m_lineHeight * 0.3;
    drawRow(m_captions.constData(), m_bold, m_captionHeight);
    y += m_captionHeight;
    if (painter)
        painter->drawLine(QPointF(m_area.left(), y), QPointF(m_area.right(), y));
    y += m_lineHeight * 0.2;
    if (painter) {
        // The footer has a fixed place whatever the body's length. A hidden line still keeps its
        // slot, so the others do not move.
        double fy = m_area.bottom() - m_def.footer.size() * m_lineHeight;
        painter->setFont(m_font);
        for (const ReportLine& line : m_def.footer) {
            if (shown(line, headRow, page, error))
                painter->drawText(QRectF(m_area.left(), fy, m_area.width(), m_lineHeight),
                                  int(line.align | Qt::AlignVCenter), text(line.expr, headRow, page, error));
            fy += m_lineHeight;
        }
    }

    // The body: each band goes on the page while it fits, and the first one
    // whatever its height, so a page always takes something.
    bool first = true;
    QString lastGroup = at.lastGroup;
    const auto stop = [&](int row, int step) {
        *next = Position{row, step, lastGroup};
        return Walk::Full;
    };
    for (int row = std::max(at.row, 0); row < rows; ++row) {
        int step = row == at.row ? at.step : 0;
        if (step == 0 && !m_def.groupExpr.isEmpty()) {
            const QString group = text(m_def.groupExpr, row, page, error);
            if (row == 0 || group != lastGroup) {
                // Asks for two lines, so that a header is not placed where not even one line of
                // its row could follow: with lines of 23 and the bottom at 1000, y = 960 needs
                // 1006 and breaks. lastGroup is still the old group here, so the next page draws
                // the header.
                if (!first && y + 2 * m_lineHeight > m_bottom)
                    return stop(row, 0);
                drawLine(text(m_def.groupHeader.isEmpty() ? m_def.groupExpr : m_def.groupHeader, row, page, error),
                         Qt::AlignLeft, m_bold, m_lineHeight, m_area);
                lastGroup = group;
                first = false;
            }
        }
        if (step <= 1) {
            const double height = rowHeight(row);
            // Step 1 skips the group check on the next page, so a header already drawn here is not
            // repeated there.
            if (!first && y + height > m_bottom)
                return stop(row, 1);
            drawRow(m_cells.constData() + qsizetype(row) * columns, m_font, height);
            y += height;
            first = false;
            step = 2;
        }
        for (int k = step - 2; k < m_def.detail.size(); ++k) {
            const ReportLine& line = m_def.detail[k];
            if (!shown(line, row, page, error))
                continue;
            if (!first && y + m_lineHeight > m_bottom)
                return stop(row, 2 + k);
            drawLine(text(line.expr, row, page, error), line.align, line.bold ? m_bold : m_font, m_lineHeight,
                     m_area.adjusted(6 * m_mm, 0, 0, 0));
            first = false;
        }
        if (error && !error->isEmpty())
            return Walk::End;
    }
    // Without `last` more rows may follow, so the summary must wait; placed now, it would stand in
    // the middle of the report.
    if (!last) {
        *next = Position{rows, 0, lastGroup};
        return Walk::Open;
    }
    const int lastRow = int(m_data.rows.size()) - 1;
    for (int k = at.row >= rows ? at.step : 0; k < m_def.summary.size(); ++k) {
        const ReportLine& line = m_def.summary[k];
        if (!shown(line, lastRow, page, error))
            continue;
        if (!first && y + m_lineHeight > m_bottom)
            return stop(rows, k);
        drawLine(text(line.expr, lastRow, page, error), line.align, line.bold ? m_bold : m_font, m_lineHeight, m_area);
        first = false;
    }
    return Walk::End;
}

// `page` counts from 0 here but from 1 in walkPage; one not laid out draws nothing. Coordinates
// are in units of the device given to begin, so the painter must match them.
void ReportRenderer::paintPage(QPainter& painter, int page, QString* error) const
{
    if (page < 0 || page >= m_pageStarts.size())
        return;
    Position next;
    walkPage(page + 1, m_pageStarts[page], m_ended, &painter, &next, error);
}

int ReportRenderer::paint(QPagedPaintDevice& device, QString* error)
{
    if (!begin(device, error) || !measureRows(error))
        return 0;
    QPainter painter;
    if (!painter.begin(&device)) {
        *error = QStringLiteral("the output device cannot be painted on");
        return 0;
    }
    // Each page is laid out as it is painted.
    Position at{m_data.rows.isEmpty() ? -1 : 0, 0, QString()};
    int pages = 0;
    for (;;) {
        m_pageStarts.append(at);
        Position next;
        const Walk walk = walkPage(++pages, at, true, &painter, &next, error);
        if (walk != Walk::Full || (error && !error->isEmpty()))
            break;
        // Called only when another page follows: painter.begin already opened the first one, and a
        // trailing call would leave a blank page.
        device.newPage();
        at = next;
    }
    m_ended = true;
    painter.end();
    return error && !error->isEmpty() ? 0 : pages;
}

// Builds the report without pages: expressions see page 1 throughout, cells are evaluated anew and
// not taken from m_cells, and begin is not needed. A failed expression does not stop it, so the
// caller must look at `error` as well as the document.
std::unique_ptr<QTextDocument> ReportRenderer::document(QString* error)
{
    auto doc = std::make_unique<QTextDocument>();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(m_def.fontSize);
    doc->setDefaultFont(font);
    QTextCursor cursor(doc.get());
    QTextBlockFormat centered;
    centered.setAlignment(Qt::AlignHCenter);
    QTextCharFormat titleFormat;
    titleFormat.setFontWeight(QFont::Bold);
    titleFormat.setFontPointSize(m_def.fontSize + 4);
    const int first = m_data.rows.isEmpty() ? -1 : 0;
    cursor.setBlockFormat(centered);
    cursor.insertText(text(m_def.title, first, 1, error), titleFormat);
    const auto addLine = [&](const ReportLine& line, int row) {
        QTextBlockFormat block;
        block.setAlignment(line.align);
        QTextCharFormat format;
        format.setFontWeight(line.bold ? QFont::Bold : QFont::Normal);
        cursor.insertBlock(block, format);
        cursor.insertText(text(line.expr, row, 1, error), format);
    };
    for (const ReportLine& line : m_def.header)
        if (shown(line, first, 1, error))
            addLine(line, first);

    const bool grouped = !m_def.groupExpr.isEmpty();
    QTextTableFormat tableFormat;
    tableFormat.setHeaderRowCount(1);
    tableFormat.setCellPadding(2);
    tableFormat.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    QList<QTextLength> widths;
    double total = 0;
    for (const ReportColumn& c : m_def.columns)
        total += c.width;
    // Shares become percentages: widths of 30 and 10 give 75 and 25.
    for (const ReportColumn& c : m_def.columns)
        widths.append(QTextLength(QTextLength::PercentageLength, 100 * c.width / total));
    tableFormat.setColumnWidthConstraints(widths);
    cursor.movePosition(QTextCursor::End);
    QTextTable* table = cursor.insertTable(1, int(m_def.columns.size()), tableFormat);
    QTextCharFormat boldFormat;
    boldFormat.setFontWeight(QFont::Bold);
    const auto setCell = [&](int r, int c, const QString& s, Qt::Alignment align, const QTextCharFormat& f) {
        QTextCursor cell = table->cellAt(r, c).firstCursorPosition();
        QTextBlockFormat block;
        block.setAlignment(align);
        cell.setBlockFormat(block);
        cell.insertText(s, f);
    };
    for (int c = 0; c < m_def.columns.size(); ++c)
        setCell(0, c, m_def.columns[c].caption, m_def.columns[c].align, boldFormat);
    QString lastGroup;
    for (int row = 0; row < m_data.rows.size(); ++row) {
        if (grouped) {
            const QString group = text(m_def.groupExpr, row, 1, error);
            if (row == 0 || group != lastGroup) {
                table->appendRows(1);
                // Table rows run ahead of data rows, because captions, group headers and detail
                // lines take rows too; the new row is therefore found from the table's size.
                const int r = table->rows() - 1;
                table->mergeCells(r, 0, 1, int(m_def.columns.size()));
                setCell(r, 0, text(m_def.groupHeader.isEmpty() ? m_def.groupExpr : m_def.groupHeader, row, 1, error),
                        Qt::AlignLeft, boldFormat);
                lastGroup = group;
            }
        }
        table->appendRows(1);
        const int r = table->rows() - 1;
        for (int c = 0; c < m_def.columns.size(); ++c)
            setCell(r, c, text(m_def.columns[c].expr, row, 1, error), m_def.columns[c].align, QTextCharFormat());
        for (const ReportLine& line : m_def.detail) {
            if (!shown(line, row, 1, error))
                continue;
            table->appendRows(1);
            const int d = table->rows() - 1;
            table->mergeCells(d, 0, 1, int(m_def.columns.size()));
            QTextCharFormat format;
            format.setFontWeight(line.bold ? QFont::Bold : QFont::Normal);
            setCell(d, 0, text(line.expr, row, 1, error), line.align, format);
        }
    }
    // insertTable left the cursor in the first cell; the end of the document lies below the table,
    // where summary and footer go.
    cursor.movePosition(QTextCursor::End);
    const int last = int(m_data.rows.size()) - 1;
    for (const ReportLine& line : m_def.summary)
        if (shown(line, last, 1, error))
            addLine(line, last);
    for (const ReportLine& line : m_def.footer)
        if (shown(line, last, 1, error))
            addLine(line, last);
    return doc;
}

} // namespace report
