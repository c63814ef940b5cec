// The log-in and the whole start-up against a real Doctor table, on SQLite and
// PostgreSQL.
#include <QScreen>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/DoctorLogin.h"
#include "app/LoginDialog.h"
#include "app/ShellWindow.h"
#include "app/StartupScreens.h"
#include "common/SqlDataSources.h"
#include "common/TestApplication.h"
#include "core/Globals.h"
#include "core/RegistrySettings.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"

namespace {

using testenv::clickButton;
using testenv::expectModal;

// Runs each test once per data source. SetUp leaves a connection that appSqlConnection() hands
// out, an upgraded schema and one doctor with a name but no code. The tests count on that doctor
// having BaId 1.
class LoginDatabase : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        // The check comes before the environment variable and the connection, so nothing is opened
        // for a data source that is not there.
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        // The start-up connects to the same data source.
        qputenv("TOLVARIN_DSN", QByteArray::fromStdString(GetParam()));
        // From here on appSqlConnection() answers with this connection. The schema upgrade, run()
        // and storedCode() all go through it, so it has to be open before them.
        connection = std::make_unique<ScopedAppSqlConnection>(QString::fromStdString(GetParam()));
        ASSERT_TRUE(connection->isOpen()) << connection->error().message().toStdString();
        // The Doctor and Version statements below need their tables, so the upgrade goes first and
        // a failure stops SetUp here.
        const SchemaUpgrade upgrade = VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema();
        ASSERT_TRUE(upgrade.ok) << upgrade.error.message().toStdString();
        run(QStringLiteral("INSERT INTO Doctor ( BaName ) VALUES ( 'ΙΑΤΡΟΣ-1' )"));
        // A backup folder is set up, so the start-up has nothing to remind of.
        run(QStringLiteral("UPDATE Version SET BackupDir = ?"), {testenv::root()});
    }
    void TearDown() override
    {
        // The current doctor is global and would outlive the test, so it is cleared first, while
        // the connection still stands. TearDown also runs after a failed SetUp; resetting an empty
        // pointer does no harm then.
        DoctorLogin::logOut();
        connection.reset();
        qunsetenv("TOLVARIN_DSN");
    }

    // Executes one statement with its values bound in order to the question marks. A failure is
    // reported without stopping the test, and the outcome goes on to finishImplicit, so a failed
    // statement is not finished as a success.
    void run(const QString& sql, const QVariantList& params = {})
    {
        odbc::Statement statement(*appSqlConnection());
        const bool ok = statement.execute(sql, params);
        EXPECT_TRUE(ok) << statement.lastError().message().toStdString();
        appSqlConnection()->finishImplicit(ok);
    }

    QString storedCode(qint64 id)
    {
        odbc::Statement statement(*appSqlConnection());
        EXPECT_TRUE(statement.execute(QStringLiteral("SELECT S_SCode FROM Doctor WHERE BaId = ?"),
                                      {id}));
        const QString code = statement.next() ? statement.getString(0) : QStringLiteral("<none>");
        // The cursor is closed before the implicit transaction is finished, so no open result is
        // left on the connection that the dialog shares.
        statement.closeCursor();
        appSqlConnection()->finishImplicit(true);
        return code;
    }

    // Held by pointer because it is opened only in SetUp, once the parameter is known, and dropped
    // at a chosen point in TearDown.
    std::unique_ptr<ScopedAppSqlConnection> connection;
};

// Types and presses OK in the log-in dialog, once per code.
std::function<int(QDialog&)> logInWith(QStringList codes)
{
    // The codes are captured by value: the handler runs later, when the dialog comes up, and the
    // argument is gone by then.
    return [codes](QDialog& dialog) {
        auto* login = qobject_cast<DLGSTARTUP*>(&dialog);
        EXPECT_NE(login, nullptr) << "expected the log-in";
        if (!login)
            return int(QDialog::Rejected);
        // The handler never picks a doctor itself; it relies on the dialog having preselected
        // doctor 1.
        EXPECT_EQ(login->ODCDOCTORID->currentText(), QStringLiteral("ΙΑΤΡΟΣ-1"));
        for (const QString& code : codes) {
            // keyClicks adds to what is in the field, so leftovers of an earlier try would spoil
            // the next code.
            login->ODCPASSWORD->clear();
            QTest::keyClicks(login->ODCPASSWORD, code);
            QTest::mouseClick(login->OCCOKBUTTON, Qt::LeftButton);
        }
        return dialog.result();
    };
}

// Handler for the opening screen. Another dialog in its place is not pressed, only its present
// result is returned.
int pressOpeningButton(QDialog& dialog)
{
    if (auto* opening = qobject_cast<VELTOOPENINGDIALOG*>(&dialog))
        QTest::mouseClick(opening->okButton, Qt::LeftButton);
    return dialog.result();
}

