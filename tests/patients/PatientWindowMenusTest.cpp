// The menus of the patient windows in the shell's menu bar, driven as a user:
// the active window's menu with its greyed and enabled items, its commands
// reaching the window, and the shell's own menu once no window is active.
#include <QAction>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "app/menus/ShellMenus.h"
#include "common/TestEnv.h"
#include "core/ClassRegistry.h"
#include "menus/menu/DataWindowMenu.h"
#include "menus/menu/VeltoToolbarBase.h"
#include "patients/PatientSearchWindow.h"
#include "patients/PatientWindow.h"
#include "patients/PatientsDbFixture.h"

namespace {

const QStringList kShellBar{"Αρ&χεία", "Ε&κτυπώσεις", "&Διάφορα", "&Βοήθεια"};
// The edit and record-movement items of a record window's menu.
const QStringList kGreyed{"NEWBUTTON", "EDITBUTTON", "DELETEBUTTON", "GOTOP",
                          "SKIPPREVIOUS", "SKIPNEXT", "GOBOTTOM"};

class PatientWindowMenus : public PatientsDbFixture {
protected:
    void SetUp() override
    {
        PatientsDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        run(QStringLiteral("INSERT INTO Asthen (ACode, AOnepon) VALUES (7, 'ΠΑΠΑΣ ΝΙΚΟΣ')"));
        shell = std::make_unique<QMainWindow>();
        area = new QMdiArea;
        shell->setCentralWidget(area);
        shellMenu = new CUSTOMEMPTYSHELLMENU();
        shellMenu->setParent(shell.get());
        shellMenu->SETMENUOF(shell.get());
        switcher = new MdiMenuSwitcher(shell.get(), area, shellMenu);
        shell->resize(1200, 850);
        shell->show();
    }
    void TearDown() override
    {
        shell.reset();
        PatientsDbFixture::TearDown();
    }

    DWASTHEN* openPatient(qint64 code)
    {
        RecordOpening opening;
        opening.mode = 2;
        opening.key = code;
        return qobject_cast<DWASTHEN*>(
            VELTOSQLOPENMAINWINDOW(QStringLiteral("DWASTHEN"), area, QStringLiteral("ASTHEN"), code, opening));
    }
    QStringList barCaptions() const
    {
        QStringList out;
        for (QAction* a : shell->menuBar()->actions())
            out << a->text();
        return out;
    }
    // The item of an event name as the shell's menu bar shows it now.
    QAction* barItem(const QString& event) const
    {
        const int id = switcher->shownMenu()->GETITEMID(event);
        for (QAction* top : shell->menuBar()->actions())
            if (QMenu* menu = top->menu())
                for (QAction* a : menu->actions())
                    if (id != 0 && VELTOMENU::itemIdOf(a) == id)
                        return a;
        return nullptr;
    }

    std::unique_ptr<QMainWindow> shell;
    QMdiArea* area = nullptr;
    CUSTOMEMPTYSHELLMENU* shellMenu = nullptr;
    MdiMenuSwitcher* switcher = nullptr;
};

TEST_P(PatientWindowMenus, ThePatientWindowsMenuGreysFindAndMovementAndPrints)
{
    EXPECT_EQ(barCaptions(), kShellBar);
    QPointer<DWASTHEN> window = openPatient(7);
    ASSERT_TRUE(window);
    ASSERT_NE(window->windowMenu(), nullptr);
    EXPECT_EQ(switcher->shownMenu(), window->windowMenu());
    EXPECT_TRUE(barCaptions().contains(QStringLiteral("&Επεξεργασία")));
    for (const QString& event : kGreyed) {
        QAction* item = barItem(event);
        ASSERT_NE(item, nullptr) << event.toStdString();
        EXPECT_FALSE(item->isEnabled()) << event.toStdString();
    }
    QAction* print = barItem(QStringLiteral("PRINTBUTTON"));
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(print->isEnabled());

    // Print from the menu: the window's print asks for the sections first.
    int asked = 0;
    testenv::expectModal([&asked](QDialog& d) {
        ++asked;
        EXPECT_EQ(d.objectName(), QStringLiteral("DLGPRINTOPTIONS"));
        return int(QDialog::Rejected);
    });
    print->trigger();
    EXPECT_EQ(asked, 1);

    // The window's toolbar keeps its print button shown and enabled.
    VELTOTOOLBARBASE* toolbar = window->windowMenu()->TOOLBAR();
    ASSERT_NE(toolbar, nullptr);
    QAction* button = toolbar->buttonAction(window->windowMenu()->GETITEMID(QStringLiteral("PRINTBUTTON")));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isEnabled());

    // No data window active: the shell's own menu is back.
    window->close();
    QTRY_VERIFY(!window);
    QTRY_COMPARE(barCaptions(), kShellBar);
    EXPECT_EQ(switcher->shownMenu(), shellMenu);
}

TEST_P(PatientWindowMenus, TheMenuFollowsTheActiveWindowAndItsCommandsReachIt)
{
    auto* list = qobject_cast<DWFINDASTHEN*>(ClassRegistry::create(QStringLiteral("DWFINDASTHEN"), area));
    ASSERT_NE(list, nullptr);
    area->addSubWindow(list);
    list->show();
    area->setActiveSubWindow(list);
    ASSERT_NE(list->windowMenu(), nullptr);
    EXPECT_EQ(list->windowKind(), QStringLiteral("VELTOSQLFINDWINDOW"));
    EXPECT_EQ(switcher->shownMenu(), list->windowMenu());

    // The list's Search item runs its search: the patient fills the grid.
    list->setFilterText(QStringLiteral("SF_NAME"), QStringLiteral("ΠΑΠ"));
    QAction* search = barItem(QStringLiteral("SEARCHBUTTON"));
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(search->isEnabled());
    search->trigger();
    QTRY_VERIFY(list->AREANYDATAINLIST());

    QPointer<DWASTHEN> window = openPatient(7);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowKind(), QStringLiteral("VELTOSQLMAINWINDOW"));
    EXPECT_EQ(switcher->shownMenu(), window->windowMenu());
    EXPECT_EQ(barItem(QStringLiteral("SEARCHBUTTON")), nullptr); // a record window's Edit menu

    area->setActiveSubWindow(list);
    EXPECT_EQ(switcher->shownMenu(), list->windowMenu());
    ASSERT_NE(barItem(QStringLiteral("SEARCHBUTTON")), nullptr);
    EXPECT_TRUE(barItem(QStringLiteral("SEARCHBUTTON"))->isEnabled());

    area->closeAllSubWindows();
    QTRY_COMPARE(area->subWindowList().size(), 0);
    QTRY_COMPARE(barCaptions(), kShellBar);
}

INSTANTIATE_TEST_SUITE_P(Servers, PatientWindowMenus, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
