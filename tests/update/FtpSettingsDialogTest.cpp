// The FTP settings dialog as a user meets it, on both servers: what it shows
// of the stored set, what OK writes (never the password), the plain-FTP
// switch with its warning, and Test against FTP servers on 127.0.0.1 with
// and without TLS.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/SqlDataSources.h"
#include "common/TestApplication.h"
#include "common/TestEnv.h"
#include "controls/RightSle.h"
#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/RegistrySettings.h"
#include "fixtures/FakeFtpServer.h"
#include "gui/DialogResource.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/settings/SecretStore.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"
#include "update/FtpSettingsDialog.h"
#include "update/VeltoFtp.h"

using testenv::expectModal;

namespace {

// Drives the FTP settings dialog through its own controls and checks what comes out in three
// places: the PracticeSettings row, the secret store and the command list of a local FTP server.
// The fixture opens the connection and upgrades the schema first; run() then prepares the row and
// stored() reads it back. A message box opens inside the click that causes it, so its answer is
// queued with expectModal beforehand, built by saying(), which also checks the text.
std::function<int(QDialog&)> saying(const QString& part) {
    return [part](QDialog& dialog) {
        const QString text = static_cast<QMessageBox&>(dialog).text();
        EXPECT_TRUE(text.contains(messageTextForScreen(part))) << text.toStdString();
        return testenv::clickButton(QMessageBox::Ok)(dialog);
    };
}

void click(QWidget* dialog, const char* name) {
    // Goes through a real mouse click, so the dialog's own button handling runs as it does for a
    // user.
    QTest::mouseClick(DialogResource::control<QPushButton>(dialog, QString::fromLatin1(name)), Qt::LeftButton);
}

// Selecting first makes the first key replace the old text. An empty text sends no key and so
// leaves the old one standing.
void retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Site 0 and -1 give the bare column name and a higher site is appended to it, so PORT at site 3
// is FTPPort3. A key that is not known, here HOST, gives an empty name.
TEST(FtpSettings, EachSetHasItsOwnColumns) {
    struct Case {
        int site;
        const char* key;
        const char* column;
    };
    const Case cases[] = {{0, "ADDR", "FTPAddr"},   {0, "ACTIVE", "FTPActive"}, {-1, "PASS", "FTPPass"},
                          {3, "PORT", "FTPPort3"}, {12, "UDIR", "FTPUDir12"},  {0, "PLAIN", "FTPPlain"},
                          {2, "PLAIN", "FTPPlain2"}, {0, "HOST", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(GETFTPSETTINGSFIELDNAMES(c.site, QString::fromLatin1(c.key)), QString::fromLatin1(c.column))
            << c.site << c.key;
}

class FtpSettingsDialogTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        // Must exist before appSqlConnection() is used below and in run() and stored().
        m_db = std::make_unique<ScopedAppSqlConnection>(QString::fromStdString(GetParam()));
        ASSERT_TRUE(m_db->isOpen()) << m_db->error().message().toStdString();
        ASSERT_TRUE(VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema().ok);
        AppSettings.sqlStorage = true;
        GLCONTINUE = true;
        // The fake server's own certificate is named as the CA file for the TLS connections of the
        // Test button.
        VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(FTP_CA_FILE_VALUE), FakeFtpServer::certificateFile());
    }
    // The connection closes first, while the settings it was opened under still stand; the
    // defaults then keep this test's settings from the next one.
    void TearDown() override {
        m_db.reset();
        AppSettings = ApplicationSettings{};
    }
    // Commits only when the statement succeeded. A failed ASSERT_TRUE leaves this helper, not the
    // test that called it.
    void run(const QString& sql) {
        odbc::Statement st(*appSqlConnection());
        ASSERT_TRUE(st.execute(sql) && appSqlConnection()->commit()) << st.lastError().message().toStdString();
    }
    // The tests use the position in the SELECT: 0 address, 1 user, 2 password, 3 port, 4 upload
    // folder, 5 active, 6 plain. EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a
    // function that returns a value.
    QVariantList stored() {
        odbc::Statement st(*appSqlConnection());
        EXPECT_TRUE(st.execute(QStringLiteral("SELECT FTPAddr, FTPUser, FTPPass, FTPPort, FTPUDir, FTPActive, "
                                              "FTPPlain FROM PracticeSettings WHERE ID = 1")) &&
                    st.next());
        QVariantList values;
        // The bound must follow the number of columns selected above.
        for (int column = 0; column < 7; ++column)
            values << st.value(column);
        return values;
    }
    // Table, site and a name for the title. Site 0 means the columns without a number, and an
    // empty name leaves the title at its plain form.
    static QVariantList practiceSet() { return {QStringLiteral("PracticeSettings"), 0, QString()}; }

