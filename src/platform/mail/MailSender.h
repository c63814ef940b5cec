// The one way the program sends e-mail: through the SMTP server when one is set
// up, otherwise through the desktop's mail client.
#pragma once

#include "platform/mail/MailMessage.h"
#include "platform/mail/SmtpSender.h"

MailResult sendMail(const MailMessage& message, const SmtpSettings& smtp);
