// The Drive classes against the fake Google servers (TLS on 127.0.0.1): the
// Drive component's look-ups, folder and upload with its transfer events; the
// older class's sign-in through the authorization dialog, its upload of a
// file as a strict multipart body with the bearer token, the old services
// that send nothing, and the text helpers.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/InternetAccess.h"
#include "core/RegistrySettings.h"
#include "fixtures/FakeHttpServer.h"
#include "gsync/GoogleComponents.h"
#include "gsync/GoogleDriveApi.h"
#include "gsync/GsyncFixture.h"
#include "platform/google/GoogleDriveClient.h"

namespace {


// A message box whose title is `title` and whose text holds `part`; answered OK.
std::function<int(QDialog&)> box(const QString& title, const QString& part) {
    // The strings are captured by value, as the handler runs later, once the dialog is up. The
    // cast is unchecked, so a handler from here may only be queued where a QMessageBox is the next
    // dialog to open.
    return [title, part](QDialog& dialog) {
        auto& message = static_cast<QMessageBox&>(dialog);
        EXPECT_EQ(message.windowTitle(), title);
        EXPECT_TRUE(message.text().contains(part)) << message.text().toStdString();
        return testenv::clickButton(QMessageBox::Ok)(dialog);
    };
}

// Both fakes live as long as one test. The tests build their own Drive object in the body, after
// SetUp has written the addresses into the settings.
class DriveApi : public testing::Test {
protected:
    void SetUp() override {
        pointGoogleAtFakes(auth, calendar);
        // With this launcher the fake consent page stands in for a real browser, so a sign-in
        // finishes without anyone clicking.
        setGoogleBrowserLauncher(auth.browser());
    }
    // The launcher is kept outside the fixture and would outlive it, so it is emptied here, while
    // auth still exists.
    void TearDown() override { setGoogleBrowserLauncher({}); }

