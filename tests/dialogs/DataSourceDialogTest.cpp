/*
 * Drives the data source dialog as a user would, then reads back what it left in the ODBC settings
 * and in the program's settings file. The dialog is modal, so a test first registers a handler
 * with testenv::expectModal and then calls Show() or VELTOODBCCHECK(). The handler runs inside
 * that call, fills in the fields and returns the dialog's result. A message box raised on the way
 * needs its own handler, registered before the action that raises it. Where nothing may be
 * written, tests compare the ODBC file byte for byte with an earlier reading.
 */
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include "common/SqlDataSources.h"
#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "dialogs/DataSourceDialog.h"
#include "platform/odbc/OdbcInstaller.h"
#include "sql/DataSourceSetup.h"
#include "sql/OdbcChecks.h"
#include "sql/ServerWire.h"

namespace {
// Written in capitals on purpose: the database name and file name made from it are in lower case,
// tolvarin_new.
const QString kName = QStringLiteral("TOLVARIN_NEW");

// Reads the stored value anew at each call, so it can be used before and after a step.
QString attr(const char* key) {
    return OdbcInstaller::attribute(kName, QString::fromLatin1(key));
}

// Calls accept() directly instead of pressing the button. The dialog's own checks are thereby
// reached even when a field is empty, a state in which the button is disabled and a click would do
// nothing.
void clickOk(QDialog& dialog) {
    dialog.accept();
}
} // namespace

TEST(DataSourceDialog, OkOnThePreselectedEmbeddedDatabaseCreatesTheUserDataSource) {
    // Starts as false and is set only in the handler, so the test also fails when the dialog never
    // opened.
    bool embeddedPreselected = false;
    testenv::expectModal([&](QDialog& d) {
        // The cast is not checked. It holds because the dialog opened by Show() below is the first
        // modal window to appear.
        auto& dialog = static_cast<DDODBCCONNECT&>(d);
        embeddedPreselected = dialog.embeddedChoice()->isChecked();
        EXPECT_FALSE(dialog.hostEdit()->isEnabled());
        clickOk(dialog);
        return dialog.result();
    });
    DDODBCCONNECT dialog(kName);
    // Does not return until the handler has ended the dialog, so the lines below see the final
    // state.
    dialog.Show();

    EXPECT_TRUE(embeddedPreselected);
    EXPECT_TRUE(dialog.LCONFIRMED);
    EXPECT_EQ(attr("Driver"), QStringLiteral("SQLite3"));
    // TOLVARIN_NEW leads to data/tolvarin_new.db under the test's root folder.
    EXPECT_EQ(attr("Database"), testenv::root() + "/data/tolvarin_new.db")
        << "the file carries the data source's name";
    EXPECT_FALSE(attr("LoadExt").isEmpty()) << "greek_upper() is loaded by the data source";
    // The settings file belongs to the server choice; the embedded database leaves none behind.
    EXPECT_FALSE(QFile::exists(DataSourceSetup::settingsFilePath()));
}

