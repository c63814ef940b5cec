// The online update as the user meets it, against an FTP server on 127.0.0.1
// with archives signed by a key made for the test: the first stage in the
// running program, the second in the copy it starts, the database backed up
// and upgraded on both servers, refusals that leave the old build whole, and
// a kill during the swap.
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

#include "common/SqlDataSources.h"
#include "common/TestApplication.h"
#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/InternetAccess.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"
#include "core/RuntimeDefaults.h"
#include "core/StepWatch.h"
#include "core/SystemFunctions.h"
#include "dialogs/ProgressBars.h"
#include "fixtures/FakeHttpServer.h"
#include "maintenance/AdministratorLogin.h"
#include "platform/files/FolderSwap.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/settings/AppPaths.h"
#include "sql/BackupFolder.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SchemaScripts.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlStartup.h"
#include "update/OnlineUpdateDialog.h"
#include "update/OnlineUpdateLaunch.h"
#include "support/SupportPassword.h"
#include "update/UpdateFixtures.h"
#include "update/VeltoFtp.h"

using namespace updatetest;
using testenv::expectModal;

namespace {

// A message box answered with `button` after checking that its text holds `part`.
std::function<int(QDialog&)> box(const QString& part, QMessageBox::StandardButton button = QMessageBox::Ok) {
    // Captured by value, because the handler runs long after box() has returned.
    return [part, button](QDialog& dialog) {
        const QString text = static_cast<QMessageBox&>(dialog).text();
        // The expected part goes through messageTextForScreen too, so tests can give it in the
        // form the program's messages are written in.
        EXPECT_TRUE(text.contains(messageTextForScreen(part))) << "expected «" << part.toStdString() << "» in: " << text.toStdString();
        return testenv::clickButton(button)(dialog);
    };
}

// The steps dialog runs by itself once shown; this waits until it has ended.
std::function<int(QDialog&)> watchRun(QStringList* rows = nullptr) {
    // The list behind rows is filled when the dialog ends, so it must outlive the run. Null means
    // the caller does not want the rows.
    return [rows](QDialog& dialog) {
        // The cast is unchecked: this handler must be queued at the place where the steps dialog
        // opens.
        auto& steps = static_cast<DLGONLINEUPDATE&>(dialog);
        // qWaitFor keeps handling events, so the steps, and the boxes they open on top, go on
        // while this handler waits, for two minutes at the longest.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 120000));
        // Each row becomes its state, a blank and its text, so tests look for "1 " on a finished
        // step and "-1 " on one this stage did not reach.
        if (rows)
            for (int row = 0; row < DLGONLINEUPDATE::RowCount; ++row)
                *rows << QString::number(steps.stepState(row)) + QLatin1Char(' ') + steps.stepText(row);
        // Every row reads whole on its line, a long path shortened in its
        // middle; the whole text is its tool tip.
        for (const QLabel* row : dialog.findChildren<QLabel*>(QRegularExpression(QStringLiteral("^TEXT_")))) {
            EXPECT_LE(row->fontMetrics().horizontalAdvance(row->text()), row->contentsRect().width())
                << row->text().toStdString();
            const QString whole = row->toolTip();
            // A text that differs from its tool tip was shortened: it must hold the ellipsis
            // character (0x2026) and still end in the same eight characters.
            if (row->text() != whole) {
                EXPECT_TRUE(row->text().contains(QChar(0x2026))) << row->text().toStdString();
                EXPECT_EQ(row->text().right(8), whole.right(8)) << "the path's end shows";
            }
        }
        // The dialog has closed itself by now, so its own result is handed on rather than a
        // made-up one.
        return dialog.result();
    };
}

// Sets up two installed folders, both build 115. The first stage runs from m_program; the second
// runs from m_copy and replaces m_program. Server, trusted key and internet check all point at
// local fixtures through registry values.
class OnlineUpdateTest : public testing::Test {
protected:
    void SetUp() override {
        // Gives the program build 115, the number that the published archives are compared with,
        // and the date that the first question shows as 20-01-2016.
        AppSettings.programVersion = QStringLiteral("3.01.0115");
        AppSettings.versionDate = QDate(2016, 1, 20);
        AppSettings.sqlStorage = true;
        m_program = testenv::root() + QStringLiteral("/opt/Tolvarin");
        m_copy = testenv::root() + QStringLiteral("/copy");
        install(m_program, buildEntries(115));
        install(m_copy, buildEntries(115));
        m_server = std::make_unique<FakeFtpServer>(testenv::root() + QStringLiteral("/ftp"));
        ASSERT_TRUE(m_server->running()) << m_server->errors().toStdString();
        // Can be stored only once the server runs, because the port is asked from it.
        VELTOSETSTRREGISTRYVALUE(QStringLiteral("UpdateServerHost"),
                                 QStringLiteral("127.0.0.1:%1").arg(m_server->port()));
        VELTOSETSTRREGISTRYVALUE(QStringLiteral("UpdateServerUser"), QStringLiteral("update"));
        ASSERT_TRUE(setUpdateServerPassword(QStringLiteral("s3cret")));
        VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(FTP_CA_FILE_VALUE), FakeFtpServer::certificateFile());
        // Archives that publish() signs with m_key are accepted because its public half is the
        // trusted key here.
        VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(UPDATE_PUBLIC_KEY_VALUE), QString::fromLatin1(m_key.publicPem()));
        // The internet check asks the local HTTP fixture. An emptied address makes the program
        // report that there is no internet access.
        VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(INTERNET_CHECK_ADDRESS_VALUE), m_internet.url().toString());
        backupfolder::store(testenv::root() + QStringLiteral("/backups/"));
        QDir().mkpath(testenv::root() + QStringLiteral("/backups"));
        // A global that outlives the test, so it is set here and again in TearDown.
        GLCONTINUE = true;
    }
    void TearDown() override {
        AppSettings = ApplicationSettings{};
        GLCONTINUE = true;
    }

    QString log() const { return QString::fromUtf8(readFile(AppPaths::dataDir() + QStringLiteral("/VeltoUpdateLog.txt"))); }
    // The form in which the first stage passes its work to the copy: /UPDATE, the two builds and
    // the folder to replace with its closing slash, for example /UPDATE 115 120
    // <root>/opt/Tolvarin/.
    QStringList detectArguments(int from = 115, int to = 120) const {
        return {QStringLiteral("/UPDATE"), QString::number(from), QString::number(to), m_program + QLatin1Char('/')};
    }
    UpdateProgram copy() const { return {m_copy + QLatin1Char('/'), kProgramName}; }
    // The second stage without the start-up's log-in, as its dialog runs it.
    void runDetect(const QStringList& arguments) {
        // The flag true selects the second stage, false the first. POSTINIT does the whole run
        // before it returns, so the handlers for its boxes must be queued earlier.
        DLGONLINEUPDATE dialog(nullptr, true, copy());
        dialog.POSTINIT(arguments);
    }
    // Every file of a folder with its bytes.
    static QMap<QString, QByteArray> filesOf(const QString& folder) {
        QMap<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Keys are relative to the folder, so two installations can be compared. The folder
            // must be given in the same form on both sides: /a/x is "x" under "/a/" but "/x" under
            // "/a".
            files.insert(path.mid(folder.size()), readFile(path));
        }
        return files;
    }

    testenv::TestApplication m_app;
    SigningKey m_key;
    // Built with the fixture, so its address is known when SetUp stores it.
    FakeHttpServer m_internet = FakeHttpServer::answering({}, "ok", "200 OK", true);
    // A pointer, so that a test can put a server with other options in its place.
    std::unique_ptr<FakeFtpServer> m_server;
    QString m_program;
    QString m_copy;
};

