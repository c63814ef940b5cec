#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QFileDialog>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>
#include <sys/stat.h>
#include <unistd.h>

#include "common/OrdinaryRights.h"
#include "maintenance/BackupFiles.h"
#include "maintenance/BackupFolderDialog.h"
#include "maintenance/BackupHistoryList.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/StandaloneBackup.h"
#include "platform/files/RemoveTree.h"
#include "platform/settings/AppPaths.h"
#include "sql/BackupFolder.h"
#include "sql/RestoreFiles.h"
#include "sql/StagingFolder.h"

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

// A link holds its name as a file does, even one that leads nowhere (a
// group member's at the next names of a shared folder): the backup's name
// and its zip's are passed over where one stands.
TEST(BackupFileNames, ALinkThatLeadsNowhereHoldsItsName)
{
    const QString folder = testenv::root();
    const QString name = QStringLiteral("DB1_BUILD_0115_20240131_1425.Bak");
    const QString nowhere = folder + QStringLiteral("/gone/x");
    struct Case {
        const char* planted; // a link leading nowhere, at this name in the folder
        const char* free;    // the name then given
    } cases[] = {
        {"DB1_BUILD_0115_20240131_1425.Bak", "DB1_BUILD_0115_20240131_1425_2.Bak"},
        {"DB1_BUILD_0115_20240131_1425_2.Zip", "DB1_BUILD_0115_20240131_1425_3.Bak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planted);
        ASSERT_EQ(::symlink(QFile::encodeName(nowhere).constData(),
                            QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(c.planted)).constData()),
                  0);
        EXPECT_EQ(freeBackupFileName(folder, name), QLatin1String(c.free));
    }
    EXPECT_FALSE(QFileInfo::exists(nowhere));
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

namespace {

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// A folder as another user or the administrator left it.
void makeFolder(const QString& path, mode_t mode, uid_t owner = ::geteuid())
{
    ASSERT_TRUE(QDir().mkpath(path));
    ASSERT_EQ(::chmod(encoded(path).constData(), mode), 0);
    ASSERT_EQ(::chown(encoded(path).constData(), owner, gid_t(-1)), 0);
}

// A process id that no running program has: one that has ended.
QString endedProcessId()
{
    QProcess done;
    done.start(QStringLiteral("true"), {});
    done.waitForFinished();
    return QString::number(done.processId() > 0 ? done.processId() : 999999);
}

} // namespace

// A folder others may write into (all users; a group without the sticky bit;
// another user who owns it) is refused when it is chosen, with the reason in
// Greek, and when a backup would be written there: nothing is written. A
// group's folder with the sticky bit is the administrator's choice.
TEST_P(BackupFolderDialogTest, AFolderOthersMayWriteIntoIsRefusedWhenChosenAndWhenUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a folder of another user is made by root";
    struct Case {
        const char* name;
        mode_t mode;
        uid_t owner;
        const char* reason; // nullptr: taken
    };
    const Case cases[] = {
        {"writable by all", 0777, ::geteuid(), "όλοι οι χρήστες του υπολογιστή"},
        {"writable by all, sticky", 01777, ::geteuid(), "όλοι οι χρήστες του υπολογιστή"},
        {"a group's without the sticky bit", 0770, ::geteuid(), "τα μέλη της ομάδας «root» χωρίς το sticky bit"},
        {"another user's", 0755, 65534, "ανήκει στον χρήστη «nobody»"},
        {"a group's with the sticky bit", 01770, ::geteuid(), nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QDir(testenv::root()).canonicalPath() + QStringLiteral("/shared-%1").arg(++n);
        makeFolder(folder, c.mode, c.owner);
        DDGETBACKUPPATH dialog(nullptr, {folder, QStringLiteral("b.Bak"), false});
        dialog.show();
        QString text;
        if (c.reason)
            expectModal(answerBox(&text));
        press(dialog, "OKBUTTON");
        EXPECT_EQ(dialog.LOKPRESSED, !c.reason);
        if (c.reason) {
            EXPECT_TRUE(text.contains(QString::fromUtf8("Ο φάκελος των backup ") + folder +
                                      QString::fromUtf8(" δεν χρησιμοποιείται")))
                << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.reason))) << text.toStdString();
            EXPECT_TRUE(dialog.isVisible());
        }

        // A folder stored before (or made so since) is refused where it is used.
        QString reason;
        EXPECT_EQ(takeDatabaseBackup(db(), folder + QStringLiteral("/used.Bak"), &reason), !c.reason)
            << reason.toStdString();
        if (c.reason) {
            EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << reason.toStdString();
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        }
    }
}

