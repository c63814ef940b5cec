// A tab control kept still: a change inside a page repaints what changed, not
// the page whole; the tab bar still takes its new size, and a page that grows
// still makes the window around it grow.
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "common/PaintCount.h"
#include "framework/TabControlStill.h"

namespace {

// A window holding a tab control kept still, its first page a caption over an edit.
struct TabWindow {
    QWidget window;
    QTabWidget* tabs = new QTabWidget;
    QWidget* page = new QWidget;
    QLabel* caption = new QLabel(QStringLiteral("α"));
    QLineEdit* edit = new QLineEdit(QStringLiteral("untouched"));

    TabWindow()
    {
        auto* rows = new QVBoxLayout(page);
        rows->addWidget(caption);
        rows->addWidget(edit);
        rows->addStretch(1);
        tabs->addTab(page, QStringLiteral("Πρώτη"));
        tabs->addTab(new QWidget, QStringLiteral("Δεύτερη"));
        keepTabControlStill(tabs);
        (new QVBoxLayout(&window))->addWidget(tabs);
        window.resize(400, 200);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        PaintCount::settle();
    }
};

TEST(TabControlStill, ACaptionChangedRepaintsItselfNotThePage)
{
    TabWindow w;
    PaintCount edit(w.edit);
    PaintCount caption(w.caption);
    for (const char* text : {"αβ", "αβγ δεζ", "α"}) {
        SCOPED_TRACE(text);
        edit.reset();
        caption.reset();
        w.caption->setText(QString::fromUtf8(text)); // a new size hint, the same place
        PaintCount::settle();
        EXPECT_GE(caption.paints(), 1);
        EXPECT_EQ(edit.paints(), 0) << "the edit beside it did not change";
    }
}

TEST(TabControlStill, ATabBarThatGrowsIsLaidOutAgain)
{
    TabWindow w;
    const int before = w.tabs->tabBar()->width();
    // Given to the bar itself, as the window's tab marks are: the bar asks
    // its tab control for a new place by a layout request alone.
    w.tabs->tabBar()->setTabText(1, QStringLiteral("Δεύτερη σελίδα με μακρύ όνομα"));
    PaintCount::settle();
    EXPECT_GT(w.tabs->tabBar()->width(), before);
    EXPECT_EQ(w.tabs->tabBar()->width(), w.tabs->tabBar()->sizeHint().width()) << "every tab shows whole";
}

TEST(TabControlStill, APageThatGrowsMakesTheWindowGrow)
{
    TabWindow w;
    const int before = w.window.height();
    w.edit->setMinimumHeight(before + 100);
    PaintCount::settle();
    EXPECT_GT(w.window.height(), before + 100);
    EXPECT_GE(w.edit->height(), before + 100);
}

} // namespace
