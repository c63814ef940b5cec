/*
 * Routes a message by smtp.configured(), so a server of blanks alone means the desktop client.
 */
#include "platform/mail/MailSender.h"

#include "platform/mail/DesktopMailClient.h"

MailResult sendMail(const MailMessage& message, const SmtpSettings& smtp) {
    if (smtp.configured())
        return SmtpSender::sendResponsive(message, smtp);
    return DesktopMailClient::open(message);
}
