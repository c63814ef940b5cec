/*
 * Runs the database upgrade from a database one script behind the program and checks the level,
 * build, row counts, backup and log it leaves. SetUp builds that state with a script folder that
 * lacks the newest script, then switches SchemaScripts to the full folder, so one script is
 * pending when a test begins. A test may add scripts above it, queues its answers to the modal
 * boxes in the order in which the run opens them, calls UPDATE and reads the log in CERRORTEXT.
 * The connection, the settings and the script root are shared by the whole process, so TearDown
 * resets them.
 */
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlext.h>

#include "common/SqlDataSources.h"
#include "common/TestApplication.h"
#include "common/TestEnv.h"
#include "controls/ProgressWindow.h"
#include "core/AppSettings.h"
#include "core/MessageBox.h"
#include "core/ProgramVersion.h"
#include "maintenance/AdministratorLogin.h"
#include "maintenance/UpdateVersionDialog.h"
#include "maintenance/UpgradeSecurityDialog.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SchemaScripts.h"
#include "sql/SchemaShape.h"
#include "sql/SqlConnection.h"
#include "sql/SqlStartup.h"

using testenv::expectModal;

namespace {

using testenv::typeLogin;

std::function<int(QDialog&)> answer(QMessageBox::StandardButton button) {
    return testenv::clickButton(button);
}

// A database one level below the program's, with a row in every table, and a
// script folder holding the program's own scripts (plus, per test, more).
class UpgradeRunTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        AppSettings.dataSourceName = QString::fromStdString(GetParam());
        // The connection has to be open before the dialect is asked for its name, which picks the
        // folder of scripts below.
        scoped = std::make_unique<ScopedAppSqlConnection>(AppSettings.dataSourceName);
        ASSERT_TRUE(scoped->isOpen());
        dialect = appSqlDialect().name().toLower();
        const QDir own(QStringLiteral(":/schema/") + dialect);
        // Sorted by name, and the last name is taken for the newest script, so the order of the
        // names must be the order of the levels.
        const QStringList names = own.entryList(QDir::Files, QDir::Name);
        full = testenv::root() + QStringLiteral("/full");
        const QString previous = testenv::root() + QStringLiteral("/previous");
        ASSERT_TRUE(QDir().mkpath(full + QLatin1Char('/') + dialect));
        ASSERT_TRUE(QDir().mkpath(previous + QLatin1Char('/') + dialect));
        for (const QString& name : names) {
            ASSERT_TRUE(QFile::copy(own.filePath(name),
                                    full + QLatin1Char('/') + dialect + QLatin1Char('/') + name));
            // The previous folder gets the scripts except the last one, which is what leaves the
            // database one level behind.
            if (name != names.last()) {
                ASSERT_TRUE(QFile::copy(own.filePath(name), previous + QLatin1Char('/') + dialect +
                                                                QLatin1Char('/') + name));
            }
        }
        SchemaScripts::setRoot(previous);
        ASSERT_TRUE(VELTOSQLAUTOUPDATE(db()).upgradeSchema().ok);
        // One file stands for one level, so the number of files is the program's level: with 12
        // scripts the database is now at 11 and script 12 is pending.
        programLevel = names.size();
        ASSERT_EQ(VELTOSQLAUTOUPDATE(db()).installedLevel(), programLevel - 1);
        // Made before the rows are counted: fillEveryTable notes each table's count, and a row
        // added afterwards would look like one the upgrade made.
        admin = testenv::makeAdministrator(app);
        fillEveryTable();
        exec(QStringLiteral("UPDATE Version SET BackupDir = ?"),
             {testenv::root() + QStringLiteral("/backups")});
        // Switched only now. Had the full folder been in force earlier, the upgrade above would
        // have run the newest script too and left the tests nothing to do.
        SchemaScripts::setRoot(full);
    }
    // Runs even when SetUp stopped half-way, so the connection may not have been made yet;
    // resetting an empty pointer does nothing.
    void TearDown() override {
        SchemaScripts::setRoot(QString());
        AppSettings = ApplicationSettings{};
        scoped.reset();
    }

    // Valid only while the scoped connection lives. A reference taken from here must not be kept
    // across a reset of it, as the second-stage test makes one.
    odbc::Connection& db() { return *appSqlConnection(); }

    // A failed ASSERT leaves just this helper, with the failure recorded; the calling test goes on
    // with its next line.
    void exec(const QString& sql, const QVariantList& values = {}) {
        odbc::Statement st(db());
        ASSERT_TRUE(st.execute(sql, values)) << st.lastError().message().toStdString();
        st.closeCursor();
        db().finishImplicit(true);
    }
    qint64 count(const QString& table) {
        return odbc::firstValue(db(), QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }
    bool tableExists(const QString& table) {
        return !odbc::firstValue(db(), appSqlDialect().tableExistsQuery(), {table}).isNull();
    }

    // Every table the previous level has gets one row, each column a value
    // of its kind (not the tables a script makes for the while and drops or
    // renames again).
    void fillEveryTable() {
        // Taken at the previous level, so a table that only the pending script creates is neither
        // filled nor compared.
        tables = schemaShapeAt(dialect, programLevel - 1).keys();
        // Not the server's counts of each session's writes, which grow with
        // every write of the upgrade's own.
        tables.removeIf([](const QString& table) {
            return table.compare(QStringLiteral("ChangeStamp"), Qt::CaseInsensitive) == 0;
        });
        // Without tables the loops that compare row counts would pass without checking anything.
        ASSERT_GT(tables.size(), 3);
        for (const QString& table : tables) {
            odbc::Statement shape(db());
            // The condition is false for every row: nothing is fetched, but the result still
            // describes the columns, so names and types come from the database itself.
            ASSERT_TRUE(shape.execute(QStringLiteral("SELECT * FROM ") + table +
                                      QStringLiteral(" WHERE 1 = 0")));
            QStringList columns, marks;
            QVariantList values;
            for (int c = 0; c < shape.columnCount(); ++c) {
                const SQLSMALLINT type = shape.columnSqlType(c);
                const bool text = type == SQL_CHAR || type == SQL_VARCHAR ||
                                  type == SQL_LONGVARCHAR || type == SQL_WCHAR ||
                                  type == SQL_WVARCHAR || type == SQL_WLONGVARCHAR;
                columns << shape.columnName(c);
                marks << QStringLiteral("?");
                // A single character fits even a CHAR(1) column. Columns that are not text get the
                // integer 1.
                values << (text ? QVariant(QStringLiteral("1")) : QVariant(qint64(1)));
            }
            shape.closeCursor();
            // The first column is mostly the key the server gives: left to
            // the server where it can be, so later inserts get fresh keys.
            if (count(table) == 0 && !insert(table, columns.mid(1), marks.mid(1), values.mid(1))) {
                // The second try names the first column as well. For a table of Id and Name the
                // first try gives Name alone; if the server has no value of its own for Id, this
                // one inserts 1 for both. A table with a single column also ends up here, because
                // without it no column is left and insert returns false.
                ASSERT_TRUE(insert(table, columns, marks, values)) << table.toStdString();
            }
            // Counted rather than taken as 1, since a table that already held rows was left as it
            // was.
            before[table] = count(table);
            ASSERT_GT(before[table], 0) << table.toStdString();
        }
    }

    // Reports a refused insert as false instead of failing the test, because fillEveryTable
    // expects some first tries to be refused.
    bool insert(const QString& table, const QStringList& columns, const QStringList& marks,
                const QVariantList& values) {
        odbc::Statement st(db());
        const bool ok =
            !columns.isEmpty() && st.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                 .arg(table, columns.join(QStringLiteral(", ")),
                                                      marks.join(QStringLiteral(", "))),
                                             values);
        st.closeCursor();
        // The outcome decides how the transaction ends. After a refused insert PostgreSQL rejects
        // further statements until the transaction is rolled back, so the second try depends on
        // this.
        db().finishImplicit(ok);
        return ok;
    }

    // The file of a level's script, as a script's log entry names it.
    QString scriptFile(int level) const {
        const QDir folder(full + QLatin1Char('/') + dialect);
        // The number is compared, not the text: chopped(4) takes off ".sql", so 0042.sql and
        // 42.sql would both be level 42.
        for (const QString& name : folder.entryList({QStringLiteral("*.sql")}, QDir::Files))
            if (name.chopped(4).toInt() == level)
                return folder.filePath(name);
        return QStringLiteral("<no script %1>").arg(level);
    }
    // Truncates a file that is already there, which lets a test replace a failing script with a
    // mended one of the same level.
    void addScript(int level, const QByteArray& text) {
        QFile file(full + QLatin1Char('/') + dialect + QStringLiteral("/%1.sql").arg(level));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // Declared first so that it is destroyed last: members go in reverse order, and the connection
    // must not outlive the application object.
    testenv::TestApplication app;
    testenv::Administrator admin;
    std::unique_ptr<ScopedAppSqlConnection> scoped;
    QString dialect;
    QString full;
    int programLevel = 0;
    QStringList tables;
    // Row counts by table name at the end of SetUp, the measure for what an upgrade kept.
    QMap<QString, qint64> before;
};

