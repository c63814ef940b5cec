/*
 * Checks the About window: the identity it shows, its captions in two languages, the links that
 * reset settings, the icon with session and adapter addresses, and the theme row. The window takes
 * its content from global state such as AppSettings, the language, the registry and the network
 * adapter source. The tests therefore set that state before building a window, and put back what
 * they changed so that later tests start clean. Message boxes are answered by replies queued ahead
 * of the click that raises them.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/FileFunctions.h"
#include "core/RegistrySettings.h"
#include "core/SystemFunctions.h"
#include "gui/ProgramSkin.h"
#include "gui/WindowGeometry.h"
#include "menus/controls/HostedControls.h"
#include "platform/system/NetworkAdapters.h"
#include "support/HelpAbout.h"

using testenv::clickButton;
using testenv::expectModal;

namespace {

class HelpAboutTest : public testing::Test {
protected:
    // The version string is split for display: "3.01.0115" is shown as Version 3.01 and Build
    // 0115.
    void SetUp() override
    {
        AppSettings.applicationName = QStringLiteral("Tolvarin");
        AppSettings.programVersion = QStringLiteral("3.01.0115");
        AppSettings.versionDate = QDate(2016, 1, 20);
        AppSettings.sqlStorage = false;
    }
    // Runs after a failed ASSERT too, so no test hands its language or settings on to the next.
    void TearDown() override
    {
        AppSettings = saved;
        GNLANGUAGE = LANGUAGE_GREEK;
        GLFORCEENGLISH = false;
    }
    static QString text(const HELPABOUT& about, const char* name)
    {
        return about.label(QString::fromLatin1(name))->text();
    }
    static void clickLink(HELPABOUT& about, const char* name)
    {
        QTest::mouseClick(about.link(QString::fromLatin1(name)), Qt::LeftButton);
    }
    // Initialised when the fixture object is built, which is before SetUp overwrites the settings,
    // so it holds the values to go back to.
    ApplicationSettings saved = AppSettings;
};

TEST_F(HelpAboutTest, TheShellsAboutCommandGetsTheRealDialogWithTheProgramsIdentity)
{
    // The window is created by its class name, as a menu command would do it. The cast gives null
    // if another class is registered under that name; the pointer it returns is only borrowed,
    // since made owns the object.
    std::unique_ptr<QObject> made(ClassRegistry::create(QStringLiteral("HELPABOUT")));
    auto* about = qobject_cast<HELPABOUT*>(made.get());
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("Σχετικά με την Εφαρμογή..."));
    EXPECT_EQ(text(*about, "VERSION"), QStringLiteral("Version 3.01"));
    EXPECT_EQ(text(*about, "BUILD"), QStringLiteral("Build 0115"));
    EXPECT_EQ(text(*about, "VERDATE"), QStringLiteral("20-01-2016"));
    EXPECT_EQ(text(*about, "APPLICATIONNAME"), QStringLiteral("Tolvarin"));
    // This value and the next depend on the machine and the user running the test, so either
    // answer is accepted.
    EXPECT_TRUE(text(*about, "OSTYPE") == QStringLiteral("64 Bit") || text(*about, "OSTYPE") == QStringLiteral("32 Bit"));
    EXPECT_TRUE(text(*about, "HASADMINISTRATIVERIGHTS") == QStringLiteral("ΝΑΙ") ||
                text(*about, "HASADMINISTRATIVERIGHTS") == QStringLiteral("ΟΧΙ"));
    // The session is named, never left as an unexpanded variable.
    EXPECT_FALSE(text(*about, "SESSIONINFO").isEmpty());
    // A percent sign here would mean that the name of a variable was shown in place of its value.
    EXPECT_FALSE(text(*about, "SESSIONINFO").contains(u'%')) << text(*about, "SESSIONINFO").toStdString();
    EXPECT_EQ(about->link(QStringLiteral("HYPER1"))->text(), QStringLiteral("Επαναφορά Αρχικών Ρυθμίσεων Παραθύρων"));
    // No maker web site set up: its link and the updates button stay hidden.
    EXPECT_TRUE(about->link(QStringLiteral("HYPER6"))->isHidden());
    EXPECT_TRUE(about->findChild<QPushButton*>(QStringLiteral("UPDATE_WEBPAGE_BUTTON"))->isHidden());
}

TEST_F(HelpAboutTest, EnglishCaptionsFollowTheLanguageAndYesNoTheForcedEnglishFlag)
{
    GNLANGUAGE = LANGUAGE_ENGLISH;
    {
        HELPABOUT about;
        EXPECT_EQ(about.windowTitle(), QStringLiteral("About the application"));
        EXPECT_EQ(text(about, "TEXT1"), QStringLiteral("Work Station"));
        EXPECT_EQ(about.link(QStringLiteral("HYPER2"))->text(),
                  QStringLiteral("Reset Default Toolbars And Browsers Settings"));
        // The language alone does not touch these two words: they stay Greek while the captions
        // are English.
        EXPECT_TRUE(text(about, "HASADMINISTRATIVERIGHTS") == QStringLiteral("ΝΑΙ") ||
                    text(about, "HASADMINISTRATIVERIGHTS") == QStringLiteral("ΟΧΙ"));
    }
    GLFORCEENGLISH = true;
    // A second window is built after the flag is set, so that it sees the flag from the start.
    HELPABOUT about;
    EXPECT_TRUE(text(about, "HASADMINISTRATIVERIGHTS") == QStringLiteral("YES") ||
                text(about, "HASADMINISTRATIVERIGHTS") == QStringLiteral("NO"));
}

TEST_F(HelpAboutTest, LinksSayWhatTheyDidOrThatNothingStandsBehindThem)
{
    // Gives the reset something to delete; without a stored window the checks on HYPER1 would
    // prove nothing.
    ASSERT_TRUE(SAVEWINDOWPOSITIONANDDIMENSION(QStringLiteral("DWPATIENT"), 400, 600, 10, 10, true));
    HELPABOUT about;

    // No to the question keeps the saved geometry.
    expectModal(clickButton(QMessageBox::No));
    clickLink(about, "HYPER1");
    EXPECT_TRUE(ISWINDOWINREGISTRY(QStringLiteral("DWPATIENT")));
    // Yes leads to two boxes, the question and then the notice of completion, so two replies are
    // queued in that order.
    expectModal(clickButton(QMessageBox::Yes));
    expectModal(clickButton(QMessageBox::Ok));
    clickLink(about, "HYPER1");
    EXPECT_FALSE(ISWINDOWINREGISTRY(QStringLiteral("DWPATIENT")));
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Η διαδικασία ολοκληρώθηκε.")));
    EXPECT_TRUE(about.link(QStringLiteral("HYPER1"))->property("VISITED").toBool());

    expectModal(clickButton(QMessageBox::Ok));
    clickLink(about, "HYPER3");
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("δεν χρειάζεται καταχώρηση")));

    // Opportunistic locking has no counterpart: it says so and claims no fix.
    expectModal(clickButton(QMessageBox::Ok));
    clickLink(about, "HYPER4");
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("δεν έγινε καμία αλλαγή")));
    EXPECT_FALSE(testenv::shownModals().last().contains(QStringLiteral("ολοκληρώθηκε")));
    // A reply still waiting would mean that one of the expected boxes never came up.
    EXPECT_EQ(testenv::pendingModals(), 0);
}

// The icon tells the session and every adapter's address without its dots;
// an address of another length is no MAC address.
TEST_F(HelpAboutTest, TheIconTellsTheSessionAndTheAdaptersAddresses)
{
    // Three made-up adapters with addresses of 6, 0 and 8 bytes replace those of the machine,
    // which makes the result the same everywhere.
    setNetworkAdapterSource([] {
        return QList<NetworkAdapter>{{QStringLiteral("eth0"), QByteArray::fromHex("001a2b3c4d5e")},
                                     {QStringLiteral("tun0"), QByteArray()},
                                     {QStringLiteral("ib0"), QByteArray::fromHex("0102030405060708")}};
    });
    // The source is global, so an empty function is set again however the test ends.
    const auto restore = qScopeGuard([] { setNetworkAdapterSource({}); });
    // The adapter without an address is left out. The one with 8 bytes is listed here in full, and
    // it is the icon's message that shows it as <INVALID>.
    EXPECT_EQ(HELPABOUT::VELTOGETMACADDRESSES(),
              (QStringList{QStringLiteral("00.1A.2B.3C.4D.5E"), QStringLiteral("01.02.03.04.05.06.07.08")}));
    HELPABOUT about;
    expectModal(clickButton(QMessageBox::Ok));
    QTest::mouseClick(about.findChild<QToolButton*>(QStringLiteral("THEFIXEDICON1")), Qt::LeftButton);
    EXPECT_EQ(testenv::shownModals().last(),
              QStringLiteral("Πληροφορία: Session ID : ") + VELTOOLEGETSESSIONID().toString() +
                  QStringLiteral("\nMAC Address : 001A2B3C4D5E, <INVALID>"));
}

// The theme row is offered on the maker's own workstations only. A theme
// applied gives the program its colour set for the run and is stored as
// the last applied; the program's own colours come back with theme 0.
TEST_F(HelpAboutTest, AThemeAppliedOnAnInHouseWorkstationColoursTheProgram)
{
    {
        // This window is built before inHouse is switched on, and its scope ends before the second
        // one is made.
        HELPABOUT about;
        EXPECT_TRUE(about.findChild<QComboBox*>(QStringLiteral("THEME"))->isHidden());
        EXPECT_TRUE(about.findChild<QPushButton*>(QStringLiteral("APPLYTHEMEBUTTON"))->isHidden());
    }
    // Theme 0 is no theme and 9 lies outside the known numbers; both give an empty name instead of
    // a path.
    EXPECT_EQ(HELPABOUT::GETTHEMENAME(0), QString());
    EXPECT_EQ(HELPABOUT::GETTHEMENAME(9), QString());
    EXPECT_EQ(HELPABOUT::GETTHEMENAME(6), programFolder() + QStringLiteral("WinXP.Luna.cjstyles"));

    AppSettings.inHouse = true;
    // Copied before any theme is applied, to compare with once theme 0 has been chosen again.
    const QPalette start = QApplication::palette();
    // TearDown restores the settings but not the skin or the current theme number. The guard does
    // so, even if the ASSERT below fails.
    const auto restore = qScopeGuard([] {
        programSkin().LOADSKIN(QString(), QString());
        AppCurrentTheme = 0;
    });
    HELPABOUT about;
    auto* theme = about.findChild<QComboBox*>(QStringLiteral("THEME"));
    ASSERT_FALSE(theme->isHidden());
    EXPECT_EQ(theme->count(), 9);
    EXPECT_EQ(theme->currentData().toInt(), 0);
    // Theme 6 is applied straight on top of theme 1, so its window colour must fully replace the
    // earlier one.
    for (const auto& [number, window] : {std::pair{1, QColor(0xBDBDBD)}, std::pair{6, QColor(0xECE9D8)}}) {
        // Looks the entry up by the theme number stored with it, so the test does not depend on
        // the order of the list.
        theme->setCurrentIndex(theme->findData(number));
        QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("APPLYTHEMEBUTTON")), Qt::LeftButton);
        EXPECT_EQ(AppCurrentTheme, number);
        EXPECT_EQ(GETREGISTRYINT(QStringLiteral("ApplicationTheme")), number);
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), window) << number;
    }
    theme->setCurrentIndex(theme->findData(0));
    QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("APPLYTHEMEBUTTON")), Qt::LeftButton);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), start.color(QPalette::Window));
    EXPECT_EQ(GETREGISTRYINT(QStringLiteral("ApplicationTheme")), 0);
}

} // namespace
