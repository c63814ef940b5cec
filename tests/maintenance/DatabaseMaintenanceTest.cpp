#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeWidget>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "core/RuntimeDefaults.h"
#include "maintenance/BackupFiles.h"
#include "maintenance/BackupFolderDialog.h"
#include "maintenance/BackupHistoryList.h"
#include "maintenance/BackupRunDialog.h"
#include "maintenance/DatabaseMaintenanceWindow.h"
#include "maintenance/StandaloneBackup.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/VeltoZip.h"
#include "platform/process/PgDump.h"
#include "platform/zip/ZipArchive.h"
#include "sql/BackupFolder.h"
#include "sql/RestoreFiles.h"
#include "sql/SqlReserveKey.h"
#include "sql/StagingFolder.h"

using testenv::expectModal;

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

TEST_P(MaintenanceTest, BackupWithWhatIsProposedThenRestoreFromTheWindow)
{
    ASSERT_TRUE(setArchivePassword(QStringLiteral("zip-κωδικός-1")));
    // A session that names no user in its environment (a service, a cron job).
    const QByteArray user = qgetenv("USER");
    const QByteArray logName = qgetenv("LOGNAME");
    qunsetenv("USER");
    qunsetenv("LOGNAME");
    const auto restoreUser = qScopeGuard([&] {
        qputenv("USER", user);
        qputenv("LOGNAME", logName);
    });
    // The backup's own record is written after it is taken.
    const QStringList history{QStringLiteral("BackupSet")};
    const auto before = snapshot(history);
    const QString folder = testenv::root() + QStringLiteral("/data/backups");

    VELTOSQLREINDEX window;
    window.show();
    QString proposedFolder, proposed, done;
    int sqlState = -1, zipState = -1;
    expectModal([&](QDialog& dialog) { // the folder dialog: OK to what it proposes
        proposedFolder = dialog.findChild<QLineEdit*>(QStringLiteral("FOLDER"))->text();
        proposed = dialog.findChild<QLineEdit*>(QStringLiteral("FILE"))->text();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return dialog.result();
    });
    expectModal(watchBackupRun(&sqlState, &zipState));
    expectModal(answerBox(&done));
    clickLink(&window, "BACKUP");
    EXPECT_EQ(proposedFolder, folder);
    EXPECT_EQ(sqlState, DLGSQLBACKUP::Done);
    EXPECT_EQ(zipState, DLGSQLBACKUP::Done);
    EXPECT_TRUE(proposed.startsWith(QStringLiteral("PRACTICE_BUILD_0115_"))) << proposed.toStdString();
    const QString backup = folder + QLatin1Char('/') + proposed;
    EXPECT_TRUE(done.contains(backup)) << done.toStdString();
    // Owner-only, in an owner-only folder; the zip is encrypted.
    for (const QString& path : {folder, backup, backupZipName(backup)})
        EXPECT_EQ(int(QFileInfo(path).permissions() & 0x0077), 0) << path.toStdString();
    ZipArchive open;
    open.basePath = testenv::root();
    ASSERT_EQ(open.open(backupZipName(backup)), 0);
    EXPECT_EQ(open.extract(), ZipArchive::WrongPassword);
    open.close();
    EXPECT_EQ(backupfolder::stored(), folder);

    exec(QStringLiteral("UPDATE Doctor SET BaName = ? WHERE S_Level = 1"), {QStringLiteral("CHANGED")});
    exec(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΝΕΟΣ')"));
    ASSERT_NE(snapshot(history), before);

    // The restore offers the newest backup's zip and opens it with the workstation's password.
    QString summary, restored;
    expectModal([&](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("BACKUPFILE"))->text(), backupZipName(backup));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CANCELBUTTON")), Qt::LeftButton);
        return dialog.result();
    });
    expectModal(answerBox(&summary, QMessageBox::Yes));
    expectModal(answerBox(&restored));
    clickLink(&window, "RESTORE");
    ASSERT_NE(appSqlConnection(), nullptr);
    EXPECT_EQ(snapshot(history), before);
    EXPECT_TRUE(summary.contains(QStringLiteral("Ασθενείς τώρα: 1"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Ασθενείς στο backup: 0")));
    EXPECT_TRUE(summary.contains(QStringLiteral("Επίπεδο βάσης του backup: ")));
    // The doctor's name changed since the backup: the summary says edits go too.
    EXPECT_TRUE(summary.contains(QString::fromUtf8("Αναιρούνται όλες οι αλλαγές που έγιναν μετά το backup, και οι "
                                                   "διορθώσεις")))
        << summary.toStdString();
    const QString kept = restored.section(QStringLiteral("φυλάχτηκε ως "), 1).trimmed();
    EXPECT_TRUE(QFileInfo(kept).size() > 0) << restored.toStdString();

    // A second restore keeps the first one's copy.
    expectModal(answerBox(nullptr, QMessageBox::Yes));
    expectModal(answerBox(nullptr));
    EXPECT_TRUE(VELTOSQLRESTORE(AppSettings.dataSourceName, backup, 0, QString(), true));
    EXPECT_TRUE(QFileInfo::exists(kept));

    // The history outlives the restores: the list shows the backup, and
    // the copy each restore kept of the database it replaced, newest first.
    expectModal([&](QDialog& dialog) {
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("LIST"));
        EXPECT_EQ(list->topLevelItemCount(), 3);
        // The backup's time as the practice's clock read it, the one its name carries.
        const QTreeWidgetItem* row = list->findItems(backup, Qt::MatchExactly, 4).value(0);
        if (!row) {
            ADD_FAILURE() << "the backup is not listed";
            return int(QDialog::Rejected);
        }
        EXPECT_FALSE(row->text(2).trimmed().isEmpty()) << "the user who took it";
        const QDateTime named = QDateTime::fromString(proposed.section(QLatin1Char('_'), 3, 4).left(13),
                                                      QStringLiteral("yyyyMMdd_HHmm"));
        const QDateTime shown(parseAppDate(row->text(0)), QTime::fromString(row->text(1), QStringLiteral("HH:mm")));
        EXPECT_LE(std::abs(named.secsTo(shown)), 60)
            << proposed.toStdString() << " shown as " << shown.toString().toStdString();
        if (list->topLevelItemCount() == 3) {
            EXPECT_EQ(list->topLevelItem(2)->text(4), backup);
            EXPECT_EQ(list->topLevelItem(1)->text(4), kept);
            for (int row : {0, 1})
                EXPECT_EQ(list->topLevelItem(row)->text(3),
                          QString::fromUtf8("Πριν την επαναφορά από ") + QFileInfo(row == 1 ? backupZipName(backup) : backup).fileName());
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

// By keys: Tab reaches the backup's link marked and Enter starts the backup;
// when the backup has ended the keyboard is back on that link, still marked,
// so Enter starts the next one.
TEST_P(MaintenanceTest, ByKeysTheBackupsLinkIsMarkedAgainWhenTheBackupEnds)
{
    ASSERT_TRUE(setArchivePassword(QStringLiteral("zip-κωδικός-1")));
    VELTOSQLREINDEX window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* backup = window.findChild<QLabel*>(QStringLiteral("BACKUP"));
    ASSERT_NE(backup, nullptr);
    for (int step = 0; step < 20 && QApplication::focusWidget() != backup; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(QApplication::focusWidget(), backup);
    ASSERT_TRUE(QTest::qWaitFor([backup] { return backup->hasSelectedText(); }));

    int sqlState = -1, zipState = -1;
    expectModal(chooseFolder(testenv::root() + QStringLiteral("/data/backups")));
    expectModal(watchBackupRun(&sqlState, &zipState));
    expectModal(answerBox(nullptr));
    QTest::keyClick(backup, Qt::Key_Return);
    EXPECT_EQ(testenv::pendingModals(), 0);
    EXPECT_EQ(sqlState, DLGSQLBACKUP::Done);
    // The run's windows, windows of their own, give the keyboard back (the
    // window manager's part, which offscreen has none of).
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitFor([backup] { return backup->hasFocus() && backup->hasSelectedText(); }))
        << "the backup's link marked again";

    bool asked = false;
    expectModal([&asked](QDialog& dialog) {
        asked = dialog.findChild<QLineEdit*>(QStringLiteral("FOLDER")) != nullptr;
        return int(QDialog::Rejected);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(asked) << "Enter starts the next backup";
}

TEST_P(MaintenanceTest, WithoutAnArchivePasswordTheBackupHasNoZipAndSaysHowToSetOne)
{
    VELTOSQLREINDEX window;
    window.show();
    QString message, zipFailure, proposed;
    int sqlState = -1, zipState = -1;
    expectModal([&](QDialog& dialog) {
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("MESSAGE"));
        message = label->text();
        proposed = dialog.findChild<QLineEdit*>(QStringLiteral("FILE"))->text();
        // The note is shown whole, and the controls below it stay clear of it.
        dialog.show();
        EXPECT_TRUE(label->wordWrap());
        EXPECT_LE(label->heightForWidth(label->width()), label->height());
        EXPECT_GE(dialog.findChild<QLineEdit*>(QStringLiteral("FOLDER"))->y(), label->geometry().bottom());
        EXPECT_LE(dialog.findChild<QPushButton*>(QStringLiteral("OKBUTTON"))->geometry().bottom(), dialog.height());
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return dialog.result();
    });
    expectModal(watchBackupRun(&sqlState, &zipState));
    expectModal(answerBox(&zipFailure));
    expectModal(answerBox(nullptr)); // the backup itself is done
    clickLink(&window, "BACKUP");
    EXPECT_TRUE(message.contains(QStringLiteral("Κωδικός αρχείων zip"))) << message.toStdString();
    EXPECT_EQ(sqlState, DLGSQLBACKUP::Done);
    EXPECT_EQ(zipState, DLGSQLBACKUP::Skipped) << "left out by choice, not failed";
    EXPECT_TRUE(zipFailure.contains(QStringLiteral("Κωδικός αρχείων zip"))) << zipFailure.toStdString();
    // A note under its own title, not a failure's.
    const QStringList shown = testenv::shownModals();
    EXPECT_TRUE(std::any_of(shown.cbegin(), shown.cend(), [](const QString& box) {
        return box.startsWith(QStringLiteral("Το backup έγινε χωρίς zip: "));
    })) << shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(shown.join(QLatin1Char('|')).contains(QStringLiteral("Πρόβλημα κατά τη δημιουργία zip")));
    const QString backup = backupfolder::current() + QLatin1Char('/') + proposed;
    EXPECT_TRUE(QFileInfo::exists(backup));
    EXPECT_FALSE(QFileInfo::exists(backupZipName(backup)));
}

// The backup run in the modal loop the program runs it in: it stays on screen
// until its exit button, and nothing stays modal after it.
TEST_P(MaintenanceTest, TheBackupRunEndsOnlyAtItsExitAndReleasesTheWindows)
{
    VELTOSQLREINDEX window;
    window.show();
    bool exitClicked = false, returnedBeforeExit = false;
    expectModal(chooseFolder(testenv::root()));
    expectModal([&](QDialog& dialog) {
        auto& run = static_cast<DLGSQLBACKUP&>(dialog);
        auto* exit = dialog.findChild<QPushButton*>(QStringLiteral("CANCELBUTTON"));
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!exitClicked && exit->isVisible() && run.sqlBackupState() >= DLGSQLBACKUP::Done) {
                exitClicked = true;
                exit->click();
            }
        });
        watch.start(10);
        const int result = dialog.exec();
        returnedBeforeExit = !exitClicked;
        return result;
    });
    expectModal(answerBox(nullptr)); // no archive password: no zip
    expectModal(answerBox(nullptr)); // the backup is done
    clickLink(&window, "BACKUP");
    EXPECT_TRUE(exitClicked);
    EXPECT_FALSE(returnedBeforeExit) << "the modal loop ended while the run was still on screen";
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The window answers again.
    expectModal(testenv::clickButton(QMessageBox::No));
    clickLink(&window, "CHECK");
    EXPECT_EQ(testenv::pendingModals(), 0);
}

TEST_P(MaintenanceTest, RestoreFromAZipNeedsItsPassword)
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
    EXPECT_TRUE(text.contains(QStringLiteral("κωδικός του zip"))) << text.toStdString();
    EXPECT_EQ(first(QStringLiteral("SELECT COUNT(*) FROM Doctor")), QStringLiteral("0"));

    expectModal(answerBox(nullptr, QMessageBox::Yes));
    expectModal(answerBox(nullptr));
    EXPECT_TRUE(VELTOSQLRESTORE(AppSettings.dataSourceName, folder + QStringLiteral("/manual.Zip"), 0,
                                QStringLiteral("s3cret-Ω"), true));
    EXPECT_EQ(snapshot(history), backedUp);
}

// What is not this program's sound backup never replaces the practice.
TEST_P(MaintenanceTest, WhatIsNotASoundBackupOfThisProgramIsRefused)
{
    const QString root = testenv::root();
    const QString good = root + QStringLiteral("/good.Bak");
    // A backup at a level the program does not reach yet.
    const int level = VELTOSQLAUTOUPDATE(db()).installedLevel();
    exec(QStringLiteral("UPDATE Version SET SchemaLevel = ?"), {level + 1});
    expectModal(testenv::clickButton(QMessageBox::Ok));
    ASSERT_TRUE(VELTOSQLBACKUP(nullptr, QStringLiteral("PRACTICE"), root + QStringLiteral("/newer.Bak"), true, {}));
    exec(QStringLiteral("UPDATE Version SET SchemaLevel = ?"), {level});
    expectModal(testenv::clickButton(QMessageBox::Ok));
    ASSERT_TRUE(VELTOSQLBACKUP(nullptr, QStringLiteral("PRACTICE"), good, true, {}));
    QFile(root + QStringLiteral("/empty.Bak")).open(QIODevice::WriteOnly);
    QFile whole(good);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile truncated(root + QStringLiteral("/truncated.Bak"));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    truncated.write(whole.read(whole.size() * 3 / 4));
    truncated.close();
    const QString other = otherProgramsBackup();
    ASSERT_FALSE(other.isEmpty());
    const auto before = snapshot();

    const std::pair<QString, const char*> cases[] = {
        {root + QStringLiteral("/empty.Bak"), "κενό"},
        {root + QStringLiteral("/truncated.Bak"), "κατεστραμμένο"},
        {other, "δεν είναι backup της βάσης δεδομένων του προγράμματος"},
        {root + QStringLiteral("/newer.Bak"), "νεότερη έκδοση"},
    };
    for (const auto& [file, reason] : cases) {
        QString text;
        expectModal(answerBox(&text));
        EXPECT_FALSE(VELTOSQLRESTORE(AppSettings.dataSourceName, file, 0, QString(), true)) << file.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(reason))) << file.toStdString() << ": " << text.toStdString();
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(datedCopies(restoreTargetOf(db()).file).isEmpty());
    EXPECT_TRUE(QDir(backupfolder::current()).entryList({QStringLiteral("*before-restore*")}, QDir::Files).isEmpty());
}

// A dump that pg_restore cannot read to its end (cut inside its data, past
// the drops and creates of its script) restores nothing: the database keeps
// what it held, the rows written after the backup included.
TEST_P(MaintenanceTest, ADumpThatBreaksOffHalfWayRestoresNothing)
{
    if (!SqlDialect::forConnection(db()).checksLogins())
        return; // the embedded database is restored by swapping whole files
    // Most of the dump is one table of one text column: wherever the cut
    // falls, the script's last row still reads as a row.
    exec(QStringLiteral("CREATE TABLE zz_notes (note TEXT)"));
    exec(QStringLiteral("INSERT INTO zz_notes SELECT md5(CAST(n AS TEXT)) FROM generate_series(1, 5000) AS n"));
    PgDumpTarget target;
    target.host = qEnvironmentVariable("TOLVARIN_TEST_PG_HOST", QStringLiteral("127.0.0.1"));
    target.port = qEnvironmentVariable("TOLVARIN_TEST_PG_PORT");
    target.database = OdbcInstaller::attribute(testenv::postgresDataSource(), QStringLiteral("Database"));
    target.user = OdbcInstaller::attribute(testenv::postgresDataSource(), QStringLiteral("Username"));
    target.schema = testenv::postgresSchema();
    const QString whole = testenv::root() + QStringLiteral("/whole.dump");
    ASSERT_EQ(runPgDump(target, whole, 60000), QString());
    QFile full(whole);
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    const QString cut = testenv::root() + QStringLiteral("/cut.dump");
    QFile truncated(cut);
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    truncated.write(full.read(full.size() * 9 / 10));
    truncated.close();
    exec(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('ΜΕΤΑ ΤΟ BACKUP')"));
    const auto before = snapshot({QStringLiteral("zz_notes")});

    PgDumpData data{target.schema, {{QStringLiteral("zz_notes"), {QStringLiteral("note")}}}};
    EXPECT_NE(runPgRestore(target, cut, data, {}, 60000), QString());
    EXPECT_EQ(snapshot({QStringLiteral("zz_notes")}), before);
    EXPECT_EQ(first(QStringLiteral("SELECT COUNT(*) FROM zz_notes")), QStringLiteral("5000"));
    EXPECT_EQ(QDir(testenv::root()).entryList({QStringLiteral(".restore-*")},
                                                     QDir::Files | QDir::System | QDir::Hidden),
              QStringList()) << "the restore's pipe is removed";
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

// The history is shared by the workstations: a backup another workstation
// wrote into its account's home folder is listed by its file name alone.
TEST_P(MaintenanceTest, TheHistoryShowsAnotherWorkstationsBackupWithoutItsFolder)
{
    const QString own = testenv::root() + QStringLiteral("/data/backups/PRACTICE_BUILD_0115_20260101_1000.Bak");
    const QString anothers = QStringLiteral("/home/anna/.local/share/tolvarin/backups/PRACTICE_BUILD_0115_20260102_1000.Bak");
    const QString shared = QStringLiteral("/srv/backups/PRACTICE_BUILD_0115_20260103_1000.Bak");
    int minute = 0;
    for (const QString& file : {own, anothers, shared}) {
        const QDateTime when(QDate(2026, 1, 1), QTime(10, minute++));
        ASSERT_TRUE(recordBackup(db(), {file, when, when, QStringLiteral("PRACTICE"), QString(), QStringLiteral("u"), 1},
                                 nullptr));
    }
    VELTOSQLREINDEX window;
    window.show();
    QStringList shown;
    expectModal([&](QDialog& dialog) {
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("LIST"));
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            shown << list->topLevelItem(row)->text(4);
        return int(QDialog::Rejected);
    });
    clickLink(&window, "BACKUPLIST");
    EXPECT_EQ(shown, (QStringList{shared, QString::fromUtf8("…/PRACTICE_BUILD_0115_20260102_1000.Bak"), own}));
}

// A restore on a shared database: refused, naming them, while other
// workstations are connected (one of them inside a transaction); once they
// have left it runs with no new session let in, says which rows it takes
// away, and afterwards no number handed out before is handed out again and
// the schema keeps its owner and every role its rights.
TEST_P(MaintenanceTest, ARestoreWaitsForTheOthersAndTakesBackNoNumberNorRight)
{
    const bool server = SqlDialect::forConnection(db()).checksLogins();
    exec(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΠΡΩΤΟΣ')"));
    const QString backup = testenv::root() + QStringLiteral("/data/before.Bak");
    QString reason;
    ASSERT_TRUE(takeDatabaseBackup(db(), backup, &reason)) << reason.toStdString();
    // Written after the backup: two patients, an appointment, a code handed out.
    exec(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΔΕΥΤΕΡΟΣ')"));
    exec(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΤΡΙΤΟΣ')"));
    exec(QStringLiteral("INSERT INTO Ajenda (ACode, ADate, DoctorID) VALUES (1, '2024-01-16 00:00:00.000', 1)"));
    const qint64 handedOut = VELTOSQLRESERVEKEY(QStringLiteral("Asthen"), QStringLiteral("ACode"));
    ASSERT_GT(handedOut, 3);

    const QString schema = testenv::postgresSchema();
    const QString reader = schema + QStringLiteral("_reader");
    std::unique_ptr<odbc::Connection> admin;
    QString rightsBefore;
    const QString rightsQuery = QStringLiteral(
        "SELECT pg_get_userbyid(n.nspowner) || ' ' || COALESCE(n.nspacl::text, '') || ' ' || "
        "COALESCE((SELECT relacl::text FROM pg_class WHERE oid = to_regclass('asthen')), '') "
        "FROM pg_namespace AS n WHERE n.nspname = current_schema()");
    std::unique_ptr<odbc::Connection> second, secondsOther, third, clerk, unnamed;
    if (server) {
        // Another role reads the patients.
        admin = workstation(QStringLiteral("admin"),
                            {{QStringLiteral("UID"), qEnvironmentVariable("TOLVARIN_TEST_PG_USER", "tolvarin")}});
        odbc::Statement role(*admin);
        ASSERT_TRUE(role.execute(QStringLiteral("CREATE ROLE ") + reader + testenv::passwordLogin(reader)));
        admin->commit();
        admin->close();
        exec(QStringLiteral("GRANT USAGE ON SCHEMA ") + schema + QStringLiteral(" TO ") + reader);
        exec(QStringLiteral("GRANT SELECT ON Asthen TO ") + reader);
        rightsBefore = first(rightsQuery);
        // A second workstation connected, a third inside a transaction.
        // A workstation's program keeps two sessions: it is named once.
        second = workstation(QStringLiteral("WS-B"));
        secondsOther = workstation(QStringLiteral("WS-B"));
        third = workstation(QStringLiteral("WS-C"));
        third->beginTransaction();
        ASSERT_FALSE(odbc::firstValue(*third, QStringLiteral("SELECT COUNT(*) FROM Asthen")).isNull());
        // A workstation logged in with another role, whose sessions the
        // server describes to this role by their names alone.
        clerk = workstation(QStringLiteral("WS-D"), {{QStringLiteral("UID"), reader}});
        // A client that goes by no name is a workstation all the same.
        unnamed = workstation(QString());

        QString refusal;
        expectModal(answerBox(&refusal, QMessageBox::Cancel));
        EXPECT_FALSE(VELTOSQLRESTORE(AppSettings.dataSourceName, backup, 0, QString(), true));
        EXPECT_EQ(refusal.count(QStringLiteral("WS-B")), 1) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QString::fromUtf8("WS-C (127.0.0.1, από ")));
        EXPECT_TRUE(refusal.contains(QString::fromUtf8("σε ανοιχτή συναλλαγή")));
        EXPECT_TRUE(refusal.contains(QString::fromUtf8("• WS-D"))) << refusal.toStdString();
        EXPECT_FALSE(refusal.contains(QStringLiteral("WS-D ("))) << "no time nor address the server did not tell";
        EXPECT_TRUE(refusal.contains(QString::fromUtf8("• (χωρίς όνομα σταθμού) (127.0.0.1, από ")))
            << refusal.toStdString();
        EXPECT_EQ(first(QStringLiteral("SELECT COUNT(*) FROM Asthen")), QStringLiteral("3")) << "nothing restored";
    }

    // They leave while the refusal is on the screen; the administrator retries.
    QString summary, done;
    if (server)
        expectModal([&](QDialog& box) {
            second.reset();
            secondsOther.reset();
            third->rollback();
            third.reset();
            clerk.reset();
            unnamed.reset();
            EXPECT_TRUE(QTest::qWaitFor([&] { return SqlMaintenance::forConnection(db()).otherSessions(db(), {&db()}).isEmpty(); }, 20000));
            return testenv::clickButton(QMessageBox::Retry)(box);
        });
    expectModal(answerBox(&summary, QMessageBox::Yes));
    expectModal(answerBox(&done));
    EXPECT_TRUE(VELTOSQLRESTORE(AppSettings.dataSourceName, backup, 0, QString(), true)) << done.toStdString();
    EXPECT_TRUE(summary.contains(QString::fromUtf8("Θα χαθούν οι εγγραφές που γράφτηκαν μετά το backup: ")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Ajenda: 1"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Asthen: 2"))) << summary.toStdString();
    EXPECT_FALSE(summary.contains(QStringLiteral("Backupset"))) << "the history outlives the restore";

    EXPECT_EQ(first(QStringLiteral("SELECT COUNT(*) FROM Asthen")), QStringLiteral("1"));
    EXPECT_GT(VELTOSQLRESERVEKEY(QStringLiteral("Asthen"), QStringLiteral("ACode")), handedOut)
        << "a code handed out before the restore is given again";
    if (server) {
        EXPECT_EQ(first(rightsQuery), rightsBefore);
        EXPECT_EQ(first(QStringLiteral("SELECT datconnlimit FROM pg_database WHERE datname = current_database()")),
                  QStringLiteral("-1"));
        auto readerSession = workstation(QStringLiteral("reader"), {{QStringLiteral("UID"), reader}});
        EXPECT_EQ(odbc::firstValue(*readerSession, QStringLiteral("SELECT COUNT(*) FROM Asthen")).toLongLong(), 1)
            << readerSession->lastError().message().toStdString();
        readerSession.reset();
        admin = workstation(QStringLiteral("admin"),
                            {{QStringLiteral("UID"), qEnvironmentVariable("TOLVARIN_TEST_PG_USER", "tolvarin")}});
        odbc::Statement drop(*admin);
        EXPECT_TRUE(drop.execute(QStringLiteral("DROP OWNED BY ") + reader));
        EXPECT_TRUE(drop.execute(QStringLiteral("DROP ROLE ") + reader));
        admin->commit();
    }
}

namespace {

// Owners, access lists and default rights of the schema and of every table
// and sequence in it, as the catalogue holds them (\dn+, \dp and \ddp).
QString rightsOfTheSchema(odbc::Connection& connection)
{
    return odbc::firstValue(
               connection,
               QStringLiteral(
                   "SELECT (SELECT pg_get_userbyid(nspowner) || ' ' || COALESCE(nspacl::text, '') FROM pg_namespace "
                   "WHERE nspname = current_schema()) || ' | ' || "
                   "(SELECT string_agg(c.relname || ' ' || pg_get_userbyid(c.relowner) || ' ' || "
                   "COALESCE(c.relacl::text, ''), ', ' ORDER BY c.relname) FROM pg_class AS c JOIN pg_namespace AS n "
                   "ON n.oid = c.relnamespace WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'S')) || ' | ' || "
                   "COALESCE((SELECT string_agg(pg_get_userbyid(d.defaclrole) || ' ' || d.defaclobjtype::text || ' ' || "
                   "d.defaclacl::text, ', ' ORDER BY d.defaclobjtype) FROM pg_default_acl AS d JOIN pg_namespace AS n "
                   "ON n.oid = d.defaclnamespace WHERE n.nspname = current_schema()), 'no default rights')"))
        .toString();
}

// A psql session after another, each writing one patient and recording its
// number once the server committed it, for as long as it runs.
class PsqlWriter {
public:
    PsqlWriter(const QString& role, const QString& database, const QString& schema)
        : m_committed(testenv::root() + QStringLiteral("/committed.txt"))
    {
        const QString psql = QStandardPaths::findExecutable(QStringLiteral("psql"));
        const QString script = QStringLiteral(
            "i=0; while :; do i=$((i+1)); "
            "if \"$PSQL\" -XAtq -v ON_ERROR_STOP=1 -h \"$HOST\" -p \"$PORT\" -U \"$ROLE\" -d \"$DB\" "
            "-c \"INSERT INTO $SCHEMA.asthen (aonepon) VALUES ('W-$i')\" >/dev/null 2>&1; "
            "then echo $i >> \"$OUT\"; else echo $i >> \"$OUT.refused\"; fi; sleep 0.03; done");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PSQL"), psql);
        environment.insert(QStringLiteral("HOST"), qEnvironmentVariable("TOLVARIN_TEST_PG_HOST", "127.0.0.1"));
        environment.insert(QStringLiteral("PORT"), qEnvironmentVariable("TOLVARIN_TEST_PG_PORT"));
        environment.insert(QStringLiteral("ROLE"), role);
        environment.insert(QStringLiteral("DB"), database);
        environment.insert(QStringLiteral("SCHEMA"), schema);
        environment.insert(QStringLiteral("OUT"), m_committed);
        environment.insert(QStringLiteral("PGAPPNAME"), QStringLiteral("psql writer"));
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
        m_process.waitForStarted();
    }
    ~PsqlWriter() { stop(); }

    // Stops after the write under way; the numbers the server committed,
    // and how many writes it refused.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_process.processId()), SIGTERM);
        m_process.waitForFinished(10000);
    }
    QStringList committed() const { return lines(m_committed); }
    int refused() const { return int(lines(m_committed + QStringLiteral(".refused")).size()); }

private:
    static QStringList lines(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString m_committed;
    QProcess m_process;
};

} // namespace

// Three workstations on one server: this one restores (the owner's role),
// a second of the owner's role and a clerk's (the README's rights) leave
// when asked. From the summary to the end a psql session keeps trying to
// write a patient, and the clerk's workstation tries to start: none gets
// in, the clerk is told in Greek that the restore runs, every write that
// the server committed is there afterwards, and the schema keeps its
// owners, rights and default rights, so a table the owner makes later is
// the clerk's to use.
TEST_P(MaintenanceTest, ARestoreOnASharedServerLetsNoWriteInAndKeepsEveryRight)
{
    if (!SqlDialect::forConnection(db()).checksLogins())
        GTEST_SKIP() << "a server's restore";
    const QString schema = testenv::postgresSchema();
    const QString database = first(QStringLiteral("SELECT current_database()"));
    const ClerkRole clerkRole(schema + QStringLiteral("_clerk"));
    const QString clerk = clerkRole.name();
    const QString rightsBefore = rightsOfTheSchema(db());
    ASSERT_TRUE(rightsBefore.contains(QStringLiteral(" r {")) && rightsBefore.contains(QStringLiteral(" S {")))
        << rightsBefore.toStdString();

    const QString backup = testenv::root() + QStringLiteral("/data/shared.Bak");
    QString reason;
    ASSERT_TRUE(takeDatabaseBackup(db(), backup, &reason)) << reason.toStdString();
    exec(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΜΕΤΑ ΤΟ BACKUP')"));
    auto second = workstation(QStringLiteral("WS-B"));
    auto clerks = workstation(QStringLiteral("WS-CLERK"), {{QStringLiteral("UID"), clerk}});

    std::unique_ptr<PsqlWriter> writer;
    QString heldOff, rawRefusal;
    expectModal([&](QDialog& box) { // the others are listed; they leave, and the user looks again
        second.reset();
        clerks.reset();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return SqlMaintenance::forConnection(db()).otherSessions(db(), {&db()}).isEmpty(); }, 20000));
        return testenv::clickButton(QMessageBox::Retry)(box);
    });
    QString summary, done;
    expectModal([&](QDialog& box) { // the summary: from here on nobody else comes in
        writer = std::make_unique<PsqlWriter>(schema, database, schema);
        odbc::Connection late;
        late.markAsAnotherWorkstation();
        const odbc::Attributes login{{QStringLiteral("UID"), clerk}};
        EXPECT_FALSE(late.open(AppSettings.dataSourceName, login)) << "the clerk's workstation came in";
        rawRefusal = late.lastError().message();
        heldOff = restoreRefusalText(AppSettings.dataSourceName, login, rawRefusal);
        EXPECT_TRUE(QTest::qWaitFor([&] { return writer->refused() > 0; }, 20000)) << "the writer never tried";
        EXPECT_EQ(writer->committed(), QStringList()) << "a write came in while the restore held the database";
        return answerBox(&summary, QMessageBox::Yes)(box);
    });
    expectModal(answerBox(&done));
    EXPECT_TRUE(VELTOSQLRESTORE(AppSettings.dataSourceName, backup, 0, QString(), true)) << done.toStdString();
    // The writer goes on a while against the restored database.
    EXPECT_TRUE(QTest::qWaitFor([&] { return writer->committed().size() > 2; }, 20000));
    writer->stop();
    EXPECT_TRUE(summary.contains(QStringLiteral("Asthen: 1"))) << summary.toStdString();
    // Every write the server committed is in the database.
    QStringList stored;
    odbc::Statement rows(db());
    ASSERT_TRUE(rows.execute(QStringLiteral("SELECT AOnepon FROM Asthen WHERE AOnepon LIKE 'W-%'")));
    while (rows.next())
        stored << rows.getString(0).mid(2);
    rows.closeCursor();
    db().finishImplicit(true);
    for (const QString& number : writer->committed())
        EXPECT_TRUE(stored.contains(number)) << "write " << number.toStdString() << " lost";
    EXPECT_EQ(first(QStringLiteral("SELECT COUNT(*) FROM Asthen WHERE AOnepon = 'ΜΕΤΑ ΤΟ BACKUP'")),
              QStringLiteral("0"));

    // The clerk was told, in Greek, which workstation restores.
    EXPECT_TRUE(rawRefusal.contains(QStringLiteral("too many connections"))) << rawRefusal.toStdString();
    EXPECT_TRUE(heldOff.startsWith(QString::fromUtf8("Η βάση δεδομένων επαναφέρεται από backup στον σταθμό ") +
                                   workstationSessionName()))
        << heldOff.toStdString();
    for (const QString& shown : testenv::shownModals())
        for (const char* raw : {"psql", "ERROR", "08001", "inline_code_block", "too many"})
            EXPECT_FALSE(shown.contains(QLatin1String(raw))) << shown.toStdString();

    // Every right as before; a table the owner makes later is the clerk's too.
    EXPECT_EQ(rightsOfTheSchema(db()), rightsBefore);
    exec(QStringLiteral("CREATE TABLE LoadCounter (Id INTEGER)"));
    {
        auto clerkAfter = workstation(QStringLiteral("WS-CLERK"), {{QStringLiteral("UID"), clerk}});
        odbc::Statement insert(*clerkAfter);
        EXPECT_TRUE(insert.execute(QStringLiteral("INSERT INTO LoadCounter (Id) VALUES (1)")))
            << insert.lastError().message().toStdString();
        insert.closeCursor();
        clerkAfter->commit();
    }
    EXPECT_EQ(first(QStringLiteral("SELECT datconnlimit FROM pg_database WHERE datname = current_database()")),
              QStringLiteral("-1"));
    EXPECT_EQ(first(QStringLiteral("SELECT COUNT(*) FROM pg_namespace WHERE nspname = 'tolvarin_restore'")),
              QStringLiteral("0"));
}