// The backup folder dialog of the upgrade: the folder typed, then OK or Cancel.
std::function<int(QDialog&)> backupFolder(const QString& folder, bool confirm) {
    // Captured by value, because the handler runs later, when the dialog opens, and the arguments
    // are gone by then.
    return [folder, confirm](QDialog& dialog) {
        dialog.show();
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("FOLDER"));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("FILE"));
        EXPECT_TRUE(field && name);
        // The handler must return a result, so it cannot use ASSERT; it rejects the dialog rather
        // than go on with a null field.
        if (!field || !name)
            return int(QDialog::Rejected);
        EXPECT_FALSE(name->isEnabled()) << "the upgrade names the file itself";
        EXPECT_FALSE(field->text().isEmpty()) << "the workstation's folder is proposed";
        // Selected so that the typed folder replaces the proposed one instead of being added to
        // it.
        field->selectAll();
        QTest::keyClicks(field, folder);
        QTest::mouseClick(dialog.findChild<QPushButton*>(confirm ? QStringLiteral("OKBUTTON")
                                                                 : QStringLiteral("CANCELBUTTON")),
                          Qt::LeftButton);
        return dialog.result();
    };
}

TEST_P(UpgradeRunTest, UpgradeFromThePreviousLevelKeepsEveryRowAndAdvancesTheLevel) {
    // Not the folder that SetUp wrote into Version, so the check of the backup's path below shows
    // that the typed folder is the one used.
    const QString chosen = testenv::root() + QStringLiteral("/chosen-backups");
    ASSERT_TRUE(QDir().mkpath(chosen));
    // The blanks around the user name must not matter: the log-in is accepted with them.
    expectModal(typeLogin(QStringLiteral("  ") + admin.user + QStringLiteral(" "), admin.password));
    expectModal(answer(QMessageBox::Yes)); // take a backup first
    expectModal(backupFolder(chosen, true));
    expectModal(answer(QMessageBox::Ok));  // where the backup went
    expectModal(answer(QMessageBox::No));  // no report
    VELTOSQLAUTOUPDATE run(nullptr);
    ASSERT_TRUE(run.UPDATE()) << run.CERRORTEXT.toStdString();

    EXPECT_EQ(VELTOSQLAUTOUPDATE(db()).installedLevel(), programLevel);
    EXPECT_EQ(VELTOSQLAUTOUPDATE(db()).installedBuild(), programBuild());
    for (const QString& table : tables) {
        // The backup taken on the way adds a row of its own to BackupSet, so that table goes from
        // 1 row to 2, for example, while the others keep their counts.
        const bool backups = table.compare(QStringLiteral("BackupSet"), Qt::CaseInsensitive) == 0;
        EXPECT_EQ(count(table), before[table] + (backups ? 1 : 0)) << table.toStdString();
    }
    EXPECT_TRUE(QFile::exists(run.CBACKUPFILE)) << run.CBACKUPFILE.toStdString();
    // Both sides are made canonical, since a symbolic link in the temporary path would otherwise
    // make equal folders look different.
    EXPECT_EQ(QFileInfo(run.CBACKUPFILE).canonicalPath(), QFileInfo(chosen).canonicalFilePath());
    EXPECT_TRUE(run.CERRORTEXT.contains(QStringLiteral("Εγινε backup της βάσης δεδομένων στο ")));
    EXPECT_TRUE(run.CERRORTEXT.contains(
        QStringLiteral("Το script %1 εκτελέσθηκε σωστά.").arg(scriptFile(programLevel))));
    EXPECT_TRUE(run.CERRORTEXT.contains(
        QStringLiteral("Η διαδικασία αναβάθμισης ολοκληρώθηκε με επιτυχία.")));
}

