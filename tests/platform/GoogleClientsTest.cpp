// The Calendar and Drive clients and the OAuth flow against the fake Google
// servers on 127.0.0.1 (TLS with the test certificate, checks on).
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>

#include "common/TestEnv.h"
#include "fixtures/FakeGoogleAuth.h"
#include "fixtures/FakeGoogleCalendar.h"
#include "fixtures/FakeHttpServer.h"
#include "platform/google/GoogleCalendarClient.h"
#include "platform/google/GoogleDriveClient.h"
#include "platform/google/GoogleOAuth.h"

namespace {

// The sign-in tests expect this address back although they never hand it to the browser flow, so
// it has to be the account the fake signs in.
const QString kOwner = QStringLiteral("doctor.alpha@example.com");

// googletest builds a new fixture for each test, so accounts, tokens and arranged failures never
// carry over from one test to the next. Within one test they do, which is why several tests reset
// a setting before their next step.
class GoogleClients : public testing::Test {
protected:
    // The result is a fresh value on each call. A test that needs another address, bound or
    // certificate changes its own copy and leaves the other clients of the test alone.
    GoogleEndpoints endpoints() const {
        GoogleEndpoints e;
        e.authorizationUrl = auth.authorizationUrl();
        e.tokenUrl = auth.tokenUrl();
        e.userInfoUrl = auth.userInfoUrl();
        e.calendarApi = calendar.calendarApi();
        e.driveApi = calendar.driveApi();
        // The test certificate has to be named here, or the TLS check refuses the fake servers.
        e.caFile = FakeTlsServer::certificateFile();
        e.timeoutMs = 10000;
        return e;
    }
    OAuthClient client() const { return {auth.clientId, auth.clientSecret}; }

    FakeGoogleAuth auth;
    // Built from auth, so it must stay declared after it: members are constructed in the order of
    // their declaration.
    FakeGoogleCalendar calendar{auth};
};

// Keeps the order of the events, so a comparison also catches pages joined in the wrong order. An
// event without a summary gives an empty string and still counts.
QStringList summaries(const QList<QJsonObject>& events) {
    QStringList list;
    for (const QJsonObject& e : events)
        list << e.value(QStringLiteral("summary")).toString();
    return list;
}

} // namespace

TEST_F(GoogleClients, EventsAreWrittenAndListedPageByPage) {
    calendar.addCalendar(kOwner);
    // Two entries a page force the listing below over several pages, even though its query asks
    // for 2500 at once.
    calendar.pageLimit = 2;
    GoogleCalendarClient client(endpoints(), auth.issueAccessToken(kOwner));

    QStringList ids;
    ASSERT_TRUE(client.listCalendars(&ids).ok);
    EXPECT_EQ(ids, QStringList{kOwner});

    QStringList created;
    for (const char* summary : {"Α", "Β", "Γ", "Δ", "Ε"}) {
        QJsonObject event = FakeGoogleCalendar::timed(QString::fromUtf8(summary),
                                                      QStringLiteral("2026-10-26T10:00:00+02:00"),
                                                      QStringLiteral("2026-10-26T10:30:00+02:00"));
        // The property is read back from the reply to the insert, which shows that nested private
        // values survive the way to the service and back.
        event.insert(QStringLiteral("extendedProperties"),
                     QJsonObject{{QStringLiteral("private"), QJsonObject{{QStringLiteral("VeltoID"), QStringLiteral("7")}}}});
        QJsonObject made;
        const GoogleReply reply = client.insertEvent(kOwner, event, &made);
        ASSERT_TRUE(reply.ok) << reply.error.toStdString();
        created << made.value(QStringLiteral("id")).toString();
        EXPECT_EQ(calendarevent::privateProperty(made, QStringLiteral("VeltoID")), QStringLiteral("7"));
    }
    // A patch changes the fields given; a null removes one (the timed start
    // becomes an all-day date).
    ASSERT_TRUE(client.patchEvent(kOwner, created[1],
                                  {{QStringLiteral("summary"), QStringLiteral("Β2")},
                                   {QStringLiteral("start"), QJsonObject{{QStringLiteral("date"), QStringLiteral("2026-10-27")},
                                                                         {QStringLiteral("dateTime"), QJsonValue::Null}}}})
                    .ok);
    // created follows the order of insertion, so index 2 is "Γ", the one missing from the shorter
    // list below.
    ASSERT_TRUE(client.deleteEvent(kOwner, created[2]).ok);
    EXPECT_FALSE(client.deleteEvent(kOwner, created[2]).ok) << "deleted twice";

    // Every page, in order; the deleted event only when deleted ones are asked for.
    for (const bool showDeleted : {false, true}) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("showDeleted"), showDeleted ? QStringLiteral("true") : QStringLiteral("false"));
        query.addQueryItem(QStringLiteral("maxResults"), QStringLiteral("2500"));
        QList<QJsonObject> all;
        QString token;
        int pages = 0;
        // An empty token asks for the first page, and an empty nextPageToken marks the last one.
        // The body must therefore run once before the token is tested.
        do {
            GoogleCalendarClient::EventPage page;
            ASSERT_TRUE(client.listEvents(kOwner, query, token, &page).ok);
            all += page.events;
            token = page.nextPageToken;
            ++pages;
        } while (!token.isEmpty());
        const QStringList expected = showDeleted ? QStringList{"Α", "Β2", "Γ", "Δ", "Ε"}
                                                 : QStringList{"Α", "Β2", "Δ", "Ε"};
        EXPECT_EQ(summaries(all), expected);
        // With two events a page, five events take three pages (2 + 2 + 1) and the four that are
        // not deleted take two.
        EXPECT_EQ(pages, showDeleted ? 3 : 2);
        // The patched event is at index 1 in both lists, because the deleted one comes after it.
        const QJsonObject moved = all[1];
        EXPECT_TRUE(calendarevent::isAllDay(moved));
        EXPECT_EQ(calendarevent::startDate(moved), QStringLiteral("2026-10-27"));
        // The patch named only the start, so the end still holds the time it was created with.
        EXPECT_EQ(calendarevent::endDateTime(moved), QStringLiteral("2026-10-26T10:30:00+02:00"));
    }
    ASSERT_TRUE(client.clearCalendar(kOwner).ok);
    EXPECT_TRUE(calendar.events(kOwner).isEmpty());
}

