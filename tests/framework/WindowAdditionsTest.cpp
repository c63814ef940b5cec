// What every window and control has besides its own work: the appointment
// dialog's modes, posted selections, tab texts by page, placement as text and
// the view styles of a data window's toolbar.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "app/menus/ProgramToolbars.h"
#include "common/TestEnv.h"
#include "core/Globals.h"
#include "core/RegistrySettings.h"
#include "framework/AjendaDialog.h"
#include "framework/ControlAdditions.h"
#include "framework/VeltoWindow.h"
#include "menus/menu/VeltoMenu.h"

namespace {

class FixtureAppointment : public VELTOAJENDADIALOG {
public:
    explicit FixtureAppointment(const QVariantList& parameters)
        : VELTOAJENDADIALOG(nullptr, {}, parameters) {
        setWindowTitle(QStringLiteral("Appointment"));
        note = new QLineEdit(this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(note);
        // POSTINIT comes last: it adds the mode to the window title, so the title must be set by
        // then, and view mode has to find the edit already made.
        POSTINIT();
    }
    QLineEdit* note;
};

class StyledWindow : public VELTOWINDOW {
public:
    StyledWindow() {
        // The toolbar takes the menu in its constructor, so the menu is made first. Both are then
        // parented to the window, which deletes them with it.
        menu = new VELTOMENU(this);
        menu->setParent(this);
        toolbar = new VELTOTOOLBARMAIN(this, menu);
        toolbar->setParent(this);
    }
    VELTOMENU* menu;
    VELTOTOOLBARBASE* toolbar;
};

// Reads what was saved under the toolbar's own key, not its live settings. The tests look at the
// character at index 1, which is T while the text stands below the icons and F once that is
// switched off.
QString storedDefinition(const VELTOTOOLBARBASE& toolbar) {
    REGISTRYLOCALMACHINE registry;
    return registry.GETSTRING(toolbar.registryKey(), QStringLiteral("ToolBarDefinition"));
}

// Finds a command by the name of the method it calls, in the first submenu of the toolbar's
// context popup, so a test can trigger it as a click would.
QAction* popupItem(VELTOTOOLBARBASE& toolbar, const QString& event) {
    VELTOMENU* items = toolbar.OCONTEXT()->submenus().first();
    return items->ITEMACTION(items->GETIDBYMETHOD(event));
}

} // namespace

TEST(AppointmentDialog, ModesCaptionsAndTheIdentifiersHandedBack) {
    struct Case {
        int language;
        int mode;
        const char* caption;
    };
    for (const Case& c : {Case{LANGUAGE_ENGLISH, 2, "Appointment - Edit"},
                          Case{LANGUAGE_GREEK, 2, "Appointment - Μεταβολή"},
                          Case{LANGUAGE_GREEK, 1, "Appointment - Εισαγωγή"},
                          Case{LANGUAGE_ENGLISH, 3, "Appointment - View"},
                          Case{LANGUAGE_GREEK, 9, "Appointment - "}}) {
        // The language is global and matters while the dialog is built; it goes back to Greek
        // before the checks, so a failing case cannot leave English to later tests. Mode 9 has no
        // caption of its own and adds the dash without a word.
        GNLANGUAGE = c.language;
        FixtureAppointment dialog({c.mode, 15, 7, 3, 0});
        GNLANGUAGE = LANGUAGE_GREEK;
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(dialog.NMASTERID, 15);
        EXPECT_EQ(dialog.NDETAILID, 7);
        EXPECT_EQ(dialog.NDETAILRECNO, 3);
        EXPECT_FALSE(dialog.LOKPRESSED);
    }

    // In view mode nothing takes input.
    FixtureAppointment view({3, 15, 7, 3, 0});
    view.show();
    // Text set by the program still goes in; only the keys must be lost. The dialog in edit mode
    // after it proves that such key clicks do arrive.
    view.note->setText(QStringLiteral("kept"));
    QTest::keyClicks(view.note, QStringLiteral("typed"));
    EXPECT_EQ(view.note->text(), QStringLiteral("kept"));
    FixtureAppointment edit({2, 15, 7, 3, 0});
    edit.show();
    QTest::keyClicks(edit.note, QStringLiteral("typed"));
    EXPECT_EQ(edit.note->text(), QStringLiteral("typed"));
}

TEST(ControlAdditions, PostedSelectionTabTextsAndEnabling) {
    QPlainTextEdit edit;
    edit.setPlainText(QStringLiteral("some text"));
    edit.moveCursor(QTextCursor::End);
    VELTOSETSELECTION(&edit, 0, 0);
    EXPECT_EQ(edit.textCursor().position(), 9); // posted: not yet
    QApplication::processEvents();
    EXPECT_EQ(edit.textCursor().position(), 0);
    VELTOSETSELECTION(&edit, 5, 9);
    QApplication::processEvents();
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("text"));

