// The MDI shell shows the active data window's menu (Edit shaped by the
// window's kind) and its own menu again when no data window is active; the
// windows sub-menu lists the open windows in every language, and its
// cascade, tile and close-all work.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include "app/menus/ShellMenus.h"
#include "core/Globals.h"
#include "menus/MenuTestKit.h"
#include "menus/menu/DataWindowMenu.h"

using namespace menustest;

namespace {

// A data window as the framework will make them: it names its kind and builds
// its menu with itself as owner.
class FixtureDataWindow : public QMainWindow, public DataWindowMenuSource {
    Q_OBJECT
    Q_INTERFACES(DataWindowMenuSource)
public:
    explicit FixtureDataWindow(QString kind) : m_kind(std::move(kind)) {
        m_menu = new CUSTOMSTANDARDMENU(this);
        m_menu->setParent(this);
        m_menu->BINDKEYS(this);
    }
    QString windowKind() const override { return m_kind; }
    VELTOMENU* windowMenu() const override { return m_menu; }
    QStringList ran;

public Q_SLOTS:
    void NEWBUTTON() { ran << QStringLiteral("NEWBUTTON"); }

private:
    QString m_kind;
    VELTOMENU* m_menu = nullptr;
};

// The shell: counts the commands that reach it; cascade and tile as the
// program's shell does them.
class FixtureShell : public CommandWindow {
    Q_OBJECT
public:
    using CommandWindow::CommandWindow;
    QMdiArea* area = nullptr;

public Q_SLOTS:
    void WINDOWCASCADE() {
        area->cascadeSubWindows();
        ran << QStringLiteral("WINDOWCASCADE");
    }
    void WINDOWTILE() {
        area->tileSubWindows();
        ran << QStringLiteral("WINDOWTILE");
    }
};

class DataWindowMenuFixture : public testing::Test {
protected:
    void SetUp() override {
        shell.area = area;
        shell.setCentralWidget(area);
        shellMenu = new CUSTOMEMPTYSHELLMENU();
        shellMenu->setParent(&shell);
        shellMenu->SETMENUOF(&shell);
        switcher = new MdiMenuSwitcher(&shell, area, shellMenu);
        shell.resize(900, 700);
        shell.show();
    }
    void TearDown() override { GNLANGUAGE = LANGUAGE_GREEK; }

    FixtureDataWindow* open(const QString& kind, const QString& title) {
        auto* w = new FixtureDataWindow(kind);
        w->setWindowTitle(title);
        QMdiSubWindow* sub = area->addSubWindow(w);
        sub->show();
        area->setActiveSubWindow(sub);
        return w;
    }
    QStringList barCaptions() const {
        QStringList out;
        for (QAction* a : shell.menuBar()->actions())
            out << a->text();
        return out;
    }
    QMenu* barMenu(int i) const { return shell.menuBar()->actions().at(i)->menu(); }
    static QStringList captions(QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-")
                                     : a->text().section(QLatin1Char('\t'), 0, 0));
        return out;
    }

    FixtureShell shell;
    QMdiArea* area = new QMdiArea;
    CUSTOMEMPTYSHELLMENU* shellMenu = nullptr;
    MdiMenuSwitcher* switcher = nullptr;
};

