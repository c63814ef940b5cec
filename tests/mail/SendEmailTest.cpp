// Sending e-mail as a user does: the compose dialog, the address cleaning and
// the delivery to a fake SMTP server on 127.0.0.1 (or to the desktop client).
#include <QMessageBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "common/Typing.h"
#include "core/Globals.h"
#include "core/RegistrySettings.h"
#include "fixtures/FakeSmtpServer.h"
#include "fixtures/TestFiles.h"
#include "mail/EmailFinalizer.h"
#include "mail/SendEmail.h"
#include "mail/SendEmailDialog.h"
#include "platform/mail/DesktopMailClient.h"

using testenv::expectModal;

namespace {

// Sends mail through the public send functions and checks what comes out at the other end: the
// messages a fake SMTP server received, or the arguments a fake mail program logged. Saved
// settings choose the route, so a test that wants SMTP calls useSmtpServer before sending, and the
// desktop route relies on no server being saved. VELTOSENDEMAIL blocks while its compose dialog is
// open, so the handler that plays the user is queued with expectModal beforehand and returns the
// dialog's result. The address cleaner behind the recipients is also tested directly.
void useSmtpServer(const FakeSmtpServer& server) {
    VELTOSETSTRREGISTRYVALUE(QLatin1String(SMTP_SERVER_VALUE), server.address());
    VELTOSETSTRREGISTRYVALUE(QLatin1String(SMTP_FROM_VALUE), QStringLiteral("iatreio@example.gr"));
}

// A missing widget is reported by its name. EXPECT is used because the ASSERT macros work only in
// functions that return void, and this one returns the widget.
template <typename W> W* child(QDialog& dialog, const char* name) {
    W* widget = dialog.findChild<W*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

} // namespace

TEST(SendEmail, TheUserReviewsTheMessageAndEverythingArrives) {
    FakeSmtpServer server;
    useSmtpServer(server);
    VELTOSETSTRREGISTRYVALUE(QLatin1String(EMAIL_SUBJECT_VALUE), QStringLiteral("Αποτελέσματα"));
    VELTOSETSTRREGISTRYVALUE(QLatin1String(EMAIL_BODY_VALUE), QStringLiteral("Καλημέρα σας."));
    const QString report = writeTestFile(QStringLiteral("Γνωμάτευση.pdf"), "%PDF-1.4 Ελληνικά");
    // This path is never written. The dialog still shows its name, but the mail must go out with
    // the other file alone.
    const QString missing = QDir(testenv::root()).filePath(QStringLiteral("missing.pdf"));

    expectModal([](QDialog& dialog) {
        // The empty subject and body took the saved texts; the names of the files are shown.
        EXPECT_EQ(child<QPlainTextEdit>(dialog, "EMAIL_SUBJECT")->toPlainText(),
                  QStringLiteral("Αποτελέσματα"));
        EXPECT_EQ(child<QPlainTextEdit>(dialog, "EMAIL_TEXT")->toPlainText(),
                  QStringLiteral("Καλημέρα σας."));
        EXPECT_EQ(child<QLabel>(dialog, "ATTACHEDFILES")->text(),
                  QStringLiteral("Γνωμάτευση.pdf; missing.pdf"));
        QPlainTextEdit* to = child<QPlainTextEdit>(dialog, "EMAIL_TO");
        to->setFocus();
        // The cursor goes to the end first so that the typed text extends the recipients passed
        // in; the semicolon separates the new address from the last one.
        to->moveCursor(QTextCursor::End);
        QTest::keyClicks(to, QStringLiteral("; third@example.com"));
        QPlainTextEdit* body = child<QPlainTextEdit>(dialog, "EMAIL_TEXT");
        body->moveCursor(QTextCursor::End);
        // The two trailing spaces are deliberate: the body check below expects them in the mail,
        // so trimming the text would fail the test.
        QTest::keyClicks(body, QStringLiteral(" Thank you.  "));
        QTest::mouseClick(child<QPushButton>(dialog, "OKBUTTON"), Qt::LeftButton);
        return dialog.result();
    });
    // The first flag opens the compose dialog and the second lets saved texts fill an empty
    // subject or body. The recipients name the same person twice in different case, so with the
    // address typed in the dialog there are three distinct ones, not four.
    const bool sent = VELTOSENDEMAIL(
        true, true, QString(), QString(),
        QStringLiteral(
            "Γιάννης Παπάς <Asthenis@Example.GR>; second@example.com, asthenis@example.gr"),
        QStringLiteral("copy@example.gr"), QStringLiteral("\"Hidden\" <hidden@example.gr>"),
        {report, missing});

    EXPECT_TRUE(sent);
    ASSERT_EQ(server.mails().size(), 1);
    const ReceivedMail& mail = server.mails().first();
    // The envelope holds the To, Cc and hidden recipients in that order, all five cleaned to bare
    // lower-case addresses.
    EXPECT_EQ(mail.rcptTo,
              (QList<QByteArray>{"asthenis@example.gr", "second@example.com", "third@example.com",
                                 "copy@example.gr", "hidden@example.gr"}));
    EXPECT_EQ(mime::header(mail.data, "To"),
              QStringLiteral("asthenis@example.gr, second@example.com, third@example.com"));
    EXPECT_EQ(mime::header(mail.data, "Cc"), QStringLiteral("copy@example.gr"));
    // A hidden recipient belongs in the envelope alone; if the address appeared anywhere in the
    // message data, the others could read it.
    EXPECT_FALSE(mail.data.contains("hidden@example.gr"));
    EXPECT_EQ(mime::header(mail.data, "Subject"), QStringLiteral("Αποτελέσματα"));
    const QList<QByteArray> parts = mime::parts(mail.data);
    ASSERT_EQ(parts.size(), 2); // the body and the one file that exists
    // Subject and body reach the mail as typed.
    EXPECT_EQ(QString::fromUtf8(mime::content(parts[0])),
              QStringLiteral("Καλημέρα σας. Thank you.  "));
    EXPECT_EQ(mime::content(parts[1]), QByteArray("%PDF-1.4 Ελληνικά"));
    // The flag is global and silences the cleaner's message about an empty list, so a send that
    // left it set would swallow that message for the next caller.
    EXPECT_FALSE(EmailFinalizerSilent);
}

TEST(SendEmail, SavedTextsReplacePassedOnesOnlyWithoutTheDialog) {
    FakeSmtpServer server;
    useSmtpServer(server);
    VELTOSETSTRREGISTRYVALUE(QLatin1String(EMAIL_SUBJECT_VALUE), QStringLiteral("Αποθηκευμένο"));
    VELTOSETSTRREGISTRYVALUE(QLatin1String(EMAIL_BODY_VALUE), QStringLiteral("Σώμα"));

    // Without the dialog the saved texts win even over a subject and body that are not empty:
    // "Passed" is handed in, but the first mail carries the saved subject.
    EXPECT_TRUE(VELTOSENDEMAIL(false, true, QStringLiteral("Passed"), QStringLiteral("Body"),
                               QStringLiteral("a@example.gr"), {}, {}, {}));
    expectModal([](QDialog& dialog) {
        // The passed subject stays; the user stores new default texts, then sends.
        EXPECT_EQ(child<QPlainTextEdit>(dialog, "EMAIL_SUBJECT")->toPlainText(), QStringLiteral("Passed"));
        // Saving stores what the dialog shows at that moment, so "Passed" becomes the new default
        // subject, as the last check reads back.
        QTest::mouseClick(child<QPushButton>(dialog, "SAVETOREGISTRYBUTTON"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(dialog, "OKBUTTON"), Qt::LeftButton);
        return dialog.result();
    });
    // With the dialog, a saved text fills just what the caller left empty: the subject stays
    // "Passed", while the empty body takes the saved one.
    EXPECT_TRUE(VELTOSENDEMAIL(true, true, QStringLiteral("Passed"), QString(),
                               QStringLiteral("a@example.gr"), {}, {}, {}));
    ASSERT_EQ(server.mails().size(), 2);
    EXPECT_EQ(mime::header(server.mails()[0].data, "Subject"), QStringLiteral("Αποθηκευμένο"));
    EXPECT_EQ(mime::header(server.mails()[1].data, "Subject"), QStringLiteral("Passed"));
    EXPECT_EQ(QString::fromUtf8(mime::content(mime::parts(server.mails()[1].data)[0])),
              QStringLiteral("Σώμα"));
    EXPECT_EQ(VELTOGETSTRREGISTRYVALUE(QLatin1String(EMAIL_SUBJECT_VALUE)),
              QStringLiteral("Passed"));
}

TEST(SendEmail, CancelSendsNothingAndAFailureIsShownAndAnsweredFalse) {
    FakeSmtpServer server;
    useSmtpServer(server);
    expectModal([](QDialog& dialog) {
        QTest::mouseClick(child<QPushButton>(dialog, "CANCELBUTTON"), Qt::LeftButton);
        return dialog.result();
    });
    EXPECT_FALSE(VELTOSENDEMAIL(true, false, QStringLiteral("S"), QStringLiteral("B"),
                                QStringLiteral("a@example.gr"), {}, {}, {}));
    EXPECT_TRUE(server.mails().isEmpty());

    server.refuseRecipient("b@example.gr");
    expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOSENDEMAIL(false, false, QStringLiteral("S"), QStringLiteral("B"),
                                QStringLiteral("a@example.gr, b@example.gr"), {}, {}, {}));
    EXPECT_TRUE(server.mails().isEmpty());
    // The compose dialog cancelled earlier counts as a shown modal too, so the failure message is
    // the second.
    ASSERT_EQ(testenv::shownModals().size(), 2);
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Το e-mail δεν στάλθηκε.")))
        << testenv::shownModals().last().toStdString();
    // The SMTP reply code has to reach the user inside the message, not just the general text that
    // sending failed.
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("550")));

    // The direct route takes at most 100 recipients.
    QStringList many;
    // Numbers 0 to 100 make 101 addresses, one over the limit. Removing the last gives exactly
    // 100, which must pass.
    for (int i = 0; i < 101; ++i)
        many << QStringLiteral("p%1@example.gr").arg(i);
    expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOSENDMAPIEMAIL(QStringLiteral("S"), QStringLiteral("B"), many, {}));
    many.removeLast();
    EXPECT_TRUE(VELTOSENDMAPIEMAIL(QStringLiteral("S"), QStringLiteral("B"), many, {}));
    // The single mail is the one to 100 recipients, so the cancelled, refused and oversized
    // attempts delivered nothing.
    ASSERT_EQ(server.mails().size(), 1);
    EXPECT_EQ(server.mails().first().rcptTo.size(), 100);
}

