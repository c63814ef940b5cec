#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "maintenance/BackupFiles.h"
#include "maintenance/BackupFolderDialog.h"
#include "maintenance/BackupHistoryList.h"
#include "maintenance/BackupRunDialog.h"
#include "maintenance/DatabaseMaintenanceWindow.h"
#include "maintenance/StandaloneBackup.h"
#include "maintenance/MaintenanceFixture.h"
#include "platform/zip/ZipArchive.h"

using testenv::expectModal;

namespace {

// The folder dialog: types the folder, keeps the proposed file name, presses OK.
std::function<int(QDialog&)> chooseFolder(const QString& folder, QString* proposed = nullptr)
{
    return [=](QDialog& dialog) {
        auto* folderEdit = dialog.findChild<QLineEdit*>(QStringLiteral("FOLDER"));
        if (proposed)
            *proposed = dialog.findChild<QLineEdit*>(QStringLiteral("FILE"))->text();
        folderEdit->clear();
        QTest::keyClicks(folderEdit, folder);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return dialog.result();
    };
}

// The backup run: waits until it has finished, records its step states, exits.
std::function<int(QDialog&)> watchBackupRun(int* sqlState, int* zipState)
{
    return [=](QDialog& dialog) {
        auto& run = static_cast<DLGSQLBACKUP&>(dialog);
        auto* exit = dialog.findChild<QPushButton*>(QStringLiteral("CANCELBUTTON"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return exit->isVisible() && run.sqlBackupState() >= DLGSQLBACKUP::Done; },
                                    120000));
        *sqlState = run.sqlBackupState();
        *zipState = run.zipState();
        QTest::mouseClick(exit, Qt::LeftButton);
        return dialog.result();
    };
}

} // namespace

TEST_P(MaintenanceTest, CheckOfAHealthyDatabaseSaysSo)
{
    VELTOSQLREINDEX window;
    window.show();
    QString text;
    expectModal(testenv::clickButton(QMessageBox::Yes));
    expectModal(answerBox(&text));
    clickLink(&window, "CHECK");
    EXPECT_TRUE(text.contains(QString::fromUtf8("τελείωσε χωρίς λάθη"))) << text.toStdString();
    EXPECT_TRUE(window.visited(QStringLiteral("CHECK")));
}

TEST_P(MaintenanceTest, NoToAConfirmationRunsNothing)
{
    VELTOSQLREINDEX window;
    window.show();
    for (const char* link : {"CHECK", "REINDEX", "UPDATESTATISTICS"}) {
        expectModal(testenv::clickButton(QMessageBox::No));
        clickLink(&window, link);
        EXPECT_FALSE(window.visited(QLatin1String(link))) << link;
    }
}

TEST_P(MaintenanceTest, ReindexAndStatisticsReportTheirCompletion)
{
    VELTOSQLREINDEX window;
    window.show();
    for (const char* link : {"REINDEX", "UPDATESTATISTICS"}) {
        QString text;
        expectModal(testenv::clickButton(QMessageBox::Yes));
        expectModal(answerBox(&text));
        clickLink(&window, link);
        EXPECT_TRUE(text.contains(QString::fromUtf8("τελείωσε"))) << link << ": " << text.toStdString();
        EXPECT_TRUE(window.visited(QLatin1String(link)));
    }
}

