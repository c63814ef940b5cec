// A main window's toolbar bands look the same whether the application's style
// or the band style paints their background, on every line of bands.
#include <QApplication>
#include <QMainWindow>
#include <QToolBar>
#include <gtest/gtest.h>

#include "menus/menu/ToolbarBandStyle.h"

namespace {

// Two lines of bands at the top (the first line ends above the second), or one.
struct Bands {
    QMainWindow window;
    QToolBar* first = nullptr;
    QToolBar* second = nullptr;

    explicit Bands(bool twoLines)
    {
        window.resize(400, 300);
        first = window.addToolBar(QStringLiteral("first"));
        first->addAction(QStringLiteral("Αρχείο"));
        if (twoLines) {
            window.addToolBarBreak();
            second = window.addToolBar(QStringLiteral("second"));
            second->addAction(QStringLiteral("Ασθενείς"));
        }
        window.show();
    }
};

QImage painted(QToolBar* band)
{
    return band->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(ToolbarBandStyle, PaintsEveryLineOfBandsAsTheApplicationStyle)
{
    for (const bool twoLines : {false, true}) {
        Bands plain(twoLines), banded(twoLines);
        for (QToolBar* band : {banded.first, banded.second})
            if (band)
                band->setStyle(ToolbarBandStyle::shared());
        const std::pair<QToolBar*, QToolBar*> pairs[] = {{plain.first, banded.first},
                                                         {plain.second, banded.second}};
        for (const auto& [expected, actual] : pairs) {
            if (!expected)
                continue;
            ASSERT_EQ(expected->size(), actual->size());
            const QImage want = painted(expected);
            // The style draws lines at the band's edges: the picture is not a plain fill.
            ASSERT_NE(want.pixel(want.width() / 2, want.height() - 1), want.pixel(want.width() / 2, 1))
                << "two lines: " << twoLines;
            EXPECT_EQ(painted(actual), want) << "two lines: " << twoLines << ", band " << qPrintable(expected->windowTitle());
        }
    }
}