TEST(SendEmail, WithoutAnSmtpServerTheDesktopClientGetsCopiesAndHiddenCopies) {
    const QString log = QDir(testenv::root()).filePath(QStringLiteral("arguments"));
    // The script writes each argument on a line of its own. QString::arg replaces numbered markers
    // such as %1, so the %s meant for printf is left alone.
    const QString script = writeTestFile(
        QStringLiteral("fake-xdg-email"),
        QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n")
            .arg(log)
            .toUtf8());
    // Without the owner's execute permission the script could not be started as a program.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString saved = DesktopMailClient::program();
    DesktopMailClient::setProgram(script);

    EXPECT_TRUE(VELTOSENDEMAIL(false, false, QStringLiteral("Θέμα"), QString(),
                               QStringLiteral("A@example.gr"), QStringLiteral("c@example.gr"),
                               QStringLiteral("d@example.gr"), {}));
    // The program setting is shared, so it is put back before the first ASSERT, which would leave
    // the test early and keep the fake program in place for later tests.
    DesktopMailClient::setProgram(saved);
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The log is read right after the send returns, so the call has to wait until the script has
    // finished. An empty body produces no --body argument, and the main recipient comes last,
    // without an option before it.
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral("--utf8\n--cc\nc@example.gr\n--bcc\nd@example.gr\n--subject\nΘέμα\n"
                             "a@example.gr\n"));
}

