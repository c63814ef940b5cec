// Settings functions of the application key: defaults written once, reads that
// never write, setters that report but always answer true.
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/Globals.h"
#include "core/RegistrySettings.h"
#include "platform/settings/AppPaths.h"

namespace {

// Checks the functions that read and write single values of the application key by name. A getter
// given a missing value stores the default and returns it, GETREGISTRYINT reads without storing,
// and a setter answers true whatever became of the write. The tests change values through these
// functions and then look at the settings file through file(), which opens it apart from them.
class RegistrySettingsTest : public testing::Test {
protected:
    void SetUp() override { installRegistryErrorMessage(); }
    // QSettings cannot be copied or moved, so the object is built in the return statement itself;
    // returning a named local would not compile.
    QSettings file() const
    {
        return QSettings(AppPaths::settingsFile(AppRegistryKey), QSettings::IniFormat);
    }
};

TEST_F(RegistrySettingsTest, GettersCreateMissingValuesOnce)
{
    // With no default given, an empty text is stored, and from then on the value counts as
    // present.
    EXPECT_EQ(VELTOGETSTRREGISTRYVALUE(QStringLiteral("PreviousVersionDate")), QString());
    EXPECT_TRUE(file().contains(QStringLiteral("PreviousVersionDate")));

    EXPECT_EQ(VELTOGETINTREGISTRYVALUE(QStringLiteral("ShowNewVersion"), 0), 0);
    VELTOSETINTREGISTRYVALUE(QStringLiteral("ShowNewVersion"), 2);
    // Once present, the stored value wins over the default.
    EXPECT_EQ(VELTOGETINTREGISTRYVALUE(QStringLiteral("ShowNewVersion"), 0), 2);
    // The stored empty text wins over the default "other": presence decides, not content.
    EXPECT_EQ(VELTOGETSTRREGISTRYVALUE(QStringLiteral("PreviousVersionDate"),
                                       QStringLiteral("other")),
              QString());
}

TEST_F(RegistrySettingsTest, DefaultIfZeroReplacesAStoredZero)
{
    // The third argument replaces a stored zero, while the second serves a missing value.
    EXPECT_EQ(VELTOGETINTREGISTRYVALUE(QStringLiteral("StartUpDoctor"), 1, 1), 1);
    VELTOSETINTREGISTRYVALUE(QStringLiteral("StartUpDoctor"), 0);
    EXPECT_EQ(VELTOGETINTREGISTRYVALUE(QStringLiteral("StartUpDoctor"), 1, 1), 1);
    // GETREGISTRYINT does not write, so the 1 it finds was put there by the getter above in place
    // of the 0.
    EXPECT_EQ(GETREGISTRYINT(QStringLiteral("StartUpDoctor")), 1);

    VELTOSETSTRREGISTRYVALUE(QStringLiteral("EmailSubject"), QString());
    // The same rule for texts: a stored empty text is replaced by the third argument, and the
    // replacement is saved, as the plain read below shows.
    EXPECT_EQ(VELTOGETSTRREGISTRYVALUE(QStringLiteral("EmailSubject"), QString(),
                                       QStringLiteral("Θέμα")),
              QStringLiteral("Θέμα"));
    EXPECT_EQ(VELTOGETSTRREGISTRYVALUE(QStringLiteral("EmailSubject")), QStringLiteral("Θέμα"));
}

TEST_F(RegistrySettingsTest, GetRegistryIntNeverWrites)
{
    EXPECT_EQ(GETREGISTRYINT(QStringLiteral("SQLBackupDays")), 0);
    EXPECT_FALSE(file().contains(QStringLiteral("SQLBackupDays")));
    VELTOSETINTREGISTRYVALUE(QStringLiteral("SQLBackupDays"), 7);
    EXPECT_EQ(GETREGISTRYINT(QStringLiteral("SQLBackupDays")), 7);
}

TEST_F(RegistrySettingsTest, SetterAnswersTrueAfterAFailedWriteAndShowsTheMessageOnce)
{
    const QString blocker = testenv::root() + QStringLiteral("/blocker");
    QFile plain(blocker);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    qputenv("TOLVARIN_CONFIG_HOME", (blocker + QStringLiteral("/config")).toLocal8Bit());
    // The message is compared in full below, so its language has to be fixed.
    GLFORCEENGLISH = true;

    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    // True does not mean the value was stored; here the message box is the sign of the failure.
    EXPECT_TRUE(VELTOSETSTRREGISTRYVALUE(QStringLiteral("EmailBody"), QStringLiteral("x")));
    ASSERT_EQ(testenv::shownModals().size(), 1);
    EXPECT_EQ(testenv::shownModals().first(),
              QStringLiteral("Caution! Registry value failed to be written!: "
                             "The registry was not succesfully updated.\n"
                             "Please notify the system Administrator."));
}

} // namespace
