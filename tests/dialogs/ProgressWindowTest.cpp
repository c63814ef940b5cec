// The progress window as jobs use it: the percentage and bar of ADVANCE, the
// button strip, a cancel click inside the job's loop, and the continue flag
// that belongs to one job at a time.
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/ProgressWindow.h"
#include "core/Globals.h"
#include "dialogs/MarqueeProgressWindow.h"
#include "dialogs/ProgressBars.h"

// Drives the progress windows and bars the way a job does, by setting a total, stepping, and
// reading back text, bar value and flag. The tests share the global GLCONTINUE: building a
// progress window raises it, a click on Cancel lowers it, and the job's loop polls it between
// items. ENDWINDOW closes the job and gives back the flag the window found. The plain bars only
// count and draw, so they leave the flag alone.
TEST(ProgressWindow, AdvanceShowsTheWholePercentageAndStepsTheBarAtMostOnce)
{
    struct Case {
        int total;
        int calls;
        QString percent;
        int barValue;
    };
    // The percentage is cut, not rounded, and padded to three places: 2 of 250 is 0.8 and shows 0,
    // 3 of 250 is 1.2 and shows 1. With a small total the bar counts calls, with 250 it follows
    // the percentage. A total of 0 leaves the text empty and the bar at 0, and 110 calls of 100
    // push the text past 100 while the bar stays at its end.
    for (const Case& c : {Case{1, 1, QStringLiteral("100 %"), 1}, Case{3, 1, QStringLiteral(" 33 %"), 1},
                          Case{3, 3, QStringLiteral("100 %"), 3}, Case{250, 2, QStringLiteral("  0 %"), 0},
                          Case{250, 3, QStringLiteral("  1 %"), 1}, Case{0, 5, QString(), 0},
                          Case{100, 110, QStringLiteral("110 %"), 100}}) {
        VELTOPROGRESSWINDOW window;
        window.SHOW();
        // The total is set before SHOWBAR and before the first step, the order in which a job
        // prepares its window.
        window.NTOTAL = c.total;
        window.SHOWBAR();
        for (int i = 0; i < c.calls; ++i)
            window.ADVANCE();
        EXPECT_EQ(window.ODCPERCENTTEXT->text(), c.percent) << c.total << " x " << c.calls;
        EXPECT_EQ(window.ODCINFOBAR->value(), c.barValue) << c.total << " x " << c.calls;
        window.ENDWINDOW();
    }
}

TEST(ProgressWindow, StartsWithoutBarAndButtonAndTheStripComesAndGoesOnce)
{
    GLCONTINUE = false; // an earlier job was cancelled
    VELTOPROGRESSWINDOW window;
    EXPECT_TRUE(GLCONTINUE);
    // isHidden reads the child's own state; isVisible would be false here for any child, because
    // the window itself is not shown yet.
    EXPECT_TRUE(window.ODCINFOBAR->isHidden());
    EXPECT_TRUE(window.OCCCANCELBUTTON->isHidden());
    EXPECT_TRUE(window.isModal() || window.windowModality() == Qt::ApplicationModal);
    const int small = window.height();
    // Hiding a strip that is not there must not shrink the window, just as the second SHOWBUTTON
    // below must not add its height again.
    window.HIDEBUTTON();
    EXPECT_EQ(window.height(), small);
    window.SHOWBUTTON();
    const int tall = window.height();
    EXPECT_GT(tall, small);
    window.SHOWBUTTON();
    EXPECT_EQ(window.height(), tall);
    window.ENDWINDOW();
}

TEST(ProgressWindow, CancelStopsTheJobAndNothingElseClosesTheWindow)
{
    VELTOPROGRESSWINDOW window;
    window.SETTEXT(QStringLiteral("Γίνεται επεξεργασία... Παρακαλώ περιμένετε..."));
    window.SHOW();
    window.NTOTAL = 10;
    window.SHOWBAR();
    window.SHOWBUTTON();

    window.close();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible()) << "the window is not closed under its job";

    int done = 0;
    for (int item = 0; GLCONTINUE && item < 10; ++item) {
        window.ADVANCE();
        // mouseClick delivers the click before it returns, so the flag is already down at the
        // check below. Items 0, 1 and 2 are counted and item 3 breaks off before the count, which
        // gives 3.
        if (item == 3) // the user clicks Cancel while the job runs
            QTest::mouseClick(window.OCCCANCELBUTTON, Qt::LeftButton);
        if (!GLCONTINUE)
            break;
        ++done;
    }
    window.ENDWINDOW();
    // A second ENDWINDOW on a closed job has to do no harm.
    window.ENDWINDOW();
    EXPECT_EQ(done, 3);
    EXPECT_FALSE(GLCONTINUE);
    EXPECT_FALSE(window.isVisible());
}