TEST_F(GoogleClients, RefusedCallsFailWithGooglesWordsAndNeverTheToken) {
    calendar.addCalendar(kOwner);
    calendar.addCalendar(QStringLiteral("other@example.com"));
    const QString token = auth.issueAccessToken(kOwner);
    GoogleCalendarClient client(endpoints(), token);
    GoogleCalendarClient::EventPage page;

    // The failure is used up by the next matching request, so the calls after it get genuine
    // answers again.
    calendar.failNext("GET", QStringLiteral("/events"), 500);
    GoogleReply reply = client.listEvents(kOwner, {}, {}, &page);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.status, 500);
    EXPECT_EQ(reply.error, QStringLiteral("Backend Error"));

    // The token is valid but belongs to kOwner, hence 403. The unknown token further down gives
    // 401 instead.
    reply = client.listEvents(QStringLiteral("other@example.com"), {}, {}, &page);
    EXPECT_EQ(reply.status, 403) << "another account's calendar";

    GoogleCalendarClient stranger(endpoints(), QStringLiteral("forged-token"));
    reply = stranger.listEvents(kOwner, {}, {}, &page);
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(reply.error, QStringLiteral("Invalid Credentials"));
    EXPECT_FALSE(reply.error.contains(QStringLiteral("forged-token")));

    // The test server's certificate is refused where it is not named as trusted.
    GoogleEndpoints untrusting = endpoints();
    // Without the certificate file the TLS handshake fails before any HTTP answer, so the status
    // stays 0 and the error text is all the caller has to go by.
    untrusting.caFile.clear();
    GoogleCalendarClient careful(untrusting, token);
    reply = careful.listEvents(kOwner, {}, {}, &page);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.status, 0);
    EXPECT_FALSE(reply.error.isEmpty());
}

TEST_F(GoogleClients, ACallToAnAddressThatIsNotHttpsSendsNothing) {
    // This server would answer with a valid empty list, so the call would succeed if it were sent.
    // The failure and the connection count of 0 together show that the address is refused before a
    // connection is opened.
    FakeHttpServer plain = FakeHttpServer::answering({"Content-Type: application/json"}, R"({"items":[]})");
    GoogleEndpoints clear = endpoints();
    clear.calendarApi = plain.url(QStringLiteral("/calendar/v3"));
    QStringList ids;
    const GoogleReply reply = GoogleCalendarClient(clear, auth.issueAccessToken(kOwner)).listCalendars(&ids);
    EXPECT_FALSE(reply.ok);
    EXPECT_TRUE(reply.error.startsWith(QStringLiteral("the address is not https"))) << reply.error.toStdString();
    EXPECT_EQ(plain.connections(), 0) << "the token never left";
}

