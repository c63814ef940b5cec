// Internet time and the connectivity test, against fake HTTP servers on 127.0.0.1.
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "core/InternetAccess.h"
#include "core/InternetTime.h"
#include "core/RegistrySettings.h"
#include "fixtures/FakeHttpServer.h"

namespace {

// A header block and what must be read from it. An invalid date together with an empty time stands
// for a header that gives no time.
struct HeaderCase {
    const char* headers;
    QDate date;
    const char* time;
};

// The timeout is a global shared by all tests. Each test starts with 5 seconds, may lower it for
// servers that do not answer, and TearDown sets 10 seconds even when an ASSERT ended the test
// early.
class InternetTimeTest : public ::testing::Test {
protected:
    void SetUp() override { InternetRequestTimeoutMs = 5000; }
    void TearDown() override { InternetRequestTimeoutMs = 10000; }
};

} // namespace

// Parses header text directly, without a server. The result is Greek local time, so the offset
// depends on the date: at 00:59:59 GMT on 26 March 2023 it is two hours, giving 02:59:59, and one
// second later it is three, giving 04:00:00.
TEST_F(InternetTimeTest, DateHeaderGivesGreekLocalTime) {
    const HeaderCase cases[] = {
        // winter time: two hours, summer time: three
        {"HTTP/1.1 200 OK\r\nDate: Tue, 15 Nov 1994 08:12:31 GMT\r\n", QDate(1994, 11, 15),
         "10:12:31"},
        {"HTTP/1.1 200 OK\r\nDate: Fri, 15 Jul 1994 08:12:31 GMT\r\n", QDate(1994, 7, 15),
         "11:12:31"},
        // any letter case of the header name and the month
        {"date: tue, 15 nov 1994 08:12:31 gmt\r\n", QDate(1994, 11, 15), "10:12:31"},
        // past local midnight the date moves on with the time
        {"Date: Sat, 31 Dec 2022 23:30:00 GMT\r\n", QDate(2023, 1, 1), "01:30:00"},
        {"Date: Sat, 15 Jul 2023 21:00:05 GMT\r\n", QDate(2023, 7, 16), "00:00:05"},
        // the change to summer time happens at 01:00 GMT
        {"Date: Sun, 26 Mar 2023 00:59:59 GMT\r\n", QDate(2023, 3, 26), "02:59:59"},
        {"Date: Sun, 26 Mar 2023 01:00:00 GMT\r\n", QDate(2023, 3, 26), "04:00:00"},
        // no Date header, an unknown month, another date form
        {"HTTP/1.1 200 OK\r\nServer: x\r\n", QDate(), ""},
        {"Date: Tue, 15 Foo 1994 08:12:31 GMT\r\n", QDate(), ""},
        {"Date: Tuesday, 15-Nov-94 08:12:31 GMT\r\n", QDate(), ""},
        {"X-Date: Tue, 15 Nov 1994 08:12:31 GMT\r\n", QDate(), ""},
    };
    for (const HeaderCase& c : cases) {
        // Both outputs start with values no case expects, so a header without a usable date must
        // clear them and not merely leave them alone.
        QDate date(2000, 1, 1);
        QString time = QStringLiteral("junk");
        const bool found = internetTimeFromHeaders(c.headers, date, time);
        EXPECT_EQ(found, c.date.isValid()) << c.headers;
        EXPECT_EQ(date, c.date) << c.headers;
        EXPECT_EQ(time, QString::fromLatin1(c.time)) << c.headers;
    }
}

