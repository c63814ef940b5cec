// The program's style: the application's own style, unchanged in look, that
// keeps the standard icons it has made. Every work-area window asks for the
// icons of its window menu when it is made; without the cache each window
// decodes the same images again.
#pragma once

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

class StandardIconCache : public QProxyStyle {
public:
    explicit StandardIconCache(QStyle* base);

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    mutable QHash<quint64, QIcon> m_icons;
};

// Puts the cache over the application's style; call once, before any window.
void installStandardIconCache();