TEST_P(UpgradeRunTest,
       AFailingScriptStopsWithTheDatabaseAtTheLastGoodLevelAndARerunGoesOnFromThere) {
    // The first statement works and the second fails, so a table left behind would show that the
    // script was not rolled back as a whole.
    addScript(programLevel + 1, "CREATE TABLE UpgradeProbe (Id INTEGER);\n"
                                "INSERT INTO NoSuchTable (Id) VALUES (1);\n");
    // Sound in itself, but above the failing level: it shows that the run stops there instead of
    // skipping to the next script.
    addScript(programLevel + 2, "CREATE TABLE UpgradeProbe2 (Id INTEGER);\n");
    expectModal(typeLogin(admin.user, admin.password));
    expectModal(answer(QMessageBox::No)); // no backup
    expectModal(answer(QMessageBox::No)); // no report
    VELTOSQLAUTOUPDATE failing(nullptr);
    EXPECT_FALSE(failing.UPDATE());

    // The good level stays, the failed one is rolled back whole, nothing after it ran.
    EXPECT_EQ(VELTOSQLAUTOUPDATE(db()).installedLevel(), programLevel);
    EXPECT_FALSE(tableExists(QStringLiteral("UpgradeProbe")));
    EXPECT_FALSE(tableExists(QStringLiteral("UpgradeProbe2")));
    EXPECT_TRUE(
        failing.CERRORTEXT.contains(QStringLiteral("Το script %1 ΑΠΕΤΥΧΕ.").arg(scriptFile(programLevel + 1))))
        << failing.CERRORTEXT.toStdString();
    EXPECT_TRUE(testenv::shownModals().last().startsWith(QStringLiteral("ΠΡΟΣΟΧΗ! Προβλήματα")));
    // The database is still usable, every row in place.
    for (const QString& table : tables)
        EXPECT_EQ(count(table), before[table]) << table.toStdString();
    // This row makes Doctor larger than the noted count, which is why the row counts are not
    // compared again after the rerun.
    exec(QStringLiteral("INSERT INTO Doctor (BaName) VALUES (?)"), {QStringLiteral("ΝΕΟΣ")});

    // Mended, the rerun runs only what did not succeed.
    addScript(programLevel + 1, "CREATE TABLE UpgradeProbe (Id INTEGER);\n");
    // A rerun is a run like the first and asks the same three questions again.
    expectModal(typeLogin(admin.user, admin.password));
    expectModal(answer(QMessageBox::No));
    expectModal(answer(QMessageBox::No));
    VELTOSQLAUTOUPDATE rerun(nullptr);
    ASSERT_TRUE(rerun.UPDATE()) << rerun.CERRORTEXT.toStdString();
    EXPECT_EQ(VELTOSQLAUTOUPDATE(db()).installedLevel(), programLevel + 2);
    // The text ends after the file name, so it would match a success, a warning and a failure
    // alike: the script of the good level left no entry in the rerun.
    EXPECT_FALSE(rerun.CERRORTEXT.contains(QStringLiteral("Το script %1 ").arg(scriptFile(programLevel))));
    EXPECT_TRUE(tableExists(QStringLiteral("UpgradeProbe2")));
}

