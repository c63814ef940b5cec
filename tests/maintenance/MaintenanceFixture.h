// A practice database on each server for the maintenance tests: the program's
// schema with a few rows, the application connection open on it, and helpers
// that drive the maintenance windows as a user does.
#pragma once

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <odbcinst.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/SqlDataSources.h"
#include "common/TestApplication.h"
#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "core/ProgramVersion.h"
#include "maintenance/BackupRunDialog.h"
#include "platform/odbc/OdbcInstaller.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/process/PgDump.h"
#include "sql/SqlDialect.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"
#include "sql/SqlMaintenance.h"
#include "sql/SqlStartup.h"

// The POSIX locks this process holds on `path`, as /proc/locks lists them
// (-1 when they cannot be read).
inline int heldLocksOn(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return -1;
    const QString pid = QString::number(::getpid());
    const QString inode = QLatin1Char(':') + QString::number(info.st_ino);
    int held = 0;
    for (const QByteArray& line : locks.readAll().split('\n')) {
        // "1: POSIX  ADVISORY  READ 2096 fe:00:10952801 128 128"
        const QStringList fields = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
        if (fields.size() > 5 && fields.at(1) == QLatin1String("POSIX") && fields.at(4) == pid &&
            fields.at(5).endsWith(inode))
            ++held;
    }
    return held;
}

// The embedded data source in write-ahead-log mode, as the program's own data
// source is made; connections opened afterwards use it.
inline void useWriteAheadLog()
{
    SQLWritePrivateProfileString("TOLVARIN", "JournalMode", "WAL", "odbc.ini");
}

// What the maintenance tests share: the application connection and helpers
// that read and change the practice's database.
class MaintenanceDatabase {
protected:
    odbc::Connection& db() { return *appSqlConnection(); }

    void exec(const QString& sql, const QVariantList& params = {})
    {
        odbc::Statement statement(db());
        EXPECT_TRUE(statement.execute(sql, params)) << statement.lastError().message().toStdString();
        statement.closeCursor();
        db().finishImplicit(true);
    }
    QString first(const QString& sql)
    {
        return odbc::firstValue(db(), sql).toString();
    }

    // Every row of every table of the program, as text, table by table; not
    // the server's counts of each session's writes (ChangeStamp), which the
    // restoring session adds to as it writes the rows back.
    std::map<std::string, std::vector<std::string>> snapshot(const QStringList& skipped = {})
    {
        std::map<std::string, std::vector<std::string>> tables;
        for (const QString& table : SqlMaintenance::forConnection(db()).tables(db())) {
            if (skipped.contains(table, Qt::CaseInsensitive) ||
                table.compare(QLatin1String("ChangeStamp"), Qt::CaseInsensitive) == 0)
                continue;
            QStringList rows;
            odbc::Statement statement(db());
            EXPECT_TRUE(statement.execute(QStringLiteral("SELECT * FROM ") + table));
            while (statement.next()) {
                QStringList values;
                for (int column = 0; column < statement.columnCount(); ++column)
                    values << (statement.isNull(column) ? QStringLiteral("<null>") : statement.getString(column));
                rows << values.join(QLatin1Char('|'));
            }
            statement.closeCursor();
            rows.sort();
            for (const QString& row : rows)
                tables[table.toLower().toStdString()].push_back(row.toStdString());
        }
        db().finishImplicit(true);
        return tables;
    }

    // A backup of another program's database, in the server's own format.
    QString otherProgramsBackup()
    {
        const QString file = testenv::root() + QStringLiteral("/other-program.Bak");
        if (!SqlDialect::forConnection(db()).checksLogins()) {
            odbc::Connection other;
            if (!other.open(AppSettings.dataSourceName, {{QStringLiteral("Database"), file}}))
                return {};
            odbc::Statement create(other);
            create.execute(QStringLiteral("CREATE TABLE Notes (Id INTEGER, Note TEXT)"));
            create.closeCursor();
            other.finishImplicit(true);
            return file;
        }
        const QString schema = testenv::postgresSchema() + QStringLiteral("_other");
        exec(QStringLiteral("CREATE SCHEMA ") + schema);
        exec(QStringLiteral("CREATE TABLE ") + schema + QStringLiteral(".Notes (Id INTEGER, Note TEXT)"));
        PgDumpTarget target;
        target.host = qEnvironmentVariable("TOLVARIN_TEST_PG_HOST", QStringLiteral("127.0.0.1"));
        target.port = qEnvironmentVariable("TOLVARIN_TEST_PG_PORT");
        target.database = OdbcInstaller::attribute(testenv::postgresDataSource(), QStringLiteral("Database"));
        target.user = OdbcInstaller::attribute(testenv::postgresDataSource(), QStringLiteral("Username"));
        target.schema = schema;
        const QString error = runPgDump(target, file, 60000);
        exec(QStringLiteral("DROP SCHEMA ") + schema + QStringLiteral(" CASCADE"));
        return error.isEmpty() ? file : QString();
    }