TEST(DataSourceDialog, AServerNeedsHostAndDatabaseAndIsWrittenWithoutPassword) {
    testenv::expectModal([&](QDialog& d) {
        auto& dialog = static_cast<DDODBCCONNECT&>(d);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ρυθμίσεις Σύνδεσης SQL"));
        // A real click, so that the host field is enabled by the dialog's own reaction to the
        // choice.
        QTest::mouseClick(dialog.serverChoice(), Qt::LeftButton);
        EXPECT_TRUE(dialog.hostEdit()->isEnabled());
        EXPECT_EQ(dialog.databaseEdit()->text(), QStringLiteral("tolvarin_new"))
            << "a new data source suggests a database of its own name";
        // Takes the suggested name away, so that the host alone is filled in when OK is tried.
        dialog.databaseEdit()->clear();
        QTest::keyClicks(dialog.hostEdit(), QStringLiteral("127.0.0.1"));
        // The database is still empty: the dialog says so and stays open.
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        clickOk(dialog);
        // Rejected is also the value a QDialog has before it is ended. Here it means not accepted,
        // and the handler goes on using the open dialog.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(OdbcInstaller::dataSourceExists(kName));

        QTest::keyClicks(dialog.databaseEdit(), QStringLiteral("tolvarin"));
        dialog.portEdit()->setValue(1); // nothing listens there
        QTest::keyClicks(dialog.userEdit(), QStringLiteral("reception"));
        // The trial fails; the user stores the settings all the same.
        testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
        // With host and database filled in, OK now tries the connection. Port 1 refuses it, and
        // the Yes registered above stores the settings in spite of that.
        clickOk(dialog);
        return dialog.result();
    });
    DDODBCCONNECT dialog(kName);
    dialog.Show();

    ASSERT_TRUE(dialog.LCONFIRMED);
    // Entry 0 is the dialog itself, 1 the message about the missing database and 2 the question
    // after the failed trial. value() gives an empty text when there are fewer entries, so the
    // check fails without reading past the list.
    EXPECT_TRUE(testenv::shownModals().value(2).contains(QStringLiteral("Connection refused")))
        << testenv::shownModals().join("\n").toStdString();
    EXPECT_EQ(attr("Driver"), QStringLiteral("PostgreSQL Unicode"));
    EXPECT_EQ(attr("Servername"), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(attr("Port"), QStringLiteral("1"));
    EXPECT_EQ(attr("Database"), QStringLiteral("tolvarin"));
    EXPECT_EQ(attr("Username"), QStringLiteral("reception"));
    EXPECT_TRUE(attr("Password").isEmpty());
    // Over TCP the server proves itself: TLS, and SCRAM with channel binding.
    EXPECT_EQ(attr("SSLmode"), QStringLiteral("require"));
    // The option is stored in libpq's own form, with the value in single quotes.
    EXPECT_EQ(attr("pqopt"), QStringLiteral("channel_binding='require'"));
    const auto file = DataSourceSetup::readSettingsFile(DataSourceSetup::settingsFilePath());
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->dataSource, kName);
    EXPECT_EQ(file->database, QStringLiteral("tolvarin"));
    // Host and port share one field of the settings file, joined by a colon, while the data source
    // keeps them as Servername and Port.
    EXPECT_EQ(file->server, QStringLiteral("127.0.0.1:1"));
}

TEST(DataSourceDialog, ASettingsFileThatCannotBeWrittenIsToldAndTheDialogStaysOpen) {
    // Something that is not a file stands where the settings file goes.
    ASSERT_TRUE(QDir().mkpath(DataSourceSetup::settingsFilePath()));
    // Needed because the handler must reject the dialog in the end, after which its result no
    // longer tells whether OK had left it open.
    bool stayedOpen = false;
    testenv::expectModal([&](QDialog& d) {
        auto& dialog = static_cast<DDODBCCONNECT&>(d);
        QTest::mouseClick(dialog.serverChoice(), Qt::LeftButton);
        QTest::keyClicks(dialog.hostEdit(), QStringLiteral("127.0.0.1"));
        dialog.portEdit()->setValue(1);
        // Two boxes appear during the one OK, so both answers are registered beforehand and in
        // order: first the question after the failed trial, then the message that the settings
        // were not stored.
        testenv::expectModal(testenv::clickButton(QMessageBox::Yes)); // store all the same
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        clickOk(dialog);
        stayedOpen = dialog.result() != QDialog::Accepted;
        // Ends the dialog that stayed open; otherwise Show() would not return.
        dialog.reject();
        return dialog.result();
    });
    DDODBCCONNECT dialog(kName);
    dialog.Show();
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(dialog.LCONFIRMED);
    EXPECT_EQ(testenv::shownModals().last(), QStringLiteral("Προσοχή: Οι ρυθμίσεις δεν αποθηκεύτηκαν\nΠροσπαθείστε πάλι..."))
        << testenv::shownModals().join("\n").toStdString();
    // The data source is written before the settings file, and the failure of the second step does
    // not undo the first.
    EXPECT_EQ(attr("Servername"), QStringLiteral("127.0.0.1")) << "the data source made stays";
    // The folder stands at a path other tests use for a file, so it must not be left behind.
    QDir(DataSourceSetup::settingsFilePath()).removeRecursively();
}

