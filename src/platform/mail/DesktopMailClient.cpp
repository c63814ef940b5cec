/*
 * Checks the addresses of a message, turns it into an argument list for the launcher program and
 * starts that program. DesktopMailClient::open then waits up to kHandOverMs and reads the outcome
 * from the process: not started, still running or ended. The program name is shared by the whole
 * process and is read anew at each open.
 */
#include "platform/mail/DesktopMailClient.h"

#include <QCoreApplication>
#include <QProcess>

#include "platform/process/ResponsiveProcess.h"

namespace {

QString& launcher() {
    static QString program = QStringLiteral("xdg-email");
    return program;
}

// xdg-email returns as soon as the client has the message, except where it starts
// the client itself and waits for it: after this long the message counts as handed over.
constexpr int kHandOverMs = 5000;

} // namespace

void DesktopMailClient::setProgram(const QString& program) {
    launcher() = program;
}

QString DesktopMailClient::program() {
    return launcher();
}

MailResult DesktopMailClient::open(const MailMessage& message) {
    MailResult result;
    for (const QStringList* list : {&message.to, &message.cc, &message.bcc})
        for (const QString& address : *list)
            // A leading "-" would read as an option.
            if (!isBareMailAddress(address) || address.startsWith(QLatin1Char('-'))) {
                result.error = QStringLiteral("not a valid e-mail address: %1").arg(address);
                return result;
            }
    QStringList arguments{QStringLiteral("--utf8")};
    for (const QString& address : message.cc)
        arguments << QStringLiteral("--cc") << address;
    for (const QString& address : message.bcc)
        arguments << QStringLiteral("--bcc") << address;
    if (!message.subject.isEmpty())
        arguments << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty())
        arguments << QStringLiteral("--body") << message.body;
    for (const QString& path : message.attachments)
        arguments << QStringLiteral("--attach") << path;
    // The To addresses go last, as plain arguments without an option name, which is why a leading
    // "-" is refused above.
    arguments << message.to;

    // On the heap because the process may outlive this call; each branch below deletes it or
    // arranges for that.
    auto* process = new QProcess;
    process->setProgram(launcher());
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    startAndWaitResponsive(*process, kHandOverMs);

    // Tested before the state, since a process that failed to start is also NotRunning and would
    // otherwise be judged by its exit code.
    if (process->error() == QProcess::FailedToStart) {
        result.error =
            QStringLiteral("%1 could not be started: %2").arg(launcher(), process->errorString());
        delete process;
    } else if (process->state() != QProcess::NotRunning) {
        // Still running: the client holds the message. Let it run on.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        // The application as parent deletes the process at shutdown if it has not finished by
        // then.
        if (QCoreApplication::instance())
            process->setParent(QCoreApplication::instance());
        result.ok = true;
    } else {
        // A crash counts as failure whatever the exit code says.
        result.ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        if (!result.ok)
            result.error =
                QStringLiteral("%1 ended with code %2: %3")
                    .arg(launcher())
                    .arg(process->exitCode())
                    .arg(QString::fromLocal8Bit(process->readAllStandardError()).trimmed());
        delete process;
    }
    return result;
}