// What the progress window showed while a probe statement ran.
QString g_progressSeen;
// Installed as a plain function pointer, which can capture nothing, so what it sees goes into the
// global above. Other statements are passed over; of several probe statements the last one seen
// counts.
void watchProgress(const QString& sql, const QDateTime&, bool) {
    if (!sql.contains(QLatin1String("UpgradeProbe")))
        return;
    // The test holds no pointer to the progress window, which the run makes itself, so it is
    // looked for among the application's top-level windows.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<VELTOPROGRESSWINDOW*>(top); progress && progress->isVisible())
            g_progressSeen = progress->windowTitle() + QLatin1Char('|') + progress->ODCINFOTEXT->text();
}

TEST_P(UpgradeRunTest, EachScriptsEntryTellsItsWarningsAndAUnicodeScriptIsReadAsSuch) {
    // The server's notices of statements that still ran are the script's warnings.
    addScript(programLevel + 1, "CREATE TABLE UpgradeProbe (Id INTEGER);\n"
                                "DROP TABLE IF EXISTS UpgradeProbeMissing1;\n"
                                "DROP TABLE IF EXISTS UpgradeProbeMissing2;\n");
    // A script saved as UTF-16: read as text, it runs.
    const QString unicode = QStringLiteral("CREATE TABLE UpgradeProbeUnicode (Name VARCHAR(20));\n");
    // FF FE is the byte order mark of little-endian UTF-16; utf16() gives the machine's own order,
    // so the two agree on a little-endian machine. Each unit takes two bytes: the 53 characters of
    // the statement make 106, and 108 with the mark.
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char*>(unicode.utf16()), unicode.size() * 2);
    addScript(programLevel + 2, utf16);
    expectModal(answer(QMessageBox::No)); // no report
    g_progressSeen.clear();
    odbc::setStatementObserver(&watchProgress);
    VELTOSQLAUTOUPDATE run(nullptr);
    // An online run asks for neither log-in nor backup, so the answer to the report question is
    // the only one queued.
    run.LONLINEUPDATE = true;
    const bool ran = run.UPDATE();
    // Taken off before the ASSERT on the result, which would leave the test at once and keep the
    // observer installed for the tests that follow.
    odbc::setStatementObserver(nullptr);
    ASSERT_TRUE(ran) << run.CERRORTEXT.toStdString();
    EXPECT_TRUE(tableExists(QStringLiteral("UpgradeProbeUnicode")));
    EXPECT_EQ(g_progressSeen,
              QStringLiteral("Διαδικασία Αναβάθμισης|Διαδικασία αναβάθμισης - Παρακαλώ περιμένετε..."));
    const QString warned = QStringLiteral("Το script %1 εκτελέσθηκε με warnings.").arg(scriptFile(programLevel + 1));
    if (dialect == QLatin1String("postgresql")) {
        // Two notices: the first after the header, the second on its own line under it.
        const qsizetype at = run.CERRORTEXT.indexOf(warned);
        ASSERT_GE(at, 0) << run.CERRORTEXT.toStdString();
        const QStringList lines = run.CERRORTEXT.mid(at).split(QStringLiteral("\r\n"));
        EXPECT_TRUE(lines.value(0).startsWith(warned + QStringLiteral(" ( Native Error : ")));
        // PostgreSQL folds names without quotes to lower case, so its notice says
        // upgradeprobemissing1.
        EXPECT_TRUE(lines.value(0).contains(QLatin1String("upgradeprobemissing1"))) << lines.value(0).toStdString();
        // The second notice is set under the first: as many blanks as the header has characters
        // stand in its place.
        EXPECT_TRUE(lines.value(1).startsWith(QString(warned.size(), QLatin1Char(' ')) +
                                              QStringLiteral(" ( Native Error : ")));
        EXPECT_TRUE(lines.value(1).contains(QLatin1String("upgradeprobemissing2"))) << lines.value(1).toStdString();
    } else {
        EXPECT_TRUE(run.CERRORTEXT.contains(QStringLiteral("Το script %1 εκτελέσθηκε σωστά.").arg(scriptFile(programLevel + 1))))
            << "the embedded server says nothing of these";
    }
    EXPECT_TRUE(run.CERRORTEXT.contains(QStringLiteral("Το script %1 εκτελέσθηκε σωστά.").arg(scriptFile(programLevel + 2))));

    // A UTF-16 script that does not parse is named for what it is.
    const QString broken = QStringLiteral("CREATE TABLEX UpgradeProbeBroken (Id INTEGER);\n");
    QByteArray brokenUtf16("\xFF\xFE", 2);
    brokenUtf16.append(reinterpret_cast<const char*>(broken.utf16()), broken.size() * 2);
    // The first run brought the database to programLevel + 2, so this script is the only one
    // pending for the second run.
    addScript(programLevel + 3, brokenUtf16);
    expectModal(answer(QMessageBox::No));
    VELTOSQLAUTOUPDATE again(nullptr);
    again.LONLINEUPDATE = true;
    EXPECT_FALSE(again.UPDATE());
    EXPECT_TRUE(again.CERRORTEXT.contains(
        QStringLiteral("Το script %1 ΑΠΕΤΥΧΕ. ( ΕΙΝΑΙ UNICODE )").arg(scriptFile(programLevel + 3))))
        << again.CERRORTEXT.toStdString();
}

