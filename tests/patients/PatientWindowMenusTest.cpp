// The menus of the patient windows in the shell's menu bar, driven as a user:
// the active window's menu with its greyed and enabled items, its commands
// reaching the window, and the shell's own menu once no window is active.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "app/menus/ShellMenus.h"
#include "common/TestEnv.h"
#include "common/Typing.h"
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

// Ctrl+F4 closes the active window of the work area through its own close
// path: the patient window with a change asks first (No keeps it), from a
// drop-down list too, which keeps every other key; a date edit does not take
// its F4 for the calendar, even let go after Ctrl; then the list of patients,
// active again, closes.
TEST_P(PatientWindowMenus, CtrlF4ClosesTheActiveWindowWithItsQuestion)
{
    auto* list = qobject_cast<DWFINDASTHEN*>(ClassRegistry::create(QStringLiteral("DWFINDASTHEN"), area));
    ASSERT_NE(list, nullptr);
    QPointer<DWFINDASTHEN> listAlive = list;
    area->addSubWindow(list);
    list->show();
    QPointer<DWASTHEN> window = openPatient(7);
    ASSERT_TRUE(window);
    shell->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell.get()));
    ASSERT_EQ(area->activeSubWindow(), window.data());

    auto* father = window->findChild<QLineEdit*>(QStringLiteral("AFATHER"));
    ASSERT_NE(father, nullptr);
    father->setFocus();
    testenv::typeText(father, QStringLiteral("ΓΙΩΡΓΟΣ"));
    const struct {
        const char* control;
        QMessageBox::StandardButton answer;
    } closes[] = {{"AFILO", QMessageBox::No}, {"XAYEAR", QMessageBox::Yes}};
    for (const auto& c : closes) {
        ASSERT_TRUE(window) << c.control;
        QWidget* control = window->findChild<QWidget*>(QString::fromLatin1(c.control));
        ASSERT_NE(control, nullptr) << c.control;
        control->setFocus();
        QString asked;
        testenv::expectModal([&asked, answer = c.answer](QDialog& box) {
            asked = static_cast<QMessageBox&>(box).text();
            return testenv::clickButton(answer)(box);
        });
        // Ctrl let go before F4, as a keyboard often does: F4 arrives plain.
        QTest::keyPress(control, Qt::Key_F4, Qt::ControlModifier);
        QTest::keyRelease(control, Qt::Key_F4, Qt::NoModifier);
        ASSERT_TRUE(QTest::qWaitFor([] { return testenv::pendingModals() == 0; })) << c.control;
        EXPECT_TRUE(asked.contains(QStringLiteral("δεν θα σωθούν"))) << asked.toStdString();
    }
    ASSERT_TRUE(QTest::qWaitFor([&window] { return !window; })) << "Yes closed it";
    EXPECT_EQ(testenv::pendingModals(), 0) << "no calendar opened";
    // The question, a window of its own, gives the keyboard back (the window
    // manager's part, which offscreen has none of).
    QApplication::setActiveWindow(shell.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return listAlive && area->activeSubWindow() == listAlive.data(); }));
    list->findChild<QLineEdit*>(QStringLiteral("SF_NAME"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&listAlive] { return !listAlive; }));
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servers, PatientWindowMenus, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
