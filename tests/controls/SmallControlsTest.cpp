// The smaller controls: time, integer and upper-case edits, spinners, the
// Escape-closing family, memo edits, icon and bitmap buttons, the timer and
// the search edit.
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMenu>
#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "controls/BitmapButtons.h"
#include "controls/EscControls.h"
#include "controls/SearchSle.h"
#include "controls/PurposeEdits.h"
#include "core/Globals.h"

namespace {

// Every row types its keys into a fresh edit, and a digit that cannot stand in its place is
// dropped while the blank stays. For "24" the 2 is taken but 4 would make hour 24, so "2 :  "
// remains. For "126" the 6 cannot be the tens of the minutes. In "1a2" the letter is skipped
// without using up a place.
TEST(TimeEdit, DigitsByTheirPlace) {
    ShownForm form;
    const struct {
        const char* keys;
        const char* shown;
    } cases[] = {{"24", "2 :  "},  {"23", "23:  "},  {"19", "19:  "}, {"2359", "23:59"},
                 {"1a2", "12:  "}, {"126", "12:  "}, {"3", "  :  "}};
    for (const auto& c : cases) {
        auto* edit = new TIMESLE(&form.window);
        edit->show();
        form.focus(edit);
        // Digits are judged by the place they fall in, so the caret has to start at the first one
        // whatever taking the focus did to it.
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, QString::fromLatin1(c.keys));
        EXPECT_EQ(edit->displayText(), QString::fromLatin1(c.shown)) << c.keys;
        delete edit;
    }
}

TEST(TimeEdit, PasteOnlyValidTimesAndClearOnLeaving) {
    ShownForm form;
    auto* edit = new TIMESLE(&form.window);
    auto* other = new QLineEdit(&form.window);
    edit->show();
    other->show();
    form.focus(edit);
    // A time that is not valid is refused as a whole: none of the digits of 25:00 are left behind.
    QApplication::clipboard()->setText(QStringLiteral("25:00"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->displayText(), u"  :  ");
    QApplication::clipboard()->setText(QStringLiteral("12:30"));
    // Shift+Insert is the other paste key and has to go through the same check as Ctrl+V.
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(edit->displayText(), u"12:30");
    // setText gets past the check on typed keys, so an incomplete time can stand in the edit until
    // the focus leaves it.
    edit->setText(QStringLiteral("123"));
    form.focus(other);
    EXPECT_EQ(edit->displayText(), u"  :  ") << "12:3 is no time";
    edit->setText(QStringLiteral("0905"));
    // The check runs on losing the focus, so the edit must first get it back. 0905 is complete,
    // and the colon comes from the edit's picture.
    form.focus(edit);
    form.focus(other);
    EXPECT_EQ(edit->displayText(), u"09:05");
}

TEST(DigitAndUpperEdits, FilterWhatIsTyped) {
    ShownForm form;
    auto* integer = new INTEGEREDIT(&form.window);
    auto* upper = new UPPERSLE(&form.window);
    auto* combo = new INTEGERCOMBO(&form.window);
    // A new integer edit holds ten blanks. They are cleared below so that the later comparison
    // sees typed characters only.
    EXPECT_EQ(integer->text(), QString(10, u' '));
    integer->clear();
    for (QWidget* w : {static_cast<QWidget*>(integer), static_cast<QWidget*>(upper),
                       static_cast<QWidget*>(combo)})
        w->show();
    form.focus(integer);
    // The letter, the point and the minus are dropped, leaving 123. Backspace then takes off the
    // 3, which also shows that the filter lets editing keys through.
    QTest::keyClicks(integer, QStringLiteral("1a2.-3"));
    QTest::keyClick(integer, Qt::Key_Backspace);
    EXPECT_EQ(integer->text(), u"12");
    form.focus(combo);
    // The keys go to the combo's inner line edit, because that is where its text is typed.
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("4x5"));
    EXPECT_EQ(combo->currentText(), u"45");
    form.focus(upper);
    QTest::keyClicks(upper, QStringLiteral("abc 1"));
    EXPECT_EQ(upper->text(), u"ABC 1");
}

