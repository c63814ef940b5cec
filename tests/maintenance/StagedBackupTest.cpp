// The staged copy of a backup is what the restore checks and what it puts in
// the database's place: its inspection reads it and changes nothing of it, so
// a sound backup is never refused as changed, whoever was writing to the
// practice while it was taken.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "maintenance/BackupFiles.h"
#include "maintenance/MaintenanceFixture.h"
#include "sql/BackupInspection.h"
#include "sql/StagingFolder.h"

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