TEST_F(OnlineUpdateTest, TheFirstStageFindsTheNewestBuildAsksCopiesAndStartsTheCopy) {
    // Archives are now looked for as Xy_<build>.Zip instead of <build>.Zip.
    VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(UPDATE_FILE_PREFIX_VALUE), QStringLiteral("Xy_"));
    // 120 is published between the other two, so the highest number has to win and not the latest
    // upload.
    for (int build : {118, 120, 119})
        publish(*m_server, QStringLiteral("Xy_%1.Zip").arg(build), makeZip(buildEntries(build)), build, m_key);
    // Contains "Xy_900.Zip" but does not begin with the prefix. Were it matched anywhere in the
    // name, 900 would beat 120 and the question below would fail.
    m_server->put(QStringLiteral("Download/AXy_900.Zip"), "another edition's");
    const QString started = testenv::root() + QStringLiteral("/started.log");
    // The started copy inherits this variable and writes its path and arguments to the file.
    qputenv("TOLVARIN_STARTED_LOG", started.toUtf8());
    // A temporary folder as deep as a user's may be: the steps dialog names it.
    qputenv("TOLVARIN_TMPDIR", QFile::encodeName(testenv::root() + QStringLiteral("/home/a user of the practice/"
                                                                                  ".cache/temporary files")));

    QStringList rows;
    // Answers are used in the order the boxes open: the question, the steps, the restart notice.
    expectModal(box(QStringLiteral("από την έκδοση 115 ( 20-01-2016 ) στην έκδοση 120."), QMessageBox::Yes));
    expectModal(watchRun(&rows));
    expectModal(box(QStringLiteral("Θα γίνει επανεκκίνηση της εφαρμογής")));
    {
        DLGONLINEUPDATE dialog(nullptr, false, {m_program + QLatin1Char('/'), kProgramName});
        dialog.POSTINIT();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Velto Online Update from Ver 115 to Ver 120"));
    }
    // Safe to remove straight away for the copy, since a started process has its own environment.
    qunsetenv("TOLVARIN_STARTED_LOG");
    EXPECT_TRUE(m_app.quitRequested()) << "the program gives way to its copy";
    // The first stage ends with the copying of the files; the download row after it must still be
    // untouched.
    for (int row = 0; row <= DLGONLINEUPDATE::CopyFiles; ++row)
        EXPECT_TRUE(rows.at(row).startsWith(QStringLiteral("1 "))) << rows.at(row).toStdString();
    EXPECT_TRUE(rows.at(DLGONLINEUPDATE::DownloadProgram).startsWith(QStringLiteral("-1 ")));

    // The copy lies in the user's private temporary folder and was started
    // with the update arguments, the folder as it is written.
    const QDir root(AppPaths::tempDir() + QStringLiteral("/VELTO UPDATE"));
    const QStringList copies = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(copies.size(), 1);
    // Build being left, date and time, for example VARUDOZE_115_DATE_20-01-2016_TIME_093000.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^VARUDOZE_115_DATE_\\d\\d-\\d\\d-\\d{4}_TIME_\\d{6}$"))
                    .match(copies.first())
                    .hasMatch())
        << copies.first().toStdString();
    const QString copyFolder = root.filePath(copies.first()) + QLatin1Char('/');
    // Masks the two read bits that must be off, for the group and for others.
    EXPECT_EQ(QFileInfo(copyFolder).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    // Both folders end in a slash, so the relative names agree.
    EXPECT_EQ(filesOf(copyFolder), filesOf(m_program + QLatin1Char('/')));
    // The copy runs on its own and may not have written yet when POSTINIT returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !readFile(started).isEmpty(); }, 10000));
    // The line holds the program's path, a bar, and then each argument closed by a bar.
    EXPECT_EQ(QString::fromUtf8(readFile(started)).trimmed(),
              copyFolder + kProgramName + QStringLiteral("|/UPDATE|115|120|") + m_program + QStringLiteral("/|"));

    const QString text = log();
    EXPECT_TRUE(text.contains(QStringLiteral("Update from Ver 115 to Ver 120\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Files copied to : ") + copyFolder)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Update procedure"))) << "the second stage closes the record";
    EXPECT_EQ(QFileInfo(AppPaths::dataDir() + QStringLiteral("/VeltoUpdateLog.txt")).permissions() &
                  (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              0);
}

// Runs the search against four contents of the download folder and then without internet access. A
// name without a number is no build, 114 is below the running 115, and 115 itself brings the
// reinstall question.
TEST_F(OnlineUpdateTest, TheFirstStageSaysWhenThereIsNothingNewer) {
    struct Case {
        QStringList files;
        QString message;
        bool asked; // the reinstall question (answered No)
    };
    const Case cases[] = {
        {{}, QStringLiteral("Δεν υπάρχει on-line αρχείο της μορφής xxx.Zip"), false},
        {{QStringLiteral("latest.Zip")}, QStringLiteral("Δεν υπάρχει on-line αρχείο"), false},
        {{QStringLiteral("114.Zip")}, QStringLiteral("Είστε ήδη αναβαθμισμένοι στην τρέχουσα έκδοση 115."), false},
        {{QStringLiteral("115.Zip")}, QStringLiteral("Θέλετε να επανεγκαταστήσετε την τρέχουσα έκδοση ;\r\n( Εχετε"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Starts each case from an empty folder, or an archive of the case before would still be
        // found.
        QDir(m_server->root() + QStringLiteral("/Download")).removeRecursively();
        QDir().mkpath(m_server->root() + QStringLiteral("/Download"));
        // One byte is enough as content: none of these cases gets as far as a download, so the
        // name decides.
        for (const QString& file : c.files)
            m_server->put(QStringLiteral("Download/") + file, "x");
        expectModal(box(c.message, c.asked ? QMessageBox::No : QMessageBox::Ok));
        DLGONLINEUPDATE dialog(nullptr, false, {m_program + QLatin1Char('/'), kProgramName});
        dialog.POSTINIT();
        EXPECT_FALSE(dialog.isVisible());
        // A handler left over means an expected box never opened, and it would answer a box of the
        // next case.
        EXPECT_EQ(testenv::pendingModals(), 0);
    }
    // Without internet access the search is not even tried.
    VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(INTERNET_CHECK_ADDRESS_VALUE), QString());
    expectModal(box(QStringLiteral("Δεν έχετε πρόσβαση στο internet")));
    DLGONLINEUPDATE dialog(nullptr, false, {m_program + QLatin1Char('/'), kProgramName});
    dialog.POSTINIT();
    EXPECT_FALSE(m_app.quitRequested());
    // One log-in for each of the four cases; the fifth run stopped before it reached the server.
    EXPECT_TRUE(m_server->commands().filter(QStringLiteral("USER")).size() == 4);
}

// The second stage on both servers: backup first, the new build's scripts,
// then the swap.
class OnlineUpdateDatabaseTest : public OnlineUpdateTest, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        // The base comes first, because it sets up the folders, the server and the settings that
        // the lines below add to.
        OnlineUpdateTest::SetUp();
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        AppSettings.dataSourceName = QString::fromStdString(GetParam());
        // This data source logs in with a role that has a password; the others go without.
        if (GetParam() == "TOLVARIN_PW")
            AppSettings.sqlLoginPassword = testenv::passwordRolePassword();
        m_scoped = std::make_unique<ScopedAppSqlConnection>(AppSettings.dataSourceName);
        ASSERT_TRUE(m_scoped->isOpen());
        ASSERT_TRUE(VELTOSQLAUTOUPDATE(db()).upgradeSchema().ok);
        AppSqlDatabaseName = QStringLiteral("PRACTICE");
        // Read after the upgrade, so m_level + 1 is the first level the running program does not
        // have.
        m_level = VELTOSQLAUTOUPDATE(db()).installedLevel();
        // The new build's scripts: the program's own and one level more.
        m_scripts = testenv::root() + QStringLiteral("/new-schema");
        // Both dialects are written, so the same archive serves whichever server the parameter
        // names.
        for (const QString& dialect : {QStringLiteral("sqlite"), QStringLiteral("postgresql")}) {
            const QDir own(QStringLiteral(":/schema/") + dialect);
            QDir().mkpath(m_scripts + QLatin1Char('/') + dialect);
            // The program's own scripts come from its Qt resources and are copied to disk, from
            // where they go into the archive.
            for (const QString& name : own.entryList(QDir::Files))
                ASSERT_TRUE(QFile::copy(own.filePath(name), m_scripts + QLatin1Char('/') + dialect + QLatin1Char('/') + name));
            // Pads the level to four digits: level 7 gives 0007.sql.
            QFile probe(m_scripts + QLatin1Char('/') + dialect + QStringLiteral("/%1.sql").arg(m_level + 1, 4, 10, QLatin1Char('0')));
            ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
            // This table is the trace of the new script: it exists only if the update got as far
            // as running it.
            probe.write("CREATE TABLE UpdateProbe (Id INTEGER);\n");
        }
        m_admin = testenv::makeAdministrator(m_app);
    }
    void TearDown() override {
        // Clears the script root, so that no later test takes its scripts from this one's folder.
        SchemaScripts::setRoot(QString());
        m_scoped.reset();
        OnlineUpdateTest::TearDown();
    }
    odbc::Connection& db() { return *appSqlConnection(); }
    bool tableExists(const QString& table) {
        // The query takes the table's name as a parameter; a null first value means it found
        // nothing.
        return !odbc::firstValue(db(), appSqlDialect().tableExistsQuery(), {table}).isNull();
    }

    std::unique_ptr<ScopedAppSqlConnection> m_scoped;
    testenv::Administrator m_admin;
    QString m_scripts;
    int m_level = 0;
};

TEST_P(OnlineUpdateDatabaseTest, TheSecondStageBacksUpUpgradesAndSwapsInTheNewBuild) {
    publish(*m_server, QStringLiteral("120.Zip"), makeZip(buildEntries(120, QStringLiteral("RT-1"), m_scripts)), 120,
            m_key);
    QStringList rows;
    // The log-in comes first because this test enters by the program's start-up; runDetect() would
    // skip it.
    expectModal(testenv::typeLogin(m_admin.user, m_admin.password));
    expectModal(watchRun(&rows));
    expectModal(box(QStringLiteral("Η διαδικασία αναβάθμισης ολοκληρώθηκε με επιτυχία"), QMessageBox::No));
    expectModal(box(QStringLiteral("από την έκδοση 115 στην έκδοση 120 επιτυχώς.")));
    // True tells the start-up that the arguments were for an update and have been dealt with, so
    // the normal start must not go on.
    EXPECT_TRUE(VELTOONLINEUPDATEDETECTATSTART(nullptr, detectArguments(), copy()));
    EXPECT_EQ(testenv::pendingModals(), 0);
    EXPECT_TRUE(m_app.quitRequested());
    EXPECT_FALSE(AppOnlineUpdate);

    // After the swap the new build stands under the program's name and the old one beside it as
    // _OLD; the working folder _Updating is gone.
    EXPECT_EQ(startProgram(m_program), QStringLiteral("build 120"));
    EXPECT_EQ(startProgram(m_program + QStringLiteral("_OLD")), QStringLiteral("build 115"));
    EXPECT_FALSE(QFileInfo::exists(m_program + QStringLiteral("_Updating")));
    // The archive brought exactly one script more than the program had.
    EXPECT_EQ(VELTOSQLAUTOUPDATE(db()).installedLevel(), m_level + 1);
    EXPECT_EQ(VELTOSQLAUTOUPDATE(db()).installedBuild(), 120) << "the new build's";
    EXPECT_TRUE(tableExists(QStringLiteral("UpdateProbe")));

    // The backup was taken before the script, into the workstation's folder.
    const QStringList backups = QDir(testenv::root() + QStringLiteral("/backups"))
                                    .entryList({QStringLiteral("PRACTICE_UPD_115_TO_120_*.Bak")}, QDir::Files);
    ASSERT_EQ(backups.size(), 1);
    const QString text = log();
    // The log is written as the work goes on, so the place of a line in it gives the order of the
    // steps.
    EXPECT_LT(text.indexOf(QStringLiteral("SQL Backup File : ")), text.indexOf(QStringLiteral("SQL Scripts executed")));
    EXPECT_TRUE(text.contains(QStringLiteral("Update procedure completed SUCCESSFULLY"))) << text.toStdString();
    // For this data source the backup file is also searched for the new table's name, which cannot
    // be in a backup taken before the script ran.
    if (GetParam() == "TOLVARIN") {
        EXPECT_FALSE(readFile(testenv::root() + QStringLiteral("/backups/") + backups.first()).contains("UpdateProbe"));
    }
    EXPECT_TRUE(rows.at(DLGONLINEUPDATE::Backup).contains(backups.first())) << rows.join('\n').toStdString();
    // The archive's runtime is the one already installed, so this step has nothing to fetch and
    // still counts as done.
    EXPECT_TRUE(rows.at(DLGONLINEUPDATE::DownloadInstaller).startsWith(QStringLiteral("1 Λήψη του αρχείου installer - Είναι ενημερωμένος στην έκδοση RT-1")));
    for (int row = DLGONLINEUPDATE::DownloadProgram; row < DLGONLINEUPDATE::RowCount; ++row)
        EXPECT_TRUE(rows.at(row).startsWith(QStringLiteral("1 "))) << rows.at(row).toStdString();
}

// The update must stop at the backup, whether the user cancels it or it fails: the schema level
// stays, the probe table is not made and the program still starts as build 115.
TEST_P(OnlineUpdateDatabaseTest, AFailedOrCancelledBackupStopsTheUpdateBeforeAnyScript) {
    publish(*m_server, QStringLiteral("120.Zip"), makeZip(buildEntries(120, QStringLiteral("RT-1"), m_scripts)), 120,
            m_key);
    // No folder kept for the workstation: the folder dialog asks, and is cancelled.
    backupfolder::store(QString());
    // Queued first because the steps dialog opens first and stays; the folder dialog and the
    // notice then open on top of it.
    expectModal(watchRun());
    expectModal(testenv::closeBox());
    expectModal(box(QStringLiteral("διακόπηκε από τον χρήστη.")));
    runDetect(detectArguments());
    EXPECT_EQ(VELTOSQLAUTOUPDATE(db()).installedLevel(), m_level);
    EXPECT_EQ(startProgram(m_program), QStringLiteral("build 115"));
    EXPECT_FALSE(QFileInfo::exists(m_program + QStringLiteral("_Updating")));

    // A folder that cannot take the backup: the failure says so and nothing changes.
    backupfolder::store(testenv::root() + QStringLiteral("/no/such/folder/"));
    expectModal(watchRun());
    // Two boxes follow a failure: the first gives the cause, the second says that the update as a
    // whole failed.
    expectModal(box(QStringLiteral("Απέτυχε το  backup της βάσης δεδομένων")));
    expectModal(box(QStringLiteral("Υπήρξε πρόβλημα. Η εφαρμογή απέτυχε να αναβαθμιστεί")));
    runDetect(detectArguments());
    EXPECT_EQ(VELTOSQLAUTOUPDATE(db()).installedLevel(), m_level);
    EXPECT_FALSE(tableExists(QStringLiteral("UpdateProbe")));
    EXPECT_EQ(startProgram(m_program), QStringLiteral("build 115"));
    EXPECT_TRUE(log().contains(QStringLiteral("SQL Backup File FAILED : ")));
}

INSTANTIATE_TEST_SUITE_P(Servers, OnlineUpdateDatabaseTest, testing::ValuesIn(testenv::passwordDataSources()),
                         testenv::dataSourceTestName);

TEST_F(OnlineUpdateTest, AnArchiveThatIsNotTheMakersLeavesTheOldBuildWhole) {
    // With SQL storage off the second stage runs without a backup or scripts, so this fixture
    // needs no connection.
    AppSettings.sqlStorage = false;
    // Names and bytes of the installed build; after each refusal the folder must match this
    // exactly.
    const QMap<QString, QByteArray> before = filesOf(m_program);
    // tamper says what publish() spoils after the archive is made, entries what the archive holds,
    // and message a part of the reason shown to the user.
    struct Case {
        const char* what;
        QList<ZipEntry> entries;
        Tamper tamper;
        const char* message;
    };
    const Case cases[] = {
        {"tampered archive", buildEntries(120), Tamper::ArchiveChanged, "SHA-256"},
        {"wrong signature", buildEntries(120), Tamper::OtherKey, "signature"},
        {"manifest of another archive", buildEntries(120), Tamper::OtherFile, "Other_1.Zip"},
        {"entry ../x", buildEntries(120) + QList<ZipEntry>{{QStringLiteral("../x"), "outside"}}, Tamper::None,
         "refused entry: ../x"},
        {"no program file", {{QStringLiteral("readme.txt"), "only this"}}, Tamper::None, "no program file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file name stays the same in each case, so the new archive takes the place of the one
        // before.
        publish(*m_server, QStringLiteral("120.Zip"), makeZip(c.entries), 120, m_key, c.tamper);
        expectModal(watchRun());
        expectModal(box(QString::fromLatin1(c.message)));
        expectModal(box(QStringLiteral("Υπήρξε πρόβλημα. Η εφαρμογή απέτυχε να αναβαθμιστεί από την έκδοση 115 στην "
                                       "έκδοση 120.")));
        runDetect(detectArguments());
        EXPECT_EQ(filesOf(m_program), before);
        EXPECT_EQ(startProgram(m_program), QStringLiteral("build 115"));
        EXPECT_FALSE(QFileInfo::exists(m_program + QStringLiteral("_Updating")));
        // Unpacked in a folder beside the program's, the entry ../x would land here, one level up.
        EXPECT_FALSE(QFileInfo::exists(testenv::root() + QStringLiteral("/opt/x")));
        EXPECT_EQ(testenv::pendingModals(), 0);
    }
    // No trusted key at all: nothing downloaded is ever opened.
    VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(UPDATE_PUBLIC_KEY_VALUE), QString());
    // Signed correctly this time, so the emptied key setting is the one thing that can cause the
    // refusal.
    publish(*m_server, QStringLiteral("120.Zip"), makeZip(buildEntries(120)), 120, m_key);
    expectModal(watchRun());
    expectModal(box(QStringLiteral("no trusted public key")));
    expectModal(box(QStringLiteral("απέτυχε να αναβαθμιστεί")));
    runDetect(detectArguments());
    EXPECT_EQ(filesOf(m_program), before);
}

// Presses Break in the middle of a transfer and checks that the partial file is removed, both log
// lines are written and the installed build still starts.
TEST_F(OnlineUpdateTest, ABreakDuringTheDownloadLeavesNothingHalfFetchedAndSaysSo) {
    AppSettings.sqlStorage = false;
    QList<ZipEntry> entries = buildEntries(120);
    QByteArray big(200000, Qt::Uninitialized);
    // Random bytes hardly compress, so the archive stays near 200000 bytes and takes many bar
    // steps to arrive. A uniform filling would shrink to almost nothing and be there before Break.
    for (char& c : big)
        c = char(QRandomGenerator::global()->bounded(256));
    entries << ZipEntry{QStringLiteral("big.dat"), big};
    const QByteArray zip = makeZip(entries);
    publish(*m_server, QStringLiteral("120.Zip"), zip, 120, m_key);
    // The handler holds this by reference; that works because runDetect() returns before the
    // test's frame ends.
    int steps = 0;
    expectModal([&](QDialog& dialog) {
        // The user presses Break once the archive's bar has moved.
        auto* bar = static_cast<DLGONLINEUPDATE&>(dialog).ODCPROGRESSBARINFO;
        auto* breakButton = dialog.findChild<QPushButton*>(QStringLiteral("BREAKBUTTON"));
        // The button is the context object, so the connection ends with it. The click comes from
        // inside the bar's own signal, that is, while the download is still running.
        QObject::connect(bar, &QProgressBar::valueChanged, breakButton, [&steps, breakButton](int value) {
            // Keeps the highest value seen, so a bar that is set back later does not hide how far
            // it got.
            steps = qMax(steps, value);
            if (value == 2 && breakButton->isVisible())
                breakButton->click();
        });
        // Runs the usual wait in this same handler, now that the connection is in place.
        return watchRun()(dialog);
    });
    expectModal(box(QStringLiteral("Το κατέβασμα της αναβάθμισης 120.Zip διακόπηκε από τον χρήστη")));
    expectModal(box(QStringLiteral("διακόπηκε από τον χρήστη.\r\n\r\nΜπορείτε να επαναεκκινήστε το πρόγραμμα.")));
    runDetect(detectArguments());
    EXPECT_GE(steps, 2) << "the archive had started to arrive";
    // 200000 / 2500 is 80, so the bar must have stopped below at least that, while Break was
    // pressed at 2.
    EXPECT_LT(steps, zip.size() / 2500) << "and was broken off";
    EXPECT_FALSE(QFileInfo::exists(m_copy + QStringLiteral("/120.Zip"))) << "a partial download is removed";
    EXPECT_TRUE(log().contains(QStringLiteral("Downloading file 120.Zip interrupted by the user")));
    EXPECT_TRUE(log().contains(QStringLiteral("Update procedure INTERRUPTED by the user")));
    EXPECT_EQ(startProgram(m_program), QStringLiteral("build 115"));
    // The break must not stay behind in the global and stop the next piece of work.
    EXPECT_TRUE(GLCONTINUE);
}

// The manifest and its signature are fetched before the archive, and the size signed there limits
// the download, whatever the server lists or sends.
TEST_F(OnlineUpdateTest, TheSignedManifestComesFirstAndBoundsTheArchive) {
    AppSettings.sqlStorage = false;
    const QMap<QString, QByteArray> before = filesOf(m_program);
    const QByteArray zip = makeZip(buildEntries(120));
    QByteArray junk(3 * 1024 * 1024, Qt::Uninitialized);
    for (char& c : junk)
        c = char(QRandomGenerator::global()->bounded(256));
    // Reduces the server's RETR lines to bare file names in the order asked for. It reads m_server
    // at each call, so it follows the replacements made below.
    const auto retrieved = [this] {
        QStringList names;
        for (const QString& line : m_server->commands())
            if (line.startsWith(QStringLiteral("RETR ")))
                names << line.mid(line.lastIndexOf(QLatin1Char('/')) + 1);
        return names;
    };
    struct Case {
        const char* what;
        qint64 announced; // the size the server lists for the archive
        const char* message;
    };
    const Case cases[] = {
        // Announced at 50 GB: the signed size says otherwise, nothing is fetched.
        {"announced 50 GB", 50LL * 1024 * 1024 * 1024, "μεγαλύτερο από το αναμενόμενο"},
        // Announced at the signed size, sending megabytes more: stopped at the signed size.
        {"announced right, sending more", zip.size(), "μεγαλύτερο από το αναμενόμενο"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFtpServer::Options options;
        // Changes just the size in the server's listing; no file of 50 GB is made.
        options.announced = {{QStringLiteral("120.Zip"), c.announced}};
        // A fresh server gives each case an empty command list and its own folder. The new one is
        // built before the old one goes, so the port changes and the stored host has to be written
        // again.
        m_server = std::make_unique<FakeFtpServer>(testenv::root() + QStringLiteral("/ftp-") + QString::fromLatin1(c.what),
                                                   options);
        ASSERT_TRUE(m_server->running());
        VELTOSETSTRREGISTRYVALUE(QStringLiteral("UpdateServerHost"), QStringLiteral("127.0.0.1:%1").arg(m_server->port()));
        // Signs the manifest for the short archive. The longer one must be put afterwards: in the
        // other order publish() would set the right archive back.
        publish(*m_server, QStringLiteral("120.Zip"), zip, 120, m_key);
        m_server->put(QStringLiteral("Download/120.Zip"), zip + junk);
        expectModal(watchRun());
        expectModal(box(QString::fromUtf8(c.message)));
        expectModal(box(QStringLiteral("απέτυχε να αναβαθμιστεί")));
        runDetect(detectArguments());
        const QStringList fetched = retrieved();
        // At least two, as the archive itself may also have been asked for when its listed size
        // was right. The check also keeps the comparison of the first two names meaningful.
        ASSERT_GE(fetched.size(), 2);
        EXPECT_EQ(fetched.mid(0, 2), (QStringList{QStringLiteral("120.Zip.manifest"), QStringLiteral("120.Zip.manifest.sig")}));
        EXPECT_FALSE(QFileInfo::exists(m_copy + QStringLiteral("/120.Zip"))) << "no partial download stays";
        EXPECT_FALSE(QFileInfo::exists(m_copy + QStringLiteral("/120.Zip.manifest")));
        EXPECT_EQ(filesOf(m_program), before);
        EXPECT_EQ(testenv::pendingModals(), 0);
    }
    // A manifest that is not the maker's: the archive is never asked for.
    m_server = std::make_unique<FakeFtpServer>(testenv::root() + QStringLiteral("/ftp-other"));
    VELTOSETSTRREGISTRYVALUE(QStringLiteral("UpdateServerHost"), QStringLiteral("127.0.0.1:%1").arg(m_server->port()));
    // Here the signature is made with another key, so the run must end before the archive is
    // requested.
    publish(*m_server, QStringLiteral("120.Zip"), zip, 120, m_key, Tamper::OtherKey);
    expectModal(watchRun());
    expectModal(box(QStringLiteral("signature")));
    expectModal(box(QStringLiteral("απέτυχε να αναβαθμιστεί")));
    runDetect(detectArguments());
    EXPECT_FALSE(retrieved().contains(QStringLiteral("120.Zip")));
}

TEST_F(OnlineUpdateTest, AProgramStillRunningFromTheFolderIsWaitedFor) {
    AppSettings.sqlStorage = false;
    publish(*m_server, QStringLiteral("120.Zip"), makeZip(buildEntries(120)), 120, m_key);
    // Another program of this computer runs from the folder (its shared lock).
    QProcess other;
    // flock holds a shared lock on the program file for as long as it runs. With -o the sleep it
    // starts does not inherit the lock, so killing flock alone sets the file free.
    other.start(QStringLiteral("flock"), {QStringLiteral("-s"), QStringLiteral("-o"), m_program + QStringLiteral("/tolvarin"),
                                          QStringLiteral("sleep"), QStringLiteral("60")});
    ASSERT_TRUE(other.waitForStarted());
    // A started process need not have its lock yet. The exclusive lock is tried until it is
    // refused, which shows that the other one is held; each trial lock is dropped at once.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !folderswap::ExclusiveLock(m_program + QStringLiteral("/tolvarin")).taken(); }, 10000));
    expectModal(watchRun());
    // Answering No to the retry ends the run as broken off by the user, not as a failure.
    expectModal(box(QStringLiteral("ότι αλλοι χρήστες χρησιμοποιούν την εφαρμογή."), QMessageBox::No));
    expectModal(box(QStringLiteral("διακόπηκε από τον χρήστη.\r\n\r\nΜπορείτε να επαναεκκινήστε")));
    runDetect(detectArguments());
    EXPECT_EQ(startProgram(m_program), QStringLiteral("build 115"));
    EXPECT_TRUE(log().contains(QStringLiteral("Renaming the application folder FAILED\r\n")));
    // The lock is checked before the transfer, so a refused run costs no download.
    EXPECT_EQ(m_server->commands().filter(QStringLiteral("RETR")).size(), 0) << "nothing was downloaded";
    other.kill();
    other.waitForFinished();

    // Once it has ended, a retry goes on.
    expectModal(watchRun());
    // Ends the other program while the retry question is open and then answers Yes, so the first
    // attempt has to fail and the second can succeed.
    expectModal([&](QDialog& dialog) {
        other.kill();
        other.waitForFinished();
        // flock's lock goes with its open file a moment after the process is seen ending.
        if (!QTest::qWaitFor([&] { return folderswap::ExclusiveLock(m_program + QStringLiteral("/tolvarin")).taken(); }, 10000))
            ADD_FAILURE() << "the other program's lock stayed after it ended";
        return box(QStringLiteral("Θέλετε να ξαναπροσπαθήσετε ;"), QMessageBox::Yes)(dialog);
    });
    expectModal(box(QStringLiteral("επιτυχώς.")));
    other.start(QStringLiteral("flock"), {QStringLiteral("-s"), QStringLiteral("-o"), m_program + QStringLiteral("/tolvarin"),
                                          QStringLiteral("sleep"), QStringLiteral("60")});
    // The lock must be held before the run starts, or the question would never come and its
    // handler would be left over.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !folderswap::ExclusiveLock(m_program + QStringLiteral("/tolvarin")).taken(); }, 10000));
    runDetect(detectArguments());
    EXPECT_EQ(startProgram(m_program), QStringLiteral("build 120"));
}

// Covers what has to be in order before an update may run: a program folder that is not a top one,
// the update arguments, and the administrator's log-in or the support password.
TEST_F(OnlineUpdateTest, OnlyAnAdministratorStartsAnUpdateAndNeverFromATopFolder) {
    // A top folder counts as such with or without its closing slash; the test's own folder,
    // several levels down, does not.
    for (const char* folder : {"/", "/proc", "/proc/"})
        EXPECT_TRUE(VELTOISSTARTRUNNIGFROMROOT(QString::fromLatin1(folder))) << folder;
    EXPECT_FALSE(VELTOISSTARTRUNNIGFROMROOT(m_program + QLatin1Char('/')));
    expectModal(box(QStringLiteral("από το root ενός τοπικού ή δικτυακού δίσκου")));
    VELTOONLINEUPDATEATTEMPT({QStringLiteral("/"), kProgramName});

    // Without update arguments the answer is false, so the program starts as usual.
    for (const QStringList& arguments : {QStringList{}, QStringList{QStringLiteral("-style"), QStringLiteral("x")}})
        EXPECT_FALSE(VELTOONLINEUPDATEDETECTATSTART(nullptr, arguments, copy()));
    // The switch is recognised in small letters too, and with fewer arguments than a full update
    // carries.
    EXPECT_TRUE(updateArgumentsGiven({QStringLiteral("/update"), QStringLiteral("1")}));

    // Started by hand with the update arguments: without the gate nothing runs.
    ScopedAppSqlConnection scoped(QStringLiteral("TOLVARIN"));
    ASSERT_TRUE(VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema().ok);
    // The account can be made only after the schema upgrade, as this fixture opens no database of
    // its own.
    const testenv::Administrator admin = testenv::makeAdministrator(m_app);
    expectModal(testenv::closeBox());
    expectModal(box(QStringLiteral("Δεν έχετε πρόσβαση για αυτή την εργασία !")));
    // Still true although access was refused: the start was meant for an update, so the program
    // quits instead of opening normally.
    EXPECT_TRUE(VELTOONLINEUPDATEDETECTATSTART(nullptr, detectArguments(), copy()));
    EXPECT_TRUE(m_app.quitRequested());
    // The refusal comes before any contact with the update server.
    EXPECT_EQ(m_server->commands().size(), 0);

    expectModal(testenv::typeLogin(admin.user, QStringLiteral("not-the-code")));
    // A wrong code gives two boxes, first the reason and then the refusal.
    expectModal(box(QStringLiteral("Ο κωδικός δεν είναι σωστός")));
    expectModal(box(QStringLiteral("Δεν έχετε πρόσβαση για αυτή την εργασία !")));
    EXPECT_FALSE(VELTOONLINEUPDATEATTEMPT_VERIFY(nullptr));
    expectModal(testenv::typeLogin(admin.user, admin.password));
    EXPECT_TRUE(VELTOONLINEUPDATEATTEMPT_VERIFY(nullptr));

    // Without the administrator, the support password where one is set up.
    supportpassword::set(QStringLiteral("Sostos-24"));
    // Builds a handler that fills in the PASSWORD field and accepts the dialog; whether the
    // password is right is left to the program.
    const auto typeSupportPassword = [](const QString& password) {
        return [password](QDialog& dialog) {
            QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("PASSWORD")), password);
            return int(QDialog::Accepted);
        };
    };
    // Closing the log-in leads on to the support password. The first one typed differs from the
    // stored one in its last character and must be refused.
    expectModal(testenv::closeBox());
    expectModal(typeSupportPassword(QStringLiteral("Sostos-25")));
    expectModal(box(QStringLiteral("Δεν έχετε πρόσβαση για αυτή την εργασία !")));
    EXPECT_FALSE(VELTOONLINEUPDATEATTEMPT_VERIFY(nullptr));
    expectModal(testenv::closeBox());
    expectModal(typeSupportPassword(QStringLiteral("Sostos-24")));
    EXPECT_TRUE(VELTOONLINEUPDATEATTEMPT_VERIFY(nullptr));
    // Removed again, so that later log-ins do not lead on to the support password.
    supportpassword::set(QString());
    EXPECT_EQ(testenv::pendingModals(), 0);
}

