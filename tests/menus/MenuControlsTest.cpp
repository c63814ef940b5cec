// The small controls and lists of the menus folder as a user meets them: the
// recent-items list in a menu, the blinking text, the book tree, the list view
// and buttons that end their dialog on Escape, the drop-down button, the
// common edit popup and the tip of the day.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "core/PracticeTime.h"
#include "core/RegistrySettings.h"
#include "menus/controls/BlinkingText.h"
#include "menus/controls/ComboBoxes.h"
#include "menus/controls/HostedControls.h"
#include "menus/controls/TreeAndListViews.h"
#include "menus/controls/VeltoButton.h"
#include "menus/dialogs/TipDialog.h"
#include "menus/menu/CommonPopup.h"
#include "menus/menu/MenuList.h"
#include "menus/menu/VeltoMenu.h"

using testenv::expectModal;

namespace {

// Gives a menu's captions in order, with a separator as "-". Mnemonics and number prefixes are
// kept, so the tests can compare "&1 file12" as it stands.
QStringList texts(const QMenu& menu) {
    QStringList out;
    for (QAction* a : menu.actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

QStringList entries(const SEMENULIST& list) {
    QStringList out;
    for (const SEMENULISTITEM& i : list.ALLITEMS())
        out << i.TEXTVALUE();
    return out;
}

// A window holding controls, counting the commands that reach it.
class HolderDialog : public QDialog {
    Q_OBJECT
public:
    // Holds one entry for each command run, in order, so a test sees both a missing command and
    // one that ran twice. A command without a slot here, such as UNDO, leaves no entry.
    QStringList ran;
public Q_SLOTS:
    void OKBUTTON() { ran << QStringLiteral("OKBUTTON"); }
    void OKSAMEBUTTON() { ran << QStringLiteral("OKSAMEBUTTON"); }
    void COPY() { ran << QStringLiteral("COPY"); }
};

} // namespace

TEST(RecentItems, MostRecentFirstAtMostTheMaximum) {
    // With room for three, adding A, B, C, D puts each new entry in front and pushes A off the
    // end.
    SEMENULIST list(3);
    for (const char* t : {"A", "B", "C", "D"})
        list.ADDITEM(SEMENULISTITEM(QString::fromLatin1(t)));
    EXPECT_EQ(entries(list), (QStringList{"D", "C", "B"}));
    // An entry already listed moves to the front instead of appearing twice, so the count stays at
    // three and nothing is dropped.
    list.ADDITEM(SEMENULISTITEM(QStringLiteral("B")));
    EXPECT_EQ(entries(list), (QStringList{"B", "D", "C"}));
    // With false the entry goes to the end, and a full list then gives up its head: B, D, C
    // becomes D, C, E.
    list.ADDITEM(SEMENULISTITEM(QStringLiteral("E")), false);
    EXPECT_EQ(entries(list), (QStringList{"D", "C", "E"}));
    list.ADDITEM(SEMENULISTITEM(QStringLiteral("d"))); // case counts
    EXPECT_EQ(entries(list), (QStringList{"d", "D", "C"}));

    // A maximum of 0 is a real limit and keeps the list empty, while -1 for the maximum and 0 for
    // the command base select the defaults 10 and 30000.
    SEMENULIST none(0);
    none.ADDITEM(SEMENULISTITEM(QStringLiteral("A")));
    EXPECT_TRUE(none.ALLITEMS().isEmpty());
    SEMENULIST defaults(-1, 0);
    EXPECT_EQ(defaults.MAXITEMCOUNT(), 10);
    EXPECT_EQ(defaults.COMMANDID(), 30000);
}

TEST(RecentItems, MenuShowsTenNumberedItemsAndMapsChoicesAfterChanges) {
    QMenu menu;
    menu.addAction(QStringLiteral("Άνοιγμα"));
    menu.addAction(QStringLiteral("Αποθήκευση"));
    menu.addAction(QStringLiteral("Εξοδος"));
    SEMENULIST list;
    // Position 2 is the place of the third action, so the separator and the entries go in before
    // it and that action stays last.
    list.REGISTERMENU(&menu, 2);
    EXPECT_EQ(menu.actions().size(), 3); // nothing listed: nothing inserted
    // Twelve additions to a list of ten drop file1 and file2. The menu then has its 3 own actions,
    // 1 separator and 10 entries, running from file12 down to file3.
    for (int i = 1; i <= 12; ++i)
        list.ADDITEM(SEMENULISTITEM(QStringLiteral("file%1").arg(i)));
    const QStringList shown = texts(menu);
    ASSERT_EQ(shown.size(), 3 + 1 + 10);
    EXPECT_EQ(shown.at(2), QStringLiteral("-"));
    EXPECT_EQ(shown.at(3), QStringLiteral("&1 file12"));
    EXPECT_EQ(shown.at(12), QStringLiteral("&10 file3"));
    EXPECT_EQ(shown.last(), QStringLiteral("Εξοδος"));
    // Ids count from one above the base of 30000. The action at index 4 follows two own actions,
    // the separator and the first entry, so it is the second entry, 30002.
    EXPECT_EQ(SEMENULIST::commandIdOf(menu.actions().at(4)), 30002);

    QStringList chosen;
    QObject::connect(&list, &SEMENULIST::itemChosen,
                     [&chosen](const QString& text, int) { chosen << text; });
    // The list changes; the second item shown now is the second entry now.
    list.ADDITEM(SEMENULISTITEM(QStringLiteral("file5")));
    // file5 was already listed, so it moves to the front and the count stays at 14. That pushes
    // file12 into second place, where file11 stood before, and the choice must report file12.
    EXPECT_EQ(texts(menu).size(), 14);
    menu.actions().at(4)->trigger();
    EXPECT_EQ(chosen, QStringList{"file12"});
    ASSERT_NE(list.GETITEM(30001), nullptr);
    EXPECT_EQ(list.GETITEM(30001)->TEXTVALUE(), QStringLiteral("file5"));
    // Ten entries take the ids 30001 to 30010. The base itself and the id just past the last entry
    // give a null pointer, so callers have to check the result.
    EXPECT_EQ(list.GETITEM(30000), nullptr);
    EXPECT_EQ(list.GETITEM(30011), nullptr);

    // At position 0 no separator; after unregistering the menu is left alone.
    QMenu top;
    // Lowering the maximum cuts the list to file5 and file12. The menu registered earlier follows
    // as well, going from 14 actions to 6, so more than one menu can show the same list.
    list.setMAXITEMCOUNT(2);
    list.REGISTERMENU(&top, 0);
    EXPECT_EQ(texts(top), (QStringList{"&1 file5", "&2 file12"}));
    EXPECT_EQ(texts(menu).size(), 3 + 1 + 2);
    list.UNREGISTERMENU();
    list.ADDITEM(SEMENULISTITEM(QStringLiteral("new")));
    EXPECT_EQ(texts(top), (QStringList{"&1 file5", "&2 file12"}));
}

TEST(BlinkingText, PeriodsAndTicks) {
    BLINKINGFIXEDTEXT text(QStringLiteral("Σάρωση σε εξέλιξη..."));
    text.show();
    EXPECT_TRUE(text.isBlinking());
    EXPECT_EQ(text.NINTERVAL(), 333);
    const struct {
        bool on;
        int interval;
        int expected;
    } cases[] = {
        {true, 50, 200}, {true, 1000, 1000}, {true, 0, 1000}, {false, 500, 500}, {true, 0, 500}};
    // The cases run in order on one control, because an interval of 0 reuses the last one stored.
    // 50 is raised to the minimum of 200, the first 0 keeps 1000, and the call that stops the
    // blinking still stores 500, which the last case picks up.
    for (const auto& c : cases) {
        text.BLINKING(c.on, c.interval);
        EXPECT_EQ(text.NINTERVAL(), c.expected) << c.interval;
        EXPECT_EQ(text.isBlinking(), c.on);
    }
    // Each tick of its timer hides, then shows the text; other timers are not ticks.
    QTimerEvent tick(text.timerId());
    // Ticks are sent by hand, so the test need not wait for real time. The id was read after the
    // last BLINKING call, so it belongs to the timer now running.
    QCoreApplication::sendEvent(&text, &tick);
    EXPECT_TRUE(text.isHidden());
    EXPECT_TRUE(text.LHIDDEN());
    QTimerEvent other(text.timerId() + 1000);
    QCoreApplication::sendEvent(&text, &other);
    EXPECT_TRUE(text.isHidden());
    QCoreApplication::sendEvent(&text, &tick);
    EXPECT_FALSE(text.isHidden());
    text.BLINKING(false);
    EXPECT_FALSE(text.isBlinking());
}

TEST(BookTree, ExpandAndCollapseWholeSubtrees) {
    VELTOTREEVIEW tree;
    tree.EXPANDALL(); // empty: nothing happens
    // Each item is created with its parent, the tree or another item, which owns and deletes it.
    // That is why nothing is freed here and the last item needs no variable.
    auto* first = new QTreeWidgetItem(&tree, {QStringLiteral("Α")});
    auto* child = new QTreeWidgetItem(first, {QStringLiteral("Α1")});
    auto* leaf = new QTreeWidgetItem(child, {QStringLiteral("Α1α")});
    auto* second = new QTreeWidgetItem(&tree, {QStringLiteral("Β")});
    new QTreeWidgetItem(second, {QStringLiteral("Β1")});
    tree.EXPANDALL();
    EXPECT_TRUE(first->isExpanded());
    EXPECT_TRUE(child->isExpanded());
    // No item has been made current, and EXPANDALL has opened the first branch through all its
    // levels while the second top-level branch stays closed.
    EXPECT_FALSE(second->isExpanded());
    // A leaf has nothing to expand, but it is part of the walk, so its picture changes to BOOK02
    // as well.
    EXPECT_EQ(VELTOTREEVIEW::pictureOf(leaf), VELTOTREEVIEW::BOOK02);
    tree.setCurrentItem(leaf);
    tree.COLLAPSEALL();
    // The collapse starts at the current item, here the leaf. Its parent therefore stays open, and
    // the change shows in the leaf's own picture, which goes back to BOOK01.
    EXPECT_TRUE(child->isExpanded());
    EXPECT_EQ(VELTOTREEVIEW::pictureOf(leaf), VELTOTREEVIEW::BOOK01);
}

TEST(EscapeControls, ListViewAndEscButtonsEndTheirWindowOnce) {
    {
        QDialog dialog;
        auto* list = new VELTOLISTVIEW(&dialog);
        list->addItems({QStringLiteral("α"), QStringLiteral("β")});
        dialog.show();
        list->setFocus();
        // An ordinary key must go on to the list as usual and leave the dialog open; the Escape
        // below is what ends it.
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_TRUE(dialog.isVisible());
        int rejected = 0;
        QObject::connect(&dialog, &QDialog::rejected, [&rejected] { ++rejected; });
        QTest::keyClick(list, Qt::Key_Escape);
        EXPECT_EQ(rejected, 1);
        EXPECT_FALSE(dialog.isVisible());
    }
    {
        QDialog dialog;
        auto* ok = new ESCVELTOOKSAMEBUTTON(QStringLiteral("OK"), &dialog);
        dialog.show();
        ok->setFocus();
        int rejected = 0;
        QObject::connect(&dialog, &QDialog::rejected, [&rejected] { ++rejected; });
        QTest::keyClick(ok, Qt::Key_Escape);
        EXPECT_EQ(rejected, 1); // once, not again by the dialog's own Escape
    }
    {
        // The owner is declared before the dialog so that the dialog is destroyed first. In the
        // other order the owner would delete its child dialog, which lives on the stack.
        QWidget owner;
        owner.show();
        QDialog dialog(&owner);
        auto* b = new ESCOWNERVELTOBUTTON(QStringLiteral("x"), &dialog);
        dialog.show();
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Escape);
        // This kind of button ends the window that owns its dialog, so the check is on the owner
        // and not on the dialog.
        EXPECT_FALSE(owner.isVisible());
    }
    {
        QDialog dialog;
        auto* plain = new VELTOOKNEWBUTTON(QStringLiteral("OK"), &dialog);
        dialog.show();
        plain->setFocus();
        QTest::keyClick(plain, Qt::Key_Escape); // the plain form leaves Escape to the dialog
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(DropDownButton, ClickOrPopupChoiceRunsExactlyOneCommand) {
    // The language is set before the button is built, as the popup's captions depend on it. The
    // Turkish button further down follows the same order.
    GNLANGUAGE = LANGUAGE_GREEK;
    HolderDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* ok = new VELTOOKSAMEBUTTON(QStringLiteral("OK"), &dialog);
    layout->addWidget(ok);
    ok->setFixedWidth(80);
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&clicks] { ++clicks; });
    dialog.show();

    VELTOMENU* popup = ok->POPUP();
    ASSERT_NE(popup, nullptr);
    QMenu* items = popup->submenus().first()->QMENU();
    EXPECT_EQ(texts(*items), (QStringList{"OK", "ΟΚ-Ιδιο"}));
    // The drop-down part is the last 16 pixels of the button: at a width of 80 it starts at 80 -
    // 16 = 64, and 63 still belongs to the main part. The fixed width set above keeps these
    // numbers valid.
    EXPECT_TRUE(ok->MENUBUTTONPRESSED(QPoint(64, 5)));
    EXPECT_FALSE(ok->MENUBUTTONPRESSED(QPoint(63, 5)));

    // A click on the main part: one click, no command posted besides.
    QTest::mouseClick(ok, Qt::LeftButton, {}, QPoint(20, ok->height() / 2));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(dialog.ran.isEmpty());

    // The drop-down part: the popup opens under the button; the chosen item runs.
    bool wasShown = false;
    // The timer is armed before the press so that it fires while the popup is open. It notes that
    // the menu is visible, picks the second item and closes the menu, so the test does not wait
    // for a user.
    QTimer::singleShot(0, [items, &wasShown] {
        wasShown = items->isVisible();
        items->actions().at(1)->trigger();
        items->close();
    });
    QTest::mousePress(ok, Qt::LeftButton, {}, QPoint(72, ok->height() / 2));
    QTest::mouseRelease(ok, Qt::LeftButton, {}, QPoint(72, ok->height() / 2));
    EXPECT_TRUE(wasShown);
    EXPECT_EQ(dialog.ran, QStringList{"OKSAMEBUTTON"});
    // Still the one click from the main part: opening the popup and choosing from it does not emit
    // clicked, otherwise the dialog could act twice on one choice.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ok->LMENUSHOWING());

    // Closed without a choice: nothing runs.
    QTimer::singleShot(0, [items] { items->close(); });
    QTest::mousePress(ok, Qt::LeftButton, {}, QPoint(72, ok->height() / 2));
    QTest::mouseRelease(ok, Qt::LeftButton, {}, QPoint(72, ok->height() / 2));
    EXPECT_EQ(dialog.ran, QStringList{"OKSAMEBUTTON"});

    GNLANGUAGE = LANGUAGE_TURKISH;
    VELTOOKNEWBUTTON turkish;
    EXPECT_EQ(texts(*turkish.POPUP()->submenus().first()->QMENU()), (QStringList{"OK", "OK-New"}));
    GNLANGUAGE = LANGUAGE_GREEK;
}

TEST(CommonPopup, GreekCaptionsAndChoicesGoToTheHoldingWindow) {
    // English is chosen on purpose: the captions below are still Greek, so this popup does not
    // follow the program's language.
    GNLANGUAGE = LANGUAGE_ENGLISH;
    HolderDialog dialog;
    auto* edit = new QTextEdit(&dialog);
    auto* popup = new VELTOCOMMONPOPUP(&dialog);
    popup->attachTo(edit);
    EXPECT_EQ(texts(*popup), (QStringList{"Αναίρεση", "-", "Αποκοπή", "Αντιγραφή", "Επικόλληση"}));
    // The separator counts as an action, so index 3 is the copy item and not the paste item.
    EXPECT_EQ(VELTOCOMMONPOPUP::idOf(popup->actions().at(3)), 9276);
    dialog.show();
    // Emitting the signal by hand stands for a right click on the edit. attachTo must have been
    // called first, since it ties the edit's request to this popup.
    Q_EMIT edit->customContextMenuRequested(QPoint(3, 3));
    QTRY_VERIFY(popup->isVisible());
    popup->actions().at(3)->trigger();
    popup->actions().at(0)->trigger(); // UNDO: the dialog has no such operation
    EXPECT_EQ(dialog.ran, QStringList{"COPY"});
    popup->close();
    GNLANGUAGE = LANGUAGE_GREEK;
}

TEST(TipOfTheDay, StepsRoundTheTipsAndKeepsTheStartChoice) {
    // The list of tips is a global, so it is emptied first to keep the result free of what ran
    // before.
    TIPSOFTHEDAY.clear();
    EXPECT_EQ(TIPDIALOGWINDOW::randomTipPosition(), 0); // an empty list never hangs
    {
        TIPDIALOGWINDOW empty;
        EXPECT_EQ(empty.NTIPINDEX(), 0);
        EXPECT_TRUE(empty.showAtStart()->isChecked()); // no value yet: ticked, written as 1
        EXPECT_EQ(GETREGISTRYINT(QStringLiteral("ShowTipAtStart")), 1);
        // Next on an empty list must neither fail nor hang, and closing the dialog afterwards
        // leaves the stored start choice at 1.
        empty.NEXTBUTTON();
        empty.reject();
    }
    EXPECT_EQ(GETREGISTRYINT(QStringLiteral("ShowTipAtStart")), 1);

    TIPSOFTHEDAY = {QStringLiteral("πρώτη"), QStringLiteral("δεύτερη"), QStringLiteral("τρίτη")};
    // Every tip is drawn, and none outside the list.
    QVector<int> seen(4, 0);
    // Positions count from 1, and 0 is kept for an empty list, hence the four counters. With three
    // tips, 600 draws give about 200 each, so the bound of 100 leaves a wide margin for chance.
    for (int i = 0; i < 600; ++i)
        ++seen[TIPDIALOGWINDOW::randomTipPosition()];
    EXPECT_EQ(seen[0], 0);
    for (int k = 1; k <= 3; ++k)
        EXPECT_GT(seen[k], 100) << k;

    // The steps are registered here and run once runModal opens the dialog below. The cast to a
    // reference throws if some other dialog turns up.
    expectModal([](QDialog& d) {
        auto& tip = dynamic_cast<TIPDIALOGWINDOW&>(d);
        // Starting from the last of three tips makes Next wrap round to position 1 instead of
        // going on to 4.
        tip.SETTIP(3);
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("NEXTBUTTON")), Qt::LeftButton);
        EXPECT_EQ(tip.NTIPINDEX(), 1);
        EXPECT_EQ(tip.tipText()->toPlainText(), QStringLiteral("πρώτη"));
        tip.showAtStart()->click();
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("CANCELBUTTON")),
                          Qt::LeftButton);
        return d.result();
    });
    TIPDIALOGWINDOW dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Η Συμβουλή της Hμέρας ..."));
    runModal(dialog);
    // The click took the tick away, and by the time the dialog has closed the choice is stored as
    // 0. The English dialog below reads this value and opens unticked.
    EXPECT_EQ(GETREGISTRYINT(QStringLiteral("ShowTipAtStart")), 0);
    TIPSOFTHEDAY.clear();

    GLFORCEENGLISH = true;
    TIPDIALOGWINDOW english;
    EXPECT_EQ(english.windowTitle(), QStringLiteral("Tip Of The Day..."));
    EXPECT_FALSE(english.showAtStart()->isChecked());
    english.reject();
    GLFORCEENGLISH = false;
}