TEST_F(GoogleClients, DriveListsEveryPageOfTheFilesItMaySee) {
    for (int i = 1; i <= 5; ++i)
        calendar.addDriveFile(kOwner, QStringLiteral("id%1").arg(i), QStringLiteral("Velto %1").arg(i));
    // Another account's file, which would make the count below 6 if it were listed.
    calendar.addDriveFile(QStringLiteral("other@example.com"), QStringLiteral("x"), QStringLiteral("Velto"));
    calendar.pageLimit = 2;
    GoogleDriveClient drive(endpoints(), auth.issueAccessToken(kOwner));
    QList<DriveResource> resources;
    ASSERT_TRUE(drive.listResources(&resources).ok);
    ASSERT_EQ(resources.size(), 5);
    // Index 4 is on the third page (2 + 2 + 1), so this fails if the client stops early or mixes
    // the order.
    EXPECT_EQ(resources[4].id, QStringLiteral("id5"));
    EXPECT_EQ(resources[4].title, QStringLiteral("Velto 5"));
}

// A folder is made where it is asked for, and a file goes up whole into the
// folders given: a small one in one multipart request, a larger one in a
// resumable session piece by piece, from where the service says it holds the
// file when it kept less than a piece; the progress grows to the whole file.
TEST_F(GoogleClients, DriveMakesAFolderAndAFileGoesUpWholeIntoIt) {
    GoogleDriveClient drive(endpoints(), auth.issueAccessToken(kOwner));
    QString folder;
    // No parent is given, so the folder lands in the root, and its metadata must not contain a
    // "parents" field at all.
    ASSERT_TRUE(drive.createFolder(QStringLiteral("Velto"), {}, &folder).ok);
    EXPECT_EQ(calendar.driveMetadata(folder).value(QStringLiteral("mimeType")).toString(),
              QLatin1String(GoogleDriveClient::kFolderType));
    EXPECT_FALSE(calendar.driveMetadata(folder).contains(QStringLiteral("parents"))) << "in the root";

    // Just past what one request may carry, so the same size serves both resumable rows and only
    // the service's behaviour differs between them.
    const qint64 large = GoogleDriveClient::kMaxMultipartUpload + 300 * 1024;
    struct Case {
        const char* what;
        qint64 size;
        qint64 kept; // of each piece, by the service (0: all)
        const char* uploadType;
        int pieces;
    };
    // The second row sits exactly on the bound and still goes up in one request: the limit is
    // inclusive. In the last row the client has to go back to where the service stopped, so the
    // same file takes six pieces instead of three.
    for (const Case& c : {Case{"small", 300 * 1024, 0, "multipart", 1},
                          Case{"as large as one request takes", GoogleDriveClient::kMaxMultipartUpload, 0, "multipart", 1},
                          Case{"larger", large, 0, "resumable", 3},
                          Case{"larger, the service keeping 1 MiB of each piece", large, 1024 * 1024, "resumable", 6}}) {
        SCOPED_TRACE(c.what);
        // Set in every round, since the fake is shared by all rows and would otherwise keep the
        // value of the row before.
        calendar.sessionTakesAtMost = c.kept;
        // The buffer starts with undefined contents; the loop below gives every byte a value
        // before any is written out.
        QByteArray bytes(qsizetype(c.size), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 7919) >> 3);
        const QString path = testenv::root() + QStringLiteral("/upload.Zip");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // Closing flushes the data. The client gets only the path, so an open file could still be
        // short on disk.
        file.close();

        QList<qint64> progress;
        QString id;
        // The callback holds references to locals of this round, which is fine because the upload
        // has ended when the call returns. The total it reports must be the full file size at
        // every step.
        const GoogleReply reply = drive.uploadLocalFile(path, QString::fromUtf8("Ασφάλεια 1.Zip"),
                                                        QStringLiteral("application/zip"), {folder}, &id,
                                                        [&](qint64 sent, qint64 total) {
                                                            EXPECT_EQ(total, c.size);
                                                            progress << sent;
                                                        });
        ASSERT_TRUE(reply.ok) << reply.error.toStdString();
        // Checked first because last() must not be called on an empty list.
        ASSERT_FALSE(calendar.uploads().isEmpty());
        const FakeGoogleCalendar::Upload& sent = calendar.uploads().last();
        EXPECT_EQ(sent.uploadType, QLatin1String(c.uploadType));
        EXPECT_EQ(sent.pieces, c.pieces);
        EXPECT_TRUE(sent.content == bytes) << "the file whole, in its order";
        EXPECT_EQ(sent.contentType, "application/zip");
        EXPECT_EQ(sent.metadata.value(QStringLiteral("name")).toString(), QString::fromUtf8("Ασφάλεια 1.Zip"));
        EXPECT_EQ(calendar.driveMetadata(id).value(QStringLiteral("parents")).toArray(), QJsonArray{folder});
        // Equal neighbours are allowed, but a step back is not, not even when the service kept
        // less than it was sent.
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        // For an empty list the index is -1 and value() gives 0, so missing progress fails the
        // comparison instead of reading out of range.
        EXPECT_EQ(progress.value(progress.size() - 1), c.size);
    }
}

