#include "gui/ProgramStyle.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOption>

ProgramStyle::ProgramStyle(QStyle* base) : QProxyStyle(base) {}

QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    // An option may ask for a state or a direction of its own; only the plain
    // icon is the same for every caller. Arrows follow the program's direction.
    if (option)
        return QProxyStyle::standardIcon(which, option, widget);
    const quint64 key = (quint64(which) << 1) | (QGuiApplication::layoutDirection() == Qt::RightToLeft ? 1 : 0);
    auto found = m_icons.constFind(key);
    if (found == m_icons.cend())
        found = m_icons.insert(key, QProxyStyle::standardIcon(which, nullptr, widget));
    return *found;
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    if (element == PE_PanelLineEdit)
        if (const auto* panel = qstyleoption_cast<const QStyleOptionFrame*>(option);
            panel && drawCachedLineEditPanel(*panel, painter, widget))
            return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

bool ProgramStyle::drawCachedLineEditPanel(const QStyleOptionFrame& panel, QPainter* painter,
                                           const QWidget* widget) const
{
    if (panel.rect.isEmpty() || painter->transform().type() > QTransform::TxTranslate
        || !qFuzzyCompare(painter->opacity(), 1.0) || painter->compositionMode() != QPainter::CompositionMode_SourceOver
        || panel.palette.base().style() != Qt::SolidPattern)
        return false;
    if (widget && (qobject_cast<const QAbstractSpinBox*>(widget->parentWidget())
                   || qobject_cast<const QComboBox*>(widget->parentWidget())))
        return false;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    // Everything the style reads of the option: size, state, frame widths and
    // every colour of the palette's group in use.
    const QPalette::ColorGroup group = panel.palette.currentColorGroup();
    size_t colours = 0;
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        colours = qHashMulti(colours, panel.palette.color(group, QPalette::ColorRole(role)).rgba());
    const QString key = QStringLiteral("tolvarin-line-edit-%1x%2@%3-%4-%5-%6-%7-%8")
                            .arg(panel.rect.width())
                            .arg(panel.rect.height())
                            .arg(ratio)
                            .arg(uint(panel.state), 0, 16)
                            .arg(panel.lineWidth)
                            .arg(panel.midLineWidth)
                            .arg(uint(panel.features) | (uint(panel.direction) << 8))
                            .arg(quint64(colours), 0, 16);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap(panel.rect.size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QStyleOptionFrame atOrigin = panel;
        atOrigin.rect.moveTopLeft(QPoint(0, 0));
        QPainter drawing(&picture);
        QProxyStyle::drawPrimitive(PE_PanelLineEdit, &atOrigin, &drawing, widget);
        drawing.end();
        QPixmapCache::insert(key, picture);
    }
    painter->drawPixmap(panel.rect.topLeft(), picture);
    return true;
}

void installProgramStyle()
{
    // A fresh copy of the style the application chose: the proxy owns its base,
    // and the application deletes the style it replaces.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    if (!base)
        return;
    QApplication::setStyle(new ProgramStyle(base));
}