TEST_P(UpgradeRunTest, ABackupFolderDialogLeftWithCancelRunsNothing) {
    expectModal(typeLogin(admin.user, admin.password));
    expectModal(answer(QMessageBox::Yes)); // take a backup first
    // A folder is typed before Cancel, so the test also shows that the typed text has no effect
    // once the dialog is cancelled.
    expectModal(backupFolder(testenv::root() + QStringLiteral("/never"), false));
    expectModal(answer(QMessageBox::No)); // no report
    VELTOSQLAUTOUPDATE run(nullptr);
    EXPECT_FALSE(run.UPDATE());
    EXPECT_EQ(VELTOSQLAUTOUPDATE(db()).installedLevel(), programLevel - 1);
    EXPECT_TRUE(run.CBACKUPFILE.isEmpty());
    EXPECT_TRUE(run.CERRORTEXT.contains(QStringLiteral("Η διαδικασία backup ακυρώθηκε από το χρήστη.")))
        << run.CERRORTEXT.toStdString();
    // Both the success and the warning entry of a script contain this word, so its absence covers
    // the two.
    EXPECT_FALSE(run.CERRORTEXT.contains(QStringLiteral("εκτελέσθηκε"))) << "no script ran";
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Προβλήματα καταγράφηκαν")))
        << testenv::shownModals().last().toStdString();
}