TEST(SpinnerEdit, PositionsFromTextsAndSteps) {
    ShownForm form;
    // Both spinner edits are locals declared after the form, so they are destroyed first and leave
    // their parent window before it deletes its children.
    SPINNERSLE tenths(&form.window, 0.1, 0, 100, QStringLiteral("99.9"));
    EXPECT_EQ(tenths.text(), u"0.0") << "an empty edit shows 0 in its picture";
    // The position is the value divided by the step, rounded. In doubles 0.3 / 0.1 comes out just
    // below 3, so cutting off the fraction would give 2.
    tenths.setText(QStringLiteral("0.3"));
    tenths.UPDATESPINNERPOSITION();
    EXPECT_EQ(tenths.spinner()->value(), 3);
    // The limits 2 and 10 count steps, not values: with a step of 0.5 they stand for 1.0 to 5.0.
    // The empty edit's 0 is therefore raised to position 2.
    SPINNERSLE halves(&form.window, 0.5, 2, 10, QStringLiteral("99.9"));
    EXPECT_EQ(halves.spinner()->value(), 2) << "0 lies below the range";
    // 2.7 / 0.5 is 5.4, which rounds to position 5. Below, 99 / 0.5 is 198, which is held at the
    // upper limit of 10.
    halves.setText(QStringLiteral("2.7"));
    EXPECT_EQ(halves.GETSPINNERPOSITION(), 5);
    halves.setText(QStringLiteral("99"));
    EXPECT_EQ(halves.GETSPINNERPOSITION(), 10);
    halves.SETVALUE(1.5);
    EXPECT_EQ(halves.text(), u"1.5");
    EXPECT_DOUBLE_EQ(halves.GETVALUE(), 1.5);
    // The spinner follows its edit: showing or hiding the edit alone must do the same to the
    // spinner.
    halves.show();
    EXPECT_TRUE(halves.spinner()->isVisible());
    halves.hide();
    EXPECT_FALSE(halves.spinner()->isVisible());
}

TEST(EscapeControls, EscapeClosesTheWindowAndStillReachesTheControl) {
    QDialog dialog;
    auto* box = new ESCCHECKBOX(&dialog);
    auto* combo = new ESCCOMBOBOX(&dialog);
    auto* marker = new VELTOMULTILINEEDITREADONLY(&dialog);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    box->setFocus();
    // Space must still toggle the box, so the Escape handling may not swallow the other keys.
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_TRUE(box->isChecked()) << "other keys are the base class's";
    QTest::keyClick(combo, Qt::Key_Escape);
    // Pending events are run before the checks, so that a close that was queued rather than done
    // at once has taken effect.
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The marker test tells the read-only memo from the other Escape-closing controls, such as the
    // combo.
    EXPECT_TRUE(isReadOnlyMarker(marker));
    EXPECT_FALSE(isReadOnlyMarker(combo));
}

TEST(EscapeControls, OwnerButtonsCloseTheWindowThatHoldsTheirPage) {
    QWidget outer;
    auto* page = new QWidget(&outer);
    // The property marks the page as a window of its own although it is only a child of outer.
    // Escape on the plain button stops at this page, while the owner button goes past it to outer.
    page->setProperty("tolvarinWindow", true);
    auto* pageButton = new ESCPUSHBUTTON(page);
    auto* ownerButton = new ESCOWNERPUSHBUTTON(page);
    outer.show();
    QTest::keyClick(pageButton, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->isVisible()) << "the page ends";
    EXPECT_TRUE(outer.isVisible());
    // The first Escape hid the page, so it is shown again to bring the second button back to a
    // visible state.
    page->show();
    QTest::keyClick(ownerButton, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(outer.isVisible()) << "the larger window ends";
}

class CommentWindow : public QWidget {
    Q_OBJECT
public:
    // Q_INVOKABLE lets the method be found by its name at run time. The body is empty because only
    // its presence matters: a memo in a window that has it offers the comments item.
    Q_INVOKABLE void SXOLIOBUTTON() {}
};

// Separators are written as "-", so one list comparison covers the order, the wording and the
// grouping of a menu.
QStringList itemTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* item : menu->actions())
        texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return texts;
}

