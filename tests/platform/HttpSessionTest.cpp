// CHTTP::GETDOCUMENTBYGETORPOST against local fake servers.
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <curl/curl.h>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "fixtures/FakeHttpServer.h"
#include "platform/http/HttpSession.h"

namespace {

// FakeHttpServer gives a whole address, while CHTTP takes host and port apart.
int portOf(const FakeHttpServer& server) {
    return server.url().port();
}

QByteArray fixture(const char* name) {
    QFile file(testenv::fixturesDir() + QStringLiteral("/tls/") +
               QLatin1String(name));
    // An ASSERT returns without a value and so does not compile in a function that returns bytes.
    // A missing file is reported here and the caller goes on with empty data.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

} // namespace

TEST(HttpSession, SendsTheVerbBodyAndHeaderBlockOfTheCall) {
    // formType tells whether the form content type must be on the wire, and callerHeader is a line
    // of the caller's block that must arrive unchanged; when empty, that check is skipped.
    struct Case {
        QString method;
        QString header;
        QByteArray body;
        QByteArray requestLine;
        bool formType;
        QByteArray callerHeader;
    };
    // A header of blanks counts as none, so the POST row gets the form content type. Lower-case
    // "post" goes out as POST but without that type, so the choice of type depends on the spelling
    // given while the request line does not. The PUT block ends in its own blank line, which must
    // not end the request's headers too early.
    const Case cases[] = {
        {QStringLiteral("GET"), {}, {}, "GET /doc?q=1 HTTP/1.1", false, {}},
        {QStringLiteral("POST"), QStringLiteral("   "), "a=1&b=2", "POST /doc?q=1 HTTP/1.1", true, {}},
        {QStringLiteral("post"), {}, "a=1", "POST /doc?q=1 HTTP/1.1", false, {}},
        {QStringLiteral("PUT"), QStringLiteral("Content-Type: application/json\r\nX-Token: t\r\n\r\n"),
         R"({"x":1})", "PUT /doc?q=1 HTTP/1.1", false, "X-Token: t\r\n"},
        {QStringLiteral("DELETE"), {}, {}, "DELETE /doc?q=1 HTTP/1.1", false, {}},
    };
    for (const Case& c : cases) {
        // A new server for each row keeps the count of one request below about this row alone.
        auto server = FakeHttpServer::answering({}, "Καλημέρα");
        CHTTP http;
        const QString answer = http.GETDOCUMENTBYGETORPOST(
            QStringLiteral("127.0.0.1"), QStringLiteral("/doc?q=1"), c.body, c.header, c.method,
            portOf(server));
        EXPECT_EQ(answer, QStringLiteral("Καλημέρα")) << c.method.toStdString();
        EXPECT_TRUE(http.lastSucceeded());
        ASSERT_EQ(server.requests().size(), 1) << c.method.toStdString();
        const QByteArray received = server.requests().first();
        EXPECT_TRUE(received.startsWith(c.requestLine + "\r\n")) << received.toStdString();
        // Comparing with formType checks both ways: the header must be there for the POST row and
        // must be absent from the others.
        EXPECT_EQ(received.contains("Content-Type: application/x-www-form-urlencoded\r\n"),
                  c.formType)
            << c.method.toStdString();
        if (c.header.trimmed().isEmpty()) {
            EXPECT_TRUE(received.contains("Accept: */*\r\n")) << c.method.toStdString();
        }
        if (!c.callerHeader.isEmpty()) {
            EXPECT_TRUE(received.contains(c.callerHeader));
        }
        // For GET and DELETE the body is empty, so the request has to end right at the blank line.
        EXPECT_TRUE(received.endsWith("\r\n\r\n" + c.body)) << c.method.toStdString();
    }
}

TEST(HttpSession, KeepsTheConnectionToOneServerAndReplacesItForAnother) {
    auto first = FakeHttpServer::answering({}, "one", "200 OK", true);
    auto second = FakeHttpServer::answering({}, "two", "200 OK", true);
    CHTTP http;
    // The port set on the object serves the calls that pass none, here /a and /b; the third call
    // names its own.
    http.setPort(quint16(portOf(first)));
    EXPECT_EQ(http.GETDOCUMENTBYGETORPOST(QStringLiteral("127.0.0.1"), QStringLiteral("/a")), "one");
    EXPECT_EQ(http.GETDOCUMENTBYGETORPOST(QStringLiteral("127.0.0.1"), QStringLiteral("/b")), "one");
    EXPECT_EQ(first.requests().size(), 2);
    // Two requests over one connection, counted by the server and then by the client, show that
    // the second call reused the first one's connection.
    EXPECT_EQ(first.connections(), 1);
    EXPECT_EQ(http.connectionsOpened(), 1);
    // Both the host name and the port differ from the last call, so the kept connection cannot
    // serve it. connectionsOpened() counts over the object's life and goes from 1 to 2.
    EXPECT_EQ(http.GETDOCUMENTBYGETORPOST(QStringLiteral("localhost"), QStringLiteral("/c"), {}, {},
                                          QStringLiteral("GET"), portOf(second)),
              "two");
    EXPECT_EQ(http.remoteHost(), QStringLiteral("localhost"));
    EXPECT_EQ(http.connectionsOpened(), 2);
}

TEST(HttpSession, AClientNamedForItsWorkNamesItselfToTheServer) {
    auto server = FakeHttpServer::answering({}, "ok");
    CHTTP http(QStringLiteral("Velto Google Drive"));
    EXPECT_EQ(http.agent(), QStringLiteral("Velto Google Drive"));
    http.GETDOCUMENTBYGETORPOST(QStringLiteral("127.0.0.1"), QStringLiteral("/x"), {}, {}, QStringLiteral("GET"),
                                portOf(server));
    ASSERT_EQ(server.requests().size(), 1);
    // The line breaks on both sides pin the whole header line, so nothing may stand before or
    // after the name.
    EXPECT_TRUE(server.requests().first().contains("\r\nUser-Agent: Velto Google Drive\r\n"))
        << server.requests().first().toStdString();
}

TEST(HttpSession, ErrorStatusesAreFailuresWithTheirCode) {
    for (const QByteArray& status : {QByteArray("404 Not Found"), QByteArray("500 Server Error")}) {
        auto server = FakeHttpServer::answering({}, "<html>error page</html>", status);
        CHTTP http;
        // The caller gets an empty string for an error status, so an error page cannot be taken
        // for the document. The page and the code can still be read from lastResponse().
        EXPECT_TRUE(http.GETDOCUMENTBYGETORPOST(QStringLiteral("127.0.0.1"), QStringLiteral("/x"),
                                                {}, {}, QStringLiteral("GET"), portOf(server))
                        .isEmpty());
        EXPECT_FALSE(http.lastSucceeded());
        // The first three characters of the status text are the code: "404 Not Found" gives "404"
        // and then 404.
        EXPECT_EQ(http.lastResponse().status, status.left(3).toLong());
        EXPECT_EQ(http.lastResponse().body, "<html>error page</html>");
    }
}

TEST(HttpSession, RefusedHeaderBlockOrServerSendsNothing) {
    auto server = FakeHttpServer::answering({}, "never");
    CHTTP http;
    EXPECT_TRUE(http.GETDOCUMENTBYGETORPOST(QStringLiteral("127.0.0.1"), QStringLiteral("/"), {},
                                            QStringLiteral("no colon here\r\n\r\n"),
                                            QStringLiteral("GET"), portOf(server))
                    .isEmpty());
    // A host holding a slash or a question mark would change the path and query of the address
    // built from it, so it is refused as a host name.
    EXPECT_TRUE(http.GETDOCUMENTBYGETORPOST(QStringLiteral("evil.example/x?"), QStringLiteral("/"),
                                            {}, {}, QStringLiteral("GET"), portOf(server))
                    .isEmpty());
    // The first line is well formed, but the blank in the second name spoils the block: it is
    // refused whole, not sent with the good line alone.
    EXPECT_TRUE(http.GETDOCUMENTBYGETORPOST(QStringLiteral("127.0.0.1"), QStringLiteral("/"), {},
                                            QStringLiteral("X-A: 1\r\nBad Name: 2\r\n\r\n"),
                                            QStringLiteral("GET"), portOf(server))
                    .isEmpty());
    // Both calls with a bad header block name this server, so a request that slipped out would
    // show up here.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(HttpSession, RefusesAnUntrustedCertificateAndKeepsAnExplicitPort) {
    QSslServer tls;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(QSslCertificate(fixture("selfsigned.crt")));
    config.setPrivateKey(QSslKey(fixture("selfsigned.key"), QSsl::Rsa));
    tls.setSslConfiguration(config);
    // Port 0 lets the system pick a free port, which serverPort() tells afterwards.
    ASSERT_TRUE(tls.listen(QHostAddress::LocalHost, 0));
    int handshakes = 0;
    // The server lives on the test's own thread, so it can shake hands only while the call below
    // lets Qt events run.
    QObject::connect(&tls, &QSslServer::startedEncryptionHandshake, &tls, [&] { ++handshakes; });

    CHTTP http;
    const QString answer = http.GETDOCUMENTBYGETORPOST(
        QStringLiteral("127.0.0.1"), QStringLiteral("/secret"), {}, {}, QStringLiteral("GET"),
        int(tls.serverPort()), INTERNET_FLAG_SECURE);
    EXPECT_TRUE(answer.isEmpty());
    EXPECT_FALSE(http.lastResponse().completed);
    // The exact code matters: an empty answer would also come from a refused connection or a
    // time-out, and neither would show that the certificate was checked.
    EXPECT_EQ(http.lastResponse().curlCode, int(CURLE_PEER_FAILED_VERIFICATION))
        << http.lastResponse().error.toStdString();
    // The secure call reached the port it named, and left the object's own port alone.
    EXPECT_EQ(handshakes, 1);
    // 80 is the port of an object on which setPort was never called; the port passed to the call
    // is used for that call only.
    EXPECT_EQ(http.port(), 80);
}

TEST(HttpSession, ASilentServerEndsInATimeOut) {
    auto server = FakeHttpServer::silent();
    CHTTP http;
    // The limit is a field of the object, so it has to be set before the call it is meant for.
    http.timeoutMs = 300;
    EXPECT_TRUE(http.GETDOCUMENTBYGETORPOST(QStringLiteral("127.0.0.1"), QStringLiteral("/"), {},
                                            {}, QStringLiteral("GET"), portOf(server))
                    .isEmpty());
    // The empty answer stands for many failures; only this flag tells that time ran out.
    EXPECT_TRUE(http.lastResponse().timedOut);
}
