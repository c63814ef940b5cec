// Every window class of the program as it opens: each entry of its menus and
// toolbar names an operation that a window in its way carries out, each text
// control is as tall as its font needs; and "Max" and "Min" of the Edit menu
// and of the toolbar change the window they are given in.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <functional>

#include "AppDatabaseFixture.h"
#include "app/App.h"
#include "app/ShellWindow.h"
#include "common/CutShortControls.h"
#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "framework/SqlRecordWindow.h"
#include "menus/menu/ToolbarConfig.h"
#include "menus/menu/VeltoMenu.h"
#include "menus/menu/VeltoToolbarBase.h"

namespace {

// The entries of a menu and of the menus below it whose command nothing
// carries out, as "caption [EVENT]". Entries without an event name go to the
// toolbars, and an editor popup's entries to the editor they pop up on.
QStringList deadEntries(const VELTOMENU& menu)
{
    QStringList dead;
    for (QAction* entry : menu.QMENU()->actions()) {
        const int id = VELTOMENU::itemIdOf(entry);
        const QString event = id ? menu.GETMETHODBYID(id) : QString();
        if (!entry->isEnabled() || event.isEmpty() || event == QLatin1String("__SEGENERATED__") ||
            event.contains(QLatin1String("_TEXTEDITOR_")))
            continue;
        if (!menu.COMMANDHOLDER(id))
            dead << entry->text() + QStringLiteral(" [") + event + QLatin1Char(']');
    }
    for (const VELTOMENU* sub : menu.submenus())
        if (sub)
            dead << deadEntries(*sub);
    return dead;
}

// The buttons a toolbar shows whose command nothing carries out, as
// "caption [#picture]".
QStringList deadButtons(const VELTOTOOLBARBASE& toolbar)
{
    QStringList dead;
    const VELTOTOOLBARCONFIG* config = toolbar.OCONFIG();
    for (const int number : config ? config->DEFINITION() : QVector<int>()) {
        const ToolbarButton* button = config->buttonByNumber(number);
        if (!button)
            continue; // a separator
        const QAction* shown = toolbar.buttonAction(button->commandId);
        if (!button->commandId ||
            (shown && shown->isEnabled() && shown->isVisible() && !toolbar.BUTTONHOLDER(button->commandId)))
            dead << button->caption + QStringLiteral(" [#") + QString::number(number) + QLatin1Char(']');
    }
    return dead;
}

class WindowCommands : public AppDatabaseFixture {
protected:
    void SetUp() override
    {
        AppDatabaseFixture::SetUp();
        if (HasFatalFailure())
            return;
        AppSettings.fullAccess = true;
        app = std::make_unique<APP>();
        shell = std::make_unique<VELTOSTANDARDSHELLWINDOW>(app.get());
        GOMAINWINDOW = shell.get();
        shell->resize(1280, 1000);
        shell->show();
        shell->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shell.get()));
    }
    void TearDown() override
    {
        if (shell)
            for (QMdiSubWindow* child : shell->mdiArea()->subWindowList())
                delete child;
        GOMAINWINDOW = nullptr;
        shell.reset();
        app.reset();
        AppDatabaseFixture::TearDown();
    }

    // Opens a window of every registered window class in the work area as
    // the program opens it (a record window on a new row), runs the check
    // on it and closes it.
    void walkWindowClasses(const std::function<void(VELTOWINDOW&)>& check)
    {
        for (const QString& name : ClassRegistry::classNames()) {
            if (!ClassRegistry::derivesFrom(name, QStringLiteral("VELTOWINDOW")))
                continue;
            SCOPED_TRACE(name.toStdString());
            // The documents list of the editions that keep companies' documents
            // reads tables this practice's schema lacks, and says so.
            if (name == QLatin1String("DWDOCUMENTSLISTANDPRINT"))
                testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
            QObject* made = ClassRegistry::create(name, shell.get());
            auto* window = qobject_cast<VELTOWINDOW*>(made);
            if (!window) {
                delete made; // a base class, created only through its descendants
                continue;
            }
            // A record window that makes its menu as it opens, before it is shown or after.
            auto* record = qobject_cast<VELTOSQLMAINWINDOW*>(window);
            RecordOpening opening;
            opening.mode = 1;
            if (record && !record->windowMenu() && record->opensBeforeShown()) {
                ASSERT_TRUE(record->OPEN(opening));
                showOpenedRecordWindow(record, shell->mdiArea());
            } else {
                showDataWindow(window, shell->mdiArea());
                if (record && !record->windowMenu())
                    ASSERT_TRUE(record->OPEN(opening));
            }
            QCoreApplication::processEvents();
            check(*window);
            delete window;
        }
    }

    // The entry of the shell's menu bar whose caption (without its key mark) is given.
    QAction* menuBarEntry(const QString& caption) const
    {
        for (QAction* entry : shell->menuBar()->actions())
            if (entry->text().remove(QLatin1Char('&')) == caption)
                return entry;
        return nullptr;
    }

    std::unique_ptr<APP> app;
    std::unique_ptr<VELTOSTANDARDSHELLWINDOW> shell;
};

