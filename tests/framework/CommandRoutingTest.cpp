// Commands as a user chooses them in a data window inside the shell: editor
// popups reach the window's methods with their editor, the memo's formatting
// items reach the window's (overridable) methods, and a command without an
// event name is carried out through the shell's toolbar.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "app/menus/ProgramToolbars.h"
#include "app/menus/ShellMenus.h"
#include "common/TestEnv.h"
#include "controls/MemoEdits.h"
#include "framework/VeltoWindow.h"
#include "gui/RichEdit.h"
#include "menus/menu/CommandRouting.h"
#include "menus/menu/RebarWindows.h"
#include "menus/menu/VeltoMenu.h"

class RoutingShell : public SETOPAPPWINDOW {
    Q_OBJECT
public:
    using SETOPAPPWINDOW::SETOPAPPWINDOW;
    QStringList ran;

public Q_SLOTS:
    void SHELLONLY() { ran << QStringLiteral("SHELLONLY"); }
};

class RoutingWindow : public VELTOWINDOW {
    Q_OBJECT
public:
    RoutingWindow() {
        editor = new RICHEDIT(m_body);
        memo = new VELTOMULTILINEEDITRTF(m_body);
        other = new QLineEdit(m_body);
        m_bodyLayout->insertWidget(0, editor);
        m_bodyLayout->insertWidget(1, memo);
        m_bodyLayout->insertWidget(2, other);
    }
    RICHEDIT* editor;
    VELTOMULTILINEEDITRTF* memo;
    QLineEdit* other;
    QStringList ran;
    QObject* spelled = nullptr;

public Q_SLOTS:
    void DROPCOMMAND() { ran << QStringLiteral("DROPCOMMAND"); }
    void ALIGNLEFT() override {
        ran << QStringLiteral("ALIGNLEFT");
        VELTOWINDOW::ALIGNLEFT();
    }
    // A further editor command needs no routing code of its own.
    void TEXTEDITOR_SPELL(QObject* control) { spelled = control; }
};

class CommandRoutingTest : public testing::Test {
protected:
    void SetUp() override {
        shell.resize(1000, 800);
        area = new QMdiArea(&shell);
        shell.setCentralWidget(area);
        auto* shellMenu = new VELTOMENU(&shell);
        shellMenu->setParent(&shell);
        toolbar = new VELTOTOOLBARSHELL(&shell, shellMenu);
        toolbar->setParent(&shell);
        shell.setTOOLBAR(toolbar);
        window = new RoutingWindow;
        area->addSubWindow(window);
        shell.show();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shell));
    }

    // An item of a menu chosen as a user does.
    static void choose(VELTOMENU* menu, int id) { menu->ITEMACTION(id)->trigger(); }
    static QAction* item(QMenu* menu, const QString& text) {
        for (QAction* a : menu->actions()) {
            if (a->text() == text)
                return a;
            if (a->menu())
                if (QAction* inner = item(a->menu(), text))
                    return inner;
        }
        return nullptr;
    }

    RoutingShell shell;
    QMdiArea* area = nullptr;
    VELTOTOOLBARBASE* toolbar = nullptr;
    RoutingWindow* window = nullptr;
};