// Three-letter English names match in any letter case and with blanks around them. Zero means no
// such month, and as "JANUARY" gives zero the whole name has to match, not just its first three
// letters.
TEST_F(InternetTimeTest, MonthNames) {
    EXPECT_EQ(VELTOGETMONTHFROMNAME(QStringLiteral("JAN")), 1);
    EXPECT_EQ(VELTOGETMONTHFROMNAME(QStringLiteral(" dec ")), 12);
    EXPECT_EQ(VELTOGETMONTHFROMNAME(QStringLiteral("Sep")), 9);
    EXPECT_EQ(VELTOGETMONTHFROMNAME(QStringLiteral("JANUARY")), 0);
    EXPECT_EQ(VELTOGETMONTHFROMNAME(QString()), 0);
}

TEST_F(InternetTimeTest, ReadsTheTimePageThroughHttp) {
    auto server = FakeHttpServer::answering({"Date: Tue, 15 Nov 1994 08:12:31 GMT"}, "<html/>");
    // The address is passed through the stored setting, which VELTOGETINTERNETTIME reads by
    // itself; it takes no address as an argument.
    VELTOSETSTRREGISTRYVALUE(QLatin1String(INTERNET_TIME_ADDRESS_VALUE), server.url().toString());
    QDate date;
    QString time;
    EXPECT_TRUE(VELTOGETINTERNETTIME(date, time));
    EXPECT_EQ(date, QDate(1994, 11, 15));
    EXPECT_EQ(time, QStringLiteral("10:12:31"));
    // An ASSERT, since first() on an empty list is not allowed.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests().first().contains("User-Agent: Velto Get Internet Time"));
}

// True is returned even when no time was obtained, so a caller has to look at the date and the
// time to know whether there was an answer.
TEST_F(InternetTimeTest, NoAnswerNoAddressOrNoServerGiveEmptyValuesAndTrue) {
    InternetRequestTimeoutMs = 300;
    auto silent = FakeHttpServer::silent();
    QUrl closedPort;
    {
        // This server is gone at the end of the block and only its address is kept, which leaves
        // an address where nothing listens any more.
        auto gone = FakeHttpServer::silent();
        closedPort = gone.url();
    }
    for (const QString& address : {silent.url().toString(), QString(), closedPort.toString()}) {
        VELTOSETSTRREGISTRYVALUE(QLatin1String(INTERNET_TIME_ADDRESS_VALUE), address);
        QDate date(2000, 1, 1);
        QString time = QStringLiteral("junk");
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(VELTOGETINTERNETTIME(date, time));
        // The bound lies well above the 300 ms set here and below the fixture's 5000 ms, so a
        // request that ignored the shortened timeout would exceed it.
        EXPECT_LT(clock.elapsed(), 3000) << address.toStdString();
        EXPECT_FALSE(date.isValid());
        EXPECT_TRUE(time.isEmpty());
    }
}

TEST_F(InternetTimeTest, ConnectivityTestNeedsAnAnsweringServerWithText) {
    // The body decides the result: text with blanks around it counts as access, while a body of
    // nothing but blanks does not, although that server did answer.
    auto withText = FakeHttpServer::answering({}, "  OK\r\n");
    auto empty = FakeHttpServer::answering({}, " \r\n");
    auto silent = FakeHttpServer::silent();
    // Keeps the wait for the silent server short.
    InternetRequestTimeoutMs = 300;
    const struct {
        QString address;
        bool expected;
    } cases[] = {{withText.url().toString(), true},
                 {empty.url().toString(), false},
                 {silent.url().toString(), false},
                 {QString(), false}};
    for (const auto& c : cases) {
        VELTOSETSTRREGISTRYVALUE(QLatin1String(INTERNET_CHECK_ADDRESS_VALUE), c.address);
        EXPECT_EQ(VELTOISINTERNETACCESSEXIST(), c.expected) << c.address.toStdString();
    }
    // Only the first case uses this server, so exactly one request shows that a single test sends
    // a single GET.
    ASSERT_EQ(withText.requests().size(), 1);
    EXPECT_TRUE(withText.requests().first().startsWith("GET / HTTP/1.1"));
    EXPECT_TRUE(withText.requests().first().contains("User-Agent: Check Internet Connection"));
}