TEST(HostedControls, LinkAnimationDatePickerAndClock) {
    VELTODBIHYPERLINK link;
    link.setText(QStringLiteral("www.example.org"));
    EXPECT_TRUE(link.VELTODBIHYPERLINKINIT());
    // Without arguments the defaults keep the text already set and use the button colour behind
    // it. The second call passes a text, which replaces it, and true, which selects the colour of
    // an input field.
    link.VELTODEFAULTSETTINGS();
    EXPECT_EQ(link.text(), QStringLiteral("www.example.org"));
    EXPECT_TRUE(link.font().underline());
    EXPECT_EQ(link.backgroundColour(), QApplication::palette().color(QPalette::Button));
    link.VELTODEFAULTSETTINGS(QStringLiteral("Οδηγίες"), true);
    EXPECT_EQ(link.text(), QStringLiteral("Οδηγίες"));
    EXPECT_EQ(link.backgroundColour(), QApplication::palette().color(QPalette::Base));
    link.show();
    int clicked = 0;
    QObject::connect(&link, &VELTODBIHYPERLINK::clicked, [&clicked] { ++clicked; });
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_EQ(clicked, 1);

    VELTOANIMATEDGIF busy;
    busy.VELTOSTOP(); // before any start: hidden, not playing
    EXPECT_TRUE(busy.isHidden());
    EXPECT_FALSE(busy.LISPLAYING());
    ASSERT_TRUE(busy.VELTOANIMATEDGIFINIT());
    busy.VELTOSTART();
    EXPECT_TRUE(busy.LISPLAYING());
    EXPECT_EQ(busy.movie()->state(), QMovie::Running);
    busy.VELTOSTOP();
    EXPECT_EQ(busy.movie()->state(), QMovie::NotRunning);
    // The failing load shows a message box, so its answer has to be registered before the call;
    // otherwise the box would wait for a user. The load itself reports failure by returning false.
    expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(busy.VELTOANIMATEDGIFINIT(QStringLiteral(":/animations/none.gif")));
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("animated gif")));

    for (bool english : {false, true}) {
        // The flag is set before the control is built and initialised, because the month names and
        // the text for today are chosen by it.
        GLFORCEENGLISH = english;
        VELTODBIDATE date;
        ASSERT_TRUE(date.VELTODBIDATEINIT());
        EXPECT_EQ(date.selectedDate(), practiceNow().date());
        EXPECT_EQ(date.MONTHNAMES().first(),
                  english ? QStringLiteral("Jan") : QStringLiteral("Ιαν"));
        EXPECT_EQ(date.MONTHNAMES().last(),
                  english ? QStringLiteral("Dec") : QStringLiteral("Δεκ"));
        EXPECT_EQ(date.TODAYTEXT(), english ? QStringLiteral("Today") : QStringLiteral("Σήμερα"));
        date.SETDATE(QDate(2024, 2, 29));
        EXPECT_EQ(date.selectedDate(), QDate(2024, 2, 29));
        // An invalid date does not clear the control but sets it to today, by the practice's
        // clock, as at the start.
        date.SETDATE(QDate());
        EXPECT_EQ(date.selectedDate(), practiceNow().date());
    }
    GLFORCEENGLISH = false;

    VELTODBICLOCK clock;
    ASSERT_TRUE(clock.VELTODBICLOCKINIT());
    EXPECT_TRUE(clock.isReadOnly());
    EXPECT_EQ(clock.displayFormat(), QStringLiteral("HH:mm:ss"));
}

