// The desktop mail client route: the argument list xdg-email gets, and its failures.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "platform/mail/DesktopMailClient.h"

namespace {

// A stand-in for xdg-email that writes its arguments (NUL separated) to a file,
// prints a complaint and ends with the given code.
QString recorder(int exitCode) {
    const QString path = QDir(testenv::root()).filePath(QStringLiteral("fake-xdg-email"));
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    // A NUL ends each argument because it is the one byte an argument cannot hold, so spaces,
    // quotes and newlines survive the recording. The path fills %1 and the exit code %2; printf's
    // own %s is no place marker to QString.
    script.write(
        QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '%1'\n"
                       "echo 'no mail client here' >&2\nexit %2\n")
            .arg(QDir(testenv::root()).filePath(QStringLiteral("arguments")))
            .arg(exitCode)
            .toUtf8());
    script.close();
    // The script is closed before it is made executable and run: Linux refuses to execute a file
    // that is still open for writing.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList recordedArguments() {
    QFile file(QDir(testenv::root()).filePath(QStringLiteral("arguments")));
    // A missing file reads as an empty list, which is how a test sees that the client was never
    // started.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments = QString::fromUtf8(file.readAll()).split(QChar(0));
    // Every argument ends in a NUL, so the split leaves one empty piece at the end: two arguments
    // give three pieces.
    arguments.removeLast();
    return arguments;
}

// Declare it before the first setProgram(): it saves the program on construction, and its
// destructor puts it back even when an ASSERT leaves the test early.
struct ProgramGuard {
    QString saved = DesktopMailClient::program();
    ~ProgramGuard() { DesktopMailClient::setProgram(saved); }
};

} // namespace

TEST(DesktopMailClient, EverythingReachesTheClientAsSeparateArguments) {
    ProgramGuard guard;
    DesktopMailClient::setProgram(recorder(0));
    MailMessage m;
    m.to = {QStringLiteral("a@example.gr"), QStringLiteral("b@example.gr")};
    m.cc = {QStringLiteral("c@example.gr")};
    m.bcc = {QStringLiteral("d@example.gr"), QStringLiteral("e@example.gr")};
    // A shell would run or expand parts of this text. It has to arrive as one argument, unchanged.
    m.subject = QStringLiteral("Θέμα; $(rm -rf /) `x`");
    m.body = QStringLiteral("Γραμμή 1\nΓραμμή 2 & \"εισαγωγικά\"");
    m.attachments = {QStringLiteral("/tmp/a file.pdf")};

    const MailResult result = DesktopMailClient::open(m);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // Options come first, with one --cc or --bcc for each address; the main recipients follow last
    // as bare arguments.
    EXPECT_EQ(recordedArguments(),
              (QStringList{"--utf8", "--cc", "c@example.gr", "--bcc", "d@example.gr", "--bcc",
                           "e@example.gr", "--subject", m.subject, "--body", m.body, "--attach",
                           "/tmp/a file.pdf", "a@example.gr", "b@example.gr"}));

    // Empty texts are left out: the client refuses an empty option value.
    MailMessage bare;
    bare.to = {QStringLiteral("a@example.gr")};
    ASSERT_TRUE(DesktopMailClient::open(bare).ok);
    EXPECT_EQ(recordedArguments(), (QStringList{"--utf8", "a@example.gr"}));
}

TEST(DesktopMailClient, RefusalsAndMissingClientAreFailures) {
    ProgramGuard guard;
    MailMessage m;
    m.to = {QStringLiteral("a@example.gr")};

    DesktopMailClient::setProgram(recorder(3));
    MailResult result = DesktopMailClient::open(m);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QLatin1String("no mail client here")))
        << result.error.toStdString();

    DesktopMailClient::setProgram(
        QDir(testenv::root()).filePath(QStringLiteral("no-such-program")));
    result = DesktopMailClient::open(m);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());

    // An address that would read as an option never reaches the client.
    DesktopMailClient::setProgram(recorder(0));
    // The run with exit code 3 left its arguments here. Without the removal the last check would
    // read those and fail even though the client was not started.
    QFile::remove(QDir(testenv::root()).filePath(QStringLiteral("arguments")));
    m.to = {QStringLiteral("--attach=/etc/passwd@x.gr")};
    EXPECT_FALSE(DesktopMailClient::open(m).ok);
    EXPECT_TRUE(recordedArguments().isEmpty());
}
