/*
 * Paints column texts in a strip that is a child of the table view, not of its viewport, so
 * scrolling does not move it. Header and scroll bar signals ask for a repaint instead, and
 * paintEvent takes each column's place afresh from the header. No signal leads to place(), so a
 * change of the viewport's geometry needs another call.
 */
#include "grid/GridFooter.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

GridFooter::GridFooter(QTableView* view) : QWidget(view), m_view(view)
{
    QFont bold(QStringLiteral("MS Sans Serif"), 8);
    bold.setBold(true);
    setFont(bold);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);
    QHeaderView* header = view->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    place();
    show();
}

void GridFooter::setText(int modelColumn, const QString& text)
{
    m_texts.insert(modelColumn, text);
    update();
}

void GridFooter::place()
{
    // QRect::bottom() is the last pixel inside: top 20 and height 100 give 119, so the strip
    // starts at 120.
    const QRect viewport = m_view->viewport()->geometry();
    setGeometry(viewport.left(), viewport.bottom() + 1, viewport.width(), Height);
}

void GridFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QHeaderView* header = m_view->horizontalHeader();
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        if (header->isSectionHidden(it.key()))
            continue;
        // Keys are logical columns, which is why moved columns keep their texts.
        const QRect cell(header->sectionViewportPosition(it.key()), 0, header->sectionSize(it.key()), Height);
        painter.drawText(cell.adjusted(2, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, it.value());
    }
}
