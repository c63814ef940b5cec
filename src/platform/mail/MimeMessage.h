// Builds the RFC 5322 / MIME text of a message: UTF-8 throughout, the subject
// as encoded words, the body and each attachment base64 encoded, CR LF line ends.
// Bcc addresses never appear in the text.
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/mail/MailMessage.h"

// False with error set when an address is not bare or an attachment cannot be read.
bool buildMimeMessage(const MailMessage& message, QByteArray& text, QString& error);

// "=?UTF-8?B?...?=" words of at most 75 characters, folded with CR LF and a blank.
QByteArray encodedWords(const QString& text);

// A typed list of recipients ("Name <a@b.gr>", "a@b.gr", separated by "," or
// ";") as the value of an address header: each address bare, a display name
// in encoded words when it is not plain ASCII (never the address itself).
// False, with the first recipient that is no address in `refused`.
bool mailboxList(const QString& recipients, QByteArray* value, QString* refused);