// Run as a second process by the test below: the second stage, killed by
// SIGKILL when it reaches the step named in its environment.
TEST_F(OnlineUpdateTest, DISABLED_SecondStageKilledAtAStep) {
    // The parent's values arrive as JSON: step, port, program and key. This process has already
    // run its own SetUp, so the ones that must be the parent's are overwritten below, while the
    // copy folder stays its own.
    const QJsonObject job = QJsonDocument::fromJson(qgetenv("TOLVARIN_UPDATE_KILL")).object();
    AppSettings.sqlStorage = false;
    VELTOSETSTRREGISTRYVALUE(QStringLiteral("UpdateServerHost"), QStringLiteral("127.0.0.1:%1").arg(job[QStringLiteral("port")].toInt()));
    VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(UPDATE_PUBLIC_KEY_VALUE), job[QStringLiteral("key")].toString());
    const QString step = job[QStringLiteral("step")].toString();
    // Called with the name of each step as the update reaches it. SIGKILL cannot be caught, so no
    // destructor or clean-up runs, much as in a power cut.
    stepwatch::setWatcher([step](const char* reached) {
        if (step == QLatin1String(reached))
            ::kill(::getpid(), SIGKILL);
    });
    // From here detectArguments() names the parent's folder, so the swap happens where the parent
    // will look.
    m_program = job[QStringLiteral("program")].toString();
    expectModal(watchRun());
    runDetect(detectArguments());
    // Reached only if the step was never reported; the process then ends normally, which the
    // parent notices.
    ADD_FAILURE() << "not killed at " << step.toStdString();
}

