// The month calendar: its grid, keys, clicks, month menu, year edit and date
// range; the calendar dialog as a date edit opens it; the popup calendar.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "common/TestEnv.h"
#include "controls/BitmapButtons.h"
#include "controls/CalendarDialog.h"
#include "controls/PopupCalendar.h"
#include "controls/PurposeEdits.h"
#include "controls/RightSle.h"
#include "core/Globals.h"
#include "core/PracticeTime.h"
#include "fields/FieldCatalogue.h"

namespace {

// Switches the global language for one scope. The member initialiser stores the old value before
// the constructor body overwrites it, and the destructor puts it back, so the object must be a
// named local.
struct Language {
    int saved = GNLANGUAGE;
    explicit Language(int language) { GNLANGUAGE = language; }
    ~Language() { GNLANGUAGE = saved; }
};

TEST(MonthCalendar, GridAndCells) {
    // Seven columns share the width in whole pixels: 150 / 7 gives 21, with the remainder left
    // over.
    PECALENDAR calendar(nullptr, QSize(150, 87));
    EXPECT_EQ(calendar.cellWidth(), 21);
    EXPECT_EQ(calendar.cellHeight(), 8);
    // Weekdays are numbered from Sunday as 1, so 2 makes Monday the first column.
    calendar.setFIRSTDAYOFTHEWEEK(2);
    // 1 June 2025 is a Sunday and so falls in the last column of the first row. That row starts on
    // 26 May, and the 30th, a Monday, is pushed to the start of row six.
    calendar.setCURRENTDATE(QDate(2025, 6, 1));
    EXPECT_EQ(calendar.CURRENTROWNUMBER(), 1);
    EXPECT_EQ(calendar.CURRENTCOLUMNNUMBER(), 7);
    calendar.setCURRENTDATE(QDate(2025, 6, 30));
    EXPECT_EQ(calendar.CURRENTROWNUMBER(), 6);
    EXPECT_EQ(calendar.CURRENTCOLUMNNUMBER(), 1);
    EXPECT_EQ(calendar.CASTROWCOL2DATE(1, 1), QDate(2025, 5, 26)) << "the neighbouring month";
    EXPECT_TRUE(calendar.isWeekendColumn(6));
    // The weekend columns follow the first day of the week: from Sunday on they are 1 and 7, and
    // column 6 is now a Friday.
    calendar.setFIRSTDAYOFTHEWEEK(1);
    EXPECT_TRUE(calendar.isWeekendColumn(1));
    EXPECT_TRUE(calendar.isWeekendColumn(7));
    EXPECT_FALSE(calendar.isWeekendColumn(6));
}

TEST(MonthCalendar, HolidayColours) {
    PECALENDAR calendar;
    const QDate day(2025, 6, 10);
    // Colours arrive as "red,green,blue" text in which blanks are allowed. A text with only two
    // parts, or none, falls back to the grey 160,160,160.
    calendar.setHOLIDAY({{day, QStringLiteral("first"), QStringLiteral("255, 200,200")},
                         {day, QStringLiteral("second"), QStringLiteral("1,2,3")},
                         {day.addDays(1), QString(), QStringLiteral("10,20")},
                         {day.addDays(2), QString(), QString()}});
    // The result is the 1-based position in the holiday list, the same number holidayColour takes;
    // 0 means that the date is no holiday.
    EXPECT_EQ(calendar.ISINHOLIDAY(day), 1) << "the first entry of a date counts";
    EXPECT_EQ(calendar.holidayColour(1), QColor(255, 200, 200));
    EXPECT_EQ(calendar.holidayColour(3), QColor(160, 160, 160));
    EXPECT_EQ(calendar.holidayColour(4), QColor(160, 160, 160));
    EXPECT_EQ(calendar.ISINHOLIDAY(day.addDays(5)), 0);
}

TEST(MonthCalendar, KeysMoveDaysMonthsAndYears) {
    ShownForm form;
    auto* calendar = new PECALENDAR(&form.window);
    calendar->show();
    form.focus(calendar);
    // A month step keeps the day where it can and otherwise takes the month's last day: 31 January
    // goes to 28 February, 31 March to 30 April. Day, week and month steps cross month and year
    // ends, while Home and End stay within the month.
    const struct {
        QDate from;
        Qt::Key key;
        QDate to;
    } moves[] = {
        {{2025, 1, 31}, Qt::Key_PageDown, {2025, 2, 28}},
        {{2025, 3, 31}, Qt::Key_PageDown, {2025, 4, 30}},
        {{2025, 1, 15}, Qt::Key_PageUp, {2024, 12, 15}},
        {{2025, 6, 15}, Qt::Key_Right, {2025, 6, 16}},
        {{2025, 6, 15}, Qt::Key_Up, {2025, 6, 8}},
        {{2025, 6, 30}, Qt::Key_Down, {2025, 7, 7}},
        {{2025, 6, 15}, Qt::Key_Home, {2025, 6, 1}},
        {{2025, 6, 15}, Qt::Key_End, {2025, 6, 30}},
    };
    for (const auto& move : moves) {
        // Each row sets its own start date, so one wrong move does not upset the rows after it.
        calendar->setCURRENTDATE(move.from);
        QTest::keyClick(calendar, move.key);
        EXPECT_EQ(calendar->CURRENTDATE(), move.to)
            << move.from.toString().toStdString() << " key " << move.key;
    }
    calendar->setCURRENTDATE(QDate(2024, 2, 29));
    calendar->MOVEYEARS(1);
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2025, 2, 28));
    // Set afresh because the step to 2025 has already turned the 29th into the 28th, and four
    // years from there would not land on a 29 February.
    calendar->setCURRENTDATE(QDate(2024, 2, 29));
    calendar->MOVEYEARS(4);
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2028, 2, 29));
}