TEST_P(MaintenanceTest, BackupChangeRestoreGivesTheDatabaseBackExactly)
{
    const QString folder = testenv::root() + QStringLiteral("/backups");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The backup's own record and folder are written after it is taken.
    const QStringList history{QStringLiteral("BackupSet")};
    const auto before = snapshot(history);

    VELTOSQLREINDEX window;
    window.show();
    QString proposed;
    int sqlState = -1, zipState = -1;
    expectModal(chooseFolder(folder, &proposed));
    expectModal(watchBackupRun(&sqlState, &zipState));
    clickLink(&window, "BACKUP");
    EXPECT_EQ(sqlState, DLGSQLBACKUP::Done);
    EXPECT_EQ(zipState, DLGSQLBACKUP::Done);
    EXPECT_TRUE(proposed.startsWith(QStringLiteral("PRACTICE_BUILD_0115_"))) << proposed.toStdString();
    const QString backup = folder + QLatin1Char('/') + proposed;
    ASSERT_TRUE(QFileInfo(backup).size() > 0);
    EXPECT_TRUE(QFileInfo::exists(backupZipName(backup)));
    EXPECT_EQ(first(QStringLiteral("SELECT BackupDir FROM Version")), folder + QLatin1Char('/'));

    exec(QStringLiteral("UPDATE Doctor SET BaName = ? WHERE S_Level = 1"), {QStringLiteral("CHANGED")});
    exec(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('NEW')"));
    ASSERT_NE(snapshot(history), before);

    DDVELTORESTORE restore;
    restore.show();
    auto* file = restore.findChild<QLineEdit*>(QStringLiteral("BACKUPFILE"));
    QTest::keyClicks(file, backup);
    QTest::mouseClick(restore.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
    ASSERT_TRUE(restore.lastRestoreSucceeded());
    ASSERT_NE(appSqlConnection(), nullptr);
    EXPECT_EQ(snapshot(history), before);

    // The history outlives the restore: the list shows the backup.
    expectModal([&](QDialog& dialog) {
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("LIST"));
        EXPECT_EQ(list->topLevelItemCount(), 1);
        if (list->topLevelItemCount() == 1) {
            EXPECT_EQ(list->topLevelItem(0)->text(4), backup);
        }
        // The date, time and size columns show their texts whole, every caption too.
        for (int column : {0, 1, 5})
            EXPECT_GT(list->columnWidth(column),
                      list->fontMetrics().horizontalAdvance(list->topLevelItem(0)->text(column)))
                << column;
        for (int column = 0; column < list->columnCount(); ++column)
            EXPECT_GE(list->columnWidth(column), list->header()->sectionSizeHint(column)) << column;
        return int(QDialog::Rejected);
    });
    clickLink(&window, "BACKUPLIST");
}

TEST_P(MaintenanceTest, RestoreFromTheBackupZipNeedsItsPassword)
{
    const QString folder = testenv::root();
    const QString backup = folder + QStringLiteral("/manual.Bak");
    expectModal(testenv::clickButton(QMessageBox::Ok)); // "created" message
    ASSERT_TRUE(VELTOSQLBACKUP(nullptr, QStringLiteral("PRACTICE"), backup, true, QStringLiteral("by hand")));
    const QStringList history{QStringLiteral("BackupSet")};
    const auto backedUp = snapshot(history);
    ZipArchive zip;
    zip.password = QStringLiteral("s3cret-Ω");
    ASSERT_EQ(zip.create(folder + QStringLiteral("/manual.Zip")), 0);
    ASSERT_EQ(zip.addFiles(backup), 0);
    ASSERT_EQ(zip.close(), 0);
    exec(QStringLiteral("DELETE FROM Doctor"));

    QString text;
    expectModal(answerBox(&text));
    EXPECT_FALSE(VELTOSQLRESTORE(AppSettings.dataSourceName, folder + QStringLiteral("/manual.Zip"), 0,
                                 QStringLiteral("wrong"), true));
    EXPECT_TRUE(text.contains(QStringLiteral("Restore")));
    EXPECT_EQ(first(QStringLiteral("SELECT COUNT(*) FROM Doctor")), QStringLiteral("0"));

    EXPECT_TRUE(VELTOSQLRESTORE(AppSettings.dataSourceName, folder + QStringLiteral("/manual.Zip"), 0,
                                QStringLiteral("s3cret-Ω"), true));
    EXPECT_EQ(snapshot(history), backedUp);
}

TEST_P(MaintenanceTest, TheStandAloneBackupAsksBeforeReplacingAFile)
{
    const QString backup = testenv::root() + QStringLiteral("/same.Bak");
    QFile existing(backup);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("an older backup");
    existing.close();
    expectModal(testenv::clickButton(QMessageBox::No));
    expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOSQLBACKUP(nullptr, QStringLiteral("PRACTICE"), backup, true, QString()));
    QFile kept(backup);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("an older backup"));
    EXPECT_EQ(first(QStringLiteral("SELECT COUNT(*) FROM BackupSet")), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Servers, MaintenanceTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

TEST_P(MaintenanceTest, InformationShowsTheDatabaseFiles)
{
    VELTOSQLREINDEX window;
    window.show();
    expectModal([](QDialog& dialog) {
        const auto value = [&](const char* name) {
            return dialog.findChild<QLineEdit*>(QLatin1String(name))->text();
        };
        EXPECT_EQ(value("DATABASENAME"), AppSettings.dataSourceName);
        EXPECT_FALSE(value("DATABASEDATAPATH").isEmpty());
        EXPECT_FALSE(value("DATABASETOTALSIZE").isEmpty());
        EXPECT_NE(value("DATABASETOTALSIZE").remove(QRegularExpression(QStringLiteral("[^1-9]"))), QString())
            << "a database of some size";
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return dialog.result();
    });
    clickLink(&window, "INFO");
    EXPECT_TRUE(window.visited(QStringLiteral("INFO")));
}