TEST(PictureCombos, RatingsStatusesAndTheFixedStatuses) {
    // Empty lists: no items, no pictures.
    RATINGCOMBOBOXEX emptyRatings;
    AJENDASTATUSCOMBOBOXEX emptyStatuses;
    EXPECT_EQ(emptyRatings.count(), 0);
    EXPECT_TRUE(emptyStatuses.pictures().isEmpty());
    EXPECT_GE(emptyRatings.view()->minimumHeight(), 300);

    // Pictures are numbered from 1 in list order, and names without a picture are skipped. BOOK01
    // therefore gets 1 and BOOK02, fourth in the list, gets 2.
    AFOLLOWUPRATINGIMAGENAMES = {{QStringLiteral("BOOK01")},
                                 {QString()},
                                 {QStringLiteral("NOSUCHPICTURE")},
                                 {QStringLiteral("BOOK02")}};
    // Each pair maps a rating value to a picture number. Value 5 is listed twice, and its first
    // pair gives 2; value 9 of the second rating is not listed and gives 0, meaning no picture.
    AFOLLOWUPRATINGIMAGEMAP = {{5, 2}, {7, 1}, {5, 1}};
    AFOLLOWUPRATINGS = {{QStringLiteral("Καλή"), 5}, {QStringLiteral("Κακή"), 9}};
    EXPECT_EQ(GETVALIDFOLLOWUPRATINGIMAGE(5), 2); // the first entry of a value
    EXPECT_EQ(GETVALIDFOLLOWUPRATINGIMAGE(9), 0);
    // Built after the three global lists are filled, because the combo box takes its items and
    // pictures from them.
    RATINGCOMBOBOXEX ratings;
    EXPECT_EQ(ratings.pictures().size(), 2); // empty and unknown names take no number
    ASSERT_EQ(ratings.count(), 2);
    EXPECT_EQ(ratings.itemData(0).toInt(), 5);
    EXPECT_EQ(ratings.imageOf(0), 2);
    EXPECT_FALSE(ratings.itemIcon(0).isNull());
    EXPECT_EQ(ratings.imageOf(1), 0);
    EXPECT_TRUE(ratings.itemIcon(1).isNull());
    AFOLLOWUPRATINGIMAGENAMES.clear();
    AFOLLOWUPRATINGIMAGEMAP.clear();
    AFOLLOWUPRATINGS.clear();

    for (bool english : {false, true}) {
        GLFORCEENGLISH = english;
        // This box fills itself without the global lists. Its first entry is blank with value 0
        // and no picture, so the three statuses sit at indexes 1 to 3, and the last one uses
        // picture 3.
        AJENDASTATUSWITHEMPTYCOMBOBOXEX fixed;
        ASSERT_EQ(fixed.count(), 4);
        EXPECT_TRUE(fixed.itemText(0).isEmpty());
        EXPECT_EQ(fixed.itemData(0).toInt(), 0);
        EXPECT_TRUE(fixed.itemIcon(0).isNull());
        EXPECT_EQ(fixed.itemText(1), english ? QStringLiteral("Cal") : QStringLiteral("Τηλ"));
        EXPECT_EQ(fixed.itemText(3), english ? QStringLiteral("App") : QStringLiteral("Ενε"));
        EXPECT_EQ(fixed.imageOf(3), 3);
    }
    GLFORCEENGLISH = false;
}

#include "MenuControlsTest.moc"