TEST(DataSourceDialog, AServerDataSourceIsShownAsItIsAndOnlyWhatConnectsIsSaved) {
    TOLVARIN_REQUIRE_DATA_SOURCE("TOLVARIN_PG");
    const QString pg = testenv::postgresDataSource();
    // Turned into a number because it later goes into the port's spin box.
    const int port = OdbcInstaller::attribute(pg, QStringLiteral("Port")).toInt();
    // The data source as an administrator left it, pointing at a port where
    // nothing listens, with a check of the server's certificate.
    // Quoted as libpq reads it: the path may hold blanks.
    const ServerWire::Options root{{QStringLiteral("sslrootcert"), testenv::serverRootCertificate()}};
    // The same function builds the expected value at the end, so the comparison does not depend on
    // how the path has to be quoted.
    const QString rootCertificate = ServerWire::conninfo(root);
    ASSERT_TRUE(OdbcInstaller::writeUserDataSource(
        kName, QStringLiteral("PostgreSQL Unicode"),
        {{QStringLiteral("Servername"), QStringLiteral("127.0.0.1")},
         {QStringLiteral("Port"), QStringLiteral("1")},
         {QStringLiteral("Database"), OdbcInstaller::attribute(pg, QStringLiteral("Database"))},
         {QStringLiteral("Username"), OdbcInstaller::attribute(pg, QStringLiteral("Username"))},
         {QStringLiteral("SSLmode"), QStringLiteral("verify-full")},
         {QStringLiteral("pqopt"), rootCertificate}}));

    testenv::expectModal([&](QDialog& d) {
        auto& dialog = static_cast<DDODBCCONNECT&>(d);
        // The fields come from the data source written above, so the dialog has to recognise it as
        // a server without a click.
        EXPECT_TRUE(dialog.serverChoice()->isChecked());
        EXPECT_EQ(dialog.hostEdit()->text(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(dialog.portEdit()->value(), 1);
        EXPECT_EQ(dialog.databaseEdit()->text(), QStringLiteral("tolvarin_pg"));
        EXPECT_EQ(dialog.userEdit()->text(), QStringLiteral("tolvarin"));

        // Unreachable: refused with the server's message, nothing saved.
        testenv::expectModal(testenv::clickButton(QMessageBox::No));
        // Presses the real button this time. The connection fails, the user answers No, and the
        // dialog must stay open with the reason in its label.
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.reasonLabel()->text().contains(QStringLiteral("Connection refused")))
            << dialog.reasonLabel()->text().toStdString();
        // The server's hint lines read as lines, without their indent.
        EXPECT_TRUE(dialog.reasonLabel()->text().contains(QStringLiteral("\nIs the server running")))
            << dialog.reasonLabel()->text().toStdString();
        EXPECT_FALSE(dialog.reasonLabel()->text().contains(QLatin1Char('\t')));
        // Still the port stored before the dialog opened: the failed trial wrote nothing.
        EXPECT_EQ(attr("Port"), QStringLiteral("1"));

        // Reachable: saved.
        dialog.portEdit()->setValue(port);
        // No answer is registered for this press, since a connection that succeeds is saved
        // without a question.
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
        return dialog.result();
    });
    DDODBCCONNECT dialog(kName);
    dialog.Show();
    ASSERT_TRUE(dialog.LCONFIRMED);
    EXPECT_EQ(attr("Port"), QString::number(port));
    EXPECT_EQ(attr("Username"), QStringLiteral("tolvarin"));
    // The certificate check stays, and it passed on the server's own certificate.
    EXPECT_EQ(attr("SSLmode"), QStringLiteral("verify-full"));
    // Channel binding is added after the options already stored, and the order counts because the
    // texts are compared whole. The mode stays verify-full and is not replaced by the require that
    // a new server gets.
    const ServerWire::Options bound{{QStringLiteral("channel_binding"), QStringLiteral("require")}};
    EXPECT_EQ(attr("pqopt"), ServerWire::conninfo(root + bound));
    // The dialog and the one refusal. A third entry would mean that the successful save had shown
    // a box as well.
    EXPECT_EQ(testenv::shownModals().size(), 2);
}

TEST(DataSourceDialog, AMissingDriverIsNamedAndTheServerIsReplacedOnlyAfterAConfirmation) {
    // These settings are global: they tell VELTOODBCCHECK() that SQL storage is in use and which
    // data source to examine.
    AppSettings.sqlStorage = true;
    AppSettings.dataSourceName = kName;
    AppSettings.sqlLoginName.clear();
    ASSERT_TRUE(OdbcInstaller::writeUserDataSource(
        kName, QStringLiteral("PostgreSQL Gone"),
        {{QStringLiteral("Servername"), QStringLiteral("db.practice.lan")},
         {QStringLiteral("Port"), QStringLiteral("5433")},
         {QStringLiteral("Database"), QStringLiteral("tolvarin_new")},
         {QStringLiteral("Username"), QStringLiteral("reception")}}));
    QFile ini(qEnvironmentVariable("ODBCINI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The whole file is kept, so that a change to any entry would show and not only one to this
    // data source.
    const QByteArray before = ini.readAll();
    ini.close();

    // The dialog says what is wrong and shows the server; choosing the local
    // database asks first, and No keeps the server.
    auto pickLocal = [](int answer) {
        // The answer is captured by value because pickLocal has already returned when the handler
        // runs.
        return [answer](QDialog& d) {
            auto& dialog = static_cast<DDODBCCONNECT&>(d);
            EXPECT_TRUE(dialog.reasonLabel()->text().contains(
                QStringLiteral("Ο οδηγός ODBC \"PostgreSQL Gone\" της σύνδεσης TOLVARIN_NEW δεν "
                               "βρέθηκε")))
                << dialog.reasonLabel()->text().toStdString();
            EXPECT_TRUE(dialog.serverChoice()->isChecked());
            EXPECT_EQ(dialog.hostEdit()->text(), QStringLiteral("db.practice.lan"));
            EXPECT_EQ(dialog.portEdit()->value(), 5433);
            EXPECT_EQ(dialog.userEdit()->text(), QStringLiteral("reception"));
            QTest::mouseClick(dialog.embeddedChoice(), Qt::LeftButton);
            // A new, empty database is asked for by its name.
            QTest::keyClicks(dialog.newDatabaseEdit(), QStringLiteral("tolvarin_new"));
            // Registered before OK, because the question about replacing the server comes up
            // inside clickOk.
            testenv::expectModal(testenv::clickButton(answer));
            clickOk(dialog);
            // Only the answer No leads here: OK has left the dialog open, so it is ended by hand.
            // The box that follows comes up after this handler has returned, so its answer has to
            // be registered now.
            if (dialog.result() != QDialog::Accepted) {
                dialog.reject();
                // The start then stops with the reason.
                testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
            }
            return dialog.result();
        };
    };
    testenv::expectModal(pickLocal(QMessageBox::No));
    // False means that the start must not go on: the driver is still missing and the user kept the
    // server.
    EXPECT_FALSE(VELTOODBCCHECK());
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("PostgreSQL Gone")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), before) << "the server's data source is kept";
    ini.close();

    // The first round changed nothing, so the handler's expectations about host, port and user
    // hold a second time.
    testenv::expectModal(pickLocal(QMessageBox::Yes));
    EXPECT_TRUE(VELTOODBCCHECK());
    EXPECT_EQ(attr("Driver"), QStringLiteral("SQLite3"));
}

// A data source whose database cannot be opened is shown as it is, with the
// cause; its OK keeps it and says so, and a new, empty database is made only
// when the user types its name.
TEST(DataSourceDialog, AnUnopenableDatabaseStaysAsItIsUntilANewOneIsAskedForByName) {
    AppSettings.sqlStorage = true;
    AppSettings.dataSourceName = kName;
    // The folder "gone" is never created, so SQLite cannot open or make a file in it.
    const QString theirs = testenv::root() + QStringLiteral("/gone/tolvarin_new.db");
    ASSERT_TRUE(OdbcInstaller::writeUserDataSource(kName, QStringLiteral("SQLite3"),
                                                   {{QStringLiteral("Database"), theirs}}));
    // Opens the file anew at each call and so sees what has been written since. An empty array
    // stands for a file that could not be opened.
    const auto odbcIni = [] {
        QFile ini(qEnvironmentVariable("ODBCINI"));
        return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
    };
    const QByteArray before = odbcIni();
    testenv::expectModal([&](QDialog& d) {
        auto& dialog = static_cast<DDODBCCONNECT&>(d);
        const QString reason = dialog.reasonLabel()->text();
        // The reason names the missing folder and not the database file: for
        // <root>/gone/tolvarin_new.db it speaks of <root>/gone.
        EXPECT_TRUE(reason.contains(testenv::root() + QStringLiteral("/gone δεν υπάρχει"))) << reason.toStdString();
        EXPECT_TRUE(dialog.embeddedChoice()->isChecked());
        EXPECT_EQ(dialog.embeddedPathLabel()->text(), theirs) << "the data source is shown as it is";
        // Return on the default button: the data source stays, and the dialog says why.
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        // Goes through the dialog's default button, so this also checks which button Return
        // reaches.
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Η σύνδεση μένει όπως είναι")))
            << testenv::shownModals().last().toStdString();
        EXPECT_EQ(odbcIni(), before);
        // Another name is not the new database's.
        QTest::keyClicks(dialog.newDatabaseEdit(), QStringLiteral("tolvarin"));
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(odbcIni(), before);
        // The keys are added to what the field already holds, giving "tolvarin_NEW". It is
        // accepted for TOLVARIN_NEW, so upper and lower case make no difference. No box is
        // expected after this Return.
        QTest::keyClicks(dialog.newDatabaseEdit(), QStringLiteral("_NEW"));
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return dialog.result();
    });
    EXPECT_TRUE(VELTOODBCCHECK()) << testenv::shownModals().join("\n").toStdString();
    // The path is now the one derived from the data source's name and no longer the one under
    // "gone".
    EXPECT_EQ(attr("Database"), DataSourceSetup::embeddedDatabasePath(kName));
}

TEST(DataSourceDialog, CancelCreatesNothing) {
    // Closes the dialog without touching a field, so anything found afterwards would have been
    // written merely by opening it.
    testenv::expectModal(testenv::closeBox());
    DDODBCCONNECT dialog(kName);
    dialog.Show();
    EXPECT_FALSE(dialog.LCONFIRMED);
    EXPECT_FALSE(OdbcInstaller::dataSourceExists(kName));
}

namespace data_source_dialog_more {

// Reads from the PostgreSQL data source of the test environment, not from the one under test.
QString pgAttr(const char* key) {
    return OdbcInstaller::attribute(testenv::postgresDataSource(), QString::fromLatin1(key));
}

TEST(DataSourceDialog, TestTriesTheTypedSettingsAndWritesOrRemovesNothing) {
    TOLVARIN_REQUIRE_DATA_SOURCE("TOLVARIN_PG");
    // A data source that works, as the administrator left it.
    ASSERT_TRUE(OdbcInstaller::writeUserDataSource(
        kName, QStringLiteral("PostgreSQL Unicode"),
        {{QStringLiteral("Servername"), pgAttr("Servername")},
         {QStringLiteral("Port"), pgAttr("Port")},
         {QStringLiteral("Database"), pgAttr("Database")},
         {QStringLiteral("Username"), pgAttr("Username")}}));
    QFile ini(qEnvironmentVariable("ODBCINI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // Taken after the data source was written, so the later comparison shows only what the dialog
    // itself did.
    const QByteArray before = ini.readAll();
    ini.close();

    testenv::expectModal([&](QDialog& d) {
        auto& dialog = static_cast<DDODBCCONNECT&>(d);
        EXPECT_TRUE(dialog.osTypeEdit()->isReadOnly());
        EXPECT_TRUE(dialog.osTypeEdit()->text().endsWith(QStringLiteral(" Bit")));
        EXPECT_EQ(dialog.connectionNameEdit()->text(), kName);
        // A wrong port: the failure with the server's words, nothing removed.
        dialog.portEdit()->setValue(1);
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        // Test reports success and failure alike in a box, so an answer is registered before each
        // press.
        QTest::mouseClick(dialog.testButton(), Qt::LeftButton);
        EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Η σύνδεση με τη βάση απέτυχε")));
        EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Connection refused")));
        EXPECT_TRUE(OdbcInstaller::dataSourceExists(kName)) << "a failed test removes no data source";
        // The right port: the success message.
        dialog.portEdit()->setValue(pgAttr("Port").toInt());
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        QTest::mouseClick(dialog.testButton(), Qt::LeftButton);
        EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Εγινε επιτυχής σύνδεση με τη βάση")));
        // Ends without OK. Even after the successful trial, the port typed in the dialog must not
        // be stored.
        return int(QDialog::Rejected);
    });
    DDODBCCONNECT dialog(kName);
    dialog.Show();
    EXPECT_FALSE(dialog.LCONFIRMED);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), before) << "Test and Εξοδος write nothing";
    EXPECT_FALSE(QFile::exists(DataSourceSetup::settingsFilePath()));
}

TEST(DataSourceDialog, ATypedNameIsTheDataSourceAndValuesTheFilesCannotHoldAreRefused) {
    testenv::expectModal([&](QDialog& d) {
        auto& dialog = static_cast<DDODBCCONNECT&>(d);
        // A data source cannot be written without a name, so both buttons are off until one is
        // typed, even for the embedded database.
        dialog.connectionNameEdit()->clear();
        EXPECT_FALSE(dialog.okButton()->isEnabled());
        EXPECT_FALSE(dialog.testButton()->isEnabled());
        QTest::keyClicks(dialog.connectionNameEdit(), QStringLiteral("PRAXIS"));
        EXPECT_TRUE(dialog.okButton()->isEnabled());
        // A server: Test and OK wait for its host and database.
        QTest::mouseClick(dialog.serverChoice(), Qt::LeftButton);
        // Choosing the server had suggested a database; without it, and with no host yet, OK is
        // disabled again.
        dialog.databaseEdit()->clear();
        EXPECT_FALSE(dialog.okButton()->isEnabled());
        // In an ODBC connection string ';' ends an attribute and '=' parts its key from its value,
        // so this host would bring in a Port of its own. The button is enabled all the same: it
        // looks only for empty fields, and the characters are checked on OK.
        QTest::keyClicks(dialog.hostEdit(), QStringLiteral("db;Port=1"));
        QTest::keyClicks(dialog.databaseEdit(), QStringLiteral("praxis"));
        EXPECT_TRUE(dialog.okButton()->isEnabled());
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("; = ,")));
        EXPECT_FALSE(OdbcInstaller::dataSourceExists(QStringLiteral("PRAXIS")));
        // Back to this computer: written under the typed name.
        dialog.hostEdit()->clear();
        // Going back to the embedded choice makes OK independent of the server fields, so the
        // database name still typed there does not matter.
        QTest::mouseClick(dialog.embeddedChoice(), Qt::LeftButton);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        return dialog.result();
    });
    DDODBCCONNECT dialog(kName);
    dialog.Show();
    EXPECT_TRUE(dialog.LCONFIRMED);
    EXPECT_TRUE(OdbcInstaller::dataSourceExists(QStringLiteral("PRAXIS")));
    // The typed name takes the place of the one given to the constructor; no second data source is
    // made.
    EXPECT_FALSE(OdbcInstaller::dataSourceExists(kName));
    EXPECT_EQ(OdbcInstaller::attribute(QStringLiteral("PRAXIS"), QStringLiteral("Database")),
              testenv::root() + "/data/praxis.db");
}