TEST(MonthCalendar, DateRangeGreysAndLocks) {
    ShownForm form;
    auto* calendar = new PECALENDAR(&form.window, QSize(210, 157));
    calendar->show();
    form.focus(calendar);
    calendar->setCURRENTDATE(QDate(2025, 6, 15));
    // The current date, the 15th, lies inside this range, so setting it moves nothing.
    calendar->setDATERANGE(std::make_shared<WMDATERANGE>(QDate(2025, 6, 10), QDate(2025, 6, 20)));
    // Home aims at 1 June and End at 30 June, both outside the range; they stop at its nearer
    // bound, the 10th and the 20th.
    QTest::keyClick(calendar, Qt::Key_Home);
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2025, 6, 10));
    QTest::keyClick(calendar, Qt::Key_End);
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2025, 6, 20));
    // These two keys are refused, not shortened: Right would reach the 21st and Page Up 20 May.
    // Page Up therefore leaves the date on the 20th and does not pull it to the minimum.
    QTest::keyClick(calendar, Qt::Key_Right);
    QTest::keyClick(calendar, Qt::Key_PageUp);
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2025, 6, 20));
    // A click on the 25th does nothing; on the 12th it moves there.
    calendar->setFIRSTDAYOFTHEWEEK(2);
    // Looks for the cell that shows the given June day, with rows and columns counted from 1, and
    // clicks its middle. A day that is not on the grid is not clicked at all.
    auto clickDay = [&](int day) {
        for (int row = 1; row <= 6; ++row)
            for (int column = 1; column <= 7; ++column)
                if (calendar->CASTROWCOL2DATE(row, column) == QDate(2025, 6, day)) {
                    QTest::mouseClick(calendar, Qt::LeftButton, {},
                                      calendar->cellRect(row, column).center());
                    // Leaves both loops at once; a click can change the current date, and the
                    // search should not go on over a changed grid.
                    return;
                }
    };
    clickDay(25);
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2025, 6, 20));
    clickDay(12);
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2025, 6, 12));

    // An open maximum limits nothing; a date below the minimum goes to the minimum.
    calendar->setDATERANGE(std::make_shared<WMDATERANGE>(QDate(2025, 6, 10), QVariant()));
    // From 12 June to 12 July: with no maximum, only the lower bound of 10 June is left to check.
    QTest::keyClick(calendar, Qt::Key_PageDown);
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2025, 7, 12));
    // The current 12 July lies before the new minimum, so setting the range itself moves the date
    // to 1 August, with no key pressed.
    calendar->setDATERANGE(std::make_shared<WMDATERANGE>(QDate(2025, 8, 1), QDate(2025, 8, 31)));
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2025, 8, 1));
}