TEST_F(DataWindowMenuFixture, ActiveDataWindowMenuAndBackToTheShellMenu) {
    const QStringList shellBar{"Αρ&χεία", "Ε&κτυπώσεις", "&Διάφορα", "&Βοήθεια"};
    EXPECT_EQ(barCaptions(), shellBar);

    FixtureDataWindow* find = open(QStringLiteral("VELTOFINDWINDOW"), QStringLiteral("Ασθενείς"));
    EXPECT_EQ(barCaptions(), (QStringList{"Αρ&χεία", "Ε&κτυπώσεις", "&Επεξεργασία", "&Παράθυρα",
                                          "&Διάφορα", "&Βοήθεια"}));
    EXPECT_EQ(switcher->shownMenu(), find->windowMenu());
    // A find window's Edit menu has the sort and Max/Min items.
    EXPECT_TRUE(captions(barMenu(2)).contains(QStringLiteral("Max")));

    FixtureDataWindow* record =
        open(QStringLiteral("VELTOMAINWINDOW"), QStringLiteral("Καρτέλα Ασθενή"));
    EXPECT_EQ(switcher->shownMenu(), record->windowMenu());
    EXPECT_FALSE(captions(barMenu(2)).contains(QStringLiteral("Max"))); // record kind
    // A choice in the shown menu reaches the data window that owns it.
    record->windowMenu()->ITEMACTION(QStringLiteral("NEWBUTTON"))->trigger();
    EXPECT_EQ(record->ran, QStringList{"NEWBUTTON"});
    EXPECT_TRUE(find->ran.isEmpty());

    area->setActiveSubWindow(area->subWindowList().first());
    EXPECT_EQ(switcher->shownMenu(), find->windowMenu());

    area->closeAllSubWindows();
    QTRY_COMPARE(area->subWindowList().size(), 0);
    QTRY_COMPARE(barCaptions(), shellBar);
    EXPECT_EQ(switcher->shownMenu(), shellMenu);
}

TEST_F(DataWindowMenuFixture, UnknownKindIsIgnoredAndTheClassNamesDecide) {
    FixtureDataWindow* w = open(QStringLiteral("NOSUCHKIND"), QStringLiteral("x"));
    // No find or record kind: the Edit menu of "any other window".
    EXPECT_TRUE(captions(barMenu(2)).contains(QStringLiteral("Max")));
    EXPECT_EQ(switcher->shownMenu(), w->windowMenu());
}

TEST_F(DataWindowMenuFixture, WindowsMenuListsOpenWindowsOnlyUnderItsEnglishCaption) {
    for (int language : {LANGUAGE_GREEK, LANGUAGE_ENGLISH, LANGUAGE_TURKISH}) {
        GNLANGUAGE = language;
        open(QStringLiteral("VELTOFINDWINDOW"), QStringLiteral("Ασθενείς"));
        open(QStringLiteral("VELTOMAINWINDOW"), QStringLiteral("Καρτέλα"));
        QMenu* windows = barMenu(3);
        Q_EMIT windows->aboutToShow();
        const QStringList items = captions(windows);
        if (language == LANGUAGE_ENGLISH) {
            ASSERT_EQ(items.size(), 6) << language;
            EXPECT_EQ(items.at(4), QStringLiteral("&1 Ασθενείς"));
            EXPECT_EQ(items.at(5), QStringLiteral("&2 Καρτέλα"));
            EXPECT_TRUE(windows->actions().at(5)->isChecked());
            // Choosing a listed window activates it.
            windows->actions().at(4)->trigger();
            EXPECT_EQ(area->currentSubWindow(), area->subWindowList().first());
        } else {
            EXPECT_EQ(items.size(), 3) << language << " " << items.join(QLatin1Char('|')).toStdString();
        }

        // Cascade and tile from the data window's menu reach the shell.
        shell.ran.clear();
        VELTOMENU* shown = switcher->shownMenu();
        shown->ITEMACTION(QStringLiteral("WINDOWTILE"))->trigger();
        const QRect a = area->subWindowList().at(0)->geometry();
        const QRect b = area->subWindowList().at(1)->geometry();
        EXPECT_FALSE(a.intersects(b)) << language;
        shown->ITEMACTION(QStringLiteral("WINDOWCASCADE"))->trigger();
        EXPECT_EQ(shell.ran, (QStringList{"WINDOWTILE", "WINDOWCASCADE"}));

        shown->ITEMACTION(QStringLiteral("CLOSEALLCHILDREN"))->trigger();
        QTRY_COMPARE(area->subWindowList().size(), 0);
    }
}

} // namespace

#include "DataWindowMenuTest.moc"