TEST(MemoEdits, PopupItemsFollowTheWindow) {
    CommentWindow window;
    auto* memo = new VELTOMULTILINEEDIT(&window);
    EXPECT_EQ(
        itemTexts(memo->popup()),
        (QStringList{QStringLiteral("Ενθεση Σχολίων"), QStringLiteral("-"),
                     QStringLiteral("Αναίρεση"), QStringLiteral("-"), QStringLiteral("Αποκοπή"),
                     QStringLiteral("Αντιγραφή"), QStringLiteral("Επικόλληση")}));
    // A method name the window does not have takes away the comments item together with its
    // separator, so Undo comes first. A plain QWidget parent gives the same result below.
    memo->SETBUTTONMETHOD(QStringLiteral("NOSUCHMETHOD"));
    EXPECT_EQ(itemTexts(memo->popup()).first(), u"Αναίρεση");
    QWidget plain;
    auto* other = new VELTOMULTILINEEDIT(&plain);
    EXPECT_EQ(itemTexts(other->popup()).first(), u"Αναίρεση");
    // English is forced only while the memo is being built, yet its popup is still English
    // afterwards: the captions are settled at construction and not when the menu is opened.
    GLFORCEENGLISH = true;
    auto* rich = new VELTOMULTILINEEDITRTF(&window);
    GLFORCEENGLISH = false;
    const QStringList richItems = itemTexts(rich->popup());
    EXPECT_EQ(richItems.first(), u"Ready Made Comments");
    EXPECT_TRUE(richItems.contains(QStringLiteral("Justify Text")));
    EXPECT_TRUE(richItems.contains(QStringLiteral("Bullets")));
}

TEST(MemoEdits, ReplaceStringEndsWhenTheReplacementHoldsTheSearch) {
    VELTOMULTILINEEDITRTF memo;
    memo.setPlainText(QStringLiteral("one\ntwo\nthree a b a"));
    // After each replacement the search must go on behind the inserted text. Starting again inside
    // "aa" would find another "a" each time and never end.
    EXPECT_TRUE(memo.REPLACESTRING(QStringLiteral("a"), QStringLiteral("aa")));
    EXPECT_EQ(memo.toPlainText(), u"one\ntwo\nthree aa b aa");
    // Without a match the result is false and the text stays as it was.
    EXPECT_FALSE(memo.REPLACESTRING(QStringLiteral("zz"), QStringLiteral("y")));
    EXPECT_EQ(memo.toPlainText(), u"one\ntwo\nthree aa b aa");
}

