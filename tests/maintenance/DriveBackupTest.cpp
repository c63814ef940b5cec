// The copy of a backup's zip into the user's Google Drive, in an edition with
// Google support, against the fake Google servers of tests/fixtures (TLS on
// 127.0.0.1): the cloud box of the folder dialog, the Google log-in of the
// maintenance window, the run's Drive step and what it tells, on each server.
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "core/EditionFunctions.h"
#include "core/Globals.h"
#include "core/RegistrySettings.h"
#include "gsync/GsyncFixture.h"
#include "gsync/GoogleSyncUsers.h"
#include "maintenance/BackupFiles.h"
#include "maintenance/BackupFolderDialog.h"
#include "maintenance/BackupRunDialog.h"
#include "maintenance/DatabaseMaintenanceWindow.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/VeltoZip.h"
#include "platform/google/GoogleDriveClient.h"
#include "platform/zip/ZipArchive.h"
#include "sql/BackupFolder.h"

using testenv::expectModal;

namespace {

class DriveBackupTest : public MaintenanceTest {
protected:
    void SetUp() override
    {
        MaintenanceTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        AppSettings.sqlStorage = true;
        AppSettings.applicationId = edition::kPractice2;
        pointGoogleAtFakes(auth, calendar);
        setGoogleBrowserLauncher(auth.browser());
        exec(QStringLiteral("INSERT INTO Doctor (BaName, S_Level, CanGoogleSync, GoogleSyncAccount) VALUES (?, 9, 1, ?)"),
             {QString::fromUtf8("ΓΙΑΤΡΟΣ DRIVE"), kAlphaAccount});
        user = first(QStringLiteral("SELECT BaId FROM Doctor WHERE S_Level = 9")).toInt();
        withoutAccount = first(QStringLiteral("SELECT MIN(BaId) FROM Doctor")).toInt();
        GNCURRENTUSERID = user;
        ASSERT_TRUE(setArchivePassword(QStringLiteral("zip-κωδικός-1")));
    }
    void TearDown() override
    {
        setGoogleBrowserLauncher({});
        clearGoogleTokens(user);
        GNCURRENTUSERID = 0;
        MaintenanceTest::TearDown();
    }

    // The folder dialog: the cloud box ticked, OK to the folder proposed.
    static std::function<int(QDialog&)> backupWithCloud(QString* proposed)
    {
        return [proposed](QDialog& dialog) {
            auto* cloud = dialog.findChild<QCheckBox*>(QStringLiteral("CHECKCLOUD"));
            dialog.show();
            EXPECT_TRUE(cloud->isVisible());
            QTest::mouseClick(cloud, Qt::LeftButton, {}, QPoint(4, cloud->height() / 2));
            EXPECT_TRUE(cloud->isChecked()) << "the user has a Google account";
            *proposed = dialog.findChild<QLineEdit*>(QStringLiteral("FILE"))->text();
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
            return dialog.result();
        };
    }
    // The folders titled "Velto" that the program made in the user's Drive.
    QStringList driveFolders() const
    {
        QStringList found;
        for (int serial = 1; serial < 100; ++serial) {
            const QString id = QStringLiteral("file-%1").arg(serial);
            const QJsonObject made = calendar.driveMetadata(id);
            if (made.value(QStringLiteral("name")).toString() == QLatin1String("Velto") &&
                made.value(QStringLiteral("mimeType")).toString() == QLatin1String(GoogleDriveClient::kFolderType))
                found << id;
        }
        return found;
    }
    QString storedRefreshColumn()
    {
        return first(QStringLiteral("SELECT GoogleSyncRefreshToken FROM Doctor WHERE BaId = %1").arg(user));
    }
    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    FakeGoogleAuth auth;
    FakeGoogleCalendar calendar{auth};
    int user = 0;
    int withoutAccount = 0; // a doctor of the practice without a Google account
};

} // namespace