// Links and folders named like the program's staging folders (of a program
// that is gone), planted where others may have reached: a backup and the next
// start remove only the user's own such folders, never what a link leads to
// nor another user's folder.
TEST_P(BackupFolderDialogTest, ALinkPlantedInTheBackupFolderRemovesNothingOutsideItAtABackupNorAtTheNextStart)
{
    const QString outside = testenv::root() + QStringLiteral("/the user's documents");
    ASSERT_TRUE(QDir().mkpath(outside));
    QFile(outside + QStringLiteral("/letter.odt")).open(QIODevice::WriteOnly);
    const QString dead = endedProcessId();
    struct Planted {
        QString link, own, theirs;
    };
    const auto plant = [&](const QString& folder, const QString& prefix) {
        Planted planted{folder + QLatin1Char('/') + prefix + dead + QStringLiteral("-linked"),
                        folder + QLatin1Char('/') + prefix + dead + QStringLiteral("-ownold"),
                        folder + QLatin1Char('/') + prefix + dead + QStringLiteral("-theirs")};
        EXPECT_EQ(::symlink(encoded(outside).constData(), encoded(planted.link).constData()), 0);
        EXPECT_TRUE(QDir().mkpath(planted.own));
        EXPECT_EQ(::symlink(encoded(outside).constData(), encoded(planted.own + QStringLiteral("/inside")).constData()), 0);
        QFile(planted.own + QStringLiteral("/half.Bak")).open(QIODevice::WriteOnly);
        if (::geteuid() == 0) {
            makeFolder(planted.theirs, 0755, 65534);
            QFile(planted.theirs + QStringLiteral("/theirs.Bak")).open(QIODevice::WriteOnly);
        }
        return planted;
    };
    const auto expectOnlyOwnRemoved = [&](const Planted& planted) {
        EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/letter.odt"))) << "a link was followed";
        EXPECT_TRUE(QFileInfo(planted.link).isSymLink()) << "a link is no staging folder of the program's";
        EXPECT_FALSE(QFileInfo::exists(planted.own)) << "the program's own leftover stays";
        if (::geteuid() == 0) {
            EXPECT_TRUE(QFileInfo::exists(planted.theirs + QStringLiteral("/theirs.Bak")));
        }
        QFile::remove(planted.link);
        filetree::removeTree(planted.theirs);
    };
    const QString backups = backupfolder::current();

    // At a backup.
    Planted planted = plant(backups, StagingFolder::kBackupPrefix);
    QString reason;
    ASSERT_TRUE(takeDatabaseBackup(db(), backups + QStringLiteral("/practice.Bak"), &reason)) << reason.toStdString();
    expectOnlyOwnRemoved(planted);

    // At the next start: the backup folder, the temporary folder and the
    // database's own folder.
    const QString database = OdbcInstaller::attribute(AppSettings.dataSourceName, QStringLiteral("Database"));
    QList<Planted> places{plant(backups, StagingFolder::kBackupPrefix),
                          plant(AppPaths::tempDir(), StagingFolder::kRestorePrefix)};
    if (QDir::isAbsolutePath(database))
        places << plant(QFileInfo(database).absolutePath(), StagingFolder::kRestorePrefix);
    findRestoreLeftovers(AppSettings.dataSourceName);
    for (const Planted& place : places)
        expectOnlyOwnRemoved(place);
}

