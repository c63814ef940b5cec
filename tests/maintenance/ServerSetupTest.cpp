/*
 * Drives the server picker and the install wizard through their widgets and checks the results in
 * the windows and over ODBC. The install test is one chain: the wizard restores a backup of the
 * fixture's database into a new database with a random name, a second run is turned down at the
 * data source, and another connection drops the database at the end.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QUuid>
#include <sqlext.h>

#include "maintenance/BackupFiles.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/ServerInstallWizard.h"
#include "maintenance/ServerPicker.h"
#include "platform/odbc/OdbcInstaller.h"
#include "sql/DataSourceSetup.h"

using testenv::expectModal;

namespace {

void pressIn(QWidget& window, const char* button)
{
    QTest::mouseClick(window.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
}

// Clears first because keyClicks adds to the text that is already in the field.
void typeInto(QWidget& window, const char* name, const QString& text)
{
    auto* edit = window.findChild<QLineEdit*>(QLatin1String(name));
    edit->clear();
    QTest::keyClicks(edit, text);
}

} // namespace

TEST(ServerPicker, ListsServerDataSourcesAndRemembersANamedServer)
{
    if (!testenv::postgresAvailable())
        GTEST_SKIP() << "no PostgreSQL data source in this run";
    {
        DDSELECTSQLSERVER picker;
        picker.show();
        QStringList names;
        for (const auto& [name, position] : picker.ASQLSERVERS)
            names << name;
        EXPECT_TRUE(names.contains(testenv::postgresDataSource()));
        EXPECT_FALSE(names.contains(testenv::sqliteDataSource())) << "an embedded database is no server";
        EXPECT_EQ(picker.SERVER(), names.value(0)) << "the first one is preselected";
        auto* list = picker.findChild<QComboBox*>(QStringLiteral("ODCSERVER"));
        // The box starts with the first server's name in it; without the clearing the typed
        // address would be appended to that name.
        list->clearEditText();
        QTest::keyClicks(list, QStringLiteral("db.example:5433"));
        pressIn(picker, "OCCOKBUTTON");
        EXPECT_TRUE(picker.LOKPRESSED);
        EXPECT_EQ(picker.SERVER(), QStringLiteral("db.example:5433"));
    }
    // A second picker, made after the first is destroyed, can know the typed address only from
    // what was kept outside the window.
    DDSELECTSQLSERVER again;
    again.show();
    ASSERT_FALSE(again.ASQLSERVERS.isEmpty());
    EXPECT_EQ(again.ASQLSERVERS.last().first, QStringLiteral("db.example:5433"));
    // Positions count from 1, so the last entry's position equals the size: with three servers it
    // is 3.
    EXPECT_EQ(again.ASQLSERVERS.last().second, again.ASQLSERVERS.size());
    pressIn(again, "OCCCANCELBUTTON");
    EXPECT_FALSE(again.LOKPRESSED);
}

TEST(ServerPicker, ServerAddresses)
{
    // The blanks at both ends are cut off and the part after the colon is the port, here 5433; an
    // address without a colon gets 5432.
    const auto server = installServerOf(QStringLiteral(" db.example:5433 "));
    EXPECT_EQ(server.host, QStringLiteral("db.example"));
    EXPECT_EQ(server.port, 5433);
    EXPECT_EQ(installServerOf(QStringLiteral("db.example")).port, 5432);
}

class ServerInstallTest : public MaintenanceTest {};

TEST_P(ServerInstallTest, CreatesTheDatabaseRestoresABackupAndWritesTheDataSource)
{
    if (GetParam() != "TOLVARIN_PG")
        GTEST_SKIP() << "the wizard sets up a PostgreSQL server";
    const QString backup = testenv::root() + QStringLiteral("/starter.Bak");
    QString reason;
    ASSERT_TRUE(takeDatabaseBackup(db(), backup, &reason)) << reason.toStdString();
    const QString schema = first(QStringLiteral("SELECT current_schema()"));
    // Twelve hex digits of a new UUID keep one run's names apart from another's. The database on
    // the server gets the same name in lower case.
    const QString dataSource =
        QStringLiteral("WIZARD_") + QUuid::createUuid().toString(QUuid::Id128).left(12).toUpper();
    AppSettings.dataSourceName = dataSource;
    AppSettings.sqlLoginName = qEnvironmentVariable("TOLVARIN_TEST_PG_USER", QStringLiteral("tolvarin"));
    const QString server = qEnvironmentVariable("TOLVARIN_TEST_PG_HOST", QStringLiteral("127.0.0.1")) +
                           QLatin1Char(':') + qEnvironmentVariable("TOLVARIN_TEST_PG_PORT");

    VELTOSQLINSTALLWINDOW wizard;
    wizard.show();
    EXPECT_FALSE(wizard.findChild<QPushButton*>(QStringLiteral("OCCRUNINSTALLSERVERBUTTON"))->isEnabled());
    typeInto(wizard, "ODCINSTALLATIONSOURCEFOLDER", backup);
    typeInto(wizard, "ODCNAMEDINSTANCE", server);
    pressIn(wizard, "OCCRUNBUTTON");
    EXPECT_EQ(wizard.stepState(1), -1) << "nothing is installed";
    EXPECT_EQ(wizard.stepState(3), 1);
    EXPECT_EQ(wizard.stepState(4), 1);
    EXPECT_EQ(OdbcInstaller::attribute(dataSource, QStringLiteral("Database")), dataSource.toLower());

    {
        // Closed again at the end of this block: a session left in the new database would make the
        // DROP DATABASE below fail.
        odbc::Connection created;
        ASSERT_TRUE(created.open(dataSource, sqlLoginAttributes()));
        EXPECT_EQ(odbc::firstValue(created, QStringLiteral("SELECT COUNT(*) FROM ") + quotedIdentifier(schema) +
                                                QStringLiteral(".doctor"))
                      .toString(),
                  QStringLiteral("3"));
    }
    // A second run asks before the data source is replaced; No leaves it.
    {
        VELTOSQLINSTALLWINDOW second;
        second.show();
        typeInto(second, "ODCNAMEDINSTANCE", server);
        // Queued before the click, since pressIn does not return while a box is open: No to the
        // question, then Ok to the message after it.
        expectModal(testenv::clickButton(QMessageBox::No));
        expectModal(testenv::clickButton(QMessageBox::Ok));
        pressIn(second, "OCCRUNINSTALLSCRIPTSBUTTON");
        EXPECT_EQ(second.stepState(4), 2);
    }

    odbc::Connection admin;
    // PostgreSQL does not drop the database a session is connected to, so this connection goes to
    // another one.
    ASSERT_TRUE(admin.open(testenv::postgresDataSource(),
                           {{QStringLiteral("UID"), qEnvironmentVariable("TOLVARIN_TEST_PG_USER", "tolvarin")}}));
    // DROP DATABASE is refused inside a transaction block, hence autocommit before the statement
    // is made.
    SQLSetConnectAttr(admin.handle(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    odbc::Statement drop(admin);
    EXPECT_TRUE(drop.execute(QStringLiteral("DROP DATABASE ") + quotedIdentifier(dataSource.toLower())));
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerInstallTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