TEST_P(LoginDatabase, ClearCodeInTheTableBecomesAHashAtTheFirstLogIn)
{
    run(QStringLiteral("UPDATE Doctor SET S_SCode = ? WHERE BaId = 1"), {QStringLiteral("abc")});
    run(QStringLiteral("INSERT INTO Doctor ( BaName, S_SCode ) VALUES ( ?, ? )"),
        {QStringLiteral("ΑΛΛΟΣ"), QStringLiteral("zzz")});
    {
        DLGSTARTUP dialog(nullptr);
        // Two doctors and the blank entry at the top make three.
        EXPECT_EQ(dialog.ODCDOCTORID->count(), 3);
        // Queued before Show(), which does not return until the dialog is done. "zzz" is the other
        // doctor's code and must be refused for this one; "abc " then passes, because the trailing
        // blank is not counted.
        expectModal(logInWith({QStringLiteral("zzz"), QStringLiteral("abc ")}));
        dialog.Show();
        EXPECT_TRUE(dialog.LPASSWORDOK);
    }
    EXPECT_EQ(GNCURRENTDOCTOR.id(), 1);
    const QString stored = storedCode(1);
    EXPECT_TRUE(DoctorLogin::isHash(stored)) << stored.toStdString();
    EXPECT_EQ(storedCode(2), QStringLiteral("zzz")) << "the other doctor is untouched";

    // The second round logs in against the hash. Every new hash gets its own salt, so an unchanged
    // stored text proves that the code was not hashed again.
    DoctorLogin::logOut();
    DLGSTARTUP again(nullptr);
    expectModal(logInWith({QStringLiteral("abc")}));
    again.Show();
    EXPECT_TRUE(again.LPASSWORDOK);
    EXPECT_EQ(storedCode(1), stored);
}

// A doctor added in the code-table window has a name only: the empty code
// logs in, and what is stored afterwards is its hash.
TEST_P(LoginDatabase, ADoctorWithoutACodeLogsInWithAnEmptyCode)
{
    {
        DLGSTARTUP dialog(nullptr);
        // A list holding one empty code still means one press of OK; an empty list would press
        // nothing.
        expectModal(logInWith({QString()}));
        dialog.Show();
        EXPECT_TRUE(dialog.LPASSWORDOK);
    }
    EXPECT_EQ(GNCURRENTDOCTOR.id(), 1);
    EXPECT_TRUE(DoctorLogin::isHash(storedCode(1))) << storedCode(1).toStdString();
}

TEST_P(LoginDatabase, StartUpLogsInAndShowsTheMainWindow)
{
    // The handlers are used up in the order they are queued, so these must follow the order in
    // which START() shows its dialogs: screen size, opening, new version, log-in.
    expectModal(clickButton(QMessageBox::Ok)); // the offscreen screen is small
    expectModal(pressOpeningButton);
    expectModal(clickButton(QMessageBox::Ok)); // the new-version notice of a first start
    QString doctorShown;
    expectModal([&doctorShown](QDialog& dialog) {
        // The main window is up behind the painted log-in, doctor field
        // still empty.
        auto* shell = qobject_cast<VELTOSTANDARDSHELLWINDOW*>(GOMAINWINDOW);
        EXPECT_NE(shell, nullptr);
        if (shell) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            EXPECT_TRUE(QTest::qWaitFor([shell] { return shell->isVisible(); }));
            EXPECT_TRUE(shell->windowTitle().startsWith(QStringLiteral("Τολβαρινικό Vantis, Version 3.01.0115 - ")))
                << shell->windowTitle().toStdString();
            EXPECT_TRUE(shell->doctorField()->text().isEmpty());
            // It takes the screen's working area, so working windows open at their size.
            EXPECT_TRUE(shell->isMaximized() ||
                        shell->frameGeometry().contains(shell->screen()->availableGeometry()))
                << shell->width() << "x" << shell->height();
        }
        // The log-in is done from inside this handler, so the checks above see the window as it is
        // before any doctor is known.
        const int result = logInWith({QString()})(dialog);
        // Once the main window is at work.
        QTimer::singleShot(0, [&doctorShown] {
            // The window is looked up again when the timer fires, after the log-in handler has
            // returned, and may be missing if the start-up failed.
            auto* shell = qobject_cast<VELTOSTANDARDSHELLWINDOW*>(GOMAINWINDOW);
            // The text is copied out before FILEEXIT closes the window; the test compares it after
            // START() has returned.
            doctorShown = shell ? shell->doctorField()->text() : QString();
            if (shell)
                shell->FILEEXIT();
        });
        return result;
    });
    APP app;
    EXPECT_EQ(app.START(), 0);
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(doctorShown, QStringLiteral("ΙΑΤΡΟΣ-1"));
    EXPECT_EQ(GETREGISTRYINT(QStringLiteral("StartUpDoctor")), 1);
    EXPECT_EQ(appSqlConnection(), nullptr) << "closing the main window drops the connection";
}