    // Declared before the connection, so it is built first and destroyed last.
    testenv::TestApplication m_app;
    std::unique_ptr<ScopedAppSqlConnection> m_db;
};

TEST_P(FtpSettingsDialogTest, ShowsTheStoredSetAndOkWritesItWithoutThePassword) {
    // Written straight to the table, past the dialog, so that blanks and a port of 0 are really
    // there to be tidied on reading.
    run(QStringLiteral("UPDATE PracticeSettings SET FTPAddr = '  ftp.example  ', FTPUser = ' doc ', FTPPort = 0 "
                       "WHERE ID = 1"));
    {
        DDFTPSETTINGS dialog(nullptr, practiceSet());
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ρυθμίσεις FTP"));
        EXPECT_EQ(dialog.edit("ADDRESS")->text(), QStringLiteral("ftp.example"));
        EXPECT_EQ(dialog.edit("USERNAME")->text(), QStringLiteral("doc"));
        EXPECT_EQ(dialog.port()->controlValue().toInt(), 21) << "a port of 0 shows as 21";

        QTest::keyClicks(dialog.edit("PASSWORD"), QStringLiteral("pa'ss"));
        // The field already shows 21, which the typed digits must replace. 40021 is above 32767,
        // so it also shows that neither the field nor the column stops at a signed 16-bit number.
        dialog.port()->selectAll();
        QTest::keyClicks(dialog.port(), QStringLiteral("40021"));
        // Blanks alone count as empty, which OK stores as "/".
        retype(dialog.edit("UPLOADDIR"), QStringLiteral("   "));
        // A point near the corner hits the box itself; the default, the widget's centre, can lie
        // beyond the label when the control is wide.
        QTest::mouseClick(dialog.active(), Qt::LeftButton, {}, QPoint(4, 4));
        click(&dialog, "OKBUTTON");
        EXPECT_TRUE(dialog.LOKPRESSED);
    }
    const QVariantList row = stored();
    EXPECT_EQ(row.at(0).toString(), QStringLiteral("ftp.example"));
    EXPECT_TRUE(row.at(2).toString().isEmpty()) << "the password is never in the table";
    EXPECT_EQ(row.at(3).toInt(), 40021) << "five digits";
    EXPECT_EQ(row.at(4).toString(), QStringLiteral("/")) << "an empty upload folder is the top";
    EXPECT_EQ(row.at(5).toInt(), 1);
    EXPECT_EQ(row.at(6).toInt(), 0) << "plain FTP is off until ticked";
    // The secret's name is made from table and site, so each set keeps its own password.
    EXPECT_EQ(secretstore::read(ftpPasswordSecretName(QStringLiteral("PracticeSettings"), 0)), QStringLiteral("pa'ss"));

    // Never shown: the controls are already filled when the constructor returns.
    DDFTPSETTINGS again(nullptr, practiceSet());
    EXPECT_EQ(again.edit("PASSWORD")->text(), QStringLiteral("pa'ss"));
    EXPECT_TRUE(again.active()->isChecked());
    click(&again, "CANCELBUTTON");
    EXPECT_FALSE(again.LOKPRESSED);
}

TEST_P(FtpSettingsDialogTest, AFailedSaveKeepsTheDialogWithWhatWasTyped) {
    // With no row left, the save has nothing to update and must report failure instead of closing.
    run(QStringLiteral("DELETE FROM PracticeSettings"));
    DDFTPSETTINGS dialog(nullptr, practiceSet());
    dialog.show();
    QTest::keyClicks(dialog.edit("ADDRESS"), QStringLiteral("ftp.example"));
    expectModal(saying(QStringLiteral("Οι ρυθμίσεις FTP δεν αποθηκεύτηκαν")));
    click(&dialog, "OKBUTTON");
    EXPECT_FALSE(dialog.LOKPRESSED);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.edit("ADDRESS")->text(), QStringLiteral("ftp.example"));

    // A table that is not one of the program's settings tables is never read or written.
    DDFTPSETTINGS other(nullptr, {QStringLiteral("Doctor; DROP TABLE Doctor"), 2, QStringLiteral("Δεύτερο")});
    // The third argument follows the dash in the title.
    EXPECT_EQ(other.windowTitle(), QStringLiteral("Ρυθμίσεις FTP - Δεύτερο"));
    expectModal(saying(QStringLiteral("Οι ρυθμίσεις FTP δεν αποθηκεύτηκαν")));
    click(&other, "OKBUTTON");
    EXPECT_FALSE(other.LOKPRESSED);
}

