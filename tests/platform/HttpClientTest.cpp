// The libcurl client against fake HTTP servers on 127.0.0.1.
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "fixtures/FakeHttpServer.h"
#include "platform/http/HttpClient.h"

TEST(HttpClient, PostSendsHeadersAndBodyAndReadsTheAnswer) {
    auto server = FakeHttpServer::answering({"X-Reply: yes"}, "answer text", "201 Created");
    HttpRequest request;
    request.url = server.url(QStringLiteral("/send?to=1"));
    request.method = "POST";
    request.headers = {{"Authorization", "Bearer secret-token"},
                       {"Content-Type", "application/json"}};
    request.body = R"({"text":"Καλημέρα"})";
    request.timeoutMs = 5000;
    const HttpResponse response = HttpClient::performResponsive(request);

    EXPECT_TRUE(response.completed);
    EXPECT_TRUE(response.ok());
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.body, "answer text");
    // The server sent X-Reply and the lookup asks for x-REPLY, so header names must match whatever
    // their case; a header that never came reads as empty.
    EXPECT_EQ(response.header("x-REPLY"), "yes");
    EXPECT_TRUE(response.header("X-Missing").isEmpty());
    // The assertion stops the test here if nothing arrived, because first() on an empty list is
    // not allowed.
    ASSERT_EQ(server.requests().size(), 1);
    const QByteArray received = server.requests().first();
    EXPECT_TRUE(received.startsWith("POST /send?to=1 HTTP/1.1\r\n"));
    EXPECT_TRUE(received.contains("Authorization: Bearer secret-token\r\n"));
    // The body must follow the blank line directly and be the last bytes sent. Its Greek letters
    // take two bytes each in UTF-8, so a length counted in letters would cut it short.
    EXPECT_TRUE(received.endsWith("\r\n\r\n" + request.body));
}

TEST(HttpClient, ErrorStatusIsCompletedButNotOk) {
    auto server = FakeHttpServer::answering({}, "missing", "404 Not Found");
    HttpRequest request;
    request.url = server.url();
    const HttpResponse response = HttpClient::performResponsive(request);
    // completed says that an answer came in whole, ok() that its status was a good one. A 404 is
    // therefore completed without being ok, and error stays empty because the transfer itself did
    // not fail.
    EXPECT_TRUE(response.completed);
    EXPECT_FALSE(response.ok());
    EXPECT_EQ(response.status, 404);
    EXPECT_TRUE(response.error.isEmpty());
}

TEST(HttpClient, SilentServerTimesOutWithTheCurlText) {
    auto server = FakeHttpServer::silent();
    HttpRequest request;
    request.url = server.url();
    request.timeoutMs = 200;
    QElapsedTimer clock;
    clock.start();
    const HttpResponse response = HttpClient::perform(request);
    // The bound leaves 2800 ms of slack over the 200 ms limit for a slow machine, yet fails a
    // client that ignores timeoutMs and waits much longer.
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_FALSE(response.completed);
    EXPECT_TRUE(response.timedOut);
    // No status line ever arrived, so the status keeps 0.
    EXPECT_EQ(response.status, 0);
    EXPECT_TRUE(response.error.contains(QLatin1String("timed out"), Qt::CaseInsensitive))
        << response.error.toStdString();
}

TEST(HttpClient, OnlyWebAndFtpAddressesAreFetchedAndLogsHideQueriesAndUsers) {
    HttpRequest request;
    // libcurl can read file addresses itself, so without a check of the scheme the local file
    // would come back as the body.
    request.url = QUrl(QStringLiteral("file:///etc/passwd"));
    const HttpResponse response = HttpClient::perform(request);
    EXPECT_FALSE(response.completed);
    EXPECT_TRUE(response.body.isEmpty());

    // The user, password, query and fragment are dropped; the scheme, host and path stay, which is
    // enough to tell in a log which service was called.
    EXPECT_EQ(HttpClient::addressForLog(
                  QUrl(QStringLiteral("https://user:pw@sms.example/api/send?key=secret#x"))),
              QStringLiteral("https://sms.example/api/send"));
}

TEST(HttpClient, AReplyPastItsBoundIsRefusedAsItArrives) {
    const qint64 huge = 256LL * 1024 * 1024;
    struct Case {
        const char* what;
        QList<QByteArray> headers;
    };
    // With a Content-Length the size is known before the body starts. Without one, only counting
    // the bytes as they arrive can show that the bound is passed.
    const Case cases[] = {
        {"announced", {"Content-Length: " + QByteArray::number(huge)}},
        {"not announced", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto server = FakeHttpServer::streaming(c.headers, huge);
        HttpRequest request;
        request.url = server.url();
        // 16 * 1024 is 16384, the number the error text must name.
        request.maxBodyBytes = 16 * 1024;
        const HttpResponse response = HttpClient::performResponsive(request);
        EXPECT_TRUE(response.tooLarge);
        EXPECT_FALSE(response.completed);
        EXPECT_TRUE(response.body.isEmpty());
        EXPECT_TRUE(response.error.contains(QLatin1String("larger than 16384 bytes"))) << response.error.toStdString();
        // 256 MiB / 16 is 16 MiB, far above the 16 KiB bound, because the server can push bytes
        // into socket buffers before it notices that the client has gone.
        EXPECT_LT(server.streamed(), huge / 16) << "the transfer ended long before the body did";
    }
    // A body of exactly the bound is read whole.
    auto exact = FakeHttpServer::answering({}, QByteArray(16 * 1024, 'a'));
    // The bound is inclusive: 16384 bytes against a limit of 16384 pass, and only a longer body is
    // refused.
    HttpRequest request;
    request.url = exact.url();
    request.maxBodyBytes = 16 * 1024;
    const HttpResponse response = HttpClient::performResponsive(request);
    EXPECT_TRUE(response.ok());
    EXPECT_EQ(response.body.size(), 16 * 1024);
}
