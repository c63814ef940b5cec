// The start-up sequence, its environment checks, the class-tree check and the
// event hook, run in-process on the stubbed later subsystems.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/App.h"
#include "app/DoctorLogin.h"
#include "app/EnvironmentChecks.h"
#include "app/LoginDialog.h"
#include "app/StartupScreens.h"
#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/RegistrySettings.h"
#include "core/RuntimeDefaults.h"
#include "dialogs/DataSourceDialog.h"
#include "platform/settings/AppPaths.h"

namespace {

using testenv::clickButton;
using testenv::expectModal;

// A folder path below a regular file: it cannot be created, not even by root.
QString unusablePath(const QString& name)
{
    // The name goes into the blocker's file name, so that two unusable paths in one test do not
    // share a file.
    const QString blocker = testenv::root() + QStringLiteral("/blocker-") + name;
    QFile file(blocker);
    file.open(QIODevice::WriteOnly);
    return blocker + QStringLiteral("/inside");
}

class StartupTest : public testing::Test {};

// Presses the opening dialog's button.
int dismissOpeningDialog(QDialog& dialog)
{
    // Another dialog in this place makes the expectation fail, but the result is still returned,
    // so the start can go on and the test can report.
    auto* opening = qobject_cast<VELTOOPENINGDIALOG*>(&dialog);
    EXPECT_NE(opening, nullptr) << "expected the opening dialog";
    if (opening)
        QTest::mouseClick(opening->okButton, Qt::LeftButton);
    return dialog.result();
}

TEST_F(StartupTest, RefusedLogInEndsThroughTheQuitPathAfterTheWholeSequence)
{
    // The harness's offscreen screen is 800 x 600: the resolution warning comes first.
    expectModal(clickButton(QMessageBox::Ok));
    // Five answers are queued before START, one for each dialog in the order of the sequence:
    // resolution, opening, notice, log-in, refusal. START blocks until the last is given.
    expectModal(dismissOpeningDialog);
    expectModal(clickButton(QMessageBox::Ok)); // the new-version notice of a first start
    expectModal([](QDialog& dialog) {
        auto* login = qobject_cast<DLGSTARTUP*>(&dialog);
        EXPECT_NE(login, nullptr);
        if (login)
            QTest::mouseClick(login->OCCCANCELBUTTON, Qt::LeftButton);
        return dialog.result();
    });
    expectModal(clickButton(QMessageBox::Ok));
    APP app;
    // A refused log-in still returns 0, because it ends through the quit path. A start stopped by
    // the environment checks returns 1.
    EXPECT_EQ(app.START(), 0);
    EXPECT_TRUE(app.quitRequested());
    // An assertion, since the lines below index into the list up to entry 4.
    ASSERT_EQ(testenv::shownModals().size(), 5);
    EXPECT_TRUE(testenv::shownModals().at(0).startsWith(QStringLiteral("Προσοχή: Η ανάλυση")));
    EXPECT_EQ(testenv::shownModals().at(3), QStringLiteral("Ελεγχος Πρόσβασης"));
    EXPECT_EQ(testenv::shownModals().at(4),
              QStringLiteral("No Access Allowed: This Program Will Now Terminate!"));

    EXPECT_EQ(AppSettings.applicationId, 14);
    // Nothing is stored for this setting in a fresh registry, so 3 is the default.
    EXPECT_EQ(AppSettings.backupDays, 3);
    EXPECT_TRUE(AppSettings.fullAccess);
    // The program's own version, whatever level its schema scripts reach.
    EXPECT_EQ(AppSettings.programVersion, QStringLiteral("3.01.0115"));
    EXPECT_EQ(AppSettings.versionDate, QDate(2016, 1, 20));
    EXPECT_EQ(AppRuntime.decimalSeparator, QLatin1Char(','));
    EXPECT_EQ(AppRuntime.thousandsSeparator, QLatin1Char('.'));
    EXPECT_EQ(AppVeltoLog, nullptr) << "the quit path releases the activity log";
    // The windows' icon is the program's own picture, at the sizes a desktop asks for.
    for (const int size : {16, 32, 48})
        EXPECT_EQ(AppEnvironment.applicationIcon.pixmap(size, size).size(), QSize(size, size)) << size;

    // The write test's traces and the stored resolution stay behind.
    EXPECT_EQ(GETREGISTRYINT(QStringLiteral("Access")), 1);
    // The same name is read from two places: GETREGISTRYINT looks under the application's key,
    // this line directly under the root path. The write test has to succeed in both.
    EXPECT_EQ(REGISTRYLOCALMACHINE().GETINT(RegistryRootPath, QStringLiteral("Access")), 1);
    EXPECT_EQ(VELTOGETSTRREGISTRYVALUE(QStringLiteral("Screen Resolution")),
              VELTOGETSCREENRESOLUTIONSTRING());
}

// The main window comes up behind the first dialog after the opening dialog
// (here a first start's new-version notice) once that dialog is painted, and
// not before it; a dialog answered before the window system showed it still
// leaves the main window up, maximized.
TEST_F(StartupTest, TheMainWindowComesUpBehindTheFirstDialogOnceThatIsPainted)
{
    // The handlers only record what they see and the checks follow after START. All four begin as
    // false, so a handler that never ran fails the test too.
    bool hiddenWhenTheNoticeCame = false;
    bool shownBehindThePaintedNotice = false;
    bool upAtTheLogIn = false;
    bool upAtTheRefusal = false;
    // Reads GOMAINWINDOW afresh on each call, because the main window does not exist yet when this
    // is defined.
    const auto mainWindowUp = [] { return GOMAINWINDOW && GOMAINWINDOW->isVisible() && GOMAINWINDOW->isMaximized(); };
    expectModal(clickButton(QMessageBox::Ok)); // the resolution warning
    expectModal(dismissOpeningDialog);
    expectModal([&](QDialog& notice) {
        // Taken first, before any waiting lets events through: the main window must already be
        // built at this point, but not shown.
        hiddenWhenTheNoticeCame = GOMAINWINDOW && !GOMAINWINDOW->isVisible();
        // The order matters: the notice is exposed first, then the main window comes up, and the
        // notice must still be visible after that. The first failing step ends the chain.
        shownBehindThePaintedNotice = QTest::qWaitForWindowExposed(&notice) && QTest::qWaitFor(mainWindowUp) &&
                                      notice.isVisible();
        return clickButton(QMessageBox::Ok)(notice);
    });
    expectModal([&](QDialog& dialog) {
        upAtTheLogIn = mainWindowUp();
        if (auto* login = qobject_cast<DLGSTARTUP*>(&dialog))
            QTest::mouseClick(login->OCCCANCELBUTTON, Qt::LeftButton);
        return dialog.result();
    });
    expectModal([&](QDialog& dialog) {
        upAtTheRefusal = mainWindowUp();
        return clickButton(QMessageBox::Ok)(dialog);
    });
    APP app;
    EXPECT_EQ(app.START(), 0);
    EXPECT_TRUE(hiddenWhenTheNoticeCame);
    EXPECT_TRUE(shownBehindThePaintedNotice);
    EXPECT_TRUE(upAtTheLogIn);
    EXPECT_TRUE(upAtTheRefusal);
}

// Asked to end while the notice comes up, before anything was painted: the
// program ends without the main window ever coming up.
TEST_F(StartupTest, AnEndBeforeTheFirstDialogIsPaintedNeverShowsTheMainWindow)
{
    // Built before the handlers, unlike in the tests above, because one of them calls it from
    // inside the dialog.
    APP app;
    // Turns null if the window is deleted, so the visibility check at the end cannot touch a freed
    // object.
    QPointer<QWidget> mainWindow;
    expectModal(clickButton(QMessageBox::Ok)); // the resolution warning
    expectModal(dismissOpeningDialog);
    expectModal([&](QDialog& notice) {
        mainWindow = GOMAINWINDOW;
        // From here no further dialog may come. No answer is queued for the log-in or a refusal,
        // and START returns 0 with the quit requested.
        app.endWithoutQuestions();
        return notice.result();
    });
    EXPECT_EQ(app.START(), 0);
    EXPECT_TRUE(app.quitRequested());
    ASSERT_FALSE(mainWindow.isNull());
    EXPECT_FALSE(mainWindow->isVisible());
    // Each queued answer was used, so the start did reach the notice and was not ended sooner.
    EXPECT_EQ(testenv::pendingModals(), 0);
}

TEST_F(StartupTest, UnwritableTempFolderAndSettingsGiveOneCombinedMessageAndNoQuitPath)
{
    // Temporary folder and settings fail together, yet a single answer is queued: both problems
    // have to arrive in one box.
    qputenv("TOLVARIN_TMPDIR", unusablePath("tmp").toLocal8Bit());
    qputenv("TOLVARIN_CONFIG_HOME", unusablePath("config").toLocal8Bit());
    expectModal(clickButton(QMessageBox::Ok));
    APP app;
    EXPECT_EQ(app.START(), 1);
    // This refusal comes before the quit path is involved, unlike the bad table class further
    // down, which returns 1 as well but goes through it.
    EXPECT_FALSE(app.quitRequested());

    ASSERT_EQ(testenv::shownModals().size(), 1);
    const QString shown = testenv::shownModals().first();
    EXPECT_TRUE(shown.startsWith(
        QStringLiteral("Προσοχή! Η εφαρμογή δεν επιτρέπεται να ξεκινήσει: Η εφαρμογή δεν "
                       "επιτρέπεται να ξεκινήσει διότι ανιχνεύθηκαν")))
        << shown.toStdString();
    const qsizetype folder = shown.indexOf(QStringLiteral("στο folder \""));
    const qsizetype registry = shown.indexOf(
        QStringLiteral("Registry Key \"HKEY_LOCAL_MACHINE\\SOFTWARE\\VeltoSW\""));
    // indexOf gives -1 for a missing text, so this proves the folder part is there. The next line
    // then proves both the presence of the registry part and its place after it.
    EXPECT_GT(folder, 0);
    EXPECT_GT(registry, folder);
    EXPECT_FALSE(shown.contains(QStringLiteral("ADO")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("επανεκκινήσετε την εφαρμογή.")));
}

// A settings file the program cannot take (one line without "=", or one too
// large to read): the start names it, with its line, before anything writes
// into it. "No" ends the start with the file as it was and no word of rights;
// "Yes" keeps it beside as "...damaged-<time>" and goes on with a new one.
struct DamagedSettingsCase {
    // Names the case in failure output through SCOPED_TRACE.
    const char* name;
    QByteArray text;
    // A part of the expected message, in UTF-8. It carries the reason, and where there is one, the
    // line number and the text of that line.
    const char* shown;
};

QByteArray fixtureText(const char* name)
{
    QFile file(testenv::fixturesDir() + QLatin1Char('/') + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

QByteArray tooLargeSettings()
{
    QByteArray text = "[General]\n";
    // Stops just past 3 MB, well over the 2.0 MB named in the message. Each key takes its number
    // from the size so far, so no two are alike: "[General]" and its line end are 10 bytes, giving
    // Grid10, then Grid2018.
    while (text.size() <= 3 * 1024 * 1024)
        text += "Grid" + QByteArray::number(text.size()) + "=" + QByteArray(2000, 'x') + "\n";
    return text;
}

TEST_F(StartupTest, ASettingsFileThatCannotBeReadIsNamedAndSetAsideOnlyWhenTheUserGoesOn)
{
    const DamagedSettingsCase cases[] = {
        {"line", "[General]\nStartUpDoctor=dword:1\nSmsProviderCaFile /home/a/ca.crt\n",
         "δεν διαβάζεται από τη γραμμή 3: δεν είναι ούτε όνομα=τιμή ούτε [ενότητα]:\n«SmsProviderCaFile /home/a/ca.crt»"},
        {"size", tooLargeSettings(), "MB, πάνω από τα 2.0 MB που διαβάζει η εφαρμογή."},
        // Read by QSettings, this one value held the start at full speed for good.
        {"a serialized Qt type", fixtureText("settings/region-of-a-billion-rectangles.conf"),
         "έχει στη γραμμή 3 τιμή γραμμένη ως τύπος της Qt (@…), που η εφαρμογή δεν διαβάζει: οι ρυθμίσεις της "
         "είναι κείμενα και αριθμοί:\n«Shape=@Variant("},
    };
    const QString file = AppPaths::settingsFile(QStringLiteral("TolvarinikoSQL"));
    const QString folder = QFileInfo(file).absolutePath();
    for (const DamagedSettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left, above all its set-aside file; the count of exactly one
        // such file below depends on it.
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        {
            // The inner block closes the file, so its whole content is on disk before the start
            // reads it.
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.text);
        }
        // The list of shown dialogs keeps growing over the cases, so each case counts from where
        // it began.
        const qsizetype before = testenv::shownModals().size();
        expectModal(clickButton(QMessageBox::No));
        {
            // The block ends this APP before the file is examined, so anything written while it is
            // destroyed would be noticed too.
            APP app;
            EXPECT_EQ(app.START(), 1);
        }
        ASSERT_EQ(testenv::shownModals().size(), before + 1);
        const QString shown = testenv::shownModals().last();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Προσοχή! Το αρχείο ρυθμίσεων δεν διαβάζεται: Το αρχείο "
                                                    "ρυθμίσεων \"") + file + QLatin1Char('"')))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.shown))) << shown.toStdString();
        // A damaged file must not be reported as missing permissions, which would send the user
        // looking in the wrong place.
        EXPECT_FALSE(shown.contains(QStringLiteral("δικαιώματα"))) << shown.toStdString();
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // Compared byte for byte, so even a rewrite with the same settings in another layout would
        // fail.
        EXPECT_EQ(kept.readAll(), c.text) << "the file is left as it was";
        kept.close();

        expectModal(clickButton(QMessageBox::Yes));
        // Runs only the access check this time, which is where the question is asked. It returns
        // true once the damaged file is out of the way.
        EXPECT_TRUE(VELTOUSERACCESSCHECK());
        const QStringList beside =
            QDir(folder).entryList({QFileInfo(file).fileName() + QStringLiteral(".damaged-*")}, QDir::Files);
        ASSERT_EQ(beside.size(), 1);
        QFile setAside(folder + QLatin1Char('/') + beside.first());
        ASSERT_TRUE(setAside.open(QIODevice::ReadOnly));
        // The set-aside copy still has the original bytes, so the user can recover settings from
        // it.
        EXPECT_EQ(setAside.readAll(), c.text);
        EXPECT_TRUE(testenv::shownModals().last().contains(beside.first())) << "the message says where it is kept";
        // The access check writes this value, so finding it shows that a readable new file has
        // taken the old name.
        EXPECT_EQ(GETREGISTRYINT(QStringLiteral("Access")), 1) << "the new file takes the start's values";
    }
}