// The box is offered only where Google support takes in Drive, in SQL
// storage; ticked by a user without a Google account (or, in edition 7,
// with no doctor chosen at the log-in) it is unticked with the reason.
TEST_P(DriveBackupTest, TheCloudBoxIsOfferedInTheEditionsWithGoogleSupportToAUserWithAnAccount)
{
    struct Case {
        const char* what;
        int edition;
        bool sqlStorage;
        enum { WithAccount, WithoutAccount, NoUser } user;
        bool shown;
        const char* refusal; // empty: the tick stays
    };
    const Case cases[] = {
        {"this edition", edition::kTolvarin, true, Case::WithAccount, false, ""},
        {"edition 2 in DBF storage", edition::kPractice2, false, Case::WithAccount, false, ""},
        {"edition 2", edition::kPractice2, true, Case::WithAccount, true, ""},
        {"edition 3, a user without an account", edition::kParams3, true, Case::WithoutAccount, true,
         "Οι λειτουργίες που σχετίζονται με την Google απαιτούν τον σωστό ορισμό του λογαριασμού Google του χρήστη"},
        {"edition 7, no doctor chosen", edition::kGeneral7, true, Case::NoUser, true,
         "Δεν έγινε επιλογή Ιατρού κατά την είσοδο στο πρόγραμμα"},
        {"edition 7, the doctor with an account", edition::kGeneral7, true, Case::WithAccount, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppSettings.applicationId = c.edition;
        AppSettings.sqlStorage = c.sqlStorage;
        GNCURRENTUSERID = c.user == Case::WithAccount ? user : c.user == Case::WithoutAccount ? withoutAccount : 0;
        DDGETBACKUPPATH dialog(nullptr, {testenv::root(), QStringLiteral("b.Bak"), false});
        dialog.show();
        auto* cloud = dialog.findChild<QCheckBox*>(QStringLiteral("CHECKCLOUD"));
        ASSERT_EQ(cloud->isVisible(), c.shown);
        if (!c.shown)
            continue;
        QString told;
        if (*c.refusal)
            expectModal(answerBox(&told));
        QTest::keyClick(cloud, Qt::Key_Space);
        EXPECT_EQ(cloud->isChecked(), !*c.refusal);
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.refusal))) << told.toStdString();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        EXPECT_TRUE(dialog.LOKPRESSED);
        EXPECT_EQ(dialog.CHECKCLOUD(), !*c.refusal) << "read after the dialog has closed";
    }
}

// A user with no tokens signs in through the browser once; the zip (the
// encrypted one, as it lies beside the backup) goes into the folder "Velto",
// which the first backup makes and the next one finds; the next backup signs
// in with the tokens kept, asking nothing.
TEST_P(DriveBackupTest, TheZipGoesIntoTheDriveFolderItMakesOnceAndFindsAfter)
{
    VELTOSQLREINDEX window;
    window.show();
    const QString folder = backupfolder::current();
    QStringList uploaded;
    for (int backup = 1; backup <= 2; ++backup) {
        SCOPED_TRACE(backup);
        QString proposed, done;
        int sqlState = -1, zipState = -1, cloudState = -1;
        expectModal(backupWithCloud(&proposed));
        expectModal(watchBackupRun(&sqlState, &zipState, &cloudState));
        expectModal(answerBox(&done));
        clickLink(&window, "BACKUP");
        EXPECT_EQ(testenv::pendingModals(), 0);
        EXPECT_EQ(sqlState, DLGSQLBACKUP::Done);
        EXPECT_EQ(zipState, DLGSQLBACKUP::Done);
        EXPECT_EQ(cloudState, DLGSQLBACKUP::Done);
        EXPECT_TRUE(done.contains(QString::fromUtf8("Αντίγραφο του zip ανέβηκε στο Google Drive, στον φάκελο Velto")))
            << done.toStdString();

        const QString zip = backupZipName(folder + QLatin1Char('/') + proposed);
        ASSERT_EQ(calendar.uploads().size(), backup);
        const FakeGoogleCalendar::Upload& sent = calendar.uploads().last();
        EXPECT_EQ(sent.owner, kAlphaAccount);
        EXPECT_EQ(sent.metadata.value(QStringLiteral("name")).toString(), QFileInfo(zip).fileName());
        EXPECT_TRUE(sent.content == bytesOf(zip)) << "the zip as it lies beside the backup";
        ZipArchive archive;
        archive.basePath = testenv::root();
        ASSERT_EQ(archive.open(zip), 0);
        EXPECT_EQ(archive.extract(), ZipArchive::WrongPassword) << "only the encrypted zip goes up";
        archive.close();
        ASSERT_EQ(driveFolders().size(), 1) << "one folder, made by the first backup";
        EXPECT_EQ(sent.metadata.value(QStringLiteral("parents")).toArray(), QJsonArray{driveFolders().first()});
        uploaded << sent.metadata.value(QStringLiteral("name")).toString();
        EXPECT_EQ(auth.browsed().size(), 1) << "the browser only for the first sign-in";
    }
    EXPECT_NE(uploaded.first(), uploaded.last());
    // The refresh token is kept sealed in the user's row, never in the clear.
    const QString column = storedRefreshColumn();
    const QString refresh = googlesync::openRefreshToken(column, user);
    EXPECT_TRUE(auth.knowsRefreshToken(refresh));
    EXPECT_FALSE(column.contains(refresh));
    EXPECT_FALSE(window.CGOOGLESYNCAUTHKEY.isEmpty());
}

