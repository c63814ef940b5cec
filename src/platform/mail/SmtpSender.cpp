/*
 * Sends a message over SMTP in one blocking libcurl transfer. SmtpSender::send checks the server
 * address and the recipients, has buildMimeMessage produce the whole text in memory, then sets the
 * envelope and lets libcurl pull the text through readUpload. sendResponsive runs the same send on
 * a worker thread when called from the GUI thread. Each send has its own CurlHandle, so no
 * connection or setting carries over.
 */
#include "platform/mail/SmtpSender.h"

#include <QLoggingCategory>
#include <QUrl>

#include "platform/http/CurlHandle.h"
#include "platform/http/ResponsiveWait.h"
#include "platform/mail/MimeMessage.h"

Q_LOGGING_CATEGORY(lcSmtp, "tolvarin.smtp")

namespace {

// A read position in a text it does not own; the text must outlive the transfer.
struct Upload {
    const QByteArray* data;
    qsizetype position = 0;
};

size_t readUpload(char* buffer, size_t size, size_t count, void* source) {
    auto* upload = static_cast<Upload*>(source);
    // Never more than what is left: 100 bytes read through a 64-byte buffer go out as 64, then 36,
    // then 0, which tells libcurl the upload is complete.
    const qsizetype n = qMin(qsizetype(size * count), upload->data->size() - upload->position);
    memcpy(buffer, upload->data->constData() + upload->position, size_t(n));
    upload->position += n;
    return size_t(n);
}

size_t discard(char*, size_t size, size_t count, void*) {
    // Claims all bytes as handled, because a smaller count makes libcurl abort the transfer.
    return size * count;
}

QUrl serverUrl(const QString& server) {
    const QString s = server.trimmed();
    return QUrl(s.contains(QLatin1String("://")) ? s : QStringLiteral("smtp://") + s);
}

} // namespace

MailResult SmtpSender::send(const MailMessage& message, const SmtpSettings& settings) {
    MailResult result;
    const QUrl url = serverUrl(settings.server);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("smtp") && scheme != QLatin1String("smtps"))) {
        result.error = QStringLiteral("not an SMTP server address: %1").arg(settings.server);
        return result;
    }
    if (message.to.isEmpty() && message.cc.isEmpty() && message.bcc.isEmpty()) {
        result.error = QStringLiteral("the message has no recipient");
        return result;
    }
    QByteArray text;
    if (!buildMimeMessage(message, text, result.error))
        return result;

    CurlHandle curl;
    CURL* h = curl.get();
    if (!h) {
        result.error = curlapi::loadError().isEmpty() ? QStringLiteral("libcurl could not be initialised")
                                                      : curlapi::loadError();
        return result;
    }
    curl_slist* recipients = nullptr;
    // The envelope takes all three lists; it is the only place where bcc addresses go out.
    for (const QStringList* list : {&message.to, &message.cc, &message.bcc})
        for (const QString& address : *list)
            recipients = curl.append('<' + address.toUtf8() + '>');

    // A log-in written into the server address is dropped, so only settings.user decides whether
    // one is used.
    const QByteArray urlText = url.adjusted(QUrl::RemoveUserInfo).toEncoded();
    const QByteArray from = '<' + message.from.toUtf8() + '>';
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    Upload upload{&text};
    curlapi::easy_setopt(h, CURLOPT_URL, urlText.constData());
    curlapi::easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Any log-in insists on TLS, so a password never travels in the clear.
    curlapi::easy_setopt(h, CURLOPT_USE_SSL,
                     user.isEmpty() ? long(CURLUSESSL_TRY) : long(CURLUSESSL_ALL));
    curlapi::easy_setopt(h, CURLOPT_TIMEOUT_MS, long(qMax(1, settings.timeoutMs)));
    // At most 15 seconds and never more than the whole exchange: 120000 gives 15000, 5000 stays
    // 5000. 0 becomes 1, as libcurl reads 0 as its default.
    curlapi::easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(qMax(1, qMin(15000, settings.timeoutMs))));
    if (!user.isEmpty()) {
        curlapi::easy_setopt(h, CURLOPT_USERNAME, user.constData());
        if (!password.isEmpty())
            curlapi::easy_setopt(h, CURLOPT_PASSWORD, password.constData());
        else // the user's own 0600 credentials file, never our settings
            curlapi::easy_setopt(h, CURLOPT_NETRC, long(CURL_NETRC_OPTIONAL));
    }
    curlapi::easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
    curlapi::easy_setopt(h, CURLOPT_MAIL_RCPT, recipients);
    curlapi::easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curlapi::easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(text.size()));
    curlapi::easy_setopt(h, CURLOPT_READFUNCTION, readUpload);
    curlapi::easy_setopt(h, CURLOPT_READDATA, &upload);
    curlapi::easy_setopt(h, CURLOPT_WRITEFUNCTION, discard);

    const CURLcode code = curlapi::easy_perform(h);
    if (code == CURLE_OK) {
        result.ok = true;
    } else {
        result.error = curl.errorText(code);
        qCWarning(lcSmtp).noquote() << "sending through" << url.host() << "failed:" << result.error;
    }
    return result;
}

MailResult SmtpSender::sendResponsive(const MailMessage& message, const SmtpSettings& settings) {
    // Borrowing both arguments works because the wait returns only after the job has ended.
    return runWithResponsiveWait<MailResult>(
        [&message, &settings] { return send(message, settings); });
}