TEST_P(UpgradeRunTest, ARefusedLoginRunsNothing) {
    // Three wrong tries in the one dialog, each answered by its message.
    const bool server = appSqlDialect().checksLogins();
    // Where the server checks log-ins, a wrong password, an unknown user and a missing user each
    // have their own message. Elsewhere the three tries vary the password and lead to the same
    // message.
    const QList<std::pair<QString, QString>> tries =
        server ? QList<std::pair<QString, QString>>{{admin.user, QStringLiteral("wrong")},
                                                    {QStringLiteral("sa"), admin.password},
                                                    {QString(), admin.password}}
               : QList<std::pair<QString, QString>>{{admin.user, QStringLiteral("wrong")},
                                                    {admin.user, QString()},
                                                    {admin.user, admin.password + QStringLiteral("x")}};
    // One handler makes the three tries, because a refused log-in leaves the dialog open. The
    // message box of each try opens while this handler is still running and takes the next answer
    // in the queue, hence the three Ok answers after it.
    expectModal([&](QDialog& dialog) {
        for (const auto& [user, password] : tries)
            typeLogin(user, password)(dialog);
        return dialog.result();
    });
    for (int i = 0; i < 3; ++i)
        expectModal(answer(QMessageBox::Ok));
    expectModal(answer(QMessageBox::No)); // no report
    VELTOSQLAUTOUPDATE run(nullptr);
    EXPECT_FALSE(run.UPDATE());
    EXPECT_EQ(VELTOSQLAUTOUPDATE(db()).installedLevel(), programLevel - 1);
    const QStringList shown = testenv::shownModals();
    if (server) {
        EXPECT_TRUE(shown.filter(QStringLiteral("Εχετε δώσει λάθος password")).size() == 1);
        EXPECT_TRUE(shown.filter(QStringLiteral("Εχετε δώσει λάθος username")).size() == 1);
        EXPECT_TRUE(shown.filter(QStringLiteral("Πρέπει να συμπληρώσετε το username")).size() == 1);
    } else {
        EXPECT_EQ(shown.filter(QStringLiteral("Ο κωδικός δεν είναι σωστός")).size(), 3);
    }
    EXPECT_TRUE(run.CERRORTEXT.contains(QStringLiteral("Λάθος όνομα χρήστη ή κωδικού.")));
}

