// The staged copy of a backup is what the restore checks and what it puts in
// the database's place. It is copied from one descriptor of the chosen file,
// which must be a plain file that fits on the disk and does not change while
// it is copied; its inspection reads it and changes nothing of it, so a sound
// backup is never refused as changed, whoever was writing to the practice
// while it was taken.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include "maintenance/BackupFiles.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/StandaloneBackup.h"
#include "sql/BackupCopy.h"
#include "sql/BackupInspection.h"
#include "sql/StagingFolder.h"

using testenv::expectModal;

namespace {

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// What is no plain file is refused by what it is, before anything reads it:
// a FIFO would hold the restore until someone writes into it, a device would
// be copied until the disk is full.
TEST(BackupCopy, WhatIsNoPlainFileIsRefusedNamedBeforeItIsRead) {
    testenv::TestApplication app;
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("fifo.Bak"));
    ASSERT_EQ(::mkfifo(encoded(fifo).constData(), 0600), 0);
    const QString device = folder.filePath(QStringLiteral("device.Bak"));
    ASSERT_EQ(::symlink("/dev/zero", encoded(device).constData()), 0);
    const QString inner = folder.filePath(QStringLiteral("folder.Bak"));
    ASSERT_TRUE(QDir().mkdir(inner));
    const struct {
        QString file;
        const char* told;
    } cases[] = {
        {fifo, "Το backup δεν είναι αρχείο αλλά σωλήνας (FIFO)"},
        {device, "Το backup δεν είναι αρχείο αλλά συσκευή"},
        {inner, "Το backup δεν είναι αρχείο αλλά φάκελος"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.file.toStdString());
        const QString staged = folder.filePath(QStringLiteral("staged.Bak"));
        BackupSource source;
        QString reason;
        EXPECT_FALSE(copyBackupFile(test.file, staged, &source, &reason));
        EXPECT_TRUE(reason.startsWith(QString::fromUtf8(test.told))) << reason.toStdString();
        EXPECT_FALSE(QFileInfo::exists(staged));
    }
}

// A backup someone writes or replaces while it is copied is refused, the
// copy gone; the same file left alone is copied whole.
TEST(BackupCopy, ABackupThatChangesWhileItIsCopiedIsRefused) {
    testenv::TestApplication app;
    QTemporaryDir folder;
    const QString chosen = folder.filePath(QStringLiteral("chosen.Bak"));
    // More than one stretch of the copy, so the change comes half-way.
    QByteArray first(20 << 20, 'a');
    first.replace(0, 15, "SQLite format 3");
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        bool copied;
    } cases[] = {
        {"grown",
         [&] {
             QFile file(chosen);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("more");
         },
         false},
        {"written in place",
         [&] {
             QFile file(chosen);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             file.seek(100);
             file.write("b");
         },
         false},
        {"renamed over",
         [&] {
             const QString other = folder.filePath(QStringLiteral("other.Bak"));
             QFile file(other);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("another file");
             file.close();
             ASSERT_EQ(::rename(encoded(other).constData(), encoded(chosen).constData()), 0);
         },
         false},
        {"read by another program", [&] { EXPECT_FALSE(contentOf(chosen).isEmpty()); }, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        QFile::remove(chosen);
        QFile write(chosen);
        ASSERT_TRUE(write.open(QIODevice::WriteOnly));
        ASSERT_EQ(write.write(first), first.size());
        write.close();
        const QString staged = folder.filePath(QStringLiteral("staged.Bak"));
        bool changed = false;
        BackupSource source;
        QString reason;
        const bool copied = copyBackupFile(chosen, staged, &source, &reason, [&](qint64, qint64) {
            if (!std::exchange(changed, true))
                test.meanwhile();
        });
        EXPECT_TRUE(changed);
        EXPECT_EQ(copied, test.copied) << reason.toStdString();
        if (test.copied) {
            EXPECT_TRUE(contentOf(staged) == first) << "the copy is not of the file opened";
            EXPECT_EQ(source.bytes, first.size());
        } else {
            EXPECT_TRUE(reason.startsWith(QString::fromUtf8("Το backup άλλαξε όσο αντιγραφόταν")))
                << reason.toStdString();
            EXPECT_FALSE(QFileInfo::exists(staged));
        }
        QFile::remove(staged);
    }
}

// A backup larger than the room left on the disk is refused before anything
// is copied, and the user is told so in Greek: the copy would fill the disk
// under the practice's database.
TEST_P(MaintenanceTest, ABackupLargerThanTheDiskIsRefusedBeforeAnythingIsCopied) {
    const QString huge = testenv::root() + QStringLiteral("/huge.Bak");
    struct statvfs disk {};
    ASSERT_EQ(::statvfs(encoded(testenv::root()).constData(), &disk), 0);
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("SQLite format 3", 16);
    // Sparse: it takes no room itself.
    ASSERT_TRUE(file.resize(qint64(disk.f_blocks) * qint64(disk.f_frsize) + (qint64(1) << 30)));
    file.close();
    const QString doctors = first(QStringLiteral("SELECT COUNT(*) FROM Doctor"));

    QString told;
    expectModal(answerBox(&told));
    EXPECT_FALSE(VELTOSQLRESTORE(AppSettings.dataSourceName, huge, 0, QString(), true));
    QFile::remove(huge);
    EXPECT_TRUE(told.contains(
        QString::fromUtf8("Δεν υπάρχει αρκετός χώρος στον δίσκο για να ανοίξει το backup")))
        << told.toStdString();
    EXPECT_EQ(testenv::pendingModals(), 0);
    EXPECT_EQ(first(QStringLiteral("SELECT COUNT(*) FROM Doctor")), doctors);
}