// A copy that does not complete is told in the message of the Drive step
// with Drive's words, and the backup stays made and recorded: its file and
// zip in the folder, its row in the history. A listing that fails makes no
// folder; without a zip nothing at all goes to Drive.
TEST_P(DriveBackupTest, ACopyThatDoesNotCompleteIsToldAndTheBackupStaysMadeAndRecorded)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* told;
        int zipState;
        bool driveAsked;
        int folders; // made in the Drive by then
    };
    const Case cases[] = {
        {"the listing failing", [this] { calendar.failNext("GET", QStringLiteral("/drive/v3/files"), 500); },
         "Backend Error", DLGSQLBACKUP::Done, true, 0},
        {"the upload refused", [this] { calendar.failNext("POST", QStringLiteral("/upload"), 403); },
         "Προέκυψε πρόβλημα με την σύνδεση στο Google Drive", DLGSQLBACKUP::Done, true, 1},
        {"no zip made (no archive password)", [] { setArchivePassword(QString()); },
         "Δεν στάλθηκε τίποτα στο Google Drive", DLGSQLBACKUP::Skipped, false, 1},
    };
    int recorded = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(setArchivePassword(QStringLiteral("zip-κωδικός-1")));
        c.arrange();
        calendar.clearCalls();
        VELTOSQLREINDEX window;
        window.show();
        QString proposed, told, done;
        int sqlState = -1, zipState = -1, cloudState = -1;
        expectModal(backupWithCloud(&proposed));
        expectModal(watchBackupRun(&sqlState, &zipState, &cloudState));
        if (c.zipState == DLGSQLBACKUP::Skipped)
            expectModal(answerBox(nullptr)); // the note that no zip is made
        expectModal(answerBox(&told));
        expectModal(answerBox(&done));
        clickLink(&window, "BACKUP");
        EXPECT_EQ(testenv::pendingModals(), 0);
        EXPECT_EQ(sqlState, DLGSQLBACKUP::Done);
        EXPECT_EQ(zipState, c.zipState);
        EXPECT_EQ(cloudState, DLGSQLBACKUP::Failed);
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.told))) << told.toStdString();
        EXPECT_TRUE(done.contains(QString::fromUtf8("Το backup της βάσης ολοκληρώθηκε"))) << done.toStdString();
        EXPECT_FALSE(done.contains(QStringLiteral("Google Drive")));
        EXPECT_TRUE(calendar.uploads().isEmpty());
        EXPECT_EQ(driveFolders().size(), c.folders);
        EXPECT_EQ(calendar.calls().isEmpty(), !c.driveAsked);
        const QString backup = backupfolder::current() + QLatin1Char('/') + proposed;
        EXPECT_TRUE(QFileInfo::exists(backup));
        EXPECT_EQ(QFileInfo::exists(backupZipName(backup)), c.zipState == DLGSQLBACKUP::Done);
        EXPECT_EQ(first(QStringLiteral("SELECT COUNT(*) FROM BackupSet")).toInt(), ++recorded);
    }
}