TEST_P(FtpSettingsDialogTest, TestTriesTheTypedSettings) {
    FakeFtpServer server(testenv::root() + QStringLiteral("/ftp"));
    ASSERT_TRUE(server.running()) << server.errors().toStdString();
    DDFTPSETTINGS dialog(nullptr, practiceSet());
    dialog.show();
    // The blanks must be taken off before connecting, since Test works from the fields and not
    // from the table.
    retype(dialog.edit("ADDRESS"), QStringLiteral(" 127.0.0.1 "));
    retype(dialog.edit("USERNAME"), QStringLiteral("update"));
    retype(dialog.edit("PASSWORD"), QStringLiteral("s3cret"));
    dialog.port()->setControlValue(server.port());
    for (bool active : {false, true}) {
        dialog.active()->setChecked(active);
        // Queued anew in each round, as one handler answers one box.
        expectModal(saying(QStringLiteral("Εγινε σύνδεση με τον FTP Server")));
        click(&dialog, "TESTBUTTON");
    }
    retype(dialog.edit("PASSWORD"), QStringLiteral("wrong"));
    expectModal(saying(QStringLiteral("Δεν έγινε σύνδεση με τον FTP Server")));
    click(&dialog, "TESTBUTTON");
    // The address is still empty because OK was never pressed.
    EXPECT_TRUE(stored().at(0).toString().isEmpty()) << "Test writes nothing";
}

TEST_P(FtpSettingsDialogTest, PlainFtpIsTheAdministratorsChoiceWithItsWarning) {
    FakeFtpServer::Options withoutTls;
    withoutTls.tls = false;
    FakeFtpServer server(testenv::root() + QStringLiteral("/ftp"), withoutTls);
    ASSERT_TRUE(server.running()) << server.errors().toStdString();
    {
        DDFTPSETTINGS dialog(nullptr, practiceSet());
        dialog.show();
        EXPECT_FALSE(dialog.plain()->isChecked());
        // isVisible() is false for any child of a hidden window, so this and the later check mean
        // something only after show().
        EXPECT_FALSE(dialog.plainWarning()->isVisible());
        retype(dialog.edit("ADDRESS"), QStringLiteral("127.0.0.1"));
        retype(dialog.edit("USERNAME"), QStringLiteral("update"));
        retype(dialog.edit("PASSWORD"), QStringLiteral("s3cret"));
        dialog.port()->setControlValue(server.port());

        // A server that refuses TLS is not given the password, and Test says why.
        expectModal(saying(QStringLiteral("δεν δέχτηκε κρυπτογραφημένη σύνδεση (TLS)")));
        click(&dialog, "TESTBUTTON");
        // The server's own command list is the proof: no PASS line arrived.
        EXPECT_TRUE(server.commands().filter(QStringLiteral("PASS")).isEmpty());

        QTest::mouseClick(dialog.plain(), Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_TRUE(dialog.plainWarning()->isVisible());
        EXPECT_TRUE(static_cast<QLabel*>(dialog.plainWarning())->text().contains(QStringLiteral("χωρίς κρυπτογράφηση")));
        expectModal(saying(QStringLiteral("Εγινε σύνδεση με τον FTP Server")));
        click(&dialog, "TESTBUTTON");
        click(&dialog, "OKBUTTON");
        EXPECT_TRUE(dialog.LOKPRESSED);
    }
    EXPECT_EQ(stored().at(6).toInt(), 1);
    // Reads the switch back from the table, so the warning must appear without a click on the box.
    DDFTPSETTINGS again(nullptr, practiceSet());
    again.show();
    EXPECT_TRUE(again.plain()->isChecked());
    EXPECT_TRUE(again.plainWarning()->isVisible()) << "the warning stands while the switch is on";
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpSettingsDialogTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