// Kills the update just before and just after the swap. Before it the old build is still in place;
// after it the new one is, with the old one in _Updating. In both cases a further run must finish
// the work.
TEST_F(OnlineUpdateTest, KilledDuringTheSwapTheFolderHoldsABuildThatStarts) {
    publish(*m_server, QStringLiteral("120.Zip"), makeZip(buildEntries(120)), 120, m_key);
    const QMap<QString, QByteArray> oldBuild = filesOf(m_program);
    struct Case {
        // Name of the step at which the child is killed, and what the program folder must start
        // afterwards.
        const char* step;
        const char* runs;
    };
    for (const Case& c : {Case{"update-swap", "build 115"}, Case{"update-swapped", "build 120"}}) {
        SCOPED_TRACE(c.step);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TOLVARIN_UPDATE_KILL"),
                           QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("step"), QString::fromLatin1(c.step)},
                                                                       {QStringLiteral("port"), m_server->port()},
                                                                       {QStringLiteral("program"), m_program},
                                                                       {QStringLiteral("key"), QString::fromLatin1(m_key.publicPem())}})
                                                 .toJson(QJsonDocument::Compact)));
        child.setProcessEnvironment(environment);
        // Starts this same test program again, limited to the one test above, which is disabled
        // and so needs the extra flag to run.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=OnlineUpdateTest.DISABLED_SecondStageKilledAtAStep")});
        ASSERT_TRUE(child.waitForFinished(120000));
        // Qt reports an end by a signal as CrashExit; a child that merely failed its test would
        // exit normally.
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAll().toStdString();
        EXPECT_EQ(startProgram(m_program), QString::fromLatin1(c.runs));
        // QByteArray compares the characters; two char pointers would compare addresses.
        if (QByteArray(c.step) == "update-swap")
            EXPECT_EQ(filesOf(m_program), oldBuild) << "the old build whole";
        else
            EXPECT_EQ(filesOf(m_program + QStringLiteral("_Updating")), oldBuild) << "the old build beside it";
        // The next run takes what a killed one left and finishes.
        AppSettings.sqlStorage = false;
        // The killed run may have left _Updating behind, and this run has to cope with it and
        // remove it at the end.
        expectModal(watchRun());
        expectModal(box(QStringLiteral("επιτυχώς.")));
        runDetect(detectArguments());
        EXPECT_EQ(startProgram(m_program), QStringLiteral("build 120"));
        EXPECT_FALSE(QFileInfo::exists(m_program + QStringLiteral("_Updating")));
        // Back to the old build for the next case.
        QDir(m_program).removeRecursively();
        install(m_program, buildEntries(115));
    }
}

} // namespace

// Not a test: the steps dialog for real (its own modal loop) on a display, the
// first stage (TOLVARIN_TRY=attempt) or the second (TOLVARIN_TRY=detect):
//   TOLVARIN_TRY=detect build/test_update -platform xcb
//       --gtest_also_run_disabled_tests --gtest_filter='*TryTheStepsDialog*'
TEST_F(OnlineUpdateTest, DISABLED_TryTheStepsDialog) {
    AppSettings.sqlStorage = false;
    publish(*m_server, QStringLiteral("120.Zip"), makeZip(buildEntries(120)), 120, m_key);
    // Takes away the automatic answers, so the dialogs wait for a person. It must come before the
    // first dialog opens.
    setModalAnswerer({});
    // Any other value, or none, runs the first stage.
    if (qEnvironmentVariable("TOLVARIN_TRY") == QLatin1String("detect")) {
        runDetect(detectArguments());
    } else {
        qputenv("TOLVARIN_STARTED_LOG", (testenv::root() + QStringLiteral("/started.log")).toUtf8());
        DLGONLINEUPDATE dialog(nullptr, false, {m_program + QLatin1Char('/'), kProgramName});
        dialog.POSTINIT();
    }
}