TEST(MonthCalendar, HeaderArrowsMonthMenuAndYearEdit) {
    // The caption and the month menu take their names from the global language, so it is set
    // before either is read.
    Language turkish(LANGUAGE_TURKISH);
    ShownForm form;
    auto* calendar = new PECALENDAR(&form.window, QSize(210, 157));
    calendar->show();
    form.focus(calendar);
    calendar->setCURRENTDATE(QDate(2025, 6, 15));
    calendar->grab(); // lays out the caption's month and year areas
    EXPECT_EQ(calendar->caption(), u"Haziran 2025");
    // Near the left edge of the header is the arrow to the previous month, and just inside the
    // grid's right edge the one to the next.
    QTest::mouseClick(calendar, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2025, 5, 15));
    QTest::mouseClick(calendar, Qt::LeftButton, {}, QPoint(calendar->gridRight() - 5, 10));
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2025, 6, 15));

    // Painted again before monthRect is read, because painting is what places the caption's areas.
    calendar->grab();
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->monthRect().center());
    ASSERT_NE(calendar->monthMenu(), nullptr);
    const QList<QAction*> items = calendar->monthMenu()->actions();
    ASSERT_EQ(items.size(), 12);
    EXPECT_EQ(items.first()->data().toInt(), 5001);
    EXPECT_EQ(items.at(2)->text(), u"Mart");
    // Choosing a month keeps the day and the year: 15 June becomes 15 March.
    items.at(2)->trigger();
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2025, 3, 15));
    // Triggering an action from code does not close its menu, so the menu is closed by hand before
    // the next click on the calendar.
    calendar->monthMenu()->close();

    calendar->grab();
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->yearRect().center());
    ASSERT_NE(calendar->yearEdit(), nullptr);
    EXPECT_EQ(calendar->yearEdit()->text(), u"2025");
    EXPECT_EQ(calendar->yearSpinner()->minimum(), 1752);
    EXPECT_EQ(calendar->yearSpinner()->maximum(), 2999);
    // The spinner changes the text in the year edit; Return then applies it to the calendar.
    calendar->yearSpinner()->stepUp();
    EXPECT_EQ(calendar->yearEdit()->text(), u"2026");
    QTest::keyClick(calendar->yearEdit(), Qt::Key_Return);
    // Lets the work queued by Return run, after which the year edit must be gone.
    QCoreApplication::processEvents();
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2026, 3, 15));
    EXPECT_EQ(calendar->yearEdit(), nullptr);
    // Leaving and regaining the focus must not apply the year a second time.
    calendar->clearFocus();
    form.focus(calendar);
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2026, 3, 15)) << "applied once";
}

TEST(MonthCalendar, CaptionsAndWeekdaysInThreeLanguages) {
    PECALENDAR calendar;
    calendar.setFIRSTDAYOFTHEWEEK(2);
    calendar.setCURRENTDATE(QDate(2025, 6, 15));
    const struct {
        int language;
        const char* caption;
        const char* monday;
    } languages[] = {{LANGUAGE_GREEK, "Ιούνιος 2025", "ΔΕΥ"},
                     {LANGUAGE_ENGLISH, "June 2025", "Mon"},
                     {LANGUAGE_TURKISH, "Haziran 2025", "PZT"}};
    for (const auto& l : languages) {
        // Only the global changes in each round, while the calendar stays the same object. Caption
        // and weekday labels must therefore be worked out when asked for and not kept from
        // construction.
        Language language(l.language);
        // The literals hold Greek and Turkish letters as UTF-8, which fromLatin1 would garble.
        EXPECT_EQ(calendar.caption(), QString::fromUtf8(l.caption));
        EXPECT_EQ(calendar.weekdayLabel(1), QString::fromUtf8(l.monday));
    }
}