// What the start left in the temporary folder, all the way down.
QStringList leftInTemporaryFolder()
{
    QStringList left;
    // Hidden and System are needed besides the ordinary entries: they bring in dot files as well
    // as sockets, pipes and broken links, which a plain listing leaves out.
    QDirIterator it(AppPaths::tempDir(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        left << QDir(AppPaths::tempDir()).relativeFilePath(it.next());
    return left;
}

// A start that ends at the connection dialog (a server that wants a password
// ~/.pgpass does not hold, the dialog left with Escape) leaves the temporary
// folder as empty as a start that ran.
TEST_F(StartupTest, AStartLeftAtTheConnectionDialogLeavesTheTemporaryFolderEmpty)
{
    if (!testenv::postgresAvailable())
        GTEST_SKIP() << "a server that asks for a password";
    qputenv("TOLVARIN_DSN", "TOLVARIN_PW");
    expectModal(clickButton(QMessageBox::Ok)); // the screen's resolution
    expectModal([](QDialog& connection) {        // the connection dialog, left with Escape
        EXPECT_NE(qobject_cast<DDODBCCONNECT*>(&connection), nullptr);
        // Shown and activated by the handler itself, because the key below must reach a focused
        // widget inside the dialog.
        connection.show();
        connection.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&connection] { return QApplication::activeWindow() == &connection; }));
        QWidget* focused = QApplication::focusWidget();
        EXPECT_TRUE(focused && focused->window() == &connection);
        // Without a focus widget the dialog gets the key directly. Escape is sent as a key, so
        // that the dialog's own way of leaving is what is tested.
        QTest::keyClick(focused ? focused : &connection, Qt::Key_Escape);
        // Confirms that the key really closed the dialog, before its result is passed on.
        EXPECT_FALSE(connection.isVisible());
        return connection.result();
    });
    expectModal(clickButton(QMessageBox::Ok)); // no connection
    APP app;
    EXPECT_EQ(app.START(), 1);
    // The environment belongs to the whole process, so the variable is removed before the final
    // check.
    qunsetenv("TOLVARIN_DSN");
    EXPECT_EQ(leftInTemporaryFolder(), QStringList()) << testenv::shownModals().join(QLatin1Char('\n')).toStdString();
}