TEST_P(LoginDatabase, ThreeWrongCodesEndTheStartUpThroughTheQuitPath)
{
    run(QStringLiteral("UPDATE Doctor SET S_SCode = ? WHERE BaId = 1"), {QStringLiteral("abc")});
    expectModal(clickButton(QMessageBox::Ok));
    expectModal(pressOpeningButton);
    expectModal(clickButton(QMessageBox::Ok)); // the new-version notice of a first start
    // Three wrong codes use up the tries. The handler after this one answers the closing message
    // that the test then looks for as the last modal.
    expectModal(logInWith({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}));
    expectModal(clickButton(QMessageBox::Ok));
    APP app;
    EXPECT_EQ(app.START(), 0);
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(testenv::shownModals().last(),
              QStringLiteral("No Access Allowed: This Program Will Now Terminate!"));
    EXPECT_FALSE(GNCURRENTDOCTOR.isSet());
    // Only an accepted code is replaced by its hash, so after three refusals the clear text is
    // still there.
    EXPECT_EQ(storedCode(1), QStringLiteral("abc"));
}

// Not run per data source, since it needs PostgreSQL's own functions to end a session. It has no
// fixture either, so it sets up and logs out by itself.
TEST(LoginLostConnection, OkAfterTheServerEndedTheSessionEndsTheProgramInsteadOfAskingAgain)
{
    TOLVARIN_REQUIRE_DATA_SOURCE("TOLVARIN_PG");
    ScopedAppSqlConnection connection(testenv::postgresDataSource());
    ASSERT_TRUE(connection.isOpen()) << connection.error().message().toStdString();
    ASSERT_TRUE(VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema().ok);
    {
        odbc::Statement insert(*appSqlConnection());
        ASSERT_TRUE(insert.execute(
            QStringLiteral("INSERT INTO Doctor ( BaName, S_SCode ) VALUES ( 'ΙΑΤΡΟΣ-1', 'abc' )")));
    }
    appSqlConnection()->finishImplicit(true);
    // Asked on the program's own connection, because the number must be that of the session to be
    // ended, and it can't be asked once that session is gone.
    const QVariant pid =
        odbc::firstValue(*appSqlConnection(), QStringLiteral("SELECT pg_backend_pid()"));
    appSqlConnection()->finishImplicit(true);
    testenv::TestApplication app;

    DLGSTARTUP dialog(nullptr);
    int tries = 0;
    bool closed = false;
    // The finished signal arrives during the mouse click, so the loop below sees the closed dialog
    // before it would type again.
    QObject::connect(&dialog, &QDialog::finished, [&closed] { closed = true; });
    expectModal([&](QDialog&) {
        // The server ends this workstation's session while the log-in is open.
        odbc::Connection admin;
        EXPECT_TRUE(admin.open(testenv::postgresDataSource()));
        odbc::Statement end(admin);
        // A second connection ends the first. The number is bound as a 64-bit value, while
        // pg_terminate_backend takes an integer, hence the cast.
        EXPECT_TRUE(end.execute(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS INTEGER))"),
                                {pid.toLongLong()}))
            << end.lastError().message().toStdString();
        end.closeCursor();
        admin.finishImplicit(true);
        // OK until the dialog closes (three at most): the first one must end it.
        while (!closed && tries < 3) {
            ++tries;
            dialog.ODCPASSWORD->clear();
            QTest::keyClicks(dialog.ODCPASSWORD, QStringLiteral("abc"));
            QTest::mouseClick(dialog.OCCOKBUTTON, Qt::LeftButton);
        }
        return dialog.result();
    });
    // The lost connection: the user chooses to end rather than wait for the server.
    expectModal([](QDialog& box) {
        box.findChild<QPushButton*>(QStringLiteral("END"))->click();
        return box.result();
    });
    dialog.Show();
    // The typed code is the right one, so nothing but the lost connection can have ended the
    // dialog at the first press.
    EXPECT_EQ(tries, 1);
    EXPECT_FALSE(dialog.LPASSWORDOK);
    EXPECT_TRUE(app.quitRequested());
    EXPECT_TRUE(testenv::shownModals().last().contains(
        QStringLiteral("Διακόπηκε η επικοινωνία του προγράμματος με τη βάση δεδομένων")))
        << testenv::shownModals().join("\n").toStdString();
    DoctorLogin::logOut();
}

INSTANTIATE_TEST_SUITE_P(DataSources, LoginDatabase,
                         testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