    std::unique_ptr<ScopedAppSqlConnection> scoped;
    testenv::TestApplication app;
};

class MaintenanceTest : public testing::TestWithParam<std::string>, protected MaintenanceDatabase {
protected:
    void SetUp() override
    {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        // A restore needs the database to itself: no other test's session on it.
        if (GetParam() == "TOLVARIN_PG") {
            ASSERT_TRUE(testenv::usePrivatePostgresDatabase());
        }
        scoped = std::make_unique<ScopedAppSqlConnection>(QString::fromStdString(GetParam()));
        ASSERT_TRUE(scoped->isOpen()) << scoped->error().message().toStdString();
        ASSERT_TRUE(VELTOSQLAUTOUPDATE(db()).upgradeSchema().ok);
        AppSettings.dataSourceName = QString::fromStdString(GetParam());
        AppSettings.programVersion = programVersionText(); // as the start-up sets it
        AppSqlDatabaseName = QStringLiteral("PRACTICE");
        for (const char* name : {"ΠΑΠΑΔΟΠΟΥΛΟΣ", "O'Brien", "ΙΑΤΡΟΣ-3"})
            exec(QStringLiteral("INSERT INTO Doctor (BaName, S_Level) VALUES (?, 1)"), {QString::fromUtf8(name)});
    }
    void TearDown() override
    {
        scoped.reset();
        AppSettings = ApplicationSettings();
        AppSqlDatabaseName.clear();
    }
};

// Every file under the folder (but `except`) that holds one of the secrets in
// the clear, as UTF-8 or UTF-16. The ~/.pgpass the harness gives each test
// (the test programs a test starts included) holds the test role's password.
inline QStringList filesHoldingInClear(const QString& folder, const QStringList& secrets, const QString& except)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        const QFileInfo info(path);
        const bool harnessPasswords = info.fileName() == QLatin1String(".pgpass") &&
                                      info.dir().dirName().startsWith(QLatin1String("test-"));
        if (path == except || harnessPasswords || !file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        for (const QString& secret : secrets)
            if (!secret.isEmpty() &&
                (bytes.contains(secret.toUtf8()) ||
                 bytes.contains(QByteArray(reinterpret_cast<const char*>(secret.utf16()), secret.size() * 2))))
                found << path;
    }
    return found;
}

// A session of another workstation on the practice's database, named as its
// program names it.
inline std::unique_ptr<odbc::Connection> workstation(const QString& name, const odbc::Attributes& login = {})
{
    auto connection = std::make_unique<odbc::Connection>();
    connection->markAsAnotherWorkstation();
    EXPECT_TRUE(connection->open(AppSettings.dataSourceName, login)) << connection->lastError().message().toStdString();
    odbc::firstValue(*connection, QStringLiteral("SELECT set_config('application_name', ?, false)"), {name});
    return connection;
}

// A session of the server's test role, which may make and drop roles.
inline std::unique_ptr<odbc::Connection> serverAdministrator()
{
    return workstation(QStringLiteral("admin"),
                       {{QStringLiteral("UID"), qEnvironmentVariable("TOLVARIN_TEST_PG_USER", "tolvarin")}});
}