TEST_P(UpgradeRunTest, TheOnlineUpdateAsksNeitherLoginNorBackup) {
    expectModal(answer(QMessageBox::No)); // only the results box
    VELTOSQLAUTOUPDATE run(nullptr);
    run.LONLINEUPDATE = true;
    ASSERT_TRUE(run.UPDATE());
    EXPECT_EQ(VELTOSQLAUTOUPDATE(db()).installedLevel(), programLevel);
    EXPECT_TRUE(run.CBACKUPFILE.isEmpty());
}

TEST_P(UpgradeRunTest, TheOnlineUpdatesSecondStageRunsItThroughTheSqlLayer) {
    addScript(programLevel + 1, "INSERT INTO NoSuchTable (Id) VALUES (1);\n");
    // A global that outlives the test, so it is set back right after the call.
    AppOnlineUpdate = true;
    expectModal(answer(QMessageBox::No)); // the failure box: no report
    // Hides the fixture's application object of the same name: the quit request is looked for in
    // the one handed to the call.
    testenv::TestApplication app;
    EXPECT_FALSE(VELTOSQLCHECKAUTOUPDATE(&app, QStringLiteral("3.01.0116")));
    AppOnlineUpdate = false;
    EXPECT_TRUE(app.quitRequested());
    // The quit path let the connection go; a new one finds the last good level.
    scoped.reset();
    scoped = std::make_unique<ScopedAppSqlConnection>(AppSettings.dataSourceName);
    // The pending script of the program's level succeeded before the added one failed, so the
    // level moved up by one and stayed there.
    EXPECT_EQ(VELTOSQLAUTOUPDATE(db()).installedLevel(), programLevel);
}

// A database that a newer build upgraded (at the program's level: a newer
// level is refused before the run) goes on only when the user says so, and
// keeps that build.
TEST_P(UpgradeRunTest, ADatabaseOfANewerBuildGoesOnOnlyWhenTheUserSaysSo) {
    // Brought up to the program's level first, so that no script is pending and the build alone
    // can raise a question.
    ASSERT_TRUE(VELTOSQLAUTOUPDATE(db()).upgradeSchema().ok);
    exec(QStringLiteral("UPDATE Version SET Build = ?"), {qint64(programBuild() + 5)});
    // No comes first: it leaves the database as it was, so the second round starts from the same
    // state and differs only in its answer.
    for (const auto button : {QMessageBox::No, QMessageBox::Yes}) {
        expectModal(answer(button));
        VELTOSQLAUTOUPDATE run(nullptr);
        EXPECT_EQ(run.UPDATE(), button == QMessageBox::Yes);
        EXPECT_TRUE(testenv::shownModals().last().contains(
            QStringLiteral("(%1) εμφανίζεται να είναι παλαιότερη από την έκδοση της βάσης δεδομένων (%2)")
                .arg(programBuild())
                .arg(programBuild() + 5)))
            << testenv::shownModals().last().toStdString();
        // The run that went on did not write the program's lower build over the newer one.
        EXPECT_EQ(VELTOSQLAUTOUPDATE(db()).installedBuild(), programBuild() + 5);
        EXPECT_EQ(VELTOSQLAUTOUPDATE(db()).installedLevel(), programLevel);
    }
}

