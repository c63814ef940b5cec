// The SMS settings dialog as an administrator uses it: the preset-texts mode
// whose change empties the texts only at OK and in one transaction, a failed
// save that changes nothing, the originator rule, the provider's address, and
// the account's password that no file the program writes holds in the clear.
#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>

#include "dialogs/ReadyComments.h"
#include "fixtures/FakeSmsProvider.h"
#include "platform/process/PgDump.h"
#include "platform/settings/SecretStore.h"
#include "sms/SmsDbFixture.h"
#include "sms/SmsSettingsDialog.h"

namespace {

// Besides the database fixture, this suite needs preset texts to delete, a search through the
// files written, and a reset of the preset-texts mode.
class SmsSettingsDialog : public SmsDbFixture {
protected:
    void TearDown() override
    {
        // The mode is held outside the dialog, as smsCommentsScope() still gives it once the
        // dialog is gone. Without the reset, a test that changed it would pass it on to the next.
        resetSmsCommentsScope();
        SmsDbFixture::TearDown();
    }
    void addPresetTexts()
    {
        // Both texts have user id 0, so they belong to no single doctor. The tests count on
        // exactly two rows.
        run(QStringLiteral("INSERT INTO SMSComSQL (BaName, BaUserID) VALUES ('Καλημέρα', 0), ('Ραντεβού αύριο', 0)"));
    }
    static QStringList filesHolding(const QString& secret)
    {
        QStringList found;
        // The search covers every subfolder and hidden files as well. It returns names and not a
        // yes or no, so a failure shows where the text was found.
        QDirIterator it(testenv::root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(secret.toUtf8()))
                found << file.fileName();
        }
        return found;
    }
};

TEST_P(SmsSettingsDialog, AModeChangeEmptiesThePresetTextsOnlyAtOk)
{
    addPresetTexts();
    {
        // The first dialog accepts the warning and then leaves through Cancel. Ticking the box is
        // thus shown to be a pending choice, with the two texts and the stored mode 0 untouched.
        VELTOSMSGENERALSETTINGS dialog;
        dialog.show();
        testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
        click(&dialog, "CHECKREADYCOMM");
        EXPECT_TRUE(child<QCheckBox>(&dialog, "CHECKREADYCOMM")->isChecked());
        click(&dialog, "CANCELBUTTON"); // Exit: nothing happened
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMSComSQL")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT SMSUserCom FROM SMSSettings")), 0);
    {
        // A new dialog reads the stored mode again, so its box starts unticked. The answers follow
        // the clicks: No, then Yes, then OK for the notice that comes with the save.
        VELTOSMSGENERALSETTINGS dialog;
        dialog.show();
        testenv::expectModal(testenv::clickButton(QMessageBox::No));
        click(&dialog, "CHECKREADYCOMM");
        EXPECT_FALSE(child<QCheckBox>(&dialog, "CHECKREADYCOMM")->isChecked()); // No puts it back
        testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
        click(&dialog, "CHECKREADYCOMM");
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok)); // "All the SMS ready comments were deleted"
        click(&dialog, "OKBUTTON");
        EXPECT_TRUE(dialog.LOKPRESSED);
    }
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Ολα τα έτοιμα σχόλια SMS διαγράφηκαν")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMSComSQL")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT SMSUserCom FROM SMSSettings")), 1);
    // The stored setting and the value the running program uses must agree, so the new mode
    // applies without a restart.
    EXPECT_EQ(smsCommentsScope(), 1);
}

TEST_P(SmsSettingsDialog, ASaveThatMatchesNoRowChangesNothingAndPutsTheBoxBack)
{
    addPresetTexts();
    VELTOSMSGENERALSETTINGS dialog;
    dialog.show();
    // The row is removed after the dialog has loaded it. An UPDATE that matches no row is not an
    // SQL error, so the save has to look at the number of rows changed to notice the failure.
    run(QStringLiteral("DELETE FROM SMSSettings"));
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    click(&dialog, "CHECKREADYCOMM");
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    click(&dialog, "OKBUTTON");
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("δεν αποθηκεύτηκαν")));
    EXPECT_FALSE(dialog.LOKPRESSED);
    // The box goes back to the stored mode, so it does not show a change that was not saved.
    EXPECT_FALSE(child<QCheckBox>(&dialog, "CHECKREADYCOMM")->isChecked());
    // The deletion of the texts belongs to the same save, so both are still there when the
    // settings fail.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMSComSQL")), 2);
}

TEST_P(SmsSettingsDialog, OriginatorAndAddressAreCheckedBeforeTheSave)
{
    struct Case {
        const char* field;
        const char* typed;
        const char* message;
    };
    // Each value breaks one rule: Greek letters, 12 characters where 11 are allowed, http in place
    // of https, and an https address that carries a query.
    const Case cases[] = {
        {"ORIGINATOR", "ΙΑΤΡΕΙΟ", "Προσοχή: Ο Originator περιέχει Ελληνικούς χαρακτήρες"},
        {"ORIGINATOR", "ABCDEFGHIJKL", "Προσοχή: Ο Originator πρέπει να είναι το πολύ 11 χαρακτήρες"},
        {"APIHOST", "http://sms.example", "διεύθυνση https"},
        {"APIHOST", "https://sms.example/?u=x", "διεύθυνση https"},
    };
    for (const Case& c : cases) {
        VELTOSMSGENERALSETTINGS dialog;
        dialog.show();
        typeInto(child<QLineEdit>(&dialog, c.field), QString::fromUtf8(c.typed));
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        click(&dialog, "OKBUTTON");
        EXPECT_TRUE(testenv::shownModals().last().contains(QString::fromUtf8(c.message))) << c.typed;
        EXPECT_FALSE(dialog.LOKPRESSED) << c.typed;
    }
    // After all the refused saves the stored originator is still the one the fixture set.
    EXPECT_EQ(smsPracticeSettings().originator, QStringLiteral("CLINIC"));
}