TEST(DataSourceDialog, TheSettingsFileKeepsOnlyWholeLinesItCanHold) {
    using DataSourceSetup::readSettingsFile;
    using DataSourceSetup::writeSettingsFile;
    const QString path = DataSourceSetup::settingsFilePath();
    struct Case {
        const char* text;
        bool read;
    };
    // A whole line has four fields parted by commas. The others fail for a ';' or '=' inside a
    // field, for having two fields, or for holding nothing but blanks.
    for (const Case& c : {Case{"TOLVARIN, tolvarin, db.lan:5432, Practice", true},
                          Case{"TOLVARIN;Driver=/tmp/x.so, tolvarin, db.lan, Practice", false},
                          Case{"TOLVARIN, tolvarin, db=lan, Practice", false}, Case{"TOLVARIN, tolvarin", false},
                          Case{"   ", false}}) {
        SCOPED_TRACE(c.text);
        // The folder may not exist yet, and mkpath() succeeds also when it does.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // Truncate matters because the cases share one path: a shorter text would otherwise keep
        // the end of the one before it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        file.close();
        EXPECT_EQ(readSettingsFile(path).has_value(), c.read);
    }
    EXPECT_FALSE(writeSettingsFile(path, {QString(), QString(), QString(), QString()})) << "never an empty line";
    // One bad field, here "b=1", refuses the whole line.
    EXPECT_FALSE(writeSettingsFile(path, {QStringLiteral("A"), QStringLiteral("b=1"), QStringLiteral("h"), QString()}));
    // An empty last field is allowed, as long as the fields before it are filled.
    ASSERT_TRUE(writeSettingsFile(path, {QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("h:1"), QString()}));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The comma at the end stands before the empty fourth field, so the line still has four fields
    // when it is read back.
    EXPECT_EQ(written.readAll(), QByteArray("A,b,h:1,")) << "one line, no line end";
}

} // namespace data_source_dialog_more
