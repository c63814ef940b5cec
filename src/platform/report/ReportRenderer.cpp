#include "platform/report/ReportRenderer.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "platform/report/ReportColumnLayout.h"

namespace report {

ReportRenderer::ReportRenderer(const ReportDefinition& definition, const ReportData& data,
                               const QVariantMap& variables)
    : m_def(definition), m_data(data)
{
    for (int i = 0; i < data.columns.size(); ++i)
        m_columnIndex.insert(data.columns[i].toUpper(), i);
    for (auto it = variables.begin(); it != variables.end(); ++it)
        m_variables.insert(it.key().toUpper(), it.value());
}

QVariant ReportRenderer::value(const Expression& expr, int row, int page, QString* error) const
{
    const auto lookup = [&](const QString& name, bool* found) -> QVariant {
        *found = true;
        if (row >= 0 && row < m_data.rows.size()) {
            auto it = m_columnIndex.constFind(name);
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

bool ReportRenderer::shown(const ReportLine& line, int row, int page, QString*) const
{
    if (line.when.isEmpty())
        return true;
    // A switch on a variable the caller did not pass hides its line.
    QString unknown;
    return value(line.when, row, page, &unknown).toBool() && unknown.isEmpty();
}

int ReportRenderer::paint(QPagedPaintDevice& device, QString* error)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        *error = QStringLiteral("the output device cannot be painted on");
        return 0;
    }
    const double mm = device.logicalDpiX() / 25.4;
    const QRectF area(12 * mm, 10 * mm, device.width() - 24 * mm, device.height() - 20 * mm);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(m_def.fontSize);
    QFont bold = font;
    bold.setBold(true);
    QFont titleFont = bold;
    titleFont.setPointSizeF(m_def.fontSize + 4);
    const double textHeight = QFontMetricsF(font, &device).height();
    const double lineHeight = textHeight * 1.15;
    const double titleHeight = QFontMetricsF(titleFont, &device).height() * 1.3;
    const double gap = 1 * mm;

    // Every cell's text, read once: it sizes the columns and is drawn. A
    // column is at least as wide as its widest word, caption included, where
    // the page has the room; longer texts are broken into lines, never cut.
    const int columns = int(m_def.columns.size());
    QStringList captions;
    QVector<double> shares, minimums;
    for (const ReportColumn& c : m_def.columns) {
        captions << c.caption;
        shares << c.width;
        minimums << widestWord(c.caption, bold, &device) + gap;
    }
    QVector<QStringList> cells(m_data.rows.size());
    QVector<QVector<double>> cellWidths(m_data.rows.size()); // each text on one line
    CellMeasure measure(font, &device);
    for (int row = 0; row < m_data.rows.size(); ++row)
        for (int c = 0; c < columns; ++c) {
            cells[row] << text(m_def.columns[c].expr, row, 1, error);
            cellWidths[row] << measure.width(cells[row].last());
            minimums[c] = std::max(minimums[c], measure.widestWord(cells[row].last(), cellWidths[row].last()) + gap);
        }
    const QVector<double> w = fittedColumnWidths(shares, minimums, area.width());
    QVector<double> x;
    double left = area.left();
    for (double width : w) {
        x.append(left);
        left += width;
    }
    // A row is as high as its tallest cell; a row of single lines keeps the line height.
    const auto rowHeight = [&](const QStringList& texts, const QFont& f) {
        double tallest = 0;
        for (int c = 0; c < columns; ++c)
            tallest = std::max(tallest, wrappedHeight(texts.value(c), f, &device, w[c] - gap));
        return lineHeight - textHeight + std::max(tallest, textHeight);
    };
    const auto drawRow = [&](const QStringList& texts, const QFont& f, double y, double height) {
        painter.setFont(f);
        for (int c = 0; c < columns; ++c)
            painter.drawText(QRectF(x[c] + gap / 2, y + (lineHeight - textHeight) / 2, w[c] - gap, height),
                             texts.value(c), wrappedText(m_def.columns[c].align | Qt::AlignTop));
    };
    const double captionHeight = rowHeight(captions, bold);
    // A row whose cells each fit on one line, known from their widths, needs no layout to be measured.
    const auto cellRowHeight = [&](int row) {
        for (int c = 0; c < columns; ++c)
            if (cellWidths[row][c] > w[c] - gap)
                return rowHeight(cells[row], font);
        return lineHeight;
    };

    int page = 0;
    double y = 0;
    const int footerLines = int(m_def.footer.size());
    const double bottom = area.bottom() - footerLines * lineHeight - 2 * mm;

    // A line across the page (or across `room`), broken into lines when longer.
    const auto drawLine = [&](const QString& s, Qt::Alignment align, const QFont& f, double height,
                              const QRectF& room) {
        const double single = QFontMetricsF(f, &device).height();
        const double used = height - single + wrappedHeight(s, f, &device, room.width());
        painter.setFont(f);
        painter.drawText(QRectF(room.left(), y + (height - single) / 2, room.width(), used), s,
                         wrappedText(align | Qt::AlignTop));
        y += used;
    };
    const auto startPage = [&](int row) {
        if (page > 0)
            device.newPage();
        ++page;
        y = area.top();
        const QString title = text(m_def.title, row, page, error);
        if (!title.isEmpty())
            drawLine(title, Qt::AlignHCenter, titleFont, titleHeight, area);
        for (const ReportLine& line : m_def.header)
            if (shown(line, row, page, error))
                drawLine(text(line.expr, row, page, error), line.align, line.bold ? bold : font, lineHeight, area);
        y += lineHeight * 0.3;
        drawRow(captions, bold, y, captionHeight);
        y += captionHeight;
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        y += lineHeight * 0.2;
        // The footer of this page is drawn now: it depends on the page alone.
        double fy = area.bottom() - footerLines * lineHeight;
        painter.setFont(font);
        for (const ReportLine& line : m_def.footer) {
            if (shown(line, row, page, error))
                painter.drawText(QRectF(area.left(), fy, area.width(), lineHeight), int(line.align | Qt::AlignVCenter),
                                 text(line.expr, row, page, error));
            fy += lineHeight;
        }
    };

    startPage(m_data.rows.isEmpty() ? -1 : 0);
    QString lastGroup;
    for (int row = 0; row < m_data.rows.size(); ++row) {
        if (!m_def.groupExpr.isEmpty()) {
            const QString group = text(m_def.groupExpr, row, page, error);
            if (row == 0 || group != lastGroup) {
                if (y + 2 * lineHeight > bottom)
                    startPage(row);
                drawLine(text(m_def.groupHeader.isEmpty() ? m_def.groupExpr : m_def.groupHeader, row, page, error),
                         Qt::AlignLeft, bold, lineHeight, area);
                lastGroup = group;
            }
        }
        const double height = cellRowHeight(row);
        if (y + height > bottom)
            startPage(row);
        drawRow(cells[row], font, y, height);
        y += height;
        for (const ReportLine& line : m_def.detail) {
            if (!shown(line, row, page, error))
                continue;
            if (y + lineHeight > bottom)
                startPage(row);
            drawLine(text(line.expr, row, page, error), line.align, line.bold ? bold : font, lineHeight,
                     area.adjusted(6 * mm, 0, 0, 0));
        }
        if (error && !error->isEmpty())
            break;
    }
    const int last = int(m_data.rows.size()) - 1;
    for (const ReportLine& line : m_def.summary) {
        if (!shown(line, last, page, error))
            continue;
        if (y + lineHeight > bottom)
            startPage(last);
        drawLine(text(line.expr, last, page, error), line.align, line.bold ? bold : font, lineHeight, area);
    }
    painter.end();
    return error && !error->isEmpty() ? 0 : page;
}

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