TEST_P(SmsSettingsDialog, OnlyADoctorWhoAdministersOpensIt)
{
    // The level is lowered in the database, and the command must refuse before it opens the
    // dialog; the single window counted below is that refusal.
    run(QStringLiteral("UPDATE Doctor SET S_Level = 1 WHERE BaId = ?"), {doctor});
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    OPENSMSGENERALSETTINGS();
    ASSERT_EQ(testenv::shownModals().size(), 1);
    EXPECT_TRUE(testenv::shownModals().first().contains(QStringLiteral("δικαίωμα διαχείρισης")));
}

TEST_P(SmsSettingsDialog, TheAccountsPasswordIsInNoFileTheProgramWrites)
{
    // The password has only letters, digits and hyphens, which a URL carries unchanged. This lets
    // the request line be compared with it directly; a character such as "&" would arrive encoded.
    const QString password = QStringLiteral("Sms-pass-8472");
    FakeSmsProvider provider;
    // With the override gone, the account has to come from what the dialog stores, which is the
    // path under test.
    setSmsAccountOverride(std::nullopt);
    setSmsTransport(nullptr); // the program's own: HTTPS to the fake provider
    {
        VELTOSMSGENERALSETTINGS dialog;
        dialog.show();
        EXPECT_TRUE(child<QLabel>(&dialog, "PASSWORDSTATE")->text().contains(QStringLiteral("Δεν έχει οριστεί")));
        typeInto(child<QLineEdit>(&dialog, "APIHOST"), provider.address());
        typeInto(child<QLineEdit>(&dialog, "APIUSER"), QStringLiteral("practice"));
        typeInto(child<QLineEdit>(&dialog, "APIPASSWORD"), password);
        click(&dialog, "OKBUTTON");
        // Everything below needs a stored account, so the test stops here if the save failed.
        ASSERT_TRUE(dialog.LOKPRESSED);
    }
    // Never shown back.
    {
        VELTOSMSGENERALSETTINGS dialog;
        // The dialog is not shown here: the empty field and the state label are already set when
        // it is constructed.
        EXPECT_TRUE(child<QLineEdit>(&dialog, "APIPASSWORD")->text().isEmpty());
        EXPECT_TRUE(child<QLabel>(&dialog, "PASSWORDSTATE")->text().contains(QStringLiteral("φυλάσσεται")));
    }
    // The account works: a message goes out through the provider with it.
    setSmsProviderSettingsOverride(std::nullopt);
    // The connection is HTTPS, so the fake provider's certificate file is named as the authority
    // to check it against.
    VELTOSETSTRREGISTRYVALUE(QStringLiteral("SmsProviderCaFile"), FakeSmsProvider::certificateFile());
    // The password can be read back whole, so its absence from the files below cannot be explained
    // by its not having been stored.
    EXPECT_EQ(smsProviderAccount().password, password);
    qint64 id = 0;
    QString status;
    double cost = 0;
    ASSERT_TRUE(VELTOSMSSEND(smsProviderAccount().user, smsProviderAccount().password, QStringLiteral("CLINIC"),
                             QStringLiteral("306912345678"), QStringLiteral("Γεια"), id, status, cost, true));
    ASSERT_EQ(provider.requests().size(), 1);
    // The request the provider received carries the password, so the stored account was really
    // used for this message.
    EXPECT_TRUE(provider.requests().first().line.contains("p=" + password.toUtf8()));

    // No file of the test's folders (settings, data, the SQLite database,
    // logs) holds it, nor a dump of the PostgreSQL database.
    EXPECT_EQ(filesHolding(password), QStringList());
    // The PostgreSQL data lives in the server and not under the test's root, so the file search
    // cannot reach it and a dump is read in its place. The dump is written after that search has
    // finished.
    if (GetParam() == "TOLVARIN_PG") {
        const QString dump = testenv::root() + QStringLiteral("/practice.dump");
        PgDumpTarget target;
        target.host = qEnvironmentVariable("TOLVARIN_TEST_PG_HOST");
        target.port = qEnvironmentVariable("TOLVARIN_TEST_PG_PORT");
        target.database = qEnvironmentVariable("TOLVARIN_TEST_PG_DB");
        target.user = qEnvironmentVariable("TOLVARIN_TEST_PG_USER");
        target.schema = testenv::postgresSchema();
        // An empty string means success here; otherwise it is the error text, printed when the
        // test stops.
        const QString failed = runPgDump(target, dump, 60000);
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        // Both flags gather over all lines, so one match anywhere is enough. The second guards the
        // first: an empty dump, or one of another schema, would also lack the password.
        bool seen = false;
        bool user = false;
        EXPECT_TRUE(readPgDump(dump,
                               [&](const QByteArray& line) {
                                   seen = seen || line.contains(password.toUtf8());
                                   user = user || line.contains("practice");
                               },
                               60000)
                        .isEmpty());
        EXPECT_FALSE(seen);
        EXPECT_TRUE(user); // the dump is the practice's, with its settings
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, SmsSettingsDialog, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