// A resumable session ends without the file where it cannot go on: a session
// address on another server gets no byte of it (nor the token), a refusal in
// the middle ends it with Google's words, and a service that takes nothing
// more, time after time, is left.
TEST_F(GoogleClients, AnUploadSessionThatCannotGoOnEndsWithoutTheFile) {
    const QString token = auth.issueAccessToken(kOwner);
    GoogleDriveClient drive(endpoints(), token);
    const QString path = testenv::root() + QStringLiteral("/large.Zip");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte over the multipart bound, the smallest file that needs an upload session.
    file.write(QByteArray(qsizetype(GoogleDriveClient::kMaxMultipartUpload + 1), 'z'));
    file.close();

    FakeHttpServer plain = FakeHttpServer::answering({"Content-Type: application/json"}, R"({"id":"x"})");
    // An empty sessionServer leaves the fake's own session address in place, and an empty arrange
    // is skipped, so each row states only what goes wrong in it.
    struct Case {
        const char* what;
        QUrl sessionServer;
        std::function<void()> arrange;
        QString error;
    };
    // The address on another host keeps https and the fake's own port, so the host name alone must
    // be enough to refuse it. The name ends in .invalid, which is reserved and never resolves.
    const QList<Case> cases{
        {"a session address in clear", plain.url(), {},
         QStringLiteral("the upload session's address is not on the service's host")},
        {"a session address on another host", QUrl(QStringLiteral("https://other.invalid:%1").arg(calendar.driveApi().port())),
         {}, QStringLiteral("the upload session's address is not on the service's host")},
        {"a refusal after the first piece", {},
         [this] { calendar.failNext("PUT", QStringLiteral("/upload"), 403); }, QStringLiteral("Backend Error")},
        {"a service that keeps nothing", {}, [this] { calendar.sessionTakesAtMost = -1; },
         QStringLiteral("the service took no more of the file")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calendar.sessionServer = c.sessionServer;
        // This has to come before arrange(), which may set it to -1; in the other order the last
        // row would upload normally.
        calendar.sessionTakesAtMost = 0;
        if (c.arrange)
            c.arrange();
        // The fake's list is compared with its own earlier length, so a failed session must not
        // leave an upload behind, not even a partial one.
        const int uploads = int(calendar.uploads().size());
        QString id;
        const GoogleReply reply = drive.uploadLocalFile(path, QStringLiteral("large.Zip"),
                                                        QStringLiteral("application/zip"), {}, &id);
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.error, c.error);
        EXPECT_TRUE(id.isEmpty());
        EXPECT_EQ(calendar.uploads().size(), uploads);
    }
    EXPECT_EQ(plain.connections(), 0) << "the token never left in clear";
}

TEST_F(GoogleClients, TheBrowserFlowUsesStatePkceAndTheLoopbackRedirect) {
    GoogleOAuth oauth(endpoints(), client(),
                      {QStringLiteral("openid"), QStringLiteral("email"),
                       QStringLiteral("https://www.googleapis.com/auth/calendar.events")});
    QObject::connect(&oauth, &GoogleOAuth::launchBrowser, &oauth, auth.browser());
    ASSERT_EQ(oauth.authorize(), GoogleOAuth::Outcome::Granted) << oauth.error().toStdString();

    ASSERT_EQ(auth.browsed().size(), 1);
    const QUrlQuery asked(auth.browsed().first().query(QUrl::FullyEncoded));
    // Values are decoded in full, so the scope can be compared with its blanks and the redirect
    // address as a plain URL.
    auto param = [&asked](const char* key) { return asked.queryItemValue(QLatin1String(key), QUrl::FullyDecoded); };
    EXPECT_EQ(auth.browsed().first().path(), QStringLiteral("/o/oauth2/v2/auth"));
    EXPECT_EQ(param("response_type"), QStringLiteral("code"));
    EXPECT_EQ(param("client_id"), auth.clientId);
    EXPECT_EQ(param("scope"), QStringLiteral("openid email https://www.googleapis.com/auth/calendar.events"));
    EXPECT_EQ(param("code_challenge_method"), QStringLiteral("S256"));
    // S256 sends a SHA-256 hash: 32 bytes in base64url without padding make 43 characters.
    EXPECT_EQ(param("code_challenge").size(), 43);
    EXPECT_GE(param("state").size(), 32);
    EXPECT_EQ(param("access_type"), QStringLiteral("offline"));
    const QUrl redirect(param("redirect_uri"));
    EXPECT_EQ(redirect.scheme(), QStringLiteral("http"));
    EXPECT_EQ(redirect.host(), QStringLiteral("127.0.0.1"));
    // QUrl::port() gives -1 when the address names no port, so this shows that the redirect names
    // the port the listener waits on.
    EXPECT_GT(redirect.port(), 0);
    EXPECT_TRUE(asked.queryItemValue(QStringLiteral("client_secret")).isEmpty())
        << "the secret goes to the token endpoint only";

    // The code was exchanged with its verifier (the fake checks it) for both tokens.
    ASSERT_EQ(auth.tokenRequests().size(), 1);
    // PKCE allows a verifier of 43 to 128 characters. It appears only in the token request; the
    // browser's address carries just its hash.
    EXPECT_EQ(auth.tokenRequests()[0].queryItemValue(QStringLiteral("code_verifier")).size(), 64);
    EXPECT_FALSE(oauth.accessToken().isEmpty());
    EXPECT_TRUE(auth.knowsRefreshToken(oauth.refreshToken()));
    EXPECT_GT(oauth.expiry(), QDateTime::currentDateTime());

    QString email;
    ASSERT_TRUE(GoogleOAuth::signedInEmail(endpoints(), oauth.accessToken(), &email));
    EXPECT_EQ(email, kOwner);
}

