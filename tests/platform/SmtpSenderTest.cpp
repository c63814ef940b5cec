// Sending through libcurl's SMTP to a fake server on 127.0.0.1, and the MIME text.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "fixtures/FakeSmtpServer.h"
#include "fixtures/TestFiles.h"
#include "platform/mail/MimeMessage.h"
#include "platform/mail/SmtpSender.h"

namespace {

// The body mixes a bare \n with a \r\n and has a line that starts with a dot, which SMTP treats
// specially; the first test checks what becomes of each.
MailMessage greekMessage() {
    MailMessage m;
    m.from = QStringLiteral("iatreio@example.gr");
    m.to = {QStringLiteral("asthenis@example.gr"), QStringLiteral("second@example.com")};
    m.cc = {QStringLiteral("copy@example.gr")};
    m.bcc = {QStringLiteral("hidden@example.gr")};
    // Long enough to need several encoded words.
    m.subject = QStringLiteral("Αποτελέσματα εξετάσεων αίματος και ραντεβού επανελέγχου 😀 ΤΈΛΟΣ");
    m.body = QStringLiteral("Καλημέρα σας,\n.μια γραμμή με τελεία\r\nΜε εκτίμηση, Ιατρείο");
    return m;
}

} // namespace

TEST(SmtpSender, RecipientsCopiesHiddenCopiesSubjectBodyAndAttachmentsArrive) {
    FakeSmtpServer server;
    MailMessage message = greekMessage();
    QByteArray binary;
    // 3000 bytes run through all 256 values eleven times and then 184 more, so NUL, CR, LF and
    // bytes above 127 must all survive the transfer.
    for (int i = 0; i < 3000; ++i)
        binary += char(i % 256);
    // The second file holds a line with nothing but a dot, which would end the message early if it
    // went over SMTP as it stands.
    message.attachments = {writeTestFile(QStringLiteral("Εξετάσεις.pdf"), binary),
                           writeTestFile(QStringLiteral("notes.txt"), "line one\n.\nend\n")};
    SmtpSettings settings;
    settings.server = server.address();
    settings.timeoutMs = 10000;

    const MailResult result = SmtpSender::sendResponsive(message, settings);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // This has to stop the test when no mail came, because first() must not be called on an empty
    // list.
    ASSERT_EQ(server.mails().size(), 1);
    const ReceivedMail& mail = server.mails().first();
    EXPECT_EQ(mail.mailFrom, "iatreio@example.gr");
    // The envelope lists To, then Cc, then Bcc, each in the order given in the message.
    EXPECT_EQ(mail.rcptTo, (QList<QByteArray>{"asthenis@example.gr", "second@example.com",
                                              "copy@example.gr", "hidden@example.gr"}));
    // The hidden copy is in the envelope only.
    EXPECT_FALSE(mail.data.contains("hidden@example.gr"));
    EXPECT_EQ(mime::header(mail.data, "To"),
              QStringLiteral("asthenis@example.gr, second@example.com"));
    EXPECT_EQ(mime::header(mail.data, "Cc"), QStringLiteral("copy@example.gr"));
    EXPECT_TRUE(mime::header(mail.data, "Bcc").isEmpty());
    EXPECT_EQ(mime::header(mail.data, "Subject"), message.subject);
    // Mail lines have a hard limit of 998 characters.
    for (const QByteArray& line : mail.data.split('\n'))
        EXPECT_LE(line.size(), 998) << line.constData();

    // The body comes first, then the attachments in their order: one text and two files make three
    // parts.
    const QList<QByteArray> parts = mime::parts(mail.data);
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(mime::header(parts[0], "Content-Type"), QStringLiteral("text/plain; charset=UTF-8"));
    // The bare \n arrives as \r\n, the \r\n is not doubled, and the leading dot is still there
    // once.
    EXPECT_EQ(QString::fromUtf8(mime::content(parts[0])),
              QStringLiteral("Καλημέρα σας,\r\n.μια γραμμή με τελεία\r\nΜε εκτίμηση, Ιατρείο"));
    // %CE%95%CE%BE is the UTF-8 of the first two letters of the Greek file name; the plain ASCII
    // name further down stays in an ordinary quoted filename.
    EXPECT_TRUE(mime::header(parts[1], "Content-Disposition")
                    .contains(QStringLiteral("filename*=UTF-8''%CE%95%CE%BE")));
    EXPECT_EQ(mime::content(parts[1]), binary);
    EXPECT_TRUE(mime::header(parts[2], "Content-Disposition")
                    .contains(QStringLiteral("filename=\"notes.txt\"")));
    // Unlike the body, an attachment keeps its \n line ends: its bytes must come back unchanged.
    EXPECT_EQ(mime::content(parts[2]), "line one\n.\nend\n");
}

TEST(SmtpSender, FailuresAreReportedWithTheReason) {
    FakeSmtpServer server;
    // One refused recipient out of four is enough: the send fails as a whole and the server takes
    // no mail for the other three.
    server.refuseRecipient("second@example.com");
    SmtpSettings settings;
    settings.server = QStringLiteral("smtp://") + server.address();
    settings.timeoutMs = 5000;

    MailResult result = SmtpSender::sendResponsive(greekMessage(), settings);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QLatin1String("550"))) << result.error.toStdString();
    EXPECT_TRUE(server.mails().isEmpty());

    // An address that would break the SMTP command never reaches the server.
    MailMessage injected = greekMessage();
    // Written out raw, the \r\n in this address would end the RCPT line and start a second one for
    // another recipient.
    injected.to = {QStringLiteral("a@example.gr>\r\nRCPT TO:<evil@example.com")};
    server.refuseRecipient({});
    result = SmtpSender::sendResponsive(injected, settings);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    for (const QByteArray& command : server.commands())
        EXPECT_FALSE(command.contains("evil"));

    MailMessage missingFile = greekMessage();
    // Nothing writes gone.pdf, so the send must fail rather than leave the attachment out.
    missingFile.attachments = {QDir(testenv::root()).filePath(QStringLiteral("gone.pdf"))};
    EXPECT_FALSE(SmtpSender::sendResponsive(missingFile, settings).ok);

    settings.server = QStringLiteral("http://127.0.0.1:1");
    EXPECT_FALSE(SmtpSender::sendResponsive(greekMessage(), settings).ok);
}

TEST(SmtpSender, BareAddresses) {
    // The refused forms are a space, angle brackets, a trailing line end, two @ signs, nothing
    // before the @, a comma and an empty text.
    const struct {
        const char* address;
        bool bare;
    } cases[] = {{"a.b@example.gr", true},  {"a b@example.gr", false},
                 {"<a@example.gr>", false}, {"a@example.gr\r\n", false},
                 {"a@b@c", false},          {"@example.gr", false},
                 {"a,b@example.gr", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(isBareMailAddress(QString::fromLatin1(c.address)), c.bare) << c.address;
}
