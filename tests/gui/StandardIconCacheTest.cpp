// The program's style keeps the standard icons it made and looks as the style
// below it does.
#include <QApplication>
#include <QImage>
#include <QStyleFactory>
#include <gtest/gtest.h>
#include <memory>

#include "gui/StandardIconCache.h"

namespace {

QImage imageOf(const QIcon& icon)
{
    // QIcon has no equality operator, so icons are compared by their pixels at one fixed size.
    return icon.pixmap(16, 16).toImage();
}

TEST(StandardIconCache, GivesEachKindTheStylesOwnIconMadeOnce)
{
    // A second Fusion style, outside the cache, supplies the expected pictures.
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    StandardIconCache cached(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStyle::StandardPixmap kinds[] = {QStyle::SP_TitleBarMenuButton, QStyle::SP_TitleBarMinButton,
                                            QStyle::SP_TitleBarNormalButton, QStyle::SP_TitleBarCloseButton,
                                            QStyle::SP_TitleBarShadeButton,  QStyle::SP_TitleBarUnshadeButton,
                                            QStyle::SP_ArrowBack,           QStyle::SP_ArrowForward};
    for (const QStyle::StandardPixmap kind : kinds) {
        const QIcon first = cached.standardIcon(kind);
        EXPECT_EQ(imageOf(first), imageOf(plain->standardIcon(kind))) << kind;
        // Copies of one QIcon share a cache key while icons made separately differ, so equal keys
        // prove the second request got the kept icon.
        EXPECT_EQ(cached.standardIcon(kind).cacheKey(), first.cacheKey()) << kind;
    }
}

TEST(StandardIconCache, ArrowsFollowTheProgramsDirection)
{
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    StandardIconCache cached(QStyleFactory::create(QStringLiteral("Fusion")));
    // Asked for before the direction changes, so an icon for this kind has already been made when
    // the right-to-left one is requested.
    const QImage leftToRight = imageOf(cached.standardIcon(QStyle::SP_ArrowBack));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    const QImage rightToLeft = imageOf(cached.standardIcon(QStyle::SP_ArrowBack));
    const QImage plainRightToLeft = imageOf(plain->standardIcon(QStyle::SP_ArrowBack));
    // The direction belongs to the whole application, so it is put back before the checks and
    // later tests.
    QApplication::setLayoutDirection(Qt::LeftToRight);
    EXPECT_EQ(rightToLeft, plainRightToLeft);
    // Without this, a style whose arrow ignored the direction would pass the check above and prove
    // nothing.
    EXPECT_NE(rightToLeft, leftToRight);
}

} // namespace