TEST_F(GoogleClients, TheRefreshGrantNeedsNoBrowserAndARevokedTokenFails) {
    GoogleOAuth first(endpoints(), client(), {QStringLiteral("openid")});
    QObject::connect(&first, &GoogleOAuth::launchBrowser, &first, auth.browser());
    ASSERT_EQ(first.authorize(), GoogleOAuth::Outcome::Granted);
    const QString refresh = first.refreshToken();

    GoogleOAuth later(endpoints(), client(), {QStringLiteral("openid")});
    int browsers = 0;
    // Counts instead of browsing, so a flow that wrongly asked for a browser shows up as a number
    // other than 0.
    QObject::connect(&later, &GoogleOAuth::launchBrowser, &later, [&browsers] { ++browsers; });
    ASSERT_EQ(later.authorize(refresh), GoogleOAuth::Outcome::Granted) << later.error().toStdString();
    EXPECT_EQ(browsers, 0);
    EXPECT_EQ(auth.emailOfToken(later.accessToken()), kOwner);
    EXPECT_EQ(later.refreshToken(), refresh) << "the refresh token stays the one given";
    EXPECT_EQ(auth.tokenRequests().last().queryItemValue(QStringLiteral("grant_type")),
              QStringLiteral("refresh_token"));

    auth.revokeRefreshToken(refresh);
    // The same object was granted a token a moment ago. The checks that follow also show that a
    // failed attempt clears that access token instead of leaving the old one readable.
    EXPECT_EQ(later.authorize(refresh), GoogleOAuth::Outcome::Failed);
    EXPECT_TRUE(later.error().startsWith(QStringLiteral("invalid_grant"))) << later.error().toStdString();
    EXPECT_TRUE(later.accessToken().isEmpty());
}

TEST_F(GoogleClients, RefusalForgedStateAndInterruptionGrantNothing) {
    // The user refuses at the consent page.
    auth.refuseConsent = true;
    GoogleOAuth refused(endpoints(), client(), {QStringLiteral("openid")});
    QObject::connect(&refused, &GoogleOAuth::launchBrowser, &refused, auth.browser());
    EXPECT_EQ(refused.authorize(), GoogleOAuth::Outcome::Failed);
    EXPECT_TRUE(refused.error().contains(QStringLiteral("access_denied")));
    // Put back because the next flow uses the same fake and needs a consent that yields a code.
    auth.refuseConsent = false;

    // A redirect whose state is not the one sent is ignored: no code is
    // exchanged, and the flow waits until it is interrupted.
    GoogleOAuth forged(endpoints(), client(), {QStringLiteral("openid")});
    QNetworkAccessManager network;
    // This plays the browser by hand: it takes the genuine request, swaps its state, lets the fake
    // build the redirect for it and calls the loopback address with the result.
    QObject::connect(&forged, &GoogleOAuth::launchBrowser, &forged, [&](const QUrl& url) {
        QUrlQuery query(url.query(QUrl::FullyEncoded));
        // The old value must go first, as addQueryItem() appends and would leave two states in the
        // query.
        query.removeAllQueryItems(QStringLiteral("state"));
        query.addQueryItem(QStringLiteral("state"), QStringLiteral("forged"));
        QNetworkReply* reply = network.get(QNetworkRequest(auth.consent(query)));
        // The interruption waits until the loopback address has answered. Sent earlier, it could
        // end the flow before the forged redirect was looked at, and the test would show nothing.
        QObject::connect(reply, &QNetworkReply::finished, &forged, [&forged, reply] {
            // A reply must not be deleted inside its own signal, so the deletion is left to the
            // event loop.
            reply->deleteLater();
            forged.interrupt();
        });
    });
    const int tokenRequests = int(auth.tokenRequests().size());
    EXPECT_EQ(forged.authorize(), GoogleOAuth::Outcome::Interrupted);
    EXPECT_EQ(auth.tokenRequests().size(), tokenRequests) << "no code exchanged";
    EXPECT_TRUE(forged.accessToken().isEmpty());
}