// A clerk's role beside the practice's (on the application connection's
// database and schema) with the rights the README gives a clerk, and the
// default rights on what the owner makes later; gone with all it was given
// at the end.
class ClerkRole {
public:
    explicit ClerkRole(const QString& name) : m_name(name)
    {
        odbc::Connection& practice = *appSqlConnection();
        const QString database = odbc::firstValue(practice, QStringLiteral("SELECT current_database()")).toString();
        const QString schema = odbc::firstValue(practice, QStringLiteral("SELECT current_schema()")).toString();
        run(*serverAdministrator(), QStringLiteral("CREATE ROLE ") + name + testenv::passwordLogin(name));
        for (const QString& grant :
             {QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %3"), QStringLiteral("GRANT USAGE ON SCHEMA %2 TO %3"),
              QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %2 TO %3"),
              QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %2 TO %3"),
              QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA %2 GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO %3"),
              QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA %2 GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO %3")})
            run(practice, QString(grant)
                              .replace(QStringLiteral("%1"), database)
                              .replace(QStringLiteral("%2"), schema)
                              .replace(QStringLiteral("%3"), name));
    }
    ~ClerkRole()
    {
        auto admin = serverAdministrator();
        run(*admin, QStringLiteral("DROP OWNED BY ") + m_name);
        run(*admin, QStringLiteral("DROP ROLE ") + m_name);
    }
    ClerkRole(const ClerkRole&) = delete;
    ClerkRole& operator=(const ClerkRole&) = delete;

    const QString& name() const { return m_name; }

private:
    static void run(odbc::Connection& connection, const QString& sql)
    {
        odbc::Statement statement(connection);
        EXPECT_TRUE(statement.execute(sql)) << sql.toStdString() << ": " << statement.lastError().message().toStdString();
        statement.closeCursor();
        connection.finishImplicit(true);
    }
    QString m_name;
};

// Clicks a link of a window the way a user does.
inline void clickLink(QWidget* window, const char* name)
{
    auto* label = window->findChild<QLabel*>(QLatin1String(name));
    ASSERT_NE(label, nullptr) << name;
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(4, label->height() / 2));
}

// An answer that records a message box's text and presses one of its buttons.
inline std::function<int(QDialog&)> answerBox(QString* text, QMessageBox::StandardButton button = QMessageBox::Ok)
{
    return [text, button](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog); box && text)
            *text = box->text();
        return testenv::clickButton(button)(dialog);
    };
}

// The folder dialog: types the folder, keeps the proposed file name, presses OK.
inline std::function<int(QDialog&)> chooseFolder(const QString& folder, QString* proposed = nullptr)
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

// A picture with at least one pixel that is not transparent.
inline bool showsSomething(const QPixmap& picture)
{
    const QImage image = picture.toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

// The backup run: waits until it has finished, records its step states
// (the Drive copy's too, when asked), exits.
inline std::function<int(QDialog&)> watchBackupRun(int* sqlState, int* zipState, int* cloudState = nullptr)
{
    return [=](QDialog& dialog) {
        auto& run = static_cast<DLGSQLBACKUP&>(dialog);
        auto* exit = dialog.findChild<QPushButton*>(QStringLiteral("CANCELBUTTON"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return exit->isVisible() && run.sqlBackupState() >= DLGSQLBACKUP::Done; },
                                    120000));
        *sqlState = run.sqlBackupState();
        *zipState = run.zipState();
        if (cloudState)
            *cloudState = run.cloudState();
        // The Drive step's row shows only when the copy was asked for.
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("TEXT_GOOGLE_UPLOAD"))->isVisible(), run.LCOPYTOCLOUD);
        if (run.zipState() == DLGSQLBACKUP::Skipped) {
            EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("TEXT_ZIP_CREATE"))->text().contains(
                QStringLiteral("δεν έγινε")));
        }
        // Each step that ran shows its state's picture.
        for (const auto& [icon, state] : {std::pair{"ICON_SQL_BACKUP", *sqlState}, std::pair{"ICON_ZIP_CREATE", *zipState},
                                          std::pair{"ICON_GOOGLE_UPLOAD", run.cloudState()}}) {
            const QLabel* label = dialog.findChild<QLabel*>(QLatin1String(icon));
            if (state != DLGSQLBACKUP::NotStarted) {
                EXPECT_TRUE(showsSomething(label->pixmap())) << icon;
            }
        }
        QTest::mouseClick(exit, Qt::LeftButton);
        return dialog.result();
    };
}