// In the practice's shared folder (the group's, with the sticky bit) another
// member's link holds a name the user cannot replace: typed as the backup's
// name it is named with its owner, and a backup published under that name
// fails saying so; the link, and where it leads, stay as they were.
TEST(BackupFolderDialog, AnotherMembersLinkAtABackupsNameIsNamedWithItsOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link of another user is made by root";
    const QString nowhere = testenv::root() + QStringLiteral("/planted/db.Bak");
    const auto plantIn = [&](const QString& folder, uid_t folderOwner) {
        makeFolder(folder, 03770, folderOwner);
        const QString linked = folder + QStringLiteral("/taken.Bak");
        EXPECT_EQ(::symlink(encoded(nowhere).constData(), encoded(linked).constData()), 0);
        EXPECT_EQ(::lchown(encoded(linked).constData(), 65534, 65534), 0);
        return linked;
    };
    const QString named = QString::fromUtf8(" είναι σύνδεσμος (link) του χρήστη «nobody» προς ") + nowhere;

    const QString folder = QDir(testenv::root()).canonicalPath() + QStringLiteral("/practice-backups");
    const QString linked = plantIn(folder, ::geteuid());
    DDGETBACKUPPATH dialog(nullptr, {folder, QStringLiteral("taken.Bak"), false});
    dialog.show();
    QString text;
    expectModal(answerBox(&text));
    press(dialog, "OKBUTTON");
    EXPECT_FALSE(dialog.LOKPRESSED);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(text.contains(linked + named)) << text.toStdString();

    // The folder's owner may replace any name in it: here the user is a
    // member who does not own it, as at the practice.
    const QString membersFolder = QDir(testenv::root()).canonicalPath() + QStringLiteral("/nobodys-backups");
    const QString theirs = plantIn(membersFolder, 65534);
    QString reason;
    {
        StagingFolder staging(membersFolder, StagingFolder::kRestorePrefix);
        ASSERT_TRUE(staging.isValid()) << staging.errorString().toStdString();
        QFile(staging.filePath(QStringLiteral("taken.Bak"))).open(QIODevice::WriteOnly);
        const testenv::OrdinaryRights asAMember; // root replaces any name
        ASSERT_TRUE(asAMember.holds());
        EXPECT_FALSE(staging.publish(QStringLiteral("taken.Bak"), theirs, &reason));
    }
    EXPECT_TRUE(reason.contains(theirs + named)) << reason.toStdString();
    for (const QString& link : {linked, theirs})
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << link.toStdString();
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}

// The restore proposes and lists the user's own backups: a newer file of
// another user's in the folder, or a link, is neither proposed nor listed in
// the file chooser; typed by hand, the summary names its owner; the backup
// list names the owner of a recorded file that is not the user's.
TEST_P(BackupFolderDialogTest, AnotherUsersBackupIsNotProposedAndIsNamedWithItsOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another user is made by root";
    const QString folder = backupfolder::current();
    const QString own = folder + QStringLiteral("/own.Bak");
    const QString theirs = folder + QStringLiteral("/theirs.Bak");
    const QString linked = folder + QStringLiteral("/linked.Bak");
    QString reason;
    ASSERT_TRUE(takeDatabaseBackup(db(), own, &reason)) << reason.toStdString();
    ASSERT_TRUE(QFile::copy(own, theirs));
    ASSERT_EQ(::chown(encoded(theirs).constData(), 65534, 65534), 0);
    ASSERT_EQ(::symlink(encoded(theirs).constData(), encoded(linked).constData()), 0);
    QFile ownFile(own);
    ASSERT_TRUE(ownFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(ownFile.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    ownFile.close();

    EXPECT_EQ(newestBackupIn(folder), own);
    DDVELTORESTORE restore;
    EXPECT_EQ(edit(restore, "BACKUPFILE")->text(), own);
    QStringList listed;
    expectModal([&](QDialog& dialog) {
        auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
        EXPECT_NE(view, nullptr);
        const auto listing = [&] {
            listed.clear();
            for (int row = 0; view && row < view->model()->rowCount(view->rootIndex()); ++row)
                listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
            return listed.contains(QStringLiteral("own.Bak"));
        };
        EXPECT_TRUE(QTest::qWaitFor(listing, 10000)) << listed.join(", ").toStdString();
        dialog.reject();
        return int(QDialog::Rejected);
    });
    restore.BROWSEBUTTON();
    EXPECT_FALSE(listed.contains(QStringLiteral("theirs.Bak"))) << listed.join(", ").toStdString();
    EXPECT_FALSE(listed.contains(QStringLiteral("linked.Bak"))) << listed.join(", ").toStdString();

    for (const QString& typed : {theirs, linked}) {
        QString summary;
        expectModal(answerBox(&summary, QMessageBox::No));
        EXPECT_FALSE(VELTOSQLRESTORE(AppSettings.dataSourceName, typed, 0, QString(), true));
        EXPECT_TRUE(summary.contains(QString::fromUtf8("ανήκει στον χρήστη «nobody»"))) << summary.toStdString();
    }

    expectModal(answerBox(nullptr)); // "created"
    ASSERT_TRUE(VELTOSQLBACKUP(nullptr, AppSqlDatabaseName, folder + QStringLiteral("/listed.Bak"), true, QString()));
    ASSERT_EQ(::chown(encoded(folder + QStringLiteral("/listed.Bak")).constData(), 65534, 65534), 0);
    VELTOSQLBACKUPLIST list;
    QStringList files;
    for (int row = 0; row < list.list()->topLevelItemCount(); ++row)
        files << list.list()->topLevelItem(row)->text(4);
    EXPECT_TRUE(files.contains(QString::fromUtf8("(του χρήστη «nobody») ") + folder + QStringLiteral("/listed.Bak")))
        << files.join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Servers, BackupFolderDialogTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