    // Writes the bytes under the test root and gives back the path; a name used twice is
    // overwritten. The file is closed when `out` goes out of scope, so its content is on disk
    // before the caller uploads it.
    QString file(const QString& name, const QByteArray& bytes) const {
        const QString path = testenv::root() + QLatin1Char('/') + name;
        QFile out(path);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns a QString.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    // Must stay ahead of the calendar, which is built from it and has to be destroyed first.
    FakeGoogleAuth auth;
    FakeGoogleCalendar calendar{auth};
};

// The Drive component as the backup windows use it: its look-ups find the
// first resource of exactly a title (letter case counts) and tell a missing
// title from the first place; a folder is made in the root; a file goes into
// the parents set, its transfer reported from 1 % to 99 % between the start
// and the end events; a refused upload reports no 99 % and says why.
TEST_F(DriveApi, TheDriveComponentFindsMakesAndUploadsReportingItsTransfer) {
    VELTOGOOGLEINTEGRATORDRIVE drive(googlesync::endpoints());
    // The token comes straight from the fake, so no consent page is needed in this test.
    drive.Authorization = auth.issueAccessToken(kAlphaAccount);
    EXPECT_FALSE(drive.ISRESOURCEEXIST(QStringLiteral("Velto")));
    // -1 marks an empty list here, whereas the look-ups by name and by id below answer 0 for a
    // miss.
    EXPECT_EQ(drive.ResourceIndex, -1) << "an empty Drive";
    // The order of adding is the order of listing: a, b and c take the places 0, 1 and 2. Two of
    // them share the title "Velto", and the look-up must settle on the first, place 1.
    calendar.addDriveFile(kAlphaAccount, QStringLiteral("a"), QStringLiteral("velto"));
    calendar.addDriveFile(kAlphaAccount, QStringLiteral("b"), QStringLiteral("Velto"));
    calendar.addDriveFile(kAlphaAccount, QStringLiteral("c"), QStringLiteral("Velto"));
    // "velto" at place 0 and the missing "VELTO" both give index 0. Code that needs to know
    // whether the title is there has to ask ISRESOURCEEXIST, as the index alone cannot tell.
    for (const auto& [title, exists, index] : {std::tuple{"Velto", true, 1}, std::tuple{"velto", true, 0},
                                               std::tuple{"VELTO", false, 0}}) {
        EXPECT_EQ(drive.ISRESOURCEEXIST(QLatin1String(title)), exists) << title;
        EXPECT_EQ(drive.GETRESOURCEINDEXFROMNAME(QLatin1String(title)), index) << title;
    }
    // The last title looked up was the missing "VELTO". The search ran through three resources and
    // left ResourceIndex at 2, so the field names a match only after a look-up that succeeded.
    EXPECT_EQ(drive.ResourceIndex, 2) << "after a miss, the last one listed";
    EXPECT_EQ(drive.GETRESOURCEINDEXFROMID(QStringLiteral("c")), 2);
    EXPECT_EQ(drive.GETRESOURCEINDEXFROMID(QStringLiteral("x")), 0);

    const QString folder = drive.CreateFolder(QStringLiteral("Velto"));
    ASSERT_FALSE(folder.isEmpty()) << drive.lastError().toStdString();
    EXPECT_EQ(calendar.driveMetadata(folder).value(QStringLiteral("mimeType")).toString(),
              QLatin1String(GoogleDriveClient::kFolderType));

    // The signals are written down as text in the order they come, so order, direction, percentage
    // and name are compared together. The byte count of Transfer is left out.
    QStringList events;
    QObject::connect(&drive, &VELTOGOOGLEINTEGRATORDRIVE::StartTransfer,
                     [&](int direction) { events << QStringLiteral("start %1").arg(direction); });
    QObject::connect(&drive, &VELTOGOOGLEINTEGRATORDRIVE::Transfer,
                     [&](int direction, qint64, int percent, const QString& name) {
                         events << QStringLiteral("%1 %2 %3").arg(direction).arg(percent).arg(name);
                     });
    QObject::connect(&drive, &VELTOGOOGLEINTEGRATORDRIVE::EndTransfer,
                     [&](int direction) { events << QStringLiteral("end %1").arg(direction); });
    // One byte more than a multipart upload may hold, so the file cannot go up in that form.
    const QByteArray bytes(qsizetype(GoogleDriveClient::kMaxMultipartUpload + 1), 'z');
    drive.LocalFile = file(QStringLiteral("backup.Zip"), bytes);
    // The count and the two lists describe the same parents place by place: one parent, the new
    // folder's id, not the root.
    drive.ResourceParentCount = 1;
    drive.ResourceParentId = {folder};
    drive.ResourceParentRoot = {false};
    // The title differs from the name of the local file, backup.Zip. The events and the Drive
    // carry the title.
    const QString id = drive.UploadFile(QString::fromUtf8("Ασφάλεια.Zip"));
    ASSERT_FALSE(id.isEmpty()) << drive.lastError().toStdString();
    // Compared inside EXPECT_TRUE so that a failure does not print the whole content.
    EXPECT_TRUE(calendar.uploads().last().content == bytes);
    EXPECT_EQ(calendar.uploads().last().contentType, "application/zip");
    EXPECT_EQ(calendar.driveMetadata(id).value(QStringLiteral("parents")).toArray(), QJsonArray{folder});
    // first(2) and last(2) need at least two entries each, and four keep the pairs from
    // overlapping. The number of steps between them is left open.
    ASSERT_GE(events.size(), 4);
    EXPECT_EQ(events.first(2), (QStringList{QStringLiteral("start 0"), QString::fromUtf8("0 1 Ασφάλεια.Zip")}));
    EXPECT_EQ(events.last(2), (QStringList{QString::fromUtf8("0 99 Ασφάλεια.Zip"), QStringLiteral("end 0")}));

    events.clear();
    // Refuses the next POST to an upload address, so the transfer has been announced with 1 % but
    // never completes.
    calendar.failNext("POST", QStringLiteral("/upload"), 403);
    EXPECT_TRUE(drive.UploadFile(QStringLiteral("refused.Zip")).isEmpty());
    EXPECT_EQ(drive.lastError(), QStringLiteral("HTTP 403: Backend Error"));
    // The end is reported after a failure too, so a window that reacts to the start also gets its
    // end. Success has to be read from the returned id, not from the end event.
    EXPECT_EQ(events, (QStringList{QStringLiteral("start 0"), QStringLiteral("0 1 refused.Zip"), QStringLiteral("end 0")}));
}

TEST_F(DriveApi, LoginSignsInForDriveAndAFileGoesUpWholeUnderItsName) {
    VELTOGOOGLEDRIVEAPI drive(nullptr, kAlphaAccount, QStringLiteral("password"));
    EXPECT_EQ(drive.CGOOGLEFOLDER, QStringLiteral("/calendar/feeds/") + kAlphaAccount + QStringLiteral("/private/full"));
    // Content that looks like the delimiters of a multipart body.
    const QByteArray bytes = "Γραμμή 1\r\n--287032381131322\r\n--287032381131322--\r\nτέλος";
    const QString report = file(QStringLiteral("Έκθεση 1.txt"), bytes);

    // The answer is queued before the call, because a modal box holds the call up until someone
    // closes it.
    testenv::expectModal(box(QStringLiteral("Προσοχή"), QStringLiteral("Δεν έχει γίνει σύνδεση με τη Google")));
    EXPECT_FALSE(drive.UPLOADFILE(report)) << "no sign-in, nothing sent";
    EXPECT_TRUE(calendar.uploads().isEmpty());

    // Goes through the fake consent page. The account that counts from here on is the one signed
    // in there, which is why the checks compare with auth.signedInEmail.
    ASSERT_TRUE(drive.LOGIN());
    EXPECT_FALSE(drive.CAUTHORIZATIONKEY.isEmpty());
    EXPECT_EQ(auth.emailOfToken(drive.CLOGIN_ACCESSTOKEN), auth.signedInEmail);
    EXPECT_TRUE(auth.knowsRefreshToken(drive.CLOGIN_REFRESHTOKEN));
    // The scope is percent-encoded in the address, hence the full decoding. The check is for a
    // part, as the parameter may list several scopes.
    EXPECT_TRUE(auth.authorizationRequests().last().queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded)
                    .contains(QStringLiteral("/auth/drive.file")));

