#include "grid/GridTextDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

GridTextDelegate::GridTextDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

const QStaticText& GridTextDelegate::laidOut(const QString& text, const QFont& font) const
{
    Key key{text, font};
    auto it = m_kept.find(key);
    if (it != m_kept.end())
        return it.value();
    if (m_kept.size() >= kMostKept)
        m_kept.clear(); // a long scroll through new texts: start again, bounded
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    laid.setTextWidth(-1);
    laid.prepare(QTransform(), font);
    return m_kept.insert(std::move(key), std::move(laid)).value();
}

void GridTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool plain = !(opt.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator)) &&
                       opt.direction == Qt::LeftToRight && !(opt.state & QStyle::State_Editing);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The cell without its text: background, selection, focus. A cell that
    // has none of them is the view's own background, already painted.
    const auto drawCell = [&] {
        opt.text.clear();
        if ((opt.state & (QStyle::State_Selected | QStyle::State_HasFocus)) ||
            opt.backgroundBrush.style() != Qt::NoBrush || (opt.features & QStyleOptionViewItem::Alternate))
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    };
    if (plain && opt.text.isEmpty()) {
        drawCell(); // an empty cell: nothing to lay out or measure
        return;
    }
    const bool plainLine = plain && (opt.features & QStyleOptionViewItem::HasDisplay) &&
                           !opt.text.contains(QLatin1Char('\n')) && !opt.text.contains(QChar::LineSeparator);
    if (!plainLine) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Where the style puts the text of a cell without picture or check box:
    // the whole cell less the focus frame's margin (asking the style for the
    // text's rectangle would measure, and so shape, the text again).
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    const QStaticText& text = laidOut(opt.text, opt.font);
    const QSizeF size = text.size();
    if (size.width() > textRect.width() || size.height() > textRect.height()) {
        QStyledItemDelegate::paint(painter, option, index); // elided or wrapped: the style's own way
        return;
    }

    drawCell();

    QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const QPalette::ColorRole role = opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
    const Qt::Alignment align = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
    qreal x = textRect.left();
    if (align & Qt::AlignRight)
        x = textRect.left() + textRect.width() - size.width();
    else if (align & Qt::AlignHCenter)
        x = textRect.left() + (textRect.width() - size.width()) / 2;
    const int height = int(size.height());
    int y = textRect.top();
    if (align & Qt::AlignBottom)
        y = textRect.top() + textRect.height() - height;
    else if (align & Qt::AlignVCenter)
        y = textRect.top() + (textRect.height() - height) / 2;

    painter->save();
    painter->setClipRect(opt.rect, Qt::IntersectClip);
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, role));
    painter->drawStaticText(QPointF(x, y), text);
    painter->restore();
}