// Another user of the computer holds a folder of the program's name in the
// shared temporary folder, open to all: the start refuses it, saying why,
// and puts nothing into it.
TEST_F(StartupTest, ATemporaryFolderAnotherUserHoldsIsRefusedWithItsReason)
{
    // Comes back empty when the test cannot create such a folder, in which case there is nothing
    // to test.
    const QString hostile = testenv::folderOfAnotherUser();
    if (hostile.isEmpty())
        GTEST_SKIP() << "a folder of another user is made by root";
    qputenv("TOLVARIN_TMPDIR", QFile::encodeName(hostile));
    expectModal(clickButton(QMessageBox::Ok));
    // Only one answer is queued, and one dialog is counted below: the start stops at this message.
    APP app;
    EXPECT_EQ(app.START(), 1);
    ASSERT_EQ(testenv::shownModals().size(), 1);
    const QString shown = testenv::shownModals().first();
    EXPECT_TRUE(shown.contains(QStringLiteral("- Ο φάκελος προσωρινών αρχείων \"") + hostile +
                               QStringLiteral("\" υπάρχει ήδη, αλλά δεν ανήκει μόνο στον τρέχοντα χρήστη")))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Register Controls"))) << shown.toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(hostile).constData(), &info), 0);
    // Owner and mode are read after the start, to show that the program did not try to take the
    // folder over.
    EXPECT_EQ(info.st_uid, 65534u);
    // The mask drops the file type and keeps the permission and special bits, so an added sticky
    // bit would be noticed as well.
    EXPECT_EQ(info.st_mode & 07777, 0777u);
    EXPECT_EQ(QDir(hostile).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(StartupTest, CombinedMessageInEnglishListsTheFailedChecksInOrder)
{
    GLFORCEENGLISH = true;
    // The trailing slash is deliberate: the message must name the folder as "/x/tmp", without it.
    AppEnvironment.tempFolder = QStringLiteral("/x/tmp/");
    AppEnvironment.requiredAdoVersion = QStringLiteral("2.8");
    // The problems are filled in by hand, so the wording is tested without a failing environment.
    // Only the flags set here may produce a paragraph; the registry one stays out.
    AccessProblems problems;
    problems.tempFolder = true;
    problems.ado = true;
    problems.adoVersionFound = QStringLiteral("2.10");
    const auto [title, text] = userAccessMessage(problems);
    EXPECT_EQ(title, QStringLiteral("Caution! The program is not allowed to start"));
    EXPECT_TRUE(text.contains(QStringLiteral("on the folder \"/x/tmp\". But the \"/x/tmp\" either")));
    // The folder comes before the ADO version, whatever the order in which the flags were set.
    EXPECT_LT(text.indexOf(QStringLiteral("/x/tmp")),
              text.indexOf(QStringLiteral("The ADO Connection installed is version 2.10. ")));
    EXPECT_FALSE(text.contains(QStringLiteral("Registry Key")));
}

TEST_F(StartupTest, FileAccessCheckModes)
{
    const QString folder = testenv::root() + QStringLiteral("/tmp");
    // Mode 0 takes a folder, with or without a trailing slash, and tests it by writing a file
    // there and erasing it again.
    EXPECT_TRUE(VELTOFILEACCESSCHECK(folder, 0));
    EXPECT_TRUE(VELTOFILEACCESSCHECK(folder + QStringLiteral("/"), 0));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Velto.Chk"))) << "the test file is erased";
    EXPECT_FALSE(VELTOFILEACCESSCHECK(unusablePath("check"), 0));

    const QString file = folder + QStringLiteral("/data.txt");
    // The temporary QFile creates an empty file and closes it at the end of the statement, which
    // is enough for the checks below.
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_TRUE(VELTOFILEACCESSCHECK(file, 1));
    EXPECT_TRUE(VELTOFILEACCESSCHECK(file, 2));
    EXPECT_TRUE(VELTOFILEACCESSCHECK(file, 3));
    // The same file passes modes 1 to 3, so the refusal comes from the number 4, not from the
    // file.
    EXPECT_FALSE(VELTOFILEACCESSCHECK(file, 4));
    // Mode 1 reports a missing file through its result alone, with no box; mode 3 below adds one.
    EXPECT_FALSE(VELTOFILEACCESSCHECK(folder + QStringLiteral("/missing.txt"), 1));
    // Mode 3 shows the system's reason in an information box.
    expectModal(clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOFILEACCESSCHECK(folder + QStringLiteral("/missing.txt"), 3));
    EXPECT_TRUE(testenv::shownModals().last().startsWith(QStringLiteral("Πληροφορία: ")));
}

TEST_F(StartupTest, InstallerMismatchShowsTheInstallerMessage)
{
    AppEnvironment.installerVersion.clear();
    EXPECT_TRUE(HASCORRECTINSTALLER(true)) << "no expected installer matches anything";

    AppEnvironment.installerVersion = QStringLiteral("Install28-2831j");
    expectModal(clickButton(QMessageBox::Ok));
    EXPECT_FALSE(HASCORRECTINSTALLER(true));
    EXPECT_TRUE(testenv::shownModals().last().startsWith(
        QStringLiteral("Προσοχή!: Η εφαρμογή απαιτεί τον installer Install28-2831j, ενώ "
                       "εγκατεστημένος είναι ο ΑΓΝΩΣΤΟ.")));
    // The same mismatch with false gives the same answer but no message, so no dialog answer is
    // queued for it.
    EXPECT_FALSE(HASCORRECTINSTALLER(false));
    AppEnvironment.installerVersion.clear();
}

TEST_F(StartupTest, ScreenResolutionWarningThresholds)
{
    // An empty title means no warning. 1024 x 600 is still accepted and one pixel less in height
    // is not, so the limits themselves are allowed.
    EXPECT_TRUE(screenResolutionWarning(QSize(1024, 600)).first.isEmpty());
    EXPECT_FALSE(screenResolutionWarning(QSize(1024, 599)).first.isEmpty());
    GLFORCEENGLISH = true;
    // The height of 1200 is ample, but the width of 800 is below 1024: either side alone is enough
    // for the warning.
    const auto [title, text] = screenResolutionWarning(QSize(800, 1200));
    EXPECT_EQ(title, QStringLiteral("Caution"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Your screen resolution is 800 x 1200\r")));
}

TEST_F(StartupTest, ChangedResolutionStoresTheNewOne)
{
    VELTOSETSTRREGISTRYVALUE(QStringLiteral("Screen Resolution"), QStringLiteral("1024 x 768"));
    // "1024 x 768" differs from the harness's screen. The call has to store the real size, or each
    // later start would find a change again.
    CHECKWINDOWSPOSITION();
    EXPECT_EQ(VELTOGETSTRREGISTRYVALUE(QStringLiteral("Screen Resolution")),
              VELTOGETSCREENRESOLUTIONSTRING());
}

TEST_F(StartupTest, BackupDaysFromTheRegistry)
{
    APP app;
    app.APPLOADFROMREGISTRY();
    EXPECT_EQ(AppSettings.backupDays, 3);
    // Stored after the first load. The second load must read the registry again and replace the
    // default of 3.
    VELTOSETINTREGISTRYVALUE(QStringLiteral("SQLBackupDays"), 7);
    app.APPLOADFROMREGISTRY();
    EXPECT_EQ(AppSettings.backupDays, 7);
}

TEST_F(StartupTest, DatesAndNumbersFollowTheRuntimeDefaults)
{
    applyRuntimeSettings(QDate(2026, 6, 1));
    // The day is passed in so that the result does not depend on the clock: 2026 less 80 gives
    // 1946. Two-digit years fall into the hundred years from there, so 50 becomes 1950, while 30,
    // being below 46, becomes 2030.
    EXPECT_EQ(AppRuntime.epoch, 1946);
    EXPECT_EQ(parseAppDate(QStringLiteral("01-02-30")), QDate(2030, 2, 1));
    EXPECT_EQ(parseAppDate(QStringLiteral("01-02-50")), QDate(1950, 2, 1));
    EXPECT_EQ(parseAppDate(QStringLiteral("20-01-2016")), QDate(2016, 1, 20));
    // A day the month does not have makes the whole date invalid; it is not carried over into
    // March.
    EXPECT_FALSE(parseAppDate(QStringLiteral("31-02-2016")).isValid());
    EXPECT_EQ(formatAppDate(QDate(2016, 1, 5)), QStringLiteral("05-01-2016"));
    // An invalid date is formatted as an empty text.
    EXPECT_EQ(formatAppDate(QDate()), QString());

    AppRuntime.decimalSeparator = QLatin1Char(',');
    AppRuntime.thousandsSeparator = QLatin1Char('.');
    // Two decimals are filled up, so .5 becomes ",50", and the sign stays outside the groups of
    // three. With 0 decimals, as below, no separator is written at all.
    EXPECT_EQ(formatAppNumber(-1234567.5, 2), QStringLiteral("-1.234.567,50"));
    EXPECT_EQ(formatAppNumber(12, 0), QStringLiteral("12"));
}

TEST_F(StartupTest, DocumentDialogAsksTheApplicationByName)
{
    APP app;
    QVariant answer;
    // The method is found by its name at run time, so renaming it or changing its return type
    // would still compile; the call would just return false. Hence the assertion.
    ASSERT_TRUE(QMetaObject::invokeMethod(&app, "GETDOCDIALOGINFOSECURITY",
                                          Q_RETURN_ARG(QVariant, answer)));
    EXPECT_EQ(answer.toList(), (QVariantList{false, false}));
    ASSERT_TRUE(QMetaObject::invokeMethod(&app, "GETDOCDIALOGINFOSUGGEST",
                                          Q_RETURN_ARG(QVariant, answer)));
    EXPECT_EQ(answer.toList(), QVariantList{false});
    ASSERT_TRUE(QMetaObject::invokeMethod(&app, "GETDOCDIALOGINFOUSER",
                                          Q_RETURN_ARG(QVariant, answer)));
    // value(0) also gives an invalid variant for an empty list, so this does not say whether the
    // list has an entry.
    EXPECT_FALSE(answer.toList().value(0).isValid()) << "nobody has logged in";
}

// --- class tree -----------------------------------------------------------------

class ProbeWindow : public QWidget {
public:
    // The owner handed to ClassRegistry::create arrives here and becomes the widget's parent,
    // which also deletes it.
    explicit ProbeWindow(QWidget* owner) : QWidget(owner) {}
};

// The class registry is shared by the whole process, so the entries a test adds are remembered and
// taken out again afterwards.
class ClassTreeTest : public testing::Test {
protected:
    void add(const char* name, const char* base)
    {
        // The real table base classes register themselves.
        if (ClassRegistry::contains(name))
            return;
        ASSERT_TRUE(ClassRegistry::add(name, base));
        // Reached only for names this test registered itself, so TearDown leaves the real classes
        // in place.
        m_added << name;
    }
    void TearDown() override
    {
        for (const QString& name : m_added)
            ClassRegistry::remove(name);
    }
    QStringList m_added;
};

TEST_F(ClassTreeTest, NamesEveryTableClassThatSkipsTheBaseClass)
{
    add("SQLTABLE", "");
    add("VELTOSQLTABLE", "SQLTABLE");
    add("GOODTABLE", "VELTOSQLTABLE");
    // False means nothing was found. Neither the root nor the required base class is reported for
    // itself, and GOODTABLE descends from the latter.
    EXPECT_FALSE(VELTOINHERITANCECHECKER("SQLTABLE", "VELTOSQLTABLE"));

    add("BADONE", "SQLTABLE");
    expectModal(clickButton(QMessageBox::Ok));
    EXPECT_TRUE(VELTOINHERITANCECHECKER("SQLTABLE", "VELTOSQLTABLE"));
    // Descends from SQLTABLE only through BADONE. It never passes VELTOSQLTABLE, so it is reported
    // too, although its direct parent is not the root.
    add("BADTWO", "BADONE");
    expectModal(clickButton(QMessageBox::Ok));
    EXPECT_TRUE(VELTOINHERITANCECHECKER("SQLTABLE", "VELTOSQLTABLE"));
    ASSERT_EQ(testenv::shownModals().size(), 2);
    EXPECT_EQ(testenv::shownModals().at(0),
              "Προσοχή: Η παρακάτω κλάση δεν είναι INHERIT FROM VELTOSQLTABLE : \n\nBADONE\n\n"
              "Παρακαλούμε, επικοινωνήστε με την VELTO Α.Ε.");
    // The wording changes with the number of classes: singular for BADONE alone, plural with a
    // comma-separated list for two.
    EXPECT_TRUE(testenv::shownModals().at(1).contains("Οι παρακάτω κλάσεις δεν είναι"));
    EXPECT_TRUE(testenv::shownModals().at(1).contains("\n\nBADONE, BADTWO\n\n"));

    // The third argument lists exceptions, separated by commas and matched without regard to case.
    // With both classes excused the answer is false and no box appears.
    EXPECT_FALSE(VELTOINHERITANCECHECKER("SQLTABLE", "VELTOSQLTABLE", "badone,badtwo"));
}

TEST_F(ClassTreeTest, StartupStopsThroughTheQuitPathOnABadTableClass)
{
    add("SQLTABLE", "");
    add("BADONE", "SQLTABLE");
    expectModal(clickButton(QMessageBox::Ok)); // screen warning
    expectModal(clickButton(QMessageBox::Ok)); // class tree
    APP app;
    EXPECT_EQ(app.START(), 1);
    // The return value is 1, as for a failed environment check, but here the quit path has been
    // used. Only two dialogs are answered, so the start stops before the opening dialog.
    EXPECT_TRUE(app.quitRequested());
    EXPECT_TRUE(testenv::shownModals().last().contains("BADONE"));
}

TOLVARIN_REGISTER_CLASS(ProbeWindow, QWidget, QWidget)

TEST_F(ClassTreeTest, CreatesRegisteredClassesByNameOnly)
{
    QWidget owner;
    // Written in lower case to show that the lookup ignores case. The owner passed in becomes the
    // parent and deletes the new window with itself.
    QObject* made = ClassRegistry::create("probewindow", &owner);
    // dynamic_cast, because ProbeWindow has no Q_OBJECT and qobject_cast needs it.
    ASSERT_NE(dynamic_cast<ProbeWindow*>(made), nullptr);
    EXPECT_EQ(made->parent(), &owner);
    EXPECT_EQ(ClassRegistry::create("NoSuchWindow", &owner), nullptr);
    // A name already registered is refused; the first entry is not replaced.
    EXPECT_FALSE(ClassRegistry::add("ProbeWindow", "QWidget"));
}

// --- the event hook ----------------------------------------------------------------

TEST(BeforeDispatch, CtrlF12ReachesTheWindowWhileTheConsoleIsOff)
{
    APP app;
    // Installed on the application object, the filter sees events before the widget they are meant
    // for, so it could swallow the key.
    qApp->installEventFilter(&app);
    struct KeyCounter : QWidget {
        int f12 = 0;
        // The comparison adds 1 for F12 and 0 for any other key, so the Ctrl press sent first does
        // not count.
        void keyPressEvent(QKeyEvent* e) override { f12 += e->key() == Qt::Key_F12; }
    } window;
    window.show();
    QTest::keyPress(&window, Qt::Key_Control);
    QTest::keyPress(&window, Qt::Key_F12, Qt::ControlModifier);
    // Exactly one: the filter neither kept the key back nor passed it on twice.
    EXPECT_EQ(window.f12, 1);
    qApp->removeEventFilter(&app);
}

} // namespace

namespace {
// Global because Qt takes the message handler as a plain function, which cannot carry data of its
// own.
QStringList g_messages;
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& text) { g_messages << text; }
} // namespace

TEST(StartupTrace, WritesNothingUnlessItsCategoryIsSwitchedOn)
{
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    // Traced while the category is still off, so this text must be missing from the result.
    traceStartupStep("FIRST");
    QLoggingCategory::setFilterRules(QStringLiteral("tolvarin.startup.info=true"));
    traceStartupStep("SECOND");
    // Filter rules and message handler apply to the whole process. Both are put back before the
    // check, so that a failure there leaves nothing switched.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_messages, QStringList{QStringLiteral("start-up step: SECOND")});
}
