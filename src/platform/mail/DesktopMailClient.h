// Hands a message to the desktop's mail client (xdg-email), which opens its
// compose window with everything filled in; the user sends it from there.
// The program is started with an argument list, never through a shell.
#pragma once

#include <QString>

#include "platform/mail/MailMessage.h"

class DesktopMailClient {
public:
    // false with the client's own words when it could not be started or refused.
    static MailResult open(const MailMessage& message);

    // The launcher program; tests point it at a recorder.
    static void setProgram(const QString& program);
    static QString program();
};
