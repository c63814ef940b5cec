// The SMS windows around the send dialog, driven as a user on SQLite and
// PostgreSQL: the preset texts (shared or each doctor's own), the phone
// popup, the doctors' SMS rights from the doctors' window, a doctor's mobile
// number, the account test tool behind the support password and the
// confirmation of a bulk run.
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QPlainTextEdit>

#include "controls/RightSle.h"
#include "grid/VeltoBBrowser.h"
#include "lookup/CodeTableWindows.h"
#include "lookup/OpenHelpFile.h"
#include "sms/SmsAccountTest.h"
#include "sms/SmsBulkDialogs.h"
#include "sms/SmsDbFixture.h"
#include "sms/SmsMenus.h"
#include "sms/SmsPresetTexts.h"
#include "sms/SmsUserDialogs.h"
#include "support/SupportPassword.h"

namespace {

class SmsWindows : public SmsDbFixture {
protected:
    void SetUp() override
    {
        SmsDbFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here before a window is built.
        if (IsSkipped() || HasFatalFailure())
            return;
        main = std::make_unique<QMainWindow>();
        main->setCentralWidget(new QMdiArea);
        main->resize(1000, 700);
        main->show();
    }
    void TearDown() override
    {
        // The main window goes first, with the windows opened inside it, while the base fixture is
        // still up. The support password and the client installations are set through free
        // functions and outlive the fixture object, so they are emptied here for the next test.
        main.reset();
        supportpassword::set(QString());
        setSmsClientInstallations({});
        SmsDbFixture::TearDown();
    }
    // Answers the next modal by running `steps` on it, then clicking `button`.
    template <class T> static void answer(std::function<void(T&)> steps, const char* button = "OKBUTTON")
    {
        // The handler is queued now and runs when the dialog opens, so a test calls answer()
        // before the click that opens it. Steps and button are captured by copy, since the local
        // parameters are gone by then.
        testenv::expectModal([steps, button](QDialog& d) {
            auto* dialog = qobject_cast<T*>(&d);
            EXPECT_NE(dialog, nullptr) << d.metaObject()->className();
            // A dialog of another type is recorded as a failure and answered as rejected, so the
            // steps do not run on a null pointer.
            if (!dialog)
                return int(QDialog::Rejected);
            steps(*dialog);
            // With a null button the steps have to close the dialog themselves, for example with
            // reject().
            if (button)
                click(dialog, button);
            return d.result();
        });
    }

    std::unique_ptr<QMainWindow> main;
};

// Mode 0 lists the texts of both doctors and stores a new one under owner 0. Mode 1 lists those of
// the current doctor and stores under his id. The text added in the first pass belongs to owner 0,
// so the second pass still starts with one row.
TEST_P(SmsWindows, PresetTextsAreSharedOrEachDoctorsOwn)
{
    const qint64 other = addDoctor(QStringLiteral("ΙΑΤΡΟΣ-2"), true);
    run(QStringLiteral("INSERT INTO SMSComSQL (BaName, BaUserID) VALUES ('Του άλλου', ?)"), {other});
    run(QStringLiteral("INSERT INTO SMSComSQL (BaName, BaUserID) VALUES ('Δικό μου', ?)"), {doctor});
    const struct {
        int mode;
        int listedBefore;
        qint64 owner;
    } cases[] = {{0, 2, 0}, {1, 1, doctor}};
    for (const auto& c : cases) {
        run(QStringLiteral("UPDATE SMSSettings SET SMSUserCom = ?"), {c.mode});
        OPENSMSCOM(main.get());
        auto* window = main->findChild<DWFINDSMSCOMMENTS*>();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->listedRows(), c.listedBefore) << c.mode;
        // Return is pressed between the two parts, and the row is then looked up with one blank in
        // that place: a preset text is stored as a single line.
        answer<DLGMAINSMSCOMMENTS>([](DLGMAINSMSCOMMENTS& d) {
            auto* text = child<QPlainTextEdit>(&d, "BACOMMENT");
            typeText(text, QStringLiteral("Καλημέρα"));
            QTest::keyClick(text, Qt::Key_Return);
            typeText(text, QStringLiteral("αύριο 10:00"));
        });
        click(window, "NEWBUTTON");
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMSComSQL WHERE BaName = ? AND BaUserID = ?"),
                        {QStringLiteral("Καλημέρα αύριο 10:00"), c.owner}),
                  1)
            << c.mode;
        EXPECT_EQ(window->listedRows(), c.listedBefore + 1) << c.mode;
        // The window is a child of main, so without this the findChild of the next pass could
        // return the old one.
        delete window;
    }
}

