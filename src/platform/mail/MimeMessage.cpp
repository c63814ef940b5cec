/*
 * Turns a message into the text an SMTP server receives, and checks and encodes the addresses and
 * names that go into headers. buildMimeMessage validates every address first, then writes the
 * headers, the body part and one part per attachment between boundary lines. encodedWords serves
 * the subject, attachment names and the display names of mailboxList, which parses a typed list on
 * its own and is not used by buildMimeMessage. isBareMailAddress guards both, since addresses are
 * put into headers unescaped.
 */
#include "platform/mail/MimeMessage.h"
#include "platform/files/RegularFile.h"
#include "platform/system/PracticeTime.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTimeZone>
#include <QUuid>

// Checks only for one inner "@" and for characters that would break a header: "a@b" passes,
// "a@b@c" and "a b@c" do not. Letters beyond ASCII are let through.
bool isBareMailAddress(const QString& address) {
    if (address.isEmpty() || address.count(QLatin1Char('@')) != 1 || address.startsWith('@') ||
        address.endsWith('@'))
        return false;
    for (QChar c : address)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f ||
            QStringLiteral("<>,;:\"()[]\\").contains(c))
            return false;
    return true;
}

QByteArray encodedWords(const QString& text) {
    // 45 bytes of UTF-8 make 60 base64 characters: 72 with "=?UTF-8?B?" and "?=".
    QByteArray words;
    QByteArray chunk;
    // Closes the current word. Words after the first start on a folded line, and an empty chunk
    // adds none, so empty text gives an empty result.
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!words.isEmpty())
            words += "\r\n ";
        words += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair stays in one word.
        const qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray piece = text.mid(i, len).toUtf8();
        i += len - 1;
        // Flushed before the piece is added, so no character is cut between words. With Greek
        // letters of 2 bytes, 22 fill 44 bytes and the 23rd, which would make 46, opens the next
        // word.
        if (chunk.size() + piece.size() > 45)
            flush();
        chunk += piece;
    }
    flush();
    return words;
}

namespace {

// The recipients of a typed list, split at "," and ";" outside quotes and
// angle brackets.
QStringList splitRecipients(const QString& list) {
    QStringList pieces;
    QString current;
    bool quoted = false;
    bool angled = false;
    for (const QChar c : list) {
        if (c == u'"' && !angled)
            quoted = !quoted;
        else if (c == u'<' && !quoted)
            angled = true;
        else if (c == u'>' && !quoted)
            angled = false;
        if ((c == u',' || c == u';') && !quoted && !angled) {
            pieces << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    pieces << current.trimmed();
    pieces.removeAll(QString());
    return pieces;
}

// A display name that may stand in a header as it is: printable ASCII words.
bool plainPhrase(const QString& name) {
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e || QStringLiteral("()<>[]:;@\\,.\"").contains(c))
            return false;
    return true;
}

} // namespace

bool mailboxList(const QString& recipients, QByteArray* value, QString* refused) {
    QList<QByteArray> mailboxes;
    for (const QString& recipient : splitRecipients(recipients)) {
        QString name;
        QString address = recipient;
        // The last "<" is taken, so one inside a quoted name stays part of the name.
        const qsizetype open = recipient.lastIndexOf(u'<');
        if (open >= 0 && recipient.endsWith(u'>')) {
            address = recipient.mid(open + 1).chopped(1).trimmed();
            name = recipient.left(open).trimmed();
            if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
                name = name.mid(1).chopped(1).replace(QLatin1String("\\\""), QLatin1String("\""));
        }
        if (!isBareMailAddress(address)) {
            *refused = recipient;
            // value is still untouched here; it is set only once the whole list has passed.
            return false;
        }
        const QByteArray bare = address.toUtf8();
        if (name.trimmed().isEmpty())
            mailboxes << bare;
        else
            mailboxes << (plainPhrase(name) ? name.toLatin1() : encodedWords(name)) + " <" + bare + ">";
    }
    *value = mailboxes.join(",\r\n ");
    return true;
}

namespace {

QByteArray base64Lines(const QByteArray& data) {
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    // 100 bytes make 136 characters, hence lines of 76 and 60; empty data gives no line.
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        lines += encoded.mid(i, 76) + "\r\n";
    return lines;
}

QByteArray addressHeader(const char* name, const QStringList& addresses) {
    return QByteArray(name) + ": " + addresses.join(QStringLiteral(",\r\n ")).toUtf8() + "\r\n";
}

QByteArray attachmentPart(const QString& path, const QByteArray& content) {
    const QString fileName = QFileInfo(path).fileName();
    const QByteArray mimeType = QMimeDatabase().mimeTypeForFile(path).name().toLatin1();
    QByteArray part =
        "Content-Type: " + (mimeType.isEmpty() ? "application/octet-stream" : mimeType);
    // A quote or backslash would upset the quoted parameter, so such names, like those outside
    // printable ASCII, take the encoded branch.
    const bool plainName = [&] {
        for (QChar c : fileName)
            if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == '"' || c == '\\')
                return false;
        return true;
    }();
    if (plainName) {
        const QByteArray name = fileName.toLatin1();
        part +=
            "; name=\"" + name + "\"\r\nContent-Disposition: attachment; filename=\"" + name + "\"";
    } else {
        // The folds between encoded words are removed to keep the quoted name on one line;
        // filename* carries the same name percent-encoded in UTF-8.
        part += "; name=\"" + encodedWords(fileName).replace("\r\n ", "") +
                "\"\r\nContent-Disposition: attachment; filename*=UTF-8''" +
                fileName.toUtf8().toPercentEncoding();
    }
    return part + "\r\nContent-Transfer-Encoding: base64\r\n\r\n" + base64Lines(content);
}

} // namespace

bool buildMimeMessage(const MailMessage& message, QByteArray& text, QString& error) {
    text.clear();
    for (const QStringList* list : {&message.to, &message.cc, &message.bcc})
        for (const QString& address : *list)
            if (!isBareMailAddress(address)) {
                error = QStringLiteral("not a valid e-mail address: %1").arg(address);
                return false;
            }
    if (!isBareMailAddress(message.from)) {
        error = QStringLiteral("not a valid sender address: %1").arg(message.from);
        return false;
    }

    // Every part below is base64, which has no "-" or "_", so no content line can be mistaken for
    // this boundary.
    const QByteArray boundary = "=_tolvarin_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray out;
    out += "From: " + message.from.toUtf8() + "\r\n";
    if (!message.to.isEmpty())
        out += addressHeader("To", message.to);
    if (!message.cc.isEmpty())
        out += addressHeader("Cc", message.cc);
    if (!message.subject.isEmpty())
        out += "Subject: " + encodedWords(message.subject) + "\r\n";
    out += "Date: " + practiceNow().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    // from holds exactly one "@", checked above, so section 1 is its host and is not empty.
    out += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" +
           message.from.section(QLatin1Char('@'), 1).toUtf8() + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";

    QString body = message.body;
    // CR LF is reduced before single CRs, otherwise it would become two line ends: "a\r\nb\rc"
    // comes out as three lines separated by CR LF.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    body.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    out += base64Lines(body.toUtf8());

    for (const QString& path : message.attachments) {
        QFile file(path);
        if (!QFileInfo(path).isFile() || !regularfile::open(file)) {
            error = QStringLiteral("cannot read the attachment %1").arg(path);
            return false;
        }
        out += "--" + boundary + "\r\n" + attachmentPart(path, file.readAll());
    }
    out += "--" + boundary + "--\r\n";
    // Handed over only here, so a failure leaves text empty, as cleared at the start.
    text = out;
    return true;
}