// A Simple MAPI session: a log-on needs a route, a send needs an open
// session, and the direct route leaves none open.
TEST(SendEmail, AMapiSessionSendsOnlyBetweenItsLogOnAndLogOff) {
    const QString saved = DesktopMailClient::program();
    // A program path that does not exist, with no SMTP server saved, leaves no route at all, so
    // the log-on itself has to fail.
    DesktopMailClient::setProgram(QDir(testenv::root()).filePath(QStringLiteral("no-such-mail-client")));
    quint64 session = 0;
    EXPECT_EQ(MAPILOGON(&session), MAPI_E_LOGIN_FAILURE) << "no SMTP server and no mail program";
    expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOSENDMAPIEMAIL(QStringLiteral("S"), QStringLiteral("B"), {QStringLiteral("a@example.gr")}, {}));
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Δεν έχει οριστεί διακομιστής SMTP")))
        << testenv::shownModals().last().toStdString();
    DesktopMailClient::setProgram(saved);

    FakeSmtpServer server;
    useSmtpServer(server);
    // Now that a server is saved the same call succeeds. ASSERT stops the test here if it does
    // not, because the steps below need a valid session number.
    ASSERT_EQ(MAPILOGON(&session), MAPI_SUCCESS);
    EXPECT_EQ(openMapiSessions(), 1);
    EXPECT_EQ(MAPISENDMAIL(session, QStringLiteral("Πρώτο"), QStringLiteral("Σώμα"), {QStringLiteral("a@example.gr")}, {}),
              MAPI_SUCCESS);
    // A number that no log-on returned must be refused even while another session is open.
    EXPECT_EQ(MAPISENDMAIL(session + 1, QStringLiteral("Ξένο"), QString(), {QStringLiteral("a@example.gr")}, {}),
              MAPI_E_INVALID_SESSION);
    EXPECT_EQ(MAPILOGOFF(session), MAPI_SUCCESS);
    EXPECT_EQ(MAPISENDMAIL(session, QStringLiteral("Μετά"), QString(), {QStringLiteral("a@example.gr")}, {}),
              MAPI_E_INVALID_SESSION);
    // The first log-off ended the session, so its number is no longer valid for sending or for a
    // second log-off.
    EXPECT_EQ(MAPILOGOFF(session), MAPI_E_INVALID_SESSION);
    ASSERT_EQ(server.mails().size(), 1);
    EXPECT_EQ(mime::header(server.mails()[0].data, "Subject"), QStringLiteral("Πρώτο"));

    EXPECT_TRUE(VELTOSENDMAPIEMAIL(QStringLiteral("Δεύτερο"), QStringLiteral("B"), {QStringLiteral("a@example.gr")}, {}));
    EXPECT_EQ(server.mails().size(), 2);
    // The direct route also opens no lasting session: its mail has arrived, yet the count is back
    // at 0.
    EXPECT_EQ(openMapiSessions(), 0);
}