    // A successful upload shows the body of the reply first and its headers second. The handlers
    // are queued in that order, as each one checks the title of the box it is given.
    testenv::expectModal(box(QStringLiteral("cResponse"), QStringLiteral("\"id\":\"file-")));
    testenv::expectModal(box(QStringLiteral("cResponseHeade"), QStringLiteral("HTTP/1.1 200")));
    EXPECT_TRUE(drive.UPLOADFILE(report));
    ASSERT_EQ(calendar.uploads().size(), 1);
    const FakeGoogleCalendar::Upload& sent = calendar.uploads().first();
    EXPECT_EQ(sent.owner, auth.signedInEmail) << "the bearer token of the sign-in";
    EXPECT_EQ(sent.metadata.value(QStringLiteral("name")).toString(), QStringLiteral("Έκθεση 1.txt"));
    EXPECT_EQ(sent.contentType, "text/plain");
    // The lines that look like delimiters arrive as content, so the boundary of the body did not
    // cut the file short.
    EXPECT_EQ(sent.content, bytes);
    EXPECT_TRUE(drive.uploadedFileId.startsWith(QStringLiteral("file-")));

    // A sign-in that grants nothing leaves the tokens of the last one.
    const QString access = drive.CLOGIN_ACCESSTOKEN;
    auth.refuseConsent = true;
    EXPECT_FALSE(drive.LOGIN());
    // After a refusal the key is empty while the access token stays. A token being there does not
    // show that the latest LOGIN succeeded.
    EXPECT_TRUE(drive.CAUTHORIZATIONKEY.isEmpty());
    EXPECT_EQ(drive.CLOGIN_ACCESSTOKEN, access);
}

TEST_F(DriveApi, AFileTooLargeOrADriveAddressNotHttpsSendsNothing) {
    VELTOGOOGLEDRIVEAPI drive(nullptr, kAlphaAccount, QString());
    // With a token in place the refusals below come from the file or the address, not from a
    // missing sign-in.
    drive.CLOGIN_ACCESSTOKEN = auth.issueAccessToken(kAlphaAccount);
    // 5 * 1024 * 1024 is 5242880 bytes; the file has 5242881, one more than the 5 MB named in the
    // message.
    const QString big = file(QStringLiteral("big.bin"), QByteArray(5 * 1024 * 1024 + 1, 'x'));
    testenv::expectModal(box(QStringLiteral("Προσοχή"), QStringLiteral("μεγαλύτερο από 5 MB")));
    EXPECT_FALSE(drive.UPLOADFILE(big));
    testenv::expectModal(box(QStringLiteral("Προσοχή"), QStringLiteral("Το αρχείο δεν βρέθηκε")));
    EXPECT_FALSE(drive.UPLOADFILE(testenv::root() + QStringLiteral("/missing.txt")));

    // It would answer like a successful upload, so a request that did go out would not fail
    // unnoticed.
    FakeHttpServer plain = FakeHttpServer::answering({"Content-Type: application/json"}, R"({"id":"x"})");
    // Set after the Drive object was made and still obeyed, so UPLOADFILE reads the address at the
    // time of the call.
    VELTOSETSTRREGISTRYVALUE(QStringLiteral("GoogleDriveUrl"), plain.url(QStringLiteral("/drive/v3")).toString());
    testenv::expectModal(
        box(QStringLiteral("Προσοχή"), QStringLiteral("Η ρύθμιση \"GoogleDriveUrl\" δεν είναι διεύθυνση https")));
    EXPECT_FALSE(drive.UPLOADFILE(file(QStringLiteral("small.txt"), "x")));
    // Counts connections and not requests, so not even an opened socket is accepted.
    EXPECT_EQ(plain.connections(), 0) << "the token never went out in clear";
    EXPECT_TRUE(calendar.uploads().isEmpty());
}

TEST_F(DriveApi, TheOldLogInAndTheEventFeedAreGoneAndSendNothing) {
    VELTOGOOGLEDRIVEAPI drive(nullptr, kAlphaAccount, QStringLiteral("password"));
    EXPECT_EQ(drive.CUSERPASSWORD, QStringLiteral("password"));
    ASSERT_TRUE(drive.OHTTP);
    EXPECT_EQ(drive.OHTTP->agent(), QStringLiteral("Velto Google Drive"));
    testenv::expectModal(box(QStringLiteral("Προσοχή"), QStringLiteral("δεν υπάρχει πια. Δεν στάλθηκε τίποτα.")));
    EXPECT_FALSE(drive.LOGIN_OLD());
    // Starts with a value so that the check below shows UPLOAD emptying it, not merely leaving it
    // alone.
    QString eventId = QStringLiteral("old");
    testenv::expectModal(box(QStringLiteral("Προσοχή"), QStringLiteral("δεν υπάρχει πια. Δεν στάλθηκε τίποτα.")));
    EXPECT_FALSE(drive.UPLOAD(QStringLiteral("τίτλος"), QStringLiteral("κείμενο"), QStringLiteral("Αθήνα"),
                              QStringLiteral("2026-10-26"), QStringLiteral("10:00"), QStringLiteral("10:30"),
                              QStringLiteral(" 12 "), false, eventId));
    EXPECT_TRUE(eventId.isEmpty());
    EXPECT_TRUE(drive.CAUTHORIZATIONKEY.isEmpty());
    // Covers the calendar, the token address and the consent page, the three ways in which either
    // call could have reached the fakes.
    EXPECT_TRUE(calendar.calls().isEmpty());
    EXPECT_TRUE(auth.tokenRequests().isEmpty());
    EXPECT_TRUE(auth.browsed().isEmpty());
}

TEST_F(DriveApi, WithoutInternetAccessTheOldServicesSayThatFirst) {
    FakeHttpServer noAnswer = FakeHttpServer::answering({}, "");
    // The Internet check asks the address in this setting. The server there gives an empty answer,
    // which counts as no access.
    VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(INTERNET_CHECK_ADDRESS_VALUE), noAnswer.url().toString());
    VELTOGOOGLEDRIVEAPI drive(nullptr, kAlphaAccount, QStringLiteral("password"));
    QString eventId = QStringLiteral("old");
    // Both old services run through the same expectations: the box must speak of the Internet, not
    // of the service that is gone.
    for (const std::function<bool()>& call :
         {std::function<bool()>([&] { return drive.LOGIN_OLD(); }), std::function<bool()>([&] {
              return drive.UPLOAD(QStringLiteral("τίτλος"), {}, {}, QStringLiteral("2026-10-26"), {}, {},
                                  QStringLiteral("12"), true, eventId);
          })}) {
        testenv::expectModal(box(QStringLiteral("Προσοχή"), QStringLiteral("Δεν υπάρχει πρόσβαση στο Internet")));
        EXPECT_FALSE(call());
    }
    // The id is emptied on this early way out as well, so a caller never keeps the one it passed
    // in.
    EXPECT_TRUE(eventId.isEmpty());
    EXPECT_TRUE(calendar.calls().isEmpty());
}