TEST(ProgressWindow, ASecondJobCannotResetTheCancelOfTheFirst)
{
    VELTOPROGRESSWINDOW first;
    first.SHOW();
    first.SHOWBUTTON();
    QTest::mouseClick(first.OCCCANCELBUTTON, Qt::LeftButton);
    // Without a cancel on record the rest would prove nothing, so the test stops here if the flag
    // is still up.
    ASSERT_FALSE(GLCONTINUE);
    {
        // Another job starts before the first one has looked at the flag.
        VELTOPROGRESSWINDOW second;
        second.SHOW();
        EXPECT_TRUE(GLCONTINUE) << "the second job runs on its own flag";
        second.NTOTAL = 2;
        second.ADVANCE();
        second.ADVANCE();
        second.ENDWINDOW();
    }
    EXPECT_FALSE(GLCONTINUE) << "the first job still sees its cancel";
    first.ENDWINDOW();
    EXPECT_FALSE(GLCONTINUE);
    // Both jobs have ended, so the count of open jobs must be back at zero.
    EXPECT_EQ(openProgressJobs(), 0);
}

TEST(ProgressWindow, EnglishInterfaceGivesTheCancelCaption)
{
    GNLANGUAGE = LANGUAGE_ENGLISH;
    VELTOPROGRESSWINDOW window;
    // The language goes back to Greek before the checks: the button took its caption while the
    // window was built and keeps it. The status text stays Greek even though the window was built
    // under English.
    GNLANGUAGE = LANGUAGE_GREEK;
    EXPECT_EQ(window.OCCCANCELBUTTON->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(window.ODCINFOTEXT->text(), QStringLiteral("Διαδικασία σε εξέλιξη..."));
    window.ENDWINDOW();
}

TEST(ProgressWindow, CaptionsSpeakTheLanguageOfTheirText)
{
    const struct {
        bool english;
        const char* caption;
    } cases[] = {{false, "Διαδικασία σε εξέλιξη..."}, {true, "Procedure in progress..."}};
    for (const auto& c : cases) {
        GLFORCEENGLISH = c.english;
        VELTOPROGRESSWINDOW window;
        VELTOMARQUEEPROGRESSWINDOW marquee;
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(marquee.windowTitle(), QString::fromUtf8(c.caption));
        window.ENDWINDOW();
    }
    // The switch is global and would otherwise turn the captions of later tests English.
    GLFORCEENGLISH = false;
}

TEST(ProgressBars, CountItemsAndDrawTheirPercentage)
{
    GLCONTINUE = false;
    VELTOPROGRESSBAR bar;
    bar.NTOTAL = 40;
    bar.ADVANCEBAR();
    EXPECT_EQ(bar.maximum(), 40);
    EXPECT_EQ(bar.value(), 1);
    bar.RESET();
    // With 1000 items one step stands for 1000 / 100 = 10 calls, so 20 calls move the bar to 2.
    bar.NTOTAL = 1000;
    for (int i = 0; i < 20; ++i)
        bar.ADVANCEBAR();
    EXPECT_EQ(bar.value(), 2) << "one step per tenth call";
    bar.RESET();
    EXPECT_EQ(bar.value(), 0);
    EXPECT_FALSE(GLCONTINUE) << "the bar's reset leaves the flag to the caller";

    VELTOPROGRESSBAREX ex;
    ex.DRAWBAR(0.456);
    // This bar rounds, 45.6 to 46, where the window's ADVANCE cuts.
    EXPECT_EQ(ex.percentText(), QStringLiteral("46 %"));
    const int paints = ex.paintCount();
    ex.DRAWBAR_OLD(1);
    ex.DRAWBAR_OLD(1);
    EXPECT_EQ(ex.percentText(), QStringLiteral("100 %"));
    EXPECT_EQ(ex.paintCount(), paints + 1) << "later steps past the total paint nothing";
}

TEST(ProgressBars, MarqueeAndSimpleWindows)
{
    VELTOMARQUEEPROGRESSWINDOW marquee;
    marquee.SETTEXT(QStringLiteral("Αναμονή"));
    marquee.SHOW();
    EXPECT_EQ(marquee.statusText(), QStringLiteral("Αναμονή"));
    EXPECT_EQ(marquee.bar->maximum(), 0) << "the bar runs without a position";
    marquee.close();
    EXPECT_TRUE(marquee.isVisible());
    // Raised first, so that the check after CANCELBUTTON can see it fall.
    GLCONTINUE = true;
    marquee.CANCELBUTTON();
    EXPECT_FALSE(GLCONTINUE);
    EXPECT_FALSE(marquee.isVisible());

    // The numbers are minimum 1, position 0 and maximum 50. The position lies below the range, so
    // a reset from 30 ends at the minimum.
    PROGRESSWINDOW simple(nullptr, {1, 0, 50, QVariant(), QStringLiteral("Κείμενο")});
    EXPECT_EQ(simple.windowTitle(), QStringLiteral("Διαδικασία Σε Εξέλιξη"));
    EXPECT_EQ(simple.ODCPROGRESSBAR->minimum(), 1);
    EXPECT_EQ(simple.ODCPROGRESSBAR->maximum(), 50);
    EXPECT_EQ(simple.ODCPROGRESSTEXT->text(), QStringLiteral("Κείμενο"));
    simple.ODCPROGRESSBAR->setValue(30);
    simple.RESETPROGRESS();
    EXPECT_EQ(simple.ODCPROGRESSBAR->value(), 1) << "back to the opening values (position 0 below the range)";
}