// A Version table without its row gets one at the program's level and build:
// nothing runs and nothing is asked.
TEST_P(UpgradeRunTest, AVersionTableWithoutItsRowIsGivenTheProgramsLevelAndNothingRuns) {
    ASSERT_TRUE(VELTOSQLAUTOUPDATE(db()).upgradeSchema().ok);
    exec(QStringLiteral("DELETE FROM Version"));
    VELTOSQLAUTOUPDATE run(nullptr);
    ASSERT_TRUE(run.UPDATE()) << run.CERRORTEXT.toStdString();
    // No answers were queued, and the list of shown boxes confirms that none was opened.
    EXPECT_TRUE(testenv::shownModals().isEmpty()) << testenv::shownModals().join("\n").toStdString();
    EXPECT_EQ(count(QStringLiteral("Version")), 1);
    EXPECT_EQ(VELTOSQLAUTOUPDATE(db()).installedLevel(), programLevel);
    EXPECT_EQ(VELTOSQLAUTOUPDATE(db()).installedBuild(), programBuild());
    // The entry of a script begins with these words whatever its outcome, so none may appear here.
    EXPECT_FALSE(run.CERRORTEXT.contains(QStringLiteral("Το script ")));
}

// Without table Version the log-in is asked first and once, then the build the
// database had: the table is made with it and only the scripts above it run.
TEST_P(UpgradeRunTest, WithoutTheVersionTableTheLoginAndThenTheBuildAreAskedOnce) {
    exec(QStringLiteral("DROP TABLE Version"));
    // The order of the queue is part of the check: the log-in has to come before the question
    // about the build.
    expectModal(typeLogin(admin.user, admin.password));
    expectModal([this](QDialog& dialog) {
        EXPECT_NE(qobject_cast<DDGETUPDATEVERSION*>(&dialog), nullptr);
        // The number typed here is the level the database is taken to have. With 12 scripts it is
        // 11, so script 12 runs and script 11 must not appear in the log.
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("VERSION")), QString::number(programLevel - 1));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return dialog.result();
    });
    expectModal(answer(QMessageBox::No)); // no backup
    expectModal(answer(QMessageBox::No)); // no report
    VELTOSQLAUTOUPDATE run(nullptr);
    ASSERT_TRUE(run.UPDATE()) << run.CERRORTEXT.toStdString();
    EXPECT_EQ(VELTOSQLAUTOUPDATE(db()).installedLevel(), programLevel);
    EXPECT_TRUE(run.CERRORTEXT.contains(QStringLiteral("Δημιουργήθηκε το αρχείο ελέγχου έκδοσης")));
    EXPECT_TRUE(run.CERRORTEXT.contains(QStringLiteral("Το script %1 εκτελέσθηκε σωστά.").arg(scriptFile(programLevel))));
    EXPECT_FALSE(run.CERRORTEXT.contains(QStringLiteral("Το script %1 ").arg(scriptFile(programLevel - 1))));
    for (const QString& table : tables)
        EXPECT_EQ(count(table), before[table]) << table.toStdString();
}

// Each test runs once for each of these data sources, and SetUp takes the name of its data source
// from the parameter.
INSTANTIATE_TEST_SUITE_P(Sql, UpgradeRunTest, testing::ValuesIn(testenv::passwordDataSources()),
                         testenv::dataSourceTestName);

} // namespace
