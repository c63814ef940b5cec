// One e-mail as the mail layer sends it: bare addresses, texts and file paths.
#pragma once

#include <QString>
#include <QStringList>

struct MailMessage {
    QString from;
    QStringList to;
    QStringList cc;
    // In the envelope only, never in the headers.
    QStringList bcc;
    QString subject;
    QString body;
    // Paths of files to attach; each must exist and be readable.
    QStringList attachments;
};

struct MailResult {
    bool ok = false;
    // What went wrong, in the words of the mail server or program (technical).
    QString error;
};

// A bare address "name@host" with nothing that could end or break a header or
// an SMTP command: no blanks, controls, angle brackets, commas or quotes.
bool isBareMailAddress(const QString& address);
