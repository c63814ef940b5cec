#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "maintenance/BackupFiles.h"
#include "maintenance/BackupFolderDialog.h"
#include "maintenance/MaintenanceFixture.h"
#include "sql/BackupFolder.h"

using testenv::expectModal;

namespace {

void press(QDialog& dialog, const char* button)
{
    QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
}

QLineEdit* edit(QDialog& dialog, const char* name)
{
    return dialog.findChild<QLineEdit*>(QLatin1String(name));
}

void retype(QLineEdit* line, const QString& text)
{
    line->clear();
    QTest::keyClicks(line, text);
}

} // namespace

TEST(BackupFileNames, ProposedNameFollowsTheDatabaseBuildAndMinute)
{
    const QDateTime at(QDate(2024, 1, 31), QTime(14, 25, 59));
    EXPECT_EQ(CREATEBACKUPFILENAME(QStringLiteral("DB1"), QStringLiteral("3.01.0115"), at),
              QStringLiteral("DB1_BUILD_0115_20240131_1425.Bak"));
}

TEST(BackupFileNames, TheDatabasesNameIsPlain)
{
    // An embedded database is named by its file: its name alone, no folder.
    EXPECT_EQ(backupNameOfDatabase(QStringLiteral("/home/γιατρός/.local/share/tolvarin/tolvarin.db")),
              QStringLiteral("tolvarin"));
    EXPECT_EQ(backupNameOfDatabase(QStringLiteral("/home/a/data/tolvarin")), QStringLiteral("tolvarin"));
    EXPECT_EQ(backupNameOfDatabase(QStringLiteral("PRACTICE")), QStringLiteral("PRACTICE"));
    EXPECT_EQ(backupNameOfDatabase(QStringLiteral("my practice;1")), QStringLiteral("my_practice_1"));
}

TEST(BackupFileNames, TwoBackupsInOneMinuteGetDistinctNames)
{
    const QString folder = testenv::root();
    const QString name = QStringLiteral("DB1_BUILD_0115_20240131_1425.Bak");
    EXPECT_EQ(freeBackupFileName(folder, name), name);
    QFile(folder + QLatin1Char('/') + name).open(QIODevice::WriteOnly);
    EXPECT_EQ(freeBackupFileName(folder, name), QStringLiteral("DB1_BUILD_0115_20240131_1425_2.Bak"));
    // A zip left without its backup takes the name too.
    QFile(folder + QStringLiteral("/DB1_BUILD_0115_20240131_1425_2.Zip")).open(QIODevice::WriteOnly);
    EXPECT_EQ(freeBackupFileName(folder, name), QStringLiteral("DB1_BUILD_0115_20240131_1425_3.Bak"));
}