TEST_P(SmsWindows, ThePhonePopupSendsOnlyOnceAProviderIsSet)
{
    QLineEdit phone;
    // The popup commands get the recipient's name and id through callbacks. They are found below
    // as a child of the line edit.
    smsAttachPhonePopup(
        &phone, [] { return QStringLiteral("Παπαδόπουλος Γ."); }, [] { return qint64(42); });
    auto* commands = phone.findChild<SmsPhoneEditCommands*>();
    ASSERT_NE(commands, nullptr);
    // A new popup is built at each call, so its items reflect the settings of that moment. An id
    // of 0 means the item is not in the menu.
    const auto offersSend = [] {
        VELTOPHONECONTROLPOPUP popup(nullptr, smsPhoneSwitch());
        return popup.GETITEMID(QStringLiteral("SENDSMS")) != 0;
    };
    run(QStringLiteral("UPDATE SMSSettings SET SMSApiHost = ''"));
    // The UPDATE goes straight to the table, past the menus' own settings; the reset makes the
    // next popup follow the new host.
    resetSmsMenuSettings();
    EXPECT_FALSE(offersSend());
    run(QStringLiteral("UPDATE SMSSettings SET SMSApiHost = 'https://sms.example'"));
    resetSmsMenuSettings();
    EXPECT_TRUE(offersSend());

    phone.setText(QStringLiteral("+30 694 412 3456"));
    answer<VELTOSMSDIALOG>(
        [](VELTOSMSDIALOG& d) {
            // The dialog receives the number without its country prefix and blanks: "+30 694 412
            // 3456" arrives as 6944123456.
            EXPECT_EQ(child<QLineEdit>(&d, "PHONENUMBER")->text(), QStringLiteral("6944123456"));
            EXPECT_EQ(child<QLineEdit>(&d, "RECIPIENT")->text(), QStringLiteral("Παπαδόπουλος Γ."));
            d.reject();
        },
        nullptr);
    QMetaObject::invokeMethod(commands, "SENDSMS");
    // No answer left waiting proves that the send dialog did open; otherwise the checks inside the
    // handler would have been skipped unnoticed.
    EXPECT_EQ(testenv::pendingModals(), 0);
}

// The doctors' window of this edition offers no SMS: the rights dialog is
// opened by its own entry.
TEST_P(SmsWindows, AnAdministratorGrantsADoctorsRights)
{
    const qint64 other = addDoctor(QStringLiteral("ΙΑΤΡΟΣ-2"), false);
    auto* doctors = qobject_cast<VELTOFINDHELPFILES*>(OPENHELPFILE(main.get(), QStringLiteral("HF_DOCTOR")));
    ASSERT_NE(doctors, nullptr);
    // Checks that no button of the doctors' window mentions SMS, which is why the rights are
    // opened through OPENSMSDOCTORRIGHTS below.
    for (QPushButton* button : doctors->findChildren<QPushButton*>())
        EXPECT_FALSE(button->text().contains(QStringLiteral("SMS"))) << button->objectName().toStdString();
    answer<DLGSMSDOCTORRIGHTS>([](DLGSMSDOCTORRIGHTS& d) {
        // The box has the focus as the dialog opens: the space bar ticks it.
        QTest::keyClick(child<QCheckBox>(&d, "CHECKCANSEND"), Qt::Key_Space);
        typeInto(child<QLineEdit>(&d, "MOBILE"), QStringLiteral("+30 6944 123456"));
        // The inner dialog opens from within the outer one, so its answer is queued by the outer
        // steps just before the click on SECURITYBUTTON.
        answer<VELTOSMSUSERSECURITY>([](VELTOSMSUSERSECURITY& s) {
            click(&s, "CHECKONLYSPECIFIC");
            typeText(child<QPlainTextEdit>(&s, "SPECIFICNUMBERS"), QStringLiteral("6944000001, 0035799123456"));
        });
        click(&d, "SECURITYBUTTON");
        // The label is read while the outer dialog is still open: it already counts the two
        // numbers of the comma-separated list, before OK stores anything.
        EXPECT_EQ(child<QLabel>(&d, "TXTRESTRICTIONS")->text(), QStringLiteral("Μόνο σε 2 συγκεκριμένα τηλέφωνα"));
    });
    OPENSMSDOCTORRIGHTS(main.get(), other, QStringLiteral("ΙΑΤΡΟΣ-2"));
    // One query checks what both dialogs wrote: the right and the mobile number, the latter
    // without +30 and blanks, from the outer one, the restriction to specific numbers from the
    // inner one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Doctor WHERE BaId = ? AND SMSCanSend = 1 AND "
                                   "SMSOnlySpecific = 1 AND SMSOnlyInternal = 0 AND Mobile = '6944123456'"),
                    {other}),
              1);

    // A doctor without the right to administer is told so.
    run(QStringLiteral("UPDATE Doctor SET S_Level = 0 WHERE BaId = ?"), {doctor});
    // The second attempt must end in a message instead of the rights dialog, so a plain OK is
    // queued for it.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    OPENSMSDOCTORRIGHTS(main.get(), other, QStringLiteral("ΙΑΤΡΟΣ-2"));
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("δικαίωμα διαχείρισης")));
}