TEST_F(CommandRoutingTest, EditorPopupItemsReachTheWindowWithTheirEditor) {
    window->editor->setPlainText(QStringLiteral("hello world"));
    QTextCursor cursor = window->editor->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    window->editor->setTextCursor(cursor);
    window->other->setFocus(); // the command is for the editor, not the focus

    auto* popup = new VELTOMENU(window->editor);
    popup->setParent(window->editor);
    const int copy = popup->ADDITEM(QStringLiteral("Copy"), QStringLiteral("_TextEditor_Copy"));
    const int cut = popup->ADDITEM(QStringLiteral("Cut"), QStringLiteral("Popup_TEXTEDITOR_CUT"));
    const int spell = popup->ADDITEM(QStringLiteral("Spell"), QStringLiteral("_TextEditor_Spell"));
    const int missing =
        popup->ADDITEM(QStringLiteral("Nothing"), QStringLiteral("_TextEditor_Nothing"));

    QApplication::clipboard()->clear();
    choose(popup, copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hello"));
    choose(popup, cut);
    EXPECT_EQ(window->editor->toPlainText(), QStringLiteral(" world"));
    choose(popup, spell);
    EXPECT_EQ(window->spelled, window->editor);
    choose(popup, missing); // no such method: nothing happens, nothing is asked
    EXPECT_EQ(window->editor->toPlainText(), QStringLiteral(" world"));
}

TEST_F(CommandRoutingTest, TheMemosFormattingItemsGoThroughTheWindow) {
    window->memo->setPlainText(QStringLiteral("line"));
    window->memo->setFocus();
    ASSERT_TRUE(window->memo->hasFocus());

    QAction* left = item(window->memo->popup(), QStringLiteral("Αριστερά"));
    QAction* centre = item(window->memo->popup(), QStringLiteral("Στο Κέντρο"));
    QAction* bullets = item(window->memo->popup(), QStringLiteral("Με Κουκίδες"));
    ASSERT_TRUE(left && centre && bullets);
    centre->trigger();
    EXPECT_EQ(window->memo->alignment(), Qt::AlignHCenter);
    left->trigger(); // the window took this one over, and still aligns
    EXPECT_EQ(window->ran, QStringList{QStringLiteral("ALIGNLEFT")});
    EXPECT_EQ(window->memo->alignment(), Qt::AlignLeft);
    bullets->trigger();
    EXPECT_NE(window->memo->textCursor().currentList(), nullptr);
}

TEST_F(CommandRoutingTest, ACommandWithoutAnEventNameIsCarriedOutByTheShellsToolbar) {
    auto* menu = new VELTOMENU(window);
    menu->setParent(window);
    const int drop = menu->ADDITEM(QStringLiteral("Drop"));
    const int shellOnly = menu->ADDITEM(QStringLiteral("Shell"));
    const int unknown = menu->ADDITEM(QStringLiteral("Unknown"));
    toolbar->ADDCOMMAND(drop, QStringLiteral("DROPCOMMAND"));
    toolbar->ADDCOMMAND(shellOnly, QStringLiteral("SHELLONLY"));

    // The data window received it; the shell's toolbar knows it and hands it
    // back to the data window, whose owners take what it lacks.
    choose(menu, drop);
    EXPECT_EQ(window->ran, QStringList{QStringLiteral("DROPCOMMAND")});
    choose(menu, shellOnly);
    EXPECT_EQ(shell.ran, QStringList{QStringLiteral("SHELLONLY")});
    EXPECT_FALSE(PREMENUCOMMAND(window, unknown));
    // A command that carries an event name is never offered to a toolbar.
    EXPECT_FALSE(PREMENUCOMMAND(window, drop, true));
    EXPECT_EQ(window->ran.size(), 1);
}

TEST_F(CommandRoutingTest, MenuStateSettersAndThePopup) {
    auto* menu = new VELTOMENU(window);
    menu->setParent(window);
    auto* items = new VELTOMENU(window);
    const int first = items->ADDITEM(QStringLiteral("First"), QStringLiteral("DROPCOMMAND"));
    EXPECT_FALSE(menu->SHOWASPOPUPOLD(window)); // no drop-down yet
    menu->ADDMENU(QStringLiteral("Dummy"), items);

    menu->SETENABLESTATE(first, true)->SETCHECKSTATE(first, true);
    EXPECT_TRUE(menu->ITEMACTION(first)->isEnabled());
    EXPECT_TRUE(menu->ITEMACTION(first)->isChecked());
    menu->SETENABLESTATE(first)->SETCHECKSTATE(first, 1); // missing or not a logical: off
    EXPECT_FALSE(menu->ITEMACTION(first)->isEnabled());
    EXPECT_FALSE(menu->ITEMACTION(first)->isChecked());

    EXPECT_TRUE(menu->SHOWASPOPUPOLD(window, QPoint(20, 20)));
    EXPECT_TRUE(items->QMENU()->isVisible());
    items->QMENU()->close();
}

TEST_F(CommandRoutingTest, TheToolbarListsItsButtonsAndLendsTheirPicturesToTheMenu) {
    window->setProperty("LCREATETOOLBARMAIN", true);
    auto* menu = new CUSTOMSTANDARDMENU(window);
    menu->setParent(window);
    VELTOTOOLBARBASE* bar = menu->TOOLBAR();
    ASSERT_NE(bar, nullptr);
    const QVector<QPair<int, int>> buttons = bar->BUTTONS();
    ASSERT_FALSE(buttons.isEmpty());
    // One pair per button with a command, in button order.
    qsizetype previous = -1;
    for (const auto& [id, picture] : buttons) {
        EXPECT_NE(id, 0);
        EXPECT_GT(picture, 0);
        const qsizetype at = bar->toolBar()->actions().indexOf(bar->buttonAction(id));
        EXPECT_GT(at, previous) << id;
        previous = at;
    }

    // An item that lost its picture takes the button's when the menu opens.
    const auto [id, picture] = buttons.first();
    menu->ADDIMAGE(id, 0);
    ASSERT_EQ(menu->registeredItem(id)->image, 0);
    Q_EMIT menu->QMENU()->aboutToShow();
    EXPECT_EQ(menu->registeredItem(id)->image, picture);

    bar->SETENABLESTATE(id); // no flag: disabled
    EXPECT_FALSE(bar->buttonAction(id)->isEnabled());
    bar->SETENABLESTATE(id, true)->SETCHECKSTATE(id, true);
    EXPECT_TRUE(bar->buttonAction(id)->isEnabled());
    EXPECT_TRUE(bar->buttonAction(id)->isChecked());
    bar->SETCHECKSTATE(id, false);
    EXPECT_FALSE(bar->buttonAction(id)->isChecked());
}

#include "CommandRoutingTest.moc"