TEST_F(GoogleClients, ListingsEndAtARepeatedTokenAtTheirPageBoundPastTheirTotalsAndAtAnOversizedPage) {
    calendar.addCalendar(kOwner);
    for (int i = 1; i <= 3; ++i)
        calendar.addDriveFile(kOwner, QStringLiteral("id%1").arg(i), QStringLiteral("Velto %1").arg(i));
    GoogleEndpoints bounded = endpoints();
    bounded.maxListPages = 20;
    const QString token = auth.issueAccessToken(kOwner);
    GoogleCalendarClient client(bounded, token);
    GoogleDriveClient drive(bounded, token);
    struct Case {
        FakeGoogleCalendar::Paging paging;
        const char* why;
    };
    // Repeating is caught by the token itself, while Endless gives no such sign and is ended by
    // the bound of 20 pages.
    for (const Case& c : {Case{FakeGoogleCalendar::Paging::Repeating, "a page token twice"},
                          Case{FakeGoogleCalendar::Paging::Endless, "passed 20 pages"}}) {
        SCOPED_TRACE(c.why);
        calendar.paging = c.paging;
        // The calls are counted per row, and each row makes two listings.
        calendar.clearCalls();
        QStringList ids;
        GoogleReply reply = client.listCalendars(&ids);
        EXPECT_FALSE(reply.ok);
        EXPECT_TRUE(reply.error.contains(QLatin1String(c.why))) << reply.error.toStdString();
        // A listing that is cut short hands over nothing, so a caller can't take a part of it for
        // the whole.
        EXPECT_TRUE(ids.isEmpty());
        QList<DriveResource> resources;
        reply = drive.listResources(&resources);
        EXPECT_FALSE(reply.ok);
        EXPECT_TRUE(reply.error.contains(QLatin1String(c.why))) << reply.error.toStdString();
        EXPECT_TRUE(resources.isEmpty());
        // Two listings of at most 20 pages each: no more than 40 requests.
        EXPECT_LE(calendar.calls().size(), 2 * bounded.maxListPages);
    }
    // Pages each within the reply's bound, past the listing's bounds together.
    calendar.paging = FakeGoogleCalendar::Paging::Endless;
    // Five pages of 8 KiB padding already make 40960 bytes, and their own JSON takes them past the
    // bound. The listing must therefore be over after about five requests, and six are allowed
    // below.
    calendar.pagePadding = 8 * 1024;
    // Raised far out of reach, so that the byte bound is what ends the endless listing.
    bounded.maxListPages = 400;
    bounded.maxListBytes = 40 * 1024;
    for (const bool viaDrive : {false, true}) {
        calendar.clearCalls();
        QStringList ids;
        QList<DriveResource> resources;
        const GoogleReply reply = viaDrive ? GoogleDriveClient(bounded, token).listResources(&resources)
                                           : GoogleCalendarClient(bounded, token).listCalendars(&ids);
        EXPECT_FALSE(reply.ok);
        EXPECT_TRUE(reply.error.contains(QLatin1String("passed 40960 bytes"))) << reply.error.toStdString();
        EXPECT_TRUE(ids.isEmpty() && resources.isEmpty());
        EXPECT_LE(calendar.calls().size(), 6);
    }
    calendar.paging = FakeGoogleCalendar::Paging::Honest;
    calendar.pagePadding = 0;
    // One entry a page spreads the three files over three pages, so the entry bound has to hold
    // across pages and not just within one.
    calendar.pageLimit = 1;
    // Back to the default, so the entry bound alone can refuse the next listing.
    bounded.maxListBytes = GoogleEndpoints().maxListBytes;
    bounded.maxListEntries = 2;
    QList<DriveResource> resources;
    GoogleReply entries = GoogleDriveClient(bounded, token).listResources(&resources);
    EXPECT_TRUE(entries.error.contains(QLatin1String("passed 2 entries"))) << entries.error.toStdString();
    EXPECT_TRUE(resources.isEmpty());
    // The bound is the largest count allowed: three files pass with 3 and fail with 2.
    bounded.maxListEntries = 3;
    entries = GoogleDriveClient(bounded, token).listResources(&resources);
    EXPECT_TRUE(entries.ok) << "a listing of exactly the bound";
    EXPECT_EQ(resources.size(), 3);
    bounded.maxListEntries = GoogleEndpoints().maxListEntries;
    calendar.pageLimit = 2500;

    // A page past the reply bound is refused as it arrives.
    calendar.paging = FakeGoogleCalendar::Paging::Honest;
    // Three MiB of padding against a reply bound of 1 MiB: a single page is already too large,
    // whatever the listing bounds say.
    calendar.pagePadding = 3 * 1024 * 1024;
    bounded.maxReplyBytes = 1024 * 1024;
    GoogleCalendarClient small(bounded, token);
    GoogleCalendarClient::EventPage page;
    const GoogleReply reply = small.listEvents(kOwner, {}, {}, &page);
    EXPECT_FALSE(reply.ok);
    EXPECT_TRUE(reply.error.contains(QLatin1String("larger than 1048576 bytes"))) << reply.error.toStdString();
    EXPECT_TRUE(page.events.isEmpty());
}

