#include "platform/report/ReportRenderer.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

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
    const double lineHeight = QFontMetricsF(font, &device).height() * 1.15;
    const double titleHeight = QFontMetricsF(titleFont, &device).height() * 1.3;

    double totalWidth = 0;
    for (const ReportColumn& c : m_def.columns)
        totalWidth += c.width;
    QVector<double> x, w;
    double left = area.left();
    for (const ReportColumn& c : m_def.columns) {
        x.append(left);
        w.append(area.width() * c.width / totalWidth);
        left += w.last();
    }
    const double gap = 1 * mm;

    int page = 0;
    double y = 0;
    const int footerLines = int(m_def.footer.size());
    const double bottom = area.bottom() - footerLines * lineHeight - 2 * mm;

    const auto drawLine = [&](const QString& s, Qt::Alignment align, const QFont& f, double height) {
        painter.setFont(f);
        painter.drawText(QRectF(area.left(), y, area.width(), height), int(align | Qt::AlignVCenter),
                         QFontMetricsF(f, &device).elidedText(s, Qt::ElideRight, area.width()));
        y += height;
    };
    const auto startPage = [&](int row) {
        if (page > 0)
            device.newPage();
        ++page;
        y = area.top();
        const QString title = text(m_def.title, row, page, error);
        if (!title.isEmpty())
            drawLine(title, Qt::AlignHCenter, titleFont, titleHeight);
        for (const ReportLine& line : m_def.header)
            if (shown(line, row, page, error))
                drawLine(text(line.expr, row, page, error), line.align, line.bold ? bold : font, lineHeight);
        y += lineHeight * 0.3;
        painter.setFont(bold);
        for (int c = 0; c < m_def.columns.size(); ++c)
            painter.drawText(QRectF(x[c] + gap / 2, y, w[c] - gap, lineHeight),
                             int(m_def.columns[c].align | Qt::AlignVCenter),
                             QFontMetricsF(bold, &device).elidedText(m_def.columns[c].caption, Qt::ElideRight,
                                                                     w[c] - gap));
        y += lineHeight;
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
    const QFontMetricsF metrics(font, &device);
    QString lastGroup;
    for (int row = 0; row < m_data.rows.size(); ++row) {
        if (!m_def.groupExpr.isEmpty()) {
            const QString group = text(m_def.groupExpr, row, page, error);
            if (row == 0 || group != lastGroup) {
                if (y + 2 * lineHeight > bottom)
                    startPage(row);
                drawLine(text(m_def.groupHeader.isEmpty() ? m_def.groupExpr : m_def.groupHeader, row, page, error),
                         Qt::AlignLeft, bold, lineHeight);
                lastGroup = group;
            }
        }
        if (y + lineHeight > bottom)
            startPage(row);
        painter.setFont(font);
        for (int c = 0; c < m_def.columns.size(); ++c)
            painter.drawText(QRectF(x[c] + gap / 2, y, w[c] - gap, lineHeight),
                             int(m_def.columns[c].align | Qt::AlignVCenter),
                             metrics.elidedText(text(m_def.columns[c].expr, row, page, error), Qt::ElideRight,
                                                w[c] - gap));
        y += lineHeight;
        for (const ReportLine& line : m_def.detail) {
            if (!shown(line, row, page, error))
                continue;
            if (y + lineHeight > bottom)
                startPage(row);
            const QFont& f = line.bold ? bold : font;
            painter.setFont(f);
            const QRectF room(area.left() + 6 * mm, y, area.width() - 6 * mm, lineHeight);
            painter.drawText(room, int(line.align | Qt::AlignVCenter),
                             QFontMetricsF(f, &device).elidedText(text(line.expr, row, page, error), Qt::ElideRight,
                                                                  room.width()));
            y += lineHeight;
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
        drawLine(text(line.expr, last, page, error), line.align, line.bold ? bold : font, lineHeight);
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