TEST(EmailFinalizer, CleansListsIntoDistinctLowerCaseAddresses) {
    const struct {
        const char* list;
        const char* cleaned;
    } cases[] = {
        {"Γιάννης Παπάς <Asthenis@Example.GR>; second@example.com",
         "asthenis@example.gr, second@example.com"},
        {"a@example.gr\r\nb@example.gr\tA@EXAMPLE.GR", "a@example.gr, b@example.gr"},
        {"{x@example.gr}:\"y@example.gr\"", "x@example.gr, y@example.gr"},
        // a distinct address that holds an earlier one is not a duplicate
        {"ab@example.gr, b@example.gr", "ab@example.gr, b@example.gr"},
        {"not-an-address, =x@example.gr, nodot@host", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FINALIZEEMAILSTRING(QString::fromUtf8(c.list)), QString::fromUtf8(c.cleaned))
            << c.list;
    EXPECT_EQ(FINALIZEEMAILSTRING2ARRAY(QStringLiteral("B@x.gr; a@x.gr")),
              (QStringList{"b@x.gr", "a@x.gr"}));

    VELTOEMAILFINALIZER::Counts counts;
    VELTOEMAILFINALIZER().FINALIZE(QStringLiteral("a@x.gr a@x.gr bad b@x.gr"), false, &counts, true);
    EXPECT_EQ(counts.valid, 3);
    EXPECT_EQ(counts.duplicates, 1);
    EXPECT_EQ(counts.kept, 2);
}

TEST(EmailFinalizer, AnEmptyListSaysSoUnlessSilentAndClearsTheFlag) {
    expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_TRUE(FINALIZEEMAILSTRING(QString()).isEmpty());
    EXPECT_EQ(testenv::shownModals(), (QStringList{"Πληροφορία: Δεν υπάρχουν e-mails..."}));

    // The flag works for a single call: the cleaner stays quiet once and clears it, so a caller
    // that wants silence has to set it before each call.
    EmailFinalizerSilent = true;
    EXPECT_TRUE(FINALIZEEMAILSTRING(QString()).isEmpty());
    EXPECT_FALSE(EmailFinalizerSilent);
    // Still the one message from the first call, so the silent call showed none.
    EXPECT_EQ(testenv::shownModals().size(), 1);
}

TEST(SendEmail, TheComposeDialogKeepsTheCallersTextsClearsAndSavesAsTheUserAsks) {
    FakeSmtpServer server;
    useSmtpServer(server);
    VELTOSETSTRREGISTRYVALUE(QLatin1String(EMAIL_SUBJECT_VALUE), QStringLiteral("Αποθηκευμένο"));
    VELTOSETSTRREGISTRYVALUE(QLatin1String(EMAIL_BODY_VALUE), QStringLiteral("Σώμα"));
    const QString report = writeTestFile(QStringLiteral("report.pdf"), "%PDF");
    expectModal([](QDialog& dialog) {
        auto* subject = child<QPlainTextEdit>(dialog, "EMAIL_SUBJECT");
        auto* body = child<QPlainTextEdit>(dialog, "EMAIL_TEXT");
        // The caller's subject stays; the empty body took the saved one.
        EXPECT_EQ(subject->toPlainText(), QStringLiteral("Αποτελέσματα"));
        EXPECT_EQ(body->toPlainText(), QStringLiteral("Σώμα"));
        EXPECT_TRUE(child<QPushButton>(dialog, "SAVETOREGISTRYBUTTON")->isEnabled());
        // Clear empties the subject and body but must leave the recipients and attachments as they
        // were.
        QTest::mouseClick(child<QPushButton>(dialog, "CLEARBUTTON"), Qt::LeftButton);
        EXPECT_TRUE(subject->toPlainText().isEmpty() && body->toPlainText().isEmpty());
        EXPECT_EQ(child<QPlainTextEdit>(dialog, "EMAIL_TO")->toPlainText(),
                  QStringLiteral("a@example.gr"));
        EXPECT_EQ(child<QLabel>(dialog, "ATTACHEDFILES")->text(), QStringLiteral("report.pdf"));
        // The spaces round the subject test the saving: the setting read back later is the trimmed
        // "Νέο θέμα".
        testenv::typeText(subject, QStringLiteral("  Νέο θέμα  "));
        testenv::typeText(body, QStringLiteral("Γραμμή"));
        QTest::mouseClick(child<QPushButton>(dialog, "SAVETOREGISTRYBUTTON"), Qt::LeftButton);
        // Escape in the body leaves without sending.
        QTest::keyClick(body, Qt::Key_Escape);
        return dialog.result();
    });
    // Leaving with Escape answers false and sends nothing, yet the texts saved while the dialog
    // was open stay saved. Saving does not depend on sending.
    EXPECT_FALSE(VELTOSENDEMAIL(true, true, QStringLiteral("Αποτελέσματα"), QString(),
                                QStringLiteral("a@example.gr"), {}, {}, {report}));
    EXPECT_TRUE(server.mails().isEmpty());
    EXPECT_EQ(VELTOGETSTRREGISTRYVALUE(QLatin1String(EMAIL_SUBJECT_VALUE)),
              QStringLiteral("Νέο θέμα"));
    EXPECT_EQ(VELTOGETSTRREGISTRYVALUE(QLatin1String(EMAIL_BODY_VALUE)), QStringLiteral("Γραμμή"));

    // Without the registry switch the save button is off and nothing is loaded.
    expectModal([](QDialog& dialog) {
        EXPECT_FALSE(child<QPushButton>(dialog, "SAVETOREGISTRYBUTTON")->isEnabled());
        // "Γραμμή" is a saved body by now, so an empty field here shows that the second flag,
        // passed as false, blocks loading as well as saving.
        EXPECT_TRUE(child<QPlainTextEdit>(dialog, "EMAIL_TEXT")->toPlainText().isEmpty());
        QTest::mouseClick(child<QPushButton>(dialog, "OKBUTTON"), Qt::LeftButton);
        return dialog.result();
    });
    EXPECT_TRUE(VELTOSENDEMAIL(true, false, QStringLiteral("S"), QString(),
                               QStringLiteral("a@example.gr"), {}, {}, {}));
    EXPECT_EQ(server.mails().size(), 1);
}

TEST(SendEmail, TheDesktopMailProgramGetsEveryValueAsItsOwnArgument) {
    // A stand-in for xdg-email, found on PATH as the real one would be.
    const QString folder = QDir(testenv::root()).filePath(QStringLiteral("bin"));
    QDir().mkpath(folder);
    const QString log = QDir(testenv::root()).filePath(QStringLiteral("arguments"));
    QFile script(folder + QStringLiteral("/xdg-email"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Each argument ends with a NUL instead of a line break, because the body sent below contains
    // a line break itself and would otherwise look like two arguments.
    script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '%1'\n")
                     .arg(log)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front of the existing PATH, so the fake is found before an installed
    // xdg-email while the script's shell can still find its commands.
    qputenv("PATH", folder.toUtf8() + ':' + path);
    const QString first = writeTestFile(QStringLiteral("Γνωμάτευση 1.pdf"), "%PDF-1");
    // The semicolon, the space and $(x) would be split or expanded by a shell. The name must
    // arrive unchanged as a single argument.
    const QString second = writeTestFile(QStringLiteral("a;b $(x).jpg"), "jpg");

    expectModal([](QDialog& dialog) {
        EXPECT_EQ(child<QLabel>(dialog, "ATTACHEDFILES")->text(),
                  QStringLiteral("Γνωμάτευση 1.pdf; a;b $(x).jpg"));
        testenv::typeText(child<QPlainTextEdit>(dialog, "EMAIL_CC"), QStringLiteral("Κ <C@x.gr>"));
        QTest::mouseClick(child<QPushButton>(dialog, "OKBUTTON"), Qt::LeftButton);
        return dialog.result();
    });
    const bool sent = VELTOSENDEMAIL(true, false, QStringLiteral("Αποτελέσματα & <εξετάσεις>"),
                                     QStringLiteral("Καλημέρα,\nσας στέλνω τα αποτελέσματα."),
                                     QStringLiteral("Ann <ANN@x.gr>; b@x.gr"), {}, {},
                                     {first, second});
    // PATH belongs to the whole process, so it is restored before the ASSERT below can end the
    // test.
    qputenv("PATH", path);
    EXPECT_TRUE(sent);
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList arguments = QString::fromUtf8(file.readAll()).split(QChar(0));
    // The text ends with a NUL, so the split yields one extra empty entry that is not an argument.
    arguments.removeLast(); // after the last NUL
    EXPECT_EQ(arguments,
              (QStringList{QStringLiteral("--utf8"), QStringLiteral("--cc"), QStringLiteral("c@x.gr"),
                           QStringLiteral("--subject"),
                           QStringLiteral("Αποτελέσματα & <εξετάσεις>"), QStringLiteral("--body"),
                           QStringLiteral("Καλημέρα,\nσας στέλνω τα αποτελέσματα."),
                           QStringLiteral("--attach"), first, QStringLiteral("--attach"), second,
                           QStringLiteral("ann@x.gr"), QStringLiteral("b@x.gr")}));
}