TEST_F(GoogleClients, AForgedCallbackWithoutTheStateEndsNothing) {
    // While the sign-in waits, anyone on this computer may call the loopback
    // address: a refusal without the sign-in's state is not the provider's.
    GoogleOAuth oauth(endpoints(), client(), {QStringLiteral("openid")});
    QNetworkAccessManager network;
    QObject::connect(&oauth, &GoogleOAuth::launchBrowser, &oauth, [&](const QUrl& url) {
        const QUrlQuery asked(url.query(QUrl::FullyEncoded));
        QUrl forged(asked.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
        // The forged refusal carries a message for the user but no state. If it were believed, the
        // decoded text "Call 000 to sign in" would turn up in the error.
        forged.setQuery(QStringLiteral("error=access_denied&error_description=Call%20000%20to%20sign%20in"));
        QNetworkReply* reply = network.get(QNetworkRequest(forged));
        QObject::connect(reply, &QNetworkReply::finished, &oauth, [&oauth, reply] {
            reply->deleteLater();
            oauth.interrupt();
        });
    });
    // Interrupted, not Failed: the flow was still waiting when the test stopped it, so the forged
    // refusal had not ended it.
    EXPECT_EQ(oauth.authorize(), GoogleOAuth::Outcome::Interrupted);
    EXPECT_FALSE(oauth.error().contains(QStringLiteral("Call 000"))) << oauth.error().toStdString();

    // The provider's own refusal, with the state it was sent, still ends it.
    auth.refuseConsent = true;
    GoogleOAuth refused(endpoints(), client(), {QStringLiteral("openid")});
    QObject::connect(&refused, &GoogleOAuth::launchBrowser, &refused, auth.browser());
    EXPECT_EQ(refused.authorize(), GoogleOAuth::Outcome::Failed);
    EXPECT_TRUE(refused.error().contains(QStringLiteral("access_denied")));
}

TEST_F(GoogleClients, AnOversizedTokenReplyGrantsNothing) {
    GoogleOAuth first(endpoints(), client(), {QStringLiteral("openid")});
    QObject::connect(&first, &GoogleOAuth::launchBrowser, &first, auth.browser());
    ASSERT_EQ(first.authorize(), GoogleOAuth::Outcome::Granted);
    // Set only after the first sign-in, which needs a normal token reply to supply the refresh
    // token used below.
    auth.tokenPadding = 2 * 1024 * 1024;
    GoogleOAuth later(endpoints(), client(), {QStringLiteral("openid")});
    EXPECT_EQ(later.authorize(first.refreshToken()), GoogleOAuth::Outcome::Failed);
    // The bound for token replies is 64 KiB (65536 bytes), which the 2 MiB of padding passes by
    // far.
    EXPECT_TRUE(later.error().contains(QStringLiteral("larger than 65536 bytes"))) << later.error().toStdString();
    EXPECT_TRUE(later.accessToken().isEmpty());
}

// The token requests carry the client's secret and the code or refresh token:
// they go over https alone, to the token endpoint itself (a redirect
// elsewhere is not followed), and an answer whose header lines pass their
// bound grants nothing.
TEST_F(GoogleClients, TheTokenRequestFollowsNoRedirectSpeaksHttpsAloneAndBoundsItsHeaders) {
    GoogleOAuth first(endpoints(), client(), {QStringLiteral("openid")});
    QObject::connect(&first, &GoogleOAuth::launchBrowser, &first, auth.browser());
    ASSERT_EQ(first.authorize(), GoogleOAuth::Outcome::Granted) << first.error().toStdString();
    const QString refresh = first.refreshToken();

    // A second sign-in server that records its own token requests, so a followed redirect would
    // leave a trace there.
    FakeGoogleAuth elsewhere;
    auth.tokenRedirect = elsewhere.tokenUrl();
    GoogleOAuth redirected(endpoints(), client(), {QStringLiteral("openid")});
    // A 307 keeps the method and the body, so following it would send the client secret and the
    // refresh token to the other host. The status is reported as the error instead.
    EXPECT_EQ(redirected.authorize(refresh), GoogleOAuth::Outcome::Failed);
    EXPECT_TRUE(redirected.error().contains(QStringLiteral("307"))) << redirected.error().toStdString();
    EXPECT_TRUE(elsewhere.tokenRequests().isEmpty()) << "the refresh token never went to the other host";
    // Each fault is taken away before the next is arranged, so every failure below has one cause.
    auth.tokenRedirect = QUrl();

    auth.tokenHeaderPadding = 1024 * 1024;
    GoogleOAuth padded(endpoints(), client(), {QStringLiteral("openid")});
    EXPECT_EQ(padded.authorize(refresh), GoogleOAuth::Outcome::Failed);
    EXPECT_TRUE(padded.accessToken().isEmpty());
    auth.tokenHeaderPadding = 0;

    // The answer holds an access token, so a client that spoke to this address would get something
    // it could take for a grant.
    FakeHttpServer plain = FakeHttpServer::answering({"Content-Type: application/json"}, R"({"access_token":"x"})");
    GoogleEndpoints clear = endpoints();
    clear.tokenUrl = plain.url(QStringLiteral("/token"));
    GoogleOAuth inClear(clear, client(), {QStringLiteral("openid")});
    EXPECT_EQ(inClear.authorize(refresh), GoogleOAuth::Outcome::Failed);
    EXPECT_EQ(plain.connections(), 0) << "the refresh token never went out in clear";

    // The same refresh token still works once the faults are gone, so the failures above came from
    // the arranged answers and not from a spent token.
    GoogleOAuth again(endpoints(), client(), {QStringLiteral("openid")});
    EXPECT_EQ(again.authorize(refresh), GoogleOAuth::Outcome::Granted) << again.error().toStdString();
}

// While the sign-in waits, anything on this computer may call the loopback
// address: a request line or header lines past their bounds are answered and
// the connection closed there, and the sign-in goes on.
TEST_F(GoogleClients, TheLoopbackRedirectReadsABoundedRequestAndCloses) {
    GoogleOAuth oauth(endpoints(), client(), {QStringLiteral("openid")});
    QUrl loopback;
    // The probes run inside this slot, while the sign-in already listens: the address they call is
    // the redirect taken from the browser's request.
    QObject::connect(&oauth, &GoogleOAuth::launchBrowser, &oauth, [&](const QUrl& url) {
        loopback = QUrl(QUrlQuery(url.query(QUrl::FullyEncoded))
                            .queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
        struct Probe {
            const char* what;
            QByteArray start; // sent first, then filler without end
            QByteArray status;
        };
        // The first probe never ends its request line and gets 414. The second ends it properly
        // and then sends one header line without end, which gets 431.
        for (const Probe& probe : {Probe{"a request line without end", "GET /?state=", "HTTP/1.1 414"},
                                   Probe{"header lines without end", "GET / HTTP/1.1\r\nX: ", "HTTP/1.1 431"}}) {
            SCOPED_TRACE(probe.what);
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, quint16(loopback.port()));
            // The blocking wait works in a single thread because the system completes the
            // connection to a listening port before the listener itself has run.
            ASSERT_TRUE(socket.waitForConnected(5000));
            socket.write(probe.start);
            // Ten MiB offered as the listener takes them; it closes long before.
            const QByteArray filler(64 * 1024, 'a');
            qint64 sent = 0;
            QByteArray answer;
            while (socket.state() == QAbstractSocket::ConnectedState && sent < 10 * 1024 * 1024) {
                // write() only queues, so without this cap sent would reach 10 MiB at once
                // whatever the listener did. As it is, less than 320 KiB (256 + 64) can be
                // waiting, and the rest has left the queue.
                if (socket.bytesToWrite() < 256 * 1024)
                    sent += socket.write(filler);
                // The listener lives in this thread too, so it can read, answer and close only
                // when events are processed here.
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                answer += socket.readAll();
            }
            // The status may arrive together with the close, which ends the loop before its own
            // readAll() has seen it.
            answer += socket.readAll();
            EXPECT_TRUE(answer.startsWith(probe.status)) << answer.left(80).toStdString();
            EXPECT_LT(sent, 10 * 1024 * 1024) << "the listener closed the connection";
        }
        // Queued, so the interruption runs from the event loop after this slot has returned and
        // authorize() is waiting again.
        QMetaObject::invokeMethod(&oauth, [&oauth] { oauth.interrupt(); }, Qt::QueuedConnection);
    });
    // Both probes were answered and closed, yet the outcome is the test's own interruption:
    // neither of them ended the sign-in.
    EXPECT_EQ(oauth.authorize(), GoogleOAuth::Outcome::Interrupted);
    EXPECT_TRUE(auth.tokenRequests().isEmpty());
}