TEST(MemoEdits, RightClickRecordsTheCaret) {
    ShownForm form;
    auto* memo = new VELTOMULTILINEEDIT(&form.window);
    memo->setPlainText(QStringLiteral("first line\nsecond line"));
    memo->show();
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(5);
    memo->setTextCursor(cursor);
    // The press lands near the top left corner while the caret stands at 5. Nothing is selected,
    // so start and finish both record 5, the caret's place and not the place of the click.
    QTest::mousePress(memo->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(memo->NLASTSTARTPOS, 5);
    EXPECT_EQ(memo->NLASTFINISHPOS, 5);
}

TEST(IconButton, LayoutOfIconAndCaption) {
    ICONPUSHBUTTON plain(nullptr, QStringLiteral("OK"));
    plain.resize(100, 30);
    // QRect built from two points includes both corners, so the caption may use x from 4 to 96 of
    // the 100 pixels.
    EXPECT_EQ(plain.textRect(), QRect(QPoint(4, 2), QPoint(96, 27)));
    ICONPUSHBUTTON button(nullptr, QStringLiteral("OK"));
    button.resize(100, 30);
    button.setICONUP(QIcon(QPixmap(16, 16)));
    EXPECT_EQ(button.repaints(), 0) << "no repaint before the first paint";
    // The icon's square is 26 wide, and the caption's left edge below moves by that much, from 4
    // to 30, while its right edge stays.
    EXPECT_EQ(button.iconRect(), QRect(42, 2, 26, 26));
    EXPECT_EQ(button.textRect(), QRect(QPoint(30, 2), QPoint(96, 27)));
    // A 16 pixel icon does not fit into 14, so centring it would give a negative offset. The
    // result is held at 0.
    button.resize(14, 30);
    EXPECT_EQ(button.MOVEICONTOCENTER(), 0);
}

TEST(BitmapButtons, InsideButtonPostsOneDoubleClick) {
    ShownForm form;
    auto* edit = new DATESLE(&form.window);
    edit->show();
    SLEBUTTON* button = edit->PB();
    ASSERT_NE(button, nullptr);
    // A press elsewhere released over the button posts nothing.
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_FALSE(edit->LSENDFROMBUTTON);
    // With two states the first press stays down after its release. The second press changes
    // nothing yet, and only its release lets the button up.
    WMBITMAPBUTTON toggle;
    toggle.LTWOSTATE = true;
    toggle.setButtonState(true);
    toggle.setButtonState(false);
    EXPECT_TRUE(toggle.LDOWN) << "latched";
    toggle.setButtonState(true);
    EXPECT_TRUE(toggle.LDOWN);
    toggle.setButtonState(false);
    EXPECT_FALSE(toggle.LDOWN);
    EXPECT_TRUE(WMBITMAPFROMDISK(QStringLiteral("picture.bmp")).isNull())
        << "never the current folder";
    WMNEWBITMAPBUTTON named;
    named.setText(QStringLiteral("caption"));
    // When no bitmap can be assigned the call gives false and the caption stays, so the button
    // does not end up blank.
    EXPECT_FALSE(named.ASSIGNBITMAP(QString()));
    EXPECT_EQ(named.text(), u"caption");
}

TEST(TimerEdit, ElapsedTimeAcrossRuns) {
    double clock = 1000;
    // The clock function is shared by all timer edits, so it is saved here and put back at the
    // end. The replacement refers to a local variable and must not outlive this test.
    const auto savedNow = TIMERSLE::now;
    TIMERSLE::now = [&clock] { return clock; };
    TIMERSLE edit;
    edit.START();
    // The first run gives 90 seconds and the second 30. The text shows 120 because STOP keeps what
    // has been counted and START goes on from there.
    clock += 90;
    edit.STOP();
    edit.START();
    clock += 30;
    edit.SLETIMER();
    EXPECT_EQ(edit.text(), u"120");
    // Style 2 shows the same 120 seconds as whole minutes, 120 / 60 = 2, and style 3 adds two
    // digits after a point.
    edit.NSTYLE = 2;
    edit.SLETIMER();
    EXPECT_EQ(edit.text(), u"2");
    edit.NSTYLE = 3;
    edit.SLETIMER();
    EXPECT_EQ(edit.text(), u"2.00");
    // RESET also stops the running timer, and the text goes back to a plain 0 even in style 3.
    edit.RESET();
    EXPECT_FALSE(edit.running());
    EXPECT_EQ(edit.text(), u"0");
    TIMERSLE::now = savedNow;
}

// Stands in for a real list: the typed text ALPHA gives the value 7 and 7 gives a name. Anything
// else gives 0 and an empty name, so 0 plays the part of nothing picked.
class CodeSearch : public VELTOSEARCHSLE {
public:
    using VELTOSEARCHSLE::VELTOSEARCHSLE;
    QVariant SHOWLIST(QWidget*, const QString& typed) override { return typed == u"ALPHA" ? 7 : 0; }
    QString SHOWNAME(const QVariant& value) override {
        return value.toInt() == 7 ? QStringLiteral("Alpha clinic") : QString();
    }
};

TEST(SearchEdit, PickedValueAndShownName) {
    ShownForm form;
    auto* edit = new CodeSearch(&form.window);
    edit->setGeometry(10, 10, 200, 20);
    auto* next = new QLineEdit(&form.window);
    edit->show();
    next->show();
    // The dot button takes its room from the edit's own 200 pixels: the edit keeps 180, and the
    // button starts at 10 + 180 = 190.
    EXPECT_EQ(edit->width(), 180);
    EXPECT_EQ(edit->dotButton()->geometry(), QRect(190, 10, 19, 19));
    form.focus(edit);
    QTest::keyClicks(edit, QStringLiteral("ALPHA"));
    // Leaving the edit turns the typed text into a value and then shows its name, so a second
    // control has to be there to take the focus.
    QTest::keyClick(edit, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->controlValue(), QVariant(7));
    EXPECT_EQ(edit->text(), u"Alpha clinic");
    // Setting 0 empties the text, because SHOWNAME has no name for it, but the value stays 0 and
    // does not become a null QVariant.
    edit->SETVALUE(0);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(edit->controlValue(), QVariant(0));
}

} // namespace

#include "SmallControlsTest.moc"
