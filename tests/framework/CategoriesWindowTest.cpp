/*
 * Checks a three-level category tree from the codes in its tables up to the buttons and menus of
 * its window. A row's parent is told by the start of its code: 0301 lies under 03 and 010201 under
 * 0102. The fixture creates the tables; a test adds rows, works a dialog or window as a user
 * would, then reads the codes back. A modal box blocks the call that opens it, so its answer is
 * queued with expectModal beforehand, and queued answers are used in order.
 */
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "framework/CategoriesDialog.h"
#include "framework/CategoriesWindow.h"
#include "framework/CategoryPopups.h"
#include "sql/SqlFixture.h"

namespace {

// The caption becomes the first part of the window title, followed by the mode, as in "Category -
// Εισαγωγή".
class FxCategoryDialog : public VELTOCATEGORIESDIALOG {
    Q_OBJECT
public:
    explicit FxCategoryDialog(QWidget* owner = nullptr) : VELTOCATEGORIESDIALOG(owner) {
        CWINDOWCAPTION = QStringLiteral("Category");
    }
};

// Names the tables, code columns and dialog class that the base window works with. Levels 1 and 2
// share a column name and a dialog; level 3 is a product table with columns of its own and no
// dialog.
class FxCategoriesWindow : public VELTOCATEGORIESWINDOW {
    Q_OBJECT
public:
    // Without a list the window only maintains the levels; with one it works in select mode and
    // hands the chosen pairs back in ARETURNARRAY.
    explicit FxCategoriesWindow(const std::optional<Pairs>& existing = std::nullopt,
                                bool noEdit = false) {
        SDSNAME1 = QStringLiteral("FxCat1");
        SDSNAME2 = QStringLiteral("FxCat2");
        SDSNAME3 = QStringLiteral("FxProduct");
        CFLDCODE1 = CFLDCODE2 = QStringLiteral("BaID");
        CFLDCODE3 = QStringLiteral("PId");
        CFLDDSCR3 = QStringLiteral("PName");
        SDIALOGWINDOW1 = SDIALOGWINDOW2 = QStringLiteral("FxCategoryDialog");
        LNOEDIT = noEdit;
        // Has to come last, since it works from the fields set above.
        INIT(existing);
    }
};

// The window knows its dialog only by the text in SDIALOGWINDOW1 and SDIALOGWINDOW2, so the class
// is registered under that name and the spellings must agree.
TOLVARIN_REGISTER_CLASS(FxCategoryDialog, VELTOCATEGORIESDIALOG, QWidget)

void clickIn(QWidget* parent, const char* name) {
    auto* button = parent->findChild<QPushButton*>(QString::fromLatin1(name));
    // A failed ASSERT leaves only this helper; the calling test goes on with the button unclicked.
    ASSERT_TRUE(button) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

void typeIn(QWidget* parent, const char* name, const QString& text) {
    auto* edit = parent->findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_TRUE(edit) << name;
    // Clears and fills the edit with key presses, so that its key handling and the textEdited
    // signal take part; setText would skip both.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Turns plain steps into an answer for expectModal. The steps have to close the dialog themselves,
// because its result is read right after them. They are copied into the lambda, which runs long
// after this function has returned.
std::function<int(QDialog&)> dialogSteps(std::function<void(QDialog&)> steps) {
    return [steps](QDialog& dialog) {
        steps(dialog);
        return dialog.result();
    };
}

auto okBox = testenv::clickButton(QMessageBox::Ok);

} // namespace

class CategoriesTest : public SqlTest {
protected:
    void SetUp() override {
        SqlTest::SetUp();
        // A skip or a fatal failure in the base only leaves the base's SetUp. Without this check
        // the tables would be created with no usable connection.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The column widths follow the codes: two digits at level 1, four at level 2.
        createTable("FxCat1", "BaID VARCHAR(2) NOT NULL, BaName VARCHAR(60)");
        createTable("FxCat2", "BaID VARCHAR(4) NOT NULL, BaName VARCHAR(60)");
        // With the unique index the server itself refuses a code that is already there.
        exec("CREATE UNIQUE INDEX FxCat1Code ON FxCat1 (BaID)");
        exec("CREATE UNIQUE INDEX FxCat2Code ON FxCat2 (BaID)");
        createTable("FxProduct", "PId VARCHAR(10), PName VARCHAR(60)");
        // Refers to products by code; a row here is what makes a mass delete refuse. The name is
        // an SQL keyword and therefore has to stay quoted.
        createTable("\"insert\"", "InsId INTEGER, InsProductId VARCHAR(10)");
    }
    // The level only picks the table. The caller gives the full code, and nothing checks that a
    // parent row exists.
    void add(int level, const QString& code, const QString& name = "x") {
        if (level == 3)
            exec("INSERT INTO FxProduct (PId, PName) VALUES (?, ?)", {code, name});
        else
            exec(QString("INSERT INTO FxCat%1 (BaID, BaName) VALUES (?, ?)").arg(level),
                 {code, name});
    }
    QStringList codes(int level) {
        const QString table = level == 3 ? "FxProduct" : QString("FxCat%1").arg(level);
        const QString column = level == 3 ? "PId" : "BaID";
        odbc::Statement st(db());
        QStringList list;
        if (st.execute("SELECT " + column + " FROM " + table + " ORDER BY " + column))
            while (st.next())
                list << st.getString(0).trimmed();
        // Closing the cursor and committing ends the read, so that it holds no lock against the
        // window's next write.
        st.closeCursor();
        db().commit();
        return list;
    }
    // Opens a new-row dialog of a level; the proposed code, or "" when refused.
    QString propose(const QString& parent) {
        // An empty parent means level 1. OPEN already stores the new row, so the code is read
        // first and CANCELBUTTON then takes the row away again.
        FxCategoryDialog dialog;
        if (!dialog.OPEN(1, nullptr, parent, parent.isEmpty() ? "FxCat1" : "FxCat2", "BaID"))
            return {};
        const QString code = dialog.OCODECONTROL->text();
        dialog.CANCELBUTTON();
        return code;
    }
};

TEST_P(CategoriesTest, NewRowsGetTheFirstFreeCodeOfTheirLevel) {
    EXPECT_EQ(propose(""), QStringLiteral("01"));
    for (const char* code : {"01", "02", "04"})
        add(1, code);
    // The gap between 02 and 04 is filled before anything after 04 is proposed.
    EXPECT_EQ(propose(""), QStringLiteral("03"));
    // 03 is not a row of level 1 at this point, as its proposal was cancelled; the parent's code
    // alone is enough to number the children.
    EXPECT_EQ(propose("03"), QStringLiteral("0301"));
    add(2, "0301");
    add(2, "0303");
    EXPECT_EQ(propose("03"), QStringLiteral("0302"));
    add(2, "0302");
    EXPECT_EQ(propose("03"), QStringLiteral("0304"));
    EXPECT_EQ(codes(1), (QStringList{"01", "02", "04"})); // every cancelled proposal went again
    EXPECT_EQ(codes(2), (QStringList{"0301", "0302", "0303"}));

    // A level that holds 01 to 99 proposes nothing and stores nothing.
    for (int n = 1; n <= 99; ++n)
        add(2, "05" + QString::number(n).rightJustified(2, '0'));
    // Queued before the call, because the refusal box opens inside OPEN.
    testenv::expectModal(okBox);
    EXPECT_EQ(propose("05"), QString());
    EXPECT_TRUE(testenv::shownModals().last().contains("Δεν υπάρχουν άλλοι διαθέσιμοι κωδικοί"));
    // The three rows under 03 and the 99 under 05, with no half-made row from the refused opening.
    EXPECT_EQ(codes(2).size(), 102);
}

TEST_P(CategoriesTest, TheDialogChecksTheCodeTheUserKeeps) {
    add(1, "03");
    add(2, "0301");
    add(2, "0402");
    FxCategoryDialog dialog;
    // Under 03 only 0301 is taken, so the dialog proposes 0302; 0402 belongs to another parent and
    // does not count.
    ASSERT_TRUE(dialog.OPEN(1, nullptr, "03", "FxCat2", "BaID"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Category - Εισαγωγή"));
    EXPECT_EQ(codes(2), (QStringList{"0301", "0302", "0402"})); // stored at opening

    // This answer is used first, when the dialog itself opens. Its first OK click then meets the
    // box answer queued after it, and the later clicks queue their own just before they need it.
    testenv::expectModal(dialogSteps([](QDialog& d) {
        clickIn(&d, "OKBUTTON"); // no name yet
        typeIn(&d, "DSCR", "Bikes");
        typeIn(&d, "CODE", "0402");
        testenv::expectModal(okBox);
        clickIn(&d, "OKBUTTON"); // another parent's code
        // After the wrong-parent warning the edit goes back to the proposed code instead of
        // keeping the refused one.
        EXPECT_EQ(d.findChild<QLineEdit*>("CODE")->text(), QStringLiteral("0302"));
        typeIn(&d, "CODE", "0301");
        testenv::expectModal(okBox);
        clickIn(&d, "OKBUTTON"); // taken
        // Begins with 03 and is not taken, so only its length is wrong.
        typeIn(&d, "CODE", "035");
        testenv::expectModal(okBox);
        clickIn(&d, "OKBUTTON"); // three digits
        // A code of the user's own need not be the next free one; 0303 to 0306 stay unused.
        typeIn(&d, "CODE", "0307");
        clickIn(&d, "OKBUTTON");
    }));
    testenv::expectModal(okBox); // the missing-name warning comes first
    EXPECT_EQ(runModal(dialog), QDialog::Accepted);
    const QString shown = testenv::shownModals().join("\n");
    qsizetype at = 0;
    for (const char* warning : {"- Η Περιγραφή", "δεν ανήκει στην σωστή βαθμίδα",
                                "Ο κωδικός υπάρχει ήδη", "λάθος αριθμό ψηφίων"}) {
        // Searches on from the last warning found, so a warning out of order counts as missing. A
        // miss gives -1, which fails the comparison, and qMax keeps the start position from
        // falling back to it.
        const qsizetype next = shown.indexOf(QString::fromUtf8(warning), at);
        EXPECT_GE(next, at) << warning; // each warning, in this order
        at = qMax(at, next);
    }
    EXPECT_EQ(dialog.CLASTCODE, QStringLiteral("0307"));
    // The row stored at opening as 0302 now carries 0307; OK changed that row and did not add a
    // second.
    EXPECT_EQ(codes(2), (QStringList{"0301", "0307", "0402"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM FxCat2 WHERE BaID = '0307' AND BaName = 'Bikes'"), 1);

    // Edit: the code is read-only, Cancel drops the typed name, a user without rights saves
    // nothing.
    FxCategoryDialog edit;
    // Mode 2 edits the row whose code is the last argument, where mode 1 above made a new one.
    ASSERT_TRUE(edit.OPEN(2, nullptr, "03", "FxCat2", "BaID", "0307"));
    EXPECT_TRUE(edit.OCODECONTROL->isReadOnly());
    // Set after OPEN, so it is the OK click that has to refuse. The dialog stays open after the
    // refusal, hence the Cancel click that follows.
    edit.LNOEDIT = true;
    testenv::expectModal(dialogSteps([](QDialog& d) {
        typeIn(&d, "DSCR", "Boats");
        testenv::expectModal(okBox);
        clickIn(&d, "OKBUTTON");
        clickIn(&d, "CANCELBUTTON");
    }));
    EXPECT_EQ(runModal(edit), QDialog::Rejected);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FxCat2 WHERE BaName = 'Bikes'"), 1);
}

TEST_P(CategoriesTest, SelectModeHandsBackTheList) {
    add(1, "01", "Cars");
    add(2, "0101", "Vans");
    const VELTOCATEGORIESWINDOW::Pairs opening{{"01", "Cars"}, {"0101", "Vans"}};
    {
        FxCategoriesWindow window(opening);
        window.show();
        EXPECT_EQ(window.OLISTVIEW->topLevelItemCount(), 2);
        clickIn(&window, "CANCELBUTTON");
        // Cancel returns the list exactly as it was passed in.
        EXPECT_EQ(window.ARETURNARRAY, opening);
    }
    FxCategoriesWindow window(opening);
    window.show();
    window.OLISTVIEW->setCurrentItem(window.OLISTVIEW->topLevelItem(0));
    // Takes the current item, 01, off the chosen list; 0101 remains and is the code refused below.
    window.DESELECTITEM();
    // Level 2 shows the children of the current level-1 row; picking one twice is refused.
    ASSERT_EQ(window.OBROWSER2->rowCountShown(), 1);
    QAction* select = window.popupMenu(2)->ITEMACTION(QStringLiteral("SELECTLEVEL2"));
    ASSERT_TRUE(select && select->isEnabled());
    testenv::expectModal(okBox);
    select->trigger();
    EXPECT_TRUE(testenv::shownModals().last().contains("έχει ήδη επιλεχθεί"));
    // A right click on level 1 and its Select: the window picks the row.
    CategoryBrowser* level1 = window.OBROWSER1;
    const QPoint at = level1->visualRect(level1->model()->index(0, 0)).center();
    // Sent to the viewport with a global position, as a real right click would be, so the browser
    // opens the menu itself.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, level1->viewport()->mapToGlobal(at));
    QApplication::sendEvent(level1->viewport(), &click);
    auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(shown, nullptr);
    QAction* pick = window.popupMenu(1)->ITEMACTION(QStringLiteral("SELECTLEVEL1"));
    // The command is a direct entry of the menu on screen, so its rectangle there can be clicked.
    ASSERT_TRUE(shown->actions().contains(pick));
    QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(pick).center());
    clickIn(&window, "OKBUTTON");
    // 01 was taken off and picked again, so it now comes after 0101: a pick is added at the end.
    EXPECT_EQ(window.ARETURNARRAY,
              (VELTOCATEGORIESWINDOW::Pairs{{"0101", "Vans"}, {"01", "Cars"}}));

    // The chosen list's popup: its commands come to the window.
    FxCategoriesWindow again(opening);
    VELTOCATEGWINLVPOPUP chosen(again.OLISTVIEW);
    again.OLISTVIEW->setCurrentItem(again.OLISTVIEW->topLevelItem(1));
    // Removes only the current item; the command after it clears the list.
    chosen.ITEMACTION(QStringLiteral("DESELECTITEM"))->trigger();
    EXPECT_EQ(again.OLISTVIEW->topLevelItemCount(), 1);
    chosen.ITEMACTION(QStringLiteral("DESELECTALLITEMS"))->trigger();
    EXPECT_EQ(again.OLISTVIEW->topLevelItemCount(), 0);
}

// Each entry of a level popup's commands: "-" a separator, "EVENT=caption"
// with "(off)" when disabled, "[caption: items]" a sub-menu.
QString shapeOf(VELTOMENU* menu) {
    QStringList out;
    for (QAction* a : menu->QMENU()->actions()) {
        if (a->isSeparator()) {
            out << QStringLiteral("-");
        } else if (a->menu()) {
            // A QAction knows only its QMenu, so the wrapper is found by comparing each sub-menu's
            // QMENU() with it; the wrapper is needed to turn item ids into event names.
            VELTOMENU* sub = nullptr;
            for (VELTOMENU* m : menu->submenus())
                if (m && m->QMENU() == a->menu())
                    sub = m;
            out << QLatin1Char('[') + a->text() + QStringLiteral(": ") + (sub ? shapeOf(sub) : QString()) +
                       QLatin1Char(']');
        } else {
            out << menu->GETMETHODBYID(VELTOMENU::itemIdOf(a)) + QLatin1Char('=') + a->text() +
                       (a->isEnabled() ? QString() : QStringLiteral("(off)"));
        }
    }
    return out.join(QLatin1Char(' '));
}

QString commandsOf(VELTOMENU* popup) {
    // The commands of a level popup sit in its first sub-menu, not in the popup itself.
    return shapeOf(popup->submenus().value(0));
}

TEST(CategoryPopups, EachLevelsCommandsInOrderCaptionedByTheEdition) {
    QWidget list;
    AppSettings.applicationId = 14;
    // The first flag adds Select: at level 1 it takes the place of the report sub-menu, at level 3
    // it stands beside the report. The second disables the commands that need a row but leaves New
    // and Select enabled. The temporary popup lives until the end of the whole expression, so the
    // raw pointer stays valid during the call.
    EXPECT_EQ(commandsOf(std::make_unique<VELTOCATEGWINPOPUP1>(&list, false, false).get()),
              QStringLiteral("NEWDATA1= EDITDATA1= DELDATA1= - DELALLDATA1= - "
                             "[: TRIGGERREPORTBYCODE1=Κατά Κωδικό TRIGGERREPORTBYDSCR1=Κατά Περιγραφή]"));
    EXPECT_EQ(commandsOf(std::make_unique<VELTOCATEGWINPOPUP1>(&list, true, true).get()),
              QStringLiteral("NEWDATA1= EDITDATA1=(off) DELDATA1=(off) - DELALLDATA1=(off) - SELECTLEVEL1= -"));
    EXPECT_EQ(commandsOf(std::make_unique<VELTOCATEGWINPOPUP2>(&list, false, true).get()),
              QStringLiteral("NEWDATA2= EDITDATA2=(off) DELDATA2=(off) - DELALLDATA2=(off) - TRIGGERREPORT2=(off)"));
    EXPECT_EQ(commandsOf(std::make_unique<VELTOCATEGWINPOPUP3>(&list, true, false).get()),
              QStringLiteral("NEWLEVEL3= EDITLEVEL3= DELETELEVEL3= - SELECTLEVEL3= - TRIGGERREPORT3="));
    EXPECT_EQ(commandsOf(std::make_unique<VELTOCATEGWINLVPOPUP>(&list).get()),
              QStringLiteral("DESELECTITEM=Αποεπιλογή DESELECTALLITEMS=Αποεπιλογή Ολων"));

    // Other editions name their levels.
    const auto firstOfLevel3 = [&] {
        // Only the first entry is compared, since the caption of New is enough to tell the
        // editions apart.
        return commandsOf(std::make_unique<VELTOCATEGWINPOPUP3>(&list, false, false).get()).section(' ', 0, 0);
    };
    AppSettings.applicationId = 3;
    EXPECT_EQ(firstOfLevel3(), QStringLiteral("NEWLEVEL3=Νέο"));
    AppSettings.applicationId = 4;
    EXPECT_EQ(firstOfLevel3(), QStringLiteral("NEWLEVEL3=New"));
    // Turns the captions English even for an edition that shows Greek ones, as the same number 14
    // did above.
    GLFORCEENGLISH = true;
    AppSettings.applicationId = 14;
    EXPECT_EQ(commandsOf(std::make_unique<VELTOCATEGWINLVPOPUP>(&list).get()),
              QStringLiteral("DESELECTITEM=Deselect DESELECTALLITEMS=Deselect All"));
    EXPECT_TRUE(commandsOf(std::make_unique<VELTOCATEGWINPOPUP1>(&list, false, false).get())
                    .endsWith(QStringLiteral("TRIGGERREPORTBYCODE1=Order by Code "
                                             "TRIGGERREPORTBYDSCR1=Order by Description]")));
    // A global that outlives the test; left on, later tests would get English captions.
    GLFORCEENGLISH = false;
}

TEST_P(CategoriesTest, SearchAndTheLevelButtons) {
    add(1, "01", "Cars");
    add(1, "02", "Boats");
    add(2, "0101", "Vans");
    add(3, "010101", "Van A");
    FxCategoriesWindow window;
    window.show();
    EXPECT_EQ(window.OBROWSER1->rowCountShown(), 2);
    // On opening the first row of each level is current, so 01 leads to 0101 and that to the one
    // product.
    EXPECT_EQ(window.OBROWSER3->rowCountShown(), 1);

    typeIn(&window, "SEARCH1", "Bo");
    // Return starts the search, and the beginning of a name is enough: "Bo" finds Boats.
    QTest::keyClick(window.OSEARCHCONTROL1, Qt::Key_Return);
    EXPECT_EQ(window.OBROWSER1->currentCode(), QStringLiteral("02"));
    // Level 2 empty under a level 1 with rows: only New there, everything at level 1.
    EXPECT_EQ(window.OBROWSER2->rowCountShown(), 0);
    EXPECT_TRUE(window.ONEWBUTTON2->isEnabled());
    EXPECT_FALSE(window.ODELETEBUTTON2->isEnabled());
    EXPECT_TRUE(window.ODELETEBUTTON1->isEnabled() && window.OPRINTBUTTON1->isEnabled());
    EXPECT_FALSE(window.popupMenu(2)->ITEMACTION(QStringLiteral("EDITDATA2"))->isEnabled());
    // A search that finds something empties its field.
    EXPECT_TRUE(window.OSEARCHCONTROL1->text().isEmpty());

    // A search without a match does not keep the old rows: it warns and then empties all three
    // levels.
    testenv::expectModal(okBox);
    typeIn(&window, "SEARCH1", "Planes");
    QTest::keyClick(window.OSEARCHCONTROL1, Qt::Key_Return);
    EXPECT_TRUE(testenv::shownModals().last().contains("Δεν βρέθηκαν εγγραφές"));
    for (int level = 1; level <= 3; ++level)
        EXPECT_EQ(window.browser(level)->rowCountShown(), 0) << level;
    // Levels 1 and 2 both empty: level 2 has no menu and no button, level 1 only New.
    EXPECT_EQ(window.popupMenu(2), nullptr);
    EXPECT_FALSE(window.ONEWBUTTON2->isEnabled());
    EXPECT_TRUE(window.ONEWBUTTON1->isEnabled());
    EXPECT_FALSE(window.ODELETEBUTTON1->isEnabled());
    EXPECT_FALSE(window.popupMenu(1)->ITEMACTION(QStringLiteral("DELDATA1"))->isEnabled());
}

TEST_P(CategoriesTest, NewAndDeleteThroughTheWindow) {
    add(1, "03", "Cars");
    add(2, "0301", "Vans");
    FxCategoriesWindow window;
    window.show();

    // 0301 still hangs under 03, so the window warns and never asks whether to delete.
    testenv::expectModal(okBox); // the connected-information warning
    clickIn(&window, "DELETEBUTTON1");
    EXPECT_TRUE(testenv::shownModals().last().contains("Υπάρχουν συνδεδεμένες πληροφορίες"));
    EXPECT_EQ(codes(1), QStringList{"03"});

    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    clickIn(&window, "DELETEBUTTON2");
    EXPECT_TRUE(codes(2).isEmpty());
    // With its child gone, 03 may be deleted, so this time the question does appear.
    testenv::expectModal(
        testenv::clickButton(QMessageBox::No)); // No is the default and deletes nothing
    clickIn(&window, "DELETEBUTTON1");
    EXPECT_EQ(codes(1), QStringList{"03"});

    testenv::expectModal(dialogSteps([](QDialog& d) {
        // Deleting 0301 made its number free, so it is proposed again.
        EXPECT_EQ(d.findChild<QLineEdit*>("CODE")->text(), QStringLiteral("0301"));
        typeIn(&d, "DSCR", "Trucks");
        clickIn(&d, "OKBUTTON");
    }));
    clickIn(&window, "NEWBUTTON2");
    EXPECT_EQ(codes(2), QStringList{"0301"});
    // The level is read again after the dialog, and the new row becomes the current one.
    EXPECT_EQ(window.OBROWSER2->currentCode(), QStringLiteral("0301"));
    EXPECT_EQ(window.OBROWSER2->currentDescr(), QStringLiteral("Trucks"));

    testenv::expectModal(dialogSteps([](QDialog& d) { clickIn(&d, "CANCELBUTTON"); }));
    clickIn(&window, "NEWBUTTON1");
    // The row stored when the dialog opened went away again with Cancel.
    EXPECT_EQ(codes(1), QStringList{"03"});
}

TEST_P(CategoriesTest, MassDeleteRemovesTheBranchInOneGo) {
    for (const char* code : {"01", "02"})
        add(1, code);
    for (const char* code : {"0101", "0102", "0201"})
        add(2, code);
    for (const char* code : {"010101", "010201", "020101"})
        add(3, code);
    FxCategoriesWindow window;
    window.show();
    // MASSIVEDELETE works on the current row, so the results below hold only if this is 01.
    ASSERT_EQ(window.OBROWSER1->currentCode(), QStringLiteral("01"));

    // One product in use, 010201, is enough to refuse the whole branch; 010101, which nobody uses,
    // stays too.
    exec("INSERT INTO \"insert\" (InsId, InsProductId) VALUES (1, '010201')");
    testenv::expectModal(okBox);
    window.popupMenu(1)->ITEMACTION(QStringLiteral("DELALLDATA1"))->trigger();
    EXPECT_TRUE(testenv::shownModals().last().contains("Η διαγραφή δεν επιτρέπεται"));
    EXPECT_EQ(codes(3).size(), 3);

    exec("DELETE FROM \"insert\"");
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    // Deletes 01, both its children and both their products. Only the branch of 02 is left, and 02
    // becomes the current row.
    EXPECT_TRUE(window.MASSIVEDELETE(1));
    EXPECT_EQ(codes(1), QStringList{"02"});
    EXPECT_EQ(codes(2), QStringList{"0201"});
    EXPECT_EQ(codes(3), QStringList{"020101"});
    EXPECT_EQ(window.OBROWSER1->currentCode(), QStringLiteral("02"));

    // A level without rows has no code: nothing under "" is deleted.
    exec("DELETE FROM FxCat2");
    // The rows were deleted behind the window's back, so level 2 has to be loaded again before it
    // knows that it is empty.
    window.REBUILDRELATIONLEVEL2();
    testenv::expectModal(okBox);
    EXPECT_FALSE(window.MASSIVEDELETE(2));
    // Every code begins with an empty one, so a delete by prefix would have taken this product as
    // well.
    EXPECT_EQ(codes(3), QStringList{"020101"});

    // Opened without edit rights: the command stops at a warning, although level 1 has a current
    // row.
    FxCategoriesWindow reader(std::nullopt, true);
    testenv::expectModal(okBox);
    EXPECT_FALSE(reader.MASSIVEDELETE(1));
    EXPECT_EQ(codes(1), QStringList{"02"});
}

// TEST_P bodies run only for the parameters an instantiation supplies, which is the part of this
// line.
TOLVARIN_SQL_SERVERS(CategoriesTest);

#include "CategoriesWindowTest.moc"