TEST_P(WindowCommands, EveryEntryOfEveryWindowsMenuAndToolbarIsCarriedOut)
{
    int walked = 0;
    walkWindowClasses([&](VELTOWINDOW& window) {
        if (!window.windowMenu())
            return;
        ++walked;
        const QStringList entries = deadEntries(*window.windowMenu());
        EXPECT_TRUE(entries.isEmpty()) << "menu: " << qPrintable(entries.join(QStringLiteral("; ")));
        if (const VELTOTOOLBARBASE* toolbar = window.windowMenu()->TOOLBAR()) {
            const QStringList buttons = deadButtons(*toolbar);
            EXPECT_TRUE(buttons.isEmpty()) << "toolbar: " << qPrintable(buttons.join(QStringLiteral("; ")));
        }
    });
    EXPECT_GE(walked, 20) << "the windows with menus were walked";
}

// Every window as it opens shows each text control as tall as its font needs.
TEST_P(WindowCommands, EveryWindowShowsItsTextControlsAsTallAsTheirFont)
{
    walkWindowClasses([](VELTOWINDOW& window) {
        const QStringList cut = testenv::cutShortTextControls(&window);
        EXPECT_TRUE(cut.isEmpty()) << "lower than their font: " << qPrintable(cut.join(QStringLiteral(", ")));
    });
}

// "Max" fills the work area and "Min" gives the window its designed size
// again, from the Edit menu and from the window's toolbar alike.
TEST_P(WindowCommands, MaxAndMinFromTheEditMenuAndTheToolbarResizeTheWindow)
{
    QMetaObject::invokeMethod(shell.get(), "OPENASTHEN", Qt::DirectConnection);
    auto* window = qobject_cast<VELTOWINDOW*>(shell->mdiArea()->activeSubWindow());
    ASSERT_TRUE(window);
    const QRect designed = window->geometry();
    const QRect whole(QPoint(0, 0), shell->mdiArea()->viewport()->size());
    ASSERT_NE(designed.size(), whole.size());

    QAction* editEntry = menuBarEntry(QStringLiteral("Επεξεργασία"));
    ASSERT_TRUE(editEntry);
    QMenu* edit = editEntry->menu();
    const auto fromMenu = [&](const char* event) {
        QTest::mouseClick(shell->menuBar(), Qt::LeftButton, {}, shell->menuBar()->actionGeometry(editEntry).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible(); }));
        QAction* item = window->windowMenu()->ITEMACTION(QString::fromLatin1(event));
        ASSERT_TRUE(item && item->isEnabled());
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(item).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !edit->isVisible(); }));
    };
    QToolBar* bar = window->windowMenu()->TOOLBAR()->toolBar();
    ASSERT_TRUE(bar && bar->isVisible());
    const auto fromToolbar = [&](const char* event) {
        const int id = window->windowMenu()->GETITEMID(QString::fromLatin1(event));
        QWidget* button = bar->widgetForAction(window->windowMenu()->TOOLBAR()->buttonAction(id));
        ASSERT_TRUE(button && button->isVisible()) << event;
        QTest::mouseClick(button, Qt::LeftButton);
    };

    for (const auto& [way, give] : {std::pair<const char*, std::function<void(const char*)>>{"menu", fromMenu},
                                    {"toolbar", fromToolbar}}) {
        SCOPED_TRACE(way);
        give("MAXIMIZEBUTTON");
        EXPECT_EQ(window->geometry(), whole) << "Max fills the work area";
        give("MINIMIZEBUTTON");
        EXPECT_EQ(window->size(), designed.size()) << "Min: the designed size";
        EXPECT_EQ(window->geometry().topLeft(), whole.topLeft()) << "its top-left corner kept";
        window->setGeometry(designed);
    }
}

INSTANTIATE_TEST_SUITE_P(DataSources, WindowCommands, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