// A refused number leaves the dialog open with nothing written. An empty field is accepted and
// closes the dialog, but LOKPRESSED stays false, as it does for a refusal; it becomes true for the
// valid number alone.
TEST_P(SmsWindows, ADoctorsMobileNumberIsStoredOnlyWhenValid)
{
    const struct {
        const char* typed;
        bool refused;
        const char* stored;
    } cases[] = {
        {"+306944123456", false, "6944123456"},
        {"2101234567", true, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty number, so an empty column after a refusal cannot be a
        // value left by the case before.
        run(QStringLiteral("UPDATE Doctor SET Mobile = '' WHERE BaId = ?"), {doctor});
        VELTOSMSUSERMOBILEDIALOG dialog(nullptr, {doctor, QStringLiteral("ΙΑΤΡΟΣ-1")});
        dialog.show();
        typeInto(child<QLineEdit>(&dialog, "MOBILE"), QString::fromUtf8(c.typed));
        if (c.refused)
            testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        click(&dialog, "OKBUTTON");
        EXPECT_EQ(dialog.isVisible(), c.refused) << c.typed;
        EXPECT_EQ(dialog.LOKPRESSED, QString::fromUtf8(c.stored).size() > 0) << c.typed;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Doctor WHERE BaId = ? AND Mobile = ?"),
                        {doctor, QString::fromUtf8(c.stored)}),
                  1)
            << c.typed;
    }
}

