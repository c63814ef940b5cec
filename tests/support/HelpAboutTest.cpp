#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/RegistrySettings.h"
#include "gui/WindowGeometry.h"
#include "menus/controls/HostedControls.h"
#include "support/HelpAbout.h"

using testenv::clickButton;
using testenv::expectModal;

namespace {

class HelpAboutTest : public testing::Test {
protected:
    void SetUp() override
    {
        AppSettings.applicationName = QStringLiteral("Tolvarin");
        AppSettings.programVersion = QStringLiteral("3.01.0115");
        AppSettings.versionDate = QDate(2016, 1, 20);
        AppSettings.sqlStorage = false;
    }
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
    ApplicationSettings saved = AppSettings;
};

TEST_F(HelpAboutTest, TheShellsAboutCommandGetsTheRealDialogWithTheProgramsIdentity)
{
    std::unique_ptr<QObject> made(ClassRegistry::create(QStringLiteral("HELPABOUT")));
    auto* about = qobject_cast<HELPABOUT*>(made.get());
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("Σχετικά με την Εφαρμογή..."));
    EXPECT_EQ(text(*about, "VERSION"), QStringLiteral("Version 3.01"));
    EXPECT_EQ(text(*about, "BUILD"), QStringLiteral("Build 0115"));
    EXPECT_EQ(text(*about, "VERDATE"), QStringLiteral("20-01-2016"));
    EXPECT_EQ(text(*about, "APPLICATIONNAME"), QStringLiteral("Tolvarin"));
    EXPECT_TRUE(text(*about, "OSTYPE") == QStringLiteral("64 Bit") || text(*about, "OSTYPE") == QStringLiteral("32 Bit"));
    EXPECT_TRUE(text(*about, "HASADMINISTRATIVERIGHTS") == QStringLiteral("ΝΑΙ") ||
                text(*about, "HASADMINISTRATIVERIGHTS") == QStringLiteral("ΟΧΙ"));
    // The session is named, never left as an unexpanded variable.
    EXPECT_FALSE(text(*about, "SESSIONINFO").isEmpty());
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
        EXPECT_TRUE(text(about, "HASADMINISTRATIVERIGHTS") == QStringLiteral("ΝΑΙ") ||
                    text(about, "HASADMINISTRATIVERIGHTS") == QStringLiteral("ΟΧΙ"));
    }
    GLFORCEENGLISH = true;
    HELPABOUT about;
    EXPECT_TRUE(text(about, "HASADMINISTRATIVERIGHTS") == QStringLiteral("YES") ||
                text(about, "HASADMINISTRATIVERIGHTS") == QStringLiteral("NO"));
}

TEST_F(HelpAboutTest, LinksSayWhatTheyDidOrThatNothingStandsBehindThem)
{
    ASSERT_TRUE(SAVEWINDOWPOSITIONANDDIMENSION(QStringLiteral("DWPATIENT"), 400, 600, 10, 10, true));
    HELPABOUT about;

    // No to the question keeps the saved geometry.
    expectModal(clickButton(QMessageBox::No));
    clickLink(about, "HYPER1");
    EXPECT_TRUE(ISWINDOWINREGISTRY(QStringLiteral("DWPATIENT")));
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
    EXPECT_EQ(testenv::pendingModals(), 0);
}

} // namespace
