// Sends a message to an SMTP server through libcurl.
//
// server: "host", "host:port", "smtp://host[:port]" (TLS through STARTTLS when
// the server offers it; required when a log-in is set, so a password never
// travels in the clear) or "smtps://host[:port]" (TLS from the start).
// Certificate and host checks are always on. The password is never logged.
#pragma once

#include <QString>

#include "platform/mail/MailMessage.h"

struct SmtpSettings {
    QString server;
    QString user;
    QString password;
    // Whole exchange, including the upload of attachments.
    int timeoutMs = 120000;

    bool configured() const { return !server.trimmed().isEmpty(); }
};

class SmtpSender {
public:
    // Blocks the calling thread; any thread.
    static MailResult send(const MailMessage& message, const SmtpSettings& settings);
    // For the GUI thread: windows keep painting while the message goes out.
    static MailResult sendResponsive(const MailMessage& message, const SmtpSettings& settings);
};
