// The menu entry "Αρχείο Τιμών" of the main window, on SQLite and PostgreSQL:
// one value-range list, restored or raised by the entry while it is open.
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

#include "AppDatabaseFixture.h"
#include "app/App.h"
#include "app/ShellWindow.h"
#include "clinical/ValueRangeList.h"
#include "common/TestEnv.h"
#include "core/Globals.h"
#include "menus/menu/VeltoMenu.h"

namespace {

class ValuesMenu : public AppDatabaseFixture {
protected:
    void TearDown() override
    {
        GOMAINWINDOW = nullptr;
        AppDatabaseFixture::TearDown();
    }
    // Chooses the menu item that sends the event, as a click on it does.
    static void choose(VELTOSTANDARDSHELLWINDOW& shell, const char* event)
    {
        QAction* item = VELTOMENU::menuOf(&shell)->ITEMACTION(QString::fromLatin1(event));
        ASSERT_TRUE(item) << event;
        item->trigger();
    }
};

} // namespace

TEST_P(ValuesMenu, TheEntryOpensOneListAndBringsItBack)
{
    APP app;
    VELTOSTANDARDSHELLWINDOW shell(&app);
    shell.show();
    GOMAINWINDOW = &shell;

    choose(shell, "OPENVALUES");
    ASSERT_TRUE(DWFINDVALUES_Handle);
    QPointer<QMdiSubWindow> list = DWFINDVALUES_Handle;
    EXPECT_TRUE(qobject_cast<DWFINDVALUES*>(list.data()));

    list->showMinimized();
    choose(shell, "OPENVALUES");
    EXPECT_EQ(DWFINDVALUES_Handle, list);
    EXPECT_FALSE(list->isMinimized()) << "a second choice restores it";
    EXPECT_EQ(shell.mdiArea()->subWindowList().size(), 1);

    list->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(DWFINDVALUES_Handle) << "a closed list frees its handle";
    choose(shell, "OPENVALUES");
    EXPECT_TRUE(DWFINDVALUES_Handle);
}

INSTANTIATE_TEST_SUITE_P(Servers, ValuesMenu, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