TEST(BackupFileNames, TypedFoldersAreMadeCanonicalAndMustBeWritable)
{
    const QString root = QDir(testenv::root()).canonicalPath();
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/a/b")));
    QString error;
    EXPECT_EQ(canonicalWritableFolder(QStringLiteral("  ") + root + QStringLiteral("/a/./b/../b  "), &error),
              root + QStringLiteral("/a/b/"));
    EXPECT_TRUE(canonicalWritableFolder(root + QStringLiteral("/missing"), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/locked")));
    QFile::setPermissions(root + QStringLiteral("/locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFile(root + QStringLiteral("/locked/probe")).open(QIODevice::WriteOnly))
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    error.clear();
    EXPECT_TRUE(canonicalWritableFolder(root + QStringLiteral("/locked"), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

class BackupFolderDialogTest : public MaintenanceTest {};

TEST_P(BackupFolderDialogTest, FileNamesAreExtendedAndChecked)
{
    struct Case {
        const char* typed;
        const char* shown; // after the extension rule
        bool valid;
    } cases[] = {
        {"backup", "backup.Bak", true},
        {"backup.bak", "backup.bak", true},
        {"backup.zip", "backup.zip.Bak", true},
        {"Αντίγραφο", "Αντίγραφο.Bak", false}, // accented letter
        {"αντιγραφος", "αντιγραφος.Bak", false}, // final sigma
        {"my backup", "my backup.Bak", false},
        {".Bak", ".Bak", false},
    };
    for (const Case& c : cases) {
        DDGETBACKUPPATH dialog(nullptr, {testenv::root(), QString::fromUtf8(c.typed), false});
        EXPECT_EQ(dialog.FILE(), QString::fromUtf8(c.shown)) << c.typed;
        if (!c.valid)
            expectModal(testenv::clickButton(QMessageBox::Ok));
        EXPECT_EQ(dialog.VALIDATEFILENAME(), c.valid) << c.typed;
    }
}

TEST_P(BackupFolderDialogTest, AFolderThatIsNotThereKeepsTheDialogOpen)
{
    DDGETBACKUPPATH dialog(nullptr, {testenv::root() + QStringLiteral("/nowhere"), QStringLiteral("b.Bak"), false});
    dialog.show();
    QString text;
    expectModal(answerBox(&text));
    press(dialog, "OKBUTTON");
    EXPECT_FALSE(dialog.LOKPRESSED);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(text.isEmpty());
}

TEST_P(BackupFolderDialogTest, AnExistingBackupIsReplacedOnlyWhenTheUserAgrees)
{
    const QString folder = QDir(testenv::root()).canonicalPath();
    QFile(folder + QStringLiteral("/b.Bak")).open(QIODevice::WriteOnly);
    DDGETBACKUPPATH dialog(nullptr, {folder, QStringLiteral("b.Bak"), false});
    dialog.show();
    expectModal(testenv::clickButton(QMessageBox::No));
    press(dialog, "OKBUTTON");
    EXPECT_FALSE(dialog.LOKPRESSED);
    expectModal(testenv::clickButton(QMessageBox::Yes));
    press(dialog, "OKBUTTON");
    EXPECT_TRUE(dialog.LOKPRESSED);
    EXPECT_EQ(dialog.CPATH, folder + QLatin1Char('/'));
    EXPECT_EQ(dialog.CFILENAME, folder + QStringLiteral("/b.Bak"));
}

// The folder is this workstation's setting: the shared database keeps none.
TEST_P(BackupFolderDialogTest, ClearForgetsTheWorkstationsFolderOnlyWhenConfirmed)
{
    exec(QStringLiteral("UPDATE Version SET BackupDir = ?"), {QStringLiteral("/home/someone-else/backups/")});
    backupfolder::store(QStringLiteral("/srv/backups/"));
    {
        DDGETBACKUPPATH dialog(nullptr, {QStringLiteral("/srv/backups/"), QStringLiteral("b.Bak"), false});
        dialog.show();
        press(dialog, "CLEARBUTTON");
        EXPECT_TRUE(edit(dialog, "FOLDER")->text().isEmpty());
        press(dialog, "CANCELBUTTON");
        EXPECT_FALSE(dialog.LOKPRESSED);
        EXPECT_TRUE(dialog.CPATH.isEmpty());
    }
    EXPECT_EQ(backupfolder::stored(), QStringLiteral("/srv/backups/"));

    DDGETBACKUPPATH dialog(nullptr, {QStringLiteral("/srv/backups/"), QStringLiteral("b.Bak"), false});
    dialog.show();
    press(dialog, "CLEARBUTTON");
    retype(edit(dialog, "FOLDER"), testenv::root());
    press(dialog, "OKBUTTON");
    EXPECT_TRUE(dialog.LOKPRESSED);
    EXPECT_EQ(backupfolder::stored(), QString());
    // Forgotten, the default folder is proposed again, made owner-only.
    EXPECT_EQ(backupfolder::current(), testenv::root() + QStringLiteral("/data/backups"));
    EXPECT_EQ(QFileInfo(backupfolder::current()).permissions() & 0x0077, 0);
    EXPECT_EQ(first(QStringLiteral("SELECT BackupDir FROM Version")), QStringLiteral("/home/someone-else/backups/"));
}

TEST_P(BackupFolderDialogTest, UpgradeAndOnlineUpdateModes)
{
    const QString folder = QDir(testenv::root()).canonicalPath();
    {
        DDGETBACKUPPATH dialog(nullptr, {QString(), QStringLiteral("pre-upgrade.Bak"), true});
        dialog.show();
        EXPECT_FALSE(edit(dialog, "FILE")->isEnabled());
        EXPECT_FALSE(dialog.findChild<QCheckBox*>(QStringLiteral("CHECKCLOUD"))->isVisible());
        press(dialog, "OKBUTTON"); // an empty folder only moves the focus
        EXPECT_FALSE(dialog.LOKPRESSED);
        retype(edit(dialog, "FOLDER"), folder);
        press(dialog, "OKBUTTON");
        EXPECT_TRUE(dialog.LOKPRESSED);
        EXPECT_EQ(backupfolder::stored(), QString()) << "only the online update stores the folder";
    }
    DDGETBACKUPPATH dialog(nullptr, {folder, QStringLiteral("update.Bak"), false});
    dialog.SETFROMONLINEUPDATE();
    dialog.show();
    press(dialog, "OKBUTTON");
    EXPECT_TRUE(dialog.LOKPRESSED);
    EXPECT_EQ(backupfolder::stored(), folder + QLatin1Char('/'));
}

INSTANTIATE_TEST_SUITE_P(Servers, BackupFolderDialogTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
