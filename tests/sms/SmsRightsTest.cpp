// Who may send to whom: the doctor store's rights of the logged-in doctor,
// deny by default, the list of numbers compared exactly, "only the program's
// users" limiting when set.
#include "sms/SmsDbFixture.h"
#include "sms/SmsRights.h"

namespace {

// The SQL-backed fixture supplies the logged-in doctor (`doctor`), whose rights both tests
// rewrite; nothing is added to it here.
class SmsRights : public SmsDbFixture {};

TEST_P(SmsRights, TheRightsDecideWhoMaySendToWhichNumber)
{
    // This second doctor serves twice: the number, with 30 in front, is the colleague in the "only
    // users" cases, and the id is the other sender refused near the end.
    const qint64 colleague = addDoctor(QStringLiteral("ΣΥΝΑΔΕΛΦΟΣ"), false, 0, QStringLiteral("6944111222"));
    struct Case {
        const char* name;
        bool canSend;
        bool onlyInternal;
        bool onlySpecific;
        const char* numbers;
        const char* phone;
        bool allowed;
        // Null means the send is allowed, so no box is expected and no text is compared.
        const char* refusal; // part of the message shown
    };
    const Case cases[] = {
        {"no right at all", false, false, false, "", "306912345678", false, "Δεν σας έχουν ενεργοποιήσει"},
        {"free to send", true, false, false, "", "306912345678", true, nullptr},
        {"listed, typed otherwise", true, false, true, "+30 691 234-5678\n99123456", "306912345678", true, nullptr},
        {"listed Cypriot", true, false, true, "+30 691 234-5678, 99123456", "35799123456", true, nullptr},
        // "99123456" is inside 6999123456 but is another number.
        {"contained, not listed", true, false, true, "99123456", "306999123456", false, "πλέον των συγκεκριμένων"},
        {"empty list denies", true, false, true, "", "306912345678", false, "πλέον των συγκεκριμένων"},
        {"only users: a colleague", true, true, false, "", "306944111222", true, nullptr},
        {"only users: a patient", true, true, false, "", "306912345678", false, "μόνο στους χρήστες"},
        {"users or list: listed", true, true, true, "6912345678", "306912345678", true, nullptr},
    };
    for (const Case& c : cases) {
        SmsDoctorRights rights;
        rights.canSend = c.canSend;
        rights.onlyInternal = c.onlyInternal;
        rights.onlySpecific = c.onlySpecific;
        rights.numbers = QString::fromUtf8(c.numbers);
        // Each case overwrites the rights of the same doctor. A failed save would leave the
        // previous case's rights in force, hence the ASSERT.
        ASSERT_TRUE(saveSmsDoctorRights(doctor, rights)) << c.name;
        // The answer has to be queued before the call, because the refusal box opens inside
        // VELTOCANSENDSMS.
        if (c.refusal)
            testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        EXPECT_EQ(VELTOCANSENDSMS(false, QLatin1String(c.phone)), c.allowed) << c.name;
        if (c.refusal) {
            EXPECT_TRUE(testenv::shownModals().last().contains(QString::fromUtf8(c.refusal)))
                << c.name << ": " << testenv::shownModals().last().toStdString();
        }
    }
    // Sending as another doctor is refused; nobody logged in may send nothing.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    // The last case left canSend set, so this refusal does not come from a missing right to send.
    EXPECT_FALSE(VELTOCANSENDSMS(false, QString(), colleague));
    // The logged-in user is a global, so this step comes after everything that needs the doctor.
    GNCURRENTUSERID = 0;
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOCANSENDSMS());
}

TEST_P(SmsRights, TheSendCommandOpensNothingWithoutTheRight)
{
    run(QStringLiteral("UPDATE Doctor SET SMSCanSend = 0 WHERE BaId = ?"), {doctor});
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    OPENSMSSEND();
    // One window in all means the refusal came and no send dialog followed. The ASSERT also guards
    // first(), which needs a non-empty list.
    ASSERT_EQ(testenv::shownModals().size(), 1);
    EXPECT_TRUE(testenv::shownModals().first().contains(QStringLiteral("Μπορεί να στείλει SMS")));
}

// Each test above runs once for every data source returned here, and the last argument names the
// runs.
INSTANTIATE_TEST_SUITE_P(Sources, SmsRights, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
