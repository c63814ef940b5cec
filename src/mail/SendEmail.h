// Sending documents by e-mail. The message goes to the SMTP server of the
// settings when one is set up ("SmtpServer", "SmtpUser", "SmtpFrom"; the
// password is never kept in the settings: it comes from the user's ~/.netrc),
// otherwise to the desktop's mail client, which shows it for the
// user to send. To, Cc and Bcc are kept on both routes; a failure is shown in a
// message and answered with false.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/mail/SmtpSender.h"

inline const char* const SMTP_SERVER_VALUE = "SmtpServer";
inline const char* const SMTP_USER_VALUE = "SmtpUser";
inline const char* const SMTP_FROM_VALUE = "SmtpFrom";

// True when the message was passed on: with the dialog, only after its OK.
bool VELTOSENDEMAIL(bool showDialog, bool useDefaultTexts, QString subject, QString body,
                    QString to, QString cc, QString bcc, const QStringList& attachments);

// Valid distinct addresses in lower case, separated by ", " (empty when none).
QString FINALIZEEMAILSTRING(const QString& addressList);
QStringList FINALIZEEMAILSTRING2ARRAY(const QString& addressList);

// The route that keeps Cc and Bcc (the mail client shows or the server takes the message).
bool VELTOSENDOUTLOOKEMAIL(const QString& subject, const QString& body, const QStringList& to,
                           const QStringList& cc, const QStringList& bcc,
                           const QStringList& attachments);
// The direct route: to the addresses only, at most 100 of them and 100
// attachments; one Simple MAPI session (log-on, send, log-off) a message.
bool VELTOSENDMAPIEMAIL(const QString& subject, const QString& body, const QStringList& to,
                        const QStringList& attachments);

// Simple MAPI's session over the program's mail layer. A log-on opens a
// session on the route the mail layer takes (the SMTP server of the settings,
// else the desktop's mail client) and fails when there is neither; a send
// needs a session that is open; a log-off closes it. Results are Simple
// MAPI's codes.
inline constexpr int MAPI_SUCCESS = 0;
inline constexpr int MAPI_E_FAILURE = 2;
inline constexpr int MAPI_E_LOGIN_FAILURE = 3;
inline constexpr int MAPI_E_TOO_MANY_FILES = 9;
inline constexpr int MAPI_E_TOO_MANY_RECIPIENTS = 10;
inline constexpr int MAPI_E_INVALID_SESSION = 19;
int MAPILOGON(quint64* session);
// Shows no dialog; a failure of the route is told in a message.
int MAPISENDMAIL(quint64 session, const QString& subject, const QString& body, const QStringList& to,
                 const QStringList& attachments);
int MAPILOGOFF(quint64 session);
// The sessions open now.
int openMapiSessions();

// The SMTP settings of this workstation.
SmtpSettings smtpSettingsFromRegistry();