    QTabWidget tabs;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("VISITS"));
    tabs.addTab(page, QStringLiteral("Visits"));
    // A page is found by its object name without regard to case. An unknown name or an empty text
    // gives false and leaves the caption as it was.
    EXPECT_FALSE(SETTABTEXT(&tabs, QStringLiteral("LABS"), QStringLiteral("Labs")));
    EXPECT_FALSE(SETTABTEXT(&tabs, QStringLiteral("VISITS"), QString()));
    EXPECT_EQ(tabs.tabText(0), QStringLiteral("Visits"));
    EXPECT_TRUE(SETTABTEXT(&tabs, QStringLiteral("visits"), QStringLiteral("Επισκέψεις")));
    EXPECT_EQ(tabs.tabText(0), QStringLiteral("Επισκέψεις"));
    EXPECT_EQ(A_PAGES(&tabs), QList<QWidget*>{page});

    QWidget form;
    auto* first = new QLineEdit(&form);
    auto* second = new QLineEdit(&form);
    second->move(0, 40);
    form.show();
    // hasFocus holds only in the active window, so the test waits for that before it relies on
    // focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    first->setFocus();
    ASSERT_TRUE(first->hasFocus());
    SETFOCUSCLICK(second); // posted, as a click would be
    EXPECT_FALSE(second->hasFocus());
    QApplication::processEvents();
    EXPECT_TRUE(second->hasFocus());

    QLineEdit line;
    // An invalid flag stands for the call without one, which enables. Text does not disable
    // either, not even the word no. The false before each of these two makes the enabling a real
    // change.
    for (const auto& [flag, enabled] :
         std::initializer_list<std::pair<QVariant, bool>>{{false, false},
                                                          {QVariant(), true},
                                                          {false, false},
                                                          {QStringLiteral("no"), true},
                                                          {true, true}}) {
        if (flag.isValid())
            SETENABLE(&line, flag);
        else
            SETENABLE(&line);
        EXPECT_EQ(line.isEnabled(), enabled);
    }
}

TEST(ControlAdditions, PlacementTextRestoresOrCentres) {
    QWidget saved;
    saved.setGeometry(100, 120, 400, 300);
    saved.showMaximized();
    const QString text = windowPlacement(&saved);
    EXPECT_TRUE(text.startsWith(QStringLiteral("0,3,"))) << text.toStdString();
    EXPECT_EQ(text.split(QLatin1Char(',')).size(), 10);

    QWidget restored;
    setWindowPlacement(&restored, text);
    EXPECT_TRUE(restored.isMaximized());

    QWidget normal;
    // The last four numbers are left, top, right and bottom: 450 - 50 gives the width 400 and 360
    // - 60 the height 300. The second field is 1 for a normal window and 3 for a maximised one.
    setWindowPlacement(&normal, QStringLiteral("0,1,-1,-1,-1,-1,50,60,450,360"));
    EXPECT_EQ(normal.geometry(), QRect(50, 60, 400, 300));
    // Nine fields, eleven and none: a text without exactly ten is not applied in part, and the
    // child is centred in its parent.
    for (const char* wrong : {"0,1,-1,-1,-1,-1,50,60,450", "0,1,-1,-1,-1,-1,50,60,450,360,7", ""}) {
        QWidget parent;
        parent.resize(800, 600);
        auto* child = new QWidget(&parent);
        child->resize(200, 100);
        setWindowPlacement(child, QString::fromLatin1(wrong));
        EXPECT_EQ(child->geometry().center(), parent.rect().center()) << wrong;
        EXPECT_TRUE(child->isVisible() || !parent.isVisible());
    }
}

TEST(ToolbarViewStyles, EachChoiceTogglesIsSavedAndOnlyTwoComeBack) {
    // Kept outside the block so that the second window can be compared with the value from before
    // the first one was toggled.
    bool right = false;
    {
        StyledWindow window;
        VELTOTOOLBARBASE& toolbar = *window.toolbar;
        const bool large = toolbar.OCONFIG()->LARGEICONS();
        window.CHILD_LARGEICONS();
        EXPECT_NE(toolbar.OCONFIG()->LARGEICONS(), large);
        window.CHILD_LARGEICONS(); // the same choice twice: as before
        EXPECT_EQ(toolbar.OCONFIG()->LARGEICONS(), large);

        // As a user: the toolbar's settings popup reaches the window's method.
        const int style = toolbar.OCONFIG()->BUTTONSTYLE();
        QAction* textBelow = popupItem(toolbar, toolbar.SMETHOD_TEXTBELLOWICONS);
        textBelow->trigger();
        EXPECT_NE(toolbar.OCONFIG()->BUTTONSTYLE(), style);
        EXPECT_EQ(textBelow->isChecked(), toolbar.OCONFIG()->BUTTONSTYLE() == 2);
        textBelow->trigger();
        EXPECT_EQ(toolbar.OCONFIG()->BUTTONSTYLE(), style);
        // The starting style is not assumed, so the test settles on 2 before it reads the saved
        // flag.
        if (style != 2)
            textBelow->trigger();
        ASSERT_EQ(toolbar.OCONFIG()->BUTTONSTYLE(), 2);
        EXPECT_TRUE(textBelow->isChecked());
        EXPECT_EQ(storedDefinition(toolbar).mid(1, 1), QStringLiteral("T"));

        right = toolbar.OCONFIG()->TEXTTORIGHT;
        window.CHILD_TEXTRIGHTICONS();
        // Text to the right changes the live setting only: neither the button style nor the saved
        // flag moves with it.
        EXPECT_NE(toolbar.OCONFIG()->TEXTTORIGHT, right);
        EXPECT_EQ(toolbar.OCONFIG()->BUTTONSTYLE(), 2);
        EXPECT_EQ(storedDefinition(toolbar).mid(1, 1), QStringLiteral("T"));
    }
    // The next window with a toolbar of that class finds the text below the
    // icons again, but not the text to the right.
    StyledWindow next;
    EXPECT_EQ(storedDefinition(*next.toolbar).mid(1, 1), QStringLiteral("T"));
    EXPECT_EQ(next.toolbar->OCONFIG()->BUTTONSTYLE(), 2);
    EXPECT_EQ(next.toolbar->OCONFIG()->TEXTTORIGHT, right);
    // From style 2 the toggle goes to 1, and the saved flag follows at once.
    next.CHILD_TEXTBELLOWICONS();
    EXPECT_EQ(next.toolbar->OCONFIG()->BUTTONSTYLE(), 1);
    EXPECT_EQ(storedDefinition(*next.toolbar).mid(1, 1), QStringLiteral("F"));
}