TEST_P(MaintenanceTest, TheInspectionOfAStagedBackupChangesNothingOfItWhoeverWasWriting) {
    const struct {
        const char* what;
        bool otherSaveOpen; // another workstation's save is open while the backup is taken
    } cases[] = {
        {"a backup taken alone", false},
        // On SQLite the file cannot be copied as it stands then: the backup is
        // SQLite's page copy, a file in rollback-journal mode.
        {"a backup taken while another workstation's save is open", true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const QString backup = testenv::root() + QStringLiteral("/taken.Bak");
        QFile::remove(backup);
        {
            std::unique_ptr<odbc::Connection> other;
            if (test.otherSaveOpen) {
                other = workstation(QStringLiteral("WS-B"));
                other->beginTransaction();
                odbc::Statement save(*other);
                ASSERT_TRUE(save.execute(QStringLiteral(
                    "INSERT INTO Doctor (BaName, S_Level) VALUES ('ΣΕ ΕΞΕΛΙΞΗ', 1)")))
                    << save.lastError().message().toStdString();
            }
            QString reason;
            ASSERT_TRUE(takeDatabaseBackup(db(), backup, &reason)) << reason.toStdString();
            if (other)
                other->rollback();
        }

        const RestoreTarget target = restoreTargetOf(db());
        const SqlMaintenance& maintenance = SqlMaintenance::forConnection(db());
        StagingFolder staging(maintenance.restoreStagingFolder(target),
                              StagingFolder::kRestorePrefix);
        ASSERT_TRUE(staging.isValid()) << staging.errorString().toStdString();
        const QString staged = staging.filePath(QStringLiteral("taken.Bak"));
        ASSERT_TRUE(QFile::copy(backup, staged));
        BackupFacts before;
        ASSERT_TRUE(fingerprintBackup(staged, &before));

        BackupFacts facts;
        QString reason;
        EXPECT_TRUE(fingerprintAndInspect(maintenance, target, staged, 60000, &facts, &reason))
            << reason.toStdString();
        EXPECT_TRUE(stillAsFingerprinted(staged, before))
            << "the inspection wrote to the staged copy";
        EXPECT_EQ(facts.digest, before.digest);
        BackupFacts after;
        ASSERT_TRUE(fingerprintBackup(staged, &after));
        EXPECT_EQ(after.digest, before.digest);
        EXPECT_EQ(
            QDir(staging.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("taken.Bak")})
            << "the inspection left a file beside the staged copy";
    }
}

// An embedded database whose folder others may write into is not restored:
// the staged backup, the kept copy or the staging folder could be replaced
// there under the restore. Nothing is copied there and the database stays.
TEST_P(MaintenanceTest, AnEmbeddedDatabaseInAFolderOthersMayWriteIntoIsNotRestored)
{
    if (SqlDialect::forConnection(db()).checksLogins())
        GTEST_SKIP() << "a server's backup is opened in the user's temporary folder";
    const QString chosen = testenv::root() + QStringLiteral("/chosen.Bak");
    QString reason;
    ASSERT_TRUE(takeDatabaseBackup(db(), chosen, &reason)) << reason.toStdString();
    exec(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΜΕΝΕΙ')"));
    const auto before = snapshot({QStringLiteral("BackupSet")});
    const QString folder =
        QFileInfo(OdbcInstaller::attribute(AppSettings.dataSourceName, QStringLiteral("Database"))).absolutePath();
    const QStringList there = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    struct stat own {};
    ASSERT_EQ(::stat(encoded(folder).constData(), &own), 0);
    ASSERT_EQ(::chmod(encoded(folder).constData(), 0777), 0);

    QString refusal;
    expectModal(answerBox(&refusal));
    EXPECT_FALSE(VELTOSQLRESTORE(AppSettings.dataSourceName, chosen, 0, QString(), true));
    ::chmod(encoded(folder).constData(), own.st_mode & 07777);
    EXPECT_TRUE(refusal.contains(QString::fromUtf8("Ο φάκελος ") + QFileInfo(folder).canonicalFilePath() +
                                 QString::fromUtf8(" της βάσης δεδομένων δεν είναι μόνο δικός σας: μπορούν να "
                                                   "γράψουν σε αυτόν όλοι οι χρήστες")))
        << refusal.toStdString();
    EXPECT_EQ(testenv::pendingModals(), 0);
    EXPECT_EQ(snapshot({QStringLiteral("BackupSet")}), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), there);
}
