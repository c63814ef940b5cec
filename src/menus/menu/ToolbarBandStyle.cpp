/*
 * Paints the background of top toolbar bands in a main window when the base style is Fusion, and
 * passes everything else on to QProxyStyle. One instance serves all callers of shared(). The
 * gradient goes down first, because the edge lines are translucent and blend with what is under
 * them.
 */
#include "menus/menu/ToolbarBandStyle.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionToolBar>

#include "gui/RowBandFill.h"

namespace {
// Fusion's shades for the lines around its bars.
const QColor kLightShade(255, 255, 255, 90);
const QColor kDarkShade(0, 0, 0, 60);
} // namespace

ToolbarBandStyle::ToolbarBandStyle() = default;

ToolbarBandStyle* ToolbarBandStyle::shared()
{
    // The application owns the style and deletes it; the QPointer then turns null, so a later call
    // makes a new one instead of returning a dangling pointer.
    static QPointer<ToolbarBandStyle> style;
    if (!style) {
        style = new ToolbarBandStyle();
        style->setParent(qApp);
    }
    return style;
}

void ToolbarBandStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionToolBar*>(option);
    // The order of the tests matters: `bar` is non-null only for a valid option, and `widget` is
    // tested before its parent is asked for.
    if (element != CE_ToolBar || !bar || bar->toolBarArea != Qt::TopToolBarArea
        || !(option->state & State_Horizontal) || !widget || !qobject_cast<QMainWindow*>(widget->parentWidget())
        || baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QRect r = option->rect;
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, option->palette.window().color().lighter(104));
    gradient.setColorAt(1, option->palette.window().color());
    fillInRowBands(*painter, r, gradient);
    const auto line = [&](int y, const QColor& colour) { painter->fillRect(QRect(r.left(), y, r.width(), 1), colour); };
    if (bar->positionOfLine == QStyleOptionToolBar::End || bar->positionOfLine == QStyleOptionToolBar::OnlyOne) {
        // The last line of bands blends with the work area below it.
        line(r.bottom(), kLightShade);
        // For a band covering rows 0 to 23 the light line is row 23 and the dark one row 22.
        line(r.bottom() - 1, kDarkShade);
    } else {
        line(r.bottom(), kDarkShade);
    }
    line(r.top(), kLightShade);
}