// F4 in a date edit opens the calendar on its date; the day chosen is taken.
static void f4TakesTheNextDay(ShownForm& form, RIGHTSLE* edit) {
    edit->setGeometry(20, 20, 160, 24);
    edit->show();
    form.focus(edit);
    edit->setControlValue(QDate(2025, 6, 15));
    // The callback must be waiting before F4 is pressed, since that key opens the modal dialog.
    // Right moves from the 15th to the 16th, and Return accepts the choice.
    testenv::expectModal([](QDialog& dialog) {
        auto* calendar = dialog.findChild<PECALENDAR*>();
        EXPECT_EQ(calendar->CURRENTDATE(), QDate(2025, 6, 15));
        QTest::keyClick(calendar, Qt::Key_Right);
        QTest::keyClick(calendar, Qt::Key_Return);
        return dialog.result();
    });
    QTest::keyClick(edit, Qt::Key_F4);
    EXPECT_EQ(edit->controlValue().toDate(), QDate(2025, 6, 16));
}

// Also the field edit given a date field (the agenda's day, a patient's dates).
TEST(CalendarDialog, F4InAFieldEditOfADateOpensIt) {
    ShownForm form;
    auto* edit = new RIGHTSLE(&form.window);
    // The date format alone makes a plain field edit open the calendar; no DATESLE is involved.
    edit->setFieldSpec(createVeltoFieldSpec(QStringLiteral("VELTO_FS_DATE")));
    f4TakesTheNextDay(form, edit);
}

TEST(CalendarDialog, DateEditOpensItAndTakesTheChoice) {
    ShownForm form;
    auto* edit = new DATESLE(&form.window);
    f4TakesTheNextDay(form, edit);

    // A null date empties the edit, so the calendar has no date to open on and starts at the
    // practice's today.
    edit->setControlValue(QDate());
    testenv::expectModal([](QDialog& dialog) {
        auto* calendar = dialog.findChild<PECALENDAR*>();
        EXPECT_EQ(calendar->CURRENTDATE(), practiceNow().date()) << "an empty edit opens on today";
        QTest::keyClick(calendar, Qt::Key_Escape);
        return dialog.result();
    });
    QTest::keyClick(edit, Qt::Key_F4);
    EXPECT_TRUE(edit->controlValue().toDate().isNull()) << "cancelled: the edit stays empty";

    // Space enters today's date directly, without a dialog, so no callback is queued for it.
    QTest::keyClick(edit, Qt::Key_Space);
    EXPECT_EQ(edit->controlValue().toDate(), practiceNow().date());
}

TEST(CalendarDialog, GridCellEditorHandsTheChoiceToTheGrid) {
    // Only the creation of the editor is replaced. QStyledItemDelegate's own code still carries
    // the date from the model into the edit and back.
    struct DateDelegate : QStyledItemDelegate {
        QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                              const QModelIndex&) const override {
            return new DATESLE(parent);
        }
    };
    ShownForm form;
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QDate(2025, 6, 15));
    auto* grid = new QTableView(&form.window);
    // The view takes ownership of neither the delegate nor the model, so both are locals that last
    // for the whole test.
    DateDelegate delegate;
    grid->setItemDelegate(&delegate);
    grid->setModel(&model);
    grid->setGeometry(0, 0, 400, 200);
    grid->show();
    grid->setCurrentIndex(model.index(0, 0));
    grid->edit(model.index(0, 0));
    auto* edit = grid->findChild<DATESLE*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->controlValue().toDate(), QDate(2025, 6, 15));
    testenv::expectModal([](QDialog& dialog) {
        auto* calendar = dialog.findChild<PECALENDAR*>();
        QTest::keyClick(calendar, Qt::Key_Right);
        QTest::keyClick(calendar, Qt::Key_Return);
        return dialog.result();
    });
    // The grid deletes its editor after the choice, so a plain pointer would dangle; QPointer
    // turns null instead.
    QPointer<DATESLE> editor(edit);
    edit->SHOWCALENDAR();
    EXPECT_EQ(model.data(model.index(0, 0)).toDate(), QDate(2025, 6, 16));
    // The closed editor is deleted later through a posted event, which is sent explicitly here
    // because no event loop returns to deliver it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull()) << "the grid closes its cell editor";
}