TEST_F(DriveApi, TheTextHelpersOfTheRequests) {
    VELTOGOOGLEDRIVEAPI drive(nullptr, kAlphaAccount, QString());
    // The key is what follows the first "auth=" in either letter case, up to the end of the text;
    // a second mark stays part of it. Without a mark the key is empty.
    for (const auto& [reply, key] : {std::pair{"SID=1\nLSID=2\nAuth=DQAAAH4", "DQAAAH4"},
                                     std::pair{"auth=first AUTH=second", "first AUTH=second"},
                                     std::pair{"Error=BadAuthentication", ""}})
        EXPECT_EQ(drive.GETAUTORIZATIONKEY(QString::fromLatin1(reply)), QString::fromLatin1(key)) << reply;
    // Set by hand, since the header copies whatever key the object holds.
    drive.CAUTHORIZATIONKEY = QStringLiteral("DQAAAH4");
    EXPECT_EQ(drive.HEADERUPLOADPREPARE(),
              QStringLiteral("Authorization: GoogleLogin auth=DQAAAH4\r\nContent-Type: application/atom+xml; "
                             "charset=utf-8\r\nAccept: */*\r\n\r\n"));
    // Empty text stays empty and gets no CDATA wrapper.
    EXPECT_EQ(drive.CONVERTTOCDATA(QString()), QString());
    EXPECT_EQ(drive.CONVERTTOCDATA(QStringLiteral("α<β")), QStringLiteral("<![CDATA[α<β]]>"));
    EXPECT_EQ(drive.CONVERTFROMCDATA(QStringLiteral("&amp;lt;")), QStringLiteral("&amp;lt;")) << "no pairs";
    // The pairs in their order: the first one's result meets the second.
    drive.AHTMLCHARS = {{QStringLiteral("&amp;"), QStringLiteral("&")}, {QStringLiteral("&lt;"), QStringLiteral("<")}};
    // "&amp;lt; &amp;amp;" becomes "&lt; &amp;" with the first pair and "< &amp;" with the second.
    // Each pair passes over the text once, so the "&amp;" that the first one leaves is not turned
    // again.
    EXPECT_EQ(drive.CONVERTFROMCDATA(QStringLiteral("&amp;lt; &amp;amp;")), QStringLiteral("< &amp;"));
}

} // namespace
