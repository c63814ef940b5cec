// The SMS provider's requests and replies: the reply rules as tables of
// cases, the request as it goes over the wire to a fake provider over HTTPS,
// and a provider that is down or hangs.
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTcpServer>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/Globals.h"
#include "core/RuntimeDefaults.h"
#include "fixtures/FakeSmsProvider.h"
#include "sms/SmsProvider.h"

namespace {

// Settings for a provider at the given address. The certificate file is the fake provider's own,
// since no system authority vouches for it, and one time-out serves both the connection and the
// reply.
SmsProviderSettings providerAt(const QString& address, int timeoutMs = 5000)
{
    SmsProviderSettings settings;
    settings.apiHost = address;
    settings.siteName = QStringLiteral("sms.example");
    settings.caFile = FakeSmsProvider::certificateFile();
    settings.timeoutMs = timeoutMs;
    settings.connectTimeoutMs = timeoutMs;
    return settings;
}

// The settings override is global, so it is taken back after every test, also when an assertion
// has ended the test early.
class SmsProviderWire : public testing::Test {
protected:
    void TearDown() override { setSmsProviderSettingsOverride(std::nullopt); }
};

// The reply must start with OK; and carry no error marker, a positive id, a status text and a
// finite cost that isn't negative. Anything else leaves the fields at 0 or empty, so nothing of a
// refused reply can be stored by mistake.
TEST(SmsReplies, ASendIsAcceptedOnlyByItsOwnStatusWithAValidIdAndCost)
{
    struct Case {
        QByteArray reply;
        bool accepted;
        qint64 id;
        const char* status;
        double cost;
        bool problem; // an "OK;" reply whose fields are refused
    };
    // A status text of one megabyte inside a reply that is otherwise correct: the text's length
    // alone must be enough to refuse it.
    const QByteArray longStatus(1024 * 1024, 'S');
    // The limits show in pairs: an id of 11 digits passes and one of 12 is refused, and a cost of
    // 0 passes while -0.5 and 1000000 are refused. nan, inf and 1e400 are there because a number
    // parser may accept them or overflow on them.
    const Case cases[] = {
        {"OK;Message id=1234;Sent;Cost=1.50;", true, 1234, "Sent", 1.5, false},
        {"  OK;Message id=77;Queued;Cost=2;  ", true, 77, "Queued", 2, false},
        {"OK;Message id=99999999999;Sent;Cost=0;", true, 99999999999LL, "Sent", 0, false},
        // An "OK;" beside an error marker, or anywhere but at the start, is no acceptance.
        {"ERA02 OK;Message id=5;", false, 0, "", 0, false},
        {"OK;Message id=5;ERA05;", false, 0, "", 0, false},
        {"Status: OK;", false, 0, "", 0, false},
        {"", false, 0, "", 0, false},
        // An "OK;" without a valid id, cost or status text is the provider's error.
        {"OK;", false, 0, "", 0, true},
        {"OK;Message id=0;Sent;Cost=1;", false, 0, "", 0, true},
        {"OK;Message id=-5;Sent;Cost=1;", false, 0, "", 0, true},
        {"OK;Message id=123456789012;Sent;Cost=1;", false, 0, "", 0, true},
        {"OK;Message id=12x;Sent;Cost=1;", false, 0, "", 0, true},
        {"OK;Message id=12;Sent;", false, 0, "", 0, true},
        {"OK;Message id=12;Sent;Cost=-0.5;", false, 0, "", 0, true},
        {"OK;Message id=12;Sent;Cost=nan;", false, 0, "", 0, true},
        {"OK;Message id=12;Sent;Cost=inf;", false, 0, "", 0, true},
        {"OK;Message id=12;Sent;Cost=1e400;", false, 0, "", 0, true},
        {"OK;Message id=12;Sent;Cost=1000000;", false, 0, "", 0, true},
        {"OK;Message id=12;" + longStatus + ";Cost=1;", false, 0, "", 0, true},
    };
    for (const Case& c : cases) {
        // The trace is cut to 60 characters because one of the replies is a megabyte long.
        SCOPED_TRACE(c.reply.left(60).toStdString());
        const SmsSendReply parsed = parseSmsSendReply(c.reply);
        EXPECT_EQ(parsed.accepted, c.accepted);
        EXPECT_EQ(parsed.messageId, c.id);
        EXPECT_EQ(parsed.statusText, QLatin1String(c.status));
        EXPECT_DOUBLE_EQ(parsed.cost, c.cost);
        // A problem is told only for replies that begin with OK; and then fail on a field. An
        // error marker or an empty reply isn't accepted either, but it has its own error texts.
        EXPECT_EQ(!parsed.problem.isEmpty(), c.problem) << parsed.problem.toStdString();
    }
}

TEST(SmsReplies, ErrorTextsFollowTheFirstMarker)
{
    const QString header = QStringLiteral("Υπήρξε πρόβλημα με την αποστολή του μηνύματος");
    // ERA05 stands first in the reply and still ERA02 is the one told, so the choice does not
    // follow the position in the reply.
    EXPECT_TRUE(VELTOSMSGETERRORDESCR("ERA05 ERA02").contains(QStringLiteral("ERA02 : Δεν έχετε τα απαραίτητα credits")));
    EXPECT_TRUE(VELTOSMSGETERRORDESCR("ERA06").endsWith(QStringLiteral("ERA06 : Λανθασμένος αριθμός τηλεφώνου")));
    // With no marker there is nothing to explain, so the text falls back to the general one, which
    // also mentions the internet connection.
    EXPECT_EQ(VELTOSMSGETERRORDESCR(""), header + QStringLiteral(" ή δεν έχετε πρόσβαση στο internet"));
}

TEST(SmsReplies, DeliveryReportsAndCredits)
{
    struct Case {
        const char* reply;
        bool readable;
        int code;
        const char* lastCheck;
    };
    // The code may follow = or :, and outer blanks and the last semicolon don't matter, but the
    // code and the time of the last check must both be there. One without the other counts as
    // unreadable.
    const Case cases[] = {
        {"DLR=5;Last Check=21/05/2013 10:22;", true, 5, "21/05/2013 10:22"},
        {"  DLR:3;Last Check=01/01/2014 00:10  ", true, 3, "01/01/2014 00:10"},
        {"DLR=5;", false, 0, ""},
        {"Last Check=21/05/2013 10:22;", false, 0, ""},
    };
    for (const Case& c : cases) {
        const SmsDeliveryReply parsed = parseSmsDeliveryReply(c.reply);
        EXPECT_EQ(parsed.readable, c.readable) << c.reply;
        EXPECT_EQ(parsed.code, c.code) << c.reply;
        EXPECT_EQ(parsed.lastCheck, QLatin1String(c.lastCheck)) << c.reply;
    }
    // The credits marker is found in either case, and the amount is read with or without its
    // closing semicolon.
    EXPECT_DOUBLE_EQ(parseSmsCreditsReply("credits:123.45;"), 123.45);
    EXPECT_DOUBLE_EQ(parseSmsCreditsReply("CREDITS:7"), 7);
    EXPECT_DOUBLE_EQ(parseSmsCreditsReply("Balance:7;"), SMS_CREDITS_UNREADABLE);
    // nan would parse as a number, yet no comparison with a balance would work on it, so it is
    // turned into the unreadable value.
    EXPECT_DOUBLE_EQ(parseSmsCreditsReply("CREDITS:nan;"), SMS_CREDITS_UNREADABLE);
    EXPECT_DOUBLE_EQ(parseSmsCreditsReply(""), SMS_CREDITS_UNREADABLE);
}

TEST(SmsReplies, ProviderStatusesAndDeliveryTimes)
{
    EXPECT_EQ(VELTOSMSGETREPORTSTATUSMESSAGE(5), QStringLiteral("Το μήνυμα παραδόθηκε."));
    // An unknown status code gives an empty text and not a made-up one.
    EXPECT_EQ(VELTOSMSGETREPORTSTATUSMESSAGE(9), QString());
    QDate date;
    QString time;
    VELTOSMSEXTRACTDATETIME(QStringLiteral("21/05/2013 10:22"), date, time);
    EXPECT_EQ(date, QDate(2013, 5, 21));
    EXPECT_EQ(time, QStringLiteral("10:22"));

    struct Case {
        QDate sent;
        const char* sentAt;
        QDate delivered;
        const char* deliveredAt;
        QDate expectedDate;
        const char* expectedTime;
    };
    const QDate day(2026, 3, 10);
    // In the first case the report is 3 minutes before the send and stays. In the third it is 9
    // and a half hours before, so it moves by 10 whole hours, from 01:30 to 11:30. The last case
    // crosses midnight: 00:10 is earlier than 23:50 by the clock but 20 minutes later with its
    // date, so it stays.
    const Case cases[] = {
        // A provider clock a few minutes slow: the reply's time stands.
        {day, "11:00", day, "10:57", day, "10:57"},
        {day, "11:00", day, "11:05", day, "11:05"},
        // A time hours before the send is the provider's zone: moved by its offset.
        {day, "11:00", day, "01:30", day, "11:30"},
        {day.addDays(-1), "23:50", day, "00:10", day, "00:10"},
    };
    for (const Case& c : cases) {
        // The function changes the date and time in place, so the case's values are copied first.
        QDate d = c.delivered;
        QString t = QLatin1String(c.deliveredAt);
        smsAdjustDeliveryTime(c.sent, QLatin1String(c.sentAt), d, t);
        EXPECT_EQ(d, c.expectedDate) << c.deliveredAt;
        EXPECT_EQ(t, QLatin1String(c.expectedTime)) << c.deliveredAt;
    }
}

TEST(SmsRequests, OnlyHttpsAndEveryValueEncoded)
{
    setSmsProviderSettingsOverride(providerAt(QStringLiteral("https://sms.example:8443/")));
    // The address ends in a slash and the path must not get a second one. User and password are
    // encoded only where a character needs it, while the originator and the text are written
    // wholly as hex codes; the blank in My Clinic becomes a plus first and so arrives as %2B.
    const QByteArray url = smsSendUrl(QStringLiteral("user&x=1"), QStringLiteral("p#w=d"), QStringLiteral("My Clinic"),
                                QStringLiteral("306912345678"), QStringLiteral("A&B"));
    EXPECT_EQ(url.toStdString(),
              std::string(
              "https://sms.example:8443/api/accept.php?u=user%26x%3D1&p=p%23w%3Dd&o=%4D%79%2B%43%6C%69%6E%69%63"
              "&n=306912345678&t=%41%26%42"));
    // Refused are an address without TLS, another scheme, a user and password inside the address,
    // a query of its own, and an empty one. An empty URL is the sign of refusal, so no request can
    // be built from it.
    for (const char* refused : {"http://sms.example", "ftp://sms.example", "https://u:p@sms.example",
                                "https://sms.example/?x=1", ""}) {
        setSmsProviderSettingsOverride(providerAt(QLatin1String(refused)));
        EXPECT_TRUE(smsCreditsUrl(QStringLiteral("u"), QStringLiteral("p")).isEmpty()) << refused;
    }
    // This test has no fixture to take the override back, so it does so itself.
    setSmsProviderSettingsOverride(std::nullopt);
}

TEST_F(SmsProviderWire, AGreekTextGoesOutAsOneHttpsRequestOfGsmCodes)
{
    FakeSmsProvider provider;
    ASSERT_TRUE(provider.listening());
    // The address is known only once the fake provider is listening, so the settings come after
    // it.
    setSmsProviderSettingsOverride(providerAt(provider.address()));
    qint64 id = 0;
    QString status;
    double cost = 0;
    ASSERT_TRUE(VELTOSMSSEND(QStringLiteral("practice"), QStringLiteral("s3cr&t"), QStringLiteral("CLINIC"),
                             QStringLiteral("306912345678"), QStringLiteral("Καλημέρα & €"), id, status, cost,
                             true));
    EXPECT_EQ(id, 1001);
    EXPECT_EQ(status, QStringLiteral("Sent"));
    EXPECT_DOUBLE_EQ(cost, 1.0);
    // One send must make one request; a silent second try could send the message, and charge for
    // it, twice.
    ASSERT_EQ(provider.requests().size(), 1);
    // The text goes out in capitals without accents. Greek capitals that look like Latin ones use
    // the Latin codes, so Κ is 4B and Α is 41, while Λ has its own GSM code 14. The euro sign
    // takes the escape pair 1B 65, written after a single percent sign.
    EXPECT_EQ(provider.requests().first().line.toStdString(),
              std::string(
              "GET /api/accept.php?u=practice&p=s3cr%26t&o=%43%4C%49%4E%49%43&n=306912345678"
              "&t=%4B%41%14%48%4D%45%50%41%20%26%20%1B65 HTTP/1.1"));

    // Credits and a delivery report over the same road.
    EXPECT_DOUBLE_EQ(VELTOSMSGETAVAILABLECREDITS(QStringLiteral("practice"), QStringLiteral("s3cr&t")), 1234.56);
    // The report is 2 minutes after the send time passed below, so date and time come back as the
    // provider gave them.
    provider.setReport(1001, 6, QStringLiteral("21/05/2013 10:22"));
    QDate date;
    QString time;
    EXPECT_EQ(VELTOSMSGETREPORTSTATUSID(QStringLiteral("practice"), QStringLiteral("s3cr&t"), 1001,
                                        QDate(2013, 5, 21), QStringLiteral("10:20"), date, time, false),
              6);
    EXPECT_EQ(date, QDate(2013, 5, 21));
    EXPECT_EQ(time, QStringLiteral("10:22"));
    EXPECT_EQ(testenv::pendingModals(), 0);
}

TEST_F(SmsProviderWire, AnInvalidOrOversizedReplyIsTheProvidersErrorAndNothingIsTaken)
{
    FakeSmsProvider provider;
    setSmsProviderSettingsOverride(providerAt(provider.address()));
    struct Case {
        QByteArray reply;
        const char* told;
    };
    // The first two replies fail on a field, the third on its size: it would parse if its blanks
    // were trimmed, but it is over the 16 KB limit.
    const Case cases[] = {
        {"OK;", "Η απάντηση του παρόχου δεν είναι έγκυρη: ο πάροχος απάντησε OK χωρίς έγκυρο αριθμό μηνύματος"},
        {"OK;Message id=7;Sent;Cost=nan;", "χωρίς έγκυρο κόστος"},
        {"OK;Message id=7;Sent;Cost=1;" + QByteArray(1024 * 1024, ' '), "ξεπερνά τα 16 KB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        provider.replyNextSend(c.reply);
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        // The outputs start with values other than 0 and empty, so the checks below show that a
        // failed send clears them and leaves no old id or cost with the caller.
        qint64 id = -1;
        QString status = QStringLiteral("x");
        double cost = -1;
        EXPECT_FALSE(VELTOSMSSEND(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("CLINIC"),
                                  QStringLiteral("306912345678"), QStringLiteral("test"), id, status, cost, true));
        EXPECT_EQ(id, 0);
        EXPECT_TRUE(status.isEmpty());
        EXPECT_EQ(cost, 0);
        EXPECT_TRUE(testenv::shownModals().last().contains(QString::fromUtf8(c.told)))
            << testenv::shownModals().last().toStdString();
    }
}

TEST_F(SmsProviderWire, ACertificateNotTrustedIsRefused)
{
    FakeSmsProvider provider;
    SmsProviderSettings settings = providerAt(provider.address());
    // The fake provider's certificate is now unknown to the client, so the connection must fail
    // and the credits come back as unreadable, although the provider is up and would answer.
    settings.caFile.clear(); // the system's certificates only
    setSmsProviderSettingsOverride(settings);
    EXPECT_DOUBLE_EQ(VELTOSMSGETAVAILABLECREDITS(QStringLiteral("u"), QStringLiteral("p")), SMS_CREDITS_UNREADABLE);
}

TEST_F(SmsProviderWire, AProviderDownOrHangingGivesTheErrorWithinTheTimeOut)
{
    // Listening on port 0 gets a free port from the system; closing it again leaves an address
    // where nothing answers, so the connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString downAddress = QStringLiteral("https://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    // This one is started in its hanging mode, so the time-out has to end the wait.
    FakeSmsProvider hanging(true);

    for (const QString& address : {downAddress, hanging.address()}) {
        // The time-out is 700 ms, and the check below allows 5 seconds, which leaves room for a
        // slow machine and still catches a wait that the settings do not limit.
        setSmsProviderSettingsOverride(providerAt(address, 700));
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        qint64 id = 0;
        QString status;
        double cost = 0;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(VELTOSMSSEND(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("CLINIC"),
                                  QStringLiteral("306912345678"), QStringLiteral("test"), id, status, cost, true));
        EXPECT_LT(clock.elapsed(), 5000) << address.toStdString();
        // Both failures end in the same general text, since no reply came that could hold an error
        // marker.
        EXPECT_TRUE(testenv::shownModals().last().endsWith(
            QStringLiteral("Υπήρξε πρόβλημα με την αποστολή του μηνύματος ή δεν έχετε πρόσβαση στο internet")))
            << testenv::shownModals().last().toStdString();
    }
}

// The test number counts only while the installation is marked as a test one. It is set without a
// country code and still matches 306900000000, with blanks around it too; another mobile doesn't
// match.
TEST(SmsTestNumber, OnlyATestInstallationTakesTheTestNumber)
{
    AppEnvironment.smsTestNumber = QStringLiteral("6900000000");
    AppSmsTestInstallation = false;
    EXPECT_FALSE(VELTOSMSISFAKEMOBILENUMBER(QStringLiteral("306900000000")));
    AppSmsTestInstallation = true;
    EXPECT_TRUE(VELTOSMSISFAKEMOBILENUMBER(QStringLiteral(" 306900000000 ")));
    EXPECT_FALSE(VELTOSMSISFAKEMOBILENUMBER(QStringLiteral("306912345678")));
    // The flag is global, so it is switched off again for the tests that follow in the same
    // process.
    AppSmsTestInstallation = false;
}

} // namespace