// Without a Google log-in for the user's own account the user is told why
// and asked: "Ναι" takes the backup without the copy, "Όχι" takes none. An
// authorization of another account is not kept.
TEST_P(DriveBackupTest, WithoutASignInTheUserMayTakeTheBackupWithoutTheCopy)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* told; // empty: the sign-in ends without a message of its own
        QMessageBox::StandardButton answer;
    };
    const Case cases[] = {
        {"consent refused", [this] { auth.refuseConsent = true; }, "", QMessageBox::Yes},
        {"another account signed in", [this] { auth.signedInEmail = kBetaAccount; },
         "Κάνατε authorization σε λάθος λογαριασμό", QMessageBox::No},
        {"no OAuth client set up",
         [] { VELTOSETSTRREGISTRYVALUE(QStringLiteral("GoogleClientId"), QString()); },
         "Δεν έχει οριστεί ο κωδικός πελάτη OAuth", QMessageBox::Yes},
    };
    int backups = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auth.refuseConsent = false;
        auth.signedInEmail = kAlphaAccount;
        pointGoogleAtFakes(auth, calendar);
        c.arrange();
        VELTOSQLREINDEX window;
        window.show();
        QString proposed, told, question;
        int sqlState = -1, zipState = -1, cloudState = -1;
        expectModal(backupWithCloud(&proposed));
        if (*c.told)
            expectModal(answerBox(&told));
        expectModal(answerBox(&question, c.answer));
        if (c.answer == QMessageBox::Yes) {
            expectModal(watchBackupRun(&sqlState, &zipState, &cloudState));
            expectModal(answerBox(nullptr));
        }
        clickLink(&window, "BACKUP");
        EXPECT_EQ(testenv::pendingModals(), 0);
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.told))) << told.toStdString();
        EXPECT_TRUE(question.contains(QString::fromUtf8("Να γίνει το backup χωρίς αντίγραφο στο Google Drive;")))
            << question.toStdString();
        EXPECT_TRUE(window.CGOOGLESYNCAUTHKEY.isEmpty());
        EXPECT_TRUE(storedRefreshColumn().isEmpty()) << "no token of this sign-in is kept";
        EXPECT_TRUE(calendar.uploads().isEmpty());
        const QString backup = backupfolder::current() + QLatin1Char('/') + proposed;
        EXPECT_EQ(QFileInfo::exists(backup), c.answer == QMessageBox::Yes);
        if (c.answer == QMessageBox::Yes) {
            EXPECT_EQ(sqlState, DLGSQLBACKUP::Done);
            EXPECT_EQ(cloudState, DLGSQLBACKUP::NotStarted) << "the run without its Drive step";
            ++backups;
        }
        EXPECT_EQ(first(QStringLiteral("SELECT COUNT(*) FROM BackupSet")).toInt(), backups);
    }
}

// The window's bar follows an upload as the Drive component reports it: its
// 1 % shows the bar from 0, a greater percentage moves it one past it, a
// smaller one leaves it; nothing shows before the 1 %, a download's reports
// count for nothing, the end hides it. One file packed and uploaded from the
// window goes up in its encrypted zip, which replaces no file.
TEST_P(DriveBackupTest, TheWindowFollowsAnUploadOnItsBarAndUploadsOneFileInItsZip)
{
    VELTOSQLREINDEX window;
    window.show();
    auto* bar = window.findChild<QProgressBar*>(QStringLiteral("PROGRESSBAR"));
    struct Report {
        int direction;
        int percent;
        bool shown;
        int value; // when shown
    };
    for (const Report& r : {Report{0, 0, false, 0}, Report{1, 1, false, 0}, Report{0, 1, true, 2},
                            Report{0, 40, true, 41}, Report{0, 30, true, 41}, Report{1, 90, true, 41},
                            Report{0, 99, true, 100}}) {
        SCOPED_TRACE(testing::Message() << r.direction << " " << r.percent);
        window.DRIVETRANSFER(r.direction, 0, r.percent, QStringLiteral("x.Zip"));
        ASSERT_EQ(bar->isVisible(), r.shown);
        if (r.shown) {
            EXPECT_EQ(bar->value(), r.value);
        }
    }
    EXPECT_TRUE(window.LNOWTRANSFER);
    window.DRIVEENDTRANSFER(0);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(window.LNOWTRANSFER);
    // The next upload's bar starts again from the start.
    window.DRIVETRANSFER(0, 0, 1, QStringLiteral("y.Zip"));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), 2);
    window.DRIVEENDTRANSFER(0);

    const QString file = testenv::root() + QStringLiteral("/report.txt");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("the practice's report");
    out.close();
    expectModal(testenv::clickButton(QMessageBox::Yes));
    window.UPLOADBUTTON(file);
    EXPECT_EQ(testenv::pendingModals(), 0);
    ASSERT_EQ(calendar.uploads().size(), 1);
    EXPECT_EQ(calendar.uploads().first().metadata.value(QStringLiteral("name")).toString(), QStringLiteral("report.Zip"));
    EXPECT_TRUE(calendar.uploads().first().content == bytesOf(backupZipName(file)));
    EXPECT_FALSE(calendar.uploads().first().content.contains("the practice's report"));
    EXPECT_EQ(driveFolders().size(), 1);
    EXPECT_FALSE(bar->isVisible());

    QString told;
    expectModal(testenv::clickButton(QMessageBox::Yes));
    expectModal(answerBox(&told));
    window.UPLOADBUTTON(file);
    EXPECT_TRUE(told.contains(QString::fromUtf8("δεν αντικαθίσταται"))) << told.toStdString();
    EXPECT_EQ(calendar.uploads().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Servers, DriveBackupTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
