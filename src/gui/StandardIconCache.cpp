#include "gui/StandardIconCache.h"

#include <QApplication>
#include <QStyleFactory>

StandardIconCache::StandardIconCache(QStyle* base) : QProxyStyle(base) {}

QIcon StandardIconCache::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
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

void installStandardIconCache()
{
    // A fresh copy of the style the application chose: the proxy owns its base,
    // and the application deletes the style it replaces.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    if (!base)
        return;
    QApplication::setStyle(new StandardIconCache(base));
}