TEST(CalendarDialog, ButtonOpensTheCalendarWhileDoubleClickEntersToday) {
    ShownForm form;
    auto* edit = new DATESLE(&form.window);
    edit->setGeometry(20, 20, 160, 24);
    edit->show();
    edit->setDOUBLEASTODAY(true);
    edit->setControlValue(QDate(2025, 6, 15));
    // With this setting a double click enters today without opening a dialog, hence no queued
    // callback.
    QTest::mouseDClick(edit, Qt::LeftButton);
    EXPECT_EQ(edit->controlValue().toDate(), practiceNow().date());

    edit->setControlValue(QDate(2025, 6, 15));
    testenv::expectModal([](QDialog& dialog) {
        auto* calendar = dialog.findChild<PECALENDAR*>();
        QTest::keyClick(calendar, Qt::Key_PageDown);
        QTest::keyClick(calendar, Qt::Key_Return);
        return dialog.result();
    });
    QTest::mouseClick(edit->PB(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->controlValue().toDate(), QDate(2025, 7, 15));
    // Nothing left in the queue shows that the button really did open the dialog.
    EXPECT_EQ(testenv::pendingModals(), 0);
}

TEST(PopupCalendar, StepsMonthsAndReturnsTheClickedDay) {
    // A null start date means the practice's today.
    POPUPCALENDAR popup(nullptr, QDate());
    EXPECT_EQ(popup.DCURRENT, practiceNow().date());
    // The two fields alone decide the month shown, and CURRENTDATE gives its first day. December
    // 2024 plus one month rolls into January 2025, and two steps back lead to November 2024.
    popup.NMONTH = 12;
    popup.NYEAR = 2024;
    popup.PLUSAMONTH();
    EXPECT_EQ(popup.CURRENTDATE(), QDate(2025, 1, 1));
    popup.MINUSAMONTH();
    popup.MINUSAMONTH();
    EXPECT_EQ(popup.CURRENTDATE(), QDate(2024, 11, 1));
    popup.NMONTH = 6;
    popup.NYEAR = 2025; // begins on a Sunday: day 1 in the first column
    const QRect first = popup.dayBox(1);
    EXPECT_EQ(popup.dayBox(2).top(), first.top());
    EXPECT_EQ(popup.dayBox(8).left(), first.left()) << "the next week starts under the Sunday";
    // The year stays 2025. Weeks start on Sunday here, so a Saturday the 1st takes the last column
    // and the 2nd wraps to the next row.
    popup.NMONTH = 3; // 1 March 2025 is a Saturday: day 2 opens the second row
    EXPECT_GT(popup.dayBox(2).top(), popup.dayBox(1).top());
    popup.show();
    QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.dayBox(14).center());
    EXPECT_EQ(popup.RETDATE(), QDate(2025, 3, 14));
}

TEST(PopupCalendar, CalendarEditTakesThePickedDay) {
    ShownForm form;
    auto* edit = new CALENDARSLE(&form.window);
    edit->setGeometry(20, 20, 140, 24);
    edit->show();
    testenv::expectModal([](QDialog& dialog) {
        // The callback is typed for any dialog, but this edit opens a POPUPCALENDAR, whose month
        // fields and day boxes are needed here.
        auto* popup = static_cast<POPUPCALENDAR*>(&dialog);
        // February 2024 is a leap month, so there is a 29th to click.
        popup->NMONTH = 2;
        popup->NYEAR = 2024;
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->dayBox(29).center());
        return dialog.result();
    });
    QTest::mouseClick(edit->button(), Qt::LeftButton);
    EXPECT_EQ(edit->controlValue().toDate(), QDate(2024, 2, 29));
    // The button follows its edit: disabling or hiding the edit does the same to the button.
    edit->setEnabled(false);
    EXPECT_FALSE(edit->button()->isEnabled());
    edit->hide();
    EXPECT_FALSE(edit->button()->isVisible());
}

} // namespace