TEST_P(SmsWindows, TheAccountTestToolOpensOnlyAfterTheSupportPassword)
{
    // The last two values are the user and the password of the client's account; the checks below
    // look for them in the list and in the request.
    ASSERT_TRUE(setSmsClientInstallations(
        {{14, 7, QStringLiteral("Ιατρείο Α"), QDate(2024, 1, 2), QStringLiteral("clinica"), QStringLiteral("s3cret")}}));
    const auto names = [](int) { return QStringLiteral("Tolvarin"); };
    const auto typePassword = [](const QString& password) {
        return [password](QDialog& d) {
            QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("PASSWORD")), password);
            return int(QDialog::Accepted);
        };
    };
    // No support password set up, then a wrong one: nothing opens.
    for (const char* typed : {"letmein", "wrong"}) {
        // Two modals follow each other for a refused password, the prompt and then the message, so
        // two answers are queued in that order.
        testenv::expectModal(typePassword(QString::fromLatin1(typed)));
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        OPENSMSVELTOCHECK(main.get(), names);
        EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("κωδικός υποστήριξης"))) << typed;
        // Set at the end of the first pass: "letmein" is refused while no password exists, then
        // "wrong" is refused against "letmein". The password stays set for the successful try
        // after the loop.
        supportpassword::set(QStringLiteral("letmein"));
    }

    QString shownUser;
    testenv::expectModal(typePassword(QStringLiteral("letmein")));
    answer<VELTOSMSDIALOGCHECK>(
        [&](VELTOSMSDIALOGCHECK& d) {
            auto* list = child<VELTOBBROWSER>(&d, "LIST");
            ASSERT_EQ(list->knownRows(true), 1);
            // All cells of the row are joined with a bar after each, so that one text can be
            // searched for anything the list shows.
            for (int column = 0; column < list->model()->columnCount(); ++column)
                shownUser += list->model()->index(0, column).data().toString() + QLatin1Char('|');
            answer<VELTOSMSDIALOG>(
                [](VELTOSMSDIALOG& send) {
                    typeInto(child<QLineEdit>(&send, "PHONENUMBER"), QStringLiteral("6944123456"));
                    typeInto(child<QPlainTextEdit>(&send, "MESSAGE"), QStringLiteral("Test"));
                },
                "SENDBUTTON");
            click(&d, "CHECKSELECTEDBUTTON");
            d.reject();
        },
        nullptr);
    OPENSMSVELTOCHECK(main.get(), names);
    // A cell after the first begins with "cl", while the full user name and the password appear
    // nowhere in the row.
    EXPECT_TRUE(shownUser.contains(QStringLiteral("|cl"))) << shownUser.toStdString();
    EXPECT_FALSE(shownUser.contains(QStringLiteral("clinica")));
    EXPECT_FALSE(shownUser.contains(QStringLiteral("s3cret")));
    // The send went out under the client's account; the practice's is back after it.
    ASSERT_EQ(transport->count("accept.php"), 1);
    EXPECT_TRUE(transport->asked.last().contains("u=clinica&p=s3cret")) << transport->asked.last().toStdString();
    EXPECT_EQ(smsProviderAccount().user, QStringLiteral("practice"));
}

// Sending is possible as soon as one record passed, and the report is offered as soon as one
// failed. With 5 records, 2 passed and 3 failed, both are available. The question has its own
// wording for a single message.
TEST_P(SmsWindows, ABulkRunIsConfirmedWithItsTotals)
{
    const struct {
        qint64 records, passed, failed;
        bool sendEnabled, reportShown;
        const char* question;
    } cases[] = {
        {0, 0, 0, false, false, nullptr},
        {5, 0, 5, false, true, nullptr},
        {5, 2, 3, true, true, "Θα γίνει μαζική αποστολή 2 ενημερωτικών SMS."},
        {1, 1, 0, true, false, "Θα γίνει αποστολή 1 ενημερωτικού SMS."},
    };
    for (const auto& c : cases) {
        // Declared outside the inner block, because the path is needed after the dialog has been
        // destroyed.
        QString errorFile;
        {
            VELTOSMSBULKVERIFYDIALOG dialog;
            dialog.NTOTALRECORDS = c.records;
            dialog.NTOTALPASSED = c.passed;
            dialog.NTOTALFAILED = c.failed;
            dialog.CERRORTEXT = QStringLiteral("Παπαδόπουλος: χωρίς κινητό");
            // Called once the totals are filled in, since the state of the buttons follows from
            // them. The dialog is then shown, because isVisible() is false for the children of a
            // hidden window.
            dialog.CONTROLOPTIONS();
            dialog.show();
            errorFile = dialog.CERRORFILE;
            EXPECT_EQ(child<QPushButton>(&dialog, "OKBUTTON")->isEnabled(), c.sendEnabled) << c.records;
            EXPECT_EQ(child<QPushButton>(&dialog, "REPORTBUTTON")->isVisible(), c.reportShown) << c.records;
            if (c.question) {
                testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
                click(&dialog, "OKBUTTON");
                EXPECT_TRUE(testenv::shownModals().last().contains(QString::fromUtf8(c.question)))
                    << testenv::shownModals().last().toStdString();
                EXPECT_TRUE(dialog.LOKPRESSED);
            }
            if (c.reportShown) {
                // Opening for writing creates the file and the temporary QFile closes it at once,
                // which gives the dialog's end something to remove.
                ASSERT_TRUE(QFile(errorFile).open(QIODevice::WriteOnly)); // as the report writes it
                // The report holds patients' names, so its folder must not be readable by the
                // group or by others.
                EXPECT_EQ(QFile(QFileInfo(errorFile).absolutePath()).permissions() &
                              (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                          0);
            }
        }
        EXPECT_FALSE(QFile::exists(errorFile)) << "the report goes with the dialog";
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, SmsWindows, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