namespace {

// The backups a restore has opened in its staging folder (the temporary
// folder's for a server's, beside the database file for an embedded one).
QStringList stagedBackups(const QString& name)
{
    QStringList found;
    for (const QString& folder : {testenv::root() + QStringLiteral("/tmp"), testenv::root() + QStringLiteral("/data")})
        for (const QFileInfo& staging :
             QDir(folder).entryInfoList({StagingFolder::kRestorePrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden))
            if (QFileInfo::exists(staging.filePath() + QLatin1Char('/') + name))
                found << staging.filePath() + QLatin1Char('/') + name;
    return found;
}

} // namespace

// The staged backup is the one inspected and summarised: a file put in its
// place while the summary waits (by anyone who could reach the folder) is
// not restored, and the database stays as it was.
TEST_P(MaintenanceTest, ABackupSwappedAfterItsSummaryIsNotRestored)
{
    exec(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΓΝΗΣΙΟΣ')"));
    const QString chosen = testenv::root() + QStringLiteral("/data/chosen.Bak");
    const QString other = testenv::root() + QStringLiteral("/data/other.Bak");
    QString reason;
    ASSERT_TRUE(takeDatabaseBackup(db(), chosen, &reason)) << reason.toStdString();
    exec(QStringLiteral("UPDATE Asthen SET AOnepon = 'HACKED'"));
    ASSERT_TRUE(takeDatabaseBackup(db(), other, &reason)) << reason.toStdString();
    exec(QStringLiteral("UPDATE Asthen SET AOnepon = 'ΤΩΡΙΝΟΣ'"));
    const auto before = snapshot({QStringLiteral("BackupSet")});

    QString summary, refusal;
    expectModal([&](QDialog& box) {
        const QStringList staged = stagedBackups(QStringLiteral("chosen.Bak"));
        EXPECT_EQ(staged.size(), 1);
        for (const QString& file : staged) {
            QFile::remove(file);
            EXPECT_TRUE(QFile::copy(other, file));
        }
        return answerBox(&summary, QMessageBox::Yes)(box);
    });
    expectModal(answerBox(&refusal));
    EXPECT_FALSE(VELTOSQLRESTORE(AppSettings.dataSourceName, chosen, 0, QString(), true));
    EXPECT_TRUE(refusal.contains(QString::fromUtf8("Το αρχείο του backup άλλαξε μετά τον έλεγχό του"))) << refusal.toStdString();
    EXPECT_EQ(snapshot({QStringLiteral("BackupSet")}), before);
    EXPECT_EQ(first(QStringLiteral("SELECT AOnepon FROM Asthen")), QStringLiteral("ΤΩΡΙΝΟΣ"));
}

// Another user of the computer holds a folder of the program's name in the
// shared temporary folder, open to all: the restore of a server's database
// refuses to open the backup there, and nothing changes.
TEST_P(MaintenanceTest, ARestoreRefusesATemporaryFolderAnotherUserHolds)
{
    const QString hostile = testenv::folderOfAnotherUser();
    if (hostile.isEmpty())
        GTEST_SKIP() << "a folder of another user is made by root";
    qputenv("TOLVARIN_TMPDIR", QFile::encodeName(hostile));

    const QString chosen = testenv::root() + QStringLiteral("/data/chosen.Bak");
    QString reason;
    ASSERT_TRUE(takeDatabaseBackup(db(), chosen, &reason)) << reason.toStdString();
    exec(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΜΕΝΕΙ')"));
    const auto before = snapshot({QStringLiteral("BackupSet")});
    QString refusal;
    if (SqlDialect::forConnection(db()).checksLogins()) {
        expectModal(answerBox(&refusal));
        EXPECT_FALSE(VELTOSQLRESTORE(AppSettings.dataSourceName, chosen, 0, QString(), true));
        EXPECT_TRUE(refusal.contains(QString::fromUtf8("Ο φάκελος προσωρινών αρχείων ") + hostile +
                                     QString::fromUtf8(" δεν ανήκει μόνο σε εσάς")))
            << refusal.toStdString();
        EXPECT_EQ(snapshot({QStringLiteral("BackupSet")}), before);
    } else {
        // An embedded database's backup opens beside the database: the folder is not used.
        expectModal(answerBox(nullptr, QMessageBox::Yes));
        expectModal(answerBox(nullptr));
        EXPECT_TRUE(VELTOSQLRESTORE(AppSettings.dataSourceName, chosen, 0, QString(), true));
    }
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(hostile).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0777u);
    EXPECT_EQ(QDir(hostile).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
        << "nothing of the practice's went there";
}
